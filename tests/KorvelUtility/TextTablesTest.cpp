/*
 * Checks the label, message and tooltip tables through their public language switch and look-up.
 * The table array gives each table's functions, expected row count, placeholder and empty-cell
 * counts, so most checks run as one loop over it. Coverage lists are compiled into this file as
 * statements and say which cells hold no text. Fallback is proved by address: an empty cell must
 * return the very object that the English look-up returned, not just an equal text. The current
 * language is state that lasts between look-ups, so the fixture puts all three tables back to
 * English before and after each test.
 */
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XTooltips.h"
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

namespace
{
// Which cells of a table must hold no text, as the coverage lists next to the data files give it.
struct Coverage
{
    // The three lists are sized once from the row count and start all false, so a row that no list
    // names counts as a used row with text in every column.
    explicit Coverage (int rows) : freeRow (rows, false), emptyRow (rows, false), emptyCell (rows, std::array<bool, C_languageCount> {}) {}

    // Ranges include both ends, so 5 to 5 marks one row and a last below the first marks none.
    // Marking a row twice changes nothing. at() throws on a row outside the table, which turns a
    // wrong list entry into a failed test instead of a stray write.
    void markFree (int first, int last)       { for (int r = first; r <= last; ++r) freeRow.at (r) = true; }
    // Whole rows are kept apart from single cells, because only a row in this list may have an
    // empty English cell. Merging the two would lose what the English column is checked against.
    void markEmptyRows (int first, int last)  { for (int r = first; r <= last; ++r) emptyRow.at (r) = true; }
    // Marks one language column over a range of rows. The column is range-checked as well, by the
    // array's at().
    void markEmptyCells (int column, int first, int last)
    {
        for (int r = first; r <= last; ++r)
            emptyCell.at (r).at (column) = true;
    }

    // A cell named by both lists still counts once. The indices are not checked here, so callers
    // must keep the row below the count given to the constructor.
    bool mustBeEmpty (int row, int column) const { return emptyRow[row] || emptyCell[row][column]; }

    // A free row is left out of both the counts and the cell checks, whatever its cells hold.
    std::vector<bool> freeRow, emptyRow;
    std::vector<std::array<bool, C_languageCount>> emptyCell;
};

// The coverage lists are written as calls of these three macros. Each expands to a statement on a
// local variable that must be named coverage, so the functions below have to use that name. The
// semicolon is part of the macro.
#define KORVEL_FREE_ROWS(first, last) coverage.markFree (first, last);
#define KORVEL_EMPTY_ROWS(first, last) coverage.markEmptyRows (first, last);
#define KORVEL_EMPTY_CELLS(column, first, last) coverage.markEmptyCells (column, first, last);

// The list is included inside the function body, so its entries run as statements each time the
// function is called. The macros must therefore be defined before this point and may be removed
// only after the last of the three functions.
Coverage labelCoverage()
{
    Coverage coverage (XLabelText::C_labelCount);
#include "KorvelUtility/XLabelTextCoverage.inc"
    return coverage;
}

Coverage literalCoverage()
{
    Coverage coverage (XLiteral::C_literalCount);
#include "KorvelUtility/XLiteralCoverage.inc"
    return coverage;
}

Coverage tooltipCoverage()
{
    Coverage coverage (XTooltips::C_tooltipCount);
#include "KorvelUtility/XTooltipsCoverage.inc"
    return coverage;
}

#undef KORVEL_FREE_ROWS
#undef KORVEL_EMPTY_ROWS
#undef KORVEL_EMPTY_CELLS

// One table as its callers see it, with the values expected of it. The functions are plain
// pointers, so the same loop can drive all three classes.
struct TableCase
{
    const char* name;
    void (*setLanguage) (XLanguage);
    // Returns a reference, which is what lets the tests compare addresses and tell a fallback from
    // a separate cell with the same text.
    const String& (*get) (int);
    // Must equal the table's own count constant: the coverage is sized from that constant, while
    // the loops index it up to this number without a range check.
    int rowCount;
    const char* placeholder;
    // Per column: the number of cells without text, free rows left aside.
    std::array<int, C_languageCount> emptyCells;
    // Kept as a function, so the lists are built when a test asks for them and not during static
    // initialization.
    Coverage (*coverage)();
};

// The order matters, since tests below pick labels, messages and tooltips as entries 0, 1 and 2.
// The empty counts follow the language columns: German messages have 114 + 16 = 130, the 16 being
// the rows empty everywhere. Italian tooltips count all 231 rows, which also means that no tooltip
// row may be free, as free rows are not counted.
const TableCase tables[] = {
    { "labels", XLabelText::XsetLanguage, XLabelText::XgetLabel, 992, "*** Unknown ***",
      { 9, 51, 52, 216, 983, 294, 293 }, labelCoverage },
    // 16 rows are left out of the message list and are empty in every column.
    { "messages", XLiteral::XsetLanguage, XLiteral::XgetString, 498, "*** Unknown Message ***",
      { 16, 30 + 16, 30 + 16, 114 + 16, 497, 209 + 16, 208 + 16 }, literalCoverage },
    { "tooltips", XTooltips::XsetLanguage, XTooltips::XgetString, 231, "*** Unknown Message ***",
      { 0, 231 - 221, 231 - 220, 231 - 180, 231, 231 - 34, 231 - 34 }, tooltipCoverage },
};

// Each table holds its own current language, so one call per table is needed.
void setAllLanguages (XLanguage language)
{
    XLiteral::XsetLanguage (language);
    XLabelText::XsetLanguage (language);
    XTooltips::XsetLanguage (language);
}

// Does no range check, and one test below relies on that to pass numbers that have no column.
XLanguage language (int number) { return static_cast<XLanguage> (number); }

// Expected texts with Chinese or accented characters must be decoded as UTF-8 before they are
// compared. The literals compared without this helper are plain ASCII.
String utf8 (const char* text) { return String::fromUTF8 (text); }

// Resetting on both sides keeps a test from depending on the one before it, and leaves English
// behind for other tests in the same program.
class TextTables : public ::testing::Test
{
protected:
    void SetUp() override    { setAllLanguages (XLanguageEnglish); }
    void TearDown() override { setAllLanguages (XLanguageEnglish); }
};

TEST_F (TextTables, RowCountsAndPlaceholders)
{
    // The numbers are written out so that a row added or dropped in a table fails here first. They
    // match the row counts in the table array, which the other tests use as loop limits.
    EXPECT_EQ (XLabelText::C_labelCount, 992);
    EXPECT_EQ (XLiteral::C_literalCount, 498);
    EXPECT_EQ (XTooltips::C_tooltipCount, 231);

    for (const auto& table : tables)
    {
        SCOPED_TRACE (table.name);
        for (int languageNumber = 0; languageNumber < C_languageCount; ++languageNumber)
        {
            table.setLanguage (language (languageNumber));
            // Ids start at 0, so the row count itself is the first id past the end: 992 for the
            // labels, whose last row is 991.
            const String& placeholder = table.get (table.rowCount);
            EXPECT_EQ (placeholder, table.placeholder);

            // Past the end and below zero give the same stored placeholder, never a cell.
            for (int id : { table.rowCount + 1, table.rowCount * 7, INT_MAX, -1, -7, INT_MIN })
                EXPECT_EQ (&table.get (id), &placeholder) << id;

            // The last and the first row must still be real cells, which catches a range check
            // that is off by one at either end.
            EXPECT_NE (&table.get (table.rowCount - 1), &placeholder);
            EXPECT_NE (&table.get (0), &placeholder);
        }
    }

    // The two placeholders of the same text are separate objects.
    EXPECT_NE (&XLiteral::XgetString (498), &XTooltips::XgetString (231));
    // The loop above left the labels in the last language, column 6, so this row must give its
    // English text from there too. The next row is read after the switch back.
    EXPECT_EQ (XLabelText::XgetLabel (990), "Device Resource Usage");
    setAllLanguages (XLanguageEnglish);
    EXPECT_EQ (XLabelText::XgetLabel (991), "Select the file to save the device log file.");
}

// Every cell that the coverage lists call empty falls back to the English cell of its row
// (the very same stored text), the English column is filled wherever it must be, and the lists
// count as many empty cells per column as each table has.
TEST_F (TextTables, EmptyCellsMatchTheCoverageLists)
{
    for (const auto& table : tables)
    {
        SCOPED_TRACE (table.name);
        const Coverage coverage = table.coverage();

        for (int column = 0; column < C_languageCount; ++column)
        {
            // Compares the lists with the expected number alone, without looking at the table. For
            // the English column of the labels this gives 9, the rows marked empty as a whole.
            int emptyCount = 0;
            for (int row = 0; row < table.rowCount; ++row)
                if (! coverage.freeRow[row] && coverage.mustBeEmpty (row, column))
                    ++emptyCount;
            EXPECT_EQ (emptyCount, table.emptyCells[(size_t) column]) << "column " << column;
        }

        for (int row = 0; row < table.rowCount; ++row)
        {
            if (coverage.freeRow[row])
                continue;

            // The inner loop below leaves the table in the last language, so English has to be
            // chosen again for each row before the reference text is taken.
            table.setLanguage (XLanguageEnglish);
            // The reference is held while the language changes. That works because a look-up hands
            // out a stored object, which a later switch does not replace.
            const String& english = table.get (row);
            // Works both ways: a row listed as empty must have no English text, and a row not
            // listed must have one.
            EXPECT_EQ (english.isEmpty(), coverage.emptyRow[row]) << "row " << row;
            // English is the text the other columns fall back to, so it may be empty only by way
            // of a whole row, never through a single-cell entry.
            EXPECT_FALSE (coverage.emptyCell[row][XLanguageEnglish]) << "row " << row;

            // Starts at 1, as comparing English with itself would prove nothing. Cells that the
            // lists call filled are passed over here.
            for (int column = 1; column < C_languageCount; ++column)
            {
                table.setLanguage (language (column));
                // Also holds for a row that is empty everywhere: the look-up then returns the
                // empty English object itself, not the placeholder.
                if (coverage.mustBeEmpty (row, column))
                    EXPECT_EQ (&table.get (row), &english) << "row " << row << " column " << column;
            }
        }
    }
}

TEST_F (TextTables, RowsEmptyInEveryColumn)
{
    // The 9 label rows and 16 message rows are the same totals as the English counts in the table
    // array, so a change to one needs a change to the other.
    const std::pair<const TableCase&, std::vector<int>> cases[] = {
        { tables[0], { 107, 108, 110, 125, 157, 158, 169, 303, 843 } },
        { tables[1], { 171, 212, 219, 297, 367, 368, 369, 370, 374, 375, 376, 377, 378, 379, 380, 438 } },
    };

    for (const auto& [table, rows] : cases)
        for (int languageNumber = 0; languageNumber < C_languageCount; ++languageNumber)
        {
            table.setLanguage (language (languageNumber));
            for (int row : rows)
                EXPECT_TRUE (table.get (row).isEmpty()) << table.name << " row " << row << " language " << languageNumber;
        }
}

// Refers to an entry of the table array, so a failed comparison can name its table.
struct ExpectedText
{
    const TableCase& table;
    int row;
    const char* text;
};

// English texts written out from the row lists: blanks at the ends, runs of blanks, line breaks
// and double quotes are part of the texts.
TEST_F (TextTables, EnglishTextsKeepBlanksLineBreaksAndQuotes)
{
    // These picks rely on the order of the table array.
    const auto& labels = tables[0];
    const auto& messages = tables[1];
    const auto& tooltips = tables[2];

    const ExpectedText cases[] = {
        { labels, 0, "Network View" },
        { labels, 177, "Drag & Move Device to change display order.\nRight mouse click on device to setup." },
        { labels, 346, "-   Zoom   +" },
        { labels, 499, "Change 3rd Party Control Object Name : \"" },
        { labels, 517, "Start \"Network View\"" },
        { labels, 518, "Start \"Dante View\"" },
        { labels, 525, " Startup" },
        { labels, 569, "Company :" },
        { labels, 624, "FIRMWARE UPDATE IN PROGRESS.\nThis may take up to 10 minutes.\nDO NOT power off the device. When complete,\ndevice will come back online.\n \n " },
        { labels, 675, "    WARNING       Device Physical card configuration does not match with Design." },
        { labels, 757, "Download Latest\nSoftware" },
        { labels, 899, "Create Copy" },
        { labels, 904, "Create Copy" },
        { labels, 934, " (Save Project Backup)" },
        { labels, 957, "Serial Number :" },
        { labels, 990, "Device Resource Usage" },
        { messages, 0, "Please select the project file to open." },
        { messages, 8, "\n\nError Setting Project ONLINE:\n\nPlease fix the following error and retry.\n\n" },
        { messages, 9, "Error Setting Project OFFLINE:\n\nPlease fix the following error and retry.\n\n" },
        { messages, 12, "Device \"" },
        { messages, 15, "\" is NOT mapped to a physical device Yet. please map device to a physical device." },
        { messages, 20, "Starting Application.\n\nPlease Wait... " },
        { messages, 61, "Korvel Zazurazo\n" },
        { messages, 100, " to " },
        { messages, 202, "Wing" },
        { messages, 351, "IP or gateway or subnet mask address cannot be 0.0.0.0. Please fix the issue and try again." },
        { messages, 404, " which is larger than the max number of Tap defined in FIR filter. Either increase the number of Tap or decrease the number of coefficients in file." },
        { messages, 414, "." },
        { messages, 479, "A firmware update will ERASE ALL DATA on the device. After update you will have to re-load the device design from Korvel Zazurazo. The update will take a few minutes to complete.\n\nTo proceed:\n     1) Connect device USB port to host computer.\n     2) Follow on screen instructions to complete update.\n\n\nDo you wish to proceed?" },
        { messages, 496, "To prevent device power shutdown, please confirm that total connected microphone power draw is less than " },
        { tooltips, 0, "Device not Online." },
        { tooltips, 21, "Arrange opened windows in Tile mode\n(Available only when opened windows is less than or equal to 4)" },
        { tooltips, 84, "DSP processing resource usage (MIPS) in core " },
        { tooltips, 173, "Treat this button as an action button. When pressed, it will send out a specific target control value. Otherwise, it will be treated as an toggle button which send '0' or '1' to the target." },
        { tooltips, 224, "The timeout period for the master password. " },
        { tooltips, 230, "Estimated Phantom Power usage assuming maximum of 10mA per powered microphone." },
    };

    // No language is set in this test; the look-ups read English because the fixture chose it.
    for (const auto& expected : cases)
        EXPECT_EQ (expected.table.get (expected.row), utf8 (expected.text)) << expected.table.name << " row " << expected.row;

    // Row 624 ends in a blank line and a single blank, so its fifth line break is easily lost when
    // the text is edited.
    EXPECT_EQ (XLabelText::XgetLabel (624).retainCharacters ("\n").length(), 5);
    // Both rows read "Create Copy" but must stay two objects. If equal texts shared storage, an
    // address would no longer tell which row a look-up reached.
    EXPECT_NE (&XLabelText::XgetLabel (899), &XLabelText::XgetLabel (904));
    // Rows 172 and 294 are long, so only the pieces with breaks, quotes and end blanks are
    // compared.
    EXPECT_TRUE (XLiteral::XgetString (172).contains ("\n\n\"YES\"-\n         This option will overwrite"));
    EXPECT_TRUE (XLiteral::XgetString (294).startsWith (" is now available.\nPlease go to "));
    EXPECT_TRUE (XLiteral::XgetString (294).endsWith (" to download the latest software. Or click \"Download Latest Software\" button to download the install package.\n\n"));
}

// Translated cells that the tables give, and the English fallback of the same rows elsewhere.
TEST_F (TextTables, GivenTranslationsAndEnglishFallback)
{
    const auto& labels = tables[0];
    const auto& messages = tables[1];
    const auto& tooltips = tables[2];

    struct Case
    {
        const TableCase& table;
        int row;
        // Indexed by language number, English first and Italian at 4. Where a language falls back,
        // the English text is written out again, so this test compares contents and not addresses.
        std::array<const char*, C_languageCount> texts; // expected look-up result per language
    };

    // Shared because the same English text is expected in several columns: message 0 in English
    // and Italian, message 23 in the first five languages.
    const char* const message0 = "Please select the project file to open.";
    const char* const message23 = "Detected Old Greyford Zazurazo project file. Will convert it to New Greyford Zazurazo File.\n\nDo you want to proceed?";

    const Case cases[] = {
        { labels, 569, { "Company :", nullptr, nullptr, nullptr, "Firma : ", nullptr, nullptr } },
        { messages, 0, { message0, "请选择项目", "請選擇項目", "Bitte wählen Sie das Projekt aus, das geöffnet werden soll", message0,
                         "Veuillez sélectionner le fichier de Projet à ouvrir.", "Por favor, seleccione el archivo de proyecto que desea abrir" } },
        { messages, 12, { "Device \"", "设备 \"", "設備 \"", "Gerät \"", "Device \"", "Appareil \"", "Dispositivo \"" } },
        { messages, 23, { message23, message23, message23, message23, message23,
                          "Un fichier de projet d'une ancienne version de Greyford Zazurazo a été détecté. Conversion en fichier nouvelle version Greyford Zazurazo nécessaire !\n\nDésirez-vous continuer ?",
                          "Detectado un archivo antíguo de proyecto de Greyford Zazurazo. ¡Será convertido en un archivo de Greyford Zazurazo nuevo!\n\n¿Desea continuar?" } },
        { messages, 61, { "Korvel Zazurazo\n", "Korvel Zazurazo\n", "Korvel Zazurazo\n", "Korvel Zazurazo\n", "Korvel Zazurazo\n", "Korvel Zazurazo", "Korvel Zazurazo\n" } },
        { messages, 203, { "Wing", "Wing", "Wing", "Wing", "Wing", "Wing", "Wing" } },
        { tooltips, 0, { "Device not Online.", "设备不在线.", "設備不在線.", "Gerät nicht Online.", "Device not Online.", "Appareil pas Online.", "¡Dispositivo no OnLine." } },
        { tooltips, 1, { "Device not Ready.", "设备未准备.", "設備未準備.", "noch kein Projekt hochgeladen.", "Device not Ready.", "Aucun Projet chargé .", "¡Dispositivo no Preparado." } },
        { tooltips, 2, { "Does not support this firmware version.", "不支持此固件版本.", "不支持此固件版本.", "Diese Firmware wird nicht unterstützt.",
                         "Does not support this firmware version.", "Non compatible avec cette version de firmware .", "¡No se soporta esta versión de firmware." } },
        { tooltips, 3, { "Device not login.", "设备未登录.", "設備未登錄.", "Passwortschutz.", "Device not login.", "Protection par mot de passe .", "¡Dispositivo protegido con contraseña." } },
        { tooltips, 84, { "DSP processing resource usage (MIPS) in core ", "DSP处理资源使用（MIPS）情况 ", "DSP處理資源使用（MIPS）情況 ", "DSP Prozessorauslastung (MIPS) in Kern ",
                          "DSP processing resource usage (MIPS) in core ", "DSP processing resource usage (MIPS) in core ", "DSP processing resource usage (MIPS) in core " } },
        { tooltips, 85, { "Data memory resource usage in core ", "核心数据存储资源使用情况", "核心數據存儲資源使用情況", "Daten Speicherauslastung in Kern ",
                          "Data memory resource usage in core ", "Data memory resource usage in core ", "Data memory resource usage in core " } },
        { tooltips, 86, { "Program memory resource usage in core ", "程序内存资源使用情况 ", "程序內存資源使用情況 ", "Programm Speicherauslastung in Kern ",
                          "Program memory resource usage in core ", "Program memory resource usage in core ", "Program memory resource usage in core " } },
        { tooltips, 87, { "External memory resource usage in core ", "外部存储资源使用情况", "外部存儲資源使用情況", "Externe Speicherauslastung in Kern ",
                          "External memory resource usage in core ", "External memory resource usage in core ", "External memory resource usage in core " } },
        { tooltips, 187, { "Control target string used by 3rd party controller to control Taldor DSP parameter", nullptr, nullptr,
                           "Control target string used by 3rd party controller to control Taldor DSP parameter ",
                           "Control target string used by 3rd party controller to control Taldor DSP parameter", nullptr, nullptr } },
        { tooltips, 34, { "Edit Project Web Interface Configuration", nullptr, nullptr, nullptr,
                          "Edit Project Web Interface Configuration", "Edit Project Web Interface Configuration", "Edit Project Web Interface Configuration" } },
        { tooltips, 38, { "Maximize Window", nullptr, "Maximize Window", nullptr, "Maximize Window", "Maximize Window", "Maximize Window" } },
    };

    // nullptr: a cell for the later translation, not fixed here.
    for (const auto& c : cases)
        for (int languageNumber = 0; languageNumber < C_languageCount; ++languageNumber)
        {
            if (c.texts[(size_t) languageNumber] == nullptr)
                continue;
            // Set for each cell, since neighbouring cases may use different tables and each table
            // remembers the language of its last case.
            c.table.setLanguage (language (languageNumber));
            EXPECT_EQ (c.table.get (c.row), utf8 (c.texts[(size_t) languageNumber]))
                << c.table.name << " row " << c.row << " language " << languageNumber;
        }

    // The property grid appends the core number to tooltip 84 in the current language.
    XTooltips::XsetLanguage (XLanguageEnglish);
    // The row has to keep its trailing blank, or the result would read "core1.".
    EXPECT_EQ (XTooltips::XgetString (84) + "1.", "DSP processing resource usage (MIPS) in core 1.");
}

// A language number that has no column (a hand-edited settings file hands it over unchecked)
// reads the English cell of the row, never a cell of another row.
TEST_F (TextTables, LanguageOutsideTheColumnsReadsEnglish)
{
    for (const auto& table : tables)
        for (int row : { 0, 1, 12, 61, 84, 569, table.rowCount - 1 })
        {
            // The row list is shared by tables of different length: 569 exists in the labels, but
            // lies past the 498 messages and the 231 tooltips.
            if (row >= table.rowCount)
                continue;

            // The previous row ended with INT_MIN as the language, so a valid one is needed before
            // the English reference is taken.
            table.setLanguage (XLanguageEnglish);
            const String& english = table.get (row);

            // Columns run from 0 to 6, so 7 and -1 are the nearest misses. In a row-by-row layout,
            // an unchecked 7 would read the English cell of the next row and -1 the last cell of
            // the row before. The extreme values would go far outside the table.
            for (int languageNumber : { 7, 8, 13, 1000, INT_MAX, -1, -7, INT_MIN })
            {
                table.setLanguage (language (languageNumber));
                EXPECT_EQ (&table.get (row), &english) << table.name << " row " << row << " language " << languageNumber;
                // The placeholder must not depend on the language either, so an id past the end
                // and a language without a column are tried together.
                EXPECT_EQ (table.get (table.rowCount), table.placeholder);
            }
        }
}

// The language takes effect with the very next look-up and belongs to each table on its own.
TEST_F (TextTables, LanguageSwitchesWithTheNextLookUp)
{
    // Only the tooltips switch here. The messages must go on reading English until their own call,
    // which shows that the language is not shared.
    XTooltips::XsetLanguage (XLanguageFrench);
    EXPECT_EQ (XTooltips::XgetString (0), utf8 ("Appareil pas Online."));
    EXPECT_EQ (XLiteral::XgetString (0), "Please select the project file to open.");

    XLiteral::XsetLanguage (XLanguageFrench);
    EXPECT_EQ (XLiteral::XgetString (0), utf8 ("Veuillez sélectionner le fichier de Projet à ouvrir."));

    setAllLanguages (XLanguageEnglish);
    EXPECT_EQ (XTooltips::XgetString (0), "Device not Online.");
    EXPECT_EQ (XLiteral::XgetString (0), "Please select the project file to open.");
    // Two look-ups of one cell must give one object; the address comparisons in the other tests
    // rest on this.
    EXPECT_EQ (&XLiteral::XgetString (0), &XLiteral::XgetString (0));
}
} // namespace
