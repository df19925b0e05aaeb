#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"

class XCompilableComponent;

/*  The expandable-page hooks of a stand-in control: it answers from a few settings, which its
    copies take along, and records what a page told it. Every stand-in control of the tests
    derives from this. */
namespace XFakePanel
{
    // What a control answers.
    struct XControlSettings
    {
        String moduleDefinitionName;
        bool useAux = false;
        int parameterCount = 1;
        int dspDeviceType = 0;
        unsigned char channelID = 0;
    };

    // What a page told a control; -1 where it told nothing.
    struct XControlRecord
    {
        int moduleID = -1;
        int deviceProjectID = -1;
        String moduleName = "<unset>";
        int dspType = -1;
        int channel = -1;
        int aux = -1;
        int offset = -1;
        int rawMaximum = -1;
        int disabled = -1;
        int hashRegenerations = 0;
        int offlineConnections = 0;
        XCompilableComponent* offlineModule = nullptr;
        int bandCount = -1;
        int bindings = 0;
    };

    template <typename ControlBase>
    class XExpansionHooksOf : public ControlBase
    {
    public:
        XControlSettings settings;
        XControlRecord record;

        void XobjectClone (XBaseObject* target, bool flag) override
        {
            ControlBase::XobjectClone (target, flag);
            if (auto* other = dynamic_cast<XExpansionHooksOf*> (target))
                other->settings = settings;
        }

        String XgetDSPParameterModDefName() override             { return settings.moduleDefinitionName; }
        bool XIsUseAux() override                                { return settings.useAux; }
        int XgetNumberOfDSPParameters() override                 { return settings.parameterCount; }
        int XgetDSPDeviceType() override                         { return settings.dspDeviceType; }
        unsigned char XgetDSPParameterChannelID() override       { return settings.channelID; }
        void XsetDSPParameterChannelID (unsigned char id) override       { record.channel = id; settings.channelID = id; }
        void XsetDSPParameterAuxID (unsigned char id) override           { record.aux = id; }
        void XsetAWDSPParameterOffset (int offset) override              { record.offset = offset; }
        void XsetAWDSPParameterModuleName (const String& name) override  { record.moduleName = name; }
        void XsetDSPParameterModuleID (unsigned short id) override       { record.moduleID = id; }
        void XsetDSPParameterDeviceProjectID (unsigned short id) override { record.deviceProjectID = id; }
        void XupdateKorvelDSPParameterDSPDeviceType (KorvelDSPType type) override { record.dspType = type; }
        void XsetUIRawMaxValue (int maximum) override                    { record.rawMaximum = maximum; }
        void XsetOnlineControlDisabled (bool disabled) override          { record.disabled = disabled ? 1 : 0; }
        void XregenerateDSPParamHash() override                          { ++record.hashRegenerations; }
        void XconnectOfflineDataValueMode (XCompilableComponent* module) override
        {
            ++record.offlineConnections;
            record.offlineModule = module;
        }
    };
}
