/*
 * Paints a frame with an optional fill and decides which touches it takes; the style is read from
 * the model at construction and again at each model update, and painting and hit testing both work
 * from that copy.
 */
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingRectangleComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingRectangleComponent.h"

XGUIDrawingRectangleComponent::XGUIDrawingRectangleComponent (XComponent* model)
    : XGUIDrawingInactiveComponent (model)
{
    xreadShapeStyle<XDrawingRectangleComponent> (style);
}

void XGUIDrawingRectangleComponent::XobtainDataFromModel()
{
    XGUIDrawingInactiveComponent::XobtainDataFromModel();
    xreadShapeStyle<XDrawingRectangleComponent> (style);
}

void XGUIDrawingRectangleComponent::paint (Graphics& g)
{
    const auto clip = g.getClipBounds();
    const int t = style.lineThickness;

    if (style.fillArea)
    {
        g.setColour (bodyColour);
        g.fillRect (clip);
    }

    // A repaint inside the frame band (a control moving over the rectangle) leaves the frame be.
    if (clip.getX() >= t && clip.getRight() <= width - t && clip.getY() >= t && clip.getBottom() <= height - t)
        return;

    g.setColour (borderColour);
    g.drawRect (0, 0, width, height, t);
}

bool XGUIDrawingRectangleComponent::hitTest (int x, int y)
{
    const auto touch = xshapeTouch (style.fillArea);

    if (touch != XShapeTouch::geometry)
        return touch == XShapeTouch::every;

    // With a line thickness of 2 the band is 5, so x from 0 to 5 or from width - 5 upwards hits,
    // and y likewise.
    const int band = style.lineThickness + 3;
    return (x >= 0 && x <= band) || x >= width - band || (y >= 0 && y <= band) || y >= height - band;
}
