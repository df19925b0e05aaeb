// Dials of the control pages. The round dials turn their knob over 270 degrees and follow a
// vertical drag; the text dials show a level bar and follow a vertical drag on their face; the
// up and down keys step the value on the unit, by 1, 5 or 10 steps where the dial offers the
// step keys.

function XmakeDial(entry)
{
    var outer = XgetPart(entry, "_Obj");
    var knob = XgetPart(entry, "_RotateThumb");
    var face = XgetPart(entry, "_Thumb");
    var indicator = XgetPart(entry, "_Indicator");
    var field = XgetPart(entry, "_Value");
    var object = { entry: entry, multiplier: 1, value: entry.uimin };
    XplaceObject(entry, outer);
    if (outer)
        outer.style.backgroundColor = "transparent";
    if (knob && entry.objKnobColor)
        knob.style.backgroundColor = entry.objKnobColor;
    if (knob && entry.objRailColor)
        knob.style.borderColor = entry.objRailColor;

    object.XsetValue = function (value) {
        object.value = value;
        var fraction = XvalueFraction(entry, value);
        if (knob)
            knob.style.transform = "rotate(" + Math.round(-135 + 270 * fraction) + "deg)";
        if (indicator)
            indicator.style.width = Math.round(100 * fraction) + "%";
        XshowValue(object, field, value);
    };

    // A drag of the dial's height moves the value over its whole range.
    var dragArea = knob || face;
    var start = null;
    XtrackPointer(dragArea, object, function (event, first) {
        if (first) {
            start = { y: event.clientY, value: object.value };
            return;
        }
        var height = Math.max(40, entry.height);
        var value = XclampValue(entry, start.value + (start.y - event.clientY) / height * (entry.uimax - entry.uimin));
        object.XsetValue(value);
        XwriteValue(object, value);
    }, null);

    var stepKey = function (suffix, direction) {
        var element = XgetPart(entry, suffix);
        if (element)
            element.addEventListener("click", function () {
                if (!entry.nonControl)
                    XstepValue(object, direction * object.multiplier);
            });
    };
    stepKey("_Up", 1);
    stepKey("_Down", -1);

    var scales = [["_1X", 1], ["_5X", 5], ["_10X", 10]];
    var select = function (chosen) {
        object.multiplier = chosen[1];
        for (var i = 0; i < scales.length; ++i) {
            var element = XgetPart(entry, scales[i][0]);
            if (element)
                element.classList.toggle("XSelected", scales[i] === chosen);
        }
    };
    for (var i = 0; i < scales.length; ++i) {
        var element = XgetPart(entry, scales[i][0]);
        if (element)
            element.addEventListener("click", (function (chosen) { return function () { select(chosen); }; })(scales[i]));
    }
    if (XgetPart(entry, "_1X"))
        select(scales[0]);

    XbindValueField(object, field);
    return object;
}

XregisterObjectType("Dial", XmakeDial);
XregisterObjectType("SimpleDial", XmakeDial);
XregisterObjectType("TextDial", XmakeDial);
XregisterObjectType("CompactDial", XmakeDial);
XregisterObjectType("UpDownDial", XmakeDial);
XregisterObjectType("UpDownScaleDial", XmakeDial);
