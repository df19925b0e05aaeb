// Buttons of the control pages. An action button (an entry with an action value, whatever its
// look) sends that value when pressed; a toggle button switches its parameters between the two
// ends of its range (the reverse button shows the low end as on); a page button opens another
// page through its log-in.

function XimageUrl(name)
{
    return name ? "url(\"images/" + encodeURIComponent(name) + "\")" : "";
}

function XmakeButton(entry)
{
    var outer = XgetPart(entry, "_Obj");
    var label = XgetPart(entry, "_Name");
    var action = XgetPart(entry, "_Action");
    var type = entry.objType;
    var object = { entry: entry, on: false };
    var isAction = entry.actionValue !== undefined;
    var isToggle = !isAction && entry.page === undefined;
    XplaceObject(entry, outer);
    if (outer) {
        if (type.indexOf("Round") >= 0)
            outer.classList.add("XRound");
        if (type.indexOf("Simple") >= 0)
            outer.classList.add("XSimple");
        if (type === "ToggleButton")
            outer.classList.add("XSwitch");
        if (entry.image)
            outer.style.backgroundImage = XimageUrl(entry.image);
    }
    XsetText(label, entry.objLabel || "");

    var show = function () {
        if (outer && isToggle) {
            outer.classList.toggle("XOn", object.on);
            if (type === "ToggleImageButton")
                outer.style.backgroundImage = XimageUrl(object.on ? entry.onImage : entry.image);
            else if (type !== "ToggleButton")
                outer.style.backgroundColor = object.on ? entry.objColor : (entry.objOffColor || entry.objColor);
        }
        if (isToggle)
            XsetText(label, object.on && entry.objOnLabel ? entry.objOnLabel : (entry.objLabel || ""));
    };
    object.XsetValue = function (value) {
        var onValue = entry.reverse ? entry.uimin : entry.uimax;
        object.on = value === onValue;
        show();
    };
    show();

    if (action) {
        action.addEventListener("pointerdown", function () { action.classList.add("XPressed"); });
        action.addEventListener("pointerup", function () { action.classList.remove("XPressed"); });
        action.addEventListener("pointerleave", function () { action.classList.remove("XPressed"); });
        action.addEventListener("click", function () {
            if (entry.page !== undefined) {
                window.location = entry.page;
                return;
            }
            if (entry.nonControl)
                return;
            if (isAction) {
                XwriteValue(object, entry.actionValue);
            } else {
                object.on = !object.on;
                show();
                var high = entry.reverse ? entry.uimin : entry.uimax;
                var low = entry.reverse ? entry.uimax : entry.uimin;
                XwriteValue(object, object.on ? high : low);
            }
        });
    }
    return object;
}

XregisterObjectType("ActionButton", XmakeButton);
XregisterObjectType("ActionImageButton", XmakeButton);
XregisterObjectType("ActionSimpleButton", XmakeButton);
XregisterObjectType("ToggleButton", XmakeButton);
XregisterObjectType("ToggleColorButton", XmakeButton);
XregisterObjectType("ToggleRoundButton", XmakeButton);
XregisterObjectType("ToggleImageButton", XmakeButton);
XregisterObjectType("ToggleSimpleButton", XmakeButton);
XregisterObjectType("PageButton", XmakeButton);
XregisterObjectType("PageImageButton", XmakeButton);
