/*
 * Keeps a rectangle in whole pixels beside the drawable's own shape and copies it there through
 * one helper. A drag needs XstartMoveResize first, because each delta is added to the saved start
 * values.
 */
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIRectangle.h"

XGUIRectangle::XGUIRectangle()
{
    setFill (Colours::transparentBlack);
    setStrokeFill (Colour (0xffff0000));
    setStrokeThickness (2.0f);
}

void XGUIRectangle::XsetColourAndThickness (Colour colour, float thickness)
{
    setStrokeFill (colour);
    setStrokeThickness (thickness);
}

void XGUIRectangle::xapplyShape()
{
    setRectangle (Parallelogram<float> (Rectangle<float> ((float) x, (float) y, (float) width, (float) height)));
}

void XGUIRectangle::XsetRectangleSizePosition (int newX, int newY, int newWidth, int newHeight)
{
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
    xapplyShape();
}

void XGUIRectangle::XstartMoveResize()
{
    startX = x;
    startY = y;
    startWidth = width;
    startHeight = height;
}

void XGUIRectangle::XdragMoveResize (int dx, int dy, int dw, int dh, bool apply)
{
    // Deltas count from the start, not from the previous call: start 20 with deltas 5, then 8,
    // gives 28.
    x = startX + dx;
    y = startY + dy;
    width = startWidth + dw;
    height = startHeight + dh;

    if (apply)
        xapplyShape();
}

void XGUIRectangle::XendMoveResize()
{
    startX = startY = startWidth = startHeight = 0;
}
