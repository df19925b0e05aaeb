#include "CabrelonDeviceManagerTestSupport.h"
#include "DSPProxyManagerTestSupport.h"
#include "KorvelNetwork/CabrelonSideTestSupport.h"
#include "KorvelNetwork/HeldCallTestSupport.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkThreadCleanupManager.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkTimerManager.h"
#include "KorvelLuaDriver/XLuaDeviceDriverManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XDSPDeviceReadBack.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxyManager.h"
#include "KorvelProxy/XDSPGenericProxy.h"
#include "KorvelProxy/XDSPKorvelProxy.h"
#include "KorvelProxy/XProxyProcessorPool.h"
#include "ValueProxyTestSupport.h"
#include "support/ClearUnderWorkers.h"
#include "support/LuaDriverFixtures.h"

using namespace korveltest;
using namespace korveltest::heldcall;

// A proxy manager deleted (XclearInstance) while a service is in a call of it that a datagram
// brought: the deletion waits for that call within the service's wait for a listener's call,
// and a manager still in the call after the wait is kept (logged), never deleted under it.
namespace
{
    const CabrelonMac C_cabrelonMac { 0x00, 0x1C, 0x2B, 0x41, 0x42, 0x43 };
    const CabrelonMac C_broadcastMac { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };

    void setCabrelonWait (int waitMs)   { XCabrelonService::C_settings.listenerRemoveWaitMs = waitMs; }
    void setTaldorWait (int waitMs)     { XTaldorService::C_settings.listenerRemoveWaitMs = waitMs; }

    // The deletion of the manager of the type; true when it was deleted, false when kept.
    template <typename Manager>
    bool clearInstance()
    {
        const int kept = Manager::XgetNumberOfKeptInstances();
        Manager::XclearInstance();
        return Manager::XgetNumberOfKeptInstances() == kept;
    }

    //==============================================================================
    // A heartbeat of a Taldor device: the manager reads its clock first, and the clock holds.
    struct TaldorManagerHeartbeat : public Scenario
    {
        explicit TaldorManagerHeartbeat (HeldCall& held) : saved (XTaldorDeviceProxyManager::C_settings)
        {
            XTaldorDeviceProxyManager::XclearInstance();
            XTaldorDeviceProxyManager::C_settings.clock = [&held]
            {
                held.hold();
                return Time::currentTimeMillis();
            };
            XTaldorDeviceProxyManager::XgetInstance()->XstartService (KorvelDSPDeviceProxyBehaviourFullRead,
                                                                      KorvelTaldorDeviceProxyModeController);
        }

        ~TaldorManagerHeartbeat() override
        {
            XTaldorDeviceProxyManager::XclearInstance();
            // A manager kept in its call goes on past the held clock and reads the settings: the
            // service stops first, which waits for that call, and only then are they put back.
            taldor.reset();
            XTaldorDeviceProxyManager::C_settings = saved;
        }

        bool trigger() override     { return taldor->sendHeartbeat(); }
        bool remove() override      { return clearInstance<XTaldorDeviceProxyManager>(); }

        std::unique_ptr<RunningTaldorService> taldor = std::make_unique<RunningTaldorService>();
        XTaldorDeviceProxyManagerSettings saved;
    };

    // The same, the manager stopped first: a stop whose wait ran out leaves the deletion to wait
    // for the call again.
    struct TaldorManagerStoppedHeartbeat : public TaldorManagerHeartbeat
    {
        using TaldorManagerHeartbeat::TaldorManagerHeartbeat;

        bool remove() override
        {
            XTaldorDeviceProxyManager::XgetInstance()->XstopService();
            return clearInstance<XTaldorDeviceProxyManager>();
        }
    };

    //==============================================================================
    // The information of a Cabrelon device: the manager files a proxy for it and tells its
    // added-listeners, one of which holds.
    struct HeldAddedListener : public XProxyListener
    {
        explicit HeldAddedListener (HeldCall& callToHold) : held (callToHold) {}
        void XproxyAddedHandler (XBaseProxy*) override     { held.hold(); }
        void XproxyRemovedHandler (XBaseProxy*) override {}
        void XproxyUpdatedHandler (XBaseProxy*) override {}
        HeldCall& held;
    };

    struct CabrelonManagerInformation : public Scenario
    {
        explicit CabrelonManagerInformation (HeldCall& held) : savedTimer (XNetworkTimerManager::C_settings), listener (held)
        {
            // The proxy goes online and joins the tick, which is not to fire meanwhile.
            XNetworkTimerManager::C_settings.tickIntervalMs = 3600 * 1000;
            XCabrelonDeviceProxyManager::XclearInstance();
            const auto manager = XCabrelonDeviceProxyManager::XgetInstance();
            manager->XaddCabrelonProxyAddedListener (&listener);
            manager->XstartService (KorvelDSPDeviceProxyBehaviourFullRead);
        }

        ~CabrelonManagerInformation() override
        {
            XCabrelonDeviceProxyManager::XclearInstance();
            running.service.xforgetDeviceAddress (cabrelonside::idOf (C_cabrelonMac));
            XNetworkTimerManager::C_settings = savedTimer;
        }

        bool trigger() override
        {
            // The device information (0x800E): model at 2, MAC at 114, address at 120, name at
            // 132 of its 1024-byte block.
            std::string block (1024, '\0');
            block.replace (2, std::string (cabrelonmanager::C_modelA).size(), cabrelonmanager::C_modelA);
            std::copy (C_cabrelonMac.begin(), C_cabrelonMac.end(), block.begin() + 114);
            const unsigned char loopback[4] = { 127, 0, 0, 1 };
            std::copy (loopback, loopback + 4, block.begin() + 120);
            block.replace (132, 5, "Stage");
            const auto frame = cabrelonFrame ({ 2, C_cabrelonMac, C_broadcastMac, 1, 0 }, cabrelonCpuPayload (0x800E, 0, 0, block));
            return running.started && sender.send ("127.0.0.1", XCabrelonService::C_settings.udpPort, frame);
        }

        bool remove() override      { return clearInstance<XCabrelonDeviceProxyManager>(); }

        XNetworkTimerSettings savedTimer;
        cabrelonmanager::DeviceDefinitions definitions;
        cabrelonside::RunningCabrelonService running { {} };
        HeldAddedListener listener;
        FakeUdpSender sender;
    };

    //==============================================================================
    // A value broadcast of a Cabrelon device for a parameter with a value proxy: the proxy's
    // delivery holds.
    // The proxies' script. Never destroyed: a kept manager keeps its proxies, and they their
    // script.
    proxymanager::ProxyScript& keptScript()
    {
        static auto* script = new proxymanager::ProxyScript();
        return *script;
    }

    struct DSPManagerValue : public Scenario
    {
        explicit DSPManagerValue (HeldCall& held)
        {
            XDSPProxyManager::XclearInstance();
            keptScript().onDeliver = [&held] (XDSPProxy&) { held.hold(); };
            XDSPProxyManager::XsetTestProxyMaker ([] (KorvelObjectID) -> XBaseObject* { return new proxymanager::ScriptedKorvelProxy (keptScript()); });

            const auto manager = XDSPProxyManager::XgetInstance();
            manager->XstartService();
            address = proxymanager::cabrelonAddress (deviceID, "Gain", 12, 3, 1, 7);

            // Used until the manager is cleared, so that no sweep of the tick takes it before the
            // value comes.
            if (auto* made = manager->XgetDSPProxyObject ((long long) deviceID, address.get()))
            {
                made->XaddReference();
                proxy = made;
            }
        }

        ~DSPManagerValue() override
        {
            letGo();
            XDSPProxyManager::XclearInstance();
            XDSPProxyManager::XsetTestProxyMaker ({});
            keptScript().onDeliver = {};
            XCabrelonDeviceProxyManager::XclearInstance();
            running.service.XremoveInterestedDSPBroadcastDeviceID ((long long) deviceID);
        }

        bool trigger() override
        {
            return running.started && proxy != nullptr
                && sender.send ("127.0.0.1", XCabrelonService::C_settings.dspBroadcastPort, cabrelonGainValueFrame (C_cabrelonMac, 7, 21));
        }

        // The delivery holds a reference of its own while it runs.
        bool remove() override
        {
            letGo();
            return clearInstance<XDSPProxyManager>();
        }

        void letGo()
        {
            if (auto* held = proxy.exchange (nullptr))
                held->XremoveReference();
        }

        cabrelonside::RunningCabrelonService running { {} };
        const unsigned long long deviceID = cabrelonside::idOf (C_cabrelonMac);
        std::unique_ptr<XDSPKorvelParameterID> address;
        FakeUdpSender sender;
        std::atomic<XDSPProxy*> proxy { nullptr };  // let go by the remover's thread
    };

    const std::vector<Row>& rows()
    {
        static const std::vector<Row> all {
            { "XTaldorDeviceProxyManager::XclearInstance", setTaldorWait, maker<TaldorManagerHeartbeat>() },
            { "XTaldorDeviceProxyManager::XclearInstance", setTaldorWait, maker<TaldorManagerStoppedHeartbeat>() },
            { "XCabrelonDeviceProxyManager::XclearInstance", setCabrelonWait, maker<CabrelonManagerInformation>() },
            { "XDSPProxyManager::XclearInstance", setCabrelonWait, maker<DSPManagerValue>() },
        };
        return all;
    }

    std::string keptLine (const Row& row)   { return std::string (row.name) + ": a call of the manager did not end in time; the manager is kept"; }
}

TEST (XProxyManagerTeardown, ManagerIsDeletedOnlyOnceTheServicesCallOfItEnded)
{
    expectRemovalsWaitForTheCall (rows(), keptLine);
}

// The call goes on to its end in the kept manager.
TEST (XProxyManagerTeardown, ManagerStillInACallAfterTheWaitIsKeptAndLogged)
{
    expectRemovalsGiveUpAfterTheirWait (rows(), keptLine);
}

//==============================================================================
// The controller's end clears each manager that a proxy worker calls while workers whose stop
// outlived the pool's end still hand values: no call meets its manager freed (the address
// sanitizer's build stops at one that does), and the clearing waits for none of them.
namespace
{
    constexpr unsigned int C_endDriverID = 4000420;
    const char* const C_endDriverIP = "10.0.0.42";
    constexpr unsigned long long C_endDeviceID = 0x001C2B414250ull;

    // One value proxy per worker.
    template <typename Proxy, typename MakeAddress>
    std::vector<std::unique_ptr<Proxy>> proxiesOfWorkers (KorvelObjectID objectID, MakeAddress makeAddress)
    {
        std::vector<std::unique_ptr<Proxy>> proxies;

        for (int worker = 0; worker < clearunderworkers::C_workers; ++worker)
        {
            auto address = makeAddress (worker);
            proxies.push_back (makeValueProxy<Proxy> (objectID, address.get()));
        }

        return proxies;
    }

    // A write of the worker's proxy, as the pool's worker runs it: the value pending, then the
    // write on this thread (the pool may run the one it queued too; whichever comes first
    // writes).
    void writeOn (XDSPProxy& proxy, int value)
    {
        var written (value);
        proxy.XupdateNetwork (written, true);
        proxy.XperformRemoteCommand (XProxyCommandDSPWrite, XProxyCommandArguments());
    }

    // A thread handed to the clean-up (a stopped endpoint's, say), counted from its making to
    // its deletion.
    struct CountedThread : public Thread
    {
        CountedThread() : Thread ("CountedThread")     { ++made; }
        ~CountedThread() override                       { ++deleted; }
        void run() override {}

        static std::atomic<int> made, deleted;
    };

    std::atomic<int> CountedThread::made { 0 };
    std::atomic<int> CountedThread::deleted { 0 };
    constexpr int C_threadsInFlight = 256;

    bool poolIsIdle()
    {
        const auto pool = XProxyProcessorPool::XgetInstance();
        return pool == nullptr || (pool->XgetRunningWorkerCount() == 0 && pool->XgetQueuedCommandCount() == 0);
    }
}

TEST (XProxyManagerEnd, ClearingAManagerWhileWorkersStillCallItFreesItUnderNone)
{
    ScopedProxyTiming timing (0, 0);
    ScopedLuaDrivers drivers;
    const auto driver = makeLuaDriver (C_endDriverID, "function LuaUIUpdatedCallback (name, value) end\n");

    const auto luaProxies = proxiesOfWorkers<XDSPGenericProxy> (XDSPProxyManager::C_genericProxyObjectID, [] (int worker)
    {
        auto address = std::make_unique<XDSPGenericParameterID>();
        fillLuaAddress (*address, C_endDriverIP, C_endDriverID, "Vol" + String (worker));
        return address;
    });
    const auto korvelProxies = proxiesOfWorkers<XDSPKorvelProxy> (XDSPProxyManager::C_korvelProxyObjectID, [] (int worker)
    {
        return proxymanager::cabrelonAddress (C_endDeviceID, "Gain", 12, 3, 1, (unsigned char) (worker + 1));
    });

    const std::vector<clearunderworkers::Case> cases {
        { "XLuaDeviceDriverManager: the writes of a Lua driver's value proxies",
          [&]
          {
              String message;
              ASSERT_TRUE (XLuaDeviceDriverManager::XgetInstance()->XregisterLuaDeviceDriverProcessing (C_endDriverIP, driver.get(),
                                                                                                        nullptr, message)) << message;
          },
          [&] (int worker) { writeOn (*luaProxies[(size_t) worker], worker); },
          [] { XLuaDeviceDriverManager::XclearInstance(); } },
        { "XCabrelonDeviceProxyManager and XTaldorDeviceProxyManager: the device record of a write",
          [] { XCabrelonDeviceProxyManager::XgetInstance(); XTaldorDeviceProxyManager::XgetInstance(); },
          [&] (int worker) { korvelProxies[(size_t) worker]->XgetDeviceIDRecord(); },
          []
          {
              XCabrelonDeviceProxyManager::XclearInstance();
              XTaldorDeviceProxyManager::XclearInstance();
          } },
        { "XNetworkThreadCleanupManager: the threads that workers hand over",
          [] { XNetworkThreadCleanupManager::XgetInstance(); },
          [] (int)
          {
              // No more waiting than the clean-up thread retires on a crowded machine.
              if (CountedThread::made.load() - CountedThread::deleted.load() < C_threadsInFlight)
                  XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (new CountedThread());
              else
                  std::this_thread::yield();
          },
          [] { XNetworkThreadCleanupManager::XclearInstance(); },
          []
          {
              // Every one is stopped and deleted, by the manager that took it or by the caller
              // that handed it over after that manager's end.
              EXPECT_TRUE (korveltest::waitUntil ([] { return CountedThread::deleted.load() == CountedThread::made.load(); },
                                                  C_faultWaitMs))
                  << CountedThread::made.load() - CountedThread::deleted.load() << " threads never retired";
          } },
        { "XDSPProxyManager: a processor's read-back",
          []
          {
              // The device's proxies, which the read-back copies under the manager's lock.
              const auto manager = XDSPProxyManager::XgetInstance();
              manager->XstartService();

              for (int parameter = 1; parameter <= 64; ++parameter)
              {
                  const auto address = proxymanager::cabrelonAddress (C_endDeviceID, "Gain", 12, 3, 2, (unsigned char) parameter);
                  manager->XgetDSPProxyObject ((long long) C_endDeviceID, address.get());
              }
          },
          [] (int) { XDSPReadBackSupport::XcopyProcessorAddresses ((long long) C_endDeviceID); },
          [] { XDSPProxyManager::XclearInstance(); } },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        const auto outcome = clearunderworkers::runRounds (testCase, 300, 60000);
        EXPECT_GE (outcome.rounds, 20);
        EXPECT_EQ (outcome.roundsInside, outcome.rounds);
    }

    // The commands the proxies queued hold them until their workers are done.
    EXPECT_TRUE (pumpUntil (poolIsIdle, C_faultWaitMs));
}
