// One pixel of the display read straight from the X server: compiled with Xlib's own header and
// nothing of JUCE, whose headers hide Xlib's names. A screenshot through ImageMagick takes a
// tenth of a second or more; this takes about a millisecond, which is what catching a screen
// that lasts some tens of milliseconds (the closing overlay) needs.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdint>

namespace EndToEndX11
{
    bool readScreenPixel (int x, int y, std::uint32_t& rgb)
    {
        Display* display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return false;

        XImage* image = XGetImage (display, DefaultRootWindow (display), x, y, 1, 1, AllPlanes, ZPixmap);
        bool read = false;
        if (image != nullptr)
        {
            rgb = (std::uint32_t) (XGetPixel (image, 0, 0) & 0xffffff);
            XDestroyImage (image);
            read = true;
        }
        XCloseDisplay (display);
        return read;
    }
}
