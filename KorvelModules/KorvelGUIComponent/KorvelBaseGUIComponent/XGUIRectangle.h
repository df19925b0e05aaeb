#pragma once

#include "KorvelJuceHeader.h"

/*  An outline rectangle moved and resized by deltas from a start position: the rubber band of a
    rectangle selection and the outline of a view being moved in an editor. Transparent fill, red
    stroke 2.0 after construction. */
class XGUIRectangle : public DrawableRectangle
{
public:
    XGUIRectangle();
    ~XGUIRectangle() override = default;

    void XsetColourAndThickness (Colour colour, float thickness);
    void XsetRectangleSizePosition (int x, int y, int width, int height);

    void XstartMoveResize();
    // Current := start + delta; the shape follows only when apply is true.
    void XdragMoveResize (int dx, int dy, int dw, int dh, bool apply);
    void XendMoveResize();

    void XgetRectangleSizePosition (int& outX, int& outY, int& outWidth, int& outHeight) const noexcept
    {
        outX = x; outY = y; outWidth = width; outHeight = height;
    }

private:
    void xapplyShape();

    int x = 0, y = 0, width = 0, height = 0;
    int startX = 0, startY = 0, startWidth = 0, startHeight = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIRectangle)
};
