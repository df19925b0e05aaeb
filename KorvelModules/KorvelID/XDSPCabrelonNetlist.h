#pragma once

#include "KorvelID/XDSPKorvelNetlist.h"

class XDSPKorvelParameterID;

// The netlist image of a Cabrelon DSP processor: always one core and always 65536 bytes, all of
// which is sent and cached once initialised.
//   0      4096   core section (trailer at 4092)
//   4096   8192   module numbers (u16: the permanent ID of the parameter's module)
//   12288  8192   channel numbers (u16)
//   20480  8192   aux numbers (u16)
//   28672  8192   parameter numbers (u16)
//   36864  4096   module types (u8)
//   40960  16384  default values (i32)
//   57344  4096   module names, 8 bytes each (at most 512)
//   61440  1024   network configuration, left 0xFF
//   62464  1024   permanent IDs of the modules (at most 512)
//   63488  2048   dynamic IDs of the modules (at most 512)
// Parameter record k is entry k of the six arrays from module numbers to default values; each
// array holds at most 4094 entries, so its last two stay 0xFF. A record whose module number
// reads 0xFFFF does not exist. Record k is also value k of a preset slot.
class XDSPCabrelonNetlist : public XDSPKorvelNetlist
{
public:
    using Ptr = ReferenceCountedObjectPtr<XDSPCabrelonNetlist>;

    XDSPCabrelonNetlist();
    ~XDSPCabrelonNetlist() override;

    static constexpr uint32 C_coreSectionSize = 4096;
    static constexpr uint32 C_maxModulesPerCore = 512;
    static constexpr uint32 C_familySectionsSize = 61440;
    static constexpr uint32 C_bufferSize = C_coreSectionSize + C_familySectionsSize;  // 65536
    static constexpr uint32 C_maxRecords = 4094;
    static constexpr uint32 C_moduleNameSize = 8;

    static constexpr uint32 C_moduleNumberSection = 4096;
    static constexpr uint32 C_channelNumberSection = 12288;
    static constexpr uint32 C_auxNumberSection = 20480;
    static constexpr uint32 C_paramNumberSection = 28672;
    static constexpr uint32 C_modTypeSection = 36864;
    static constexpr uint32 C_defaultValueSection = 40960;
    static constexpr uint32 C_moduleNameSection = 57344;
    static constexpr uint32 C_networkConfigSection = 61440;
    static constexpr uint32 C_permIDSection = 62464;
    static constexpr uint32 C_dynamicIDSection = 63488;

    //==============================================================================
    // Exactly one core; another count is refused with a log line, nothing changed.
    void XinitializeNetlistHeader (uint64 deviceID, uint32 numberOfCores) override;
    void XreAllocateMemory (uint32 numberOfCores) override;

    // Append one entry of a parameter record; false, nothing written, once 4094 are held.
    bool XwriteModuleNumber (uint16 value);
    bool XwriteChannelNumber (uint16 value);
    bool XwriteAuxNumber (uint16 value);
    bool XwriteParamNumber (uint16 value);
    bool XwriteModTye (uint8 value);
    bool XwriteDefaultValue (int value);
    // The name as UTF-8, cut to 8 bytes and zero-padded; false once 512 are held.
    bool XwriteModuleName (const String& name);

    // Fills the address (device, module, type, channel, aux, parameter, and the module name
    // when mapped) from record `index`; false for an index of 4094 or more (logged) or a
    // record that does not exist.
    bool XobtainParamIDFromIndex (uint32 index, XDSPKorvelParameterID& address);

    // The base refresh, then the map from the modules' permanent IDs to their names.
    bool XUpdateCacheFromBuffer (uint32 filledSize) override;

    // "DSP_paramDebug.txt": every family section.
    void XdumpParamSection() override;
    XDSPKorvelNetlist::Ptr XcloneImage() const override;

private:
    enum RecordArray
    {
        moduleNumbers = 0,
        channelNumbers,
        auxNumbers,
        paramNumbers,
        modTypes,
        defaultValues,
        numberOfRecordArrays
    };

    bool xappendRecordEntry (RecordArray array, uint32 section, uint32 entrySize, uint32 value);

    uint16 recordCount[numberOfRecordArrays] = {};
    uint32 moduleNameBytes = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDSPCabrelonNetlist)
};
