#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingLineComponent.h"
#include "KorvelUtility/XDxfDocWriter.h"

const String XDrawingLineComponent::C_lineThicknessTag (" LINE_THICKNESS=\"");
const String XDrawingLineComponent::C_lineTypeTag (" LINE_TYPE=\"");

void XDrawingLineComponent::XobjectInitialize()
{
    lineType = KorvelDrawingLineHorizontal;
    lineThickness = 1;
    XDrawingComponent::XobjectInitialize();
    XsetComponentSize (60, 20);
    xaddAllowedContainerBits (C_schematicContainerMask);
}

void XDrawingLineComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XDrawingComponent::XobjectClone (target, flag);

    auto* line = dynamic_cast<XDrawingLineComponent*> (target);
    if (line == nullptr)
    {
        xlogInvalidCloneTarget ("XDrawingLineComponent");
        return;
    }

    line->lineType = lineType;
    line->lineThickness = lineThickness;
}

bool XDrawingLineComponent::XloadXMLAttribute (XmlElement* element)
{
    if (! XDrawingComponent::XloadXMLAttribute (element))
        return false;

    lineThickness = element->getIntAttribute ("LINE_THICKNESS", 1);
    lineType = static_cast<KorvelDrawingLineType> (element->getIntAttribute ("LINE_TYPE", KorvelDrawingLineHorizontal));
    return true;
}

bool XDrawingLineComponent::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    return XDrawingComponent::XupdateXMLAttribute (stream, second, third)
        && xwriteAttribute (stream, C_lineThicknessTag, String (lineThickness))
        && xwriteAttribute (stream, C_lineTypeTag, String (static_cast<int> (lineType)));
}

bool XDrawingLineComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    return xloadShapePropertyAttributes (list, editing, movable, lineThickness, C_lineTypeProperty, static_cast<int> (lineType));
}

bool XDrawingLineComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    return xupdateShapePropertyAttributes (id, value, lineThickness, C_lineTypeProperty,
                                           [this] (const var& type) { lineType = static_cast<KorvelDrawingLineType> (static_cast<int> (type)); });
}

bool XDrawingLineComponent::XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>*, unsigned int& handle,
                                                unsigned int)
{
    if (origin == nullptr)
        return false;

    const auto box = xgetDrawingBox (*origin);
    const Point<int> corner = box.corner;
    const int width = box.width, height = box.height;
    const int type = static_cast<int> (lineType);
    const unsigned int colour = box.borderRGB;

    // Drawing y grows upward: the box runs from the corner down to corner.y - height.
    Point<int> from, to;
    if (type >= 1 && type <= 4)
    {
        from = { corner.x, corner.y - height / 2 };
        to = { from.x + width, from.y };
    }
    else if (type >= 5 && type <= 8)
    {
        from = { corner.x + width / 2, corner.y };
        to = { from.x, from.y - height };
    }
    else if (type >= 9 && type <= 12)
    {
        from = { corner.x, corner.y - height };
        to = { corner.x + width, corner.y };
    }
    else if (type >= 13 && type <= 16)
    {
        from = corner;
        to = { corner.x + width, corner.y - height };
    }

    // Only horizontal lines carry their arrowheads into a drawing, centred on the line.
    const int arrowHeight = lineThickness + C_arrowExtraHeight;
    const int arrowTop = from.y + arrowHeight / 2;

    if ((lineType == KorvelDrawingLineHorizontalLeftArrow || lineType == KorvelDrawingLineHorizontalArrows)
        && ! XDxfDocWriter::XwriteFillTriangle (stream, handle, { from.x, arrowTop }, C_arrowLength, arrowHeight, true, colour))
        return false;

    if ((lineType == KorvelDrawingLineHorizontalRightArrow || lineType == KorvelDrawingLineHorizontalArrows)
        && ! XDxfDocWriter::XwriteFillTriangle (stream, handle, { to.x - C_arrowLength, arrowTop }, C_arrowLength, arrowHeight,
                                                false, colour))
        return false;

    return XDxfDocWriter::XwriteLine (stream, handle, from, to, colour);
}

bool XDrawingLineComponent::XgenerateWebFiles (FileOutputStream* page, FileOutputStream* script,
                                               XWebControlMap& map, int& pageIndex, int& objectIndex)
{
    // A web page shows every line as a plain line: the line type is not exported.
    return xwriteWebEntry (page, script, map, pageIndex, objectIndex, "Line", "lineThickness:" + String (lineThickness) + "\n",
                           xgetWebObjectDiv ("Line"));
}
