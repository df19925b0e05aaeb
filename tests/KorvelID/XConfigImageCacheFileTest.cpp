#include "KorvelJuceHeader.h"
#include "KorvelID/XConfigImageCacheFile.h"
#include "XConfigImageTestSupport.h"
#include "XLogCapture.h"
#include "support/FileWriting.h"

using namespace korvelimagetest;

namespace
{
    const String C_context ("Image->XwriteToCacheFile");

    TEST (XConfigImageCacheFileTest, NameIsTheDeviceIDInDecimalAndTheSuffixInTheDataFolder)
    {
        XScopedDataFolder data;
        EXPECT_EQ (XConfigImageCacheFile::XgetCacheFile (5, "_Netlist.dat"), data.file ("5_Netlist.dat"));
        EXPECT_EQ (XConfigImageCacheFile::XgetCacheFile (0xFFFFFFFFFFFFFFFFull, "_Preset.dat"),
                   data.file ("18446744073709551615_Preset.dat"));
    }

    TEST (XConfigImageCacheFileTest, WriteReplacesTheOldFileAndReadsBackEqual)
    {
        XScopedDataFolder data;
        const File file = data.file ("7_Netlist.dat");
        const std::string longer (100000, 'x'), shorter = "abc";

        ASSERT_TRUE (XConfigImageCacheFile::XwriteCacheFile (file, longer.data(), longer.size(), C_context, "remove:"));
        ASSERT_TRUE (XConfigImageCacheFile::XwriteCacheFile (file, shorter.data(), shorter.size(), C_context, "remove:"));

        MemoryBlock block;
        int64 length = 0;
        ASSERT_TRUE (XConfigImageCacheFile::XreadWholeCacheFile (file, block, 0, 1 << 20, "load", length));
        EXPECT_EQ (length, 3);
        EXPECT_EQ (block.toString(), "abc");
        EXPECT_EQ (korveltest::tempsBeside (data.file ("7_Netlist.dat")), StringArray());
    }

    // A path that exists but is no file cannot be removed nor opened: both are failures.
    TEST (XConfigImageCacheFileTest, AnUnremovableOrUnopenableFileIsAFailure)
    {
        XScopedDataFolder data;
        const File blocker = data.file ("9_Panel.xml");
        ASSERT_TRUE (blocker.createDirectory().wasOk());
        ASSERT_TRUE (blocker.getChildFile ("keep").replaceWithText ("x"));

        XLogCapture log;
        EXPECT_FALSE (XConfigImageCacheFile::XwriteCacheFile (blocker, "a", 1, C_context, "remove failed:"));
        EXPECT_EQ (log.XcountErrorLines ("remove failed:" + blocker.getFullPathName()), 1);

        MemoryBlock block ("old", 3);
        int64 length = 0;
        EXPECT_FALSE (XConfigImageCacheFile::XreadWholeCacheFile (blocker, block, 0, 1 << 20, "load", length));
        EXPECT_EQ (block.toString(), "old");
    }

    TEST (XConfigImageCacheFileTest, ReadRefusesAFileOutsideTheBoundsAndKeepsTheBlock)
    {
        XScopedDataFolder data;
        const File file = data.file ("3_MiniPanel.dat");
        const std::string bytes (15361, '\xff');
        data.write ("3_MiniPanel.dat", bytes.data(), bytes.size());

        MemoryBlock block ("old", 3);
        int64 length = 0;
        XLogCapture log;
        EXPECT_FALSE (XConfigImageCacheFile::XreadWholeCacheFile (file, block, 0, 15360, "load", length));
        EXPECT_FALSE (XConfigImageCacheFile::XreadWholeCacheFile (file, block, 15362, 20000, "load", length));
        EXPECT_FALSE (XConfigImageCacheFile::XreadWholeCacheFile (file, block, 0, 1, "load", length,
                                                                  [] (int64 found, const File&) { return "own text " + String (found); }));
        EXPECT_EQ (block.toString(), "old");
        EXPECT_EQ (length, 15361);
        EXPECT_TRUE (log.XgetText().contains ("load: cache file of 15361 bytes is outside 0 to 15360:"));
        EXPECT_TRUE (log.XgetText().contains ("load: cache file of 15361 bytes is outside 15362 to 20000:"));
        EXPECT_EQ (log.XcountErrorLines ("own text 15361"), 1);

        EXPECT_TRUE (XConfigImageCacheFile::XreadWholeCacheFile (file, block, 15361, 15361, "load", length));
        EXPECT_EQ (block.getSize(), 15361u);
    }

    TEST (XConfigImageCacheFileTest, ReadExactlyReportsAShortRead)
    {
        const char bytes[] = { 1, 2, 3 };
        MemoryInputStream in (bytes, sizeof (bytes), false);
        char target[4] = {};
        XLogCapture log;
        EXPECT_FALSE (XConfigImageCacheFile::XreadExactly (in, target, 4, "load", File ("/x/1_Preset.dat")));
        EXPECT_TRUE (log.XgetText().contains ("load: file read short, 3 of 4 bytes:/x/1_Preset.dat"));
    }
}
