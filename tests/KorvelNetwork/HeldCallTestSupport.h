#pragma once

// What the tests of removals under a running listener call share: a call held inside a listener
// until the removal on another thread returned (or a while after it began), the run of one
// removal under such a call and its checks, and the Taldor service running on free ports beside
// a fake device at 127.0.0.1.

#include "NetworkTestSupport.h"
#include "TaldorDeviceSideTestSupport.h"
#include "support/FakeTaldorPeers.h"
#include "support/MessageDispatch.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace korveltest
{
    namespace heldcall
    {
        // Long enough for every call a test makes; a test that waits this long has failed anyway.
        constexpr int C_stepMs = 10000;

        // The first call that reaches hold() stays there until the removal returned or, when
        // `releaseAfterMs` is not negative, until that long after the removal began. `returned`
        // is set just before the call goes back into its caller.
        struct HeldCall
        {
            void hold()
            {
                if (entered.exchange (true))
                    return;

                waitUntil ([this] { return removing.load(); }, C_stepMs);
                const int release = releaseAfterMs;
                waitUntil ([this] { return removeReturned.load(); }, release >= 0 ? release : 2 * C_stepMs);
                returned = true;
            }

            std::atomic<int> releaseAfterMs { -1 };
            std::atomic<bool> entered { false }, removing { false }, removeReturned { false }, returned { false };
        };

        // What runs for one case: made with the call to hold, it makes the call happen and then
        // removes (or deletes) what the call is in. Ends with everything it started stopped and
        // the settings it changed put back.
        struct Scenario
        {
            virtual ~Scenario() = default;
            // Sends what makes the call; false when it could not be sent.
            virtual bool trigger() = 0;
            // The removal; true when it reports that it waited for the call.
            virtual bool remove() = 0;
        };

        struct Row
        {
            const char* name;                                           // the remover, as its log line names it
            std::function<void (int waitMs)> setWait;                   // the remover's wait for a call
            std::function<std::unique_ptr<Scenario> (HeldCall&)> make;
        };

        template <typename Kind>
        std::function<std::unique_ptr<Scenario> (HeldCall&)> maker()
        {
            return [] (HeldCall& held) { return std::make_unique<Kind> (held); };
        }

        // What one removal under a held call gave.
        struct Outcome
        {
            bool triggered = false, entered = false, removerDone = false;
            bool removed = false;        // the removal's result
            bool callEnded = false;      // the held call had returned when the removal returned
        };

        // Makes the row's scenario with the wait, holds the first call (released as `held` says)
        // and runs the removal on another thread while it is held. The test's thread runs the
        // message loop meanwhile: some calls are made there, or wait for its lock.
        inline Outcome removeDuringHeldCall (const Row& row, int waitMs, HeldCall& held)
        {
            Outcome outcome;
            auto scenario = row.make (held);
            row.setWait (waitMs);

            std::atomic<bool> removerDone { false };
            std::thread remover ([&]
            {
                if (waitUntil ([&] { return held.entered.load(); }, 2 * C_stepMs))
                {
                    held.removing = true;
                    outcome.removed = scenario->remove();
                    outcome.callEnded = held.returned;
                    held.removeReturned = true;
                }

                removerDone = true;
            });

            outcome.triggered = scenario->trigger();

            const auto end = Time::getMillisecondCounter() + (uint32) (4 * C_stepMs);
            while (! removerDone && Time::getMillisecondCounter() < end)
                korveltest::dispatchMessages (10);

            outcome.removerDone = removerDone;
            remover.join();
            outcome.entered = held.entered;

            // The held call ends before the scenario goes.
            held.removing = held.removeReturned = true;
            waitUntil ([&] { return held.returned.load(); }, 2 * C_stepMs);
            return outcome;
        }

        // Each row with its call ending while the removal waits (the wait long): the removal
        // returned only after the call, and logged no `giveUpLine` of the row.
        inline void expectRemovalsWaitForTheCall (const std::vector<Row>& rows,
                                                  const std::function<std::string (const Row&)>& giveUpLine)
        {
            for (const auto& row : rows)
            {
                SCOPED_TRACE (row.name);
                LogCapture log;
                HeldCall held;
                held.releaseAfterMs = 300;

                const auto outcome = removeDuringHeldCall (row, C_stepMs, held);
                ASSERT_TRUE (outcome.triggered);
                ASSERT_TRUE (outcome.entered) << "the call was never made";
                ASSERT_TRUE (outcome.removerDone);
                EXPECT_TRUE (outcome.callEnded) << "the removal returned while the call was still running";
                EXPECT_TRUE (outcome.removed) << "the removal reports a call still running";
                EXPECT_FALSE (log.contains (giveUpLine (row)));
            }
        }

        // Each row with its call held until the removal returned, under a short wait: the
        // removal returned with the call still running and logged `giveUpLine`, and the call
        // then went on to its end.
        inline void expectRemovalsGiveUpAfterTheirWait (const std::vector<Row>& rows,
                                                        const std::function<std::string (const Row&)>& giveUpLine)
        {
            for (const auto& row : rows)
            {
                SCOPED_TRACE (row.name);
                LogCapture log;
                HeldCall held;

                const auto outcome = removeDuringHeldCall (row, 100, held);
                ASSERT_TRUE (outcome.triggered);
                ASSERT_TRUE (outcome.entered) << "the call was never made";
                ASSERT_TRUE (outcome.removerDone);
                EXPECT_FALSE (outcome.callEnded) << "the removal waited past its bound";
                EXPECT_FALSE (outcome.removed) << "the removal reports no call running";
                EXPECT_TRUE (log.waitFor (giveUpLine (row), 1, C_stepMs));
                EXPECT_TRUE (held.returned);
            }
        }

        //==============================================================================
        // The Taldor service running with its servers on free ports, and a fake device at
        // 127.0.0.1 on free ports whose heartbeats go to the service's port.
        struct RunningTaldorService
        {
            bool sendHeartbeat()
            {
                return running.started && device.isListening()
                    && sender.send ("127.0.0.1", running.discoveryPort(), taldordevice::heartbeat (device.settings().mac, "127.0.0.1"));
            }

            static constexpr unsigned long long C_deviceID = 0x001C2B3A4958ull;   // the fake's MAC

            taldordevice::RecordingControlListener control;
            taldordevice::RunningService running { control };
            FakeTaldorDevice device { localTaldorDeviceSettings() };
            FakeUdpSender sender;
        };
    }
}
