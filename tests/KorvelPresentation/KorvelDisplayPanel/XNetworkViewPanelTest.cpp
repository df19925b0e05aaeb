#include "KorvelPresentation/KorvelDisplayPanel/XNetworkViewTestSupport.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XCabrelonCardTestSupport.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleWanDeviceDialog.h"
#include "KorvelDataModel/KorvelContainer/XExpandableControlPanelContainer.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSchematicEditor.h"
#include "KorvelGUIComponent/KorvelNVGUIComponent/XNVTaldorDeviceGUIComponent.h"
#include "KorvelPresentation/KorvelDisplayPanel/XControlPanel.h"
#include "KorvelPresentation/KorvelDisplayPanel/XEditorPanel.h"
#include "KorvelPresentation/KorvelDisplayPanel/XNetworkViewPanel.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialogResultListener.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XTooltips.h"
#include "KorvelBaseObject/XEmbeddedTableSupport.h"
#include "KorvelDataModel/KorvelDevice/XTaldorQvdIODevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorDSPPhysicalDevice.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelID/XConfigImageCacheFile.h"
#include "KorvelID/XDSPKorvelSchematic.h"
#include "KorvelPageLayouts.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorQvdIODeviceProxy.h"

#include <map>

namespace XNetworkViewPanelTest
{
    using namespace XNetworkViewTest;

    constexpr uint64 C_processorID = 0x0250C2000201ull;

    class XRecordingProjectListener : public XNetworkViewPanelListener
    {
    public:
        void XcreateProjectFromDevicesRequestHandler (Array<long long>& deviceIDs) override    { requests.add (deviceIDs); }
        Array<Array<long long>> requests;
    };

    class XDialogResults : public XModalDialogResultListener
    {
    public:
        void XmodalDialogResultCallback (int dialogID, int result) override    { results.add (String (dialogID) + ":" + String (result)); }
        StringArray results;
    };

    class XNetworkViewPanelTest : public XDisplayFixture
    {
    protected:
        void TearDown() override
        {
            GuiTestSupport::closeModalComponents();
            XModalDialog::XremoveDialogResultListener (&dialogResults);
            XConsoleWanDeviceDialog::XclearInstance();
            if (panel != nullptr)
                panel->XclearDisplay();
            panel.reset();
            // The panel's scroll window owned the display.
            display.release();
            XSystemSetting::XgetInstance()->noNetworkMode = savedNoNetwork;
            XDisplayFixture::TearDown();
        }

        // The panel at the width given, over a display of the test's registry.
        XNetworkViewPanel& xmakePanel (int width = 1000, int height = 540)
        {
            savedNoNetwork = XSystemSetting::XgetInstance()->noNetworkMode;
            xmakeDisplay();
            viewport.setViewedComponent (nullptr, false);
            panel = std::make_unique<XNetworkViewPanel>();
            panel->setBounds (0, 0, width, height);
            host->addAndMakeVisible (panel.get());
            panel->XsetDisplay (display.get());
            panel->XaddActionListener (&projects);
            GuiTestSupport::pumpMessages (10);
            return *panel;
        }

        // A Taldor processor filed in the registry that reported the schematic given (an empty
        // design of the schematic container when none is named).
        XPhysicalDevice& xaddProcessorWithSchematic (uint64 id, const String& name, bool withSchematic = true,
                                                     const std::function<void (XTaldorDeviceID&)>& fill = {})
        {
            auto model = xmodelOf ({ "FLASH" });
            auto& unit = xaddUnit<XCabrelonCardTest::XReadBackTaldorProxy, XTaldorDeviceID> (id, name, model, true, fill);
            if (withSchematic)
            {
                std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (130005, nullptr, nullptr));
                auto* design = dynamic_cast<XSchematicContainer*> (made.get());
                if (design == nullptr)
                    throw std::runtime_error ("no schematic container");
                const auto file = File::createTempFile ("nv-schematic.xml");
                design->XsaveSchematicXML (file, true);
                const String text = file.loadFileAsString();
                file.deleteFile();
                if (auto* proxy = dynamic_cast<XCabrelonCardTest::XReadBackTaldorProxy*> (xunits().xproxyOf (id)))
                    proxy->xholdSchematic (MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
            }
            GuiTestSupport::pumpPosted();
            return unit;
        }

        // The fixed-page panel open for the unit: at the tile's position, the page's size with the
        // frame, in run-time mode, and shown again by a second request. Closed from its own title
        // bar it leaves the maps at once with its page and device model, and the posted message
        // deletes it.
        void xexpectFixedPagePanelClosesWithPageAndModel (XBaseObject* unit, uint64 id)
        {
            auto* opened = panel->XgetSimpleControlPanel (id);
            auto* page = panel->XgetSimplePanelPage (id);
            ASSERT_NE (opened, nullptr);
            ASSERT_NE (page, nullptr);
            EXPECT_NE (panel->XgetSimplePanelDevice (id), nullptr);
            EXPECT_EQ (opened->getParentComponent(), panel.get());
            EXPECT_EQ (opened->XgetNormalBounds(), Rectangle<int> (20, 35, page->XgetContainerWidth() + 4, page->XgetContainerHeight() + 27));
            EXPECT_EQ (opened->XgetPanelOperatingMode(), KorvelGUIRunTimeMode);

            display->XnvComponentSimpleDeviceOpenControlRequestHandler (unit, 200, 200);
            EXPECT_EQ (panel->XgetSimpleControlPanel (id), opened);

            Component::SafePointer<Component> closing (opened);
            ASSERT_NE (opened->XgetTitleBar(), nullptr);
            opened->XtitleButtonActionHandler (0);
            EXPECT_EQ (panel->XgetSimpleControlPanel (id), nullptr);
            EXPECT_EQ (panel->XgetSimplePanelPage (id), nullptr);
            EXPECT_EQ (panel->XgetSimplePanelDevice (id), nullptr);
            EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return closing.getComponent() == nullptr; }));
            EXPECT_EQ (panel->XgetNumberOfClosedPanelsAwaitingDeletion(), 0);
        }

        std::unique_ptr<XNetworkViewPanel> panel;
        XRecordingProjectListener projects;
        XDialogResults dialogResults;
        bool savedNoNetwork = false;
    };

    // Five buttons flush with the top right edge; their texts, tooltips and states.
    TEST_F (XNetworkViewPanelTest, ButtonsLieAcrossTheTopRight)
    {
        auto& shown = xmakePanel (1000);
        ASSERT_NE (shown.XgetRefreshButton(), nullptr);
        struct Case { Button* button; Rectangle<int> bounds; int label; int tooltip; bool enabled; };
        const Case cases[] = {
            { &shown.XgetCreateProjectButton(), { 538, 2, 130, 30 }, 172, 5, false },
            { &shown.XgetSyncClockButton(), { 668, 2, 100, 30 }, 764, 42, true },
            { &shown.XgetSearchRemoteButton(), { 768, 2, 100, 30 }, 929, 218, true },
            { &shown.XgetRemoveOfflineButton(), { 868, 2, 100, 30 }, 347, 6, true },
            { shown.XgetRefreshButton(), { 968, 2, 30, 30 }, 0, 23, true },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.tooltip);
            EXPECT_EQ (c.button->getBounds(), c.bounds);
            EXPECT_EQ (c.button->getParentComponent(), &shown);
            EXPECT_TRUE (c.button->isVisible());
            EXPECT_EQ (c.button->isEnabled(), c.enabled);
            EXPECT_EQ (c.button->getTooltip(), XTooltips::XgetString (c.tooltip));
            if (c.label != 0)
                EXPECT_EQ (c.button->getButtonText(), XLabelText::XgetLabel (c.label));
        }
        EXPECT_EQ (shown.XgetCreateProjectButton().getButtonText(), "Create New Project from Selected Device(s)");
        EXPECT_EQ (shown.XgetRemoveOfflineButton().findColour (TextButton::buttonColourId), Colours::pink);
        // No title bar; the scroll window shows the display.
        EXPECT_EQ (shown.XgetTitleBar(), nullptr);
        EXPECT_EQ (shown.XgetScrollWindow()->getViewedComponent(), display.get());
        EXPECT_EQ (display->getWidth(), 995);
    }

    // The create button follows the selection; pressing it asks for a project of the selected
    // devices in selection order.
    TEST_F (XNetworkViewPanelTest, CreateButtonFollowsTheSelectionAndSendsTheSelectedDevices)
    {
        auto& shown = xmakePanel();
        auto& first = xaddProcessor (C_processorID, "Rack 1");
        auto& second = xaddProcessor (C_processorID + 1, "Rack 2");
        auto& create = shown.XgetCreateProjectButton();
        EXPECT_FALSE (create.isEnabled());

        display->XguiComponentSingleSelectRequestHandler (xtileOf (second));
        display->XguiComponentToggleSelectRequestHandler (xtileOf (first));
        EXPECT_TRUE (create.isEnabled());
        GuiTestSupport::click (create);
        ASSERT_EQ (projects.requests.size(), 1);
        EXPECT_EQ (projects.requests[0], (Array<long long> { (long long) C_processorID + 1, (long long) C_processorID }));

        display->XguiComponentToggleSelectRequestHandler (xtileOf (first));
        display->XguiComponentToggleSelectRequestHandler (xtileOf (second));
        EXPECT_FALSE (create.isEnabled());

        // Enabled, but no display held: nothing is sent.
        shown.XupdateCreateButtonStateHandler (true);
        shown.XclearDisplay();
        GuiTestSupport::click (create);
        EXPECT_EQ (projects.requests.size(), 1);
    }

    // The search button shows the remote-device dialog, prepared (its address field emptied and
    // its prompt shown), titled 929, resizable, not closed by Escape, as dialog 1.
    TEST_F (XNetworkViewPanelTest, SearchButtonShowsTheRemoteDeviceDialog)
    {
        auto& shown = xmakePanel();
        auto* dialog = XConsoleWanDeviceDialog::XgetInstance();
        ASSERT_NE (dialog, nullptr);
        auto* screen = XConsoleWanDeviceDialog::XgetScreen();
        screen->XgetAddressField().setText ("10.1.2.3", false);
        screen->XgetMessageLabel().setText ("stale", dontSendNotification);
        XModalDialog::XaddDialogResultListener (&dialogResults);
        GuiTestSupport::click (shown.XgetSearchRemoteButton());
        EXPECT_EQ (screen->XgetAddressField().getText(), "");
        EXPECT_EQ (screen->XgetMessageLabel().getText(), "Please enter the IP address of remote device.");
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([] { return Component::getNumCurrentlyModalComponents() == 1; }));
        auto* window = dynamic_cast<DialogWindow*> (Component::getCurrentlyModalComponent (0));
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (window->getName(), "Search for Remote Device");
        EXPECT_TRUE (window->isResizable());
        EXPECT_EQ (window->getContentComponent(), dialog);

        GuiTestSupport::pressKey (*window, KeyPress (KeyPress::escapeKey));
        GuiTestSupport::pumpMessages (30);
        EXPECT_EQ (Component::getNumCurrentlyModalComponents(), 1) << "Escape must not close it";

        window->exitModalState (0);
        EXPECT_TRUE (GuiTestSupport::pumpUntil ([this] { return dialogResults.results.size() == 1; }));
        EXPECT_EQ (dialogResults.results, StringArray ("1:0"));
    }

    // In the no-network state the refresh button asks nothing of the Cabrelon service; with a
    // network it asks it to send (the service is not started here, so it logs that it could not).
    TEST_F (XNetworkViewPanelTest, RefreshSendsNothingWithoutANetwork)
    {
        // Narrow enough for the button to lie inside the host window.
        auto& shown = xmakePanel (880);
        const String attempt = "XCabrelonService->XsendDeviceInfoRequest: UDP Client not available. Send Aborted!";
        for (const bool noNetwork : { false, true })
        {
            SCOPED_TRACE (noNetwork ? "no network" : "network");
            XSystemSetting::XgetInstance()->noNetworkMode = noNetwork;
            XLogCapture log;
            GuiTestSupport::click (*shown.XgetRefreshButton());
            EXPECT_EQ (log.XcountErrorLines (attempt), noNetwork ? 0 : 1) << log.XgetText();
        }
    }

    // One schematic panel per processor: a second request opens nothing new; closing it from its
    // own title bar takes it out at once and deletes it, with its schematic, afterwards; the
    // next request builds a new one. A processor that reported no schematic opens nothing.
    TEST_F (XNetworkViewPanelTest, OnePanelPerProcessorAndClosingDeletesItsSchematic)
    {
        auto& shown = xmakePanel();
        auto& processor = xaddProcessorWithSchematic (C_processorID, "Rack 1");
        auto& bare = xaddProcessorWithSchematic (C_processorID + 1, "Rack 2", false);

        shown.XopenDSPDeviceControlRequestHandler (&bare, 20, 35);
        EXPECT_EQ (shown.XgetDSPControlPanel (C_processorID + 1), nullptr);
        EXPECT_TRUE (boxes.texts.isEmpty());

        // Through the display, as the tile's control button asks it.
        display->XnvComponentOpenControlRequestHandler (&processor, 355, 35);
        auto* opened = shown.XgetDSPControlPanel (C_processorID);
        ASSERT_NE (opened, nullptr);
        EXPECT_NE (shown.XgetDSPSchematic (C_processorID), nullptr);
        EXPECT_EQ (opened->getParentComponent(), &shown);
        EXPECT_EQ (opened->XgetNormalBounds(), Rectangle<int> (355, 35, 500, 400));
        EXPECT_EQ (opened->XgetPanelOperatingMode(), KorvelGUIRunTimeMode);
        EXPECT_EQ (opened->XgetPanelOperatingDeviceID(), (int64) C_processorID);
        EXPECT_NE (dynamic_cast<XSchematicEditor*> (opened->XgetEditor()), nullptr);

        shown.XopenDSPDeviceControlRequestHandler (&processor, 100, 100);
        EXPECT_EQ (shown.XgetDSPControlPanel (C_processorID), opened);

        Component::SafePointer<Component> closing (opened);
        ASSERT_NE (opened->XgetTitleBar(), nullptr);
        opened->XtitleButtonActionHandler (0);
        EXPECT_EQ (shown.XgetDSPControlPanel (C_processorID), nullptr);
        EXPECT_EQ (shown.XgetDSPSchematic (C_processorID), nullptr);
        EXPECT_EQ (shown.XgetNumberOfClosedPanelsAwaitingDeletion(), 1);
        EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return closing.getComponent() == nullptr; }));
        EXPECT_EQ (shown.XgetNumberOfClosedPanelsAwaitingDeletion(), 0);

        shown.XopenDSPDeviceControlRequestHandler (&processor, 20, 35);
        EXPECT_NE (shown.XgetDSPControlPanel (C_processorID), nullptr);
    }

    // A Cabrelon DSP processor opens the schematic its proxy holds from the cache files (what the
    // last going-online check left): the panel gets it with the model's hardware figures; a
    // processor whose proxy holds no schematic opens nothing.
    TEST_F (XNetworkViewPanelTest, ACabrelonProcessorOpensTheSchematicItsProxyHolds)
    {
        auto& shown = xmakePanel();
        const uint64 cached = 0x0250C2000011ull, bare = 0x0250C2000012ull;

        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (130005, nullptr, nullptr));
        auto* design = dynamic_cast<XSchematicContainer*> (made.get());
        ASSERT_NE (design, nullptr);
        const File cacheFile = XConfigImageCacheFile::XgetCacheFile (cached, XDSPKorvelSchematic::C_cacheFileSuffix);
        ASSERT_TRUE (cacheFile.getParentDirectory().createDirectory());
        ASSERT_TRUE (design->XsaveSchematicXML (cacheFile, true));
        const ScopeGuard removeCache { [&] { cacheFile.deleteFile(); } };
        XConfigImageCacheFile::XgetCacheFile (bare, XDSPKorvelSchematic::C_cacheFileSuffix).deleteFile();

        String error;
        const auto element = XXMLReader::XparseText ("<DEFINITION ID=\"700001\" NAME=\"NVCAB\" DESC=\"Cabrelon Test\" "
                                                     "MANUFACTURER=\"Korvel\" IMAGE=\"device_cab_dsp_png\" FLASH=\"TRUE\" "
                                                     "HW_PANEL_NAME=\"CAB_FRONT\" NUM_IN=\"8\" NUM_OUT=\"4\"/>", error);
        ASSERT_NE (element, nullptr) << error;
        XTaldorDeviceDefinition::Ptr model (new XTaldorDeviceDefinition());
        ASSERT_TRUE (model->XloadXML (element.get()));

        auto& processor = xaddUnit<XCabrelonDSPDeviceProxy, XCabrelonDeviceID> (cached, "Cab 1", model, true);
        auto& empty = xaddUnit<XCabrelonDSPDeviceProxy, XCabrelonDeviceID> (bare, "Cab 2", model, true);
        GuiTestSupport::pumpPosted();
        auto* proxy = dynamic_cast<XCabrelonDSPDeviceProxy*> (xunits().xproxyOf (cached));
        ASSERT_NE (proxy, nullptr);
        EXPECT_GT (proxy->XgetDeviceSchematicBuffer().getSize(), 0u);

        shown.XopenDSPDeviceControlRequestHandler (&empty, 20, 35);
        EXPECT_EQ (shown.XgetDSPControlPanel (bare), nullptr);

        display->XnvComponentOpenControlRequestHandler (&processor, 355, 35);
        auto* opened = shown.XgetDSPControlPanel (cached);
        ASSERT_NE (opened, nullptr);
        EXPECT_EQ (opened->XgetNormalBounds(), Rectangle<int> (355, 35, 500, 400));
        EXPECT_EQ (opened->XgetPanelOperatingMode(), KorvelGUIRunTimeMode);
        EXPECT_EQ (opened->XgetPanelOperatingDeviceID(), (int64) cached);
        EXPECT_NE (dynamic_cast<XSchematicEditor*> (opened->XgetEditor()), nullptr);
        auto* schematic = shown.XgetDSPSchematic (cached);
        ASSERT_NE (schematic, nullptr);
        EXPECT_EQ (schematic->XgetHardwarePanelName(), "CAB_FRONT");
        EXPECT_EQ (schematic->XgetDSPDeviceType(), KorvelDSPTypeCabrelon);

        shown.XopenDSPDeviceControlRequestHandler (&processor, 100, 100);
        EXPECT_EQ (shown.XgetDSPControlPanel (cached), opened);
    }

    // The tile's own button, clicked by the real pointer once the unit is logged in, opens the
    // processor's schematic panel at the tile's place.
    TEST_F (XNetworkViewPanelTest, TheTilesOpenButtonClickedOpensTheSchematicPanel)
    {
        auto& shown = xmakePanel();
        auto& processor = xaddProcessorWithSchematic (C_processorID, "Rack 1", true,
                                                      [] (XTaldorDeviceID& r) { r.XsetDevicePassword ("ABC"); });
        auto* tile = dynamic_cast<XNVTaldorDSPDeviceGUIComponent*> (xtileOf (processor));
        ASSERT_NE (tile, nullptr);
        auto& button = tile->XgetOpenConfigurationButton();
        xsetReady (processor, KorvelDeviceReadyStatusReady);
        EXPECT_FALSE (button.isEnabled());
        EXPECT_EQ (button.getTooltip(), "Device not login.");

        // Logged in as the unit takes it: the record holds the password given, and the ready
        // notice that follows brings the tile up to date.
        auto* taldor = dynamic_cast<XTaldorDeviceProxy*> (&xproxy (processor));
        ASSERT_NE (taldor, nullptr);
        ASSERT_TRUE (taldor->XloginToDevice ("ABC", false));
        xsetReady (processor, KorvelDeviceReadyStatusNotSet);
        xsetReady (processor, KorvelDeviceReadyStatusReady);
        ASSERT_TRUE (button.isEnabled()) << button.getTooltip();
        ASSERT_TRUE (button.isShowing());

        ASSERT_TRUE (GuiTestSupport::xdotoolClickAt (button.localPointToGlobal (button.getLocalBounds().getCentre())));
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return shown.XgetDSPControlPanel (C_processorID) != nullptr; }));
        auto* opened = shown.XgetDSPControlPanel (C_processorID);
        EXPECT_EQ (opened->getParentComponent(), &shown);
        EXPECT_EQ (opened->XgetNormalBounds(), Rectangle<int> (tile->getX(), tile->getY(), 500, 400));
        EXPECT_EQ (opened->XgetPanelOperatingDeviceID(), (int64) C_processorID);
        EXPECT_NE (dynamic_cast<XSchematicEditor*> (opened->XgetEditor()), nullptr);
        EXPECT_NE (shown.XgetDSPSchematic (C_processorID), nullptr);
    }

    // A Bellaforte processor of fixed architecture opens the fixed page "BELLAFORTE" over a
    // device model of its definition, once; closing the panel deletes it, its page and its model
    // afterwards. A free Bellaforte processor that reported no schematic opens nothing.
    TEST_F (XNetworkViewPanelTest, FixedBellaforteOpensTheFixedPageAndClosingDeletesPageAndModel)
    {
        XDeviceCardTest::XDesignerTables tables;
        ASSERT_TRUE (tables.loaded);
        auto& shown = xmakePanel();
        auto* fixed = xunits().xaddBellaforte (C_processorID, "Fixed 1", "BELLAFORTE_1");
        auto* free = xunits().xaddBellaforte (C_processorID + 1, "Free 1", "BELLAFORTE_DSP");
        ASSERT_NE (fixed, nullptr);
        ASSERT_NE (free, nullptr);

        display->XnvComponentOpenControlRequestHandler (free, 20, 35);
        EXPECT_EQ (shown.XgetDSPControlPanel (C_processorID + 1), nullptr);
        EXPECT_EQ (shown.XgetSimpleControlPanel (C_processorID + 1), nullptr);

        display->XnvComponentOpenControlRequestHandler (fixed, 20, 35);
        auto* opened = shown.XgetSimpleControlPanel (C_processorID);
        ASSERT_NE (opened, nullptr);
        EXPECT_EQ (shown.XgetDSPControlPanel (C_processorID), nullptr);
        auto* page = shown.XgetSimplePanelPage (C_processorID);
        ASSERT_NE (page, nullptr);
        EXPECT_EQ (page->XgetComponentName(), "BELLAFORTE");
        xexpectFixedPagePanelClosesWithPageAndModel (fixed, C_processorID);
    }

    // The wall-plate models of the tables: the model names of the device models shown by the
    // wall-plate tile, each with the ID of the Taldor device definition of that physical model.
    std::vector<std::pair<String, int>> xwallPlateModels()
    {
        std::vector<std::pair<String, int>> models;
        auto& devices = XEmbeddedTable::XgetTable ("KorvelTaldorDeviceComponentConf_xml");
        for (auto* row : XEmbeddedTable::XgetDefinitions (XEmbeddedTable::XgetTable ("KorvelDeviceModelComponentConf_xml")))
        {
            if (row->getIntAttribute ("NV_GUI") != 410012)
                continue;
            for (int n = 1; n <= 16; ++n)
            {
                const String model = row->getStringAttribute ("T_" + String (n));
                if (model.isEmpty())
                    continue;
                int definitionID = 0;
                for (auto* device : XEmbeddedTable::XgetDefinitions (devices))
                    if (device->getStringAttribute ("PHYSICAL_MODEL") == model)
                        definitionID = device->getIntAttribute ("ID");
                models.emplace_back (model, definitionID);
            }
        }
        return models;
    }

    // The controls of each wall plate's hardware-module page before it is repeated per channel
    // (one per parameter of the module's definition).
    const std::map<std::string, int> C_wallPlateControls {
        { "QVD-IO-XLR", 3 }, { "QVD-IO-USB", 3 }, { "QVD-IO-BT", 3 }, { "DELFA-AMP", 4 }
    };

    // Every wall-plate model opens its fixed page: the device model made from its definition
    // holds its default schematic with the hardware, CPU and system modules, and the page is the
    // one made for the hardware module ("Korvel_" + its definition name + "_xml"). Closing the
    // panel deletes it, its page and its model.
    TEST_F (XNetworkViewPanelTest, EveryWallPlateModelOpensItsHardwareModulePageAndClosingDeletesPageAndModel)
    {
        XDeviceCardTest::XDesignerTables tables;
        ASSERT_TRUE (tables.loaded);
        auto& shown = xmakePanel();

        const auto models = xwallPlateModels();
        StringArray names;
        for (const auto& model : models)
            names.add (model.first);
        for (const char* expected : { "QVD-IO-XLR", "QVD-IO-USB", "QVD-IO-BT", "DELFA-AMP" })
            EXPECT_TRUE (names.contains (expected)) << expected;

        uint64 id = C_processorID;
        for (const auto& [model, definitionID] : models)
        {
            SCOPED_TRACE (model.toStdString());
            ++id;
            XTaldorDeviceDefinition::Ptr definition (dynamic_cast<XTaldorDeviceDefinition*> (
                XDefinitionLibraryManager::XgetInstance()->XgetDefinition ((unsigned int) definitionID).get()));
            ASSERT_NE (definition, nullptr) << definitionID;
            EXPECT_FALSE (definition->XgetChildContainerTemplate().isEmpty());

            auto* plate = xunits().xaddUnit<XTaldorQvdIODeviceProxy, XTaldorDeviceID> (id, "Plate " + model, model, true);
            ASSERT_NE (dynamic_cast<XTaldorQvdIOPhysicalDevice*> (plate), nullptr);
            // The unit's definition is the Taldor device definition of its model (the device-model
            // table carries rows of the same names).
            auto* proxy = dynamic_cast<XCabrelonDeviceProxy*> (xunits().xproxyOf (id));
            ASSERT_NE (proxy, nullptr);
            proxy->XsetDeviceDefinitionCache (definition.get());

            XLogCapture log;
            display->XnvComponentSimpleDeviceOpenControlRequestHandler (plate, 20, 35);
            const String logged = log.XgetText();
            EXPECT_FALSE (logged.contains ("Error creating child schematic")) << logged;
            auto* opened = shown.XgetSimpleControlPanel (id);
            ASSERT_NE (opened, nullptr) << logged;
            EXPECT_EQ (shown.XgetDSPControlPanel (id), nullptr);

            auto* device = dynamic_cast<XTaldorQvdIODevice*> (shown.XgetSimplePanelDevice (id));
            ASSERT_NE (device, nullptr);
            XDSPModuleComponent* hardware = nullptr;
            XDSPModuleComponent* system = nullptr;
            XDSPModuleComponent* cpu = nullptr;
            device->XgetSystemModules (hardware, system, cpu);
            ASSERT_NE (hardware, nullptr);
            EXPECT_NE (system, nullptr);
            EXPECT_NE (cpu, nullptr);
            // The model's channel limit reached the hardware module.
            EXPECT_EQ (hardware->XgetNumberOfInGroup(), (int) definition->XgetMaxHWChannel());
            EXPECT_GT (hardware->XgetNumberOfInGroup(), 0);

            const String pageName = hardware->XgetObjectDefinitionName();
            int size = 0;
            EXPECT_NE (KorvelPageLayouts::getNamedResource (("Korvel_" + pageName + "_xml").toRawUTF8(), size), nullptr);
            auto* page = shown.XgetSimplePanelPage (id);
            ASSERT_NE (page, nullptr);
            EXPECT_EQ (page->XgetComponentName(), pageName);
            EXPECT_GT (page->XgetNumberOfChild(), 0);
            // The page repeats its per-channel controls for every hardware channel of the model
            // (the module's input points); the Bluetooth plate's controls are the module's own.
            int controls = 0;
            for (auto* child : page->XgetAllChildrenArray())
                if (dynamic_cast<XControlBaseComponent*> (child) != nullptr)
                    ++controls;
            const bool perChannel = model != "QVD-IO-BT";
            EXPECT_EQ (hardware->XgetNumberOfInputConnection(), perChannel ? hardware->XgetNumberOfInGroup() : 0);
            EXPECT_EQ (controls, C_wallPlateControls.at (model.toStdString()) * (perChannel ? hardware->XgetNumberOfInGroup() : 1));
            xexpectFixedPagePanelClosesWithPageAndModel (plate, id);
        }
    }
}
