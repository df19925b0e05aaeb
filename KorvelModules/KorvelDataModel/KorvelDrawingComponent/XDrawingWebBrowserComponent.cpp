/*
 * Keeps the home address and menu-bar switches of an embedded browser and carries them between
 * memory, clones, XML and the property list. Cloning, loading, saving and listing run the base
 * class first and then handle the values added here. An edit that switches the menu bar off clears
 * the three button switches too; loading and the plain setters do not, so the property list masks
 * the buttons itself. The address check is separate and judges the text alone, without looking
 * anything up.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingWebBrowserComponent.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"

// These tags serve the writer only. The loader and the writer must agree on the names, which
// XloadXMLAttribute spells out again without the blank and the quote.
const String XDrawingWebBrowserComponent::C_WebUrlTag (" WEB_URL=\"");
const String XDrawingWebBrowserComponent::C_WebShowMenuTag (" WEB_MENU=\"");
const String XDrawingWebBrowserComponent::C_WebShowReloadTag (" WEB_RELOAD=\"");
const String XDrawingWebBrowserComponent::C_WebShowBackTag (" WEB_BACK=\"");
const String XDrawingWebBrowserComponent::C_WebShowForwardTag (" WEB_FORWARD=\"");

void XDrawingWebBrowserComponent::XobjectInitialize()
{
    webURL = XUtility::C_stringEmpty;
    showMenu = false;
    showReload = false;
    showBack = false;
    showForward = false;
    XDrawingComponent::XobjectInitialize();
    XsetComponentSize (300, 200);
}

void XDrawingWebBrowserComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XDrawingComponent::XobjectClone (target, flag);

    auto* browser = dynamic_cast<XDrawingWebBrowserComponent*> (target);
    // The base has already run on the target here; only the browser's own values are held back
    // from one of another kind.
    if (browser == nullptr)
    {
        xlogInvalidCloneTarget ("XDrawingWebBrowserComponent");
        return;
    }

    browser->webURL = webURL;
    browser->showMenu = showMenu;
    browser->showReload = showReload;
    browser->showBack = showBack;
    browser->showForward = showForward;
}

bool XDrawingWebBrowserComponent::XloadXMLAttribute (XmlElement* element)
{
    if (! XDrawingComponent::XloadXMLAttribute (element))
        return false;

    // Kept as the file gives it, whatever it is: the view checks it before it is opened.
    webURL = element->getStringAttribute ("WEB_URL");
    showMenu = xisFlagSet (*element, "WEB_MENU");
    showReload = xisFlagSet (*element, "WEB_RELOAD");
    showBack = xisFlagSet (*element, "WEB_BACK");
    showForward = xisFlagSet (*element, "WEB_FORWARD");
    return true;
}

bool XDrawingWebBrowserComponent::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    // An empty address is left out and loads back as empty. Any other is converted for XML first,
    // because an address may well hold an ampersand, which would break the file. The first failed
    // write ends the chain.
    return XDrawingComponent::XupdateXMLAttribute (stream, second, third)
        && (webURL.isEmpty() || xwriteAttribute (stream, C_WebUrlTag, XXMLUtility::XconvertTextForXML (webURL)))
        && xwriteFlagAttribute (stream, C_WebShowMenuTag, showMenu)
        && xwriteFlagAttribute (stream, C_WebShowReloadTag, showReload)
        && xwriteFlagAttribute (stream, C_WebShowBackTag, showBack)
        && xwriteFlagAttribute (stream, C_WebShowForwardTag, showForward);
}

bool XDrawingWebBrowserComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    if (! XDrawingComponent::XloadPropertyAttributes (list, editing, movable))
        return false;

    const bool readOnly = xisPropertyReadOnly (editing, movable);
    list.XaddPropertyData (C_webURLProperty, readOnly, webURL);
    list.XaddPropertyData (C_webShowMenuProperty, readOnly, showMenu);

    // The buttons live in the menu bar: without it they are shown off and cannot be edited.
    list.XaddPropertyData (C_webShowReloadProperty, showMenu ? readOnly : true, showMenu && showReload);
    list.XaddPropertyData (C_webShowBackProperty, showMenu ? readOnly : true, showMenu && showBack);
    list.XaddPropertyData (C_webShowForwardProperty, showMenu ? readOnly : true, showMenu && showForward);
    return true;
}

bool XDrawingWebBrowserComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    // The base is asked first, so an id it handles never reaches the code below; the ids of this
    // class must differ from the base's.
    if (XDrawingComponent::XupdatePropertyAttributes (id, value))
        return true;

    if (id == C_webURLProperty)
    {
        // Unlike the switches below, the address is stored and the parent marked even when the
        // text is the same as before.
        webURL = value.toString();
        XpropagateParentModifiedState (true);
        return true;
    }

    // Each id is mapped to its member, so that comparing, storing and marking are written once for
    // all four switches.
    bool* flag = nullptr;
    switch (static_cast<int> (id))
    {
        case C_webShowMenuProperty:     flag = &showMenu; break;
        case C_webShowReloadProperty:   flag = &showReload; break;
        case C_webShowBackProperty:     flag = &showBack; break;
        case C_webShowForwardProperty:  flag = &showForward; break;
        default:                        return false;
    }

    const bool newValue = static_cast<bool> (value);
    // An unchanged switch gives the same false as an unknown id: false means that nothing was
    // changed, not that something failed.
    if (*flag == newValue)
        return false;

    *flag = newValue;

    // The buttons live in the menu bar: switching it off switches them off too.
    if (flag == &showMenu && ! showMenu)
        showReload = showBack = showForward = false;

    XpropagateParentModifiedState (true);
    return true;
}

//==============================================================================
bool XDrawingWebBrowserComponent::XisBrowsableURL (const String& url)
{
    // The whole text is scanned, so one blank or control character refuses the address even when
    // it stands far back in the query.
    for (auto p = url.getCharPointer(); ! p.isEmpty(); ++p)
        if (CharacterFunctions::isWhitespace (*p) || *p < 0x20 || *p == 0x7F)
            return false;

    const int colon = url.indexOfChar (':');
    // Without a colon the index is -1, with a leading colon 0; either way there is no scheme, as
    // in "page.html".
    if (colon <= 0)
        return false;

    const String scheme = url.substring (0, colon);
    if (! (scheme.equalsIgnoreCase ("http") || scheme.equalsIgnoreCase ("https")))
        return false;

    // The authority follows "//" and ends at the path, the query or the fragment; the host is
    // what is left without the user part and the port.
    const String rest = url.substring (colon + 1);
    if (! rest.startsWith ("//"))
        return false;

    // After the scheme, "//user@host:8080/a?b" gives the authority "user@host:8080", then
    // "host:8080", and at last "host".
    const String authority = rest.substring (2).upToFirstOccurrenceOf ("/", false, false)
                                 .upToFirstOccurrenceOf ("?", false, false)
                                 .upToFirstOccurrenceOf ("#", false, false)
                                 .upToFirstOccurrenceOf ("\\", false, false);
    // The last "@" counts, so a user part that holds one itself is dropped whole. Without any "@"
    // the text stays as it is.
    const String hostAndPort = authority.fromLastOccurrenceOf ("@", false, false);
    // A bracketed host has colons of its own, so it is cut at the closing bracket: "[a::b]:80"
    // gives "[a::b]". Any other host ends at the first colon, so ":8080" leaves nothing and is
    // refused.
    const String host = hostAndPort.startsWithChar ('[') ? hostAndPort.upToFirstOccurrenceOf ("]", true, false)
                                                         : hostAndPort.upToFirstOccurrenceOf (":", false, false);
    return host.isNotEmpty();
}
