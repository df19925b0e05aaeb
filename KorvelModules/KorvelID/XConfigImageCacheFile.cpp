/*
 * Finds, writes and reads the raw cache file of one device and image. A whole-file read opens the
 * file, checks its length against the caller's bounds, reads into a local block and only then
 * swaps it into the caller's; a write removes the old file and sends the new bytes through a
 * temporary file. Nothing is kept between calls, so the caller supplies the file and the log
 * context each time.
 */
#include "KorvelID/XConfigImageCacheFile.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"

File XConfigImageCacheFile::XgetCacheFile (uint64 deviceID, const String& suffix)
{
    const String folder = XSystemSetting::XgetInstance()->systemDataFolder.XgetCopy();
    // Device ID 4660 with the suffix "_Preset.dat" gives "<folder>/4660_Preset.dat".
    return File (folder + "/" + String (deviceID) + suffix);
}

bool XConfigImageCacheFile::XwriteCacheFile (const File& file, const void* bytes, size_t count,
                                             const String& context, const String& removeErrorText)
{
    if (file.exists() && ! file.deleteFile())
    {
        XLogger::Xlog (XLogLevelError, removeErrorText + file.getFullPathName());
        return false;
    }

    // This follows the deletion, so a call refused here leaves no cache at all rather than the old
    // bytes. Null with a count of 0 is accepted and writes an empty file.
    if (count > 0 && bytes == nullptr)
    {
        XLogger::Xlog (XLogLevelError, context + ": no image bytes to write to " + file.getFullPathName());
        return false;
    }

    // The new cache reaches its name whole or not at all: a load never finds it cut short.
    bool opened = false;
    const bool written = XUtility::XwriteFileThroughTemp (file, [&] (FileOutputStream& out)
    {
        // The callback runs only once there is a stream to write to, so the flag tells a file that
        // could not be created from one that failed while being written.
        opened = true;
        return count == 0 || out.write (bytes, count);
    });

    if (! opened)
        XLogger::Xlog (XLogLevelError, context + ": Cannot create file:" + file.getFullPathName());
    else if (! written)
        XLogger::Xlog (XLogLevelError, context + ": error writing file:" + file.getFullPathName());

    return written;
}

std::unique_ptr<FileInputStream> XConfigImageCacheFile::XopenCacheFile (const File& file, const String& context)
{
    auto in = std::make_unique<FileInputStream> (file);

    if (! in->openedOk())
    {
        XLogger::Xlog (XLogLevelError, context + ": Cannot open file:" + file.getFullPathName());
        return nullptr;
    }

    return in;
}

bool XConfigImageCacheFile::XreadExactly (InputStream& in, void* destination, size_t count,
                                          const String& context, const File& file)
{
    auto* bytes = static_cast<char*> (destination);
    size_t done = 0;

    // InputStream::read takes an int count; large images are read in pieces.
    while (done < count)
    {
        // A count of 2.5 GiB is asked for as 1 GiB, 1 GiB and 0.5 GiB. A read may also return less
        // than wanted; the loop then goes on from where it stopped.
        const int wanted = (int) jmin ((size_t) (1 << 30), count - done);
        const int got = in.read (bytes + done, wanted);

        if (got <= 0)
        {
            XLogger::Xlog (XLogLevelError, context + ": file read short, " + String ((int64) done) + " of "
                                               + String ((int64) count) + " bytes:" + file.getFullPathName());
            return false;
        }

        done += (size_t) got;
    }

    return true;
}

bool XConfigImageCacheFile::XreadWholeCacheFile (const File& file, MemoryBlock& block, int64 minimumBytes,
                                                 int64 maximumBytes, const String& context, int64& length,
                                                 const SizeErrorText& sizeErrorText)
{
    length = -1;
    auto in = XopenCacheFile (file, context);

    if (in == nullptr)
        return false;

    length = in->getTotalLength();

    if (length < minimumBytes || length > maximumBytes)
    {
        XLogger::Xlog (XLogLevelError, sizeErrorText != nullptr
                                           ? sizeErrorText (length, file)
                                           : context + ": cache file of " + String (length) + " bytes is outside "
                                                 + String (minimumBytes) + " to " + String (maximumBytes) + ":"
                                                 + file.getFullPathName());
        return false;
    }

    // The cast to size_t relies on the check above, and so on callers passing a minimumBytes that
    // is not negative.
    MemoryBlock read ((size_t) length, false);

    if (! XreadExactly (*in, read.getData(), (size_t) length, context, file))
        return false;

    block.swapWith (read);
    return true;
}
