#include "KorvelJuceHeader.h"
#include "KorvelUtility/XMSWordDocWriter.h"
#include "support/FileSizeLimit.h"
#include "support/OfficeReadBack.h"

#include <gtest/gtest.h>
#include <functional>

/*  The Word 2003 XML writer: each operation's fragment byte for byte, escaping, a refused write,
    and a whole document read back by xmllint and lxml. */
namespace
{
    using Write = std::function<bool (FileOutputStream*)>;

    class XMSWordDocWriterTest : public ::testing::Test
    {
    protected:
        void TearDown() override    { folder.deleteRecursively(); }

        // What the operations write into a fresh file, and whether each said it was written.
        String xwritten (const Write& write, bool& ok)
        {
            const File file = folder.getNonexistentChildFile ("doc", ".xml");
            {
                FileOutputStream stream (file);
                ok = stream.openedOk() && write (&stream);
            }
            return file.loadFileAsString();
        }

        File folder { File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("palvet_word", "") };
        void SetUp() override    { ASSERT_TRUE (folder.createDirectory().wasOk()); }
    };

    const String C_side4Left ("    <w:pPr> <w:pBdr> <w:left w:val=\"single\" w:sz=\"4\" /> </w:pBdr> </w:pPr> \n");
    const String C_side4Right ("    <w:pPr> <w:pBdr> <w:right w:val=\"single\" w:sz=\"4\" /> </w:pBdr> </w:pPr> \n");
    const String C_top8 ("    <w:pPr> <w:pBdr> <w:top w:val=\"single\" w:sz=\"8\" /> </w:pBdr> </w:pPr> \n");
    const String C_bottom8 ("    <w:pPr> <w:pBdr> <w:bottom w:val=\"single\" w:sz=\"8\" /> </w:pBdr> </w:pPr> \n");

    String xcell (const String& text, int size, bool bold)
    {
        return "    <w:tc> <w:p> <w:r> <w:rPr> " + String (bold ? "<w:b /> " : "") + "<w:sz w:val=\"" + String (size)
               + "\" /> </w:rPr> <w:t>" + text + "</w:t> </w:r> </w:p> </w:tc>\n";
    }
}

TEST_F (XMSWordDocWriterTest, FragmentsAreWrittenByteForByte)
{
    struct Case { const char* what; Write write; String expected; };
    const Case cases[] = {
        { "begin, title Report, author Ann", [] (FileOutputStream* s) { return XMSWordDocWriter::XbeginDoc (s, "Report", "Ann"); },
          "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<?mso-application progid=\"Word.Document\"?>\n"
          "<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\" "
          "xmlns:o=\"urn:schemas-microsoft-com:office:office\">\n<o:DocumentProperties>\n<o:Title>Report</o:Title>\n"
          "<o:Author>Ann</o:Author>\n</o:DocumentProperties>\n<w:fonts></w:fonts>\n<w:styles></w:styles>\n<w:docPr></w:docPr>\n"
          "<w:body>\n" },
        { "end", [] (FileOutputStream* s) { return XMSWordDocWriter::XendDoc (s); }, "</w:body>\n</w:wordDocument>\n" },
        { "title of size 32, Devices", [] (FileOutputStream* s) { return XMSWordDocWriter::XwriteTitle (s, 32, "Devices"); },
          "<w:p> <w:r> <w:rPr> <w:b /> <w:sz w:val=\"32\" /> </w:rPr> <w:t>Devices </w:t> </w:r> </w:p>\n" },
        { "boxed title with two tabs", [] (FileOutputStream* s) { return XMSWordDocWriter::XwriteBoxedTitle (s, 28, 2, "FF0000", "Plan"); },
          "<w:p> <w:pPr> <w:pBdr>\n"
          "    <w:top w:val=\"single\" w:sz=\"24\" w:space=\"1\" w:color=\"FF0000\" />\n"
          "    <w:left w:val=\"single\" w:sz=\"24\" w:space=\"1\" w:color=\"FF0000\" />\n"
          "    <w:bottom w:val=\"single\" w:sz=\"24\" w:space=\"1\" w:color=\"FF0000\" />\n"
          "    <w:right w:val=\"single\" w:sz=\"24\" w:space=\"1\" w:color=\"FF0000\" />\n"
          "     </w:pBdr> </w:pPr>\n<w:r> <w:tab/> <w:tab/> <w:rPr> <w:b /> <w:sz w:val=\"28\" /> </w:rPr> <w:t>Plan </w:t> </w:r>\n"
          "</w:p>\n" },
        { "boxed title without tabs", [] (FileOutputStream* s) { return XMSWordDocWriter::XwriteBoxedTitle (s, 20, -1, "00FF00", "X"); },
          "<w:p> <w:pPr> <w:pBdr>\n"
          "    <w:top w:val=\"single\" w:sz=\"24\" w:space=\"1\" w:color=\"00FF00\" />\n"
          "    <w:left w:val=\"single\" w:sz=\"24\" w:space=\"1\" w:color=\"00FF00\" />\n"
          "    <w:bottom w:val=\"single\" w:sz=\"24\" w:space=\"1\" w:color=\"00FF00\" />\n"
          "    <w:right w:val=\"single\" w:sz=\"24\" w:space=\"1\" w:color=\"00FF00\" />\n"
          "     </w:pBdr> </w:pPr>\n<w:r> <w:rPr> <w:b /> <w:sz w:val=\"20\" /> </w:rPr> <w:t>X </w:t> </w:r>\n</w:p>\n" },
        { "empty line", [] (FileOutputStream* s) { return XMSWordDocWriter::XwriteEmptyLine (s); }, "<w:p> </w:p>\n" },
        { "table of three columns", [] (FileOutputStream* s) { return XMSWordDocWriter::XwriteBeginTable (s, 3); },
          "<w:tbl>\n  <w:tblPr> <w:tblStyle w:val=\"TableGrid\" /> <w:tblW w:w=\"5000\" w:type=\"pct\" /> </w:tblPr>\n"
          "  <w:tblGrid>\n    <w:gridCol />\n    <w:gridCol />\n    <w:gridCol />\n  </w:tblGrid>\n" },
        { "table of no columns", [] (FileOutputStream* s) { return XMSWordDocWriter::XwriteBeginTable (s, 0); },
          "<w:tbl>\n  <w:tblPr> <w:tblStyle w:val=\"TableGrid\" /> <w:tblW w:w=\"5000\" w:type=\"pct\" /> </w:tblPr>\n"
          "  <w:tblGrid>\n  </w:tblGrid>\n" },
        { "row of no cells", [] (FileOutputStream* s) { return XMSWordDocWriter::XwriteTableRow (s, {}, 20, true, true, true, 4, 8); },
          "  <w:tr>\n</w:tr>\n" },
        { "two cells, side width 4, both flags",
          [] (FileOutputStream* s) { return XMSWordDocWriter::XwriteTableRow (s, { "A", "B" }, 20, true, true, true, 4, 8); },
          "  <w:tr>\n" + C_side4Left + C_top8 + C_bottom8 + xcell ("A", 20, true) + C_side4Right + C_top8 + C_bottom8
              + xcell ("B", 20, true) + "</w:tr>\n" },
        { "one cell gets both sides, no flags, not bold",
          [] (FileOutputStream* s) { return XMSWordDocWriter::XwriteTableRow (s, { "Only" }, 18, false, false, false, 4, 8); },
          "  <w:tr>\n" + C_side4Left + C_side4Right + xcell ("Only", 18, false) + "</w:tr>\n" },
        { "no side border", [] (FileOutputStream* s) { return XMSWordDocWriter::XwriteTableRow (s, { "a", "b" }, 18, false, false, true, 0, 8); },
          "  <w:tr>\n" + C_bottom8 + xcell ("a", 18, false) + C_bottom8 + xcell ("b", 18, false) + "</w:tr>\n" },
        { "end of table", [] (FileOutputStream* s) { return XMSWordDocWriter::XwriteEndTable (s); }, "</w:tbl>\n" },
        // Every text and the colour are escaped, so the document stays XML.
        { "escaped texts", [] (FileOutputStream* s) { return XMSWordDocWriter::XwriteTitle (s, 24, "a<b & \"c\" 'd'>"); },
          "<w:p> <w:r> <w:rPr> <w:b /> <w:sz w:val=\"24\" /> </w:rPr> <w:t>a&lt;b &amp; &quot;c&quot; &apos;d&apos;&gt; </w:t> </w:r> </w:p>\n" },
        { "escaped cell", [] (FileOutputStream* s) { return XMSWordDocWriter::XwriteTableRow (s, { "<&>" }, 18, false, false, false, 0, 0); },
          "  <w:tr>\n" + xcell ("&lt;&amp;&gt;", 18, false) + "</w:tr>\n" },
    };
    for (const auto& c : cases)
    {
        bool ok = false;
        EXPECT_EQ (xwritten (c.write, ok), c.expected) << c.what;
        EXPECT_TRUE (ok) << c.what;
    }
    bool ok = true;
    EXPECT_FALSE (XMSWordDocWriter::XwriteEmptyLine (nullptr));
    xwritten ([] (FileOutputStream* s) { return XMSWordDocWriter::XbeginDoc (s, "T", "A"); }, ok);
    EXPECT_TRUE (ok);
}

// A disk that fills up while the document is written is reported, not passed over.
TEST_F (XMSWordDocWriterTest, RefusedWritesAreReported)
{
    const File file = folder.getChildFile ("full.xml");
    const int result = korveltest::underFileSizeLimit (512, [&]
    {
        FileOutputStream stream (file, 16);
        bool ok = XMSWordDocWriter::XbeginDoc (&stream, "Report", "Ann");
        for (int i = 0; ok && i < 100; ++i)
            ok = XMSWordDocWriter::XwriteTitle (&stream, 24, "Line " + String (i));
        return ok;
    });
    EXPECT_EQ (result, 0);
    EXPECT_LE (file.getSize(), 512);
}

// A whole document passes xmllint, and its text nodes, read with lxml, hold every title and cell
// in order, with texts that need escaping and letters beyond ASCII.
TEST_F (XMSWordDocWriterTest, DocumentReadsBackInOrder)
{
    const File file = folder.getChildFile ("report.xml");
    StringArray expected;
    {
        FileOutputStream stream (file);
        ASSERT_TRUE (stream.openedOk());
        ASSERT_TRUE (XMSWordDocWriter::XbeginDoc (&stream, "Report <1>", "Ann & Bo"));
        ASSERT_TRUE (XMSWordDocWriter::XwriteTitle (&stream, 32, "Devices"));
        expected.add ("Devices ");
        ASSERT_TRUE (XMSWordDocWriter::XwriteBoxedTitle (&stream, 28, 1, "0000FF", "Plan \"A\""));
        expected.add ("Plan \"A\" ");
        ASSERT_TRUE (XMSWordDocWriter::XwriteEmptyLine (&stream));
        ASSERT_TRUE (XMSWordDocWriter::XwriteBeginTable (&stream, 2));
        const StringArray rows[] = { { "Name", "Model" }, { "Rack <7>", String::fromUTF8 ("Caf\xc3\xa9 & bar") }, { "'x'", "" } };
        for (const auto& row : rows)
        {
            ASSERT_TRUE (XMSWordDocWriter::XwriteTableRow (&stream, row, 20, &row == &rows[0], true, true, 4, 8));
            expected.addArray (row);
        }
        ASSERT_TRUE (XMSWordDocWriter::XwriteEndTable (&stream));
        ASSERT_TRUE (XMSWordDocWriter::XendDoc (&stream));
    }
    EXPECT_EQ (officereadback::xmllint (file), String());
    String error;
    const auto texts = officereadback::readWordTexts (file, error);
    ASSERT_TRUE (error.isEmpty()) << error;
    EXPECT_EQ (texts, expected);
}
