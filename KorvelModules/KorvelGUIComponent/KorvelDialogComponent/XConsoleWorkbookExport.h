#pragma once

#include "KorvelJuceHeader.h"
#include <functional>

/*  What the two list screens that export a workbook share: the checked painting of a table cell
    and the end of an export, from the file chooser to the message that tells the outcome.
    Message thread only. */
class XConsoleWorkbookExport
{
public:
    XConsoleWorkbookExport() = delete;

    // The cell's grey edges; then false, logged as "<screen>::paintCell: Invalid row number" or
    // "... Invalid Column ID", when the row has no line or the column is not 1 to columnCount.
    static bool XpaintCellFrame (Graphics& g, const char* screen, bool rowValid, int columnID, int columnCount, int width, int height);

    // Asks for the target file (the chooser titled with message `chooserTitle`, starting in the
    // last-used folder, "*.xlsx"), remembers its folder, and writes it with `generate`: message
    // `savedMessage` and the path on success, warning `failedMessage` when the path is empty or
    // the writing failed. A cancelled chooser ends it with nothing written and nothing shown.
    static void XsaveWorkbook (int chooserTitle, int savedMessage, int failedMessage,
                               const std::function<bool (const String& path)>& generate);
};
