// Level meters of the control pages: the lit part follows the value, the peak meters hold their
// highest value for a while and then let it fall back.

var C_peakHoldMilliseconds = 1500;

function XmakeMeter(entry, vertical, peak)
{
    var outer = XgetPart(entry, "_Obj");
    var scale = XgetPart(entry, "_Scale");
    var cover = XgetPart(entry, "_OffMask");
    var peakMark = XgetPart(entry, "_Peak");
    var field = XgetPart(entry, "_Value");
    var object = { entry: entry, peak: 0, peakTime: 0 };
    XplaceObject(entry, outer);
    if (scale)
        scale.style.backgroundColor = entry.objLEDColor || "#43a047";
    if (cover)
        cover.style.backgroundColor = entry.objLEDOffColor || "#263238";
    if (peakMark && peak)
        peakMark.style.display = "block";

    object.XsetValue = function (value) {
        var fraction = XvalueFraction(entry, value);
        var unlit = Math.round(100 * (1 - fraction)) + "%";
        if (cover) {
            if (vertical)
                cover.style.height = unlit;
            else
                cover.style.width = unlit;
        }
        var now = Date.now();
        if (fraction >= object.peak || now - object.peakTime > C_peakHoldMilliseconds) {
            object.peak = fraction;
            object.peakTime = now;
        }
        if (peakMark && peak) {
            if (vertical)
                peakMark.style.bottom = "calc(20px + (100% - 20px) * " + object.peak.toFixed(3) + ")";
            else
                peakMark.style.left = Math.round(100 * object.peak) + "%";
        }
        if (field)
            field.value = XformatValue(entry, value);
    };
    return object;
}

XregisterObjectType("VerticalMeter", function (entry) { return XmakeMeter(entry, true, false); });
XregisterObjectType("HorizontalMeter", function (entry) { return XmakeMeter(entry, false, false); });
XregisterObjectType("VerticalPeakMeter", function (entry) { return XmakeMeter(entry, true, true); });
XregisterObjectType("HorizontalPeakMeter", function (entry) { return XmakeMeter(entry, false, true); });
