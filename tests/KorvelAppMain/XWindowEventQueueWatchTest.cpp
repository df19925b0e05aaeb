#include "KorvelJuceHeader.h"
#include "KorvelAppMain/XWindowEventQueueWatch.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <functional>
#include <iterator>

namespace GuiTestSupportX11
{
    bool clickAt (int x, int y);
    bool sendCloseRequest (std::uint64_t window);
}

namespace
{
    using GuiTestSupport::pumpUntil;

    // A top-level window that counts the touches and close requests it gets, and repaints on
    // each touch as a page of the controller does.
    class CountingWindow : public Component
    {
    public:
        void mouseDown (const MouseEvent&) override    { ++presses; repaint(); }
        void mouseUp (const MouseEvent&) override      { ++releases; repaint(); }
        void userTriedToCloseWindow() override         { ++closeRequests; }
        void paint (Graphics& g) override              { g.fillAll (presses % 2 == 0 ? Colours::navy : Colours::darkgreen); }

        int presses = 0;
        int releases = 0;
        int closeRequests = 0;
    };

    // What the message thread does outside JUCE's X event handler, in the controller's timers,
    // that waits for a reply of the X server and so reads every event that has arrived into
    // Xlib's queue on the way.
    struct Reader
    {
        const char* what;
        std::function<void (Component&)> read;
    };

    const Reader C_readers[] = {
        // The root component's tooltip window reads it every 123 ms, the desktop's watch of the
        // pointer for its mouse listeners every 100 ms.
        { "the pointer position", [] (Component&) { Desktop::getMousePosition(); } },
        // JUCE's check of the top-level windows' focus asks it on a timer, and the controller's
        // meters, buttons and controls before they repaint.
        { "whether the window shows", [] (Component& window) { window.isShowing(); } },
    };

    class XWindowEventQueueWatchTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            PALVET_REQUIRE_DISPLAY();
            window.setBounds (100, 100, 800, 480);
            window.addToDesktop (0);
            window.setVisible (true);
            ASSERT_TRUE (pumpUntil ([this] { return window.getPeer() != nullptr && window.isShowing(); }));
            // The window is mapped once its first paint has gone out; what the server sends
            // about it before the test starts is handled by then.
            GuiTestSupport::pumpMessages (200);
        }

        XWindowEventQueueWatch watch;
        CountingWindow window;
    };

    // Each case with a window of its own: the events that one reader strands would otherwise
    // come in with the next case's.
    class XWindowEventQueueWatchReaderTest : public XWindowEventQueueWatchTest,
                                             public ::testing::WithParamInterface<int>
    {
    protected:
        const Reader& reader() const   { return C_readers[GetParam()]; }
    };

    // A touch's release that waits in Xlib's queue while the socket is quiet would be lost to
    // JUCE's event loop until the next input: each touch here is the last input for a while,
    // and each is read into the queue by the reader before the loop runs.
    TEST_P (XWindowEventQueueWatchReaderTest, TouchesReadIntoTheQueueByAnotherCallAreHandled)
    {
        const auto centre = window.getScreenBounds().getCentre();
        for (int touches = 1; touches <= 3; ++touches)
        {
            ASSERT_TRUE (GuiTestSupportX11::clickAt (centre.x, centre.y));
            reader().read (window);
            ASSERT_TRUE (pumpUntil ([&] { return window.presses == touches && window.releases == touches; }))
                << "after " << reader().what << ": " << window.presses << " presses and " << window.releases
                << " releases of " << touches << " touches";
        }
    }

    // The close request that a window manager's close button sends, read into the queue the
    // same way, still closes.
    TEST_P (XWindowEventQueueWatchReaderTest, ACloseRequestReadIntoTheQueueByAnotherCallIsHandled)
    {
        ASSERT_TRUE (GuiTestSupportX11::sendCloseRequest ((std::uint64_t) (pointer_sized_uint) window.getPeer()->getNativeHandle()));
        reader().read (window);
        ASSERT_TRUE (pumpUntil ([&] { return window.closeRequests == 1; })) << "after " << reader().what;
    }

    INSTANTIATE_TEST_SUITE_P (Readers, XWindowEventQueueWatchReaderTest, ::testing::Range (0, (int) std::size (C_readers)));

    // Called straight away, the check hands what waits to the windows before it returns.
    TEST_F (XWindowEventQueueWatchTest, ACheckHandsWhatWaitsToTheWindowsAtOnce)
    {
        const auto centre = window.getScreenBounds().getCentre();
        ASSERT_TRUE (GuiTestSupportX11::clickAt (centre.x, centre.y));
        Desktop::getMousePosition();
        EXPECT_TRUE (watch.XdispatchQueuedEvents());
        EXPECT_EQ (window.presses, 1);
        EXPECT_EQ (window.releases, 1);
    }
}
