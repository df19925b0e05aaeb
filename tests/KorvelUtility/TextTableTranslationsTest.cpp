#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XTooltips.h"
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

// The translated cells of the text tables: each cell that its coverage list calls filled holds a
// text of its own, each cell it calls empty falls back to English, the cells whose texts are
// fixed hold exactly those texts, and every other translation keeps the shape of its English
// text (the blanks at both ends and the line breaks), which callers rely on when they place a
// value beside a label or lay texts out over several lines.
namespace
{
struct Coverage
{
    explicit Coverage (int rows) : freeRow (rows, false), emptyCell (rows, std::array<bool, C_languageCount> {}) {}

    void markFree (int first, int last)
    {
        for (int row = first; row <= last; ++row)
            freeRow.at ((size_t) row) = true;
    }

    void markEmptyRows (int first, int last)
    {
        for (int column = 0; column < C_languageCount; ++column)
            markEmptyCells (column, first, last);
    }

    void markEmptyCells (int column, int first, int last)
    {
        for (int row = first; row <= last; ++row)
            emptyCell.at ((size_t) row).at ((size_t) column) = true;
    }

    std::vector<bool> freeRow;
    std::vector<std::array<bool, C_languageCount>> emptyCell;
};

#define KORVEL_FREE_ROWS(first, last) coverage.markFree (first, last);
#define KORVEL_EMPTY_ROWS(first, last) coverage.markEmptyRows (first, last);
#define KORVEL_EMPTY_CELLS(column, first, last) coverage.markEmptyCells (column, first, last);

Coverage labelCoverage()
{
    Coverage coverage (XLabelText::C_labelCount);
#include "KorvelUtility/XLabelTextCoverage.inc"
    return coverage;
}

Coverage messageCoverage()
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

// A translated cell whose text is fixed, byte for byte (UTF-8 here).
struct GivenCell
{
    int row;
    XLanguage column;
    const char* text;
};

// A table as its callers see it: the language switch and the look-up with English fallback.
struct TranslatedTable
{
    const char* name;
    void (*setLanguage) (XLanguage);
    const String& (*get) (int);
    int rowCount;
    Coverage coverage;
    std::vector<GivenCell> given;
};

// The blanks (spaces and line breaks) at the start and at the end of a text.
String leadingBlanks (const String& text)  { return text.initialSectionContainingOnly (" \n"); }
String trailingBlanks (const String& text) { return text.substring (text.trimCharactersAtEnd (" \n").length()); }
int lineBreaks (const String& text)        { return text.retainCharacters ("\n").length(); }

std::string show (const String& text) { return text.replace ("\n", "\\n").toStdString(); }

// Every fault of the table's translation columns, one line each. A look-up that returns the very
// English object of the row means the cell is empty; a translation that happens to read like the
// English text (a product name) is a separate stored text.
std::vector<std::string> translationFaults (const TranslatedTable& table)
{
    std::vector<std::string> faults;
    auto fault = [&faults, &table] (int row, int column, const std::string& what)
    { faults.push_back (std::string (table.name) + " row " + std::to_string (row) + " column " + std::to_string (column) + ": " + what); };

    auto givenText = [&table] (int row, int column) -> const GivenCell*
    {
        for (const auto& cell : table.given)
            if (cell.row == row && cell.column == column)
                return &cell;
        return nullptr;
    };

    for (int row = 0; row < table.rowCount; ++row)
    {
        if (table.coverage.freeRow[(size_t) row])
            continue;

        table.setLanguage (XLanguageEnglish);
        const String& english = table.get (row);

        for (int column = 1; column < C_languageCount; ++column)
        {
            table.setLanguage (static_cast<XLanguage> (column));
            const String& text = table.get (row);
            const bool empty = &text == &english;

            if (table.coverage.emptyCell[(size_t) row][(size_t) column])
            {
                if (! empty)
                    fault (row, column, "must be empty, holds \"" + show (text) + "\"");
                continue;
            }

            if (empty || text.isEmpty())
            {
                fault (row, column, "has no translation");
                continue;
            }

            if (const auto* given = givenText (row, column))
            {
                if (text != String::fromUTF8 (given->text))
                    fault (row, column, "must read \"" + std::string (given->text) + "\", reads \"" + show (text) + "\"");
                continue;
            }

            if (leadingBlanks (text) != leadingBlanks (english) || trailingBlanks (text) != trailingBlanks (english))
                fault (row, column, "blanks at the ends differ from English: \"" + show (text) + "\"");

            if (lineBreaks (text) != lineBreaks (english))
                fault (row, column, "has " + std::to_string (lineBreaks (text)) + " line breaks, English has "
                                        + std::to_string (lineBreaks (english)));
        }
    }

    table.setLanguage (XLanguageEnglish);
    return faults;
}

void expectCompleteTranslation (const TranslatedTable& table)
{
    const auto faults = translationFaults (table);
    std::string report;
    for (size_t index = 0; index < faults.size() && index < 25; ++index)
        report += faults[index] + "\n";
    EXPECT_TRUE (faults.empty()) << faults.size() << " faulty cells, the first ones:\n" << report;
}

TranslatedTable labelTable()
{
    return { "labels", XLabelText::XsetLanguage, XLabelText::XgetLabel, XLabelText::C_labelCount, labelCoverage(),
             { { 569, XLanguageItalian, "Firma : " } } };
}

TEST (TextTableTranslations, Labels)
{
    expectCompleteTranslation (labelTable());
}

// The translated messages whose texts are fixed: the first message, the opening piece of a device
// message, the old-project conversion note (French and Spanish only) and the product name, whose
// French text has no line break.
TranslatedTable messageTable()
{
    return { "messages", XLiteral::XsetLanguage, XLiteral::XgetString, XLiteral::C_literalCount, messageCoverage(),
             { { 0, XLanguageSimplifiedChinese, "请选择项目" },
               { 0, XLanguageTraditionalChinese, "請選擇項目" },
               { 0, XLanguageGerman, "Bitte wählen Sie das Projekt aus, das geöffnet werden soll" },
               { 0, XLanguageFrench, "Veuillez sélectionner le fichier de Projet à ouvrir." },
               { 0, XLanguageSpanish, "Por favor, seleccione el archivo de proyecto que desea abrir" },
               { 12, XLanguageSimplifiedChinese, "设备 \"" },
               { 12, XLanguageTraditionalChinese, "設備 \"" },
               { 12, XLanguageGerman, "Gerät \"" },
               { 12, XLanguageFrench, "Appareil \"" },
               { 12, XLanguageSpanish, "Dispositivo \"" },
               { 23, XLanguageFrench, "Un fichier de projet d'une ancienne version de Greyford Zazurazo a été détecté. "
                                      "Conversion en fichier nouvelle version Greyford Zazurazo nécessaire !\n\n"
                                      "Désirez-vous continuer ?" },
               { 23, XLanguageSpanish, "Detectado un archivo antíguo de proyecto de Greyford Zazurazo. "
                                       "¡Será convertido en un archivo de Greyford Zazurazo nuevo!\n\n¿Desea continuar?" },
               { 61, XLanguageSimplifiedChinese, "Korvel Zazurazo\n" },
               { 61, XLanguageTraditionalChinese, "Korvel Zazurazo\n" },
               { 61, XLanguageGerman, "Korvel Zazurazo\n" },
               { 61, XLanguageFrench, "Korvel Zazurazo" },
               { 61, XLanguageSpanish, "Korvel Zazurazo\n" } } };
}

// The translated tooltips whose texts are fixed: the device states of a network-view tile, the
// resource rows that the property grid completes with a core number (two Chinese texts without
// the trailing blank), and the German control-target row that keeps the English text.
TranslatedTable tooltipTable()
{
    return { "tooltips", XTooltips::XsetLanguage, XTooltips::XgetString, XTooltips::C_tooltipCount, tooltipCoverage(),
             { { 0, XLanguageSimplifiedChinese, "设备不在线." },
               { 0, XLanguageTraditionalChinese, "設備不在線." },
               { 0, XLanguageGerman, "Gerät nicht Online." },
               { 0, XLanguageFrench, "Appareil pas Online." },
               { 0, XLanguageSpanish, "¡Dispositivo no OnLine." },
               { 1, XLanguageSimplifiedChinese, "设备未准备." },
               { 1, XLanguageTraditionalChinese, "設備未準備." },
               { 1, XLanguageGerman, "noch kein Projekt hochgeladen." },
               { 1, XLanguageFrench, "Aucun Projet chargé ." },
               { 1, XLanguageSpanish, "¡Dispositivo no Preparado." },
               { 2, XLanguageSimplifiedChinese, "不支持此固件版本." },
               { 2, XLanguageTraditionalChinese, "不支持此固件版本." },
               { 2, XLanguageGerman, "Diese Firmware wird nicht unterstützt." },
               { 2, XLanguageFrench, "Non compatible avec cette version de firmware ." },
               { 2, XLanguageSpanish, "¡No se soporta esta versión de firmware." },
               { 3, XLanguageSimplifiedChinese, "设备未登录." },
               { 3, XLanguageTraditionalChinese, "設備未登錄." },
               { 3, XLanguageGerman, "Passwortschutz." },
               { 3, XLanguageFrench, "Protection par mot de passe ." },
               { 3, XLanguageSpanish, "¡Dispositivo protegido con contraseña." },
               { 84, XLanguageSimplifiedChinese, "DSP处理资源使用（MIPS）情况 " },
               { 84, XLanguageTraditionalChinese, "DSP處理資源使用（MIPS）情況 " },
               { 84, XLanguageGerman, "DSP Prozessorauslastung (MIPS) in Kern " },
               { 85, XLanguageSimplifiedChinese, "核心数据存储资源使用情况" },
               { 85, XLanguageTraditionalChinese, "核心數據存儲資源使用情況" },
               { 85, XLanguageGerman, "Daten Speicherauslastung in Kern " },
               { 86, XLanguageSimplifiedChinese, "程序内存资源使用情况 " },
               { 86, XLanguageTraditionalChinese, "程序內存資源使用情況 " },
               { 86, XLanguageGerman, "Programm Speicherauslastung in Kern " },
               { 87, XLanguageSimplifiedChinese, "外部存储资源使用情况" },
               { 87, XLanguageTraditionalChinese, "外部存儲資源使用情況" },
               { 87, XLanguageGerman, "Externe Speicherauslastung in Kern " },
               { 187, XLanguageGerman, "Control target string used by 3rd party controller to control Taldor DSP parameter " } } };
}

TEST (TextTableTranslations, Messages)
{
    expectCompleteTranslation (messageTable());
}

TEST (TextTableTranslations, Tooltips)
{
    expectCompleteTranslation (tooltipTable());
}

// The checker itself: a cell with other blanks at its ends, another number of line breaks, a
// given text changed, or a missing translation are each reported.
TEST (TextTableTranslations, CheckerReportsBrokenCells)
{
    static std::array<String, 3 * C_languageCount> cells;
    static XLanguage language = XLanguageEnglish;

    // Row 0 is complete and right; row 1 is free, so its odd cells are no fault; row 2 carries one
    // fault per column.
    const char* const rows[3][C_languageCount] = {
        { "Name :", "名称 :", "名稱 :", "Name :", "", "Nom :", "Nombre :" },
        { "Reserved", "", " x\n", "", "y", "", "" },
        { "Load\nFile ", "载入\n文件", " 載入\n檔案 ", "Datei laden ", "", "Charger\nle\nfichier ", "" },
    };
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < C_languageCount; ++column)
            cells[(size_t) (row * C_languageCount + column)] = String::fromUTF8 (rows[row][column]);

    Coverage coverage (3);
    coverage.markFree (1, 1);
    coverage.markEmptyCells (XLanguageItalian, 0, 2);

    TranslatedTable table { "sample",
                            [] (XLanguage chosen) { language = chosen; },
                            [] (int id) -> const String&
                            {
                                const String* row = &cells[(size_t) (id * C_languageCount)];
                                return row[language].isEmpty() ? row[0] : row[language];
                            },
                            2, coverage, { { 0, XLanguageFrench, "Nom :" } } };

    EXPECT_TRUE (translationFaults (table).empty());

    // Simplified Chinese drops the trailing blank, Traditional adds a leading one, German loses
    // the line break, French adds one, Spanish is missing.
    table.rowCount = 3;
    const auto faults = translationFaults (table);
    ASSERT_EQ (faults.size(), 5u);
    EXPECT_NE (faults[0].find ("row 2 column 1: blanks"), std::string::npos) << faults[0];
    EXPECT_NE (faults[1].find ("row 2 column 2: blanks"), std::string::npos) << faults[1];
    EXPECT_NE (faults[2].find ("row 2 column 3: has 0 line breaks"), std::string::npos) << faults[2];
    EXPECT_NE (faults[3].find ("row 2 column 5: has 2 line breaks"), std::string::npos) << faults[3];
    EXPECT_NE (faults[4].find ("row 2 column 6: has no translation"), std::string::npos) << faults[4];

    // A given text that differs, and a cell that must stay empty but holds a text.
    table.given = { { 0, XLanguageFrench, "Nom : " } };
    coverage.markEmptyCells (XLanguageGerman, 0, 0);
    table.coverage = coverage;
    table.rowCount = 1;
    const auto givenFaults = translationFaults (table);
    ASSERT_EQ (givenFaults.size(), 2u);
    EXPECT_NE (givenFaults[0].find ("row 0 column 3: must be empty"), std::string::npos) << givenFaults[0];
    EXPECT_NE (givenFaults[1].find ("row 0 column 5: must read"), std::string::npos) << givenFaults[1];
}
} // namespace
