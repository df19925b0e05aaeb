#pragma once

#include "KorvelGUIComponent/KorvelEditorGUIComponent/XEditorTestSupport.h"
#include "KorvelDataModel/KorvelContainer/XCANControllerContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelCANContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelWebContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectWebServerContainer.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XBaseEditor.h"
#include "KorvelPresentation/KorvelDisplayPanel/XMultiPageEditorPanel.h"
#include "KorvelUtility/KorvelGUIUtility/XAsyncCANPanelConfigDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XAsyncControlPageSizeDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XAsyncUserInputDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XTreeLeafItem.h"
#include "KorvelUtility/XLiteral.h"
#include <memory>
#include <vector>

/*  The host of the multi-page panel tests: multi-page panels (or a subclass) as top-level panels in
    the editor fixture's window, over real page containers made by the factory (a web server's
    pages, a CAN controller's panels) and the page editors those containers make; real X input on
    the page list, the panel's dialogs and the message boxes (answered by the fixture's `boxes`).
    Message thread only. */
namespace XMultiPagePanelTest
{
    class XMultiPagePanelFixture : public XEditorTest::XEditorFixture
    {
    protected:
        void TearDown() override
        {
            GuiTestSupport::closeModalComponents();
            // The panels go before the containers their editors show.
            panels.clear();
            otherWindow.reset();
            XAsyncUserInputDialog::XclearInstance();
            XAsyncControlPageSizeDialog::XclearInstance();
            XAsyncCANPanelConfigDialog::XclearInstance();
            XEditorTest::XEditorFixture::TearDown();
        }

        //==============================================================================
        // Page containers, owned by the fixture.

        // A web server whose pages bear the names, in display order, all of one size.
        XProjectWebServerContainer& xmakeWebServer (const StringArray& names, int width = 800, int height = 480)
        {
            auto& server = xmakeModel<XProjectWebServerContainer> (XProjectWebServerContainer::C_objectID);
            for (const auto& name : names)
                if (auto* page = dynamic_cast<XControlPanelWebContainer*> (server.XcreateDefaultChild()))
                {
                    page->XreplaceName (name);
                    page->XsetContainerSize (width, height);
                }
            return server;
        }

        XCANControllerContainer& xmakeCANController()
        {
            return xmakeModel<XCANControllerContainer> (C_canControllerID);
        }

        // A CAN panel page named as given on a bus ID, added to the controller at the end of the
        // child array with the display order given (-1: the next one).
        XControlPanelCANContainer& xaddCANPanel (XCANControllerContainer& controller, const String& name, unsigned char busID,
                                                 int displayOrder = -1)
        {
            auto* page = dynamic_cast<XControlPanelCANContainer*> (
                XBaseObject::XcreateObject (XCANControllerContainer::C_canPanelObjectID, &controller, nullptr));
            page->XsetName (name);
            page->XsetCANBusID (busID);
            controller.XaddChild (page);
            if (displayOrder >= 0)
                page->XsetDisplayOrder (displayOrder);
            return *page;
        }

        // The object the panel passes to its container when it makes a page editor.
        XBaseObject& xowner()
        {
            if (ownerObject == nullptr)
                ownerObject = &xmakeModel<XBaseObject> (XModelTest::C_plainPageID);
            return *ownerObject;
        }

        //==============================================================================
        // Panels.

        // A panel of the kind as a top-level panel with the title bar given, shown in a window
        // (the fixture's, or `host`), without editors yet; owned by the fixture.
        template <typename Panel = XMultiPageEditorPanel>
        Panel& xaddPanel (Component* host = nullptr, Rectangle<int> area = { 0, 0, C_windowWidth, C_windowHeight },
                          KorvelTitleBarTypes titleType = KorvelTitleBarStandard)
        {
            auto made = std::make_unique<Panel> (nullptr, titleType);
            auto& panel = *made;
            panels.push_back (std::move (made));
            panel.setBounds (area);
            (host != nullptr ? *host : window).addAndMakeVisible (panel);
            return panel;
        }

        // The editors a container makes for the panel's owner object, as the editor panel asks.
        Array<XBaseObject*> xmakeEditors (XBaseContainer& container)
        {
            auto type = KorvelEditingPanelSingle;
            Array<XBaseObject*> editors;
            container.XcreateObjectEditor (&xowner(), type, editors);
            return editors;
        }

        // A panel over the container's pages, with the editors the container makes.
        template <typename Panel = XMultiPageEditorPanel>
        Panel& xshowPanel (XBaseContainer& container, Component* host = nullptr,
                           Rectangle<int> area = { 0, 0, C_windowWidth, C_windowHeight })
        {
            auto& panel = xaddPanel<Panel> (host, area);
            auto editors = xmakeEditors (container);
            panel.XsetMultiPageEditors (&xowner(), editors, &container);
            GuiTestSupport::pumpMessages (30);
            return panel;
        }

        // A second top-level window, right of the fixture's.
        Component& xotherWindow()
        {
            if (otherWindow == nullptr)
            {
                otherWindow = std::make_unique<Component>();
                otherWindow->setOpaque (true);
                otherWindow->setBounds (C_windowX + C_windowWidth + 10, C_windowY, C_otherWindowWidth, C_windowHeight);
                otherWindow->addToDesktop (0);
                otherWindow->setVisible (true);
                GuiTestSupport::pumpMessages (20);
            }
            return *otherWindow;
        }

        void xdeletePanel (XMultiPageEditorPanel& panel)
        {
            for (auto it = panels.begin(); it != panels.end(); ++it)
                if (it->get() == &panel)
                {
                    panels.erase (it);
                    return;
                }
        }

        //==============================================================================
        // What the panel shows.

        static XBaseObject* xpageOf (XBaseObject* editorObject)
        {
            auto* editor = dynamic_cast<XBaseEditor*> (editorObject);
            return editor != nullptr ? dynamic_cast<XBaseObject*> (editor->XgetDataModelContainerObject()) : nullptr;
        }

        static String xnameOf (XBaseObject* page)
        {
            auto* named = dynamic_cast<XNamedComponent*> (page);
            return named != nullptr ? named->XgetComponentName() : String ("<none>");
        }

        // The names of the pages of the panel's editors, in the panel's order.
        static StringArray xeditorPageNames (const XMultiPageEditorPanel& panel)
        {
            StringArray names;
            for (auto* editor : panel.XgetPageEditors())
                names.add (xnameOf (xpageOf (editor)));
            return names;
        }

        // The name of the page whose editor is shown, "<none>" without one.
        static String xshownPageName (const XMultiPageEditorPanel& panel)
        {
            auto* shown = panel.XgetEditor();
            return shown != nullptr ? xnameOf (dynamic_cast<XBaseObject*> (shown->XgetDataModelContainerObject())) : String ("<none>");
        }

        static StringArray xlistNames (XMultiPageEditorPanel& panel)
        {
            StringArray names;
            auto* root = panel.XgetPageSelectionDisplay().XgetTree().getRootItem();
            for (int row = 0; root != nullptr && row < root->getNumSubItems(); ++row)
                if (auto* entry = dynamic_cast<XTreeLeafItem*> (root->getSubItem (row)))
                    names.add (entry->XgetItemName());
            return names;
        }

        static int xselectedRow (XMultiPageEditorPanel& panel)
        {
            auto* root = panel.XgetPageSelectionDisplay().XgetTree().getRootItem();
            for (int row = 0; root != nullptr && row < root->getNumSubItems(); ++row)
                if (root->getSubItem (row)->isSelected())
                    return row;
            return -1;
        }

        // The names of the container's named children in display order.
        static StringArray xpageNamesByOrder (const XBaseContainer& container)
        {
            StringArray names;
            int order = 0;
            while (auto* child = container.XgetNextOrderedObject (order))
                names.add (xnameOf (child));
            return names;
        }

        //==============================================================================
        // Real X input.

        // The screen position of a list entry's middle, or of a point in its upper quarter.
        static Point<int> xentryScreen (XMultiPageEditorPanel& panel, int row, bool upperQuarter = false)
        {
            GuiTestSupport::pumpMessages (20);
            auto& tree = panel.XgetPageSelectionDisplay().XgetTree();
            auto* root = tree.getRootItem();
            auto* entry = root != nullptr ? root->getSubItem (row) : nullptr;
            const auto area = entry != nullptr ? entry->getItemPosition (true) : Rectangle<int>();
            const auto local = upperQuarter ? Point<int> (area.getCentreX(), area.getY() + 2) : area.getCentre();
            return tree.localPointToGlobal (local);
        }

        static Point<int> xcentre (Component& component)
        {
            return component.localPointToGlobal (component.getLocalBounds().getCentre());
        }

        static bool xclickButton (Button* button)
        {
            const bool ok = button != nullptr && xclick (xcentre (*button));
            GuiTestSupport::pumpMessages (30);
            return ok;
        }

        // Waits until the dialog is shown in its modal window.
        static bool xdialogShown (Component& dialog)
        {
            return GuiTestSupport::pumpUntil ([&dialog]
            {
                auto* modal = Component::getCurrentlyModalComponent();
                return dialog.isShowing() && modal != nullptr && modal->isParentOf (&dialog);
            });
        }

        // Waits until no dialog is modal any more and the panel's result has been delivered.
        static bool xdialogEnded()
        {
            return GuiTestSupport::pumpUntil ([] { return Component::getCurrentlyModalComponent() == nullptr; })
                && GuiTestSupport::pumpPosted();
        }

        // Types into a text field of a shown dialog as a user does: focus, select what is there,
        // type the text with real key events, then press a key (xdotool name; empty: none).
        static bool xtypeInto (TextEditor& field, const String& text, const String& endKey = "Return")
        {
            if (! GuiTestSupport::takeFocus (field))
                return false;
            field.selectAll();
            bool ok = text.isEmpty() || GuiTestSupport::runXdotool ({ "type", "--delay", "20", text });
            GuiTestSupport::pumpMessages (40);
            if (endKey.isNotEmpty())
                ok = ok && GuiTestSupport::runXdotool ({ "key", endKey });
            GuiTestSupport::pumpMessages (40);
            return ok;
        }

        static constexpr KorvelObjectID C_canControllerID = 130025;
        static constexpr int C_otherWindowWidth = 300;

        std::vector<std::unique_ptr<XMultiPageEditorPanel>> panels;
        std::unique_ptr<Component> otherWindow;
        XBaseObject* ownerObject = nullptr;
    };

    // Records the results of dialogs other than the panels'.
    class XPanelDialogResultRecorder : public XModalDialogResultListener
    {
    public:
        void XmodalDialogResultCallback (int dialogID, int result) override    { results.add ({ dialogID, result }); }
        Array<std::pair<int, int>> results;
    };
}
