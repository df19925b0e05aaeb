/*
 * Builds a large project once, outside the timed loops, and hands the load and save benchmarks
 * both the project object and its saved file. The fixture's constructor does all the work in a
 * fixed order: definitions, then the project with its presets, schedules and processors, then the
 * save. The first step that fails leaves its reason in `problem` and `ready` false, so a benchmark
 * must check `ready` before it uses the project or the file. The log level and the data folder are
 * shared by the whole process, so each is saved, replaced and put back on destruction; lifetimes
 * that replace the same setting may nest but must not otherwise overlap.
 */
#pragma once

#include "KorvelJuceHeader.h"
#include "ModelDefinitionBenchmarkSupport.h"
#include "../tests/KorvelDataModel/XCardTestSupport.h"
#include "../tests/KorvelDataModel/XModelTestClasses.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDeviceProcessorDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectScheduleContainer.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelDevice/XTaldorDSPDevice.h"
#include "KorvelDataModel/KorvelDSP/XDSPCompilableComponent.h"
#include "KorvelDataModel/KorvelProjectComponent/XProjectScheduleComponent.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XXMLReader.h"
#include <memory>
#include <vector>

/*  The project of the project benchmarks: 8 Taldor DSP processors (the program's T8 model, its
    default schematic) of 250 DSP modules each (gain, equaliser, compressor, delay and filter
    kinds of the program's module table, in chains of 25 wired output to input, half on each of
    the two cores), 100 presets and 200 schedules recalling them (every recurrence), built in a
    data folder of its own and saved by the project to "Benchmark.xml" there.

    The designer's processor table gives the model's TALDOR_21489 one core, so the fixture files
    that processor anew under its own ID (two cores, room for every module) before it files the
    model again from the program's own table text, which then finds it. Everything is undone when
    the fixture goes. */
namespace korvelbench
{
    constexpr int C_projectBenchDevices = 8;
    constexpr int C_projectBenchModules = 250;
    constexpr int C_projectBenchPresets = 100;
    constexpr int C_projectBenchSchedules = 200;
    // 25 divides both 250 and its half, 125, so each processor gets 10 whole chains and the change
    // of core falls between two chains, never inside one.
    constexpr int C_projectBenchChain = 25;
    constexpr KorvelObjectID C_projectBenchModelID = 701008;
    constexpr unsigned int C_projectBenchProcessorID = 250002;   // TALDOR_21489 of the processor table
    // Single-input, single-output modules of the program's table.
    constexpr KorvelObjectID C_projectBenchModuleKinds[] = { 5, 8, 16, 22, 10 };

    // Silences the log for a scope. The old level is read in the initialiser, before the body
    // overwrites it, so nested instances restore correctly in reverse order.
    struct XProjectBenchQuietLog
    {
        XProjectBenchQuietLog() : level (XLogger::C_CurrentLogLevel.load())    { XLogger::C_CurrentLogLevel = XLogLevelNone; }
        ~XProjectBenchQuietLog()                                              { XLogger::C_CurrentLogLevel = level; }
        int level;
    };

    // A new, empty project as the program makes one.
    inline std::unique_ptr<XProjectContainer> xnewBenchProject()
    {
        // The cast gives null both when the factory returns nothing and when it returns another
        // type, so callers test the result.
        return std::unique_ptr<XProjectContainer> (
            dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (XProjectContainer::C_objectID, nullptr, nullptr)));
    }

    class XProjectBenchFixture
    {
    public:
        // Failures end in a plain return, not an exception, so the object still counts as
        // constructed and the destructor undoes whatever was set up.
        XProjectBenchFixture()
        {
            XProjectBenchQuietLog quiet;
            // getNonexistentChildFile only picked a free name; the directory itself has to be made
            // here.
            folder.createDirectory();
            // The copy must be taken before the next line replaces the setting, as the destructor
            // restores from it.
            savedDataFolder = XSystemSetting::XgetInstance()->systemDataFolder.XgetCopy();
            XSystemSetting::XgetInstance()->systemDataFolder = folder.getFullPathName();
            projectFile = folder.getChildFile ("Benchmark.xml");

            // `loaded` is tested first, so nothing is filed on top of tables that did not load.
            if (! definitions.loaded || ! xfileProcessorAndModel())
            {
                problem = "the definition tables did not load";
                return;
            }

            project = xnewBenchProject();
            if (project == nullptr)
            {
                problem = "the factory made no project";
                return;
            }
            project->XsetName ("Benchmark Venue");
            project->XsetProjectType (1);
            project->XsetProjectAuthor ("Benchmark");
            // The &, < and > must be escaped in XML, so the saved file covers escaping as well as
            // plain text.
            project->XsetProjectDescription ("8 processors & 2000 modules <big>");

            // Presets come first because the schedules refer to them by ID.
            if (! xaddPresets() || ! xaddSchedules())
                return;
            for (int index = 0; index < C_projectBenchDevices; ++index)
                if (! xaddProcessor (index))
                    return;

            // This save comes last so the file holds everything. It is the input of the load
            // benchmark and the reference the save benchmark compares its own output with, byte
            // for byte.
            if (! project->XsaveProjectXML (projectFile) || ! projectFile.existsAsFile())
            {
                problem = "the project was not saved";
                return;
            }
            ready = true;
        }

        ~XProjectBenchFixture()
        {
            // The project goes first, while the data folder setting still points at the fixture's
            // folder and the definitions still exist. Left to member destruction, it would outlive
            // the folder.
            project.reset();
            XSystemSetting::XgetInstance()->systemDataFolder = savedDataFolder;
            folder.deleteRecursively();
        }

        // The number of DSP modules in a project's processors' schematics.
        static int xcountModules (XProjectContainer& of)
        {
            // Anything that is not a DSP device, or not a compilable component, is passed over.
            // The default schematic's own modules count too, so the total can exceed 8 * 250 =
            // 2000; compare it with the count of another project, not with a fixed number.
            int count = 0;
            for (auto* child : of.XgetAllChildrenArray())
                if (auto* device = dynamic_cast<XTaldorDSPDevice*> (child))
                    if (auto* schematic = device->XgetSchematic())
                        for (auto* object : schematic->XgetAllChildrenArray())
                            if (dynamic_cast<XDSPCompilableComponent*> (object) != nullptr)
                                ++count;
            return count;
        }

        File folder { File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("project-benchmark", "") };
        File projectFile;
        String savedDataFolder;
        XCardTest::XEmbeddedDefinitions definitions;
        XModelTest::XScriptedResponder boxes;
        std::unique_ptr<XProjectContainer> project;
        // Plain pointers, valid only until `project` is reset.
        std::vector<XTaldorDSPDevice*> devices;   // held by the project
        bool ready = false;
        String problem;

    private:
        // Two cores are needed because xaddProcessor assigns modules to cores 0 and 1.
        static bool xfileProcessorAndModel()
        {
            return xfileModelWithProcessor (
                "<DEFINITION ID=\"" + String (C_projectBenchProcessorID) + "\" NAME=\"TALDOR_21489\" NUM_OF_DSP_CORE=\"2\" "
                "MAX_MIPS=\"10000000\" MAX_MEM=\"10000000 10000000 10000000 10000000 10000000 10000000 10000000\" "
                "MAX_AUDIO_IO=\"4096\" MAX_NETWORK_IO=\"128\" MAX_RESERVED_IO=\"64\" MAX_LOGIC_IO=\"1024\" MAX_CONTROL_IO=\"256\" "
                "MAX_TRIGGER_IO=\"256\" SAMPLE_RATES=\"0 1\"/>", C_projectBenchProcessorID, C_projectBenchModelID);
        }

        // IDs run from 0 and names from 1. IDs 3, 10, 17 and so on get an ampersand: ID 3 becomes
        // "Scene 4 & Bar". The last argument is true for even IDs.
        bool xaddPresets()
        {
            auto* presets = project->XgetProjectPresetContainer();
            if (presets == nullptr)
                return fail ("the project has no preset list");
            for (int id = 0; id < C_projectBenchPresets; ++id)
                if (! presets->XaddProjectPresetData ((uint16) id, "Scene " + String (id + 1) + (id % 7 == 3 ? " & Bar" : ""), id % 2 == 0))
                    return fail ("preset " + String (id) + " was refused");
            return true;
        }

        bool xaddSchedules()
        {
            auto* schedules = project->XgetProjectScheduleContainer();
            if (schedules == nullptr)
                return fail ("the project has no schedule list");
            const int64 start = 1591045500000LL;   // 2 June 2020
            for (int index = 0; index < C_projectBenchSchedules; ++index)
            {
                auto* entry = dynamic_cast<XProjectScheduleComponent*> (XBaseObject::XcreateObject (XProjectScheduleComponent::C_objectID,
                                                                                                    schedules, nullptr));
                if (entry == nullptr)
                    return fail ("the factory made no schedule");
                entry->XsetName ("Schedule " + String (index + 1));
                entry->XsetPresetID ((uint16) (index % C_projectBenchPresets));
                // Starts are one hour apart and ends one day apart from day 30: entry 0 ends 30
                // days after `start`, entry 199 starts 199 hours after it and ends on day 229.
                // Each end therefore lies after its own start. The int64 casts matter, since 229
                // days in milliseconds exceed 32 bits.
                entry->XsetDateTime (start + (int64) index * 3600000LL);
                entry->XsetRecurringType ((KorvelScheduleRecurringType) (index % 5));
                entry->XsetEndDateTime (start + (int64) (index + 30) * XProjectScheduleComponent::C_oneDayMilliseconds);
                schedules->XaddChild (entry);
            }
            return true;
        }

        // Adds one processor with its default schematic, then fills that schematic with modules
        // and wires them as it goes.
        bool xaddProcessor (int index)
        {
            auto* device = dynamic_cast<XTaldorDSPDevice*> (XBaseObject::XcreateObject (C_projectBenchModelID, project.get(), nullptr));
            if (device == nullptr)
                return fail ("the factory made no processor");
            project->XaddChild (device);
            device->XsetName ("Processor " + String (index + 1));
            devices.push_back (device);
            if (device->XcreateDefaultChild() == nullptr || device->XgetSchematic() == nullptr)
                return fail ("the processor made no schematic");

            auto* schematic = device->XgetSchematic();
            XDSPCompilableComponent* previous = nullptr;
            for (int m = 0; m < C_projectBenchModules; ++m)
            {
                const KorvelObjectID kind = C_projectBenchModuleKinds[m % (int) std::size (C_projectBenchModuleKinds)];
                auto* module = dynamic_cast<XDSPCompilableComponent*> (XBaseObject::XcreateObject (kind, schematic, nullptr));
                if (module == nullptr)
                    return fail ("the factory made no module of kind " + String (kind));
                module->XsetName ("Block " + String (index + 1) + "." + String (m + 1));
                module->XsetDSPDeviceType (schematic->XgetDSPDeviceType());
                if (! module->XreConstructIOPointsFromDefinition())
                {
                    // The module has not been added to the schematic yet, so it is deleted here;
                    // the failure returns further down leave it to the schematic.
                    delete module;
                    return fail ("module kind " + String (kind) + " made no points");
                }
                schematic->XaddChild (module);
                module->XsetDSPCore (m < C_projectBenchModules / 2 ? 0u : 1u);

                // Chains of 25: each module after the first of its chain takes the one before.
                if (previous != nullptr && m % C_projectBenchChain != 0)
                {
                    // Output 0 of the previous module feeds input 0 of this one. Module 24 is
                    // wired to 23, but 25 starts a new chain because 25 % 25 is 0. That makes 24
                    // links per chain and 240 per processor.
                    auto* point = previous->XgetOutputPoint (0);
                    if (point == nullptr || module->XgetInputPoint (0) == nullptr
                        || point->XcreateNewOutputLink ((unsigned short) previous->XgetComponentID(), 0,
                                                        (unsigned short) module->XgetComponentID(), 0) == nullptr)
                        return fail ("module " + String (m) + " could not be wired");
                }
                previous = module;
            }
            return true;
        }

        // Returns false so that a caller can record the reason and give up in one statement.
        bool fail (const String& what)
        {
            problem = what;
            return false;
        }
    };
}
