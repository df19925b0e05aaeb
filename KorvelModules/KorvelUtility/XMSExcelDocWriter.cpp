#include "KorvelUtility/XMSExcelDocWriter.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinitionLibrary.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"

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

    if (C_stringIndexMap.contains (text))
        return C_stringIndexMap[text] - 1;

    C_stringArray.add (text);
    ++C_numUniqueString;
    C_stringIndexMap.set (text, C_numUniqueString);
    return C_numUniqueString - 1;
}

int XMSExcelDocWriter::XaddFixedStringIndex (const String& text)
{
    ++C_numOfString;
    C_stringArray.add (text);
    ++C_numUniqueString;

    // Later cells of the same text take the first index it got.
    if (! C_stringIndexMap.contains (text))
        C_stringIndexMap.set (text, C_numUniqueString);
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
    rows.clear();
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
        || ! xwriteText (stream, String (splice.rows.size() + C_firstDataRow - 1) + "\"/>") || ! xwriteText (stream, splice.middle))
        return false;

    for (const auto& row : splice.rows)
        if (! xwriteText (stream, row))
            return false;

    return xwriteText (stream, splice.end);
}

void XMSExcelDocWriter::XappendTextCell (String& rowText, juce_wchar column, int row, const String& text, bool lastOfRow)
{
    const int index = XaddStringIndex (XXMLUtility::XconvertTextForXML (text));
    rowText << "<c r=\"" << String::charToString (column) << row << "\" t=\"s\"><v>" << index
            << (lastOfRow ? "</v></c></row>" : "</v></c>");
}

String XMSExcelDocWriter::XrowStart (int row, int lastColumn)
{
    // Room for the row's cells as well: they are appended to this text.
    String text;
    text.preallocateBytes (512);
    text << "<row r=\"" << row << "\" spans=\"1:" << lastColumn << "\" x14ac:dyDescent=\"0.45\">";
    return text;
}

bool XMSExcelDocWriter::XwritePartFile (const File& file, const std::function<bool (FileOutputStream*)>& writer, const String& error)
{
    // A part lives only in the work folder until it is packed: it is written in place, and only
    // the archive that replaces the user's file goes through a temporary file and a rename. Every
    // write is checked, and so is the size on disk, since a write cut short by a full disk
    // passes for done.
    file.deleteFile();
    bool written = false;
    int64 size = -1;
    {
        FileOutputStream out (file, C_partBufferSize);
        written = out.openedOk() && writer (&out);
        out.flush();
        written = written && out.getStatus().wasOk();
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
