#include "KorvelID/XDSPCabrelonPreset.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

#include <cstring>

namespace
{
constexpr unsigned int C_nameSize = 32;
constexpr unsigned char C_present = 0;
} // namespace

XDSPCabrelonPreset::XDSPCabrelonPreset()
    : XDSPKorvelPreset (C_slotSize, C_maxNumberOfValue)
{
}

XDSPKorvelPreset::Ptr XDSPCabrelonPreset::XcloneImage() const
{
    Ptr copy (new XDSPCabrelonPreset());
    copy->xcopyPresetFrom (*this);
    return copy.get();
}

void XDSPCabrelonPreset::XinitializePresetHeader (uint64 id)
{
    slotCount = C_numberOfCompiledPreset;
    XDSPKorvelPreset::XinitializePresetHeader (id);
}

bool XDSPCabrelonPreset::XenablePreset (unsigned short slot, const String& name, bool noMute)
{
    if (! XDSPKorvelPreset::XenablePreset (slot, name, noMute))
        return false;

    unsigned char* buffer = xgetBuffer (slot);
    buffer[C_presenceOffset] = C_present;
    XUtility::XfillCharArrayWithString (reinterpret_cast<char*> (buffer + C_nameOffset), (int) C_nameSize, name);
    buffer[C_noMuteOffset] = noMute ? 0xFF : 0;
    return true;
}

bool XDSPCabrelonPreset::XhasPreset (unsigned short slot)
{
    return XDSPKorvelPreset::XhasPreset (slot) && xgetBuffer (slot)[C_presenceOffset] == C_present;
}

String XDSPCabrelonPreset::XgenerateHash (unsigned short slot)
{
    if (! xcheckSlot (slot, "XDSPCabrelonPreset", "XgenerateHash"))
        return {};

    if (! xhasBuffer (slot))
    {
        hashes[slot].clear();
        return hashes[slot];
    }

    return xhashSlot (slot, C_hashOffset, C_slotSize);
}

String XDSPCabrelonPreset::XgetPresetName (unsigned short slot)
{
    if (! xcheckSlot (slot, "XDSPCabrelonPreset", "XgetPresetName") || ! xhasBuffer (slot)
        || xgetBuffer (slot)[C_presenceOffset] == 0xFF)
        return {};

    return xreadName (slot, C_nameOffset);
}

bool XDSPCabrelonPreset::XwriteNextPresetValue (unsigned short slot, int value)
{
    if (slot >= slotCount || ! xhasBuffer (slot) || filledSizes[slot] >= C_maxNumberOfValue)
        return false;

    const unsigned int index = filledSizes[slot];
    unsigned char* buffer = xgetBuffer (slot);
    buffer[C_enableOffset + index] = 0;

    XUtility::XwriteBigEndian (buffer + C_valueOffset + 4 * index, (uint32) value, 4);

    ++filledSizes[slot];
    return true;
}

bool XDSPCabrelonPreset::XwriteNextDisabledPresetValue (unsigned short slot)
{
    if (slot >= slotCount || filledSizes[slot] >= C_maxNumberOfValue)
        return false;

    ++filledSizes[slot];
    return true;
}

bool XDSPCabrelonPreset::XgetPresetDataValue (unsigned short slot, unsigned int index, int& value)
{
    if (! xcheckSlot (slot, "XDSPCabrelonPreset", "XgetPresetDataValue"))
        return false;

    if (index >= C_maxNumberOfValue)
    {
        XLogger::Xlog (XLogLevelError, "XDSPCabrelonPreset->XgetPresetDataValue: Invalid data index:" + String (index));
        return false;
    }

    if (! XhasPreset (slot))
        return false;

    const unsigned char* buffer = xgetBuffer (slot);

    if (buffer[C_enableOffset + index] != 0)
        return false;

    value = (int) ByteOrder::bigEndianInt (buffer + C_valueOffset + 4 * index);
    return true;
}

//==============================================================================
bool XDSPCabrelonPreset::XwriteToCacheFile()
{
    MemoryBlock records ((size_t) slotCount * slotBufferSize, false);
    records.fillWith (0xFF);

    for (unsigned short slot = 0; slot < slotCount; ++slot)
        if (xhasBuffer (slot))
            records.copyFrom (xgetBuffer (slot), (int) (slot * slotBufferSize), slotBufferSize);

    return xwriteCacheFile ("XDSPCabrelonPreset", records.getData(), records.getSize());
}

bool XDSPCabrelonPreset::XloadFromCacheFile()
{
    // A record for every slot in use; a longer file, written by an image with more slots in
    // use, gives its first records.
    MemoryBlock file;

    if (! xreadCacheFile ("XDSPCabrelonPreset", (int64) slotCount * slotBufferSize,
                          (int64) C_maxNumberOfPreset * slotBufferSize, file))
        return false;

    for (unsigned short slot = 0; slot < slotCount; ++slot)
    {
        const auto* record = static_cast<const unsigned char*> (file.getData()) + (size_t) slot * slotBufferSize;

        if (record[C_presenceOffset] == C_present)
        {
            MemoryBlock block (record, slotBufferSize);
            xreplaceBuffer (slot, block);
        }
        else
        {
            buffers[slot].reset();
            filledSizes[slot] = 0;
        }
    }

    return true;
}
