/*
 * Checks the look both by what it paints and by the fonts and layout it hands out. The fixture
 * builds a screen of widgets, puts it on the desktop and waits until it shows; tests then read
 * exact pixels from a snapshot of a component or from a screenshot of the display. Other tests
 * query the look directly or attach it to a local widget or image. The look must outlive each
 * widget that uses it, so widgets are detached from it or destroyed first.
 */
#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/PalvetLookAndFeel.h"
#include "support/GuiTestSupport.h"
#include <gtest/gtest.h>

// The touch look on a screen as the controller builds them: the look attached widget by widget.
namespace
{
    // Opaque ARGB values, compared exactly and without tolerance. They stand apart from the look,
    // so a change to its palette fails here, while the disabled outline is read from the look's
    // own constant and follows it.
    constexpr uint32 C_outline = 0xff0043ce;
    constexpr uint32 C_navy = 0xff001141;
    constexpr uint32 C_black = 0xff000000;

    class TouchScreen : public Component
    {
    public:
        explicit TouchScreen (PalvetLookAndFeel& look)
        {
            // The widgets are members, so they already exist here. Size is set last in this
            // constructor, so that resized() lays out children that are all present.
            for (Component* widget : std::initializer_list<Component*> { &enabledButton, &disabledButton, &onToggle, &offToggle,
                                                                        &disabledToggle, &combo, &disabledCombo, &editor, &disabledEditor })
            {
                widget->setLookAndFeel (&look);
                addAndMakeVisible (widget);
            }
            disabledButton.setEnabled (false);
            onToggle.setToggleState (true, dontSendNotification);
            disabledToggle.setEnabled (false);
            // Item IDs count up from 1, giving "First" 1 and "Second" 2; ID 0 means no selection
            // in JUCE and can't be used for an item.
            combo.addItemList ({ "First", "Second" }, 1);
            combo.setSelectedId (1, dontSendNotification);
            disabledCombo.addItemList ({ "Off" }, 1);
            disabledCombo.setSelectedId (1, dontSendNotification);
            disabledCombo.setEnabled (false);
            editor.setText ("Editor");
            disabledEditor.setText ("Disabled");
            disabledEditor.setEnabled (false);
            setSize (460, 280);
        }

        // Runs before the member widgets are destroyed, so none of them still refers to the look
        // while going away.
        ~TouchScreen() override
        {
            for (auto* child : getChildren())
                child->setLookAndFeel (nullptr);
        }

        // Dim grey is none of the expected colours, so a spot that a widget leaves unpainted can't
        // pass for outline, navy or black.
        void paint (Graphics& g) override    { g.fillAll (Colours::dimgrey); }

        // The probe points in the tests depend on these sizes: x = 100 must fall inside a 200 wide
        // widget, and y = 20 halfway down a 40 high one.
        void resized() override
        {
            enabledButton.setBounds (10, 10, 200, 60);
            disabledButton.setBounds (230, 10, 200, 20);
            onToggle.setBounds (10, 80, 200, 40);
            offToggle.setBounds (230, 80, 100, 40);
            disabledToggle.setBounds (340, 80, 110, 40);
            combo.setBounds (10, 130, 200, 40);
            disabledCombo.setBounds (230, 130, 200, 40);
            editor.setBounds (10, 180, 200, 40);
            disabledEditor.setBounds (230, 180, 200, 40);
        }

        TextButton enabledButton { "Enabled" }, disabledButton { "Disabled" };
        ToggleButton onToggle { "On" }, offToggle { "Off" }, disabledToggle { "Grey" };
        ComboBox combo, disabledCombo;
        TextEditor editor, disabledEditor;
    };

    class PalvetLookAndFeelTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            PALVET_REQUIRE_DISPLAY();
            screen = std::make_unique<TouchScreen> (look);
            screen->setTopLeftPosition (20, 20);
            screen->addToDesktop (ComponentPeer::windowIsTemporary);
            screen->setVisible (true);
            // A fatal failure here makes gtest skip the test body but still run TearDown.
            ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return screen->isShowing(); }));
            // A window that is showing need not be painted yet; further pumping lets waiting paint
            // messages run before pixels are read.
            GuiTestSupport::pumpMessages (50);
        }

        void TearDown() override
        {
            screen.reset();
            GuiTestSupport::pumpMessages (10);
        }

        // A pixel of a widget, read from a snapshot of the whole screen.
        uint32 pixelOf (const Image& image, Component& widget, int x, int y) const
        {
            // Works for direct children of the screen only, as getX() and getY() are relative to
            // the parent. The toggle at (10, 80) probed at (5, 20) reads image pixel (15, 100).
            return GuiTestSupport::pixelAt (image, widget.getX() + x, widget.getY() + y);
        }

        // Declared before the screen, so it is destroyed after it even if TearDown has not reset
        // the screen.
        PalvetLookAndFeel look;
        std::unique_ptr<TouchScreen> screen;
    };
}

TEST_F (PalvetLookAndFeelTest, ScreenShowsOutlinesAndFills)
{
    const File shot = GuiTestSupport::screenshot ("touch-look-screen");
    const Image image = GuiTestSupport::snapshot (*screen);
    auto& s = *screen;

    // y = 0 hits the top edge, where the outline runs; x = 5 hits the fill just inside the left
    // edge.
    const struct { const char* what; Component* widget; int x; int y; uint32 colour; } cases[] = {
        { "enabled button outline", &s.enabledButton, 100, 0, C_outline },
        { "enabled button fill", &s.enabledButton, 5, 30, C_navy },
        { "disabled button outline", &s.disabledButton, 100, 0, C_outline },
        { "on toggle outline", &s.onToggle, 100, 0, C_outline },
        { "on toggle fill", &s.onToggle, 5, 20, C_navy },
        { "off toggle fill", &s.offToggle, 5, 20, C_black },
        { "combo outline", &s.combo, 100, 0, C_outline },
        { "disabled combo outline", &s.disabledCombo, 100, 0, PalvetLookAndFeel::C_disabledOutlineColour },
        { "editor outline", &s.editor, 100, 0, C_outline },
        { "disabled editor: no outline", &s.disabledEditor, 100, 0, C_black },
    };
    for (const auto& c : cases)
        EXPECT_EQ (pixelOf (image, *c.widget, c.x, c.y), c.colour) << c.what;

    // The screenshot shows the same pixels where the window lies on the display.
    ASSERT_TRUE (shot.existsAsFile()) << shot.getFullPathName();
    const Image display = GuiTestSupport::loadScreenshot (shot);
    ASSERT_TRUE (display.isValid());
    // With the window at (20, 20) and the toggle at (10, 80) inside it, the origin is (30, 100),
    // so the fill is read at (35, 120).
    const auto origin = s.onToggle.getScreenPosition();
    EXPECT_EQ (GuiTestSupport::pixelAt (display, origin.x + 5, origin.y + 20), C_navy);
    EXPECT_EQ (GuiTestSupport::pixelAt (display, origin.x + 100, origin.y), C_outline);
}

TEST_F (PalvetLookAndFeelTest, ToggleTextIsDarkGreyWhenDisabled)
{
    // Only text pixels differ from the fill; the brightest of them tells the text colour.
    auto brightest = [] (const Image& image)
    {
        uint32 best = 0;
        // Starting at -1 lets even a black pixel, with sum 0, be taken as the first best.
        int bestSum = -1;
        // The margins keep the outline out of the search: its blue sums to 0 + 67 + 206 = 273,
        // more than the 255 of dark grey text, and would win.
        for (int y = 5; y < image.getHeight() - 5; ++y)
            for (int x = 12; x < image.getWidth() - 12; ++x)
            {
                const auto c = image.getPixelAt (x, y);
                const int sum = c.getRed() + c.getGreen() + c.getBlue();
                if (sum > bestSum)
                {
                    bestSum = sum;
                    best = c.getARGB();
                }
            }
        return best;
    };

    EXPECT_EQ (brightest (GuiTestSupport::snapshot (screen->offToggle)), 0xffffffffu);
    EXPECT_EQ (brightest (GuiTestSupport::snapshot (screen->disabledToggle)), Colours::darkgrey.getARGB());
}

TEST_F (PalvetLookAndFeelTest, ComboTextKeepsOneBoxHeightFreeOnEachSide)
{
    ComboBox box;
    box.setLookAndFeel (&look);
    box.setSize (200, 40);
    Label* label = nullptr;
    // ComboBox keeps its label private and makes a new one when its look changes, so the label is
    // searched for only after the look is attached.
    for (auto* child : box.getChildren())
        if (auto* asLabel = dynamic_cast<Label*> (child))
            label = asLabel;
    ASSERT_NE (label, nullptr);
    // One box height of 40 is kept free left and right: 200 - 2 * 40 leaves 120.
    EXPECT_EQ (label->getBounds(), Rectangle<int> (40, 0, 120, 40));
    EXPECT_FLOAT_EQ (label->getFont().getHeight(), 28.0f);
    box.setLookAndFeel (nullptr);
}

TEST_F (PalvetLookAndFeelTest, FontsHaveFixedTouchHeights)
{
    TextButton tall, low;
    tall.setSize (100, 60);
    low.setSize (100, 20);
    EXPECT_FLOAT_EQ (look.getTextButtonFont (tall, 60).getHeight(), 28.0f);
    // The font stays at 28 even on a button only 20 high, so it does not follow the button.
    EXPECT_FLOAT_EQ (look.getTextButtonFont (low, 20).getHeight(), 28.0f);
    ComboBox box;
    EXPECT_FLOAT_EQ (look.getComboBoxFont (box).getHeight(), 28.0f);
    EXPECT_FLOAT_EQ (look.getPopupMenuFont().getHeight(), 28.0f);
}

TEST_F (PalvetLookAndFeelTest, TickedMenuItemHasNoTickMark)
{
    auto drawItem = [] (LookAndFeel& lookAndFeel, bool ticked)
    {
        // The image starts cleared, so pixels the look leaves alone are equal in both drawings and
        // only the ticked flag can make a difference.
        Image image (Image::ARGB, 200, 30, true);
        Graphics g (image);
        lookAndFeel.drawPopupMenuItem (g, { 0, 0, 200, 30 }, false, true, false, ticked, false, "Item", {}, nullptr, nullptr);
        return image;
    };
    auto differingPixels = [] (const Image& a, const Image& b)
    {
        int count = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
        return count;
    };

    EXPECT_EQ (differingPixels (drawItem (look, true), drawItem (look, false)), 0);
    // The inherited drawing marks a ticked item.
    LookAndFeel_V2 inherited;
    // Guards the check above: if the comparison could not see a tick at all, this would fail too.
    EXPECT_GT (differingPixels (drawItem (inherited, true), drawItem (inherited, false)), 0);
}
