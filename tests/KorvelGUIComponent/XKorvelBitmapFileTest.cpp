#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XKorvelBitmapFile.h"
#include "KorvelUtility/XLiteral.h"
#include "XImageMagickTestSupport.h"

#include <gtest/gtest.h>

// The one-bit bitmaps made from image files, checked against images and references that
// ImageMagick makes: its 1-bit PBM of the same picture placed on the canvas is the expected raster.
namespace XKorvelBitmapFileTest
{
    constexpr int C_side = 112;
    constexpr size_t C_logoBytes = 1568;

    class XBitmapFileTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            folder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("bitmap-file", "");
            ASSERT_TRUE (folder.createDirectory());
        }

        void TearDown() override
        {
            folder.deleteRecursively();
        }

        File xmake (const String& name, const StringArray& arguments)
        {
            return XImageMagickTest::xmakeImage (folder, name, arguments);
        }

        /*  ImageMagick's 1-bit raster of the image file placed at (left, top) of the canvas on
            white, thresholded at half: the rows of a P4 PBM, one bit a pixel, 1 dark. */
        MemoryBlock xreferenceRaster (const File& image, int left, int top)
        {
            const File pbm = folder.getChildFile (image.getFileNameWithoutExtension() + "-reference.pbm");
            const String extent = String (C_side) + "x" + String (C_side) + "-" + String (left) + "-" + String (top);
            EXPECT_TRUE (XImageMagickTest::xconvert ({ image.getFullPathName() + "[0]", "-background", "white", "-flatten", "-gravity", "northwest",
                                     "-extent", extent, "-threshold", "50%", "pbm:" + pbm.getFullPathName() }));
            MemoryBlock contents;
            pbm.loadFileAsData (contents);
            return xpbmRaster (contents);
        }

        // The raster of a P4 file: after "P4", the width and the height (each after white space
        // and comments), one white-space byte.
        static MemoryBlock xpbmRaster (const MemoryBlock& file)
        {
            const auto* bytes = static_cast<const uint8*> (file.getData());
            const size_t size = file.getSize();
            if (size < 2 || bytes[0] != 'P' || bytes[1] != '4')
                return {};
            size_t pos = 2;
            int numbers[2] = { 0, 0 };
            for (int& number : numbers)
            {
                while (pos < size && (CharacterFunctions::isWhitespace ((char) bytes[pos]) || bytes[pos] == '#'))
                {
                    if (bytes[pos] == '#')
                        while (pos < size && bytes[pos] != '\n')
                            ++pos;
                    else
                        ++pos;
                }
                while (pos < size && bytes[pos] >= '0' && bytes[pos] <= '9')
                    number = number * 10 + (bytes[pos++] - '0');
            }
            ++pos;
            if (numbers[0] != C_side || numbers[1] != C_side || pos + C_logoBytes > size)
                return {};
            return MemoryBlock (bytes + pos, C_logoBytes);
        }

        static bool xbit (const MemoryBlock& bitmap, int x, int y)
        {
            const int index = y * C_side + x;
            return (static_cast<const uint8*> (bitmap.getData())[index / 8] & (0x80 >> (index % 8))) != 0;
        }

        // The bitmap of a black w × h image at (left, top): every other pixel 0.
        static MemoryBlock xblackRectangle (int left, int top, int w, int h)
        {
            MemoryBlock expected (C_logoBytes, true);
            auto* bytes = static_cast<uint8*> (expected.getData());
            for (int y = top; y < top + h; ++y)
                for (int x = left; x < left + w; ++x)
                    bytes[(y * C_side + x) / 8] |= (uint8) (0x80 >> ((y * C_side + x) % 8));
            return expected;
        }

        static bool xload (const File& file, MemoryBlock& bitmap, String& message)
        {
            return XKorvelBitmapFile::xloadPNGImageFileToKorvelBitmap (file.getFullPathName(), bitmap, C_side, C_side, message);
        }

        // A block that a failed load must leave as it is.
        static MemoryBlock xsentinel()
        {
            MemoryBlock block (37, false);
            for (int i = 0; i < 37; ++i)
                static_cast<uint8*> (block.getData())[i] = (uint8) (i * 7 + 3);
            return block;
        }

        File folder;
    };
}

using namespace XKorvelBitmapFileTest;

TEST_F (XBitmapFileTest, PicturesAreCentredOnTheCanvasRoundingDown)
{
    const File corners = xmake ("corners.png", { "-size", "112x112", "xc:white", "-fill", "black",
                                                 "-draw", "point 0,0", "-draw", "point 111,111", "-depth", "8" });
    MemoryBlock bitmap;
    String message;
    ASSERT_TRUE (xload (corners, bitmap, message)) << message;
    ASSERT_EQ (bitmap.getSize(), C_logoBytes);
    const auto* bytes = static_cast<const uint8*> (bitmap.getData());
    EXPECT_EQ (bytes[0], 0x80);      // pixel (0, 0) is bit 7 of byte 0
    EXPECT_EQ (bytes[1567], 0x01);   // pixel (111, 111) is bit 0 of byte 1567
    int setBits = 0;
    for (size_t i = 0; i < C_logoBytes; ++i)
        for (int bit = 0; bit < 8; ++bit)
            setBits += (bytes[i] >> bit) & 1;
    EXPECT_EQ (setBits, 2);

    struct Case { int w, h, left, top; const char* format; };
    const Case cases[] = {
        { 100, 50, 6, 31, "png" },
        { 101, 51, 5, 30, "png" },
        { 101, 51, 5, 30, "gif" },
        { 1, 1, 55, 55, "png" },
        { 112, 1, 0, 55, "gif" },
    };
    for (const auto& c : cases)
    {
        const String size = String (c.w) + "x" + String (c.h);
        const File black = xmake ("black-" + size + "." + c.format, { "-size", size, "xc:black" });
        MemoryBlock placed;
        ASSERT_TRUE (xload (black, placed, message)) << size << ": " << message;
        EXPECT_TRUE (placed == xblackRectangle (c.left, c.top, c.w, c.h)) << size << " " << c.format;
    }
}

TEST_F (XBitmapFileTest, PixelsDarkerThanHalfAreSet)
{
    struct Case { const char* colour; uint8 expected; };
    const Case cases[] = {
        { "rgb(127,127,127)", 0xFF },
        { "rgb(128,128,128)", 0x00 },
        { "rgb(127,0,20)", 0xFF },     // the brightest component decides
        { "rgb(20,128,0)", 0x00 },
        { "white", 0x00 },
        { "black", 0xFF },
    };
    for (const auto& c : cases)
    {
        const File file = xmake (String ("plain-") + String (c.expected) + "-" + String::toHexString (String (c.colour).hashCode()) + ".png",
                                 { "-size", "112x112", String ("xc:") + c.colour, "-depth", "8", "-type", "TrueColor" });
        MemoryBlock bitmap;
        String message;
        ASSERT_TRUE (xload (file, bitmap, message)) << c.colour << ": " << message;
        ASSERT_EQ (bitmap.getSize(), C_logoBytes);
        MemoryBlock expected (C_logoBytes, false);
        expected.fillWith (c.expected);
        EXPECT_TRUE (bitmap == expected) << c.colour;
    }
}

TEST_F (XBitmapFileTest, GreyPicturesMatchImageMagicksOneBitRaster)
{
    // Grey pictures of every kind the decoder takes, each compared bit for bit with the PBM that
    // ImageMagick makes from the same file. The noise pictures fill the GIF code table and make
    // the encoder start it again; the interlaced ones come in four passes.
    struct Case { const char* name; StringArray arguments; };
    const Case cases[] = {
        { "gradient.png", { "-size", "60x40", "gradient:black-white", "-depth", "8" } },
        { "gradient-odd.png", { "-size", "77x93", "gradient:white-black", "-rotate", "0", "-depth", "8" } },
        { "interlaced.png", { "-size", "90x70", "radial-gradient:white-black", "-depth", "8", "-interlace", "PNG" } },
        { "gradient.gif", { "-size", "64x48", "gradient:black-white", "-colorspace", "Gray" } },
        { "noise.gif", { "-size", "112x112", "xc:gray50", "+noise", "Random", "-colorspace", "Gray" } },
        { "interlaced.gif", { "-size", "111x97", "xc:gray50", "+noise", "Random", "-colorspace", "Gray", "-interlace", "GIF" } },
        { "two-colours.gif", { "-size", "33x17", "pattern:checkerboard", "-monochrome" } },
        { "gradient.jpg", { "-size", "80x60", "gradient:black-white", "-colorspace", "Gray", "-quality", "90" } },
        { "progressive.jpg", { "-size", "111x101", "radial-gradient:black-white", "-colorspace", "Gray", "-interlace", "JPEG" } },
    };
    for (const auto& c : cases)
    {
        const File file = xmake (c.name, c.arguments);
        int width = 0, height = 0;
        {
            MemoryBlock contents;
            file.loadFileAsData (contents);
            ASSERT_NE (XKorvelBitmapFile::XreadImageSize (contents.getData(), contents.getSize(), width, height),
                       XKorvelBitmapFile::KorvelImageFileUnknown) << c.name;
        }
        MemoryBlock bitmap;
        String message;
        ASSERT_TRUE (xload (file, bitmap, message)) << c.name << ": " << message;
        const MemoryBlock reference = xreferenceRaster (file, (C_side - width) / 2, (C_side - height) / 2);
        ASSERT_EQ (reference.getSize(), C_logoBytes) << c.name;
        int differing = 0;
        for (int y = 0; y < C_side; ++y)
            for (int x = 0; x < C_side; ++x)
                differing += xbit (bitmap, x, y) != xbit (reference, x, y) ? 1 : 0;
        EXPECT_EQ (differing, 0) << c.name << " (" << width << " x " << height << ")";
    }
}

TEST_F (XBitmapFileTest, RefusedFilesLeaveTheBitmapAsItWas)
{
    const File wide = xmake ("wide.png", { "-size", "113x10", "xc:black" });
    const File high = xmake ("high.gif", { "-size", "10x113", "xc:black" });
    const File missing = folder.getChildFile ("missing.png");
    const File text = folder.getChildFile ("notes.png");
    text.replaceWithText ("not a picture at all");
    const File empty = folder.getChildFile ("empty.png");
    empty.create();

    // A real picture cut short: its header is whole, its pixel data is not.
    const File whole = xmake ("whole.png", { "-size", "50x50", "plasma:", "-depth", "8" });
    MemoryBlock wholeBytes;
    whole.loadFileAsData (wholeBytes);
    const File cut = folder.getChildFile ("cut.png");
    cut.replaceWithData (wholeBytes.getData(), 60);
    const File header = folder.getChildFile ("header-only.png");
    header.replaceWithData (wholeBytes.getData(), 24);

    // Headers that declare a picture far larger than the canvas, in files of a few bytes: the
    // size is refused from the header, before anything is decoded.
    MemoryBlock bigPNG (wholeBytes.getData(), 33);
    auto* ihdr = static_cast<uint8*> (bigPNG.getData());
    ihdr[16] = 0; ihdr[17] = 0; ihdr[18] = 0x75; ihdr[19] = 0x30;   // 30000
    ihdr[20] = 0; ihdr[21] = 0; ihdr[22] = 0x75; ihdr[23] = 0x30;
    const File hugePNG = folder.getChildFile ("huge.png");
    hugePNG.replaceWithData (bigPNG.getData(), bigPNG.getSize());

    // A GIF whose logical screen fits but whose first image does not: the image decides.
    const uint8 gifBytes[] = { 'G', 'I', 'F', '8', '9', 'a', 10, 0, 10, 0, 0, 0, 0,
                               ',', 0, 0, 0, 0, 200, 0, 10, 0, 0, 2, 2, 0x4C, 0x01, 0, ';' };
    const File gif = folder.getChildFile ("screen.gif");
    gif.replaceWithData (gifBytes, sizeof (gifBytes));

    // A JPEG cut right after a frame header of 4000 × 3000.
    const uint8 jpegBytes[] = { 0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0,
                                0xFF, 0xC0, 0, 11, 8, 0x0B, 0xB8, 0x0F, 0xA0, 1, 1, 0x11, 0 };
    const File jpeg = folder.getChildFile ("huge.jpg");
    jpeg.replaceWithData (jpegBytes, sizeof (jpegBytes));

    // A GIF with a code size no encoder writes (the table would need 2^15 entries).
    uint8 badCodeSize[sizeof (gifBytes)];
    memcpy (badCodeSize, gifBytes, sizeof (gifBytes));
    badCodeSize[18] = 5;
    badCodeSize[23] = 15;
    const File codeSize = folder.getChildFile ("code-size.gif");
    codeSize.replaceWithData (badCodeSize, sizeof (badCodeSize));

    const String tooLarge = XLiteral::XgetString (476) + "112 X 112";
    auto cannotDecode = [] (const File& f) { return XLiteral::XgetString (82) + f.getFullPathName(); };
    struct Case { File file; String message; };
    const Case cases[] = {
        { wide, tooLarge },
        { high, tooLarge },
        { hugePNG, tooLarge },
        { gif, tooLarge },
        { jpeg, tooLarge },
        { missing, XLiteral::XgetString (80) + missing.getFullPathName() },
        { text, cannotDecode (text) },
        { empty, cannotDecode (empty) },
        { cut, cannotDecode (cut) },
        { header, cannotDecode (header) },
        { codeSize, cannotDecode (codeSize) },
    };
    for (const auto& c : cases)
    {
        MemoryBlock bitmap = xsentinel();
        String message;
        EXPECT_FALSE (xload (c.file, bitmap, message)) << c.file.getFileName();
        EXPECT_EQ (message, c.message) << c.file.getFileName();
        EXPECT_TRUE (bitmap == xsentinel()) << c.file.getFileName();
    }

    // An empty path and a relative one name no file.
    for (const String path : { String(), String ("relative.png") })
    {
        MemoryBlock bitmap = xsentinel();
        String message;
        EXPECT_FALSE (XKorvelBitmapFile::xloadPNGImageFileToKorvelBitmap (path, bitmap, C_side, C_side, message));
        EXPECT_EQ (message, XLiteral::XgetString (80) + path);
        EXPECT_TRUE (bitmap == xsentinel());
    }
}

TEST_F (XBitmapFileTest, FilesUpToTwoMebibytesAreRead)
{
    // A picture padded past its end chunk with an ancillary chunk's worth of bytes: still a
    // valid PNG for the reader, of exactly the size wanted.
    const File picture = xmake ("small.png", { "-size", "20x20", "xc:black", "-depth", "8" });
    MemoryBlock bytes;
    picture.loadFileAsData (bytes);
    struct Case { int64 size; bool read; };
    const Case cases[] = { { 2097152, true }, { 2097153, false } };
    for (const auto& c : cases)
    {
        MemoryBlock padded (bytes);
        padded.ensureSize ((size_t) c.size, true);
        const File file = folder.getChildFile ("padded-" + String (c.size) + ".png");
        file.replaceWithData (padded.getData(), padded.getSize());
        ASSERT_EQ (file.getSize(), c.size);

        MemoryBlock bitmap = xsentinel();
        String message;
        EXPECT_EQ (xload (file, bitmap, message), c.read) << c.size << ": " << message;
        if (c.read)
            EXPECT_TRUE (bitmap == xblackRectangle (46, 46, 20, 20));
        else
        {
            EXPECT_EQ (message, XLiteral::XgetString (81) + "2097153");
            EXPECT_TRUE (bitmap == xsentinel());
        }
    }
}
