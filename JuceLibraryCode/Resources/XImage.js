// Pictures of the control pages: the page's pictures are stored on the unit under images/ by the
// names the page's object list gives them.

function XmakeImage(entry)
{
    var outer = XgetPart(entry, "_Obj");
    XplaceObject(entry, outer);
    if (outer) {
        outer.style.backgroundColor = "transparent";
        if (entry.image)
            outer.style.backgroundImage = "url(\"images/" + encodeURIComponent(entry.image) + "\")";
        else
            outer.classList.add("XNoPicture");
    }
    return { entry: entry };
}

XregisterObjectType("Image", XmakeImage);
