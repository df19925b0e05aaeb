#pragma once

// A Taldor DSP processor in a fake project, mapped to a registry entry whose proxy records every
// load it is handed, with fake schematics made by the factory and a data folder of its own.

#include "KorvelDataModel/XPhysicalDeviceTestRecording.h"
#include "KorvelDataModel/XModelTestClasses.h"
#include "KorvelDataModel/XCardTestSupport.h"
#include "KorvelBaseObject/XDefinitionTestSupport.h"
#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"
#include "KorvelDataModel/KorvelDevice/XTaldorDSPDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorDSPPhysicalDevice.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDSPDeviceProxy.h"
#include "KorvelUtility/XSystemSetting.h"
#include "support/DeviceModelLibrary.h"
#include "support/FakeProjectContainer.h"
#include "support/FakeSchematicContainer.h"

#include <gtest/gtest.h>
#include <memory>

namespace XTaldorDSPDeviceTest
{
    using namespace korveltest;

    constexpr KorvelObjectID C_processorID = 701008;
    constexpr KorvelObjectID C_plainProcessorID = 701009;     // a model without CAN, scheduler or controller
    constexpr KorvelObjectID C_triggerProcessorID = 701010;   // a model with preset triggers
    constexpr KorvelObjectID C_fixedProcessorID = 701011;     // the same with fixed modules
    constexpr int64 C_unitID = 0x00125A0000F1LL;

    // The data folder of the test: a fresh one, put back afterwards.
    struct DataFolder
    {
        DataFolder()
        {
            folder.createDirectory();
            saved = XSystemSetting::XgetInstance()->systemDataFolder.XgetCopy();
            XSystemSetting::XgetInstance()->systemDataFolder = folder.getFullPathName();
        }

        ~DataFolder()
        {
            XSystemSetting::XgetInstance()->systemDataFolder = saved;
            folder.deleteRecursively();
        }

        File file (const String& name) const    { return folder.getChildFile (name); }

        File folder { File::createTempFile ("dsp-device") };
        String saved;
    };

    // The two models: the processor supports CAN, the scheduler and the controller.
    struct Models
    {
        Models()
        {
            file (C_processorID, "CAN=\"TRUE\" SCHEDULER=\"TRUE\" CONTROLLER=\"TRUE\" CHILD=\"processor_schematic_xml\" "
                                 "HW_PANEL_NAME=\"HW\" DSP_D_TYPE=\"1\"");
            file (C_plainProcessorID, "CHILD=\"plain_schematic_xml\" DSP_D_TYPE=\"1\"");
            file (C_triggerProcessorID, "CHILD=\"t\" PRESET_TRIGGER=\"TRUE\" DSP_D_TYPE=\"1\"");
            file (C_fixedProcessorID, "CHILD=\"t\" PRESET_TRIGGER=\"TRUE\" FIXED_MODS=\"TRUE\" DSP_D_TYPE=\"1\"");
        }

        static void file (KorvelObjectID id, const String& attributes)
        {
            XTaldorDeviceDefinition::Ptr definition (new XTaldorDeviceDefinition());
            const auto element = XDefinitionTest::xparse ("<DEFINITION ID=\"" + String (id) + "\" NAME=\"DSP-" + String (id) + "\" "
                                                          + attributes + "/>");
            ASSERT_TRUE (definition->XloadXML (element.get()));
            ASSERT_TRUE (XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (KorvelDefintionLibraryTaldorDevice, (unsigned int) id,
                                                                                        definition.get()));
        }

        DeviceModelLibrary library { "", {} };
    };

    // A processor proxy that records its commands and reports, as the processor's replies would
    // set them, every field of a record: its image hashes, options and preset hashes too.
    class ReportingProxy : public Recording<XTaldorDSPDeviceProxy>
    {
    public:
        using Recording::Recording;

        void reportEverything (const XTaldorDeviceID& record)
        {
            xupdateTaldorRecord ([&record] (XTaldorDeviceID& copy)
            {
                copy.XcopyFromIDObject (&record, false);
                copy.XclearAllPresetHash();
                for (unsigned short preset = 0; preset < XDeviceID::C_presetHashCount; ++preset)
                    copy.XsetDevicePresetHash (preset, record.XgetDevicePresetHash (preset));
            });
        }
    };

    // The unit: a processor whose proxy records its commands and reports what `record` holds.
    struct Unit
    {
        Unit()
        {
            record.XsetDeviceID (C_unitID);
            record.XsetDeviceName ("Rack 7");
            record.XsetDeviceModelName ("DSP-701008");
            report();
        }

        // Puts `record` into the proxy.
        void report()    { proxy.reportEverything (record); }

        XTaldorDeviceID record;
        ReportingProxy proxy { &record };
        XTaldorDSPPhysicalDevice entry { &proxy };
    };

    // Loads the program's definition tables and makes the factory make real schematics: the
    // test's processor model then takes an embedded default schematic and the processor that
    // the schematic's modules support.
    inline void loadRealSchematics (FakeSchematicMaker& schematics)
    {
        ASSERT_TRUE (XCardTest::xloadLibrariesQuietly (nullptr));
        Models::file (C_processorID, "CAN=\"TRUE\" SCHEDULER=\"TRUE\" CONTROLLER=\"TRUE\" CHILD=\"Taldor_1U_Schematic_xml\" "
                                     "HW_PANEL_NAME=\"HW\" DSP_D_TYPE=\"1\" PROCESSOR=\"TALDOR_21489\"");
        schematics.useRealSchematics();
    }

    // Writes one object's element through its XupdateXML and gives the text.
    inline String elementText (XBaseObject& object, bool first = true)
    {
        const File file (File::createTempFile ("element"));
        {
            FileOutputStream stream (file);
            EXPECT_TRUE (object.XupdateXML (&stream, first, false, false));
        }
        const String text = file.loadFileAsString();
        file.deleteFile();
        return text;
    }

    inline std::unique_ptr<XmlElement> parseElement (const String& text)    { return XModelTest::xparse (text); }

    // A project holding one processor mapped to the unit (or not mapped).
    class ProcessorFixture : public ::testing::Test
    {
    protected:
        ProcessorFixture()
        {
            project.XinitContainerChecker (true, true);
            project.onRegenerateControllers = [this]
            {
                for (auto* child : project.XgetAllChildrenArray())
                    if (auto* processor = dynamic_cast<XTaldorDSPDevice*> (child))
                        processor->XreGenerateAssociatedControlDeviceObject();
            };
            project.optionExists = [this] (int option)
            {
                for (auto* child : project.XgetAllChildrenArray())
                    if (auto* processor = dynamic_cast<XTaldorDSPDevice*> (child))
                        if (option == 0 ? processor->XhasScheduleOption() : processor->XhasControllerOption())
                            return true;
                return false;
            };
            project.onClearOption = [this] (int option)
            {
                for (auto* child : project.XgetAllChildrenArray())
                    if (auto* processor = dynamic_cast<XTaldorDSPDevice*> (child))
                        option == 0 ? processor->XsetScheduleOption (false) : processor->XsetControllerOption (false);
            };
        }

        // A processor of the project, mapped to the unit when `mapped`, with a fake schematic, or
        // with the default schematic of its model once the fixture uses the real schematics.
        XTaldorDSPDevice& addProcessor (bool mapped = true, KorvelObjectID id = C_processorID, bool withSchematic = true)
        {
            auto* device = dynamic_cast<XTaldorDSPDevice*> (XBaseObject::XcreateObject (id, &project, mapped ? static_cast<XPhysicalDevice*> (&unit.entry) : nullptr));
            EXPECT_NE (device, nullptr);
            project.XaddChild (device);
            if (withSchematic && realSchematics)
                EXPECT_NE (device->XcreateDefaultChild(), nullptr);
            else if (withSchematic)
                device->XaddChild (XBaseObject::XcreateObject (XSchematicContainer::C_schematicContainerObjectID, device, nullptr));
            return *device;
        }

        // From now on the processors get real schematics (loadRealSchematics).
        void useRealSchematics()
        {
            loadRealSchematics (schematics);
            realSchematics = true;
        }

        // A controller device of the project named `name`.
        XTaldorControlDevice& addController (const String& name)
        {
            auto* controller = dynamic_cast<XTaldorControlDevice*> (XBaseObject::XcreateObject (XTaldorControlDevice::C_defaultObjectID,
                                                                                                 &project, nullptr));
            EXPECT_NE (controller, nullptr);
            controller->XsetName (name);
            project.XaddChild (controller);
            return *controller;
        }

        // A device element with a default controller named `name`, read into a new processor.
        static String controllerElement (const String& name, KorvelObjectID id = XTaldorControlDevice::C_defaultObjectID)
        {
            return "<TALDOR_CONTROL_DEVICE DEF_ID=\"" + String (id) + "\" NAME=\"" + name + "\"></TALDOR_CONTROL_DEVICE>";
        }

        FakeSchematicContainer& schematicOf (XTaldorDSPDevice& device)
        {
            auto* schematic = dynamic_cast<FakeSchematicContainer*> (device.XgetSchematic());
            EXPECT_NE (schematic, nullptr);
            return *schematic;
        }

        DataFolder data;
        Models models;
        FakeSchematicMaker schematics;
        Unit unit;
        FakeProjectContainer project;
        bool realSchematics = false;
    };
}
