#include "CabrelonDeviceManagerTestSupport.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkTimerManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XRetiredDeviceProxies.h"
#include "support/FakePeers.h"
#include "support/TestWaits.h"

#include <atomic>
#include <thread>

using namespace korveltest;

// A device proxy retired while the network tick is inside it: the retirement waits for that
// tick, whatever the proxy's online status, and only then deletes the proxy.
namespace
{
    // Where the tick stands, outside the proxy, so that the proxy's destructor can tell it.
    std::atomic<bool> tickHeld { false };
    std::atomic<bool> deletedInTick { false };

    // A Cabrelon proxy in its UDP loop test, whose next packet (sent from the tick) takes a
    // while once the tick took the proxy offline; it goes online and offline as the device proxy
    // does, without the commands the Cabrelon proxy queues for the change.
    class LoopTestingProxy : public XCabrelonDeviceProxy
    {
    public:
        explicit LoopTestingProxy (const XDeviceID* record) : XCabrelonDeviceProxy (record)   { XobjectInitialize(); }
        ~LoopTestingProxy() override   { deletedInTick = tickHeld.load(); }

        void XsetDeviceOnlineStatus (bool online) override   { XDeviceProxy::XsetDeviceOnlineStatus (online); }

        bool xperformUDPTestOnInterface (String&) override
        {
            {
                const ScopedLock lock (udpTestLock);
                udpTestStatus = KorvelNetworkTestInProgress;
                udpTestTicks = -1;   // the next tick sends the next packet
            }

            if (Thread::getCurrentThreadId() != startingThread && ! XgetProxyOnlineStatus())
            {
                tickHeld = true;
                Thread::sleep (300);
                tickHeld = false;
            }

            return true;
        }

        const Thread::ThreadID startingThread = Thread::getCurrentThreadId();
    };
}

// The tick takes the proxy offline (its offline countdown ran out) and goes on into the proxy's
// UDP test, where it sends the next loop packet; a worker retires the proxy meanwhile.
TEST (XRetiredDeviceProxies, AProxyOfflineInItsUDPTestIsDeletedOnlyOnceTheTickLeftIt)
{
    auto timer = XNetworkTimerManager::XgetInstance();
    ASSERT_NE (timer, nullptr);
    tickHeld = false;
    deletedInTick = false;

    const auto unit = cabrelonmanager::record (0x001C2B414243, "Stage", cabrelonmanager::C_modelA, "127.0.0.1");
    auto proxy = std::make_unique<LoopTestingProxy> (unit.get());
    proxy->XsetDeviceOnlineStatus (true);
    ASSERT_TRUE (proxy->XgetProxyOnlineStatus());
    ASSERT_TRUE (proxy->xstartUDPLoopTest ("lo"));

    // The message thread's tick, here on a thread of its own: it ticks until one is held inside
    // the offline proxy, and then no more.
    std::atomic<bool> stopTicking { false };
    std::thread tick ([&]
    {
        for (int ticks = 0; ticks < 200 && ! stopTicking; ++ticks)
        {
            timer->timerCallback();
            Thread::sleep (5);
        }
    });

    const bool held = waitUntil ([] { return tickHeld.load(); }, C_faultWaitMs);
    stopTicking = true;

    {
        XRetiredDeviceProxies retired ("XRetiredDeviceProxiesTest");
        retired.Xretire (std::move (proxy));
        EXPECT_EQ (retired.XgetNumberOfRetired(), 0) << "no pin is held, so the proxy goes at its retirement";
    }

    tick.join();
    ASSERT_TRUE (held) << "no tick reached the proxy's UDP test after taking it offline";
    EXPECT_FALSE (deletedInTick.load()) << "the proxy was deleted while the tick was still inside it";
}
