#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingComponent.h"
#include <memory>

/*  The view of a web-view element: an embedded browser showing the element's address, with an
    optional bar of four picture buttons under it (home: load the element's address again, back,
    forward, reload). The browser exists only when the application allows it (the settings'
    live-browser switch, which the controller sets); otherwise, and while the element's address
    may not be opened, the view shows a placeholder picture with the text "Embedded Web Browser".

    The address comes from a panel file, which arrives over the network: only http and https
    addresses are ever handed to the browser, and the browser follows no link elsewhere. Every
    model update loads the address again, also when it has not changed. Message thread only. */
class XGUIDrawingWebBrowserComponent : public XGUIDrawingComponent,
                                       public Button::Listener
{
public:
    explicit XGUIDrawingWebBrowserComponent (XComponent* model);
    ~XGUIDrawingWebBrowserComponent() override;

    void XobjectInitialize() override;
    void XobtainDataFromModel() override;
    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;

    // The bar's buttons, null while their switch is off.
    enum XBarButton { home = 0, back, forward, reload, barButtonCount };
    ImageButton* XgetBarButton (XBarButton which) const noexcept    { return barButtons[which].get(); }
    // The browser, null without the live-browser switch.
    WebBrowserComponent* XgetBrowser() const noexcept;
    const String& XgetURL() const noexcept    { return url; }
    // True while the placeholder shows instead of a page.
    bool XisShowingPlaceholder() const noexcept;

    static constexpr int C_barHeight = 30;
    static constexpr int C_buttonSize = 25;
    static constexpr int C_buttonGap = 20;

private:
    class XBrowser;

    // Puts the browser on the view or takes it off, so that the placeholder shows.
    void xshowBrowser (bool show);
    // The browser area's height: the view less the margins and, with the bar, the bar.
    int xgetInnerHeight() const noexcept;
    // Makes or drops one bar button as its switch says.
    void xupdateBarButton (XBarButton which, bool show, const char* pictureName);
    void xlayOutBar();

    String url;
    bool showFlags[barButtonCount] = { false, false, false, false };
    std::unique_ptr<XBrowser> browser;
    std::unique_ptr<ImageButton> barButtons[barButtonCount];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIDrawingWebBrowserComponent)
};
