#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelNetworkService/XCabrelonService.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonLoadMessage.h"
#include "KorvelUtility/XLogger.h"

// One row of the segmented transfers: the direction, the three codes, the segment size (0: the
// caller's), whether a read reply buffer is cut to each segment, and the progress label.
struct XCabrelonService::XTransferKind
{
    XCabrelonCommandSequenceType type;
    XCabrelonCPUCommand begin, data, end;
    unsigned short segmentSize;
    bool resizeReply;
    XLabelTextID label;
};

namespace
{
    using XTransferKind = XCabrelonService::XTransferKind;

    constexpr XCabrelonCommandSequenceType C_read = XCabrelonSequenceRead;
    constexpr XCabrelonCommandSequenceType C_load = XCabrelonSequenceLoad;
    constexpr XLabelTextID C_firmwareLabel = 623;  // "Loading and Verifying Firmware"
    // Preset number of the block of current values.
    constexpr unsigned short C_currentValuesPreset = 70;

    constexpr XTransferKind C_readNetlist { C_read, CPU_NETLIST_READ_BEGIN, CPU_NETLIST_READ, CPU_NETLIST_READ_END, 1024, false, 258 };
    constexpr XTransferKind C_readSchematic { C_read, CPU_SCHEMATIC_READ_BEGIN, CPU_SCHEMATIC_READ, CPU_SCHEMATIC_READ_END, 512, false, 260 };
    constexpr XTransferKind C_read3rdParty { C_read, CPU_3RD_PARTY_CONFIG_READ_BEGIN, CPU_3RD_PARTY_CONFIG_READ,
                                             CPU_3RD_PARTY_CONFIG_READ_END, 512, false, 488 };
    constexpr XTransferKind C_readMiniPanel { C_read, CPU_MINI_PANEL_READ_BEGIN, CPU_MINI_PANEL_READ, CPU_MINI_PANEL_READ_END,
                                              1024, false, 280 };
    constexpr XTransferKind C_readCurrentValues { C_read, CPU_PRESET_DATA_READ_BEGIN, CPU_PRESET_DATA_READ,
                                                  CPU_PRESET_DATA_READ_END, 512, false, 256 };
    constexpr XTransferKind C_readPreset { C_read, CPU_PRESET_DATA_READ_BEGIN, CPU_PRESET_DATA_READ, CPU_PRESET_DATA_READ_END,
                                           512, false, 262 };
    constexpr XTransferKind C_readFirmware { C_read, CPU_FIRMWARE_READ_BEGIN, CPU_FIRMWARE_READ, CPU_FIRMWARE_READ_END, 0,
                                             false, C_firmwareLabel };
    constexpr XTransferKind C_readZipFirmware { C_read, CPU_FIRMWARE_READ_BEGIN, CPU_FIRMWARE_READ, CPU_FIRMWARE_READ_END, 0,
                                                true, C_firmwareLabel };
    constexpr XTransferKind C_loadNetlist { C_load, CPU_NETLIST_LOAD_BEGIN, CPU_NETLIST_LOAD, CPU_NETLIST_LOAD_END, 1024, false, 257 };
    constexpr XTransferKind C_loadSchematic { C_load, CPU_SCHEMATIC_LOAD_BEGIN, CPU_SCHEMATIC_LOAD, CPU_SCHEMATIC_LOAD_END, 512, false, 259 };
    constexpr XTransferKind C_load3rdParty { C_load, CPU_3RD_PARTY_CONFIG_LOAD_BEGIN, CPU_3RD_PARTY_CONFIG_LOAD,
                                             CPU_3RD_PARTY_CONFIG_LOAD_END, 512, false, 489 };
    constexpr XTransferKind C_loadPreset { C_load, CPU_PRESET_DATA_LOAD_BEGIN, CPU_PRESET_DATA_LOAD, CPU_PRESET_DATA_LOAD_END,
                                           512, false, 261 };
    constexpr XTransferKind C_loadMiniPanel { C_load, CPU_MINI_PANEL_LOAD_BEGIN, CPU_MINI_PANEL_LOAD, CPU_MINI_PANEL_LOAD_END,
                                              1024, false, 279 };
    // Firmware loads close with the read's end code, as the devices expect.
    constexpr XTransferKind C_loadFirmware { C_load, CPU_FIRMWARE_LOAD_BEGIN, CPU_FIRMWARE_LOAD, CPU_FIRMWARE_READ_END, 0,
                                             false, C_firmwareLabel };
    constexpr XTransferKind C_loadFile { C_load, CPU_FILE_LOAD_BEGIN, CPU_FILE_LOAD, CPU_FILE_LOAD_END, 4096, false, 281 };

    // Room in a whole-file load's buffer beside the data.
    constexpr unsigned int C_wholeFileSlack = 100;

    // The caller's segment size of a firmware transfer, which must fit the frame's 16 bits.
    bool xsegmentSizeOf (const XTransferKind& kind, unsigned int callerSize, unsigned short& segmentSize)
    {
        if (kind.segmentSize != 0)
        {
            segmentSize = kind.segmentSize;
            return true;
        }

        if (callerSize == 0 || callerSize > 0xFFFF)
        {
            XLogger::Xlog (XLogLevelError, "XCabrelonService->xrunTransfer: Segment size " + String (callerSize)
                                           + " outside 1 to 65535. Refused!");
            return false;
        }

        segmentSize = (unsigned short) callerSize;
        return true;
    }
}

//==============================================================================
template <typename DataMessage>
bool XCabrelonService::xrunTransfer (XDeviceID* device, const XTransferKind& kind, unsigned short preset,
                                     unsigned char* buffer, unsigned int size, unsigned int callerSegmentSize)
{
    unsigned short segmentSize = 0;

    if (! xsegmentSizeOf (kind, callerSegmentSize, segmentSize))
        return false;

    DataMessage data;
    data.XinitializeMessage (nullptr, nullptr, 0);
    data.XloadCommand (kind.data, preset, 0);
    return xtcpSendCommandSequenceAndGetReply (device, kind.type, kind.begin, kind.end, XCabrelonDataLoadTypeDefault,
                                               segmentSize, &data, buffer, size, kind.resizeReply, kind.label);
}

bool XCabrelonService::XreadNetlistFromDevice (XDeviceID* device, unsigned char* buffer, unsigned int size)
{
    return xrunTransfer<XCabrelonCPUNetlistLoadMessage> (device, C_readNetlist, 0, buffer, size);
}

bool XCabrelonService::XreadSchematicFromDevice (XDeviceID* device, unsigned char* buffer, unsigned int size)
{
    return xrunTransfer<XCabrelonCPUSchematicLoadMessage> (device, C_readSchematic, 0, buffer, size);
}

bool XCabrelonService::Xread3rdPartyConfigFromDevice (XDeviceID* device, unsigned char* buffer, unsigned int size)
{
    return xrunTransfer<XCabrelonCPU3rdPartyConfigLoadMessage> (device, C_read3rdParty, 0, buffer, size);
}

bool XCabrelonService::XreadMiniPanelConfigFromDevice (XDeviceID* device, unsigned char* buffer, unsigned int size)
{
    return xrunTransfer<XCabrelonCPUPanelMiniLoadMessage> (device, C_readMiniPanel, 0, buffer, size);
}

bool XCabrelonService::XreadCurrentDSPValueFromDevice (XDeviceID* device, unsigned char* buffer, unsigned int size)
{
    return xrunTransfer<XCabrelonCPUPresetLoadMessage> (device, C_readCurrentValues, C_currentValuesPreset, buffer, size);
}

bool XCabrelonService::XreadPresetDataFromDevice (XDeviceID* device, unsigned short preset, unsigned char* buffer,
                                                  unsigned int size)
{
    return xrunTransfer<XCabrelonCPUPresetLoadMessage> (device, C_readPreset, preset, buffer, size);
}

bool XCabrelonService::XreadFirmwareFromDevice (XDeviceID* device, unsigned char* buffer, unsigned int size,
                                                unsigned int segmentSize)
{
    return xrunTransfer<XCabrelonCPUFirmwareLoadMessage> (device, C_readFirmware, 0, buffer, size, segmentSize);
}

bool XCabrelonService::XreadZipFirmwareFromDevice (XDeviceID* device, unsigned char* buffer, unsigned int size,
                                                   unsigned int segmentSize)
{
    return xrunTransfer<XCabrelonCPUZipFirmwareLoadMessage> (device, C_readZipFirmware, 0, buffer, size, segmentSize);
}

bool XCabrelonService::XloadNetlistToDevice (XDeviceID* device, unsigned char* data, unsigned int size)
{
    return xrunTransfer<XCabrelonCPUNetlistLoadMessage> (device, C_loadNetlist, 0, data, size);
}

bool XCabrelonService::XloadSchematicToDevice (XDeviceID* device, unsigned char* data, unsigned int size)
{
    return xrunTransfer<XCabrelonCPUSchematicLoadMessage> (device, C_loadSchematic, 0, data, size);
}

bool XCabrelonService::Xload3rdPartyConfigToDevice (XDeviceID* device, unsigned char* data, unsigned int size)
{
    return xrunTransfer<XCabrelonCPU3rdPartyConfigLoadMessage> (device, C_load3rdParty, 0, data, size);
}

bool XCabrelonService::XloadPresetDataToDevice (XDeviceID* device, unsigned short preset, unsigned char* data,
                                                unsigned int size)
{
    return xrunTransfer<XCabrelonCPUPresetLoadMessage> (device, C_loadPreset, preset, data, size);
}

bool XCabrelonService::XloadMiniPanelConfigToDevice (XDeviceID* device, unsigned char* data, unsigned int size)
{
    return xrunTransfer<XCabrelonCPUPanelMiniLoadMessage> (device, C_loadMiniPanel, 0, data, size);
}

bool XCabrelonService::XloadFirmwareToDevice (XDeviceID* device, unsigned char* data, unsigned int size,
                                              unsigned int segmentSize)
{
    return xrunTransfer<XCabrelonCPUFirmwareLoadMessage> (device, C_loadFirmware, 0, data, size, segmentSize);
}

bool XCabrelonService::XloadZipFirmwareToDevice (XDeviceID* device, unsigned char* data, unsigned int size,
                                                 unsigned int segmentSize)
{
    return xrunTransfer<XCabrelonCPUZipFirmwareLoadMessage> (device, C_loadFirmware, 0, data, size, segmentSize);
}

bool XCabrelonService::XloadFileToDevice (XDeviceID* device, String& path, String& hash, unsigned char* data,
                                          unsigned int size)
{
    XCabrelonCPUFileLoadMessage message;
    message.XinitializeMessage (nullptr, nullptr, 0);
    message.XloadCommand (C_loadFile.data, 0, 0);
    return xtcpSendFileLoadCommandSequenceAndGetReply (device, C_loadFile.type, C_loadFile.begin, C_loadFile.end, path, hash,
                                                       C_loadFile.segmentSize, &message, data, size, C_loadFile.label);
}

//==============================================================================
bool XCabrelonService::xloadWholeFile (XDeviceID* device, XCabrelonCPUCommand code, const String& name,
                                       const unsigned char* data, unsigned int size, const char* failure)
{
    // The extended length (18 + 42 + size) must fit its 32 bits.
    const bool fits = (uint64) size + C_wholeFileSlack <= 0xFFFFFFFFu;
    HeapBlock<unsigned char> buffer;

    XCabrelonCPUPCDataLoadMessage request;
    XCabrelonCPUCommandMessage reply;
    bool sent = false;

    if (fits)
        buffer.allocate ((size_t) size + C_wholeFileSlack, true);

    if (buffer.get() != nullptr && request.XinitializeMessage (nullptr, buffer.get(), size + C_wholeFileSlack))
    {
        request.XloadCommand (code, 0, 0);
        reply.XinitializeMessage (nullptr, nullptr, 0);

        sent = request.XloadData (name, data, size) && xgetTCPClient() != nullptr
            && xtcpSendExtendedMessageCommandAndGetReply (device, &request, &reply);
    }

    if (! sent)
        XLogger::Xlog (XLogLevelError, String ("XCabrelonService->") + failure);

    return sent;
}

bool XCabrelonService::XloadPCPanelConfigToDevice (XDeviceID* device, const String& name, const unsigned char* data,
                                                   unsigned int size)
{
    return xloadWholeFile (device, CPU_PC_PANEL_CONFIG_LOAD, name, data, size,
                           "XloadPCPanelConfigToDevice: Error sending Panel Config Load Request to device!");
}

bool XCabrelonService::XloadPCImageFileToDevice (XDeviceID* device, const String& name, const unsigned char* data,
                                                 unsigned int size)
{
    return xloadWholeFile (device, CPU_PC_IMAGE_FILE_LOAD, name, data, size,
                           "XloadPCImageFileToDevice: Error sending Image Load Request to device!");
}

bool XCabrelonService::XloadAndroidFirmwareToDevice (XDeviceID* device, String& name, const unsigned char* data,
                                                     unsigned int size)
{
    return xloadWholeFile (device, CPU_ANDROID_FIRMWARE_LOAD, name, data, size,
                           "XloadAndroidFirmwareToDevice: Error sending Android Firmware upgrade Request to device!");
}
