// Sliders of the control pages: the thumb follows the value along the slit; dragging anywhere on
// the slider sets the value, the value field takes a typed one.

function XmakeSlider(entry, vertical)
{
    var outer = XgetPart(entry, "_Obj");
    var thumb = XgetPart(entry, "_Thumb");
    var slit = XgetPart(entry, "_Slit");
    var field = XgetPart(entry, "_Value");
    var object = { entry: entry };
    XplaceObject(entry, outer);
    if (outer)
        outer.style.backgroundColor = "transparent";
    if (entry.objColor && thumb && entry.objType.indexOf("Simple") >= 0)
        thumb.style.backgroundColor = entry.objColor;

    object.XsetValue = function (value) {
        var fraction = XvalueFraction(entry, value);
        if (thumb && slit) {
            if (vertical)
                thumb.style.top = (slit.offsetTop + (1 - fraction) * slit.offsetHeight) + "px";
            else
                thumb.style.left = (slit.offsetLeft + fraction * slit.offsetWidth) + "px";
        }
        XshowValue(object, field, value);
    };
    XtrackPointer(outer, object, function (event) {
        var fraction = XpointerFraction(event, slit || outer, vertical);
        var value = XclampValue(entry, entry.uimin + fraction * (entry.uimax - entry.uimin));
        object.XsetValue(value);
        XwriteValue(object, value);
    }, null);
    XbindValueField(object, field);
    return object;
}

XregisterObjectType("VerticalSlider", function (entry) { return XmakeSlider(entry, true); });
XregisterObjectType("VerticalSimpleSlider", function (entry) { return XmakeSlider(entry, true); });
XregisterObjectType("HorizontalSlider", function (entry) { return XmakeSlider(entry, false); });
XregisterObjectType("HorizontalSimpleSlider", function (entry) { return XmakeSlider(entry, false); });
