/*
 * Builds the preset submenu, finds the preset that values can be removed from, and opens the
 * new-preset dialog. The dialog's result reaches the listener separately under dialogID, so the
 * presets existing beforehand are noted in the caller's XNewPresetWatch, which must live until
 * XisNewPreset has judged that result.
 */
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIPresetMenu.h"
#include "KorvelDataModel/KorvelContainer/XProjectPresetContainer.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XControlDialogProvider.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLogger.h"

PopupMenu XGUIPresetMenu::XbuildPresetMenu (const StringArray* names, int offered, int firstItem, int createItem,
                                            const String& createText, const std::function<bool (uint16)>& holds)
{
    PopupMenu menu;
    bool anyFree = false;
    for (int n = 0; n < offered; ++n)
    {
        // StringArray gives an empty string for an index past its end, so a list shorter than
        // offered counts as having free numbers.
        const String name = names != nullptr ? (*names)[n] : String();
        if (name.isEmpty())
        {
            anyFree = true;
            continue;
        }
        // With firstItem 100, preset number 4 becomes item 104 with "(5) - " before its name. The
        // items reach up to firstItem + offered - 1, so createItem must lie outside that range.
        menu.addItem (firstItem + n, "(" + String (n + 1) + ") - " + name, true, holds ((uint16) n));
    }
    if (anyFree)
    {
        menu.addSeparator();
        menu.addItem (createItem, createText);
    }
    return menu;
}

int XGUIPresetMenu::XgetRemovablePreset (XProjectPresetContainer* presets, const std::function<bool (uint16)>& holds)
{
    if (presets == nullptr)
        return -1;
    const auto lastApplied = presets->XgetLastAppliedOfflinePreset();
    // C_lastPowerOffPresetID stands for no applied preset and is ruled out before holds is asked.
    return lastApplied != XProjectPresetContainer::C_lastPowerOffPresetID && holds (lastApplied) ? (int) lastApplied : -1;
}

bool XGUIPresetMenu::XopenNewPresetDialog (XModalDialogResultListener& listener, XProjectPresetContainer* presets, int offered,
                                           int dialogID, XNewPresetWatch& watch, const String& owner)
{
    auto* provider = XControlDialogProvider::XgetInstance();
    auto* dialog = provider != nullptr && presets != nullptr
                     ? provider->XsetupNewPresetDialog (presets, (unsigned int) offered, XLabelText::XgetLabel (C_labelNewPresetText))
                     : nullptr;
    if (dialog == nullptr)
    {
        XLogger::Xlog (XLogLevelWarning, owner + "->XperformPopupAction: No new preset dialog available");
        return false;
    }

    // The snapshot must precede the dialog, or a preset created in it would count as old. The
    // listener is registered only once a dialog exists, so the failure above leaves no
    // registration behind.
    watch.XnoteExistingPresets (*presets);
    XModalDialog::XaddDialogResultListener (&listener);
    XModalDialog::XdisplayModalDialog (dialog, XLabelText::XgetLabel (C_labelNewPresetTitle), true, true, dialogID);
    return true;
}

void XNewPresetWatch::XnoteExistingPresets (XProjectPresetContainer& presets)
{
    existing.reset();
    for (int i = 0; i < C_presetSlots; ++i)
        existing.set ((size_t) i, presets.XgetProjectPreset ((uint16) i) != nullptr);
}

bool XNewPresetWatch::XisNewPreset (XProjectPresetContainer* presets, int result) const
{
    // The range test must come first: a cast to uint16 would turn 65541 into 5, and bitset::test
    // throws from 200 upwards. Result 7 counts only if preset 7 exists now and its bit was clear
    // at the snapshot.
    return isPositiveAndBelow (result, C_presetSlots) && presets != nullptr
        && presets->XgetProjectPreset ((uint16) result) != nullptr && ! existing.test ((size_t) result);
}
