/*
 * Keeps the presets of a Taldor processor as byte images, one buffer per slot, and moves them to
 * and from a cache file. XenablePreset lays out a slot's header, XwriteNextPresetValue then
 * appends target segments behind it, and XobtainParamIDAndDateFromBuffer reads them back one at a
 * time. These steps share filledSizes, which counts the data bytes without the header and must
 * agree with the length field in the header. Initialisation has to come first, because it sets the
 * slot count that the cache methods loop over.
 */
#include "KorvelID/XDSPTaldorPreset.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

#include <cstring>

namespace
{
// The name fills header bytes 7 to 38, so a larger size would run into the hash at 39.
constexpr unsigned int C_nameSize = 32;
} // namespace

XDSPTaldorPreset::XDSPTaldorPreset()
    : XDSPKorvelPreset (C_headerSize + C_maxDataSize, C_maxDataSize)
{
}

XDSPKorvelPreset::Ptr XDSPTaldorPreset::XcloneImage() const
{
    // The returned base pointer takes its own reference before the local one lets go, so the new
    // image is not deleted on return.
    Ptr copy (new XDSPTaldorPreset());
    copy->xcopyPresetFrom (*this);
    return copy.get();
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

    // Reached only when the base class has accepted the slot. The length field starts at 0 and is
    // rewritten by each successful XwriteNextPresetValue.
    unsigned char* buffer = xgetBuffer (slot);
    XUtility::XwriteBigEndian (buffer + C_numberOffset, slot, 2);
    XUtility::XwriteBigEndian (buffer + C_lengthOffset, 0, 4);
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
    // Header included: 100 data bytes give 180. This is the length that is hashed and cached.
    return filledSizes[slot] + C_headerSize;
}

String XDSPTaldorPreset::XgenerateHash (unsigned short slot)
{
    if (! xcheckSlot (slot, "XDSPTaldorPreset", "XgenerateHash"))
        return {};

    // A slot without data also loses any hash kept from earlier contents.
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
    // The append works on a copy of the length, so a refused segment leaves both filledSizes and
    // the header field as they were.
    unsigned int length = filledSizes[slot];

    if (! XUtility::XaddNextTargetNumericDataToBuffer (buffer + C_headerSize, C_maxDataSize, length, target, value))
        return false;

    filledSizes[slot] = length;
    XUtility::XwriteBigEndian (buffer + C_lengthOffset, length, 4);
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

    // Only the filled bytes are offered for parsing, not the rest of the data area. An empty
    // target ends the reading just as the end of the data does.
    if (! XUtility::XobtainNextTargetDataPairFromBuffer (xgetBuffer (slot) + C_headerSize, filledSizes[slot], position,
                                                         target, targetLength, data, dataLength)
        || targetLength == 0)
        return false;

    // The segment text is signed decimal; its low 32 bits are the value, as on the device.
    value = (int) (uint32) XDSPParameterID::xparseDecimal (XUtility::XdecodeUTF8 (data, (int) dataLength));

    const String targetText = XUtility::XdecodeUTF8 (target, (int) targetLength);
    address.XsetDevicePhysicalID (deviceID);
    address.XsetDSPDeviceType (KorvelDSPTypeTaldor);

    // A target that cannot be decoded is logged but the method still returns true, so a caller's
    // loop carries on with the next segment.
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

        // A buffer carrying another slot's number is left out without a log line; the loader would
        // file it under that other number.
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

    // No file this image writes is longer than every slot full.
    MemoryBlock file;

    // The cast makes the product 64-bit: 2048 slots of 1048656 bytes would already exceed a signed
    // 32-bit integer.
    if (! xreadCacheFile ("XDSPTaldorPreset", 0, (int64) slotCount * slotBufferSize, file))
        return false;

    // Records are found first and take their slots only when the whole file has read well, so a
    // damaged cache leaves the image as it was. A later record of the same slot replaces an
    // earlier one.
    const auto* bytes = static_cast<const unsigned char*> (file.getData());
    const size_t fileLength = file.getSize();
    // Pointers into file, null for a slot without a record; file has to stay alive and unchanged
    // until the copies below are made.
    std::array<const unsigned char*, C_maxNumberOfPreset> records {};
    std::array<uint32, C_maxNumberOfPreset> lengths {};
    size_t position = 0;

    while (position < fileLength)
    {
        if (fileLength - position < C_headerSize)
        {
            XLogger::Xlog (XLogLevelError, context + ": file ends inside a preset header, cache discarded");
            return false;
        }

        const unsigned char* header = bytes + position;
        const unsigned int number = ByteOrder::bigEndianShort (header + C_numberOffset);
        const uint32 length = ByteOrder::bigEndianInt (header + C_lengthOffset);

        // The number is checked before it serves as an index into records and lengths.
        if (number >= slotCount || length > C_maxDataSize)
        {
            XLogger::Xlog (XLogLevelError, context + ": Invalid preset header, cache discarded. Preset ID:" + String (number)
                                               + " length:" + String (length));
            return false;
        }

        // At least 80 bytes remain here, so the subtraction cannot wrap. With 120 bytes left, a
        // header claiming 50 is refused, since only 40 can follow it.
        if (length > fileLength - position - C_headerSize)
        {
            XLogger::Xlog (XLogLevelError, "Cannot read in full data segment of size :" + String (length));
            return false;
        }

        records[number] = header;
        lengths[number] = length;
        position += C_headerSize + length;
    }

    for (unsigned short slot = 0; slot < slotCount; ++slot)
    {
        if (records[slot] == nullptr)
            continue;

        // The slot gets a full-size buffer with 0xFF behind the record, which leaves room for
        // further segments.
        MemoryBlock block (slotBufferSize, false);
        block.fillWith (0xFF);
        block.copyFrom (records[slot], 0, C_headerSize + lengths[slot]);
        xreplaceBuffer (slot, block);
        // The filled size must be set before XgenerateHash, which clears the hash when it finds 0
        // and otherwise hashes that many bytes plus the header.
        filledSizes[slot] = lengths[slot];
        XgenerateHash (slot);
    }

    return true;
}
