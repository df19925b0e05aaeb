#pragma once

#include "KorvelJuceHeader.h"
#include "BinaryData.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinitionLibrary.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/XPhysicalDeviceManagerTestSupport.h"
#include "KorvelDataModel/KorvelDevice/XBaseDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceManager.h"
#include "KorvelID/XBellaforteDeviceID.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelID/XDanteDeviceID.h"
#include "KorvelID/XIP232DeviceID.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelNetwork/KorvelBaseNetwork/XMessageThreadCheck.h"
#include "KorvelProxy/KorvelDeviceProxy/XBellaforteDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDSPDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XDanteDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XIP232DeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDSPDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorPanelDeviceProxies.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XSchematicViewTestSupport.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDeviceGUIComponent.h"
#include "KorvelGUIComponent/XPopupMenuTestSupport.h"
#include "KorvelID/XLogCapture.h"
#include "support/FakeProjectContainer.h"
#include "support/GuiTestSupport.h"
#include "support/MessageDispatch.h"
#include "support/TestWaits.h"
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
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
    - XCardRegistry is the physical-device registry of one test, on a data folder of its own:
      units of any proxy kind are filed as a proxy manager files them (the registry hears of a
      real proxy made from the unit's record, with the model's definition), online or offline,
      in ascending ID order as the registry lists them.

    Message thread only. */
namespace XDeviceCardTest
{
    using namespace XSchematicViewTest;

    // In a process of its own (a death test's, as the end holds for the rest of the process):
    // the program's end of the device registry, then `call`, which is true when it found what it
    // expects. Exits 0 when it did and no registry was made after the end.
    [[noreturn]] inline void xexitAfterTheRegistryEnd (const std::function<bool()>& call)
    {
        XLogger::C_CurrentLogLevel = (int) XLogLevelNone;
        XPhysicalDeviceManager::XclearInstance (XAfterClear::noneEver);
        const bool expected = call();
        const bool none = XPhysicalDeviceManager::XgetInstance() == nullptr;

        if (! expected || ! none)
            std::fprintf (stderr, "the call found what it expects: %d; a registry after the end: %d\n", (int) expected, (int) ! none);

        std::fflush (nullptr);
        std::_Exit (expected && none ? 0 : 1);
    }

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
    // The embedded designer tables while an instance lives.
    class XDesignerTables
    {
    public:
        XDesignerTables()
        {
            XLogCapture quiet;
            XObjectDefinitionLibrary::XsetResourceProvider (nullptr);
            loaded = XDefinitionLibraryManager::XgetInstance()->XinitLibraries (KorvelLibraryModeConsole);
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
    // The MAC of a unit's ID, as the registry tests make it.
    using korveltest::registry::macOf;
    using korveltest::registry::macTextOf;

    // Whether a proxy class takes a device definition (the registry wants one for those).
    template <typename Proxy, typename = void>
    struct XTakesDefinition : std::false_type {};
    template <typename Proxy>
    struct XTakesDefinition<Proxy, std::void_t<decltype (std::declval<Proxy&>().XsetDeviceDefinitionCache ((XTaldorDeviceDefinition*) nullptr))>>
        : std::true_type {};

    /*  The registry of one test: a fresh registry on a data folder of its own, and the units
        filed in it. A unit is a real proxy of its kind made from its record (name, model, the MAC
        of its ID) and given its model's definition from the loaded tables (an empty one when
        the tables have none); the registry hears of it as it hears of a proxy a manager
        announces and makes its entry. Destroyed before the proxies: the entries go first (the
        devices mapped to them unmap), then the proxies once no worker holds them. */
    class XCardRegistry
    {
    public:
        XCardRegistry() : savedFolder (XSystemSetting::XgetInstance()->systemDataFolder)
        {
            XPhysicalDeviceManager::XclearInstance();
            folder = File::createTempFile ("card-registry");
            folder.createDirectory();
            XSystemSetting::XgetInstance()->systemDataFolder = folder.getFullPathName();
            registry = XPhysicalDeviceManager::XgetInstance().get();
        }

        ~XCardRegistry()
        {
            const XMessageThreadCheck::XAllowedWait shutDown ("the card registry's shut-down");
            XPhysicalDeviceManager::XclearInstance();
            for (auto& proxy : proxies)
                for (int waited = 0; proxy->XisPinned() && waited < korveltest::C_faultWaitMs; waited += 5)
                    korveltest::dispatchMessages (5);
            proxies.clear();
            XSystemSetting::XgetInstance()->systemDataFolder = savedFolder;
            folder.deleteRecursively();
        }

        // Files a unit of the proxy kind; `fill` completes its record. Null when the registry
        // made no entry for it.
        template <typename Proxy, typename Record>
        XPhysicalDevice* xaddUnit (uint64 id, const String& name, const String& model, bool online,
                                   const std::function<void (Record&)>& fill = {})
        {
            Record record;
            record.XsetDeviceID (id);
            record.XsetDeviceMac (macOf (id).data());
            record.XsetDeviceName (name);
            record.XsetDeviceModelName (model);
            if (fill)
                fill (record);

            auto proxy = std::make_unique<Proxy> (&record);
            proxy->XobjectInitialize();
            if constexpr (XTakesDefinition<Proxy>::value)
                proxy->XsetDeviceDefinitionCache (xdefinitionOf (model).get());
            proxy->XsetProxyOnlineStatus (online);
            registry->XproxyAddedHandler (proxy.get());
            proxies.push_back (std::move (proxy));
            korveltest::dispatchMessages (5);
            return registry->XgetDevice ((int64) id);
        }

        // The kinds the device cards list.
        XPhysicalDevice* xaddBellaforte (uint64 id, const String& name, const String& model, bool online = true)
        {
            return xaddUnit<XBellaforteDSPDeviceProxy, XBellaforteDeviceID> (id, name, model, online);
        }
        XPhysicalDevice* xaddTaldorDSP (uint64 id, const String& name, const String& model, bool online = true)
        {
            return xaddUnit<XTaldorDSPDeviceProxy, XTaldorDeviceID> (id, name, model, online);
        }
        XPhysicalDevice* xaddTaldorControl (uint64 id, const String& name, const String& model, bool online = true)
        {
            return xaddUnit<XTaldorControlDeviceProxy, XTaldorDeviceID> (id, name, model, online);
        }
        XPhysicalDevice* xaddVawen (uint64 id, const String& name, const String& model, bool online = true)
        {
            return xaddUnit<XVawenDeviceProxy, XTaldorDeviceID> (id, name, model, online);
        }
        XPhysicalDevice* xaddPalvet (uint64 id, const String& name, const String& model, bool online = true)
        {
            return xaddUnit<XPalvetDeviceProxy, XTaldorDeviceID> (id, name, model, online);
        }
        XPhysicalDevice* xaddCabrelonDSP (uint64 id, const String& name, const String& model, bool online = true)
        {
            return xaddUnit<XCabrelonDSPDeviceProxy, XCabrelonDeviceID> (id, name, model, online);
        }
        // An IP-to-RS232 adapter.
        XPhysicalDevice* xaddIP232 (uint64 id, const String& name, bool online = true)
        {
            return xaddUnit<XIP232DeviceProxy, XIP232DeviceID> (id, name, "NET-232", online);
        }
        // A Dante unit with its channel counts (its name is its Dante name).
        XPhysicalDevice* xaddDante (uint64 id, const String& name, int inputs, int outputs, bool online = true)
        {
            return xaddUnit<XDanteDeviceProxy, XDanteDeviceID> (id, name, "Dante", online, [&] (XDanteDeviceID& record)
            {
                record.XsetDanteNumOfInterface (1);
                record.XsetDanteDeviceMac (0, macOf (id).data());
                record.XsetDanteNumOfInput (inputs);
                record.XsetDanteNumOfOutput (outputs);
            });
        }

        // The unit's proxy (for turning it online or offline).
        XDeviceProxy* xproxyOf (uint64 id)
        {
            for (auto& proxy : proxies)
                if (proxy->XgetDeviceID() == (int64) id)
                    return proxy.get();
            return nullptr;
        }

        // Takes a unit out of the registry, as its manager does when the unit goes.
        void xremoveUnit (uint64 id)
        {
            if (auto* proxy = xproxyOf (id))
                registry->XproxyRemovedHandler (proxy);
            korveltest::dispatchMessages (5);
        }

        XPhysicalDeviceManager* operator->() const    { return registry; }

        XPhysicalDeviceManager* registry = nullptr;
        File folder;

    private:
        // The model's definition from the loaded tables, else an empty one (kept alive here).
        XTaldorDeviceDefinition::Ptr xdefinitionOf (const String& model)
        {
            XTaldorDeviceDefinition::Ptr definition (dynamic_cast<XTaldorDeviceDefinition*> (
                XDefinitionLibraryManager::XgetInstance()->XgetDefinition (model).get()));
            if (definition == nullptr)
                definition = new XTaldorDeviceDefinition();
            definitions.push_back (definition);
            return definition;
        }

        String savedFolder;
        std::vector<XTaldorDeviceDefinition::Ptr> definitions;
        std::vector<std::unique_ptr<XDeviceProxy>> proxies;
    };

    // Files the designer-table definition of a device class again with attributes changed
    // (or added), as a library holding another revision of the model would have it.
    inline bool xreviseDeviceDefinition (KorvelObjectID id, const StringPairArray& attributes)
    {
        int size = 0;
        const char* data = BinaryData::getNamedResource ("KorvelTaldorDeviceComponentConf_xml", size);
        const auto table = data != nullptr ? parseXML (String::fromUTF8 (data, size)) : nullptr;
        XmlElement* found = nullptr;
        if (table != nullptr)
            for (auto* library : table->getChildIterator())
                for (auto* definition : library->getChildIterator())
                    if (definition->getIntAttribute ("ID") == (int) id)
                        found = definition;
        if (found == nullptr)
            return false;

        XmlElement revised (*found);
        for (const auto& key : attributes.getAllKeys())
            revised.setAttribute (key, attributes[key]);
        XTaldorDeviceDefinition::Ptr definition (new XTaldorDeviceDefinition());
        const unsigned int filed = definition->XloadXML (&revised);
        return filed == (unsigned int) id
               && XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (KorvelDefintionLibraryTaldorDevice, filed, definition.get());
    }

    //==============================================================================
    // Where the pixels near one colour lie inside a band of rows of a card.
    struct XInk
    {
        int count = 0;
        int left = std::numeric_limits<int>::max();
        int right = std::numeric_limits<int>::min();
    };

    inline bool xnearColour (Colour a, Colour b, int tolerance)
    {
        return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
               && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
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
            units.reset();
            XSchematicViewFixture::TearDown();
            tables.reset();
        }

        // The registry of the test, made at first use.
        XCardRegistry& xunits()
        {
            if (units == nullptr)
                units = std::make_unique<XCardRegistry>();
            return *units;
        }

        // A device of the project read from its element (so that it keeps what the element
        // says, a mapped ID among it), placed, and added to the project.
        template <typename Device = XBaseDevice>
        Device& xloadDevice (const String& element, Rectangle<int> area)
        {
            const auto parsed = parseXML (element);
            auto* made = parsed != nullptr ? XBaseObject::XcreateObject (XBaseObject::XgetXMLObjectType (parsed.get()), project, nullptr) : nullptr;
            auto* device = dynamic_cast<Device*> (made);
            if (device == nullptr || ! made->XloadXML (parsed.get()))
            {
                delete made;
                throw std::runtime_error ("device not read: " + element.toStdString());
            }
            if (auto* sizable = dynamic_cast<XSizableComponent*> (made))
            {
                sizable->XsetComponentPosition (area.getX(), area.getY());
                sizable->XsetComponentSize (area.getWidth(), area.getHeight());
            }
            project->XaddChild (made);
            return *device;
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

        // The card no longer selected (a right click selects it; its frame and thumbs would cover
        // the card's edges in a screenshot).
        void xdeselect (XGUIComponent& card)
        {
            editor->XguiComponentDeSelectRequestHandler (&card);
            GuiTestSupport::pumpMessages (20);
        }

        // Chooses a menu item as the menu passes it on.
        static void xchoose (XGUISizableComponent& card, int itemID)
        {
            XGUISizableComponent::XpopupMenuCallback (itemID, &card);
            GuiTestSupport::pumpMessages (10);
        }

        //==============================================================================
        // Pixels of a card in a screenshot of the editor (anti-aliased text is matched within a
        // tolerance; the card's frame is left out).
        // The pixels near `colour` in the rows [top, bottom) of the card, card coordinates, the
        // card's frame left out.
        XInk xink (const Image& screen, Component& card, int top, int bottom, Colour colour)
        {
            return xinkWhere (screen, card, top, bottom, [colour] (Colour pixel, Colour) { return xnearColour (pixel, colour, 30); });
        }

        // The pixels that stand out from the card's body in the rows [top, bottom): whatever
        // is drawn there (the body colour of a row is taken at its left, inside the frame).
        XInk xinkOnBody (const Image& screen, Component& card, int top, int bottom)
        {
            return xinkWhere (screen, card, top, bottom, [] (Colour pixel, Colour body) { return ! xnearColour (pixel, body, 20); });
        }

        XInk xinkWhere (const Image& screen, Component& card, int top, int bottom, const std::function<bool (Colour, Colour)>& counts)
        {
            XInk ink;
            bottom = jmin (bottom, card.getHeight() - C_cardFrame);
            for (int y = top; y < bottom; ++y)
            {
                const auto body = Colour (xpixel (screen, card.getPosition() + Point<int> (C_cardFrame, y)));
                for (int x = C_cardFrame; x < card.getWidth() - C_cardFrame; ++x)
                    if (counts (Colour (xpixel (screen, card.getPosition() + Point<int> (x, y))), body))
                    {
                        ++ink.count;
                        ink.left = jmin (ink.left, x);
                        ink.right = jmax (ink.right, x);
                    }
            }
            return ink;
        }

        // A line of text of the card in the rows [top, bottom): drawn in its colour (some of
        // its pixels are that colour; the anti-aliased edges are not), centred, as wide as the
        // text in the card's small font.
        void xexpectLine (const Image& screen, Component& card, int top, int bottom, Colour colour, const String& text, const String& what)
        {
            const auto ink = xinkOnBody (screen, card, top, bottom);
            const int width = Font (XLookAndFeel::C_fontSizeSmall).getStringWidth (text);
            EXPECT_GT (xink (screen, card, top, bottom, colour).count, 5) << what << ": not in its colour: " << text;
            EXPECT_NEAR (ink.right - ink.left + 1, width, 6) << what << ": " << text;
            EXPECT_NEAR (ink.left, (card.getWidth() - width) / 2, 4) << what << ": " << text;
        }

        // The card's body pixel against the colour the card's base colour gives over the
        // editor's background (sampled left of the card).
        void xexpectBody (const Image& screen, Component& card, Colour base, const String& what)
        {
            const auto inCard = Point<int> (card.getWidth() / 2, card.getHeight() / 2 + 10);
            const auto background = Colour (xpixel (screen, card.getPosition() + Point<int> (-30, inCard.y)));
            const auto expected = background.overlaidWith (base);
            const auto actual = Colour (xpixel (screen, card.getPosition() + inCard));
            EXPECT_TRUE (xnearColour (actual, expected, 2)) << what << ": body " << actual.toDisplayString (true)
                                                      << ", expected " << expected.toDisplayString (true);
        }

        static constexpr int C_cardFrame = 4;

        std::unique_ptr<XDesignerTables> tables;
        korveltest::FakeProjectContainer* project = nullptr;
        std::unique_ptr<XCardRegistry> units;
    };
}
