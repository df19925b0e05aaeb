#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIPresetMenu.h"
#include "KorvelDataModel/KorvelContainer/XProjectPresetContainer.h"

PopupMenu XGUIPresetMenu::XbuildPresetMenu (const StringArray* names, int offered, int firstItem, int createItem,
                                            const String& createText, const std::function<bool (uint16)>& holds)
{
    PopupMenu menu;
    bool anyFree = false;
    for (int n = 0; n < offered; ++n)
    {
        const String name = names != nullptr ? (*names)[n] : String();
        if (name.isEmpty())
        {
            anyFree = true;
            continue;
        }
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
    return lastApplied != XProjectPresetContainer::C_lastPowerOffPresetID && holds (lastApplied) ? (int) lastApplied : -1;
}

void XNewPresetWatch::XnoteExistingPresets (XProjectPresetContainer& presets)
{
    existing.reset();
    for (int i = 0; i < C_presetSlots; ++i)
        existing.set ((size_t) i, presets.XgetProjectPreset ((uint16) i) != nullptr);
}

bool XNewPresetWatch::XisNewPreset (XProjectPresetContainer* presets, int result) const
{
    return isPositiveAndBelow (result, C_presetSlots) && presets != nullptr
        && presets->XgetProjectPreset ((uint16) result) != nullptr && ! existing.test ((size_t) result);
}
