#include "KorvelUtility/XMSWordDocWriter.h"
#include "KorvelUtility/XXMLUtility.h"

const String XMSWordDocWriter::C_wordNamespace ("http://schemas.microsoft.com/office/word/2003/wordml");
const String XMSWordDocWriter::C_officeNamespace ("urn:schemas-microsoft-com:office:office");

namespace
{
String xescaped (const String& text)
{
    return XXMLUtility::XconvertTextForXML (text);
}

// One border fragment of a table cell: left, right, top or bottom.
String xcellBorder (const char* side, int width)
{
    return String ("    <w:pPr> <w:pBdr> <w:") + side + " w:val=\"single\" w:sz=\"" + String (width) + "\" /> </w:pBdr> </w:pPr> \n";
}
}

bool XMSWordDocWriter::XappendText (FileOutputStream* stream, const String& text)
{
    return stream != nullptr && stream->write (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

bool XMSWordDocWriter::XbeginDoc (FileOutputStream* stream, const String& title, const String& author)
{
    return XappendText (stream, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                "<?mso-application progid=\"Word.Document\"?>\n"
                                "<w:wordDocument xmlns:w=\"" + C_wordNamespace + "\" xmlns:o=\"" + C_officeNamespace + "\">\n"
                                "<o:DocumentProperties>\n"
                                "<o:Title>" + xescaped (title) + "</o:Title>\n"
                                "<o:Author>" + xescaped (author) + "</o:Author>\n"
                                "</o:DocumentProperties>\n"
                                "<w:fonts></w:fonts>\n<w:styles></w:styles>\n<w:docPr></w:docPr>\n<w:body>\n");
}

bool XMSWordDocWriter::XendDoc (FileOutputStream* stream)
{
    return XappendText (stream, "</w:body>\n</w:wordDocument>\n");
}

bool XMSWordDocWriter::XwriteTitle (FileOutputStream* stream, int fontSize, const String& text)
{
    return XappendText (stream, "<w:p> <w:r> <w:rPr> <w:b /> <w:sz w:val=\"" + String (fontSize) + "\" /> </w:rPr> <w:t>"
                                    + xescaped (text) + " </w:t> </w:r> </w:p>\n");
}

bool XMSWordDocWriter::XwriteBoxedTitle (FileOutputStream* stream, int fontSize, int tabs, const String& borderColour, const String& text)
{
    String out ("<w:p> <w:pPr> <w:pBdr>\n");
    for (const char* side : { "top", "left", "bottom", "right" })
        out << "    <w:" << side << " w:val=\"single\" w:sz=\"24\" w:space=\"1\" w:color=\"" << xescaped (borderColour) << "\" />\n";
    out << "     </w:pBdr> </w:pPr>\n<w:r> ";
    for (int i = 0; i < tabs; ++i)
        out << "<w:tab/> ";
    out << "<w:rPr> <w:b /> <w:sz w:val=\"" << fontSize << "\" /> </w:rPr> <w:t>" << xescaped (text) << " </w:t> </w:r>\n</w:p>\n";
    return XappendText (stream, out);
}

bool XMSWordDocWriter::XwriteEmptyLine (FileOutputStream* stream)
{
    return XappendText (stream, "<w:p> </w:p>\n");
}

bool XMSWordDocWriter::XwriteBeginTable (FileOutputStream* stream, int columns)
{
    String out ("<w:tbl>\n  <w:tblPr> <w:tblStyle w:val=\"TableGrid\" /> <w:tblW w:w=\"5000\" w:type=\"pct\" /> </w:tblPr>\n"
                "  <w:tblGrid>\n");
    for (int i = 0; i < columns; ++i)
        out << "    <w:gridCol />\n";
    out << "  </w:tblGrid>\n";
    return XappendText (stream, out);
}

bool XMSWordDocWriter::XwriteTableRow (FileOutputStream* stream, const StringArray& cells, int fontSize, bool bold, bool topBorder,
                                       bool bottomBorder, int sideBorderWidth, int topBottomBorderWidth)
{
    String out ("  <w:tr>\n");
    for (int i = 0; i < cells.size(); ++i)
    {
        if (i == 0 && sideBorderWidth > 0)
            out << xcellBorder ("left", sideBorderWidth);
        if (i == cells.size() - 1 && sideBorderWidth > 0)
            out << xcellBorder ("right", sideBorderWidth);
        if (topBorder)
            out << xcellBorder ("top", topBottomBorderWidth);
        if (bottomBorder)
            out << xcellBorder ("bottom", topBottomBorderWidth);
        out << "    <w:tc> <w:p> <w:r> <w:rPr> " << (bold ? "<w:b /> " : "") << "<w:sz w:val=\"" << fontSize
            << "\" /> </w:rPr> <w:t>" << xescaped (cells[i]) << "</w:t> </w:r> </w:p> </w:tc>\n";
    }
    out << "</w:tr>\n";
    return XappendText (stream, out);
}

bool XMSWordDocWriter::XwriteEndTable (FileOutputStream* stream)
{
    return XappendText (stream, "</w:tbl>\n");
}
