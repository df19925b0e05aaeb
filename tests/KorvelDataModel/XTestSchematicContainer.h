#pragma once

#include "support/FakeSchematicContainer.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceSchematicExport.h"

#include <memory>

namespace korveltest
{
    // A schematic container that records what an export asks of it, in order, and can be told
    // to fail a step (the rest of the schematic answers as the shared fake does). Its save writes the loaded bytes to the file, so a test sees whether the
    // file was written.
    class XTestSchematicContainer : public FakeSchematicContainer
    {
    public:
        struct Journal
        {
            StringArray calls;          // "load <text>", "current <id>", "preset ...", "clear cards", "save <withValues>",
                                        // "resource <name>"
            int alive = 0;
            bool failLoad = false, failCurrent = false, failSave = false, failResource = false;
            // What XgetSchematicMicPreModules reports.
            String name;
            XDSPModuleComponent* micPre = nullptr;
            XDSPModuleComponent* hardware = nullptr;
            XDSPModuleComponent* cpu = nullptr;
            XDSPModuleComponent* system = nullptr;
        };

        explicit XTestSchematicContainer (std::shared_ptr<Journal> j) : journal (std::move (j))   { ++journal->alive; }
        ~XTestSchematicContainer() override                                                     { --journal->alive; }

        bool XloadContainerXMLFromDataBuffer (const void* bytes, size_t length) override
        {
            loaded = String::fromUTF8 ((const char*) bytes, (int) length);
            journal->calls.add ("load " + loaded);
            return ! journal->failLoad;
        }

        bool XsetCurrentValueFromPhysicalDevice (uint64 deviceID) override
        {
            journal->calls.add ("current " + String::toHexString ((int64) deviceID));
            return ! journal->failCurrent;
        }

        bool XsetDataValueToPreset (int preset, int module, int type, int channel, int aux, int parameter, int value) override
        {
            journal->calls.add ("preset " + StringArray { String (preset), String (module), String (type), String (channel),
                                                          String (aux), String (parameter), String (value) }.joinIntoString (" "));
            return true;
        }

        void XclearAllCardModuleFromSchematic() override    { journal->calls.add ("clear cards"); }

        bool XloadContainerXMLFromResource (const char* resourceName) override
        {
            journal->calls.add ("resource " + String (resourceName));
            return ! journal->failResource;
        }

        void XgetSchematicMicPreModules (String& name, XDSPModuleComponent*& micPre, XDSPModuleComponent*& hardware,
                                         XDSPModuleComponent*& cpu, XDSPModuleComponent*& system) override
        {
            name = journal->name;
            micPre = journal->micPre;
            hardware = journal->hardware;
            cpu = journal->cpu;
            system = journal->system;
        }

        bool XsaveSchematicXML (const File& file, bool withValues) override
        {
            journal->calls.add ("save " + String (withValues ? "with values" : "without values"));
            return ! journal->failSave && file.replaceWithText (loaded);
        }

    private:
        std::shared_ptr<Journal> journal;
        String loaded;
    };

    // While it lives, every export makes its containers here (`none` makes it find none).
    struct TestSchematicContainers
    {
        TestSchematicContainers()
        {
            XPhysicalDeviceSchematicExport::XsetContainerMakerForTests ([j = journal, &n = none]() -> XSchematicContainer*
            {
                return n ? nullptr : new XTestSchematicContainer (j);
            });
        }

        ~TestSchematicContainers()      { XPhysicalDeviceSchematicExport::XsetContainerMakerForTests (nullptr); }

        // The preset values stored, one "preset ..." line each.
        StringArray presetCalls() const
        {
            StringArray result;
            for (const auto& call : journal->calls)
                if (call.startsWith ("preset "))
                    result.add (call);
            return result;
        }

        std::shared_ptr<XTestSchematicContainer::Journal> journal = std::make_shared<XTestSchematicContainer::Journal>();
        bool none = false;
    };
}
