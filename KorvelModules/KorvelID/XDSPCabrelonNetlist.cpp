#include "KorvelID/XDSPCabrelonNetlist.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include <cstdio>

XDSPCabrelonNetlist::XDSPCabrelonNetlist()
    : XDSPKorvelNetlist (C_coreSectionSize, C_familySectionsSize)
{
}

XDSPCabrelonNetlist::~XDSPCabrelonNetlist() = default;

XDSPKorvelNetlist::Ptr XDSPCabrelonNetlist::XcloneImage() const
{
    Ptr copy (new XDSPCabrelonNetlist());
    copy->xcopyNetlistFrom (*this);
    memcpy (copy->recordCount, recordCount, sizeof (recordCount));
    copy->moduleNameBytes = moduleNameBytes;
    return copy.get();
}

//==============================================================================
void XDSPCabrelonNetlist::XinitializeNetlistHeader (uint64 id, uint32 numberOfCores)
{
    if (numberOfCores != 1)
    {
        XLogger::Xlog (XLogLevelError, "XDSPCabrelonNetlist::XinitializeNetlistHeader: number of core must be 1");
        return;
    }

    maxModulesPerCore = C_maxModulesPerCore;
    XreAllocateMemory (numberOfCores);
    XDSPKorvelNetlist::XinitializeNetlistHeader (id, numberOfCores);

    zeromem (recordCount, sizeof (recordCount));
    moduleNameBytes = 0;
    permIDCount = 0;
    dynamicIDCount = 0;
}

void XDSPCabrelonNetlist::XreAllocateMemory (uint32 numberOfCores)
{
    // The family sections sit at fixed offsets behind a single core.
    if (numberOfCores != 1)
    {
        XLogger::Xlog (XLogLevelError, "XDSPCabrelonNetlist::XreAllocateMemory: number of core must be 1");
        return;
    }

    if (buffer != nullptr && coreAreaSize == C_coreSectionSize && bufferSize == C_bufferSize)
        return;

    xcreateBuffer (C_bufferSize);
    coreAreaSize = C_coreSectionSize;
    filledSize = bufferSize;
    xplaceCoreSections (1);
    permIDSection = C_permIDSection;
    dynamicIDSection = C_dynamicIDSection;
}

//==============================================================================
bool XDSPCabrelonNetlist::xappendRecordEntry (RecordArray array, uint32 section, uint32 entrySize, uint32 value)
{
    const uint32 count = recordCount[array];
    const uint32 offset = section + count * entrySize;

    if (count >= C_maxRecords || ! xisInsideBuffer (offset, entrySize))
        return false;

    uint8* entry = xbufferAt (offset);

    if (entrySize == 1)
        entry[0] = (uint8) value;
    else if (entrySize == 2)
        XUtility::XwriteBigEndian (entry, (uint16) value, 2);
    else
        XUtility::XwriteBigEndian (entry, value, 4);

    recordCount[array] = (uint16) (count + 1);
    return true;
}

bool XDSPCabrelonNetlist::XwriteModuleNumber (uint16 value)
{
    return xappendRecordEntry (moduleNumbers, C_moduleNumberSection, 2, value);
}

bool XDSPCabrelonNetlist::XwriteChannelNumber (uint16 value)
{
    return xappendRecordEntry (channelNumbers, C_channelNumberSection, 2, value);
}

bool XDSPCabrelonNetlist::XwriteAuxNumber (uint16 value)
{
    return xappendRecordEntry (auxNumbers, C_auxNumberSection, 2, value);
}

bool XDSPCabrelonNetlist::XwriteParamNumber (uint16 value)
{
    return xappendRecordEntry (paramNumbers, C_paramNumberSection, 2, value);
}

bool XDSPCabrelonNetlist::XwriteModTye (uint8 value)
{
    return xappendRecordEntry (modTypes, C_modTypeSection, 1, value);
}

bool XDSPCabrelonNetlist::XwriteDefaultValue (int value)
{
    return xappendRecordEntry (defaultValues, C_defaultValueSection, 4, (uint32) value);
}

bool XDSPCabrelonNetlist::XwriteModuleName (const String& name)
{
    const uint32 offset = C_moduleNameSection + moduleNameBytes;

    if (moduleNameBytes >= C_maxModulesPerCore * C_moduleNameSize || ! xisInsideBuffer (offset, C_moduleNameSize))
        return false;

    XUtility::XfillCharArrayWithString (reinterpret_cast<char*> (xbufferAt (offset)), (int) C_moduleNameSize, name);
    moduleNameBytes += C_moduleNameSize;
    return true;
}

//==============================================================================
bool XDSPCabrelonNetlist::XobtainParamIDFromIndex (uint32 index, XDSPKorvelParameterID& address)
{
    if (index >= C_maxRecords)
    {
        XLogger::Xlog (XLogLevelError, "XDSPCabrelonNetlist->XobtainParamIDFromIndex: Index out of range."
                                       " Max number of module:" + String ((int) XgetTotalNumberOfModules())
                                       + " index:" + String (index));
        return false;
    }

    if (buffer == nullptr)
        return false;

    const uint16 moduleNumber = ByteOrder::bigEndianShort (xbufferAt (C_moduleNumberSection + 2 * index));

    if (moduleNumber == 0xFFFF)
        return false;

    address.XsetDevicePhysicalID (deviceID);
    address.XsetModulePermID (moduleNumber);
    address.XsetDSPModType (*xbufferAt (C_modTypeSection + index));
    address.XsetDSPChannelID ((uint8) ByteOrder::bigEndianShort (xbufferAt (C_channelNumberSection + 2 * index)));
    address.XsetDSPAuxID ((uint8) ByteOrder::bigEndianShort (xbufferAt (C_auxNumberSection + 2 * index)));
    address.XsetDSPParamID ((uint8) ByteOrder::bigEndianShort (xbufferAt (C_paramNumberSection + 2 * index)));

    String name;
    if (XgetModuleName (moduleNumber, name))
        address.XsetModuleDefinitionName (name);

    address.XregenerateProxyKey();
    return true;
}

bool XDSPCabrelonNetlist::XUpdateCacheFromBuffer (uint32 size)
{
    if (! XDSPKorvelNetlist::XUpdateCacheFromBuffer (size))
        return false;

    // Three entries past the module total are read as well, as the devices' images expect;
    // with the total capped at 512 the last of them still lies inside the buffer, and every
    // read is checked against it all the same.
    const uint32 total = XgetTotalNumberOfModules();

    for (uint32 m = 0; m < total + 3; ++m)
    {
        const uint32 idOffset = C_permIDSection + 2 * m;
        const uint32 nameOffset = C_moduleNameSection + C_moduleNameSize * m;

        if (! xisInsideBuffer (idOffset, 2) || ! xisInsideBuffer (nameOffset, C_moduleNameSize))
            break;

        const int permID = ByteOrder::bigEndianShort (xbufferAt (idOffset));

        if (! moduleNames.contains (permID))
            moduleNames.set (permID, XUtility::XcreateStringFromCharArray (reinterpret_cast<const char*> (xbufferAt (nameOffset)),
                                                                          (int) C_moduleNameSize));
    }

    return true;
}

//==============================================================================
void XDSPCabrelonNetlist::XdumpParamSection()
{
    if (buffer == nullptr || bufferSize < C_bufferSize)
        return;

    String text;
    xappendHexSection (text, "******** Module Number Section *********** \n", xbufferAt (C_moduleNumberSection), 8192);
    xappendHexSection (text, "\n\n******** Channel Number Section *********** \n", xbufferAt (C_channelNumberSection), 8192);
    xappendHexSection (text, "\n\n******** Aux Number Section *********** \n", xbufferAt (C_auxNumberSection), 8192);
    xappendHexSection (text, "\n\n******** Parameter Number Section *********** \n", xbufferAt (C_paramNumberSection), 8192);
    xappendHexSection (text, "\n\n******** Mod Type Section *********** \n", xbufferAt (C_modTypeSection), 4096);

    text << "\n\n******** Default Value Section *********** \n";

    for (uint32 offset = 0; offset < 16384; offset += 16)
    {
        const uint8* bytes = xbufferAt (C_defaultValueSection + offset);
        char values[64];
        std::snprintf (values, sizeof (values), "     (%10d, %10d, %10d, %10d)\n",
                       (int) ByteOrder::bigEndianInt (bytes), (int) ByteOrder::bigEndianInt (bytes + 4),
                       (int) ByteOrder::bigEndianInt (bytes + 8), (int) ByteOrder::bigEndianInt (bytes + 12));
        text << xformatOffset (offset) << xformatHexBytes (bytes) << values;
    }

    text << "\n\n******** Module Name Section *********** \n";

    for (uint32 offset = 0; offset < 4096; offset += 16)
    {
        const uint8* bytes = xbufferAt (C_moduleNameSection + offset);

        // Name bytes as characters; a byte that is no printable ASCII shows as "." so that the
        // dump stays a text file.
        char names[18];
        for (int i = 0, k = 0; i < 16; ++i)
        {
            if (i == 8)
                names[k++] = ' ';
            names[k++] = (bytes[i] >= 32 && bytes[i] < 127) ? (char) bytes[i] : '.';
        }
        names[17] = 0;

        text << xformatOffset (offset) << xformatHexBytes (bytes) << "     (" << names << ")\n";
    }

    xappendHexSection (text, "\n\n******** Network Config Section *********** \n", xbufferAt (C_networkConfigSection), 1024);
    xappendHexSection (text, "\n\n******** Perm ID Section *********** \n", xbufferAt (C_permIDSection), 1024);
    xappendHexSection (text, "\n\n******** Dynamic ID Section *********** \n", xbufferAt (C_dynamicIDSection), 1024);

    xwriteDebugText ("DSP_paramDebug", text, "XDSPCabrelonNetlist::XdumpParamSection");
}
