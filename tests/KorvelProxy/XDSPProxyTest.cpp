#include "KorvelJuceHeader.h"
#include "KorvelProxy/XDSPProxy.h"
#include "KorvelProxy/XProxyProcessorPool.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxyManager.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "support/FakePeers.h"
#include "ValueProxyTestSupport.h"
#include "support/TestWaits.h"

#include <gtest/gtest.h>
#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

using namespace korveltest;

// The value proxy's own machine: states, coalescing, pacing, failed writes, references held by
// queued commands and the shared device record, driven through a family of the tests whose
// "device" is a function.

namespace
{
    constexpr int64 deviceID = 0x0211AABB0001;

    // A family whose send and read are the test's functions; its write and read are made of the
    // pieces every family shares.
    class TestValueProxy : public XDSPProxy
    {
    public:
        struct Sent
        {
            var value;
            double start = 0.0, end = 0.0;     // monotonic ms around the send
        };

        std::function<bool (const var&)> send;          // default: sent
        std::function<bool (var&)> read;                // default: fails
        std::function<void()> duringDelivery;           // once, while a device value is being delivered

        void setRecord (std::shared_ptr<XDeviceID> newRecord)
        {
            std::lock_guard<std::mutex> guard (lock);
            record = std::move (newRecord);
        }

        std::vector<Sent> sent() const
        {
            std::lock_guard<std::mutex> guard (lock);
            return sentValues;
        }

        size_t sentCount() const   { return sent().size(); }

    protected:
        bool xDSPWrite() override
        {
            xpaceWrite();
            var pending;
            int serial = 0;

            if (! xtakePendingWrite (pending, serial))
                return true;

            const auto held = XgetDeviceIDRecord();

            if (held == nullptr)
            {
                xabandonWrite ("TestValueProxy->xDSPWrite: no device record.", pending, serial);
                return false;
            }

            bool ok = true;
            {
                XSendGuard guard (*this, true);
                Sent one { pending, Time::getMillisecondCounterHiRes() };
                ok = send ? send (pending) : true;
                one.end = Time::getMillisecondCounterHiRes();
                guard.XrequestEnded();

                if (ok)
                {
                    std::lock_guard<std::mutex> guard2 (lock);
                    sentValues.push_back (one);
                }
            }

            if (! ok)
            {
                xabandonWrite ("TestValueProxy->xDSPWrite: send failed.", pending, serial);
                return false;
            }

            xfinishSentWrite (serial);
            return true;
        }

        bool xDSPRead() override
        {
            var value;

            if (! read || ! read (value))
                return false;

            xdeliverReadValue (value);
            return true;
        }

        std::shared_ptr<XDeviceID> xlookUpDeviceRecord() override
        {
            std::lock_guard<std::mutex> guard (lock);
            return record;
        }

        void xannounceDeviceValue() override
        {
            XDSPProxy::xannounceDeviceValue();
            auto once = std::exchange (duringDelivery, {});

            if (once)
                once();
        }

    private:
        mutable std::mutex lock;
        std::shared_ptr<XDeviceID> record = std::make_shared<XTaldorDeviceID>();
        std::vector<Sent> sentValues;
    };

    // The process-wide pool made again with one worker, which a write of a proxy of its own
    // holds until released; the pool and its settings are put back at the end.
    struct OneHeldWorker
    {
        OneHeldWorker()
        {
            XProxyProcessorPool::XclearInstance();
            XProxyProcessorPool::C_settings.maxWorkers = 1;
            blocker.send = [this] (const var&) { busy.signal(); return release.wait (10000); };
            var one (1);
            held = blocker.XupdateNetwork (one, false) && busy.wait (C_faultWaitMs);
        }

        ~OneHeldWorker()
        {
            release.signal();
            XProxyProcessorPool::XclearInstance();
            XProxyProcessorPool::C_settings = saved;
        }

        const XProxyProcessorPoolSettings saved = XProxyProcessorPool::C_settings;
        WaitableEvent busy, release;
        TestValueProxy blocker;
        bool held = false;
    };

    // Short pacing and settling, put back after each test.
    class DSPProxyTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            proxy.XobjectInitialize();
        }

        void TearDown() override
        {
            // No worker may still run a command of the proxy when it goes.
            EXPECT_TRUE (pumpUntil ([&] { return ! proxy.XisProxyHasReference(); }, C_faultWaitMs)) << "a command is still running";
        }

        bool idle()    { return proxy.XgetProxyState() == XDSPProxy::XDSPProxyStateIdle; }

        ScopedProxyTiming timing { 20, 20 };
        TestValueProxy proxy;
        ChangeCounter changes { proxy };
    };
}

//==============================================================================
TEST_F (DSPProxyTest, EqualValuesWriteOnlyWhenForcedAndIntervalsOutsideTheRangeAreTheDefault)
{
    var five (5);
    ASSERT_TRUE (proxy.XupdateNetwork (five, false));
    ASSERT_TRUE (pumpUntil ([&] { return proxy.sentCount() == 1 && idle(); }, C_faultWaitMs));

    EXPECT_TRUE (proxy.XupdateNetwork (five, false));
    Thread::sleep (100);
    EXPECT_EQ (proxy.sentCount(), 1u) << "an equal value was written again";

    // The same number of another type is another value.
    var fiveText ("5");
    EXPECT_TRUE (proxy.XupdateNetwork (fiveText, false));
    EXPECT_TRUE (proxy.XupdateNetwork (fiveText, true));
    ASSERT_TRUE (pumpUntil ([&] { return proxy.sentCount() >= 2 && idle(); }, C_faultWaitMs));

    const std::pair<int, int> intervals[] = { { 50, -1 }, { 99, -1 }, { 100, 100 }, { 2000, 2000 }, { 2001, -1 }, { 2500, -1 } };

    for (const auto& row : intervals)
    {
        var value (row.first);
        proxy.XupdateNetwork (value, false, row.first);
        EXPECT_EQ (proxy.XgetWriteInterval(), row.second) << row.first;
    }
}

// A write that reaches its send behind a slow one keeps the gap after that one's end, and the
// newest value is the last sent.
TEST_F (DSPProxyTest, AWriteBehindASlowOneKeepsTheGapAfterIt)
{
    XDSPProxy::C_settings.defaultWriteGapMs = 100;
    WaitableEvent firstSending;
    proxy.send = [&] (const var& value)
    {
        if ((int) value == 1)
        {
            firstSending.signal();
            Thread::sleep (150);
        }
        return true;
    };

    var one (1), two (2);
    proxy.XupdateNetwork (one, false);
    ASSERT_TRUE (firstSending.wait (C_faultWaitMs));
    proxy.XupdateNetwork (two, false);

    ASSERT_TRUE (pumpUntil ([&] { return proxy.sentCount() == 2 && idle(); }, C_faultWaitMs));
    const auto sent = proxy.sent();
    EXPECT_EQ ((int) sent[1].value, 2);
    EXPECT_GE (sent[1].start - sent[0].end, 100.0);
}

// A user value that comes while a device value is being delivered is written, not dropped.
TEST_F (DSPProxyTest, AUserValueDuringADeliveryBecomesThePendingWrite)
{
    bool accepted = false;
    proxy.duringDelivery = [&]
    {
        EXPECT_EQ (proxy.XgetProxyState(), XDSPProxy::XDSPProxyStateDelivering);
        var user (42);
        accepted = proxy.XupdateNetwork (user, false);
    };

    var device (7);
    EXPECT_TRUE (proxy.XupdateUIObject (device));
    EXPECT_TRUE (accepted);

    ASSERT_TRUE (pumpUntil ([&] { return proxy.sentCount() == 1 && idle(); }, C_faultWaitMs));
    EXPECT_EQ ((int) proxy.sent().front().value, 42);
    EXPECT_EQ ((int) proxy.XgetProxyDSPValue(), 42);
}

// A write that fails, or cannot be made for want of a device record, is logged with its value,
// goes back to idle with a change message (device values show again), is not retried, and the
// next user value writes again, also when it is the same value.
TEST_F (DSPProxyTest, AFailedOrImpossibleWriteGoesIdleAndTheNextValueWrites)
{
    struct Row
    {
        const char* name;
        std::function<void (bool)> breakDevice;   // true: broken
        const char* logText;
    };

    auto record = std::make_shared<XTaldorDeviceID>();
    std::atomic<bool> failing { false };
    proxy.send = [&] (const var&) { return ! failing.load(); };

    const Row rows[] = {
        { "send fails", [&] (bool broken) { failing = broken; }, "TestValueProxy->xDSPWrite: send failed." },
        { "no device record",
          [&] (bool broken) { proxy.setRecord (broken ? nullptr : record); proxy.XclearDeviceIDCache(); },
          "TestValueProxy->xDSPWrite: no device record." },
    };

    int value = 10;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        row.breakDevice (true);
        const auto sentBefore = proxy.sentCount();
        const int changesBefore = changes.count;

        LogCapture log;
        var failed (++value);
        ASSERT_TRUE (proxy.XupdateNetwork (failed, false));
        ASSERT_TRUE (pumpUntil ([&] { return log.contains (row.logText) && idle() && changes.count > changesBefore; }, C_faultWaitMs));
        EXPECT_TRUE (log.contains ("Value not written: \"" + std::to_string (value) + "\""));

        // Not retried.
        Thread::sleep (100);
        EXPECT_EQ (proxy.sentCount(), sentBefore);
        EXPECT_EQ (log.count (row.logText), 1);

        // The same value again is written once the device works.
        row.breakDevice (false);
        ASSERT_TRUE (proxy.XupdateNetwork (failed, false));
        ASSERT_TRUE (pumpUntil ([&] { return proxy.sentCount() == sentBefore + 1 && idle(); }, C_faultWaitMs));
        EXPECT_EQ ((int) proxy.sent().back().value, value);

        // And device values show.
        var device (-value);
        proxy.XupdateUIObject (device);
        EXPECT_EQ ((int) proxy.XgetProxyDSPValue(), -value);
    }
}

// A command waiting in the pool's queue already holds its reference, so the sweep cannot
// delete its proxy before it runs; the reference goes when the command is done.
TEST_F (DSPProxyTest, AQueuedCommandPinsItsProxyUntilItIsDone)
{
    OneHeldWorker pool;
    ASSERT_TRUE (pool.held);

    // The only worker is taken: both commands of the proxy wait in the queue.
    proxy.read = [] (var& value) { value = 3; return true; };
    var two (2);
    ASSERT_TRUE (proxy.XupdateNetwork (two, false));
    ASSERT_TRUE (proxy.XreadProxyDSPValueFromNetwork());
    EXPECT_EQ (proxy.XgetReferenceCount(), 2);
    EXPECT_TRUE (proxy.XisProxyReadQueued());
    EXPECT_EQ (XProxyProcessorPool::XgetInstance()->XgetQueuedCommandCount(), 2);

    XDSPProxy::C_needDSPProxyCleanup = false;
    pool.release.signal();
    ASSERT_TRUE (pumpUntil ([&] { return proxy.XgetReferenceCount() == 0 && pool.blocker.XgetReferenceCount() == 0; }, C_faultWaitMs));
    EXPECT_FALSE (proxy.XisProxyReadQueued());
    EXPECT_EQ (proxy.sentCount(), 1u);
    EXPECT_TRUE (XDSPProxy::C_needDSPProxyCleanup.load());
}

// A write that the worker pool refuses (it is shutting down) ends as every other failed write
// does: idle, and the change message, so that the controls follow the device again.
TEST_F (DSPProxyTest, AWriteThePoolRefusesSendsTheChangeMessage)
{
    // The only worker is held, so the shut-down waits for it and refuses every command meanwhile.
    OneHeldWorker pool;
    ASSERT_TRUE (pool.held);

    auto clearing = std::async (std::launch::async, [] { XProxyProcessorPool::XclearInstance(); });
    ASSERT_TRUE (pumpUntil ([] { return XProxyProcessorPool::XgetInstance() == nullptr; }, C_faultWaitMs));

    const int changesBefore = changes.count.load();
    var two (2);
    EXPECT_FALSE (proxy.XupdateNetwork (two, false));
    EXPECT_TRUE (idle());
    EXPECT_TRUE (pumpUntil ([&] { return changes.count.load() > changesBefore; }, C_faultWaitMs)) << "no change message";

    pool.release.signal();
    clearing.wait();
    EXPECT_TRUE (pumpUntil ([&] { return pool.blocker.XgetReferenceCount() == 0; }, C_faultWaitMs));
    EXPECT_EQ (proxy.sentCount(), 0u);
}

TEST_F (DSPProxyTest, ReferencesNeverGoBelowZeroAndTheLastOneSetsTheCleanUpFlag)
{
    XDSPProxy::C_needDSPProxyCleanup = false;
    proxy.XremoveReference();
    EXPECT_EQ (proxy.XgetReferenceCount(), 0);
    EXPECT_TRUE (XDSPProxy::C_needDSPProxyCleanup.exchange (false));

    std::vector<std::thread> threads;

    for (int index = 0; index < 4; ++index)
        threads.emplace_back ([&]
        {
            for (int step = 0; step < 10000; ++step)
            {
                proxy.XaddReference();
                proxy.XremoveReference();
            }
        });

    proxy.XaddReference();

    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (proxy.XgetReferenceCount(), 1);
    XDSPProxy::C_needDSPProxyCleanup = false;
    proxy.XremoveReference();
    EXPECT_TRUE (XDSPProxy::C_needDSPProxyCleanup.load());
}

TEST_F (DSPProxyTest, OnlineChangesAreAnnouncedAndGoingOfflineUnconfirmsTheValue)
{
    EXPECT_TRUE (proxy.XsetProxyOnlineStatus (true));
    EXPECT_FALSE (proxy.XsetProxyOnlineStatus (true));
    proxy.XsetProxyValueValidated();
    EXPECT_TRUE (proxy.XgetProxyValueValidatedState());
    ASSERT_TRUE (pumpUntil ([&] { return changes.count > 0; }, C_faultWaitMs));

    const int before = changes.count;
    EXPECT_TRUE (proxy.XsetProxyOnlineStatus (false));
    EXPECT_FALSE (proxy.XgetProxyValueValidatedState());
    EXPECT_TRUE (pumpUntil ([&] { return changes.count > before; }, C_faultWaitMs));

    // A read confirms it again and brings the proxy online.
    proxy.read = [] (var& value) { value = 8; return true; };
    ASSERT_TRUE (proxy.XreadProxyDSPValueFromNetwork());
    ASSERT_TRUE (pumpUntil ([&] { return proxy.XgetProxyValueValidatedState() && ! proxy.XisProxyReadQueued(); }, C_faultWaitMs));
    EXPECT_TRUE (proxy.XgetProxyOnlineStatus());
    EXPECT_EQ ((int) proxy.XgetProxyDSPValue(), 8);
}

// The value's int form, which the controls read without the value lock, is the value whenever
// that is an int, whichever way the value came: a device's, a user's, the initial one. A value of
// another type has none, also when it reads as a number.
TEST_F (DSPProxyTest, TheIntFormFollowsEveryIntValueAndNoOtherType)
{
    int number = -1;
    EXPECT_TRUE (proxy.XgetProxyIntValue (number));
    EXPECT_EQ (number, 0) << "the initial value";

    MemoryBlock block ("ab", 2);
    const std::vector<var> values { var (7), var (-2147483647 - 1), var (2147483647), var ((int64) 7), var (7.0),
                                    var ("7"), var (true), var (block), var (-12) };

    for (const auto& value : values)
    {
        // A device value, then a user value that differs from it.
        var reported (value);
        proxy.XupdateUIObject (reported);
        EXPECT_EQ (proxy.XgetProxyIntValue (number), value.isInt()) << value.toString();
        if (value.isInt())
            EXPECT_EQ (number, (int) value);

        var user ((int) value ^ 1);
        proxy.XupdateNetwork (user, true);
        EXPECT_TRUE (proxy.XgetProxyIntValue (number));
        EXPECT_EQ (number, (int) value ^ 1);
        ASSERT_TRUE (pumpUntil ([&] { return idle(); }, C_faultWaitMs));
    }

    proxy.XobjectInitialize();
    EXPECT_TRUE (proxy.XgetProxyIntValue (number));
    EXPECT_EQ (number, 0);
}

// Read while another thread sets the values, the int form is always one of them and never goes
// back: a whole value, never half of one (run under the sanitizers).
TEST_F (DSPProxyTest, TheIntFormReadsWholeValuesWhileAnotherThreadSetsThem)
{
    constexpr int count = 20000;
    std::atomic<bool> done { false };
    std::thread device ([&]
    {
        for (int n = 1; n <= count; ++n)
        {
            // Values far apart in every bit, so that a torn read shows.
            var value (n % 2 == 0 ? n : -n * 65537);
            proxy.XupdateUIObject (value);
        }
        done = true;
    });

    int last = 0, wrong = 0, reads = 0;
    while (! done.load() || reads == 0)
    {
        int number = 0;
        if (! proxy.XgetProxyIntValue (number))
            ++wrong;
        const int n = number >= 0 ? number : -number / 65537;
        if (n < last || n > count || (n % 2 == 0) != (number >= 0) || (number < 0 && -number % 65537 != 0))
            ++wrong;
        last = n;
        ++reads;
    }
    device.join();

    EXPECT_EQ (wrong, 0);
    int ending = 0;
    EXPECT_TRUE (proxy.XgetProxyIntValue (ending));
    EXPECT_EQ (ending, count);
    MessageManager::getInstance()->runDispatchLoopUntil (20);
}

TEST_F (DSPProxyTest, CommandsFromOutsideAndUnknownCodesAreRefused)
{
    LogCapture log;
    EXPECT_FALSE (proxy.XprocessRemoteCommand (XProxyProcessingModeAsynchronous, XProxyCommandDSPWrite, {}));
    EXPECT_FALSE (proxy.XprocessRemoteCommand (XProxyProcessingModeSynchronous, XProxyCommandDSPRead, { var (1) }));
    EXPECT_EQ (log.count ("XDSPProxy->XprocessRemoteCommand: DSPProxy does not support this calling method!"), 2);

    EXPECT_FALSE (proxy.XperformRemoteCommand ((XProxyCommandType) 55, {}));
    EXPECT_TRUE (log.contains ("XDSPProxy->XperformRemoteCommand: DSPProxy does not support this calling method!"));
    EXPECT_FALSE (proxy.XperformRemoteCommand (XProxyCommandDSPWrite, { var (1) }));
    EXPECT_TRUE (log.contains ("unknown command with 1 argument"));
    EXPECT_EQ (proxy.sentCount(), 0u);
}

// Records are shared: clearing the cache and removing the device on other threads while
// workers use the record never frees it under them (run under the sanitizers).
TEST_F (DSPProxyTest, TheDeviceRecordStaysAliveWhileItIsUsed)
{
    auto& devices = *XTaldorDeviceProxyManager::XgetInstance();


    struct Family : public TestValueProxy
    {
        std::shared_ptr<XDeviceID> xlookUpDeviceRecord() override
        {
            return XTaldorDeviceProxyManager::XgetInstance()->XgetTaldorDeviceIDObj (deviceID);
        }
    } family;

    const auto makeRecord = []
    {
        auto record = std::make_shared<XTaldorDeviceID>();
        record->XsetDeviceID ((unsigned long long) deviceID);
        return record;
    };

    // A record removed while held stays alive until it is let go.
    devices.XregisterDeviceIDObj (makeRecord(), true);
    auto held = family.XgetDeviceIDRecord();
    std::weak_ptr<XDeviceID> watch = held;
    ASSERT_NE (held, nullptr);
    devices.XremoveDeviceIDObj (deviceID);
    family.XclearDeviceIDCache();
    EXPECT_FALSE (watch.expired());
    EXPECT_EQ (family.XgetDeviceIDRecord(), nullptr);
    held.reset();
    EXPECT_TRUE (watch.expired());

    std::atomic<bool> stop { false };
    std::atomic<int> wrongIDs { 0 };
    std::vector<std::thread> users;

    for (int index = 0; index < 3; ++index)
        users.emplace_back ([&]
        {
            while (! stop)
                if (auto record = family.XgetDeviceIDRecord())
                    if ((int64) record->XgetDeviceID() != deviceID)
                        ++wrongIDs;
        });

    for (int round = 0; round < 2000; ++round)
    {
        devices.XregisterDeviceIDObj (makeRecord(), round % 2 == 0);
        family.XclearDeviceIDCache();

        if (round % 3 == 0)
            devices.XremoveDeviceIDObj (deviceID);
    }

    stop = true;

    for (auto& user : users)
        user.join();

    devices.XremoveDeviceIDObj (deviceID);
    EXPECT_EQ (wrongIDs.load(), 0);
}
