// Drawn shapes of the control pages: rectangles and ellipses (outlined, or filled in their
// object colour) and lines (horizontal when wider than high, else vertical).

function XmakeShape(entry, filled, round)
{
    var outer = XgetPart(entry, "_Obj");
    XplaceObject(entry, outer);
    if (outer) {
        var thickness = Math.max(1, entry.lineThickness || 1);
        outer.style.borderStyle = "solid";
        outer.style.borderWidth = thickness + "px";
        if (!filled)
            outer.style.backgroundColor = "transparent";
        if (round)
            outer.style.borderRadius = "50%";
    }
    return { entry: entry };
}

function XmakeLine(entry)
{
    var outer = XgetPart(entry, "_Obj");
    XplaceObject(entry, outer);
    if (outer) {
        var thickness = Math.max(1, entry.lineThickness || 1);
        var across = entry.width >= entry.height;
        outer.style.backgroundColor = entry.borderColor || entry.objColor;
        if (across) {
            outer.style.top = (entry.y + Math.floor((entry.height - thickness) / 2)) + "px";
            outer.style.height = thickness + "px";
        } else {
            outer.style.left = (entry.x + Math.floor((entry.width - thickness) / 2)) + "px";
            outer.style.width = thickness + "px";
        }
    }
    return { entry: entry };
}

XregisterObjectType("Rectangle", function (entry) { return XmakeShape(entry, false, false); });
XregisterObjectType("SolidRectangle", function (entry) { return XmakeShape(entry, true, false); });
XregisterObjectType("Ellipse", function (entry) { return XmakeShape(entry, false, true); });
XregisterObjectType("SolidEllipse", function (entry) { return XmakeShape(entry, true, true); });
XregisterObjectType("Line", XmakeLine);
