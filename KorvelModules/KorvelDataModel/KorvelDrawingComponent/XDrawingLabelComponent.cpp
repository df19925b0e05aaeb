/*
 * Holds two texts: the label shown, and a dynamic text with tokens from which the shown label can
 * be rebuilt for a place in a grid of rows and columns. Substitution reads the dynamic text and
 * overwrites only the shown one, so it can be repeated for another place. Both texts are cloned
 * and saved, while the property row, DXF and web export use the shown label.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingLabelComponent.h"
#include "KorvelID/XControlGraphID.h"
#include "KorvelUtility/XDxfDocWriter.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"

const String XDrawingLabelComponent::C_inputSubstitudeString ("#i");
const String XDrawingLabelComponent::C_outputSubstitudeString ("#o");
const String XDrawingLabelComponent::C_frequencySubstitudeString ("#f");
// Unlike the shorter tokens, this one must be the entire dynamic text. It contains none of them,
// as the search is case-sensitive.
const String XDrawingLabelComponent::C_frequencyStringSubtitudeString ("#GEQFrequency");

const String XDrawingLabelComponent::C_labelTextTag (" LABEL_TEXT=\"");
const String XDrawingLabelComponent::C_labelDynTextTag (" DYNAMIC_LABEL_TEXT=\"");

void XDrawingLabelComponent::XobjectInitialize()
{
    labelText = XUtility::C_stringEmpty;
    XDrawingComponent::XobjectInitialize();
    XsetComponentSize (60, 20);
    xaddAllowedContainerBits (C_schematicContainerMask);
}

void XDrawingLabelComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XDrawingComponent::XobjectClone (target, flag);

    auto* label = dynamic_cast<XDrawingLabelComponent*> (target);
    if (label == nullptr)
    {
        xlogInvalidCloneTarget ("XDrawingLabelComponent");
        return;
    }

    label->labelText = labelText;
    label->dynamicLabelText = dynamicLabelText;
}

bool XDrawingLabelComponent::XloadXMLAttribute (XmlElement* element)
{
    if (! XDrawingComponent::XloadXMLAttribute (element))
        return false;

    // A missing attribute reads as an empty string, which clears any former text and lets the
    // fallback below take effect.
    labelText = element->getStringAttribute ("LABEL_TEXT");
    dynamicLabelText = element->getStringAttribute ("DYNAMIC_LABEL_TEXT");

    // Older files kept the text under the name.
    if (labelText.isEmpty())
        labelText = element->getStringAttribute ("NAME");

    return true;
}

bool XDrawingLabelComponent::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    if (! XDrawingComponent::XupdateXMLAttribute (stream, second, third))
        return false;

    // An empty text is left out and counts as written. The others are escaped here, because
    // xwriteAttribute writes its value unchanged.
    return (labelText.isEmpty() || xwriteAttribute (stream, C_labelTextTag, XXMLUtility::XconvertTextForXML (labelText)))
        && (dynamicLabelText.isEmpty()
            || xwriteAttribute (stream, C_labelDynTextTag, XXMLUtility::XconvertTextForXML (dynamicLabelText)));
}

bool XDrawingLabelComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    if (! XDrawingComponent::XloadPropertyAttributes (list, editing, movable))
        return false;

    list.XaddPropertyData (C_labelTextProperty, xisPropertyReadOnly (editing, movable), labelText);
    return true;
}

bool XDrawingLabelComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    if (XDrawingComponent::XupdatePropertyAttributes (id, value))
        return true;

    if (id != C_labelTextProperty)
        return false;

    // Only the shown label changes. The dynamic text stays, so a later substitution that applies
    // replaces what was typed here.
    labelText = value.toString();
    XpropagateParentModifiedState (true);
    return true;
}

//==============================================================================
String XDrawingLabelComponent::xgetPointName (const Array<String*>* names, int index)
{
    // A missing list, an index outside it and a null entry all end in an empty name, which makes
    // the caller fall back to a number.
    if (names == nullptr || index < 0 || index >= names->size())
        return {};

    const String* name = names->getUnchecked (index);
    return name != nullptr ? *name : String();
}

// Returns a copy of the dynamic text with the first whole-word token replaced; later ones stay.
// With number 3, "In #i" becomes "In 3" and "#i #i" becomes "3 #i".
String XDrawingLabelComponent::xreplaceToken (const String& token, int number) const
{
    const int tokenLength = token.length();
    const int textLength = dynamicLabelText.length();

    // A token counts only as a whole word: no letter or digit right before or after it.
    for (int start = dynamicLabelText.indexOf (token); start >= 0; start = dynamicLabelText.indexOf (start + 1, token))
    {
        // In "In #i" the token starts at 3 and ends at 5, the length of the text, so nothing
        // follows it. A rejected match moves the search on by one character.
        const int end = start + tokenLength;
        // The test for 0 comes first, so that the character before the start is read only where
        // there is one.
        const bool freeBefore = start == 0 || ! CharacterFunctions::isLetterOrDigit (dynamicLabelText[start - 1]);
        const bool freeAfter = end >= textLength || ! CharacterFunctions::isLetterOrDigit (dynamicLabelText[end]);

        if (freeBefore && freeAfter)
            return dynamicLabelText.substring (0, start) + String (number) + dynamicLabelText.substring (end);
    }

    // Without a whole-word match the text comes back unchanged: "#in" stays "#in".
    return dynamicLabelText;
}

// Row and column count from zero, while the numbers shown count from one. Inputs follow the row;
// outputs and frequencies follow the column.
void XDrawingLabelComponent::XsubstitudeDynamicLabel (int columns, int row, int column, const Array<String*>* inputNames,
                                                      const Array<String*>* outputNames)
{
    // A label without dynamic text keeps its fixed text and sends no update.
    if (dynamicLabelText.isEmpty())
        return;

    bool substituted = false;

    // Each token builds its text from the dynamic text; the last one that applies decides.
    if (dynamicLabelText.contains (C_inputSubstitudeString))
    {
        const String name = xgetPointName (inputNames, row);
        // A point name replaces the whole label, not just the token: at row 2, "In #i" shows "Mic"
        // if the input is called so, and "In 3" if it has no name.
        labelText = name.isNotEmpty() ? name : xreplaceToken (C_inputSubstitudeString, row + 1);
        substituted = true;
    }

    if (dynamicLabelText.contains (C_outputSubstitudeString))
    {
        const String name = xgetPointName (outputNames, column);
        // Starts again from the dynamic text, not from the input result. For "#i #o" at row 0,
        // column 1 without names, the input step gives "1 #o" and this one leaves "#i 2".
        labelText = name.isNotEmpty() ? name : xreplaceToken (C_outputSubstitudeString, column + 1);
        substituted = true;
    }

    if (dynamicLabelText.contains (C_frequencySubstitudeString))
    {
        labelText = xreplaceToken (C_frequencySubstitudeString, column + 1);
        substituted = true;
    }

    if (dynamicLabelText == C_frequencyStringSubtitudeString)
    {
        // Ten bands are octaves from 31.5 Hz, fifteen two-thirds of an octave from 25 Hz.
        int index = 0;
        // The index steps through a third-octave table: of ten bands, column 0 takes entry 2 and
        // column 9 entry 29; of fifteen, column 14 also takes entry 29. With 31 bands the column
        // is the index. For any other count it stays 0, so each column shows the first entry.
        if (columns == 10)
            index = column * 3 + 2;
        else if (columns == 15)
            index = column * 2 + 1;
        else if (columns == 31)
            index = column;

        // Keeps the lookup inside the table; a column beyond it leaves the label as the steps
        // above left it.
        if (index >= 0 && index < XControlGraphID::C_GEQBandCount)
        {
            labelText = XControlGraphID::C_GEQFreqString[index];
            substituted = true;
        }
    }

    // One update covers all tokens, after the final text is in place. It is sent even when that
    // text equals the old one.
    if (substituted)
        XinvokeDataModelUpdatedCallback();
}

//==============================================================================
bool XDrawingLabelComponent::XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent,
                                                 unsigned int& handle, unsigned int colour)
{
    // The origin is tested before it is dereferenced below; without one, the label's own box and
    // text are not written.
    if (! XDrawingComponent::XprintDXFAttribute (stream, origin, extent, handle, colour) || origin == nullptr)
        return false;

    const auto box = xgetDrawingBox (*origin);

    // A box with rounded corners, the text at half the font size in its middle.
    return XDxfDocWriter::XwriteFillRectangle (stream, handle, box.corner, box.width, box.height, 4, box.objectRGB)
        && XDxfDocWriter::XwriteRectangle (stream, handle, box.corner, box.width, box.height, 4, box.borderRGB)
        && XDxfDocWriter::XwriteString (stream, handle, labelText, box.corner, box.width, box.height,
                                        static_cast<float> (XgetComponentFontSize() / 2), KorvelDXFStringMiddleCentre, box.textRGB);
}

bool XDrawingLabelComponent::XgenerateWebFiles (FileOutputStream* page, FileOutputStream* script,
                                                XWebControlMap& map, int& pageIndex, int& objectIndex)
{
    // The conversion for the script comes last, so that it also covers whatever the web label
    // conversion puts into the text.
    const String webText = XconvertTextForScript (XUtility::XconvertLabelStringToWebLabelString (labelText));
    const String name = xgetWebObjectName();

    // The same text fills both script fields. The page piece is built here because the label needs
    // an inner div for its name, which the shared single-div helper does not provide.
    return xwriteWebEntry (page, script, map, pageIndex, objectIndex, "Label",
                           "objLabel:\"" + webText + "\", labelText:\"" + webText + "\"",
                           "   <!-- Label -->\n"
                           "   <div class=\"XLabelObject\" id=\"" + name + "_Obj\" >\n"
                           "   <div class=\"XLabelName\" id=\"" + name + "_Name\"></div>\n   </div>\n");
}
