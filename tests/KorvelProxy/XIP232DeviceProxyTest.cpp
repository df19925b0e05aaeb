/*
 * Drives the IP232 device proxy and its manager against a fake adapter on a local UDP port.
 * Discovery replies travel from the adapter through the service to the manager, which makes or
 * updates a proxy; a configuration travels the other way, from command 22 on a proxy to the
 * adapter. The manager, the service and its settings are shared by the whole process, so the two
 * scope types set them up and put them back around a test. Where a test uses both, the service is
 * declared first, so the manager is cleared while the service still runs.
 */
#include "DeviceProxyTestSupport.h"
#include "KorvelNetwork/IP232SideTestSupport.h"
#include "CabrelonDeviceManagerTestSupport.h"
#include "KorvelProxy/KorvelDeviceProxy/XIP232DeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XIP232DeviceProxyManager.h"
#include "KorvelProxy/XProxyListener.h"
#include "KorvelNetwork/KorvelNetworkService/XIP232Service.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelID/XIP232DeviceID.h"
#include "KorvelNetwork/KorvelIP232Protocol/XIP232ConfigMessage.h"
#include "KorvelUtility/XUtility.h"
#include "ManagerStopTestSupport.h"
#include "KorvelProxy/XProxyProcessorPool.h"
#include "support/TestWaits.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>

using namespace korveltest;

namespace
{
    // The same six bytes as the MAC in adapterRecord, read as one number with the first byte
    // highest. It fits a positive int64, so the casts in the lookups keep its value.
    constexpr unsigned long long C_adapterID = 0x001122334455ull;

    // Serves both as what the fake adapter reports and as a configuration to send. The baud rate
    // is the parameter because the tests tell one record from another by it.
    XIP232DeviceID::Ptr adapterRecord (unsigned int baud = 9600)
    {
        XIP232DeviceID::Ptr record (new XIP232DeviceID());
        const unsigned char mac[6] = { 0x00, 0x11, 0x22, 0x33, 0x44, 0x55 };
        record->XsetDeviceMac (mac);
        record->XsetDeviceID (C_adapterID);
        unsigned char bytes[4];
        // One buffer serves both addresses, so the target's bytes are handed over before the
        // second conversion overwrites them.
        XUtility::XconvertStringToIPAddress ("10.0.0.5", bytes);
        record->XsetTargetIP (bytes);
        record->XsetTargetPort (4001);
        XUtility::XconvertStringToIPAddress ("192.168.1.20", bytes);
        record->XsetDeviceIP (bytes);
        record->XsetDevicePort (5000);
        record->XsetMode (1);
        record->XsetBaudRate (baud);
        record->XsetVersionStatus (0x12);
        return record;
    }

    // The manager of one test, made fresh with both listeners; cleared afterwards.
    struct ManagerScope
    {
        ManagerScope()
        {
            // Clearing before fetching drops whatever an earlier test left, so proxy counts and
            // events start from zero.
            XIP232DeviceProxyManager::XclearInstance();
            manager = XIP232DeviceProxyManager::XgetInstance().get();
            manager->XaddIP232ProxyAddedListener (&events);
            manager->XaddIP232ProxyRemovedListener (&events);
        }

        // The body runs before the members are destroyed, so the manager is gone before the
        // listener it was given the address of.
        ~ManagerScope()   { XIP232DeviceProxyManager::XclearInstance(); }

        XIP232DeviceProxyManager* manager = nullptr;
        cabrelonmanager::RecordingProxyListener events;
    };

    // The IP232 service on a port of the test's own with its client; stopped afterwards.
    struct RunningIP232Service
    {
        // The settings are copied before the body changes the port, so the destructor can put back
        // what was there.
        RunningIP232Service() : saved (XIP232Service::C_settings)
        {
            XIP232Service::C_settings.port = pickFreeUdpPort();
            service = XIP232Service::XgetInstance();
            service->XstartClient();
            // A fatal assertion returns from its function, which a constructor does not allow,
            // hence EXPECT here.
            EXPECT_TRUE (service->XstartService (&ownDevice));
        }

        ~RunningIP232Service()
        {
            // The order matters: the service thread gets up to 3000 ms to end before the client
            // stops and the settings go back, and ownDevice, whose address the service was given,
            // is destroyed only after this body.
            service->XstopService();
            EXPECT_TRUE (XNetworkIO::XstopThread (service, 3000));
            service->XstopClient();
            XIP232Service::C_settings = saved;
        }

        int port() const   { return XIP232Service::C_settings.port; }

        XIP232ServiceSettings saved;
        XIP232Service* service = nullptr;
        XIP232DeviceID ownDevice;
    };
}

TEST (XIP232DeviceProxy, Command22SendsTheGivenConfigurationToTheAdapterFromAWorker)
{
    RunningIP232Service running;
    FakeIP232Adapter adapter (running.port(), korveltest::ip232ReplyOf (*adapterRecord()));
    const auto own = adapterRecord();
    XIP232DeviceProxy proxy (own.get());

    // The new configuration, not the proxy's record, goes out.
    auto configuration = adapterRecord (19200);
    // Differs from the 4001 of the proxy's own record, so the port in the datagram shows which of
    // the two was sent.
    configuration->XsetTargetPort (4100);
    // In asynchronous mode true means only that the command was taken; the sending is seen at the
    // adapter.
    ASSERT_TRUE (proxy.XprocessRemoteCommand (XProxyProcessingModeAsynchronous, (XProxyCommandType) 22,
                                              { var (configuration.get()) }));
    ASSERT_TRUE (waitUntil ([&] { return adapter.configurations().size() == 1; }, C_faultWaitMs));
    const auto sent = adapter.configurations()[0];
    // The explicit length is needed because the first byte is zero: built from a plain C string,
    // the expected value would be empty.
    EXPECT_EQ (sent.substr (0, 6), std::string ("\x00\x11\x22\x33\x44\x55", 6));
    // 4100 is 0x1004, so byte 16 holds 0x04 and byte 17 holds 0x10: 4 + 16 * 256 = 4100. The casts
    // keep a byte of 0x80 or more from turning negative where char is signed.
    EXPECT_EQ ((unsigned char) sent[16] | ((unsigned char) sent[17] << 8), 4100) << "target port, low byte first";
    EXPECT_TRUE (waitUntil ([&] { return proxy.XgetPinCount() == 0; }, C_faultWaitMs)) << "pinned while the worker ran it";
    // Sending a configuration leaves the proxy's own record as it was, at 9600 and not 19200.
    EXPECT_EQ (proxy.XgetDeviceBaudRate(), 9600u);

    // Without an adapter record nothing is sent.
    XIP232DeviceID::Ptr none;
    // Synchronous mode makes the return value the result of the command itself. A null object and
    // a value that is no object both have to fail.
    EXPECT_FALSE (proxy.XprocessRemoteCommand (XProxyProcessingModeSynchronous, (XProxyCommandType) 22, { var (none.get()) }));
    EXPECT_FALSE (proxy.XprocessRemoteCommand (XProxyProcessingModeSynchronous, (XProxyCommandType) 22, { var ("text") }));
    // A datagram sent by mistake would need a moment to arrive; without the pause the count could
    // be read too early and still be 1.
    Thread::sleep (100);
    EXPECT_EQ (adapter.configurations().size(), 1u);
}

TEST (XIP232DeviceProxy, WithoutARecordItAnswersTheAdapterDefaults)
{
    // A null record is an accepted state of a proxy: the getters answer fixed values instead of
    // reading through the pointer.
    XIP232DeviceProxy proxy (nullptr);
    EXPECT_EQ (proxy.XgetDeviceBaudRate(), 600u);
    EXPECT_EQ (proxy.XgetDeviceOperatingMode(), 1);
    EXPECT_EQ (proxy.XgetDeviceCommParam(), 3);
    EXPECT_EQ (proxy.XgetDevicePort(), 0);
    EXPECT_EQ (proxy.XgetDeviceTargetPort(), 0);
    EXPECT_EQ (proxy.XgetDeviceTargetIPString(), "0.0.0.0");
    EXPECT_EQ (proxy.XgetDeviceImageName(), "device_ip232_png");
}

TEST (XIP232DeviceProxyManager, AnAdaptersReportsMakeOneProxyOnlineAndKeepItsRecordCurrent)
{
    ScopedOfflineTolerance tolerance (3);
    RunningIP232Service running;
    ManagerScope scope;
    scope.manager->XstartService();

    {
        // The block ends this adapter before the next one opens on the same port; otherwise two
        // adapters could answer the second discovery with different baud rates.
        FakeIP232Adapter adapter (running.port(), korveltest::ip232ReplyOf (*adapterRecord (9600)));
        running.service->xsendDiscoveryMessage();
        ASSERT_TRUE (pumpUntil ([&] { return scope.events.events().size() == 1; }, C_faultWaitMs));
    }

    auto* proxy = scope.manager->XgetIP232DeviceProxy ((int64) C_adapterID);
    ASSERT_NE (proxy, nullptr);
    EXPECT_EQ (scope.events.events(), (std::vector<std::string> { "added " + std::to_string (C_adapterID) }));
    EXPECT_TRUE (proxy->XgetProxyOnlineStatus());
    EXPECT_EQ (proxy->XisDeviceReady(), KorvelDeviceReadyStatusReady);
    EXPECT_EQ (proxy->XgetDeviceTargetIPString(), "10.0.0.5");
    EXPECT_EQ (proxy->XgetIP232VersionStatus(), 0x12);
    // The countdown starts at the tolerance set above plus 10, here 13.
    EXPECT_EQ (proxy->XgetOnlineCountdown(), 3 + 10);

    // A second report: the same proxy, the new settings, the countdown restarted.
    tick (*proxy, 5);
    {
        FakeIP232Adapter adapter (running.port(), korveltest::ip232ReplyOf (*adapterRecord (38400)));
        running.service->xsendDiscoveryMessage();
        ASSERT_TRUE (pumpUntil ([&] { return proxy->XgetDeviceBaudRate() == 38400u; }, C_faultWaitMs));
    }

    // The record is replaced inside the existing proxy, so pointers to it held elsewhere stay good
    // after a new report.
    EXPECT_EQ (scope.manager->XgetIP232DeviceProxy ((int64) C_adapterID), proxy);
    EXPECT_EQ (scope.manager->XgetNumberOfProxies(), 1);
    // Without a restart the five ticks would have left the countdown below 13.
    EXPECT_EQ (proxy->XgetOnlineCountdown(), 13);
    EXPECT_EQ (scope.events.events().size(), 1u);
    EXPECT_EQ (scope.manager->XgetIP232DeviceIDObj ((int64) C_adapterID)->XgetDeviceID(), C_adapterID);
    scope.manager->XstopService();
}

TEST (XIP232DeviceProxyManager, StoredAdaptersAreOfflineAndOnlyOfflineOnesAreRemoved)
{
    ManagerScope scope;
    LogCapture log;
    ScopedLogLevel warnings (XLogLevelWarning);
    auto record = adapterRecord();

    // A report without a record makes no proxy, even when it says the device is online.
    scope.manager->XIP232DeviceInfoReceived (C_adapterID, nullptr, true);
    EXPECT_EQ (scope.manager->XgetNumberOfProxies(), 0);

    scope.manager->XcreateOfflineDeviceProxy (C_adapterID, record.get());
    auto* proxy = scope.manager->XgetIP232DeviceProxy ((int64) C_adapterID);
    ASSERT_NE (proxy, nullptr);
    EXPECT_FALSE (proxy->XgetProxyOnlineStatus());
    EXPECT_EQ (proxy->XisDeviceReady(), KorvelDeviceReadyStatusNotSet);
    EXPECT_EQ (scope.events.events(), (std::vector<std::string> { "added " + std::to_string (C_adapterID) }));

    // A negative device ID is never filed.
    scope.manager->XIP232DeviceInfoReceived ((unsigned long long) -5, record.get(), true);
    EXPECT_EQ (scope.manager->XgetNumberOfProxies(), 1);

    // A report for a device already filed turns its offline proxy online, and from then on removal
    // is refused.
    scope.manager->XIP232DeviceInfoReceived (C_adapterID, record.get(), true);
    EXPECT_FALSE (scope.manager->XremoveOfflineProxy (C_adapterID));
    EXPECT_TRUE (log.contains ("XIP232DeviceProxyManager::XremoveOfflineProxy: Device is ONLINE! Device ID:" + std::to_string (C_adapterID)));
    // An unknown ID gives the same false as an online device; only the logged message tells the
    // two apart.
    EXPECT_FALSE (scope.manager->XremoveOfflineProxy (42));
    EXPECT_TRUE (log.contains ("XIP232DeviceProxyManager::XremoveOfflineProxy: Device Not found! Device ID:42"));

    // Going offline is what makes removal possible. After the next line the proxy pointer taken
    // above must not be used.
    scope.manager->XsetDeviceProxyOffline (C_adapterID);
    EXPECT_TRUE (scope.manager->XremoveOfflineProxy (C_adapterID));
    EXPECT_EQ (scope.manager->XgetIP232DeviceProxy ((int64) C_adapterID), nullptr);
    EXPECT_EQ (scope.events.events().back(), "removed " + std::to_string (C_adapterID));
    EXPECT_FALSE (scope.manager->xremoveDeviceProxy ((int64) C_adapterID));
    EXPECT_TRUE (log.contains ("XIP232DeviceProxyManager::xremoveDeviceProxy: Cannot find IP232 Device Proxy to delete"));
}

// A configuration whose adapter takes its time (the pause before its discovery stands for a long
// command): the proxy's stop ends the pause, so the manager's end takes a moment whether the
// manager is stopped first or the worker pool ends before it, and no proxy is left alive.
TEST (XIP232DeviceProxyManager, ItsEndEndsAConfigurationInProgress)
{
    for (const auto& row : managerstop::endRows<XIP232DeviceProxyManager>())
    {
        SCOPED_TRACE (row.what);
        RunningIP232Service running;
        // Set after the service scope saved the settings, so it is undone with them. A worker that
        // ignored the stop would sit out these 20 seconds.
        XIP232Service::C_settings.configToDiscoveryPauseMs = 20000;
        FakeIP232Adapter adapter (running.port(), korveltest::ip232ReplyOf (*adapterRecord()));
        ManagerScope scope;
        scope.manager->XstartService();
        auto record = adapterRecord();
        scope.manager->XcreateOfflineDeviceProxy (C_adapterID, record.get());
        auto pin = scope.manager->XgetPinnedIP232DeviceProxy ((int64) C_adapterID);
        ASSERT_TRUE (pin);

        auto configuration = adapterRecord (19200);
        ASSERT_TRUE (pin->XprocessRemoteCommand (XProxyProcessingModeAsynchronous, (XProxyCommandType) 22, { var (configuration.get()) }));
        // The test's own pin is dropped before the end is timed, leaving the proxy held only by
        // the worker that runs the command.
        pin = {};
        // Once the adapter has the configuration, the worker has sent it and is at the pause,
        // which is the state the end has to break off.
        ASSERT_TRUE (waitUntil ([&] { return adapter.configurations().size() == 1; }, C_faultWaitMs));

        const auto end = managerstop::timeEnd (row.end);
        EXPECT_LT (end.ms, managerstop::C_stopBoundMs) << end.log;
        EXPECT_EQ (end.leftAlive, 0) << end.log;
        // The pool is fetched anew at each try, since a row may have ended it; a null pool counts
        // as not ready yet.
        EXPECT_TRUE (waitUntil ([] { auto* pool = XProxyProcessorPool::XgetInstance(); return pool != nullptr && pool->XgetRunningWorkerCount() == 0; },
                                C_faultWaitMs));
    }
}

// A configuration of stopped work (its manager left the service, the worker pool ends) sends
// nothing to the adapter and fails, run on the caller's thread or on a worker; once the stop is
// cleared the next one goes out as before, alone.
TEST (XIP232DeviceProxy, AConfigurationOfStoppedWorkSendsNothingAndFails)
{
    RunningIP232Service running;
    XIP232Service::C_settings.configToDiscoveryPauseMs = 20;
    FakeIP232Adapter adapter (running.port(), korveltest::ip232ReplyOf (*adapterRecord()));
    const auto own = adapterRecord();
    XIP232DeviceProxy proxy (own.get());
    proxy.XrequestStop();

    auto stopped = adapterRecord (19200);
    EXPECT_FALSE (proxy.XprocessRemoteCommand (XProxyProcessingModeSynchronous, (XProxyCommandType) 22, { var (stopped.get()) }));
    // The return is true although the work will fail, because it reports only that a worker was
    // given the command.
    ASSERT_TRUE (proxy.XprocessRemoteCommand (XProxyProcessingModeAsynchronous, (XProxyCommandType) 22, { var (stopped.get()) }));
    // The worker must be done with the stopped command before the request is cleared; cleared
    // earlier, that command could still go out and spoil the count of one.
    ASSERT_TRUE (waitUntil ([&] { return proxy.XgetPinCount() == 0; }, C_faultWaitMs));

    proxy.XclearStopRequest();
    auto later = adapterRecord (38400);
    EXPECT_TRUE (proxy.XprocessRemoteCommand (XProxyProcessingModeSynchronous, (XProxyCommandType) 22, { var (later.get()) }));
    ASSERT_TRUE (waitUntil ([&] { return ! adapter.configurations().empty(); }, C_faultWaitMs));

    // The datagrams of one sender arrive in order on the loopback: the stopped ones would be first.
    const auto sent = adapter.configurations();
    ASSERT_EQ (sent.size(), 1u);
    // The parser takes a writable pointer, so it gets a copy of the received bytes.
    std::string bytes = sent[0];
    unsigned short offset = 0;
    XIP232ConfigMessage message;
    ASSERT_TRUE (message.XinitializeMessage (&offset, reinterpret_cast<unsigned char*> (&bytes[0]), (unsigned int) bytes.size()));
    XIP232DeviceID decoded;
    message.XreadMessage (&decoded);
    EXPECT_EQ (decoded.XgetDeviceID(), C_adapterID);
    EXPECT_EQ (decoded.XgetBaudRate(), 38400u) << "the configuration sent after the stop was cleared";
}

// A leave and a join of the manager from two threads at once: each is one step, so the manager
// ends up listening with its proxies' commands let run, or not listening with them stopped; a
// join after them always lets the proxies run again (a join that found the manager listening
// with its proxies stopped did nothing, and they stayed stopped).
TEST (XIP232DeviceProxyManager, ALeaveAndAJoinAtOnceLeaveNoProxyStoppedAfterTheNextJoin)
{
    ManagerScope scope;
    auto record = adapterRecord();
    scope.manager->XcreateOfflineDeviceProxy (C_adapterID, record.get());
    auto pin = scope.manager->XgetPinnedIP232DeviceProxy ((int64) C_adapterID);
    ASSERT_TRUE (pin);

    constexpr int C_rounds = 3000;
    int stoppedAfterJoin = 0, rounds = 0;
    // The race is run up to 3000 times but for no longer than 60 seconds, so a slow machine ends
    // the loop early instead of hanging.
    const auto deadline = Time::getMillisecondCounterHiRes() + 60000.0;

    for (; rounds < C_rounds && Time::getMillisecondCounterHiRes() < deadline; ++rounds)
    {
        // Each round starts from a manager that is not listening, so the racing join has real work
        // to do.
        scope.manager->XstopService();
        std::atomic<int> ready { 0 };
        // Holds each thread until both have arrived, so that the join and the leave overlap as
        // closely as possible. The counter belongs to the round and both threads are joined before
        // it goes out of scope.
        auto together = [&ready] { ++ready; while (ready.load() < 2) std::this_thread::yield(); };
        std::thread joiner ([&] { together(); scope.manager->XstartService(); });
        std::thread leaver ([&] { together(); scope.manager->XstopService(); });
        joiner.join();
        leaver.join();

        scope.manager->XstartService();
        stoppedAfterJoin += pin->XisStopRequested() ? 1 : 0;
    }

    EXPECT_EQ (stoppedAfterJoin, 0) << "of " << rounds << " rounds";
    // Guards the check above: with hardly any rounds run, a count of zero would prove nothing.
    EXPECT_GE (rounds, 100);
    scope.manager->XstopService();
    // Shows that a stop does reach this pinned proxy, so the zero counted above is not just a flag
    // that stays unset.
    EXPECT_TRUE (pin->XisStopRequested());
    pin = {};
}
