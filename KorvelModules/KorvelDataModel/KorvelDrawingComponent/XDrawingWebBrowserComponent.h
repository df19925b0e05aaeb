#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingComponent.h"

/*  A web browser embedded in a page: its home address, and whether its view shows a menu bar
    with a home button and, each switched on separately, reload, back and forward buttons. The
    browser itself lives in the view; the model keeps the address as the file gave it, and the
    view asks XisBrowsableURL before it hands any address to the browser. */
class XDrawingWebBrowserComponent : public XDrawingComponent
{
public:
    XDrawingWebBrowserComponent() = default;
    ~XDrawingWebBrowserComponent() override = default;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;

    // Plain stores and loads: nothing is marked or notified, and switching the menu bar off here
    // leaves the buttons' switches as they are.
    const String& XgetWebURL() const noexcept     { return webURL; }
    void XsetWebURL (const String& url)           { webURL = url; }
    bool XisShowMenu() const noexcept             { return showMenu; }
    bool XisShowReload() const noexcept           { return showReload; }
    bool XisShowBack() const noexcept             { return showBack; }
    bool XisShowForward() const noexcept          { return showForward; }
    void XsetShowMenu (bool show) noexcept        { showMenu = show; }
    void XsetShowReload (bool show) noexcept      { showReload = show; }
    void XsetShowBack (bool show) noexcept        { showBack = show; }
    void XsetShowForward (bool show) noexcept     { showForward = show; }

    // Whether an address may be handed to the browser: only an http or https address (the scheme
    // in any case) that names a host. The address comes from a panel file, which arrives over the
    // network, so nothing else (scripts, local files, inline data, other protocols, relative or
    // host-less addresses, addresses with blanks or control characters) is ever opened.
    static bool XisBrowsableURL (const String& url);

    static const String C_WebUrlTag;
    static const String C_WebShowMenuTag;
    static const String C_WebShowReloadTag;
    static const String C_WebShowBackTag;
    static const String C_WebShowForwardTag;

    static constexpr KorvelPropertyID C_webURLProperty = static_cast<KorvelPropertyID> (147);
    static constexpr KorvelPropertyID C_webShowMenuProperty = static_cast<KorvelPropertyID> (148);
    static constexpr KorvelPropertyID C_webShowBackProperty = static_cast<KorvelPropertyID> (149);
    static constexpr KorvelPropertyID C_webShowForwardProperty = static_cast<KorvelPropertyID> (150);
    static constexpr KorvelPropertyID C_webShowReloadProperty = static_cast<KorvelPropertyID> (151);

private:
    String webURL;
    bool showMenu = false;
    bool showReload = false;
    bool showBack = false;
    bool showForward = false;

    JUCE_LEAK_DETECTOR (XDrawingWebBrowserComponent)
};
