#pragma once

#include "KorvelNetwork/KorvelBaseNetwork/XMessageThreadCheck.h"

namespace korveltest
{
    // Whether the bodies of this program's tests stand for the worker that drives a layer below
    // the GUI (a transport, service, device side, proxy, script processor) and may make the
    // blocking calls that worker makes, though they run on the message thread. Each test program
    // links exactly one of the two definitions in support/program (tests/CMakeLists.txt): the
    // programs of the model, GUI and panel layers do not, and there every blocking call on the
    // message thread fails its test. The message loop that a test runs is checked in every program.
    extern const bool C_testBodyStandsForAWorker;

    /*  The mark of one test, or one stretch of it, that stands for a worker in a program whose
        test bodies are the message thread's own events: a proxy's worker sending a command, a
        control-logic pass that runs on the driver's thread, a fixture's tear-down that stops
        what a worker would. While it is held, the blocking calls it makes pass the check (each is
        logged at debug level with the reason); everything else in the program is checked.

            TEST_F (XSomeProxyTest, AWriteReachesTheUnit)
            {
                const korveltest::StandsForAWorker worker ("the proxy's worker sending the write");
                ...
            }

        An operation the designer's panels call on the message thread (go online, compile, push,
        save, a device setup command) is never marked: a blocking call there is the product's
        fault. A message loop run inside the stretch (dispatchMessages, pumpUntil) is checked all
        the same. */
    class StandsForAWorker
    {
    public:
        explicit StandsForAWorker (const char* reason) noexcept : allowed (reason) {}

    private:
        XMessageThreadCheck::XAllowedWait allowed;

        JUCE_DECLARE_NON_COPYABLE (StandsForAWorker)
    };

    // The inverse, in a program whose test bodies stand for a worker: the stretch is a call the
    // program makes on the message thread (a reload, a panel's command), where every blocking
    // call fails the test.
    class OnTheMessageThread
    {
    public:
        OnTheMessageThread() noexcept = default;

    private:
        XMessageThreadCheck::XCheckedStretch checked;

        JUCE_DECLARE_NON_COPYABLE (OnTheMessageThread)
    };
}
