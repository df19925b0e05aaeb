#include "DSPProxyManagerTestSupport.h"
#include "GenericProxyTestSupport.h"
#include "ScriptedProxy.h"
#include "KorvelDataModel/XPhysicalDeviceManagerTestSupport.h"
#include "KorvelDataModel/KorvelDevice/XBaseDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceManager.h"
#include "KorvelLuaDriver/XLuaDeviceDriverManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XBellaforteDeviceProxyManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDSPDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XDanteDeviceProxyManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XIP232DeviceProxyManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDSPDeviceProxy.h"
#include "KorvelProxy/XDSPBellaforteProxy.h"
#include "KorvelProxy/XProxyProcessorPool.h"
#include "KorvelProxy/XProxyShutdown.h"
#include "KorvelID/XBellaforteDeviceID.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelID/XDSPBellaforteParameterID.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelUtility/XLogger.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace korveltest;

// The end of the device registry and the proxy layer, as the controller's end makes it:
// afterwards neither the registry nor a manager of the layer is handed out or made again, and the
// calls that still reach one (a device proxy's command on a worker that outlived the pool, a value
// proxy's set-up, look-up or write, a device model's mapping, an entry's log-in) find none and do
// nothing. Each case runs in a process of its own: the end holds for the rest of the process.
namespace
{
    constexpr unsigned long long C_taldorID = 0x001C2B3A4977ull;
    constexpr unsigned long long C_cabrelonID = 0x001C2B414277ull;
    constexpr unsigned long long C_bellaforteID = 0x001B2C3D4E77ull;

    // Whether the device registry and each manager of the layer (and its worker pool) are handed
    // out; "" when none is.
    std::string managersHandedOut()
    {
        std::string out;
        const auto note = [&out] (const char* name, bool handed) { if (handed) out += std::string (out.empty() ? "" : ", ") + name; };
        note ("XPhysicalDeviceManager", XPhysicalDeviceManager::XgetInstance() != nullptr);
        note ("XDSPProxyManager", XDSPProxyManager::XgetInstance() != nullptr);
        note ("XLuaDeviceDriverManager", XLuaDeviceDriverManager::XgetInstance() != nullptr);
        note ("XTaldorDeviceProxyManager", XTaldorDeviceProxyManager::XgetInstance() != nullptr);
        note ("XCabrelonDeviceProxyManager", XCabrelonDeviceProxyManager::XgetInstance() != nullptr);
        note ("XDanteDeviceProxyManager", XDanteDeviceProxyManager::XgetInstance() != nullptr);
        note ("XIP232DeviceProxyManager", XIP232DeviceProxyManager::XgetInstance() != nullptr);
        note ("XBellaforteDeviceProxyManager", XBellaforteDeviceProxyManager::XgetInstance() != nullptr);
        note ("XProxyProcessorPool", XProxyProcessorPool::XgetInstance() != nullptr);
        return out;
    }

    struct Case
    {
        const char* caller;
        // Made before the end: what the call after it uses.
        std::function<std::function<void()>()> prepare;
    };

    // A processor's device proxy, made before the end; the call after it: the commands that
    // tell the unit's value proxies it went offline and online.
    template <typename Proxy, typename Record>
    std::function<std::function<void()>()> goingOnlineAndOffline (unsigned long long deviceID)
    {
        return [deviceID]
        {
            Record record;
            record.XsetDeviceID (deviceID);
            record.XsetDeviceName ("Rack");
            auto proxy = std::make_shared<Proxy> (&record);
            return std::function<void()> ([proxy]
            {
                proxy->XperformRemoteCommand (XProxyCommandDeviceOffline, XProxyCommandArguments());
                proxy->XperformRemoteCommand (XProxyCommandDeviceOnline, XProxyCommandArguments());
            });
        };
    }

    // The controller's end of the registry and the proxy layer, in its order.
    void endAsTheController()
    {
        XPhysicalDeviceManager::XclearInstance (XAfterClear::noneEver);
        XProxyShutdown::XshutdownProxies();
    }

    // Whether the list file holds a record of the device.
    bool listHolds (unsigned long long deviceID)
    {
        MemoryBlock bytes;
        if (! XPhysicalDeviceManager::XgetDeviceListFile().loadFileAsData (bytes))
            return false;

        std::vector<XPhysicalDeviceManager::XStoredDevice> records;
        String error;
        if (! XPhysicalDeviceManager::XreadDeviceList (bytes.getData(), bytes.getSize(), records, error))
            return false;

        return std::any_of (records.begin(), records.end(), [deviceID] (const XPhysicalDeviceManager::XStoredDevice& stored)
                            { return (unsigned long long) stored.record->XgetDeviceID() == deviceID; });
    }

    // In a child process: the layer in use (a test's clear of the registry makes it again), the
    // end, the case's call after it, and what is handed out after the end and after the call.
    // Exits 0 when none was handed out.
    [[noreturn]] void runAfterTheEnd (const Case& testCase)
    {
        XLogger::C_CurrentLogLevel = (int) XLogLevelNone;
        // A processor's going-online tries, which fail here, pause briefly between them.
        XTaldorDSPDeviceProxy::C_settings.onlineRetrySleepMs = 10;
        XTaldorDSPDeviceProxy::C_settings.samplingRateSleepMs = 10;
        XCabrelonDSPDeviceProxy::C_settings.onlineRetrySleepMs = 10;

        // The layer in use: each manager is made here; a test's clear of the registry lets the
        // next use make a new one.
        if (managersHandedOut().empty())
            std::_Exit (2);
        XPhysicalDeviceManager::XclearInstance();
        const auto madeAgain = XPhysicalDeviceManager::XgetInstance();
        if (madeAgain == nullptr || madeAgain->XgetNumberOfDevices() != 0)
            std::_Exit (3);

        auto call = testCase.prepare();
        endAsTheController();
        const auto afterEnd = managersHandedOut();
        call();
        const auto afterCall = managersHandedOut();

        if (! afterEnd.empty() || ! afterCall.empty())
            std::fprintf (stderr, "handed out after the end: [%s]; after the call: [%s]\n", afterEnd.c_str(), afterCall.c_str());

        std::fflush (nullptr);
        std::_Exit (afterEnd.empty() && afterCall.empty() ? 0 : 1);
    }
}

TEST (XProxyShutdown, AfterTheEndNoManagerIsHandedOutAndItsCallersDoNothing)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    const std::vector<Case> cases {
        { "XDSPKorvelProxy: its set-up (the value type) and its record look-up, on either family", []
          {
              return std::function<void()> ([]
              {
                  for (const auto device : { C_taldorID, C_cabrelonID })
                  {
                      auto address = proxymanager::cabrelonAddress (device, "Gain", 12, 3, 1, 1);
                      auto proxy = makeValueProxy<XDSPKorvelProxy> (XDSPProxyManager::C_korvelProxyObjectID, address.get());
                      if (proxy == nullptr || proxy->XgetDeviceIDRecord() != nullptr)
                          std::_Exit (4);
                  }
              });
          } },
        { "XDSPGenericProxy: a write that carries its siblings' values", []
          {
              genericproxy::fileProtocol ("LevelProtocol", "1", genericproxy::levelMessages(), 9);
              auto address = std::make_shared<XDSPGenericParameterID>();
              genericproxy::fillAddress (*address, genericproxy::C_protocolID);
              std::shared_ptr<XDSPGenericProxy> proxy (genericproxy::makeGenericProxy (*address).release());
              if (proxy == nullptr || proxy->XgetBinding() == nullptr || proxy->XgetBinding()->dynamicAddresses.empty())
                  std::_Exit (5);
              return std::function<void()> ([proxy, address]
              {
                  var value (3);
                  proxy->XupdateNetwork (value, true);
                  proxy->XperformRemoteCommand (XProxyCommandDSPWrite, XProxyCommandArguments());
              });
          } },
        { "XDSPBellaforteProxy: its record look-up, of a processor the manager knew before the end", []
          {
              auto record = std::make_shared<XBellaforteDeviceID>();
              record->XsetDeviceID (C_bellaforteID);
              if (const auto bellaforteDevices = XBellaforteDeviceProxyManager::XgetInstance())
                  bellaforteDevices->XregisterDeviceIDObj (record, true);
              return std::function<void()> ([record]
              {
                  XDSPBellaforteParameterID address;
                  address.XsetDevicePhysicalID (C_bellaforteID);
                  address.XsetAWModuleName ("Gain1");
                  address.XsetAWHandle ("level");
                  address.XregenerateProxyKey();
                  auto proxy = makeValueProxy<XDSPBellaforteProxy> (XDSPProxyManager::C_bellaforteProxyObjectID, &address);
                  if (proxy == nullptr || proxy->XgetDeviceIDRecord() != nullptr)
                      std::_Exit (6);
              });
          } },
        { "XBaseProxy: an asynchronous command, refused and never run", []
          {
              auto proxy = std::make_shared<ScriptedProxy> ([] (XProxyCommandType, const XProxyCommandArguments&) { return true; });
              return std::function<void()> ([proxy]
              {
                  if (proxy->XprocessRemoteCommand (XProxyProcessingModeAsynchronous, XProxyCommandType (2), XProxyCommandArguments())
                      || proxy->queued != 0 || proxy->performed != 0)
                      std::_Exit (7);
              });
          } },
        { "XPhysicalDeviceManager: a change of the list not yet written is on disk after the end; an entry's log-in "
          "after it (XCabrelonPhysicalDevice, whose answers rewrite the list) makes no registry and empties no list", []
          {
              const auto folder = File::createTempFile ("ended-registry");
              folder.createDirectory();
              XSystemSetting::XgetInstance()->systemDataFolder = folder.getFullPathName();
              // Left to the process's exit, with the entry and its proxy below.
              new registry::Models();

              // The registry in use, saving: the unit's entry is a change of the list that only
              // the next tick (none comes here) or the end writes.
              const auto registryInUse = XPhysicalDeviceManager::XgetInstance();
              registryInUse->XstartService (true);
              registryInUse->XflushDeviceList();
              registry::addCabrelon (C_cabrelonID, "Rack", registry::C_dspModelA);
              if (registryInUse->XgetNumberOfDevices() != 1 || listHolds (C_cabrelonID))
                  std::_Exit (8);

              auto record = registry::cabrelonRecord (C_cabrelonID, "Rack", registry::C_dspModelA);
              auto* proxy = new XCabrelonDeviceProxy (record.get());
              auto* entry = new XCabrelonPhysicalDevice (proxy);
              return std::function<void()> ([entry]
              {
                  if (! listHolds (C_cabrelonID))
                      std::_Exit (9);
                  entry->XloginToDevice ("Secret#1", false);
                  if (! listHolds (C_cabrelonID))
                      std::_Exit (10);
              });
          } },
        { "XBaseDevice: mapping its physical device", []
          {
              return std::function<void()> ([]
              {
                  XBaseDevice device;
                  if (device.XmapPhysicalDevice ((int64) C_cabrelonID) || device.XgetMappedDeviceID() != 0)
                      std::_Exit (11);
              });
          } },
        { "XTaldorDSPDeviceProxy: the online and offline commands", goingOnlineAndOffline<XTaldorDSPDeviceProxy, XTaldorDeviceID> (C_taldorID) },
        { "XCabrelonDSPDeviceProxy: the online and offline commands", goingOnlineAndOffline<XCabrelonDSPDeviceProxy, XCabrelonDeviceID> (C_cabrelonID) },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.caller);
        EXPECT_EXIT (runAfterTheEnd (testCase), ::testing::ExitedWithCode (0), "");
    }
}

// Two ends at once (the second while the first still waits for a worker that ignores its stop)
// and one more after them: each returns with the layer ended, the pool's end included, so that
// what its caller ends next (the network layer) never runs beside the pool's end.
TEST (XProxyShutdown, ASecondEndAtTheSameTimeReturnsOnlyOnceTheFirstIsDone)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    EXPECT_EXIT ({
        XLogger::C_CurrentLogLevel = (int) XLogLevelNone;
        XProxyProcessorPool::C_settings.shutdownWaitMs = 2000;

        // Left to the process's exit, as the worker that still runs its command.
        auto* released = new Gate();
        auto* running = new Gate();
        auto* proxy = new ScriptedProxy ([released, running] (XProxyCommandType, const XProxyCommandArguments&)
        {
            running->open();
            return released->pass (30000);
        });

        if (! proxy->XprocessRemoteCommand (XProxyProcessingModeAsynchronous, XProxyCommandType (2), XProxyCommandArguments())
            || ! running->pass())
            std::_Exit (2);

        std::thread first ([] { XProxyShutdown::XshutdownProxies(); });

        // The first end has begun with the pool; the second comes while it waits.
        if (! waitUntil ([] { return XProxyProcessorPool::XgetInstance() == nullptr; }, 10000))
            std::_Exit (3);

        XProxyShutdown::XshutdownProxies();
        const int retiredAtSecond = XProxyProcessorPool::XgetRetiredWorkerCount();
        first.join();
        XProxyShutdown::XshutdownProxies();
        const int retiredAtThird = XProxyProcessorPool::XgetRetiredWorkerCount();
        released->open();

        if (retiredAtSecond != 1 || retiredAtThird != 1)
            std::fprintf (stderr, "workers retired by the pool's end when the second end returned: %d, the third: %d\n",
                          retiredAtSecond, retiredAtThird);

        std::fflush (nullptr);
        std::_Exit (retiredAtSecond == 1 && retiredAtThird == 1 ? 0 : 1);
    }, ::testing::ExitedWithCode (0), "");
}
