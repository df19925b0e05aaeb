// Choice lists of the control pages (option and radio dials): one choice per value of the range,
// named by the parameter's texts where it has them.

function XmakeOption(entry)
{
    var outer = XgetPart(entry, "_Obj");
    var select = XgetPart(entry, "_Select");
    var object = { entry: entry };
    XplaceObject(entry, outer);
    if (!select)
        return object;

    var low = Math.min(entry.uimin, entry.uimax), high = Math.max(entry.uimin, entry.uimax);
    // A range wider than a list can show offers its ends and the values the unit reports.
    var span = high - low;
    var step = span > 256 ? Math.ceil(span / 256) : 1;
    var addChoice = function (value) {
        var option = document.createElement("option");
        option.value = String(value);
        option.textContent = XformatValue(entry, value);
        select.appendChild(option);
        return option;
    };
    for (var value = low; value <= high; value += step)
        addChoice(value);

    object.XsetValue = function (value) {
        var text = String(value);
        var found = false;
        for (var i = 0; i < select.options.length; ++i)
            if (select.options[i].value === text)
                found = true;
        if (!found)
            addChoice(value);
        select.value = text;
    };
    select.addEventListener("change", function () {
        if (!entry.nonControl)
            XwriteValue(object, XclampValue(entry, parseInt(select.value, 10)));
    });
    return object;
}

XregisterObjectType("OptionDial", XmakeOption);
