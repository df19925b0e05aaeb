// Pixels of the display read straight from the X server: compiled with Xlib's own header and
// nothing of JUCE, whose headers hide Xlib's names. A screenshot through ImageMagick is a process
// start and a PNG file, a tenth of a second when the machine is idle and seconds when it is
// loaded; this takes some milliseconds for the whole display and about one for a pixel, which
// is what catching a screen that lasts some tens of milliseconds (the closing overlay) or acting
// before a page's time-out needs.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdint>
#include <vector>

namespace EndToEndX11
{
    namespace
    {
        bool readArea (Display* display, int x, int y, int width, int height, std::vector<std::uint32_t>& rgb)
        {
            XImage* image = XGetImage (display, DefaultRootWindow (display), x, y, (unsigned) width, (unsigned) height,
                                       AllPlanes, ZPixmap);
            if (image == nullptr)
                return false;

            rgb.resize ((size_t) width * (size_t) height);
            for (int row = 0; row < height; ++row)
                for (int column = 0; column < width; ++column)
                    rgb[(size_t) row * (size_t) width + (size_t) column]
                        = (std::uint32_t) (XGetPixel (image, column, row) & 0xffffff);
            XDestroyImage (image);
            return true;
        }
    }

    // The area of the root window as 0xRRGGBB values, row by row. With a width of 0 the whole
    // root window, whose size is returned in width and height. False when it cannot be read.
    bool readScreenArea (int x, int y, int& width, int& height, std::vector<std::uint32_t>& rgb)
    {
        Display* display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return false;

        if (width <= 0)
        {
            width = DisplayWidth (display, DefaultScreen (display));
            height = DisplayHeight (display, DefaultScreen (display));
        }
        const bool read = readArea (display, x, y, width, height, rgb);
        XCloseDisplay (display);
        return read;
    }
}
