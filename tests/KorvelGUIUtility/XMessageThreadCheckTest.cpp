#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XMessageThreadCheck.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "support/MessageDispatch.h"
#include "support/TestWaits.h"

#include <gtest/gtest.h>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The check of blocking calls on the message thread, as the test programs use it: a blocking call
// made from an event that the message loop dispatches is reported even inside an allowed wait
// (the test bodies below the GUI hold one), and calls off the message thread pass.
namespace
{
    std::mutex checkReportsLock;
    std::vector<std::string> checkReports;

    void recordCheckReport (const char* call)
    {
        const std::lock_guard<std::mutex> guard (checkReportsLock);
        checkReports.emplace_back (call);
    }

    // Takes the reports for the test's length instead of failing it, and gives the handler back.
    class XRecordedCheckReports
    {
    public:
        XRecordedCheckReports() : previous (XMessageThreadCheck::XsetViolationHandler (&recordCheckReport))
        {
            const std::lock_guard<std::mutex> guard (checkReportsLock);
            checkReports.clear();
        }

        ~XRecordedCheckReports()   { XMessageThreadCheck::XsetViolationHandler (previous); }

        std::vector<std::string> taken()
        {
            const std::lock_guard<std::mutex> guard (checkReportsLock);
            auto taken = checkReports;
            checkReports.clear();
            return taken;
        }

    private:
        XMessageThreadCheck::XViolationHandler previous;
    };

    // A thread that idles until it is told to end.
    class XIdleCheckThread : public Thread
    {
    public:
        XIdleCheckThread() : Thread ("check idle") {}

        void run() override
        {
            while (! threadShouldExit())
                wait (50);
        }
    };

    struct XBlockingCall
    {
        const char* reported;
        std::function<void()> make;
    };

    // A connect to a port nobody listens on (refused at once in the test namespace) and the wait
    // for a thread to stop: two of the blocking entry points.
    std::vector<XBlockingCall> xblockingCalls (XIdleCheckThread& thread)
    {
        return {
            { "TCP connect", []
              {
                  StreamingSocket socket;
                  XNetworkIO::Xconnect (socket, "127.0.0.1", 1, 1000);
              } },
            { "thread stop wait", [&thread]
              {
                  thread.startThread();
                  XNetworkIO::XstopThread (&thread, korveltest::C_faultWaitMs);
              } },
        };
    }

    // Posts the call and runs the message loop until it has been made.
    bool xdispatchCall (const std::function<void()>& call)
    {
        auto made = std::make_shared<std::atomic<bool>> (false);
        MessageManager::callAsync ([call, made] { call(); *made = true; });
        const auto end = Time::getMillisecondCounter() + (uint32) korveltest::C_faultWaitMs;

        while (! made->load() && Time::getMillisecondCounter() < end)
            korveltest::dispatchMessages (5);

        return made->load();
    }
}

TEST (XMessageThreadCheckTest, ABlockingCallFromADispatchedEventIsReportedEvenInsideAnAllowedWait)
{
    XRecordedCheckReports reports;
    XIdleCheckThread thread;

    for (const auto& call : xblockingCalls (thread))
    {
        SCOPED_TRACE (call.reported);

        // Dispatched by the loop: reported once, with the call's name.
        ASSERT_TRUE (xdispatchCall (call.make));
        EXPECT_EQ (reports.taken(), std::vector<std::string> { call.reported });

        // The same while the code around the loop may block: the events are still checked.
        {
            const XMessageThreadCheck::XAllowedWait around ("a test body that drives a service itself");
            ASSERT_TRUE (xdispatchCall (call.make));
        }
        EXPECT_EQ (reports.taken(), std::vector<std::string> { call.reported });

        // Made by the test body itself: this program tests the GUI, so it is reported too.
        call.make();
        EXPECT_EQ (reports.taken(), std::vector<std::string> { call.reported });
    }
}

TEST (XMessageThreadCheckTest, AnAllowedWaitOrAnotherThreadPassesAndTheMessageThreadMayNotBlock)
{
    XRecordedCheckReports reports;
    XIdleCheckThread thread;

    EXPECT_FALSE (XMessageThreadCheck::XmayBlock());

    for (const auto& call : xblockingCalls (thread))
    {
        SCOPED_TRACE (call.reported);
        {
            const XMessageThreadCheck::XAllowedWait allowed ("the program's end");
            EXPECT_TRUE (XMessageThreadCheck::XmayBlock());
            call.make();
        }

        bool mayBlockThere = false;
        std::thread worker ([&] { mayBlockThere = XMessageThreadCheck::XmayBlock(); call.make(); });
        worker.join();
        EXPECT_TRUE (mayBlockThere);

        EXPECT_TRUE (reports.taken().empty());
    }
}
