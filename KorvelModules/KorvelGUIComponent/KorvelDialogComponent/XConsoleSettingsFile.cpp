/*
 * Tries to write the settings once. On failure it sets the changed flag before the warning is
 * shown, then returns false so that the caller can tell.
 */
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleSettingsFile.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XSystemSetting.h"

bool XConsoleSettingsFile::XsaveOrWarn()
{
    auto* settings = XSystemSetting::XgetInstance();
    if (settings->XsaveSystemXML())
        return true;

    // The settings log the cause; their changed flag stays set.
    settings->settingsModified = true;
    const File file = File (settings->systemDataFolder.XgetCopy()).getChildFile (XSystemSetting::C_settingsFileName);
    XMessageBox::XshowWarningMessage (String (C_saveFailedText) + "\n\n" + file.getFullPathName());
    return false;
}
