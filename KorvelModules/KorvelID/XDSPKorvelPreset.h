#pragma once

#include "KorvelJuceCoreHeader.h"

#include <array>

// The compiled presets of one DSP processor: one slot per project preset number, each slot one
// buffer in the processor family's byte format, and a hash text per slot (MD5, 32 lower-case hex
// digits). The device compile fills a fresh image; each DSP device proxy keeps one as the cache
// of what its device holds, in the cache file "<device ID>_Preset.dat" of the data folder.
//
// Slot numbers, sizes and file contents may come from a device or a file: a slot number not below
// the slot count is refused with an error line, a filled size is checked before it is stored, and
// nothing is read or written past a slot buffer. Every slot buffer of an image has the image's
// slot buffer size, however it was made; a new buffer is filled with 0xFF.
//
// Used by one thread at a time (the compile, or the proxy's own work); takes no lock.
class XDSPKorvelPreset : public ReferenceCountedObject
{
public:
    using Ptr = ReferenceCountedObjectPtr<XDSPKorvelPreset>;

    static constexpr unsigned int C_maxNumberOfPreset = 200;
    static const String C_cacheFileSuffix;  // "_Preset.dat"

    ~XDSPKorvelPreset() override = default;

    //==============================================================================
    void XsetDeviceID (uint64 id)                             { deviceID = id; }
    uint64 XgetDeviceID() const                               { return deviceID; }

    // The family's slot count and buffer size, the device ID, and every slot in use emptied:
    // hash empty, an existing buffer refilled with 0xFF, filled size 0. No buffer is freed.
    virtual void XinitializePresetHeader (uint64 id);
    unsigned int XgetMaxNumberOfSystemPreset() const          { return slotCount; }

    // Gives the slot a buffer (an existing one keeps its bytes), empties its hash and filled
    // size, and writes the family's header.
    virtual bool XenablePreset (unsigned short slot, const String& name, bool noMute);
    // The slot has a buffer; each family adds its own rule.
    virtual bool XhasPreset (unsigned short slot);
    virtual String XgenerateHash (unsigned short slot) = 0;
    virtual String XgetPresetName (unsigned short slot) = 0;
    virtual bool XloadFromCacheFile() = 0;
    virtual bool XwriteToCacheFile() = 0;
    // A whole copy of the image, of the same family, for a reader on another thread: the copy
    // shares nothing with this one.
    virtual Ptr XcloneImage() const = 0;
    // The families override the form that fits their format; the others refuse.
    virtual bool XwriteNextPresetValue (unsigned short slot, int value);
    virtual bool XwriteNextPresetValue (unsigned short slot, const String& target, int value);
    virtual bool XwriteNextDisabledPresetValue (unsigned short slot);

    void XclearPreset (unsigned short slot);
    void XclearAllPreset();

    // After a device's copy was read into the slot: its filled size as the device reported it.
    // A size below 0 or above the family's maximum is refused (error line, false) and the slot
    // keeps the size it had, so the hash and the cache file only ever cover a checked size.
    bool XupdatePresetDataSize (unsigned short slot, int size);

    // The slot buffer and the length of its filled part; null (length 0) without a buffer.
    const unsigned char* XgetFilledPresetBuffer (unsigned short slot, unsigned int& length);
    // The slot buffer and the slot buffer size, creating the buffer (0xFF, filled size 0) when
    // the slot has none; null (length 0) for a bad slot.
    unsigned char* XgetEntirePresetBuffer (unsigned short slot, unsigned int& length);

    void XgenerateAllHash();
    String XgetHash (unsigned short slot) const;
    StringArray XgetAllHash() const;

    unsigned int XgetPresetBufferSize() const                 { return slotBufferSize; }
    // The largest filled size XupdatePresetDataSize accepts.
    unsigned int XgetMaxFilledSize() const                    { return maxFilledSize; }

protected:
    XDSPKorvelPreset (unsigned int bufferSize, unsigned int maximumFilledSize);

    // The bytes of the slot that are sent and hashed.
    virtual unsigned int xgetFilledSize (unsigned short slot) = 0;

    // False, with "<className>-><operation>: Invalid preset ID:<slot>", for a bad slot.
    bool xcheckSlot (unsigned short slot, const char* className, const char* operation) const;
    bool xhasBuffer (unsigned short slot) const               { return buffers[slot].getSize() > 0; }
    unsigned char* xgetBuffer (unsigned short slot)           { return static_cast<unsigned char*> (buffers[slot].getData()); }
    void xcreateBuffer (unsigned short slot);
    // Takes over every slot, hash and size of `other` (same family), the buffers copied.
    void xcopyPresetFrom (const XDSPKorvelPreset& other);
    // Makes the block the slot's buffer; the slot's old buffer is freed.
    void xreplaceBuffer (unsigned short slot, MemoryBlock& block);

    // Sets the 32-byte hash field at `hashOffset` to 0xFF, takes the digest of the first
    // `coveredBytes` bytes of the slot, stores it and writes it into the field.
    String xhashSlot (unsigned short slot, unsigned int hashOffset, unsigned int coveredBytes);
    // The 32-byte name field at `offset`, up to its first 0x00 or 0xFF byte.
    String xreadName (unsigned short slot, unsigned int offset);

    // Reads the whole cache file into `block` when its length lies within the bounds; device ID 0,
    // a missing or unreadable file, a length out of bounds and a short read are failures with
    // their log lines. `className` begins each line.
    bool xreadCacheFile (const String& className, int64 minimumBytes, int64 maximumBytes, MemoryBlock& block) const;
    // Replaces the cache file with these bytes; device ID 0 and every failed step are failures.
    bool xwriteCacheFile (const String& className, const void* bytes, size_t count) const;

    uint64 deviceID = 0;
    std::array<String, C_maxNumberOfPreset> hashes;
    std::array<MemoryBlock, C_maxNumberOfPreset> buffers;  // empty: no buffer
    std::array<unsigned int, C_maxNumberOfPreset> filledSizes {};
    unsigned int slotCount = C_maxNumberOfPreset;
    unsigned int slotBufferSize;
    unsigned int maxFilledSize;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDSPKorvelPreset)
};
