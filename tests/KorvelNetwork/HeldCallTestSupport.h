#pragma once

// What the tests of removals under a running listener call share: a call held inside a listener
// until the removal on another thread returned (or a while after it began), the run of one
// removal under such a call, and the Taldor service running on free ports with a fake device at
// 127.0.0.1 that sends its heartbeats to the service.

#include "NetworkTestSupport.h"
#include "support/FakeTaldorPeers.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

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
                MessageManager::getInstance()->runDispatchLoopUntil (10);

            outcome.removerDone = removerDone;
            remover.join();
            outcome.entered = held.entered;

            // The held call ends before the scenario goes.
            held.removing = held.removeReturned = true;
            waitUntil ([&] { return held.returned.load(); }, 2 * C_stepMs);
            return outcome;
        }

        //==============================================================================
        // The Taldor service with its servers and clients on free ports, this program's identity
        // also the settings' own record, and a fake device at 127.0.0.1 whose heartbeats go to
        // the service's port.
        struct RunningTaldorService
        {
            RunningTaldorService()
            {
                auto& config = XTaldorService::C_settings;
                config = {};
                config.controlPort = pickFreeTcpPort ("0.0.0.0");
                config.updatePort = pickFreeTcpPort ("0.0.0.0");
                config.groupPort = pickFreeTcpPort ("0.0.0.0");
                config.discoveryPort = pickFreeUdpPort();
                config.tcpServer.listenAttempts = 1;
                config.serverStopWaitMs = C_stepMs;
                config.groupThreadStopWaitMs = C_stepMs;

                for (auto* client : { &config.controlClient, &config.updateClient, &config.groupClient })
                {
                    client->stopBudgetMs = C_stepMs;
                    client->replyBudgetMs = C_stepMs;
                }

                auto* settings = XSystemSetting::XgetInstance();
                savedDevice = std::move (settings->systemDevice);
                identity = new XTaldorDeviceID();
                unsigned char mac[6] = {};
                XUtility::XconvertStringToMacAddress ("02-11-22-33-44-55", mac);
                identity->XsetDeviceMac (mac);
                unsigned char ip[4] = {};
                XUtility::XconvertStringToIPAddress ("127.0.0.1", ip);
                identity->XsetDeviceIP (ip);
                settings->systemDevice.reset (identity);

                auto deviceSettings = localTaldorDeviceSettings();
                deviceSettings.heartbeatDestination = "127.0.0.1";
                deviceSettings.heartbeatTargetPort = config.discoveryPort;
                device = std::make_unique<FakeTaldorDevice> (deviceSettings);

                service->XstartClient();
                Array<int> failed;
                started = device->isListening() && service->XstartService (identity, true, false, false, false, failed);
            }

            ~RunningTaldorService()
            {
                service->XstopService();
                service->XstopClient();
                device.reset();
                XSystemSetting::XgetInstance()->systemDevice = std::move (savedDevice);
                XTaldorService::C_settings = {};
            }

            static constexpr unsigned long long C_deviceID = 0x001C2B3A4958ull;   // the fake's MAC

            XTaldorService* service = XTaldorService::XgetInstance();
            std::unique_ptr<FakeTaldorDevice> device;
            std::unique_ptr<XDeviceID> savedDevice;
            XTaldorDeviceID* identity = nullptr;   // owned by the settings
            bool started = false;
        };
    }
}
