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
}
