#pragma once

// The user-interface language. It is also the column number of the label, message and tooltip
// tables, and the order of the language names that the settings offer.
enum XLanguage : int
{
    XLanguageEnglish = 0,
    XLanguageSimplifiedChinese = 1,
    XLanguageTraditionalChinese = 2,
    XLanguageGerman = 3,
    XLanguageItalian = 4,
    XLanguageFrench = 5,
    XLanguageSpanish = 6
};

// Number of languages, and so of columns in every text table.
constexpr int C_languageCount = 7;
