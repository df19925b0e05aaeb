#pragma once

// What the tests of the card screens, the resource screen and the card configuration dialogs
// share: the program's embedded definition tables with a few card-based test models beside the
// real ones, and a Taldor DSP unit on the network (a fake device at 127.0.0.1 on free ports)
// whose information reply names its model, cards, card versions, Dante card and sampling rate,
// reached through the Taldor service, its proxy made by the real proxy manager and a registry
// entry on that proxy.

#include "KorvelJuceHeader.h"
#include "BinaryData.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinitionLibrary.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorDSPPhysicalDevice.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelNetwork/TaldorDeviceSideTestSupport.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDSPDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxyManager.h"
#include "support/FakeTaldorPeers.h"
#include "support/GuiTestSupport.h"
#include "support/TestWaits.h"

#include <gtest/gtest.h>
#include <atomic>
#include <functional>
#include <map>
#include <thread>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace XDeviceSetupCardTest
{
    using namespace korveltest;

    // Test models (boot ID 0x7A01, reported board types below) beside the embedded ones, in the
    // places of four embedded models that no test here uses (the factory makes Taldor DSP
    // devices for these IDs only).
    constexpr const char* C_model8 = "CARDTEST-8";          // 8 slots, Dante option, at most 16 analog inputs, both roles
    constexpr const char* C_model4 = "CARDTEST-4";          // 4 slots, Dante option
    constexpr const char* C_model16 = "CARDTEST-16";        // 16 slots, Dante option, 48/96/192 kHz
    constexpr const char* C_modelNoCards = "CARDTEST-0";    // a processor without card slots or Dante option
    constexpr KorvelObjectID C_model8ID = 702100, C_model4ID = 702101, C_model16ID = 702102, C_modelNoCardsID = 702103;

    // Boards as a unit of the test models reports them, by type. The test boards take IDs the
    // embedded table leaves free inside the ranges the object factory makes IO cards for: a card
    // of an ID outside them is never made, and a slot holding it carries no IO points.
    constexpr int C_typeAnalogIn2 = 1, C_typeAnalogOut2 = 2, C_typeAnalogIn8 = 3, C_typeAnalogIn2Plus = 4, C_typeDante48 = 5;
    constexpr int C_analogIn2ID = 600117, C_analogOut2ID = 600118, C_analogIn8ID = 601090, C_analogIn2PlusID = 601091, C_dante48ID = 600020;

    inline String xslotTypes()
    {
        return "SLOT_TYPE=\"CARD_ANALOG_IN_2 CARD_ANALOG_OUT_2 CARDTEST_ANALOG_IN_8\" ";
    }

    inline String xmodel (KorvelObjectID id, const String& name, int slots, const String& processor, const String& extra)
    {
        return "<DEFINITION ID=\"" + String (id) + "\" NAME=\"" + name + "\" DESC=\"" + name + " Processor\" CAT1=\"Korvel\" CAT2=\"TALDOR\" "
               "MANUFACTURER=\"Korvel\" IMAGE=\"device_taldor_x_png\" BOOT_ID=\"0x7A01\" PROCESSOR=\"" + processor + "\" "
               "IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"" + String (slots) + "\" MASTER_IO_CARD=\"CARD_TALDOR_MASTER\" "
               "DANTE_OPTION_AVAILABLE=\"TRUE\" DANTE_TYPE=\"CARD_DANTE_N64x64_48K CARD_DANTE_N32x32_96K\" " + xslotTypes() +
               "DSP_D_TYPE=\"1\" FWTYPE=\"Taldor_xfw\" NUM_IN=\"8\" NUM_OUT=\"8\" NUM_NET_IN=\"64\" NUM_NET_OUT=\"64\" NUM_LOG_IN=\"4\" "
               "NUM_LOG_OUT=\"2\" MAX_HW_MIC_PRE_CHNL=\"32\" MAX_HW_LOGIC_OUT_CHNL=\"64\" MAX_HW_CHNL=\"96\" HW_PANEL_NAME=\"Cabrelon_16DHW\" "
               "CHILD=\"Taldor_2U_Schematic_xml\" PHYSICAL_MODEL=\"" + name + "\" BASE_NAME=\"TALDOR\" " + extra + "/>";
    }

    // A table of the program with definitions inserted before its end; the one-line definitions
    // whose IDs the inserted ones take are left out.
    inline std::string xwithExtra (const char* name, const String& extra, const StringArray& replacedIDs = {})
    {
        int size = 0;
        const char* data = BinaryData::getNamedResource (name, size);
        StringArray lines;
        lines.addLines (data != nullptr ? String::fromUTF8 (data, size) : String());
        for (const auto& id : replacedIDs)
            for (int line = lines.size(); --line >= 0;)
                if (lines[line].contains ("<DEFINITION ID=\"" + id + "\"") && lines[line].trimEnd().endsWith ("/>"))
                    lines.remove (line);
        const String table = lines.joinIntoString ("\n");
        const int end = table.lastIndexOf ("</LIBRARY>");
        return (end < 0 ? table : table.substring (0, end) + extra + "\n  " + table.substring (end)).toStdString();
    }

    inline std::map<std::string, std::string>& xtables()
    {
        static std::map<std::string, std::string> tables;
        return tables;
    }

    inline const char* xprovide (const char* name, int& size)
    {
        if (const auto found = xtables().find (name); found != xtables().end())
        {
            size = (int) found->second.size();
            return found->second.c_str();
        }

        if (const char* data = BinaryData::getNamedResource (name, size))
            return data;

        static const std::string empty = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL>\n  <KORVEL_HEADER XML_TYPE=\"4\"/>\n  <LIBRARY>\n  </LIBRARY>\n</KORVEL>\n";
        size = (int) empty.size();
        return empty.c_str();
    }

    // The embedded tables with the test models, boards, processors and their device model,
    // loaded while an instance lives; `extraModels` are more device models put in the places of
    // the embedded ones of `replacedModelIDs`.
    class XCardDefinitions
    {
    public:
        explicit XCardDefinitions (const String& extraModels = {}, const StringArray& replacedModelIDs = {})
        {
            auto& tables = xtables();
            tables.clear();
            tables["KorvelIOBoardConf_xml"] = xwithExtra ("KorvelIOBoardConf_xml",
                "<DEFINITION ID=\"" + String (C_analogIn8ID) + "\" NAME=\"CARDTEST_ANALOG_IN_8\" DESC=\"Analog Input 8 Channel\" CAT1=\"HIDDEN\" CAT2=\"IO_BOARD\" "
                "IOFIX=\"TRUE\" CARD_MODULE_ID=\"65527\" NUM_OF_POINTS=\"8\"><IO G_3_T_4_IN=\"8\"/></DEFINITION>"
                "<DEFINITION ID=\"" + String (C_analogIn2PlusID) + "\" NAME=\"CARDTEST_ANALOG_IN_2_PLUS\" DESC=\"Analog Input 2 Plus\" CAT1=\"HIDDEN\" CAT2=\"IO_BOARD\" "
                "IOFIX=\"TRUE\" CARD_MODULE_ID=\"65527\" NUM_OF_POINTS=\"2\" AFFELIATES=\"600117\"><IO G_3_T_4_IN=\"2\"/></DEFINITION>");
            tables["KorvelDeviceModelComponentConf_xml"] = xwithExtra ("KorvelDeviceModelComponentConf_xml",
                "<DEFINITION ID=\"247101\" NAME=\"CARDTEST_GEN\" DESC=\"Card test processors\" CAT1=\"HIDDEN\" MANUFACTURER=\"Korvel\" "
                "CPU_FW=\"1_0_0\" BOOT_ID=\"0x7A01\" PROXY_ID=\"300007\" NV_GUI=\"400007\" T_1=\"CARDTEST-8\" T_2=\"CARDTEST-4\" "
                "T_3=\"CARDTEST-16\" T_4=\"CARDTEST-0\" IO_BOARD_T_0=\"0\" IO_BOARD_T_1=\"600117\" IO_BOARD_T_2=\"600118\" IO_BOARD_T_3=\"" + String (C_analogIn8ID) + "\" "
                "IO_BOARD_T_4=\"" + String (C_analogIn2PlusID) + "\" IO_BOARD_T_5=\"600020\"/>");
            tables["KorvelDeviceProcessorConf_xml"] =
                "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL>\n  <KORVEL_HEADER XML_TYPE=\"4\"/>\n  <LIBRARY>\n"
                "<DEFINITION ID=\"610101\" NAME=\"TALDOR_21569\" NUM_OF_DSP_CORE=\"2\" SAMPLE_RATES=\"0 1\"/>\n"
                "<DEFINITION ID=\"610102\" NAME=\"TALDOR_21489\" NUM_OF_DSP_CORE=\"2\" SAMPLE_RATES=\"0 1 2\"/>\n"
                "  </LIBRARY>\n</KORVEL>\n";
            tables["KorvelTaldorDeviceComponentConf_xml"] = xwithExtra ("KorvelTaldorDeviceComponentConf_xml",
                xmodel (C_model8ID, C_model8, 8, "TALDOR_21569", "MAX_ANALOG_IN=\"16\" MAX_ANALOG_OUT=\"16\" SCHEDULER=\"TRUE\" CONTROLLER=\"TRUE\"")
                + xmodel (C_model4ID, C_model4, 4, "TALDOR_21569", {})
                + xmodel (C_model16ID, C_model16, 16, "TALDOR_21489", {})
                + xmodel (C_modelNoCardsID, C_modelNoCards, 0, "TALDOR_21569", {}).replace ("IOCARD_CONFIGURABLE=\"TRUE\" ", "")
                      .replace ("DANTE_OPTION_AVAILABLE=\"TRUE\" ", "")
                + extraModels,
                xwithReplaced (replacedModelIDs));

            XLogCapture quiet;
            XObjectDefinitionLibrary::XsetResourceProvider (&xprovide);
            loaded = XDefinitionLibraryManager::XgetInstance()->XinitLibraries (KorvelLibraryModeConsole);
            XObjectDefinitionLibrary::XsetResourceProvider (nullptr);
        }

        // The models the test models take the places of.
        static StringArray xwithReplaced (const StringArray& more)
        {
            StringArray replaced { String (C_model8ID), String (C_model4ID), String (C_model16ID), String (C_modelNoCardsID) };
            replaced.addArray (more);
            return replaced;
        }

        ~XCardDefinitions()
        {
            XDefinitionLibraryManager::XgetInstance()->XcleanupLibraries();
            xtables().clear();
        }

        bool loaded = false;

        JUCE_DECLARE_NON_COPYABLE (XCardDefinitions)
    };

    // Runs the blocking work (sockets, replies, thread stops) on a worker as the program's
    // workers do, while the message loop goes on, so that what the work hands to the message
    // thread is delivered meanwhile. False when it did not end in time.
    inline bool xonWorker (const std::function<void()>& work)
    {
        std::atomic<bool> done { false };
        std::thread worker ([&] { work(); done = true; });
        const bool ended = GuiTestSupport::pumpUntil ([&] { return done.load(); }, 2 * C_faultWaitMs);
        worker.join();
        return ended;
    }

    // What the unit says about itself.
    struct XUnitReport
    {
        std::string model = C_model8;
        std::map<int, int> cardTypes;               // slot (from 0) -> board type
        std::map<int, std::string> cardVersions;    // slot (from 0) -> version text
        int danteType = 0;
        int samplingRate = 0;
        // Temperature, write errors, then data, program and external memory of cores 1 and 2.
        std::vector<int> usage { 0, 0, 0, 0, 0, 0, 0, 0 };
    };

    /*  The unit on the network: the fake device, the Taldor service and the proxy manager, a
        proxy made from the unit's information reply, and the registry entry on it. */
    class XTaldorUnit
    {
    public:
        explicit XTaldorUnit (const XUnitReport& first, const std::string& mac = "02-7A-01-00-00-11")
        {
            auto settings = localTaldorDeviceSettings();
            settings.mac = mac;
            device = std::make_unique<FakeTaldorDevice> (settings);
            report = first;
            device->setResponder ([this] (const TaldorFrame& request, std::string& reply) { return answer (request, reply); });

            savedBudget = XTaldorService::C_settings.controlClient.replyBudgetMs;
            XTaldorService::C_settings.controlClient.replyBudgetMs = 5000;
            xonWorker ([this]
            {
                running = std::make_unique<taldordevice::RunningService> (control, taldordevice::ServiceOptions { false, false });
                XTaldorDeviceProxyManager::XclearInstance();
            });
            manager = XTaldorDeviceProxyManager::XgetInstance().get();
            manager->XstartService (KorvelDSPDeviceProxyBehaviourPartialRead, KorvelTaldorDeviceProxyModeController);

            unsigned char bytes[6] = {}, ip[4] = { 127, 0, 0, 1 };
            XUtility::XconvertStringToMacAddress (String (mac), bytes);
            id = (int64) XUtility::XconvertMacAddressToID (bytes);
            asked.XsetDeviceID ((unsigned long long) id);
            asked.XsetDeviceMac (bytes);
            asked.XsetDeviceIP (ip);
            asked.XsetControlPort ((unsigned int) device->controlPort());

            bool answered = false;
            if (running->started && device->isListening())
                xonWorker ([&] { answered = XTaldorService::XgetInstance()->XsendDeviceInfoRequest (&asked); });
            if (answered)
                proxy = dynamic_cast<XTaldorDSPDeviceProxy*> (manager->XgetTaldorDeviceProxy (id));

            if (proxy != nullptr)
                entry = std::make_unique<XTaldorDSPPhysicalDevice> (proxy);
        }

        ~XTaldorUnit()
        {
            entry.reset();
            if (proxy != nullptr)
                waitUntil ([this] { return ! proxy->XisPinned(); }, C_faultWaitMs);
            // The proxies post their change messages to the message thread, which reads their
            // broadcasters: they are destroyed there too, once the service has stopped on a worker.
            xonWorker ([this] { manager->XstopService(); });
            XTaldorDeviceProxyManager::XclearInstance();
            xonWorker ([this]
            {
                running.reset();
                device->stop();
            });
            XTaldorService::C_settings.controlClient.replyBudgetMs = savedBudget;
        }

        bool ready() const    { return entry != nullptr; }

        // The unit reports `next` from now on and the controller asks it again, as it does after
        // the unit's status changed; the entry's change message follows.
        bool reportAgain (const XUnitReport& next)
        {
            {
                std::lock_guard<std::mutex> guard (lock);
                report = next;
            }
            bool sent = false;
            xonWorker ([&] { sent = XTaldorService::XgetInstance()->XsendDeviceInfoRequest (&asked); });
            GuiTestSupport::pumpMessages (20);
            return sent;
        }

        // The values of every "Set" of the target the unit received.
        std::vector<std::string> sets (const std::string& target) const
        {
            std::vector<std::string> found;
            for (const auto& frame : device->frames())
                if (frame.command == "Set")
                    for (const auto& segment : TaldorWire::segmentsOf (frame.bytes, TaldorWire::Kind::numeric))
                        if (segment.target == target)
                            found.push_back (segment.value);
            return found;
        }

        int resourceReads() const
        {
            int count = 0;
            for (const auto& frame : device->frames())
                if (frame.command == "Get" && frame.bytes.find ("/CPU/Temperature") != std::string::npos)
                    ++count;
            return count;
        }

        XTaldorDSPPhysicalDevice& physical()    { return *entry; }

        int64 id = 0;
        std::unique_ptr<FakeTaldorDevice> device;
        XTaldorDSPDeviceProxy* proxy = nullptr;
        std::unique_ptr<XTaldorDSPPhysicalDevice> entry;

    private:
        bool answer (const TaldorFrame& request, std::string& reply)
        {
            std::lock_guard<std::mutex> guard (lock);

            if (request.command == "DevInfo")
            {
                const auto& config = device->settings();
                std::vector<TaldorWire::Segment> segments { { "/Int/SrcMac", config.mac }, { "/Int/DestMac", "00-00-00-00-00-00" },
                                                            { "/Sys/Ip", config.ip }, { "/Sys/Gateway", config.gateway },
                                                            { "/Sys/Subnet", config.subnet }, { "/Sys/Dhcp", "0" },
                                                            { "/Sys/Mac", config.mac }, { "/Dev/Model", report.model },
                                                            { "/Dev/Name", "Card Rack" },
                                                            { "/Sys/CtrlPort", std::to_string (device->controlPort()) },
                                                            { "/Sys/UpdatePort", std::to_string (device->updatePort()) },
                                                            { "/Sys/Version", "4.6.0" },
                                                            { "/Dev/SamplingRate", std::to_string (report.samplingRate) },
                                                            { "/Dev/CardID/Dante", std::to_string (report.danteType) } };
                for (int slot = 0; slot < 24; ++slot)
                {
                    const auto type = report.cardTypes.find (slot);
                    segments.push_back ({ "/Dev/CardID/" + std::to_string (slot + 1), std::to_string (type != report.cardTypes.end() ? type->second : 0) });
                    const auto version = report.cardVersions.find (slot);
                    segments.push_back ({ "/Dev/CardVersion/" + std::to_string (slot + 1), version != report.cardVersions.end() ? version->second : "" });
                }
                reply = TaldorWire::frame ("DevInfo", segments, TaldorWire::Kind::string);
                return true;
            }

            if (request.command == "Get" && request.bytes.find ("/CPU/Temperature") != std::string::npos)
            {
                const auto& u = report.usage;
                reply = TaldorWire::frame ("Ok", { { "/CPU/Temperature", std::to_string (u[0]) }, { "/CPU/DspErr/Write", std::to_string (u[1]) },
                                                   { "/CPU/DMDA/Used/1", std::to_string (u[2]) }, { "/CPU/DMDA/Used/2", std::to_string (u[3]) },
                                                   { "/CPU/PMDA/Used/1", std::to_string (u[4]) }, { "/CPU/PMDA/Used/2", std::to_string (u[5]) },
                                                   { "/CPU/ExtMem/Used/1", std::to_string (u[6]) }, { "/CPU/ExtMem/Used/2", std::to_string (u[7]) } });
                return true;
            }

            return false;
        }

        mutable std::mutex lock;
        XUnitReport report;
        taldordevice::RecordingControlListener control;
        std::unique_ptr<taldordevice::RunningService> running;
        XTaldorDeviceProxyManager* manager = nullptr;
        XTaldorDeviceID asked;
        int savedBudget = 0;
    };
}

#include "KorvelGUIComponent/KorvelDialogComponent/PalvetDialogTestSupport.h"
#include "KorvelGUIUtility/XWidgetTestSupport.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupScreenHost.h"

namespace XDeviceSetupCardTest
{
    // The colours the screens are checked for.
    constexpr uint32 C_background = 0xffbfc6cd, C_frame = 0xffdddddd, C_disabledField = 0xffaaaaaa, C_enabledField = 0xffededed;

    using XDeviceSetupTest::XScreenHost;

    // Pixels of one colour in an area of the screen, from its own snapshot.
    inline int xcountScreenPixels (Component& screen, Rectangle<int> area, Colour colour)
    {
        return PalvetDialogTest::countPixels (GuiTestSupport::snapshot (screen), area, colour.getARGB());
    }

    // Pixels whose red is high and green and blue low: red text drawn anti-aliased.
    inline int xcountReddish (Component& screen, Rectangle<int> area)
    {
        const auto image = GuiTestSupport::snapshot (screen);
        int count = 0;
        area = area.getIntersection (image.getBounds());
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto pixel = image.getPixelAt (x, y);
                count += pixel.getRed() > 200 && pixel.getGreen() < 120 && pixel.getBlue() < 120 ? 1 : 0;
            }
        return count;
    }
}
