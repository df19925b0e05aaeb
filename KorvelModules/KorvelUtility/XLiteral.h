#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelUtility/XLanguage.h"
#include "KorvelUtility/XTextTable.h"

// Number of a message, which is its row in the message table.
using XLiteralID = int;

// Every message text of the user interface (message boxes, confirmations, progress notes, error
// reports), one row per message and one column per language. Static members only.
class XLiteral
{
public:
    XLiteral() = delete;

    static constexpr int C_literalCount = 498;

    // Makes `language` the current column; called only during start-up by the settings.
    static void XsetLanguage (XLanguage language);

    // The message in the current language, or its English text when the current language has
    // none; "*** Unknown Message ***" for a number outside the table. Valid for the whole run.
    static const String& XgetString (XLiteralID id);

private:
    static const XTextTable<C_literalCount> C_Literal;
    static std::atomic<XLanguage> C_CurrentLanguage;
};
