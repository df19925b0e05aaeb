#include "KorvelUtility/XMSExcelBOMDocWriter.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"

const String XMSExcelBOMDocWriter::C_equipmentDimension ("<dimension ref=\"A1:G");
const String XMSExcelBOMDocWriter::C_cableDimension ("<dimension ref=\"A1:E");

const int XMSExcelBOMDocWriter::C_headerLabels[C_headerCount] = {
    566, 506, 131, 111, 152, 555, 567, 568, 556, 557, 147, 558, 559, 298, 569, -1, -2, 401, -3, 831
};

XMSExcelDocWriter::XSheetSplice XMSExcelBOMDocWriter::C_equipmentSheet;
XMSExcelDocWriter::XSheetSplice XMSExcelBOMDocWriter::C_cableSheet;

namespace
{
const char* const C_bomPrepare = "XMSExcelBOMDocWriter::XprepareBOMTempDocument: ";
const char* const C_bomGenerate = "XMSExcelBOMDocWriter::XgenerateBOMExcelFile: ";
}

bool XMSExcelBOMDocWriter::XprepareBOMTempDocument (const String& templateName, const String& folderName,
                                                    const String& projectName, const String& companyName, const String& author)
{
    if (! XprepareTempDocument (templateName, folderName))
        return false;

    C_equipmentSheet.XclearSplice();
    C_cableSheet.XclearSplice();
    C_equipmentSheet.marker = C_equipmentDimension;
    C_cableSheet.marker = C_cableDimension;

    const String folder = XgetTempFolder (folderName).getFullPathName();
    const File equipment (folder + C_sheet1Part);
    const File cables (folder + C_sheet2Part);
    if (! equipment.existsAsFile() || ! cables.existsAsFile())
    {
        XLogger::Xlog (XLogLevelError, String (C_bomPrepare) + "Cannot locate sheet file");
        return false;
    }

    for (auto* each : { &C_equipmentSheet, &C_cableSheet })
    {
        const auto result = XsplitSheet (each == &C_equipmentSheet ? equipment : cables, *each);
        if (result == XSplitNoMarker)
        {
            XLogger::Xlog (XLogLevelError, String (C_bomPrepare)
                                               + (each == &C_equipmentSheet ? "Cannot locate equipment dimension" : "Cannot locate cable dimension"));
            return false;
        }
        if (result == XSplitNoSheetData)
        {
            XLogger::Xlog (XLogLevelError, String (C_bomPrepare) + "Cannot locate sheet data");
            return false;
        }
    }

    // The three values stay distinct even when empty, and every text is escaped.
    const String values[] = { projectName.isEmpty() ? String (" ") : projectName,
                              companyName.isEmpty() ? String ("  ") : companyName,
                              author.isEmpty() ? String ("   ") : author };
    for (int label : C_headerLabels)
        XaddFixedStringIndex (XXMLUtility::XconvertTextForXML (label < 0 ? values[-label - 1] : XLabelText::XgetLabel (label)));
    return true;
}

bool XMSExcelBOMDocWriter::XaddBOMEquipmentRow (const String& a, const String& b, const String& c, const String& d,
                                                const String& e, const String& f, const String& g)
{
    const int row = XbeginRow (C_equipmentSheet, 6);
    const String* cells[] = { &a, &b, &c, &d, &e, &f, &g };
    for (int i = 0; i < 7; ++i)
        XappendTextCell (C_equipmentSheet, (char) ('A' + i), row, *cells[i], i == 6);
    return true;
}

bool XMSExcelBOMDocWriter::XaddBOMCableRow (int cableNumber, const String& b, const String& c, const String& d, const String& e)
{
    const int row = XbeginRow (C_cableSheet, 5);
    XappendNumberCell (C_cableSheet, 'A', row, cableNumber);
    const String* cells[] = { &b, &c, &d, &e };
    for (int i = 0; i < 4; ++i)
        XappendTextCell (C_cableSheet, (char) ('B' + i), row, *cells[i], i == 3);
    return true;
}

bool XMSExcelBOMDocWriter::XwriteEqipmentSheet (FileOutputStream* stream)
{
    return XwriteSheet (stream, C_equipmentSheet);
}

bool XMSExcelBOMDocWriter::XwriteCableSheet (FileOutputStream* stream)
{
    return XwriteSheet (stream, C_cableSheet);
}

bool XMSExcelBOMDocWriter::XgenerateBOMExcelFile (const String& targetPath, const String& folderName)
{
    return XgenerateWorkbook (targetPath, folderName, C_bomGenerate,
                              { { C_sharedStringsPart, XwriteShareString, "cannot create share string file" },
                                { C_sheet1Part, XwriteEqipmentSheet, "cannot create equipment file" },
                                { C_sheet2Part, XwriteCableSheet, "cannot create cable file" } });
}
