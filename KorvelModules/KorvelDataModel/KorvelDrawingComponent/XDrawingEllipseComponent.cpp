#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingEllipseComponent.h"
#include "KorvelUtility/XDxfDocWriter.h"

const String XDrawingEllipseComponent::C_elliLineThicknessTag (" LINE_THICKNESS=\"");
const String XDrawingEllipseComponent::C_elliFillTag (" FILL_AREA=\"");

void XDrawingEllipseComponent::XobjectInitialize()
{
    lineThickness = 1;
    fillArea = false;
    XDrawingComponent::XobjectInitialize();
    XsetComponentSize (60, 40);
    xaddAllowedContainerBits (C_schematicContainerMask);
}

void XDrawingEllipseComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XDrawingComponent::XobjectClone (target, flag);

    auto* ellipse = dynamic_cast<XDrawingEllipseComponent*> (target);
    if (ellipse == nullptr)
    {
        xlogInvalidCloneTarget ("XDrawingEllipseComponent");
        return;
    }

    ellipse->lineThickness = lineThickness;
    ellipse->fillArea = fillArea;
}

bool XDrawingEllipseComponent::XloadXMLAttribute (XmlElement* element)
{
    if (! XDrawingComponent::XloadXMLAttribute (element))
        return false;

    lineThickness = element->getIntAttribute ("LINE_THICKNESS", 1);
    fillArea = xisFlagSet (*element, "FILL_AREA");
    return true;
}

bool XDrawingEllipseComponent::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    return XDrawingComponent::XupdateXMLAttribute (stream, second, third)
        && xwriteAttribute (stream, C_elliLineThicknessTag, String (lineThickness))
        && xwriteFlagAttribute (stream, C_elliFillTag, fillArea);
}

bool XDrawingEllipseComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    return xloadShapePropertyAttributes (list, editing, movable, lineThickness, C_fillAreaProperty, fillArea);
}

bool XDrawingEllipseComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    return xupdateShapePropertyAttributes (id, value, lineThickness, C_fillAreaProperty, [this] (const var& fill) { fillArea = fill; });
}

bool XDrawingEllipseComponent::XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>*, unsigned int& handle,
                                                   unsigned int)
{
    if (origin == nullptr)
        return false;

    const Point<int> corner = xgetDXFCorner (*origin);
    const int width = XgetComponentWidth(), height = XgetComponentHeight();
    String objectColour, borderColour, textColour;
    XgetComponentColourName (objectColour, borderColour, textColour);

    // The outline's handle is reserved first, so that the fill can name the outline it fills.
    const unsigned int outlineHandle = handle++;

    if (fillArea && ! XDxfDocWriter::XwriteFillEllipse (stream, handle, outlineHandle, corner, width, height, xgetRGB (objectColour)))
        return false;

    unsigned int ownHandle = outlineHandle;
    return XDxfDocWriter::XwriteEllipse (stream, ownHandle, corner, width, height, lineThickness, xgetRGB (borderColour));
}

bool XDrawingEllipseComponent::XgenerateWebFiles (FileOutputStream* page, FileOutputStream* script,
                                                  HashMap<int, HashMap<int, int>*>& map, int& pageIndex, int& objectIndex)
{
    String ownLines;
    ownLines << "lineThickness:" << lineThickness << ", halfWidth:" << XgetComponentWidth() / 2
             << ", halfHeight:" << XgetComponentHeight() / 2 << "\n";

    return xwriteWebEntry (page, script, map, pageIndex, objectIndex, fillArea ? "SolidEllipse" : "Ellipse", ownLines,
                           xgetWebObjectDiv ("Ellipse"));
}
