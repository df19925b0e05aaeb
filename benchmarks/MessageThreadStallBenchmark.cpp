// The message thread's longest stall (MessageThreadStallProbe.h) while the controller talks to
// units that do not answer, beside the same work with units that answer, in the same run:
// - a page switch to a page of 50 meters bound to 10 Taldor units (the shown page subscribes
//   its meters' values);
// - a panel load with 10 Lua-driven and 10 generic-protocol devices (each driver starts and
//   connects, each generic device connects and sends its start-up messages);
// - 10 Lua drivers polling their units every 100 ms (a TCP message, an HTTP request or a UDP
//   datagram per tick) for two seconds.
// Each case runs the work on the message thread and then pumps its loop long enough for the
// work handed to other threads to come back (one connect budget and a margin). Counters per
// case: "answering_ms" and "silent_ms", the longest stall of each, and "silent_to_answering";
// goal: the silent case within 2 times the answering one and under 50 ms.
//
// A unit that answers is one of the addresses 10.77.0.100-119 that the benchmark adds to the
// peer namespace's end of the veth, served by fakes there (netns-run leaves 10.77.0.100-199 for
// such addresses); a silent unit is one of netns-run's units that never answer (10.77.0.200-219):
// its link address is held by nobody, so a connect waits its whole budget for an answer that
// never comes (a refused connect would not be silent).
//   scripts/netns-run scripts/with-xvfb build/benchmarks/korvel_benchmarks --benchmark_filter=MessageThreadStall

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelDataModel/XDSPTestDefinitions.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelLuaDriver/XLuaDeviceDriverManager.h"
#include "KorvelNetwork/KorvelNetworkService/XGenericDSPService.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxyManager.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelAppMain/XPalvetFixture.h"
#include "MessageThreadStallProbe.h"
#include "support/DemoPanel.h"
#include "support/FakePeers.h"
#include "support/FakeTaldorProcessor.h"
#include "support/LuaDriverFixtures.h"
#include "support/PeerNetwork.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace
{
    namespace PeerNetwork = korveltest::PeerNetwork;
    using korveltest::palvet::xpage;
    using korveltest::palvet::xpanel;

    constexpr int C_units = 10;
    constexpr int C_metersPerUnit = 5;
    // Beyond the 3 s connect budget of every client, so that what a worker hands back after a
    // connect that failed is measured too.
    constexpr int C_settleMs = 4500;
    constexpr int C_pollWindowMs = 2000;
    constexpr int C_pollIntervalMs = 100;
    constexpr int C_answeringBase = 100;   // 10.77.0.100 .. 119, held by the peer namespace
    constexpr int C_silentBase = 200;      // 10.77.0.200 .. 219, units that never answer

    String xunitAddress (bool silent, int index)
    {
        return "10.77.0." + String ((silent ? C_silentBase : C_answeringBase) + index);
    }

    //==============================================================================
    // The answering units' addresses on the peer end of the veth, for the whole run.
    class XPeerAddresses
    {
    public:
        XPeerAddresses()
        {
            const char* namespacePath = std::getenv ("PALVET_PEER_NETNS");
            if (namespacePath == nullptr)
                return;
            peerNamespace = namespacePath;
            ready = true;
            for (int index = 0; index < 2 * C_units; ++index)
                ready = xrun ("add", xunitAddress (false, index)) && ready;
        }

        ~XPeerAddresses()
        {
            if (peerNamespace.isEmpty())
                return;
            for (int index = 0; index < 2 * C_units; ++index)
                xrun ("del", xunitAddress (false, index));
        }

        bool ready = false;

    private:
        bool xrun (const char* verb, const String& address) const
        {
            const String command = "nsenter --net='" + peerNamespace + "' ip addr " + verb + " " + address + "/24 dev palvet1 2>/dev/null";
            return std::system (command.toRawUTF8()) == 0;
        }

        String peerNamespace;
    };

    bool xpeerAddressesReady()
    {
        static XPeerAddresses addresses;
        return addresses.ready;
    }

    // Builds the object inside the peer namespace, so that its sockets and threads live there.
    template <typename Fake, typename... Arguments>
    std::unique_ptr<Fake> xinPeerNamespace (Arguments&&... arguments)
    {
        std::unique_ptr<Fake> made;
        PeerNetwork::run ([&] { made = std::make_unique<Fake> (std::forward<Arguments> (arguments)...); });
        return made;
    }

    int xoccurrences (const std::string& text, const std::string& needle)
    {
        int count = 0;
        for (auto at = text.find (needle); at != std::string::npos; at = text.find (needle, at + needle.size()))
            ++count;
        return count;
    }

    struct XQuietLog
    {
        XQuietLog() : level (XLogger::C_CurrentLogLevel.load())    { XLogger::C_CurrentLogLevel = XLogLevelNone; }
        ~XQuietLog()                                                { XLogger::C_CurrentLogLevel = level; }
        int level;
    };

    // The longest stall of the work on the message thread and the settling after it; the work
    // says whether it did what it should (else the case is no measurement).
    struct XStall
    {
        double ms = 0.0;
        bool done = false;
    };

    //
    // Work that goes on by itself (timers) is ended by endWork, on a thread of its own once the
    // settling time is over: while the message thread is always behind, its queue never empties,
    // and the loop only looks at its time when the queue is empty.
    XStall xmeasure (const std::function<void()>& work, int settleMs, const std::function<bool()>& done,
                     const std::function<void()>& endWork = {})
    {
        XMessageThreadStallProbe probe;
        probe.Xstart();
        work();
        std::thread ender;
        if (endWork)
            ender = std::thread ([settleMs, &endWork]
            {
                std::this_thread::sleep_for (std::chrono::milliseconds (settleMs));
                endWork();
            });
        MessageManager::getInstance()->runDispatchLoopUntil (settleMs);
        if (ender.joinable())
            ender.join();
        const double longest = probe.Xstop();
        return { longest, done() };
    }

    //==============================================================================
    // A data home of the benchmark's own for the root's files, then the root as its tests have
    // it: the host's one address, the message boxes answered, every start-up event run here.
    class XStallDataHome
    {
    public:
        XStallDataHome()
        {
            for (const char* name : { "HOME", "XDG_CONFIG_HOME" })
                if (const char* value = std::getenv (name))
                    saved.emplace_back (name, std::string (value));
                else
                    saved.emplace_back (name, std::optional<std::string>());
            folder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("stall-benchmark", {}, false);
            folder.getChildFile (".config").createDirectory();
            setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
            setenv ("XDG_CONFIG_HOME", folder.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
        }

        ~XStallDataHome()
        {
            for (const auto& [name, value] : saved)
                if (value.has_value())
                    setenv (name, value->c_str(), 1);
                else
                    unsetenv (name);
            folder.deleteRecursively();
        }

    private:
        File folder;
        std::vector<std::pair<const char*, std::optional<std::string>>> saved;
    };

    class XStallRoot : private XStallDataHome, public korveltest::palvet::XPalvetFixture
    {
    public:
        XStallRoot()
        {
            SetUp();
            XPalvet::C_settings.serviceStopWaitMs = 10000;
        }

        ~XStallRoot() override    { TearDown(); }

        void TestBody() override {}

        // Event 1 (definitions and identity), then what needs the definitions, then event 2 (the
        // services and the first load, of the given panel).
        bool XstartServices (const String& firstPanel, const std::function<void()>& afterDefinitions)
        {
            makeRoot();
            root->timerCallback();
            if (root->XgetTimerEvent() != 2)
                return false;
            afterDefinitions();
            writePanel (firstPanel);
            root->timerCallback();
            return root->XgetTimerEvent() == 8;
        }

        static File XgetDataFolder()                          { return dataFolder(); }
        static void XwritePanel (const String& text)          { writePanel (text); }
        XPalvet& XgetRoot()                                   { return *root; }
        void XdeleteRoot()                                    { root.reset(); }
    };

    //==============================================================================
    // (a) A page switch: page 0 is empty, page 1 holds 5 meters of each of 10 Taldor units, each
    // meter on a value the unit pushes (module type 1) of a module of its own.
    constexpr KorvelObjectID C_meterModuleID = 6200977;
    constexpr unsigned long long C_firstUnitID = 0x00BE4C000100ull;

    String xmeterPage()
    {
        String meters;
        for (int unit = 0; unit < C_units; ++unit)
            for (int meter = 0; meter < C_metersPerUnit; ++meter)
            {
                const int order = unit * C_metersPerUnit + meter;
                meters << "<COMPONENT DEF_ID=\"112003\" COMP_ID=\"" << (order + 1) << "\" DISPLAY_ORDER=\"" << order << "\" X=\""
                       << (order % 17) * 46 + 4 << "\" Y=\"" << (order / 17) * 150 + 10
                       << "\" WIDTH=\"40\" HEIGHT=\"140\" MAX=\"100\" MIN=\"0\"><DSP_CONTROL DSP_TYPE=\"1\" MN=\"STALLMTR\" MID=\""
                       << (meter + 1) << "\" MT=\"1\" C=\"0\" A=\"0\" P=\"1\" DEVICE_PHYSICAL_ID=\"" << (int64) (C_firstUnitID + (unsigned) unit)
                       << "\"/></COMPONENT>";
            }
        return xpanel ({}, xpage (0, "Home") + xpage (1, "Meters", {}, meters));
    }

    // The Taldor units as the controller knows them, at their addresses (their update port the
    // fake processor's).
    void xfileTaldorUnits (bool silent)
    {
        for (int unit = 0; unit < C_units; ++unit)
        {
            XTaldorDeviceID record;
            const auto id = C_firstUnitID + (unsigned) unit;
            const unsigned char mac[6] = { 0x00, 0xBE, 0x4C, 0x00, 0x01, (unsigned char) unit };
            const unsigned char ip[4] = { 10, 77, 0, (unsigned char) ((silent ? C_silentBase : C_answeringBase) + unit) };
            record.XsetDeviceID (id);
            record.XsetDeviceMac (mac);
            record.XsetDeviceIP (ip);
            record.XsetDeviceName ("Unit " + String (unit));
            record.XsetDeviceModelName (String (korveltest::FakeTaldorProcessor::processorSettings().model));
            record.XsetControlPort (19150);
            record.XsetUpdatePort (19151);
            XTaldorDeviceProxyManager::XgetInstance()->XcreateOfflineDeviceProxy (id, &record);
        }
    }

    void xforgetTaldorUnits()
    {
        for (int unit = 0; unit < C_units; ++unit)
            XTaldorDeviceProxyManager::XgetInstance()->XremoveOfflineProxy (C_firstUnitID + (unsigned) unit);
    }

    int xsubscriptionsAt (korveltest::FakeTaldorProcessor& processor)
    {
        int count = 0;
        for (const auto& frame : processor.taldorDevice().frames())
            count += frame.command == "Subscribe" ? 1 : 0;
        return count;
    }

    XStall xpageSwitch (bool silent)
    {
        std::unique_ptr<korveltest::FakeTaldorProcessor> processor;
        if (! silent)
        {
            processor = std::make_unique<korveltest::FakeTaldorProcessor>();
            if (! processor->isListening())
                return {};
        }

        XStall stall;
        {
            XStallRoot host;
            const bool started = host.XstartServices (xpanel ({}, xpage (0, "Home")), []
            {
                XDSPTest::xinstallDSPDefinition ("<DEFINITION ID=\"" + String ((int) C_meterModuleID) + "\" NAME=\"STALLMTR\">"
                                                 "<DSP_PARAMETER ID=\"1\" NAME=\"LEVEL\" MODTYPE=\"1\" D_MIN=\"0\" D_MAX=\"100\" D_STEP=\"1\"/>"
                                                 "</DEFINITION>");
            });
            if (started)
            {
                // The units are known before the page binds its meters to them.
                xfileTaldorUnits (silent);
                host.XwritePanel (xmeterPage());
                auto& root = host.XgetRoot();
                if (root.XloadControlPanelFromConfig() && root.XgetCurrentPage() == 0 && root.XgetNumberOfPages() == 2)
                    stall = xmeasure ([&root] { root.XmenuPageChangeHandler (1); }, C_settleMs, [&]
                    {
                        return root.XgetCurrentPage() == 1 && (silent || xsubscriptionsAt (*processor) >= C_units * C_metersPerUnit);
                    });
            }
            host.XdeleteRoot();
            xforgetTaldorUnits();
            XDSPTest::xremoveDSPDefinition (C_meterModuleID);
        }
        return stall;
    }

    //==============================================================================
    // (b) A panel load: the sample panel's Lua driver (it connects to its device and asks its
    // level when it starts) for 10 devices, and a protocol whose devices get two start-up
    // messages over TCP, 20 ms apart, for 10 more.
    constexpr unsigned int C_startupProtocolID = 2500201;
    constexpr int C_startupProtocolPort = 4711;

    String xstartupProtocolFile()
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL><KORVEL_HEADER XML_TYPE=\"4\"/><LIBRARY>"
               "<DEFINITION ID=\"" + String (C_startupProtocolID) + "\" NAME=\"StartupLink\" CUSTOM=\"TRUE\" TRANSPORT=\"0\""
               " REMOTE_PORT=\"" + String (C_startupProtocolPort) + "\" TCP_KEEP=\"TRUE\" FRAME_TYPE=\"4\">"
               "<MSG ID=\"1\" NAME=\"Hello\"><FIELD ID=\"0\" FIELD_D_TYPE=\"10\" DEFINED_V=\"72\"/></MSG>"
               "<MSG ID=\"2\" NAME=\"Ready\"><FIELD ID=\"0\" FIELD_D_TYPE=\"10\" DEFINED_V=\"82\"/></MSG>"
               "<TCP_START_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"1\" MSG_SEND_GAP=\"20\"/><OUT_MESSAGE MESSAGE_ID=\"2\" MSG_SEND_GAP=\"20\"/>"
               "</TCP_START_MESSAGE></DEFINITION></LIBRARY></KORVEL>\n";
    }

    String xdeviceControl (int order, const char* kind, const String& ip, unsigned int protocol, const String& key)
    {
        return "<COMPONENT DEF_ID=\"112000\" COMP_ID=\"" + String (order + 1) + "\" NAME=\"Device" + String (order)
             + "\" DISPLAY_ORDER=\"" + String (order) + "\" X=\"" + String ((order % 4) * 200) + "\" Y=\"" + String ((order / 4) * 90)
             + "\" WIDTH=\"180\" HEIGHT=\"60\" DIAL_TYPE=\"3\" MIN=\"0\" MAX=\"100\" STEP=\"1\" " + kind + "=\"TRUE\"><GENERIC_CONTROL IP=\""
             + ip + "\" PROTOCOL=\"" + String (protocol) + "\" DSP_MAX=\"100\" DSP_MIN=\"0\">" + key + "</GENERIC_CONTROL></COMPONENT>";
    }

    String xdevicePanel (bool silent)
    {
        String controls;
        const String luaKey = String ("<KEY_ATTR T=\"12\" V=\"") + korveltest::DemoPanel::C_luaObjectName + "\"/>";
        for (int index = 0; index < C_units; ++index)
        {
            controls << xdeviceControl (2 * index, "LUA_DRIVER", xunitAddress (silent, index), korveltest::DemoPanel::C_luaDriverID, luaKey);
            controls << xdeviceControl (2 * index + 1, "GENERIC", xunitAddress (silent, C_units + index), C_startupProtocolID, {});
        }
        return xpanel (" INSTALLED_DRIVERS=\"" + String (korveltest::DemoPanel::C_luaDriverID) + "\"", xpage (0, "Devices", {}, controls));
    }

    XStall xpanelLoad (bool silent)
    {
        std::unique_ptr<korveltest::FakeTcpServer> luaDevices, genericDevices;
        if (! silent)
        {
            luaDevices = xinPeerNamespace<korveltest::FakeTcpServer> ([] (const std::string& chunk)
            {
                return korveltest::FakeTcpServer::Reply { chunk.find ("LEVEL?") != std::string::npos ? "LEVEL=40\n" : "", false };
            }, "0.0.0.0", korveltest::DemoPanel::C_luaPort);
            genericDevices = xinPeerNamespace<korveltest::FakeTcpServer> ([] (const std::string&) { return korveltest::FakeTcpServer::Reply {}; },
                                                                          "0.0.0.0", C_startupProtocolPort);
            if (luaDevices == nullptr || luaDevices->port() <= 0 || genericDevices == nullptr || genericDevices->port() <= 0)
                return {};
        }

        XStall stall;
        {
            korveltest::ScopedLuaDrivers drivers;
            XStallRoot host;
            const File data = XStallRoot::XgetDataFolder();
            data.getChildFile ("ConfigXML").createDirectory();
            data.getChildFile ("ConfigXML/CustomGenericProtocolConf.xml").replaceWithText (xstartupProtocolFile());
            data.getChildFile ("LuaDriverCache").createDirectory();
            data.getChildFile ("LuaDriverCache/Lua_" + String (korveltest::DemoPanel::C_luaDriverID) + ".xml")
                .replaceWithText (korveltest::DemoPanel::luaDriverFile());

            if (host.XstartServices (xpanel ({}, xpage (0, "Home")), [] {}))
            {
                host.XwritePanel (xdevicePanel (silent));
                auto& root = host.XgetRoot();
                stall = xmeasure ([&root] { root.XloadControlPanelFromConfig(); }, C_settleMs, [&]
                {
                    return root.XgetNumberOfPages() == 1
                        && (silent || (xoccurrences (luaDevices->received(), "LEVEL?\n") >= C_units
                                       && genericDevices->acceptedCount() >= C_units && genericDevices->received().size() >= 2 * C_units));
                });
            }
            host.XdeleteRoot();
            XGenericDSPService::XgetInstance()->XclearAllGenericProtocolProcessing();
            XDefinitionLibraryManager::XgetInstance()->XremoveLuaDeviceAndDriverID (korveltest::DemoPanel::C_luaDriverID);
        }
        return stall;
    }

    //==============================================================================
    // (c) Polling: 10 drivers whose timer asks their unit every 100 ms, by TCP, HTTP or UDP in
    // turn.
    constexpr int C_pollTcpPort = 4713;
    constexpr int C_pollHttpPort = 4714;
    constexpr int C_pollUdpPort = 4715;
    constexpr unsigned int C_firstPollDriverID = 4500301;

    enum class XPollKind { tcp, http, udp };

    String xpollScript (XPollKind kind)
    {
        String setUp, tick;
        switch (kind)
        {
            case XPollKind::tcp:
                setUp = "G_client = XTCPClientSetup (id, ip, " + String (C_pollTcpPort) + ", 0)\n";
                tick = "XTCPClientSendMessage (G_id, G_client, 'POLL\\n')\n";
                break;
            case XPollKind::http:
                setUp = "G_client = XURLClientSetup (id)\n";
                tick = "XURLSendGetRequest (G_id, G_client, 'http://' .. G_ip .. ':" + String (C_pollHttpPort) + "/level')\n";
                break;
            case XPollKind::udp:
                tick = "XUDPClientSendMessage (G_id, G_ip, " + String (C_pollUdpPort) + ", 0, 'POLL')\n";
                break;
        }
        return "G_id = 0\nG_ip = ''\nG_client = 0\n"
               "function LuaDriverInitialization (id, ip, parameters)\n"
               "    G_id = id\n    G_ip = ip\n    " + setUp
             + "    XStartTimer (id, " + String (C_pollIntervalMs) + ")\nend\n"
               "function LuaTimerCallback ()\n    " + tick + "end\n"
               "function LuaTCPClientMessageReceivedCallback (client, data) end\n";
    }

    XPollKind xpollKindOf (int index)    { return (XPollKind) (index % 3); }

    XStall xpolling (bool silent)
    {
        std::unique_ptr<korveltest::FakeTcpServer> tcpUnits;
        std::unique_ptr<korveltest::FakeHttpServer> httpUnits;
        std::unique_ptr<korveltest::FakeUdpReceiver> udpUnits;
        if (! silent)
        {
            tcpUnits = xinPeerNamespace<korveltest::FakeTcpServer> (korveltest::FakeTcpServer::echo, "0.0.0.0", C_pollTcpPort);
            httpUnits = xinPeerNamespace<korveltest::FakeHttpServer> ([] (const korveltest::FakeHttpServer::Request&)
            {
                korveltest::FakeHttpServer::Response response;
                response.body = "{\"level\":40}";
                return response;
            }, "0.0.0.0", C_pollHttpPort);
            udpUnits = xinPeerNamespace<korveltest::FakeUdpReceiver> (C_pollUdpPort, "0.0.0.0");
            if (tcpUnits == nullptr || tcpUnits->port() <= 0 || httpUnits == nullptr || httpUnits->port() <= 0
                || udpUnits == nullptr || udpUnits->port() <= 0)
                return {};
        }

        korveltest::ScopedLuaDrivers drivers;
        std::vector<korveltest::LuaDriverPtr> definitions;
        for (int kind = 0; kind < 3; ++kind)
            definitions.push_back (korveltest::makeLuaDriver (C_firstPollDriverID + (unsigned) kind, xpollScript ((XPollKind) kind)));

        // Started before the measurement: what the polling costs, not the start.
        std::vector<XLuaDeviceDriverProcessor::Ptr> processors;
        for (int index = 0; index < C_units; ++index)
        {
            String message;
            const auto address = xunitAddress (silent, index);
            if (korveltest::ScopedLuaDrivers::manager().XregisterLuaDeviceDriverProcessing (
                    address, definitions[(size_t) xpollKindOf (index)].get(), nullptr, message))
                processors.push_back (korveltest::ScopedLuaDrivers::manager().XgetDeviceDriverProcessor (address));
        }
        if ((int) processors.size() != C_units)
            return {};

        int perKind[3] = {};
        for (int index = 0; index < C_units; ++index)
            ++perKind[(int) xpollKindOf (index)];

        const auto stall = xmeasure ([] {}, C_pollWindowMs, [&]
        {
            return silent
                || (xoccurrences (tcpUnits->received(), "POLL\n") >= perKind[(int) XPollKind::tcp]
                    && (int) httpUnits->requests().size() >= perKind[(int) XPollKind::http]
                    && udpUnits->count() >= perKind[(int) XPollKind::udp]);
        }, [&processors]
        {
            for (auto& processor : processors)
                if (processor != nullptr)
                    processor->XstopProcessor();
        });
        processors.clear();
        korveltest::ScopedLuaDrivers::manager().XclearAllLuaDeviceDriverProcessing();
        return stall;
    }

    //==============================================================================
    // One iteration: the answering case, then the silent one; the counters keep the longest
    // stall of each over the iterations.
    void xrunCase (benchmark::State& state, const std::function<XStall (bool silent)>& scenario)
    {
        if (! xpeerAddressesReady())
        {
            state.SkipWithError ("no peer addresses: run inside scripts/netns-run");
            return;
        }

        XQuietLog quiet;
        double answering = 0.0, silent = 0.0;
        for (auto _ : state)
        {
            const auto baseline = scenario (false);
            const auto measured = scenario (true);
            if (! baseline.done || ! measured.done)
            {
                state.SkipWithError (! baseline.done ? "the answering units did not get what the case sends"
                                                     : "the silent case did not finish its work");
                return;
            }
            answering = jmax (answering, baseline.ms);
            silent = jmax (silent, measured.ms);
        }

        state.counters["answering_ms"] = answering;
        state.counters["silent_ms"] = silent;
        state.counters["silent_to_answering"] = answering > 0.0 ? silent / answering : 0.0;
    }
}

static void BM_MessageThreadStall_PageSwitch50MetersOf10Units (benchmark::State& state)
{
    xrunCase (state, xpageSwitch);
}
BENCHMARK (BM_MessageThreadStall_PageSwitch50MetersOf10Units)->Unit (benchmark::kMillisecond)->Iterations (1)->UseRealTime();

static void BM_MessageThreadStall_PanelLoad10LuaAnd10GenericDevices (benchmark::State& state)
{
    xrunCase (state, xpanelLoad);
}
BENCHMARK (BM_MessageThreadStall_PanelLoad10LuaAnd10GenericDevices)->Unit (benchmark::kMillisecond)->Iterations (1)->UseRealTime();

static void BM_MessageThreadStall_10DriversPolling (benchmark::State& state)
{
    xrunCase (state, xpolling);
}
BENCHMARK (BM_MessageThreadStall_10DriversPolling)->Unit (benchmark::kMillisecond)->Iterations (1)->UseRealTime();
