#pragma once

#include "KorvelJuceGraphicsHeader.h"

/*  The outline and fill of an ellipse or a rectangle: the line thickness and whether the shape is
    filled. Both shapes keep one, so they read, write and copy it alike; only the tags under which
    each writes it are its own. Any thickness is kept; only "TRUE" fills. */
struct XDrawingShapeStyle
{
    int lineThickness = 1;
    bool fillArea = false;

    // Thickness 1, not filled.
    void XinitializeStyle() noexcept    { *this = XDrawingShapeStyle(); }

    // LINE_THICKNESS (1 when absent) and FILL_AREA.
    void XloadXMLAttribute (const XmlElement& element);
    // The thickness always, the fill only when set.
    bool XupdateXMLAttribute (FileOutputStream* stream, const String& thicknessTag, const String& fillTag) const;
};
