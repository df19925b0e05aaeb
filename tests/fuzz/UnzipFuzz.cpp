#include "KorvelJuceHeader.h"
#include "KorvelUtility/XUtility.h"
#include "FuzzCheck.h"
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

// The unzip functions on arbitrary bytes, from memory and from a file: they return true or false,
// never read outside the input, never allocate what the archive cannot hold, and never write
// outside the folder they are given. Everything is written inside a private temporary folder.
namespace
{
    const File& xworkFolder()
    {
        static const File folder = File::getSpecialLocation (File::tempDirectory)
                                       .getChildFile ("palvet-unzip-fuzz-" + String ((int) ::getpid()));
        return folder;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const int64 bound = jmin (XUtility::C_maxUnzippedEntryBytes, (int64) size * XUtility::C_maxDeflateRatio);

    MemoryBlock block;
    if (XUtility::XunzipMemoryToMemory (data, size, block))
        xcheck ((int64) block.getSize() <= bound);
    xcheck ((int64) block.getSize() <= bound);

    MemoryBlock named;
    XUtility::XunzipIndividualFileMemoryToMemory (data, size, "a.txt", named);
    xcheck ((int64) named.getSize() <= bound);
    XUtility::XisZipData (data, size);

    const File root = xworkFolder();
    root.deleteRecursively();
    const File inside = root.getChildFile ("out");
    const File archive = root.getChildFile ("input.zip");
    xcheck (inside.createDirectory().wasOk());
    xcheck (archive.replaceWithData (data, size));

    XUtility::XunzipBinaryData (data, size, inside);
    XUtility::XgetZipFileNames (archive);
    XUtility::XunzipIndividualFileWithinZipFile (archive, "a.txt", inside);
    XUtility::XunzipFile (archive, inside);

    // Nothing but the archive and the target folder may appear beside them.
    for (const auto& child : root.findChildFiles (File::findFilesAndDirectories, false))
        xcheck (child == inside || child == archive);
    root.deleteRecursively();
    return 0;
}
