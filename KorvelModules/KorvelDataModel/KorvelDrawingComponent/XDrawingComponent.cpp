/*
 * Gives the drawing elements their common storage frame, property handling for shapes and web page
 * entry. Subclasses keep their own data and call the helpers here from their overrides, after the
 * base class has had its turn. Saving and web export write straight to the streams and stop at a
 * failed write, so text that went out before the failure stays there. Property edits store the
 * value first and then mark the element modified.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingComponent.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"

const String XDrawingComponent::C_componentTag ("COMPONENT");

void XDrawingComponent::XobjectInitialize()
{
    XDragableComponent::XobjectInitialize();
    // Must follow the base initialisation, because the bits are ORed into the mask it has set. The
    // drawing bits make 0xD9; a subclass that adds the schematic bits 0x102 brings in 0x1DB.
    xaddAllowedContainerBits (C_drawingContainerMask);
}

bool XDrawingComponent::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    // The start tag is left without its closing bracket, so that the attributes written by the
    // sizable base can still join it.
    return XXMLUtility::XappendText (stream, "\n<" + C_componentTag)
        && XSizableComponent::XupdateXML (stream, first, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + C_componentTag + ">");
}

//==============================================================================
void XDrawingComponent::xlogInvalidCloneTarget (const char* className)
{
    XLogger::Xlog (XLogLevelError, String (className) + "::XobjectClone: Invalid object type!");
}

bool XDrawingComponent::xwriteAttribute (FileOutputStream* stream, const String& tag, const String& value)
{
    // The value goes out as it is, so a caller with free text must escape it first, as the label
    // does.
    return XXMLUtility::XappendText (stream, tag + value + C_endQuote);
}

bool XDrawingComponent::xwriteFlagAttribute (FileOutputStream* stream, const String& tag, bool flag)
{
    // A clear flag counts as success without a write. On loading, the missing attribute reads as
    // an empty string and so as clear again.
    return ! flag || xwriteAttribute (stream, tag, "TRUE");
}

bool XDrawingComponent::xisFlagSet (const XmlElement& element, const char* attribute)
{
    // The comparison is exact: "true" or "1" reads as clear.
    return element.getStringAttribute (attribute) == "TRUE";
}

bool XDrawingComponent::xloadShapePropertyAttributes (XPropertyDataList& list, bool editing, bool movable, int thickness,
                                                      KorvelPropertyID secondID, const var& secondValue)
{
    if (! XDragableComponent::XloadPropertyAttributes (list, editing, movable))
        return false;

    const bool readOnly = xisPropertyReadOnly (editing, movable);
    list.XaddPropertyData (C_lineThicknessProperty, readOnly, thickness);
    list.XaddPropertyData (secondID, readOnly, secondValue);
    return true;
}

bool XDrawingComponent::xupdateShapePropertyAttributes (KorvelPropertyID id, var& value, int& thickness, KorvelPropertyID secondID,
                                                        const std::function<void (const var&)>& applySecond)
{
    // The base has first claim on an edit. A row it accepts returns here, before the modified mark
    // below.
    if (XDragableComponent::XupdatePropertyAttributes (id, value))
        return true;

    // The reference points into the subclass's own data, so the store takes effect at once. The
    // number is not limited to a range.
    if (id == C_lineThicknessProperty)
        thickness = static_cast<int> (value);
    else if (id == secondID)
        applySecond (value);
    else
        return false;

    XpropagateParentModifiedState (true);
    return true;
}

unsigned int XDrawingComponent::xgetRGB (const String& colourName)
{
    // Drops the top eight bits, the alpha: 0xFF3366CC becomes 0x3366CC.
    return XUtility::XgetColourARGB (colourName) & 0xFFFFFFu;
}

XDrawingComponent::XDrawingBox XDrawingComponent::xgetDrawingBox (const Point<int>& origin) const
{
    String objectColour, borderColour, textColour;
    XgetComponentColourName (objectColour, borderColour, textColour);
    // The values follow the field order of XDrawingBox. The three colours share one type, so a
    // swap would compile unnoticed.
    return { xgetDXFCorner (origin), XgetComponentWidth(), XgetComponentHeight(),
             xgetRGB (objectColour), xgetRGB (borderColour), xgetRGB (textColour) };
}

//==============================================================================
String XDrawingComponent::xgetWebObjectDiv (const String& kind) const
{
    // For kind "Ellipse" and component ID 12 this gives class "XEllipseObject" and id "X_12_Obj".
    return "   <!-- " + kind + " -->\n   <div class=\"X" + kind + "Object\" id=\"" + xgetWebObjectName() + "_Obj\" ></div>\n";
}

bool XDrawingComponent::xwriteWebEntry (FileOutputStream* page, FileOutputStream* script,
                                        XWebControlMap& map, int& pageIndex, int& objectIndex,
                                        const String& objectType, const String& ownLines, const String& pageHtml)
{
    // The index goes up as soon as the head is built: from 4, the entry is G_objectList[4], and
    // both the base and the caller see 5, even if a later write fails.
    const String head = "G_objectList[" + String (objectIndex++) + "] =\n{\n";
    const String typeLine = "objType:\"" + objectType + "\", objName:\"" + xgetWebObjectName() + "\", \n";

    // The head goes out before the base checks its streams, as the page export expects; the base
    // then logs a missing stream or definition.
    const bool headWritten = XXMLUtility::XappendText (script, head) && XXMLUtility::XappendText (script, typeLine);

    if (! XSizableComponent::XgenerateWebFiles (page, script, map, pageIndex, objectIndex))
        return false;

    // A failed head is reported only here, after the base has run. The page piece goes out last,
    // once the script entry is closed.
    return headWritten
        && XXMLUtility::XappendText (script, ownLines + "\n};\n")
        && XXMLUtility::XappendText (page, pageHtml);
}
