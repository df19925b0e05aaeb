#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelUtility/XLanguage.h"
#include "KorvelUtility/XTextTable.h"

// Row number of the label table. Rows have no symbolic names: callers pass plain numbers.
using XLabelTextID = int;

// Every label text of the user interface, one row per label and one column per language.
// Static members only.
class XLabelText
{
public:
    XLabelText() = delete;

    static constexpr int C_labelCount = 992;

    // Makes `language` the current column; called only during start-up by the settings.
    static void XsetLanguage (XLanguage language);

    // The label in the current language, or its English text when the current language has none;
    // "*** Unknown ***" for an ID outside the table. The reference stays valid for the whole run.
    static const String& XgetLabel (XLabelTextID id);

private:
    static const XTextTable<C_labelCount> C_LabelText;
    static std::atomic<XLanguage> C_CurrentLanguage;
};
