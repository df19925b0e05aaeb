/*
 * Cuts the input into one list of text cells and feeds that list to three writers in turn: the
 * equipment and cable workbook, the control list workbook and the Word report. The row calls of a
 * workbook name no file or folder, so prepare, rows and generate have to run in that order. Each
 * workbook's parts are then parsed from its work folder, and the report from the file it was
 * streamed to. The system's data folder setting is shared state, redirected for the run of one
 * input and put back at the end.
 */
#include "KorvelJuceHeader.h"
#include "KorvelUtility/XMSExcel3rdPartyDocWriter.h"
#include "KorvelUtility/XMSExcelBOMDocWriter.h"
#include "KorvelUtility/XMSWordDocWriter.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XXMLReader.h"
#include "FuzzCheck.h"
#include <cstdint>

// Texts of any code point (surrogates, controls and non-characters among them) as a project's
// names, a bill of materials, a 3rd-party control list and a report carry them: every three
// bytes are one code point, modulo 0x110000; 0x1F ends a cell. They go through the rows of both
// workbooks, which are written whole, and through the titles and table rows of a Word document.
// Every part written reads back with the project's XML reader, and every writer reports success.
namespace
{
    // Returns at least one cell, so cells[0] exists even for empty input, and at most 65: the loop
    // stops at 64 and the tail is added after it. Bytes 00 00 41 00 00 1F 00 00 42 give "A" and
    // "B"; one or two leftover bytes are ignored.
    StringArray xcellsOf (const uint8_t* data, size_t size)
    {
        StringArray cells;
        String cell;
        for (size_t i = 0; i + 2 < size && cells.size() < 64; i += 3)
        {
            // The modulo folds high values back into range: 11 00 41 is 0x110041, which becomes
            // 0x41, "A".
            const auto c = (juce_wchar) (((uint32) data[i] << 16 | (uint32) data[i + 1] << 8 | data[i + 2]) % 0x110000u);
            if (c == 0x1f)
            {
                cells.add (cell);
                cell.clear();
            }
            else if (c != 0)
            {
                // The array is read as a zero-terminated string, which is why a zero code point is
                // left out above.
                const juce_wchar text[] = { c, 0 };
                cell += String (CharPointer_UTF32 (text));
            }
        }
        cells.add (cell);
        return cells;
    }

    void xcheckParses (const File& file)
    {
        String error;
        xcheck (XXMLReader::XparseFile (file, error) != nullptr);
    }

    // The data folder of the run: the writers' work folders go there.
    const File& xdataFolder()
    {
        // The initialiser runs on the first call only, so later inputs reuse the folder and meet
        // the files of earlier ones.
        static const File folder = []
        {
            const File made = File::getSpecialLocation (File::tempDirectory).getChildFile ("palvet_office_writers_fuzz_"
                                                                                             + String (Time::currentTimeMillis()));
            made.createDirectory();
            return made;
        }();
        return folder;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const StringArray cells = xcellsOf (data, jmin (size, (size_t) 3 * 2048));
    auto& setting = XSystemSetting::XgetInstance()->systemDataFolder;
    const String saved = setting.XgetCopy();
    setting = xdataFolder().getFullPathName();

    const File bom = xdataFolder().getChildFile ("bom.xlsx");
    xcheck (XMSExcelBOMDocWriter::XprepareBOMTempDocument ("BOM_Excel_xlsx", "BOM_Excel_temp", cells[0], cells[1], cells[2]));
    // The first pass runs even with fewer than seven cells, since StringArray gives an empty
    // string for an index past its end. With 16 cells the rows start at 0 and 7, and the last two
    // cells go unused here.
    for (int i = 0; i + 7 <= cells.size() || i == 0; i += 7)
    {
        xcheck (XMSExcelBOMDocWriter::XaddBOMEquipmentRow (cells[i], cells[i + 1], cells[i + 2], cells[i + 3], cells[i + 4],
                                                          cells[i + 5], cells[i + 6]));
        // The number starts below zero: -3, then 4, 11 and so on.
        xcheck (XMSExcelBOMDocWriter::XaddBOMCableRow (i - 3, cells[i + 1], cells[i + 3], cells[i + 5], cells[i]));
    }
    xcheck (XMSExcelBOMDocWriter::XgenerateBOMExcelFile (bom.getFullPathName(), "BOM_Excel_temp"));
    const String bomFolder = XMSExcelDocWriter::XgetTempFolder ("BOM_Excel_temp").getFullPathName();
    for (const auto& part : { XMSExcelDocWriter::C_sharedStringsPart, XMSExcelDocWriter::C_sheet1Part, XMSExcelDocWriter::C_sheet2Part })
        xcheckParses (File (bomFolder + part));

    const File list = xdataFolder().getChildFile ("list.xlsx");
    xcheck (XMSExcel3rdPartyDocWriter::Xprepare3rdPartyTempDocument ("ThirdParty_Excel_xlsx", "ThirdParty_Excel_temp", cells[2],
                                                                    cells[1], cells[0]));
    StringArray row;
    for (int i = 0; i < cells.size(); ++i)
    {
        row.add (cells[i]);
        // The last cell also closes a row, so the final row may be shorter than the others.
        if (row.size() == XMSExcel3rdPartyDocWriter::C_columnCount || i == cells.size() - 1)
        {
            xcheck (XMSExcel3rdPartyDocWriter::Xadd3rdPartyRow (row));
            row.clear();
        }
    }
    xcheck (XMSExcel3rdPartyDocWriter::Xgenerate3rdPartyExcelFile (list.getFullPathName(), "ThirdParty_Excel_temp"));
    const String listFolder = XMSExcelDocWriter::XgetTempFolder ("ThirdParty_Excel_temp").getFullPathName();
    for (const auto& part : { XMSExcelDocWriter::C_sharedStringsPart, XMSExcelDocWriter::C_sheet1Part })
        xcheckParses (File (listFolder + part));

    const File word = xdataFolder().getChildFile ("report.xml");
    // FileOutputStream appends to an existing file, so the previous input's report has to go
    // first.
    word.deleteFile();
    {
        // The inner scope closes the stream, which flushes its buffer before the report is parsed.
        FileOutputStream stream (word);
        xcheck (XMSWordDocWriter::XbeginDoc (&stream, cells[0], cells[1]));
        xcheck (XMSWordDocWriter::XwriteTitle (&stream, 32, cells[2]));
        xcheck (XMSWordDocWriter::XwriteBoxedTitle (&stream, 28, (int) (size % 4), cells[3], cells[4]));
        xcheck (XMSWordDocWriter::XwriteEmptyLine (&stream));
        xcheck (XMSWordDocWriter::XwriteBeginTable (&stream, 3));
        // With i at 0, 3, 6 and 9 the two flags taken from its bits go through all four
        // combinations.
        for (int i = 0; i < cells.size(); i += 3)
            xcheck (XMSWordDocWriter::XwriteTableRow (&stream, { cells[i], cells[i + 1], cells[i + 2] }, 20, (i & 1) != 0, true,
                                                      (i & 2) != 0, 4, 8));
        xcheck (XMSWordDocWriter::XwriteEndTable (&stream));
        xcheck (XMSWordDocWriter::XendDoc (&stream));
    }
    xcheckParses (word);

    setting = saved;
    return 0;
}
