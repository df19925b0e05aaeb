/*
 * Keeps the position, size and zoom of an editor panel and moves them to and from XML. The setters
 * report whether a stored value changed. Loading fills in defaults for absent attributes, and
 * saving leaves out values equal to those defaults, so both directions must agree on names and
 * defaults.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XComponentEditingAttributes.h"
#include "KorvelUtility/XXMLUtility.h"

const String XComponentEditingAttributes::C_editorXTag (" X=\"");
const String XComponentEditingAttributes::C_editorXYTag (" Y=\"");
const String XComponentEditingAttributes::C_editorWidthTag (" WIDTH=\"");
const String XComponentEditingAttributes::C_editorHeightTag (" HEIGHT=\"");
const String XComponentEditingAttributes::C_editorScaleTag (" SCALE=\"");

bool XComponentEditingAttributes::XsetPosition (int newX, int newY)
{
    if (newX == x && newY == y)
        return false;

    x = newX;
    y = newY;
    return true;
}

bool XComponentEditingAttributes::XsetSize (int newWidth, int newHeight)
{
    if (newWidth == width && newHeight == height)
        return false;

    width = newWidth;
    height = newHeight;
    return true;
}

bool XComponentEditingAttributes::XsetScale (double newScale)
{
    // The difference is measured in hundredths: from 1.0 to 1.005 it is about -0.5, so the old
    // scale stays and the call returns false; from 1.0 to 1.25 it is -25 and the new scale is
    // stored.
    const float difference = static_cast<float> ((scale - newScale) * 100.0);
    if (difference < 1.0f && difference > -1.0f)
        return false;

    scale = newScale;
    return true;
}

bool XComponentEditingAttributes::XloadXMLAttribute (XmlElement* element)
{
    if (! XBaseObject::XloadXMLAttribute (element) || element == nullptr)
        return false;

    x = element->getIntAttribute ("X", 0);
    y = element->getIntAttribute ("Y", 0);
    width = element->getIntAttribute ("WIDTH", 0);
    height = element->getIntAttribute ("HEIGHT", 0);
    scale = element->getDoubleAttribute ("SCALE", 1.0);
    return true;
}

bool XComponentEditingAttributes::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    // The opening text leaves its tag unclosed for the base class call to continue, and the chain
    // stops at the first failed write.
    return XXMLUtility::XappendText (stream, "\n<EDIT_ATTR")
        && XBaseObject::XupdateXML (stream, first, second, third)
        && XXMLUtility::XappendText (stream, "\n</EDIT_ATTR>");
}

bool XComponentEditingAttributes::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    if (! XBaseObject::XupdateXMLAttribute (stream, second, third))
        return false;

    auto writeInt = [stream] (const String& tag, int value)
    {
        // A zero is left out and still counts as success, because loading reads an absent
        // attribute as 0.
        return value <= 0 || XXMLUtility::XappendText (stream, tag + String (value) + C_endQuote);
    };

    if (! (writeInt (C_editorXTag, x) && writeInt (C_editorXYTag, y) && writeInt (C_editorWidthTag, width)
           && writeInt (C_editorHeightTag, height)))
        return false;

    // The general form with six significant digits: 0.75, 0.333333.
    return scale >= 1.0 || XXMLUtility::XappendText (stream, C_editorScaleTag + String::formatted ("%g", scale) + C_endQuote);
}
