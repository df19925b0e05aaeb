#include "CabrelonDeviceManagerTestSupport.h"
#include "support/TestWaits.h"

#include <condition_variable>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

using namespace korveltest;

// The bookkeeping of one UDP test packet against what else happens while its send is still in
// progress: another test, a loop test started or stopped, and the unit's answer. A packet whose
// send fails takes back only what is still its own.
namespace
{
    // A send that is held until the test lets it go, and then reports the outcome it was given.
    class HeldSend
    {
    public:
        explicit HeldSend (bool leaves) : leaves (leaves) {}

        bool operator()()
        {
            std::unique_lock<std::mutex> guard (lock);
            entered = true;
            changed.notify_all();
            changed.wait (guard, [this] { return released; });
            return leaves;
        }

        bool waitUntilInside()
        {
            std::unique_lock<std::mutex> guard (lock);
            return changed.wait_for (guard, std::chrono::milliseconds (C_faultWaitMs), [this] { return entered; });
        }

        void release()
        {
            {
                const std::lock_guard<std::mutex> guard (lock);
                released = true;
            }
            changed.notify_all();
        }

    private:
        const bool leaves;
        std::mutex lock;
        std::condition_variable changed;
        bool entered = false, released = false;
    };

    // A proxy whose packets leave on the interface "good" and on no other, and on "held" go
    // through the held send.
    class ScriptedProxy : public XCabrelonDeviceProxy
    {
    public:
        ScriptedProxy (const XDeviceID* record, HeldSend& held) : XCabrelonDeviceProxy (record), held (held)   { XobjectInitialize(); }

        bool xperformUDPTestOnInterface (String& interfaceName) override
        {
            return xsendUDPTestPacket ([&] { return interfaceName == "held" ? held() : interfaceName == "good"; }, true);
        }

    private:
        HeldSend& held;
    };

    // What happens while the held packet is in its send, and after the send returned.
    enum class Step { singleLeaves, loopStartLeaves, loopStartFails, loopStop, answer, release };
}

TEST (XUDPTestPacket, AFailedSendTakesBackOnlyWhatIsStillItsOwn)
{
    struct Row
    {
        const char* what;
        bool heldInLoop;                    // the held packet is a loop test's first one
        bool heldLeaves;                    // the held send's outcome
        std::vector<Step> steps;
        int sent;
        int filed;                          // answers and lost packets in the buckets
        KorvelNetworkTestStatus status;
    };

    using S = Step;
    const Row rows[] = {
        { "a second single test leaves; its answer comes after the first send failed", false, false,
          { S::singleLeaves, S::release, S::answer }, 1, 0, KorvelNetworkTestPassed },
        { "a second single test leaves and is answered before the first send failed", false, false,
          { S::singleLeaves, S::answer, S::release }, 1, 0, KorvelNetworkTestPassed },
        { "a loop test starts and its packet leaves; the answer comes after", false, false,
          { S::loopStartLeaves, S::release, S::answer }, 1, 1, KorvelNetworkTestInProgress },
        { "a loop test starts and its first send fails too", false, false,
          { S::loopStartFails, S::release }, 0, 0, KorvelNetworkTestFailed },
        { "the loop test is stopped while its first send is held, which then fails", true, false,
          { S::loopStop, S::release, S::answer }, 0, 0, KorvelNetworkTestReady },
        { "the loop test is stopped while its first packet is held, which then leaves and is answered", true, true,
          { S::loopStop, S::release, S::answer }, 1, 0, KorvelNetworkTestReady },
        { "a single test whose send fails, and nothing else", false, false,
          { S::release, S::answer }, 0, 0, KorvelNetworkTestFailed },
        { "a single test that leaves and is answered", false, true,
          { S::release, S::answer }, 1, 0, KorvelNetworkTestPassed },
    };

    const auto unit = cabrelonmanager::record (0x001C2B414243, "Stage", cabrelonmanager::C_modelA, "127.0.0.1");

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        HeldSend held (row.heldLeaves);
        ScriptedProxy proxy (unit.get(), held);
        bool heldResult = ! row.heldLeaves;

        // A single test, or the first packet of a loop test, whose send is held.
        std::thread sender ([&]
        {
            heldResult = row.heldInLoop ? proxy.xstartUDPLoopTest ("held") : proxy.xsendUDPTestPacket ([&] { return held(); });
        });

        if (! held.waitUntilInside())
        {
            held.release();
            sender.join();
            FAIL() << "the held send was never reached";
        }

        for (const auto step : row.steps)
        {
            switch (step)
            {
                case S::singleLeaves:       EXPECT_TRUE (proxy.xsendUDPTestPacket ([] { return true; })); break;
                case S::loopStartLeaves:    EXPECT_TRUE (proxy.xstartUDPLoopTest ("good")); break;
                case S::loopStartFails:     EXPECT_FALSE (proxy.xstartUDPLoopTest ("bad")); break;
                case S::loopStop:           proxy.xstopUDPLoopTest(); break;
                case S::answer:             proxy.XhandleUDPTestResultMessage(); break;
                case S::release:            held.release(); sender.join(); break;
            }
        }

        EXPECT_EQ (heldResult, row.heldLeaves);

        int sent = 0, lost = 0;
        const auto buckets = proxy.XgetUDPLoopTestStatistic (sent, lost);
        EXPECT_EQ (sent, row.sent);
        EXPECT_EQ (lost, 0);
        EXPECT_EQ (std::accumulate (buckets.begin(), buckets.end(), 0), row.filed);
        EXPECT_EQ (proxy.XgetDeviceUDPTestStatus(), row.status);
    }
}

namespace
{
    // What comes in a loop packet's window, after the loop decided to send it (the start's reset,
    // or the tick that found no packet outstanding) and before the packet is marked.
    enum class Window { nothing, stop, answer };

    // One loop packet's script: what lands in its window, whether its send leaves, and whether
    // an answer arrives while it is still in its send.
    struct LoopSend
    {
        Window window = Window::nothing;
        bool leaves = true;
        bool answeredInSend = false;
    };

    // A proxy whose loop packets follow their scripts in turn (a packet past the last script
    // leaves); counts the sends begun.
    class WindowedProxy : public XCabrelonDeviceProxy
    {
    public:
        WindowedProxy (const XDeviceID* record, std::vector<LoopSend> scripts)
            : XCabrelonDeviceProxy (record), scripts (std::move (scripts))    { XobjectInitialize(); }

        bool xperformUDPTestOnInterface (String&) override
        {
            const LoopSend script = next < scripts.size() ? scripts[next] : LoopSend {};
            ++next;
            if (script.window == Window::stop)
                xstopUDPLoopTest();
            else if (script.window == Window::answer)
                XhandleUDPTestResultMessage();

            return xsendUDPTestPacket ([&]
            {
                ++sends;
                if (script.answeredInSend)
                    XhandleUDPTestResultMessage();
                return script.leaves;
            }, true);
        }

        int sends = 0;

    private:
        const std::vector<LoopSend> scripts;
        size_t next = 0;
    };

    enum class Action { singleLeaves, start, answer, tick };
}

// A stop that lands in a loop packet's window wins the test: the packet is neither marked nor
// sent, and the stopped test stays "ready" whatever comes after. An answer wins only a packet
// still outstanding in its own test and one that left: a late answer that meets the next send,
// which fails, files nothing, and an answer of a test before the loop's start counts nothing
// in the loop. The windows are met on the one thread, by the proxy's own steps in turn.
TEST (XUDPTestPacket, AStopAndAnAnswerWinOnlyWhatIsStillTheirs)
{
    struct Row
    {
        const char* what;
        std::vector<LoopSend> scripts;
        std::vector<Action> actions;
        bool started;                       // the start's result
        int sends;                          // sends begun (a failed one too)
        int sent, lost, filed;              // the statistic; filed: answers and lost packets
        KorvelNetworkTestStatus status;
    };

    using A = Action;
    const int lostAfter = XCabrelonDeviceProxy::C_settings.udpLoopLostTicks + 2;
    std::vector<A> tickUntilLost (lostAfter, A::tick);
    std::vector<A> startThenLost { A::start };
    startThenLost.insert (startThenLost.end(), tickUntilLost.begin(), tickUntilLost.end());

    const Row rows[] = {
        { "a stop between the start's reset and the first packet's mark; the send would leave",
          { { Window::stop, true } }, { A::start, A::answer }, false, 0, 0, 0, 0, KorvelNetworkTestReady },
        { "a stop between the start's reset and the first packet's mark; the send would fail",
          { { Window::stop, false } }, { A::start }, false, 0, 0, 0, 0, KorvelNetworkTestReady },
        { "a stop between the tick's decision to send and the next packet's mark",
          { {}, { Window::stop, true } }, { A::start, A::answer, A::tick, A::answer, A::tick }, true, 1, 1, 0, 1,
          KorvelNetworkTestReady },
        { "a late answer meets the next packet's send, which fails",
          { {}, { Window::nothing, false, true } }, startThenLost, true, 2, 1, 1, 1, KorvelNetworkTestFailed },
        { "an answer during a send that leaves is that packet's",
          { { Window::nothing, true, true } }, { A::start }, true, 1, 1, 0, 1, KorvelNetworkTestInProgress },
        { "a single test's late answer between the start's reset and the first packet's mark",
          { { Window::answer, true } }, { A::singleLeaves, A::start }, true, 1, 1, 0, 0, KorvelNetworkTestInProgress },
    };

    const auto unit = cabrelonmanager::record (0x001C2B414243, "Stage", cabrelonmanager::C_modelA, "127.0.0.1");

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        WindowedProxy proxy (unit.get(), row.scripts);
        bool started = ! row.started;

        for (const auto action : row.actions)
        {
            switch (action)
            {
                case A::singleLeaves:   EXPECT_TRUE (proxy.xsendUDPTestPacket ([] { return true; })); break;
                case A::start:          started = proxy.xstartUDPLoopTest ("eth0"); break;
                case A::answer:         proxy.XhandleUDPTestResultMessage(); break;
                case A::tick:           proxy.xtickUDPTest(); break;
            }
        }

        EXPECT_EQ (started, row.started);
        EXPECT_EQ (proxy.sends, row.sends);
        int sent = 0, lost = 0;
        const auto buckets = proxy.XgetUDPLoopTestStatistic (sent, lost);
        EXPECT_EQ (sent, row.sent);
        EXPECT_EQ (lost, row.lost);
        EXPECT_EQ (std::accumulate (buckets.begin(), buckets.end(), 0), row.filed);
        EXPECT_EQ (proxy.XgetDeviceUDPTestStatus(), row.status);
    }
}
