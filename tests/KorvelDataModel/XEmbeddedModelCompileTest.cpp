#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XCabrelonDeviceDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectPresetContainer.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonDSPDevice.h"
#include "KorvelDataModel/KorvelDevice/XOzkConsoleDevice.h"
#include "KorvelDataModel/KorvelDevice/XTaldorDSPDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorDSPPhysicalDevice.h"
#include "KorvelDataModel/XDeviceCompileTestSupport.h"
#include "KorvelDataModel/XModelTestClasses.h"
#include "KorvelDataModel/XTaldorDSPDeviceTestSupport.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelID/XDSPKorvel3rdPartyControlConfig.h"
#include "KorvelID/XDSPTaldorNetlist.h"
#include "KorvelID/XDSPTaldorPreset.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDSPDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDSPDeviceProxy.h"
#include <map>
#include <memory>

// The designer's library mode over the program's own embedded tables, driven through the model's
// own operations: every device model of the device tables is made in a project with its points
// and its default child, and every default schematic validates and compiles into the images of
// its processor kind, within the processor's resources; the log holds no error line but the ones
// named below, each with the design that makes it.
namespace
{
    XDefinitionLibraryManager& xmanager()    { return *XDefinitionLibraryManager::XgetInstance(); }

    constexpr uint64 C_unitID = 0x00125A0000F1ULL;

    // The error lines a sweep may show, each with the design that prescribes it.
    struct XAllowedLine
    {
        const char* text;
        const char* why;
    };

    const XAllowedLine C_allowedErrorLines[] = {
        // The hidden Bellaforte models name a schematic that the program does not embed: the
        // schematic's reader says it read nothing, and the device that it made no child.
        { "Cannot Parse XML from resource:Bellaforte_1_Schematic_xml", "the hidden Bellaforte models' absent schematic" },
        { "XBellaforteDSPDevice::XcreateDefaultChild: Error creating child schematic", "the hidden Bellaforte models' absent schematic" },
    };

    bool xisAllowed (const String& line)
    {
        for (const auto& allowed : C_allowedErrorLines)
            if (line.contains (allowed.text))
                return true;
        return false;
    }

    // The processor a model names, from whichever device table holds it.
    String xprocessorOf (int id)
    {
        const auto definition = xmanager().XgetDefinition ((unsigned int) id);
        if (auto* taldor = dynamic_cast<XTaldorDeviceDefinition*> (definition.get()))
            return taldor->XgetProcessorName();
        if (auto* console = dynamic_cast<XCabrelonDeviceDefinition*> (definition.get()))
            return console->XgetProcessorName();
        return {};
    }

    unsigned int xcoresOf (int id)
    {
        if (auto* taldor = dynamic_cast<XTaldorDeviceDefinition*> (xmanager().XgetDefinition ((unsigned int) id).get()))
            return taldor->XgetDeviceNumberOfDSPCore();
        return 1;
    }

    // The netlist, preset and 3rd-party images a device's compile hands its schematic: a Taldor
    // processor's with the model's cores, a Cabrelon processor's (the console's too) with one.
    struct XImages
    {
        XDSPKorvelNetlist::Ptr netlist;
        XDSPKorvelPreset::Ptr preset;
        XDSPKorvel3rdPartyControlConfig::Ptr configuration;
    };

    bool xmakeImages (XBaseDevice& device, XProjectContainer& project, int id, XImages& images)
    {
        if (dynamic_cast<XTaldorDSPDevice*> (&device) == nullptr)
        {
            XCabrelonDSPDevice::XCompileImages made;
            if (! XCabrelonDSPDevice::XcreateCompileImages (&project, C_unitID, made))
                return false;
            images = { made.netlist, made.preset, made.configuration };
            return true;
        }

        const auto* names = project.XgetProjectPresetNames();
        auto* presets = project.XgetProjectPresetContainer();
        if (names == nullptr || presets == nullptr)
            return false;
        XDSPTaldorNetlist::Ptr netlist (new XDSPTaldorNetlist());
        netlist->XinitializeNetlistHeader (C_unitID, xcoresOf (id));
        XDSPTaldorPreset::Ptr preset (new XDSPTaldorPreset());
        preset->XinitializePresetHeader (C_unitID);
        for (int number = 0; number < (int) XDSPKorvelPreset::C_maxNumberOfPreset; ++number)
        {
            auto* projectPreset = presets->XgetProjectPreset ((uint16) number);
            if ((*names)[number].isNotEmpty() && projectPreset != nullptr)
                preset->XenablePreset ((unsigned short) number, (*names)[number], projectPreset->XgetPresetMuteAction());
            else
                preset->XclearPreset ((unsigned short) number);
        }
        XDSPTaldor3rdPartyControlConfig::Ptr configuration (new XDSPTaldor3rdPartyControlConfig());
        configuration->XsetDeviceID (C_unitID);
        images = { netlist.get(), preset.get(), configuration.get() };
        return true;
    }

    XSchematicContainer* xschematicOf (XBaseObject& device)
    {
        for (auto* child : dynamic_cast<XBaseContainer&> (device).XgetAllChildrenArray())
            if (auto* schematic = dynamic_cast<XSchematicContainer*> (child))
                return schematic;
        return nullptr;
    }

    // Error-level lines of a capture that no design prescribes, and the count of those that one does.
    struct XErrorLines
    {
        StringArray unexpected;
        int allowed = 0;

        void take (const String& text, const String& where)
        {
            for (const auto& line : StringArray::fromLines (text))
            {
                if (! line.contains ("*" + String (XLogger::C_logName[XLogLevelError]) + "*"))
                    continue;
                if (xisAllowed (line))
                    ++allowed;
                else
                    unexpected.add (where + ": " + line.fromFirstOccurrenceOf ("* ", false, false));
            }
        }
    };

    class XEmbeddedModelCompileTest : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite()
        {
            XObjectDefinitionLibrary::XsetResourceProvider (nullptr);
            XLogCapture log (XLogLevelNone);
            loaded = xmanager().XinitLibraries (KorvelLibraryModeConsole);
        }

        static void TearDownTestSuite()    { xmanager().XcleanupLibraries(); }

        void SetUp() override
        {
            ASSERT_TRUE (loaded);
            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
            ASSERT_NE (project, nullptr);
        }

        void TearDown() override    { project.reset(); }

        static Array<int> models()
        {
            Array<int> ids = xmanager().XgetDefinitionIDList (KorvelDefintionLibraryTaldorDevice);
            ids.addArray (xmanager().XgetDefinitionIDList (KorvelDefintionLibraryCabrelonDevice));
            ids.sort();
            return ids;
        }

        // The model made in the project, unmapped or mapped to `unit`, with its points and its
        // default child.
        std::unique_ptr<XBaseObject> make (int id, XPhysicalDevice* unit = nullptr)
        {
            std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject ((KorvelObjectID) id, project.get(), unit));
            if (object == nullptr)
                return nullptr;
            if (auto* connectivity = dynamic_cast<XConnectivityComponent*> (object.get()))
                connectivity->XreConstructIOPointsFromDefinition();
            if (auto* container = dynamic_cast<XBaseContainer*> (object.get()); container != nullptr && container->XgetNumberOfChild() == 0)
                container->XcreateDefaultChild();
            return object;
        }

        // The first model of each processor and device kind that has a default schematic, by
        // "<processor> <kind>".
        std::map<String, int> firstModelOfEachProcessor()
        {
            XLogCapture quiet (XLogLevelNone);
            std::map<String, int> chosen;
            for (int id : models())
            {
                auto object = make (id);
                if (object == nullptr || xschematicOf (*object) == nullptr)
                    continue;
                const String kind = dynamic_cast<XTaldorDSPDevice*> (object.get()) != nullptr     ? "Taldor processor"
                                    : dynamic_cast<XCabrelonDSPDevice*> (object.get()) != nullptr ? "Cabrelon processor"
                                    : dynamic_cast<XOzkConsoleDevice*> (object.get()) != nullptr  ? "console"
                                                                                                  : "other";
                chosen.emplace (xprocessorOf (id) + " " + kind, id);
            }
            return chosen;
        }

        XTaldorDSPDeviceTest::DataFolder data;
        XModelTest::XScriptedResponder boxes { false };   // a box over the budget says no
        std::unique_ptr<XProjectContainer> project;
        static inline bool loaded = false;
    };
}

TEST_F (XEmbeddedModelCompileTest, EveryDefaultSchematicValidatesAndCompilesWithinItsProcessor)
{
    const auto ids = models();
    ASSERT_EQ (ids.size(), 523 + 239);

    StringArray faults;
    XErrorLines errors;
    std::map<String, int> compiledByProcessor;
    int made = 0, compiled = 0;
    for (int id : ids)
    {
        XLogCapture log (XLogLevelError);
        auto object = make (id);
        if (object == nullptr)
        {
            faults.add (String (id) + ": not made");
            continue;
        }
        ++made;

        auto* device = dynamic_cast<XBaseDevice*> (object.get());
        auto* schematic = xschematicOf (*object);
        if (device != nullptr && schematic != nullptr)
        {
            const String where = String (id) + " " + xmanager().XgetDefinition ((unsigned int) id)->XgetDefinitionName() + " ("
                               + xprocessorOf (id) + ")";
            KorvelResultStatus status = KorvelResultStatusOK;
            String message;
            XImages images;
            if (! schematic->XvalidateSchematic (device, status, message))
                faults.add (where + ": does not validate: " + message);
            else if (! xmakeImages (*device, *project, id, images))
                faults.add (where + ": no images");
            else if (! schematic->XcompileSchematic (device, images.netlist.get(), images.preset.get(), images.configuration.get(),
                                                     status, message)
                     || status != KorvelResultStatusOK)
                faults.add (where + ": does not compile (status " + String ((int) status) + "): " + message);
            else
            {
                ++compiled;
                ++compiledByProcessor[xprocessorOf (id)];
                // The empty design takes a share of its processor as the modules' costs and the
                // processor's capacity, in the same units, give it: never nothing, never the whole.
                const double share = schematic->XgetMIPSUsage (0);
                if (! (share > 1.0 && share < 50.0))
                    faults.add (where + ": the empty design takes " + String (share) + " % of the processor");
            }
        }
        errors.take (log.XgetText(), String (id));
    }

    EXPECT_EQ (made, ids.size());
    // Every model with a schematic of its own: the Taldor and Cabrelon processors, wall plates and
    // consoles; the hidden Bellaforte models have none.
    EXPECT_EQ (compiled, 264);
    for (const char* processor : { "CABRELON_469", "CABRELON_489", "TALDOR_21489", "TALDOR_21569", "TALDOR_WALLPLATE" })
        EXPECT_GT (compiledByProcessor[processor], 0) << processor;
    EXPECT_TRUE (boxes.texts.isEmpty()) << boxes.texts.joinIntoString ("\n");
    EXPECT_TRUE (faults.isEmpty()) << faults.size() << " models:\n" << faults.joinIntoString ("\n");
    EXPECT_TRUE (errors.unexpected.isEmpty()) << errors.unexpected.size() << " lines:\n"
                                              << errors.unexpected.joinIntoString ("\n");
    // The Bellaforte lines, two for each of the two hidden models.
    EXPECT_EQ (errors.allowed, 4);
}

// For one model of each processor and device kind among the models with a default schematic, the
// device's own compile, mapped to a unit of its kind, makes its images from that schematic.
TEST_F (XEmbeddedModelCompileTest, OneMappedModelOfEachProcessorCompilesItsDefaultSchematic)
{
    // A unit of each kind the processors' models map to, offline: the compile stops after the images.
    XTaldorDeviceID taldorRecord;
    taldorRecord.XsetDeviceID ((int64) C_unitID);
    taldorRecord.XsetDeviceName ("Rack 3");
    XTaldorDSPDeviceProxy taldorProxy (&taldorRecord);
    XTaldorDSPPhysicalDevice taldorUnit (&taldorProxy);

    XCabrelonDeviceID cabrelonRecord;
    cabrelonRecord.XsetDeviceID ((int64) C_unitID);
    cabrelonRecord.XsetDeviceName ("Desk 3");
    XCabrelonDSPDeviceProxy cabrelonProxy (&cabrelonRecord);
    XCabrelonDSPPhysicalDevice cabrelonUnit (&cabrelonProxy);

    const auto chosen = firstModelOfEachProcessor();
    for (const char* expected : { "CABRELON_469 Cabrelon processor", "CABRELON_469 console", "CABRELON_489 Cabrelon processor",
                                  "TALDOR_21489 Taldor processor", "TALDOR_21569 Taldor processor", "TALDOR_WALLPLATE Taldor processor" })
        EXPECT_EQ (chosen.count (expected), 1u) << expected;
    EXPECT_EQ (chosen.size(), 6u);

    for (const auto& [what, id] : chosen)
    {
        SCOPED_TRACE (what + " " + String (id));
        XLogCapture log (XLogLevelError);
        XPhysicalDevice* unit = what.endsWith ("Taldor processor") ? static_cast<XPhysicalDevice*> (&taldorUnit) : &cabrelonUnit;
        auto object = make (id, unit);
        auto* device = dynamic_cast<XBaseDevice*> (object.get());
        ASSERT_NE (device, nullptr);
        ASSERT_EQ (device->XgetMappedDeviceID(), C_unitID);

        XDeviceCompileTest::XCompileMaps maps;
        maps.dsp.set (dynamic_cast<XBaseObject*> (device)->XgetComponentID(), (int64) C_unitID);
        const auto outcome = XDeviceCompileTest::xcompileDevice (*device, maps);
        EXPECT_TRUE (outcome.result) << outcome.message;
        EXPECT_TRUE (outcome.mapped);
        EXPECT_EQ (outcome.status, KorvelResultStatusOK) << outcome.message;
        EXPECT_TRUE (outcome.message.isEmpty()) << outcome.message;

        XErrorLines errors;
        errors.take (log.XgetText(), String (id));
        EXPECT_TRUE (errors.unexpected.isEmpty()) << errors.unexpected.joinIntoString ("\n");
        object.reset();
    }
    EXPECT_TRUE (boxes.texts.isEmpty()) << boxes.texts.joinIntoString ("\n");
}
