// Real X events that no input tool sends: compiled with Xlib's own header and nothing of JUCE,
// whose headers hide Xlib's names.
#include <X11/Xlib.h>
#include <cstdint>

namespace GuiTestSupportX11
{
    // Sends the window the close request that a window manager sends when its title-bar close
    // button is pressed (a WM_PROTOCOLS client message with WM_DELETE_WINDOW).
    bool sendCloseRequest (std::uint64_t window)
    {
        Display* display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return false;

        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = (Window) window;
        event.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = (long) XInternAtom (display, "WM_DELETE_WINDOW", False);
        event.xclient.data.l[1] = CurrentTime;

        const Status sent = XSendEvent (display, (Window) window, False, NoEventMask, &event);
        XSync (display, False);
        XCloseDisplay (display);
        return sent != 0;
    }

    namespace
    {
        int ignoreError (Display*, XErrorEvent*)    { return 0; }
    }

    // JUCE reads its X events only when its connection's socket turns readable. An event that
    // one of its own requests has already read off the socket (a round trip while painting, say)
    // waits in Xlib's queue until some later event arrives: a test whose last real input was a
    // button release can then wait for it forever. A client message of a name JUCE does not know,
    // sent to one of its windows, makes the socket readable and so lets the queue be handled; the
    // window ignores the message itself. The window may be gone by the time the server reads
    // the request: that error is taken here and ignored (Xlib's own handler would end the
    // process), the handler before it put back at once.
    bool wakeEventLoop (std::uint64_t window)
    {
        static Display* display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return false;
        static const Atom wake = XInternAtom (display, "PALVET_TEST_WAKE", False);

        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = (Window) window;
        event.xclient.message_type = wake;
        event.xclient.format = 32;

        const auto previous = XSetErrorHandler (ignoreError);
        const Status sent = XSendEvent (display, (Window) window, False, NoEventMask, &event);
        XSync (display, False);
        XSetErrorHandler (previous);
        return sent != 0;
    }
}
