#include "KorvelJuceHeader.h"
#include "KorvelAppMain/XPalvet.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelLuaDriver/XLuaDeviceDriverManager.h"
#include "KorvelNetwork/KorvelNetworkService/X3rdPartyService.h"
#include "KorvelNetwork/KorvelNetworkService/XCabrelonService.h"
#include "KorvelNetwork/KorvelNetworkService/XGenericDSPService.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkTimerManager.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelProxy/CabrelonProcessorTestSupport.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDSPDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxyManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDSPDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorQvdIODeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxyManager.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelProxy/KorvelDeviceProxy/XBellaforteDeviceProxyManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XIP232DeviceProxyManager.h"
#include "KorvelProxy/ManagerStopTestSupport.h"
#include "KorvelID/XBellaforteDeviceID.h"
#include "KorvelID/XIP232DeviceID.h"
#include "KorvelNetwork/IP232SideTestSupport.h"
#include "KorvelNetwork/KorvelNetworkService/XBellaforteService.h"
#include "KorvelNetwork/KorvelNetworkService/XIP232Service.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XLiteral.h"
#include "XPalvetFixture.h"
#include "support/DesignerCommands.h"
#include "support/FakePeers.h"
#include "support/FakeGenericPeers.h"
#include "support/FakeTaldorPeers.h"
#include "support/FakeTaldorProcessor.h"
#include "support/PeerNetwork.h"
#include "support/RunningGenericService.h"
#include "support/TestWaits.h"
#include "support/UnacceptingTcpUnit.h"

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <thread>

// The root component with its network services running, as event 2 starts them on the protocols'
// fixed ports, and the fakes of the peer namespace watching the wire: sleep and wake, the warnings
// of devices that could not be registered, and the shut-down.
namespace
{
    using korveltest::palvet::XPalvetFixture;
    using korveltest::palvet::xpage;
    using korveltest::palvet::xpanel;
    namespace PeerNetwork = korveltest::PeerNetwork;

    constexpr int C_servicePassMs = 100;
    constexpr int C_waitMs = korveltest::C_faultWaitMs;

    // A socket of the kind binds the port on every address of this namespace. UDP without address
    // reuse, so that any holder refuses it (the services' servers ask for reuse, which Linux grants
    // only when both sides do); TCP with it, so that only a listener refuses it, not the closed
    // connections still waiting out their time.
    bool xcanBind (int type, int port)
    {
        const int fd = ::socket (AF_INET, type, 0);
        if (fd < 0)
            return false;
        if (type == SOCK_STREAM)
        {
            const int on = 1;
            ::setsockopt (fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof (on));
        }
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl (INADDR_ANY);
        address.sin_port = htons ((uint16_t) port);
        bool bound = ::bind (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0;
        if (bound && type == SOCK_STREAM)
            bound = ::listen (fd, 1) == 0;
        ::close (fd);
        return bound;
    }

    // The fixed ports the controller's Taldor and Cabrelon services hold while they run.
    struct XHeldPort
    {
        int type;
        int port;
    };

    const XHeldPort C_servicePorts[] = {
        { SOCK_STREAM, 19150 }, { SOCK_STREAM, 19151 }, { SOCK_STREAM, 19152 }, { SOCK_DGRAM, 19153 },   // Taldor
        { SOCK_DGRAM, 10002 }, { SOCK_DGRAM, 10003 }, { SOCK_DGRAM, 10006 },                              // Cabrelon
    };

    // The service ports that a fresh socket could bind: none while the services run, all once
    // they are suspended or stopped.
    std::vector<int> xfreeServicePorts()
    {
        std::vector<int> free;
        for (const auto& held : C_servicePorts)
            if (xcanBind (held.type, held.port))
                free.push_back (held.port);
        return free;
    }

    const std::vector<int> C_noPorts;
    const std::vector<int> C_allPorts { 19150, 19151, 19152, 19153, 10002, 10003, 10006 };

    class XPalvetServicesFixture : public XPalvetFixture
    {
    protected:
        void SetUp() override
        {
            XPalvetFixture::SetUp();
            savedTaldor = XTaldorService::C_settings;
            savedCabrelon = XCabrelonService::C_settings;
            savedProcessorProxy = XTaldorDSPDeviceProxy::C_settings;
            // A short wait after each panel load, so that a check that compares waits a few ticks.
            XPalvet::C_settings.netlistPanelSettleTicks = 2;
            // One heartbeat pass per 100 ms, so that a stopped heartbeat shows within a second.
            XTaldorService::C_settings.heartbeatIntervalMs = C_servicePassMs;
            XCabrelonService::C_settings.heartbeatIntervalMs = C_servicePassMs;
        }

        void TearDown() override
        {
            fakeProcessor.reset();
            otherProcessors.clear();
            XPalvetFixture::TearDown();
            // The services have stopped: the processors' proxies go, so that the next test's
            // controller meets each processor afresh rather than a proxy still online with the
            // hash and status word this test left (only an offline proxy can be removed).
            forgetProcessors();
            XTaldorService::C_settings = savedTaldor;
            XCabrelonService::C_settings = savedCabrelon;
            XTaldorDSPDeviceProxy::C_settings = savedProcessorProxy;
        }

        // The root past event 2: every service and proxy manager started, the panel loaded.
        void startServices (const String& panel)
        {
            makeLoadedRoot (panel);
            root->timerCallback();
            ASSERT_EQ (root->XgetTimerEvent(), 8);
            ASSERT_TRUE (boxes.texts.isEmpty()) << boxes.texts.joinIntoString ("|");
        }

        // The controller's Taldor heartbeats that the fake device received so far.
        static int heartbeatsAt (const korveltest::FakeTaldorDevice& device)
        {
            int count = 0;
            for (const auto& frame : device.frames())
                count += frame.datagram && frame.command == "HeartBeat" && frame.sourceAddress == PeerNetwork::C_controllerAddress ? 1 : 0;
            return count;
        }

        //==============================================================================
        // The fake processor on the network, found by the controller through its heartbeats, and
        // the panels that serve it. Its loads are its status word's loading bit and the hash it
        // reports after.
        static constexpr int64 C_fakeProcessorID = 0x001C2B3A4958;

        // The processor, running the netlist of the hash; of another model, a wall plate for one.
        void startFakeProcessor (const std::string& hash, const std::string& model = {})
        {
            auto settings = korveltest::FakeTaldorProcessor::processorSettings();
            if (! model.empty())
                settings.model = model;
            fakeProcessor = std::make_unique<korveltest::FakeTaldorProcessor> (settings, C_servicePassMs);
            ASSERT_TRUE (fakeProcessor->isListening());
            settledWord = fakeProcessor->taldorDevice().statusWord();
            reports (hash);
        }

        void reports (const std::string& hash)
        {
            reports (*fakeProcessor, hash);
        }

        static void reports (korveltest::FakeTaldorProcessor& processor, const std::string& hash)
        {
            auto info = processor.project().reportedInfo();
            info.netlistHash = hash;
            info.netlistSize = 64;
            processor.project().setInfo (info);
        }

        //==============================================================================
        // Processors beside the fake one, in the peer namespace on ports of their own: device IDs
        // (MACs) C_fakeProcessorID + 1 and on.
        static constexpr int C_otherProcessors = 2;

        void startOtherProcessors (int count, const std::string& hash)
        {
            for (int i = 0; i < count && i < C_otherProcessors; ++i)
            {
                const uint64 id = (uint64) (C_fakeProcessorID + 1 + i);
                auto settings = korveltest::FakeTaldorProcessor::processorSettings();
                settings.controlPort = settings.updatePort = settings.groupPort = settings.udpPort = 0;
                settings.mac.clear();
                for (int shift = 40; shift >= 0; shift -= 8)
                    settings.mac += String::toHexString ((int) ((id >> shift) & 0xff)).paddedLeft ('0', 2).toUpperCase().toStdString()
                                  + (shift > 0 ? "-" : "");
                settings.name = "Processor " + std::to_string (i + 2);
                otherProcessors.push_back (std::make_unique<korveltest::FakeTaldorProcessor> (settings, C_servicePassMs));
                ASSERT_TRUE (otherProcessors.back()->isListening());
                reports (*otherProcessors.back(), hash);
            }
        }

        // The fake processor and the others, with their device IDs.
        std::vector<std::pair<korveltest::FakeTaldorProcessor*, int64>> units()
        {
            std::vector<std::pair<korveltest::FakeTaldorProcessor*, int64>> all { { fakeProcessor.get(), C_fakeProcessorID } };
            for (size_t i = 0; i < otherProcessors.size(); ++i)
                all.push_back ({ otherProcessors[i].get(), C_fakeProcessorID + 1 + (int64) i });
            return all;
        }

        // A panel that serves the processors, each with the netlist hash of the panel's copy.
        static String servingPanel (const std::vector<std::pair<int64, std::string>>& served)
        {
            StringArray ids;
            String hashes;
            for (size_t i = 0; i < served.size(); ++i)
            {
                ids.add (String (served[i].first));
                hashes << " DSP_HASH_" << (int) i << "=\"" << String (served[i].second) << "\"";
            }
            return xpanel (" DSP_DEVICES=\"" + ids.joinIntoString (" ") + "\"" + hashes, xpage (0, "Home"));
        }

        static XTaldorDSPDeviceProxy* proxyOf (int64 id)
        {
            return dynamic_cast<XTaldorDSPDeviceProxy*> (XTaldorDeviceProxyManager::XgetInstance()->XgetTaldorDeviceProxy (id));
        }

        static void forgetProcessor (int64 id)
        {
            if (auto* proxy = proxyOf (id))
            {
                proxy->XsetProxyOnlineStatus (false);
                XTaldorDeviceProxyManager::XgetInstance()->XremoveOfflineProxy ((uint64) id);
            }
        }

        static void forgetProcessors()
        {
            for (int id = 0; id <= C_otherProcessors; ++id)
                forgetProcessor (C_fakeProcessorID + id);
        }

        // The end of a row of a table: the next row's controller meets the processors afresh.
        void endRow()
        {
            root.reset();
            fakeProcessor.reset();
            otherProcessors.clear();
            boxes.texts.clear();
            boxes.withdrawn.clear();
            forgetProcessors();
        }

        // A panel whose one served processor is the fake, with the netlist hash of the panel's copy.
        static String servingPanel (const std::string& hash, int64 processorID = C_fakeProcessorID)
        {
            return xpanel (" DSP_DEVICES=\"" + String (processorID) + "\" DSP_HASH_0=\"" + String (hash) + "\"",
                           xpage (0, "Home"));
        }

        // The controller's proxy of the fake processor goes (it must be offline for that).
        static void forgetFakeProcessor()           { forgetProcessor (C_fakeProcessorID); }
        static XTaldorDSPDeviceProxy* fakeProcessorProxy()  { return proxyOf (C_fakeProcessorID); }

        // What the controller sees the processor run: "-" while it is unknown, offline or loading.
        static String servedBy (int64 id)
        {
            auto* proxy = proxyOf (id);
            return proxy != nullptr && proxy->XgetProxyOnlineStatus() && ! proxy->XisTakingNetlist() ? proxy->XgetDeviceNetlistHash() : String ("-");
        }

        static String served()          { return servedBy (C_fakeProcessorID); }

        // The controller has seen the processor online and not loading for the ticks of the wait
        // after a panel load: the next check compares it, whether it loaded or not.
        static bool quietOn (int64 id)
        {
            auto* proxy = proxyOf (id);
            return proxy != nullptr && proxy->XgetProxyOnlineStatus() && ! proxy->XisTakingNetlist()
                && proxy->XgetTicksSinceLoadSeen() >= XPalvet::C_settings.netlistPanelSettleTicks;
        }

        static bool quiet()             { return quietOn (C_fakeProcessorID); }

        // The controller sees the processor online with the loading bit in its status word: the
        // load itself, not a moment offline, which shows as "-" too.
        static bool seesLoadingOn (int64 id)
        {
            auto* proxy = proxyOf (id);
            return proxy != nullptr && proxy->XgetProxyOnlineStatus()
                && (proxy->XgetDeviceStatusFlag() & XTaldorDSPDeviceProxy::C_statusLoadingNetlist) != 0;
        }

        static bool seesLoading()       { return seesLoadingOn (C_fakeProcessorID); }

        // The processor takes the netlist of the hash; true when the controller saw the load begin
        // and then sees the processor run it. The processor reports the netlist it takes from the
        // load's start, and ends the load once the controller has seen it begin. Its status word
        // reaches the controller on two paths in no fixed order, its heartbeats and the replies to
        // the control connection's keep-alive: a reply sent just before the load began can come
        // just after the heartbeat that showed it, and the controller takes it for the load's end
        // and reads the hash at once, within a millisecond. Reported only once the controller had
        // seen the load, the new hash came after that read, and the load's real end, which the
        // controller no longer saw as a change, brought no read of it.
        bool loads (const std::string& hash)
        {
            return loads (*fakeProcessor, C_fakeProcessorID, hash);
        }

        bool loads (korveltest::FakeTaldorProcessor& processor, int64 id, const std::string& hash)
        {
            // A processor the controller does not see online and settled yet could not show a load.
            if (! GuiTestSupport::pumpUntil ([&] { return servedBy (id) != "-"; }, C_waitMs))
                return false;
            auto& device = processor.taldorDevice();
            reports (processor, hash);
            device.setStatus (settledWord | korveltest::FakeTaldorProcessor::C_statusLoadingNetlist);
            const bool began = GuiTestSupport::pumpUntil ([&] { return seesLoadingOn (id); }, C_waitMs);
            device.setStatus (settledWord);
            return began && GuiTestSupport::pumpUntil ([&] { return servedBy (id) == String (hash); }, C_waitMs);
        }

        // The root past event 2 with the panel of the hash loaded, and the processor running the
        // netlist of the other hash, as the controller has read it after a load.
        void startServing (const std::string& panelHash, const std::string& running)
        {
            ASSERT_NO_FATAL_FAILURE (startFakeProcessor (running));
            ASSERT_NO_FATAL_FAILURE (startServices (servingPanel (panelHash)));
            ASSERT_TRUE (loads (running)) << served();
        }

        // A designer tool pushes the panel: its file uploaded on the control port, then the run
        // that reloads it, which the root takes as event 4. True when the reload ran.
        bool pushes (const String& panel)
        {
            namespace DesignerCommands = korveltest::DesignerCommands;
            korveltest::FakeTaldorDesigner designer (true, 0);
            const auto replies = DesignerCommands::upload (designer, PeerNetwork::C_controllerAddress, "/./ControlPanelConfig.xml",
                                                           panel.toStdString(), 4096);
            if (replies.empty() || ! std::all_of (replies.begin(), replies.end(), DesignerCommands::isOk)
                || ! DesignerCommands::isOk (DesignerCommands::run (designer, PeerNetwork::C_controllerAddress, "/Dev/NetlistRun"))
                || ! GuiTestSupport::pumpUntil ([&] { return root->XgetTimerEvent() == 4; }, C_waitMs))
                return false;
            root->timerCallback();
            return root->XgetTimerEvent() == 8 && root->XgetControlDevice() != nullptr;
        }

        // The next tick warns. While the warning is up (its nested loop), the action runs and the
        // housekeeping ticks on: true when that tick took the warning down.
        bool warningTakenDownAfter (const std::function<void()>& action)
        {
            const String warning = XLiteral::XgetString (494);
            bool acted = false, takenDown = false;
            boxes.inside = [&] (const String& text)
            {
                if (text != warning || acted)
                    return;
                acted = true;
                action();
                root->timerCallback();
                takenDown = boxes.withdrawn.contains (warning);
            };
            const ScopeGuard quiet { [&] { boxes.inside = nullptr; } };
            root->timerCallback();
            const bool shown = GuiTestSupport::pumpUntil ([&] { return boxes.texts.contains (warning); }, C_waitMs);
            EXPECT_TRUE (shown && acted) << boxes.texts.joinIntoString ("|");
            return shown && acted && takenDown && GuiTestSupport::pumpUntil ([&] { return ! root->XisNetlistWarningUp(); }, C_waitMs);
        }

        // One network tick, given by the test (the real one comes only while a test pumps messages,
        // and nothing between two of these ticks pumps), then a heartbeat of each processor still
        // online, so that the test's ticks in a row take none offline. No wait is a time: each is
        // for what the controller does.
        static void networkTick (const std::vector<int64>& ids)
        {
            XNetworkTimerManager::XgetInstance()->timerCallback();
            for (auto id : ids)
                if (auto* proxy = proxyOf (id); proxy != nullptr && proxy->XgetProxyOnlineStatus())
                    EXPECT_TRUE (korveltest::waitUntil ([proxy] { return ! proxy->XgetProxyOnlineStatus()
                                                                      || proxy->XgetOnlineCountdown() >= XDeviceProxy::XgetOfflineTolerance(); },
                                                        C_waitMs)) << "no heartbeat of processor " << id << " after the tick";
        }

        // The housekeeping tick's check, without a pump (no network tick comes with it): whether
        // the warning is up (posted) after it.
        bool checkWarns()
        {
            root->timerCallback();
            return root->XisNetlistWarningUp();
        }

        // The fake device has read every datagram the controller sent it so far: one that the test
        // sends it after them, on the same path to the same socket, has been read in turn.
        static bool readsAllSentSoFar (const korveltest::FakeTaldorDevice& device)
        {
            const auto markers = [&]
            {
                int count = 0;
                for (const auto& frame : device.frames())
                    count += frame.datagram && frame.command == "KeepAlive" ? 1 : 0;
                return count;
            };
            const int before = markers();
            korveltest::FakeUdpSender sender;
            return sender.send (PeerNetwork::C_peerAddress, device.udpPort(), korveltest::TaldorWire::frame ("KeepAlive"))
                && GuiTestSupport::pumpUntil ([&] { return markers() > before; }, C_waitMs);
        }

        XTaldorServiceSettings savedTaldor;
        XCabrelonServiceSettings savedCabrelon;
        XTaldorDSPDeviceProxySettings savedProcessorProxy;
        std::unique_ptr<korveltest::FakeTaldorProcessor> fakeProcessor;
        std::vector<std::unique_ptr<korveltest::FakeTaldorProcessor>> otherProcessors;
        unsigned settledWord = 0;
    };
}

namespace
{
    using korveltest::cabrelondsp::FakeCabrelonProcessor;

    // A Cabrelon DSP processor's record at the fake processor's address.
    std::unique_ptr<XCabrelonDeviceID> xprocessorRecord (const korveltest::CabrelonMac& mac, const String& name)
    {
        auto record = std::make_unique<XCabrelonDeviceID>();
        record->XsetDeviceMac (mac.data());
        record->XsetDeviceID (korveltest::cabrelonside::idOf (mac));
        record->XsetDeviceName (name);
        record->XsetDeviceModelName ("CAB-88D");
        const unsigned char address[4] = { 10, 77, 0, 2 };
        record->XsetDeviceIP (address);
        return record;
    }

    // The destination MAC of every request the fake processor received (bytes 11 to 16 of a frame).
    std::vector<korveltest::CabrelonMac> xdestinations (const FakeCabrelonProcessor& processor)
    {
        std::vector<korveltest::CabrelonMac> macs;
        for (const auto& frame : processor.device.frames())
        {
            korveltest::CabrelonMac mac {};
            if (frame.bytes.size() >= 17)
                std::copy (frame.bytes.begin() + 11, frame.bytes.begin() + 17, mac.begin());
            if (std::find (macs.begin(), macs.end(), mac) == macs.end())
                macs.push_back (mac);
        }
        return macs;
    }

    TEST_F (XPalvetServicesFixture, SleepSuspendsTheServicesAndWakeResumesThemAndRereadsEveryProcessorThatHasValueProxies)
    {
        ASSERT_TRUE (PeerNetwork::available());
        korveltest::FakeTaldorDevice taldor;
        ASSERT_TRUE (taldor.isListening());
        FakeCabrelonProcessor processor;
        ASSERT_TRUE (processor.device.isOpen());
        processor.setValues (korveltest::cabrelondsp::valueImage ({}));
        // The processors' request port is the fake's.
        XCabrelonService::C_settings.tcpPort = processor.device.tcpPort();
        korveltest::FakeTcpServer thirdPartyDevice (korveltest::FakeTcpServer::echo);
        korveltest::FakeGenericUdpDevice genericDevice;
        ASSERT_TRUE (genericDevice.isReady());

        // A full read re-reads a processor whatever value proxies it has, so a processor asked
        // without reason would show on the wire.
        writeSettings ("EULA_VERSIOIN=\"1\" FULL_PARAM_READ=\"TRUE\"");
        startServices (xpanel ({}, xpage (0, "Home")));
        EXPECT_EQ (xfreeServicePorts(), C_noPorts);

        // Two processors at the fake's address: the first with a value proxy, the second without.
        const korveltest::CabrelonMac otherMac { 0x00, 0x1C, 0x2B, 0x44, 0x55, 0x77 };
        auto withValues = xprocessorRecord (korveltest::cabrelondsp::C_processorMac, "Hall DSP");
        auto withoutValues = xprocessorRecord (otherMac, "Foyer DSP");
        auto proxies = XCabrelonDeviceProxyManager::XgetInstance();
        proxies->XcreateOfflineDeviceProxy (withValues->XgetDeviceID(), withValues.get());
        proxies->XcreateOfflineDeviceProxy (withoutValues->XgetDeviceID(), withoutValues.get());
        XDSPKorvelParameterID address;
        address.XsetDevicePhysicalID (withValues->XgetDeviceID());
        address.XsetModulePermID (1);
        address.XsetModuleDefinitionName ("Level");
        address.XsetDSPModType (7);
        address.XsetDSPParamID (1);
        address.XregenerateProxyKey();
        auto* value = XDSPProxyManager::XgetInstance()->XgetDSPProxyObject ((long long) withValues->XgetDeviceID(), &address);
        ASSERT_NE (value, nullptr);
        value->XaddReference();
        const ScopeGuard release { [&]
        {
            value->XremoveReference();
            proxies->XremoveOfflineProxy (withValues->XgetDeviceID());
            proxies->XremoveOfflineProxy (withoutValues->XgetDeviceID());
        } };
        ASSERT_NE (dynamic_cast<XCabrelonDSPDeviceProxy*> (proxies->XgetCabrelonDeviceProxy ((int64) withValues->XgetDeviceID())), nullptr);
        ASSERT_NE (dynamic_cast<XCabrelonDSPDeviceProxy*> (proxies->XgetCabrelonDeviceProxy ((int64) withoutValues->XgetDeviceID())), nullptr);

        // What each service puts on the wire on its own or when asked: whether it reached the
        // fake within the time.
        XDSP3rdPartyParameterID thirdParty;
        thirdParty.ipAddress = "127.0.0.1";
        thirdParty.port = (unsigned int) thirdPartyDevice.port();
        const auto ping = korveltest::readGenericProtocol ("<DEFINITION TRANSPORT=\"1\" REMOTE_PORT=\"" + String (genericDevice.port())
                                                           + "\" FRAME_TYPE=\"4\"><MSG ID=\"8\" NAME=\"Ping\">"
                                                             "<FIELD ID=\"0\" FIELD_D_TYPE=\"10\" DEFINED_V=\"85\" VALIDATE=\"TRUE\"/></MSG></DEFINITION>");
        XDSPGenericParameterID genericAddress;
        genericAddress.XsetDeviceIPString (PeerNetwork::C_peerAddress);

        struct Probe { const char* service; std::function<bool (int timeoutMs)> reaches; };
        const Probe probes[] = {
            { "Taldor heartbeat", [&] (int timeoutMs)
              {
                  const int before = heartbeatsAt (taldor);
                  return GuiTestSupport::pumpUntil ([&] { return heartbeatsAt (taldor) > before; }, timeoutMs);
              } },
            { "3rd-party connection", [&] (int timeoutMs)
              {
                  const int before = thirdPartyDevice.acceptedCount();
                  // The proxies' workers test the connection in the controller, off the message thread.
                  std::thread ([&] { X3rdPartyService::XgetInstance()->XtestTCPConnection (&thirdParty); }).join();
                  return GuiTestSupport::pumpUntil ([&] { return thirdPartyDevice.acceptedCount() > before; }, timeoutMs);
              } },
            { "generic-protocol datagram", [&] (int timeoutMs)
              {
                  const auto before = genericDevice.datagrams().size();
                  XGenericDSPService::XgetInstance()->XsendDSPUDPCommand (ping.get(), ping->XgetMessageDefinition (8u), &genericAddress,
                                                                         nullptr, var());
                  return GuiTestSupport::pumpUntil ([&] { return genericDevice.datagrams().size() > before; }, timeoutMs);
              } },
        };
        for (const auto& probe : probes)
            EXPECT_TRUE (probe.reaches (C_waitMs)) << probe.service;

        // Asleep: the servers are closed (the Cabrelon service's among them), the clients gone,
        // the heartbeat silent after the one that tells the peers.
        root->XgoToSuspendMode();
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return root->XisServiceWorkIdle(); }, C_waitMs));
        EXPECT_EQ (xfreeServicePorts(), C_allPorts);
        // The heartbeats sent before the services slept, the last among them, have been read.
        ASSERT_TRUE (readsAllSentSoFar (taldor));
        for (const auto& probe : probes)
            EXPECT_FALSE (probe.reaches (6 * C_servicePassMs)) << probe.service;
        EXPECT_TRUE (processor.requests().empty());

        // Awake: all of it again, and the processor with a value proxy reads its values again
        // (the current values, preset slot 70); the other is not asked.
        root->XwakeUpFromSuspendMode();
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return root->XisServiceWorkIdle(); }, C_waitMs));
        EXPECT_EQ (xfreeServicePorts(), C_noPorts);
        for (const auto& probe : probes)
            EXPECT_TRUE (probe.reaches (C_waitMs)) << probe.service;
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return processor.transfers (0x2D, 70) >= 1; }, C_waitMs));
        GuiTestSupport::pumpMessages (3 * C_servicePassMs);
        EXPECT_EQ (xdestinations (processor), std::vector<korveltest::CabrelonMac> { korveltest::cabrelondsp::C_processorMac });
    }

    // Sleep and wake touch only the services this root started: offline none was, and before
    // event 2 none but the generic-protocol service that a panel load restarts. A resume of the
    // others would open the servers of a service that never ran, for an identity it was never given.
    TEST_F (XPalvetServicesFixture, SleepAndWakeLeaveTheServicesThatWereNeverStartedAlone)
    {
        ASSERT_TRUE (PeerNetwork::available());
        korveltest::FakeTaldorDevice taldor;
        ASSERT_TRUE (taldor.isListening());

        for (const bool offline : { true, false })
        {
            SCOPED_TRACE (offline ? "offline" : "before event 2");
            root.reset();
            XSystemSetting::XsingletonInitialization();
            writeSettings ("EULA_VERSIOIN=\"1\"");
            if (offline)
            {
                interfaces->ips.clear();
                XPalvet::C_settings.addressRetryCount = 0;
                makeRoot();
                root->timerCallback();   // event 1: no address, offline
                root->timerCallback();   // event 2 starts nothing
                ASSERT_TRUE (XSystemSetting::XgetInstance()->noNetworkMode);
            }
            else
            {
                makeLoadedRoot (xpanel ({}, xpage (0, "Home")));
            }

            root->XgoToSuspendMode();
            root->XwakeUpFromSuspendMode();
            ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return root->XisServiceWorkIdle(); }, C_waitMs));
            EXPECT_EQ (xfreeServicePorts(), C_allPorts);
            const int heartbeats = heartbeatsAt (taldor);
            EXPECT_FALSE (GuiTestSupport::pumpUntil ([&] { return heartbeatsAt (taldor) > heartbeats; }, 6 * C_servicePassMs));
        }
    }

    // A designer's push loads the panel and its processors side by side: the panel's check of
    // the served processors' netlists waits for a processor that is still taking its netlist (its
    // status word's loading bit, then the read of the new netlist's hash), so that no warning
    // compares the netlist it ran before. Once the processor has settled, the next tick compares,
    // and a hash that still differs then is warned about, once for the load.
    TEST_F (XPalvetServicesFixture, TheNetlistCheckWaitsForAProcessorThatIsTakingANetlist)
    {
        // The processor, online, still running the netlist before the push, whose hash is not the
        // panel's; it begins to load before the panel's first check.
        ASSERT_TRUE (PeerNetwork::available());
        const std::string panelHash = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", other = "cccccccccccccccccccccccccccccccc";
        ASSERT_NO_FATAL_FAILURE (startFakeProcessor ("bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"));
        ASSERT_NO_FATAL_FAILURE (startServices (servingPanel (panelHash)));
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return fakeProcessorProxy() != nullptr && fakeProcessorProxy()->XgetProxyOnlineStatus(); },
                                                C_waitMs));
        auto& device = fakeProcessor->taldorDevice();
        reports (other);
        device.setStatus (settledWord | korveltest::FakeTaldorProcessor::C_statusLoadingNetlist);
        ASSERT_TRUE (GuiTestSupport::pumpUntil (seesLoading, C_waitMs));
        auto* processor = fakeProcessorProxy();
        ASSERT_TRUE (processor->XisTakingNetlist());

        // Ticks while it loads: no warning.
        for (int tick = 0; tick < 2; ++tick)
            root->timerCallback();
        GuiTestSupport::pumpMessages (100);
        EXPECT_TRUE (boxes.texts.isEmpty()) << boxes.texts.joinIntoString ("|");

        // The load ends; until its hash has been read again the processor is still taking it.
        device.setStatus (settledWord);
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return served() == String (other); }, C_waitMs)) << served();

        // The next tick compares: the hash differs, which is warned about once.
        root->timerCallback();
        EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return boxes.texts == StringArray (XLiteral::XgetString (494)); }, C_waitMs))
            << boxes.texts.joinIntoString ("|");
        root->timerCallback();
        GuiTestSupport::pumpMessages (100);
        EXPECT_EQ (boxes.texts.size(), 1);
        EXPECT_EQ (root->XgetTimerEvent(), 8);
    }

    // A warning withdrawn before its box went up (the processor began a load between the tick
    // that posted it and its showing) and wanted again when it shows is an ordinary warning: the
    // user answers it once, and it does not come back for the same load.
    TEST_F (XPalvetServicesFixture, AWarningWithdrawnBeforeItsBoxWentUpIsAnsweredOnce)
    {
        // Online, running a netlist that is not the panel's.
        ASSERT_TRUE (PeerNetwork::available());
        const std::string panelHash = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", other = "cccccccccccccccccccccccccccccccc";
        ASSERT_NO_FATAL_FAILURE (startServing (panelHash, "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"));
        auto* processor = fakeProcessorProxy();
        ASSERT_NE (processor, nullptr);

        // The tick posts the warning; before it shows, the processor loads (the warning is
        // withdrawn) and settles on a netlist that still differs (it is wanted again). No
        // message is handled in between: the status words and the worker's read are waited for
        // on this thread.
        const auto waitHere = [] (const std::function<bool()>& done)
        {
            const auto until = Time::getMillisecondCounter() + (uint32) C_waitMs;
            while (! done() && Time::getMillisecondCounter() < until)
                Thread::sleep (5);
            return done();
        };
        auto& device = fakeProcessor->taldorDevice();
        root->timerCallback();
        reports (other);
        device.setStatus (settledWord | korveltest::FakeTaldorProcessor::C_statusLoadingNetlist);
        ASSERT_TRUE (waitHere (seesLoading));
        root->timerCallback();
        const String warning = XLiteral::XgetString (494);
        EXPECT_EQ (boxes.withdrawn, StringArray (warning));
        device.setStatus (settledWord);
        ASSERT_TRUE (waitHere ([&] { return served() == String (other); })) << served();
        root->timerCallback();
        EXPECT_TRUE (boxes.texts.isEmpty()) << boxes.texts.joinIntoString ("|");

        // The box shows and is answered; it stays answered.
        EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return boxes.texts.contains (warning); }, C_waitMs));
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return ! root->XisNetlistWarningUp(); }, C_waitMs));
        for (int tick = 0; tick < 2; ++tick)
            root->timerCallback();
        GuiTestSupport::pumpMessages (100);
        EXPECT_EQ (boxes.texts, StringArray (warning));
    }

    // The read of the hash after a load fails: the processor refuses it, leaves it unanswered
    // for the reply budget, or the proxy is stopped while it waits (the processor answers after
    // the stop). Such a read settles nothing: the processor is still taking its netlist as far as
    // the panel's check goes, which warns about nothing meanwhile, although the hash the record
    // held before the load is not the panel's. The proxy's tick reads the hash again (once the
    // proxy runs again) until a read is answered; the check then compares the hash read, and
    // warns only when that one differs.
    TEST_F (XPalvetServicesFixture, AFailedReadOfTheHashAfterALoadSettlesNothingAndIsAskedAgain)
    {
        ASSERT_TRUE (PeerNetwork::available());
        enum class Failure { refused, unanswered, stopped };
        const struct Row { const char* name; Failure failure; bool panelRunsIt; } rows[] = {
            { "refused", Failure::refused, true },
            { "unanswered", Failure::unanswered, true },
            { "stopped", Failure::stopped, true },
            { "refused, then a netlist the panel does not have", Failure::refused, false },
        };
        const std::string before = "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", pushed = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                          other = "cccccccccccccccccccccccccccccccc";
        // A reply budget that a test can wait out.
        XTaldorService::C_settings.controlClient.replyBudgetMs = 1500;
        const String warning = XLiteral::XgetString (494);

        ASSERT_NO_FATAL_FAILURE (startFakeProcessor (before));
        ASSERT_NO_FATAL_FAILURE (startServices (servingPanel (pushed)));
        auto* proxy = fakeProcessorProxy();
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return (proxy = fakeProcessorProxy()) != nullptr && proxy->XgetProxyOnlineStatus(); },
                                                C_waitMs));

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.name);
            // Each row's processor runs a netlist the panel does not have before its load (no
            // tick compares it).
            ASSERT_TRUE (loads (before)) << served();
            std::atomic<int> reads { 0 };
            std::atomic<bool> asked { false }, stopSeen { false };
            const ScopeGuard endRow { [&]
            {
                fakeProcessor->setIntercept (nullptr);
                proxy->XclearStopRequest();
            } };

            // The read of what the processor holds fails, the first time it is asked.
            fakeProcessor->setIntercept ([&] (const korveltest::TaldorFrame& request, std::string& reply)
            {
                const auto segments = korveltest::TaldorWire::segmentsOf (request.bytes, korveltest::TaldorWire::Kind::string);
                if (request.command != "GetStr" || segments.empty() || segments.front().target != "/Dev/ProjectID" || ++reads > 1)
                    return false;
                asked = true;
                if (row.failure == Failure::refused)
                    reply = korveltest::TaldorWire::frame ("Error", { { "/Int/Error", "3" } });
                else if (row.failure == Failure::unanswered)
                    reply.clear();
                else
                {
                    // Answered as the processor would, once the proxy has been stopped.
                    stopSeen = korveltest::waitUntil ([&] { return proxy->XisStopRequested(); }, C_waitMs);
                    return fakeProcessor->answerItself (request, reply);
                }
                return true;
            });

            // The processor loads the netlist: the loading bit, then the hash of what it runs.
            auto& device = fakeProcessor->taldorDevice();
            reports (row.panelRunsIt ? pushed : other);
            device.setStatus (settledWord | korveltest::FakeTaldorProcessor::C_statusLoadingNetlist);
            ASSERT_TRUE (GuiTestSupport::pumpUntil (seesLoading, C_waitMs));
            device.setStatus (settledWord);
            ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return asked.load(); }, C_waitMs));
            if (row.failure == Failure::stopped)
                proxy->XrequestStop();

            // The read has ended (its command let the proxy go).
            ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return ! proxy->XisPinned(); }, C_waitMs + 2000));
            if (row.failure == Failure::stopped)
                EXPECT_TRUE (stopSeen.load());
            EXPECT_TRUE (proxy->XisTakingNetlist()) << "the failed read settled the hash \"" << proxy->XgetDeviceNetlistHash() << "\"";
            EXPECT_EQ (served(), "-");
            for (int tick = 0; tick < 2; ++tick)
                root->timerCallback();
            GuiTestSupport::pumpMessages (100);
            EXPECT_TRUE (boxes.texts.isEmpty()) << "the check compared a hash that no read gave: " << boxes.texts.joinIntoString ("|");

            // Read again: by the tick, once the proxy runs again.
            if (row.failure == Failure::stopped)
                proxy->XclearStopRequest();
            const std::string running = row.panelRunsIt ? pushed : other;
            ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return served() == String (running); }, C_waitMs)) << served();
            EXPECT_GE (reads.load(), 2);
            root->timerCallback();
            if (row.panelRunsIt)
            {
                GuiTestSupport::pumpMessages (100);
                EXPECT_TRUE (boxes.texts.isEmpty()) << boxes.texts.joinIntoString ("|");
            }
            else
            {
                EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return boxes.texts == StringArray (warning); }, C_waitMs))
                    << boxes.texts.joinIntoString ("|");
            }
        }
    }

    // A processor that the controller meets online, with no load of it seen (the controller
    // started after it was loaded, or it came back from offline): the check compares only the
    // hash read from it since it came online, never the empty one the record starts with. A
    // processor that runs the panel's netlist is not warned about; one that runs another is,
    // with a log line that names both hashes. One that holds no netlist (it waits for a project)
    // differs from a panel that expects one, and is warned about too; what it takes afterwards is
    // a change: the panel's netlist then says nothing more, another is warned about again. A wall
    // plate is a processor of its own kind, with commands of its own, and is checked alike.
    TEST_F (XPalvetServicesFixture, AProcessorFoundOnlineIsComparedWithTheHashReadFromIt)
    {
        ASSERT_TRUE (PeerNetwork::available());
        const std::string panelHash = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", other = "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";
        const struct Kind { const char* name; const char* model; } kinds[] = {
            { "a DSP processor", "" },
            { "a wall plate", "QVD-IO-XLR" },
        };
        // The warnings once it has been read, and once it has taken the netlist it loads.
        const struct Row { const char* name; std::string running; std::string loaded; int warned; int warnedAfterLoad; } rows[] = {
            { "runs the panel's netlist", panelHash, {}, 0, 0 },
            { "runs another netlist", other, {}, 1, 1 },
            { "holds no netlist", {}, {}, 1, 1 },
            { "holds no netlist, then takes the panel's", {}, panelHash, 1, 1 },
            { "holds no netlist, then takes another", {}, other, 1, 2 },
        };
        const String warning = XLiteral::XgetString (494);
        // The warning's log line names what was compared.
        const auto line = [&] (const std::string& runs)
        {
            return "XPalvet::xcheckServedNetlists: Netlist warning up: processor " + String::toHexString (C_fakeProcessorID).toStdString()
                 + " runs " + (runs.empty() ? std::string ("no netlist") : "\"" + runs + "\"") + ", the panel's netlist is \""
                 + panelHash + "\"";
        };
        // The next tick compares; the boxes of that many warnings show, and the ticks after it
        // add none.
        const auto warnedAfterTicks = [&] (int expected)
        {
            root->timerCallback();
            if (expected > boxes.texts.size())
                EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return boxes.texts.size() >= expected; }, C_waitMs));
            for (int tick = 0; tick < 2; ++tick)
                root->timerCallback();
            GuiTestSupport::pumpMessages (100);
            StringArray warnings;
            for (int i = 0; i < expected; ++i)
                warnings.add (warning);
            EXPECT_EQ (boxes.texts, warnings) << boxes.texts.joinIntoString ("|");
        };

        for (const auto& kind : kinds)
            for (const auto& row : rows)
            {
                SCOPED_TRACE (std::string (kind.name) + ", " + row.name);
                korveltest::LogCapture log;
                const ScopeGuard rowEnds { [&] { endRow(); } };

                ASSERT_NO_FATAL_FAILURE (startFakeProcessor (row.running, kind.model));
                if (row.running.empty())
                {
                    auto info = fakeProcessor->project().reportedInfo();
                    info.netlistSize = 0;
                    fakeProcessor->project().setInfo (info);
                }
                ASSERT_NO_FATAL_FAILURE (startServices (servingPanel (panelHash)));
                ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return fakeProcessorProxy() != nullptr && fakeProcessorProxy()->XgetProxyOnlineStatus(); },
                                                        C_waitMs));
                EXPECT_EQ (dynamic_cast<XTaldorQvdIODeviceProxy*> (fakeProcessorProxy()) != nullptr, *kind.model != 0);
                // The first tick may come before the hash was read: it says nothing either way
                // unless the read hash differs.
                root->timerCallback();
                ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return ! fakeProcessorProxy()->XisTakingNetlist(); }, C_waitMs))
                    << "the hash of what the processor runs was never read";
                EXPECT_EQ (fakeProcessorProxy()->XgetDeviceNetlistHash(), String (row.running));
                warnedAfterTicks (row.warned);
                EXPECT_EQ (log.count (line (row.running)), row.warned) << log.text();

                if (! row.loaded.empty())
                {
                    ASSERT_TRUE (loads (row.loaded)) << served();
                    warnedAfterTicks (row.warnedAfterLoad);
                    EXPECT_EQ (log.count (line (row.loaded)), row.warnedAfterLoad - row.warned) << log.text();
                }
            }
    }

    // A processor that cannot tell what it holds answers a size of -1, of its netlist or of its
    // schematic. That is no answer: the read settles nothing, the processor is not compared (its
    // hash is not the panel's, and no warning shows), and its hash is asked again after a pause
    // that grows with each such answer. Once it answers, it is compared.
    TEST_F (XPalvetServicesFixture, AProcessorThatAnswersASizeOfMinusOneIsAskedAgainAndComparedOnceItAnswers)
    {
        ASSERT_TRUE (PeerNetwork::available());
        const std::string panelHash = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", other = "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";
        const struct Row { const char* name; bool netlist; } rows[] = {
            { "its netlist's size", true },
            { "its schematic's size", false },
        };
        const String warning = XLiteral::XgetString (494);

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.name);
            std::atomic<int> reads { 0 };
            const ScopeGuard rowEnds { [&] { endRow(); } };

            ASSERT_NO_FATAL_FAILURE (startFakeProcessor (other));
            auto info = fakeProcessor->project().reportedInfo();
            const auto answered = info;
            (row.netlist ? info.netlistSize : info.schematicSize) = 0xFFFFFFFFu;
            fakeProcessor->project().setInfo (info);
            fakeProcessor->setIntercept ([&] (const korveltest::TaldorFrame& request, std::string&)
            {
                const auto segments = korveltest::TaldorWire::segmentsOf (request.bytes, korveltest::TaldorWire::Kind::string);
                if (request.command == "GetStr" && ! segments.empty() && segments.front().target == "/Dev/ProjectID")
                    ++reads;
                return false;
            });
            ASSERT_NO_FATAL_FAILURE (startServices (servingPanel (panelHash)));

            // Asked, and asked again after its pause; the check after each answer compares
            // nothing.
            for (int seen = 0; seen < 2; seen = reads.load())
            {
                ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return reads.load() > seen; }, 2 * C_waitMs)) << reads.load();
                root->timerCallback();
            }
            auto* proxy = fakeProcessorProxy();
            ASSERT_NE (proxy, nullptr);
            EXPECT_TRUE (proxy->XisTakingNetlist()) << "the read of a size of -1 settled the hash \"" << proxy->XgetDeviceNetlistHash() << "\"";
            GuiTestSupport::pumpMessages (100);
            EXPECT_TRUE (boxes.texts.isEmpty()) << "a processor that did not answer was compared: " << boxes.texts.joinIntoString ("|");

            // It answers: compared.
            fakeProcessor->project().setInfo (answered);
            ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return ! proxy->XisTakingNetlist(); }, 4 * C_waitMs));
            EXPECT_EQ (proxy->XgetDeviceNetlistHash(), String (other));
            root->timerCallback();
            EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return boxes.texts == StringArray (warning); }, C_waitMs))
                << boxes.texts.joinIntoString ("|");
        }
    }

    // A push loads the controller before its processors: the panel's first check can meet a
    // processor that has not begun its load and still runs the netlist before it. The warning then
    // shows, and each change of what a processor runs brings a new check: once the processor runs
    // the panel's netlist the warning still up is taken down, and a netlist that differs later is
    // warned about again, once for the change. The processor is the fake one on the network, found
    // by its heartbeats; its loads are its status word's loading bit and the hash it reports after.
    TEST_F (XPalvetServicesFixture, TheNetlistCheckFollowsAProcessorWhoseLoadCameAfterThePanel)
    {
        ASSERT_TRUE (PeerNetwork::available());
        const std::string panelHash = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", before = "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
                          other = "cccccccccccccccccccccccccccccccc";
        ASSERT_NO_FATAL_FAILURE (startFakeProcessor (before));
        ASSERT_NO_FATAL_FAILURE (startServices (servingPanel (panelHash)));
        // Online and settled on the netlist before the push (the hash it reports matches no copy
        // the controller holds, so it may show none at all: it differs from the panel's either way).
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return served() != "-"; }, C_waitMs));
        ASSERT_NE (served(), String (panelHash));

        // The first check differs: the warning goes up. While it is up (its nested loop), the
        // processor takes the push's netlist and the housekeeping ticks on.
        const String warning = XLiteral::XgetString (494);
        EXPECT_TRUE (warningTakenDownAfter ([&] { EXPECT_TRUE (loads (panelHash)) << served(); }))
            << "the warning that was up when the processor came to match was not taken down";
        EXPECT_EQ (boxes.withdrawn, StringArray (warning));

        // Matching: the ticks after it say nothing.
        for (int tick = 0; tick < 3; ++tick)
            root->timerCallback();
        GuiTestSupport::pumpMessages (100);
        EXPECT_EQ (boxes.texts, StringArray (warning));

        // A real mismatch later is reported, once for the change.
        ASSERT_TRUE (loads (other)) << served();
        root->timerCallback();
        EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return boxes.texts.size() == 2; }, C_waitMs)) << boxes.texts.joinIntoString ("|");
        for (int tick = 0; tick < 3; ++tick)
            root->timerCallback();
        GuiTestSupport::pumpMessages (100);
        EXPECT_EQ (boxes.texts, StringArray (warning, warning));
        EXPECT_EQ (boxes.withdrawn.size(), 1);
        EXPECT_EQ (root->XgetTimerEvent(), 8);
    }

    // A designer's push of a panel alone (the file transfer and its reload, event 4) is checked
    // like the first load: a panel whose netlist no processor runs is warned about, although the
    // processors run what they ran at the last check.
    TEST_F (XPalvetServicesFixture, APushedPanelThatNoProcessorRunsIsWarnedAbout)
    {
        ASSERT_TRUE (PeerNetwork::available());
        const std::string running = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", pushed = "dddddddddddddddddddddddddddddddd";
        ASSERT_NO_FATAL_FAILURE (startServing (running, running));

        // The panel matches: its check says nothing.
        root->timerCallback();
        GuiTestSupport::pumpMessages (100);
        ASSERT_TRUE (boxes.texts.isEmpty()) << boxes.texts.joinIntoString ("|");

        ASSERT_TRUE (pushes (servingPanel (pushed)));
        // The processor's hash is read again after the panel's load; the checks wait while a load
        // of the push may still come, and the first check after that wait compares the hash read.
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return served() == String (running); }, C_waitMs)) << served();
        root->timerCallback();
        GuiTestSupport::pumpMessages (100);
        EXPECT_TRUE (boxes.texts.isEmpty() || quiet()) << "warned during the wait for the push's load";
        ASSERT_TRUE (GuiTestSupport::pumpUntil (quiet, C_waitMs));
        root->timerCallback();
        EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return boxes.texts == StringArray (XLiteral::XgetString (494)); }, C_waitMs))
            << boxes.texts.joinIntoString ("|");
        // Once for the load.
        for (int tick = 0; tick < 2; ++tick)
            root->timerCallback();
        GuiTestSupport::pumpMessages (100);
        EXPECT_EQ (boxes.texts.size(), 1);
    }

    // A valid push whose processor load comes just after its panel: the processor still runs the
    // netlist of the panel before when the reload's first check comes. The check compares only a
    // hash read after the panel's load, so it waits; the processor's load then begins, and its
    // hash read after the load matches. No warning at any tick.
    TEST_F (XPalvetServicesFixture, APushWhoseProcessorLoadComesAfterThePanelDrawsNoWarning)
    {
        ASSERT_TRUE (PeerNetwork::available());
        const std::string before = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", pushed = "dddddddddddddddddddddddddddddddd";
        ASSERT_NO_FATAL_FAILURE (startServing (before, before));
        root->timerCallback();
        GuiTestSupport::pumpMessages (100);
        ASSERT_TRUE (boxes.texts.isEmpty()) << boxes.texts.joinIntoString ("|");

        // The read of what the processor holds, asked after the push's panel, waits until the
        // processor has begun its load (or the test ends).
        std::atomic<bool> loadBegun { false }, ending { false };
        const ScopeGuard release { [&] { ending = true; fakeProcessor->setIntercept (nullptr); } };
        fakeProcessor->setIntercept ([&] (const korveltest::TaldorFrame& request, std::string& reply)
        {
            const auto segments = korveltest::TaldorWire::segmentsOf (request.bytes, korveltest::TaldorWire::Kind::string);
            if (request.command != "GetStr" || segments.empty() || segments.front().target != "/Dev/ProjectID")
                return false;
            korveltest::waitUntil ([&] { return loadBegun.load() || ending.load(); }, C_waitMs);
            return fakeProcessor->answerItself (request, reply);
        });

        ASSERT_TRUE (pushes (servingPanel (pushed)));
        for (int tick = 0; tick < 2; ++tick)
            root->timerCallback();
        GuiTestSupport::pumpMessages (100);
        EXPECT_TRUE (boxes.texts.isEmpty()) << "the check compared the hash read before the panel: " << boxes.texts.joinIntoString ("|");

        // The processor's load.
        auto& device = fakeProcessor->taldorDevice();
        reports (pushed);
        device.setStatus (settledWord | korveltest::FakeTaldorProcessor::C_statusLoadingNetlist);
        ASSERT_TRUE (GuiTestSupport::pumpUntil (seesLoading, C_waitMs));
        loadBegun = true;
        root->timerCallback();
        device.setStatus (settledWord);
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return served() == String (pushed); }, C_waitMs)) << served();
        for (int tick = 0; tick < 3; ++tick)
            root->timerCallback();
        GuiTestSupport::pumpMessages (100);
        EXPECT_TRUE (boxes.texts.isEmpty()) << boxes.texts.joinIntoString ("|");
    }

    // A push whose processor load begins well after the panel's reload: the processor's hash,
    // read again after the panel's load, is still the netlist of the panel before, and the checks
    // of those ticks come before the load's start. No warning for a valid push; a load that then
    // brings another netlist is warned about once its hash is read, with no wait.
    TEST_F (XPalvetServicesFixture, AProcessorLoadBegunLongAfterThePanelReloadIsWaitedFor)
    {
        ASSERT_TRUE (PeerNetwork::available());
        const std::string before = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", pushed = "dddddddddddddddddddddddddddddddd",
                          other = "cccccccccccccccccccccccccccccccc";
        const String warning = XLiteral::XgetString (494);
        // However late the load begins in network ticks, the test begins it itself, after its checks.
        XPalvet::C_settings.netlistPanelSettleTicks = 1000000;
        const struct Row { const char* name; const std::string& loaded; bool warned; } rows[] = {
            { "the push's netlist", pushed, false },
            { "another netlist", other, true },
        };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.name);
            boxes.texts.clear();
            ASSERT_NO_FATAL_FAILURE (startServing (before, before));
            root->timerCallback();
            GuiTestSupport::pumpMessages (100);
            ASSERT_TRUE (boxes.texts.isEmpty()) << boxes.texts.joinIntoString ("|");

            // The reads of what the processor holds that it answers after the push's panel.
            std::atomic<bool> counting { false };
            std::atomic<int> answered { 0 };
            const ScopeGuard release { [&] { if (fakeProcessor != nullptr) fakeProcessor->setIntercept (nullptr); } };
            fakeProcessor->setIntercept ([&] (const korveltest::TaldorFrame& request, std::string& reply)
            {
                const auto segments = korveltest::TaldorWire::segmentsOf (request.bytes, korveltest::TaldorWire::Kind::string);
                if (request.command != "GetStr" || segments.empty() || segments.front().target != "/Dev/ProjectID")
                    return false;
                const bool taken = fakeProcessor->answerItself (request, reply);
                if (counting)
                    ++answered;
                return taken;
            });

            ASSERT_TRUE (pushes (servingPanel (pushed)));
            counting = true;
            // The read asked after the panel's load has answered with the netlist before.
            ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return answered.load() >= 1; }, C_waitMs));
            ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return ! fakeProcessorProxy()->XisPinned(); }, C_waitMs));
            EXPECT_EQ (fakeProcessorProxy()->XgetDeviceNetlistHash(), String (before));
            for (int tick = 0; tick < 3; ++tick)
                root->timerCallback();
            GuiTestSupport::pumpMessages (100);
            EXPECT_TRUE (boxes.texts.isEmpty()) << "warned before the push's processor load began: " << boxes.texts.joinIntoString ("|");

            // The processor's load, late (the processor is not seen settled before it: the wait
            // after the panel's load is still running).
            auto& device = fakeProcessor->taldorDevice();
            reports (row.loaded);
            device.setStatus (settledWord | korveltest::FakeTaldorProcessor::C_statusLoadingNetlist);
            ASSERT_TRUE (GuiTestSupport::pumpUntil (seesLoading, C_waitMs));
            root->timerCallback();
            device.setStatus (settledWord);
            ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return served() == String (row.loaded); }, C_waitMs)) << served();
            root->timerCallback();
            if (row.warned)
                EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return boxes.texts == StringArray (warning); }, C_waitMs))
                    << boxes.texts.joinIntoString ("|");
            for (int tick = 0; tick < 3; ++tick)
                root->timerCallback();
            GuiTestSupport::pumpMessages (100);
            EXPECT_EQ (boxes.texts, row.warned ? StringArray (warning) : StringArray()) << boxes.texts.joinIntoString ("|");

            endRow();
        }
    }

    // A designer's push loads the panel and its processors side by side, each processor's load
    // beginning when its own unit takes it: here one after the other, the later ones well after
    // the wait that follows the panel's reload. While the served processors keep beginning loads,
    // one not seen loading since the reload may still have its load to come: the checks compare
    // it only once none has been seen loading for that wait. A valid push then draws no warning
    // while a load is still to come; a processor that never takes the push's netlist is warned
    // about at the first check after the wait.
    TEST_F (XPalvetServicesFixture, APushWhoseProcessorsBeginTheirLoadsOneAfterAnotherIsWaitedFor)
    {
        ASSERT_TRUE (PeerNetwork::available());
        const std::string before = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", pushed = "dddddddddddddddddddddddddddddddd";
        const String warning = XLiteral::XgetString (494);
        constexpr int C_wait = 5;
        XPalvet::C_settings.netlistPanelSettleTicks = C_wait;
        auto* system = XSystemSetting::XgetInstance();
        const int savedHousekeeping = system->DSP_3RD_PARTY_PERIODIC_READ;
        const ScopeGuard restoreHousekeeping { [&] { system->DSP_3RD_PARTY_PERIODIC_READ = savedHousekeeping; } };
        const struct Row { const char* name; bool lastTakesIt; } rows[] = {
            { "every processor takes the push", true },
            { "the last never takes it", false },
        };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.name);
            const ScopeGuard rowEnds { [&] { endRow(); } };

            ASSERT_NO_FATAL_FAILURE (startFakeProcessor (before));
            ASSERT_NO_FATAL_FAILURE (startOtherProcessors (C_otherProcessors, before));
            const auto all = units();
            std::vector<std::pair<int64, std::string>> runBefore, runPushed;
            for (const auto& unit : all)
            {
                runBefore.push_back ({ unit.second, before });
                runPushed.push_back ({ unit.second, pushed });
            }
            ASSERT_NO_FATAL_FAILURE (startServices (servingPanel (runBefore)));
            // Only the test's checks run (no housekeeping of the root's own between them).
            system->DSP_3RD_PARTY_PERIODIC_READ = 3600;
            for (const auto& unit : all)
                ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return servedBy (unit.second) == String (before); }, C_waitMs))
                    << servedBy (unit.second);
            root->timerCallback();
            GuiTestSupport::pumpMessages (100);
            ASSERT_TRUE (boxes.texts.isEmpty()) << boxes.texts.joinIntoString ("|");

            // The ticks since a processor was last seen loading (or since the panel's load).
            const auto ticksOf = [] (int64 id)
            {
                auto* proxy = proxyOf (id);
                return proxy != nullptr ? proxy->XgetTicksSinceLoadSeen() : -1;
            };
            const auto untilTicks = [&] (int64 id, int ticks)
            {
                return GuiTestSupport::pumpUntil ([&] { return ticksOf (id) >= ticks; }, (ticks + 5) * 1000 + C_waitMs);
            };
            const auto checkSaysNothing = [&] (const std::string& when)
            {
                root->timerCallback();
                GuiTestSupport::pumpMessages (100);
                EXPECT_TRUE (boxes.texts.isEmpty()) << when << ": " << boxes.texts.joinIntoString ("|");
            };

            // The push: the panel first, then the processors' loads, each when its unit takes it.
            // The first begins two ticks after the panel's reload; each later one only once the
            // wait after the reload has passed for it (it was seen quiet all along), but before
            // the wait after the load before it has.
            ASSERT_TRUE (pushes (servingPanel (runPushed)));
            checkSaysNothing ("after the panel's reload");
            ASSERT_TRUE (untilTicks (all[0].second, 2));
            ASSERT_TRUE (loads (*all[0].first, all[0].second, pushed)) << servedBy (all[0].second);
            checkSaysNothing ("after the first load");
            const size_t loading = row.lastTakesIt ? all.size() : all.size() - 1;
            for (size_t next = 1; next < loading; ++next)
            {
                ASSERT_TRUE (untilTicks (all[next].second, C_wait));
                ASSERT_TRUE (untilTicks (all[next - 1].second, C_wait - 2));
                ASSERT_LT (ticksOf (all[next - 1].second), C_wait) << "the test came too late for the load";
                checkSaysNothing ("processor " + std::to_string (next + 1) + "'s load still to come");
                ASSERT_TRUE (loads (*all[next].first, all[next].second, pushed)) << servedBy (all[next].second);
                checkSaysNothing ("after processor " + std::to_string (next + 1) + "'s load");
            }

            // No load comes any more. Every check until the wait after the last load has passed
            // says nothing; the first check after it compares every processor.
            const auto lastLoaded = all[loading - 1].second;
            for (int ticks = ticksOf (lastLoaded); ticks < C_wait; ticks = ticksOf (lastLoaded))
            {
                checkSaysNothing ("at " + std::to_string (ticks) + " ticks after the last load");
                ASSERT_TRUE (untilTicks (lastLoaded, ticks + 1));
            }
            root->timerCallback();
            if (row.lastTakesIt)
            {
                GuiTestSupport::pumpMessages (100);
                EXPECT_TRUE (boxes.texts.isEmpty()) << "a valid push was warned about: " << boxes.texts.joinIntoString ("|");
            }
            else
            {
                EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return boxes.texts == StringArray (warning); }, C_waitMs))
                    << "the processor that did not take the push was not warned about at the first check after the wait: "
                    << boxes.texts.joinIntoString ("|");
            }
            for (int tick = 0; tick < 2; ++tick)
                root->timerCallback();
            GuiTestSupport::pumpMessages (100);
            EXPECT_EQ (boxes.texts, row.lastTakesIt ? StringArray() : StringArray (warning)) << boxes.texts.joinIntoString ("|");
        }
    }

    // A served processor is off the network while the wait after a push's panel reload runs (a
    // moment offline, a restart): none of its ticks were seen, and the checks of that time had no
    // processor online to compare. Back online, it has yet to be seen quiet for the wait, as if the
    // panel had just come: it may still begin the push's load. A valid push whose load it begins
    // then draws no warning; one that it never takes is warned about at the first check after that
    // wait.
    TEST_F (XPalvetServicesFixture, AProcessorOfflineDuringTheWaitAfterAPushWaitsOnceItIsBack)
    {
        ASSERT_TRUE (PeerNetwork::available());
        const std::string before = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", pushed = "dddddddddddddddddddddddddddddddd";
        const String warning = XLiteral::XgetString (494);
        constexpr int C_wait = 4;
        XPalvet::C_settings.netlistPanelSettleTicks = C_wait;
        const struct Row { const char* name; bool takesIt; } rows[] = {
            { "it takes the push once back", true },
            { "it never takes the push", false },
        };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.name);
            const ScopeGuard rowEnds { [&] { endRow(); } };
            ASSERT_NO_FATAL_FAILURE (startServing (before, before));
            root->timerCallback();
            GuiTestSupport::pumpMessages (100);
            ASSERT_TRUE (boxes.texts.isEmpty()) << boxes.texts.joinIntoString ("|");

            // Off the network: its heartbeats end, and the controller sees it offline.
            fakeProcessor.reset();
            ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return ! fakeProcessorProxy()->XgetProxyOnlineStatus(); }, 2 * C_waitMs));

            // The push's panel, and checks while it is offline: nothing to compare.
            ASSERT_TRUE (pushes (servingPanel (pushed)));
            for (int tick = 0; tick < 2; ++tick)
                root->timerCallback();
            GuiTestSupport::pumpMessages (100);
            EXPECT_TRUE (boxes.texts.isEmpty()) << boxes.texts.joinIntoString ("|");

            // Back, still running the netlist before the push; read again, not yet seen quiet.
            ASSERT_NO_FATAL_FAILURE (startFakeProcessor (before));
            ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return served() == String (before); }, C_waitMs)) << served();
            ASSERT_LT (fakeProcessorProxy()->XgetTicksSinceLoadSeen(), C_wait) << "the test came too late for the check";
            root->timerCallback();
            GuiTestSupport::pumpMessages (100);
            EXPECT_TRUE (boxes.texts.isEmpty()) << "compared before the processor back online was seen quiet for the wait: "
                                                << boxes.texts.joinIntoString ("|");

            if (row.takesIt)
                ASSERT_TRUE (loads (pushed)) << served();

            // The first check after its wait compares it.
            ASSERT_TRUE (GuiTestSupport::pumpUntil (quiet, (C_wait + 5) * 1000 + C_waitMs));
            root->timerCallback();
            if (! row.takesIt)
                EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return boxes.texts == StringArray (warning); }, C_waitMs))
                    << boxes.texts.joinIntoString ("|");
            for (int tick = 0; tick < 2; ++tick)
                root->timerCallback();
            GuiTestSupport::pumpMessages (100);
            EXPECT_EQ (boxes.texts, row.takesIt ? StringArray() : StringArray (warning)) << boxes.texts.joinIntoString ("|");
        }
    }

    // Two processors served, both running the netlist before a push; the push's panel names the
    // pushed netlist for both. The first begins its load a tick after the panel's reload; the
    // second has not begun one. While the first loads (up to the hold) and for the wait after, the
    // second may still have its load to come (a push whose loads begin one after another: its
    // own waits for the first's), so it is not compared. But a load that never ends (its loading
    // bit stays set: a push abandoned between its netlist init and its run) holds that wait for
    // the hold at most: then the second, which never takes the push, is compared and warned
    // about, while the first, still loading, is not compared. So does a unit whose loading bit
    // flickers (set, cleared, set again at every tick): its loads after its first since the panel
    // hold nobody, however many begin.
    TEST_F (XPalvetServicesFixture, OneProcessorsLoadHoldsTheOthersComparisonForItsHoldAtMost)
    {
        ASSERT_TRUE (PeerNetwork::available());
        const std::string before = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", pushed = "dddddddddddddddddddddddddddddddd";
        const String warning = XLiteral::XgetString (494);
        constexpr int C_wait = 3, C_hold = 3;
        XPalvet::C_settings.netlistPanelSettleTicks = C_wait;
        XPalvet::C_settings.netlistLoadHoldTicks = C_hold;
        auto* system = XSystemSetting::XgetInstance();
        const int savedHousekeeping = system->DSP_3RD_PARTY_PERIODIC_READ;
        const ScopeGuard restoreHousekeeping { [&] { system->DSP_3RD_PARTY_PERIODIC_READ = savedHousekeeping; } };
        enum class First { neverEnds, flickers, endsWithinTheHold };
        const struct Row { const char* name; First first; } rows[] = {
            { "the first's load never ends; the second never takes the push", First::neverEnds },
            { "the first's loading bit flickers at every tick; the second never takes the push", First::flickers },
            { "the first's load ends within the hold; the second's begins late", First::endsWithinTheHold },
        };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.name);
            const ScopeGuard rowEnds { [&] { endRow(); } };

            ASSERT_NO_FATAL_FAILURE (startFakeProcessor (before));
            ASSERT_NO_FATAL_FAILURE (startOtherProcessors (1, before));
            const auto all = units();
            std::vector<int64> ids;
            std::vector<std::pair<int64, std::string>> runBefore, runPushed;
            for (const auto& unit : all)
            {
                ids.push_back (unit.second);
                runBefore.push_back ({ unit.second, before });
                runPushed.push_back ({ unit.second, pushed });
            }
            ASSERT_NO_FATAL_FAILURE (startServices (servingPanel (runBefore)));
            // Only the test's checks run.
            system->DSP_3RD_PARTY_PERIODIC_READ = 3600;
            for (auto id : ids)
                ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return servedBy (id) == String (before); }, C_waitMs)) << servedBy (id);
            ASSERT_FALSE (checkWarns());

            // The push's panel; both hashes read again after it (still the netlist before).
            ASSERT_TRUE (pushes (servingPanel (runPushed)));
            for (auto id : ids)
                ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return servedBy (id) == String (before); }, C_waitMs)) << servedBy (id);
            ASSERT_FALSE (checkWarns()) << "compared before the wait after the panel's reload";

            // A tick later the first begins its load, seen without a pump: no tick comes between.
            networkTick (ids);
            auto& first = all[0].first->taldorDevice();
            const unsigned settled = first.statusWord();
            reports (*all[0].first, pushed);
            first.setStatus (settled | korveltest::FakeTaldorProcessor::C_statusLoadingNetlist);
            ASSERT_TRUE (korveltest::waitUntil ([&] { return seesLoadingOn (all[0].second); }, C_waitMs));

            if (row.first != First::endsWithinTheHold)
            {
                // A flickering bit shows its other state before each tick, seen without a pump.
                bool loading = true;
                const auto flicker = [&]
                {
                    if (row.first != First::flickers)
                        return;
                    loading = ! loading;
                    first.setStatus (loading ? (settled | korveltest::FakeTaldorProcessor::C_statusLoadingNetlist) : settled);
                    EXPECT_TRUE (korveltest::waitUntil ([&] { return seesLoadingOn (all[0].second) == loading; }, C_waitMs));
                };

                // Every check before the wait (a load that never ends: the hold and the wait) has
                // passed since the load's first look says nothing; the one after warns (about the
                // second: the first still loads, or runs the pushed netlist).
                const int quietTicks = row.first == First::flickers ? C_wait - 1 : C_hold + C_wait - 1;
                int ticks = 0;
                for (; ticks < quietTicks; ++ticks)
                {
                    flicker();
                    networkTick (ids);
                    EXPECT_FALSE (checkWarns()) << ticks + 1 << " ticks after the first's load began";
                }
                bool warned = false;
                for (; ticks < C_hold + C_wait + 1 && ! warned; ++ticks)
                {
                    flicker();
                    networkTick (ids);
                    warned = checkWarns();
                }
                EXPECT_TRUE (warned) << "no warning " << ticks << " ticks after the first's load began";
                for (int more = 0; more < 40 && ! warned; ++more)
                {
                    flicker();
                    networkTick (ids);
                    warned = checkWarns();
                }
                EXPECT_TRUE (warned) << "no warning at all, 40 ticks later";
                if (row.first == First::neverEnds)
                    EXPECT_TRUE (seesLoadingOn (all[0].second));
                EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return boxes.texts == StringArray (warning); }, C_waitMs))
                    << boxes.texts.joinIntoString ("|");
                continue;
            }

            // The first's load lasts a tick short of the hold, then ends with the pushed netlist.
            for (int ticks = 0; ticks < C_hold - 1; ++ticks)
            {
                networkTick (ids);
                EXPECT_FALSE (checkWarns()) << ticks + 1 << " ticks into the first's load";
            }
            first.setStatus (settled);
            ASSERT_TRUE (korveltest::waitUntil ([&] { return servedBy (all[0].second) == String (pushed); }, C_waitMs))
                << servedBy (all[0].second);

            // The second's load begins a tick short of the wait after the first's end, later than
            // the wait after the first's beginning.
            for (int ticks = 0; ticks < C_wait - 1; ++ticks)
            {
                networkTick (ids);
                EXPECT_FALSE (checkWarns()) << ticks + 1 << " ticks after the first's load ended: the second's still to come";
            }
            ASSERT_TRUE (loads (*all[1].first, all[1].second, pushed)) << servedBy (all[1].second);

            // A valid push: no check says anything, then or later.
            for (int ticks = 0; ticks < C_wait + 2; ++ticks)
            {
                networkTick (ids);
                EXPECT_FALSE (checkWarns()) << ticks + 1 << " ticks after the second's load";
            }
            GuiTestSupport::pumpMessages (100);
            EXPECT_TRUE (boxes.texts.isEmpty()) << boxes.texts.joinIntoString ("|");
        }
    }

    // A served processor leaves the network during the wait after a push's panel reload, having
    // been seen quiet for part of it, and comes back still running the netlist before the push.
    // The ticks it counted before it left say nothing about the load it may still begin: its wait
    // is counted from its return, and it is compared only once it has been seen back for the
    // whole wait. (It never takes the push here, so that comparison warns.)
    TEST_F (XPalvetServicesFixture, AProcessorBackOnTheNetworkDuringTheWaitCountsItsWaitFromItsReturn)
    {
        ASSERT_TRUE (PeerNetwork::available());
        const std::string before = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", pushed = "dddddddddddddddddddddddddddddddd";
        const String warning = XLiteral::XgetString (494);
        constexpr int C_wait = 4;
        XPalvet::C_settings.netlistPanelSettleTicks = C_wait;
        auto* system = XSystemSetting::XgetInstance();
        const int savedHousekeeping = system->DSP_3RD_PARTY_PERIODIC_READ;
        const ScopeGuard restoreHousekeeping { [&] { system->DSP_3RD_PARTY_PERIODIC_READ = savedHousekeeping; } };
        const std::vector<int64> ids { C_fakeProcessorID };

        ASSERT_NO_FATAL_FAILURE (startServing (before, before));
        system->DSP_3RD_PARTY_PERIODIC_READ = 3600;
        ASSERT_FALSE (checkWarns());
        ASSERT_TRUE (pushes (servingPanel (pushed)));
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return served() == String (before); }, C_waitMs)) << served();

        // Seen quiet for part of the wait.
        for (int ticks = 0; ticks < C_wait - 2; ++ticks)
        {
            networkTick (ids);
            EXPECT_FALSE (checkWarns());
        }

        // Off the network: the ticks without its heartbeats take it offline.
        fakeProcessor.reset();
        for (int ticks = 0; ticks < 10 && fakeProcessorProxy()->XgetProxyOnlineStatus(); ++ticks)
            networkTick ({});
        ASSERT_FALSE (fakeProcessorProxy()->XgetProxyOnlineStatus());
        EXPECT_FALSE (checkWarns());

        // Back, its hash read again; from then on only the test's ticks come (no pump).
        ASSERT_NO_FATAL_FAILURE (startFakeProcessor (before));
        int ticksBack = 0;
        ASSERT_TRUE (korveltest::waitUntil ([&] { return fakeProcessorProxy()->XgetProxyOnlineStatus(); }, C_waitMs));
        for (; ticksBack < 10 && served() != String (before); ++ticksBack)
        {
            networkTick (ids);
            korveltest::waitUntil ([&] { return served() == String (before); }, C_waitMs / 10);
        }
        ASSERT_EQ (served(), String (before));

        // Compared only once it has been back for the wait: not before, and at the first check
        // after (a tick of slack for the one its return may have come in).
        for (; ticksBack < C_wait - 1; ++ticksBack)
        {
            EXPECT_FALSE (checkWarns()) << ticksBack << " ticks after its return";
            networkTick (ids);
        }
        bool warned = checkWarns();
        for (; ticksBack < C_wait + 2 && ! warned; ++ticksBack)
        {
            networkTick (ids);
            warned = checkWarns();
        }
        EXPECT_TRUE (warned) << "not compared " << ticksBack << " ticks after its return";
        EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return boxes.texts == StringArray (warning); }, C_waitMs))
            << boxes.texts.joinIntoString ("|");
    }

    // The warning is up (its nested loop) when the designer pushes the panel that the processor
    // runs: the reload's check takes it down, and the panel's later ticks say nothing.
    TEST_F (XPalvetServicesFixture, AWarningUpGoesWhenAMatchingPanelIsPushed)
    {
        ASSERT_TRUE (PeerNetwork::available());
        const std::string running = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", stale = "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";
        ASSERT_NO_FATAL_FAILURE (startServing (stale, running));

        const String warning = XLiteral::XgetString (494);
        EXPECT_TRUE (warningTakenDownAfter ([&] { EXPECT_TRUE (pushes (servingPanel (running))); }))
            << "the warning up when the matching panel was pushed was not taken down";

        for (int tick = 0; tick < 2; ++tick)
            root->timerCallback();
        GuiTestSupport::pumpMessages (100);
        EXPECT_EQ (boxes.texts, StringArray (warning));
        EXPECT_EQ (boxes.withdrawn, StringArray (warning));
    }

    // The netlist warning is up, the program's own box over the controller on the display, when a
    // designer clears the controller's data ("/Dev/ClearData" on the control port: the panel file
    // deleted, then the reload). The reload leaves no panel, and with it the warning goes: the
    // controller shows its error screen, with no box left about a panel it no longer has.
    TEST_F (XPalvetServicesFixture, ANetlistWarningUpWhenTheDataIsClearedGoesWithThePanel)
    {
        PALVET_REQUIRE_DISPLAY();
        ASSERT_TRUE (PeerNetwork::available());
        // Online, running a netlist that is not the panel's: the check warns.
        ASSERT_NO_FATAL_FAILURE (startServing ("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"));
        root->setTopLeftPosition (0, 0);
        root->addToDesktop (0);
        XMessageBox::XsetResponder (nullptr);
        const ScopeGuard closeBoxes { [] { GuiTestSupport::closeModalComponents(); } };
        const int timeOutsBefore = GuiTestSupport::modalTimeOuts();

        bool cleared = false, reloaded = false;
        String title;
        Rectangle<int> boxArea;
        Image during;
        GuiTestSupport::whenModal ([&] (Component& modal)
        {
            auto* box = dynamic_cast<AlertWindow*> (&modal);
            if (box == nullptr || ! box->isShowing() || ! root->XisNetlistWarningUp())
                return false;
            title = box->getName();
            boxArea = box->getScreenBounds();
            during = GuiTestSupport::loadScreenshot (GuiTestSupport::screenshot ("palvet-netlist-warning-before-clear-data"));

            korveltest::FakeTaldorDesigner designer (true, 0);
            cleared = korveltest::DesignerCommands::isOk (
                korveltest::DesignerCommands::run (designer, PeerNetwork::C_controllerAddress, "/Dev/ClearData"));
            if (cleared && GuiTestSupport::pumpUntil ([&] { return root->XgetTimerEvent() == 4; }, C_waitMs))
            {
                root->timerCallback();
                reloaded = root->XgetTimerEvent() == 8;
            }
            return true;
        });

        root->timerCallback();
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return reloaded && ! root->XisNetlistWarningUp(); }, 2 * C_waitMs))
            << "cleared " << (int) cleared << ", reloaded " << (int) reloaded;
        EXPECT_EQ (GuiTestSupport::modalTimeOuts(), timeOutsBefore)
            << "the warning stayed up over the controller without a panel until the watchdog ended it";
        EXPECT_EQ (title, XLabelText::XgetLabel (341));
        EXPECT_EQ (root->XgetControlDevice(), nullptr);
        EXPECT_TRUE (root->XisPanelLoadFailed());

        // On the display: the box in front of the page before, the error screen after (label 950
        // in the title colour under the alert image), and no box where it stood.
        const Image after = GuiTestSupport::loadScreenshot (GuiTestSupport::screenshot ("palvet-netlist-warning-after-clear-data"));
        ASSERT_TRUE (during.isValid() && after.isValid());
        ASSERT_FALSE (boxArea.isEmpty());
        const auto inside = boxArea.getCentre().withY (boxArea.getY() + 4);
        const Colour boxBackground = LookAndFeel::getDefaultLookAndFeel().findColour (AlertWindow::backgroundColourId);
        EXPECT_EQ (during.getPixelAt (inside.x, inside.y).getARGB(), boxBackground.getARGB());
        EXPECT_NE (after.getPixelAt (inside.x, inside.y).getARGB(), boxBackground.getARGB());
        const int gap = (int) (480 * 0.05), firstTop = (int) (480 * 0.32) + 56 + gap;
        bool titleColour = false;
        for (int y = firstTop; y < firstTop + 56 && ! titleColour; ++y)
            for (int x = 0; x < 800 && ! titleColour; ++x)
                titleColour = after.getPixelAt (x, y).getARGB() == 0xff2486ff;
        EXPECT_TRUE (titleColour) << "no error screen";
    }

    // The warning is up and another box goes up above it. Under that box the processor comes to
    // match (the warning is withdrawn, but cannot return while the box above it runs), then takes
    // a netlist that differs again. Once the boxes end, that difference is warned about.
    TEST_F (XPalvetServicesFixture, AMismatchBackUnderAnotherBoxIsWarnedAboutOnceTheBoxesEnd)
    {
        ASSERT_TRUE (PeerNetwork::available());
        const std::string panelHash = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", before = "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
                          other = "cccccccccccccccccccccccccccccccc";
        ASSERT_NO_FATAL_FAILURE (startServing (panelHash, before));

        const String warning = XLiteral::XgetString (494), above = "Another box";
        bool covered = false, withdrawnUnder = false;
        boxes.inside = [&] (const String& text)
        {
            if (text == warning && ! covered)
            {
                covered = true;
                XMessageBox::XshowWarningMessage (above);
            }
            else if (text == above)
            {
                EXPECT_TRUE (loads (panelHash)) << served();
                root->timerCallback();
                withdrawnUnder = boxes.withdrawn.contains (warning);
                EXPECT_TRUE (loads (other)) << served();
                root->timerCallback();
                GuiTestSupport::pumpMessages (100);
            }
        };
        const ScopeGuard quiet { [&] { boxes.inside = nullptr; } };
        root->timerCallback();
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return covered; }, C_waitMs));
        EXPECT_TRUE (withdrawnUnder) << "the warning under the other box was not withdrawn when the processor came to match";

        // The boxes have ended: the difference is warned about, once.
        EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return boxes.texts.size() == 3; }, C_waitMs)) << boxes.texts.joinIntoString ("|");
        for (int tick = 0; tick < 2; ++tick)
            root->timerCallback();
        GuiTestSupport::pumpMessages (100);
        EXPECT_EQ (boxes.texts, StringArray (warning, above, warning));
        EXPECT_EQ (boxes.withdrawn, StringArray (warning));
    }

    TEST_F (XPalvetServicesFixture, ShutDownEndsEveryServiceThreadWithinItsWaitAndClosesTheServicesPorts)
    {
        ASSERT_TRUE (PeerNetwork::available());
        korveltest::FakeTaldorDevice taldor;
        ASSERT_TRUE (taldor.isListening());
        startServices (xpanel ({}, xpage (0, "Home")));
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return heartbeatsAt (taldor) >= 1; }, C_waitMs));

        Thread* const threads[] = { XCabrelonService::XgetInstance(), XTaldorService::XgetInstance(),
                                    X3rdPartyService::XgetInstance(), XGenericDSPService::XgetInstance() };
        for (auto* thread : threads)
            ASSERT_TRUE (thread->isThreadRunning()) << thread->getThreadName();
        EXPECT_EQ (xfreeServicePorts(), C_noPorts);

        korveltest::LogCapture log;
        const double started = Time::getMillisecondCounterHiRes();
        root.reset();
        const double took = Time::getMillisecondCounterHiRes() - started;

        // Each thread ended by itself inside its wait: none was left running (logged) or outlived it.
        for (auto* thread : threads)
            EXPECT_FALSE (thread->isThreadRunning()) << thread->getThreadName();
        EXPECT_FALSE (log.contains ("did not stop")) << log.text();
        EXPECT_LT (took, (double) XPalvet::C_settings.serviceStopWaitMs);
        EXPECT_EQ (xfreeServicePorts(), C_allPorts);

        GuiTestSupport::pumpMessages (2 * C_servicePassMs);
        const int heartbeatsAfter = heartbeatsAt (taldor);
        GuiTestSupport::pumpMessages (8 * C_servicePassMs);
        EXPECT_EQ (heartbeatsAt (taldor), heartbeatsAfter);
    }

    //==============================================================================
    // The controller's whole end, as the program makes it: the worker pool, then the proxy
    // managers, then the network layer, which stays shut down for the rest of the process. So it
    // runs in a child process of its own (the fixture there, with the fixed ports' lock), which
    // reports through its exit code (its failures on its standard error, which the parent shows)
    // and ends without the tear-down.
    //
    // A unit of each kind holds a command of its proxy mid-way, never answering while the end
    // runs: a Cabrelon processor its going-online check's first request (the TCP client would
    // wait most of a minute), a Bellaforte processor its going-online check's HTTP request (the
    // URL client's minute), and an IP232 adapter the pause after a configuration (standing for a
    // long command). Each proxy's stop ends its command at once, so that the end takes a moment,
    // no proxy is logged as left alive and no worker thread outlives the end.
    //
    // A Taldor unit stands alone in its own end (under a second): a processor that holds its reply
    // to the going-online check's first read (the control client would wait out its reply budget),
    // or a unit that never answers a connect (the control client's connect of 3 s).
    enum class XHeldUnit { oneOfEachFamily, taldorHoldsItsReply, silentTaldor };

    class XHeldCommandsEnd : public XPalvetServicesFixture
    {
    public:
        explicit XHeldCommandsEnd (XHeldUnit heldUnit = XHeldUnit::oneOfEachFamily) : unit (heldUnit) {}

        // True when every check held; each failure is written to standard error.
        bool run()
        {
            testing::TestPartResultArray failures;
            {
                const testing::ScopedFakeTestPartResultReporter reporter (testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS,
                                                                          &failures);
                SetUp();
                if (failures.size() == 0 && unit == XHeldUnit::oneOfEachFamily)
                    ends();
                else if (failures.size() == 0)
                    taldorEnds (unit == XHeldUnit::silentTaldor);
            }
            for (int i = 0; i < failures.size(); ++i)
            {
                const auto& failure = failures.GetTestPartResult (i);
                std::fprintf (stderr, "%s:%d: %s\n", failure.file_name() != nullptr ? failure.file_name() : "?", failure.line_number(),
                              failure.message());
            }
            return failures.size() == 0;
        }

    private:
        void TestBody() override {}

        const XHeldUnit unit;

        // The threads of this process that the worker pool made.
        static int workerThreads()
        {
            int count = 0;
            for (const auto& task : File ("/proc/self/task").findChildFiles (File::findDirectories, false))
                count += task.getChildFile ("comm").loadFileAsString().trim() == "Proxy_Processor" ? 1 : 0;
            return count;
        }

        void ends()
        {
            ASSERT_TRUE (PeerNetwork::available());
            XPalvet::C_settings.releaseProcessResources = true;

            // The units hold far longer than the end may take, and let the fakes' threads go later.
            WaitableEvent release (true);

            // The Cabrelon processor, whose replies the test holds from the first request on.
            FakeCabrelonProcessor cabrelon;
            ASSERT_TRUE (cabrelon.device.isOpen());
            XCabrelonService::C_settings.tcpPort = cabrelon.device.tcpPort();
            std::atomic<bool> cabrelonHeld { false };
            cabrelon.setStall ([&] (const FakeCabrelonProcessor::Request&)
            {
                cabrelonHeld = true;
                release.wait (C_waitMs);
            });

            // The Bellaforte processor, which holds its control list.
            std::atomic<bool> bellaforteHeld { false };
            const std::string bellaforteAddress = "127.0.0.70";
            korveltest::FakeHttpServer bellaforte ([&] (const korveltest::FakeHttpServer::Request& request)
            {
                if (request.target == "/dspmodctrllist/0")
                {
                    bellaforteHeld = true;
                    release.wait (C_waitMs);
                }
                return korveltest::FakeHttpServer::Response { 200, "[]" };
            }, bellaforteAddress, 8000);
            const ScopeGuard letGo { [&] { release.signal(); } };

            // The full read: a processor's going-online check reads it whatever value proxies it has.
            writeSettings ("EULA_VERSIOIN=\"1\" FULL_PARAM_READ=\"TRUE\"");
            ASSERT_NO_FATAL_FAILURE (startServices (xpanel ({}, xpage (0, "Home"))));

            // The services of the other two families, started beside the controller's own on
            // ports of the test's, with their managers.
            XBellaforteService::C_settings.discoveryPort = korveltest::pickFreeUdpPort();
            XBellaforteDeviceID bellaforteOwn;
            ASSERT_TRUE (XBellaforteService::XgetInstance()->XstartService (&bellaforteOwn, false));
            XIP232Service::C_settings.port = korveltest::pickFreeUdpPort();
            XIP232Service::C_settings.configToDiscoveryPauseMs = 20000;
            XIP232DeviceID ip232Own;
            auto* ip232Service = XIP232Service::XgetInstance();
            ip232Service->XstartClient();
            ASSERT_TRUE (ip232Service->XstartService (&ip232Own));

            // The Cabrelon processor comes online: its check goes to a worker.
            auto cabrelonRecord = xprocessorRecord (korveltest::cabrelondsp::C_processorMac, "Hall DSP");
            auto cabrelonProxies = XCabrelonDeviceProxyManager::XgetInstance();
            cabrelonProxies->XDeviceInfoReceived (cabrelonRecord->XgetDeviceID(), cabrelonRecord.get(), true);
            ASSERT_NE (dynamic_cast<XCabrelonDSPDeviceProxy*> (cabrelonProxies->XgetCabrelonDeviceProxy ((int64) cabrelonRecord->XgetDeviceID())),
                       nullptr);

            // The Bellaforte processor is announced and comes online: its check goes to a worker.
            constexpr int64 C_bellaforteID = 0x1B2C3D4E70;
            XBellaforteDeviceID bellaforteRecord;
            bellaforteRecord.XsetDeviceID ((uint64) C_bellaforteID);
            bellaforteRecord.XsetDeviceName ("Rack");
            bellaforteRecord.XsetDeviceModelName ("BELLAFORTE_DSP");
            unsigned char address[4];
            XUtility::XconvertStringToIPAddress (bellaforteAddress, address);
            bellaforteRecord.XsetDeviceIP (address);
            auto bellaforteProxies = XBellaforteDeviceProxyManager::XgetInstance();
            bellaforteProxies->XstartService (KorvelDSPDeviceProxyBehaviourPartialRead);
            bellaforteProxies->XDeviceInfoReceived ((uint64) C_bellaforteID, &bellaforteRecord, false);
            bellaforteProxies->XupdateDeviceOnlineCount ((uint64) C_bellaforteID, 0);

            // The IP232 adapter is given a configuration: command 22 on a worker, which sends it
            // and pauses before the discovery that brings the adapter's new state.
            constexpr unsigned long long C_adapterID = 0x001122334470ull;
            XIP232DeviceID adapterRecord;
            const unsigned char mac[6] = { 0x00, 0x11, 0x22, 0x33, 0x44, 0x70 };
            adapterRecord.XsetDeviceMac (mac);
            adapterRecord.XsetDeviceID (C_adapterID);
            adapterRecord.XsetBaudRate (9600);
            korveltest::FakeIP232Adapter adapter (XIP232Service::C_settings.port, korveltest::ip232ReplyOf (adapterRecord));
            auto ip232Proxies = XIP232DeviceProxyManager::XgetInstance();
            ip232Proxies->XstartService();
            ip232Proxies->XcreateOfflineDeviceProxy (C_adapterID, &adapterRecord);
            {
                auto pin = ip232Proxies->XgetPinnedIP232DeviceProxy ((int64) C_adapterID);
                ASSERT_TRUE (pin);
                XIP232DeviceID::Ptr configuration (new XIP232DeviceID());
                configuration->XcopyFromIDObject (&adapterRecord, false);
                configuration->XsetBaudRate (19200);
                ASSERT_TRUE (pin->XprocessRemoteCommand (XProxyProcessingModeAsynchronous, (XProxyCommandType) 22,
                                                         { var (configuration.get()) }));
            }

            ASSERT_TRUE (GuiTestSupport::pumpUntil ([&]
            {
                return cabrelonHeld && bellaforteHeld && adapter.configurations().size() == 1;
            }, C_waitMs)) << cabrelonHeld << bellaforteHeld << adapter.configurations().size();
            ASSERT_GE (workerThreads(), 3);

            const auto end = korveltest::managerstop::timeEnd ([this] { root.reset(); });
            EXPECT_LT (end.ms, korveltest::managerstop::C_stopBoundMs) << end.log;
            EXPECT_EQ (end.leftAlive, 0) << end.log;
            // The pool's end has ended every worker's thread; the kernel may still list one that
            // is leaving for a moment.
            EXPECT_TRUE (GuiTestSupport::pumpUntil ([] { return workerThreads() == 0; }, 500)) << workerThreads();
        }

        // A Taldor processor's going-online check on a worker, held by the unit: in the reply
        // to its first read, or (silent) in the connect to a unit that never answers.
        void taldorEnds (bool silent)
        {
            constexpr double C_taldorEndBoundMs = 1000.0;
            XPalvet::C_settings.releaseProcessResources = true;

            WaitableEvent release (true);
            std::atomic<bool> held { false };
            auto settings = korveltest::FakeTaldorProcessor::processorSettings();
            settings.inPeerNamespace = false;
            settings.bindAddress = settings.ip = "127.0.0.1";
            settings.controlPort = settings.updatePort = settings.groupPort = settings.udpPort = 0;
            korveltest::FakeTaldorDevice processor (settings);
            ASSERT_TRUE (processor.isListening());
            processor.setResponder ([&] (const korveltest::TaldorFrame& request, std::string&)
            {
                if (request.command != "KeepAlive" && request.command != "DevInfo")
                {
                    held = true;
                    release.wait (C_waitMs);
                }
                return false;
            });
            const ScopeGuard letGo { [&] { release.signal(); } };
            korveltest::UnacceptingTcpUnit silentUnit;
            ASSERT_GT (silentUnit.port(), 0);

            ASSERT_NO_FATAL_FAILURE (startServices (xpanel ({}, xpage (0, "Home"))));

            constexpr int64 C_unitID = 0x001C2B3A4971;
            XTaldorDeviceID record;
            record.XsetDeviceID ((uint64) C_unitID);
            record.XsetDeviceName ("Rack");
            record.XsetDeviceModelName (settings.model);
            unsigned char address[4];
            XUtility::XconvertStringToIPAddress ("127.0.0.1", address);
            record.XsetDeviceIP (address);
            record.XsetControlPort ((unsigned int) (silent ? silentUnit.port() : processor.controlPort()));
            record.XsetUpdatePort ((unsigned int) (silent ? silentUnit.port() : processor.updatePort()));
            auto proxies = XTaldorDeviceProxyManager::XgetInstance();
            proxies->XcreateOfflineDeviceProxy ((uint64) C_unitID, &record);
            {
                auto pin = proxies->XgetPinnedTaldorDeviceProxy (C_unitID);
                ASSERT_TRUE (pin);
                ASSERT_NE (dynamic_cast<XTaldorDSPDeviceProxy*> (pin.get()), nullptr);
                ASSERT_TRUE (pin->XprocessRemoteCommand (XProxyProcessingModeAsynchronous, XProxyCommandDeviceOnline, {}));
            }

            ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return silent ? silentUnit.waitingConnects() > 0 : held.load(); }, C_waitMs));
            ASSERT_GE (workerThreads(), 1);

            const auto end = korveltest::managerstop::timeEnd ([this] { root.reset(); });
            EXPECT_LT (end.ms, C_taldorEndBoundMs) << end.log;
            EXPECT_EQ (end.leftAlive, 0) << end.log;
            EXPECT_TRUE (GuiTestSupport::pumpUntil ([] { return workerThreads() == 0; }, 500)) << workerThreads();
        }
    };

    TEST (XPalvetShutDown, TheEndStopsTheCommandsThatUnitsHoldMidWayAtOnce)
    {
        GTEST_FLAG_SET (death_test_style, "threadsafe");

        struct Row { const char* what; XHeldUnit unit; };
        const Row rows[] = {
            { "a Cabrelon, a Bellaforte and an IP232 unit", XHeldUnit::oneOfEachFamily },
            { "a Taldor processor that holds its reply", XHeldUnit::taldorHoldsItsReply },
            { "a Taldor unit that never answers a connect", XHeldUnit::silentTaldor },
        };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.what);
            EXPECT_EXIT ({
                const bool held = XHeldCommandsEnd (row.unit).run();
                std::fflush (nullptr);
                std::_Exit (held ? 0 : 1);
            }, ::testing::ExitedWithCode (0), "");
        }
    }

    // A service thread held past its wait is logged and left to end by itself, never killed:
    // the Taldor service thread is made to wait for the own identity's lock, which the message
    // thread holds through the shut-down (it may take it again there; the lock is recursive).
    // No other thread can hold it instead: the shut-down's last heartbeat takes it too.
    TEST_F (XPalvetServicesFixture, AServiceThreadThatOutlivesItsWaitIsLoggedAndLeftToEndByItself)
    {
#if defined (__SANITIZE_THREAD__)
        // Holding the identity's lock while the services stop takes their own locks after it,
        // the reverse of the services' order, which ThreadSanitizer reports as a possible
        // deadlock. Only this test takes that order, so it is not run there.
        GTEST_SKIP() << "holds the identity lock across the shut-down on purpose";
#endif
        ASSERT_TRUE (PeerNetwork::available());
        korveltest::FakeTaldorDevice taldor;
        ASSERT_TRUE (taldor.isListening());
        XPalvet::C_settings.serviceStopWaitMs = 300;
        startServices (xpanel ({}, xpage (0, "Home")));
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return heartbeatsAt (taldor) >= 1; }, C_waitMs));

        auto* service = XTaldorService::XgetInstance();
        Thread* const others[] = { XCabrelonService::XgetInstance(), X3rdPartyService::XgetInstance(), XGenericDSPService::XgetInstance() };
        korveltest::LogCapture log;
        {
            const ScopedLock identity (XSystemSetting::XgetSystemDeviceLock());
            // The next heartbeat pass stops at the lock: no heartbeat comes any more.
            GuiTestSupport::pumpMessages (2 * C_servicePassMs);
            const int held = heartbeatsAt (taldor);
            GuiTestSupport::pumpMessages (3 * C_servicePassMs);
            ASSERT_EQ (heartbeatsAt (taldor), held);

            root.reset();
            EXPECT_TRUE (log.contains ("XPalvet->~XPalvet: Taldor service thread did not stop; left running")) << log.text();
            EXPECT_TRUE (service->isThreadRunning()) << "not killed";
            for (auto* thread : others)
                EXPECT_FALSE (thread->isThreadRunning()) << thread->getThreadName();
        }
        EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return ! service->isThreadRunning(); }, C_waitMs));
    }
}

namespace
{
    constexpr unsigned int C_protocolID = 2500001;     // a custom generic protocol
    constexpr unsigned int C_driverID = 4500001;       // a custom Lua driver, installed with the panel
    constexpr unsigned int C_missingDriverID = 4500009;

    // A UDP port held by the test without address reuse, so that no server of the process can
    // bind it while it is held.
    class XHeldUdpPort
    {
    public:
        XHeldUdpPort()
        {
            fd = ::socket (AF_INET, SOCK_DGRAM, 0);
            sockaddr_in address {};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl (INADDR_ANY);
            socklen_t size = sizeof (address);
            if (fd >= 0 && ::bind (fd, reinterpret_cast<sockaddr*> (&address), size) == 0
                && ::getsockname (fd, reinterpret_cast<sockaddr*> (&address), &size) == 0)
                port = ntohs (address.sin_port);
        }

        ~XHeldUdpPort()    { release(); }

        void release()
        {
            if (fd >= 0)
                ::close (fd);
            fd = -1;
        }

        int port = 0;

    private:
        int fd = -1;
    };

    // A dial of the kind ("GENERIC" or "LUA_DRIVER"), the page's child of that order, bound to the
    // device at the address.
    String xboundControl (int order, const char* kind, const String& ip, unsigned int protocol)
    {
        return "<COMPONENT DEF_ID=\"112000\" COMP_ID=\"" + String (order + 1) + "\" NAME=\"Amp" + String (order)
             + "\" DISPLAY_ORDER=\"" + String (order) + "\" X=\"10\" Y=\"" + String (10 + order * 50)
             + "\" WIDTH=\"200\" HEIGHT=\"40\" " + kind + "=\"TRUE\"><GENERIC_CONTROL IP=\"" + ip + "\" PROTOCOL=\""
             + String (protocol) + "\"/></COMPONENT>";
    }

    // The library files the data folder holds: the custom protocol, over UDP with a server of its
    // own on the port, and the driver's cache file.
    void xwriteLibraryFiles (const File& folder, int serverPort)
    {
        folder.getChildFile ("ConfigXML").createDirectory();
        folder.getChildFile ("ConfigXML/CustomGenericProtocolConf.xml").replaceWithText (
            "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL><KORVEL_HEADER XML_TYPE=\"4\"/><LIBRARY>"
            "<DEFINITION ID=\"" + String (C_protocolID) + "\" NAME=\"AmpLink\" CUSTOM=\"TRUE\" TRANSPORT=\"1\" REMOTE_PORT=\"7001\""
            " NEED_UDP_SERVER=\"TRUE\" UDP_SERVER_PORT=\"" + String (serverPort) + "\"/></LIBRARY></KORVEL>");
        folder.getChildFile ("LuaDriverCache").createDirectory();
        folder.getChildFile ("LuaDriverCache/Lua_" + String (C_driverID) + ".xml").replaceWithText (
            "<?xml version=\"1.0\"?><KORVEL><KORVEL_HEADER XML_TYPE=\"15\" XML_LUA_VERSION=\"1.0.0\"/><LIBRARY><DRIVER_DEF>"
            "<DEFINITION ID=\"" + String (C_driverID) + "\" NAME=\"AmpDriver\" DESC=\"Amp driver\" MANUFACTURER=\"Lua Maker\""
            " CUSTOM=\"TRUE\" BOOT_ID=\"0x4001\" VERSION=\"1.0.0\" LUA_SCRIPT=\"\"/>"
            "</DRIVER_DEF><LUA_INTERFACE_DEF></LUA_INTERFACE_DEF></LIBRARY></KORVEL>");
    }

    // Each kind of registration that fails puts up one box: literal 232 and the error text of
    // that registration alone. A driver that is missing leaves its text empty, so the generic
    // protocol's text, written first, would show there again if the two shared one text.
    TEST_F (XPalvetFixture, EachKindOfRegistrationThatFailsShowsItsOwnErrorTextAndNoneShowsWhenAllRegister)
    {
        const ScopeGuard stopDevices { []
        {
            XLuaDeviceDriverManager::XgetInstance()->XclearAllLuaDeviceDriverProcessing();
            XGenericDSPService::XgetInstance()->XclearAllGenericProtocolProcessing();
            XDefinitionLibraryManager::XgetInstance()->XremoveLuaDeviceAndDriverID (C_driverID);
        } };

        struct Row { bool serverPortHeld; const char* luaIP; unsigned int driver; const char* luaText; };
        const Row rows[] = {
            { true, "stage-amp", C_driverID, "Device Driver already registered for IP address : stage-amp" },
            { true, "10.77.0.5", C_missingDriverID, "" },
            { false, "10.77.0.5", C_driverID, nullptr },
        };
        for (const auto& row : rows)
        {
            SCOPED_TRACE (String (row.luaIP) + " " + String (row.driver) + (row.serverPortHeld ? " held" : " free"));
            root.reset();
            boxes.texts.clear();
            XSystemSetting::XsingletonInitialization();

            XHeldUdpPort serverPort;
            ASSERT_GT (serverPort.port, 0);
            if (! row.serverPortHeld)
                serverPort.release();
            xwriteLibraryFiles (dataFolder(), serverPort.port);
            makeLoadedRoot (xpanel (" INSTALLED_DRIVERS=\"" + String (C_driverID) + "\"",
                                    xpage (0, "Amps", {}, xboundControl (0, "GENERIC", "10.77.0.2", C_protocolID)
                                                          + xboundControl (1, "LUA_DRIVER", row.luaIP, row.driver))));

            StringArray expected;
            if (row.serverPortHeld)
                expected.add (XLiteral::XgetString (232) + "\n\n" + XLiteral::XgetString (239) + "10.77.0.2:" + String (serverPort.port));
            if (row.luaText != nullptr)
                expected.add (XLiteral::XgetString (232) + "\n\n" + row.luaText);
            EXPECT_EQ (boxes.texts.joinIntoString ("|"), expected.joinIntoString ("|"));
            EXPECT_EQ (root->XgetNumberOfPages(), 1) << "the pages are shown all the same";
        }
    }

    // A panel whose generic-protocol devices are away loads without waiting for them: the service's
    // thread tries them, and the user is told of those it could not reach in one box afterwards,
    // with the error text of each. A reload meanwhile finds the service's thread running and keeps it.
    TEST_F (XPalvetFixture, APanelLoadLeavesItsUnreachableDevicesToTheServiceThreadAndShowsThemAfterwards)
    {
        ASSERT_TRUE (PeerNetwork::available());
        const auto savedGeneric = XGenericDSPService::C_settings;
        const ScopeGuard stopDevices { [savedGeneric]
        {
            XGenericDSPService::XgetInstance()->XclearAllGenericProtocolProcessing();
            XGenericDSPService::C_settings = savedGeneric;
        } };
        XGenericDSPService::C_settings.tcpClient.connectTimeoutMs = 1000;

        // Two units that nobody holds on the test subnet: each connect waits its whole time-out.
        const StringArray silentUnits { "10.77.0.5", "10.77.0.4" };
        auto folder = dataFolder();
        folder.getChildFile ("ConfigXML").createDirectory();
        folder.getChildFile ("ConfigXML/CustomGenericProtocolConf.xml").replaceWithText (
            "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL><KORVEL_HEADER XML_TYPE=\"4\"/><LIBRARY>"
            "<DEFINITION ID=\"" + String (C_protocolID) + "\" NAME=\"AmpLink\" CUSTOM=\"TRUE\" TRANSPORT=\"0\" REMOTE_PORT=\"7002\""
            " FRAME_TYPE=\"4\"/></LIBRARY></KORVEL>");
        const String panel = xpanel ({}, xpage (0, "Amps", {}, xboundControl (0, "GENERIC", silentUnits[0], C_protocolID)
                                                              + xboundControl (1, "GENERIC", silentUnits[1], C_protocolID)));

        korveltest::LogCapture log;
        makeLoadedRoot (panel);
        EXPECT_TRUE (boxes.texts.isEmpty()) << boxes.texts.joinIntoString ("|");
        EXPECT_FALSE (log.contains ("Error sending TCP Startup message"));
        EXPECT_TRUE (XGenericDSPService::XgetInstance()->isThreadRunning());

        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return ! boxes.texts.isEmpty(); }, 30000));
        StringArray failures;
        for (const auto& unit : silentUnits)
            failures.add ("Cannot connect to the device at " + unit + ":7002" + XLiteral::XgetString (238));
        EXPECT_EQ (boxes.texts, StringArray (XLiteral::XgetString (232) + "\n\n" + failures.joinIntoString ("\n")));

        // Reloaded twice while the units are tried again: each load returns at once, the thread
        // goes on, and only the last panel's results are shown.
        boxes.texts.clear();
        ASSERT_TRUE (root->XloadControlPanelFromConfig());
        EXPECT_TRUE (boxes.texts.isEmpty());
        EXPECT_TRUE (XGenericDSPService::XgetInstance()->isThreadRunning());
        ASSERT_TRUE (root->XloadControlPanelFromConfig());
        EXPECT_TRUE (XGenericDSPService::XgetInstance()->isThreadRunning());
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return ! boxes.texts.isEmpty(); }, 30000));
        EXPECT_EQ (boxes.texts, StringArray (XLiteral::XgetString (232) + "\n\n" + failures.joinIntoString ("\n")));
    }
}
