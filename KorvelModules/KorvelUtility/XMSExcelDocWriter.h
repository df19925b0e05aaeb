#pragma once

#include "KorvelJuceCoreHeader.h"
#include <functional>
#include <string>

/*  The base of the spreadsheet exporters. A workbook is never built from nothing: an embedded
    template workbook is unpacked into a work folder of the data folder, its shared-string part and
    worksheets are rewritten there, and the folder is packed again into the file the user chose.
    This class owns what both exporters share: the work folder, the shared-string table, the
    shared-string part, the worksheet splice and the packing. Class-level state only, message
    thread only, one export at a time from its prepare to its generate.

    The shared-string table is keyed by the text itself: two different texts never share an
    index, whatever their hashes. Every text is escaped before it is registered, so every part
    reads back as XML. */
class XMSExcelDocWriter
{
public:
    XMSExcelDocWriter() = delete;

    // The template resource unpacked into a fresh work folder (the data folder, "/", the name);
    // the shared-string table emptied. False, logged, when the resource is missing or does not
    // unpack.
    static bool XprepareTempDocument (const String& templateName, const String& folderName);

    // The 0-based shared-string index of the text (already escaped): the index of its first
    // registration, or a new one.
    static int XaddStringIndex (const String& text);
    // A new index for the text even when it was registered before: the template's header cells
    // refer to their strings by fixed indexes.
    static int XaddFixedStringIndex (const String& text);

    // The whole shared-string part; false when the stream refused a write.
    static bool XwriteShareString (FileOutputStream* stream);

    // Packs the work folder into the target, written through "temp_" + its name beside it and
    // one rename: a failure leaves an existing target as it was.
    static bool XgenerateExcelFile (const String& targetPath, const String& folderName);

    //==============================================================================
    // The worksheet splice: the template sheet cut around its dimension element, the rows added
    // since prepare, and the sheet written back with the dimension ending at the last row.
    struct XSheetSplice
    {
        String marker;          // `<dimension ref="A1:` and the sheet's last column letter
        String start;           // everything before the marker
        String middle;          // from "<sheetViews>" up to "</sheetData>"
        String end;             // from "</sheetData>" to the end
        std::string rows;       // the finished XML of every row, in the order added
        int rowCount = 0;

        void XclearSplice();
        // The row number of the next row: rows 1 to 7 are the template's header.
        int XnextRow() const noexcept    { return rowCount + C_firstDataRow; }
    };

    enum XSplitResult
    {
        XSplitDone = 0,
        XSplitNoMarker = 1,
        XSplitNoSheetData = 2
    };

    // Reads the sheet file and cuts it; the splice keeps its marker and loses its rows.
    static XSplitResult XsplitSheet (const File& sheet, XSheetSplice& splice);
    // The sheet as the splice holds it; false when the stream refused a write.
    static bool XwriteSheet (FileOutputStream* stream, const XSheetSplice& splice);

    // Starts the next data row of the splice (its start tag, spans and the row height attribute
    // of the templates) and gives its row number; its cells follow, the last one closing it.
    static int XbeginRow (XSheetSplice& splice, int lastColumn);
    // Appends a shared-string cell of the column (a letter) and row: the text escaped and
    // registered; the last cell of a row closes it.
    static void XappendTextCell (XSheetSplice& splice, char column, int row, const String& text, bool lastOfRow);
    // Appends a number cell of the column and row.
    static void XappendNumberCell (XSheetSplice& splice, char column, int row, int value);

    // The work folder of a name (the data folder, "/", the name).
    static File XgetTempFolder (const String& folderName);
    // Writes one part file of the work folder in place, every write and the size on disk
    // checked; on failure `error` is logged and the result is false.
    static bool XwritePartFile (const File& file, const std::function<bool (FileOutputStream*)>& writer, const String& error);

    // One part an exporter rewrites: its path in the work folder, its writer, and the text
    // logged after the exporter's prefix when it cannot be written.
    struct XPart
    {
        const String& path;
        bool (*writer) (FileOutputStream*);
        const char* error;
    };
    // The generate step of an exporter: the work folder must exist (else "<prefix>directory does
    // not exists: " and the name are logged), the parts are written in turn, and the folder is
    // packed into the target. False at the first step that fails.
    static bool XgenerateWorkbook (const String& targetPath, const String& folderName, const String& logPrefix,
                                   std::initializer_list<XPart> parts);

    static constexpr int C_firstDataRow = 8;

    static const String C_shareStringHeading;
    static const String C_shareStringEnding;
    static const String C_stringBegin;
    static const String C_stringEnd;
    static const String C_sheetDataStart;   // "<sheetViews>"
    static const String C_sheetDataEnd;     // "</sheetData>"

    static const String C_sharedStringsPart;   // "/xl/sharedStrings.xml"
    static const String C_sheet1Part;          // "/xl/worksheets/sheet1.xml"
    static const String C_sheet2Part;          // "/xl/worksheets/sheet2.xml"

    static int XgetNumOfString() noexcept          { return C_numOfString; }
    static int XgetNumUniqueString() noexcept      { return C_numUniqueString; }
    static const StringArray& XgetStrings() noexcept    { return C_stringArray; }

private:
    static int C_numOfString;
    static int C_numUniqueString;
    static HashMap<String, int> C_stringIndexMap;    // text to its 1-based number
    static StringArray C_stringArray;
};
