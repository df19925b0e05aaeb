#include "KorvelUtility/XMSExcel3rdPartyDocWriter.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"

const String XMSExcel3rdPartyDocWriter::C_sheetDimension ("<dimension ref=\"A1:O");

const int XMSExcel3rdPartyDocWriter::C_headerLabels[C_headerCount] = {
    298, 569, -1, -2, 401, -3, 564, 131, 506, 547, 548, 549, 550, 493, 494, 159, 474, 475, 495, 496, 497, 498
};

XMSExcelDocWriter::XSheetSplice XMSExcel3rdPartyDocWriter::C_sheet;

namespace
{
const char* const C_listPrepare = "XMSExcel3rdPartyDocWriter::Xprepare3rdPartyTempDocument: ";
const char* const C_listGenerate = "XMSExcel3rdPartyDocWriter::Xgenerate3rdPartyExcelFile: ";
}

bool XMSExcel3rdPartyDocWriter::Xprepare3rdPartyTempDocument (const String& templateName, const String& folderName,
                                                              const String& projectName, const String& companyName,
                                                              const String& author)
{
    if (! XprepareTempDocument (templateName, folderName))
        return false;

    C_sheet.XclearSplice();
    C_sheet.marker = C_sheetDimension;

    const File sheet (XgetTempFolder (folderName).getFullPathName() + C_sheet1Part);
    if (! sheet.existsAsFile())
    {
        XLogger::Xlog (XLogLevelError, String (C_listPrepare) + "Cannot locate sheet file");
        return false;
    }

    const auto result = XsplitSheet (sheet, C_sheet);
    if (result != XSplitDone)
    {
        XLogger::Xlog (XLogLevelError, String (C_listPrepare)
                                           + (result == XSplitNoMarker ? "Cannot locate sheet dimension" : "Cannot locate sheet data"));
        return false;
    }

    const String values[] = { projectName, companyName.isEmpty() ? String ("N/A") : companyName,
                              author.isEmpty() ? String ("Unknown") : author };
    for (int label : C_headerLabels)
        XaddFixedStringIndex (XXMLUtility::XconvertTextForXML (label < 0 ? values[-label - 1] : XLabelText::XgetLabel (label)));
    return true;
}

bool XMSExcel3rdPartyDocWriter::Xadd3rdPartyRow (const StringArray& cells)
{
    const int row = XbeginRow (C_sheet, C_columnCount);
    for (int i = 0; i < C_columnCount; ++i)
        XappendTextCell (C_sheet, (char) ('A' + i), row, cells[i], i == C_columnCount - 1);
    return true;
}

bool XMSExcel3rdPartyDocWriter::Xwrite3rdPartySheet (FileOutputStream* stream)
{
    return XwriteSheet (stream, C_sheet);
}

bool XMSExcel3rdPartyDocWriter::Xgenerate3rdPartyExcelFile (const String& targetPath, const String& folderName)
{
    return XgenerateWorkbook (targetPath, folderName, C_listGenerate,
                              { { C_sharedStringsPart, XwriteShareString, "cannot create share string file" },
                                { C_sheet1Part, Xwrite3rdPartySheet, "cannot create equipment file" } });
}
