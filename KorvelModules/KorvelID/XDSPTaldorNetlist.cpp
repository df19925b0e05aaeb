#include "KorvelID/XDSPTaldorNetlist.h"
#include "KorvelID/XConfigImageCacheFile.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XNumberParser.h"
#include <charconv>
#include <cstdio>

XDSPTaldorNetlist::XDSPTaldorNetlist()
    : XDSPKorvelNetlist (C_coreSectionSize, C_familySectionsSize)
{
}

XDSPTaldorNetlist::~XDSPTaldorNetlist() = default;

XDSPKorvelNetlist::Ptr XDSPTaldorNetlist::XcloneImage() const
{
    Ptr copy (new XDSPTaldorNetlist());
    copy->xcopyNetlistFrom (*this);
    copy->triggerSection = triggerSection;
    copy->parameterSection = parameterSection;
    copy->parameterWritePosition = parameterWritePosition;
    memcpy (copy->cardBytes, cardBytes, sizeof (cardBytes));
    copy->cardCount = cardCount;

    if (genericProtocol != nullptr && genericProtocolSize > 0)
        if (auto* bytes = copy->XcreateGenericProtocolBuffer (genericProtocolSize))
            memcpy (bytes, genericProtocol.get(), genericProtocolSize);

    copy->luaDriverList = luaDriverList;
    memcpy (copy->networkLogic, networkLogic, sizeof (networkLogic));
    memcpy (copy->networkVoltage, networkVoltage, sizeof (networkVoltage));
    return copy.get();
}

//==============================================================================
void XDSPTaldorNetlist::XinitializeNetlistHeader (uint64 id, uint32 numberOfCores)
{
    if (numberOfCores > C_maxNumberOfCores)
    {
        XLogger::Xlog (XLogLevelError, "XDSPTaldorNetlist::XinitializeNetlistHeader: exceed max number of core");
        return;
    }

    maxModulesPerCore = C_maxModulesPerCore;
    XreAllocateMemory (numberOfCores);
    XDSPKorvelNetlist::XinitializeNetlistHeader (id, numberOfCores);

    parameterWritePosition = 0;
    permIDCount = 0;
    dynamicIDCount = 0;

    filledSize = buffer != nullptr ? coreAreaSize + C_parameterSectionOffset : 0;
    XclearCardConfig();
}

void XDSPTaldorNetlist::XreAllocateMemory (uint32 numberOfCores)
{
    if (numberOfCores > C_maxNumberOfCores)
    {
        XLogger::Xlog (XLogLevelError, "XDSPTaldorNetlist::XreAllocateMemory: exceed max number of core");
        return;
    }

    const uint32 area = numberOfCores * C_coreSectionSize;
    const uint32 size = area + C_familySectionsSize;

    if (buffer != nullptr && coreAreaSize == area && bufferSize == size)
        return;

    xcreateBuffer (size);
    coreAreaSize = area;
    filledSize = 0;
    xplaceCoreSections (numberOfCores);

    // The family sections follow the core area wherever the core count puts it.
    permIDSection = area + C_permIDSectionOffset;
    dynamicIDSection = area + C_dynamicIDSectionOffset;
    triggerSection = area + C_triggerSectionOffset;
    parameterSection = area + C_parameterSectionOffset;
}

//==============================================================================
bool XDSPTaldorNetlist::xappendSegment (const String& target, const String& data, bool isText)
{
    return xappendSegment (target, data.toRawUTF8(), (unsigned int) data.getNumBytesAsUTF8(), isText);
}

bool XDSPTaldorNetlist::xappendSegment (const String& target, const char* data, unsigned int dataLength, bool isText)
{
    return xappendSegment (target.toRawUTF8(), (unsigned int) target.getNumBytesAsUTF8(), data, dataLength, isText);
}

bool XDSPTaldorNetlist::xappendSegment (const char* target, unsigned int targetLength, const char* data, unsigned int dataLength,
                                        bool isText)
{
    if (buffer == nullptr || ! xisInsideBuffer (parameterSection, C_parameterSectionSize))
        return false;

    const auto* targetBytes = reinterpret_cast<const unsigned char*> (target);
    const auto* dataBytes = reinterpret_cast<const unsigned char*> (data);

    const bool written = isText
        ? XUtility::XaddNextStringSegmentToBuffer (xparameterSection(), C_parameterSectionSize, parameterWritePosition,
                                                   targetBytes, targetLength, dataBytes, dataLength)
        : XUtility::XaddNextNumericSegmentToBuffer (xparameterSection(), C_parameterSectionSize, parameterWritePosition,
                                                    targetBytes, targetLength, dataBytes, dataLength);

    if (written)
        filledSize = coreAreaSize + C_parameterSectionOffset + parameterWritePosition;

    return written;
}

bool XDSPTaldorNetlist::XwriteParameterTarget (const String& target, int value)
{
    // The decimal text of String (value), without a String per parameter.
    char text[16];
    const auto end = std::to_chars (text, text + sizeof (text), value).ptr;
    return xappendSegment (target, text, (unsigned int) (end - text), false);
}

bool XDSPTaldorNetlist::XwriteParameterTarget (const String& target, const String& data)
{
    return xappendSegment (target, data, true);
}

bool XDSPTaldorNetlist::XwriteParameterTarget (const char* target, size_t targetLength, const char* data, size_t dataLength)
{
    // Neither part can be longer than the section it goes into.
    if (targetLength > C_parameterSectionSize || dataLength > C_parameterSectionSize)
        return false;
    return xappendSegment (target, (unsigned int) targetLength, data, (unsigned int) dataLength, true);
}

bool XDSPTaldorNetlist::XwritePresetActionTriggerParameter (uint8 index, KorvelDSPActionTriggerType type, uint16 value)
{
    const uint32 offset = triggerSection + (uint32) index * C_triggerRecordSize;

    if (index >= C_numberOfTriggers || ! xisInsideBuffer (offset, C_triggerRecordSize))
        return false;

    uint8* record = xbufferAt (offset);
    memset (record, 0xFF, C_triggerRecordSize);
    record[0] = (uint8) type;
    XUtility::XwriteBigEndian (record + 1, value, 2);
    return true;
}

uint32 XDSPTaldorNetlist::xusedParameterBytes() const
{
    const uint64 start = (uint64) coreAreaSize + C_parameterSectionOffset;

    if (buffer == nullptr || filledSize <= start)
        return 0;

    return (uint32) jmin ((uint64) filledSize - start, (uint64) C_parameterSectionSize, (uint64) bufferSize - start);
}

bool XDSPTaldorNetlist::XobtainParamIDAndValueFromBuffer (uint32& position, XDSPKorvelParameterID& address, int& value)
{
    const uint32 used = xusedParameterBytes();

    if (position >= C_parameterSectionSize || position >= used)
    {
        XLogger::Xlog (XLogLevelError, "XDSPTaldorNetlist->XobtainParamIDAndValueFromBuffer: BufferIndex out of range."
                                       " Max size of buffer:" + String (C_parameterSectionSize) + " pointer:" + String (position));
        return false;
    }

    const unsigned char* target = nullptr;
    const unsigned char* data = nullptr;
    unsigned int targetLength = 0, dataLength = 0;

    if (! XUtility::XobtainNextTargetDataPairFromBuffer (xparameterSection(), used, position, target, targetLength,
                                                         data, dataLength)
        || target == nullptr || targetLength == 0)
        return false;

    const String targetText = XUtility::XdecodeUTF8 (target, (int) targetLength);

    address.XsetDevicePhysicalID (deviceID);

    if (! address.XdecodeParameterFromControlString (targetText))
        XLogger::Xlog (XLogLevelError, "XDSPTaldorNetlist->XobtainParamIDAndValueFromBuffer: Cannot decode target : " + targetText);

    address.XregenerateProxyKey();

    value = (data != nullptr && dataLength > 0) ? XNumberParser::XparseInt (XUtility::XdecodeUTF8 (data, (int) dataLength)) : 0;
    return true;
}

//==============================================================================
void XDSPTaldorNetlist::XclearCardConfig()
{
    zeromem (cardBytes, sizeof (cardBytes));
    cardCount = 0;
}

void XDSPTaldorNetlist::XaddCardIDToList (int cardID)
{
    if (cardCount >= (uint32) C_maxCards)
        return;

    // The device takes the card list in its own (little-endian) order, unlike the image.
    auto id = (uint32) cardID;
    for (uint32 i = 0; i < 4; ++i, id >>= 8)
        cardBytes[cardCount * 4 + i] = (uint8) id;

    ++cardCount;
}

void XDSPTaldorNetlist::XsetHardcodeCardConfig (uint32 count, const Array<int>& cardIDs)
{
    if (count > (uint32) C_maxCards || (uint32) cardIDs.size() < count)
        return;

    XclearCardConfig();

    for (uint32 i = 0; i < count; ++i)
        XaddCardIDToList (cardIDs.getUnchecked ((int) i));
}

const uint8* XDSPTaldorNetlist::XgetCardConfigBuffer (uint32& length) const
{
    length = cardCount * 4;
    return cardBytes;
}

uint8* XDSPTaldorNetlist::XcreateGenericProtocolBuffer (uint32 size)
{
    XclearGenericProtocol();

    if (size == 0)
        return nullptr;

    genericProtocol.malloc (size);

    if (genericProtocol == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDSPTaldorNetlist::XcreateGenericProtocolBuffer: cannot allocate " + String (size) + " bytes");
        return nullptr;
    }

    genericProtocolSize = size;
    return genericProtocol.get();
}

const uint8* XDSPTaldorNetlist::XgetGenericProtocolBuffer (uint32& size) const
{
    size = genericProtocolSize;
    return genericProtocol.get();
}

void XDSPTaldorNetlist::XclearGenericProtocol()
{
    genericProtocol.free();
    genericProtocolSize = 0;
}

//==============================================================================
void XDSPTaldorNetlist::xsetNetworkEntry (uint8* table, int index, uint64 id, int32 pointIndex, const char* operation)
{
    if (index < 0 || index >= C_numberOfNetworkEntries)
    {
        XLogger::Xlog (XLogLevelError, String ("XDSPTaldorNetlist->") + operation + ": Invalid Index : " + String (index));
        return;
    }

    uint8* entry = table + index * C_networkEntrySize;
    XUtility::XwriteBigEndian (entry, id, 8);
    XUtility::XwriteBigEndian (entry + 8, (uint32) pointIndex, 4);
}

void XDSPTaldorNetlist::XsetNetworkLogicConfig (int index, uint64 id, int32 pointIndex)
{
    xsetNetworkEntry (networkLogic, index, id, pointIndex, "XsetNetworkLogicConfig");
}

void XDSPTaldorNetlist::XsetNetworkVoltageConfig (int index, uint64 id, int32 pointIndex)
{
    xsetNetworkEntry (networkVoltage, index, id, pointIndex, "XsetNetworkVoltageConfig");
}

const uint8* XDSPTaldorNetlist::XgetNetworkLogicBuffer (uint32& length) const
{
    length = C_networkTableSize;
    return networkLogic;
}

const uint8* XDSPTaldorNetlist::XgetNetworkVoltageBuffer (uint32& length) const
{
    length = C_networkTableSize;
    return networkVoltage;
}

bool XDSPTaldorNetlist::xreloadNetworkTable (uint8* table, const String& fileName, const String& notFoundText)
{
    zeromem (table, C_networkTableSize);

    const File file = File (XSystemSetting::XgetInstance()->userDataFolder).getChildFile ("ConfigXML").getChildFile (fileName);

    if (! file.existsAsFile())
    {
        XLogger::Xlog (XLogLevelError, notFoundText + file.getFullPathName());
        return false;
    }

    // Only the first 64 entries are used, so no more than that is read, however long the file.
    const String context ("XDSPTaldorNetlist::xreloadNetworkTable");
    auto in = XConfigImageCacheFile::XopenCacheFile (file, context);

    if (in == nullptr)
        return false;

    uint8 raw[C_networkTableSize];
    const int64 length = jlimit ((int64) 0, (int64) C_networkTableSize, in->getTotalLength());

    if (! XConfigImageCacheFile::XreadExactly (*in, raw, (size_t) length, context, file))
        return false;

    for (int n = 0; (n + 1) * C_networkEntrySize <= length; ++n)
    {
        const uint8* entry = raw + n * C_networkEntrySize;
        XUtility::XwriteBigEndian (table + n * C_networkEntrySize, ByteOrder::littleEndianInt64 (entry), 8);
        XUtility::XwriteBigEndian (table + n * C_networkEntrySize + 8, ByteOrder::littleEndianInt (entry + 8), 4);
    }

    return true;
}

bool XDSPTaldorNetlist::XreloadNetworkLogicConfigFile()
{
    return xreloadNetworkTable (networkLogic, "NetworkLogicConfig.xml",
                                "XDSPTaldorNetlist::XreloadNetworkLogicConfigFile: File Not Found : ");
}

bool XDSPTaldorNetlist::XreloadNetworkVoltageConfigFile()
{
    return xreloadNetworkTable (networkVoltage, "NetworkVoltageConfig.xml",
                                "XDSPTaldorNetlist::XreloadNetworkVoltageConfigFile: File Not Found ");
}

//==============================================================================
void XDSPTaldorNetlist::XdumpParamSection()
{
    if (buffer == nullptr)
        return;

    String text;
    xappendHexSection (text, "\n\n******** Perm ID Section *********** \n", xbufferAt (permIDSection), 4096);
    xappendHexSection (text, "\n\n******** Dynamic ID Section *********** \n", xbufferAt (dynamicIDSection), 4096);

    text << "******** Action Trigger section *********** \n";

    for (uint32 record = 0; record < C_numberOfTriggers; ++record)
    {
        text << "     * Channel : " << (int) record << "\n";
        const uint8* bytes = xbufferAt (triggerSection + record * C_triggerRecordSize);

        for (uint32 offset = 0; offset < C_triggerRecordSize; offset += 16)
            text << "        " << xformatHexBytes (bytes + offset) << "\n";
    }

    text << "******** Parameter section *********** \n";

    const uint32 used = xusedParameterBytes();
    uint32 position = 0;

    while (position < C_parameterSectionSize)
    {
        const unsigned char* target = nullptr;
        const unsigned char* data = nullptr;
        unsigned int targetLength = 0, dataLength = 0;

        if (! XUtility::XobtainNextTargetDataPairFromBuffer (xparameterSection(), used, position, target, targetLength,
                                                             data, dataLength))
            break;

        text << (targetLength > 0 ? XUtility::XdecodeUTF8 (target, (int) targetLength) : String ("Null Target"))
             << " : "
             << (dataLength > 0 ? XUtility::XdecodeUTF8 (data, (int) dataLength) : String ("Null Data"))
             << "\n";
    }

    xwriteDebugText ("DSP_paramDebug", text, "XDSPTaldorNetlist::XdumpParamSection");
}
