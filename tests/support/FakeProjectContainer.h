#pragma once

#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectPresetContainer.h"
#include "support/FakeSchematicContainer.h"
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace korveltest
{
    // One preset of a fake project.
    class FakeProjectPreset : public XProjectPreset
    {
    public:
        explicit FakeProjectPreset (bool noMute = false) : muteAction (noMute) {}
        bool XgetPresetMuteAction() override    { return muteAction; }
        bool muteAction;
    };

    /*  A project's preset list: 200 names (empty: no preset) and the presets a test adds. */
    class FakeProjectPresetContainer : public XProjectPresetContainer
    {
    public:
        FakeProjectPresetContainer()
        {
            for (int i = 0; i < C_maxNumberOfPresets; ++i)
                names.add ({});
        }

        // Names preset `number` and makes it.
        void addPreset (uint16 number, const String& name, bool noMute = false)
        {
            names.set (number, name);
            presets[number] = std::make_unique<FakeProjectPreset> (noMute);
        }

        String XgetPresetName (uint16 presetID) override    { return names[presetID]; }
        uint16 XgetPresetIDByName (const String& name) override
        {
            const int index = name.isEmpty() ? -1 : names.indexOf (name);
            return index >= 0 ? (uint16) index : C_lastPowerOffPresetID;
        }
        const StringArray& XgetpresetOptionNameList() override    { return optionNames; }
        const Array<int>& XgetpresetOptionIDList() override       { return optionIDs; }
        const StringArray* XgetPresetNamePointers() override    { return withoutNames ? nullptr : &names; }
        XProjectPreset* XgetProjectPreset (uint16 number) override
        {
            auto found = presets.find (number);
            return found != presets.end() ? found->second.get() : nullptr;
        }
        void XaddProjectPresetModifiedListener (XProjectPresetContainerListener* listener) override      { listeners.add (listener); }
        void XremoveProjectPresetModifiedListener (XProjectPresetContainerListener* listener) override   { listeners.remove (listener); }

        StringArray names, optionNames;
        Array<int> optionIDs;
        std::map<uint16, std::unique_ptr<FakeProjectPreset>> presets;
        ListenerList<XProjectPresetContainerListener> listeners;
        bool withoutNames = false;
    };

    /*  A project document that records what its devices ask of it and answers as a test sets
        it up. The operations that a project runs on all its Taldor DSP devices (regenerating
        their controllers, asking and clearing an option) are recorded and then handed to the
        hooks a test sets (the processor's tests walk the project's children there), and the
        3rd-party requests that climb up to it are recorded and answered by the script.
        A test that adds children calls XinitContainerChecker (true, true) first, as the
        factory does for a project. */
    class FakeProjectContainer : public XProjectContainer
    {
    public:
        // A plain document that takes any child, without the project's rules for the options
        // of new processors or for removed controllers: those are what the tests script.
        FakeProjectContainer()
        {
            allowedChildTags = nullptr;
            allowedChildTagCount = 0;
        }
        void XaddChild (XBaseObject* child) override       { XDocumentContainer::XaddChild (child); }
        void XremoveChild (XBaseObject* child) override    { XDocumentContainer::XremoveChild (child); }
        using XDocumentContainer::XremoveChild;

        const String& XgetProjectCompanyName() override       { return companyName; }
        const String& XgetProjectCompanyAddress() override    { return companyAddress; }
        const String& XgetProjectAuthor() override            { return author; }
        String XgetProjectDeviceModuleName (unsigned short, unsigned short) override                     { return moduleName; }
        String XgetProjectDeviceModuleParamName (unsigned short, unsigned short, unsigned char) override  { return parameterName; }
        unsigned short XgetProjectOptionMasterDevicePermID (int option) override
        {
            return option == 0 ? schedulerMaster : option == 1 ? controllerMaster : (unsigned short) 0;
        }

        XProjectPresetContainer* XgetProjectPresetContainer() override    { return withoutPresets ? nullptr : &presetList; }
        XControlSchematicContainer* XgetProjectControlSchematicContainer() override    { return controlSchematic.get(); }
        String XgetProjectID() override                   { return projectID; }
        uint16 XgetProjectPowerOnPreset() override        { return powerOnPreset; }
        String XgetProjectFileName() override             { return projectFileName; }

        void XregenerateMissingPresetEntry() override     { calls.add ("regenerate presets"); }
        void XregenerateTaldorDSPAssocaitedPalvetDevice() override
        {
            calls.add ("regenerate controllers");
            if (onRegenerateControllers)
                onRegenerateControllers();
        }

        bool XcheckSiteManagerDeviceExists() override     { return siteManager; }
        bool XcheckProjectOptionComponentExists (int option) override
        {
            calls.add ("option exists " + String (option));
            return optionExists ? optionExists (option) : false;
        }
        void XclearAllProjectOptinoComponent (int option) override
        {
            calls.add ("clear option " + String (option));
            if (onClearOption)
                onClearOption (option);
        }

        // The 3rd-party requests of the devices.
        bool XpropagateParentCheck3rdPartyControlConfigNameRequest (unsigned short device, String& name) override
        {
            calls.add ("check name " + String (device) + " " + name);
            return nameAnswer;
        }
        int XpropagateParentCheck3rdPartyControlConfigCountRequest (unsigned short device) override
        {
            calls.add ("check count " + String (device));
            return countAnswer;
        }
        bool XpropagateParentSet3rdPartyControlConfigRequest (int key, unsigned short device, unsigned short module,
                                                              String& name) override
        {
            calls.add ("set " + String (key) + " " + String (device) + " " + String (module) + " " + name);
            return setAnswer;
        }
        bool XpropagateParentRemove3rdPartyControlConfigRequest (int key, unsigned short device, unsigned short module) override
        {
            calls.add ("remove " + String (key) + " " + String (device) + " " + String (module));
            return removeAnswer;
        }

        // Makes the control-logic schematic the project reports.
        FakeControlSchematicContainer& addControlSchematic()
        {
            controlSchematic = std::make_unique<FakeControlSchematicContainer>();
            return *controlSchematic;
        }

        StringArray calls;
        std::function<void()> onRegenerateControllers;
        std::function<bool (int)> optionExists;
        std::function<void (int)> onClearOption;
        FakeProjectPresetContainer presetList;
        std::unique_ptr<FakeControlSchematicContainer> controlSchematic;
        String companyName, companyAddress, author, moduleName { "Mixer" }, parameterName { "Gain" };
        String projectID { "project-1" }, projectFileName;
        uint16 powerOnPreset = 0;
        unsigned short schedulerMaster = 0, controllerMaster = 0;
        bool withoutPresets = false, siteManager = false;
        bool nameAnswer = true, setAnswer = true, removeAnswer = true;
        int countAnswer = 0;
    };

    /*  A project whose online operations answer as the test says and write down their calls.
        Each step answers `answer` unless its own answer is set; the load hands back the
        registry entries of `loadingDevices` as the devices it loads, and the pre-check
        reports `checkStatus` when it fails. */
    class XScriptedProject : public XProjectContainer
    {
    public:
        bool XgoOnlinePreProcessingCheck (Array<XBaseDevice*>&, Array<String>&, Array<bool>&, Array<String>&, Array<bool>&,
                                          Array<bool>&, Array<KorvelDSPNetlistModifiedType>&, Array<bool>&, Array<bool>&, String&,
                                          bool&, String& message, KorvelResultStatus& status) override
        {
            calls.add ("check");
            message << "checked";
            const bool passed = checkAnswer.value_or (answer);
            if (! passed && checkStatus.has_value())
                status = *checkStatus;
            return passed;   // otherwise the status is left as it was
        }
        bool XgoOnline (Array<XPhysicalDevice*>& loading, Array<XBaseDevice*>&, Array<bool>&, Array<bool>&,
                        Array<KorvelDSPNetlistModifiedType>&, Array<bool>&, bool& push, String& message) override
        {
            calls.add ("online " + String (push ? 1 : 0));
            loading.addArray (loadingDevices);
            if (! onlineAnswer.value_or (answer))
                message << "load failed";
            return onlineAnswer.value_or (answer);
        }
        bool XgoOnlineSuccessPostProcessing (KorvelResultStatus&, String&) override    { calls.add ("online done"); return answer; }
        bool XgoOffline (KorvelResultStatus&, String& message) override
        {
            calls.add ("offline");
            if (! offlineAnswer.value_or (answer))
                message << "offline failed";
            return offlineAnswer.value_or (answer);
        }
        bool XgoOfflineSuccessPostProcessing (bool retrieve, KorvelResultStatus&, String&) override
        {
            calls.add ("offline done " + String (retrieve ? 1 : 0));
            return answer;
        }

        bool answer = true;
        std::optional<bool> checkAnswer, onlineAnswer, offlineAnswer;
        std::optional<KorvelResultStatus> checkStatus;
        Array<XPhysicalDevice*> loadingDevices;
        StringArray calls;
    };
}
