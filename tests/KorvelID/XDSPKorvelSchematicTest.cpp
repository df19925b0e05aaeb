#include "KorvelJuceHeader.h"
#include "KorvelID/XDSPKorvelSchematic.h"
#include "XImageBufferTestSupport.h"
#include "XLogCapture.h"
#include "support/FileWriting.h"

using namespace korvelimagetest;

namespace
{
    const String C_text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KORVEL><KORVEL_HEADER XML_TYPE=\"1\"/></KORVEL>\n");

    void Xfill (XDSPKorvelSchematic& image, const String& text)
    {
        XfillText (image, &XDSPKorvelSchematic::XcreateSchematicBuffer, text);
    }

    Bytes XbufferOf (XDSPKorvelSchematic& image)
    {
        const Bytes bytes = XbytesOf (image, &XDSPKorvelSchematic::XgetSchematicBuffer);
        EXPECT_EQ (bytes.size(), image.XgetSchematicSize());
        return bytes;
    }

    //==============================================================================
    TEST (XDSPKorvelSchematicTest, FreshImageIsEmptyWithPresetThousand)
    {
        XDSPKorvelSchematic image;
        EXPECT_EQ (image.XgetDeviceID(), 0u);
        EXPECT_EQ (image.XgetProjectPowerOnPreset(), 1000);
        EXPECT_TRUE (image.XgetProjectID().isEmpty());
        EXPECT_TRUE (image.XgetProjectGroupIDList().isEmpty());
        EXPECT_TRUE (image.XgetSchematicFileName().isEmpty());
        EXPECT_EQ (image.XgetSchematicSize(), 0u);
        EXPECT_TRUE (image.XgetHash().isEmpty());
        EXPECT_EQ (image.XgenerateHash(), C_emptyDigest);
    }

    TEST (XDSPKorvelSchematicTest, HashIsTheMD5OfTheTextWhateverTheProjectFacts)
    {
        XDSPKorvelSchematic a, b;
        a.XsetDeviceID (1, "project-a", 3);
        b.XsetDeviceID (2, "project-b", 1000);
        b.XsetProjectGroupID ({ (int64) -1, (int64) 0x7FFFFFFFFFFFFFFFll });
        Xfill (a, C_text);
        Xfill (b, C_text);

        const String expected = MD5 (C_text.toRawUTF8(), C_text.getNumBytesAsUTF8()).toHexString();
        EXPECT_EQ (a.XgenerateHash(), expected);
        EXPECT_EQ (b.XgenerateHash(), expected);
        EXPECT_EQ (b.XgetHash(), expected);
        EXPECT_EQ (b.XgetProjectID(), "project-b");
        EXPECT_EQ (b.XgetProjectGroupIDList(), Array<int64> ({ (int64) -1, (int64) 0x7FFFFFFFFFFFFFFFll }));
        EXPECT_EQ (a.XgetProjectPowerOnPreset(), 3);
    }

    // A clone holds the text, hash and project facts and shares no buffer with the image.
    TEST (XDSPKorvelSchematicTest, ACloneHoldsTheWholeImageAndSharesNothing)
    {
        XDSPKorvelSchematic image;
        image.XsetDeviceID (9, "P7", 4);
        image.XsetProjectGroupID ({ 11, 12 });
        Xfill (image, C_text);
        const auto hash = image.XgenerateHash();

        const auto copy = image.XcloneImage();
        unsigned int size = 0, copySize = 0;
        const auto* bytes = image.XgetSchematicBuffer (size);
        const auto* copyBytes = copy->XgetSchematicBuffer (copySize);
        ASSERT_NE (copyBytes, bytes);
        EXPECT_EQ (String::fromUTF8 ((const char*) copyBytes, (int) copySize), C_text);
        EXPECT_EQ (copy->XgetHash(), hash);
        EXPECT_EQ (copy->XgetDeviceID(), 9u);
        EXPECT_EQ (copy->XgetProjectID(), "P7");
        EXPECT_EQ (copy->XgetProjectPowerOnPreset(), 4);
        EXPECT_EQ (copy->XgetProjectGroupIDList(), Array<int64> ({ 11, 12 }));

        Xfill (image, "<OTHER/>");
        copyBytes = copy->XgetSchematicBuffer (copySize);
        EXPECT_EQ (String::fromUTF8 ((const char*) copyBytes, (int) copySize), C_text);
        EXPECT_EQ (copy->XgenerateHash(), hash);
    }

    TEST (XDSPKorvelSchematicTest, BellaforteControlListKeys)
    {
        const std::pair<String, const char*> keys[] = {
            { XDSPKorvelSchematic::C_modNameTag, "mod_name" }, { XDSPKorvelSchematic::C_classIDTag, "classID" },
            { XDSPKorvelSchematic::C_IDTag, "ID" }, { XDSPKorvelSchematic::C_ctrlListTag, "ctrlList" },
            { XDSPKorvelSchematic::C_ctrlNameTag, "ctrl_name" }, { XDSPKorvelSchematic::C_ctrlHandleTag, "handle" },
            { XDSPKorvelSchematic::C_ctrlMaskTag, "mask" }, { XDSPKorvelSchematic::C_ctrlSizeTag, "size" },
        };
        for (const auto& key : keys)
            EXPECT_EQ (key.first, key.second);
    }

    //==============================================================================
    // The size may come from a device: one above the bound is refused and the image keeps its
    // buffer; the bound itself is accepted.
    TEST (XDSPKorvelSchematicTest, BufferAboveTheBoundIsRefused)
    {
        XDSPKorvelSchematic image;
        Xfill (image, C_text);

        for (const unsigned int size : { XDSPKorvelSchematic::C_maxSchematicSize + 1, 0xFFFFFFFFu })
        {
            XLogCapture log;
            EXPECT_EQ (image.XcreateSchematicBuffer (size), nullptr);
            EXPECT_EQ (log.XcountErrorLines ("XDSPKorvelSchematic->XcreateSchematicBuffer: size " + String (size)
                                             + " is above the limit of 67108864 bytes"), 1);
            EXPECT_EQ (XbufferOf (image), Xtext (C_text));
        }

        EXPECT_NE (image.XcreateSchematicBuffer (XDSPKorvelSchematic::C_maxSchematicSize), nullptr);
        EXPECT_EQ (image.XgetSchematicSize(), XDSPKorvelSchematic::C_maxSchematicSize);
        EXPECT_NE (image.XcreateSchematicBuffer (0), nullptr);
        EXPECT_EQ (image.XgenerateHash(), C_emptyDigest);
    }

    //==============================================================================
    TEST (XDSPKorvelSchematicTest, CacheReadsBackEqualAndKeepsTheOldHashUntilGenerated)
    {
        XScopedDataFolder data;
        XDSPKorvelSchematic written;
        written.XsetDeviceID (5, "p", 1000);
        Xfill (written, C_text);
        ASSERT_TRUE (written.XwriteToCacheFile());
        const MemoryBlock file = data.read ("5_Schematic.xml");
        EXPECT_EQ (Xbytes (file.getData(), file.getSize()), Xtext (C_text));

        XDSPKorvelSchematic read;
        read.XsetDeviceID (5, {}, 1000);
        Xfill (read, "older");
        const String oldHash = read.XgenerateHash();
        ASSERT_TRUE (read.XloadFromCacheFile());
        EXPECT_EQ (XbufferOf (read), Xtext (C_text));
        EXPECT_EQ (read.XgetHash(), oldHash);
        EXPECT_EQ (read.XgenerateHash(), written.XgenerateHash());
    }

    TEST (XDSPKorvelSchematicTest, EmptyCacheFileLoadsAsNoBytes)
    {
        XScopedDataFolder data;
        ASSERT_TRUE (data.file ("7_Schematic.xml").create().wasOk());
        XDSPKorvelSchematic image;
        image.XsetDeviceID (7, {}, 1000);
        Xfill (image, C_text);
        ASSERT_TRUE (image.XloadFromCacheFile());
        EXPECT_EQ (image.XgetSchematicSize(), 0u);
        EXPECT_EQ (image.XgenerateHash(), C_emptyDigest);
    }

    // A cache longer than any schematic may be is refused and the buffer stays; the bound
    // itself loads.
    TEST (XDSPKorvelSchematicTest, CacheAboveTheBoundIsRefused)
    {
        XScopedDataFolder data;
        XDSPKorvelSchematic image;
        image.XsetDeviceID (8, {}, 1000);
        Xfill (image, C_text);
        const File file = data.file ("8_Schematic.xml");

        XmakeSparseFile (file, (int64) XDSPKorvelSchematic::C_maxSchematicSize + 1);
        {
            XLogCapture log;
            EXPECT_FALSE (image.XloadFromCacheFile());
            EXPECT_EQ (log.XcountErrorLines ("XDSPKorvelSchematic->XloadFromCacheFile: file of 67108865 bytes is above the limit of 67108864 bytes:"
                                             + file.getFullPathName()), 1);
        }
        EXPECT_EQ (XbufferOf (image), Xtext (C_text));

        XmakeSparseFile (file, (int64) XDSPKorvelSchematic::C_maxSchematicSize);
        EXPECT_TRUE (image.XloadFromCacheFile());
        EXPECT_EQ (image.XgetSchematicSize(), XDSPKorvelSchematic::C_maxSchematicSize);
    }

    //==============================================================================
    // An export replaces what the chosen file held: a longer old file is not left with a tail
    // and nothing is appended; no temporary file stays behind.
    TEST (XDSPKorvelSchematicTest, ExportReplacesTheTargetWhole)
    {
        XScopedDataFolder data;
        const File target = data.file ("export.xml");
        ASSERT_TRUE (target.replaceWithText (String::repeatedString ("old ", 100)));

        XDSPKorvelSchematic image;
        image.XsetDeviceID (3, {}, 1000);
        Xfill (image, C_text);
        ASSERT_TRUE (image.XwriteToFile (target));
        ASSERT_TRUE (image.XwriteToFile (target));

        MemoryBlock written;
        ASSERT_TRUE (target.loadFileAsData (written));
        EXPECT_EQ (Xbytes (written.getData(), written.getSize()), Xtext (C_text));
        EXPECT_EQ (korveltest::tempsBeside (data.file ("export.xml")), StringArray());
    }

    TEST (XDSPKorvelSchematicTest, ExportWithoutDeviceIDOrIntoAMissingFolderFails)
    {
        XScopedDataFolder data;
        const File target = data.file ("missing/export.xml");
        XDSPKorvelSchematic image;
        Xfill (image, C_text);

        XLogCapture log;
        EXPECT_FALSE (image.XwriteToFile (data.file ("export.xml")));
        image.XsetDeviceID (3, {}, 1000);
        EXPECT_FALSE (image.XwriteToFile (target));
        EXPECT_EQ (log.XcountErrorLines ("XDSPKorvelSchematic->XwriteToFile: Cannot read, device ID 0"), 1);
        EXPECT_EQ (log.XcountErrorLines ("XDSPKorvelSchematic->XwriteToFile: error writing file:" + target.getFullPathName()), 1);
        EXPECT_EQ (data.folder.getNumberOfChildFiles (File::findFilesAndDirectories), 0);
    }
}
