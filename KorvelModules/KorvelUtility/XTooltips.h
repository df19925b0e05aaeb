#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelUtility/XLanguage.h"
#include "KorvelUtility/XTextTable.h"

// Number of a tooltip, which is its row in the tooltip table. C_tooltipCount (one past the last
// row) is what callers use to mean "no tooltip".
using XTooltipsID = int;

// Every tooltip text of the user interface, one row per tooltip and one column per language.
// Static members only.
class XTooltips
{
public:
    XTooltips() = delete;

    static constexpr int C_tooltipCount = 231;

    // Makes `language` the current column; called only during start-up by the settings.
    static void XsetLanguage (XLanguage language);

    // The tooltip in the current language, or its English text when the current language has
    // none; "*** Unknown Message ***" for a number outside the table. Valid for the whole run.
    static const String& XgetString (XTooltipsID id);

private:
    static const XTextTable<C_tooltipCount> C_Tooltips;
    static std::atomic<XLanguage> C_CurrentLanguage;
};
