// LEDs and text boxes of the control pages. An LED is lit while its value reaches its threshold
// (the reverse LED while it stays below); a text box shows the value and, unless the control is
// read-only, sends a typed one.

function XmakeLed(entry)
{
    var outer = XgetPart(entry, "_Obj");
    var lit = XgetPart(entry, "_OnMask");
    var dark = XgetPart(entry, "_OffMask");
    var field = XgetPart(entry, "_Value");
    var object = { entry: entry };
    XplaceObject(entry, outer);
    if (outer)
        outer.style.backgroundColor = "transparent";
    if (lit)
        lit.style.backgroundColor = entry.ledColor || "#43a047";

    object.XsetValue = function (value) {
        var on = (value >= (entry.threshold || 0)) !== !!entry.reverse;
        if (lit)
            lit.style.display = on ? "block" : "none";
        if (dark)
            dark.style.display = on ? "none" : "block";
        XshowValue(object, field, value);
    };
    object.XsetValue(entry.reverse ? entry.uimax : entry.uimin - 1);
    XbindValueField(object, field);
    return object;
}

function XmakeTextBox(entry)
{
    var outer = XgetPart(entry, "_Obj");
    var field = XgetPart(entry, "_Value");
    var object = { entry: entry };
    XplaceObject(entry, outer);
    if (outer)
        outer.classList.add("XTextBox");
    object.XsetValue = function (value) { XshowValue(object, field, value); };
    XbindValueField(object, field);
    return object;
}

XregisterObjectType("Led", XmakeLed);
XregisterObjectType("TextBox", XmakeTextBox);
