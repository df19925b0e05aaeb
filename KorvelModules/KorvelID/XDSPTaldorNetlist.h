#pragma once

#include "KorvelID/XDSPKorvelNetlist.h"

class XDSPKorvelParameterID;

// What a preset-action trigger record does; the action-trigger module sets it and the image
// stores it unchanged in the record's first byte. A channel whose trigger type is 1 recalls the
// preset number held in the record's value; other channels write no record.
enum KorvelDSPActionTriggerType : uint8
{
    KorvelDSPActionTriggerTypePresetRecall = 1
};

// The netlist image of a Taldor DSP processor (and of the Taldor wall-plate I/O device): one or
// two cores of 8192 bytes, then
//   core area          4096 bytes permanent IDs (at most 2048)
//   core area + 4096   4096 bytes dynamic IDs (at most 2048)
//   core area + 8192   64 preset-action trigger records of 256 bytes: type, value (u16), 0xFF
//   core area + 24576  1048576 bytes of parameter targets: "target:value" segments joined by
//                      ";", the last ended by CR; text values carry a NUL before the ";" or CR.
// The filled size is core area + 24576 + the target bytes written.
//
// Beside the buffer, sent by the push on their own and neither hashed nor cached: the card list
// (up to 24 IDs, little-endian), the generic-protocol buffer, the Lua driver list and the
// network logic and voltage tables (64 entries of a u64 device ID and an i32 point index,
// big-endian).
class XDSPTaldorNetlist : public XDSPKorvelNetlist
{
public:
    using Ptr = ReferenceCountedObjectPtr<XDSPTaldorNetlist>;

    XDSPTaldorNetlist();
    ~XDSPTaldorNetlist() override;

    static constexpr uint32 C_coreSectionSize = 8192;
    static constexpr uint32 C_maxModulesPerCore = 1024;
    static constexpr uint32 C_permIDSectionOffset = 0;          // from the end of the core area
    static constexpr uint32 C_dynamicIDSectionOffset = 4096;
    static constexpr uint32 C_triggerSectionOffset = 8192;
    static constexpr uint32 C_parameterSectionOffset = 24576;
    static constexpr uint32 C_parameterSectionSize = 1048576;
    static constexpr uint32 C_familySectionsSize = C_parameterSectionOffset + C_parameterSectionSize;  // 1073152
    static constexpr uint32 C_numberOfTriggers = 64;
    static constexpr uint32 C_triggerRecordSize = 256;
    static constexpr int C_maxCards = 24;
    static constexpr int C_numberOfNetworkEntries = 64;
    static constexpr int C_networkEntrySize = 12;
    static constexpr uint32 C_networkTableSize = C_numberOfNetworkEntries * C_networkEntrySize;  // 768

    //==============================================================================
    // At most two cores; refused otherwise with a log line, nothing changed.
    void XinitializeNetlistHeader (uint64 deviceID, uint32 numberOfCores) override;
    void XreAllocateMemory (uint32 numberOfCores) override;

    // Append a numeric or a text segment to the parameter targets; false, nothing written, when
    // it does not fit (or before initialisation).
    bool XwriteParameterTarget (const String& target, int value);
    bool XwriteParameterTarget (const String& target, const String& data);
    // A text segment from the caller's bytes (UTF-8), as the String form writes it.
    bool XwriteParameterTarget (const char* target, size_t targetLength, const char* data, size_t dataLength);

    // Record `index` (below 64): 0xFF throughout, then the type and the value big-endian.
    bool XwritePresetActionTriggerParameter (uint8 index, KorvelDSPActionTriggerType type, uint16 value);

    // Decodes the segment at `position` (advanced past it) into the address (device ID, target
    // fields, proxy key) and its numeric value. False at the end of the written targets.
    bool XobtainParamIDAndValueFromBuffer (uint32& position, XDSPKorvelParameterID& address, int& value);

    //==============================================================================
    void XclearCardConfig();
    void XaddCardIDToList (int cardID);
    // Ignored unless count <= 24 and the list holds at least count IDs.
    void XsetHardcodeCardConfig (uint32 count, const Array<int>& cardIDs);
    const uint8* XgetCardConfigBuffer (uint32& length) const;

    // A new block of `size` bytes for the caller to fill (contents unset); null for size 0.
    uint8* XcreateGenericProtocolBuffer (uint32 size);
    const uint8* XgetGenericProtocolBuffer (uint32& size) const;
    uint32 XgetGenericProtocolSize() const              { return genericProtocolSize; }
    void XclearGenericProtocol();

    void XsetLuaDriverList (const String& list)         { luaDriverList = list; }
    const String& XgetLuaDriverList() const             { return luaDriverList; }

    // Entry `index` (0 to 63) of a network table; another index is logged and writes nothing.
    void XsetNetworkLogicConfig (int index, uint64 deviceID, int32 pointIndex);
    void XsetNetworkVoltageConfig (int index, uint64 deviceID, int32 pointIndex);
    const uint8* XgetNetworkLogicBuffer (uint32& length) const;
    const uint8* XgetNetworkVoltageBuffer (uint32& length) const;

    // Refill a table from "ConfigXML/NetworkLogicConfig.xml" (or "NetworkVoltageConfig.xml") in
    // the user data folder: raw 12-byte entries, u64 and u32 little-endian. The table is zeroed
    // first; false when the file is missing or cannot be read.
    bool XreloadNetworkLogicConfigFile();
    bool XreloadNetworkVoltageConfigFile();

    // "DSP_paramDebug.txt": ID sections, trigger records and the parameter targets.
    void XdumpParamSection() override;
    XDSPKorvelNetlist::Ptr XcloneImage() const override;

private:
    uint8* xparameterSection()                          { return xbufferAt (parameterSection); }
    uint32 xusedParameterBytes() const;
    bool xappendSegment (const String& target, const String& data, bool isText);
    bool xappendSegment (const String& target, const char* data, unsigned int dataLength, bool isText);
    bool xappendSegment (const char* target, unsigned int targetLength, const char* data, unsigned int dataLength, bool isText);
    static void xsetNetworkEntry (uint8* table, int index, uint64 deviceID, int32 pointIndex, const char* operation);
    static bool xreloadNetworkTable (uint8* table, const String& fileName, const String& notFoundText);

    uint32 triggerSection = 0;
    uint32 parameterSection = 0;
    uint32 parameterWritePosition = 0;

    uint8 cardBytes[C_maxCards * 4] = {};
    uint32 cardCount = 0;

    HeapBlock<uint8> genericProtocol;
    uint32 genericProtocolSize = 0;

    String luaDriverList;

    uint8 networkLogic[C_networkTableSize] = {};
    uint8 networkVoltage[C_networkTableSize] = {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDSPTaldorNetlist)
};
