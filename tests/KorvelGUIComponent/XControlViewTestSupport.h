/*
 * Puts control views on a real desktop window and lets a test drive them and read back what they
 * asked for. The fixture installs its own clock, message-box responder and dialog provider as
 * process-wide hooks in SetUp and takes them out again in TearDown. A test makes a model with
 * xcontrol or xkeep, builds a view on it and hands that to xshow, which wires it to the page.
 * Requests, dialogs and message texts then collect in string lists the test compares. Models must
 * outlive the views, which the teardown and the member order both keep.
 */
#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/XControlButtonTestSupport.h"
#include "KorvelDataModel/KorvelControl/XControlLedComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIClock.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XControlDialogProvider.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUISelectionOwner.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XMessageBoxResponder.h"
#include "support/GuiTestSupport.h"
#include <gtest/gtest.h>
#include <memory>
#include <vector>

/*  Control and page-button views on a page shown on the Xvfb display, with the program's own
    definition tables, a data folder of their own, a clock the test moves, scripted message boxes
    and dialogs that stand in for the tool dialogs. */
namespace XControlViewTest
{
    constexpr KorvelObjectID C_buttonID = 112005;
    constexpr KorvelObjectID C_ledID = 112006;

    // A control of the row whose device state the test sets, as its proxies would.
    template <typename Control>
    class XSwitchable : public Control
    {
    public:
        // The ID is set before XobjectInitialize, so initialisation already runs under it. The
        // `this->` is needed because the base is a template parameter, and plain names are not
        // looked up in such a base.
        explicit XSwitchable (KorvelObjectID id)
        {
            this->XreMapObjectID (id);
            this->XobjectInitialize();
        }

        // Stores the state first and then reports it, so code run by the callback that reads
        // deviceOnline finds the new value. Nothing compares old and new: setting the same state
        // twice reports it twice.
        void xsetOnline (bool online)
        {
            this->deviceOnline = online;
            this->xcallOnlineStatusChanged (online);
        }
    };

    using XTestButton = XSwitchable<XControlButtonComponent>;
    using XTestLed = XSwitchable<XControlLedComponent>;

    // A page that hosts views and writes down each request they make, as one line of text.
    class XTestPage : public Component,
                      public XGUIComponentListener,
                      public XGUISelectionOwner
    {
    public:
        // The count is whatever the test put in selectedCount; select and deselect requests are
        // written down but do not change it.
        int XgetNumberOfSelectedComponents() const override    { return selectedCount; }

        void XguiAutoSelectNewlyCreatedComponentRequestHandler (bool) override   { requests.add ("auto select"); }
        void XguiContainerMultiObjectUndo (bool) override                        { requests.add ("undo group"); }
        void XguiStartSelectRequestHandler() override                            { requests.add ("start select"); }
        void XguiEndSelectRequestHandler() override                              { requests.add ("end select"); }
        void XguiComponentDeSelectRequestHandler (XBaseObject* v) override       { requests.add ("deselect " + xname (v)); }
        void XguiComponentSingleSelectRequestHandler (XBaseObject* v) override   { requests.add ("select " + xname (v)); }
        void XguiComponentMultipleSelectRequestHandler (XBaseObject* v) override { requests.add ("multi select " + xname (v)); }
        void XguiComponentToggleSelectRequestHandler (XBaseObject* v) override   { requests.add ("toggle select " + xname (v)); }
        // IO and link requests are logged without the object's name, so a test can tell how many
        // came and in what order, but not for which object or which kind of select.
        void XguiIODeSelectRequestHandler (XBaseObject*) override                { requests.add ("io"); }
        void XguiIOSingleSelectRequestHandler (XBaseObject*) override            { requests.add ("io"); }
        void XguiIOMultipleSelectRequestHandler (XBaseObject*) override          { requests.add ("io"); }
        void XguiIOToggleSelectRequestHandler (XBaseObject*) override            { requests.add ("io"); }
        void XguiLinkDeSelectRequestHandler (XBaseObject*) override              { requests.add ("link"); }
        void XguiLinkSingleSelectRequestHandler (XBaseObject*) override          { requests.add ("link"); }
        void XguiLinkMultipleSelectRequestHandler (XBaseObject*) override        { requests.add ("link"); }
        void XguiLinkToggleSelectRequestHandler (XBaseObject*) override          { requests.add ("link"); }
        void XguiLinkStartEndSelectRequestHandler (XBaseObject*) override        { requests.add ("link"); }
        void XguiLinkStartEndDeSelectRequestHandler (XBaseObject*) override      { requests.add ("link"); }
        void XguiComponentDoubleClickRequestHandler (XBaseObject* v) override    { requests.add ("double click " + xname (v)); }
        void XguiComponentSpecialActionRequestHandler (XBaseObject*, KorvelGUIAction) override    { requests.add ("special"); }
        void XguiComponentDestroyChildEditorRequestHandler (XBaseObject*) override                { requests.add ("editor"); }
        // The bool reference is left as the caller set it, so the caller goes on with its own
        // initial value.
        void XguiComponentCheckChildEditorOpenedHandler (XBaseObject*, bool&) override            { requests.add ("editor"); }
        void XguiComponentClearSelectionHandler (XBaseObject*) override          { requests.add ("clear"); }
        void XguiComponentClearIOSelectionHandler (XBaseObject*) override        { requests.add ("clear"); }
        void XguiComponentClearLinkSelectionHandler (XBaseObject*) override      { requests.add ("clear"); }
        void XguiComponentDanteConnectionRequestHandler (XBaseObject*, int, int) override          { requests.add ("dante"); }
        // The object reference is not written, so the caller keeps the pointer it passed in.
        void XguiComponentDanteLocateIOObjectRequestHandler (XBaseObject*, int, int, XBaseObject*&) override    { requests.add ("dante"); }
        void XguiComponentParentContainerRepaintRequestHandler() override        { requests.add ("repaint"); }
        // Nothing is added to the array: the request is logged, but the caller gets no selected
        // views from this page.
        void XguiComponentParentSelectedComponentRequestHandler (Array<XBaseObject*>&) override    { requests.add ("selected views"); }
        void XguiComponentGainFocusRequestHandler() override                     { requests.add ("focus"); }
        void XguiComponentStartMoveResizeRequestHandler() override               { requests.add ("start move"); }
        void XguiComponentEndMoveResizeRequestHandler() override                 { requests.add ("end move"); }
        void XguiComponentDragRequestHandler (int, int, int, int) override       { requests.add ("drag"); }
        void XguiComponentDeleteRequestHandler() override                        { requests.add ("delete"); }
        void XguiComponentCopyRequestHandler() override                          { requests.add ("copy"); }
        void XguiComponentPasteRequestHandler() override                         { requests.add ("paste"); }
        void XguiComponentMoveToTopRequestHandler() override                     { requests.add ("to top"); }
        void XguiComponentMoveToBackRequestHandler() override                    { requests.add ("to back"); }
        void XguiComponentCopyValueToPresetRequestHandler (unsigned short p) override    { requests.add ("copy to preset " + String (p)); }
        void XguiComponentRemovePresetRequestHandler (unsigned short p) override         { requests.add ("remove preset " + String (p)); }

        // Gives the component name that xshow set, \"view\" by default, so a test with several
        // views needs different names to tell their lines apart. The dynamic_cast gives null both
        // for a null pointer and for an object that is not a Component, and either is logged as
        // \"?\".
        static String xname (XBaseObject* view)
        {
            auto* component = dynamic_cast<Component*> (view);
            return component != nullptr ? component->getName() : String ("?");
        }

        // In order of arrival, and never emptied here: a test that looks at one action alone has
        // to clear it first.
        StringArray requests;
        int selectedCount = 1;
    };

    // Stands in for the tool dialogs: one plain component as every dialog; records each request.
    class XFakeDialogs : public XControlDialogProvider
    {
    public:
        // A new Component has no size, so it gets one before a window takes it as content.
        XFakeDialogs()    { dialog.setSize (200, 100); }

        // Returns the address of a member, as the other set-up methods do, so whoever shows the
        // dialog must not delete it. A count of 3 and the title \"Main\" are logged as \"new
        // preset 3 Main\".
        Component* XsetupNewPresetDialog (XProjectPresetContainer* presetList, unsigned int count, const String& title) override
        {
            asked.add ("new preset " + String (count) + " " + title);
            presets = presetList;
            return &dialog;
        }
        Component* Xsetup3rdPartyControlConfigDialog (XControlBaseComponent*) override    { asked.add ("3rd party name"); return &dialog; }
        Component* Xsetup3rdPartyDialog (XControlBaseComponent*, XDSP3rdPartyParameterID*, bool first, bool second) override
        {
            // Both flags go into the line in call order, for example \"3rd party true false\".
            asked.add ("3rd party " + String (first ? "true" : "false") + " " + String (second ? "true" : "false"));
            return &dialog;
        }
        Component* XsetupGenericControlDialog (XControlBaseComponent*, XDSPGenericParameterID*) override    { asked.add ("generic"); return &dialog; }
        Component* XsetupNativeControlStringDialog (XControlBaseComponent*) override                      { asked.add ("native"); return &dialog; }

        // Ends the window that shows the dialog with a result, as the dialog's own buttons do.
        bool xend (int result)
        {
            // The dialog has no DialogWindow above it until it is shown, and the call then returns
            // false instead of ending anything.
            auto* window = dialog.findParentComponentOfClass<DialogWindow>();
            if (window == nullptr)
                return false;
            // JUCE hands the result to the modal callbacks from the message loop, so a test must
            // pump messages before it checks their effect. The true below says that a window was
            // found, not that the callbacks have run.
            window->exitModalState (result);
            return true;
        }

        // Closes the window as its title-bar button does.
        bool xdismiss()
        {
            auto* window = dialog.findParentComponentOfClass<DialogWindow>();
            if (window == nullptr)
                return false;
            // Virtual in JUCE, so the shown window's own class decides what closing does; no
            // result is passed here, unlike in xend.
            window->closeButtonPressed();
            return true;
        }

        Component dialog;
        StringArray asked;
        // The list of the latest new-preset request, null before the first one; borrowed, for
        // comparing with the list the test expects.
        XProjectPresetContainer* presets = nullptr;
    };

    // Answers every message box with OK and keeps its text.
    class XRecordingResponder : public XMessageBoxResponder
    {
    public:
        // The kind is neither recorded nor looked at, so a box that offers a choice is answered
        // with true as well.
        bool XrespondToMessageBox (KorvelMessageBoxKind, const String& text) override
        {
            texts.add (text);
            return true;
        }
        StringArray texts;
    };

    class XControlViewFixture : public XButtonTest::XButtonFixture
    {
    protected:
        // The base fixture comes first, and the display check stands before the first step that
        // puts a window on the desktop.
        void SetUp() override
        {
            XButtonTest::XButtonFixture::SetUp();
            PALVET_REQUIRE_DISPLAY();
            XGUIConstant::XinitializeConstant();
            // The lambda reads `now` through `this`, so a test moves the time by changing the
            // member. It must be taken out before the fixture is destroyed, which TearDown does.
            XGUIClock::XsetMillisecondCounterFunction ([this] { return now; });
            XMessageBox::XsetResponder (&responder);
            XControlDialogProvider::XsetInstance (&dialogs);
            page.setSize (400, 300);
            // Set before addToDesktop, because JUCE chooses between an opaque and a
            // semi-transparent native window by this flag.
            page.setOpaque (true);
            page.addToDesktop (ComponentPeer::windowHasDropShadow);
            page.setVisible (true);
            GuiTestSupport::pumpMessages (20);
        }

        // Undoes SetUp roughly in reverse. GoogleTest calls it even when SetUp stopped on a fatal
        // failure, so a step added here must also work if its counterpart never ran.
        void TearDown() override
        {
            // Modal windows go first, since they may still show the dialog that is a member of
            // this fixture.
            GuiTestSupport::closeModalComponents();
            // The views go while the page, their listener, and the models still exist. A deleted
            // Component takes itself off its parent, so the page keeps no pointer to them.
            views.clear();
            page.removeFromDesktop();
            XControlDialogProvider::XsetInstance (nullptr);
            XMessageBox::XsetResponder (nullptr);
            // An empty function replaces the lambda, so nothing keeps this fixture's address.
            XGUIClock::XsetMillisecondCounterFunction ({});
            XButtonTest::XButtonFixture::TearDown();
        }

        // Puts the view on the page as a page display does: initialised, a child of the page
        // that hears its requests, in the mode, its children made and placed from its model.
        template <typename View>
        View& xshow (std::unique_ptr<View> view, KorvelGUIOperatingMode mode, const String& name = "view")
        {
            // The reference stays valid after the move below, which hands over ownership and
            // leaves the object where it is.
            auto& shown = *view;
            // Named before the page listens, so that even a request made during the set-up is
            // logged under this name.
            shown.setName (name);
            shown.XobjectInitialize();
            page.addAndMakeVisible (shown);
            shown.XaddGUIComponentEditListener (&page);
            // The mode is set before the child views are made, so they are created with the view
            // already in it.
            shown.XsetGUIOperatingMode (mode, true);
            shown.XinstantiateGUIChildObject();
            views.push_back (std::move (view));
            return shown;
        }

        // A control of the row read from the attributes, online unless told otherwise, placed in
        // the next free place of the page with the size and kept for the test.
        template <typename Control>
        Control& xcontrol (KorvelObjectID id, const String& attributes, int w = 60, int h = 40, bool online = true)
        {
            // Control must offer a constructor from an ID and xsetOnline, as XSwitchable does.
            auto control = std::make_unique<Control> (id);
            xload (*control, id, attributes);
            // Side by side in rows, so that a screenshot shows every view of the test.
            const int slot = (int) models.size();
            // Set after the load, so this place is applied last. Four columns 95 apart and five
            // rows 55 apart: slot 5 lands at x = 10 + 1 × 95 = 105, y = 10 + 1 × 55 = 65. Slot 20
            // starts again at (10, 10), on top of slot 0, and a control wider than 95 or higher
            // than 55 reaches into its neighbour.
            control->XsetComponentSizeAndPosition (10 + (slot % 4) * 95, 10 + ((slot / 4) % 5) * 55, w, h);
            // Done before any view of the control exists, so a view made afterwards starts with
            // this state.
            control->xsetOnline (online);
            return xkeep (std::move (control));
        }

        // Keeps a model for the whole test (it outlives the views made in the test).
        template <typename Model>
        Model& xkeep (std::unique_ptr<Model> model)
        {
            // Taken before the pointer is moved into the list; the object itself does not move,
            // even when the vector grows.
            auto& kept = *model;
            models.push_back (std::move (model));
            return kept;
        }

        // A mouse event on the component at the position, as the framework makes it.
        static MouseEvent xevent (Component& component, Point<int> position,
                                  ModifierKeys modifiers = ModifierKeys (ModifierKeys::leftButtonModifier))
        {
            const auto at = position.toFloat();
            const auto time = Time::getCurrentTime();
            // The position, local to the component, also serves as the mouse-down position, with
            // equal times, one click and no drag, so this is a plain press at rest. The time is
            // the real clock, not the fixture's `now`.
            return MouseEvent (Desktop::getInstance().getMainMouseSource(), at, modifiers, MouseInputSource::defaultPressure,
                               MouseInputSource::defaultOrientation, MouseInputSource::defaultRotation,
                               MouseInputSource::defaultTiltX, MouseInputSource::defaultTiltY,
                               &component, &component, time, at, time, 1, false);
        }

        // The view painted at scale 1.
        static Image xsnapshot (Component& component)    { return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f); }

        // Whether two colours differ by at most `tolerance` in every channel.
        static bool xnear (Colour actual, Colour expected, int tolerance = 3)
        {
            // Each channel is judged alone: a difference of 3 in all four passes, a difference of
            // 4 in one fails. The casts make the differences signed before abs.
            return std::abs ((int) actual.getAlpha() - (int) expected.getAlpha()) <= tolerance
                && std::abs ((int) actual.getRed() - (int) expected.getRed()) <= tolerance
                && std::abs ((int) actual.getGreen() - (int) expected.getGreen()) <= tolerance
                && std::abs ((int) actual.getBlue() - (int) expected.getBlue()) <= tolerance;
        }

        // Includes the alpha, so failure texts also show a difference in opacity.
        static String xhex (Colour colour)    { return colour.toDisplayString (true); }

        // Milliseconds as XGUIClock reports them in a test. Pumping messages does not advance it;
        // the test has to add to it.
        uint32 now = 100000;
        XTestPage page;
        XFakeDialogs dialogs;
        XRecordingResponder responder;
        // Declared before the views: members are destroyed in reverse order, so any view still
        // held goes before its model and before the page.
        std::vector<std::unique_ptr<XBaseObject>> models;
        std::vector<std::unique_ptr<Component>> views;
    };
}
