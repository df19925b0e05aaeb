#include "EndToEnd/ControllerHarness.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/XDefinitionTestSupport.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelContainer/XControlSchematicContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectPresetContainer.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelContainer/XTaldorControlPanelContainer.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelDataModel/KorvelControl/XControlDialComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSPModuleComponent.h"
#include "KorvelDataModel/KorvelDevice/X3rdPartyDevice.h"
#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"
#include "KorvelDataModel/KorvelDevice/XTaldorDSPDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceListener.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceManager.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorPhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorDSPPhysicalDevice.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XBaseEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XEditorSupport.h"
#include "KorvelID/XBOMData.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxyManager.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelProxy/XProxyProcessorPool.h"
#include "KorvelUtility/XDxfDocWriter.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleBOMScreen.h"
#include "KorvelUtility/XFileChooserBox.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include "support/FakeTaldorProcessor.h"
#include "support/GuiTestSupport.h"
#include "support/OfficeReadBack.h"
#include "support/PeerNetwork.h"
#include "support/ProjectOnlineCheck.h"

#include <gtest/gtest.h>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <thread>

/*  The two halves of the system together: a design made with the designer's own model, in its
    library mode on the program's embedded tables, through the operations its editors and panels
    call (drops into the project, the schematic, the page and the control-logic schematic; links
    drawn between points; the new-preset dialog's list entries), saved and read back, compiled,
    taken online against the fake Taldor processor and the real controller binary, and exported
    as a drawing and a bill of materials. The three parties hold the same fixed Taldor ports, each
    in a namespace of its own (scripts/netns-run): the designer's model here (10.77.0.1), the
    fake processor in the peer namespace (10.77.0.2), the controller in the second peer namespace
    (10.77.0.3). Everything runs on the message thread, as the designer runs it. The controller's
    800 x 480 window is checked at the pixels its screens fix: a horizontal fader's knob (its
    white grip) at its value along the rail, 15 pixels in from either end; a peak meter's lit
    LEDs (0xff00a0dc, the held peak 0xffff0000) along its middle column. */
namespace DesignerStoryTest
{
    using namespace EndToEnd;
    using namespace korveltest;

    constexpr KorvelObjectID C_projectEditorID = 220000;
    constexpr int C_discoveryWaitMs = 30000;
    constexpr int C_pushWaitMs = 60000;
    constexpr int C_windowWaitMs = 20000;
    constexpr int C_peerWaitMs = 15000;
    constexpr int C_screenWaitMs = 15000;
    // The designer's end (its network stopped in the program's order, the managers cleared)
    // waits for nothing: no proxy command is left to end.
    constexpr double C_endMs = 1000.0;

    constexpr int C_width = 800;
    constexpr int C_height = 480;
    constexpr int C_railInset = 15;
    constexpr int C_knobTolerance = 4;
    const Colour C_meterLedOn (0xff00a0dc);
    const Colour C_meterPeak (0xffff0000);

    // The devices of the design, by their names in the device library.
    constexpr const char* C_processorModel = "TALDOR-X8";
    constexpr const char* C_controllerModel = "PALVET";
    constexpr const char* C_thirdPartyModel = "THIRD_PARTY_DEVICE";
    constexpr const char* C_gainModule = "GAIN___0";
    constexpr const char* C_meterModule = "MTRPK__0";
    constexpr const char* C_faderControl = "HorizontalSlider";
    constexpr const char* C_meterControl = "VerticalPeakMeter";
    constexpr const char* C_logicBlock = "AND____C";

    // Where the page's controls are dropped, and their sizes.
    const Rectangle<int> C_fader (150, 180, 500, 60);
    const Rectangle<int> C_meter (690, 60, 70, 250);
    constexpr int C_meterLeds = 16;

    // Remembers every physical device the registry announces.
    class AnnouncedDevices : public XPhysicalDeviceListener
    {
    public:
        void XdeviceAddedHandler (XComponent* device) override       { if (device != nullptr) added.addIfNotAlreadyThere (device); }
        void XdeviceRemovedHandler (XComponent* device) override     { added.removeFirstMatchingValue (device); }
        void XdeviceDanteAddedHandler (XComponent*) override         {}

        template <typename Kind>
        Kind* first() const
        {
            for (auto* device : added)
                if (auto* found = dynamic_cast<Kind*> (device))
                    return found;
            return nullptr;
        }

        Array<XComponent*> added;
    };

    // The file chooser answered with one file, and every message box with its first button;
    // the texts of the boxes are kept.
    class ScriptedAnswers : public XFileChooserResponder,
                            public XMessageBoxResponder
    {
    public:
        explicit ScriptedAnswers (const File& chosenFile) : chosen (chosenFile)
        {
            XFileChooserBox::XsetResponder (this);
            XMessageBox::XsetResponder (this);
        }

        ~ScriptedAnswers() override
        {
            XFileChooserBox::XsetResponder (nullptr);
            XMessageBox::XsetResponder (nullptr);
        }

        File XrespondToFileChooser (KorvelFileChooserKind, const String&, const File&, const String&) override    { return chosen; }
        bool XrespondToMessageBox (KorvelMessageBoxKind, const String& text) override    { messages.add (text); return true; }

        File chosen;
        StringArray messages;
    };

    class DesignerStory : public ::testing::Test
    {
    protected:
        // The fake processor of the controller's story, with the firmware its model asks for.
        static FakeTaldorDeviceSettings processorSettings()
        {
            auto settings = FakeTaldorProcessor::processorSettings();
            settings.version = "4.6.0";
            return settings;
        }

        void SetUp() override
        {
            // The designer's own log, read at the end.
            log.emplace();
            ASSERT_NE (std::getenv ("DISPLAY"), nullptr) << "run under scripts/with-xvfb";
            ASSERT_TRUE (PeerNetwork::available());
            ASSERT_TRUE (PeerNetwork::available (PeerNetwork::Side::secondPeer));
            ASSERT_TRUE (ports.isHeld());
            ASSERT_TRUE (processor.isListening());

            // The designer's library mode, on the program's embedded tables alone.
            ASSERT_TRUE (XDefinitionLibraryManager::XgetInstance()->XinitLibraries (KorvelLibraryModeConsole))
                << "the designer's library mode does not load from the embedded tables";
            librariesLoaded = true;
        }

        void TearDown() override
        {
            // A rack that still holds a load of the push lets it go.
            ending = true;
            editors.clear();
            if (project != nullptr)
                project->XclearContainer();
            project.reset();
            reread.reset();

            // The end: the processor's proxy may still be inside its online check (it waits
            // between tries for a project); the stop ends it, so nothing waits for it, neither
            // the managers' clear here nor the worker pool's shut-down at the program's end.
            const bool wasOnline = networkStarted;
            const auto endStart = Time::getMillisecondCounterHiRes();
            stopDesignerNetwork();
            const auto endMs = Time::getMillisecondCounterHiRes() - endStart;
            if (wasOnline)
            {
                EXPECT_LT (endMs, C_endMs) << "the designer's end took " << endMs << " ms";
                if (auto* pool = XProxyProcessorPool::XgetInstance())
                    EXPECT_EQ (pool->XgetRunningWorkerCount(), 0) << "a worker still runs a command after the end";
            }

            controller.reset();
            if (librariesLoaded)
                XDefinitionLibraryManager::XgetInstance()->XcleanupLibraries();

            // Like the controller's, the designer's log holds no line at error level: a healthy
            // design, push and end say nothing is wrong.
            if (log.has_value())
            {
                const auto text = log->XgetText();
                std::cerr << text;
                const auto errorLines = errorLinesOf (text, "the designer");
                EXPECT_TRUE (errorLines.isEmpty()) << errorLines.joinIntoString ("\n");
                log.reset();
            }
        }

        //==============================================================================
        // The designer's operations.

        static XObjectDefinition::Ptr definitionOf (const String& name)
        {
            return XDefinitionLibraryManager::XgetInstance()->XgetDefinition (name);
        }

        // The editor the designer's panel shows for the container (its first, for a multi-page
        // one), with the views of what the container already holds, as the panel makes them.
        XBaseEditor* editorOf (XBaseContainer& container)
        {
            KorvelEditingPanelType panelType {};
            Array<XBaseObject*> made;
            if (! container.XcreateObjectEditor (nullptr, panelType, made) || made.isEmpty())
                return nullptr;
            XBaseEditor* first = nullptr;
            for (auto* each : made)
            {
                auto* editor = dynamic_cast<XBaseEditor*> (each);
                if (editor == nullptr)
                {
                    delete each;
                    continue;
                }
                editor->XinstantiateContainerGUIComponent();
                editors.emplace_back (editor);
                if (first == nullptr)
                    first = editor;
            }
            return first;
        }

        // The editor the designer's panel shows for one child of the container, with its views.
        XBaseEditor* editorOfChild (XBaseContainer& container, XBaseObject& child)
        {
            auto* editor = dynamic_cast<XBaseEditor*> (container.XcreateObjectEditorForChild (nullptr, &child));
            if (editor == nullptr)
                return nullptr;
            editor->XinstantiateContainerGUIComponent();
            editors.emplace_back (editor);
            return editor;
        }

        // A palette entry dropped on the editor at the position: made for the editor's container
        // and placed through the editor's own rule, as its drop does.
        template <typename Kind>
        Kind* drop (XBaseEditor& editor, XBaseContainer& container, const String& name, Point<int> at)
        {
            const auto definition = definitionOf (name);
            if (definition == nullptr)
            {
                ADD_FAILURE() << "the library has no " << name;
                return nullptr;
            }
            auto* made = XEditorSupport::XcreateFor (*definition, &container);
            auto* sizable = dynamic_cast<XSizableComponent*> (made);
            if (sizable == nullptr)
            {
                delete made;
                ADD_FAILURE() << name << " made nothing to place";
                return nullptr;
            }
            sizable->XsetComponentPosition (at.x, at.y);
            if (! editor.XdropOrPasteComponentToContainer (sizable))
            {
                ADD_FAILURE() << name << " was refused by its editor";
                return nullptr;
            }
            auto* placed = dynamic_cast<Kind*> (made);
            EXPECT_NE (placed, nullptr) << name << " is of another kind";
            return placed;
        }

        // A link drawn from an output point to an input point, as a drag between the two does.
        static bool link (XConnectivityComponent& from, int output, XConnectivityComponent& to, int input)
        {
            auto* point = from.XgetOutputPoint (output);
            return point != nullptr
                && point->XcreateNewOutputLink (from.XgetComponentID(), output, to.XgetComponentID(), input) != nullptr;
        }

        static XNamedComponent* childNamed (XBaseContainer& container, const String& name)
        {
            for (auto* child : container.XgetAllChildrenArray())
                if (auto* component = dynamic_cast<XNamedComponent*> (child); component != nullptr && component->XgetComponentName() == name)
                    return component;
            return nullptr;
        }

        // A page control bound to a module's parameter, as a control dragged from the module's
        // own control page carries its address.
        static bool bind (XControlBaseComponent& control, XTaldorDSPDevice& device, XDSPModuleComponent& module, int parameter,
                          int moduleType)
        {
            auto* address = new XDSPKorvelParameterID();
            address->XsetDeviceProjectPermID (device.XgetComponentID());
            address->XsetModulePermID (module.XgetComponentID());
            address->XsetModuleDefinitionName (module.XgetObjectDefinitionName());
            address->XsetDSPModType ((unsigned char) moduleType);
            address->XsetDSPChannelID (0);
            address->XsetDSPAuxID (0);
            address->XsetDSPParamID ((unsigned char) parameter);
            address->XsetDSPDeviceType (KorvelDSPTypeTaldor);
            if (control.XaddDSPParameter (address))
                return true;
            delete address;
            return false;
        }

        //==============================================================================
        // The steps that every design takes.

        // A new project of the name, shown in the project editor as its panel shows it; the editor.
        XBaseEditor* newProject (const String& name)
        {
            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (XProjectContainer::C_objectID, nullptr, nullptr)));
            if (project == nullptr)
                return nullptr;
            project->XsetName (name);
            auto* projectEditor = dynamic_cast<XBaseEditor*> (XBaseObject::XcreateObject (C_projectEditorID, nullptr,
                                                                                          static_cast<XBaseObject*> (project.get())));
            if (projectEditor == nullptr)
                return nullptr;
            projectEditor->XinstantiateContainerGUIComponent();
            editors.emplace_back (projectEditor);
            return projectEditor;
        }

        // A processor of the name dropped on the project, with a gain between its schematic's input
        // and output (the template's); the gain. The schematic's editor too, for what follows.
        XDSPModuleComponent* dropProcessorWithGain (XBaseEditor& projectEditor, const String& name, Point<int> at,
                                                    XTaldorDSPDevice*& device, XBaseEditor*& schematicEditor)
        {
            device = drop<XTaldorDSPDevice> (projectEditor, *project, C_processorModel, at);
            if (device == nullptr)
                return nullptr;
            device->XsetName (name);
            auto* schematic = device->XgetSchematic();
            schematicEditor = schematic != nullptr ? editorOf (*device) : nullptr;
            if (schematicEditor == nullptr)
            {
                ADD_FAILURE() << "the processor came without its schematic";
                return nullptr;
            }
            auto* input = dynamic_cast<XConnectivityComponent*> (childNamed (*schematic, "Input"));
            auto* output = dynamic_cast<XConnectivityComponent*> (childNamed (*schematic, "Output"));
            auto* made = drop<XDSPModuleComponent> (*schematicEditor, *schematic, C_gainModule, { 500, 100 });
            if (input == nullptr || output == nullptr || made == nullptr || ! link (*input, 0, *made, 0) || ! link (*made, 0, *output, 0))
            {
                ADD_FAILURE() << "no gain between the schematic's input and output";
                return nullptr;
            }
            return made;
        }

        // The project editor's push, with the arrays of its online check: the units pushed.
        void push (ProjectOnlineCheck& online, Array<XPhysicalDevice*>& pushed)
        {
            bool pushOption = false;
            String pushMessage;
            ASSERT_TRUE (project->XgoOnline (pushed, online.devices, online.online, online.selected, online.modified, online.load, pushOption,
                                             pushMessage))
                << pushMessage;
        }

        // The controller dropped on the project, named; its page's editor, and the page.
        XBaseEditor* dropController (XBaseEditor& projectEditor, Point<int> at, XTaldorControlPanelContainer*& page)
        {
            panel = drop<XTaldorControlDevice> (projectEditor, *project, C_controllerModel, at);
            if (panel == nullptr)
                return nullptr;
            panel->XsetName ("Foyer");
            page = nullptr;
            for (auto* child : panel->XgetAllChildrenArray())
                if (page == nullptr)
                    page = dynamic_cast<XTaldorControlPanelContainer*> (child);
            if (page == nullptr)
            {
                ADD_FAILURE() << "the controller came without its page";
                return nullptr;
            }
            return editorOfChild (*panel, *page);
        }

        //==============================================================================
        // 1. The design.
        void design()
        {
            auto* projectEditor = newProject ("Hall");
            ASSERT_NE (projectEditor, nullptr);

            // The processor, its schematic: the template's input and output, a gain between
            // them and a peak meter on the gain's output.
            XBaseEditor* schematicEditor = nullptr;
            gain = dropProcessorWithGain (*projectEditor, "Rack", { 100, 100 }, dsp, schematicEditor);
            ASSERT_NE (gain, nullptr);
            meter = drop<XDSPModuleComponent> (*schematicEditor, *dsp->XgetSchematic(), C_meterModule, { 800, 300 });
            ASSERT_NE (meter, nullptr);
            ASSERT_TRUE (link (*gain, 0, *meter, 0));

            // The controller and its page: a fader on the gain, a peak meter on the level.
            XTaldorControlPanelContainer* page = nullptr;
            auto* pageEditor = dropController (*projectEditor, { 400, 100 }, page);
            ASSERT_NE (pageEditor, nullptr);
            fader = drop<XControlBaseComponent> (*pageEditor, *page, C_faderControl, C_fader.getPosition());
            ASSERT_NE (fader, nullptr);
            fader->XsetComponentSize (C_fader.getWidth(), C_fader.getHeight());
            // Its kind, as the property sheet sets it: a horizontal slider.
            var horizontal ((int) KorvelControlDialTypeHorizontalSlider);
            ASSERT_TRUE (fader->XupdatePropertyAttributes (XControlDialComponent::C_dialTypeProperty, horizontal));
            ASSERT_TRUE (bind (*fader, *dsp, *gain, 0, 0));
            level = drop<XControlBaseComponent> (*pageEditor, *page, C_meterControl, C_meter.getPosition());
            ASSERT_NE (level, nullptr);
            level->XsetComponentSize (C_meter.getWidth(), C_meter.getHeight());
            ASSERT_TRUE (bind (*level, *dsp, *meter, 0, 1));

            // A device of another maker, and a control-logic block.
            thirdParty = drop<X3rdPartyDevice> (*projectEditor, *project, C_thirdPartyModel, { 700, 100 });
            ASSERT_NE (thirdParty, nullptr);
            thirdParty->XsetName ("Projector");
            auto* logic = project->XgetProjectControlSchematicContainer();
            ASSERT_NE (logic, nullptr);
            auto* logicEditor = editorOf (*logic);
            ASSERT_NE (logicEditor, nullptr);
            ASSERT_NE (drop<XComponent> (*logicEditor, *logic, C_logicBlock, { 200, 200 }), nullptr);

            // Two presets, as the new-preset dialog files them.
            auto* presets = project->XgetProjectPresetContainer();
            ASSERT_NE (presets, nullptr);
            ASSERT_TRUE (presets->XaddProjectPresetData (0, "Day", true));
            ASSERT_TRUE (presets->XaddProjectPresetData (1, "Night", false));
        }

        //==============================================================================
        // The designer's network, as its workspace starts it: the Taldor service without
        // servers of its own, asking every unit it hears for its information; the proxy
        // managers in the designer's mode; the registry of physical devices.
        void startDesignerNetwork()
        {
            auto* settings = XSystemSetting::XgetInstance();
            savedNoNetwork = settings->noNetworkMode;
            settings->noNetworkMode = false;

            unsigned char mac[6] = { 0x00, 0x1C, 0x2B, 0x3A, 0x50, 0x01 };
            unsigned char ip[4] = { 10, 77, 0, 1 }, subnet[4] = { 255, 255, 255, 0 }, gateway[4] = { 10, 77, 0, 254 };
            own.XsetDeviceMac (mac);
            own.XsetDeviceID ((int64) XUtility::XconvertMacAddressToID (mac));
            own.XsetDeviceIP (ip);
            own.XsetDeviceSubnetMask (subnet);
            own.XsetDeviceGateway (gateway);
            own.XsetDeviceName ("Designer");

            auto* taldor = XTaldorService::XgetInstance();
            taldor->XstartClient();
            Array<int> failedPorts;
            networkStarted = true;
            ASSERT_TRUE (taldor->XstartService (&own, false, true, false, false, failedPorts)) << failedPorts.size();
            taldor->startThread();
            XTaldorDeviceProxyManager::XgetInstance()->XstartService (KorvelDSPDeviceProxyBehaviourFullRead, KorvelTaldorDeviceProxyModeDesigner);
            XDSPProxyManager::XgetInstance()->XstartService();
            XPhysicalDeviceManager::XgetInstance()->XaddDeviceAddedListener (&announced);
            XPhysicalDeviceManager::XgetInstance()->XaddDeviceRemovedListener (&announced);
            XPhysicalDeviceManager::XgetInstance()->XstartService (false);
        }

        void stopDesignerNetwork()
        {
            if (! networkStarted)
                return;
            networkStarted = false;
            XPhysicalDeviceManager::XgetInstance()->XremoveDeviceAddedListener (&announced);
            XPhysicalDeviceManager::XgetInstance()->XremoveDeviceRemovedListener (&announced);
            XPhysicalDeviceManager::XgetInstance()->XstopService();
            XDSPProxyManager::XgetInstance()->XstopService();
            XTaldorDeviceProxyManager::XgetInstance()->XstopService();
            // The services stop as the program's shutdown stops them, off the message thread:
            // they wait for their threads.
            std::thread ([]
            {
                auto* taldor = XTaldorService::XgetInstance();
                taldor->XstopService();
                taldor->XstopClient();
            }).join();
            XPhysicalDeviceManager::XclearInstance();
            XTaldorDeviceProxyManager::XclearInstance();
            XSystemSetting::XgetInstance()->noNetworkMode = savedNoNetwork;
        }

        // The controller, in the second peer namespace, with the settings of the controller's
        // own story: housekeeping and the value reads every second.
        void startController()
        {
            ASSERT_TRUE (home.writeSettings ({ { "DSP_3RD_PARTY_PERIODIC_READ", "1" }, { "DSP_PERIODIC_READ", "1" },
                                               { "LAST_USED_IP", PeerNetwork::C_secondPeerAddress } }));
            // Its first start shows the about screen, whose OK starts the services.
            controller = std::make_unique<ControllerProcess> (home, outputFolder().getChildFile ("designer-story-controller.log"));
            bool started = false;
            ASSERT_TRUE (PeerNetwork::run ([&] { started = controller->start(); }, PeerNetwork::Side::secondPeer));
            ASSERT_TRUE (started);
            ASSERT_TRUE (findWindow ("PALVET CONTROLLER", { C_width, C_height }, C_windowWaitMs, window)) << controller->log();
            ASSERT_TRUE (waitForScreen ("designer-01-about", [&] (const Image& shot)
                                        { return countNear (shot, area (85, 103, 350, 25), Colour (0xff2486ff), 30) > 30; }));
            ASSERT_TRUE (tap (at (660, 239)));
        }

        //==============================================================================
        // The controller's display.
        Point<int> at (int x, int y) const      { return window.bounds.getPosition() + Point<int> (x, y); }
        Rectangle<int> area (int x, int y, int w, int h) const   { return Rectangle<int> (x, y, w, h) + window.bounds.getPosition(); }
        Colour pixel (const Image& shot, int x, int y) const     { return shot.getPixelAt (at (x, y).x, at (x, y).y); }

        // Looks at the display, pumping the message loop between looks, until the check holds;
        // the last look is kept under the name.
        bool waitForScreen (const String& name, const std::function<bool (const Image&)>& check, int timeoutMs = C_screenWaitMs)
        {
            const bool seen = GuiTestSupport::pumpUntil ([&]
            {
                last = grabScreen();
                return last.isValid() && check (last);
            }, timeoutMs);
            keepScreenshot (last, "designer-story-" + name);
            return seen;
        }

        // What the processor was asked, from whom, for a failure's report.
        std::string requestSummary()
        {
            std::string text;
            for (const auto& frame : processor.taldorDevice().frames())
                if (! frame.datagram && frame.command != "KeepAlive")
                    text += frame.sourceAddress + ":" + std::to_string (frame.localPort) + " " + frame.command + " "
                          + frame.bytes.substr (0, 60) + "\n";
            return text;
        }

        // The error screen: the orange alert image, a 56-pixel square at y 153.
        bool showsErrorScreen (const Image& shot) const
        {
            return countNear (shot, area (372, 153, 56, 56), Colour (0xfffb8c00), 30) > 100;
        }

        // Where a control lies on the page, as the model has it after its drop.
        static Rectangle<int> placeOf (const XSizableComponent& control)
        {
            int x = 0, y = 0, w = 0, h = 0;
            control.XgetComponentDimension (x, y, w, h);
            return { x, y, w, h };
        }

        // The fader's knob: its white grip is the only white in the rows just above the rail.
        int knobX (const Image& shot) const
        {
            const auto place = placeOf (*fader);
            return meanXOf (shot, area (place.getX(), place.getY() + 12, place.getWidth(), 5), Colours::white, 40);
        }

        // Where the knob shows the raw value: its grip travels the rail, 15 pixels in from either end.
        int knobXFor (int value) const
        {
            const auto place = placeOf (*fader);
            const int minimum = fader->XgetUIRawMinValue(), maximum = fader->XgetUIRawMaxValue();
            const int rail = place.getWidth() - 2 * C_railInset;
            return window.bounds.getX() + place.getX() + C_railInset + (int) ((int64) (value - minimum) * rail / (maximum - minimum));
        }

        bool showsGain (const Image& shot, int value) const
        {
            const int knob = knobX (shot);
            return knob >= 0 && std::abs (knob - knobXFor (value)) <= C_knobTolerance;
        }

        // The LEDs the meter lights for a reading: its share of the parameter's range, rounded down.
        int litLedsFor (int reading) const
        {
            const int minimum = level->XgetUIRawMinValue(), maximum = level->XgetUIRawMaxValue();
            return reading <= minimum ? 0 : reading >= maximum ? C_meterLeds
                                                               : (int) ((int64) C_meterLeds * (reading - minimum) / (maximum - minimum));
        }

        // The meter's lit LEDs: the runs of the lit colour along its middle column, the gaps
        // between the LEDs parting them.
        int litLeds (const Image& shot) const
        {
            const auto place = placeOf (*level);
            int runs = 0;
            bool inRun = false;
            for (int y = place.getY(); y < place.getBottom(); ++y)
            {
                const auto colour = pixel (shot, place.getCentreX(), y);
                const bool lit = near (colour, C_meterLedOn, 30) || near (colour, C_meterPeak, 30);
                runs += (lit && ! inRun) ? 1 : 0;
                inRun = lit;
            }
            return runs;
        }

        //==============================================================================
        // A push of three processors: the processor above, on the fixed ports, and two more in
        // the peer namespace on ports of their own, each with a gain on the controller's page.
        static constexpr int C_racks = 3;

        static FakeTaldorDeviceSettings rackSettings (int rack)
        {
            auto settings = processorSettings();
            settings.controlPort = settings.updatePort = settings.groupPort = settings.udpPort = 0;
            // After the processor's own 00-1C-2B-3A-49-58.
            settings.mac = "00-1C-2B-3A-49-" + String::toHexString (0x58 + rack).toUpperCase().toStdString();
            settings.name = "Rack " + std::to_string (rack + 1);
            return settings;
        }

        FakeTaldorProcessor& rackUnit (int rack)   { return rack == 0 ? processor : *otherRacks[(size_t) rack - 1]; }

        static int64 idOf (FakeTaldorProcessor& unit)
        {
            unsigned char mac[6] = {};
            XUtility::XconvertStringToMacAddress (unit.taldorDevice().settings().mac, mac);
            return (int64) XUtility::XconvertMacAddressToID (mac);
        }

        // The racks, each with its schematic (input, gain, output) and its fader on the page.
        void designRacks()
        {
            auto* projectEditor = newProject ("Halls");
            ASSERT_NE (projectEditor, nullptr);
            for (int rack = 0; rack < C_racks; ++rack)
            {
                XBaseEditor* schematicEditor = nullptr;
                rackGains[rack] = dropProcessorWithGain (*projectEditor, "Rack " + String (rack + 1), { 100 + 200 * rack, 100 }, racks[rack],
                                                         schematicEditor);
                ASSERT_NE (rackGains[rack], nullptr);
            }

            XTaldorControlPanelContainer* page = nullptr;
            auto* pageEditor = dropController (*projectEditor, { 400, 400 }, page);
            ASSERT_NE (pageEditor, nullptr);
            for (int rack = 0; rack < C_racks; ++rack)
            {
                auto* rackFader = drop<XControlBaseComponent> (*pageEditor, *page, C_faderControl, { 150, 60 + 130 * rack });
                ASSERT_NE (rackFader, nullptr);
                rackFader->XsetComponentSize (500, 60);
                ASSERT_TRUE (bind (*rackFader, *racks[rack], *rackGains[rack], 0, 0));
            }
        }

        // The controller's network ticks, as rack 1 sees them: with DSP_PERIODIC_READ at 1 the
        // controller reads the values of its pages back every third tick ("Get" on the control
        // port); what a page asks for itself adds to them.
        int controllerReads()
        {
            int count = 0;
            for (const auto& frame : processor.taldorDevice().frames())
                count += ! frame.datagram && frame.command == "Get" && frame.sourceAddress == PeerNetwork::C_secondPeerAddress ? 1 : 0;
            return count;
        }

        static double nowMs()       { return Time::getMillisecondCounterHiRes(); }

        static bool isRunOf (const TaldorFrame& request, const std::string& target)
        {
            if (request.command != "Run" || request.sourceAddress != PeerNetwork::C_controllerAddress)
                return false;
            for (const auto& segment : TaldorWire::segmentsOf (request.bytes, TaldorWire::Kind::string))
                if (segment.target == target)
                    return true;
            return false;
        }

        // How a rack takes the push's load: at once, by its own clock that many milliseconds after
        // the controller reloaded the pushed panel (a unit slow to begin its load), or never (it
        // refuses it).
        struct RackLoad
        {
            int afterMs = 0;
            bool refused = false;
        };

        // The design pushed to the controller and the racks: the designer finds them, maps each
        // device to its unit and pushes; the racks begin their loads as `loads` says, and each
        // load's end is noted (when, and at how many of the controller's reads). Returns once the
        // controller has reloaded the pushed panel.
        void pushRacks (const std::array<RackLoad, C_racks>& loads)
        {
            ASSERT_NO_FATAL_FAILURE (designRacks());
            for (int rack = 1; rack < C_racks; ++rack)
            {
                otherRacks.push_back (std::make_unique<FakeTaldorProcessor> (rackSettings (rack)));
                ASSERT_TRUE (otherRacks.back()->isListening());
            }
            for (int rack = 0; rack < C_racks; ++rack)
                rackUnit (rack).setIntercept ([this, rack, load = loads[(size_t) rack]] (const TaldorFrame& request, std::string& reply)
                {
                    if (isRunOf (request, "/Dev/NetlistRun"))
                    {
                        loadEndReads[rack] = controllerReads();
                        loadEndMs[rack] = nowMs();
                    }
                    if (! isRunOf (request, "/Dev/NetlistInit"))
                        return false;
                    if (load.refused)
                    {
                        reply = TaldorWire::frame ("Error", { { "/Int/Error", "3" } });
                        return true;
                    }
                    // Bounded, like every wait of the test.
                    korveltest::waitUntil ([&] { return ending || (reloadedAtMs > 0 && nowMs() >= reloadedAtMs + load.afterMs); },
                                           4 * C_pushWaitMs);
                    return false;
                });

            ASSERT_NO_FATAL_FAILURE (startDesignerNetwork());
            ASSERT_NO_FATAL_FAILURE (startController());
            XPalvetPhysicalDevice* controllerUnit = nullptr;
            std::array<XTaldorDSPPhysicalDevice*, C_racks> units {};
            ASSERT_TRUE (GuiTestSupport::pumpUntil ([&]
            {
                controllerUnit = announced.first<XPalvetPhysicalDevice>();
                for (int rack = 0; rack < C_racks; ++rack)
                {
                    units[(size_t) rack] = nullptr;
                    for (auto* device : announced.added)
                        if (auto* unit = dynamic_cast<XTaldorDSPPhysicalDevice*> (device); unit != nullptr && unit->XgetDeviceID() == idOf (rackUnit (rack)))
                            units[(size_t) rack] = unit;
                }
                if (controllerUnit == nullptr || ! controllerUnit->XisDeviceOnline())
                    return false;
                for (auto* unit : units)
                    if (unit == nullptr || ! unit->XisDeviceOnline())
                        return false;
                return true;
            }, C_discoveryWaitMs)) << "found " << announced.added.size() << " devices; the controller: " << controller->log();
            ASSERT_TRUE (panel->XmapPhysicalDevice (controllerUnit->XgetDeviceID()));
            for (int rack = 0; rack < C_racks; ++rack)
                ASSERT_TRUE (racks[rack]->XmapPhysicalDevice (units[(size_t) rack]->XgetDeviceID()));

            ProjectOnlineCheck online;
            ASSERT_TRUE (online.run (*project)) << online.message;
            ASSERT_NE (online.status, KorvelResultStatusError) << online.message;
            Array<XPhysicalDevice*> pushed;
            ASSERT_NO_FATAL_FAILURE (push (online, pushed));
            ASSERT_EQ (pushed.size(), 1 + C_racks);

            // The controller reloads the panel once its file is in.
            ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return home.dataFolder().getChildFile ("ControlPanelConfig.xml").existsAsFile(); },
                                                    C_pushWaitMs))
                << "the controller got no panel: " << controller->log();
            reloadedAtMs = nowMs();
        }

        std::optional<XLogCapture> log;
        FixedPortsLock ports;
        FakeTaldorProcessor processor { processorSettings() };
        XDefinitionTest::XDataFolderScope data;
        bool librariesLoaded = false;
        std::unique_ptr<XProjectContainer> project, reread;
        std::vector<std::unique_ptr<XBaseEditor>> editors;
        XTaldorDSPDevice* dsp = nullptr;
        XDSPModuleComponent* gain = nullptr;
        XDSPModuleComponent* meter = nullptr;
        XTaldorControlDevice* panel = nullptr;
        XControlBaseComponent* fader = nullptr;
        XControlBaseComponent* level = nullptr;
        X3rdPartyDevice* thirdParty = nullptr;

        XTaldorDeviceID own;
        AnnouncedDevices announced;
        bool networkStarted = false;
        bool savedNoNetwork = true;

        DataHome home;
        std::unique_ptr<ControllerProcess> controller;
        Window window;
        Image last;

        // The push of three racks: what the racks' answers note (the racks go first, before what
        // they use).
        XTaldorDSPDevice* racks[C_racks] {};
        XDSPModuleComponent* rackGains[C_racks] {};
        std::atomic<bool> ending { false };
        std::atomic<double> reloadedAtMs { 0.0 };
        std::atomic<double> loadEndMs[C_racks] { { 0.0 }, { 0.0 }, { 0.0 } };
        std::atomic<int> loadEndReads[C_racks] { { -1 }, { -1 }, { -1 } };
        std::vector<std::unique_ptr<FakeTaldorProcessor>> otherRacks;
    };

    TEST_F (DesignerStory, ADesignMadeInTheModelRunsOnTheControllerAndTheProcessor)
    {
        // 1. The design.
        ASSERT_NO_FATAL_FAILURE (design());

        // 2. Saved, read back and saved again: the same bytes.
        const File first = data.XgetFile ("Hall.xml");
        const File second = data.XgetFile ("Hall-again.xml");
        ASSERT_TRUE (project->XsaveProjectXML (first));
        reread.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (XProjectContainer::C_objectID, nullptr, nullptr)));
        ASSERT_NE (reread, nullptr);
        String message;
        ASSERT_TRUE (reread->XloadProjectXML (first, message)) << message;
        ASSERT_TRUE (reread->XsaveProjectXML (second));
        EXPECT_TRUE (second.loadFileAsString() == first.loadFileAsString())
            << "the saves differ: " << first.getFullPathName() << " and " << second.getFullPathName();
        first.copyFileTo (outputFolder().getChildFile ("designer-story-saved.xml"));
        second.copyFileTo (outputFolder().getChildFile ("designer-story-saved-again.xml"));
        reread->XclearContainer();
        reread.reset();

        // 3. The project editor's compile, before any device is mapped: no error.
        {
            const auto online = ProjectOnlineCheck::of (*project);
            EXPECT_TRUE (online.result) << online.message;
            EXPECT_NE (online.status, KorvelResultStatusError) << online.message;
            EXPECT_EQ (online.devices.size(), 3) << online.message;
        }

        // 4. Online: the designer finds the fake processor and the controller, each is mapped to
        //    its device, and both are pushed.
        ASSERT_NO_FATAL_FAILURE (startDesignerNetwork());
        ASSERT_NO_FATAL_FAILURE (startController());
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&]
        {
            return announced.first<XPalvetPhysicalDevice>() != nullptr && announced.first<XTaldorDSPPhysicalDevice>() != nullptr;
        }, C_discoveryWaitMs)) << "found " << announced.added.size() << " devices; the controller: " << controller->log();
        auto* controllerUnit = announced.first<XPalvetPhysicalDevice>();
        auto* processorUnit = announced.first<XTaldorDSPPhysicalDevice>();
        // The network view shows both online before the designer maps them.
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return controllerUnit->XisDeviceOnline() && processorUnit->XisDeviceOnline(); },
                                                C_discoveryWaitMs))
            << "online: controller " << (int) controllerUnit->XisDeviceOnline() << ", processor " << (int) processorUnit->XisDeviceOnline();
        ASSERT_TRUE (panel->XmapPhysicalDevice (controllerUnit->XgetDeviceID()));
        ASSERT_TRUE (dsp->XmapPhysicalDevice (processorUnit->XgetDeviceID()));

        ProjectOnlineCheck online;
        ASSERT_TRUE (online.run (*project)) << online.message;
        ASSERT_NE (online.status, KorvelResultStatusError) << online.message;
        ASSERT_EQ (online.devices.size(), 3);
        EXPECT_EQ (online.devices[0], panel) << "the controller compiles first";
        for (auto* device : { (XBaseDevice*) panel, (XBaseDevice*) dsp })
        {
            const int index = online.devices.indexOf (device);
            ASSERT_GE (index, 0);
            EXPECT_TRUE (online.mapped[index]) << index;
            EXPECT_TRUE (online.online[index]) << index;
        }

        Array<XPhysicalDevice*> pushed;
        ASSERT_NO_FATAL_FAILURE (push (online, pushed));
        EXPECT_TRUE (pushed.contains (controllerUnit));
        EXPECT_TRUE (pushed.contains (processorUnit));
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&]
        {
            for (auto* unit : pushed)
                if (unit->XisDeviceReady() != KorvelDeviceReadyStatusReady)
                    return false;
            return true;
        }, C_pushWaitMs)) << "a unit did not take its load; the controller: " << controller->log();
        KorvelResultStatus status = KorvelResultStatusOK;
        String finishMessage;
        EXPECT_TRUE (project->XgoOnlineSuccessPostProcessing (status, finishMessage)) << finishMessage;

        // 5. The controller runs the pushed panel and shows its page, the fader at the gain's value.
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return home.dataFolder().getChildFile ("ControlPanelConfig.xml").existsAsFile(); },
                                                C_pushWaitMs))
            << "the controller got no panel: " << controller->log();
        ASSERT_TRUE (waitForScreen ("02-pushed-page", [&] (const Image& shot) { return ! showsErrorScreen (shot) && knobX (shot) >= 0; }))
            << controller->log();
        // A healthy push leaves nothing at error level in the controller's log.
        const auto errorLines = errorLinesOf (controller->log(), "the controller");
        EXPECT_TRUE (errorLines.isEmpty()) << errorLines.joinIntoString ("\n");
        // The fader stands at the value the processor has for the gain: the address its drop
        // bound it to, the module's definition name and component ID.
        const std::string gainTarget = ("/DSP/" + gain->XgetObjectDefinitionName() + "/" + String (gain->XgetComponentID()) + "/0/0/0/0").toStdString();
        const std::string meterTarget = ("/DSP/" + meter->XgetObjectDefinitionName() + "/" + String (meter->XgetComponentID()) + "/1/0/0/0").toStdString();
        const auto valueOf = [&] (const std::string& target) { const auto v = processor.value (target); return v.empty() ? 0 : std::stoi (v); };
        const int initial = valueOf (gainTarget);
        ASSERT_TRUE (waitForScreen ("04-fader-at-the-gain", [&] (const Image& shot) { return showsGain (shot, initial); }))
            << "knob at " << knobX (last) << ", gain " << initial << " is at " << knobXFor (initial);

        // A real drag of the knob to the left writes lower gains to the processor, paced: a few
        // writes along the drag, not one per pointer step; the knob rests at the last one.
        const int before = knobX (last);
        const auto place = placeOf (*fader);
        const int dragPixels = -200;
        ASSERT_TRUE (drag (at (before - window.bounds.getX(), place.getY() + 20),
                           at (before - window.bounds.getX() + dragPixels, place.getY() + 20)));
        // The wait pumps this side's message loop: the designer's network tick and the model's
        // timers go on meanwhile, as they do in the program.
        const auto lowerGainWritten = [&]
        {
            for (const auto& write : processor.written (gainTarget))
                if (std::stoi (write) < initial)
                    return true;
            return false;
        };
        ASSERT_TRUE (GuiTestSupport::pumpUntil (lowerGainWritten, C_peerWaitMs))
            << "the processor got no lower gain; writes of the gain: " << processor.written (gainTarget).size()
            << "; requests: " << requestSummary() << "; the controller: " << controller->log();
        // The knob moves by the drag's distance: the writes along the drag have ended once the
        // processor got the gain where the knob was let go (within a pixel's worth).
        const int range = fader->XgetUIRawMaxValue() - fader->XgetUIRawMinValue();
        const int rail = place.getWidth() - 2 * C_railInset;
        const int letGo = jlimit (fader->XgetUIRawMinValue(), fader->XgetUIRawMaxValue(),
                                  initial + (int) std::lround ((double) dragPixels * range / rail));
        const int onePixel = (range + rail - 1) / rail;
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&]
        {
            const auto written = processor.written (gainTarget);
            return ! written.empty() && std::abs (std::stoi (written.back()) - letGo) <= onePixel;
        }, C_peerWaitMs)) << "let go at gain " << letGo << "; the last write: " << processor.value (gainTarget);
        const auto writes = processor.written (gainTarget);
        EXPECT_GE (writes.size(), 1u);
        EXPECT_LT (writes.size(), 12u) << "one write per pointer step is no pacing";
        for (const auto& write : writes)
            EXPECT_TRUE (std::stoi (write) >= fader->XgetUIRawMinValue() && std::stoi (write) < initial) << write;
        const int dragged = std::stoi (writes.back());
        ASSERT_TRUE (waitForScreen ("05-fader-dragged", [&] (const Image& shot) { return showsGain (shot, dragged); }))
            << "knob at " << knobX (last) << ", gain " << dragged << " is at " << knobXFor (dragged);

        // A gain the processor changes by itself moves the knob there.
        const int pushedGain = fader->XgetUIRawMaxValue() - 20;
        const auto reads = [&] { return processor.taldorDevice().count ("Get"); };
        const int readsBefore = reads();
        const int takers = processor.push (gainTarget, std::to_string (pushedGain));
        EXPECT_TRUE (waitForScreen ("06-fader-pushed", [&] (const Image& shot) { return showsGain (shot, pushedGain); }))
            << "knob at " << knobX (last) << ", gain " << pushedGain << " is at " << knobXFor (pushedGain) << "; " << takers
            << " update connections took it; reads before " << readsBefore << ", after " << reads() << "; requests: " << requestSummary();

        // The meter follows the processor's level reading.
        for (const int reading : { -400, 50 })
        {
            processor.push (meterTarget, std::to_string (reading));
            EXPECT_TRUE (waitForScreen ("07-meter-at-" + String (reading), [&] (const Image& shot) { return litLeds (shot) == litLedsFor (reading); }))
                << "reading " << reading << ": " << litLeds (last) << " LEDs lit, expected " << litLedsFor (reading);
        }

        // 6. The project's drawing, as the print screen writes it, and its bill of materials,
        //    as the bill-of-materials screen fills and writes it: the devices of step 1 are in both.
        const StringArray deviceNames { "Rack", "Foyer", "Projector" };
        const File drawing = outputFolder().getChildFile ("designer-story-drawing.dxf");
        Array<XBaseContainer*> drawn { project.get() };
        ASSERT_TRUE (XDxfDocWriter::XgetInstance()->XsaveDXF (drawn, drawing));
        const auto read = officereadback::readDrawing (drawing);
        ASSERT_TRUE (read.ok) << read.error;
        const auto texts = read.texts();
        for (const auto& name : deviceNames)
            EXPECT_TRUE (texts.contains (name)) << name << " is not in the drawing: " << texts.joinIntoString ("|");

        const File workbook = outputFolder().getChildFile ("designer-story-bom.xlsx");
        workbook.deleteFile();
        {
            ScriptedAnswers answers (workbook);
            XConsoleBOMScreen screen;
            screen.XactivateScreen (project.get());
            EXPECT_GE (screen.getNumRows(), 3);
            screen.XexportToExcel();
            screen.XdeActivateScreen();
            EXPECT_EQ (answers.messages.size(), 1) << answers.messages.joinIntoString ("|");
        }
        const auto book = officereadback::readWorkbook (workbook);
        ASSERT_TRUE (book.ok) << book.error;
        ASSERT_FALSE (book.sheets.empty());
        StringArray cells;
        for (const auto& row : book.sheets[0].rows)
            cells.addArray (row);
        for (const auto& name : deviceNames)
            EXPECT_TRUE (cells.contains (name)) << name << " is not in the bill of materials: " << cells.joinIntoString ("|");
    }

    // The designer's push queues each unit's load on its own proxy, the controller's first: the
    // controller reloads its panel while the racks take their loads, each when its own unit
    // begins it. Here rack 1 loads at once, rack 2 5 s after the reload and rack 3 12 s after it:
    // later than the wait that follows a panel load (10 of the controller's ticks, a second each
    // or longer), but within that wait after rack 2's load. The controller sees each load once it
    // has begun; as long as the racks keep beginning loads it compares none that has not loaded
    // yet, and the valid push draws no warning, then or later.
    TEST_F (DesignerStory, APushOfThreeRacksOneSlowToBeginItsLoadDrawsNoNetlistWarning)
    {
        ASSERT_NO_FATAL_FAILURE (pushRacks ({ { { 0, false }, { 5000, false }, { 12000, false } } }));

        // Every rack has taken its load.
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&]
        {
            for (auto& end : loadEndReads)
                if (end.load() < 0)
                    return false;
            return true;
        }, 2 * C_pushWaitMs)) << "the controller: " << controller->log();
        std::cout << "the racks' loads ended " << (int) (loadEndMs[0] - reloadedAtMs) << ", " << (int) (loadEndMs[1] - reloadedAtMs)
                  << " and " << (int) (loadEndMs[2] - reloadedAtMs) << " ms after the panel's reload" << std::endl;

        // The wait after the last load (10 ticks: 4 reads of the controller's, a read every 3
        // ticks), and a housekeeping tick more, have passed: no warning.
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return controllerReads() >= loadEndReads[2].load() + 5; }, 2 * C_pushWaitMs))
            << controllerReads();
        EXPECT_FALSE (controller->log().contains ("Netlist warning up")) << controller->log();
        StringArray errorLines;
        for (const auto& line : StringArray::fromLines (controller->log()))
            if (line.contains ("*ERROR"))
                errorLines.add (line);
        EXPECT_TRUE (errorLines.isEmpty()) << errorLines.joinIntoString ("\n");
    }

    // The same push, but rack 3 refuses its load and keeps running what it ran (nothing). That is
    // a real difference: the controller warns about it at its first check once no load has been
    // seen for the wait (10 ticks from rack 2's load, the last), within a housekeeping tick (1 s
    // here): not before 10 s have passed, and within the controller's next few reads after those
    // ticks (a read every 3 ticks).
    TEST_F (DesignerStory, APushThatARackRefusesIsWarnedAboutOnceTheOtherLoadsHaveSettled)
    {
        ASSERT_NO_FATAL_FAILURE (pushRacks ({ { { 0, false }, { 5000, false }, { 0, true } } }));
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return loadEndReads[0].load() >= 0 && loadEndReads[1].load() >= 0; }, 2 * C_pushWaitMs))
            << "the controller: " << controller->log();

        double warnedAtMs = 0.0;
        int warnedAtReads = 0;
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&]
        {
            if (! controller->log().contains ("Netlist warning up"))
                return false;
            warnedAtMs = nowMs();
            warnedAtReads = controllerReads();
            return true;
        }, 2 * C_pushWaitMs)) << "the refused load was not warned about; the controller: " << controller->log();
        const int last = loadEndMs[0] > loadEndMs[1] ? 0 : 1;
        const double afterLastLoadMs = warnedAtMs - loadEndMs[last];
        const int readsAfterLastLoad = warnedAtReads - loadEndReads[last];
        std::cout << "warned " << (int) afterLastLoadMs << " ms and " << readsAfterLastLoad << " of the controller's reads after the last load"
                  << std::endl;
        EXPECT_GE (afterLastLoadMs, 8500.0) << "warned before the wait after the last load had passed";
        EXPECT_LE (readsAfterLastLoad, 4 + 2) << "not warned within a housekeeping tick after the wait";
        const auto rack3 = String::toHexString (idOf (rackUnit (2)));
        EXPECT_TRUE (controller->log().contains ("processor " + rack3 + " runs no netlist")) << controller->log();
        EXPECT_EQ (controller->log().indexOf ("Netlist warning up"), controller->log().lastIndexOf ("Netlist warning up"))
            << "warned more than once";

        // The designer's log holds the refused request and the load it failed, at error level,
        // and the online action of rack 3, which holds no project (its tries wait for one, then
        // give up); nothing else there.
        if (log.has_value())
        {
            for (const auto& line : StringArray::fromLines (log->XgetText()))
                if (line.contains (" *ERROR"))
                    EXPECT_TRUE (line.contains ("XTaldorService->") || line.contains ("xloadDeviceNetlistPresetSchematic")
                                 || line.contains ("Online Full Read action failed after all retry"))
                        << line;
            log.reset();
        }
    }
}
