#pragma once

#include "KorvelUtility/XMSExcelDocWriter.h"

/*  The list of 3rd-party controls as a workbook of one sheet (sheet1, columns A to O), from the
    template workbook the caller names. Calling order: Xprepare3rdPartyTempDocument, one
    Xadd3rdPartyRow per line, Xgenerate3rdPartyExcelFile. Class-level state only. */
class XMSExcel3rdPartyDocWriter : public XMSExcelDocWriter
{
public:
    XMSExcel3rdPartyDocWriter() = delete;

    // Unpacks the template, cuts the sheet and registers the 22 header strings at their fixed
    // indexes. An empty company becomes "N/A", an empty author "Unknown".
    static bool Xprepare3rdPartyTempDocument (const String& templateName, const String& folderName, const String& projectName,
                                              const String& companyName, const String& author);
    // One row of the texts of columns A to O, in that order; every cell a shared-string cell.
    static bool Xadd3rdPartyRow (const StringArray& cells);
    static bool Xgenerate3rdPartyExcelFile (const String& targetPath, const String& folderName);
    static bool Xwrite3rdPartySheet (FileOutputStream* stream);

    static int XgetRowCount() noexcept    { return C_sheet.rowCount; }

    static constexpr int C_columnCount = 15;
    static const String C_sheetDimension;   // `<dimension ref="A1:O`

    // The header texts by label, in the order of their fixed indexes; -1, -2, -3 stand for the
    // project name, the company and the author.
    static constexpr int C_headerCount = 22;
    static const int C_headerLabels[C_headerCount];

private:
    static XSheetSplice C_sheet;
};
