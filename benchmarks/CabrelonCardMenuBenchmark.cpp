#include "KorvelJuceHeader.h"
#include "BinaryData.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinitionLibrary.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonDSPDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceManager.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XCabrelonDeviceGUIComponent.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDSPDeviceProxy.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include "support/FakeProjectContainer.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

/*  The context menu of a Cabrelon processor's card with 500 units of its model in the registry
    (half of them offline), against a bare PopupMenu of the same 500 unit items in a submenu, their
    texts made from the same names, MAC addresses and online flags held in plain arrays (the
    baseline, measured alternately in the same run): preparing the card's whole menu, presets,
    design items and mapping submenu included (goal: at most twice the bare menu). */
namespace
{
    constexpr int C_cardMenuUnits = 500;
    constexpr KorvelObjectID C_cardMenuModelID = 700000;
    constexpr const char* C_cardMenuModel = "CAB-88";

    // The embedded tables, with the processor model naming its physical model and mappable.
    const char* xcardMenuTables (const char* name, int& size)
    {
        const char* data = BinaryData::getNamedResource (name, size);
        if (data == nullptr || String (name) != "KorvelTaldorDeviceComponentConf_xml")
            return data;

        static const std::string devices = String::fromUTF8 (data, size)
                                               .replace ("NAME=\"CAB-88\"", "NAME=\"CAB-88\" CONF_MAP=\"TRUE\" PHYSICAL_MODEL=\"CAB-88\"")
                                               .toStdString();
        size = (int) devices.size();
        return devices.c_str();
    }

    double xcardMenuSecondsOf (const std::function<void()>& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    struct XCardMenuBench
    {
        XCardMenuBench()
        {
            level = XLogger::C_CurrentLogLevel.load();
            XLogger::C_CurrentLogLevel = XLogLevelNone;
            XGUIConstant::XinitializeConstant();
            XObjectDefinitionLibrary::XsetResourceProvider (&xcardMenuTables);
            loaded = XDefinitionLibraryManager::XgetInstance()->XinitLibraries (KorvelLibraryModeConsole);
            XObjectDefinitionLibrary::XsetResourceProvider (nullptr);
            XPhysicalDeviceManager::XclearInstance();

            project = std::make_unique<korveltest::FakeProjectContainer>();
            project->XinitContainerChecker (true, true);
            for (uint16 preset = 0; preset < 70; preset += 7)
                project->presetList.addPreset (preset, "Scene " + String (preset + 1));

            auto* made = XBaseObject::XcreateObject (C_cardMenuModelID, project.get(), nullptr);
            device = dynamic_cast<XCabrelonDSPDevice*> (made);
            if (device == nullptr)
            {
                delete made;
                throw std::runtime_error ("no processor made");
            }
            project->XaddChild (made);
            device->XcreateDefaultChild();

            auto definition = XDefinitionLibraryManager::XgetInstance()->XgetDefinition (String (C_cardMenuModel));
            const auto registry = XPhysicalDeviceManager::XgetInstance();
            for (int u = 0; u < C_cardMenuUnits; ++u)
            {
                const uint64 id = 0x001C2B100000ull + (uint64) u;
                unsigned char mac[6];
                for (int b = 0; b < 6; ++b)
                    mac[b] = (unsigned char) (id >> (40 - 8 * b));
                XCabrelonDeviceID record;
                record.XsetDeviceID (id);
                record.XsetDeviceName ("Processor " + String (u + 1));
                record.XsetDeviceModelName (C_cardMenuModel);
                record.XsetDeviceMac (mac);
                auto proxy = std::make_unique<XCabrelonDSPDeviceProxy> (&record);
                proxy->XobjectInitialize();
                proxy->XsetDeviceDefinitionCache (dynamic_cast<XTaldorDeviceDefinition*> (definition.get()));
                proxy->XsetProxyOnlineStatus (u % 2 == 0);
                registry->XproxyAddedHandler (proxy.get());
                proxies.push_back (std::move (proxy));
            }

            card = std::make_unique<XCabrelonDSPDeviceGUIComponent> (device);
            card->XobjectInitialize();

            // What the bare menu shows of the same units, held plainly.
            for (int u = 0; u < C_cardMenuUnits; ++u)
                if (auto* unit = registry->XgetDevice ((int64) (0x001C2B100000ull + (uint64) u)))
                {
                    bareNames.add (unit->XgetDeviceName());
                    bareMacs.push_back (*unit->XgetDeviceMac());
                    bareOnline.push_back (unit->XisDeviceOnline());
                }
        }

        ~XCardMenuBench()
        {
            card.reset();
            project.reset();
            XPhysicalDeviceManager::XclearInstance();
            proxies.clear();
            XDefinitionLibraryManager::XgetInstance()->XcleanupLibraries();
            XLogger::C_CurrentLogLevel = level;
        }

        int xprepareCardMenu()
        {
            PopupMenu menu;
            card->XpreparePopup (&menu);
            return menu.getNumItems();
        }

        int xprepareBareMenu()
        {
            PopupMenu units;
            for (int u = 0; u < bareNames.size(); ++u)
                units.addItem (XDeviceGUIComponent::C_itemFirstCandidate + u,
                               bareNames[u] + " <" + XUtility::XconvertMacAddressToString (bareMacs[(size_t) u].data()) + ">"
                                   + (bareOnline[(size_t) u] ? "" : " [OFF]"),
                               true, false);
            PopupMenu menu;
            menu.addSubMenu ("Map Physical Device ...", std::move (units), true);
            return menu.getNumItems();
        }

        int level = 0;
        bool loaded = false;
        std::unique_ptr<korveltest::FakeProjectContainer> project;
        XCabrelonDSPDevice* device = nullptr;
        std::vector<std::unique_ptr<XCabrelonDSPDeviceProxy>> proxies;
        std::unique_ptr<XCabrelonDSPDeviceGUIComponent> card;
        StringArray bareNames;
        std::vector<XDeviceMacAddress> bareMacs;
        std::vector<bool> bareOnline;
    };
}

// A bare PopupMenu of the 500 unit items in a submenu: the baseline.
static void BM_PrepareBareMenuOf500Units (benchmark::State& state)
{
    XCardMenuBench bench;
    for (auto _ : state)
        benchmark::DoNotOptimize (bench.xprepareBareMenu());
    state.counters["units"] = (double) bench.bareNames.size();
}
BENCHMARK (BM_PrepareBareMenuOf500Units)->Unit (benchmark::kMicrosecond);

// Preparing the menu of a Cabrelon processor's card with 500 units of its model registered.
// "baseline_ratio" is its time over the bare menu measured alternately in the same run (goal: at
// most 2); "candidates" counts the units the card offers (500).
static void BM_PrepareCabrelonCardMenuWith500Units (benchmark::State& state)
{
    XCardMenuBench bench;
    double card = 0, baseline = 0;
    for (auto _ : state)
    {
        card += xcardMenuSecondsOf ([&] { benchmark::DoNotOptimize (bench.xprepareCardMenu()); });
        state.PauseTiming();
        baseline += xcardMenuSecondsOf ([&] { benchmark::DoNotOptimize (bench.xprepareBareMenu()); });
        state.ResumeTiming();
    }
    state.counters["candidates"] = (double) bench.card->XgetCandidateDeviceList().size();
    state.counters["baseline_ratio"] = baseline > 0 ? card / baseline : 0.0;
}
BENCHMARK (BM_PrepareCabrelonCardMenuWith500Units)->Unit (benchmark::kMicrosecond);
