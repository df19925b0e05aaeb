#include "KorvelJuceHeader.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XMSExcel3rdPartyDocWriter.h"
#include "KorvelUtility/XMSExcelBOMDocWriter.h"
#include "KorvelUtility/XSystemSetting.h"
#include "support/FakePeers.h"
#include "support/FileSizeLimit.h"
#include "support/FileWriting.h"
#include "support/HiddenResource.h"
#include "support/OfficeReadBack.h"

#include <gtest/gtest.h>

/*  The two workbook exporters on their real templates: the shared-string part byte for byte, the
    dimensions and row numbers of the spliced sheets, the header strings at their fixed indexes,
    a missing template, failed writes, and every workbook read back by openpyxl and xlsx2csv. */
namespace
{
    const char* const C_bomTemplate = "BOM_Excel_xlsx";
    const char* const C_bomFolder = "BOM_Excel_temp";
    const char* const C_listTemplate = "ThirdParty_Excel_xlsx";
    const char* const C_listFolder = "ThirdParty_Excel_temp";

    class XMSExcelWriters : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            saved = XSystemSetting::XgetInstance()->systemDataFolder.XgetCopy();
            XSystemSetting::XgetInstance()->systemDataFolder = data.getFullPathName();
            ASSERT_TRUE (out.createDirectory().wasOk());
        }

        void TearDown() override
        {
            XSystemSetting::XgetInstance()->systemDataFolder = saved;
            root.deleteRecursively();
        }

        static String xpart (const File& workbook, const String& name)
        {
            ZipFile zip (workbook);
            const int index = zip.getIndexOfFileName (name);
            if (index < 0)
                return "(no part " + name + ")";
            std::unique_ptr<InputStream> in (zip.createStreamForEntry (index));
            return in != nullptr ? in->readEntireStreamAsString() : String();
        }

        static String xfolderPart (const String& folder, const String& part)
        {
            return File (XMSExcelDocWriter::XgetTempFolder (folder).getFullPathName() + part).loadFileAsString();
        }

        bool xprepareBOM (const String& project = "Hall", const String& company = "Acme", const String& author = "Ann")
        {
            return XMSExcelBOMDocWriter::XprepareBOMTempDocument (C_bomTemplate, C_bomFolder, project, company, author);
        }

        bool xprepareList (const String& project = "Hall", const String& company = "Acme", const String& author = "Ann")
        {
            return XMSExcel3rdPartyDocWriter::Xprepare3rdPartyTempDocument (C_listTemplate, C_listFolder, project, company, author);
        }

        static StringArray xlistRow (int n)
        {
            StringArray row;
            for (int column = 0; column < XMSExcel3rdPartyDocWriter::C_columnCount; ++column)
                row.add ("r" + String (n) + "c" + String (column));
            return row;
        }

        // The header texts as the table of each exporter gives them.
        static StringArray xheaders (const int* labels, int count, const StringArray& values)
        {
            StringArray texts;
            for (int i = 0; i < count; ++i)
                texts.add (labels[i] < 0 ? values[-labels[i] - 1] : XLabelText::XgetLabel (labels[i]));
            return texts;
        }

        File root { File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("palvet_excel", "") };
        File data { root.getChildFile ("data") };
        File out { root.getChildFile ("out") };
        String saved;
    };
}

//==============================================================================
// The shared strings of one export, as bytes: the heading, both counts, the header strings at
// 0 to 19, then each distinct cell text once in the order of first use, escaped.
TEST_F (XMSExcelWriters, SharedStringsPartHoldsCountsAndEscapedTexts)
{
    ASSERT_TRUE (data.createDirectory().wasOk());
    ASSERT_TRUE (xprepareBOM ("P&Q", "<Co>", "\"Ann's\""));
    ASSERT_TRUE (XMSExcelBOMDocWriter::XaddBOMEquipmentRow ("", "&", "<", ">", "\"", "'", "Bb"));
    ASSERT_TRUE (XMSExcelBOMDocWriter::XaddBOMEquipmentRow ("AÇ", "Bb", "&", " ", " ", "None", " "));
    ASSERT_TRUE (XMSExcelBOMDocWriter::XaddBOMCableRow (4, "Cat5", "&", "10m", "Bb"));
    const File target = out.getChildFile ("bom.xlsx");
    ASSERT_TRUE (XMSExcelBOMDocWriter::XgenerateBOMExcelFile (target.getFullPathName(), C_bomFolder));

    auto headers = xheaders (XMSExcelBOMDocWriter::C_headerLabels, XMSExcelBOMDocWriter::C_headerCount,
                             { "P&amp;Q", "&lt;Co&gt;", "&quot;Ann&apos;s&quot;" });
    // The cells' new texts in the order of their first use.
    const StringArray cells { "", "&amp;", "&lt;", "&gt;", "&quot;", "&apos;", "Bb", "A\xc3\x87", " ", "None", "Cat5", "10m" };
    String expected ("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" ");
    expected << "count=\"" << (20 + 7 + 7 + 4) << "\" uniqueCount=\"" << (20 + cells.size()) << "\">";
    for (const auto& text : headers)
        expected << "<si><t>" << text << "</t></si>";
    for (const auto& text : cells)
        expected << "<si><t>" << String::fromUTF8 (text.toRawUTF8()) << "</t></si>";
    expected << "</sst>";
    EXPECT_EQ (xpart (target, "xl/sharedStrings.xml"), expected);
    EXPECT_EQ (XMSExcelDocWriter::XgetNumOfString(), 38);
    EXPECT_EQ (XMSExcelDocWriter::XgetNumUniqueString(), 32);

    // "Bb" and "AÇ" have the same x101 hash (6764) and still their own indexes: 26 and 27.
    const String sheet = xpart (target, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE (sheet.contains ("<c r=\"G8\" t=\"s\"><v>26</v></c></row>")) << sheet;
    EXPECT_TRUE (sheet.contains ("<c r=\"A9\" t=\"s\"><v>27</v></c><c r=\"B9\" t=\"s\"><v>26</v></c>")) << sheet;
    EXPECT_TRUE (xpart (target, "xl/worksheets/sheet2.xml").contains (
        "<row r=\"8\" spans=\"1:5\" x14ac:dyDescent=\"0.45\"><c r=\"A8\"><v>4</v></c><c r=\"B8\" t=\"s\"><v>30</v></c>"
        "<c r=\"C8\" t=\"s\"><v>21</v></c><c r=\"D8\" t=\"s\"><v>31</v></c><c r=\"E8\" t=\"s\"><v>26</v></c></row>"));
    // The parts of the template that nothing rewrote go back unchanged.
    EXPECT_EQ (xpart (target, "xl/styles.xml"), xfolderPart (C_bomFolder, "/xl/styles.xml"));
    EXPECT_TRUE (xpart (target, "[Content_Types].xml").contains ("sharedStrings"));
}

// The dimension ends at the last data row, the first data row is 8, for both exporters and
// every sheet.
TEST_F (XMSExcelWriters, DimensionsFollowTheRows)
{
    struct Case { const char* what; int equipment, cables, list; const char* sheet1, *sheet2, *listSheet; };
    const Case cases[] = {
        { "no rows", 0, 0, 0, "A1:G7", "A1:E7", "A1:O7" },
        { "three rows, one cable", 3, 1, 5, "A1:G10", "A1:E8", "A1:O12" },
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (xprepareBOM()) << c.what;
        for (int i = 0; i < c.equipment; ++i)
            XMSExcelBOMDocWriter::XaddBOMEquipmentRow (String (i + 1), "D", "M", "P", " ", "Input 1(XLR)", " ");
        for (int i = 0; i < c.cables; ++i)
            XMSExcelBOMDocWriter::XaddBOMCableRow (i + 1, "W", "C", "L", "D");
        ASSERT_TRUE (XMSExcelBOMDocWriter::XgenerateBOMExcelFile (out.getChildFile ("b.xlsx").getFullPathName(), C_bomFolder));
        const String s1 = xfolderPart (C_bomFolder, XMSExcelDocWriter::C_sheet1Part);
        const String s2 = xfolderPart (C_bomFolder, XMSExcelDocWriter::C_sheet2Part);
        EXPECT_TRUE (s1.contains (String ("<dimension ref=\"") + c.sheet1 + "\"/><sheetViews>")) << c.what << s1;
        EXPECT_TRUE (s2.contains (String ("<dimension ref=\"") + c.sheet2 + "\"/><sheetViews>")) << c.what;
        EXPECT_EQ (s1.contains ("<row r=\"8\" spans=\"1:6\" x14ac:dyDescent=\"0.45\"><c r=\"A8\" t=\"s\">"), c.equipment > 0) << c.what;
        EXPECT_EQ (s2.contains ("<row r=\"8\" spans=\"1:5\" x14ac:dyDescent=\"0.45\"><c r=\"A8\"><v>1</v>"), c.cables > 0) << c.what;
        // The template's own dimension is gone: one dimension element per sheet.
        EXPECT_EQ (s1.indexOf ("<dimension"), s1.lastIndexOf ("<dimension")) << c.what;

        ASSERT_TRUE (xprepareList()) << c.what;
        for (int i = 0; i < c.list; ++i)
            XMSExcel3rdPartyDocWriter::Xadd3rdPartyRow (xlistRow (i));
        ASSERT_TRUE (XMSExcel3rdPartyDocWriter::Xgenerate3rdPartyExcelFile (out.getChildFile ("l.xlsx").getFullPathName(), C_listFolder));
        const String s3 = xfolderPart (C_listFolder, XMSExcelDocWriter::C_sheet1Part);
        EXPECT_TRUE (s3.contains (String ("<dimension ref=\"") + c.listSheet + "\"/><sheetViews>")) << c.what;
        EXPECT_EQ (s3.contains ("<row r=\"8\" spans=\"1:15\" x14ac:dyDescent=\"0.45\"><c r=\"A8\" t=\"s\">"), c.list > 0) << c.what;
        EXPECT_EQ (s3.contains ("<c r=\"O12\" t=\"s\"><v>"), c.list == 5) << c.what;
    }
}

// Header strings take their fixed indexes whatever their texts: empty values, and values equal
// to a label or to each other. A later cell of such a text takes the first index.
TEST_F (XMSExcelWriters, HeaderStringsKeepTheirIndexes)
{
    struct Case { const char* what; bool bom; String project, company, author; StringArray values; };
    const Case cases[] = {
        { "empty values, bill of materials", true, "", "", "", { " ", "  ", "   " } },
        { "empty values, control list", false, "", "", "", { "", "N/A", "Unknown" } },
        { "values equal to labels", true, XLabelText::XgetLabel (506), XLabelText::XgetLabel (506), "Ann",
          { XLabelText::XgetLabel (506), XLabelText::XgetLabel (506), "Ann" } },
        { "values equal to labels, control list", false, XLabelText::XgetLabel (298), "Acme", "Acme",
          { XLabelText::XgetLabel (298), "Acme", "Acme" } },
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (c.bom ? xprepareBOM (c.project, c.company, c.author) : xprepareList (c.project, c.company, c.author)) << c.what;
        const auto expected = c.bom ? xheaders (XMSExcelBOMDocWriter::C_headerLabels, XMSExcelBOMDocWriter::C_headerCount, c.values)
                                    : xheaders (XMSExcel3rdPartyDocWriter::C_headerLabels, XMSExcel3rdPartyDocWriter::C_headerCount, c.values);
        EXPECT_EQ (XMSExcelDocWriter::XgetStrings(), expected) << c.what;
        EXPECT_EQ (XMSExcelDocWriter::XgetNumUniqueString(), c.bom ? 20 : 22) << c.what;
        EXPECT_EQ (XMSExcelDocWriter::XaddStringIndex (expected[2]), expected.indexOf (expected[2])) << c.what;
    }
    EXPECT_EQ (XLabelText::XgetLabel (401), "Author :");
    EXPECT_EQ (XLabelText::XgetLabel (831), "Device Options");
    EXPECT_EQ (XLabelText::XgetLabel (564), "Control Element List:");
    EXPECT_EQ (XLabelText::XgetLabel (498), "Support Increment");
}

// A template missing from the resources ends the export at prepare: logged with its name,
// false, an empty folder, and the rows of the previous export untouched.
TEST_F (XMSExcelWriters, MissingTemplateStopsAtPrepare)
{
    ASSERT_TRUE (xprepareBOM());
    XMSExcelBOMDocWriter::XaddBOMEquipmentRow ("1", "D", "M", "P", " ", "None", " ");
    ASSERT_TRUE (xprepareList());
    XMSExcel3rdPartyDocWriter::Xadd3rdPartyRow (xlistRow (0));
    const int strings = XMSExcelDocWriter::XgetNumOfString();
    ASSERT_GT (strings, 0);

    for (const char* name : { C_bomTemplate, C_listTemplate })
    {
        korveltest::ScopedHiddenResource hidden (name);
        korveltest::LogCapture log;
        const bool prepared = name == C_bomTemplate ? xprepareBOM() : xprepareList();
        EXPECT_FALSE (prepared) << name;
        EXPECT_TRUE (log.contains (std::string ("XMSExcelDocWriter::XprepareTempDocument: Error unzip resource: ") + name)) << log.text();
        const File folder = XMSExcelDocWriter::XgetTempFolder (name == C_bomTemplate ? C_bomFolder : C_listFolder);
        EXPECT_TRUE (folder.isDirectory()) << name;
        EXPECT_EQ (folder.getNumberOfChildFiles (File::findFilesAndDirectories), 0) << name;
        EXPECT_EQ (XMSExcelDocWriter::XgetNumOfString(), 0) << name;
    }
    EXPECT_EQ (XMSExcelBOMDocWriter::XgetEquipmentRowCount(), 1);
    EXPECT_EQ (XMSExcel3rdPartyDocWriter::XgetRowCount(), 1);

    // Without its folder, generate names it and writes nothing.
    XMSExcelDocWriter::XgetTempFolder (C_bomFolder).deleteRecursively();
    korveltest::LogCapture log;
    const File target = out.getChildFile ("none.xlsx");
    EXPECT_FALSE (XMSExcelBOMDocWriter::XgenerateBOMExcelFile (target.getFullPathName(), C_bomFolder));
    EXPECT_TRUE (log.contains ("XMSExcelBOMDocWriter::XgenerateBOMExcelFile: directory does not exists: BOM_Excel_temp"));
    EXPECT_FALSE (target.exists());
}

// A workbook that cannot be written whole leaves the file that was there: a full disk while a
// part or the archive is written, and a temporary file that cannot be made beside the target.
TEST_F (XMSExcelWriters, FailedWritesLeaveTheOldFile)
{
    const File target = out.getChildFile ("kept.xlsx");
    ASSERT_TRUE (target.replaceWithText ("old workbook"));

    // Many texts fill the shared strings first; one text repeated keeps them small and fills
    // the equipment sheet.
    struct Case { const char* what; bool distinct; const char* logged; };
    const Case cases[] = {
        { "shared strings", true, "XMSExcelBOMDocWriter::XgenerateBOMExcelFile: cannot create share string file" },
        { "equipment sheet", false, "XMSExcelBOMDocWriter::XgenerateBOMExcelFile: cannot create equipment file" },
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (xprepareBOM()) << c.what;
        for (int i = 0; i < 200; ++i)
            XMSExcelBOMDocWriter::XaddBOMEquipmentRow (c.distinct ? String (i) : String ("1"), c.distinct ? "Device " + String (i) : "Device",
                                                       "M", "P", " ", "Input 1(XLR)", " ");
        korveltest::LogCapture log;
        EXPECT_EQ (korveltest::underFileSizeLimit (4096, [&] { return XMSExcelBOMDocWriter::XgenerateBOMExcelFile (target.getFullPathName(), C_bomFolder); }), 0)
            << c.what;
        EXPECT_TRUE (log.contains (c.logged)) << log.text();
        EXPECT_EQ (target.loadFileAsString(), "old workbook") << c.what;
    }

    // The parts are written whole, the archive cannot replace the target: a symbolic link of
    // another user stands at its name (made where this test runs as root), which is never
    // followed; the file it leads to stays.
    const File real = out.getChildFile ("real.xlsx");
    ASSERT_TRUE (target.moveFileTo (real));
    if (! korveltest::plantLinkOfAnotherUser (target, real))
        ASSERT_TRUE (real.moveFileTo (target));
    else
    {
        ASSERT_TRUE (xprepareList());
        XMSExcel3rdPartyDocWriter::Xadd3rdPartyRow (xlistRow (1));
        {
            korveltest::LogCapture log;
            EXPECT_FALSE (XMSExcel3rdPartyDocWriter::Xgenerate3rdPartyExcelFile (target.getFullPathName(), C_listFolder));
            EXPECT_TRUE (log.contains ("XMSExcelDocWriter::XgenerateExcelFile: cannot write file: " + target.getFullPathName().toStdString()));
        }
        EXPECT_EQ (real.loadFileAsString(), "old workbook");
        EXPECT_TRUE (target.isSymbolicLink());
        EXPECT_EQ (korveltest::tempsBeside (target), StringArray());
        ASSERT_TRUE (target.deleteFile());
        ASSERT_TRUE (real.moveFileTo (target));
    }

    ASSERT_TRUE (xprepareList());
    XMSExcel3rdPartyDocWriter::Xadd3rdPartyRow (xlistRow (1));

    // Once it can be written, the workbook replaces the old file in one step.
    EXPECT_TRUE (XMSExcel3rdPartyDocWriter::Xgenerate3rdPartyExcelFile (target.getFullPathName(), C_listFolder));
    EXPECT_TRUE (xpart (target, "xl/worksheets/sheet1.xml").contains ("A1:O8"));
    EXPECT_EQ (korveltest::tempsBeside (target), StringArray());
}

// Both workbooks as openpyxl and xlsx2csv read them: every cell of the data rows equals the text
// passed, the header rows hold the labels and the project values.
TEST_F (XMSExcelWriters, WorkbooksReadBackInOutsideReaders)
{
    const std::vector<StringArray> equipment {
        { "1", "Rack <A>", "Acme & Co", "T-1", "Card \"X\"", "Input 1(XLR)", "Cable 4" },
        { " ", " ", " ", " ", " ", "Input 2(XLR)", "Cable 4" },
        { "2", "Speaker \xc3\xa9t\xc3\xa9", "O'Brien", "S2", " ", "None", " " },
    };
    ASSERT_TRUE (xprepareBOM ("Hall & Co", "", "Ann"));
    for (const auto& row : equipment)
        XMSExcelBOMDocWriter::XaddBOMEquipmentRow (row[0], String::fromUTF8 (row[1].toRawUTF8()), row[2], row[3], row[4], row[5], row[6]);
    XMSExcelBOMDocWriter::XaddBOMCableRow (4, "Cat5", "C-4", "10m", "Stage");
    XMSExcelBOMDocWriter::XaddBOMCableRow (4, "Cat5", "C-4", "10m", "Stage");
    const File bom = out.getChildFile ("bom.xlsx");
    ASSERT_TRUE (XMSExcelBOMDocWriter::XgenerateBOMExcelFile (bom.getFullPathName(), C_bomFolder));

    const auto book = officereadback::readWorkbook (bom);
    ASSERT_TRUE (book.ok) << book.error;
    ASSERT_EQ (book.sheets.size(), 2u);
    const auto& sheet1 = book.sheets[0];
    ASSERT_EQ (sheet1.rows.size(), 10u);
    EXPECT_EQ (sheet1.rows[0][0], XLabelText::XgetLabel (566));
    EXPECT_EQ (sheet1.rows[1][1], "Hall & Co");
    EXPECT_EQ (sheet1.rows[2][1], "  ");
    EXPECT_EQ (sheet1.rows[6], StringArray ({ "Items", "Device Name", "Manufacturer", "Model/Part", "Device Options",
                                              "Input Connections", "Related Cable Item" }));
    for (size_t i = 0; i < equipment.size(); ++i)
    {
        StringArray expected;
        for (const auto& cell : equipment[i])
            expected.add (String::fromUTF8 (cell.toRawUTF8()));
        EXPECT_EQ (sheet1.rows[7 + i], expected) << i;
    }
    const auto& sheet2 = book.sheets[1];
    ASSERT_EQ (sheet2.rows.size(), 9u);
    EXPECT_EQ (sheet2.rows[6], StringArray ({ "Cable #", "Wire Type", "Cable ID", "Cable Length", "Description" }));
    EXPECT_EQ (sheet2.rows[7], StringArray ({ "4", "Cat5", "C-4", "10m", "Stage" }));
    EXPECT_EQ (sheet2.rows[8], sheet2.rows[7]);

    String error;
    const auto csv = officereadback::readSheetWithXlsx2csv (bom, 1, error);
    ASSERT_TRUE (error.isEmpty()) << error;
    ASSERT_GE (csv.size(), 3u);
    for (size_t i = 0; i < equipment.size(); ++i)
        EXPECT_EQ (csv[csv.size() - equipment.size() + i].joinIntoString ("|"), sheet1.rows[7 + i].joinIntoString ("|")) << i;

    std::vector<StringArray> list;
    ASSERT_TRUE (xprepareList ("", "", ""));
    for (int i = 0; i < 5; ++i)
    {
        list.push_back (xlistRow (i));
        XMSExcel3rdPartyDocWriter::Xadd3rdPartyRow (list.back());
    }
    const File controls = out.getChildFile ("controls.xlsx");
    ASSERT_TRUE (XMSExcel3rdPartyDocWriter::Xgenerate3rdPartyExcelFile (controls.getFullPathName(), C_listFolder));
    const auto listBook = officereadback::readWorkbook (controls);
    ASSERT_TRUE (listBook.ok) << listBook.error;
    ASSERT_EQ (listBook.sheets.size(), 1u);
    const auto& rows = listBook.sheets[0].rows;
    ASSERT_EQ (rows.size(), 12u);
    EXPECT_EQ (rows[0][0], "Control Element List:");
    EXPECT_EQ (rows[2][1], "N/A");
    EXPECT_EQ (rows[3][1], "Unknown");
    EXPECT_EQ (rows[6][14], "Support Increment");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (rows[(size_t) (7 + i)], list[(size_t) i]) << i;
    const auto listCsv = officereadback::readSheetWithXlsx2csv (controls, 1, error);
    ASSERT_TRUE (error.isEmpty()) << error;
    ASSERT_GE (listCsv.size(), 5u);
    EXPECT_EQ (listCsv.back().joinIntoString ("|"), list.back().joinIntoString ("|"));
}
