/*
 * Checks the page selection dialog: how its grid places a thumbnail for each page, what the
 * thumbnails show and what a click reports. The fixture builds pages, displays and white squares
 * and hands over a list of raw display pointers. A press on the thumb above a thumbnail reaches
 * the grid's owner as a thumb action, and the dialog passes it to its listener as a pair of dialog
 * ID and page number. Two tests drive the grid screen alone with a recording owner; the others go
 * through the dialog's single instance.
 */
#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelContainer.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetScreenSelectionDialog.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XControlDisplay.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetDialogTestSupport.h"

using namespace PalvetDialogTest;
using namespace GuiTestSupport;

namespace
{
    const Colour C_pageColours[] = { Colours::red, Colours::green, Colours::blue, Colours::yellow,
                                     Colours::cyan, Colours::magenta, Colours::orange };

    class WhiteSquare : public Component
    {
    public:
        void paint (Graphics& g) override    { g.fillAll (Colours::white); }
    };

    // Named pages of the window's size, each displayed over its own colour with a white square
    // child in its top-left quarter, as the root holds them.
    class PalvetScreenSelectionDialogTest : public DialogFixture
    {
    protected:
        void clearDialogs() override    { PalvetScreenSelectionDialog::XclearInstance(); }

        // Appends to the arrays, so a test that calls it again has to clear them first. The square
        // covers a quarter of the page: 400 x 240 on the default 800 x 480.
        void xmakePages (int count, int width = 800, int height = 480)
        {
            for (int i = 0; i < count; ++i)
            {
                auto* page = pages.add (new XControlPanelContainer());
                page->XsetName ("Page " + String (i + 1));
                auto* display = displays.add (new XControlDisplay (page));
                display->setSize (width, height);
                // The index wraps round, so an eighth page would be red again.
                display->XsetBackgroundColour (C_pageColours[i % (int) std::size (C_pageColours)]);
                auto* square = squares.add (new WhiteSquare());
                display->addAndMakeVisible (square);
                square->setBounds (0, 0, width / 2, height / 2);
                pointers.add (display);
            }
        }

        // Takes the objects down from the inside out: the squares are children of the displays,
        // and each display was built on its page.
        void TearDown() override
        {
            DialogFixture::TearDown();
            squares.clear();
            displays.clear();
            pages.clear();
        }

        OwnedArray<XControlPanelContainer> pages;
        OwnedArray<XControlDisplay> displays;
        OwnedArray<Component> squares;
        // Owns nothing. Its address is what the screens are given, and a test may put a null in
        // it.
        Array<XControlDisplay*> pointers;
    };

    // A grid owner that records the thumbs' presses.
    class RecordingOwner : public XGUISizableComponent
    {
    public:
        RecordingOwner() : XGUISizableComponent (nullptr) {}
        // Keeps the type, the action and the data value of a press and drops its two coordinates.
        void XperformThumbAction (KorvelThumbType type, KorvelThumbAction action, double, double, int data) override
        {
            presses.add ({ (int) type, (int) action, data });
        }
        Array<std::tuple<int, int, int>> presses;
    };
}

TEST_F (PalvetScreenSelectionDialogTest, FourThumbnailsARowOn785PixelsAndAnEmptyRowBelowAFullOne)
{
    const struct { int pages; int height; } cases[] = {
        { 6, 252 },                                      // two rows, the second half full
        { 4, 252 },                                      // the fourth ends a row: an empty row below
        { 3, 136 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (String (c.pages) + " pages");
        pages.clear(); displays.clear(); squares.clear(); pointers.clear();
        xmakePages (c.pages);
        // Declared before the screen, which is given its address, so it is destroyed after the
        // screen.
        RecordingOwner owner;
        PalvetScreenSelectionScreen screen;
        screen.XsetScreensSelection (&owner, &pointers, 800, 480);
        // A fifth thumbnail in the row would start at 740 and end at 900, beyond the 785, so the
        // row breaks after four.
        screen.XsetScreenWidth (785);

        EXPECT_EQ (screen.XgetThumbnailWidth(), 160);
        EXPECT_EQ (screen.XgetThumbnailHeight(), 96);
        ASSERT_EQ (screen.XgetThumbnailCount(), c.pages);
        const int xs[] = { 20, 200, 380, 560 };
        for (int i = 0; i < c.pages; ++i)
        {
            // Columns are 180 apart (160 and a gap of 20) and rows 116 apart (96 and the 20 of the
            // name label). Index 5 is column 1 of row 1 and so lies at 200, 136.
            const Rectangle<int> expected (xs[i % 4], i < 4 ? 20 : 136, 160, 96);
            EXPECT_EQ (screen.XgetThumbnailImage (i)->getBounds(), expected) << i;
            EXPECT_EQ (screen.XgetNameLabel (i)->getBounds(), expected.withY (expected.getBottom()).withHeight (20)) << i;
            EXPECT_EQ (screen.XgetThumb (i)->getBounds(), expected) << i;
            EXPECT_EQ (screen.XgetNameLabel (i)->getText(), "Page " + String (i + 1));
        }
        // The height is 20 + 116 for each row, with pages / 4 + 1 rows: 3 pages give 136, while 4
        // and 6 pages both give 252.
        EXPECT_EQ (screen.getBounds(), Rectangle<int> (0, 0, 785, c.height));
    }
}

TEST_F (PalvetScreenSelectionDialogTest, ThumbnailsShowEachPageWithItsChildrenScaledToAFifth)
{
    xmakePages (3);
    RecordingOwner owner;
    PalvetScreenSelectionScreen screen;
    screen.XsetScreensSelection (&owner, &pointers, 800, 480);

    for (int i = 0; i < 3; ++i)
    {
        // 800 x 480 shrinks to 160 x 96, so the white square fills 80 x 48 of it. The point 20, 12
        // lies inside the square and 120, 72 outside.
        const Image thumbnail = screen.XgetThumbnailImage (i)->getImage();
        ASSERT_EQ (thumbnail.getBounds(), Rectangle<int> (0, 0, 160, 96));
        // The page's colour in its lower right and its white child in the upper left quarter.
        EXPECT_EQ (thumbnail.getPixelAt (120, 72).getARGB(), C_pageColours[i].getARGB()) << i;
        EXPECT_EQ (thumbnail.getPixelAt (20, 12).getARGB(), 0xffffffffu) << i;
    }
}

TEST_F (PalvetScreenSelectionDialogTest, ANullPageGetsNoThumbnailAndTheOthersKeepTheirIndexes)
{
    xmakePages (3);
    pointers.set (1, nullptr);
    auto* dialog = PalvetScreenSelectionDialog::XgetInstance();
    dialog->XsetDialogID (3);
    dialog->XaddDialogButtonListener (&listener);
    dialog->XsetScreensSelection (&pointers, 800, 480);
    show (*dialog, 780, 460);

    auto& screen = *PalvetScreenSelectionDialog::C_selectionScreen;
    ASSERT_EQ (screen.XgetThumbnailCount(), 2);
    EXPECT_EQ (screen.XgetNameLabel (1)->getText(), "Page 3");
    click (*screen.XgetThumb (1));
    // The second thumbnail stands for list index 2. The reported number is that index plus one,
    // not the thumbnail's position, so the null entry does not shift it.
    EXPECT_EQ (listener.calls, (std::vector<std::pair<int, int>> { { 3, 3 } }));
}

TEST_F (PalvetScreenSelectionDialogTest, APressOnAThumbnailChoosesItsPageAndOkChoosesNone)
{
    xmakePages (6);
    auto* dialog = PalvetScreenSelectionDialog::XgetInstance();
    dialog->XsetDialogID (3);
    dialog->XaddDialogButtonListener (&listener);
    dialog->XsetScreensSelection (&pointers, 800, 480);
    EXPECT_EQ (dialog->getBounds(), Rectangle<int> (0, 0, 780, 460));
    show (*dialog, 780, 460);

    // Landscape 780 x 460: the grid in the left 507, OK in the right 273, centred.
    auto& screen = *PalvetScreenSelectionDialog::C_selectionScreen;
    auto& scroll = *PalvetScreenSelectionDialog::C_selectionScroll;
    // The button's place follows from the split: 507 + (273 - 245) / 2 = 521 across and (460 - 40)
    // / 2 = 210 down.
    EXPECT_EQ (scroll.getBounds(), Rectangle<int> (0, 0, 507, 460));
    EXPECT_EQ (dialog->XgetOkButton().getBounds(), Rectangle<int> (521, 210, 245, 40));
    // Three rows of two are taller than the window: the bar shows and takes 15 of the width.
    EXPECT_TRUE (scroll.isVerticalScrollBarShown());
    // 507 - 15 = 492 has room for two columns, as a third would end at 540. Index 4 therefore
    // opens the third row, at 20 + 2 * 116 = 252.
    EXPECT_EQ (screen.getWidth(), 492);
    EXPECT_EQ (screen.XgetThumbnailImage (4)->getBounds(), Rectangle<int> (20, 252, 160, 96));

    click (*screen.XgetThumb (0));
    click (*screen.XgetThumb (3));
    click (dialog->XgetOkButton());
    // Page numbers count from 1, which leaves 0 free to mean that Ok was pressed without a choice.
    EXPECT_EQ (listener.calls, (std::vector<std::pair<int, int>> { { 3, 1 }, { 3, 4 }, { 3, 0 } }));

    // The grey, mostly clear thumb lies over the page's picture (here its lower right).
    const Image image = snapshot (*host);
    const auto centre = host->getLocalArea (screen.XgetThumb (1), screen.XgetThumb (1)->getLocalBounds()).getPosition() + Point<int> (120, 72);
    // Grey at 0.2 over green (0, 128, 0) gives about (26, 128, 26). The tolerance of 2 allows for
    // rounding when the layers are blended.
    const auto expected = C_pageColours[1].overlaidWith (Colours::grey.withAlpha (0.2f));
    const auto seen = image.getPixelAt (centre.x, centre.y);
    EXPECT_NEAR (seen.getRed(), expected.getRed(), 2);
    EXPECT_NEAR (seen.getGreen(), expected.getGreen(), 2);
    EXPECT_NEAR (seen.getBlue(), expected.getBlue(), 2);
    screenshot ("palvet-page-selection-dialog");
}

TEST_F (PalvetScreenSelectionDialogTest, ReleasesAndDragsOfAThumbChooseNothing)
{
    xmakePages (1);
    auto* dialog = PalvetScreenSelectionDialog::XgetInstance();
    dialog->XaddDialogButtonListener (&listener);
    dialog->XsetScreensSelection (&pointers, 800, 480);
    // Calls the handler directly with data 0, the index of the one page, so the action alone
    // decides that nothing is reported.
    dialog->XperformThumbAction (KorvelThumbPointer, KorvelThumbActionRelease, 0, 0, 0);
    dialog->XperformThumbAction (KorvelThumbPointer, KorvelThumbActionDrag, 4, 4, 0);
    EXPECT_TRUE (listener.calls.empty());

    // A call without pages empties the grid.
    dialog->XsetScreensSelection (nullptr, 800, 480);
    EXPECT_EQ (PalvetScreenSelectionDialog::C_selectionScreen->XgetThumbnailCount(), 0);
}
