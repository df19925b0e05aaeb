#pragma once

#include "KorvelJuceCoreHeader.h"

/*  A word-processing document in the Word 2003 XML format (the whole document in one file),
    written to a stream that the caller opened and closes. The document is XbeginDoc, then any
    sequence of titles, boxed titles, empty lines and tables (XwriteBeginTable, one
    XwriteTableRow per row, XwriteEndTable), then XendDoc. Font sizes are in half-points, border
    widths in eighths of a point. Every text and the border colour are escaped for XML, so a
    caller passes plain text. No state; each operation returns false as soon as the stream
    refuses a write. */
class XMSWordDocWriter
{
public:
    XMSWordDocWriter() = delete;

    static bool XbeginDoc (FileOutputStream* stream, const String& title, const String& author);
    static bool XwriteTitle (FileOutputStream* stream, int fontSize, const String& text);
    static bool XwriteBoxedTitle (FileOutputStream* stream, int fontSize, int tabs, const String& borderColour, const String& text);
    static bool XwriteEmptyLine (FileOutputStream* stream);
    static bool XwriteBeginTable (FileOutputStream* stream, int columns);
    static bool XwriteTableRow (FileOutputStream* stream, const StringArray& cells, int fontSize, bool bold, bool topBorder,
                                bool bottomBorder, int sideBorderWidth, int topBottomBorderWidth);
    static bool XwriteEndTable (FileOutputStream* stream);
    static bool XendDoc (FileOutputStream* stream);
    // The text's UTF-8 bytes as they stand: every other operation writes through it.
    static bool XappendText (FileOutputStream* stream, const String& text);

    static const String C_wordNamespace;     // WordprocessingML of Word 2003 XML
    static const String C_officeNamespace;   // the Office document namespace of that format
};
