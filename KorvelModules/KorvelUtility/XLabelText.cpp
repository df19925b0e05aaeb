#include "KorvelJuceCoreHeader.h"
#include "KorvelUtility/XLabelText.h"

namespace
{
// The rows of the table, one line per row of the data file: row number, then the texts of the
// seven languages in column order; an empty text marks a cell without translation.
#define KORVEL_LABEL(id, english, simplifiedChinese, traditionalChinese, german, italian, french, spanish) \
    { english, simplifiedChinese, traditionalChinese, german, italian, french, spanish },
constexpr const char32_t* C_labelSource[][C_languageCount] = {
#include "KorvelUtility/XLabelTextData.inc"
};
#undef KORVEL_LABEL

#define KORVEL_LABEL(id, ...) id,
constexpr int C_labelRowIDs[] = {
#include "KorvelUtility/XLabelTextData.inc"
};
#undef KORVEL_LABEL

static_assert (std::size (C_labelRowIDs) == XLabelText::C_labelCount, "the label data must hold every row");
static_assert (XtextTableRowsInOrder (C_labelRowIDs), "the label rows must be numbered in order");

const String d_UnknownLabel ("*** Unknown ***");
} // namespace

const XTextTable<XLabelText::C_labelCount> XLabelText::C_LabelText (C_labelSource);
std::atomic<XLanguage> XLabelText::C_CurrentLanguage { XLanguageEnglish };

void XLabelText::XsetLanguage (XLanguage language)
{
    C_CurrentLanguage.store (language, std::memory_order_relaxed);
}

const String& XLabelText::XgetLabel (XLabelTextID id)
{
    return C_LabelText.XgetText (id, C_CurrentLanguage.load (std::memory_order_relaxed), d_UnknownLabel);
}
