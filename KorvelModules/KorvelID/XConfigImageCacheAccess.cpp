/*
 * Holds byte images in memory and moves them to and from per-device cache files.
 * XConfigImageBuffer owns the bytes and hands cache loads and writes to XConfigImageCacheAccess,
 * which refuses device ID 0, builds the log context from the class name and leaves the file work
 * to XConfigImageCacheFile. The buffer's block and bufferSize change together, and bufferSize, not
 * the block's own size, is the length of the image.
 */
#include "KorvelID/XConfigImageCacheAccess.h"
#include "KorvelID/XConfigImageCacheFile.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

bool XConfigImageCacheAccess::XloadImage (uint64 deviceID, const String& suffix, const String& className,
                                          int64 minimumBytes, int64 maximumBytes,
                                          const SizeErrorText& sizeErrorText, MemoryBlock& block, int64& length)
{
    const String context = className + "->XloadFromCacheFile";
    // Set before the first refusal, so a caller that gets false with -1 knows that no file was
    // opened.
    length = -1;

    if (deviceID == 0)
    {
        XLogger::Xlog (XLogLevelError, context + ": Cannot load, device ID 0");
        return false;
    }

    const File file = XConfigImageCacheFile::XgetCacheFile (deviceID, suffix);

    if (! file.exists())
    {
        XLogger::Xlog (XLogLevelInfo, context + ": File Not Found" + file.getFullPathName());
        return false;
    }

    return XConfigImageCacheFile::XreadWholeCacheFile (file, block, minimumBytes, maximumBytes, context, length,
                                                       sizeErrorText);
}

bool XConfigImageCacheAccess::XwriteImage (uint64 deviceID, const String& suffix, const String& className,
                                           const String& removeErrorText, const void* bytes, size_t count)
{
    const String context = className + "->XwriteToCacheFile";

    if (deviceID == 0)
    {
        XLogger::Xlog (XLogLevelError, context + ": Cannot read, device ID 0");
        return false;
    }

    return XConfigImageCacheFile::XwriteCacheFile (XConfigImageCacheFile::XgetCacheFile (deviceID, suffix),
                                                   bytes, count, context, removeErrorText);
}

bool XConfigImageCacheAccess::XhasCacheFile (uint64 deviceID, const String& suffix)
{
    return deviceID != 0 && XConfigImageCacheFile::XgetCacheFile (deviceID, suffix).exists();
}

//==============================================================================
XConfigImageBuffer::XConfigImageBuffer (const String& name, unsigned int maximumSize)
    : className (name), maximumBytes (maximumSize)
{
}

unsigned char* XConfigImageBuffer::XcreateBuffer (unsigned int size, const String& operation)
{
    if (size > maximumBytes)
    {
        XLogger::Xlog (XLogLevelError, className + "->" + operation + ": size " + String (size)
                                           + " is above the limit of " + String (maximumBytes) + " bytes");
        return nullptr;
    }

    // At least one byte is allocated, so a request for 0 bytes still returns a pointer that is not
    // null. The block then holds 1 byte while bufferSize is 0, and that byte is not part of the
    // image.
    MemoryBlock fresh (jmax ((size_t) 1, (size_t) size), false);
    // The old bytes move into the local block and are freed on return, so pointers handed out
    // earlier must not be used after this.
    block.swapWith (fresh);
    bufferSize = size;
    return static_cast<unsigned char*> (block.getData());
}

unsigned char* XConfigImageBuffer::XgetBuffer (unsigned int& size)
{
    // The memory stays owned by this object. The pointer is null after Xclear and after the load
    // of an empty cache file, so callers look at the size first.
    size = bufferSize;
    return static_cast<unsigned char*> (block.getData());
}

void XConfigImageBuffer::Xclear()
{
    block.reset();
    bufferSize = 0;
}

void XConfigImageBuffer::XcopyFrom (const XConfigImageBuffer& other)
{
    block = other.block;
    bufferSize = other.bufferSize;
}

String XConfigImageBuffer::XgenerateHash() const
{
    // Hashing by bufferSize keeps the spare byte of a zero-byte buffer out of the result.
    return XUtility::XgenerateArrayHashCode (block.getData(), (int) bufferSize);
}

bool XConfigImageBuffer::XloadFromCacheFile (uint64 deviceID, const String& suffix)
{
    MemoryBlock cache;
    int64 length = -1;
    const String name = className;
    const unsigned int maximum = maximumBytes;

    // With a minimum of 0 an empty file is a valid image. A length can then only fail by being too
    // large, which is why the message speaks of the limit alone.
    if (! XConfigImageCacheAccess::XloadImage (deviceID, suffix, className, 0, maximumBytes,
                                               [name, maximum] (int64 found, const File& file)
                                               {
                                                   return name + "->XloadFromCacheFile: file of " + String (found)
                                                        + " bytes is above the limit of " + String (maximum)
                                                        + " bytes:" + file.getFullPathName();
                                               },
                                               cache, length))
        return false;

    block.swapWith (cache);
    // The cast loses nothing: after a successful load the length lies between 0 and maximumBytes,
    // itself an unsigned int.
    bufferSize = (unsigned int) length;
    return true;
}

bool XConfigImageBuffer::XwriteToCacheFile (uint64 deviceID, const String& suffix, const String& removeErrorText) const
{
    return XConfigImageCacheAccess::XwriteImage (deviceID, suffix, className, removeErrorText, block.getData(), bufferSize);
}

bool XConfigImageBuffer::XwriteToFile (const File& target, const String& context) const
{
    const auto* bytes = block.getData();
    const size_t count = bufferSize;

    if (XUtility::XwriteFileThroughTemp (target, [bytes, count] (FileOutputStream& out)
                                         {
                                             // An empty image may have a null data pointer, so the
                                             // write call is skipped and counts as done.
                                             return count == 0 || out.write (bytes, count);
                                         }))
        return true;

    XLogger::Xlog (XLogLevelError, context + ": error writing file:" + target.getFullPathName());
    return false;
}
