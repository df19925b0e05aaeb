/*
 * Opens the 3rd-party console screen on an address set up for each case, takes a snapshot and
 * checks the byte view's cells by pixel colour. A cell is found by its left edge and row top, then
 * split into a text line and a hex line whose pixels are counted. Dark pixels show that a hex
 * value is drawn, red ones that typed text stands above it, and large fills show the start,
 * check-sum or data colour. The tests configure the address before opening the screen, and an
 * image stays as it was taken, so a later change needs a fresh snapshot.
 */
#include "XConsole3rdPartyTestSupport.h"
#include "PalvetDialogTestSupport.h"

using namespace thirdpartydialogtest;

// The message bytes under each command, read from a snapshot of the editing screen.
namespace
{
    constexpr int C_writeRowTop = XConsole3rdPartyScreen::C_group3Top + 195;

    // The thresholds leave room for blended glyph edges, so text is recognised without matching
    // its exact colour.
    bool xisByteViewRed (uint32 argb)      { const Colour c (argb); return c.getRed() > 180 && c.getGreen() < 90 && c.getBlue() < 90; }
    bool xisBlack (uint32 argb)    { const Colour c (argb); return c.getRed() < 70 && c.getGreen() < 70 && c.getBlue() < 70; }

    // The right and bottom edges are exclusive, so neighbouring cells never share a pixel, and an
    // empty area gives 0.
    int xcount (const Image& image, Rectangle<int> area, const std::function<bool (uint32)>& test)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += test (GuiTestSupport::pixelAt (image, x, y)) ? 1 : 0;
        return count;
    }

    // The text line and hex line of the cell whose left edge is at x, in the row whose top is y.
    Rectangle<int> xtokenLine (int x, int y)    { return { x, y, 30, 14 }; }
    // The hex line starts where the 14-pixel text line ends. It holds 30 * 14 = 420 pixels, so a
    // count above 200 means that about half or more of it has the fill colour, even with digits
    // drawn over it.
    Rectangle<int> xhexLine (int x, int y)      { return { x, y + 14, 30, 14 }; }

    class XConsole3rdPartyByteViewTest : public XConsole3rdPartyFixture
    {
    protected:
        Image xshowWrite (XDSP3rdPartyParameterID& address, const String& name)
        {
            xopen (address);
            auto image = GuiTestSupport::snapshot (xscreen());
            PalvetDialogTest::xsaveScreenshot (image, name + ".png");
            return image;
        }

        uint32 startColour() const      { return XGUIConstant::C_3rdPartyStartByteColour.getARGB(); }
        uint32 checkSumColour() const   { return XGUIConstant::C_3rdPartyCheckSumColour.getARGB(); }
        uint32 dataColour() const       { return XGUIConstant::C_3rdPartyDataColour.getARGB(); }
    };
}

TEST_F (XConsole3rdPartyByteViewTest, StartByteTextAndEndByteFallOnTheirCells)
{
    XDSP3rdPartyParameterID address;
    thirdpartytest::Settings { address }.start (0x02).end (Korvel3rdPartyStringEndCR).write ("AB");
    const auto image = xshowWrite (address, "XConsole3rdPartyByteView-framing");
    // The bytes are asserted first, so the cell checks below run only on the expected four: start
    // byte, A, B and CR.
    ASSERT_EQ (thirdpartytest::hex (xscreen().XgetPaintCache().writeBytes), thirdpartytest::hex (thirdpartytest::bytes ("02 41 42 0d")));

    const int y = C_writeRowTop;
    struct Cell { int x; bool frame; bool token; };
    // The start byte has its own lead cell at 232. The payload begins at 262 and moves 30 per
    // byte, which puts the end byte at 262 + 2 * 30 = 322.
    for (const auto cell : { Cell { 232, true, false }, Cell { 262, false, true }, Cell { 292, false, true }, Cell { 322, true, false } })
    {
        SCOPED_TRACE (cell.x);
        const int framed = PalvetDialogTest::countPixels (image, xhexLine (cell.x, y), startColour());
        if (cell.frame)
            EXPECT_GT (framed, 200) << "filled in the start colour under its hex digits";
        else
            EXPECT_EQ (framed, 0);
        EXPECT_GT (xcount (image, xhexLine (cell.x, y), xisBlack), 5) << "the hex value";
        // Comparing with the flag also demands that the start and end bytes have no red text above
        // them.
        EXPECT_EQ (xcount (image, xtokenLine (cell.x, y), xisByteViewRed) > 5, cell.token) << "the typed text above";
    }
    EXPECT_EQ (xcount (image, xhexLine (352, y), xisBlack), 0) << "four bytes, four cells";

    // The start-byte and end-byte swatches behind the two lists.
    const int g3 = XConsole3rdPartyScreen::C_group3Top;
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 207, g3 + 113), startColour());
    EXPECT_EQ (GuiTestSupport::pixelAt (image, xscreen().getWidth() - 123, g3 + 113), startColour());
}

TEST_F (XConsole3rdPartyByteViewTest, FortyPayloadBytesAfterAStartByteFillRowsOfFifteenFifteenAndTen)
{
    XDSP3rdPartyParameterID address;
    thirdpartytest::Settings { address }.start (0x02).write ("0123456789012345678901234567890123456789");
    const auto image = xshowWrite (address, "XConsole3rdPartyByteView-rows");
    // One start byte and 40 payload bytes make 41; only the 40 count towards the rows of fifteen.
    ASSERT_EQ (xscreen().XgetPaintCache().writeBytes.getSize(), 41u);

    const int y = C_writeRowTop;
    EXPECT_GT (xcount (image, xhexLine (232, y), xisBlack), 5) << "the start byte left of the first row";
    EXPECT_EQ (xcount (image, xhexLine (232, y + 30), xisBlack), 0) << "only the first row has the lead cell";
    for (int row = 0; row < 3; ++row)
    {
        SCOPED_TRACE (row);
        const int cells = row < 2 ? 15 : 10;
        // All fifteen columns are visited even in the last row, so its columns 10 to 14 must be
        // blank.
        for (int cell = 0; cell < 15; ++cell)
            EXPECT_EQ (xcount (image, xhexLine (262 + cell * 30, y + row * 30), xisBlack) > 5, cell < cells) << cell;
    }
}

TEST_F (XConsole3rdPartyByteViewTest, ThePrintableCheckByteBeforeTheEndByteTakesTheCheckSumColour)
{
    XDSP3rdPartyParameterID address;
    thirdpartytest::Settings { address }.end (Korvel3rdPartyStringEndCR).checkSum (Korvel3rdPartyCheckSumPrintable).write ("ABC");
    const auto image = xshowWrite (address, "XConsole3rdPartyByteView-checkbyte");
    const int n = (int) xscreen().XgetPaintCache().writeBytes.getSize();
    // With fewer than three bytes the cell before the last would be the first payload cell or lie
    // left of it, and the check at 262 below would contradict the one for the check byte.
    ASSERT_GE (n, 3);

    const int y = C_writeRowTop;
    // There is no start byte, so byte 0 sits at 262. With n = 5, the last cell is at 262 + 4 * 30
    // = 382 and the one before it at 352.
    const int last = 262 + (n - 1) * 30;
    const int beforeLast = last - 30;
    EXPECT_GT (PalvetDialogTest::countPixels (image, xhexLine (beforeLast, y), checkSumColour()), 200);
    EXPECT_GT (PalvetDialogTest::countPixels (image, xhexLine (last, y), startColour()), 200);
    EXPECT_EQ (PalvetDialogTest::countPixels (image, xhexLine (262, y), checkSumColour()), 0);
    // The band behind the check-sum row.
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 62, XConsole3rdPartyScreen::C_group3Top + 55), checkSumColour());
}

TEST_F (XConsole3rdPartyByteViewTest, TheValueFieldIsColouredInTheWriteViewAndTheReplyButNotTheRequest)
{
    XDSP3rdPartyParameterID address;
    xtextDevice (address);
    const auto image = xshowWrite (address, "XConsole3rdPartyByteView-value");
    const int g3 = XConsole3rdPartyScreen::C_group3Top;

    // "SET 0000" CR: the value at positions 5 to 8, so the cells from x 382.
    for (int cell = 0; cell < 9; ++cell)
    {
        SCOPED_TRACE (cell);
        // The index counts from zero, so positions 5 to 8 are cells 4 to 7, with left edges from
        // 382 to 472.
        const bool value = cell >= 4 && cell < 8;
        EXPECT_EQ (PalvetDialogTest::countPixels (image, xhexLine (262 + cell * 30, g3 + 195), dataColour()) > 200, value);
        EXPECT_EQ (PalvetDialogTest::countPixels (image, xhexLine (262 + cell * 30, g3 + 545), dataColour()) > 200, value);
    }
    for (int cell = 0; cell < 4; ++cell)
        EXPECT_EQ (PalvetDialogTest::countPixels (image, xhexLine (262 + cell * 30, g3 + 395), dataColour()), 0);

    // The write toggle off: no write bytes and no data band, the outline stays.
    GuiTestSupport::click (xscreen().XgetWriteToggle());
    // The click is only known to have worked once the working copy changes. That says nothing
    // about painting, so messages are pumped further before the second snapshot.
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([] { return ! xscreen().XgetWorkingCopy().XgetWriteEnable(); }));
    GuiTestSupport::pumpMessages (30);
    const auto off = GuiTestSupport::snapshot (xscreen());
    EXPECT_EQ (xcount (off, xhexLine (262, g3 + 195), xisBlack), 0);
    EXPECT_EQ (GuiTestSupport::pixelAt (off, 267, g3 + 170), XGUIConstant::C_dialogScreenBackgroundColour.getARGB());
    // This reads the same point in the earlier image, proving that the band was there before the
    // toggle went off.
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 267, g3 + 170), dataColour());
}

TEST_F (XConsole3rdPartyByteViewTest, APartTheControlDoesNotAllowIsShaded)
{
    XDSP3rdPartyParameterID address;
    xtextDevice (address);
    xopen (address, false, true);
    const auto image = GuiTestSupport::snapshot (xscreen());
    const int g3 = XConsole3rdPartyScreen::C_group3Top;
    const auto background = XGUIConstant::C_dialogScreenBackgroundColour;
    // The expected shade is blended from the background with half-opaque dark grey, so it follows
    // a change of the background constant. The sampled points must lie on bare background, since
    // text or a border there would break the exact match.
    const auto shaded = background.overlaidWith (Colours::darkgrey.withAlpha (0.5f)).getARGB();

    EXPECT_EQ (GuiTestSupport::pixelAt (image, 80, g3 + 660), shaded) << "the read part";
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 80, g3 + 250), background.getARGB()) << "the write part";
    EXPECT_FALSE (xscreen().XgetReadToggle().isEnabled());
}
