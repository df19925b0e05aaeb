/*
 * Checks how picture bytes become a shown image, from the decoder up to a finished page. The first
 * test calls the static loader directly with a table of good, oversized and damaged files, and
 * compares result, size, a pixel and the warning count. The later tests build pages from XML
 * attributes, open a display or an editor on them, and read pixels from a snapshot or from the
 * real screen. Pictures are made by ImageMagick in a scratch folder or in the fixture's data
 * folder, or are put together byte by byte. Pages must outlive the displays and editors opened on
 * them, so each loop drops the views first.
 */
#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelDrawingComponent/XPictureData.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIViewImage.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingImageComponent.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XControlPanelEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XDisplayTestSupport.h"
#include "KorvelGUIComponent/XImageMagickTestSupport.h"
#include "KorvelID/XLogCapture.h"
#include "BinaryData.h"
#include <gtest/gtest.h>

/*  The pictures of the panels: the bound on the size their header may declare, the structure check
    before a GIF is decoded, and a page whose picture cannot be had, which shows none rather than
    the picture it named before: in the run-time page display, the page editor and the image
    elements. */
namespace XBackgroundPictureTest
{
    using namespace XDisplayTest;

    constexpr KorvelObjectID C_imageElementID = 112101;
    constexpr int C_designWidth = 400;
    constexpr int C_designHeight = 240;
    // Holds the default bound as text, so it fits only the cases that keep 8192; the case with a
    // bound of 100 spells out its own message.
    const String C_refusedText ("is refused: more than 8192 pixels a side");

    // A folder of its own, removed with the object.
    struct XScratchFolder
    {
        // The child file is a name not yet taken, so two folders alive at once do not share files.
        // Choosing the name creates nothing on disk, hence the explicit creation in the body.
        XScratchFolder() : folder (File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("background-picture", ""))
        {
            folder.createDirectory();
        }
        ~XScratchFolder()   { folder.deleteRecursively(); }

        // The bytes of a file that ImageMagick makes from the arguments.
        MemoryBlock xmake (const String& name, const StringArray& arguments) const
        {
            // The file is read into memory, so the returned bytes stay usable after the folder has
            // been deleted.
            MemoryBlock bytes;
            XImageMagickTest::xmakeImage (folder, name, arguments).loadFileAsData (bytes);
            return bytes;
        }

        File folder;
    };

    // A real PNG whose header is patched to declare 60000 × 60000: 70 bytes in all.
    MemoryBlock xhugeHeaderPNG (const MemoryBlock& realPNG)
    {
        // Copies at most 70 bytes and never reads past the end of a shorter source. The patch
        // below writes up to offset 23, so the source must have at least 24 bytes.
        MemoryBlock bytes (realPNG.getData(), jmin ((size_t) 70, realPNG.getSize()));
        auto* b = static_cast<uint8*> (bytes.getData());
        // A PNG starts with 8 signature bytes, then the length and the type of its IHDR chunk, 4
        // bytes each. That puts the width at offset 16 and the height at 20, both big-endian:
        // 0xEA60 is 234 * 256 + 96 = 60000. The chunk's checksum is left as it was, so the
        // expected size message relies on the size being judged before the checksum.
        for (int at : { 16, 20 })
        {
            b[at] = 0; b[at + 1] = 0; b[at + 2] = 0xEA; b[at + 3] = 0x60;   // 60000
        }
        return bytes;
    }

    /*  A GIF of one 2 × 2 white image (palette black, white), 36 bytes. Its codes, three bits
        wide and four from the table's eighth entry on, least significant bit first: clear (4),
        1, 1, 1, 1, end (5). The arguments spoil it. */
    MemoryBlock xtinyGIF (uint8 codeSize = 2, uint16 imageWidth = 2)
    {
        // 13 bytes of header and screen descriptor, 6 of palette, 10 of image descriptor and 7 of
        // image data with the trailer make the 36 that the expected warnings quote. GIF numbers
        // are little-endian, so the low byte of the width goes first. The image descriptor begins
        // at offset 19; a cut at 24 bytes keeps its left and top but loses the width.
        const uint8 bytes[] = { 'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0x80, 0, 0,
                                0, 0, 0, 255, 255, 255,
                                ',', 0, 0, 0, 0, (uint8) (imageWidth & 0xFF), (uint8) (imageWidth >> 8), 2, 0, 0,
                                codeSize, 3, 0x4C, 0x12, 0x05, 0, ';' };
        return MemoryBlock (bytes, sizeof (bytes));
    }

    // JPEG is lossy, so its colours may come back slightly off; the tolerance applies to each
    // colour channel, while alpha must match exactly. The channels are promoted to int before
    // subtracting, so a negative difference does not wrap.
    bool xnear (Colour a, Colour b, int tolerance = 8)
    {
        return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
            && std::abs (a.getBlue() - b.getBlue()) <= tolerance && a.getAlpha() == b.getAlpha();
    }

    TEST (XGUIViewImageTest, PicturesAreDecodedUpToTheBoundAndRefusedFromTheirHeaderBeyondIt)
    {
        XScratchFolder scratch;
        const auto red = scratch.xmake ("red.png", { "-size", "8192x1", "xc:red" });
        const auto blueGIF = scratch.xmake ("blue.gif", { "-size", "20x10", "xc:blue" });
        const auto greenJPEG = scratch.xmake ("green.jpg", { "-size", "30x20", "xc:lime" });
        const auto widePNG = scratch.xmake ("wide.png", { "-size", "8193x1", "xc:red" });
        const auto highJPEG = scratch.xmake ("high.jpg", { "-size", "1x8193", "xc:red" });
        const auto wideGIF = scratch.xmake ("wide.gif", { "-size", "8193x1", "xc:red" });
        const auto small = scratch.xmake ("small.png", { "-size", "100x100", "xc:red" });
        const auto justOver = scratch.xmake ("over.png", { "-size", "101x7", "xc:red" });

        // The expected size and colour of the blank picture are taken from the resource itself, so
        // replacing that resource with another plain picture needs no change in the table.
        int blankSize = 0;
        const char* blankBytes = BinaryData::getNamedResource ("BlankImage_png", blankSize);
        ASSERT_NE (blankBytes, nullptr);
        const Image blank = ImageFileFormat::loadFrom (blankBytes, (size_t) blankSize);
        ASSERT_TRUE (blank.isValid());

        struct Case
        {
            const char* name;
            MemoryBlock bytes;
            // Passes a null pointer instead of a block, which is a different input from a block
            // without bytes.
            bool noData;
            int maxSide;
            // Zero stands for a refusal: the expected return value and the validity of the image
            // are both derived from width > 0.
            int width, height;
            Colour colour;
            String logged;   // a text the one warning line holds; empty: no warning
        };
        // The sizes sit right at the limit: 8192 passes and 8193 fails, once by width and once by
        // height, and 101 X 7 shows that one side too long is enough. The PNG cut at 40 bytes
        // still has its whole IHDR, which ends at 33, so its size is known and the warning differs
        // from that for unrecognised bytes. Refused rows leave the colour empty because it is not
        // compared.
        const Case cases[] = {
            { "a PNG 8192 wide, the bound itself", red, false, 8192, 8192, 1, Colours::red, {} },
            { "a GIF", blueGIF, false, 8192, 20, 10, Colours::blue, {} },
            { "a JPEG", greenJPEG, false, 8192, 30, 20, Colours::lime, {} },
            { "a PNG 8193 wide", widePNG, false, 8192, 0, 0, {}, "a picture of 8193 X 1 " + C_refusedText },
            { "a JPEG 8193 high", highJPEG, false, 8192, 0, 0, {}, "a picture of 1 X 8193 " + C_refusedText },
            { "a GIF 8193 wide", wideGIF, false, 8192, 0, 0, {}, "a picture of 8193 X 1 " + C_refusedText },
            { "60000 a side declared in 70 bytes", xhugeHeaderPNG (red), false, 8192, 0, 0, {}, "a picture of 60000 X 60000 " + C_refusedText },
            { "the bound is a parameter: at it", small, false, 100, 100, 100, Colours::red, {} },
            { "the bound is a parameter: past it", justOver, false, 100, 0, 0, {}, "a picture of 101 X 7 is refused: more than 100 pixels a side" },
            { "a GIF made by hand", xtinyGIF(), false, 8192, 2, 2, Colours::white, {} },
            { "the same GIF with a code size no encoder writes", xtinyGIF (12), false, 8192, 0, 0, {}, "36 bytes that are no PNG, JPEG or GIF picture" },
            { "the same GIF with code size 1", xtinyGIF (1), false, 8192, 0, 0, {}, "36 bytes that are no PNG, JPEG or GIF picture" },
            { "the same GIF cut inside its image descriptor", MemoryBlock (xtinyGIF().getData(), 24), false, 8192, 0, 0, {}, "24 bytes that are no PNG, JPEG or GIF picture" },
            { "the same GIF with an image 0 wide", xtinyGIF (2, 0), false, 8192, 0, 0, {}, "36 bytes that are no PNG, JPEG or GIF picture" },
            { "a PNG cut after its header", MemoryBlock (small.getData(), 40), false, 8192, 0, 0, {}, "the picture of 100 X 100 cannot be decoded" },
            { "bytes that are no picture", MemoryBlock ("no picture here", 15), false, 8192, 0, 0, {}, "15 bytes that are no PNG, JPEG or GIF picture" },
            { "no bytes: the blank picture", {}, true, 8192, blank.getWidth(), blank.getHeight(), blank.getPixelAt (0, 0), {} },
        };

        for (const auto& c : cases)
        {
            // A picture held before must go whatever happens.
            Image image (Image::ARGB, 3, 3, true);
            // Starting at -1 shows that a refusal really writes 0 to both sizes rather than
            // leaving them untouched.
            int width = -1, height = -1;
            XLogCapture log (XLogLevelWarning);
            const bool decoded = XGUIViewImage::XloadImage (c.noData ? nullptr : &c.bytes, image, width, height, c.maxSide);

            EXPECT_EQ (decoded, c.width > 0) << c.name;
            EXPECT_EQ (image.isValid(), c.width > 0) << c.name;
            EXPECT_EQ (width, c.width) << c.name;
            EXPECT_EQ (height, c.height) << c.name;
            if (image.isValid())
            {
                EXPECT_EQ (image.getWidth(), c.width) << c.name;
                EXPECT_EQ (image.getHeight(), c.height) << c.name;
                // The last pixel is decoded at the end, so a picture filled only in part would
                // show here; for the 8192 X 1 PNG it is (8191, 0). The blank picture's expected
                // colour comes from its first pixel, so that row also needs a picture of one
                // colour.
                const auto at = image.getPixelAt (image.getWidth() - 1, image.getHeight() - 1);
                EXPECT_TRUE (xnear (at, c.colour)) << c.name << ": " << at.toDisplayString (true);
            }
            // The count covers every warning, not just the expected text, so a second message for
            // the same picture fails the case too.
            EXPECT_EQ (log.XcountAllLines (XLogLevelWarning), c.logged.isEmpty() ? 0 : 1) << c.name << "\n" << log.XgetText();
            if (c.logged.isNotEmpty())
                EXPECT_EQ (log.XcountLinesContaining ("XGUIViewImage::XloadImage: " + c.logged), 1) << c.name << "\n" << log.XgetText();
        }
    }

    // Adds page attributes, pixel reading and picture files to the display fixture, whose lists of
    // pages and displays own what the tests open.
    class XBackgroundPictureTest : public XDisplayFixture
    {
    protected:
        // Ends with a space so that further attributes can be appended directly.
        static String xsize()
        {
            return "CONTAINER_WIDTH=\"" + String (C_designWidth) + "\" CONTAINER_HEIGHT=\"" + String (C_designHeight) + "\" ";
        }

        // Renders the component into an image at scale 1, so x and y are the display's own
        // coordinates and nothing covering it on the screen matters.
        static Colour xpixel (Component& display, int x, int y)
        {
            return display.createComponentSnapshot (display.getLocalBounds(), true, 1.0f).getPixelAt (x, y);
        }

        // A picture file in the data folder, by ImageMagick.
        void xpictureFile (const String& name, const StringArray& arguments)
        {
            XImageMagickTest::xmakeImage (data.folder, name, arguments);
        }
    };

    TEST_F (XBackgroundPictureTest, APagePictureThatCannotBeHadShowsNoneAndTheColourRuleHolds)
    {
        // Blue has exactly the page's size, while yellow is 40 X 24 and must grow tenfold in both
        // directions to cover 400 X 240.
        xpictureFile ("blue.png", { "-size", String (C_designWidth) + "x" + String (C_designHeight), "xc:blue" });
        xpictureFile ("yellow.gif", { "-size", "40x24", "xc:yellow" });
        xpictureFile ("wide.png", { "-size", "8193x1", "xc:blue" });
        // The file exists and can be read under a picture's name, so only its content can make it
        // fail.
        const MemoryBlock text ("not a picture", 13);
        data.folder.getChildFile ("text.png").replaceWithData (text.getData(), text.getSize());

        auto& page = xpage (xsize() + "BG_COLOR=\"red\" BG_IMAGE=\"blue.png\"");
        auto& display = xcontrolDisplay (page);
        // Without a picture shown at the start, the first step could not tell a cleared picture
        // from one that was never there.
        ASSERT_TRUE (display.XgetBackgroundImage().isValid());
        ASSERT_EQ (xpixel (display, 50, 50), Colours::blue);

        // The user names pictures one after the other: each that cannot be had leaves the page
        // without picture and red, never with the picture before it.
        struct Step { const char* name; String image; Colour shown; String logged; };
        // The order matters: the missing, the too wide and the unreadable picture each follow one
        // that was shown, so a stale picture would appear as blue or yellow. For "../blue.png" a
        // blue.png does exist in the data folder, so dropping the path and using the bare name
        // would turn the page blue.
        const Step steps[] = {
            { "a picture that is not there", "missing.png", Colours::red, "no data for the background image missing.png" },
            { "back to a picture that is there", "blue.png", Colours::blue, {} },
            { "too wide a picture", "wide.png", Colours::red, "a picture of 8193 X 1 " + C_refusedText },
            { "another picture, stretched to the page", "yellow.gif", Colours::yellow, {} },
            { "a file that is no picture", "text.png", Colours::red, "bytes that are no PNG, JPEG or GIF picture" },
            { "a picture outside the data folder", "../blue.png", Colours::red, "no data for the background image ../blue.png" },
            { "no picture at all", "", Colours::red, {} },
        };
        for (const auto& s : steps)
        {
            XLogCapture log (XLogLevelWarning);
            var name (s.image);
            // The property change itself must succeed even when the picture cannot be had; only
            // the display ends up without one.
            ASSERT_TRUE (page.XupdatePropertyAttributes (XControlPanelContainer::C_propertyBackgroundImage, name)) << s.name;
            // No picture here is red, so an expected red means that the background colour shows
            // through and no image is held.
            EXPECT_EQ (display.XgetBackgroundImage().isValid(), s.shown != Colours::red) << s.name;
            // Points near two opposite corners and in the centre catch a yellow picture that was
            // not stretched: at 40 X 24 it could cover only one of them.
            for (const auto& at : { Point<int> (20, 20), Point<int> (200, 120), Point<int> (380, 220) })
                EXPECT_EQ (xpixel (display, at.x, at.y), s.shown) << s.name << " at " << at.toString() << " " << xhex (xpixel (display, at.x, at.y));
            if (s.logged.isNotEmpty())
                EXPECT_GE (log.XcountLinesContaining (s.logged), 1) << s.name << "\n" << log.XgetText();
            else
                EXPECT_EQ (log.XcountLinesContaining ("background image"), 0) << s.name << "\n" << log.XgetText();
        }
    }

    TEST_F (XBackgroundPictureTest, PagesAndImageElementsReadFromAFileRefuseOversizedPicturesAndKeepTheRest)
    {
        XScratchFolder scratch;
        const auto wide = scratch.xmake ("wide.png", { "-size", "8193x2", "xc:blue" });
        const auto huge = xhugeHeaderPNG (scratch.xmake ("fine.png", { "-size", "30x30", "xc:blue" }));
        const auto fine = scratch.xmake ("green.png", { "-size", "60x40", "xc:lime" });
        const auto encoded = [] (const MemoryBlock& b) { return XPictureData::XencodeMemoryBlock (b); };
        // The blank picture must not be 60 wide like the fitting one, or the width checks below
        // could not tell which of the two an element holds.
        int blankSize = 0;
        const char* blankBytes = BinaryData::getNamedResource ("BlankImage_png", blankSize);
        ASSERT_NE (blankBytes, nullptr);
        const int blankWidth = ImageFileFormat::loadFrom (blankBytes, (size_t) blankSize).getWidth();
        ASSERT_GT (blankWidth, 0);
        ASSERT_NE (blankWidth, 60);

        struct Case { const char* name; MemoryBlock bytes; bool shown; };
        const Case cases[] = {
            { "8193 wide", wide, false },
            { "60000 a side in 70 bytes", huge, false },
            { "a fitting picture", fine, true },
        };
        for (const auto& c : cases)
        {
            XLogCapture log (XLogLevelWarning);
            // The element covers x from 300 to 359, so the background pixel read at (100, 100) is
            // never one of its own.
            const String element = xchild (C_imageElementID, 1, 0, { 300, 20, 60, 40 },
                                           "IMAGE=\"pic.png\" IMAGE_DATA=\"" + encoded (c.bytes) + "\"");
            // Page and element carry the same bytes in their attributes, so one case checks both
            // ways of loading; neither named file is created here.
            auto& page = xpage (xsize() + "BG_COLOR=\"red\" BG_IMAGE=\"back.png\" BG_IMAGE_DATA=\"" + encoded (c.bytes) + "\"", element);
            auto& display = xcontrolDisplay (page);
            auto* image = xview<XGUIDrawingImageComponent> (display, 1);
            ASSERT_NE (image, nullptr) << c.name;

            EXPECT_EQ (display.XgetBackgroundImage().isValid(), c.shown) << c.name;
            EXPECT_EQ (xpixel (display, 100, 100), c.shown ? Colours::lime : Colours::red) << c.name;
            // A refused element picture gives way to the blank picture, never to pixels of the file.
            EXPECT_EQ (image->XgetPictureWidth(), c.shown ? 60 : blankWidth) << c.name;
            EXPECT_EQ (image->XgetPicture().getWidth(), c.shown ? 60 : blankWidth) << c.name;
            // The page's editor decodes the same bytes by the same rule.
            {
                // The inner block ends the editor before the page is released, and while the log
                // capture still counts its warning.
                XControlPanelEditor editor (&page);
                EXPECT_EQ (editor.XgetBackgroundImage().isValid(), c.shown) << c.name;
                // A refused page picture leaves width 0 in the editor, unlike the element, which
                // falls back to the blank picture's width.
                EXPECT_EQ (editor.XgetBackgroundImageWidth(), c.shown ? 60 : 0) << c.name;
            }
            // One refusal for the page's picture in the display, one in the editor, at least one
            // for the element's.
            if (c.shown)
                EXPECT_EQ (log.XcountLinesContaining (C_refusedText), 0) << c.name << "\n" << log.XgetText();
            else
                EXPECT_GE (log.XcountLinesContaining (C_refusedText), 3) << c.name << "\n" << log.XgetText();

            const auto file = GuiTestSupport::screenshot (String ("background-picture-") + (c.shown ? "shown" : "refused"));
            const auto screen = GuiTestSupport::loadScreenshot (file);
            ASSERT_TRUE (screen.isValid()) << file.getFullPathName();
            // The screenshot is in screen coordinates, so the point has to be converted from the
            // display's own.
            const auto global = display.localPointToGlobal (Point<int> (100, 100));
            EXPECT_EQ (Colour (GuiTestSupport::pixelAt (screen, global.x, global.y)), c.shown ? Colours::lime : Colours::red) << c.name;
            // Displays refer to their pages and so go first; clearing both also keeps this case's
            // windows out of the next screenshot.
            displays.clear();
            pages.clear();
        }
    }

    // Here the source is small and fits; what is bounded is the copy scaled to the page. The 40 X
    // 24 picture becomes 8192 X 240 on the widest page allowed, while a page one pixel wider gets
    // no picture and one warning.
    TEST_F (XBackgroundPictureTest, ThePictureIsKeptAtTheDesignSizeOnlyUpToTheBound)
    {
        XScratchFolder scratch;
        const auto picture = scratch.xmake ("small.png", { "-size", "40x24", "xc:blue" });
        struct Case { const char* name; int width; bool kept; };
        const Case cases[] = {
            { "a page 8192 wide", 8192, true },
            { "a page 8193 wide", 8193, false },
            { "a page 100000 wide", 100000, false },
        };
        for (const auto& c : cases)
        {
            XLogCapture log (XLogLevelWarning);
            auto& page = xpage ("CONTAINER_WIDTH=\"" + String (c.width) + "\" CONTAINER_HEIGHT=\"240\" BG_COLOR=\"red\" BG_IMAGE=\"p.png\" BG_IMAGE_DATA=\""
                                + XPictureData::XencodeMemoryBlock (picture) + "\"");
            {
                // The display goes before its page.
                XControlDisplay display (&page);
                EXPECT_EQ (display.XgetBackgroundImage().isValid(), c.kept) << c.name;
                // The bounds are those of the page, not of the source, which shows that the image
                // was scaled when loaded and not merely when drawn.
                if (c.kept)
                    EXPECT_EQ (display.XgetBackgroundImage().getBounds(), Rectangle<int> (0, 0, c.width, 240)) << c.name;
            }
            EXPECT_EQ (log.XcountLinesContaining ("cannot show the background image p.png"), c.kept ? 0 : 1) << c.name << "\n" << log.XgetText();
            // The fixture keeps its pages until told otherwise; releasing them here gives each
            // width a fresh start.
            pages.clear();
        }
    }
}
