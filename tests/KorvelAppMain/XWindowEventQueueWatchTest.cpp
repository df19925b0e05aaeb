#include "KorvelJuceHeader.h"
#include "KorvelAppMain/XWindowEventQueueWatch.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <functional>
#include <memory>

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
        // A tooltip window (the root component has one) reads it every 123 ms.
        { "the pointer position", [] (Component&) { Desktop::getMousePosition(); } },
        // Meters, buttons and controls ask before they repaint from their timers.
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

        std::unique_ptr<XWindowEventQueueWatch> watch = std::make_unique<XWindowEventQueueWatch>();
        CountingWindow window;
    };

    // A touch's release that waits in Xlib's queue while the socket is quiet would be lost to
    // JUCE's event loop until the next input: each touch here is the last input for a while,
    // and each is read into the queue by one of the readers before the loop runs.
    TEST_F (XWindowEventQueueWatchTest, TouchesReadIntoTheQueueByAnotherCallAreHandled)
    {
        const auto centre = window.getScreenBounds().getCentre();
        int touches = 0;
        for (const auto& reader : C_readers)
        {
            for (int round = 0; round < 3; ++round)
            {
                ASSERT_TRUE (GuiTestSupportX11::clickAt (centre.x, centre.y));
                ++touches;
                reader.read (window);
                ASSERT_TRUE (pumpUntil ([&] { return window.presses == touches && window.releases == touches; }))
                    << "after " << reader.what << ", round " << round << ": " << window.presses << " presses and "
                    << window.releases << " releases of " << touches << " touches";
            }
        }
    }

    // The close request that a window manager's close button sends, read into the queue the
    // same way, still closes.
    TEST_F (XWindowEventQueueWatchTest, CloseRequestsReadIntoTheQueueByAnotherCallAreHandled)
    {
        const auto id = (std::uint64_t) (pointer_sized_uint) window.getPeer()->getNativeHandle();
        int requests = 0;
        for (const auto& reader : C_readers)
        {
            ASSERT_TRUE (GuiTestSupportX11::sendCloseRequest (id));
            ++requests;
            reader.read (window);
            ASSERT_TRUE (pumpUntil ([&] { return window.closeRequests == requests; }))
                << "after " << reader.what << ": " << window.closeRequests << " of " << requests << " close requests";
        }
    }

    // Called straight away, the check hands what waits to the windows before it returns.
    TEST_F (XWindowEventQueueWatchTest, ACheckHandsWhatWaitsToTheWindowsAtOnce)
    {
        const auto centre = window.getScreenBounds().getCentre();
        ASSERT_TRUE (GuiTestSupportX11::clickAt (centre.x, centre.y));
        Desktop::getMousePosition();
        EXPECT_TRUE (watch->XdispatchQueuedEvents());
        EXPECT_EQ (window.presses, 1);
        EXPECT_EQ (window.releases, 1);
    }
}
