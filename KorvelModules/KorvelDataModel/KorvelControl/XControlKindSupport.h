#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/XBaseObject.h"
#include "KorvelUtility/XNumberParser.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"

/*  Small pieces that several control kinds share: how their property rows are flagged, how a
    colour chosen in the property grid is stored, how their attributes are read and written and how their
    web-page entries begin. */
namespace XControlKindSupport
{
    // The flag of a kind's own rows, as the control base flags its rows: read-only unless the
    // sheet both edits and arranges, and then only for a control that is not editable.
    inline bool xisPropertyReadOnly (bool editing, bool arranging, bool editable) noexcept
    {
        return (editing && arranging) ? ! editable : true;
    }

    // A colour from the property grid: "DEFAULT" means the view's own colour, stored as empty.
    inline String xcolourFromGrid (const var& value)
    {
        const String name = value.toString();
        return name == XUtility::C_defaultColourName ? String() : name;
    }

    // An integer attribute: its leading whole number, limited to the range of int (0 when it holds
    // none); `missing` when the element has no such attribute.
    inline int xreadIntAttribute (const XmlElement& element, const char* name, int missing)
    {
        return element.hasAttribute (name) ? XNumberParser::XparseInt (element.getStringAttribute (name)) : missing;
    }

    // Writes the attribute (its opening piece, the value and the closing quote) when the
    // condition holds; false only for a refused write.
    inline bool xwriteAttributeIf (FileOutputStream* stream, bool condition, const String& tag, const String& value)
    {
        return ! condition || XXMLUtility::XappendTagged (stream, tag, value);
    }

    // The same for a number, and for a text that is escaped on its way into the file.
    inline bool xwriteNumberIf (FileOutputStream* stream, bool condition, const String& tag, int64 value)
    {
        return ! condition || XXMLUtility::XappendTaggedNumber (stream, tag, value);
    }

    inline bool xwriteTextIf (FileOutputStream* stream, bool condition, const String& tag, const String& text)
    {
        return ! condition || XXMLUtility::XappendTaggedEscaped (stream, tag, text);
    }

    // The same three, added to an element being gathered.
    inline bool xwriteAttributeIf (XXMLPieces& pieces, bool condition, StringRef tag, StringRef value)
    {
        return ! condition || pieces.appendTagged (tag, value);
    }

    inline bool xwriteNumberIf (XXMLPieces& pieces, bool condition, StringRef tag, int64 value)
    {
        return ! condition || pieces.appendTaggedNumber (tag, value);
    }

    inline bool xwriteTextIf (XXMLPieces& pieces, bool condition, StringRef tag, const String& text)
    {
        return ! condition || pieces.appendTaggedEscaped (tag, text);
    }

    // The same from openers kept ready-made: nothing is made of the name or the value unless
    // the attribute is written.
    inline bool xwriteAttributeIf (XXMLPieces& pieces, bool condition, const XXMLOpener& opener, const String& value)
    {
        return ! condition || pieces.appendTagged (opener, value);
    }

    inline bool xwriteNumberIf (XXMLPieces& pieces, bool condition, const XXMLOpener& opener, int64 value)
    {
        return ! condition || pieces.appendTaggedNumber (opener, value);
    }

    inline bool xwriteTextIf (XXMLPieces& pieces, bool condition, const XXMLOpener& opener, const String& text)
    {
        return ! condition || pieces.appendTaggedEscaped (opener, text);
    }

    // The opening of an object-list entry of a page script.
    inline String xwebEntryOpening (int objectIndex)
    {
        return "G_objectList[" + String (objectIndex) + "] =\n{\n";
    }

    // The opening and the type and name members; every text in it is the program's own or a
    // number. The element names of a control are "X_" and its component ID.
    inline String xwebEntryHead (int objectIndex, const String& objectType, int componentID)
    {
        return xwebEntryOpening (objectIndex) + "objType:\"" + objectType + "\", "
             + "objName:\"X_" + String (componentID) + "\", \n";
    }

    // The head of an object-list entry of a page script; takes the page's running object
    // counter and advances it. False when the stream refused the text.
    inline bool xappendWebEntryHead (FileOutputStream* script, int& objectIndex)
    {
        return XXMLUtility::XappendText (script, xwebEntryOpening (objectIndex++));
    }

    // One element of a control's HTML block: `<div class="<cssClass>" id="X_<id><suffix>`, then
    // `closing`.
    inline String xwebDivLine (const char* cssClass, int componentID, const char* suffix, const char* closing)
    {
        return "   <div class=\"" + String (cssClass) + "\" id=\"X_" + String (componentID) + suffix + closing;
    }

    // One line of a control's HTML block: three blanks, the opening piece, the control's
    // component ID, the closing piece and a line feed.
    inline bool xappendWebElementLine (FileOutputStream* html, const String& opening, int componentID, const String& closing)
    {
        return XXMLUtility::XappendText (html, "   " + opening + String (componentID) + closing + "\n");
    }

    // A line of a control's HTML block without an element ID.
    inline bool xappendWebLine (FileOutputStream* html, const String& text)
    {
        return XXMLUtility::XappendText (html, "   " + text + "\n");
    }
}
