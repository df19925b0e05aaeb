#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XCardBasedDeviceDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDeviceFeatureFlags.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDeviceModelDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDeviceProcessorDefinition.h"

/*  One networked device model (a processor of either family, a panel, the controller itself or
    another maker's device). A proxy manager finds it by the model name a device reports; its
    boot ID links it to the device-model definition that gives the proxy and network-view
    object IDs, firmware versions and board IDs, and its PROCESSOR names the processor
    definition that gives the processing limits. Both links are found once, while it loads, and
    hold their definitions: a device definition that a proxy keeps answers from them even after
    the libraries were reloaded. */
class XTaldorDeviceDefinition : public XCardBasedDeviceDefinition,
                                public XDeviceFeatureFlags
{
public:
    using Ptr = ReferenceCountedObjectPtr<XTaldorDeviceDefinition>;

    XTaldorDeviceDefinition() = default;
    ~XTaldorDeviceDefinition() override = default;

    unsigned int XloadXML (XmlElement* element) override;

    const String& XgetProcessorName() const noexcept            { return processorName; }
    bool XisNetworkGPIOAvailable() const noexcept               { return networkGPIOAvailable; }
    const String& XgetNetworkLogicCardName() const noexcept     { return networkLogicCardName; }
    const String& XgetNetworkControlCardName() const noexcept   { return networkControlCardName; }
    const StringArray& XgetSeriesModels() const noexcept        { return seriesModels; }
    const String& XgetChildContainerTemplate() const noexcept   { return childTemplate; }
    uint16 XgetNumIn() const noexcept                  { return counts[NumIn]; }
    uint16 XgetNumOut() const noexcept                 { return counts[NumOut]; }
    uint16 XgetNumNetworkIn() const noexcept           { return counts[NumNetIn]; }
    uint16 XgetNumNetworkOut() const noexcept          { return counts[NumNetOut]; }
    uint16 XgetNumLogicIn() const noexcept             { return counts[NumLogIn]; }
    uint16 XgetNumLogicOut() const noexcept            { return counts[NumLogOut]; }
    uint16 XgetMaxHWMicPreChannel() const noexcept     { return counts[MaxHWMicPre]; }
    uint16 XgetMaxHWLogicOutChannel() const noexcept   { return counts[MaxHWLogicOut]; }
    uint16 XgetMaxHWChannel() const noexcept           { return counts[MaxHW]; }
    uint16 XgetMaxSysChannel() const noexcept          { return counts[MaxSys]; }
    uint16 XgetMaxCPUChannel() const noexcept          { return counts[MaxCPU]; }
    uint16 XgetMaxNumOfAnalogInput() const noexcept    { return counts[MaxAnalogIn]; }
    uint16 XgetMaxNumOfAnalogOutput() const noexcept   { return counts[MaxAnalogOut]; }
    uint16 XgetMaxPhantom() const noexcept             { return counts[MaxPhantom]; }
    const String& XgetHWPanelName() const noexcept     { return hwPanelName; }
    const String& XgetSysPanelName() const noexcept    { return sysPanelName; }
    const String& XgetCPUPanelName() const noexcept    { return cpuPanelName; }
    const String& XgetChildDragType() const noexcept   { return childDragType; }
    int XgetKorvelDSPDeviceType() const noexcept       { return dspDeviceType; }
    const String& XgetExcludeProjectList() const noexcept    { return excludedProjectKinds; }

    // Answered by the processor definition; one core and zero limits without one.
    const Array<KorvelDSPSamplingRate>& XgetSupportedSamplingRate() const noexcept;
    unsigned int XgetDeviceNumberOfDSPCore() const noexcept;
    unsigned int XgetDeviceMIPs() const noexcept;
    const unsigned int* XgetDeviceMemory() const noexcept;
    uint16 XgetMaxAudioIO() const noexcept;
    uint16 XgetMaxNetworkIO() const noexcept;
    uint16 XgetMaxReservedIO() const noexcept;
    uint16 XgetMaxLogicIO() const noexcept;
    uint16 XgetMaxControlIO() const noexcept;
    uint16 XgetMaxTriggerIO() const noexcept;
    uint16 XgetHWModuleID() const noexcept;
    uint16 XgetHWModuleDefinition() const noexcept;
    uint16 XgetSysModuleID() const noexcept;
    uint16 XgetSysModuleDefinition() const noexcept;
    uint16 XgetCPUModuleID() const noexcept;
    uint16 XgetCPUModuleDefinition() const noexcept;

    // Answered by the device-model definition; without one: empty versions, proxy object ID 0,
    // network-view object 410000 and board object ID 9999999.
    const String& XgetMinimumFWVersion() const noexcept;
    const String& XgetMinimumMainBoardFWVersion() const noexcept;
    int XgetDeviceProxyObjectID() const noexcept;
    int XgetDeviceNetworkViewObjectID() const noexcept;
    int XgetBoardObjectIDFromType (int boardType) const noexcept;

    const XDeviceProcessorDefinition* XgetProcessorDefinition() const noexcept    { return processor.get(); }
    const XDeviceModelDefinition* XgetDeviceModelDefinition() const noexcept      { return deviceModel.get(); }

    static const String C_noProcessorString;                          // "NO_PROCESSOR"
    static const Array<KorvelDSPSamplingRate> C_emptySamplingArray;
    static const unsigned int C_emptyDeviceMemory[KorvelDSPMemoryTypeCount];
    static constexpr int C_defaultNetworkViewObjectID = 410000;
    static constexpr int C_noBoardObjectID = 9999999;

private:
    enum Count
    {
        NumIn, NumOut, NumNetIn, NumNetOut, NumLogIn, NumLogOut, MaxHWMicPre, MaxHWLogicOut, MaxHW,
        MaxSys, MaxCPU, MaxAnalogIn, MaxAnalogOut, MaxPhantom, CountCount
    };

    String processorName;
    bool networkGPIOAvailable = false;
    String networkLogicCardName;
    String networkControlCardName;
    StringArray seriesModels;
    String childTemplate;
    uint16 counts[CountCount] = {};
    String hwPanelName;
    String sysPanelName;
    String cpuPanelName;
    String childDragType;
    int dspDeviceType = 0;
    String excludedProjectKinds;
    XDeviceProcessorDefinition::Ptr processor;
    XDeviceModelDefinition::Ptr deviceModel;

    JUCE_LEAK_DETECTOR (XTaldorDeviceDefinition)
};
