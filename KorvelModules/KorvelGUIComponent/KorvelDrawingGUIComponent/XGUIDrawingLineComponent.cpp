#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingLineComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingLineComponent.h"

XGUIDrawingLineComponent::XGUIDrawingLineComponent (XComponent* model)
    : XGUIDrawingInactiveComponent (model)
{
    xreadShape();
}

void XGUIDrawingLineComponent::xreadShape()
{
    if (auto* line = dynamic_cast<XDrawingLineComponent*> (XgetDataModel()))
    {
        lineThickness = xboundThickness (line->XgetLineThickness());
        lineType = (int) line->XgetLineType();
    }
}

void XGUIDrawingLineComponent::XobtainDataFromModel()
{
    XGUIDrawingInactiveComponent::XobtainDataFromModel();
    xreadShape();
}

void XGUIDrawingLineComponent::paint (Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const float t = (float) lineThickness;
    const float headWidth = (float) jmax (2 * lineThickness, 10);
    const float headLength = (float) jmax (4 * lineThickness, 20);
    const float hx = (float) (w / 2), hy = (float) (h / 2);
    const float cx = (float) w / 2.0f, cy = (float) h / 2.0f;
    const float fw = (float) w, fh = (float) h;

    g.setColour (borderColour);

    const auto line = [&] (float x1, float y1, float x2, float y2) { g.drawLine (x1, y1, x2, y2, t); };
    // The head sits at the second point.
    const auto arrow = [&] (float x1, float y1, float x2, float y2) { g.drawArrow ({ x1, y1, x2, y2 }, t, headWidth, headLength); };

    switch (lineType)
    {
        case 1:  line (0, hy, fw, hy); break;
        case 2:  arrow (0, hy, fw, hy); break;
        case 3:  arrow (fw, hy, 0, hy); break;
        case 4:  arrow (cx, hy, fw, hy); arrow (cx, hy, 0, hy); break;
        case 5:  line (hx, 0, hx, fh); break;
        case 6:  arrow (hx, fh, hx, 0); break;
        case 7:  arrow (hx, 0, hx, fh); break;
        case 8:  arrow (hx, cy, hx, 0); arrow (hx, cy, hx, fh); break;
        case 9:  line (0, fh, fw, 0); break;
        case 10: arrow (0, fh, fw, 0); break;
        case 11: arrow (fw, 0, 0, fh); break;
        case 12: arrow (cx, cy, fw, 0); arrow (cx, cy, 0, fh); break;
        case 13: line (0, 0, fw, fh); break;
        case 14: arrow (0, 0, fw, fh); break;
        case 15: arrow (fw, fh, 0, 0); break;
        case 16: arrow (cx, cy, fw, fh); arrow (cx, cy, 0, 0); break;
        default: break;
    }
}

bool XGUIDrawingLineComponent::hitTest (int x, int y)
{
    const auto touch = xshapeTouch (false);

    if (touch != XShapeTouch::geometry)
        return touch == XShapeTouch::every;

    const int w = getWidth();
    const int h = getHeight();
    const int band = lineThickness + 3;

    if (lineType >= 1 && lineType <= 4)
        return h / 2 - band < y && y < h / 2 + band;

    if (lineType >= 5 && lineType <= 8)
        return w / 2 - band < x && x < w / 2 + band;

    // The diagonals need the slope; a view without width has none to offer.
    if (w <= 0 && lineType >= 9 && lineType <= 16)
        return false;

    if (lineType >= 9 && lineType <= 12)
        return std::abs (y - (h - x * h / w)) < band;

    if (lineType >= 13 && lineType <= 16)
        return std::abs (y - x * h / w) < band;

    return true;
}
