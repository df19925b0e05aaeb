#include "KorvelJuceCoreHeader.h"
#include "KorvelUtility/XTooltips.h"

namespace
{
// The rows of the table, one line per row of the data file: row number, then the texts of the
// seven languages in column order; an empty text marks a cell without translation.
#define KORVEL_TOOLTIP(id, english, simplifiedChinese, traditionalChinese, german, italian, french, spanish) \
    { english, simplifiedChinese, traditionalChinese, german, italian, french, spanish },
constexpr const char32_t* C_tooltipSource[][C_languageCount] = {
#include "KorvelUtility/XTooltipsData.inc"
};
#undef KORVEL_TOOLTIP

#define KORVEL_TOOLTIP(id, ...) id,
constexpr int C_tooltipRowIDs[] = {
#include "KorvelUtility/XTooltipsData.inc"
};
#undef KORVEL_TOOLTIP

static_assert (std::size (C_tooltipRowIDs) == XTooltips::C_tooltipCount, "the tooltip data must hold every row");
static_assert (XtextTableRowsInOrder (C_tooltipRowIDs), "the tooltip rows must be numbered in order");

const String d_TooltipsUnknownMessage ("*** Unknown Message ***");
} // namespace

const XTextTable<XTooltips::C_tooltipCount> XTooltips::C_Tooltips (C_tooltipSource);
std::atomic<XLanguage> XTooltips::C_CurrentLanguage { XLanguageEnglish };

void XTooltips::XsetLanguage (XLanguage language)
{
    C_CurrentLanguage.store (language, std::memory_order_relaxed);
}

const String& XTooltips::XgetString (XTooltipsID id)
{
    return C_Tooltips.XgetText (id, C_CurrentLanguage.load (std::memory_order_relaxed), d_TooltipsUnknownMessage);
}
