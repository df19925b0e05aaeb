#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XManufacturerDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/KorvelDefinitionTypes.h"

/*  One model family of networked device, as the device identifies itself by its 16-bit boot ID:
    the proxy class and network-view tile a discovered device gets, the firmware versions it is
    expected to run, its model names and the IO board definition of each board type it reports.
    Only the root and manufacturer attributes are written or cloned. */
class XDeviceModelDefinition : public XManufacturerDefinition
{
public:
    using Ptr = ReferenceCountedObjectPtr<XDeviceModelDefinition>;

    XDeviceModelDefinition() = default;
    ~XDeviceModelDefinition() override = default;

    // The manufacturer attributes, then CPU_FW, ANALOG_FW, PANEL_FW, BOOT_ID (hexadecimal),
    // PROXY_ID, NV_GUI, T_1 to T_16 and IO_BOARD_T_0 to IO_BOARD_T_22.
    unsigned int XloadXML (XmlElement* element) override;

    StringArray XgetModelTypeList() const                          { return modelTypeNames; }
    uint16 XgetModelBootID() const noexcept                        { return bootID; }
    const String& XgetExpectedCPUFWVersion() const noexcept        { return expectedCPUFirmware; }
    const String& XgetExpectedAnalogFWVersion() const noexcept     { return expectedAnalogFirmware; }
    const String& XgetExpectedFrontPanelFWVersion() const noexcept { return expectedPanelFirmware; }
    int XgetProxyObjectID() const noexcept                         { return proxyObjectID; }
    int XgetNetworkViewObjectID() const noexcept                   { return networkViewObjectID; }

    // The IO board definition ID of a board type 0 to 22; 0 (no board) for a type a device
    // reports outside that range.
    int XgetBoardObjectIDFromType (int boardType) const noexcept
    {
        return isPositiveAndBelow (boardType, (int) KorvelTaldorDeviceIOBoardTypeCount) ? boardObjectIDs[boardType] : 0;
    }

    static constexpr int C_modelTypeCount = 16;
    static const StringArray C_modelTypeNames;   // "T_1" ... "T_16"

private:
    StringArray modelTypeNames;
    String expectedCPUFirmware;
    String expectedAnalogFirmware;
    String expectedPanelFirmware;
    uint16 bootID = 0;
    int proxyObjectID = 0;
    int networkViewObjectID = 0;
    int boardObjectIDs[KorvelTaldorDeviceIOBoardTypeCount] = {};

    JUCE_LEAK_DETECTOR (XDeviceModelDefinition)
};
