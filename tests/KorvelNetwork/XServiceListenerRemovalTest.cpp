/*
 * Builds one scenario for each listener removal under test and runs them all through two shared
 * checks. A scenario's constructor sets up its service and registers a listener that blocks in a
 * HeldCall, trigger() brings the call about, and remove() passes on the service's answer. rows()
 * joins each scenario to the name used in the log and to a setter for the wait. The settings are
 * static and several services are shared instances, so scenarios must not overlap, and those whose
 * constructors change settings put them back in their destructors.
 */
#include "CabrelonSideTestSupport.h"
#include "HeldCallTestSupport.h"
#include "ThirdPartyTestRecord.h"
#include "KorvelNetwork/KorvelIP232Protocol/XIP232ReplyMessage.h"
#include "KorvelNetwork/KorvelNetworkService/X3rdPartyService.h"
#include "KorvelNetwork/KorvelNetworkService/XBellaforteService.h"
#include "KorvelNetwork/KorvelNetworkService/XGenericDSPService.h"
#include "KorvelNetwork/KorvelNetworkService/XIP232Service.h"
#include "KorvelLuaDriver/XLuaDeviceDriverManager.h"
#include "KorvelID/XBellaforteDeviceID.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XIP232DeviceID.h"
#include "support/FakeGenericPeers.h"
#include "support/RunningGenericService.h"
#include "support/TestWaits.h"

using namespace korveltest;
using namespace korveltest::heldcall;

// Every service's removal of a listener, while a call of that listener runs on another thread:
// the call is made by what the service receives over its real sockets (a datagram, a frame on a
// connection, a reply, a connection), held inside the listener, and the removal runs on a thread
// of its own. The removal returns only once the call has ended, within the service's wait; a
// call held past that wait leaves the removal with an error line, the call still running and
// its listener (the test's, alive to the end) untouched.
namespace
{
    //==============================================================================
    // Taldor: one device on free ports of the tests' namespace at 127.0.0.1.

    struct TaldorDeviceListener : public taldordevice::RecordingDeviceListener
    {
        // Keeps a reference and no copy, so the HeldCall must outlive the listener and the call
        // that is blocked in it.
        explicit TaldorDeviceListener (HeldCall& callToHold) : held (callToHold) {}
        void XDeviceHeartBeatReceived (unsigned long long, unsigned int, bool&, bool&, bool&) override   { held.hold(); }
        HeldCall& held;
    };

    // Only the value call blocks. The subscription call returns at once and leaves the list as it
    // was given, so it cannot use up the hold before the value arrives.
    struct TaldorValueListener : public XTaldorDSPServiceListener
    {
        explicit TaldorValueListener (HeldCall& callToHold) : held (callToHold) {}
        void XDSPTaldorDataUpdated (long long, int64, const String&) override   { held.hold(); }
        void XObtainStartupSubscriptionList (long long, StringArray&) override {}
        HeldCall& held;
    };

    struct TaldorCommandListener : public taldordevice::RecordingControlListener
    {
        explicit TaldorCommandListener (HeldCall& callToHold) : held (callToHold) {}
        void XUpdateTCPConnectionDetected (int) override   { held.hold(); }
        HeldCall& held;
    };

    // The destructor takes the listener out itself, so this also happens when remove() was never
    // called. It has to be done in the destructor's body: the listener is destroyed before the
    // service in taldor, which would otherwise be left with a pointer to a listener that is gone.
    struct TaldorHeartbeat : public Scenario
    {
        explicit TaldorHeartbeat (HeldCall& held) : listener (held)   { service().XaddDeviceServiceListener (&listener); }
        ~TaldorHeartbeat() override                                    { service().XremoveDeviceServiceListener (&listener); }
        bool trigger() override     { return taldor.sendHeartbeat(); }
        bool remove() override      { return service().XremoveDeviceServiceListener (&listener); }
        XTaldorService& service()   { return taldor.running.service; }

        RunningTaldorService taldor;
        TaldorDeviceListener listener;
    };

    // A value the device pushes on the update connection the service opened to it.
    struct TaldorPushedValue : public Scenario
    {
        explicit TaldorPushedValue (HeldCall& held) : listener (held)   { service().XaddDSPServiceListener (&listener); }
        ~TaldorPushedValue() override                                    { service().XremoveDSPServiceListener (&listener); }

        bool trigger() override
        {
            auto& device = taldor.device;
            service().xcheckAndCreateUpdateTCPConnection (RunningTaldorService::C_deviceID, "127.0.0.1", device.updatePort());
            // The order matters: the push goes to the connections that are open at that moment, so
            // the device must first count the one the service was asked to make. The frame carries
            // -6 for /DSP/1/Gain, and a result of 1 says that it went out on that one connection.
            return taldor.running.started && device.isListening()
                && waitUntil ([&] { return device.openUpdateConnections() == 1; }, C_stepMs)
                && device.pushToUpdateConnections (TaldorWire::frame ("Update", { { "/DSP/1/Gain", "-6" } })) == 1;
        }

        bool remove() override      { return service().XremoveDSPServiceListener (&listener); }
        XTaldorService& service()   { return taldor.running.service; }

        RunningTaldorService taldor;
        TaldorValueListener listener;
    };

    // A peer that opens an update connection to this program.
    struct TaldorUpdateConnection : public Scenario
    {
        explicit TaldorUpdateConnection (HeldCall& held) : listener (held)   { service().XaddControlCommandListener (&listener); }
        ~TaldorUpdateConnection() override                                    { service().XremoveControlCommandListener (&listener); }

        bool trigger() override
        {
            // Connecting is the whole trigger, no bytes are sent. The client is kept in a member
            // so that the connection stays open after trigger() has returned, while the listener's
            // call is still held.
            peer = std::make_unique<FakeTcpClient> ("127.0.0.1", taldor.running.updatePort());
            return taldor.running.started && peer->isConnected();
        }

        bool remove() override      { return service().XremoveControlCommandListener (&listener); }
        XTaldorService& service()   { return taldor.running.service; }

        RunningTaldorService taldor;
        TaldorCommandListener listener;
        // Declared last and so destroyed first: the peer hangs up while the service still exists.
        std::unique_ptr<FakeTcpClient> peer;
    };

    //==============================================================================
    // Cabrelon: frames of one device sent from 127.0.0.1 to the service's free ports.
    const CabrelonMac C_cabrelonMac { 0x00, 0x1C, 0x2B, 0x10, 0x20, 0x30 };
    const CabrelonMac C_broadcastMac { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };

    // Overrides just the heartbeat; the other device calls go to the recording base and do not
    // block.
    struct CabrelonDeviceListener : public cabrelonside::RecordingDeviceListener
    {
        explicit CabrelonDeviceListener (HeldCall& callToHold) : held (callToHold) {}
        void XDeviceHeartBeatReceived (unsigned long long, unsigned short) override   { held.hold(); }
        HeldCall& held;
    };

    // Ignores the parameters it is handed: the checks need a call in progress, whatever value it
    // carries.
    struct CabrelonValueListener : public cabrelonside::RecordingDSPListener
    {
        explicit CabrelonValueListener (HeldCall& callToHold) : held (callToHold) {}
        void XDSPCabrelonDataUpdated (unsigned long long, XDSPKorvelParameterID*, int) override   { held.hold(); }
        HeldCall& held;
    };

    struct CabrelonHeartbeat : public Scenario
    {
        explicit CabrelonHeartbeat (HeldCall& held) : listener (held)   { running.service.XaddDeviceServiceListener (&listener); }
        ~CabrelonHeartbeat() override                                    { running.service.XremoveDeviceServiceListener (&listener); }

        bool trigger() override
        {
            const auto frame = cabrelonFrame ({ 2, C_cabrelonMac, C_broadcastMac, 1, 0 }, cabrelonCpuPayload (0x8000, 0, 4));
            // The port is read from the static settings at the send, when the running service has
            // long been set up. If the service did not start, nothing is sent and the trigger
            // reports failure.
            return running.started && sender.send ("127.0.0.1", XCabrelonService::C_settings.udpPort, frame);
        }

        bool remove() override      { return running.service.XremoveDeviceServiceListener (&listener); }

        cabrelonside::RunningCabrelonService running { {} };
        CabrelonDeviceListener listener;
        FakeUdpSender sender;
    };

    // A value broadcast of a device the service is interested in.
    struct CabrelonValueBroadcast : public Scenario
    {
        explicit CabrelonValueBroadcast (HeldCall& held) : listener (held)
        {
            running.service.XaddDSPServiceListener (&listener);
            // The id is made from the same hardware address that the value frame carries, so the
            // interest and the frame name one device.
            running.service.XaddInterestedDSPBroadcastDeviceID ((long long) cabrelonside::idOf (C_cabrelonMac));
        }

        ~CabrelonValueBroadcast() override
        {
            // Undone in reverse order and with the id computed the same way, so that the interest
            // taken out is the one that was added.
            running.service.XremoveInterestedDSPBroadcastDeviceID ((long long) cabrelonside::idOf (C_cabrelonMac));
            running.service.XremoveDSPServiceListener (&listener);
        }

        bool trigger() override
        {
            // Values go to the broadcast port, not to the port that the heartbeat scenario uses.
            return running.started
                && sender.send ("127.0.0.1", XCabrelonService::C_settings.dspBroadcastPort, cabrelonGainValueFrame (C_cabrelonMac, 7, 9));
        }

        bool remove() override      { return running.service.XremoveDSPServiceListener (&listener); }

        cabrelonside::RunningCabrelonService running { {} };
        CabrelonValueListener listener;
        FakeUdpSender sender;
    };

    //==============================================================================
    // IP232: an adapter's reply datagram on the service's port.
    struct IP232Listener : public XIP232DeviceServiceListener
    {
        explicit IP232Listener (HeldCall& callToHold) : held (callToHold) {}
        void XIP232DeviceInfoReceived (unsigned long long, XIP232DeviceID*, bool) override   { held.hold(); }
        HeldCall& held;
    };

    struct IP232Reply : public Scenario
    {
        // The settings are copied by the first member, before the body changes the port. The port
        // must be set before the service starts, and the listener is in place by then too, so that
        // no reply can come in ahead of it.
        explicit IP232Reply (HeldCall& held) : saved (XIP232Service::C_settings), listener (held)
        {
            XIP232Service::C_settings.port = pickFreeUdpPort();
            service->XaddDeviceServiceListener (&listener);
            service->XstartClient();
            started = service->XstartService (&own);
        }

        ~IP232Reply() override
        {
            // Service and client stop before the listener is taken out. The settings go back last,
            // so the whole stop runs with the port that the start used.
            service->XstopService();
            service->XstopClient();
            service->XremoveDeviceServiceListener (&listener);
            XIP232Service::C_settings = saved;
        }

        bool trigger() override
        {
            // Makes the reply with the program's own message class instead of fixed bytes, so the
            // datagram follows that class if its layout changes. The adapter gets a hardware
            // address of its own, apart from the id the service was started with.
            XIP232DeviceID::Ptr adapter (new XIP232DeviceID());
            unsigned char mac[6] = { 0x00, 0x11, 0x22, 0x33, 0x44, 0x55 };
            adapter->XsetDeviceMac (mac);
            // Full size from the start: the message is given the raw pointer once and XloadMessage
            // writes through it later, so growing the vector in between would leave the message
            // with freed memory.
            std::vector<unsigned char> bytes (XIP232ReplyMessage::C_size);
            unsigned short offset = 0;
            XIP232ReplyMessage reply;
            reply.XinitializeMessage (&offset, bytes.data(), (unsigned int) bytes.size());
            reply.XloadMessage (adapter.get());
            return started && sender.send ("127.0.0.1", XIP232Service::C_settings.port, bytes.data(), bytes.size());
        }

        bool remove() override      { return service->XremoveDeviceServiceListener (&listener); }

        XIP232ServiceSettings saved;
        XIP232Service* service = XIP232Service::XgetInstance();
        IP232Listener listener;
        XIP232DeviceID own;
        FakeUdpSender sender;
        // Stays false until the constructor's body has the answer of XstartService; trigger()
        // sends nothing while it is false.
        bool started = false;
    };

    //==============================================================================
    // Bellaforte: a processor's service announcement, told to the listeners on the message thread.
    struct BellaforteListener : public XBellaforteDeviceServiceListener
    {
        // Only this call blocks, the other four return at once. Since it is made on the message
        // thread, holding it holds that thread as well, and nothing else queued there runs until
        // the call is let go.
        explicit BellaforteListener (HeldCall& callToHold) : held (callToHold) {}
        void XDeviceHeartBeatReceived (unsigned long long, bool&) override   { held.hold(); }
        void XNewDeviceHeartBeatReceived (unsigned long long, const String&, const String&, const String&, const String&, bool) override {}
        void XupdateDeviceOnlineCount (unsigned long long, unsigned int) override {}
        void XDeviceInfoReceived (unsigned long long, XBellaforteDeviceID*, bool) override {}
        HeldCall& held;
    };

    struct BellaforteAnnouncement : public Scenario
    {
        // Copies the settings, then sets a free discovery port before the start, so the service
        // listens where this scenario's announcer will send and not on a port another program may
        // use.
        explicit BellaforteAnnouncement (HeldCall& held) : saved (XBellaforteService::C_settings), listener (held)
        {
            XBellaforteService::C_settings.discoveryPort = pickFreeUdpPort();
            service->XaddDeviceServiceListener (&listener);
            started = service->XstartService (&own, false);
        }

        ~BellaforteAnnouncement() override
        {
            // The announcer goes first, so no further announcement arrives while the service stops
            // and the listener is taken out.
            announcer.reset();
            service->XstopService();
            service->XremoveDeviceServiceListener (&listener);
            XBellaforteService::C_settings = saved;
        }

        bool trigger() override
        {
            // Made here and not in the constructor, so that no announcement can start the held
            // call before the trigger. As a member it goes on existing after trigger() has
            // returned.
            announcer = std::make_unique<FakeServiceAnnouncer> ("_http._tcp.", "BELLAFORTE_DSP-00:1B:2C:3D:4E:5F", "127.0.0.2",
                                                                XBellaforteService::C_settings.discoveryPort);
            return started;
        }

        bool remove() override      { return service->XremoveDeviceServiceListener (&listener); }

        XBellaforteServiceSettings saved;
        XBellaforteService* service = XBellaforteService::XgetInstance();
        BellaforteListener listener;
        XBellaforteDeviceID own;
        std::unique_ptr<FakeServiceAnnouncer> announcer;
        bool started = false;
    };

    //==============================================================================
    // Another maker's device: the reply to a value read, told on the reading thread.
    struct ThirdPartyListener : public X3rdPartyDSPServiceListener
    {
        explicit ThirdPartyListener (HeldCall& callToHold) : held (callToHold) {}
        void XDSP3rdPartyDataUpdated (XDSP3rdPartyParameterID*, MemoryBlock&) override   { held.hold(); }
        HeldCall& held;
    };

    struct ThirdPartyRead : public Scenario
    {
        // The device answers just the exact chunk "GET\r", with "VAL 0123\r"; other input gets an
        // empty answer. fillTextRecord comes last in the body because it takes the device's
        // details into the address that trigger() reads from.
        explicit ThirdPartyRead (HeldCall& held)
            : saved (X3rdPartyService::C_settings),
              device ([] (const std::string& chunk) -> FakeThirdPartyDevice::Answer { return { chunk == "GET\r" ? "VAL 0123\r" : "", false }; }),
              listener (held)
        {
            // Set before the client and the service start. The old value comes back with the saved
            // settings in the destructor.
            X3rdPartyService::C_settings.replyBudgetMs = C_stepMs;
            service->XstartClient();
            service->XstartService();
            service->XaddDSPServiceListener (&listener);
            thirdpartytest::fillTextRecord (address, device);
        }

        ~ThirdPartyRead() override
        {
            // The listener is taken out first here, while the service still runs; only then do the
            // service and its client stop.
            service->XremoveDSPServiceListener (&listener);
            service->XstopService();
            service->XstopClient();
            X3rdPartyService::C_settings = saved;
        }

        bool trigger() override
        {
            MemoryBlock request;
            address.XprepareReadString (request);
            int value = 0;
            // The reply is told on the thread that reads, which here is the one running trigger(),
            // so a held call keeps trigger() from returning. The value read is not looked at.
            return device.isListening() && service->XsendDSPReadCommand (&address, request, value);
        }

        bool remove() override      { return service->XremoveDSPServiceListener (&listener); }

        X3rdPartyServiceSettings saved;
        X3rdPartyService* service = X3rdPartyService::XgetInstance();
        FakeThirdPartyDevice device;
        ThirdPartyListener listener;
        XDSP3rdPartyParameterID address;
    };

    //==============================================================================
    // Generic-protocol devices: a Qelt value message from a device in the peer namespace, handed
    // over on the reader thread of its TCP connection. Lua drivers report through an engine of
    // their own; the value is handed over on the engine's thread.
    struct GenericListener : public XGenericDSPServiceListener
    {
        explicit GenericListener (HeldCall& callToHold) : held (callToHold) {}
        void XDSPGenericDataUpdated (XDSPGenericParameterID*, var&, bool) override   { held.hold(); }
        HeldCall& held;
    };

    struct GenericValue : public Scenario
    {
        // The listener is added before the device is registered, since registering can open the
        // connection on which values come in. If the device does not listen, the registration is
        // skipped and trigger() reports failure.
        explicit GenericValue (HeldCall& held) : listener (held)
        {
            running.service.XaddDSPServiceListener (&listener);
            String message;
            registered = device.isListening()
                         && running.service.XregisterGenericProtocolProcessing (PeerNetwork::C_peerAddress, description.get(),
                                                                                nullptr, message);
        }

        ~GenericValue() override    { running.service.XremoveDSPServiceListener (&listener); }

        bool trigger() override
        {
            // A push needs a connection to go out on, and the service opens it in its own time
            // after the registration, so the trigger waits for the device to see one.
            if (! registered || ! device.waitForConnections (1, C_faultWaitMs))
                return false;

            device.push ({ { hexBytes ("01 00 00 10 25 1F 02") } });
            return true;
        }

        bool remove() override      { return running.service.XremoveDSPServiceListener (&listener); }

        FakeGenericTcpDevice device;
        // Uses device.port(), so the device must stay declared above it: members are built in
        // declaration order.
        TestProtocolDescription description
            = readGenericProtocol ("<DEFINITION TRANSPORT=\"0\" FRAME_TYPE=\"4\" TCP_KEEP=\"TRUE\" QELT_SPECIAL_HANDLE=\"TRUE\" REMOTE_PORT=\""
                                   + String (device.port()) + "\"/>");
        // Declared after the description and the device, and so destroyed before them: the service
        // was given a bare pointer to the description and must not outlive it.
        RunningGenericService running;
        GenericListener listener;
        bool registered = false;
    };

    // Blocks in the update call alone; the state and console calls do nothing and leave their
    // arguments unchanged.
    struct LuaListener : public XLuaDeviceDriverListener
    {
        explicit LuaListener (HeldCall& callToHold) : held (callToHold) {}
        void XLuaDeviceDriverDataUpdated (XDSPGenericParameterID*, var&, bool) override   { held.hold(); }
        void XLuaDeviceDriverDataGetState (XDSPGenericParameterID*, var&) override {}
        void XLuaDeviceDriverConsoleLogUpdated (String&) override {}
        HeldCall& held;
    };

    struct LuaValue : public Scenario
    {
        explicit LuaValue (HeldCall& held) : listener (held)   { manager->XaddDataUpdatedListener (&listener); }
        ~LuaValue() override
        {
            // Comes before the reset of the wait, so this removal still runs with the wait that
            // the row has set.
            manager->XremoveDataUpdatedListener (&listener);
            // The wait is a static of the manager and would carry over into later tests. No
            // earlier value is saved here: it becomes 10000 ms whatever it was before.
            XLuaDeviceDriverManager::C_listenerRemoveWaitMs = 10000;
        }

        bool trigger() override
        {
            XDSPGenericParameterID address;
            var value (3);
            // Stands in for the engine by calling the manager's own entry, so this row needs no
            // socket, device or script. The result is always true, because there is no start that
            // could fail.
            manager->XLuaDeviceDriverDataUpdated (&address, value, false);
            return true;
        }

        bool remove() override      { return manager->XremoveDataUpdatedListener (&listener); }

        // A bare pointer to the shared manager: the scenario does not own it and relies on the
        // instance living on elsewhere.
        XLuaDeviceDriverManager* manager = XLuaDeviceDriverManager::XgetInstance().get();
        LuaListener listener;
    };

    // Made once, at the first call, and kept to the program's end, so the reference stays valid.
    // The setters write static settings, and rows of one service write the same field: the three
    // Taldor rows all set one wait. A removal added to a service needs a row here, or neither test
    // covers it.
    const std::vector<Row>& rows()
    {
        static const std::vector<Row> all {
            { "XTaldorService::XremoveDeviceServiceListener", [] (int ms) { XTaldorService::C_settings.listenerRemoveWaitMs = ms; }, maker<TaldorHeartbeat>() },
            { "XTaldorService::XremoveDSPServiceListener", [] (int ms) { XTaldorService::C_settings.listenerRemoveWaitMs = ms; }, maker<TaldorPushedValue>() },
            { "XTaldorService::XremoveControlCommandListener", [] (int ms) { XTaldorService::C_settings.listenerRemoveWaitMs = ms; }, maker<TaldorUpdateConnection>() },
            { "XCabrelonService::XremoveDeviceServiceListener", [] (int ms) { XCabrelonService::C_settings.listenerRemoveWaitMs = ms; }, maker<CabrelonHeartbeat>() },
            { "XCabrelonService::XremoveDSPServiceListener", [] (int ms) { XCabrelonService::C_settings.listenerRemoveWaitMs = ms; }, maker<CabrelonValueBroadcast>() },
            { "XIP232Service::XremoveDeviceServiceListener", [] (int ms) { XIP232Service::C_settings.listenerRemoveWaitMs = ms; }, maker<IP232Reply>() },
            { "XBellaforteService::XremoveDeviceServiceListener", [] (int ms) { XBellaforteService::C_settings.listenerRemoveWaitMs = ms; }, maker<BellaforteAnnouncement>() },
            { "X3rdPartyService::XremoveDSPServiceListener", [] (int ms) { X3rdPartyService::C_settings.listenerRemoveWaitMs = ms; }, maker<ThirdPartyRead>() },
            { "XGenericDSPService::XremoveDSPServiceListener", [] (int ms) { XGenericDSPService::C_settings.listenerRemoveWaitMs = ms; }, maker<GenericValue>() },
            { "XLuaDeviceDriverManager::XremoveDataUpdatedListener", [] (int ms) { XLuaDeviceDriverManager::C_listenerRemoveWaitMs = ms; }, maker<LuaValue>() },
        };
        return all;
    }

    // The row's name is the start of the logged line, so it must match the service's text to the
    // letter. The Lua row, for one, gives "XLuaDeviceDriverManager::XremoveDataUpdatedListener: A
    // call of the listener did not end in time."
    std::string giveUpLine (const Row& row)   { return std::string (row.name) + ": A call of the listener did not end in time."; }
}

TEST (XServiceListenerRemoval, RemovalReturnsOnlyOnceTheListenersCallInProgressEnded)
{
    // Passes giveUpLine itself and not a finished text, because the line differs from row to row.
    expectRemovalsWaitForTheCall (rows(), giveUpLine);
}

TEST (XServiceListenerRemoval, RemovalWaitsNoLongerThanTheServiceSaysAndLogsTheCallStillRunning)
{
    // Runs the same scenarios as the test above, this time with calls that outlast the wait set
    // through each row's setter.
    expectRemovalsGiveUpAfterTheirWait (rows(), giveUpLine);
}
