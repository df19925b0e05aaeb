// Real pointer input through the X server's test extension, from a connection of its own:
// compiled with Xlib's own headers and nothing of JUCE, whose headers hide Xlib's names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace GuiTestSupportX11
{
    // Moves the pointer to the screen position and presses and releases the left button there.
    // When it returns true the server has handled all three, so their events already lie in the
    // queue of the connection that owns the window under the pointer, ahead of any reply that
    // connection asks for afterwards.
    bool clickAt (int x, int y)
    {
        Display* display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return false;

        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        bool sent = XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor) != False;
        sent = sent && XTestFakeMotionEvent (display, -1, x, y, CurrentTime) != 0;
        sent = sent && XTestFakeButtonEvent (display, 1, True, CurrentTime) != 0;
        sent = sent && XTestFakeButtonEvent (display, 1, False, CurrentTime) != 0;
        XSync (display, False);
        XCloseDisplay (display);
        return sent;
    }
}
