#include "KorvelJuceHeader.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XCheckedFileOutputStream.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XSystemSetting.h"

#include "support/FileSizeLimit.h"
#include "support/FileWriting.h"

#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A private folder per test, removed afterwards.
class XUtilityFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("xutility-files", "");
        ASSERT_TRUE (root.createDirectory());
    }

    void TearDown() override { root.deleteRecursively(); }

    File write (const String& relativePath, const String& content)
    {
        const File file = root.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (content, false, false, nullptr);
        return file;
    }

    File folder (const String& relativePath)
    {
        const File dir = root.getChildFile (relativePath);
        dir.createDirectory();
        return dir;
    }

    StringArray filesUnder (const File& dir) const
    {
        StringArray names;
        for (const auto& f : dir.findChildFiles (File::findFilesAndDirectories, true, "*", File::FollowSymlinks::no))
            names.add (f.getRelativePathFrom (dir));
        names.sort (false);
        return names;
    }

    File root;
};

// The whole-file writer without a step before the replace, and with one that lets it go ahead,
// and the first on a file system slow enough that its stream writes behind: all keep the same
// promises.
using XFileWriter = std::function<bool (const File&, const std::function<bool (FileOutputStream&)>&)>;
struct XNamedFileWriter { const char* what; XFileWriter write; };
const XNamedFileWriter C_fileWriters[] = {
    { "the common writer", [] (const File& target, const std::function<bool (FileOutputStream&)>& body)
      { return XUtility::XwriteFileThroughTemp (target, body); } },
    { "the writer with a step before the replace", [] (const File& target, const std::function<bool (FileOutputStream&)>& body)
      { return XUtility::XwriteFileThroughTemp (target, body, false, [] { return true; }); } },
    { "the common writer, writing behind", [] (const File& target, const std::function<bool (FileOutputStream&)>& body)
      {
          const korveltest::WritingBehind behind;
          return XUtility::XwriteFileThroughTemp (target, body);
      } },
};

// An archive with exactly the entry names given, as a hostile sender would build it.
MemoryBlock archiveOf (const std::vector<std::pair<String, String>>& entries)
{
    ZipFile::Builder builder;
    for (const auto& e : entries)
        builder.addEntry (new MemoryInputStream (e.second.toRawUTF8(), e.second.getNumBytesAsUTF8(), true),
                          9, e.first, Time::getCurrentTime());

    MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}

String entryText (const MemoryBlock& archive, const String& name)
{
    MemoryBlock block;
    if (! XUtility::XunzipIndividualFileMemoryToMemory (archive.getData(), archive.getSize(), name, block))
        return "<missing>";
    return block.toString();
}

const std::vector<unsigned char> noBytes;
} // namespace

//==============================================================================
TEST (XUtilityHashes, DigestTextsOfKnownInputs)
{
    struct Case { std::string input; const char* digest; };
    const Case cases[] = {
        { "", "d41d8cd98f00b204e9800998ecf8427e" },
        { "abc", "900150983cd24fb0d6963f7d28e17f72" },
        { "message digest", "f96b697d7cb7938d525a2f31aaf161d0" },
        { "The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XUtility::XgenerateArrayHashCode (c.input.data(), (int) c.input.size()), c.digest) << c.input;

    EXPECT_EQ (XUtility::XgenerateArrayHashCode (nullptr, 5), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST (XUtilityHashes, HashKeysOfTheDigestText)
{
    const MemoryBlock abc ("abc", 3);
    EXPECT_EQ (XUtility::Xgenerate32BitHashForMemoryBlock (abc), -195536357);
    EXPECT_EQ ((uint32) XUtility::Xgenerate32BitHashForMemoryBlock (abc), 0xF4585A1Bu);
    EXPECT_EQ ((uint64) XUtility::Xgenerate64BitHashForMemoryBlock (abc), 0x8EE10FFC0877558Bull);

    for (const char* text : { "abc", "", "controller" })
    {
        const MemoryBlock block (text, std::strlen (text));
        EXPECT_EQ (XUtility::Xgenerate32BitHashForMemoryBlock (block),
                   XUtility::Xgenerate32BitHashForMemoryBlock (text, (int) std::strlen (text))) << text;
        EXPECT_EQ (XUtility::Xgenerate64BitHashForMemoryBlock (block),
                   XUtility::Xgenerate64BitHashForMemoryBlock (text, (int) std::strlen (text))) << text;
    }
}

TEST_F (XUtilityFilesTest, FileDigestIsEmptyForMissingOrEmptyFiles)
{
    EXPECT_EQ (XUtility::XgenerateFileHashCode (write ("abc.txt", "abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ (XUtility::XgenerateFileHashCode (write ("empty.txt", "")), "");
    EXPECT_EQ (XUtility::XgenerateFileHashCode (root.getChildFile ("missing.txt")), "");
    EXPECT_EQ (XUtility::XgenerateFileHashCode (root), "");
}

TEST_F (XUtilityFilesTest, SignedFileValidatesOnlyWithItsOwnLowerCaseDigest)
{
    const String unsigned_ = "<KORVEL>\r\n<SCHEMATIC NAME=\"Hall\" FILE_HASH=\"" + XUtility::C_signatureEmptyHash
                             + "\" VERSION=\"2\"/>\r\n</KORVEL>\r\n";
    const String digest = XUtility::XgenerateArrayHashCode (unsigned_.toRawUTF8(), (int) unsigned_.getNumBytesAsUTF8());
    const String signed_ = unsigned_.replace (XUtility::C_signatureEmptyHash, digest);

    ASSERT_EQ (XUtility::C_signatureEmptyHash.length(), 32);
    ASSERT_EQ (XUtility::C_signatureHashName, "FILE_HASH");

    struct Case { const char* name; String content; bool valid; };
    const Case cases[] = {
        { "signed", signed_, true },
        { "byte changed outside the field", signed_.replace ("Hall", "Hell"), false },
        { "digest in upper case", signed_.replace (digest, digest.toUpperCase()), false },
        { "unsigned", unsigned_, false },
        { "no FILE_HASH", signed_.replace ("FILE_HASH", "FILE_HASX"), false },
        { "field cut short", "<S FILE_HASH=\"" + digest.substring (0, 20), false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XUtility::XvalidateFileSignature (write ("s.sxml", c.content)), c.valid) << c.name;

    EXPECT_FALSE (XUtility::XvalidateFileSignature (root.getChildFile ("missing.sxml")));
}

//==============================================================================
TEST_F (XUtilityFilesTest, LoadDataFromFileHandsOverTheWholeContent)
{
    const File file = write ("image.bin", "0123456789");
    HeapBlock<unsigned char> buffer;
    unsigned int size = 99;

    ASSERT_TRUE (XUtility::XloadDataFromFile (file.getFullPathName(), buffer, size));
    EXPECT_EQ (size, 10u);
    EXPECT_EQ (std::string ((const char*) buffer.get(), size), "0123456789");

    for (const String& path : { write ("empty.bin", "").getFullPathName(), root.getChildFile ("missing").getFullPathName(),
                                root.getFullPathName(), String ("image.bin") })
    {
        EXPECT_FALSE (XUtility::XloadDataFromFile (path, buffer, size)) << path;
        EXPECT_EQ (buffer.get(), nullptr);
        EXPECT_EQ (size, 0u);
    }
}

TEST_F (XUtilityFilesTest, SaveImageKeepsTheImageInsideItsFolder)
{
    const File images = root.getChildFile ("export/images");  // created on demand
    const char png[] = "\x89PNG\r\n\x1a\n";

    struct Case { const char* name; const char* storedAs; };
    const Case cases[] = {
        { "logo.png", "logo.png" },
        { "../escape.png", "escape.png" },
        { "sub/../../../up.png", "up.png" },
        { "/etc/absolute.png", "absolute.png" },
    };

    for (const auto& c : cases)
    {
        EXPECT_TRUE (XUtility::XsaveImage (png, 8, images.getFullPathName(), c.name)) << c.name;
        EXPECT_EQ (images.getChildFile (c.storedAs).getSize(), 8) << c.name;
    }

    EXPECT_FALSE (root.getChildFile ("export/escape.png").exists());
    EXPECT_FALSE (root.getChildFile ("up.png").exists());
    EXPECT_FALSE (File ("/etc/absolute.png").exists());

    for (const char* bad : { "", "..", "dir/", "." })
        EXPECT_FALSE (XUtility::XsaveImage (png, 8, images.getFullPathName(), bad)) << bad;

    // An existing image is replaced, not appended to, and no temporary file stays behind.
    ASSERT_TRUE (XUtility::XsaveImage ("ab", 2, images.getFullPathName(), "logo.png"));
    EXPECT_EQ (images.getChildFile ("logo.png").loadFileAsString(), "ab");
    EXPECT_EQ (filesUnder (images), StringArray ({ "absolute.png", "escape.png", "logo.png", "up.png" }));
}

TEST (XUtilityPaths, PathAndNameParts)
{
    struct Case { const char* path; const char* folder; const char* name; };
    const Case cases[] = {
        { "/a/b/c.txt", "/a/b/", "c" },
        { "/a/archive.tar.gz", "/a/", "archive.tar" },
        { "/a/README", "/a/", "README" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (XUtility::XgetPath (File (c.path)), c.folder) << c.path;
        EXPECT_EQ (XUtility::XgetFileName (File (c.path)), c.name) << c.path;
    }
}

//==============================================================================
TEST_F (XUtilityFilesTest, SingleFileArchivesRoundTrip)
{
    const File source = write ("a.txt", "alpha content");

    ASSERT_TRUE (XUtility::XgenerateZipFile (source));
    const File archive = root.getChildFile ("a.txt.zip");
    EXPECT_EQ (XUtility::XgetZipFileNames (archive), StringArray ({ "a.txt" }));

    const File out = folder ("out");
    ASSERT_TRUE (XUtility::XunzipFile (archive, out));
    EXPECT_EQ (out.getChildFile ("a.txt").loadFileAsString(), "alpha content");

    const File named = root.getChildFile ("named.zip");
    ASSERT_TRUE (XUtility::XgenerateZipFile (named.getFullPathName(), source));
    EXPECT_EQ (XUtility::XgetZipFileNames (named), StringArray ({ "a.txt" }));

    const File defaultName = root.getChildFile ("default.zip");
    ASSERT_TRUE (XUtility::XgenerateZipFileWithDefaultName (defaultName.getFullPathName(), source));
    MemoryBlock bytes;
    ASSERT_TRUE (defaultName.loadFileAsData (bytes));
    EXPECT_EQ (XUtility::XgetZipFileNames (defaultName), StringArray ({ "zipFile.zip" }));
    EXPECT_EQ (entryText (bytes, "zipFile.zip"), "alpha content");
}

TEST_F (XUtilityFilesTest, ZipOfMissingSourceWritesNothing)
{
    const File missing = root.getChildFile ("missing.txt");
    EXPECT_FALSE (XUtility::XgenerateZipFile (missing));
    EXPECT_FALSE (XUtility::XgenerateZipFile (root.getChildFile ("x.zip").getFullPathName(), missing));
    EXPECT_FALSE (XUtility::XgenerateZipFileWithDefaultName (root.getChildFile ("y.zip").getFullPathName(), missing));
    EXPECT_FALSE (XUtility::XgenerateDirectoryZipFile (root.getChildFile ("z.zip").getFullPathName(), write ("file", "x")));
    EXPECT_FALSE (XUtility::XgenerateZipFile ("relative.zip", write ("b.txt", "b")));
    EXPECT_EQ (filesUnder (root), StringArray ({ "b.txt", "file" }));
}

TEST_F (XUtilityFilesTest, NewArchiveReplacesAnOldFileAtItsPath)
{
    const File source = write ("a.txt", "new");
    const File archive = write ("a.txt.zip", "old bytes that are no archive");

    ASSERT_TRUE (XUtility::XgenerateZipFile (source));
    MemoryBlock bytes;
    ASSERT_TRUE (archive.loadFileAsData (bytes));
    EXPECT_TRUE (XUtility::XisZipData (bytes.getData(), bytes.getSize()));
    EXPECT_EQ (entryText (bytes, "a.txt"), "new");
    EXPECT_EQ (korveltest::tempsBeside (root.getChildFile ("a.txt.zip")), StringArray());
}

TEST_F (XUtilityFilesTest, DirectoryArchiveHoldsEveryFileByRelativePath)
{
    const File source = folder ("site");
    write ("site/index.html", "<html/>");
    write ("site/.hidden", "h");
    write ("site/js/app.js", "js");
    folder ("site/empty");

    const File archive = root.getChildFile ("site.zip");
    ASSERT_TRUE (XUtility::XgenerateDirectoryZipFile (archive.getFullPathName(), source));

    auto names = XUtility::XgetZipFileNames (archive);
    names.sort (false);
    EXPECT_EQ (names, StringArray ({ ".hidden", "index.html", "js/app.js" }));

    const File out = folder ("copy");
    ASSERT_TRUE (XUtility::XunzipFile (archive, out));
    EXPECT_EQ (filesUnder (out), StringArray ({ ".hidden", "index.html", "js", "js/app.js" }));
    EXPECT_EQ (out.getChildFile ("js/app.js").loadFileAsString(), "js");

    // Extraction replaces what is there.
    write ("copy/index.html", "stale");
    ASSERT_TRUE (XUtility::XunzipFile (archive, out));
    EXPECT_EQ (out.getChildFile ("index.html").loadFileAsString(), "<html/>");
}

TEST_F (XUtilityFilesTest, SingleEntryExtractionMatchesTheStoredNameExactly)
{
    const auto bytes = archiveOf ({ { "dir/One.txt", "1" }, { "two.txt", "2" } });
    const File archive = root.getChildFile ("pair.zip");
    archive.replaceWithData (bytes.getData(), bytes.getSize());
    const File out = folder ("out");

    EXPECT_FALSE (XUtility::XunzipIndividualFileWithinZipFile (archive, "dir/one.txt", out));
    EXPECT_FALSE (XUtility::XunzipIndividualFileWithinZipFile (archive, "One.txt", out));
    EXPECT_FALSE (XUtility::XunzipIndividualFileWithinZipFile (archive, "two.txt", root.getChildFile ("no-such-folder")));
    EXPECT_TRUE (filesUnder (out).isEmpty());

    ASSERT_TRUE (XUtility::XunzipIndividualFileWithinZipFile (archive, "dir/One.txt", out));
    EXPECT_EQ (filesUnder (out), StringArray ({ "dir", "dir/One.txt" }));
}

TEST_F (XUtilityFilesTest, MemoryArchivesAreReadInPlace)
{
    const auto bytes = archiveOf ({ { "first.bin", "first entry" }, { "second.bin", "second" } });

    MemoryBlock block;
    ASSERT_TRUE (XUtility::XunzipMemoryToMemory (bytes.getData(), bytes.getSize(), block));
    EXPECT_EQ (block.toString(), "first entry");
    EXPECT_EQ (entryText (bytes, "second.bin"), "second");
    EXPECT_EQ (entryText (bytes, "SECOND.bin"), "<missing>");

    // A larger block keeps its size; the entry lands at its start.
    MemoryBlock large (64, true);
    ASSERT_TRUE (XUtility::XunzipIndividualFileMemoryToMemory (bytes.getData(), bytes.getSize(), "second.bin", large));
    EXPECT_EQ (large.getSize(), 64u);
    EXPECT_EQ (std::string ((const char*) large.getData(), 6), "second");

    const auto emptyFirst = archiveOf ({ { "empty.bin", "" }, { "full.bin", "x" } });
    const std::string garbage = "PK this is no archive at all";

    struct Case { const char* name; const void* data; size_t size; bool isZip; };
    const Case cases[] = {
        { "empty first entry", emptyFirst.getData(), emptyFirst.getSize(), true },
        { "no archive", garbage.data(), garbage.size(), false },
        { "null", nullptr, 100, false },
        { "no bytes", bytes.getData(), 0, false },
    };

    for (const auto& c : cases)
    {
        MemoryBlock out;
        EXPECT_FALSE (XUtility::XunzipMemoryToMemory (c.data, c.size, out)) << c.name;
        EXPECT_EQ (XUtility::XisZipData (c.data, c.size), c.isZip) << c.name;
    }

    EXPECT_TRUE (XUtility::XisZipData (bytes.getData(), bytes.getSize()));
}

TEST_F (XUtilityFilesTest, MemoryEntriesGrowOnlyAsTheirBytesArriveWithinWhatTheArchiveCanHold)
{
    // 46 bytes whose entry header claims 1.35 GB: refused before anything is allocated.
    MemoryBlock claim;
    claim.loadFromHexString ("504b0304070000000000000021008316dc74000000006c504b0506000000000001000100000000000000"
                             "00010000");
    MemoryBlock block;
    EXPECT_FALSE (XUtility::XunzipMemoryToMemory (claim.getData(), claim.getSize(), block));
    EXPECT_FALSE (XUtility::XunzipIndividualFileMemoryToMemory (claim.getData(), claim.getSize(), "", block));
    EXPECT_LT (block.getSize(), (size_t) 65536);

    // Two megabytes of zeros deflate to about two kilobytes and come back whole.
    const String zeros = String::repeatedString ("0", 2 << 20);
    const MemoryBlock archive = archiveOf ({ { "zeros.txt", zeros } });
    ASSERT_LT (archive.getSize(), (size_t) 8192);
    block.reset();
    ASSERT_TRUE (XUtility::XunzipMemoryToMemory (archive.getData(), archive.getSize(), block));
    EXPECT_EQ (block.getSize(), (size_t) (2 << 20));
    EXPECT_TRUE (block.toString() == zeros);

    // A header that claims more than the entry holds fails when the bytes run out.
    MemoryBlock lying (archive);
    auto* bytes = static_cast<unsigned char*> (lying.getData());
    for (size_t i = 0; i + 28 <= lying.getSize(); ++i)
    {
        const bool local = std::memcmp (bytes + i, "PK\x03\x04", 4) == 0;
        const bool central = std::memcmp (bytes + i, "PK\x01\x02", 4) == 0;
        if (local || central)
        {
            const uint32 claimed = (uint32) (2 << 20) + 4096;
            std::memcpy (bytes + i + (local ? 22 : 24), &claimed, 4);  // little-endian, as the format
        }
    }
    block.reset();
    EXPECT_FALSE (XUtility::XunzipMemoryToMemory (lying.getData(), lying.getSize(), block));
}

TEST_F (XUtilityFilesTest, FailedWriteLeavesTheTargetAndNoTemporaryFile)
{
    const File target = write ("Settings.xml", "old content");

    struct Case { const char* what; std::function<bool (FileOutputStream&)> writer; };
    const Case cases[] = {
        { "body fails after writing a part", [] (FileOutputStream& out)
          {
              out.writeText ("half", false, false, nullptr);
              return false;
          } },
        { "body fails at once", [] (FileOutputStream&) { return false; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_FALSE (XUtility::XwriteFileThroughTemp (target, c.writer));
        EXPECT_EQ (target.loadFileAsString(), "old content");
        EXPECT_EQ (korveltest::tempsBeside (target), StringArray());
    }

    // A folder that is gone is not made again; a folder at the target's name stays.
    const File gone = root.getChildFile ("gone");
    EXPECT_FALSE (XUtility::XwriteFileThroughTemp (gone.getChildFile ("File.xml"), nullptr));
    EXPECT_FALSE (gone.exists());
    const File busy = folder ("Busy.xml");
    EXPECT_FALSE (XUtility::XwriteFileThroughTemp (busy, nullptr));
    EXPECT_TRUE (busy.isDirectory());
    EXPECT_EQ (korveltest::tempsBeside (busy), StringArray());

    // A file at the name earlier versions gave their temporary file, written lately (an upload
    // in progress), is neither taken for this write's nor touched.
    const File stale = root.getChildFile ("temp_Settings.xml");
    ASSERT_TRUE (stale.replaceWithText ("stale"));
    ASSERT_TRUE (XUtility::XwriteFileThroughTemp (target, [] (FileOutputStream& out) { return out.writeText ("new", false, false, nullptr); }));
    EXPECT_EQ (target.loadFileAsString(), "new");
    EXPECT_EQ (stale.loadFileAsString(), "stale");
    EXPECT_EQ (korveltest::tempsBeside (target), StringArray ("temp_Settings.xml"));
}

// A save through a symbolic link (a project kept elsewhere and linked into the folder the user
// works in) replaces the file the link names: the link stays and leads to the new bytes, and
// the temporary file lies beside the file replaced. A link that leads nowhere is replaced as a
// plain file would be; one that leads to a folder is refused.
TEST_F (XUtilityFilesTest, AWriteThroughASymbolicLinkReplacesTheFileItNames)
{
    const File real = write ("elsewhere/Project.xml", "old content");
    const File link = root.getChildFile ("work/Project.xml");
    ASSERT_TRUE (link.getParentDirectory().createDirectory());
    ASSERT_TRUE (File::createSymbolicLink (link, real.getFullPathName(), true));
    const auto writeNew = [] (FileOutputStream& out) { return out.writeText ("new", false, false, nullptr); };

    ASSERT_TRUE (XUtility::XwriteFileThroughTemp (link, writeNew));
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_EQ (real.loadFileAsString(), "new");
    EXPECT_EQ (filesUnder (root), (StringArray { "elsewhere", "elsewhere/Project.xml", "work", "work/Project.xml" }));

    const File dangling = root.getChildFile ("work/Gone.xml");
    ASSERT_TRUE (File::createSymbolicLink (dangling, root.getChildFile ("nowhere/Gone.xml").getFullPathName(), true));
    ASSERT_TRUE (XUtility::XwriteFileThroughTemp (dangling, writeNew));
    EXPECT_FALSE (dangling.isSymbolicLink());
    EXPECT_EQ (dangling.loadFileAsString(), "new");

    const File toFolder = root.getChildFile ("work/Folder.xml");
    ASSERT_TRUE (File::createSymbolicLink (toFolder, folder ("elsewhere/sub").getFullPathName(), true));
    EXPECT_FALSE (XUtility::XwriteFileThroughTemp (toFolder, writeNew));
    EXPECT_TRUE (toFolder.isSymbolicLink());
}

// A writer, or the step before the replace, that throws part way: the exception reaches the
// caller, the target keeps its old content and nothing of the temporary file is left, wherever
// the stream was (gathering its first block, writing blocks in turn or behind on its thread). The
// file is its owner's alone, as one that holds passwords is.
TEST_F (XUtilityFilesTest, ThrownWriteLeavesTheTargetAndNoTemporaryFile)
{
    const File target = write ("Passwords.xml", "old content");

    for (const bool behind : { false, true })
        for (const auto& point : korveltest::writerThrowPoints())
        {
            SCOPED_TRACE (String (point.what) + (behind ? ", written behind" : ", written in turn"));
            const korveltest::WritingBehind way (behind);
            EXPECT_THROW (XUtility::XwriteFileThroughTemp (target, [&point] (FileOutputStream& out)
                                                           {
                                                               korveltest::writeThenThrow (out, point.bytes);
                                                               return true;
                                                           },
                                                           true),
                          korveltest::WriterThrew);
            EXPECT_EQ (target.loadFileAsString(), "old content");
            EXPECT_EQ (korveltest::tempsBeside (target), StringArray());
        }

    const size_t block = XCheckedFileOutputStream::C_blockSize;
    const korveltest::WritingBehind behind;
    for (const size_t bytes : { (size_t) 1000, 2 * block + 7 })
    {
        SCOPED_TRACE ("the step before the replace throws after " + String ((int64) bytes) + " bytes");
        EXPECT_THROW (XUtility::XwriteFileThroughTemp (target, [bytes] (FileOutputStream& out)
                                                       {
                                                           return out.writeRepeatedByte ('x', bytes);
                                                       },
                                                       false, [] () -> bool { throw korveltest::WriterThrew(); }),
                      korveltest::WriterThrew);
        EXPECT_EQ (target.loadFileAsString(), "old content");
        EXPECT_EQ (korveltest::tempsBeside (target), StringArray());
    }

    // A writer that goes on to the end replaces the target whole.
    ASSERT_TRUE (XUtility::XwriteFileThroughTemp (target, [] (FileOutputStream& out) { return out.writeText ("new", false, false, nullptr); }));
    EXPECT_EQ (target.loadFileAsString(), "new");
    EXPECT_EQ (korveltest::tempsBeside (target), StringArray());
}

// A full disk or a file-size limit cuts a write short without failing the stream: the file must
// then keep its old content and the write report the failure, whether the cut comes in the last
// buffer, in a later one, or in one write larger than the buffer that the writer does not check.
TEST_F (XUtilityFilesTest, AWriteCutShortByTheFileSizeLimitKeepsTheTarget)
{
    constexpr int C_bufferBytes = (int) XCheckedFileOutputStream::C_blockSize;   // the writer's block
    const std::string old = "<KORVEL>\n<SETTINGS OLD=\"TRUE\"/>\n</KORVEL>\n";
    const std::string small (471, 's'), large (3 * C_bufferBytes + 500, 'l');

    // Text in lines, as the XML writers put it out, each write checked.
    const auto inLines = [] (const std::string& content)
    {
        return [content] (FileOutputStream& out)
        {
            for (size_t at = 0; at < content.size(); at += 100)
                if (! out.write (content.data() + at, std::min<size_t> (100, content.size() - at)))
                    return false;
            return true;
        };
    };
    // One write of everything, its result not looked at.
    const auto unchecked = [] (const std::string& content)
    {
        return [content] (FileOutputStream& out)
        {
            out.write (content.data(), content.size());
            return true;
        };
    };

    struct Case { const char* what; std::string content; rlim_t limit; std::function<bool (FileOutputStream&)> writer; bool saved; };
    const Case cases[] = {
        { "a small file under a limit of 16 bytes", small, 16, inLines (small), false },
        { "a small file one byte short", small, (rlim_t) small.size() - 1, inLines (small), false },
        { "a small file that fits exactly", small, (rlim_t) small.size(), inLines (small), true },
        { "the last buffer cut", large, (rlim_t) large.size() - 200, inLines (large), false },
        { "the second buffer cut", large, C_bufferBytes + 1000, inLines (large), false },
        { "the limit at a buffer's end", large, C_bufferBytes - 68, inLines (large), false },
        { "one unchecked write above the buffer size", large, C_bufferBytes + 1000, unchecked (large), false },
        { "one unchecked write below the buffer size", small, 100, unchecked (small), false },
        { "a large file that fits", large, (rlim_t) large.size() + 1, inLines (large), true },
    };

    const File target = root.getChildFile ("Settings.xml");

    for (const auto& way : C_fileWriters)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (String (way.what) + ": " + c.what);
            ASSERT_TRUE (target.replaceWithData (old.data(), old.size()));

            const auto& writer = c.writer;
            EXPECT_EQ (korveltest::underFileSizeLimit (c.limit, [&] { return way.write (target, writer); }), c.saved ? 1 : 0);
            EXPECT_EQ (target.loadFileAsString().toStdString(), c.saved ? c.content : old);
            EXPECT_EQ (korveltest::tempsBeside (target), StringArray());
        }

    // The settings save goes the same way: a save cut short reports failure and keeps the file.
    ASSERT_TRUE (target.replaceWithData (old.data(), old.size()));
    const auto saveSettings = [this]
    {
        XSystemSetting::XgetInstance()->systemDataFolder = root.getFullPathName();
        return XSystemSetting::XgetInstance()->XsaveSystemXML();
    };
    EXPECT_EQ (korveltest::underFileSizeLimit (16, saveSettings), 0);
    EXPECT_EQ (target.loadFileAsString().toStdString(), old);
    EXPECT_EQ (korveltest::tempsBeside (target), StringArray());
    EXPECT_EQ (korveltest::underFileSizeLimit (1 << 20, saveSettings), 1);
    EXPECT_TRUE (target.loadFileAsString().contains ("<SYSTEM_SETTINGS")) << target.loadFileAsString();
}

// The writer's stream gathers pieces in a buffer of its own: whatever the sizes of the pieces,
// runs of one byte among them and a move back to mend a byte, the file holds the bytes in order.
TEST_F (XUtilityFilesTest, PiecesOfEverySizeReachTheFileInOrder)
{
    constexpr size_t C_bufferBytes = XCheckedFileOutputStream::C_blockSize;   // the writer's block
    struct Case { const char* what; std::vector<size_t> sizes; };
    const Case cases[] = {
        { "nothing", {} },
        { "one byte at a time", std::vector<size_t> (3000, 1) },
        { "small pieces past several buffers", std::vector<size_t> (40000, 37) },
        { "a piece that fills the buffer, then one byte", { C_bufferBytes, 1 } },
        { "a piece one byte short of the buffer, then two", { C_bufferBytes - 1, 2 } },
        { "a piece larger than the buffer between small ones", { 10, 3 * C_bufferBytes + 7, 10 } },
        { "a run of one byte larger than the buffer", { 5, 0, 5 } },
    };

    const File target = root.getChildFile ("Pieces.xml");
    for (const auto& way : C_fileWriters)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (String (way.what) + ": " + c.what);
            std::string expected;
            uint8 next = 0;
            ASSERT_TRUE (way.write (target, [&] (FileOutputStream& out)
            {
                for (const size_t size : c.sizes)
                {
                    if (size == 0)
                    {
                        // A run of one byte, as the framework's repeated-byte write gives it.
                        const size_t run = 2 * C_bufferBytes + 3;
                        if (! out.writeRepeatedByte ('r', run))
                            return false;
                        expected.append (run, 'r');
                        continue;
                    }
                    std::string piece (size, ' ');
                    for (auto& byte : piece)
                        byte = (char) ('a' + (next++ % 26));
                    if (! out.write (piece.data(), piece.size()))
                        return false;
                    expected += piece;
                }
                if (out.getPosition() != (int64) expected.size())
                    return false;
                if (expected.empty())
                    return true;
                // The first byte mended after the fact, the position back at the end.
                expected[0] = '#';
                return out.setPosition (0) && out.write ("#", 1) && out.setPosition ((int64) expected.size());
            }));

            MemoryBlock written;
            ASSERT_TRUE (target.loadFileAsData (written));
            ASSERT_EQ (written.getSize(), expected.size());
            // An empty block holds no buffer at all, and memcmp must not be given a null one.
            if (! expected.empty())
                EXPECT_EQ (std::memcmp (written.getData(), expected.data(), expected.size()), 0);
        }
}

// The writer's last step before the rename (a backup of the target) runs only once
// the new file is whole and synced, and the target is still the old one; when it fails, or
// never runs because the file could not be written, the target stays and nothing is left.
TEST_F (XUtilityFilesTest, TheStepBeforeTheReplaceSeesAWholeFileAndCanStopIt)
{
    const std::string fresh (700 * 1024 + 13, 'n');
    const auto writeFresh = [&fresh] (FileOutputStream& out)
    {
        for (size_t at = 0; at < fresh.size(); at += 1000)
            if (! out.write (fresh.data() + at, std::min<size_t> (1000, fresh.size() - at)))
                return false;
        return true;
    };

    struct Case { const char* what; bool writes; bool stepPasses; rlim_t limit; bool stepRuns; bool saved; };
    const Case cases[] = {
        { "a whole file and a step that passes", true, true, RLIM_INFINITY, true, true },
        { "a whole file and a step that fails", true, false, RLIM_INFINITY, true, false },
        { "a writer that fails", false, true, RLIM_INFINITY, false, false },
        { "a file cut short in the middle", true, true, 300 * 1024, false, false },
        { "a file cut short at its last bytes", true, true, (rlim_t) fresh.size() - 5, false, false },
    };

    const File target = root.getChildFile ("Big.xml");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (target.replaceWithText ("old"));

        // Run in a process of its own (the file-size limit holds for a whole process), which
        // answers whether the step ran when it should have and saw what it should have.
        const int answer = korveltest::underFileSizeLimit (c.limit, [&]
        {
            bool ran = false, sawWhole = false;
            const bool saved = XUtility::XwriteFileThroughTemp (target, [&] (FileOutputStream& out)
            {
                return c.writes ? writeFresh (out) : (out.write ("part", 4), false);
            }, true, [&]
            {
                ran = true;
                const auto temps = korveltest::tempsBeside (target);
                sawWhole = temps.size() == 1 && root.getChildFile (temps[0]).getSize() == (int64) fresh.size()
                           && target.loadFileAsString() == "old";
                return c.stepPasses;
            });
            return saved == c.saved && ran == c.stepRuns && (! ran || sawWhole);
        });

        EXPECT_EQ (answer, 1);
        MemoryBlock now;
        ASSERT_TRUE (target.loadFileAsData (now));
        EXPECT_EQ (now.toString().toStdString(), c.saved ? fresh : std::string ("old"));
        EXPECT_EQ (korveltest::tempsBeside (target), StringArray());
    }
}

TEST_F (XUtilityFilesTest, WriteReplacesTheTargetInOneStepSoItIsNeverMissing)
{
    // Two contents of the same size; a reader that opens the target while it is rewritten over
    // and over must always find one of them whole.
    const std::string contents[2] = { std::string (65536, 'a'), std::string (65536, 'b') };
    const File target = write ("Project.prj", contents[0]);
    const std::string path = target.getFullPathName().toStdString();

    const auto writeContent = [&target] (const std::string& content)
    {
        return XUtility::XwriteFileThroughTemp (target, [&content] (FileOutputStream& out)
        {
            return out.write (content.data(), content.size());
        });
    };

    // A reader that has the old file open keeps it whole: a new file took the name.
    const int early = ::open (path.c_str(), O_RDONLY);
    ASSERT_GE (early, 0);
    ASSERT_TRUE (writeContent (contents[1]));
    struct stat held {};
    ASSERT_EQ (::fstat (early, &held), 0);
    EXPECT_EQ (held.st_nlink, 0u) << "the old file was written in place";
    std::string old (contents[0].size() + 1, '\0');
    EXPECT_EQ (::pread (early, old.data(), old.size(), 0), (ssize_t) contents[0].size());
    ::close (early);

    std::atomic<bool> writing { true };
    std::atomic<int> missing { 0 }, torn { 0 }, reads { 0 };
    std::thread reader ([&]
    {
        std::vector<char> buffer (contents[0].size() + 1);
        while (writing)
        {
            const int fd = ::open (path.c_str(), O_RDONLY);
            if (fd < 0)
            {
                ++missing;
                continue;
            }
            size_t got = 0;
            for (ssize_t n; (n = ::read (fd, buffer.data() + got, buffer.size() - got)) > 0;)
                got += (size_t) n;
            ::close (fd);
            const std::string text (buffer.data(), got);
            if (text != contents[0] && text != contents[1])
                ++torn;
            ++reads;
        }
    });

    for (int i = 0; i < 200; ++i)
        EXPECT_TRUE (writeContent (contents[i % 2]));
    writing = false;
    reader.join();

    EXPECT_EQ (missing.load(), 0);
    EXPECT_EQ (torn.load(), 0);
    EXPECT_GT (reads.load(), 0);
    EXPECT_EQ (target.loadFileAsString().toStdString(), contents[1]);
}

TEST_F (XUtilityFilesTest, OwnerOnlyWritesAreNeverReadableByOthers)
{
    const File target = root.getChildFile ("Secret.xml");
    std::atomic<int> modeWhileWriting { -1 };
    ASSERT_TRUE (XUtility::XwriteFileThroughTemp (target, [&] (FileOutputStream& out)
    {
        struct stat info {};
        const auto temps = korveltest::tempsBeside (target);
        if (temps.size() == 1 && ::stat (root.getChildFile (temps[0]).getFullPathName().toRawUTF8(), &info) == 0)
            modeWhileWriting = (int) (info.st_mode & 0777);
        return out.writeText ("password", false, false, nullptr);
    }, true));

    struct stat info {};
    ASSERT_EQ (::stat (target.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, (mode_t) 0600);
    EXPECT_EQ (modeWhileWriting.load(), 0600);
}

// The archive of a file that holds a secret is the owner's only; without the option an archive
// keeps the mode the process's file mask gives every new file.
TEST_F (XUtilityFilesTest, OwnerOnlyArchiveIsNeverReadableByOthers)
{
    const File source = write ("Project.xml", "KEY=\"secret\"");
    const mode_t savedMask = ::umask (022);
    const File secret = root.getChildFile ("secret.zip");
    const File plain = root.getChildFile ("plain.zip");
    const bool madeSecret = XUtility::XgenerateZipFileWithDefaultName (secret.getFullPathName(), source, true);
    const bool madePlain = XUtility::XgenerateZipFileWithDefaultName (plain.getFullPathName(), source);
    ::umask (savedMask);

    ASSERT_TRUE (madeSecret);
    ASSERT_TRUE (madePlain);
    struct stat info {};
    ASSERT_EQ (::stat (secret.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, (mode_t) 0600);
    ASSERT_EQ (::stat (plain.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, (mode_t) 0644);
    EXPECT_EQ (XUtility::XgetZipFileNames (secret), StringArray ({ "zipFile.zip" }));
}

TEST_F (XUtilityFilesTest, BinaryArchiveCreatesItsFolder)
{
    const auto bytes = archiveOf ({ { "cfg/panel.xml", "<P/>" } });
    const File target = root.getChildFile ("a/b/c");

    ASSERT_TRUE (XUtility::XunzipBinaryData (bytes.getData(), bytes.getSize(), target));
    EXPECT_EQ (target.getChildFile ("cfg/panel.xml").loadFileAsString(), "<P/>");

    const std::string garbage = "not a zip";
    EXPECT_FALSE (XUtility::XunzipBinaryData (garbage.data(), garbage.size(), root.getChildFile ("g")));
    EXPECT_FALSE (XUtility::XunzipFile (write ("fake.zip", "not a zip"), folder ("h")));
    EXPECT_FALSE (XUtility::XunzipFile (root.getChildFile ("missing.zip"), folder ("h")));
    EXPECT_TRUE (XUtility::XgetZipFileNames (root.getChildFile ("fake.zip")).isEmpty());
}

TEST_F (XUtilityFilesTest, ExtractionRefusesEntriesThatLeaveTheFolder)
{
    const File outside = folder ("outside");
    const String absolute = outside.getChildFile ("absolute.txt").getFullPathName();

    // The last name stays inside but is deeper than any archive of the system: the framework's
    // own check climbs it one recursive call per level.
    const String hostileNames[] = { "../escape.txt", "sub/../../escape.txt", absolute, "..\\escape.txt",
                                    "~/escape.txt", String::repeatedString ("d/", 5000) + "deep.txt" };

    for (const auto& hostile : hostileNames)
    {
        // A harmless entry first: a refused archive must not leave even that behind.
        const auto bytes = archiveOf ({ { "good.txt", "good" }, { hostile, "bad" } });
        const File archive = root.getChildFile ("hostile.zip");
        archive.replaceWithData (bytes.getData(), bytes.getSize());
        const File target = folder ("target/inner");

        EXPECT_FALSE (XUtility::XunzipFile (archive, target)) << hostile;
        EXPECT_FALSE (XUtility::XunzipBinaryData (bytes.getData(), bytes.getSize(), target)) << hostile;
        EXPECT_FALSE (XUtility::XunzipIndividualFileWithinZipFile (archive, hostile, target)) << hostile;
        EXPECT_TRUE (filesUnder (target).isEmpty()) << hostile;

        EXPECT_FALSE (root.getChildFile ("target/escape.txt").exists()) << hostile;
        EXPECT_FALSE (root.getChildFile ("escape.txt").exists()) << hostile;
        EXPECT_FALSE (outside.getChildFile ("absolute.txt").exists()) << hostile;
        EXPECT_FALSE (File ("~/escape.txt").exists()) << hostile;

        // The harmless entry alone may still be taken out.
        EXPECT_TRUE (XUtility::XunzipIndividualFileWithinZipFile (archive, "good.txt", target)) << hostile;
        target.getChildFile ("good.txt").deleteFile();
    }
}

TEST_F (XUtilityFilesTest, ExtractionRefusesSymbolicLinkTricks)
{
    const File outside = folder ("outside");

    // An archive that carries a link to a file outside: refused as a whole, since a later
    // write through the extracted link would land outside.
    const File secret = write ("outside/secret.txt", "secret");
    const File linkSource = folder ("linksource");
    ASSERT_TRUE (File::createSymbolicLink (linkSource.getChildFile ("link"), secret.getFullPathName(), true));
    write ("linksource/plain.txt", "p");
    const File linkArchive = root.getChildFile ("link.zip");
    ASSERT_TRUE (XUtility::XgenerateDirectoryZipFile (linkArchive.getFullPathName(), linkSource));
    ASSERT_TRUE (XUtility::XgetZipFileNames (linkArchive).contains ("link"));

    const File first = folder ("first");
    EXPECT_FALSE (XUtility::XunzipFile (linkArchive, first));
    EXPECT_TRUE (filesUnder (first).isEmpty());

    // A link already in the target folder is not followed.
    const File second = folder ("second");
    ASSERT_TRUE (File::createSymbolicLink (second.getChildFile ("sub"), outside.getFullPathName(), true));
    const auto bytes = archiveOf ({ { "sub/planted.txt", "bad" } });
    const File archive = root.getChildFile ("planted.zip");
    archive.replaceWithData (bytes.getData(), bytes.getSize());

    EXPECT_FALSE (XUtility::XunzipFile (archive, second));
    EXPECT_FALSE (XUtility::XunzipBinaryData (bytes.getData(), bytes.getSize(), second));
    EXPECT_FALSE (XUtility::XunzipIndividualFileWithinZipFile (archive, "sub/planted.txt", second));
    EXPECT_EQ (filesUnder (outside), StringArray ({ "secret.txt" }));
}

//==============================================================================
namespace
{
String hexDigits (unsigned int value, int digits)
{
    return String::toHexString ((int) value).paddedLeft ('0', digits).toUpperCase();
}

// A firmware text image: each record holds its bytes as upper-case hex, high nibble first,
// then the two-digit checksum of those digits; the 14-character trailer follows the records.
std::string firmwareImage (const std::vector<unsigned char>& decoded, unsigned int recordLength,
                           unsigned int trailerCount, unsigned int trailerLength, unsigned char third = 0x12,
                           unsigned char fourth = 0xAB)
{
    const unsigned int perRecord = (recordLength - 2) / 2;
    std::string image;

    for (size_t start = 0; start < decoded.size(); start += perRecord)
    {
        std::string record;
        unsigned int checksum = 0;
        for (unsigned int k = 0; k < perRecord; ++k)
            record += hexDigits (decoded[start + k], 2).toStdString();
        for (char c : record)
            checksum += (unsigned char) c;
        record += hexDigits (checksum & 0xFF, 2).toStdString();
        image += record;
    }

    image += (hexDigits (trailerCount, 4) + hexDigits (trailerLength, 4) + hexDigits (third, 2)
              + hexDigits (fourth, 2) + "\r\n").toStdString();
    return image;
}

struct FirmwareInfo
{
    bool ok;
    unsigned int count = 0, length = 0;
    unsigned char third = 0, fourth = 0;
};

FirmwareInfo readInfo (const std::string& image, unsigned int size)
{
    FirmwareInfo info {};
    info.ok = XUtility::XgetCabrelonFirmwareInfo ((const unsigned char*) image.data(), size,
                                                  info.count, info.length, info.third, info.fourth);
    return info;
}

// 1040 records of 16 bytes: the decoded image reaches past both model fields.
constexpr unsigned int C_recordLength = 34;
constexpr unsigned int C_recordCount = 1040;

std::vector<unsigned char> decodedPattern()
{
    std::vector<unsigned char> decoded (C_recordCount * 16);
    for (size_t i = 0; i < decoded.size(); ++i)
        decoded[i] = (unsigned char) (i * 7 + 3);
    return decoded;
}

void place (std::vector<unsigned char>& decoded, size_t offset, const std::string& text)
{
    std::copy (text.begin(), text.end(), decoded.begin() + (std::ptrdiff_t) offset);
}
} // namespace

TEST (XUtilityCabrelonFirmware, TrailerIsReadAndMustFitTheImage)
{
    const std::string good = firmwareImage ({ 1, 2, 3, 4, 5, 6 }, 6, 3, 6);
    ASSERT_EQ (good.size(), 32u);

    struct Case { const char* name; std::string image; size_t size; bool ok; };
    const Case cases[] = {
        { "three records of six", good, good.size(), true },
        { "lower-case trailer", good.substr (0, 26) + "ab\r\n", good.size(), true },
        { "trailer alone with no records", "0000000612AB\r\n", 14, true },
        { "trailer alone claiming a record", "0001000612AB\r\n", 14, false },
        { "one record more than the image holds", good.substr (0, 18) + "0004000612AB\r\n", 32, false },
        { "records longer than the image", good.substr (0, 18) + "0003000712AB\r\n", 32, false },
        { "record length below two", good.substr (0, 18) + "0003000112AB\r\n", 32, false },
        { "thirteen bytes", good, 13, false },
        { "longer than any firmware", std::string (2101263, '0'), 2101263, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (readInfo (c.image, (unsigned int) c.size).ok, c.ok) << c.name;

    const auto info = readInfo (good, (unsigned int) good.size());
    EXPECT_EQ (info.count, 3u);
    EXPECT_EQ (info.length, 6u);
    EXPECT_EQ (info.third, 0x12);
    EXPECT_EQ (info.fourth, 0xAB);

    unsigned int count = 0, length = 0;
    unsigned char third = 0, fourth = 0;
    EXPECT_FALSE (XUtility::XgetCabrelonFirmwareInfo (nullptr, 32, count, length, third, fourth));
}

TEST (XUtilityCabrelonFirmware, ModelTextsAreWrittenIntoTheirFields)
{
    const auto original = decodedPattern();
    std::string image = firmwareImage (original, C_recordLength, C_recordCount, C_recordLength);
    const std::string trailer = image.substr (image.size() - 14);

    const auto info = readInfo (image, (unsigned int) image.size());
    ASSERT_TRUE (info.ok);
    ASSERT_TRUE (XUtility::XinsertModelStringIntoCabrelonFirmware ((unsigned char*) image.data(), (unsigned int) image.size(),
                                                                   info.count, info.length, "TC-8800", "TC-8800"));

    auto expected = original;
    place (expected, 16384, "TC-8800");
    place (expected, 16432, "TC-8800");
    EXPECT_EQ (image, firmwareImage (expected, C_recordLength, C_recordCount, C_recordLength));
    EXPECT_EQ (image.substr (image.size() - 14), trailer);
}

TEST (XUtilityCabrelonFirmware, OverlongModelTextsAreCutToTheirField)
{
    struct Case { std::string model, second; };
    const Case cases[] = {
        { std::string (60, 'M'), "AB" },
        { "TC", std::string (70, 'S') },
    };

    for (const auto& c : cases)
    {
        const auto original = decodedPattern();
        std::string image = firmwareImage (original, C_recordLength, C_recordCount, C_recordLength);

        ASSERT_TRUE (XUtility::XinsertModelStringIntoCabrelonFirmware ((unsigned char*) image.data(), (unsigned int) image.size(),
                                                                       C_recordCount, C_recordLength,
                                                                       String (c.model), String (c.second)));
        auto expected = original;
        place (expected, 16384, c.model.substr (0, 48));
        place (expected, 16432, c.second.substr (0, 48));
        EXPECT_EQ (image, firmwareImage (expected, C_recordLength, C_recordCount, C_recordLength)) << c.model << " " << c.second;
    }
}

TEST (XUtilityCabrelonFirmware, ShortRecordsGetUpperCaseDigitsAndFreshChecksums)
{
    // Records of six characters carry two bytes; their old checksums are wrong on purpose.
    std::string image = "ab12zz" "0f9e00" "FFFF99" "0003000612AB\r\n";

    ASSERT_TRUE (XUtility::XinsertModelStringIntoCabrelonFirmware ((unsigned char*) image.data(), (unsigned int) image.size(),
                                                                   3, 6, "MODEL", "MODEL"));

    // 'A'+'B'+'1'+'2' = 230 = E6; '0'+'F'+'9'+'E' = 244 = F4; 4 * 'F' = 280 = 0x118 -> 18.
    EXPECT_EQ (image, std::string ("AB12E6" "0F9EF4" "FFFF18" "0003000612AB\r\n"));
}

TEST (XUtilityCabrelonFirmware, InsertionRefusesRecordsThatDoNotFitAndLeavesTheImage)
{
    const std::string original = firmwareImage ({ 1, 2, 3, 4, 5, 6 }, 6, 3, 6);

    struct Case { const char* name; unsigned int count, length, size; };
    const Case cases[] = {
        { "more records than the image holds", 4, 6, 32 },
        { "a count that wraps around", 0xFFFF, 0xFFFF, 32 },
        { "record length below two", 3, 1, 32 },
        { "image below the trailer size", 0, 6, 13 },
    };

    for (const auto& c : cases)
    {
        std::string image = original;
        EXPECT_FALSE (XUtility::XinsertModelStringIntoCabrelonFirmware ((unsigned char*) image.data(), c.size,
                                                                        c.count, c.length, "M", "M")) << c.name;
        EXPECT_EQ (image, original) << c.name;
    }
}

//==============================================================================
namespace
{
std::vector<unsigned char> bigEndianFloats (std::initializer_list<float> values)
{
    std::vector<unsigned char> bytes;
    for (float v : values)
    {
        uint32 bits;
        std::memcpy (&bits, &v, 4);
        for (int shift : { 24, 16, 8, 0 })
            bytes.push_back ((unsigned char) (bits >> shift));
    }
    return bytes;
}

std::vector<unsigned char> bytesOf (const MemoryBlock& block)
{
    const auto* p = static_cast<const unsigned char*> (block.getData());
    return std::vector<unsigned char> (p, p + block.getSize());
}
} // namespace

TEST_F (XUtilityFilesTest, CoefficientFilesGiveBigEndianFloats)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { const char* name; std::string content; std::vector<unsigned char> expected; };
    const Case cases[] = {
        { "comma and line feed", "0.5,-0.25\n", bigEndianFloats ({ 0.5f, -0.25f }) },
        { "no final separator", "0.5,-0.25", bigEndianFloats ({ 0.5f, -0.25f }) },
        { "blanks and CR LF", " 1e-3 \r\n+2\r\n.5", bigEndianFloats ({ 0.001f, 2.0f, 0.5f }) },
        { "tab is no separator", "0.5\t0.25\n", bigEndianFloats ({ 0.5f }) },
        { "digit inside a word", "FIR1\n", bigEndianFloats ({ 1.0f }) },
        { "lone minus", "-\n", bigEndianFloats ({ 0.0f }) },
        { "non-ASCII byte drops its number", "1 2\xC3\xA9" "3 4", bigEndianFloats ({ 1.0f, 3.0f, 4.0f }) },
        // Numbers of any length read as the nearest float, never through an overflowing exponent.
        { "exponent past 32 bits", "1e4294967296\n-1e4294967296\n", bigEndianFloats ({ inf, -inf }) },
        { "negative exponent past 32 bits", "1e-4294967296,-1e-4294967296", bigEndianFloats ({ 0.0f, -0.0f }) },
        { "exponent of 40 digits", "2.5e1234567890123456789012345678901234567890", bigEndianFloats ({ inf }) },
        { "mantissa of 401 digits", "1" + std::string (400, '0'), bigEndianFloats ({ inf }) },
        { "long mantissa, small exponent", "1" + std::string (400, '0') + "e-398", bigEndianFloats ({ 100.0f }) },
        { "long fraction, large exponent", "0." + std::string (400, '0') + "15e401", bigEndianFloats ({ 1.5f }) },
        { "NaN and infinity texts", "-nan,+inf -INF +InFinity", bigEndianFloats ({ nan, inf, -inf, inf }) },
        { "exponent without digits", "7e 7e+ 7E-", bigEndianFloats ({ 7.0f, 7.0f, 7.0f }) },
        { "garbage after the number", "2.5abc,3xyz\n-.5.5", bigEndianFloats ({ 2.5f, 3.0f, -0.5f }) },
    };

    for (const auto& c : cases)
    {
        const File file = write ("fir.txt", "");
        file.replaceWithData (c.content.data(), c.content.size());
        MemoryBlock block;
        String error;

        EXPECT_TRUE (XUtility::XloadFIRCoefficientFromFile (file, block, 8, error)) << c.name << ": " << error;
        EXPECT_EQ (bytesOf (block), c.expected) << c.name;
        EXPECT_EQ (error, "") << c.name;
    }
}

TEST_F (XUtilityFilesTest, CoefficientFileFailuresExplainThemselvesAndKeepTheBlock)
{
    const File three = write ("three.txt", "1\n2\n3\n");
    const File missing = root.getChildFile ("missing.txt");

    MemoryBlock block;
    String error;
    ASSERT_TRUE (XUtility::XloadFIRCoefficientFromFile (three, block, 3, error));
    EXPECT_EQ (bytesOf (block), bigEndianFloats ({ 1.0f, 2.0f, 3.0f }));

    const String noData = "No coefficient data available in file! Please select the correct file and retry.";
    struct Case { const char* name; File file; int maximumTaps; String error; };
    const Case cases[] = {
        { "one more than the taps", three, 2,
          "Number of coefficient data is : 3 which is larger than the max number of Tap defined in FIR filter. "
          "Either increase the number of Tap or decrease the number of coefficients in file." },
        { "missing file", missing, 8, "Cannot open file : " + missing.getFullPathName() },
        { "empty file", write ("empty.txt", ""), 8, noData },
        { "no numbers", write ("words.txt", "taps: none\n"), 8, noData },
    };

    const auto kept = bytesOf (block);
    for (const auto& c : cases)
    {
        error.clear();
        EXPECT_FALSE (XUtility::XloadFIRCoefficientFromFile (c.file, block, c.maximumTaps, error)) << c.name;
        EXPECT_EQ (error, c.error) << c.name;
        EXPECT_EQ (bytesOf (block), kept) << c.name;
    }
}
