#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingEllipseComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingEllipseComponent.h"
#include <cmath>

XGUIDrawingEllipseComponent::XGUIDrawingEllipseComponent (XComponent* model)
    : XGUIDrawingInactiveComponent (model)
{
    xreadShapeStyle<XDrawingEllipseComponent> (style);
}

void XGUIDrawingEllipseComponent::XobtainDataFromModel()
{
    XGUIDrawingInactiveComponent::XobtainDataFromModel();
    xreadShapeStyle<XDrawingEllipseComponent> (style);
}

void XGUIDrawingEllipseComponent::paint (Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    // A thin outline still starts one pixel in, so that it is not cut at the view's edge.
    const int half = jmax (1, style.lineThickness / 2);

    if (style.fillArea)
    {
        g.setColour (bodyColour);
        g.fillEllipse (0.0f, 0.0f, (float) w, (float) h);
    }

    g.setColour (borderColour);
    g.drawEllipse ((float) half, (float) half, (float) (w - style.lineThickness), (float) (h - style.lineThickness), (float) style.lineThickness);
}

bool XGUIDrawingEllipseComponent::hitTest (int x, int y)
{
    const auto touch = xshapeTouch (style.fillArea);

    if (touch != XShapeTouch::geometry)
        return touch == XShapeTouch::every;

    const int w = getWidth();
    const int h = getHeight();

    if (w <= 0 || h <= 0)
        return false;

    // The ellipse is squeezed into a circle along its longer side; the outline ring, widened
    // inwards, is what takes the touch.
    const int band = style.lineThickness + 3;
    int r, dx, dy;

    if (w > h)
    {
        r = h / 2;
        dx = x * h / w - r;
        dy = y - r;
    }
    else
    {
        r = w / 2;
        dx = x - r;
        dy = y * w / h - r;
    }

    const double distance = std::sqrt ((double) dx * dx + (double) dy * dy);
    return (double) r > distance && distance > (double) (r - band);
}
