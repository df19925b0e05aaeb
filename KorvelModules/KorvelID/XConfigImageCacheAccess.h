#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XConfigImageCacheFile.h"

// What the cache load and write of every compiled image share: the refusal of an image without
// a device ID and of a missing file, each with the image's own log line, and then the bounded
// read or the in-place write of XConfigImageCacheFile. `className` starts every line
// ("XDSPKorvelSchematic" logs "XDSPKorvelSchematic->XloadFromCacheFile: Cannot load, device ID 0").
struct XConfigImageCacheAccess
{
    // Text logged for a cache file whose length the image cannot take, given that length and
    // the file.
    using SizeErrorText = XConfigImageCacheFile::SizeErrorText;

    // Reads the cache file "<deviceID><suffix>" whole into `block` when its length lies within
    // [minimumBytes, maximumBytes]. `length` receives the file's length once it is open (-1
    // before). Every failure is logged and leaves `block` as it was: device ID 0, a missing file,
    // a file that cannot be opened, a length out of range (`sizeErrorText`) or a short read. A
    // missing file is what every device met for the first time has, so it is logged as
    // information; the others are errors.
    static bool XloadImage (uint64 deviceID, const String& suffix, const String& className,
                            int64 minimumBytes, int64 maximumBytes, const SizeErrorText& sizeErrorText,
                            MemoryBlock& block, int64& length);

    // Replaces the cache file "<deviceID><suffix>" with `count` bytes. Device ID 0 is refused
    // (no file is touched); a failed removal of the old file logs `removeErrorText` followed by
    // the file name; a file that cannot be created or written is a failure and is not left
    // half-written.
    static bool XwriteImage (uint64 deviceID, const String& suffix, const String& className,
                             const String& removeErrorText, const void* bytes, size_t count);

    // True when the device has a cache file "<deviceID><suffix>" (device ID 0 has none).
    static bool XhasCacheFile (uint64 deviceID, const String& suffix);
};

//==============================================================================
// A byte image whose size its filler gives (a file's length, or a size a device reports),
// bounded by `maximumSize`, with its hash and its per-device cache file. The schematic and the
// panel configuration images each hold their texts in one.
class XConfigImageBuffer
{
public:
    // `className` starts the log lines.
    XConfigImageBuffer (const String& className, unsigned int maximumSize);

    // A new buffer of `size` bytes (content undefined) for the caller to fill. A size above the
    // bound is refused: null, with a line naming `operation`, and the old buffer stays. A
    // buffer for no bytes is still a buffer (not null).
    unsigned char* XcreateBuffer (unsigned int size, const String& operation);
    unsigned char* XgetBuffer (unsigned int& size);
    unsigned int XgetSize() const           { return bufferSize; }
    void Xclear();
    // The bytes of `other` copied into a buffer of this one.
    void XcopyFrom (const XConfigImageBuffer& other);

    // MD5 of the buffer's bytes, 32 lower-case hexadecimal digits.
    String XgenerateHash() const;

    // The cache file holds exactly the buffer's bytes. A load replaces the buffer only when the
    // whole file was read and is within the bound.
    bool XloadFromCacheFile (uint64 deviceID, const String& suffix);
    bool XwriteToCacheFile (uint64 deviceID, const String& suffix, const String& removeErrorText) const;

    // The buffer's bytes, replacing what `target` held (written beside it first, then moved
    // over it). `context` starts the line logged on failure.
    bool XwriteToFile (const File& target, const String& context) const;

private:
    const String className;
    const unsigned int maximumBytes;
    MemoryBlock block;
    unsigned int bufferSize = 0;

    JUCE_DECLARE_NON_COPYABLE (XConfigImageBuffer)
};
