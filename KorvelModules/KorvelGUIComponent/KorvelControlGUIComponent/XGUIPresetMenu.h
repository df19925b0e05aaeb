#pragma once

#include "KorvelJuceHeader.h"
#include <bitset>
#include <functional>

class XNewPresetWatch;
class XModalDialogResultListener;
class XProjectPresetContainer;

/*  What the views that store values into the project's presets share: the submenu of the named
    presets, whether the view's values can be removed from the preset applied last, and the
    answer of the new-preset dialog. */
struct XGUIPresetMenu
{
    // The submenu: item firstItem + n, "(n + 1) - name", for each preset number n below offered
    // whose name is present and not empty, ticked when `holds (n)`; when some offered number has
    // no name, a separator and the item createItem with its text. Null names name nothing.
    static PopupMenu XbuildPresetMenu (const StringArray* names, int offered, int firstItem, int createItem,
                                       const String& createText, const std::function<bool (uint16)>& holds);

    // The preset applied last offline when the view's values may be removed from it; -1 when
    // none was applied, there is no preset list, or the view holds no values for it.
    static int XgetRemovablePreset (XProjectPresetContainer* presets, const std::function<bool (uint16)>& holds);

    // Shows the installed provider's new-preset dialog for `offered` preset numbers of the list,
    // "Create New Preset" above it and its end reported to `listener` (registered now) under
    // `dialogID`; `watch` notes the presets that exist before it. False, logged as `owner`'s,
    // when no dialog can be offered (no provider or no preset list).
    static bool XopenNewPresetDialog (XModalDialogResultListener& listener, XProjectPresetContainer* presets, int offered,
                                      int dialogID, XNewPresetWatch& watch, const String& owner);

    static constexpr int C_labelNewPresetTitle = 307;
    static constexpr int C_labelNewPresetText = 309;
};

/*  The presets that existed when a new-preset dialog opened. A dialog window closed without an
    answer ends with a result that may look like a preset number, so only a preset that the
    dialog has just created counts as its answer. */
class XNewPresetWatch
{
public:
    void XnoteExistingPresets (XProjectPresetContainer& presets);
    // Whether `result` names a preset that exists now and did not when the dialog opened.
    bool XisNewPreset (XProjectPresetContainer* presets, int result) const;

    static constexpr int C_presetSlots = 200;

private:
    std::bitset<C_presetSlots> existing;
};
