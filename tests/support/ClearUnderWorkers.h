#pragma once

// The controller's end clearing a process-wide manager while workers still call it: proxy
// workers whose stop outlived the worker pool's end, each still in the stop scope of its command
// with the stop requested, go on handing values, and each of their calls reaches the manager.
// The clearing must neither free the manager under such a call nor wait for the workers.
//
// A fault here is a use of freed memory: the address sanitizer's build reports it (and stops the
// test); the ordinary build only checks that every round ran with every worker inside.

#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XMessageThreadCheck.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XStopToken.h"
#include "support/FakePeers.h"
#include "support/TestWaits.h"

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace korveltest
{
    namespace clearunderworkers
    {
        constexpr int C_workers = 8;

        struct Case
        {
            const char* name;
            // On the test's thread before each round: makes the manager and what the workers use.
            std::function<void()> prepare;
            // One call of a worker (its index given), made again and again.
            std::function<void (int worker)> work;
            // The end's clearing step.
            std::function<void()> clear;
            // On the test's thread after each round, the workers gone.
            std::function<void()> finish = {};
        };

        struct Outcome
        {
            int rounds = 0;          // rounds run
            int roundsInside = 0;    // rounds whose clearing began with every worker inside
        };

        // Runs up to `rounds` rounds within `budgetMs`: prepare, C_workers threads calling work
        // until the clearing returned, the clearing on this thread (as the end makes it, where
        // it may wait) once every worker has made a call, then finish. The log is silent
        // meanwhile: every call after the clearing began logs that it found nothing.
        inline Outcome runRounds (const Case& testCase, int rounds, int budgetMs)
        {
            struct QuietLog
            {
                ~QuietLog()     { XLogger::C_CurrentLogLevel = level; }
                const int level = XLogger::C_CurrentLogLevel.exchange ((int) XLogLevelNone);
            } quiet;

            Outcome outcome;
            const auto end = Time::getMillisecondCounter() + (uint32) budgetMs;

            while (outcome.rounds < rounds && Time::getMillisecondCounter() < end)
            {
                testCase.prepare();
                std::atomic<int> inside { 0 };
                std::atomic<bool> cleared { false };
                std::vector<std::thread> workers;

                for (int index = 0; index < C_workers; ++index)
                    workers.emplace_back ([&, index]
                    {
                        XStopToken stop;
                        const XStopToken::XScope scope (stop);
                        stop.XrequestStop();   // the pool's end asked, and the command went on
                        testCase.work (index);
                        ++inside;

                        for (int call = 0; ! cleared && call < 10000000; ++call)
                            testCase.work (index);
                    });

                const bool allInside = korveltest::waitUntil ([&] { return inside.load() == C_workers; }, C_faultWaitMs);
                {
                    const XMessageThreadCheck::XAllowedWait ending ("the test's end of the controller");
                    testCase.clear();
                }
                cleared = true;

                for (auto& worker : workers)
                    worker.join();

                if (testCase.finish)
                    testCase.finish();

                ++outcome.rounds;
                outcome.roundsInside += allInside ? 1 : 0;
            }

            return outcome;
        }
    }
}
