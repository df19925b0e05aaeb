#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XTaldorControlPanelContainer.h"
#include "KorvelDataModel/XModelTestClasses.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XControlDisplay.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XGUISchematicViews.h"
#include "KorvelGUIComponent/XControlViewTestSupport.h"
#include "KorvelGUIComponent/XValueViewTestSupport.h"
#include "support/GuiViewTestSupport.h"
#include <memory>
#include <vector>

/*  Displays of real panel pages (read from their elements as the panel file holds them) shown in
    a window on the Xvfb display, listeners that write down what the displays report, and stand-ins
    for the schematic views that no page holds. */
namespace XDisplayTest
{
    constexpr KorvelObjectID C_pageID = 130020;
    constexpr KorvelObjectID C_displayID = 215000;

    // Writes down every report of a display as one line.
    class XRecordingDisplayListener : public XSelectableDisplayListener,
                                      public XControlPanelPageChangeListener
    {
    public:
        void XdisplaySelectedRequest (XBaseContainer*) override           { reports.add ("selected"); }
        void XdisplayPresetModifiedRequest (unsigned short p) override    { reports.add ("preset " + String (p)); }
        void XdisplaySwipeRequest (KorvelSwipeType s) override            { reports.add ("swipe " + String ((int) s)); }
        void XdisplayZoomChangeRequest (float step) override              { reports.add ("zoom " + String (step, 2)); }
        void XpageChangeRequestHandler (const String& name) override      { reports.add ("page " + name); }
        void XpageLogoutRequestHandler() override                         { reports.add ("page log-out"); }
        void XpanelLogoutRequestHandler() override                        { reports.add ("panel log-out"); }

        StringArray reports;
    };

    // A schematic view of one of the kinds the display asks for presets or links; it writes
    // down what it was asked, and its link reconnection succeeds unless told otherwise.
    template <typename Kind>
    class XFakeSchematicView : public Kind
    {
    public:
        XFakeSchematicView (StringArray& journal, const String& name) : Kind (nullptr), log (journal)
        {
            this->setName (name);
            this->XsetComponentSizeAndPosition (0, 0, 20, 20);
        }

        bool XreConnectGUIComponentLinks() override
        {
            log.add (this->getName() + " reconnect");
            return reconnects;
        }
        // Overrides in the preset kinds.
        bool XcopyValueToPreset (unsigned short p)     { log.add (this->getName() + " copy " + String (p)); return true; }
        bool XremovePreset (unsigned short p)          { log.add (this->getName() + " remove " + String (p)); return true; }

        StringArray& log;
        bool reconnects = true;
    };

    using XFakeConnectivityView = XFakeSchematicView<XGUIConnectivityComponent>;
    using XFakeModuleView = XFakeSchematicView<XGUIDSPModuleComponent>;
    using XFakeCabrelonView = XFakeSchematicView<XCabrelonDSPDeviceGUIComponent>;
    using XFakeConsoleCardView = XFakeSchematicView<XCabrelonDeviceGUIComponent>;
    using XFakeTaldorView = XFakeSchematicView<XTaldorDSPDeviceGUIComponent>;

    // IO point and link stand-ins, with the view protocol doing nothing.
    class XFakeIO : public XModelTest::XTestViewOf<XGUIIO>
    {
    public:
        XFakeIO() : XModelTest::XTestViewOf<XGUIIO> (nullptr) {}
    };

    class XFakeLink : public XModelTest::XTestViewOf<XGUILink>
    {
    public:
        XFakeLink() : XModelTest::XTestViewOf<XGUILink> (nullptr) {}
        // A stand-in shown on no editor: its selection is the view's flag alone, without the
        // bend thumbs that a link puts on its editor.
        void XsetSelectState (bool s) override      { XGUIComponent::XsetSelectState (s); }
        void XselectAllPoints (bool s) override     { points.add ("all " + String (s ? 1 : 0)); }
        void XselectStartPoint (bool s) override    { points.add ("start " + String (s ? 1 : 0)); }
        void XselectEndPoint (bool s) override      { points.add ("end " + String (s ? 1 : 0)); }
        StringArray points;
    };

    // A container that is no page and has no name.
    class XPlainContainer : public XBaseContainer, public XComponent {};

    class XDisplayFixture : public XControlViewTest::XControlViewFixture
    {
    protected:
        void SetUp() override
        {
            XControlViewTest::XControlViewFixture::SetUp();
            page.setSize (800, 480);
            XMouseMoveEventFilter::XgetInstance()->XsetTimerSource (&filterClock);
            GuiTestSupport::pumpMessages (20);
        }

        void TearDown() override
        {
            displays.clear();
            pages.clear();
            XMouseMoveEventFilter::XgetInstance()->XsetTimerSource (nullptr);
            XControlViewTest::XControlViewFixture::TearDown();
        }

        // A Palvet page read from its element: the page attributes and the children's elements.
        XTaldorControlPanelContainer& xpage (const String& attributes, const String& children = {})
        {
            auto made = std::unique_ptr<XBaseObject> (XBaseObject::XcreateObject (C_pageID, nullptr, nullptr));
            auto* page = dynamic_cast<XTaldorControlPanelContainer*> (made.get());
            if (page == nullptr)
                throw std::runtime_error ("no page made");
            const auto element = XModelTest::xparse ("<TALDOR_PANEL DEF_ID=\"130020\" NAME=\"Main\" " + attributes + ">"
                                                     + children + "</TALDOR_PANEL>");
            if (element == nullptr || ! page->XloadXML (element.get()))
                throw std::runtime_error ("page not read");
            made.release();
            pages.push_back (std::unique_ptr<XTaldorControlPanelContainer> (page));
            return *page;
        }

        // A child element of a page.
        static String xchild (KorvelObjectID id, int componentID, int order, Rectangle<int> area, const String& attributes = {})
        {
            return "<COMPONENT DEF_ID=\"" + String (id) + "\" COMP_ID=\"" + String (componentID) + "\" DISPLAY_ORDER=\""
                 + String (order) + "\" X=\"" + String (area.getX()) + "\" Y=\"" + String (area.getY()) + "\" WIDTH=\""
                 + String (area.getWidth()) + "\" HEIGHT=\"" + String (area.getHeight()) + "\" " + attributes + "/>";
        }

        // A plain toggle button of a page.
        static String xbutton (int componentID, int order, Rectangle<int> area)
        {
            return xchild (112005, componentID, order, area, "BUTTON_TYPE=\"10\"");
        }

        // A display of the container made as its owner makes it, its views built and shown in
        // the window at the top left.
        template <typename Display>
        Display& xshowDisplay (std::unique_ptr<Display> made, XBaseContainer* container, bool build = true)
        {
            auto& display = *made;
            int w = 0, h = 0;
            display.XupdateGUIPanelSizeFromContainer (w, h);
            if (container == nullptr)
                display.setBounds (0, 0, 400, 240);
            if (build)
                display.XinstantiateContainerGUIComponent();
            display.XaddDisplaySelectedListener (&listener);
            page.addAndMakeVisible (display);
            displays.push_back (std::move (made));
            GuiTestSupport::pumpMessages (20);
            return display;
        }

        XControlDisplay& xcontrolDisplay (XBaseContainer& container)
        {
            auto& display = xshowDisplay (std::make_unique<XControlDisplay> (&container), &container);
            display.XaddPageChangeListener (&listener);
            return display;
        }

        // The views of a display, in child order, by the component IDs of their models.
        static Array<int> xviewIDs (XSelectableDisplay& display)
        {
            Array<int> ids;
            for (auto* view : display.XgetAllChildrenArray())
                ids.add (view->XgetComponentID());
            return ids;
        }

        template <typename View = XGUIComponent>
        static View* xview (XSelectableDisplay& display, int componentID)
        {
            return dynamic_cast<View*> (display.XgetChildComponent ((unsigned short) componentID));
        }

        // A press at `from` and a release at `to` (display coordinates), with a drag between.
        void xdrag (XSelectableDisplay& display, Point<int> from, Point<int> to, ModifierKeys mods = GuiViewTestSupport::leftButton())
        {
            display.mouseDown (GuiViewTestSupport::mouseEventOn (display, from, mods, from));
            display.mouseDrag (GuiViewTestSupport::mouseEventOn (display, to, mods, from));
            display.mouseUp (GuiViewTestSupport::mouseEventOn (display, to, mods, from));
        }

        XRecordingDisplayListener listener;
        XValueViewTest::XFilterClock filterClock;
        std::vector<std::unique_ptr<XTaldorControlPanelContainer>> pages;
        std::vector<std::unique_ptr<Component>> displays;
    };
}
