#pragma once

#include "KorvelJuceHeader.h"
#include "BinaryData.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinitionLibrary.h"
#include "KorvelDataModel/KorvelDevice/XBaseDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XSchematicViewTestSupport.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDeviceGUIComponent.h"
#include "KorvelGUIComponent/XPopupMenuTestSupport.h"
#include "KorvelID/XLogCapture.h"
#include "support/FakeProjectContainer.h"
#include "support/GuiTestSupport.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

/*  The host of the device card tests: a system-view editor in a real window on the Xvfb
    display, showing the devices of a project document, made by the object factory from the
    program's embedded designer tables, each with the card the factory gives it.

    - XCardTestEditor records every request the cards send to their display (edit requests,
      special actions, preset requests, child-editor requests) and still carries out what the
      display does with them.
    - XDesignerTables loads the embedded tables in the designer's mode while it lives and cleans
      the libraries up afterwards (library modes are process-wide).
    - XDeviceCardFixture puts a project document (a fake project with a preset list) under the
      editor, adds devices by their object ID and finds their cards.
    - Menus: a card's menu is opened by a real right click; its structure is read from the menu
      the card prepares (XmenuRowsOf walks items and submenus), and a choice goes through the
      view's menu callback, as the menu passes it.

    Message thread only. */
namespace XDeviceCardTest
{
    using namespace XSchematicViewTest;

    //==============================================================================
    // An editor that writes down what its views ask of it, one line per request.
    class XCardTestEditor : public XSchematicTestEditor
    {
    public:
        using XSchematicTestEditor::XSchematicTestEditor;

        void XguiComponentDeleteRequestHandler() override          { requests.add ("delete"); }
        void XguiComponentCopyRequestHandler() override            { requests.add ("copy"); }
        void XguiComponentMoveToTopRequestHandler() override       { requests.add ("move to top"); }
        void XguiComponentMoveToBackRequestHandler() override      { requests.add ("move to back"); }

        void XguiComponentSpecialActionRequestHandler (XBaseObject* view, KorvelGUIAction action) override
        {
            requests.add ("special " + String (action) + " " + xnameOf (view));
            specialObjects.add (view);
            XSchematicTestEditor::XguiComponentSpecialActionRequestHandler (view, action);
        }

        void XguiComponentDestroyChildEditorRequestHandler (XBaseObject* view) override
        {
            requests.add ("destroy child editor " + xnameOf (view));
            XSchematicTestEditor::XguiComponentDestroyChildEditorRequestHandler (view);
        }

        void XguiComponentCopyValueToPresetRequestHandler (unsigned short preset) override
        {
            requests.add ("copy to preset " + String (preset));
            XSchematicTestEditor::XguiComponentCopyValueToPresetRequestHandler (preset);
        }

        void XguiComponentRemovePresetRequestHandler (unsigned short preset) override
        {
            requests.add ("remove preset " + String (preset));
            XSchematicTestEditor::XguiComponentRemovePresetRequestHandler (preset);
        }

        // A view by its component name, a model by its name, else "?".
        static String xnameOf (XBaseObject* object)
        {
            if (auto* view = dynamic_cast<XGUIComponent*> (object))
                if (auto* named = dynamic_cast<XNamedComponent*> (view->XgetDataModel()))
                    return "card " + named->XgetComponentName();
            if (auto* named = dynamic_cast<XNamedComponent*> (object))
                return named->XgetComponentName();
            return "?";
        }

        StringArray requests;
        Array<XBaseObject*> specialObjects;
    };

    //==============================================================================
    // The embedded tables; an empty table for each one the designer's mode lists but the
    // program does not embed (the loading stops at the first table it cannot find).
    inline const char* xembeddedTableOrEmpty (const char* name, int& size)
    {
        if (const char* data = BinaryData::getNamedResource (name, size))
            return data;
        static const std::string empty = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL>\n  <KORVEL_HEADER XML_TYPE=\"4\"/>\n"
                                         "  <LIBRARY>\n  </LIBRARY>\n</KORVEL>\n";
        size = (int) empty.size();
        return empty.c_str();
    }

    // The embedded designer tables while an instance lives.
    class XDesignerTables
    {
    public:
        XDesignerTables()
        {
            XLogCapture quiet;
            XObjectDefinitionLibrary::XsetResourceProvider (&xembeddedTableOrEmpty);
            loaded = XDefinitionLibraryManager::XgetInstance()->XinitLibraries (KorvelLibraryModeConsole);
            XObjectDefinitionLibrary::XsetResourceProvider (nullptr);
        }
        ~XDesignerTables()    { XDefinitionLibraryManager::XgetInstance()->XcleanupLibraries(); }

        bool loaded = false;

        JUCE_DECLARE_NON_COPYABLE (XDesignerTables)
    };

    //==============================================================================
    // One row of a prepared menu: an item (with the numbers of the submenus it lies in, by
    // their labels) or a separator.
    struct XMenuRow
    {
        String path;            // the submenu labels above the row, joined by " > "; empty at the top
        int id = 0;             // 0 for a separator or a submenu
        String text;
        bool separator = false;
        bool submenu = false;
        bool enabled = true;
        bool ticked = false;

        // "text #id" with " [ticked]" / " [disabled]", "---" for a separator, "text >" for a
        // submenu; prefixed by the path and " > " inside a submenu.
        String xdescribe() const
        {
            String row = separator ? String ("---")
                                   : submenu ? text + " >"
                                             : text + " #" + String (id) + (ticked ? " [ticked]" : "") + (enabled ? "" : " [disabled]");
            return path.isEmpty() ? row : path + " > " + row;
        }
    };

    // Every row of the menu, submenus walked where they stand.
    inline void xcollectMenuRows (const PopupMenu& menu, const String& path, std::vector<XMenuRow>& rows)
    {
        for (PopupMenu::MenuItemIterator items (menu); items.next();)
        {
            const auto& item = items.getItem();
            XMenuRow row;
            row.path = path;
            row.id = item.itemID;
            row.text = item.text;
            row.separator = item.isSeparator;
            row.submenu = item.subMenu != nullptr;
            row.enabled = item.isEnabled;
            row.ticked = item.isTicked;
            rows.push_back (row);
            if (item.subMenu != nullptr)
                xcollectMenuRows (*item.subMenu, path.isEmpty() ? item.text : path + " > " + item.text, rows);
        }
    }

    inline std::vector<XMenuRow> xmenuRowsOf (const PopupMenu& menu)
    {
        std::vector<XMenuRow> rows;
        xcollectMenuRows (menu, {}, rows);
        return rows;
    }

    // The rows as text, one per row (see XMenuRow::xdescribe).
    inline StringArray xdescribeMenu (const PopupMenu& menu)
    {
        StringArray lines;
        for (const auto& row : xmenuRowsOf (menu))
            lines.add (row.xdescribe());
        return lines;
    }

    // The item of that number, or null.
    inline const XMenuRow* xfindRow (const std::vector<XMenuRow>& rows, int id)
    {
        for (const auto& row : rows)
            if (! row.separator && ! row.submenu && row.id == id)
                return &row;
        return nullptr;
    }

    //==============================================================================
    /*  The system view of a project: a fake project document under a recording editor, its
        devices made by the factory from the embedded designer tables. */
    class XDeviceCardFixture : public XSchematicViewFixture
    {
    protected:
        void SetUp() override
        {
            XSchematicViewFixture::SetUp();
            if (IsSkipped())
                return;
            tables = std::make_unique<XDesignerTables>();
            ASSERT_TRUE (tables->loaded);
            auto made = std::make_unique<korveltest::FakeProjectContainer>();
            made->XinitContainerChecker (true, true);
            made->XsetContainerSize (C_windowWidth, C_windowHeight);
            project = made.get();
            containerView = project;
            container = std::move (made);
        }

        void TearDown() override
        {
            GuiTestSupport::closeModalComponents();
            editor.reset();
            container.reset();
            project = nullptr;
            containerView = nullptr;
            XSchematicViewFixture::TearDown();
            tables.reset();
        }

        // A device of the project made by the factory from its object ID, placed and named.
        template <typename Device = XBaseDevice>
        Device& xaddDevice (KorvelObjectID id, Rectangle<int> area, const String& name)
        {
            return xaddModel<Device> (id, area, name);
        }

        // The editor with the project's cards.
        XCardTestEditor& xshowCards()
        {
            return xshowEditor<XCardTestEditor>();
        }

        XCardTestEditor& xcardEditor()
        {
            return *dynamic_cast<XCardTestEditor*> (editor.get());
        }

        // The card of a device in the editor, of the kind asked for (null otherwise).
        template <typename Card = XDeviceGUIComponent>
        Card* xcard (XBaseDevice& device)
        {
            auto* component = dynamic_cast<XComponent*> (&device);
            return component != nullptr ? xview<Card> (*component) : nullptr;
        }

        // The menu the card prepares, as it would show it.
        static std::vector<XMenuRow> xprepareMenu (XGUIComponent& card, bool* shown = nullptr)
        {
            PopupMenu menu;
            const bool result = card.XpreparePopup (&menu);
            if (shown != nullptr)
                *shown = result;
            return xmenuRowsOf (menu);
        }

        // A real right click in the middle of the card opens its menu; the menu is closed again.
        static bool xrightClickOpensMenu (Component& card)
        {
            const bool opened = XPopupMenuTest::xrightClickOpensMenu (card.localPointToGlobal (card.getLocalBounds().getCentre()));
            const bool closed = XPopupMenuTest::xcloseMenu();
            return opened && closed;
        }

        // Chooses a menu item as the menu passes it on.
        static void xchoose (XGUISizableComponent& card, int itemID)
        {
            XGUISizableComponent::XpopupMenuCallback (itemID, &card);
            GuiTestSupport::pumpMessages (10);
        }

        std::unique_ptr<XDesignerTables> tables;
        korveltest::FakeProjectContainer* project = nullptr;
    };
}
