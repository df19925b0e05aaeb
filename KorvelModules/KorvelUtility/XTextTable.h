#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelUtility/XLanguage.h"

// The cells of one text table: one row per text ID and one column per language, stored row by row.
// The cells are built once, when the program is loaded, from constant UTF-32 texts; nothing
// changes them afterwards, so look-ups from any thread need no lock. The array members are
// released from the last cell to the first at exit.
template <int RowCount>
class XTextTable
{
public:
    using SourceRows = const char32_t* const[RowCount][C_languageCount];

    explicit XTextTable (const SourceRows& source)
    {
        static_assert (sizeof (char32_t) == sizeof (CharPointer_UTF32::CharType),
                       "UTF-32 texts must have the width of the framework's wide characters");

        for (int row = 0; row < RowCount; ++row)
            for (int column = 0; column < C_languageCount; ++column)
                cells[row * C_languageCount + column]
                    = String (CharPointer_UTF32 (reinterpret_cast<const CharPointer_UTF32::CharType*> (source[row][column])));
    }

    // The text of row `id` in column `language`, or the row's English text when that cell is empty.
    // An ID outside the table gives `unknown`; a language outside the columns reads English, so a
    // hand-edited language number can never reach past the row.
    const String& XgetText (int id, int language, const String& unknown) const noexcept
    {
        if (id < 0 || id >= RowCount)
            return unknown;

        const String* row = cells + id * C_languageCount;

        if (language < 0 || language >= C_languageCount)
            return row[XLanguageEnglish];

        return row[language].isEmpty() ? row[XLanguageEnglish] : row[language];
    }

    static constexpr int C_rowCount = RowCount;

private:
    String cells[RowCount * C_languageCount];

    JUCE_DECLARE_NON_COPYABLE (XTextTable)
};

// True when the row numbers of a table's data file run 0, 1, 2, ... without gap or repeat.
template <std::size_t Count>
constexpr bool XtextTableRowsInOrder (const int (&rowIDs)[Count])
{
    for (std::size_t index = 0; index < Count; ++index)
        if (rowIDs[index] != static_cast<int> (index))
            return false;

    return true;
}
