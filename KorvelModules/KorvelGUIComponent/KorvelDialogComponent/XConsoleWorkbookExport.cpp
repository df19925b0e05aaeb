/*
 * Draws and checks a table cell, and takes an export from the file chooser to its closing message
 * while the caller's `generate` does the writing; what carries over from one export to the next is
 * the last browsed folder in XSystemSetting.
 */
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleWorkbookExport.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSiteListSupport.h"
#include "KorvelUtility/XFileChooserBox.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XSystemSetting.h"

bool XConsoleWorkbookExport::XpaintCellFrame (Graphics& g, const char* screen, bool rowValid, int columnID, int columnCount,
                                              int width, int height)
{
    XSiteListSupport::XpaintCellLines (g, width, height);
    if (! rowValid)
    {
        XLogger::Xlog (XLogLevelError, String (screen) + "::paintCell: Invalid row number");
        return false;
    }
    // Column IDs count from 1, so with 5 columns both 0 and 6 are refused.
    if (columnID < 1 || columnID > columnCount)
    {
        XLogger::Xlog (XLogLevelError, String (screen) + "::paintCell: Invalid Column ID");
        return false;
    }
    return true;
}

void XConsoleWorkbookExport::XsaveWorkbook (int chooserTitle, int savedMessage, int failedMessage,
                                            const std::function<bool (const String& path)>& generate)
{
    auto* settings = XSystemSetting::XgetInstance();
    const File chosen = XFileChooserBox::XbrowseForFileToSave (XLiteral::XgetString (chooserTitle), settings->lastBrowsedFolder, "*.xlsx");
    if (chosen == File())
        return;
    // Stored before the writing starts, so a failed export still moves the folder in which the
    // next chooser opens.
    settings->lastBrowsedFolder = chosen.getParentDirectory();

    const String path = chosen.getFullPathName();
    // An empty path ends the test early: `generate` is not called and the warning is shown.
    if (path.isNotEmpty() && generate (path))
        XMessageBox::XshowInfoMessage (XLiteral::XgetString (savedMessage) + path);
    else
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (failedMessage));
}
