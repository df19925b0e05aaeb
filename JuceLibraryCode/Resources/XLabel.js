// Text labels of the control pages.

function XmakeLabel(entry)
{
    var outer = XgetPart(entry, "_Obj");
    XplaceObject(entry, outer);
    XsetText(XgetPart(entry, "_Name"), entry.labelText !== undefined ? entry.labelText : (entry.objLabel || ""));
    return { entry: entry };
}

XregisterObjectType("Label", XmakeLabel);
