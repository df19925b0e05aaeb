#include "DSPProxyManagerTestSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLReader.h"
#include "support/MessageDispatch.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

using namespace korveltest;

// A unit's record replaced again and again while eight threads read it: through the value
// proxies' cached look-up (the device proxy managers' instances and registries), the Taldor
// manager's registry and a pinned device proxy. Each replacement takes the registry's lock, the
// DSP proxy manager's lock and every value proxy's record lock, in that order, and the readers
// take each of them on their own; a registration must end however the readers crowd it. Run it
// on one crowded core, many times (../shared/tools/crowded-core -n 20 ...).
namespace
{
    constexpr unsigned long long C_deviceID = 0x001C2B3A4990ull;
    constexpr const char* C_model = "TALDOR-RACE-TEST";
    constexpr int C_readers = 8;
    // Far beyond what a crowded core takes (a few seconds for each form); a registration that
    // waits for ever is reported at this bound with how far it came.
    constexpr int C_budgetMs = 120000;

    void addTestModel()
    {
        String error;
        auto element = XXMLReader::XparseText (String ("<DEFINITION ID=\"243098\" NAME=\"") + C_model + "\" DESC=\"Test\" CAT1=\"HIDDEN\""
                                               " MANUFACTURER=\"Korvel\" CPU_FW=\"4_6_0\" ANALOG_FW=\"255:255\" PANEL_FW=\"255:255\""
                                               " BOOT_ID=\"0x3008\" PROXY_ID=\"300014\" NV_GUI=\"410000\" T_1=\"" + C_model + "\"/>", error);
        ASSERT_NE (element, nullptr) << error;
        XObjectDefinition::Ptr definition (new XTaldorDeviceDefinition());
        const auto id = definition->XloadXML (element.get());
        ASSERT_TRUE (XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (KorvelDefintionLibraryTaldorDevice, id, definition));
    }

    std::shared_ptr<XTaldorDeviceID> recordOf (int round)
    {
        auto record = std::make_shared<XTaldorDeviceID>();
        record->XsetDeviceID (C_deviceID);
        record->XsetDeviceName ("Stage " + String (round % 7));
        record->XsetDeviceModelName (C_model);
        return record;
    }

    struct Form
    {
        const char* name;
        int rounds;
        std::function<void (int round)> replace;
    };

    class RecordReplacementRace : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            XTaldorDeviceProxyManager::XclearInstance();
            XDSPProxyManager::XclearInstance();
            XDefinitionLibraryManager::XgetInstance()->XinitLibraries (KorvelLibraryModeDeviceModel);
            ASSERT_NO_FATAL_FAILURE (addTestModel());

            // The value proxies of the unit, filed in the DSP proxy manager: each replacement
            // makes it forget their records.
            const auto values = XDSPProxyManager::XgetInstance();
            for (int index = 0; index < C_readers; ++index)
            {
                const auto address = proxymanager::taldorAddress (C_deviceID, "/DSP/Gain/3/1/0/0/" + std::to_string (index + 1));
                proxies.push_back (values->XgetDSPProxyObjectWithReference ((long long) C_deviceID, address.get()));
                ASSERT_NE (proxies.back(), nullptr);
            }
        }

        void TearDown() override
        {
            for (auto* proxy : proxies)
                if (proxy != nullptr)
                    proxy->XremoveReference();

            XDSPProxyManager::XclearInstance();
            XTaldorDeviceProxyManager::XclearInstance();
            XDefinitionLibraryManager::XgetInstance()->XcleanupLibraries();
            XLogger::C_CurrentLogLevel = level;
        }

        // The form's replacements on a thread of their own beside the readers, the message thread
        // (this one) serving the filing's message-thread lock meanwhile. Fails when they do not
        // end within the budget.
        void race (const Form& form)
        {
            std::atomic<bool> stop { false };
            std::atomic<int> reading { 0 };
            std::vector<std::thread> readers;

            for (int index = 0; index < C_readers; ++index)
                readers.emplace_back ([&, index]
                {
                    for (bool first = true; ! stop; first = false)
                    {
                        switch (index % 3)
                        {
                            case 0:
                                proxies[(size_t) index]->XgetDeviceIDRecord();
                                break;
                            case 1:
                                if (const auto taldor = XTaldorDeviceProxyManager::XgetInstance())
                                    taldor->XgetTaldorDeviceIDObj ((int64) C_deviceID);
                                break;
                            default:
                                if (const auto taldor = XTaldorDeviceProxyManager::XgetInstance())
                                    if (auto pin = taldor->XgetPinnedTaldorDeviceProxy ((int64) C_deviceID))
                                        pin->XgetDeviceIDObj();
                        }

                        if (first)
                            ++reading;
                    }
                });

            std::atomic<int> done { 0 };
            const bool allReading = waitUntil ([&] { return reading.load() == C_readers; }, C_faultWaitMs);
            std::thread writer ([&]
            {
                for (int round = 0; round < form.rounds; ++round, ++done)
                    form.replace (round);
            });

            const auto start = Time::getMillisecondCounterHiRes();
            const auto end = Time::getMillisecondCounter() + (uint32) C_budgetMs;
            while (done.load() < form.rounds && Time::getMillisecondCounter() < end)
                dispatchMessages (10);

            EXPECT_TRUE (allReading);

            if (done.load() < form.rounds)
            {
                // Threads that wait for ever cannot be joined: the program ends here, failed.
                ADD_FAILURE() << form.name << ": " << done.load() << " of " << form.rounds << " replacements after " << C_budgetMs << " ms";
                std::fflush (nullptr);
                std::_Exit (1);
            }

            std::printf ("%s: %d replacements beside %d readers in %.0f ms\n", form.name, form.rounds, C_readers,
                         Time::getMillisecondCounterHiRes() - start);
            stop = true;
            writer.join();

            for (auto& reader : readers)
                reader.join();
        }

        const int level = XLogger::C_CurrentLogLevel.exchange ((int) XLogLevelNone);
        std::vector<XDSPProxy*> proxies;
    };
}

TEST_F (RecordReplacementRace, RegistrationsEndBesideEightReaders)
{
    const std::vector<Form> forms {
        { "the record replaced in the registry", 5000, [] (int round)
          {
              XTaldorDeviceProxyManager::XgetInstance()->XregisterDeviceIDObj (recordOf (round), true);
          } },
        { "the record removed and filed again", 2500, [] (int round)
          {
              XTaldorDeviceProxyManager::XgetInstance()->XremoveDeviceIDObj ((int64) C_deviceID);
              XTaldorDeviceProxyManager::XgetInstance()->XregisterDeviceIDObj (recordOf (round), round % 2 == 0);
          } },
        { "the unit's reports: renames, going offline, another model while offline", 500, [] (int round)
          {
              auto record = recordOf (round);
              record->XsetDeviceModelName (round % 50 == 49 ? "OTHER-MODEL" : C_model);
              XTaldorDeviceProxyManager::XgetInstance()->XDeviceInfoReceived (C_deviceID, record.get(), round % 5 != 4, false);
          } },
    };

    for (const auto& form : forms)
    {
        SCOPED_TRACE (form.name);
        race (form);
    }
}
