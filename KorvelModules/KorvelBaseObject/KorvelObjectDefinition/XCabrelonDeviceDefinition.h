#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XConnectivityObjectDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDeviceFeatureFlags.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDeviceModelDefinition.h"
#include "KorvelBaseObject/XBaseObject.h"

/*  The older definition of a Cabrelon-family device model, read by the design-side Cabrelon
    devices: its IO points, processor and model names, boot ID (linked to its device-model
    definition while it loads), compile type, counts, MIPS and memory, panel channel limits and
    module IDs, feature flags and control-driver binding. The processor name is only a name. */
class XCabrelonDeviceDefinition : public XConnectivityObjectDefinition,
                                  public XDeviceFeatureFlags
{
public:
    using Ptr = ReferenceCountedObjectPtr<XCabrelonDeviceDefinition>;

    XCabrelonDeviceDefinition();
    ~XCabrelonDeviceDefinition() override = default;

    unsigned int XloadXML (XmlElement* element) override;

    const String& XgetProcessorName() const noexcept            { return processorName; }
    const String& XgetPhysicalModel() const noexcept            { return physicalModel; }
    uint16 XgetBootID() const noexcept                          { return bootID; }
    int XgetCompileType() const noexcept                        { return compileType; }
    const String& XgetChildContainerTemplate() const noexcept   { return childTemplate; }
    uint16 XgetNumIn() const noexcept                  { return counts[NumIn]; }
    uint16 XgetNumOut() const noexcept                 { return counts[NumOut]; }
    uint16 XgetNumNetworkIn() const noexcept           { return counts[NumNetIn]; }
    uint16 XgetNumNetworkOut() const noexcept          { return counts[NumNetOut]; }
    uint16 XgetNumLogicIn() const noexcept             { return counts[NumLogIn]; }
    uint16 XgetNumLogicOut() const noexcept            { return counts[NumLogOut]; }
    unsigned int XgetDeviceMIPs() const noexcept       { return mips; }
    const unsigned int* XgetDeviceMemory() const noexcept    { return memory; }
    uint16 XgetMaxIO() const noexcept                  { return counts[MaxIO]; }
    uint16 XgetMaxNetworkIO() const noexcept           { return counts[MaxNetworkIO]; }
    uint16 XgetMaxReservedIO() const noexcept          { return counts[MaxReservedIO]; }
    uint16 XgetMaxLogicIO() const noexcept             { return counts[MaxLogicIO]; }
    uint16 XgetHWModuleID() const noexcept             { return counts[HWModID]; }
    uint16 XgetMaxHWChannel() const noexcept           { return counts[MaxHW]; }
    uint16 XgetHWModuleDefinition() const noexcept     { return counts[HWModDef]; }
    uint16 XgetSysModuleID() const noexcept            { return counts[SysModID]; }
    uint16 XgetMaxSysChannel() const noexcept          { return counts[MaxSys]; }
    uint16 XgetSysModuleDefinition() const noexcept    { return counts[SysModDef]; }
    uint16 XgetCPUModuleID() const noexcept            { return counts[CPUModID]; }
    uint16 XgetMaxCPUChannel() const noexcept          { return counts[MaxCPU]; }
    uint16 XgetCPUModuleDefinition() const noexcept    { return counts[CPUModDef]; }
    const String& XgetHWPanelName() const noexcept     { return hwPanelName; }
    const String& XgetSysPanelName() const noexcept    { return sysPanelName; }
    const String& XgetCPUPanelName() const noexcept    { return cpuPanelName; }
    bool XisDante() const noexcept                     { return dante; }
    const String& XgetChildDragType() const noexcept   { return childDragType; }
    const String& XgetModelBaseName() const noexcept   { return baseName; }
    bool XisSupportConfigMapping() const noexcept      { return configMapping; }
    bool XisSupportControlMapping() const noexcept     { return controlMapping; }
    int XgetControlDriverType() const noexcept         { return controlDriverType; }
    KorvelObjectID XgetControlProtocolID() const noexcept    { return controlProtocolID; }
    int XgetKorvelDSPDeviceType() const noexcept       { return dspDeviceType; }

    // Always the one class 0 (48 kHz), and always the empty version.
    const Array<KorvelDSPSamplingRate>& XgetSupportedSamplingRate() const noexcept    { return samplingRates; }
    const String& XgetMinimumFWVersion() const noexcept                               { return minimumFirmware; }

    // The linked device model's object IDs; 0 and 410000 without one.
    int XgetDeviceProxyObjectID() const noexcept;
    int XgetDeviceNetworkViewObjectID() const noexcept;

    static const String C_noProcessorString;   // "NO_PROCESSOR"

private:
    enum Count
    {
        NumIn, NumOut, NumNetIn, NumNetOut, NumLogIn, NumLogOut, MaxIO, MaxNetworkIO, MaxReservedIO, MaxLogicIO,
        HWModID, MaxHW, HWModDef, SysModID, MaxSys, SysModDef, CPUModID, MaxCPU, CPUModDef, CountCount
    };

    String processorName;
    String physicalModel;
    uint16 bootID = 0;
    int compileType = 0;
    String childTemplate;
    uint16 counts[CountCount] = {};
    unsigned int mips = 0;
    unsigned int memory[KorvelDSPMemoryTypeCount] = {};
    String hwPanelName;
    String sysPanelName;
    String cpuPanelName;
    bool dante = false;
    String childDragType;
    String baseName;
    bool configMapping = false;
    bool controlMapping = false;
    int controlDriverType = 0;
    KorvelObjectID controlProtocolID = 9999999;
    int dspDeviceType = 0;
    Array<KorvelDSPSamplingRate> samplingRates;
    String minimumFirmware;
    XDeviceModelDefinition::Ptr deviceModel;   // held: outlives a reload of the device models

    JUCE_LEAK_DETECTOR (XCabrelonDeviceDefinition)
};
