/*
 * Checks the proxy and the test processor by the bytes a fake device receives and by the state
 * they end in. A write or read call on the proxy only queues work and returns true even if the
 * exchange fails later, so the tests wait for the device, the log or the idle state before they
 * judge. The processor runs as its own thread on a copy of the address, and XcollectResult carries
 * its outcome back. Where a device lives as long as the test, it is declared before the clients,
 * so the clients stop first.
 */
#include "ValueProxyTestSupport.h"
#include "KorvelNetwork/ThirdPartyTestRecord.h"
#include "KorvelProxy/XDSP3rdPartyProxy.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelProxy/XDSP3rdPartyTestProcessor.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelNetwork/KorvelNetworkService/X3rdPartyService.h"
#include "support/TestWaits.h"

#include <thread>

using namespace korveltest;
using namespace thirdpartytest;

// The value proxy of other makers' devices and the connection test, against a fake device on
// loopback that answers over real sockets.
namespace
{
    // The service's clients for one test.
    struct ServiceClients
    {
        // Tied to a scope, so the clients of the shared service are also stopped when a failed
        // ASSERT returns early from the test.
        ServiceClients()    { X3rdPartyService::XgetInstance()->XstartClient(); }
        ~ServiceClients()   { X3rdPartyService::XgetInstance()->XstopClient(); }
    };
}

//==============================================================================
TEST (XDSP3rdPartyProxy, WritesGoToTheDeviceAsTheAddressBuildsThemAndReadsComeBack)
{
    // The fake device changes this when a SET arrives, so it is atomic and declared first, which
    // makes it outlive the device.
    std::atomic<int> stored { 7 };
    FakeThirdPartyDevice device (storingDevice (stored));
    ServiceClients clients;
    ScopedProxyTiming timing (20);
    XDSP3rdPartyParameterID address;
    fillTextRecord (address, device);

    auto proxy = makeValueProxy<XDSP3rdPartyProxy> (XDSPProxyManager::C_3rdPartyProxyObjectID, &address);
    ASSERT_NE (proxy, nullptr);
    ASSERT_NE (proxy->Xget3rdPartyParameter(), nullptr);
    EXPECT_NE (proxy->Xget3rdPartyParameter(), &address) << "the proxy keeps its own copy";
    EXPECT_FALSE (proxy->XgetProxyValueValidatedState()) << "a readable value waits for its first read";
    EXPECT_EQ (proxy->XgetDeviceIDCache(), nullptr);
    ChangeCounter changes (*proxy);

    var value (42);
    ASSERT_TRUE (proxy->XupdateNetwork (value, false));
    ASSERT_TRUE (device.waitForTcpBytes (9, C_faultWaitMs));
    ASSERT_TRUE (waitUntilSettled (*proxy, C_faultWaitMs));
    EXPECT_EQ (device.tcpBytes(), "SET 0042\r");
    // The fake device records the bytes before it acts on the command.
    EXPECT_TRUE (waitUntil ([&] { return stored.load() == 42; }, C_faultWaitMs)) << stored.load();
    EXPECT_TRUE (pumpUntil ([&] { return changes.count > 0; }, C_faultWaitMs));

    // Changed behind the proxy, which still holds 42, so 123 can only get there by a real read.
    stored = 123;
    ASSERT_TRUE (proxy->XreadProxyDSPValueFromNetwork());
    ASSERT_TRUE (pumpUntil ([&] { return proxy->XgetProxyDSPValue() == var (123); }, C_faultWaitMs));
    EXPECT_TRUE (proxy->XgetProxyValueValidatedState());
    EXPECT_TRUE (waitUntilSettled (*proxy, C_faultWaitMs));
}

TEST (XDSP3rdPartyProxy, ConsecutiveWritesReachTheDeviceAtLeastTheGapApart)
{
    // The real pacing and settle: a burst of values becomes paced writes, the newest last. The
    // gap is wide so that what a loaded machine does to the arrival of one write (tens of
    // milliseconds, now and then more) stays far below it.
    constexpr int C_gapMs = 300;
    ScopedProxyTiming timing (XDSPProxy::C_settings.settleMs, C_gapMs);
    std::atomic<int> stored { 0 };
    FakeThirdPartyDevice device (storingDevice (stored));
    ServiceClients clients;
    XDSP3rdPartyParameterID address;
    fillTextRecord (address, device);
    auto proxy = makeValueProxy<XDSP3rdPartyProxy> (XDSPProxyManager::C_3rdPartyProxyObjectID, &address);
    ASSERT_NE (proxy, nullptr);

    for (int step = 1; step <= 3; ++step)
    {
        // The steps queue 10 to 14, 20 to 24 and 30 to 34. Values in between may be skipped, but
        // the last one, 34, has to be written.
        for (int value = step * 10; value < step * 10 + 5; ++value)
        {
            var next (value);
            ASSERT_TRUE (proxy->XupdateNetwork (next, false));
        }

        // The pauses put the third burst at least 300 ms after the first, a full gap, so the
        // values do not all fall within one gap.
        Thread::sleep (150);
    }

    ASSERT_TRUE (waitUntilSettled (*proxy, 10000));
    const auto chunks = device.chunks();
    // Stops here with fewer than two chunks: front() and back() of an empty list are undefined,
    // and size() - 1 would wrap round at zero.
    ASSERT_GE (chunks.size(), 2u);
    EXPECT_EQ (stored.load(), 34) << "the newest value is written last";

    // These writes wait for no reply, so each gap is seen through the delivery delay of two
    // writes on the connection. Unpaced writes arrive together, a few milliseconds apart;
    // paced ones at least the gap apart, less what the delay of one arrival can take off.
    constexpr int C_arrivalJitterMs = C_gapMs / 2;
    // Starts at 1, as each chunk is compared with the one before it. With a gap of 300 and a
    // jitter of 150, a pair must lie at least 150 ms apart.
    for (size_t index = 1; index < chunks.size(); ++index)
        EXPECT_GE (chunks[index].receivedAtMs - chunks[index - 1].receivedAtMs, C_gapMs - C_arrivalJitterMs)
            << "write " << index;

    // Over the whole run the delays of the arrivals in between cancel out, so the jitter is taken
    // off once. Four chunks must span 3 * 300 - 150 = 750 ms, where the pair checks alone would
    // accept 450.
    EXPECT_GE (chunks.back().receivedAtMs - chunks.front().receivedAtMs,
               (int64_t) (chunks.size() - 1) * C_gapMs - C_arrivalJitterMs);
}

TEST (XDSP3rdPartyProxy, UdpWritesAreOneDatagramAndUdpReadsFailWithoutConfirming)
{
    LogCapture log;
    FakeThirdPartyDevice device;
    ASSERT_TRUE (device.isListening());
    ServiceClients clients;
    ScopedProxyTiming timing (20);
    XDSP3rdPartyParameterID address;
    // The last argument is the transport: 1 is UDP, and without it the record uses TCP.
    fillTextRecord (address, device, 1);
    auto proxy = makeValueProxy<XDSP3rdPartyProxy> (XDSPProxyManager::C_3rdPartyProxyObjectID, &address);
    ASSERT_NE (proxy, nullptr);

    var value (5);
    ASSERT_TRUE (proxy->XupdateNetwork (value, false));
    ASSERT_TRUE (device.waitForDatagrams (1, C_faultWaitMs));
    EXPECT_EQ (device.datagrams()[0].bytes, "SET 0005\r");
    ASSERT_TRUE (waitUntilSettled (*proxy, C_faultWaitMs));

    // True says only that the read was queued; that UDP cannot read shows up later, in the log.
    ASSERT_TRUE (proxy->XreadProxyDSPValueFromNetwork());
    ASSERT_TRUE (log.waitFor ("XDSP3rdPartyProxy->xDSPRead: Error sending DSP read command", 1, C_faultWaitMs));
    ASSERT_TRUE (waitUntilSettled (*proxy, C_faultWaitMs));
    EXPECT_FALSE (proxy->XgetProxyValueValidatedState());
    EXPECT_EQ (proxy->XgetProxyDSPValue(), var (5));
    EXPECT_EQ (device.acceptedCount(), 0);
}

TEST (XDSP3rdPartyProxy, ReadingDisabledIsConfirmedAtOnceAndReadsWithoutTraffic)
{
    FakeThirdPartyDevice device;
    ServiceClients clients;
    XDSP3rdPartyParameterID address;
    fillTextRecord (address, device);
    bool changed = false;
    // Must come before the proxy is made, since the proxy keeps its own copy of the address.
    address.XsetReadEnable (false, changed);

    auto proxy = makeValueProxy<XDSP3rdPartyProxy> (XDSPProxyManager::C_3rdPartyProxyObjectID, &address);
    ASSERT_NE (proxy, nullptr);
    // No reply will ever confirm this value, so it counts as confirmed from the start, unlike that
    // of a readable address.
    EXPECT_TRUE (proxy->XgetProxyValueValidatedState());

    ASSERT_TRUE (proxy->XreadProxyDSPValueFromNetwork());
    ASSERT_TRUE (waitUntilSettled (*proxy, C_faultWaitMs));
    // The absence of traffic cannot be waited for, so a stray connection gets 100 ms to show up
    // before the count is checked.
    Thread::sleep (100);
    EXPECT_EQ (device.acceptedCount(), 0);
}

TEST (XDSP3rdPartyProxy, FailedWriteGoesBackToIdleAndTheNextValueIsWrittenAgain)
{
    LogCapture log;
    ServiceClients clients;
    ScopedProxyTiming timing (20);
    XDSP3rdPartyParameterID address;
    {
        // Lives just long enough to give the record an address and a port; once it is gone,
        // connecting to them fails.
        FakeThirdPartyDevice gone;
        fillTextRecord (address, gone);
    }   // nobody listens on the port any more

    auto proxy = makeValueProxy<XDSP3rdPartyProxy> (XDSPProxyManager::C_3rdPartyProxyObjectID, &address);
    ASSERT_NE (proxy, nullptr);
    ChangeCounter changes (*proxy);

    var value (9);
    ASSERT_TRUE (proxy->XupdateNetwork (value, false));
    ASSERT_TRUE (log.waitFor ("XDSP3rdPartyProxy->xDSPWrite: Error sending DSP write command", 1, C_faultWaitMs));
    ASSERT_TRUE (waitUntilSettled (*proxy, C_faultWaitMs));
    EXPECT_TRUE (pumpUntil ([&] { return changes.count > 0; }, C_faultWaitMs)) << "the controls read the proxy again";

    // A device value shows again, and the same user value queues a new write.
    var reported (3);
    proxy->XupdateUIObject (reported);
    // Device values are dropped while a write settles, so 3 coming through shows that the failed
    // write no longer blocks them.
    EXPECT_EQ (proxy->XgetProxyDSPValue(), var (3));
    var again (9);
    ASSERT_TRUE (proxy->XupdateNetwork (again, false));
    // Waits for a count of 2, because the first write's message is still in the capture and would
    // satisfy a count of 1 at once.
    EXPECT_TRUE (log.waitFor ("XDSP3rdPartyProxy->xDSPWrite: Error sending DSP write command", 2, C_faultWaitMs));
    EXPECT_TRUE (waitUntilSettled (*proxy, C_faultWaitMs));
}

TEST (XDSP3rdPartyProxy, AnAddressOfAnotherKindLeavesTheProxyWithoutOne)
{
    LogCapture log;
    ScopedProxyTiming timing (20);
    XDSPKorvelParameterID korvel;
    // The proxy is made all the same. Its complaint is logged during construction, so the capture
    // has to exist by now and contains() needs no wait.
    auto proxy = makeValueProxy<XDSP3rdPartyProxy> (XDSPProxyManager::C_3rdPartyProxyObjectID, &korvel);
    ASSERT_NE (proxy, nullptr);
    EXPECT_TRUE (log.contains ("XDSP3rdPartyProxy->XinitializeDSPProxyObject: Invalid DSP 3rd party Parameter."));
    EXPECT_EQ (proxy->Xget3rdPartyParameter(), nullptr);

    var value (1);
    // Still accepted, since the missing address is noticed only when the queued write runs. The
    // proxy must then return to idle and not stay stuck in the write.
    ASSERT_TRUE (proxy->XupdateNetwork (value, false));
    ASSERT_TRUE (log.waitFor ("XDSP3rdPartyProxy->xDSPWrite: Null parameter ID.", 1, C_faultWaitMs));
    ASSERT_TRUE (waitUntilSettled (*proxy, C_faultWaitMs));

    ASSERT_TRUE (proxy->XreadProxyDSPValueFromNetwork());
    EXPECT_TRUE (log.waitFor ("XDSP3rdPartyProxy->xDSPRead: Null parameter ID.", 1, C_faultWaitMs));
    EXPECT_TRUE (waitUntilSettled (*proxy, C_faultWaitMs));
}

//==============================================================================
// The connection test, its three kinds.

TEST (XDSP3rdPartyTestProcessor, ReadTestKeepsTheRequestAndTheReply)
{
    std::atomic<int> stored { 321 };
    FakeThirdPartyDevice device (storingDevice (stored));
    ServiceClients clients;
    XDSP3rdPartyParameterID address;
    fillTextRecord (address, device);

    XDSP3rdPartyTestProcessor test (Korvel3rdPartyTestRead, address);
    test.startThread();
    ASSERT_TRUE (test.waitForThreadToExit (10000));
    ASSERT_TRUE (test.XisTestFinished());

    MemoryBlock written, read;
    test.XgetTestBuffers (written, read);
    EXPECT_EQ (bytesOf (written), "GET\r");
    EXPECT_EQ (bytesOf (read), "VAL 0321\r");
    EXPECT_TRUE (address.XgetReadTestBuffer().isEmpty()) << "nothing reaches the dialog's address until collected";

    test.XcollectResult (address);
    EXPECT_EQ (bytesOf (address.XgetWriteTestBuffer()), "GET\r");
    EXPECT_EQ (bytesOf (address.XgetReadTestBuffer()), "VAL 0321\r");

    // Over UDP there is no read: nothing is sent and both buffers stay empty.
    address.transport = 1;
    XDSP3rdPartyTestProcessor overUdp (Korvel3rdPartyTestRead, address);
    overUdp.startThread();
    ASSERT_TRUE (overUdp.waitForThreadToExit (10000));
    overUdp.XgetTestBuffers (written, read);
    // Both blocks held the TCP bytes until now, so this also shows that XgetTestBuffers replaces
    // old contents.
    EXPECT_TRUE (written.isEmpty());
    EXPECT_TRUE (read.isEmpty());
    Thread::sleep (100);
    EXPECT_TRUE (device.datagrams().empty());
}

TEST (XDSP3rdPartyTestProcessor, WriteTestSendsTheMessageAsTyped)
{
    struct Case { int transport; const char* sent; };
    // Transport 0 is TCP, 1 is UDP. The test has no user value to put in, so both send 0000, where
    // a proxy write of 42 sends 0042.
    for (const auto testCase : { Case { 0, "SET 0000\r" }, Case { 1, "SET 0000\r" } })
    {
        FakeThirdPartyDevice device ([] (const std::string&) -> FakeThirdPartyDevice::Answer { return { "OK\r", false }; });
        ASSERT_TRUE (device.isListening());
        ServiceClients clients;
        XDSP3rdPartyParameterID address;
        fillTextRecord (address, device, testCase.transport);

        XDSP3rdPartyTestProcessor test (Korvel3rdPartyTestWrite, address);
        test.startThread();
        ASSERT_TRUE (test.waitForThreadToExit (10000));

        MemoryBlock written, read;
        test.XgetTestBuffers (written, read);
        EXPECT_EQ (bytesOf (written), testCase.sent) << testCase.transport;
        // Over TCP the reply up to the end byte comes back; UDP reads nothing.
        EXPECT_EQ (bytesOf (read), testCase.transport == 0 ? "OK\r" : "") << testCase.transport;
        EXPECT_EQ (test.XgetTCPConnectionTestState(), Korvel3rdPartyTCPTestNone);
    }
}

TEST (XDSP3rdPartyTestProcessor, ConnectionTestEndsInSucceededOrFailed)
{
    FakeThirdPartyDevice device;
    ServiceClients clients;
    XDSP3rdPartyParameterID address;
    fillTextRecord (address, device);

    XDSP3rdPartyTestProcessor open (Korvel3rdPartyTestTCPConnection, address);
    // Set at construction, before the thread starts, so a dialog that polls early already sees a
    // test in progress.
    EXPECT_EQ (open.XgetTCPConnectionTestState(), Korvel3rdPartyTCPTestInProgress);
    open.startThread();
    ASSERT_TRUE (open.waitForThreadToExit (10000));
    EXPECT_EQ (open.XgetTCPConnectionTestState(), Korvel3rdPartyTCPTestSucceeded);
    EXPECT_TRUE (device.waitForPeerClose (C_faultWaitMs)) << "the connection is closed at once";

    // Nothing listens on a free port, so connecting fails. The first processor has finished, and
    // the second copies the address after this change.
    address.port = (unsigned int) pickFreeTcpPort();
    XDSP3rdPartyTestProcessor closed (Korvel3rdPartyTestTCPConnection, address);
    closed.startThread();
    ASSERT_TRUE (closed.waitForThreadToExit (10000));
    EXPECT_EQ (closed.XgetTCPConnectionTestState(), Korvel3rdPartyTCPTestFailed);

    closed.XcollectResult (address);
    EXPECT_EQ (address.XgetTCPConnectionTestState(), Korvel3rdPartyTCPTestFailed);
}

TEST (XDSP3rdPartyTestProcessor, DialogEditsAndReadsItsAddressWhileTheTestRuns)
{
    // The device answers slowly, so the dialog's timer runs while the test waits. The dialog
    // edits its address and reads its test buffers and the test's outcome meanwhile; the test
    // works on its own copy (a race here is what ThreadSanitizer reports).
    std::atomic<bool> answer { false };
    // Holds the reply until the loop below sets the flag. The wait is bounded, so the handler
    // returns even if the loop never gets that far.
    FakeThirdPartyDevice device ([&] (const std::string&) -> FakeThirdPartyDevice::Answer
    {
        waitUntil ([&] { return answer.load(); }, C_faultWaitMs);
        return { "VAL 0055\r", false };
    });
    ServiceClients clients;
    XDSP3rdPartyParameterID address;
    fillTextRecord (address, device);

    XDSP3rdPartyTestProcessor test (Korvel3rdPartyTestRead, address);
    test.startThread();

    int readsWhileRunning = 0;
    for (int step = 0; step < 200 && ! test.XisTestFinished(); ++step)
    {
        // The edits lead away from the device, with ports from 1000 up and another address on even
        // steps, so a test that used the dialog's address would miss it.
        address.ipAddress = step % 2 == 0 ? "127.0.0.99" : device.address();
        address.port = (unsigned int) (1000 + step);
        address.XclearWriteTestBuffer();
        address.XgetReadTestBuffer().append ("x", 1);
        MemoryBlock written, read;
        test.XgetTestBuffers (written, read);
        test.XcollectResult (address);
        ++readsWhileRunning;

        // Step 5 is the sixth pass, so unless the device's bounded wait runs out first, the loop
        // body has run at least five times before the test can finish, as checked below.
        if (step == 5)
            answer = true;

        Thread::sleep (10);
    }

    ASSERT_TRUE (test.waitForThreadToExit (10000));
    EXPECT_GE (readsWhileRunning, 5);
    MemoryBlock written, read;
    test.XgetTestBuffers (written, read);
    EXPECT_EQ (bytesOf (written), "GET\r") << "the test went to the address it was started with";
    EXPECT_EQ (bytesOf (read), "VAL 0055\r");
    EXPECT_EQ (device.acceptedCount(), 1);
}
