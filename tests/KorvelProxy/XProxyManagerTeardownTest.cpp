#include "CabrelonDeviceManagerTestSupport.h"
#include "DSPProxyManagerTestSupport.h"
#include "KorvelNetwork/CabrelonSideTestSupport.h"
#include "KorvelNetwork/HeldCallTestSupport.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkTimerManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxyManager.h"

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
            auto* manager = XCabrelonDeviceProxyManager::XgetInstance();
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

            auto* manager = XDSPProxyManager::XgetInstance();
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
