#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/XDefinitionTestSupport.h"
#include "KorvelDataModel/KorvelDrawingComponent/XPictureData.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/XLiteral.h"
#include <gtest/gtest.h>

namespace XPictureDataTest
{
    MemoryBlock xblock (const String& text)
    {
        return MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    //==============================================================================
    // The memory-block text form.

    TEST (XPictureDataText, EncodesAndDecodesTheFrameworksForm)
    {
        struct Case { const char* bytes; const char* text; };
        const Case cases[] = {
            { "abc", "3.gI1X" },
            { "", "0." },
            { "a", "1.gA" },
            { "0123456789", "10.vDiLyPSM1bCN4." },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.bytes);
            EXPECT_EQ (XPictureData::XencodeMemoryBlock (xblock (c.bytes)), String (c.text));
            EXPECT_EQ (XPictureData::XencodeMemoryBlock (xblock (c.bytes)), xblock (c.bytes).toBase64Encoding());

            MemoryBlock decoded = xblock ("old");
            EXPECT_TRUE (XPictureData::XdecodeMemoryBlock (c.text, decoded, "test"));
            EXPECT_EQ (decoded, xblock (c.bytes));
        }

        // Ten bytes are the count, a full stop and (8 x 10 + 5) / 6 = 14 characters.
        MemoryBlock ten (10, true);
        ten[3] = (char) 0xff;
        const String text = XPictureData::XencodeMemoryBlock (ten);
        EXPECT_TRUE (text.startsWith ("10."));
        EXPECT_EQ (text.length(), 3 + 14);
        MemoryBlock back;
        ASSERT_TRUE (XPictureData::XdecodeMemoryBlock (text, back, "test"));
        EXPECT_EQ (back, ten);
    }

    TEST (XPictureDataText, ABadTextLeavesTheBlockAndACountOutOfBoundsIsLogged)
    {
        struct Case { const char* what; String text; bool logged; };
        const Case cases[] = {
            { "no full stop", "3gI1X", false },
            { "empty", "", false },
            { "one above the bound", "2097153.AAAA", true },
            { "far above the bound", "99999999999999999999999.A", true },
            { "negative", "-3.gI1X", true },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            MemoryBlock block = xblock ("kept");
            XLogCapture log;
            EXPECT_FALSE (XPictureData::XdecodeMemoryBlock (c.text, block, "XPictureDataTest"));
            EXPECT_EQ (block, xblock ("kept"));
            EXPECT_EQ (log.XcountLinesContaining ("*ERROR  * XPictureDataTest: picture data refused"), c.logged ? 1 : 0);
        }

        // The bound itself is taken; the missing characters count as zero bits.
        MemoryBlock block;
        EXPECT_TRUE (XPictureData::XdecodeMemoryBlock ("2097152.gI1X", block, "test"));
        EXPECT_EQ ((int64) block.getSize(), XPictureData::C_maxPictureBytes);
        EXPECT_EQ (String (static_cast<const char*> (block.getData()), 3), String ("abc"));
        EXPECT_EQ (block[3], 0);
    }

    //==============================================================================
    // Pictures from files and names.

    class XPictureFiles : public testing::Test
    {
    protected:
        File xwriteBytes (const File& file, int64 size)
        {
            file.getParentDirectory().createDirectory();
            MemoryBlock bytes ((size_t) size, true);
            EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
            return file;
        }

        XDefinitionTest::XDataFolderScope folder;
    };

    TEST_F (XPictureFiles, TheSizeBoundHoldsForFilesAndNames)
    {
        const File fits = xwriteBytes (folder.XgetFile ("fits.png"), XPictureData::C_maxPictureBytes);
        const File tooLarge = xwriteBytes (folder.XgetFile ("large.png"), XPictureData::C_maxPictureBytes + 1);

        MemoryBlock block = xblock ("kept");
        String message;
        EXPECT_TRUE (XPictureData::XloadFromFile (fits.getFullPathName(), block, message));
        EXPECT_EQ ((int64) block.getSize(), XPictureData::C_maxPictureBytes);

        block = xblock ("kept");
        EXPECT_TRUE (XPictureData::XloadFromName ("fits.png", block, message));
        EXPECT_EQ ((int64) block.getSize(), XPictureData::C_maxPictureBytes);

        block = xblock ("kept");
        EXPECT_FALSE (XPictureData::XloadFromFile (tooLarge.getFullPathName(), block, message));
        EXPECT_EQ (message, String ("Image File larger than 2M image size limit, size =2097153"));
        EXPECT_EQ (message, XLiteral::XgetString (81) + "2097153");
        EXPECT_EQ (block, xblock ("kept"));

        EXPECT_FALSE (XPictureData::XloadFromFile (folder.XgetFile ("none.png").getFullPathName(), block, message));
        EXPECT_EQ (message, XLiteral::XgetString (80) + folder.XgetFile ("none.png").getFullPathName());
        EXPECT_FALSE (XPictureData::XloadFromFile ({}, block, message));
        EXPECT_EQ (message, XLiteral::XgetString (80));
        EXPECT_EQ (block, xblock ("kept"));
    }

    TEST_F (XPictureFiles, NamesMapIntoTheDataFolder)
    {
        folder.XwriteFile ("pic.png", "TOP");
        folder.XwriteFile ("sub/pic.png", "SUB");

        struct Case { const char* name; const char* bytes; };
        const Case cases[] = {
            { "pic.png", "TOP" },
            { "/./pic.png", "TOP" },
            { "./sub//pic.png", "SUB" },
            { "/./sub/./pic.png", "SUB" },
        };
        for (const auto& c : cases)
        {
            MemoryBlock block;
            String message;
            EXPECT_TRUE (XPictureData::XloadFromName (c.name, block, message)) << c.name << ": " << message;
            EXPECT_EQ (block, xblock (c.bytes)) << c.name;
        }

        MemoryBlock block;
        String message;
        EXPECT_TRUE (XPictureData::XloadFromName (folder.XgetFile ("sub/pic.png").getFullPathName(), block, message));
        EXPECT_EQ (block, xblock ("SUB")) << "an absolute path inside the data folder";
    }

    TEST_F (XPictureFiles, NamesLeadingOutOfTheDataFolderAreNeverRead)
    {
        // Real pictures outside the data folder, where each name would lead.
        const File outside = folder.folder.getSiblingFile (folder.folder.getFileName() + "-outside.png");
        outside.replaceWithText ("OUTSIDE");
        const File parentFile = folder.folder.getParentDirectory().getChildFile ("x.png");
        parentFile.replaceWithText ("PARENT");

        const String names[] = { "../x.png", "sub/../../x.png", "/./../x.png", outside.getFullPathName(),
                                 folder.folder.getFullPathName() + "/../x.png" };
        for (const auto& name : names)
        {
            SCOPED_TRACE (name);
            MemoryBlock block = xblock ("kept");
            String message;
            XDefinitionTest::XLogLevelScope warnings (XLogLevelWarning);
            XLogCapture log;
            EXPECT_FALSE (XPictureData::XloadFromName (name, block, message));
            EXPECT_EQ (message, XLiteral::XgetString (80) + name);
            EXPECT_EQ (block, xblock ("kept"));
            EXPECT_EQ (log.XcountLinesContaining ("lies outside the data folder; not loaded"), 1);
        }

        outside.deleteFile();
        parentFile.deleteFile();
    }

    TEST_F (XPictureFiles, ANameNotFoundFallsBackToTheEmbeddedResource)
    {
        XDefinitionTest::XResourceScope resources;
        resources.XaddBytes ("my_logo_png", std::string ("LOGO\0BYTES", 10));

        MemoryBlock block;
        String message;
        EXPECT_TRUE (XPictureData::XloadFromName ("my-logo.png", block, message)) << message;
        EXPECT_EQ (block, MemoryBlock ("LOGO\0BYTES", 10));

        // The file in the data folder wins over the resource.
        folder.XwriteFile ("my-logo.png", "FILE");
        EXPECT_TRUE (XPictureData::XloadFromName ("my-logo.png", block, message));
        EXPECT_EQ (block, xblock ("FILE"));

        block = xblock ("kept");
        EXPECT_FALSE (XPictureData::XloadFromName ("other-logo.png", block, message));
        EXPECT_EQ (message, XLiteral::XgetString (80) + folder.folder.getFullPathName() + "/other-logo.png");
        EXPECT_EQ (block, xblock ("kept"));

        EXPECT_FALSE (XPictureData::XloadFromName ({}, block, message));
        EXPECT_EQ (message, XLiteral::XgetString (83));
        EXPECT_EQ (block, xblock ("kept"));
    }

    TEST_F (XPictureFiles, TheProgramsOwnEmbeddedPicturesAreFoundByName)
    {
        MemoryBlock block;
        String message;
        EXPECT_TRUE (XPictureData::XloadFromName ("BlankImage.png", block, message)) << message;
        EXPECT_GT (block.getSize(), (size_t) 8);
        EXPECT_EQ (block[1], 'P');    // a PNG file's signature
    }
}
