#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingRectangleComponent.h"
#include "KorvelUtility/XDxfDocWriter.h"

const String XDrawingRectangleComponent::C_rectLineThicknessTag (" LINE_THICKNESS=\"");
const String XDrawingRectangleComponent::C_rectFillTag (" FILL_AREA=\"");

void XDrawingRectangleComponent::XobjectInitialize()
{
    lineThickness = 1;
    fillArea = false;
    XDrawingComponent::XobjectInitialize();
    XsetComponentSize (60, 60);
    xaddAllowedContainerBits (C_schematicContainerMask);
}

void XDrawingRectangleComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XDrawingComponent::XobjectClone (target, flag);

    auto* rectangle = dynamic_cast<XDrawingRectangleComponent*> (target);
    if (rectangle == nullptr)
    {
        xlogInvalidCloneTarget ("XDrawingRectangleComponent");
        return;
    }

    rectangle->lineThickness = lineThickness;
    rectangle->fillArea = fillArea;
}

bool XDrawingRectangleComponent::XloadXMLAttribute (XmlElement* element)
{
    if (! XDrawingComponent::XloadXMLAttribute (element))
        return false;

    lineThickness = element->getIntAttribute ("LINE_THICKNESS", 1);
    fillArea = xisFlagSet (*element, "FILL_AREA");
    return true;
}

bool XDrawingRectangleComponent::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    return XDrawingComponent::XupdateXMLAttribute (stream, second, third)
        && xwriteAttribute (stream, C_rectLineThicknessTag, String (lineThickness))
        && xwriteFlagAttribute (stream, C_rectFillTag, fillArea);
}

bool XDrawingRectangleComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    return xloadShapePropertyAttributes (list, editing, movable, lineThickness, C_fillAreaProperty, fillArea);
}

bool XDrawingRectangleComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    return xupdateShapePropertyAttributes (id, value, lineThickness, C_fillAreaProperty, [this] (const var& fill) { fillArea = fill; });
}

bool XDrawingRectangleComponent::XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>*, unsigned int& handle,
                                                     unsigned int)
{
    if (origin == nullptr)
        return false;

    const Point<int> corner = xgetDXFCorner (*origin);
    const int width = XgetComponentWidth(), height = XgetComponentHeight();
    String objectColour, borderColour, textColour;
    XgetComponentColourName (objectColour, borderColour, textColour);

    // Square corners; the line thickness is not part of the drawing.
    if (fillArea && ! XDxfDocWriter::XwriteFillRectangle (stream, handle, corner, width, height, 0, xgetRGB (objectColour)))
        return false;

    return XDxfDocWriter::XwriteRectangle (stream, handle, corner, width, height, 0, xgetRGB (borderColour));
}

bool XDrawingRectangleComponent::XgenerateWebFiles (FileOutputStream* page, FileOutputStream* script,
                                                    HashMap<int, HashMap<int, int>*>& map, int& pageIndex, int& objectIndex)
{
    return xwriteWebEntry (page, script, map, pageIndex, objectIndex, fillArea ? "SolidRectangle" : "Rectangle",
                           "lineThickness:" + String (lineThickness) + "\n", xgetWebObjectDiv ("Rectangle"));
}
