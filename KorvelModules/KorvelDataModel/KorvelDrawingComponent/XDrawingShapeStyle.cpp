/*
 * Reads and writes a shape's line thickness and fill flag as XML attributes.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingShapeStyle.h"
#include "KorvelBaseObject/XBaseObject.h"
#include "KorvelUtility/XXMLUtility.h"

void XDrawingShapeStyle::XloadXMLAttribute (const XmlElement& element)
{
    // The 1 stands in for an absent attribute only; text without a number gives 0.
    lineThickness = element.getIntAttribute ("LINE_THICKNESS", 1);
    // The match is exact: "true" or "1" leaves the shape unfilled.
    fillArea = element.getStringAttribute ("FILL_AREA") == "TRUE";
}

bool XDrawingShapeStyle::XupdateXMLAttribute (FileOutputStream* stream, const String& thicknessTag, const String& fillTag) const
{
    return XXMLUtility::XappendText (stream, thicknessTag + String (lineThickness) + XBaseObject::C_endQuote)
        && (! fillArea || XXMLUtility::XappendText (stream, fillTag + "TRUE" + XBaseObject::C_endQuote));
}
