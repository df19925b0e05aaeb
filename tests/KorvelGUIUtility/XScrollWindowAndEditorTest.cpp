/*
 * Checks a scroll window, a text editor that selects its text on focus, and the payload object
 * carried by a drag description. The scroll and editor tests place their widget in a red window
 * where pixels, the mouse wheel or keyboard focus matter, and work on the bare widget otherwise.
 * Selection after a click comes with a delay, so those tests pump the message loop before they
 * look. The payload tests need no window and look at type matching and reference counts.
 */
#include "KorvelJuceHeader.h"
#include "KorvelUtility/KorvelGUIUtility/XDragAndDropData.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/KorvelGUIUtility/XTextEditor.h"
#include "support/GuiTestSupport.h"
#include "XWidgetTestSupport.h"
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{
    // Opaque red in ARGB order. Where a snapshot shows it, the widget on top has painted nothing.
    constexpr uint32 C_parentRed = 0xffff0000;

    // A red window that the widgets under test sit in, shown on the display.
    class XWidgetWindow : public XWidgetTest::XTestWindow
    {
    public:
        XWidgetWindow() : XTestWindow ({ 40, 40, 300, 200 }, Colour (C_parentRed)) {}
    };

    class XRecordingWindowListener : public XScrollWindowListener
    {
    public:
        void XscrollWindowResizedHandler (Viewport* window) override    { resized.push_back (window); }
        void XscrollWindowVisibleAreaChangedHandler (Viewport*, int x, int y) override
        {
            // Keeps the reported position and leaves out which window sent it.
            moves.push_back ({ x, y });
        }

        std::vector<Viewport*> resized;
        std::vector<Point<int>> moves;
    };

    class XScrollWindowTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Larger than the 200 x 150 view both ways, so there is something to scroll in either
            // direction.
            content.setSize (600, 800);
            // The false keeps ownership with the fixture; the viewport must not delete a component
            // that is a member here.
            scroll.setViewedComponent (&content, false);
            scroll.setBounds (10, 10, 200, 150);
        }

        Component content;
        XScrollWindow scroll;
    };
}

TEST_F (XScrollWindowTest, PaintsItsBackgroundOnlyOnceItIsSet)
{
    PALVET_REQUIRE_DISPLAY();
    XWidgetWindow window;
    window.addAndMakeVisible (scroll);

    EXPECT_EQ (scroll.getScrollBarThickness(), XScrollWindow::C_defaultScrollBarThickness);
    // The point (50, 50) lies inside the scroll window, which spans 10 to 210 across and 10 to 160
    // down. Red here means that no background is painted before a colour is set.
    EXPECT_EQ (GuiTestSupport::pixelAt (GuiTestSupport::snapshot (window), 50, 50), C_parentRed);

    Colour green (0xff00ff00);
    scroll.XsetBackgroundColour (green);
    EXPECT_EQ (GuiTestSupport::pixelAt (GuiTestSupport::snapshot (window), 50, 50), 0xff00ff00u);
    // This point is outside the scroll window, so the new colour must not reach it.
    EXPECT_EQ (GuiTestSupport::pixelAt (GuiTestSupport::snapshot (window), 250, 180), C_parentRed);
}

TEST_F (XScrollWindowTest, ListenersLearnOfResizesAndOfTheNewVisibleArea)
{
    XRecordingWindowListener listener;
    scroll.XaddWindowListener (&listener);
    // Registered twice on purpose: the single resize below must still be heard once.
    scroll.XaddWindowListener (&listener);

    scroll.setSize (220, 160);
    ASSERT_EQ (listener.resized.size(), 1u);
    EXPECT_EQ (listener.resized[0], &scroll);

    // A resize can report a visible area too, so those entries are dropped before the scroll is
    // checked.
    listener.moves.clear();
    scroll.setViewPosition (30, 70);
    ASSERT_FALSE (listener.moves.empty());
    // Looks at the last report alone, since the number of reports for one move is left open.
    EXPECT_EQ (listener.moves.back(), Point<int> (30, 70));

    // The listener is local while the scroll window belongs to the fixture and outlives it, so it
    // has to be removed. The move to (0, 0) then goes unheard.
    scroll.XremoveWindowListener (&listener);
    scroll.setViewPosition (0, 0);
    EXPECT_EQ (listener.moves.back(), Point<int> (30, 70));
}

TEST_F (XScrollWindowTest, WithoutBarsTheContentStillScrollsWithTheWheel)
{
    PALVET_REQUIRE_DISPLAY();
    XWidgetWindow window;
    window.addAndMakeVisible (scroll);
    // Switching off the vertical bar hides the horizontal one as well.
    scroll.XshowVerticalScrollBarInAllPlatform (false);
    GuiTestSupport::pumpMessages();
    EXPECT_FALSE (scroll.getVerticalScrollBar().isVisible());
    EXPECT_FALSE (scroll.getHorizontalScrollBar().isVisible());

    MouseWheelDetails wheel {};
    wheel.deltaY = -1.0f;
    // Sent through the window's peer, so JUCE finds the component under (60, 60) as it would for a
    // real wheel. A negative deltaY scrolls down.
    window.getPeer()->handleMouseWheel (MouseInputSource::InputSourceType::mouse, { 60.0f, 60.0f },
                                        Time::currentTimeMillis(), wheel);
    EXPECT_GT (scroll.getViewPositionY(), 0);

    scroll.XsetScrollBar (true, true);
    EXPECT_TRUE (scroll.isVerticalScrollBarShown());
    EXPECT_TRUE (scroll.isHorizontalScrollBarShown());
    // Vertical comes first, horizontal second.
    scroll.XsetScrollBar (true, false);
    EXPECT_FALSE (scroll.isHorizontalScrollBarShown());
}

//==============================================================================
namespace
{
    class XTextEditorTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            PALVET_REQUIRE_DISPLAY();
            window = std::make_unique<XWidgetWindow>();
            other.setBounds (10, 100, 200, 24);
            editor.setBounds (10, 10, 200, 24);
            // Six characters, the selection length that the click test waits for.
            editor.setText ("1234.5");
            window->addAndMakeVisible (other);
            window->addAndMakeVisible (editor);
            GuiTestSupport::pumpMessages();
        }

        // The window goes first, while the two editors it shows still exist.
        void TearDown() override    { window.reset(); }

        TextEditor other;
        XTextEditor editor;
        std::unique_ptr<XWidgetWindow> window;
    };
}

TEST_F (XTextEditorTest, AClickSelectsTheWholeTextShortlyAfter)
{
    GuiTestSupport::click (editor, { 5, 12 });
    EXPECT_TRUE (editor.hasKeyboardFocus (false));
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return editor.getHighlightedRegion().getLength() == 6; }));
    EXPECT_EQ (editor.getHighlightedRegion().getStart(), 0);
}

TEST_F (XTextEditorTest, WithHighlightOffTheCaretStaysWhereClicked)
{
    editor.XsetHighLightWhenFocus (false);
    GuiTestSupport::click (editor, { 5, 12 });
    // A missing selection has to be waited out; checked at once, a delayed one would go unnoticed.
    GuiTestSupport::pumpMessages (200);
    EXPECT_TRUE (editor.hasKeyboardFocus (false));
    EXPECT_TRUE (editor.getHighlightedRegion().isEmpty());
}

TEST_F (XTextEditorTest, LeavingTheEditorLeavesNoSelection)
{
    GuiTestSupport::click (editor, { 5, 12 });
    // The selection must be seen first, otherwise the empty region at the end would prove nothing
    // about leaving.
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return ! editor.getHighlightedRegion().isEmpty(); }));
    GuiTestSupport::click (other);
    GuiTestSupport::pumpMessages (100);
    EXPECT_FALSE (editor.hasKeyboardFocus (false));
    EXPECT_TRUE (editor.getHighlightedRegion().isEmpty());
}

TEST (XTextEditor, HighlightingAnEmptyEditorSelectsNothing)
{
    XTextEditor editor;
    editor.XhighlightInputValue();
    EXPECT_TRUE (editor.getHighlightedRegion().isEmpty());
    editor.setText ("abc");
    // Called directly, the selection is there at once, with no focus, window or message loop. The
    // range (0, 3) excludes its end.
    editor.XhighlightInputValue();
    EXPECT_EQ (editor.getHighlightedRegion(), Range<int> (0, 3));
}

//==============================================================================
TEST (XDragAndDropData, ADescriptionGivesItsPayloadOnlyForTheAskedType)
{
    // Stands for any dragged object; only its address is compared.
    int dragged = 0;
    XDragAndDropData::Ptr payload (new XDragAndDropData (10));
    EXPECT_EQ (payload->XgetDataObjectPtr(), nullptr);
    payload->XsetDataObjectPtr (&dragged);
    const var description (payload.get());

    // Without a type the payload is returned whatever its type is; with one, 10 matches and 7
    // gives null.
    EXPECT_EQ (XDragAndDropData::XgetFromDescription (description), payload.get());
    ASSERT_NE (XDragAndDropData::XgetFromDescription (description, 10), nullptr);
    EXPECT_EQ (XDragAndDropData::XgetFromDescription (description, 10)->XgetDataObjectPtr(), &dragged);
    EXPECT_EQ (XDragAndDropData::XgetFromDescription (description, 7), nullptr);

    // Descriptions without a payload: text, a number, another object.
    DynamicObject::Ptr other (new DynamicObject());
    // The text "10" and the number 10 resemble the asked type, yet neither holds a payload object.
    for (const var& foreign : { var ("10"), var (10), var (other.get()), var() })
        EXPECT_EQ (XDragAndDropData::XgetFromDescription (foreign, 10), nullptr);
}

TEST (XDragAndDropData, LivesAsLongAsADescriptionRefersToIt)
{
    var description;
    {
        XDragAndDropData::Ptr payload (new XDragAndDropData (7));
        description = var (payload.get());
        // One reference is held by the Ptr and one by the var.
        EXPECT_EQ (payload->getReferenceCount(), 2);
    }
    ASSERT_NE (XDragAndDropData::XgetFromDescription (description, 7), nullptr);
    // The Ptr is gone, so the var holds the last reference. The lookup adds none, so its result
    // does not keep the payload alive by itself.
    EXPECT_EQ (XDragAndDropData::XgetFromDescription (description)->getReferenceCount(), 1);
}
