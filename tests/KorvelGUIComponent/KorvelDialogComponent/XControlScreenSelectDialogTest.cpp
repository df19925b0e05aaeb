#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelContainer.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XControlScreenSelectDialog.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XControlDisplay.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "XConsoleDialogTestSupport.h"
#include <gtest/gtest.h>

// The designer's page-selection dialog: the grid of page pictures at a fifth of the page size,
// a real X click on a picture ending the dialog with the page's position, the grey frame.

namespace
{
    const Colour C_pageColours[] = { Colours::red, Colours::green, Colours::blue, Colours::yellow, Colours::cyan };

    class XControlScreenSelectDialogTest : public XConsoleDialogTest::XConsoleDialogFixture
    {
    protected:
        void TearDown() override
        {
            XConsoleDialogTest::XConsoleDialogFixture::TearDown();
            XControlScreenSelectDialog::XclearInstance();
            // The displays listen to their pages, so they go first.
            pointers.clear();
            displays.clear();
            pages.clear();
        }

        // Named pages of the size, each shown over a colour of its own; `missing` leaves a gap
        // in the list at that position.
        void xmakePages (int count, int width, int height, int missing = -1)
        {
            for (int i = 0; i < count; ++i)
            {
                if (i == missing)
                {
                    pointers.add (nullptr);
                    continue;
                }
                auto* page = pages.add (new XControlPanelContainer());
                page->XsetName ("Page " + String (i + 1));
                auto* display = displays.add (new XControlDisplay (page));
                display->setSize (width, height);
                display->XsetBackgroundColour (C_pageColours[i % (int) std::size (C_pageColours)]);
                pointers.add (display);
            }
        }

        static XControlScreenSelectScreen& screen()    { return *XControlScreenSelectDialog::C_selectScreen; }

        OwnedArray<XControlPanelContainer> pages;
        OwnedArray<XControlDisplay> displays;
        Array<XControlDisplay*> pointers;
    };
}

//==============================================================================
// A fifth of each side, truncated; four pictures a row at width 780, the fifth starting the next
// row at y 136; a full row leaves an empty one below it.
TEST_F (XControlScreenSelectDialogTest, PicturesAreAFifthOfThePageFourARowAtWidth780)
{
    const struct Row
    {
        int count, width, height;
        int pictureWidth, pictureHeight, screenHeight;
    } rows[] = {
        { 4, 800, 480, 160, 96, 252 },
        { 5, 800, 480, 160, 96, 252 },
        { 3, 800, 480, 160, 96, 136 },
        { 1, 799, 479, 159, 95, 135 },
    };

    auto* dialog = XControlScreenSelectDialog::XgetInstance();
    for (const auto& row : rows)
    {
        SCOPED_TRACE (String (row.count) + " pages of " + String (row.width) + " x " + String (row.height));
        pointers.clear();
        displays.clear();
        pages.clear();
        xmakePages (row.count, row.width, row.height);
        dialog->XsetScreensSelection (&pointers, row.width, row.height);
        screen().XsetScreenWidth (780);

        const auto& grid = screen().XgetGrid();
        EXPECT_EQ (grid.XgetPictureWidth(), row.pictureWidth);
        EXPECT_EQ (grid.XgetPictureHeight(), row.pictureHeight);
        ASSERT_EQ (grid.XgetCount(), row.count);
        for (int i = 0; i < row.count; ++i)
        {
            const Rectangle<int> expected (20 + (i % 4) * (row.pictureWidth + 20), i < 4 ? 20 : 136, row.pictureWidth, row.pictureHeight);
            EXPECT_EQ (grid.XgetPicture (i)->getBounds(), expected) << i;
            EXPECT_EQ (grid.XgetName (i)->getBounds(), expected.withY (expected.getBottom()).withHeight (20)) << i;
            EXPECT_EQ (grid.XgetThumb (i)->getBounds(), expected) << i;
            EXPECT_EQ (grid.XgetName (i)->getText(), "Page " + String (i + 1));
            EXPECT_EQ (grid.XgetThumb (i)->XgetThumbData(), i);
        }
        EXPECT_EQ (screen().getHeight(), row.screenHeight);
        EXPECT_EQ (dialog->getBounds(), Rectangle<int> (0, 0, row.width - 20, row.height - 20));
    }

    // An empty list leaves the grid empty and the screen as it was.
    const auto before = screen().getBounds();
    Array<XControlDisplay*> none;
    dialog->XsetScreensSelection (&none, 800, 480);
    EXPECT_EQ (screen().XgetGrid().XgetCount(), 0);
    EXPECT_EQ (screen().getBounds(), before);
}

// Each picture is its page painted whole, children included, into a cleared ARGB picture and
// scaled with the medium resampling quality: pixel for pixel, for pages of several sizes with
// lettering and a see-through background, whose right column the scaling leaves partly covered.
TEST_F (XControlScreenSelectDialogTest, PicturesArePagesDrawnScaledWithMediumQuality)
{
    const struct Size { int width, height; } sizes[] = { { 800, 480 }, { 799, 479 }, { 1024, 600 }, { 1366, 768 }, { 13, 7 } };

    auto* dialog = XControlScreenSelectDialog::XgetInstance();
    OwnedArray<Label> letters;
    for (const auto& size : sizes)
    {
        SCOPED_TRACE (String (size.width) + " x " + String (size.height));
        pointers.clear();
        displays.clear();
        pages.clear();
        xmakePages (3, size.width, size.height);
        displays[1]->XsetBackgroundColour (Colours::orange.withAlpha (0.5f));
        for (auto* display : displays)
            for (int c = 0; c < 3; ++c)
            {
                auto* label = letters.add (new Label ({}, "Zone " + String (c + 1)));
                label->setColour (Label::backgroundColourId, Colours::darkslategrey);
                label->setColour (Label::textColourId, Colours::white);
                label->setBounds (c * size.width / 3 + 3, size.height / 4, size.width / 4, size.height / 3);
                display->addAndMakeVisible (label);
            }
        dialog->XsetScreensSelection (&pointers, size.width, size.height);

        const auto& grid = screen().XgetGrid();
        ASSERT_EQ (grid.XgetCount(), 3);
        for (int i = 0; i < 3; ++i)
        {
            Image page (Image::ARGB, size.width, size.height, true);
            {
                Graphics g (page);
                displays[i]->paintEntireComponent (g, false);
            }
            const auto expected = page.rescaled (grid.XgetPictureWidth(), grid.XgetPictureHeight(), Graphics::mediumResamplingQuality);
            const auto picture = grid.XgetPicture (i)->getImage();
            ASSERT_EQ (picture.getBounds(), expected.getBounds()) << i;
            ASSERT_EQ (picture.getFormat(), Image::ARGB) << i;

            int differing = 0;
            String first;
            for (int y = 0; y < expected.getHeight(); ++y)
                for (int x = 0; x < expected.getWidth(); ++x)
                    if (picture.getPixelAt (x, y) != expected.getPixelAt (x, y) && differing++ == 0)
                        first = String (x) + ", " + String (y) + ": " + picture.getPixelAt (x, y).toString() + " instead of "
                                + expected.getPixelAt (x, y).toString();
            EXPECT_EQ (differing, 0) << "picture " << i << ", first at " << first;
        }
        // The lettering and the see-through page are really in the pictures.
        EXPECT_LT (grid.XgetPicture (1)->getImage().getPixelAt (0, 0).getAlpha(), 200);
        EXPECT_LT (grid.XgetPicture (0)->getImage().getPixelAt (grid.XgetPictureWidth() - 1, 0).getAlpha(), 255);
        letters.clear();
    }
}

// A real X click on the third picture ends the dialog with 3, also with a gap before it in the
// list; a release or a drag reported by a thumb does nothing. The dialog's grey frame and the
// pictures' colours are on the screen.
TEST_F (XControlScreenSelectDialogTest, ARealClickOnTheThirdPictureEndsWithThree)
{
    xmakePages (4, 800, 480, 1);
    auto* dialog = XControlScreenSelectDialog::XgetInstance();
    dialog->XsetScreensSelection (&pointers, 800, 480);
    xshow (*dialog, "Select Page");
    ASSERT_EQ (screen().XgetGrid().XgetCount(), 3);

    dialog->XperformThumbAction (KorvelThumbPointer, KorvelThumbActionRelease, 0, 0, 2);
    dialog->XperformThumbAction (KorvelThumbPointer, KorvelThumbActionDrag, 5, 5, 2);
    GuiTestSupport::pumpMessages (50);
    EXPECT_TRUE (recorder.calls.empty());

    const auto pixels = xscreenshotPixels (*dialog, "control-page-selection",
                                           { { 0, dialog->getHeight() / 2 }, { dialog->getWidth() / 2, 0 },
                                             { 2, dialog->getHeight() / 2 }, { 100, 60 }, { 280, 60 } });
    EXPECT_EQ (pixels[0], 0xff808080u) << "the left frame is not grey";
    EXPECT_EQ (pixels[1], 0xff808080u) << "the top frame is not grey";
    EXPECT_NE (pixels[2], 0xff808080u) << "the frame is wider than one pixel";
    // Each picture lies under its thumb's grey of alpha 0.2.
    const auto underThumb = [] (Colour page) { return page.overlaidWith (Colours::grey.withAlpha (0.2f)); };
    const auto near = [] (uint32 pixel, Colour expected)
    {
        const Colour found (pixel);
        return std::abs (found.getRed() - expected.getRed()) <= 2 && std::abs (found.getGreen() - expected.getGreen()) <= 2
               && std::abs (found.getBlue() - expected.getBlue()) <= 2;
    };
    EXPECT_TRUE (near (pixels[3], underThumb (Colours::red))) << "the first picture: " << String::toHexString (pixels[3]);
    EXPECT_TRUE (near (pixels[4], underThumb (Colours::blue))) << "the second picture shows the third page: " << String::toHexString (pixels[4]);

    // The third entry of the list is the second picture.
    auto* third = screen().XgetGrid().XgetThumb (1);
    ASSERT_EQ (third->XgetThumbData(), 2);
    ASSERT_TRUE (GuiTestSupport::xdotoolClickAt (third->getScreenBounds().getCentre()));
    EXPECT_TRUE (xdialogClosed());
    EXPECT_EQ (xresult(), 3);
}

// "Cancel" ends with 0.
TEST_F (XControlScreenSelectDialogTest, CancelEndsWithZero)
{
    xmakePages (2, 800, 480);
    auto* dialog = XControlScreenSelectDialog::XgetInstance();
    dialog->XsetScreensSelection (&pointers, 800, 480);
    xshow (*dialog, "Select Page");
    EXPECT_EQ (dialog->XgetCancelButton().getBounds(), Rectangle<int> ((780 - 70) / 2, 460 - 40, 70, 30));
    xpress (dialog->XgetCancelButton());
    EXPECT_EQ (xresult(), 0);
}
