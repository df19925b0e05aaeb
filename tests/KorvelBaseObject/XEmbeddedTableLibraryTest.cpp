/*
 * Loads the definition libraries from the embedded tables in controller mode and checks what comes
 * out: counts, look-ups by name and by number, and how module parameters turn raw values into
 * text. The fixture empties the one shared manager, loads it again with the log captured, and
 * empties it after the test, so each test here starts from a fresh load. The tests then ask the
 * manager for a definition, cast it to its concrete class and compare fields. Any error line
 * logged while loading fails the test that was being set up.
 */
#include "KorvelBaseObject/XEmbeddedTableSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPModuleDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDeviceModelDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XParameterDefinition.h"
#include "KorvelID/XLogCapture.h"

#include <set>

// The embedded tables loaded by the definition libraries in the controller's mode.
class XEmbeddedTableLibrary : public testing::Test
{
protected:
    void SetUp() override
    {
        auto* manager = XDefinitionLibraryManager::XgetInstance();
        // The manager is shared by the whole process, so definitions left by an earlier test would
        // otherwise mix with this load and change the counts.
        manager->XcleanupLibraries();
        // The capture has to exist before the load starts, because the errors are read from the
        // text it collects.
        XLogCapture log;
        loaded = manager->XinitLibraries (KorvelLibraryModeController);
        errors = 0;
        // The captured text is searched line by line for the error marker. ADD_FAILURE is not
        // fatal, so all error lines are reported and the test body still runs.
        for (const auto& line : StringArray::fromLines (log.XgetText()))
            if (line.contains ("*ERROR  *"))
            {
                ++errors;
                ADD_FAILURE() << line;
            }
    }

    void TearDown() override    { XDefinitionLibraryManager::XgetInstance()->XcleanupLibraries(); }

    static XDefinitionLibraryManager& xmanager()    { return *XDefinitionLibraryManager::XgetInstance(); }

    bool loaded = false;
    int errors = 0;
};

TEST_F (XEmbeddedTableLibrary, ControllerModeLoadsEveryDefinitionWithoutAnError)
{
    EXPECT_TRUE (loaded);
    EXPECT_EQ (errors, 0);
    int total = 0;
    // Both ends are included, so 18 library types are summed. A type numbered above 17 would not
    // be counted until this bound is raised.
    for (int type = 0; type <= 17; ++type)
        total += xmanager().XgetNumberOfDefinition (type);
    EXPECT_EQ (total, 991);
    EXPECT_EQ (xmanager().XgetNumberOfDefinition (KorvelDefintionLibraryTaldorDevice), 523);
    EXPECT_EQ (xmanager().XgetNumberOfDefinition (KorvelDefintionLibraryDSP), 154);
    EXPECT_EQ (xmanager().XgetNumberOfDefinition (KorvelDefintionLibraryDeviceModel), 90);
    // Controller mode is expected to leave the IO library empty; a count above 0 here means the
    // mode has started to load it.
    EXPECT_EQ (xmanager().XgetNumberOfDefinition (KorvelDefintionLibraryIO), 0);
}

TEST_F (XEmbeddedTableLibrary, ControllerModelResolvesToItsDeviceDefinitionAndFamily)
{
    // The cast gives null both for an unknown name and for a definition of another class, so the
    // ASSERT below covers both cases. The raw pointer relies on the library keeping the definition
    // loaded until TearDown.
    auto* palvet = dynamic_cast<XTaldorDeviceDefinition*> (xmanager().XgetDefinition (String ("PALVET")).get());
    ASSERT_NE (palvet, nullptr);
    EXPECT_EQ (palvet->XgetDefinitionID(), 701012u);
    EXPECT_EQ (palvet->XgetBootID(), 0x3021);
    EXPECT_EQ (palvet->XgetDeviceProxyObjectID(), 300011);
    EXPECT_EQ (palvet->XgetDeviceNetworkViewObjectID(), 400005);
    EXPECT_EQ (palvet->XgetMinimumFWVersion(), "4_5_0");
    EXPECT_EQ (palvet->XgetSeriesModels().size(), 5);

    // The model the controller reports for itself has a device definition of the same family.
    auto* app = dynamic_cast<XTaldorDeviceDefinition*> (xmanager().XgetDefinition (String ("PALVETAPP")).get());
    ASSERT_NE (app, nullptr);
    EXPECT_EQ (app->XgetDeviceProxyObjectID(), 300011);

    // The family is looked up by the boot ID that PALVET reported above, 0x3021, which is what
    // links a device definition to its model family.
    auto family = xmanager().XgetDeviceModelDefinition (0x3021);
    ASSERT_NE (family, nullptr);
    EXPECT_EQ (family->XgetDefinitionID(), 243021u);
    // StringArray equality also compares the order, so a reordered model list fails as well as a
    // missing model.
    EXPECT_EQ (family->XgetModelTypeList(), StringArray ({ "PALVET50", "PALVET55", "PALVET80", "PALVETAPP" }));
}

TEST_F (XEmbeddedTableLibrary, EveryDeviceDefinitionGetsAProxyClass)
{
    // An empty list would pass this loop unnoticed; the count of 523 in the first test rules that
    // out.
    for (int id : xmanager().XgetDefinitionIDList (KorvelDefintionLibraryTaldorDevice))
    {
        auto* device = dynamic_cast<XTaldorDeviceDefinition*> (xmanager().XgetDefinition ((unsigned int) id).get());
        // A missing definition ends the test here, while a missing proxy ID below is only
        // recorded, so one run lists all devices without a proxy.
        ASSERT_NE (device, nullptr) << id;
        EXPECT_NE (device->XgetDeviceProxyObjectID(), 0) << id;
    }
    auto* processor = dynamic_cast<XTaldorDeviceDefinition*> (xmanager().XgetDefinition (701018u).get());
    ASSERT_NE (processor, nullptr);
    // The argument is a board type and the result is the object ID for it on this device: type 6
    // gives 600105 and type 8 gives 600127.
    EXPECT_EQ (processor->XgetBoardObjectIDFromType (6), 600105);
    EXPECT_EQ (processor->XgetBoardObjectIDFromType (8), 600127);
    EXPECT_EQ (processor->XgetDeviceMaxIOSlots(), 16);
}

TEST_F (XEmbeddedTableLibrary, HardwareModuleNameFindsTheDspModuleFirst)
{
    auto* hardware = dynamic_cast<XDSPModuleDefinition*> (xmanager().XgetDefinition (String ("VKRHW__0")).get());
    ASSERT_NE (hardware, nullptr);
    EXPECT_EQ (hardware->XgetDefinitionID(), 65516u);
    // Definition 850000 has to be loaded too, so the name look-up above cannot owe its result to
    // that definition being absent.
    EXPECT_NE (xmanager().XgetDefinition (850000u), nullptr);
}

// A reading (module type 1: levels, signal and talk detectors, control levels, temperature) is a
// live value, so a meter bound to it gets a proxy; only the processor CPU's trigger settings hold
// no current value.
TEST_F (XEmbeddedTableLibrary, ReadingsAreLiveValuesAndOnlyTriggerSettingsAreNot)
{
    int readings = 0;
    // The set sorts by module name and then parameter number, so the comparison at the end does
    // not depend on the order in which modules were loaded.
    std::set<std::pair<String, int>> withoutValue;
    for (int id : xmanager().XgetDefinitionIDList (KorvelDefintionLibraryDSP))
    {
        auto* module = dynamic_cast<XDSPModuleDefinition*> (xmanager().XgetDefinition ((unsigned int) id).get());
        ASSERT_NE (module, nullptr) << id;
        for (auto parameterID : module->XgetParameterIDList())
        {
            auto* parameter = module->XgetParameterDefinition (parameterID);
            ASSERT_NE (parameter, nullptr) << id << " " << (int) parameterID;
            if (parameter->XgetModType() == 1)
            {
                ++readings;
                EXPECT_TRUE (parameter->XisCurrentValueParameter()) << module->XgetDefinitionName() << " " << (int) parameterID;
            }
            // This check stands outside the type 1 branch, so parameters of all module types are
            // collected, not just readings.
            if (! parameter->XisCurrentValueParameter())
                withoutValue.insert ({ module->XgetDefinitionName(), (int) parameterID });
        }
    }
    // The exact count keeps the check inside the loop from passing merely because no parameter of
    // type 1 was found.
    EXPECT_EQ (readings, 40);
    EXPECT_EQ (withoutValue, (std::set<std::pair<String, int>> { { "VKRCPU_0", 7 }, { "VKRCPU_0", 8 } }));
}

TEST_F (XEmbeddedTableLibrary, ModuleParametersConvertAsTheControlsShowThem)
{
    auto* geq = dynamic_cast<XDSPModuleDefinition*> (xmanager().XgetDefinition (9u).get());
    ASSERT_NE (geq, nullptr);
    EXPECT_EQ (geq->XgetFrequencyList(), Array<int> ({ 10, 15, 31 }));

    auto* gain = dynamic_cast<XDSPModuleDefinition*> (xmanager().XgetDefinition (5u).get());
    ASSERT_NE (gain, nullptr);
    auto* level = gain->XgetParameterDefinition (0);
    ASSERT_NE (level, nullptr);
    EXPECT_EQ (level->XgetPrecision(), 1);
    // With a precision of 1 the raw value counts tenths: -125 / 10 is shown as -12.5.
    EXPECT_EQ (level->XconvertRawValueToDisplayString (-125), "-12.5");
    auto* muted = gain->XgetParameterDefinition (1);
    ASSERT_NE (muted, nullptr);
    // For a parameter with a string list the raw value selects the text by position: 0 is Unmute
    // and 1 is Mute, so the order of the list below matters.
    EXPECT_EQ (muted->XconvertRawValueToDisplayString (1), "Mute");
    EXPECT_EQ (muted->XgetParameterStringList(), StringArray ({ "Unmute", "Mute" }));
}
