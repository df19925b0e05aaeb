#include "CabrelonDeviceManagerTestSupport.h"
#include "DSPProxyManagerTestSupport.h"

#include <utility>

using namespace korveltest;
using namespace korveltest::cabrelonmanager;

namespace
{
    // A value proxy of the device that runs the hook (once) when it is told to forget the
    // device record it cached: the record index tells it while a device proxy's record changes,
    // so the hook runs inside device information's update of a filed proxy.
    class ForgettingProxy : public XDSPKorvelProxy
    {
    public:
        explicit ForgettingProxy (std::function<void()>& hookToRun) : hook (hookToRun) {}

        void XclearDeviceIDCache() override
        {
            XDSPKorvelProxy::XclearDeviceIDCache();

            if (auto run = std::exchange (hook, {}))
                run();
        }

    private:
        std::function<void()>& hook;
    };

    // The DSP proxy manager of one test, making ForgettingProxy value proxies.
    struct ForgettingValueProxies
    {
        explicit ForgettingValueProxies (std::function<void()>& hook)
        {
            XDSPProxyManager::XclearInstance();
            XDSPProxyManager::XsetTestProxyMaker ([&hook] (KorvelObjectID) -> XBaseObject* { return new ForgettingProxy (hook); });
        }

        ~ForgettingValueProxies()
        {
            XDSPProxyManager::XclearInstance();
            XDSPProxyManager::XsetTestProxyMaker ({});
        }
    };

    // A manager with the unit "Stage" filed (offline or online) and its listener cleared.
    struct XCabrelonDeviceProxyManagerRefiling : public ::testing::Test
    {
        static constexpr int64 id = 0x001C2B000301;
        DeviceDefinitions definitions;
        ManagerScope manager;

        XCabrelonDeviceProxy* inform (const String& name, bool online)
        {
            auto unit = record (id, name, C_modelA);
            manager->XDeviceInfoReceived ((unsigned long long) id, unit.get(), online);
            return manager->XgetCabrelonDeviceProxy (id);
        }

        XCabrelonDeviceProxy* fileStage (bool online)
        {
            auto* proxy = inform ("Stage", online);
            manager.listener.clear();
            return proxy;
        }
    };
}

// Device information that renames a filed unit updates the proxy's record first and files the
// new name after. A removal of the unit in between must leave no name filed for the removed
// proxy, which is deleted once the information lets go of it: a name entry made for it then
// would point at a deleted proxy.
TEST_F (XCabrelonDeviceProxyManagerRefiling, ARemovalBetweenTheUpdateAndTheRefilingOfARenameLeavesNothingFiled)
{
    ASSERT_NE (fileStage (false), nullptr);

    std::function<void()> hook;
    ForgettingValueProxies valueProxies (hook);
    auto address = proxymanager::cabrelonAddress ((unsigned long long) id, "Level", 1, 0, 0, 1);
    ASSERT_NE (XDSPProxyManager::XgetInstance()->XgetDSPProxyObject (id, address.get()), nullptr);

    bool removed = false;
    hook = [&] { removed = manager->XremoveOfflineProxy ((unsigned long long) id); };
    inform ("Foyer", false);

    EXPECT_TRUE (removed);
    EXPECT_EQ (manager->XgetCabrelonDeviceProxy ("Foyer"), nullptr);
    EXPECT_EQ (manager->XgetCabrelonDeviceProxy ("Stage"), nullptr);
    EXPECT_EQ (manager->XgetCabrelonDeviceProxy (id), nullptr);
    EXPECT_EQ (manager->XgetNumberOfProxies(), 0);
    EXPECT_EQ (manager->XgetNumberOfNamedProxies(), 0);
    EXPECT_EQ (manager->XgetNumberOfRetiredProxies(), 0);
    EXPECT_FALSE (manager->XhasCabrelonDevice (id));
    EXPECT_EQ (manager.listener.events(), std::vector<std::string> { "removed " + std::to_string (id) });
}

// A unit that reports no name any more is found by its ID only; its former name finds nothing.
TEST_F (XCabrelonDeviceProxyManagerRefiling, AUnitThatReportsNoNameIsFiledByIDOnly)
{
    auto* proxy = fileStage (true);
    ASSERT_NE (proxy, nullptr);

    EXPECT_EQ (inform ("", true), proxy);
    EXPECT_EQ (manager->XgetCabrelonDeviceProxy ("Stage"), nullptr);
    EXPECT_EQ (manager->XgetNumberOfNamedProxies(), 0);
    EXPECT_EQ (manager->XgetNumberOfProxies(), 1);
    EXPECT_TRUE (manager.listener.events().empty());
}
