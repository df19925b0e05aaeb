/*
 * Keeps the line thickness and fill flag of an ellipse in one style object and carries them
 * through cloning, XML, property rows, DXF and web export. Each override joins the base class's
 * work with that of the style. The two property rows go through the shape helpers of the base,
 * which also mark the element modified after an edit.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingEllipseComponent.h"
#include "KorvelUtility/XDxfDocWriter.h"

const String XDrawingEllipseComponent::C_elliLineThicknessTag (" LINE_THICKNESS=\"");
const String XDrawingEllipseComponent::C_elliFillTag (" FILL_AREA=\"");

void XDrawingEllipseComponent::XobjectInitialize()
{
    style.XinitializeStyle();
    XDrawingComponent::XobjectInitialize();
    // Set after the base initialisation, so that this default size is the one that holds.
    XsetComponentSize (60, 40);
    xaddAllowedContainerBits (C_schematicContainerMask);
}

void XDrawingEllipseComponent::XobjectClone (XBaseObject* target, bool flag)
{
    // The base part is copied before the type is checked, so a target of another class has already
    // been through the base clone when the error is logged.
    XDrawingComponent::XobjectClone (target, flag);

    if (auto* ellipse = dynamic_cast<XDrawingEllipseComponent*> (target))
        ellipse->style = style;
    else
        xlogInvalidCloneTarget ("XDrawingEllipseComponent");
}

bool XDrawingEllipseComponent::XloadXMLAttribute (XmlElement* element)
{
    if (! XDrawingComponent::XloadXMLAttribute (element))
        return false;

    // Reached only when the base has loaded; otherwise the style keeps its former values.
    style.XloadXMLAttribute (*element);
    return true;
}

bool XDrawingEllipseComponent::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    // The style writes under the tags it is given, here LINE_THICKNESS and FILL_AREA.
    return XDrawingComponent::XupdateXMLAttribute (stream, second, third)
        && style.XupdateXMLAttribute (stream, C_elliLineThicknessTag, C_elliFillTag);
}

bool XDrawingEllipseComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    return xloadShapePropertyAttributes (list, editing, movable, style.lineThickness, C_fillAreaProperty, style.fillArea);
}

bool XDrawingEllipseComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    // The callback is used, if at all, before this call returns, so capturing this is enough.
    return xupdateShapePropertyAttributes (id, value, style.lineThickness, C_fillAreaProperty,
                                           [this] (const var& fill) { style.fillArea = fill; });
}

bool XDrawingEllipseComponent::XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>*, unsigned int& handle,
                                                   unsigned int)
{
    // Without an origin nothing is written and no handle is used up.
    if (origin == nullptr)
        return false;

    const auto box = xgetDrawingBox (*origin);

    // The outline's handle is reserved first, so that the fill can name the outline it fills.
    const unsigned int outlineHandle = handle++;

    // With handle 100 on entry, the outline keeps 100 and the fill starts at 101, naming 100 as
    // its outline. The fill is written first, so the outline follows it in the drawing.
    if (style.fillArea
        && ! XDxfDocWriter::XwriteFillEllipse (stream, handle, outlineHandle, box.corner, box.width, box.height, box.objectRGB))
        return false;

    // A copy is passed, so that the caller's handle stays where the fill left it and does not fall
    // back to the reserved number.
    unsigned int ownHandle = outlineHandle;
    return XDxfDocWriter::XwriteEllipse (stream, ownHandle, box.corner, box.width, box.height, style.lineThickness, box.borderRGB);
}

bool XDrawingEllipseComponent::XgenerateWebFiles (FileOutputStream* page, FileOutputStream* script,
                                                  XWebControlMap& map, int& pageIndex, int& objectIndex)
{
    String ownLines;
    // The halves are whole numbers: a width of 61 gives halfWidth 30.
    ownLines << "lineThickness:" << style.lineThickness << ", halfWidth:" << XgetComponentWidth() / 2
             << ", halfHeight:" << XgetComponentHeight() / 2 << "\n";

    // The fill flag reaches the script only as the object type; filled or not, the page gets the
    // same div.
    return xwriteWebEntry (page, script, map, pageIndex, objectIndex, style.fillArea ? "SolidEllipse" : "Ellipse", ownLines,
                           xgetWebObjectDiv ("Ellipse"));
}
