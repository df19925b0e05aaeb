/*
 * Puts a real menu bar on the desktop, clicks it and checks what it reports to a listener, what it
 * paints, when it asks to be hidden and which page it keeps. show() builds a new bar for an
 * edition and a width, and touch() turns a list of x positions into the button numbers that the
 * shared listener recorded. Time stands still unless a test moves the fixture's clock, so the hide
 * delay is tested by changing it and calling the timer callback by hand. Each test asks for a
 * display before it calls show().
 */
#include "KorvelJuceHeader.h"
#include "KorvelAppMain/XPalvetMenuBar.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIClock.h"
#include "KorvelUtility/XOem.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
    // Keeps events in the order they arrive. Buttons are stored as int so that touch() can add -1
    // for a click that reported nothing.
    class RecordingMenuListener : public XControlMenuBarListener
    {
    public:
        void XmenuButtonActionHandler (KorvelControlMenuButtonID button) override   { buttons.push_back ((int) button); }
        void XmenuPageChangeHandler (int page) override                           { pages.push_back (page); }

        std::vector<int> buttons;
        std::vector<int> pages;
    };

    // The bar alone on the display, as wide as the screen it lies over; the GUI clock is the
    // test's.
    class XPalvetMenuBarTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The function captures this fixture, so TearDown has to replace it before the fixture
            // goes.
            XGUIClock::XsetMillisecondCounterFunction ([this] { return now; });
        }

        void TearDown() override
        {
            // The bar is still null when a test ends before it calls show().
            if (bar != nullptr)
                bar->XremoveButtonClickListener (&listener);

            bar.reset();
            XGUIClock::XsetMillisecondCounterFunction ({});
            XOem::XsetOem (KorvelOemKorvel);
        }

        // A second call destroys the bar of the first, so a reference returned earlier must not be
        // used after it.
        XPalvetMenuBar& show (KorvelOemID edition, int width)
        {
            XOem::XsetOem (edition);
            bar = std::make_unique<XPalvetMenuBar>();
            bar->XaddButtonClickListener (&listener);
            bar->setBounds (0, 0, width, XPalvetMenuBar::C_defaultMenuBarHeight);
            bar->addToDesktop (0);
            bar->setVisible (true);
            GuiTestSupport::pumpMessages (20);
            return *bar;
        }

        // What a touch at each x (20 pixels into the button row) reports, in order.
        std::vector<int> touch (const std::vector<int>& xs)
        {
            listener.buttons.clear();

            for (int x : xs)
            {
                // The count before the click tells a silent click from a reporting one. A click
                // that reported twice would add two entries and make the list too long for the
                // expected one.
                const auto before = listener.buttons.size();
                GuiTestSupport::click (*bar, { x + XPalvetMenuBar::C_buttonSize / 2, XPalvetMenuBar::C_buttonTop + 20 });
                GuiTestSupport::pumpMessages (5);

                if (listener.buttons.size() == before)
                    listener.buttons.push_back (-1);
            }

            return listener.buttons;
        }

        // Milliseconds, as the GUI clock returns them.
        uint32 now = 1000;
        RecordingMenuListener listener;
        std::unique_ptr<XPalvetMenuBar> bar;
    };
}

//==============================================================================
TEST_F (XPalvetMenuBarTest, ButtonsAreCentredOrShareANarrowBarAndReportTheirNumbers)
{
    PALVET_REQUIRE_DISPLAY();

    struct Row
    {
        const char* name;
        KorvelOemID edition;
        int width;
        bool screenButton;
        bool lockButton;
        std::vector<int> xs;         // the left edges of the visible buttons
        std::vector<int> buttons;    // what touching them reports
    };

    // With room to spare, buttons and gaps are both 40 wide and the row is centred: four buttons
    // take 4 * 40 + 3 * 40 = 280, so the first starts at (800 - 280) / 2 = 260 and the next 80
    // further on. In the narrow row 60 / 7 rounds down to 8, which gives steps of 48.
    const std::vector<Row> rows = {
        { "four buttons", KorvelOemKorvel, 800, false, false, { 260, 340, 420, 500 }, { 1, 2, 3, 6 } },
        { "five buttons", KorvelOemKorvel, 800, true, false, { 220, 300, 380, 460, 540 }, { 1, 2, 3, 4, 6 } },
        { "other edition", KorvelOemOrrin, 800, true, false, { 260, 340, 420, 500 }, { 1, 3, 4, 6 } },
        { "lock shown", KorvelOemOrrin, 800, true, true, { 220, 300, 380, 460, 540 }, { 1, 3, 4, 5, 6 } },
        // 6 buttons and 7 gaps of 40 do not fit 300: the gaps become (300 - 240) / 7.
        { "narrow", KorvelOemKorvel, 300, true, true, { 8, 56, 104, 152, 200, 248 }, { 1, 2, 3, 4, 5, 6 } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto& menu = show (row.edition, row.width);
        menu.XshowScreenButton (row.screenButton);
        menu.XshowLockButton (row.lockButton);

        EXPECT_EQ (touch (row.xs), row.buttons);

        // Nothing lies in the gaps before, between and after the buttons.
        std::vector<int> gaps;
        // touch() adds half a button again, so the click lands 4 pixels left of the button: at 52
        // for the narrow button at 56, whose neighbour ends at 48.
        for (int x : row.xs)
            gaps.push_back (x - XPalvetMenuBar::C_buttonSize / 2 - 4);
        // Lands 2 pixels past the last button's right edge, at 290 in the narrow bar.
        gaps.push_back (row.xs.back() + XPalvetMenuBar::C_buttonSize + 2 - XPalvetMenuBar::C_buttonSize / 2);
        EXPECT_EQ (touch (gaps), std::vector<int> (gaps.size(), -1));
    }

    // Disabled buttons report nothing.
    auto& menu = show (KorvelOemKorvel, 800);
    menu.XenableAllButtons (false);
    // A new bar 800 wide has the five-button layout, so 220 and 300 are its first two buttons. The
    // touch after enabling shows that the silence came from the disabling and not from a wrong
    // position.
    EXPECT_EQ (touch ({ 220, 300 }), std::vector<int> ({ -1, -1 }));
    menu.XenableAllButtons (true);
    EXPECT_EQ (touch ({ 220 }), std::vector<int> ({ 1 }));
}

TEST_F (XPalvetMenuBarTest, PaintsBlackWithThePageSizeInGreyAtTheRightEnd)
{
    PALVET_REQUIRE_DISPLAY();
    auto& menu = show (KorvelOemKorvel, 800);
    menu.XsetworkAreaSize (1024, 600);
    EXPECT_TRUE (menu.XgetWorkAreaText().endsWith ("1024 x 600"));

    const auto image = GuiTestSupport::snapshot (menu);
    {
        const auto file = GuiTestSupport::outputFolder().getChildFile ("menu-bar.png");
        // FileOutputStream appends to a file that exists, so an earlier picture has to go first.
        file.deleteFile();
        FileOutputStream out (file);
        EXPECT_TRUE (out.openedOk() && PNGImageFormat().writeImageToStream (image, out));
    }

    // Black outside the buttons and the text.
    for (auto point : { Point<int> (5, 5), Point<int> (100, 90), Point<int> (650, 50), Point<int> (795, 70) })
        EXPECT_EQ (GuiTestSupport::pixelAt (image, point.x, point.y), 0xff000000u) << point.toString();

    // Grey text in the 100 x 15 box at the bottom right, none to the left of it.
    int greyInBox = 0, litLeftOfBox = 0;

    for (int y = 85; y < 100; ++y)
    {
        for (int x = 600; x < 800; ++x)
        {
            const Colour pixel (GuiTestSupport::pixelAt (image, x, y));
            const bool lit = pixel.getBrightness() > 0.1f;

            // A lit pixel in the box whose channels differ counts in neither total, so coloured
            // text alone would fail the grey check.
            if (x >= 700 && lit && pixel.getRed() == pixel.getGreen() && pixel.getGreen() == pixel.getBlue())
                ++greyInBox;
            else if (x < 700 && lit)
                ++litLeftOfBox;
        }
    }

    EXPECT_GT (greyInBox, 10);
    EXPECT_EQ (litLeftOfBox, 0);
}

TEST_F (XPalvetMenuBarTest, HidesTenSecondsAfterItWasShownOrLastPressed)
{
    PALVET_REQUIRE_DISPLAY();
    auto& menu = show (KorvelOemKorvel, 800);
    const int hide = (int) KorvelControlMenuButtonHide;

    // Not displayed: no timer.
    EXPECT_FALSE (menu.isTimerRunning());

    menu.XmenuBarDisplayed (true);
    ASSERT_TRUE (menu.isTimerRunning());
    EXPECT_EQ (menu.getTimerInterval(), 10000);

    // An early tick waits for the rest of the time.
    now += 9990;
    menu.timerCallback();
    EXPECT_TRUE (listener.buttons.empty());
    EXPECT_TRUE (menu.isTimerRunning());
    // 9990 of the 10000 ms have passed, so the timer may wait 10 at most.
    EXPECT_LE (menu.getTimerInterval(), 10);

    // A press restarts the ten seconds.
    now += 5;
    EXPECT_EQ (touch ({ 220 }), std::vector<int> ({ 1 }));
    // touch() leaves its own report in the listener, which would hide whether the timer adds one.
    listener.buttons.clear();
    now += 9000;
    // 18995 ms after the bar was displayed but only 9000 after the press: without the restart it
    // would ask to hide here.
    menu.timerCallback();
    EXPECT_TRUE (listener.buttons.empty());

    now += 1000;
    // Exactly 10000 ms after the press, so the limit itself already counts as elapsed.
    menu.timerCallback();
    EXPECT_EQ (listener.buttons, std::vector<int> ({ hide }));
    EXPECT_FALSE (menu.isTimerRunning());

    // Taken away before its time: no hide request.
    listener.buttons.clear();
    menu.XmenuBarDisplayed (true);
    menu.XmenuBarDisplayed (false);
    EXPECT_FALSE (menu.isTimerRunning());
    now += 20000;
    // Even a tick that arrives after the timer was stopped must stay silent.
    menu.timerCallback();
    EXPECT_TRUE (listener.buttons.empty());

    // The hide button asks at once.
    menu.XmenuBarDisplayed (true);
    EXPECT_EQ (touch ({ 540 }), std::vector<int> ({ hide }));
}

TEST_F (XPalvetMenuBarTest, KeepsOnlyPagesInsideItsCount)
{
    PALVET_REQUIRE_DISPLAY();
    auto& menu = show (KorvelOemKorvel, 800);
    menu.XsetMaxPages (3);
    EXPECT_EQ (menu.XgetCurrentPage(), -1);

    menu.XsetCurrentPage (2, "Hall");
    EXPECT_EQ (menu.XgetCurrentPage(), 2);
    // With a count of 3 the valid pages are 0 to 2; a page outside them leaves the current one as
    // it was.
    menu.XsetCurrentPage (3, "Nowhere");
    menu.XsetCurrentPage (-1, "Nowhere");
    EXPECT_EQ (menu.XgetCurrentPage(), 2);

    // Setting the count drops the current page, even though page 2 would fit in the larger count.
    menu.XsetMaxPages (5);
    EXPECT_EQ (menu.XgetCurrentPage(), -1);
}
