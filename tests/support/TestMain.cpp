#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelNetwork/KorvelBaseNetwork/XMessageThreadCheck.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkShutdown.h"
#include "KorvelProxy/XProxyProcessorPool.h"
#include "KorvelUtility/XLogger.h"
#include "support/GuiDisplayPreparation.h"
#include "support/MessageDispatch.h"
#include "support/TestProgramKind.h"
#include <gtest/gtest.h>
#include <unistd.h>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

// A blocking network call on the message thread fails the running test, with the call and the
// stack that made it.
static void failBlockingCallOnMessageThread (const char* call)
{
    ADD_FAILURE() << "blocking network call on the message thread: " << call << "\n"
                  << SystemStats::getStackBacktrace().toStdString();
}

// The end of a test program (its threads stopped, the framework shut down) takes a second or
// two. One that hangs there would only meet CTest's time limit, minutes later and with nothing
// said of where it hung: after a minute this prints the stacks of every thread (when gdb may
// attach) and ends the process as failed.
class XProgramEndWatch
{
public:
    XProgramEndWatch() : watch ([this] { xwatch(); }) {}

    ~XProgramEndWatch()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            ended = true;
        }
        changed.notify_all();
        watch.join();
    }

private:
    void xwatch()
    {
        std::unique_lock<std::mutex> lock (mutex);
        if (changed.wait_for (lock, std::chrono::seconds (C_limitSeconds), [this] { return ended; }))
            return;
        std::fprintf (stderr, "the test program's end still runs after %d s; the stacks of its threads:\n", C_limitSeconds);
        std::fflush (stderr);
        const String command ("gdb -q -batch -p " + String ((int) getpid()) + " -ex 'thread apply all bt 30' 1>&2 2>/dev/null");
        if (std::system ("command -v gdb >/dev/null 2>&1") == 0)
            (void) std::system (command.toRawUTF8());
        else
            std::fprintf (stderr, "(gdb is not installed: no stacks)\n");
        std::_Exit (3);
    }

    static constexpr int C_limitSeconds = 60;
    std::mutex mutex;
    std::condition_variable changed;
    bool ended = false;
    std::thread watch;
};

// Every test process runs against a fresh, private data folder: HOME, XDG_CONFIG_HOME and TMPDIR
// point into a temporary directory that is removed at exit, so no test touches the user's files
// and tests that CTest runs in parallel never share a temporary file.
int main (int argc, char** argv)
{
    // The tests broadcast and answer on the protocols' fixed ports: they run only inside the
    // private network namespace of scripts/netns-run, never on a machine's real network.
    bool listingOnly = false;
    for (int i = 1; i < argc; ++i)
        listingOnly = listingOnly || String (argv[i]).startsWith ("--gtest_list_tests");
    const char* inside = std::getenv ("PALVET_NETNS_INSIDE");
    if (! listingOnly && (inside == nullptr || std::strcmp (inside, "1") != 0))
    {
        std::fprintf (stderr, "%s: run the tests inside scripts/netns-run (no traffic may leave this machine)\n", argv[0]);
        return 2;
    }

    char pattern[] = "/tmp/palvet-test-XXXXXX";
    const char* root = mkdtemp (pattern);
    if (root == nullptr)
        return 2;

    const String home = String (root) + "/home";
    const String config = home + "/.config";
    const String temp = String (root) + "/tmp";
    File (config).createDirectory();
    File (temp).createDirectory();
    setenv ("HOME", home.toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", config.toRawUTF8(), 1);
    setenv ("TMPDIR", temp.toRawUTF8(), 1);

    // The tests read what the code sends to the debugger output (hex dumps and their masking
    // among it) in the release build they are built in too.
    XLogger::C_debugOutputShown = true;

    // Before JUCE opens the display: a bare Xvfb lacks atoms that JUCE's windows need.
    GuiTestSupport::prepareDisplay();

    int result = 0;
    std::optional<XProgramEndWatch> endWatch;
    {
        ScopedJuceInitialiser_GUI juce;
        ::testing::InitGoogleTest (&argc, argv);
        // The check is on; PALVET_MESSAGE_THREAD_CHECK=0 turns it off for one manual run (to see
        // what else a change broke before mending what the check reports).
        const char* check = std::getenv ("PALVET_MESSAGE_THREAD_CHECK");
        if (check == nullptr || std::strcmp (check, "0") != 0)
            XMessageThreadCheck::XsetViolationHandler (&failBlockingCallOnMessageThread);

        // The program's application-wide look, installed as the program installs it, so that
        // every view and dialog a test shows (and every screenshot of it) is drawn as a user
        // sees it; a screen with a look of its own keeps that one.
        XLookAndFeel programLook;
        LookAndFeel::setDefaultLookAndFeel (&programLook);

        {
            // Below the model a test body stands for the worker that drives the layer it tests;
            // the message loop it runs (korveltest::dispatchMessages) is checked all the same.
            // Elsewhere only a stretch marked korveltest::StandsForAWorker does.
            std::optional<XMessageThreadCheck::XAllowedWait> body;
            if (korveltest::C_testBodyStandsForAWorker)
                body.emplace ("a test body driving a layer below the GUI, as the program's worker does");

            result = RUN_ALL_TESTS();
        }
        endWatch.emplace();

        // The program's end: nothing is shown any more, and the message thread may wait for
        // the threads it stops.
        const XMessageThreadCheck::XAllowedWait ending ("the test program's end");

        // A fade that is still running (a popup menu's, a refused drag's image flying back)
        // keeps a window of its own on the desktop, which JUCE would otherwise free only after
        // it has closed the display: a crash or a hang in Xlib at exit.
        Desktop::getInstance().getAnimator().cancelAllAnimations (false);

        // The proxies' workers and then the network's process-wide threads end before the
        // framework does, and never run during static destruction: a write a test queued just
        // before it ended would otherwise still look up the device managers while they are
        // destroyed at exit.
        XProxyProcessorPool::XclearInstance();
        XNetworkShutdown::XshutdownNetwork();
        LookAndFeel::setDefaultLookAndFeel (nullptr);
    }
    File (root).deleteRecursively();
    endWatch.reset();
    return result;
}
