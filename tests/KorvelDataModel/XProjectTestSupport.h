#pragma once

// A real project whose preset list, presets and schedule list are small stand-ins made by the
// factory (their classes are completed elsewhere), with the Taldor processors of the processor
// tests, a data folder of its own and message boxes answered by script.

#include "KorvelDataModel/XTaldorDSPDeviceTestSupport.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectSiteMasterContainers.h"
#include "KorvelUtility/XXMLUtility.h"

#include <gtest/gtest.h>
#include <memory>

namespace XProjectTest
{
    using namespace XTaldorDSPDeviceTest;

    constexpr KorvelObjectID C_presetListID = 78100;
    constexpr KorvelObjectID C_presetID = 78101;

    // One preset: its ID and name, read from and written to PROJECT_PRESET.
    class StandInPreset : public XProjectPreset
    {
    public:
        bool XgetPresetMuteAction() override    { return true; }

        bool XloadXML (XmlElement* element) override
        {
            presetID = (uint16) element->getIntAttribute ("ID", 200);
            name = element->getStringAttribute ("NAME");
            return true;
        }

        bool XupdateXML (FileOutputStream* stream, bool, bool, bool) override
        {
            return XXMLUtility::XappendText (stream, "\n<PROJECT_PRESET DEF_ID=\"78101\" ID=\"" + String (presetID)
                                                         + "\" NAME=\"" + XXMLUtility::XconvertTextForXML (name) + "\"></PROJECT_PRESET>");
        }

        void set (uint16 id, const String& newName)    { presetID = id; name = newName; }

        String name;
    };

    // The preset list: its presets are its children, named in 200 slots.
    class StandInPresetList : public XProjectPresetContainer
    {
    public:
        StandInPresetList()
        {
            for (int i = 0; i < C_maxNumberOfPresets; ++i)
                names.add ({});
        }

        void XaddChild (XBaseObject* child) override
        {
            XBaseContainer::XaddChild (child);
            if (auto* preset = dynamic_cast<StandInPreset*> (child); preset != nullptr && preset->XgetPresetID() < 200)
                names.set (preset->XgetPresetID(), preset->name);
        }

        void XremoveChild (XBaseObject* child) override
        {
            if (auto* preset = dynamic_cast<StandInPreset*> (child); preset != nullptr && preset->XgetPresetID() < 200)
                names.set (preset->XgetPresetID(), {});
            XBaseContainer::XremoveChild (child);
            listeners.call ([this] (XProjectPresetContainerListener& l) { l.XpresetModified (this); });
        }
        using XBaseContainer::XremoveChild;

        void add (uint16 id, const String& name)
        {
            auto* preset = new StandInPreset();
            preset->set (id, name);
            XaddChild (preset);
        }

        bool XloadXML (XmlElement* element) override
        {
            ++reads;
            for (auto* child : element->getChildWithTagNameIterator ("PROJECT_PRESET"))
            {
                auto* preset = new StandInPreset();
                preset->XloadXML (child);
                XaddChild (preset);
            }
            return true;
        }

        bool XupdateXML (FileOutputStream* stream, bool, bool, bool) override
        {
            if (! XXMLUtility::XappendText (stream, "\n<PROJECT_PRESET_LIST DEF_ID=\"78100\">"))
                return false;
            for (auto* child : XgetAllChildrenArray())
                if (! child->XupdateXML (stream, true, false, false))
                    return false;
            return XXMLUtility::XappendText (stream, "\n</PROJECT_PRESET_LIST>");
        }

        String XgetPresetName (uint16 id) override
        {
            if (id == C_lastPowerOffPresetID || id == C_lastPowerOffPresetAltID)
                return "Last Power Off Value";
            return id < 200 && names[id].isNotEmpty() ? names[id] : String ("Invalid Preset");
        }
        uint16 XgetPresetIDByName (const String& name) override
        {
            const int index = name.isEmpty() ? -1 : names.indexOf (name);
            return index >= 0 ? (uint16) index : C_lastPowerOffPresetID;
        }
        const StringArray& XgetpresetOptionNameList() override
        {
            optionNames = { "Last Power Off Value" };
            for (int id = 0; id < 200; ++id)
                if (names[id].isNotEmpty())
                    optionNames.add (names[id]);
            return optionNames;
        }
        const Array<int>& XgetpresetOptionIDList() override
        {
            optionIDs = { 201 };
            for (int id = 0; id < 200; ++id)
                if (names[id].isNotEmpty())
                    optionIDs.add (id + 1);
            return optionIDs;
        }
        const StringArray* XgetPresetNamePointers() override    { return &names; }
        XProjectPreset* XgetProjectPreset (uint16 id) override
        {
            for (auto* child : XgetAllChildrenArray())
                if (auto* preset = dynamic_cast<StandInPreset*> (child); preset != nullptr && preset->XgetPresetID() == id)
                    return preset;
            return nullptr;
        }
        void XaddProjectPresetModifiedListener (XProjectPresetContainerListener* l) override       { listeners.add (l); }
        void XremoveProjectPresetModifiedListener (XProjectPresetContainerListener* l) override    { listeners.remove (l); }

        StringArray names, optionNames;
        Array<int> optionIDs;
        ListenerList<XProjectPresetContainerListener> listeners;
        int reads = 0;
    };

    // The schedule list: the names of the SCHEDULE entries it read.
    class StandInScheduleList : public XProjectScheduleContainer
    {
    public:
        bool XloadXML (XmlElement* element) override
        {
            for (auto* child : element->getChildIterator())
                entries.add (child->getStringAttribute ("NAME"));
            return true;
        }

        bool XupdateXML (FileOutputStream* stream, bool, bool, bool) override
        {
            String text = "\n<SCHEDULER DEF_ID=\"130017\">";
            for (const auto& entry : entries)
                text << "<SCHEDULE NAME=\"" << entry << "\"></SCHEDULE>";
            return XXMLUtility::XappendText (stream, text + "\n</SCHEDULER>");
        }

        void XclearContainer() override    { entries.clear(); }

        StringArray entries;
    };

    // A device whose save check fails with the status a test gives (0: it passes).
    class CheckedDevice : public XNamedComponent,
                          public XBaseDevice
    {
    public:
        explicit CheckedDevice (KorvelResultStatus failure, const String& problem = {})
            : status (failure), text (problem) {}

        bool XvalidateDeviceForSave (KorvelResultStatus& result, String& message) override
        {
            if (status == KorvelResultStatusOK)
                return true;
            result = status;
            message += text;
            return false;
        }
        bool XupdateXML (FileOutputStream*, bool, bool, bool) override    { return true; }

        KorvelResultStatus status;
        String text;
    };

    // The project of a test: the stand-ins installed in the factory before it is made.
    class ProjectFixture : public ::testing::Test
    {
    protected:
        ProjectFixture()
        {
            schematics.add (C_presetListID, [] { return new StandInPresetList(); });
            schematics.add (C_presetID, [] { return new StandInPreset(); });
            schematics.add (XProjectScheduleContainer::C_objectID, [] { return new StandInScheduleList(); });
            project = newProject();
        }

        std::unique_ptr<XProjectContainer> newProject()
        {
            std::unique_ptr<XProjectContainer> made (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (XProjectContainer::C_objectID,
                                                                                                                   nullptr, nullptr)));
            EXPECT_NE (made, nullptr);
            return made;
        }

        StandInPresetList& presetsOf (XProjectContainer& of)
        {
            auto* list = dynamic_cast<StandInPresetList*> (of.XgetProjectPresetContainer());
            EXPECT_NE (list, nullptr);
            return *list;
        }

        StandInScheduleList& schedulesOf (XProjectContainer& of)
        {
            auto* list = dynamic_cast<StandInScheduleList*> (of.XgetProjectScheduleContainer());
            EXPECT_NE (list, nullptr);
            return *list;
        }

        // A processor of `of` (created new, so the project decides its options), with a fake
        // schematic, or with the default schematic of its model once the fixture uses the real
        // schematics.
        XTaldorDSPDevice& addProcessor (XProjectContainer& of, KorvelObjectID id = C_processorID, XPhysicalDevice* unit = nullptr)
        {
            auto* device = dynamic_cast<XTaldorDSPDevice*> (XBaseObject::XcreateObject (id, &of, unit));
            EXPECT_NE (device, nullptr);
            of.XaddChild (device);
            if (realSchematics)
                EXPECT_NE (device->XcreateDefaultChild(), nullptr);
            else
                device->XaddChild (XBaseObject::XcreateObject (XSchematicContainer::C_schematicContainerObjectID, device, nullptr));
            return *device;
        }

        // From now on the processors get real schematics (loadRealSchematics).
        void useRealSchematics()
        {
            loadRealSchematics (schematics);
            realSchematics = true;
        }

        // The project's element as the file writer writes it.
        static String elementText (XProjectContainer& of)    { return XTaldorDSPDeviceTest::elementText (of, true); }

        // The attributes of the PROJECT start tag, up to its ">".
        static String startTag (const String& text)
        {
            const int start = text.indexOf ("<PROJECT ");
            return text.substring (start, text.indexOf (start, ">") + 1);
        }

        DataFolder data;
        Models models;
        FakeSchematicMaker schematics;
        std::unique_ptr<XProjectContainer> project;
        bool realSchematics = false;
    };
}
