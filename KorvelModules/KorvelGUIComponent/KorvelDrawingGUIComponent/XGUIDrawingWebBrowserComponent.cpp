#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingWebBrowserComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingWebBrowserComponent.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinitionLibrary.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"

// The browser of the view: it keeps its page while hidden, and it follows only http and https
// navigations, so that a page from the panel's address cannot lead it to local files or scripts.
class XGUIDrawingWebBrowserComponent::XBrowser : public WebBrowserComponent
{
public:
    XBrowser() : WebBrowserComponent (Options {}.withKeepPageLoadedWhenBrowserIsHidden()) {}

    bool pageAboutToLoad (const String& newURL) override
    {
        // The browser starts on its own empty page, which holds nothing.
        if (XDrawingWebBrowserComponent::XisBrowsableURL (newURL) || newURL == "about:blank")
            return true;

        XLogger::Xlog (XLogLevelWarning, "XGUIDrawingWebBrowserComponent: navigation to " + newURL.quoted()
                                         + " refused; only http and https addresses are opened.");
        return false;
    }
};

XGUIDrawingWebBrowserComponent::XGUIDrawingWebBrowserComponent (XComponent* model)
    : XGUIDrawingComponent (model)
{
    if (XSystemSetting::XgetInstance()->liveBrowserEnabled)
    {
        browser = std::make_unique<XBrowser>();
        addAndMakeVisible (browser.get());
    }
}

XGUIDrawingWebBrowserComponent::~XGUIDrawingWebBrowserComponent()
{
    for (auto& button : barButtons)
        if (button != nullptr)
            button->removeListener (this);
}

WebBrowserComponent* XGUIDrawingWebBrowserComponent::XgetBrowser() const noexcept
{
    return browser.get();
}

bool XGUIDrawingWebBrowserComponent::XisShowingPlaceholder() const noexcept
{
    return browser == nullptr || browser->getParentComponent() != this;
}

void XGUIDrawingWebBrowserComponent::xshowBrowser (bool show)
{
    // The browser's page is a window of its own over the view, which hiding the component
    // leaves on the screen; taking it off the view takes its window off the screen too.
    if (show && browser->getParentComponent() != this)
        addAndMakeVisible (browser.get());
    else if (! show && browser->getParentComponent() == this)
        removeChildComponent (browser.get());
}

void XGUIDrawingWebBrowserComponent::XobjectInitialize()
{
    url.clear();

    for (auto& flag : showFlags)
        flag = false;

    XGUIDrawingComponent::XobjectInitialize();
    xsetEmbeddedPicture (C_blankImageName);
}

void XGUIDrawingWebBrowserComponent::XobtainDataFromModel()
{
    XGUIDrawingComponent::XobtainDataFromModel();

    if (auto* element = dynamic_cast<XDrawingWebBrowserComponent*> (XgetDataModel()))
    {
        url = element->XgetWebURL();

        if (browser != nullptr && url.isNotEmpty())
        {
            if (XDrawingWebBrowserComponent::XisBrowsableURL (url))
            {
                xshowBrowser (true);
                browser->goToURL (url);
            }
            else
            {
                // The placeholder stands in; a page loaded before stays hidden behind it.
                XLogger::Xlog (XLogLevelWarning, "XGUIDrawingWebBrowserComponent::XobtainDataFromModel: Address "
                                                 + url.quoted() + " is not http or https; not opened.");
                xshowBrowser (false);
            }
        }

        xupdateBarButton (home, element->XisShowMenu(), "WebHome_png");
        xupdateBarButton (back, element->XisShowBack(), "WebBack_png");
        xupdateBarButton (forward, element->XisShowForward(), "WebForward_png");
        xupdateBarButton (reload, element->XisShowReload(), "WebRefresh_png");
    }

    resized();
}

void XGUIDrawingWebBrowserComponent::xupdateBarButton (XBarButton which, bool show, const char* pictureName)
{
    if (showFlags[which] == show)
        return;

    showFlags[which] = show;
    auto& button = barButtons[which];

    if (show && button == nullptr)
    {
        button = std::make_unique<ImageButton> (String());

        int size = 0;
        const char* data = XObjectDefinitionLibrary::XgetNamedResource (pictureName, size);
        const Image picture = (data != nullptr && size > 0) ? ImageCache::getFromMemory (data, size) : Image();

        button->addListener (this);
        button->setImages (false, true, true,
                           picture, 1.0f, Colours::transparentBlack,
                           Image(), 0.8f, Colours::transparentBlack,
                           Image(), 0.8f, Colours::transparentBlack,
                           0.0f);
        addAndMakeVisible (button.get());
    }
    else if (! show && button != nullptr)
    {
        button->removeListener (this);
        removeChildComponent (button.get());
        button.reset();
    }
}

int XGUIDrawingWebBrowserComponent::xgetInnerHeight() const noexcept
{
    return getHeight() - 4 - (showFlags[home] ? C_barHeight : 0);
}

void XGUIDrawingWebBrowserComponent::resized()
{
    XGUIDrawingComponent::resized();

    if (browser != nullptr)
        browser->setBounds (2, 2, getWidth() - 4, xgetInnerHeight());

    if (showFlags[home])
        xlayOutBar();
}

void XGUIDrawingWebBrowserComponent::xlayOutBar()
{
    // The home button always counts while the bar shows; the others when switched on too.
    Array<ImageButton*> row;

    for (int i = 0; i < barButtonCount; ++i)
        if (barButtons[i] != nullptr && (i == home || showFlags[i]))
            row.add (barButtons[i].get());

    const int n = row.size();
    const int available = getWidth() - 4;
    const int left = available - C_buttonSize * n - C_buttonGap * (n - 1);
    int x = 0;
    int gap = C_buttonGap;

    if (left >= 0)
    {
        x = left / 2;
    }
    else
    {
        // Too narrow: the row starts at the left edge and the gaps shrink, down to touching.
        gap = n > 1 ? jmax (0, (available - C_buttonSize * n) / (n - 1)) : 0;
    }

    const int y = getHeight() - 29;

    for (auto* button : row)
    {
        button->setBounds (x, y, C_buttonSize, C_buttonSize);
        x += C_buttonSize + gap;
    }
}

void XGUIDrawingWebBrowserComponent::paint (Graphics& g)
{
    baseColour = bodyColour;
    XGUIDrawingComponent::paint (g);

    if (! XisShowingPlaceholder())
        return;

    if (image.isValid())
    {
        g.drawImage (image, 2, 2, getWidth() - 4, xgetInnerHeight(), 0, 0, imageWidth, imageHeight);
        g.drawText ("Embedded Web Browser", 0, 0, width, height, Justification::centred, true);
    }
}

void XGUIDrawingWebBrowserComponent::buttonClicked (Button* clicked)
{
    // Nothing to steer while the placeholder shows: no browser, no address, or a refused one.
    if (XisShowingPlaceholder() || url.isEmpty())
        return;

    if (clicked == barButtons[home].get())
        browser->goToURL (url);
    else if (clicked == barButtons[back].get())
        browser->goBack();
    else if (clicked == barButtons[forward].get())
        browser->goForward();
    else if (clicked == barButtons[reload].get())
        browser->refresh();
}
