#include "KorvelJuceCoreHeader.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XCheckedFileOutputStream.h"
#include "KorvelUtility/XNumberParser.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>
#include <vector>

const String XUtility::C_signatureHashName ("FILE_HASH");
const String XUtility::C_signatureEmptyHash (String::repeatedString (" ", 32));

namespace
{
constexpr int C_zipCompressionLevel = 9;
constexpr int C_digestLength = 32;

// Literal messages that explain a failed coefficient load.
constexpr int C_firCannotOpenFile = 401;
constexpr int C_firNoCoefficients = 402;
constexpr int C_firCoefficientCount = 403;
constexpr int C_firTooManyCoefficients = 404;

// Paths handed in as text must be absolute: a relative one has no defined folder here.
File xfileFromPath (const String& path)
{
    return File::isAbsolutePath (path) ? File (path) : File();
}

bool xwriteArchive (ZipFile::Builder& builder, const File& archive, bool ownerOnly = false)
{
    return XUtility::XwriteFileThroughTemp (archive, [&builder] (FileOutputStream& out) { return builder.writeToStream (out, nullptr); },
                                            ownerOnly);
}

bool xzipOneFile (const File& archive, const File& file, const String& entryName, bool ownerOnly = false)
{
    if (! file.existsAsFile())
        return false;

    ZipFile::Builder builder;
    builder.addFile (file, C_zipCompressionLevel, entryName);
    return xwriteArchive (builder, archive, ownerOnly);
}

// An entry name as the archive holds it, when it is one this system could have written: valid
// UTF-8 and of a sane length and depth. The framework's path operations never end on some
// invalid names (a parent that does not shrink) and recurse once per folder level.
constexpr int C_maxZipEntryNameBytes = 1024;
constexpr int C_maxZipEntryDepth = 64;

// The raw bytes of a name as the archive gave them: the framework's own byte count decodes,
// and stops early on some invalid sequences.
size_t xrawLength (const String& name)
{
    return std::strlen (name.toRawUTF8());
}

bool xisSaneZipEntryName (const String& name)
{
    const size_t bytes = xrawLength (name);

    if (bytes > (size_t) C_maxZipEntryNameBytes)
        return false;

    const String decoded = XUtility::XdecodeUTF8 (name.toRawUTF8(), (int) bytes);
    return xrawLength (decoded) == bytes && std::memcmp (decoded.toRawUTF8(), name.toRawUTF8(), bytes) == 0;
}

// An entry may only create a regular file inside `folder`: a sane relative name without "..",
// no symbolic link entry, and no existing symbolic link on the way down from the folder. The
// check walks the name's parts, so it never depends on how far a path can be climbed.
bool xisSafeZipEntry (const ZipFile::ZipEntry& entry, const File& folder)
{
    if (entry.filename.isEmpty())
        return true;  // the framework skips nameless entries

    // Checked as the archive holds it, before any path operation of the framework sees it.
    if (entry.isSymbolicLink || ! xisSaneZipEntryName (entry.filename))
        return false;

    // "/" and "~" begin absolute paths for the framework's path operations.
    const String name = entry.filename.replaceCharacter ('\\', '/');
    if (File::isAbsolutePath (name) || name.startsWithChar ('/'))
        return false;

    StringArray parts;
    parts.addTokens (name, "/", "");

    if (parts.size() > C_maxZipEntryDepth || parts.contains (".."))
        return false;

    const String folderPath = folder.getFullPathName() + File::getSeparatorString();
    if (! folder.getChildFile (name).getFullPathName().startsWith (folderPath))
        return false;

    File dir = folder;

    for (int index = 0; index + 1 < parts.size(); ++index)
    {
        if (parts[index].isEmpty() || parts[index] == ".")
            continue;

        dir = dir.getChildFile (parts[index]);

        if (dir.isSymbolicLink())
            return false;
    }

    return true;
}

// Checks every chosen entry before anything is written, so a refused archive leaves the
// folder as it was.
bool xextractEntries (ZipFile& zip, const Array<int>& indices, const File& folder, const String& operation)
{
    for (int index : indices)
    {
        const auto* entry = zip.getEntry (index);

        if (entry == nullptr || ! xisSafeZipEntry (*entry, folder))
        {
            XLogger::Xlog (XLogLevelWarning, "XUtility::" + operation + ": Refused archive entry that leaves the target folder or is a link : "
                                              + (entry != nullptr ? entry->filename : String()));
            return false;
        }
    }

    for (int index : indices)
        if (zip.uncompressEntry (index, folder, ZipFile::OverwriteFiles::yes, ZipFile::FollowSymlinks::no).failed())
            return false;

    return true;
}

bool xextractAll (ZipFile& zip, const File& folder, const String& operation)
{
    // Bytes that hold no archive are a failure, not an empty success.
    if (zip.getNumEntries() == 0)
        return false;

    Array<int> indices;
    for (int i = 0; i < zip.getNumEntries(); ++i)
        indices.add (i);

    return xextractEntries (zip, indices, folder, operation);
}

// Copies one entry, uncompressed, into the start of `block`. The size in the entry's header is
// only a claim of the sender: it must fit what an archive of `archiveSize` bytes can unpack
// to, and the block grows only as the bytes really arrive.
bool xreadEntry (ZipFile& zip, int index, MemoryBlock& block, size_t archiveSize, const String& operation)
{
    if (index < 0)
        return false;

    std::unique_ptr<InputStream> in (zip.createStreamForEntry (index));

    if (in == nullptr)
        return false;

    const int64 length = in->getTotalLength();
    const int64 bound = jmin (XUtility::C_maxUnzippedEntryBytes, (int64) archiveSize * XUtility::C_maxDeflateRatio);

    if (length <= 0 || length > bound)
    {
        if (length > bound)
            XLogger::Xlog (XLogLevelError, "XUtility::" + operation + ": Refused archive entry that claims "
                                               + String (length) + " bytes; an archive of " + String ((int64) archiveSize)
                                               + " bytes unpacks to at most " + String (bound));
        return false;
    }

    constexpr int64 chunk = 65536;
    int64 done = 0;

    while (done < length)
    {
        const int64 wanted = jmin (chunk, length - done);

        // Doubling up to the claimed length keeps the copies of a large entry few.
        if ((size_t) (done + wanted) > block.getSize())
            block.setSize ((size_t) jmin (length, jmax (done + wanted, (int64) block.getSize() * 2)));

        const int got = in->read (static_cast<char*> (block.getData()) + done, (int) wanted);

        if (got <= 0)
            return false;

        done += got;
    }

    return true;
}

bool xreadEntryFromMemory (const void* bytes, size_t size, const String* entryName, MemoryBlock& block)
{
    if (bytes == nullptr || size == 0)
        return false;

    try
    {
        MemoryInputStream in (bytes, size, false);
        ZipFile zip (in);
        const int index = entryName == nullptr ? (zip.getNumEntries() > 0 ? 0 : -1)
                                               : zip.getIndexOfFileName (*entryName, false);
        return xreadEntry (zip, index, block, size, entryName == nullptr ? "XunzipMemoryToMemory"
                                                                         : "XunzipIndividualFileMemoryToMemory");
    }
    catch (...)
    {
        return false;
    }
}

// The decoded image of a Cabrelon firmware file: record j decodes to the n bytes at j * n.
// Digit 2k of a record is the high nibble of its byte k and digit 2k + 1 the low nibble.
bool xcabrelonRecordsFitImage (unsigned int size, unsigned int recordCount, unsigned int recordLength)
{
    return recordLength >= 2
           && (uint64) recordCount * recordLength <= (uint64) size - XUtility::C_cabrelonFirmwareTrailerSize;
}

void xwriteModelField (std::vector<unsigned char>& decoded, size_t offset, const String& text)
{
    const size_t count = jmin (text.getNumBytesAsUTF8(), (size_t) XUtility::C_cabrelonFirmwareModelFieldSize);
    std::memcpy (decoded.data() + offset, text.toRawUTF8(), count);
}

// Whether the file holds exactly `expectedSize` bytes (-1: a write was refused); else a log line
// under `caller`, ending in `detail`.
bool xcheckFileSize (const char* caller, const File& file, int64 expectedSize, const String& detail)
{
    const int64 size = file.getSize();
    if (expectedSize >= 0 && size == expectedSize)
        return true;

    XLogger::Xlog (XLogLevelError, caller + (": " + file.getFullPathName()) + " holds " + String (size)
                                       + (expectedSize >= 0 ? " of " + String (expectedSize) + " bytes" : String (" bytes after a refused write"))
                                       + detail);
    return false;
}


bool xcanBeginCoefficient (unsigned char c)
{
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

bool xisCoefficientSeparator (unsigned char c)
{
    return c == '\n' || c == '\r' || c == ' ' || c == ',';
}
} // namespace

//==============================================================================
String XUtility::XgenerateArrayHashCode (const void* bytes, int count)
{
    // The digest of nothing, from a real address: the framework copies from the pointer even
    // for zero bytes, and a copy from null is undefined.
    static const char nothing = 0;

    if (bytes == nullptr || count <= 0)
        return MD5 (&nothing, 0).toHexString();

    return MD5 (bytes, (size_t) count).toHexString();
}

String XUtility::XgenerateFileHashCode (const File& file)
{
    if (! file.existsAsFile() || file.getSize() <= 0 || file.getSize() > INT_MAX)
        return {};

    MemoryBlock content;

    if (! file.loadFileAsData (content) || content.getSize() == 0)
        return {};

    return XgenerateArrayHashCode (content.getData(), (int) content.getSize());
}

int XUtility::Xgenerate32BitHashForMemoryBlock (const MemoryBlock& block)
{
    return Xgenerate32BitHashForMemoryBlock (block.getData(), (int) block.getSize());
}

int XUtility::Xgenerate32BitHashForMemoryBlock (const void* bytes, int count)
{
    return XgenerateArrayHashCode (bytes, count).hashCode();
}

int64 XUtility::Xgenerate64BitHashForMemoryBlock (const MemoryBlock& block)
{
    return Xgenerate64BitHashForMemoryBlock (block.getData(), (int) block.getSize());
}

int64 XUtility::Xgenerate64BitHashForMemoryBlock (const void* bytes, int count)
{
    return XgenerateArrayHashCode (bytes, count).hashCode64();
}

bool XUtility::XvalidateFileSignature (const File& file)
{
    if (! file.existsAsFile())
        return false;

    const String text = file.loadFileAsString();
    const int field = text.indexOf (C_signatureHashName);

    if (field < 0)
        return false;

    // Past FILE_HASH, "=" and the opening double quote.
    const int digestStart = field + C_signatureHashName.length() + 2;
    const String stored = text.substring (digestStart, digestStart + C_digestLength);

    if (stored.length() != C_digestLength)
        return false;

    const String blanked = text.replaceSection (digestStart, C_digestLength, C_signatureEmptyHash);
    return XgenerateArrayHashCode (blanked.toRawUTF8(), (int) blanked.getNumBytesAsUTF8()) == stored;
}

//==============================================================================
bool XUtility::XgenerateZipFile (const File& file)
{
    return xzipOneFile (File (file.getFullPathName() + ".zip"), file, file.getFileName());
}

bool XUtility::XgenerateZipFile (const String& archivePath, const File& file)
{
    return xzipOneFile (xfileFromPath (archivePath), file, file.getFileName());
}

bool XUtility::XgenerateZipFileWithDefaultName (const String& archivePath, const File& file, bool ownerOnly)
{
    return xzipOneFile (xfileFromPath (archivePath), file, "zipFile.zip", ownerOnly);
}

bool XUtility::XgenerateDirectoryZipFile (const String& archivePath, const File& folder)
{
    if (! folder.isDirectory())
        return false;

    ZipFile::Builder builder;

    for (const auto& file : folder.findChildFiles (File::findFiles, true, "*", File::FollowSymlinks::noCycles))
    {
        String entryName = file.getRelativePathFrom (folder);
        XfixFilePath (entryName);
        builder.addFile (file, C_zipCompressionLevel, entryName);
    }

    return xwriteArchive (builder, xfileFromPath (archivePath));
}

bool XUtility::XunzipFile (const File& archive, const File& folder)
{
    if (! archive.existsAsFile() || ! folder.isDirectory())
        return false;

    try
    {
        ZipFile zip (archive);
        return xextractAll (zip, folder, "XunzipFile");
    }
    catch (...)
    {
        return false;
    }
}

bool XUtility::XunzipBinaryData (const void* bytes, size_t size, const File& folder)
{
    if (bytes == nullptr || size == 0 || ! folder.createDirectory())
        return false;

    try
    {
        MemoryInputStream in (bytes, size, false);
        ZipFile zip (in);
        return xextractAll (zip, folder, "XunzipBinaryData");
    }
    catch (...)
    {
        return false;
    }
}

bool XUtility::XunzipIndividualFileWithinZipFile (const File& archive, const String& entryName, const File& folder)
{
    if (! archive.existsAsFile() || ! folder.isDirectory())
        return false;

    try
    {
        ZipFile zip (archive);
        const int index = zip.getIndexOfFileName (entryName, false);

        if (index < 0)
            return false;

        return xextractEntries (zip, { index }, folder, "XunzipIndividualFileWithinZipFile");
    }
    catch (...)
    {
        return false;
    }
}

bool XUtility::XunzipMemoryToMemory (const void* bytes, size_t size, MemoryBlock& block)
{
    return xreadEntryFromMemory (bytes, size, nullptr, block);
}

bool XUtility::XunzipIndividualFileMemoryToMemory (const void* bytes, size_t size, const String& entryName,
                                                   MemoryBlock& block)
{
    return xreadEntryFromMemory (bytes, size, &entryName, block);
}

StringArray XUtility::XgetZipFileNames (const File& archive)
{
    StringArray names;

    if (! archive.existsAsFile())
        return names;

    try
    {
        ZipFile zip (archive);

        // Names come from the archive: each is handed out as valid UTF-8.
        for (int i = 0; i < zip.getNumEntries(); ++i)
        {
            const String& name = zip.getEntry (i)->filename;
            names.add (XdecodeUTF8 (name.toRawUTF8(), (int) xrawLength (name)));
        }
    }
    catch (...)
    {
    }

    return names;
}

bool XUtility::XisZipData (const void* bytes, size_t size)
{
    if (bytes == nullptr || size == 0)
        return false;

    try
    {
        MemoryInputStream in (bytes, size, false);
        return ZipFile (in).getNumEntries() > 0;
    }
    catch (...)
    {
        return false;
    }
}

void XUtility::XfixFilePath (String&)
{
    // Entry names are already relative paths with "/" between folders on this platform.
}

//==============================================================================
bool XUtility::XcheckWholeFile (const File& file, int64 expectedSize)
{
    return xcheckFileSize ("XUtility::XcheckWholeFile", file, expectedSize, {});
}

String XUtility::XresolveDataFolderFile (const unsigned char* path, uint32 length, const String& folder)
{
    if (folder.isEmpty() || ! File::isAbsolutePath (folder) || path == nullptr || length == 0)
        return {};

    // Exactly the bytes, read back: anything the decoding replaced or cut (a NUL) is refused.
    const auto text = XdecodeUTF8 (path, (int) jmin (length, (uint32) INT_MAX));

    if ((size_t) length != text.getNumBytesAsUTF8() || std::memcmp (text.toRawUTF8(), path, length) != 0)
        return {};

    const auto fullFolder = File (folder).getFullPathName();
    StringArray parts;

    return XsplitDataFolderPath (text, fullFolder, parts) ? fullFolder + "/" + parts.joinIntoString ("/") : String();
}

bool XUtility::XloadDataFromFile (const String& path, HeapBlock<unsigned char>& buffer, unsigned int& size)
{
    buffer.free();
    size = 0;

    const File file = xfileFromPath (path);

    if (! file.existsAsFile())
        return false;

    FileInputStream in (file);
    const int64 length = in.openedOk() ? in.getTotalLength() : 0;

    // One read of at most INT_MAX bytes; larger files do not fit the caller's 32-bit size anyway.
    if (length <= 0 || length > INT_MAX)
        return false;

    buffer.malloc ((size_t) length);

    if (in.read (buffer.get(), (int) length) != (int) length)
    {
        buffer.free();
        return false;
    }

    size = (unsigned int) length;
    return true;
}

bool XUtility::XsplitDataFolderPath (const String& name, const String& folder, StringArray& parts)
{
    parts.clear();

    if (folder.isEmpty() || ! File::isAbsolutePath (folder))
        return false;

    String relative;

    if (name.startsWith ("/./"))
        relative = name.substring (3);
    else if (name.startsWith ("/"))
    {
        if (! name.startsWith (folder + "/"))
            return false;

        relative = name.substring (folder.length() + 1);
    }
    else
        relative = name;

    StringArray tokens;
    tokens.addTokens (relative, "/", {});

    for (const auto& part : tokens)
    {
        if (part == "..")
        {
            parts.clear();
            return false;
        }

        if (part.isNotEmpty() && part != ".")
            parts.add (part);
    }

    return ! parts.isEmpty();
}

bool XUtility::XsaveImage (const void* bytes, int count, const String& folder, const String& name)
{
    // The name comes from drawings and templates: only its last part is used, so it cannot
    // climb out of the folder.
    const String fileName = name.fromLastOccurrenceOf ("/", false, false);

    if ((bytes == nullptr && count > 0) || count < 0
        || fileName.isEmpty() || fileName == "." || fileName == "..")
        return false;

    const File directory = xfileFromPath (folder);

    if (directory == File() || ! directory.createDirectory())
        return false;

    const File target = directory.getChildFile (fileName);

    return XwriteFileThroughTemp (target, [bytes, count] (FileOutputStream& out)
    {
        return count == 0 || out.write (bytes, (size_t) count);
    });
}

String XUtility::XgetPath (const File& file)
{
    return file.getFullPathName().dropLastCharacters (file.getFileName().length());
}

String XUtility::XgetFileName (const File& file)
{
    return file.getFileName().dropLastCharacters (file.getFileExtension().length());
}

//==============================================================================
bool XUtility::XgetCabrelonFirmwareInfo (const unsigned char* image, unsigned int size,
                                         unsigned int& recordCount, unsigned int& recordLength,
                                         unsigned char& third, unsigned char& fourth)
{
    if (image == nullptr || size < C_cabrelonFirmwareTrailerSize || size > C_cabrelonFirmwareMaxSize)
        return false;

    const unsigned char* trailer = image + size - C_cabrelonFirmwareTrailerSize;

    recordCount = ((unsigned int) XconvertHexToNum (trailer[0], trailer[1]) << 8)
                  | XconvertHexToNum (trailer[2], trailer[3]);
    recordLength = ((unsigned int) XconvertHexToNum (trailer[4], trailer[5]) << 8)
                   | XconvertHexToNum (trailer[6], trailer[7]);
    third = XconvertHexToNum (trailer[8], trailer[9]);
    fourth = XconvertHexToNum (trailer[10], trailer[11]);

    if (! xcabrelonRecordsFitImage (size, recordCount, recordLength))
    {
        XLogger::Xlog (XLogLevelWarning, "XUtility::XgetCabrelonFirmwareInfo: Firmware trailer describes "
                                          + String (recordCount) + " records of " + String (recordLength)
                                          + " characters, which do not fit an image of " + String (size) + " bytes");
        return false;
    }

    return true;
}

bool XUtility::XinsertModelStringIntoCabrelonFirmware (unsigned char* image, unsigned int size,
                                                       unsigned int recordCount, unsigned int recordLength,
                                                       const String& model, const String& secondModel)
{
    if (image == nullptr || size < C_cabrelonFirmwareTrailerSize || size > C_cabrelonFirmwareMaxSize
        || ! xcabrelonRecordsFitImage (size, recordCount, recordLength))
    {
        XLogger::Xlog (XLogLevelWarning, "XUtility::XinsertModelStringIntoCabrelonFirmware: Refused firmware image whose "
                                          "records do not fit it");
        return false;
    }

    // The records fit inside the image, so their decoded bytes fit the working array.
    const unsigned int bytesPerRecord = (recordLength - 2) / 2;
    std::vector<unsigned char> decoded (C_cabrelonFirmwareMaxSize, 0);

    for (unsigned int record = 0; record < recordCount; ++record)
    {
        const unsigned char* digits = image + (size_t) record * recordLength;
        unsigned char* bytes = decoded.data() + (size_t) record * bytesPerRecord;

        for (unsigned int k = 0; k < bytesPerRecord; ++k)
            bytes[k] = XconvertHexToNum (digits[2 * k], digits[2 * k + 1]);
    }

    xwriteModelField (decoded, C_cabrelonFirmwareModelOffset, model);
    xwriteModelField (decoded, C_cabrelonFirmwareSecondModelOffset, secondModel);

    for (unsigned int record = 0; record < recordCount; ++record)
    {
        unsigned char* digits = image + (size_t) record * recordLength;
        const unsigned char* bytes = decoded.data() + (size_t) record * bytesPerRecord;
        unsigned int checksum = 0;

        for (unsigned int k = 0; k < bytesPerRecord; ++k)
        {
            digits[2 * k] = XconvertNumToHex (bytes[k], 1);
            digits[2 * k + 1] = XconvertNumToHex (bytes[k], 0);
            checksum += digits[2 * k] + digits[2 * k + 1];
        }

        digits[2 * bytesPerRecord] = XconvertNumToHex (checksum & 0xFFu, 1);
        digits[2 * bytesPerRecord + 1] = XconvertNumToHex (checksum & 0xFFu, 0);
    }

    return true;
}

//==============================================================================
bool XUtility::XloadFIRCoefficientFromFile (const File& file, MemoryBlock& block, int maximumTaps, String& error)
{
    if (! file.existsAsFile())
    {
        error = XLiteral::XgetString (C_firCannotOpenFile) + file.getFullPathName();
        return false;
    }

    MemoryBlock content;
    file.loadFileAsData (content);

    const auto* bytes = static_cast<const unsigned char*> (content.getData());
    const size_t size = content.getSize();
    Array<float> values;
    size_t i = 0;

    while (i < size)
    {
        if (! xcanBeginCoefficient (bytes[i]))
        {
            ++i;
            continue;
        }

        const size_t start = i;
        bool hasNonAscii = false;

        while (i < size && ! xisCoefficientSeparator (bytes[i]))
        {
            if (bytes[i] > 0x7F)
            {
                hasNonAscii = true;
                break;
            }
            ++i;
        }

        if (hasNonAscii)
        {
            ++i;  // drop the number and go on after the offending byte
            continue;
        }

        values.add ((float) XNumberParser::XparseDouble (reinterpret_cast<const char*> (bytes + start), i - start));
    }

    if (values.isEmpty())
    {
        error = XLiteral::XgetString (C_firNoCoefficients);
        return false;
    }

    if (values.size() > maximumTaps)
    {
        error = XLiteral::XgetString (C_firCoefficientCount) + String (values.size())
                + XLiteral::XgetString (C_firTooManyCoefficients);
        return false;
    }

    block.reset();

    for (float value : values)
    {
        uint32 bits = 0;
        std::memcpy (&bits, &value, sizeof (bits));
        const unsigned char bigEndian[4] = { (unsigned char) (bits >> 24), (unsigned char) (bits >> 16),
                                             (unsigned char) (bits >> 8), (unsigned char) bits };
        block.append (bigEndian, sizeof (bigEndian));
    }

    return true;
}
