#pragma once

#include "KorvelJuceGraphicsHeader.h"

class XDSP3rdPartyConfigData;
class XModuleValue;

/*  The interface of a DSP device: the operations on schematics, modules, presets and 3rd-party
    control configurations that every DSP device kind implements. A device is a DSP device
    exactly when it is also an XDSPBaseDevice; the project's compile tests that. The meaning of
    each operation is the implementing kind's. */
class XDSPBaseDevice
{
public:
    virtual ~XDSPBaseDevice() = default;

    virtual bool XexportSchematic (const File& file) = 0;
    virtual bool XimportSchematic (const File& file, String& message) = 0;
    virtual String XgetDSPModuleName (uint16 moduleID) = 0;
    virtual String XgetDSPModuleParamName (uint16 moduleID, uint8 parameterID) = 0;
    virtual bool XgetDSPModuleParameterRange (uint16 moduleID, uint8 parameterID, double& minimum, double& maximum,
                                              int& firstValue, int& secondValue, String& text) = 0;
    virtual bool XactivateDevicePreset (bool flag, uint16 preset) = 0;
    virtual bool XhasPresetDefined (uint16 preset) = 0;
    virtual bool Xhas3rdPartyConfigDefined() = 0;
    virtual bool XsetCurrentValueToPreset (uint16 preset) = 0;
    virtual bool XcopyPresetValues (uint16 sourcePreset, uint16 targetPreset) = 0;
    virtual bool XremovePresetValues (uint16 preset) = 0;
    virtual bool Xcheck3rdPartyControlConfigName (const String& name) = 0;
    virtual bool Xcheck3rdPartyControlConfigCount (unsigned int& count) = 0;
    virtual bool Xregenerate3rdPartyControlNameChecker() = 0;
    virtual bool XfillDevice3rdPartyControlConfigList (Array<XDSP3rdPartyConfigData*>& list) = 0;
    virtual bool XfillDevicePresetList (Array<XModuleValue*>& list, uint16 preset) = 0;
    virtual unsigned int Xget3rdPartyControlConfigCount() = 0;
    virtual bool Xset3rdPartyControlConfig (int index, uint16 moduleID, const String& configuration) = 0;
    virtual bool Xremove3rdPartyControlConfig (int index, uint16 moduleID) = 0;
};
