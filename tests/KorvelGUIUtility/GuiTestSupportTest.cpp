/*
 * Checks that clicks, keys, snapshots and screenshots made by the GUI test helpers reach and show
 * a real JUCE window. The fixture puts a small page with a button and a text editor on the
 * desktop, and the tests read the click counter, the editor's text or single pixels back from it.
 * Input sent through the window's peer is checked at once, while input sent through the X server
 * has to be waited for.
 */
#include "KorvelJuceHeader.h"
#include "support/GuiTestSupport.h"
#include <gtest/gtest.h>

// The helpers that the other GUI tests stand on: a real window, input through its peer and
// through the X server, its pixels from a snapshot and from a screenshot of the display.
namespace
{
    class SupportPage : public Component
    {
    public:
        SupportPage()
        {
            button.onClick = [this] { ++clicks; };
            addAndMakeVisible (button);
            addAndMakeVisible (editor);
            setSize (200, 120);
        }

        void paint (Graphics& g) override    { g.fillAll (Colour (0xff0043ce)); }

        void resized() override
        {
            button.setBounds (10, 10, 80, 30);
            editor.setBounds (10, 60, 150, 30);
        }

        TextButton button { "Press" };
        TextEditor editor;
        int clicks = 0;
    };

    class GuiTestSupportTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            PALVET_REQUIRE_DISPLAY();
            page = std::make_unique<SupportPage>();
            page->setTopLeftPosition (100, 100);
            page->addToDesktop (ComponentPeer::windowIsTemporary);
            page->setVisible (true);
            ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return page->isShowing(); }));
            GuiTestSupport::pumpMessages (50);
        }

        // GoogleTest calls this even when SetUp stopped early; resetting an empty page pointer
        // does nothing.
        void TearDown() override
        {
            page.reset();
            GuiTestSupport::pumpMessages (10);
        }

        std::unique_ptr<SupportPage> page;
    };
}

TEST_F (GuiTestSupportTest, ClicksAndKeysReachTheWindow)
{
    GuiTestSupport::click (page->button);
    EXPECT_EQ (page->clicks, 1);

    // Keys go to the component that holds the keyboard focus, so without this call the text would
    // not arrive in the editor.
    page->editor.grabKeyboardFocus();
    GuiTestSupport::typeText (*page, "ab1");
    EXPECT_EQ (page->editor.getText(), "ab1");
    GuiTestSupport::pressKey (*page, KeyPress (KeyPress::backspaceKey));
    EXPECT_EQ (page->editor.getText(), "ab");
}

TEST_F (GuiTestSupportTest, SnapshotAndScreenshotShowThePage)
{
    const auto image = GuiTestSupport::snapshot (*page);
    // (190, 110) lies outside the editor, which ends at x = 160 and y = 90, so the page's own fill
    // shows there. (500, 500) is outside the 200 × 120 image and must read as 0.
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 190, 110), 0xff0043ceu);
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 500, 500), 0u);

    const auto file = GuiTestSupport::screenshot ("GuiTestSupport_page");
    ASSERT_TRUE (file.existsAsFile()) << "ImageMagick import is missing";
    const auto screen = GuiTestSupport::loadScreenshot (file);
    const auto corner = page->localPointToGlobal (Point<int> (190, 110));
    EXPECT_EQ (GuiTestSupport::pixelAt (screen, corner.x, corner.y), 0xff0043ceu);
}

TEST_F (GuiTestSupportTest, XdotoolInputArrivesAsRealEvents)
{
    const auto centre = page->button.localPointToGlobal (page->button.getLocalBounds().getCentre());
    ASSERT_TRUE (GuiTestSupport::xdotoolClickAt (centre)) << "xdotool is missing";
    // The click comes back from the X server as an event, so the counter changes only once
    // messages are pumped.
    EXPECT_TRUE (GuiTestSupport::pumpUntil ([this] { return page->clicks == 1; }));

    page->editor.grabKeyboardFocus();
    ASSERT_TRUE (GuiTestSupport::xdotoolKey (*page, "x"));
    EXPECT_TRUE (GuiTestSupport::pumpUntil ([this] { return page->editor.getText() == "x"; }));
}
