/*
 * Gives a page a rectangle whose outline thickness and fill sit in one style record, while
 * position, size and colours come from the drawing base. Creating, cloning, loading and saving
 * each deal with both parts, base and style, and a failure in the base ends a load or save before
 * the style is touched. Property edits go through helpers shared with other shapes. The DXF export
 * turns the fill into a second figure, the web export into another object type.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingRectangleComponent.h"
#include "KorvelUtility/XDxfDocWriter.h"

// The tag brings its own leading blank and opening quote, so it can follow the previous attribute
// directly. The loader in XDrawingShapeStyle spells the name out itself, so a change here needs
// the same change there.
const String XDrawingRectangleComponent::C_rectLineThicknessTag (" LINE_THICKNESS=\"");
const String XDrawingRectangleComponent::C_rectFillTag (" FILL_AREA=\"");

void XDrawingRectangleComponent::XobjectInitialize()
{
    style.XinitializeStyle();
    XDrawingComponent::XobjectInitialize();
    // Set after the base initialiser, so that this size is the one that stays.
    XsetComponentSize (60, 60);
    xaddAllowedContainerBits (C_schematicContainerMask);
}

void XDrawingRectangleComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XDrawingComponent::XobjectClone (target, flag);

    // The base has already run on the target by now; a target of another kind misses the style and
    // is logged.
    if (auto* rectangle = dynamic_cast<XDrawingRectangleComponent*> (target))
        rectangle->style = style;
    else
        xlogInvalidCloneTarget ("XDrawingRectangleComponent");
}

bool XDrawingRectangleComponent::XloadXMLAttribute (XmlElement* element)
{
    if (! XDrawingComponent::XloadXMLAttribute (element))
        return false;

    style.XloadXMLAttribute (*element);
    return true;
}

bool XDrawingRectangleComponent::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    // The first failed write stops the rest, so after false the stream may hold part of the
    // attributes.
    return XDrawingComponent::XupdateXMLAttribute (stream, second, third)
        && style.XupdateXMLAttribute (stream, C_rectLineThicknessTag, C_rectFillTag);
}

bool XDrawingRectangleComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    return xloadShapePropertyAttributes (list, editing, movable, style.lineThickness, C_fillAreaProperty, style.fillArea);
}

bool XDrawingRectangleComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    return xupdateShapePropertyAttributes (id, value, style.lineThickness, C_fillAreaProperty,
                                           [this] (const var& fill) { style.fillArea = fill; });
}

bool XDrawingRectangleComponent::XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>*, unsigned int& handle,
                                                     unsigned int)
{
    if (origin == nullptr)
        return false;

    // Fill and outline are drawn from this one box, so they coincide; a failed fill skips the
    // outline.
    const auto box = xgetDrawingBox (*origin);

    // Square corners; the line thickness is not part of the drawing.
    if (style.fillArea && ! XDxfDocWriter::XwriteFillRectangle (stream, handle, box.corner, box.width, box.height, 0, box.objectRGB))
        return false;

    return XDxfDocWriter::XwriteRectangle (stream, handle, box.corner, box.width, box.height, 0, box.borderRGB);
}

bool XDrawingRectangleComponent::XgenerateWebFiles (FileOutputStream* page, FileOutputStream* script,
                                                    XWebControlMap& map, int& pageIndex, int& objectIndex)
{
    // A thickness of 3 becomes the script line "lineThickness:3", while the fill shows only in the
    // type name; the div is the same for both.
    return xwriteWebEntry (page, script, map, pageIndex, objectIndex, style.fillArea ? "SolidRectangle" : "Rectangle",
                           "lineThickness:" + String (style.lineThickness) + "\n", xgetWebObjectDiv ("Rectangle"));
}
