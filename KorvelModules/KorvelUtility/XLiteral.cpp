#include "KorvelJuceCoreHeader.h"
#include "KorvelUtility/XLiteral.h"

namespace
{
// The rows of the table, one line per row of the data file: row number, then the texts of the
// seven languages in column order; an empty text marks a cell without translation.
#define KORVEL_LITERAL(id, english, simplifiedChinese, traditionalChinese, german, italian, french, spanish) \
    { english, simplifiedChinese, traditionalChinese, german, italian, french, spanish },
constexpr const char32_t* C_literalSource[][C_languageCount] = {
#include "KorvelUtility/XLiteralData.inc"
};
#undef KORVEL_LITERAL

#define KORVEL_LITERAL(id, ...) id,
constexpr int C_literalRowIDs[] = {
#include "KorvelUtility/XLiteralData.inc"
};
#undef KORVEL_LITERAL

static_assert (std::size (C_literalRowIDs) == XLiteral::C_literalCount, "the message data must hold every row");
static_assert (XtextTableRowsInOrder (C_literalRowIDs), "the message rows must be numbered in order");

const String d_LiteralUnknownMessage ("*** Unknown Message ***");
} // namespace

const XTextTable<XLiteral::C_literalCount> XLiteral::C_Literal (C_literalSource);
std::atomic<XLanguage> XLiteral::C_CurrentLanguage { XLanguageEnglish };

void XLiteral::XsetLanguage (XLanguage language)
{
    C_CurrentLanguage.store (language, std::memory_order_relaxed);
}

const String& XLiteral::XgetString (XLiteralID id)
{
    return C_Literal.XgetText (id, C_CurrentLanguage.load (std::memory_order_relaxed), d_LiteralUnknownMessage);
}
