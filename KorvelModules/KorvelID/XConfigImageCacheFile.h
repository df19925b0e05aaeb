#pragma once

#include "KorvelJuceCoreHeader.h"
#include <functional>

// The per-device cache files of the compiled configuration images: raw image bytes, no header,
// in the data folder under the device ID in decimal and the image's suffix ("_Netlist.dat",
// "_Preset.dat", ...). They are written in place: an old file is deleted first and the new one
// created under the final name. Every operation logs its failures at error level, each line
// beginning with the caller's `context` (class and operation, e.g.
// "XDSPKorvelNetlist->XwriteToCacheFile").
//
// A cache that cannot be read is a failure, never an empty success: a proxy that took an empty
// image for its device's copy would compare the wrong hash and push or skip the wrong data.
struct XConfigImageCacheFile
{
    // data folder / "<deviceID><suffix>".
    static File XgetCacheFile (uint64 deviceID, const String& suffix);

    // Deletes an existing file (when that fails: logs `removeErrorText` followed directly by the
    // file name, false), then writes `count` bytes through XUtility::XwriteFileThroughTemp. A file
    // that cannot be created or whose bytes do not all reach the disk is a failure that leaves
    // no file, so a later load finds no cache rather than a cut one.
    static bool XwriteCacheFile (const File& file, const void* bytes, size_t count,
                                 const String& context, const String& removeErrorText);

    // Opens an existing cache file for reading. Null, with a log line, when it cannot be opened.
    static std::unique_ptr<FileInputStream> XopenCacheFile (const File& file, const String& context);

    // Reads exactly `count` bytes into `destination`; false, with a log line, on a short read.
    static bool XreadExactly (InputStream& in, void* destination, size_t count, const String& context,
                              const File& file);

    // Text logged for a file whose length lies outside the bounds, given that length and the file.
    using SizeErrorText = std::function<String (int64 length, const File& file)>;

    // Reads the whole file into `block` (replacing its contents) when its length lies within
    // [minimumBytes, maximumBytes]. `length` receives the file's length once it is open (-1
    // before). Refuses, with a log line, a file that cannot be opened, whose length is out of
    // range (`sizeErrorText`, or a plain line when none is given) or that reads short; `block`
    // is then left as it was.
    static bool XreadWholeCacheFile (const File& file, MemoryBlock& block, int64 minimumBytes, int64 maximumBytes,
                                     const String& context, int64& length, const SizeErrorText& sizeErrorText = {});
};
