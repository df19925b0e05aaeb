/*
 * Test doubles for the schematics of a device and of a project, which write most calls into a text
 * list, in order, and answer from flags and values that a test sets. A schematic fake takes a copy
 * of its journal's script when it is constructed, so later edits to that script reach only fakes
 * made afterwards, while a living fake is steered through its own state. The maker installs a
 * factory function that hands its one journal to the fakes it creates, so a single list shows how
 * calls to several schematics interleave. The control-logic fake stands apart and keeps its own
 * list. Failure flags are mostly tested after the call is recorded, so a failed call still shows
 * up in the list.
 */
#pragma once

#include "KorvelDataModel/KorvelContainer/XControlSchematicContainer.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelDSP/XDSP3rdPartyControlList.h"
#include "KorvelID/XDSPTaldorNetlist.h"
#include "KorvelID/XUniqueName.h"
#include "KorvelUtility/XXMLReader.h"
#include "KorvelUtility/XXMLUtility.h"
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace korveltest
{
    /*  A DSP schematic that records every call a device makes of it, in order, and answers as
        its script says. Its element is SCHEMATIC with DEF_ID, DSP_TYPE, SAMPLING_RATE and LABEL
        (a text a test chooses to tell schematics apart), so that it round-trips through a
        device element, a design file and a clone. Presets and 3rd-party configurations are
        kept per module component ID in plain sets and maps.

        Fakes made through FakeSchematicMaker share one journal: the calls of all of them, and
        the script that every new one starts from. */
    class FakeSchematicContainer : public XSchematicContainer
    {
    public:
        // The answers of one fake. By default operations succeed and no module takes a 3rd-party
        // configuration, because modules starts empty.
        struct Script
        {
            KorvelDSPType dspType = KorvelDSPTypeTaldor;
            KorvelDSPSamplingRate samplingRate = KorvelDSPSamplingRate48K;
            String label;
            // Module component IDs that take 3rd-party configurations.
            std::set<uint16> modules;
            bool failLoad = false, failResource = false, failSave = false, failCurrent = false;
            bool failCompile = false, failValidate = false, failValidateModules = false, failReValidate = false;
            bool failPresetOperations = false;
            String validateModulesText;      // appended to the message when the module check fails
            String reValidateText;           // appended by XreValidateDSPModule when it fails
        };

        // Held through a shared_ptr by each fake that uses it, so the record can still be read
        // after those fakes are destroyed.
        struct Journal
        {
            StringArray calls;
            // Raised in the constructor and lowered in the destructor, so it returns to 0 once the
            // last fake on this journal is gone.
            int alive = 0;
            Script script;
        };

        // The default argument is evaluated on each call, so a fake made without a journal gets a
        // private one. The script is read through the member journal, since sharedJournal has
        // already been moved from by then.
        explicit FakeSchematicContainer (std::shared_ptr<Journal> sharedJournal = std::make_shared<Journal>())
            : journal (std::move (sharedJournal)), state (journal->script)
        {
            ++journal->alive;
        }

        ~FakeSchematicContainer() override    { --journal->alive; }

        //==============================================================================
        // The element.
        bool XloadXML (XmlElement* element) override
        {
            // A null element fails before anything is recorded, so no "read" entry appears for it.
            if (element == nullptr)
                return false;
            journal->calls.add ("read");
            // The attributes are read first, so a load that fails through failLoad has still
            // replaced the type, rate and label.
            return XloadXMLAttribute (element) && ! state.failLoad;
        }

        bool XloadXMLAttribute (XmlElement* element) override
        {
            state.dspType = (KorvelDSPType) element->getIntAttribute ("DSP_TYPE", (int) KorvelDSPTypeTaldor);
            // A missing rate becomes the enum value 0, not the 48K default of the script, whereas
            // a missing DSP_TYPE falls back to Taldor.
            state.samplingRate = (KorvelDSPSamplingRate) element->getIntAttribute ("SAMPLING_RATE", 0);
            state.label = element->getStringAttribute ("LABEL");
            return true;
        }

        // Writes the same element whatever the flags say; first only decides the wording of the
        // record.
        bool XupdateXML (FileOutputStream* stream, bool first, bool, bool) override
        {
            journal->calls.add (String ("write ") + (first ? "with values" : "without values"));
            return XXMLUtility::XappendText (stream, xelementText());
        }

        // Copies what stands for the document: type, rate, label, presets and configurations. The
        // target keeps its own failure flags, accepted modules and module pointers, so a test can
        // script a clone separately. A target of another class receives nothing, though the call
        // is still recorded.
        void XcontainerClone (XBaseContainer* target) override
        {
            journal->calls.add ("clone");
            if (auto* other = dynamic_cast<FakeSchematicContainer*> (target))
            {
                other->state.dspType = state.dspType;
                other->state.samplingRate = state.samplingRate;
                other->state.label = state.label;
                other->presets = presets;
                other->configurations = configurations;
            }
        }

        //==============================================================================
        // What the physical devices use.
        bool XloadContainerXMLFromDataBuffer (const void* bytes, size_t length) override
        {
            // Only the length is looked at; the bytes are not parsed and the state stays as it
            // was.
            journal->calls.add ("load bytes " + String ((int64) length));
            return ! state.failLoad;
        }

        bool XsetCurrentValueFromPhysicalDevice (uint64 deviceID) override
        {
            journal->calls.add ("current " + String ((int64) deviceID));
            return ! state.failCurrent;
        }

        // Records the seven numbers in parameter order and leaves the presets set alone, so
        // XhasPresetDefined does not change through this call.
        bool XsetDataValueToPreset (int preset, int module, int type, int channel, int aux, int parameter, int value) override
        {
            journal->calls.add ("preset value " + StringArray { String (preset), String (module), String (type), String (channel),
                                                                String (aux), String (parameter), String (value) }.joinIntoString (" "));
            return true;
        }

        void XclearAllCardModuleFromSchematic() override    { journal->calls.add ("clear cards"); }

        bool XsaveSchematicXML (const File& file, bool withValues) override
        {
            journal->calls.add (String ("save ") + (withValues ? "with values" : "without values"));
            // A scripted failure returns before the file is touched, so an existing file keeps its
            // content.
            if (state.failSave)
                return false;
            // The SCHEMATIC element goes directly under a KORVEL root, which is where
            // XloadSchematicXML looks for it.
            return file.replaceWithText ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL>" + xelementText() + "</KORVEL>");
        }

        // The working file of a compile: the save without values.
        bool XsaveSchematicWorkingFile (const File& file) override    { return XsaveSchematicXML (file, false); }

        bool XloadContainerXMLFromResource (const char* resourceName) override
        {
            // XsetDeviceResource starts its record with the same word, but follows it with four
            // numbers instead of a name.
            journal->calls.add ("resource " + String (resourceName));
            return ! state.failResource;
        }

        // Hands out the label as the name, and pointers that are null unless a test has set them.
        // The call is not recorded.
        void XgetSchematicMicPreModules (String& name, XDSPModuleComponent*& micPre, XDSPModuleComponent*& hardware,
                                         XDSPModuleComponent*& cpu, XDSPModuleComponent*& system) override
        {
            name = state.label;
            micPre = micPreModule;
            hardware = hardwareModule;
            cpu = cpuModule;
            system = systemModule;
        }

        //==============================================================================
        // What the processor device uses.
        bool XloadSchematicXML (const File& file) override
        {
            // Only the file name is recorded, without its folder, so expectations do not depend on
            // where a test keeps its files.
            journal->calls.add ("load file " + file.getFileName());
            // Unlike XloadXML, a scripted failure here returns before any attribute is read, so
            // the previous state survives.
            if (state.failLoad || ! file.existsAsFile())
                return false;
            String error;
            auto root = XXMLReader::XparseFile (file, error);
            auto* element = root != nullptr ? root->getChildByName ("SCHEMATIC") : nullptr;
            // Goes straight to the attributes, so a file load leaves no "read" entry after its
            // "load file" entry.
            return element != nullptr && XloadXMLAttribute (element);
        }

        KorvelDSPType XgetDSPDeviceType() override                        { return state.dspType; }
        KorvelDSPSamplingRate XgetDSPSamplingRate() override              { return state.samplingRate; }
        void XsetDSPSamplingRate (KorvelDSPSamplingRate rate) override
        {
            journal->calls.add ("rate " + String ((int) rate));
            state.samplingRate = rate;
        }

        void XsetHardwarePanelName (const String& name) override          { journal->calls.add ("panel " + name); }
        // The record follows the parameter order: 8, 1, 2, 4, 6 gives "hardware io 8 1 2 4 6".
        void XsetHardwareModuleNumberOfIO (uint16 hw, uint16 sys, uint16 cpu, uint16 micPre, uint16 logicOut) override
        {
            journal->calls.add ("hardware io " + StringArray { String (hw), String (sys), String (cpu), String (micPre),
                                                               String (logicOut) }.joinIntoString (" "));
        }
        void XsetDSPDeviceType (KorvelDSPType type, unsigned int cores) override
        {
            journal->calls.add ("dsp type " + String ((int) type) + " " + String (cores));
            // The new type takes effect at once and decides how later card replacements answer;
            // the core count lives only in the record.
            state.dspType = type;
        }
        // The unnamed pointer is ignored and the rates are recorded by number only: 400 mips, 64
        // audio, 32 network and two rates give "resource 400 64 32 2".
        void XsetDeviceResource (unsigned int mips, const unsigned int*, uint16 audio, uint16 network,
                                 const Array<KorvelDSPSamplingRate>& rates) override
        {
            journal->calls.add ("resource " + String (mips) + " " + String (audio) + " " + String (network) + " "
                                + String (rates.size()));
        }
        void XupdateSchematicResource() override                          { journal->calls.add ("update resource"); }
        bool XreValidateDSPModule (const String& processor, String& message) override
        {
            journal->calls.add ("revalidate " + processor);
            if (! state.failReValidate)
                return true;
            // There is no status to set here, so the scripted text and the false result are the
            // whole failure.
            message << state.reValidateText;
            return false;
        }

        // Succeeds only while the current type is Taldor, so the outcome depends on the type set,
        // loaded or cloned before this call.
        bool XreplaceCardModuleToSchematic (KorvelObjectID card, int slot, int points) override
        {
            journal->calls.add ("card " + String (card) + " " + String (slot) + " " + String (points));
            return state.dspType == KorvelDSPTypeTaldor;
        }
        bool XreplaceNetworkCardModuleToSchematic (KorvelObjectID card, int slot, int points) override
        {
            journal->calls.add ("network card " + String (card) + " " + String (slot) + " " + String (points));
            return state.dspType == KorvelDSPTypeTaldor;
        }
        // Same layout as the record of XsetIOModulePointLabel; the prefix "card label" against "io
        // label" tells the two apart.
        void XsetPhysicalIOCardModulePointLabel (KorvelIOType type, KorvelIOBehavior behaviour, int ordinal,
                                                 const String& label) override
        {
            journal->calls.add ("card label " + String ((int) type) + " " + String ((int) behaviour) + " " + String (ordinal)
                                + " " + label);
        }

        void XsetIOModulePointLabel (KorvelIOType type, KorvelIOBehavior behaviour, int ordinal, const String& label) override
        {
            journal->calls.add ("io label " + String ((int) type) + " " + String ((int) behaviour) + " " + String (ordinal) + " " + label);
        }
        void XsetAvailablePhysicalIO (KorvelIOType type, int inputs, int outputs) override
        {
            journal->calls.add ("available io " + String ((int) type) + " " + String (inputs) + " " + String (outputs));
        }

        // On success status and message stay as the caller passed them. On failure the text is
        // appended, so messages of several schematics add up; label "A" adds "schematic A invalid"
        // and a line break.
        bool XvalidateSchematic (XBaseDevice*, KorvelResultStatus& status, String& message) override
        {
            journal->calls.add ("validate");
            if (! state.failValidate)
                return true;
            status = KorvelResultStatusError;
            message << "schematic " << state.label << " invalid\n";
            return false;
        }
        bool XvalidateDSPModules (XBaseDevice*, XPhysicalDevice*, String& message) override
        {
            journal->calls.add ("validate modules");
            if (! state.failValidateModules)
                return true;
            // The text is appended exactly as scripted, without a line break of its own.
            message << state.validateModulesText;
            return false;
        }
        bool XcompileSchematic (XBaseDevice*, XDSPKorvelNetlist* netlist, XDSPKorvelPreset* preset,
                                XDSPKorvel3rdPartyControlConfig* configuration, KorvelResultStatus& status,
                                String& message) override
        {
            // One missing image out of the three is enough for "compile without images". The
            // images are only tested for null and nothing is written into them.
            journal->calls.add (String ("compile") + (netlist != nullptr && preset != nullptr && configuration != nullptr
                                                          ? "" : " without images"));
            if (! state.failCompile)
                return true;
            status = KorvelResultStatusError;
            message << "compile of " << state.label << " failed\n";
            return false;
        }

        //==============================================================================
        // Presets: the set of (preset, module) pairs stands for the values.
        bool XapplyOfflinePreset (uint16 preset) override        { return xpresetCall ("apply", preset); }
        // True as soon as one module has an entry for the preset. This query is not recorded.
        bool XhasPresetDefined (uint16 preset) override
        {
            return std::any_of (presets.begin(), presets.end(), [preset] (const auto& entry) { return entry.first == preset; });
        }
        bool XsetCurrentValueToPreset (uint16 preset) override
        {
            if (! xpresetCall ("store", preset))
                return false;
            // Module 0 stands in for the whole schematic here. Storing the same preset again
            // changes nothing, because a set keeps one copy of each pair.
            presets.insert ({ preset, 0 });
            return true;
        }
        // Adds the source's modules to the target and keeps those the target already has. With
        // (3,0) and (3,7) present, copying 3 to 5 adds (5,0) and (5,7). A source without entries
        // still succeeds.
        bool XcopyPresetValues (uint16 source, uint16 target) override
        {
            if (! xpresetCall ("copy " + String (source) + " to", target))
                return false;
            // The loop walks a snapshot, so pairs inserted for the target are not visited in the
            // same pass.
            auto copy = presets;
            for (const auto& entry : copy)
                if (entry.first == source)
                    presets.insert ({ target, entry.second });
            return true;
        }
        bool XremovePresetValues (uint16 preset) override
        {
            if (! xpresetCall ("remove", preset))
                return false;
            // erase returns the following iterator, so the loop advances exactly once per entry
            // whether it removes or keeps it. Removing a preset that has no entries still returns
            // true.
            for (auto entry = presets.begin(); entry != presets.end();)
                entry = entry->first == preset ? presets.erase (entry) : std::next (entry);
            return true;
        }
        // Only the call is recorded; the list is left as it came.
        void XfillSchematicPresetList (Array<XModuleValue*>&, uint16 preset, const String& deviceName) override
        {
            journal->calls.add ("preset list " + String (preset) + " " + deviceName);
        }

        //==============================================================================
        // 3rd-party configurations: entry index and name per module.
        bool Xhas3rdPartyConfigDefined() override                 { return ! configurations.empty(); }
        // Adds to the caller's count instead of setting it, so one counter can run over several
        // schematics.
        void Xcheck3rdPartyControlConfigCount (unsigned int& count) override
        {
            count += (unsigned int) configurations.size();
        }
        // Feeds the stored names into the caller's checker, which is what later lets
        // Xset3rdPartyControlConfig refuse a duplicate.
        void Xregenerate3rdPartyControlNameChecker (XUniqueName& names) override
        {
            for (const auto& entry : configurations)
                names.XaddName (entry.second);
        }
        void XfillSchematic3rdPartyControlConfigList (Array<XDSP3rdPartyConfigData*>& list, int& counter,
                                                      unsigned short deviceComponentID, const String& deviceName) override
        {
            journal->calls.add ("3rd party list " + String (counter) + " " + String (deviceComponentID) + " " + deviceName);
            for (const auto& entry : configurations)
            {
                // The fake keeps no pointer to the new object, so deleting it falls to the owner
                // of the list. Entries come in map order, by module and then by index, and the
                // module ID is not passed on.
                list.add (new XDSP3rdPartyConfigData (entry.first.second, entry.second));
                ++counter;
            }
        }
        // Index and module arrive in the opposite order to the map key, which is (module, index).
        bool Xset3rdPartyControlConfig (int index, uint16 module, const String& name, XUniqueName& names,
                                        unsigned int& count) override
        {
            journal->calls.add ("set 3rd party " + String (index) + " " + String (module) + " " + name);
            // Both checks come before any change, so a refused request leaves names,
            // configurations and count untouched. A test must list the module in state.modules
            // before this can succeed.
            if (state.modules.count (module) == 0 || names.XisNameUsed (name))
                return false;
            names.XaddName (name);
            configurations[{ module, index }] = name;
            ++count;
            return true;
        }
        // Module 0 matches every module. With "A" under (4,1) and "B" under (9,1), removing index
        // 1 with module 0 drops both and takes a count of 2 to 0, while module 4 drops only "A".
        // Returns false when nothing matched.
        bool Xremove3rdPartyControlConfig (int index, uint16 module, XUniqueName& names, unsigned int& count) override
        {
            journal->calls.add ("remove 3rd party " + String (index) + " " + String (module));
            bool removed = false;
            for (auto entry = configurations.begin(); entry != configurations.end();)
            {
                if (entry->first.second == index && (module == 0 || entry->first.first == module))
                {
                    // The name has to be released before the erase below, which destroys the
                    // string it refers to.
                    names.XreleaseName (entry->second);
                    // The count is unsigned, so lowering it from 0 would wrap round to a huge
                    // value.
                    if (count > 0)
                        --count;
                    entry = configurations.erase (entry);
                    removed = true;
                }
                else
                {
                    ++entry;
                }
            }
            return removed;
        }

        //==============================================================================
        std::shared_ptr<Journal> journal;
        // This fake's own copy of the script, and also its current type, rate and label. It must
        // stay declared after journal, because members are initialised in declaration order and
        // this one reads journal->script.
        Script state;
        std::set<std::pair<uint16, uint16>> presets;            // (preset, module)
        std::map<std::pair<uint16, int>, String> configurations; // (module, entry index) -> name
        // The four module pointers are borrowed: the fake hands them out and does not delete them,
        // so a test keeps the objects alive.
        XDSPModuleComponent* micPreModule = nullptr;
        XDSPModuleComponent* hardwareModule = nullptr;
        XDSPModuleComponent* cpuModule = nullptr;
        XDSPModuleComponent* systemModule = nullptr;

    private:
        // Shared by XupdateXML and XsaveSchematicXML, so both write the same element. Enums are
        // written as integers because XloadXMLAttribute reads them back that way, and the label is
        // escaped since a test may choose quotes or ampersands.
        String xelementText() const
        {
            return "\n<SCHEMATIC DEF_ID=\"130005\" DSP_TYPE=\"" + String ((int) state.dspType) + "\" SAMPLING_RATE=\""
                   + String ((int) state.samplingRate) + "\" LABEL=\"" + XXMLUtility::XconvertTextForXML (state.label)
                   + "\"></SCHEMATIC>";
        }

        // Records the operation, then gives the scripted answer; what "store" and preset 3 produce
        // is "preset store 3". Callers that change presets must return on false before touching
        // the set.
        bool xpresetCall (const String& what, uint16 preset)
        {
            journal->calls.add ("preset " + what + " " + String (preset));
            return ! state.failPresetOperations;
        }
    };

    /*  The project's control-logic schematic, scripted: the generic protocols and Lua drivers it
        names and whether its netlist parameters are written. */
    class FakeControlSchematicContainer : public XControlSchematicContainer
    {
    public:
        // Both running numbers are recorded but not advanced, so the caller gets them back
        // unchanged even on success.
        bool XgenerateNetlistParam (int& first, int& second, int firstLimit, int secondLimit, XDSPKorvelNetlist* netlist,
                                    KorvelResultStatus& status, String& message) override
        {
            calls.add ("netlist " + String (first) + " " + String (second) + " " + String (firstLimit) + " "
                       + String (secondLimit) + (netlist != nullptr ? "" : " without netlist"));
            if (! failNetlist)
                return true;
            status = KorvelResultStatusError;
            message << "control logic failed\n";
            return false;
        }
        void XdetermineGenericProtocol (Array<KorvelObjectID>& ids) override
        {
            calls.add ("generic protocols");
            // Appended to what the caller's array already holds, not put in its place.
            ids.addArray (genericProtocols);
        }
        void XgetListOfLocallyInstalledLuaDriverID (Array<KorvelObjectID>& ids) override
        {
            calls.add ("lua drivers");
            ids.addArray (luaDrivers);
        }

        // Separate from the journal of the DSP schematics, so the order between calls here and
        // calls there cannot be read from either list.
        StringArray calls;
        Array<KorvelObjectID> genericProtocols;
        Array<KorvelObjectID> luaDrivers;
        bool failNetlist = false;
    };

    /*  While it lives, the object factory makes fake schematics for the schematic's object ID
        (and whatever further stand-ins a test adds), all sharing `journal`. */
    struct FakeSchematicMaker
    {
        FakeSchematicMaker()
        {
            // The journal is captured by value, which shares ownership, but none is captured by
            // reference, so switching it takes effect on the next object made. That reference ties
            // the function to this very maker object, which therefore must not be copied or moved.
            makers[XSchematicContainer::C_schematicContainerObjectID] = [j = journal, &n = none]() -> XBaseObject*
            {
                return n ? nullptr : new FakeSchematicContainer (j);
            };
            install();
        }

        // The installed function captures this, so it has to be withdrawn before the maker's
        // members go away.
        ~FakeSchematicMaker()    { XBaseObject::XsetTestObjectMaker (nullptr); }

        // From now on the factory makes the real schematic; the other stand-ins stay.
        void useRealSchematics()
        {
            // Erasing the entry is not enough by itself: the ID list was handed over at the last
            // install, so it is built and passed again.
            makers.erase (XSchematicContainer::C_schematicContainerObjectID);
            install();
        }

        // Adds a stand-in for another object ID that has no class yet.
        void add (KorvelObjectID id, std::function<XBaseObject*()> make)
        {
            makers[id] = std::move (make);
            install();
        }

        std::shared_ptr<FakeSchematicContainer::Journal> journal = std::make_shared<FakeSchematicContainer::Journal>();
        // Makes the factory make no schematic.
        bool none = false;

    private:
        // Must run after every change to the keys of makers. The function looks makers up live,
        // but the ID list beside it is a snapshot.
        void install()
        {
            std::vector<KorvelObjectID> ids;
            for (const auto& entry : makers)
                ids.push_back (entry.first);
            XBaseObject::XsetTestObjectMaker ([this] (KorvelObjectID id, const void*, KorvelObjectID&, bool&, bool&) -> XBaseObject*
            {
                auto maker = makers.find (id);
                // An ID without an entry yields null. The reference parameters are unnamed and
                // stay as the caller set them.
                return maker != makers.end() ? maker->second() : nullptr;
            }, ids);
        }

        std::map<KorvelObjectID, std::function<XBaseObject*()>> makers;
    };
}
