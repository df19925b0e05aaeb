#include "KorvelUtility/XMSExcelDocWriter.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinitionLibrary.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"

#include <charconv>

const String XMSExcelDocWriter::C_shareStringHeading (
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" ");
const String XMSExcelDocWriter::C_shareStringEnding ("</sst>");
const String XMSExcelDocWriter::C_stringBegin ("<si><t>");
const String XMSExcelDocWriter::C_stringEnd ("</t></si>");
const String XMSExcelDocWriter::C_sheetDataStart ("<sheetViews>");
const String XMSExcelDocWriter::C_sheetDataEnd ("</sheetData>");
const String XMSExcelDocWriter::C_sharedStringsPart ("/xl/sharedStrings.xml");
const String XMSExcelDocWriter::C_sheet1Part ("/xl/worksheets/sheet1.xml");
const String XMSExcelDocWriter::C_sheet2Part ("/xl/worksheets/sheet2.xml");

int XMSExcelDocWriter::C_numOfString = 0;
int XMSExcelDocWriter::C_numUniqueString = 0;
HashMap<String, int> XMSExcelDocWriter::C_stringIndexMap (101);
StringArray XMSExcelDocWriter::C_stringArray;

namespace
{
// The part files go out through a buffer of this size.
constexpr size_t C_partBufferSize = 32768;

bool xwriteText (FileOutputStream* stream, const String& text)
{
    return stream->write (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

// A literal without its terminating zero.
template <size_t size>
void xappendLiteral (std::string& out, const char (&text)[size])
{
    out.append (text, size - 1);
}

void xappendDecimal (std::string& out, int value)
{
    char digits[16];
    const auto result = std::to_chars (digits, digits + sizeof (digits), value);
    out.append (digits, (size_t) (result.ptr - digits));
}

// The start of a cell reference: `<c r="`, the column letter and the row number.
void xappendCellStart (std::string& out, char column, int row)
{
    xappendLiteral (out, "<c r=\"");
    out.push_back (column);
    xappendDecimal (out, row);
}
}

//==============================================================================
File XMSExcelDocWriter::XgetTempFolder (const String& folderName)
{
    return File (XSystemSetting::XgetInstance()->systemDataFolder.XgetCopy() + "/" + folderName);
}

bool XMSExcelDocWriter::XprepareTempDocument (const String& templateName, const String& folderName)
{
    const File folder = XgetTempFolder (folderName);

    C_numOfString = 0;
    C_numUniqueString = 0;
    C_stringIndexMap.clear();
    C_stringArray.clear();

    // The folder of an earlier export goes; what is left of it is overwritten by the unpack.
    if (folder.exists())
        folder.deleteRecursively();
    folder.createDirectory();

    int size = 0;
    const char* data = XObjectDefinitionLibrary::XgetNamedResource (templateName.toRawUTF8(), size);
    if (data != nullptr && size > 0 && XUtility::XunzipBinaryData (data, (size_t) size, folder))
        return true;

    XLogger::Xlog (XLogLevelError, "XMSExcelDocWriter::XprepareTempDocument: Error unzip resource: " + templateName);
    return false;
}

int XMSExcelDocWriter::XaddStringIndex (const String& text)
{
    ++C_numOfString;

    // One look-up per cell: a text not seen before comes back as a new entry of number 0.
    int& number = C_stringIndexMap.getReference (text);
    if (number == 0)
    {
        C_stringArray.add (text);
        number = ++C_numUniqueString;
    }
    return number - 1;
}

int XMSExcelDocWriter::XaddFixedStringIndex (const String& text)
{
    ++C_numOfString;
    C_stringArray.add (text);
    ++C_numUniqueString;

    // Later cells of the same text take the first index it got.
    int& number = C_stringIndexMap.getReference (text);
    if (number == 0)
        number = C_numUniqueString;
    return C_numUniqueString - 1;
}

bool XMSExcelDocWriter::XwriteShareString (FileOutputStream* stream)
{
    if (stream == nullptr)
        return false;

    if (! xwriteText (stream, C_shareStringHeading + "count=\"" + String (C_numOfString) + "\" uniqueCount=\""
                                  + String (C_numUniqueString) + "\">"))
        return false;

    for (const auto& text : C_stringArray)
        if (! xwriteText (stream, C_stringBegin) || ! xwriteText (stream, text) || ! xwriteText (stream, C_stringEnd))
            return false;

    return xwriteText (stream, C_shareStringEnding);
}

bool XMSExcelDocWriter::XgenerateExcelFile (const String& targetPath, const String& folderName)
{
    const File folder = XgetTempFolder (folderName);
    if (! folder.isDirectory())
    {
        XLogger::Xlog (XLogLevelError, "XMSExcelDocWriter::XgenerateExcelFile: directory does not exists: " + folderName);
        return false;
    }

    // Nothing is deleted first: the archive replaces the target in one rename once it is whole.
    if (XUtility::XgenerateDirectoryZipFile (targetPath, folder))
        return true;

    XLogger::Xlog (XLogLevelError, "XMSExcelDocWriter::XgenerateExcelFile: cannot write file: " + targetPath);
    return false;
}

//==============================================================================
void XMSExcelDocWriter::XSheetSplice::XclearSplice()
{
    start.clear();
    middle.clear();
    end.clear();
    // The storage stays for the next export's rows.
    rows.clear();
    rowCount = 0;
}

XMSExcelDocWriter::XSplitResult XMSExcelDocWriter::XsplitSheet (const File& sheet, XSheetSplice& splice)
{
    splice.XclearSplice();
    const String text = sheet.loadFileAsString();

    const int markerAt = text.indexOf (splice.marker);
    if (markerAt < 0)
        return XSplitNoMarker;

    // The middle starts at the views, which follow the dimension; data that ends before them, or
    // views before the marker, would put the rows outside the sheet data.
    const int viewsAt = text.indexOf (C_sheetDataStart);
    const int dataEndAt = text.indexOf (C_sheetDataEnd);
    if (viewsAt < markerAt || dataEndAt < 0 || dataEndAt <= viewsAt)
        return XSplitNoSheetData;

    splice.start = text.substring (0, markerAt);
    splice.middle = text.substring (viewsAt, dataEndAt);
    splice.end = text.substring (dataEndAt);
    return XSplitDone;
}

bool XMSExcelDocWriter::XwriteSheet (FileOutputStream* stream, const XSheetSplice& splice)
{
    if (stream == nullptr)
        return false;

    if (! xwriteText (stream, splice.start) || ! xwriteText (stream, splice.marker)
        || ! xwriteText (stream, String (splice.rowCount + C_firstDataRow - 1) + "\"/>") || ! xwriteText (stream, splice.middle))
        return false;

    // All rows in one write: they are one text already.
    return stream->write (splice.rows.data(), splice.rows.size()) && xwriteText (stream, splice.end);
}

int XMSExcelDocWriter::XbeginRow (XSheetSplice& splice, int lastColumn)
{
    const int row = splice.XnextRow();
    ++splice.rowCount;
    auto& out = splice.rows;
    xappendLiteral (out, "<row r=\"");
    xappendDecimal (out, row);
    xappendLiteral (out, "\" spans=\"1:");
    xappendDecimal (out, lastColumn);
    xappendLiteral (out, "\" x14ac:dyDescent=\"0.45\">");
    return row;
}

void XMSExcelDocWriter::XappendTextCell (XSheetSplice& splice, char column, int row, const String& text, bool lastOfRow)
{
    const int index = XaddStringIndex (XXMLUtility::XconvertTextForXML (text));
    auto& out = splice.rows;
    xappendCellStart (out, column, row);
    xappendLiteral (out, "\" t=\"s\"><v>");
    xappendDecimal (out, index);
    if (lastOfRow)
        xappendLiteral (out, "</v></c></row>");
    else
        xappendLiteral (out, "</v></c>");
}

void XMSExcelDocWriter::XappendNumberCell (XSheetSplice& splice, char column, int row, int value)
{
    auto& out = splice.rows;
    xappendCellStart (out, column, row);
    xappendLiteral (out, "\"><v>");
    xappendDecimal (out, value);
    xappendLiteral (out, "</v></c>");
}

bool XMSExcelDocWriter::XwritePartFile (const File& file, const std::function<bool (FileOutputStream*)>& writer, const String& error)
{
    // A part lives only in the work folder until it is packed: it is written in place, and only
    // the archive that replaces the user's file goes through a temporary file, a sync and a
    // rename. A part is never synced itself (the stream's flush would): the packing reads it
    // back from the same system, and the archive is what must reach the disk. Every write is
    // checked, and so is the size on disk once the stream has closed, since the last buffer goes
    // out then and a write cut short by a full disk passes for done.
    file.deleteFile();
    bool written = false;
    int64 size = -1;
    {
        FileOutputStream out (file, C_partBufferSize);
        written = out.openedOk() && writer (&out) && out.getStatus().wasOk();
        size = out.getPosition();
    }
    written = written && XUtility::XcheckWholeFile (file, size);

    if (! written)
        XLogger::Xlog (XLogLevelError, error);
    return written;
}

bool XMSExcelDocWriter::XgenerateWorkbook (const String& targetPath, const String& folderName, const String& logPrefix,
                                           std::initializer_list<XPart> parts)
{
    const File folder = XgetTempFolder (folderName);
    if (! folder.isDirectory())
    {
        XLogger::Xlog (XLogLevelError, logPrefix + "directory does not exists: " + folderName);
        return false;
    }

    for (const auto& part : parts)
        if (! XwritePartFile (File (folder.getFullPathName() + part.path), part.writer, logPrefix + part.error))
            return false;

    return XgenerateExcelFile (targetPath, folderName);
}
