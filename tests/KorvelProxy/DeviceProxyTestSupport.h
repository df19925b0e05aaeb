#pragma once

#include "ValueProxyTestSupport.h"
#include "KorvelNetwork/NetworkTestSupport.h"
#include "KorvelProxy/KorvelDeviceProxy/XDeviceProxy.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelProxy/XProxyListener.h"
#include "support/MessageDispatch.h"
#include "support/TestWaits.h"

#include <gtest/gtest.h>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

// What the tests of the device proxies share: the action letters a proxy delivers, the offline
// tolerance set for one test, and Cabrelon records.
namespace korveltest
{
    // Records the action letters a proxy delivers on the message thread.
    class ActionLetters : public ActionListener
    {
    public:
        explicit ActionLetters (ActionBroadcaster& source) : broadcaster (source)   { broadcaster.addActionListener (this); }
        ~ActionLetters() override                                                    { broadcaster.removeActionListener (this); }

        void actionListenerCallback (const String& message) override                { letters.add (message); }

        // Pumps until `count` letters have arrived (at most the fault bound), then `quietMs` more for any that
        // should not come; gives them all and starts afresh.
        StringArray collect (int count, int quietMs = 60)
        {
            pumpUntil ([&] { return letters.size() >= count; }, C_faultWaitMs);
            korveltest::dispatchMessages (quietMs);
            auto result = letters;
            letters.clear();
            return result;
        }

    private:
        ActionBroadcaster& broadcaster;
        StringArray letters;
    };

    // The setting OFFLINE_TORANCE for one test.
    struct ScopedOfflineTolerance
    {
        explicit ScopedOfflineTolerance (int ticks) : saved (XSystemSetting::XgetInstance()->OFFLINE_TORANCE)
        {
            XSystemSetting::XgetInstance()->OFFLINE_TORANCE = ticks;
        }

        ~ScopedOfflineTolerance()   { XSystemSetting::XgetInstance()->OFFLINE_TORANCE = saved; }

        int saved;
    };

    // A device proxy whose status word can be stored while another store of it is under way:
    // storeWithARacingStore (late, between) stores `late`, and when that store has come to the
    // point just before the record takes its word, stores `between` on another thread (the
    // heartbeat receiver and the keep-alive replies store from two threads) and goes on once
    // that store has finished. Answers what the store of `late` answered.
    template <typename Proxy>
    class StatusWordRacingProxy : public Proxy
    {
    public:
        using Proxy::Proxy;

        bool storeWithARacingStore (unsigned int late, unsigned int between)
        {
            racer = [this, between]
            {
                std::thread other ([this, between] { this->XsetDeviceIDStatusFlag (between); });
                other.join();
            };

            const bool stored = this->XsetDeviceIDStatusFlag (late);
            EXPECT_EQ (racer, nullptr) << "the store never came to the point before the record takes its word";
            racer = nullptr;
            return stored;
        }

    protected:
        void xstatusWordAboutToBeStored (unsigned int) override
        {
            // Taken by the first store that comes here; the racing store finds it empty.
            if (auto race = std::exchange (racer, nullptr))
                race();
        }

    private:
        std::function<void()> racer;
    };

    // Notes, for every proxy its removed-listeners are told of, whether the telling thread held
    // the message thread (the message thread itself, or another thread holding its lock).
    class RemovalLockWatch : public XProxyListener
    {
    public:
        void XproxyAddedHandler (XBaseProxy*) override      {}
        void XproxyUpdatedHandler (XBaseProxy*) override    {}
        void XproxyRemovedHandler (XBaseProxy*) override
        {
            ++(MessageManager::existsAndIsLockedByCurrentThread() ? held : notHeld);
        }

        std::atomic<int> held { 0 }, notHeld { 0 };
    };

    // Runs `work` on a thread of its own (as a discovery thread reports) while this, the message
    // thread, keeps delivering messages, so that the work can take the message-thread lock.
    inline void runOnAnotherThreadPumping (const std::function<void()>& work)
    {
        std::atomic<bool> done { false };
        std::thread worker ([&] { work(); done = true; });
        EXPECT_TRUE (pumpUntil ([&] { return done.load(); }, C_faultWaitMs));
        worker.join();
    }

    inline std::unique_ptr<XCabrelonDeviceID> cabrelonRecord (unsigned long long deviceID, const String& name,
                                                             const String& model, const String& version = {})
    {
        auto record = std::make_unique<XCabrelonDeviceID>();
        record->XsetDeviceID (deviceID);
        record->XsetDeviceName (name);
        record->XsetDeviceModelName (model);
        record->XsetDeviceVersion (version);
        return record;
    }
}
