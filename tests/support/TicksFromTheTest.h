#pragma once

// For as long as it lives, the network tick comes from the test only: a network timer made
// meanwhile waits an hour between its own ticks and before its watchdog speaks. The settings
// before it come back at its end: a fixture that holds it as a member has it from before its
// SetUp to after its TearDown.

#include "KorvelNetwork/KorvelBaseNetwork/XNetworkTimerManager.h"

namespace korveltest
{
    class TicksFromTheTest
    {
    public:
        TicksFromTheTest() : saved (XNetworkTimerManager::C_settings)
        {
            XNetworkTimerManager::C_settings.tickIntervalMs = 3600 * 1000;
            XNetworkTimerManager::C_settings.watchdogCountdownMs = 3600 * 1000;
        }

        ~TicksFromTheTest()   { XNetworkTimerManager::C_settings = saved; }

    private:
        const XNetworkTimerSettings saved;

        TicksFromTheTest (const TicksFromTheTest&) = delete;
        TicksFromTheTest& operator= (const TicksFromTheTest&) = delete;
    };
}
