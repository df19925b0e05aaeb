#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDeviceCardTestSupport.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XTaldorCardTestSupport.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsolePreferenceGeneralScreen.h"
#include "KorvelGUIComponent/KorvelNVGUIComponent/XNVDeviceGUIComponent.h"
#include "KorvelGUIComponent/XPopupMenuTestSupport.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxy.h"
#include "KorvelUtility/XFileChooserBox.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XXMLReader.h"
#include "support/GuiTestSupport.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorDSPPhysicalDevice.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelNetwork/TaldorDeviceSideTestSupport.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDSPDeviceProxy.h"
#include "support/FakeTaldorPeers.h"
#include "support/PeerNetwork.h"
#include <thread>

#include <memory>
#include <vector>

/*  The host of the network-view tile tests: tiles made by the object factory from registry
    entries, shown at the display's tile size in a real window on the Xvfb display.

    - XTileHost: a window at a fixed screen place holding the tiles, each at its own position.
    - The registry of the test (XCardRegistry): units of any proxy kind, filed as a proxy manager
      files them, with a model made here from the features a test names (XmodelOf).
    - The status-word driver: the unit's own proxy sets its status words and readiness, and the
      entry passes the notices to the tile as it does for a unit on the network.
    - Message boxes and file choosers are answered by script (XBoxResponder, XScriptedChooser);
      the settings the tiles read are put back afterwards.
    - XRecordingTileListener writes down every request a tile sends its display.
    - XLiveProcessorFixture: a processor entry whose proxy talks to a fake unit in the test
      namespace through the real Taldor service.

    Message thread only. */
namespace XNVTileTest
{
    using namespace XDeviceCardTest;
    using XSchematicViewTest::XBoxResponder;
    using XTaldorCardTest::XScriptedChooser;

    constexpr int C_tileWidth = 320, C_tileHeight = 160, C_wideTileWidth = 400;
    constexpr int C_hostX = 40, C_hostY = 40, C_hostWidth = 900, C_hostHeight = 560;

    // The body colour of every tile.
    constexpr uint32 C_bodyColour = 0xFF57578E;

    // A model of the Cabrelon family with the features named ("FLASH", "MUTE", ...) switched on
    // and the firmware type given ("Cabrelon_img", "Cabrelon_zip", "Android_zip", "Taldor_xfw"
    // or none).
    inline XTaldorDeviceDefinition::Ptr xmodelOf (const StringArray& features, const String& firmwareType = {},
                                                  const String& image = "device_cab_dsp_png")
    {
        String attributes;
        for (const auto& feature : features)
            attributes << " " << feature << "=\"TRUE\"";
        if (firmwareType.isNotEmpty())
            attributes << " FWTYPE=\"" << firmwareType << "\"";
        String error;
        const auto element = XXMLReader::XparseText ("<DEFINITION ID=\"700000\" NAME=\"NVTEST\" DESC=\"Test Processor\" "
                                                     "MANUFACTURER=\"Korvel\" IMAGE=\"" + image + "\"" + attributes + "/>", error);
        XTaldorDeviceDefinition::Ptr made (new XTaldorDeviceDefinition());
        if (element != nullptr)
            made->XloadXML (element.get());
        return made;
    }

    // Writes down every request of the tiles, one line each; `onDelete` runs inside the delete
    // request (the display deletes the tile there), `onLocate` inside the locate request.
    class XRecordingTileListener : public XNVDeviceGUIComponentListener
    {
    public:
        void XnvComponentDeleteRequestHandler (XBaseObject* tile) override
        {
            requests.add ("delete");
            objects.add (tile);
            if (onDelete)
                onDelete (tile);
        }
        void XnvComponentOpenControlRequestHandler (XBaseObject* device, int x, int y) override
        {
            requests.add ("open " + String (x) + " " + String (y));
            objects.add (device);
        }
        void XnvComponentLocateDeviceRequestHandler (XBaseObject* device) override
        {
            requests.add ("locate");
            objects.add (device);
            if (onLocate)
                onLocate (device);
        }
        void XnvComponentSimpleDeviceOpenControlRequestHandler (XBaseObject* device, int x, int y) override
        {
            requests.add ("simple open " + String (x) + " " + String (y));
            objects.add (device);
        }

        StringArray requests;
        Array<XBaseObject*> objects;
        std::function<void (XBaseObject*)> onDelete;
        std::function<void (XBaseObject*)> onLocate;
    };

    // The window of the tiles.
    class XTileHost : public Component
    {
    public:
        XTileHost()
        {
            setOpaque (true);
            setBounds (C_hostX, C_hostY, C_hostWidth, C_hostHeight);
            addToDesktop (0);
            setVisible (true);
        }
        ~XTileHost() override    { removeFromDesktop(); }

        void paint (Graphics& g) override    { g.fillAll (Colours::black); }
    };

    class XTileFixture : public testing::Test
    {
    protected:
        void SetUp() override
        {
            PALVET_REQUIRE_DISPLAY();
            XGUIConstant::XinitializeConstant();
            XMessageBox::XsetResponder (&boxes);
            XFileChooserBox::XsetResponder (&chooser);
            auto* settings = XSystemSetting::XgetInstance();
            savedBrowseFolder = settings->lastBrowsedFolder;
            savedRecoveryEntry = settings->advanceManagement;
            savedHosts = settings->hostIPList.XgetCopy();
            host = std::make_unique<XTileHost>();
            GuiTestSupport::pumpMessages (20);
        }

        void TearDown() override
        {
            GuiTestSupport::closeModalComponents();
            tiles.clear();
            host.reset();
            preferences.reset();
            units.reset();
            models.clear();
            XMessageBox::XsetResponder (nullptr);
            XFileChooserBox::XsetResponder (nullptr);
            auto* settings = XSystemSetting::XgetInstance();
            settings->lastBrowsedFolder = savedBrowseFolder;
            settings->advanceManagement = savedRecoveryEntry;
            settings->hostIPList = savedHosts;
            GuiTestSupport::pumpMessages (10);
        }

        // Turns the general preferences' "Advance Management" switch on or off as a user does: the
        // real screen in a window of its own, activated from the settings, its switch clicked.
        void xsetAdvanceManagement (bool on)
        {
            if (preferences == nullptr)
            {
                preferences = std::make_unique<XConsolePreferenceGeneralScreen>();
                preferences->setSize (320, 10);
                preferences->setTopLeftPosition (C_hostX + C_hostWidth + 10, C_hostY);
                preferences->addToDesktop (ComponentPeer::windowIsTemporary);
                preferences->setVisible (true);
            }
            preferences->XactivateScreen();
            auto& toggle = preferences->XgetAdvanceSwitch();
            ASSERT_TRUE (GuiTestSupport::pumpUntil ([&toggle] { return toggle.isShowing(); }));
            if (toggle.getToggleState() != on)
                GuiTestSupport::click (toggle);
            GuiTestSupport::pumpPosted();
            ASSERT_EQ (XSystemSetting::XgetInstance()->advanceManagement, on);
        }

        XCardRegistry& xunits()
        {
            if (units == nullptr)
                units = std::make_unique<XCardRegistry>();
            return *units;
        }

        // Files a unit of the proxy kind with the model given (the proxy keeps the model while
        // the test runs). `fill` completes the unit's record.
        template <typename Proxy, typename Record>
        XPhysicalDevice& xaddUnit (uint64 id, const String& name, XTaldorDeviceDefinition::Ptr model, bool online = true,
                                   const std::function<void (Record&)>& fill = {})
        {
            auto* entry = xunits().template xaddUnit<Proxy, Record> (id, name, "NVTEST", online, [&] (Record& record)
            {
                const unsigned char ip[4] = { 10, 77, 0, 2 }, mask[4] = { 255, 255, 255, 0 };
                record.XsetDeviceIP (ip);
                record.XsetDeviceSubnetMask (mask);
                record.XsetDeviceVersion ("4.2.0");
                if (fill)
                    fill (record);
            });
            if (entry == nullptr)
                throw std::runtime_error ("the registry made no entry for " + name.toStdString());
            if (model != nullptr)
                if (auto* cabrelon = dynamic_cast<XCabrelonDeviceProxy*> (xunits().xproxyOf (id)))
                    cabrelon->XsetDeviceDefinitionCache (model.get());
            models.push_back (model);
            return *entry;
        }

        // The unit's proxy: the test's status-word driver.
        XDeviceProxy& xproxy (XPhysicalDevice& device)
        {
            auto* proxy = xunits().xproxyOf ((uint64) device.XgetDeviceID());
            if (proxy == nullptr)
                throw std::runtime_error ("no proxy for the unit");
            return *proxy;
        }

        // Sets the unit's status word / local word / readiness and waits until the tile has
        // heard of it (the notices are posted messages).
        void xsetStatus (XPhysicalDevice& device, unsigned int word)
        {
            xproxy (device).XsetDeviceIDStatusFlag (word);
            GuiTestSupport::pumpPosted();
        }
        void xsetLocalStatus (XPhysicalDevice& device, unsigned int word)
        {
            xproxy (device).XsetDeviceIDLocalStatusFlag (word);
            GuiTestSupport::pumpPosted();
        }
        void xsetReady (XPhysicalDevice& device, KorvelDeviceReadyStatus status)
        {
            xproxy (device).XsetDeviceReadyStatus (status);
            GuiTestSupport::pumpPosted();
        }
        void xsetOnline (XPhysicalDevice& device, bool online)
        {
            xproxy (device).XsetProxyOnlineStatus (online);
            GuiTestSupport::pumpPosted();
        }

        // The tile of the entry as the factory makes it (the entry names the tile's object ID),
        // placed in the host window at the display's tile size.
        template <typename Tile = XNVDeviceGUIComponent>
        Tile& xshowTile (XPhysicalDevice& device, Point<int> position = { 10, 10 }, int width = C_tileWidth,
                         int height = C_tileHeight, KorvelObjectID objectID = 0)
        {
            auto* made = XBaseObject::XcreateObject (objectID != 0 ? objectID : device.XgetNetworkViewGUIObjectID(), nullptr,
                                                     static_cast<const XBaseObject*> (&device));
            auto* tile = dynamic_cast<Tile*> (made);
            if (tile == nullptr)
            {
                delete made;
                throw std::runtime_error ("the factory made no tile of the kind asked for");
            }
            tiles.emplace_back (tile);
            tile->XsetComponentSizeAndPosition (position.x, position.y, width, height);
            host->addAndMakeVisible (tile);
            tile->XaddDeviceActionListener (&listener);
            GuiTestSupport::pumpMessages (10);
            return *tile;
        }

        // Takes a tile away (deleting it).
        void xdeleteTile (XNVDeviceGUIComponent& tile)
        {
            for (auto it = tiles.begin(); it != tiles.end(); ++it)
                if (it->get() == &tile)
                {
                    tiles.erase (it);
                    return;
                }
        }

        // The menu the tile prepares, as it would show it.
        static std::vector<XMenuRow> xprepareMenu (XGUIComponent& tile, bool* shown = nullptr)
        {
            PopupMenu menu;
            const bool result = tile.XpreparePopup (&menu);
            if (shown != nullptr)
                *shown = result;
            return xmenuRowsOf (menu);
        }

        // The texts of the menu's items ("---" for a separator) with "[disabled]" where disabled.
        static StringArray xmenuText (XGUIComponent& tile)
        {
            StringArray lines;
            for (const auto& row : xprepareMenu (tile))
                lines.add (row.xdescribe());
            return lines;
        }

        // A real right click on the tile opens a menu of that many rows (items and separators,
        // the framework dropping a leading separator); the menu is closed again.
        static int xrightClickMenuRows (Component& tile, Point<int> at = { 160, 60 })
        {
            if (! XPopupMenuTest::xrightClickOpensMenu (tile.localPointToGlobal (at)))
                return -1;
            GuiTestSupport::pumpMessages (40);
            const int rows = XPopupMenuTest::xmenuRows();
            XPopupMenuTest::xcloseMenu();
            return rows;
        }

        // Chooses a menu item as the menu passes it on.
        static void xchoose (XGUISizableComponent& tile, int itemID)
        {
            XGUISizableComponent::XpopupMenuCallback (itemID, &tile);
            GuiTestSupport::pumpMessages (10);
        }

        // The host window's pixels (a snapshot of the window, as the display shows it).
        Image xsnapshot()
        {
            GuiTestSupport::pumpMessages (20);
            return GuiTestSupport::snapshot (*host);
        }

        // A screenshot of the display written to the test output, read back; the pixel of a
        // point of the tile in it.
        Colour xscreenPixel (const Image& screen, Component& tile, Point<int> inTile)
        {
            const auto at = tile.localPointToGlobal (inTile);
            return Colour (GuiTestSupport::pixelAt (screen, at.x, at.y));
        }

        std::unique_ptr<XTileHost> host;
        std::unique_ptr<XConsolePreferenceGeneralScreen> preferences;
        std::unique_ptr<XCardRegistry> units;
        std::vector<XTaldorDeviceDefinition::Ptr> models;
        std::vector<std::unique_ptr<XNVDeviceGUIComponent>> tiles;
        XRecordingTileListener listener;
        XBoxResponder boxes;
        XScriptedChooser chooser;
        File savedBrowseFolder;
        bool savedRecoveryEntry = false;
        StringArray savedHosts;
    };

    /*  A live Taldor processor: a fake unit on the protocol's ports (under the fixed-ports lock),
        the real Taldor service, and the registry entry of the unit bound to a processor proxy
        that talks to it; its model is flash-capable. The entry is not filed in a registry. */
    class XLiveProcessorFixture : public XTileFixture
    {
    protected:
        void SetUp() override
        {
            XTileFixture::SetUp();
            if (IsSkipped() || HasFatalFailure())
                return;
            ASSERT_TRUE (korveltest::PeerNetwork::available());
            fixedPorts = std::make_unique<korveltest::FixedPortsLock>();
            ASSERT_TRUE (fixedPorts->isHeld());
            unit = std::make_unique<korveltest::FakeTaldorDevice>();
            ASSERT_TRUE (unit->isListening());
            // The service starts and stops as the controller's workers do it, off the message thread.
            std::thread ([this] { running = std::make_unique<korveltest::taldordevice::RunningService> (control, korveltest::taldordevice::ServiceOptions { true, false }); }).join();
            ASSERT_TRUE (running->started);

            record = std::make_unique<XTaldorDeviceID>();
            unsigned char mac[6] = {}, ip[4] = {}, mask[4] = {};
            XUtility::XconvertStringToMacAddress (unit->settings().mac, mac);
            XUtility::XconvertStringToIPAddress (String (unit->settings().ip), ip);
            XUtility::XconvertStringToIPAddress (String (unit->settings().subnet), mask);
            record->XsetDeviceMac (mac);
            record->XsetDeviceID ((unsigned long long) XUtility::XconvertMacAddressToID (mac));
            record->XsetDeviceIP (ip);
            record->XsetDeviceSubnetMask (mask);
            record->XsetDeviceName ("Rack 1");
            record->XsetDeviceModelName ("NVTEST");
            record->XsetControlPort ((unsigned int) unit->controlPort());
            record->XsetUpdatePort ((unsigned int) unit->updatePort());
            proxy = std::make_unique<XTaldorDSPDeviceProxy> (record.get());
            model = xmodelOf ({ "FLASH" }, "Taldor_xfw");
            proxy->XsetDeviceDefinitionCache (model.get());
            proxy->XsetProxyOnlineStatus (true);
            entry = std::make_unique<XTaldorDSPPhysicalDevice> (proxy.get());
            entry->XobjectInitialize();
            GuiTestSupport::pumpPosted();
        }

        void TearDown() override
        {
            tiles.clear();
            entry.reset();
            if (proxy != nullptr)
                EXPECT_TRUE (GuiTestSupport::pumpUntil ([this] { return ! proxy->XisPinned(); }));
            proxy.reset();
            if (running != nullptr)
                std::thread ([this] { running.reset(); }).join();
            unit.reset();
            fixedPorts.reset();
            XTileFixture::TearDown();
        }

        int xcontrolFrames() const
        {
            int count = 0;
            for (const auto& frame : unit->frames())
                count += ! frame.datagram && frame.localPort == unit->controlPort() ? 1 : 0;
            return count;
        }

        std::unique_ptr<korveltest::FixedPortsLock> fixedPorts;
        std::unique_ptr<korveltest::FakeTaldorDevice> unit;
        korveltest::taldordevice::RecordingControlListener control;
        std::unique_ptr<korveltest::taldordevice::RunningService> running;
        std::unique_ptr<XTaldorDeviceID> record;
        std::unique_ptr<XTaldorDSPDeviceProxy> proxy;
        XTaldorDeviceDefinition::Ptr model;
        std::unique_ptr<XTaldorDSPPhysicalDevice> entry;
    };
}
