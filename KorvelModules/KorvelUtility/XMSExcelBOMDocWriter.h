#pragma once

#include "KorvelUtility/XMSExcelDocWriter.h"

/*  The bill of materials as a workbook of two sheets: the equipment list (sheet1, columns A to G)
    and the cable list (sheet2, columns A to E), from the template workbook the caller names.
    Calling order: XprepareBOMTempDocument, then the rows line by line, then XgenerateBOMExcelFile.
    Class-level state only. */
class XMSExcelBOMDocWriter : public XMSExcelDocWriter
{
public:
    XMSExcelBOMDocWriter() = delete;

    // Unpacks the template, cuts both sheets and registers the 20 header strings at their fixed
    // indexes. An empty project name, company or author becomes one, two or three blanks.
    static bool XprepareBOMTempDocument (const String& templateName, const String& folderName, const String& projectName,
                                         const String& companyName, const String& author);
    // One equipment row of seven texts, columns A to G.
    static bool XaddBOMEquipmentRow (const String& a, const String& b, const String& c, const String& d,
                                     const String& e, const String& f, const String& g);
    // One cable row: the number in column A, four texts in B to E.
    static bool XaddBOMCableRow (int cableNumber, const String& b, const String& c, const String& d, const String& e);
    // Writes the shared strings and both sheets into the work folder and packs it into the target.
    static bool XgenerateBOMExcelFile (const String& targetPath, const String& folderName);

    static bool XwriteEqipmentSheet (FileOutputStream* stream);
    static bool XwriteCableSheet (FileOutputStream* stream);

    static int XgetEquipmentRowCount() noexcept    { return C_equipmentSheet.rowCount; }
    static int XgetCableRowCount() noexcept        { return C_cableSheet.rowCount; }

    static const String C_equipmentDimension;   // `<dimension ref="A1:G`
    static const String C_cableDimension;       // `<dimension ref="A1:E`

    // The header texts by label, in the order of their fixed indexes; -1, -2, -3 stand for the
    // project name, the company and the author.
    static constexpr int C_headerCount = 20;
    static const int C_headerLabels[C_headerCount];

private:
    static XSheetSplice C_equipmentSheet;
    static XSheetSplice C_cableSheet;
};
