#pragma once

namespace korveltest
{
    // Whether the bodies of this program's tests stand for the worker that drives a layer below
    // the GUI (a transport, service, device side, proxy, script processor) and may make the
    // blocking calls that worker makes, though they run on the message thread. Each test program
    // links exactly one of the two definitions in support/program (tests/CMakeLists.txt): the
    // programs of the GUI and panel layers do not, and there every blocking call on the message
    // thread fails its test. The message loop that a test runs is checked in every program.
    extern const bool C_testBodyStandsForAWorker;
}
