// Preset buttons of the control pages: a press recalls the button's preset by writing its number
// to the preset parameter, of every listed device when the button recalls it on all of them.

function XmakePresetButton(entry)
{
    var outer = XgetPart(entry, "_Obj");
    var action = XgetPart(entry, "_Action");
    var object = { entry: entry };
    XplaceObject(entry, outer);
    XsetText(XgetPart(entry, "_Number"), String(entry.presetID));
    XsetText(XgetPart(entry, "_Name"), entry.presetNameString || "");
    object.XsetValue = function (value) {
        if (outer)
            outer.style.borderColor = value === entry.presetID ? "#ffb300" : (entry.borderColor || "");
    };
    if (action) {
        action.addEventListener("pointerdown", function () { action.classList.add("XPressed"); });
        action.addEventListener("pointerup", function () { action.classList.remove("XPressed"); });
        action.addEventListener("pointerleave", function () { action.classList.remove("XPressed"); });
        action.addEventListener("click", function () {
            var devices = entry.toAllDevice && entry.deviceList ? entry.deviceList : null;
            XwriteValue(object, entry.presetID, { PRESET: 1 }, devices);
        });
    }
    return object;
}

XregisterObjectType("PresetButton", XmakePresetButton);
