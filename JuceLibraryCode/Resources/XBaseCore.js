// The core of a web control page: it makes the page's objects from the entries of its object
// list (XObjectList_<n>.js), places them, and exchanges parameter values with the unit's CGI
// scripts. Each kind's script registers the maker of its object types with XregisterObjectType.
//
// A control entry names its parameters in parallel arrays (device, modType, modNum, channel,
// aux, param); one parameter's key is "0x<12 hex digits>/<type>/<module>/<channel>/<aux>/<param>",
// the form in which the CGI scripts answer.

var G_objectTypes = {};
var G_objects = [];
var G_pollMilliseconds = 1000;
var G_pollTimer = null;
var G_pageReading = false;

function XregisterObjectType(typeName, maker)
{
    G_objectTypes[typeName] = maker;
}

function XgetPart(entry, suffix)
{
    return document.getElementById(entry.objName + suffix);
}

function XformatDevice(device)
{
    var text = Number(device).toString(16).toUpperCase();
    while (text.length < 12)
        text = "0" + text;
    return "0x" + text;
}

function XaddressKey(entry, i)
{
    return XformatDevice(entry.device[i]) + "/" + entry.modType[i] + "/" + entry.modNum[i] + "/"
         + entry.channel[i] + "/" + entry.aux[i] + "/" + entry.param[i];
}

function XentryKeys(entry)
{
    var keys = [];
    for (var i = 0; i < (entry.numParam || 0); ++i)
        keys.push(XaddressKey(entry, i));
    return keys;
}

// The geometry and colours of the entry on the object's outer element.
function XplaceObject(entry, element)
{
    if (!element)
        return;
    element.style.position = "absolute";
    element.style.left = entry.x + "px";
    element.style.top = entry.y + "px";
    element.style.width = entry.width + "px";
    element.style.height = entry.height + "px";
    if (entry.fontSize)
        element.style.fontSize = entry.fontSize + "px";
    if (entry.objColor)
        element.style.backgroundColor = entry.objColor;
    if (entry.borderColor)
        element.style.borderColor = entry.borderColor;
    if (entry.textColor)
        element.style.color = entry.textColor;
}

function XsetText(element, text)
{
    if (element)
        element.textContent = text;
}

function XclampValue(entry, value)
{
    var low = Math.min(entry.uimin, entry.uimax), high = Math.max(entry.uimin, entry.uimax);
    value = Math.round(value);
    return Math.min(high, Math.max(low, value));
}

// The value as the page shows it: the parameter's text when it names its values, else the
// number with the control's precision and unit.
function XformatValue(entry, value)
{
    if (entry.mapStr && entry.str) {
        var count = entry.uimax - entry.uimin + 1;
        var index = entry.str.length === count ? value - entry.uimin : value - entry.min;
        if (index >= 0 && index < entry.str.length)
            return entry.str[index];
    }
    var text = Number(value).toFixed(Math.max(0, Math.min(20, entry.precision || 0)));
    return entry.showunit && entry.unit ? text + " " + entry.unit : text;
}

// A value typed by the user: a parameter's text or a number; NaN when it is neither.
function XparseValue(entry, text)
{
    if (entry.mapStr && entry.str) {
        for (var i = 0; i < entry.str.length; ++i)
            if (entry.str[i] === text)
                return entry.str.length === entry.uimax - entry.uimin + 1 ? entry.uimin + i : entry.min + i;
    }
    return parseFloat(text);
}

// The share of the control's range that the value reaches, 0 to 1.
function XvalueFraction(entry, value)
{
    var span = entry.uimax - entry.uimin;
    if (span === 0)
        return 0;
    return Math.min(1, Math.max(0, (value - entry.uimin) / span));
}

function XencodeFields(fields)
{
    var parts = [];
    for (var name in fields)
        if (Object.prototype.hasOwnProperty.call(fields, name))
            parts.push(encodeURIComponent(name) + "=" + encodeURIComponent(fields[name]));
    return parts.join("&");
}

// The address fields of a request: the page, the count and D, T, M, C, A, P of each parameter.
function XaddressFields(entry, devices)
{
    var fields = { PAGE: G_pageIndex, N: 0 };
    var n = 0;
    var list = devices || [null];
    for (var d = 0; d < list.length; ++d) {
        for (var i = 0; i < (entry.numParam || 0); ++i, ++n) {
            fields["D" + n] = XformatDevice(list[d] === null ? entry.device[i] : list[d]);
            fields["T" + n] = entry.modType[i];
            fields["M" + n] = entry.modNum[i];
            fields["C" + n] = entry.channel[i];
            fields["A" + n] = entry.aux[i];
            fields["P" + n] = entry.param[i];
        }
    }
    fields.N = n;
    return fields;
}

// One request to a CGI script; the answer's values go to the objects that show them.
function XrequestCgi(script, fields, post, done)
{
    var request = new XMLHttpRequest();
    var body = XencodeFields(fields);
    var url = "cgi/" + script + (post ? "" : "?" + body);
    request.open(post ? "POST" : "GET", url, true);
    request.setRequestHeader("X-Requested-With", "XMLHttpRequest");
    if (post)
        request.setRequestHeader("Content-Type", "application/x-www-form-urlencoded");
    request.onreadystatechange = function () {
        if (request.readyState !== 4)
            return;
        var answer = null;
        if (request.status === 200) {
            try { answer = JSON.parse(request.responseText); } catch (e) { answer = null; }
        } else if (request.status === 403) {
            // The session no longer opens this page: back to its log-in.
            window.location = "cgi/XLogin.php?PAGE=" + encodeURIComponent(XpageFileName());
            return;
        }
        if (answer && answer.values)
            XdeliverValues(answer.values);
        if (done)
            done(answer);
    };
    request.send(post ? body : null);
}

function XpageFileName()
{
    var path = window.location.pathname;
    return path.substring(path.lastIndexOf("/") + 1);
}

// Gives every object the values of its parameters; an object with a parameter the unit did not
// answer for shows itself offline.
function XdeliverValues(values)
{
    for (var i = 0; i < G_objects.length; ++i) {
        var object = G_objects[i];
        if (!object.keys || object.keys.length === 0 || !object.XsetValue)
            continue;
        var known = false, online = true;
        for (var k = 0; k < object.keys.length; ++k) {
            if (Object.prototype.hasOwnProperty.call(values, object.keys[k])) {
                known = true;
                if (values[object.keys[k]] === null)
                    online = false;
            }
        }
        if (!known)
            continue;
        var first = values[object.keys[0]];
        XsetOnline(object, online && first !== undefined && first !== null);
        if (first !== undefined && first !== null && !object.busy)
            object.XsetValue(first);
    }
}

function XsetOnline(object, online)
{
    var cover = XgetPart(object.entry, "_Off");
    if (cover)
        cover.className = online ? "XControlOff" : "XControlOff XOffline";
}

// Sends the value to every parameter of the control; one request at a time per object, the
// latest value wins.
function XwriteValue(object, value, extraFields, devices)
{
    var entry = object.entry;
    if (entry.nonControl || !entry.numParam)
        return;
    object.pending = { value: value, extra: extraFields, devices: devices };
    if (object.sending)
        return;
    var next = object.pending;
    object.pending = null;
    object.sending = true;
    var fields = XaddressFields(entry, next.devices);
    fields.VALUE = next.value;
    for (var name in next.extra || {})
        fields[name] = next.extra[name];
    XrequestCgi("XDSPWrite.php", fields, true, function () {
        object.sending = false;
        if (object.pending)
            XwriteValue(object, object.pending.value, object.pending.extra, object.pending.devices);
        else
            XreadValues(object);
    });
}

// Moves every parameter of the control by a number of steps on the unit, inside the range.
function XstepValue(object, steps)
{
    var entry = object.entry;
    if (entry.nonControl || !entry.numParam)
        return;
    var fields = XaddressFields(entry);
    fields.STEP = Math.round(steps * (entry.uistep || 1));
    fields.MIN = Math.min(entry.uimin, entry.uimax);
    fields.MAX = Math.max(entry.uimin, entry.uimax);
    XrequestCgi("XDSPUpdate.php", fields, true, null);
}

function XreadValues(object)
{
    if (object.entry.numParam)
        XrequestCgi("XDSPRead.php", XaddressFields(object.entry), false, null);
}

function XreadPage()
{
    if (G_pageReading)
        return;
    G_pageReading = true;
    XrequestCgi("XDSPReadPage.php", { PAGE: G_pageIndex }, false, function () { G_pageReading = false; });
}

// Turns a pointer position into a fraction of the element's extent (0 at the low end).
function XpointerFraction(event, element, vertical)
{
    var box = element.getBoundingClientRect();
    if (vertical)
        return box.height > 0 ? Math.min(1, Math.max(0, (box.bottom - event.clientY) / box.height)) : 0;
    return box.width > 0 ? Math.min(1, Math.max(0, (event.clientX - box.left) / box.width)) : 0;
}

// Calls move(event) while the pointer is held down on the element, then end().
function XtrackPointer(element, object, move, end)
{
    if (!element)
        return;
    element.addEventListener("pointerdown", function (event) {
        if (object.entry.nonControl)
            return;
        object.busy = true;
        if (element.setPointerCapture)
            element.setPointerCapture(event.pointerId);
        move(event, true);
        event.preventDefault();
    });
    element.addEventListener("pointermove", function (event) {
        if (object.busy)
            move(event, false);
    });
    var finish = function () {
        if (!object.busy)
            return;
        object.busy = false;
        if (end)
            end();
    };
    element.addEventListener("pointerup", finish);
    element.addEventListener("pointercancel", finish);
}

// The value field of a control: shows the value; Enter sends what was typed.
function XbindValueField(object, field)
{
    if (!field)
        return;
    field.addEventListener("keydown", function (event) {
        if (event.key !== "Enter" || object.entry.nonControl)
            return;
        var value = XparseValue(object.entry, field.value);
        if (!isNaN(value))
            XwriteValue(object, XclampValue(object.entry, value));
        field.blur();
    });
    field.addEventListener("focus", function () { object.busy = true; });
    field.addEventListener("blur", function () { object.busy = false; });
}

function XshowValue(object, field, value)
{
    if (field && document.activeElement !== field)
        field.value = XformatValue(object.entry, value);
}

// Makes the objects of the page's list; entries whose type no script knows are left out.
function XobjectListInit()
{
    var unnamed = [];
    var named = {};
    G_objects = [];
    for (var i = 0; i < G_objectList.length; ++i) {
        var entry = G_objectList[i];
        if (!entry)
            continue;
        if (entry.objName === undefined) {
            // A text box's entry carries no type and no name: it takes the next LED-shaped block
            // of the page that no named entry owns, in page order.
            unnamed.push(entry);
            continue;
        }
        named[entry.objName + "_Obj"] = true;
        var maker = G_objectTypes[entry.objType];
        if (!maker)
            continue;
        var object = maker(entry);
        if (object) {
            object.entry = entry;
            object.keys = XentryKeys(entry);
            G_objects.push(object);
        }
    }
    if (unnamed.length > 0 && G_objectTypes.TextBox) {
        var blocks = document.getElementsByClassName("XLedObject");
        var next = 0;
        for (var b = 0; b < blocks.length && next < unnamed.length; ++b) {
            var id = blocks[b].id;
            if (named[id] || id.length < 5 || id.substring(id.length - 4) !== "_Obj")
                continue;
            var boxEntry = unnamed[next++];
            boxEntry.objName = id.substring(0, id.length - 4);
            var box = G_objectTypes.TextBox(boxEntry);
            if (box) {
                box.entry = boxEntry;
                box.keys = XentryKeys(boxEntry);
                G_objects.push(box);
            }
        }
    }
    XreadPage();
    if (G_pollTimer === null)
        G_pollTimer = setInterval(XreadPage, G_pollMilliseconds);
}
