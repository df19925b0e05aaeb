/*
 * Holds a device's presets as numbered slots, each with a fixed-size byte buffer, a hash and a
 * filled size. Buffers are made on demand, by enabling a slot or by asking for its entire buffer,
 * and start out as 0xFF bytes. Whoever fills a buffer then reports the filled size and has the
 * hash generated; neither follows the bytes by itself. The hash is kept twice, in the slot's list
 * entry and inside the buffer. Images are read from and written to a cache file chosen by device
 * ID and a common suffix.
 */
#include "KorvelID/XDSPKorvelPreset.h"
#include "KorvelID/XConfigImageCacheAccess.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

#include <cstring>

const String XDSPKorvelPreset::C_cacheFileSuffix ("_Preset.dat");

namespace
{
constexpr unsigned int C_hashFieldSize = 32;
constexpr unsigned int C_nameFieldSize = 32;
} // namespace

XDSPKorvelPreset::XDSPKorvelPreset (unsigned int bufferSize, unsigned int maximumFilledSize)
    : slotBufferSize (bufferSize), maxFilledSize (maximumFilledSize)
{
}

bool XDSPKorvelPreset::xcheckSlot (unsigned short slot, const char* className, const char* operation) const
{
    // Slots count from 0, so with a slot count of 4 the last valid one is 3. Refusals are logged
    // under the class and operation the caller names.
    if (slot < slotCount)
        return true;

    XLogger::Xlog (XLogLevelError, String (className) + "->" + operation + ": Invalid preset ID:" + String (slot));
    return false;
}

void XDSPKorvelPreset::xcopyPresetFrom (const XDSPKorvelPreset& other)
{
    // The sizes are not copied, so both objects must have been constructed with the same ones;
    // jassert checks this in debug builds only.
    jassert (slotBufferSize == other.slotBufferSize && maxFilledSize == other.maxFilledSize);
    deviceID = other.deviceID;
    hashes = other.hashes;
    buffers = other.buffers;
    filledSizes = other.filledSizes;
    slotCount = other.slotCount;
}

void XDSPKorvelPreset::xcreateBuffer (unsigned short slot)
{
    buffers[slot].setSize (slotBufferSize, false);
    // Newly allocated bytes have no defined value. The fill gives unused space a fixed content, so
    // that hashes over equal presets agree.
    buffers[slot].fillWith (0xFF);
}

void XDSPKorvelPreset::xreplaceBuffer (unsigned short slot, MemoryBlock& block)
{
    jassert (block.getSize() == slotBufferSize);
    // The storage changes hands without a copy; the slot's former bytes land in the caller's block
    // and are freed by the reset, which leaves that block empty. Hash and filled size still
    // describe the old bytes until the caller renews them.
    buffers[slot].swapWith (block);
    block.reset();
}

//==============================================================================
void XDSPKorvelPreset::XinitializePresetHeader (uint64 id)
{
    deviceID = id;

    // Existing buffers are refilled, not freed, and slots without one stay without. The smaller of
    // the two bounds keeps the index inside the arrays.
    for (unsigned short slot = 0; slot < jmin (slotCount, C_maxNumberOfPreset); ++slot)
    {
        hashes[slot].clear();

        if (xhasBuffer (slot))
            buffers[slot].fillWith (0xFF);

        filledSizes[slot] = 0;
    }
}

bool XDSPKorvelPreset::XenablePreset (unsigned short slot, const String&, bool)
{
    if (! xcheckSlot (slot, "XDSPKorvelPreset", "XenablePreset"))
        return false;

    // An existing buffer keeps its bytes: enabling a slot again resets just the listed hash and
    // the filled size.
    if (! xhasBuffer (slot))
        xcreateBuffer (slot);

    hashes[slot].clear();
    filledSizes[slot] = 0;
    return true;
}

bool XDSPKorvelPreset::XhasPreset (unsigned short slot)
{
    return xcheckSlot (slot, "XDSPKorvelPreset", "XhasPreset") && xhasBuffer (slot);
}

bool XDSPKorvelPreset::XwriteNextPresetValue (unsigned short, int)
{
    XLogger::Xlog (XLogLevelError, "XDSPKorvelPreset::XwriteNextPresetValue: Program error, should not be called");
    return false;
}

bool XDSPKorvelPreset::XwriteNextPresetValue (unsigned short, const String&, int)
{
    XLogger::Xlog (XLogLevelError, "XDSPKorvelPreset::XwriteNextPresetValue: Program error, should not be called");
    return false;
}

bool XDSPKorvelPreset::XwriteNextDisabledPresetValue (unsigned short)
{
    XLogger::Xlog (XLogLevelError, "XDSPKorvelPreset::XwriteNextDisabledPresetValue: Program error, should not be called");
    return false;
}

void XDSPKorvelPreset::XclearPreset (unsigned short slot)
{
    if (! xcheckSlot (slot, "XDSPKorvelPreset", "XclearPreset"))
        return;

    // Frees the memory, unlike XenablePreset and XinitializePresetHeader, so pointers handed out
    // earlier for this slot become invalid.
    buffers[slot].reset();
    hashes[slot].clear();
    filledSizes[slot] = 0;
}

void XDSPKorvelPreset::XclearAllPreset()
{
    // Every slot, also those above a reduced slot count, so that no buffer outlives the clear.
    for (unsigned short slot = 0; slot < C_maxNumberOfPreset; ++slot)
    {
        buffers[slot].reset();
        hashes[slot].clear();
        filledSizes[slot] = 0;
    }
}

bool XDSPKorvelPreset::XupdatePresetDataSize (unsigned short slot, int size)
{
    if (! xcheckSlot (slot, "XDSPKorvelPreset", "XupdatePresetDataSize"))
        return false;

    // The sign is tested before the cast, since -1 would turn into 4294967295. A size equal to
    // maxFilledSize is accepted; after a refusal the previous size stays.
    if (size < 0 || (unsigned int) size > maxFilledSize)
    {
        XLogger::Xlog (XLogLevelError, "XDSPKorvelPreset->XupdatePresetDataSize: Invalid data size:" + String (size)
                                           + " preset ID:" + String (slot));
        return false;
    }

    filledSizes[slot] = (unsigned int) size;
    return true;
}

const unsigned char* XDSPKorvelPreset::XgetFilledPresetBuffer (unsigned short slot, unsigned int& length)
{
    // Set before the checks, so that a refusal gives nullptr together with a length of 0.
    length = 0;

    if (! xcheckSlot (slot, "XDSPKorvelPreset", "XgetFilledPresetBuffer"))
        return nullptr;

    if (! xhasBuffer (slot))
    {
        XLogger::Xlog (XLogLevelError, "XDSPKorvelPreset->XgetFilledPresetBuffer: Null buffer detected");
        return nullptr;
    }

    length = xgetFilledSize (slot);
    return xgetBuffer (slot);
}

unsigned char* XDSPKorvelPreset::XgetEntirePresetBuffer (unsigned short slot, unsigned int& length)
{
    length = 0;

    if (! xcheckSlot (slot, "XDSPKorvelPreset", "XgetEntirePresetBuffer"))
        return nullptr;

    // Where XgetFilledPresetBuffer refuses a slot without a buffer, this one creates it, so merely
    // asking brings the preset into being.
    if (! xhasBuffer (slot))
    {
        xcreateBuffer (slot);
        filledSizes[slot] = 0;
    }

    // The length is the whole capacity, whatever has been filled. After writing through the
    // pointer, the caller has to report the amount with XupdatePresetDataSize and renew the hash.
    length = slotBufferSize;
    return xgetBuffer (slot);
}

void XDSPKorvelPreset::XgenerateAllHash()
{
    for (unsigned short slot = 0; slot < slotCount; ++slot)
        XgenerateHash (slot);
}

String XDSPKorvelPreset::XgetHash (unsigned short slot) const
{
    if (! xcheckSlot (slot, "XDSPKorvelPreset", "XgetHash"))
        return {};

    // The hash as last generated; bytes changed since then are not reflected.
    return hashes[slot];
}

StringArray XDSPKorvelPreset::XgetAllHash() const
{
    StringArray all;

    // Slots without a hash add an empty text, so the position in the list stays equal to the slot
    // number.
    for (unsigned short slot = 0; slot < slotCount; ++slot)
        all.add (hashes[slot]);

    return all;
}

//==============================================================================
String XDSPKorvelPreset::xhashSlot (unsigned short slot, unsigned int hashOffset, unsigned int coveredBytes)
{
    // The slot must be valid and have a buffer before this is called. With a buffer of 1000 bytes,
    // the hash field can start at 968 at the latest.
    jassert (hashOffset + C_hashFieldSize <= slotBufferSize && coveredBytes <= slotBufferSize);

    unsigned char* buffer = xgetBuffer (slot);
    // The field is blanked before hashing because it may lie inside the covered bytes. Otherwise
    // the previous hash would enter the new one, and hashing unchanged data twice would give two
    // results.
    std::memset (buffer + hashOffset, 0xFF, C_hashFieldSize);

    hashes[slot] = XUtility::XgenerateArrayHashCode (buffer, (int) coveredBytes);
    XUtility::XfillCharArrayWithString (reinterpret_cast<char*> (buffer + hashOffset), (int) C_hashFieldSize, hashes[slot]);
    return hashes[slot];
}

String XDSPKorvelPreset::xreadName (unsigned short slot, unsigned int offset)
{
    return XUtility::XcreateStringFromCharArray (reinterpret_cast<const char*> (xgetBuffer (slot) + offset),
                                                 (int) C_nameFieldSize);
}

bool XDSPKorvelPreset::xreadCacheFile (const String& className, int64 minimumBytes, int64 maximumBytes,
                                       MemoryBlock& block) const
{
    // XloadImage wants a place for the length; it is not passed on, and callers have the block.
    int64 length = -1;
    return XConfigImageCacheAccess::XloadImage (
        deviceID, C_cacheFileSuffix, className, minimumBytes, maximumBytes,
        [&className, minimumBytes, maximumBytes] (int64 size, const File& file)
        {
            return className + "->XloadFromCacheFile: file of " + String (size) + " bytes is not between "
                   + String (minimumBytes) + " and " + String (maximumBytes) + " bytes, cache discarded:"
                   + file.getFullPathName();
        },
        block, length);
}

bool XDSPKorvelPreset::xwriteCacheFile (const String& className, const void* bytes, size_t count) const
{
    // Uses the same device ID and suffix as xreadCacheFile, so what is written here is what the
    // next load looks for. The text is the start of the message for an old file that cannot be
    // removed.
    return XConfigImageCacheAccess::XwriteImage (deviceID, C_cacheFileSuffix, className,
                                                 className + "->XwriteToCacheFile: error removing old preset File:",
                                                 bytes, count);
}
