#include "KorvelID/XDSPTaldorPreset.h"
#include "KorvelID/XConfigImageCacheFile.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

#include <cstring>

namespace
{
constexpr unsigned int C_nameSize = 32;

void xwriteBigEndian16 (unsigned char* field, unsigned short value)
{
    const auto bytes = ByteOrder::swapIfLittleEndian ((uint16) value);
    std::memcpy (field, &bytes, sizeof (bytes));
}

void xwriteBigEndian32 (unsigned char* field, uint32 value)
{
    const auto bytes = ByteOrder::swapIfLittleEndian (value);
    std::memcpy (field, &bytes, sizeof (bytes));
}
} // namespace

XDSPTaldorPreset::XDSPTaldorPreset()
    : XDSPKorvelPreset (C_headerSize + C_maxDataSize, C_maxDataSize)
{
}

void XDSPTaldorPreset::XinitializePresetHeader (uint64 id)
{
    slotCount = C_maxNumberOfPreset;
    XDSPKorvelPreset::XinitializePresetHeader (id);
}

bool XDSPTaldorPreset::XenablePreset (unsigned short slot, const String& name, bool noMute)
{
    if (! XDSPKorvelPreset::XenablePreset (slot, name, noMute))
        return false;

    unsigned char* buffer = xgetBuffer (slot);
    xwriteBigEndian16 (buffer + C_numberOffset, slot);
    xwriteBigEndian32 (buffer + C_lengthOffset, 0);
    buffer[C_noMuteOffset] = noMute ? 0xFF : 0;
    XUtility::XfillCharArrayWithString (reinterpret_cast<char*> (buffer + C_nameOffset), (int) C_nameSize, name);
    return true;
}

bool XDSPTaldorPreset::XhasPreset (unsigned short slot)
{
    return XDSPKorvelPreset::XhasPreset (slot) && filledSizes[slot] > 0;
}

unsigned int XDSPTaldorPreset::xgetFilledSize (unsigned short slot)
{
    return filledSizes[slot] + C_headerSize;
}

String XDSPTaldorPreset::XgenerateHash (unsigned short slot)
{
    if (! xcheckSlot (slot, "XDSPTaldorPreset", "XgenerateHash"))
        return {};

    if (! xhasBuffer (slot) || filledSizes[slot] == 0)
    {
        hashes[slot].clear();
        return hashes[slot];
    }

    return xhashSlot (slot, C_hashOffset, xgetFilledSize (slot));
}

String XDSPTaldorPreset::XgetPresetName (unsigned short slot)
{
    if (! xcheckSlot (slot, "XDSPTaldorPreset", "XgetPresetName") || ! xhasBuffer (slot))
        return {};

    return xreadName (slot, C_nameOffset);
}

bool XDSPTaldorPreset::XwriteNextPresetValue (unsigned short slot, const String& target, int value)
{
    if (! xcheckSlot (slot, "XDSPTaldorPreset", "XwriteNextPresetValue") || ! xhasBuffer (slot))
        return false;

    unsigned char* buffer = xgetBuffer (slot);
    unsigned int length = filledSizes[slot];

    if (! XUtility::XaddNextTargetNumericDataToBuffer (buffer + C_headerSize, C_maxDataSize, length, target, value))
        return false;

    filledSizes[slot] = length;
    xwriteBigEndian32 (buffer + C_lengthOffset, length);
    return true;
}

bool XDSPTaldorPreset::XobtainParamIDAndDateFromBuffer (unsigned short slot, unsigned int& position,
                                                        XDSPKorvelParameterID& address, int& value)
{
    if (! xcheckSlot (slot, "XDSPTaldorPreset", "XobtainParamIDAndDateFromBuffer"))
        return false;

    if (position >= C_maxDataSize || position >= slotBufferSize)
    {
        XLogger::Xlog (XLogLevelError, "XDSPTaldorPreset->XobtainParamIDAndDateFromBuffer: BufferIndex out of range."
                                       " Max size of buffer:" + String (C_maxDataSize) + " pointer:" + String (position));
        return false;
    }

    if (! xhasBuffer (slot) || filledSizes[slot] == 0)
        return false;

    const unsigned char* target = nullptr;
    const unsigned char* data = nullptr;
    unsigned int targetLength = 0, dataLength = 0;

    if (! XUtility::XobtainNextTargetDataPairFromBuffer (xgetBuffer (slot) + C_headerSize, filledSizes[slot], position,
                                                         target, targetLength, data, dataLength)
        || targetLength == 0)
        return false;

    // The segment text is signed decimal; its low 32 bits are the value, as on the device.
    value = (int) (uint32) XDSPParameterID::xparseDecimal (XUtility::XdecodeUTF8 (data, (int) dataLength));

    const String targetText = XUtility::XdecodeUTF8 (target, (int) targetLength);
    address.XsetDevicePhysicalID (deviceID);
    address.XsetDSPDeviceType (KorvelDSPTypeTaldor);

    if (! address.XdecodeParameterFromControlString (targetText))
        XLogger::Xlog (XLogLevelError, "XDSPTaldorPreset->XobtainParamIDAndDateFromBuffer: Cannot decode target : " + targetText);

    address.XregenerateProxyKey();
    return true;
}

//==============================================================================
bool XDSPTaldorPreset::XwriteToCacheFile()
{
    // Each record is written with the length it was checked by (the filled size); a slot whose
    // header says otherwise would make the file read its data as the next header, so it is left
    // out and the device's copy is fetched again next time.
    MemoryBlock records;

    for (unsigned short slot = 0; slot < slotCount; ++slot)
    {
        if (! xhasBuffer (slot) || filledSizes[slot] == 0)
            continue;

        const unsigned char* buffer = xgetBuffer (slot);

        if (ByteOrder::bigEndianShort (buffer + C_numberOffset) != slot)
            continue;

        if (ByteOrder::bigEndianInt (buffer + C_lengthOffset) != filledSizes[slot])
        {
            XLogger::Xlog (XLogLevelError, "XDSPTaldorPreset->XwriteToCacheFile: data length in the header differs from "
                                           "the filled size, preset not cached:" + String (slot));
            continue;
        }

        records.append (buffer, xgetFilledSize (slot));
    }

    return xwriteCacheFile ("XDSPTaldorPreset", records.getData(), records.getSize());
}

bool XDSPTaldorPreset::XloadFromCacheFile()
{
    const String context ("XDSPTaldorPreset->XloadFromCacheFile");
    File file;
    auto in = xopenCacheFileForLoad ("XDSPTaldorPreset", file);

    if (in == nullptr)
        return false;

    // Records are gathered first and take their slots only when the whole file has read well,
    // so a damaged cache leaves the image as it was. A later record of the same slot replaces
    // an earlier one, which bounds what is held to one record per slot.
    std::array<MemoryBlock, C_maxNumberOfPreset> records;
    const int64 fileLength = in->getTotalLength();

    for (;;)
    {
        const int64 remaining = fileLength - in->getPosition();

        if (remaining <= 0)
            break;

        unsigned char header[C_headerSize];

        if (remaining < (int64) C_headerSize)
        {
            XLogger::Xlog (XLogLevelError, context + ": file ends inside a preset header, cache discarded:"
                                               + file.getFullPathName());
            return false;
        }

        if (! XConfigImageCacheFile::XreadExactly (*in, header, C_headerSize, context, file))
            return false;

        const unsigned int number = ByteOrder::bigEndianShort (header + C_numberOffset);
        const uint32 length = ByteOrder::bigEndianInt (header + C_lengthOffset);

        if (number >= slotCount || length > C_maxDataSize)
        {
            XLogger::Xlog (XLogLevelError, context + ": Invalid preset header, cache discarded. Preset ID:" + String (number)
                                               + " length:" + String (length) + " file:" + file.getFullPathName());
            return false;
        }

        if ((int64) length > remaining - (int64) C_headerSize)
        {
            XLogger::Xlog (XLogLevelError, "Cannot read in full data segment of size :" + String (length));
            return false;
        }

        MemoryBlock record (C_headerSize + length, false);
        std::memcpy (record.getData(), header, C_headerSize);

        if (! XConfigImageCacheFile::XreadExactly (*in, static_cast<char*> (record.getData()) + C_headerSize, length,
                                                   context, file))
            return false;

        records[number].swapWith (record);
    }

    for (unsigned short slot = 0; slot < slotCount; ++slot)
    {
        if (records[slot].getSize() == 0)
            continue;

        MemoryBlock block (slotBufferSize, false);
        block.fillWith (0xFF);
        block.copyFrom (records[slot].getData(), 0, records[slot].getSize());
        xreplaceBuffer (slot, block);
        filledSizes[slot] = (unsigned int) records[slot].getSize() - C_headerSize;
        XgenerateHash (slot);
    }

    return true;
}
