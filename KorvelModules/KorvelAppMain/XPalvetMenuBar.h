#pragma once

#include "KorvelJuceHeader.h"

// The buttons of the controller's menu bar, as its listeners hear them.
enum KorvelControlMenuButtonID : int
{
    KorvelControlMenuButtonExit = 0,              // sent by no button of the bar
    KorvelControlMenuButtonSettings = 1,
    KorvelControlMenuButtonNetworkConfig = 2,
    KorvelControlMenuButtonAbout = 3,
    KorvelControlMenuButtonScreenSelection = 4,
    KorvelControlMenuButtonLock = 5,
    KorvelControlMenuButtonHide = 6
};

// The owner of the menu bar (the root component) hears its buttons and page requests here.
class XControlMenuBarListener
{
public:
    virtual ~XControlMenuBarListener() = default;

    virtual void XmenuButtonActionHandler (KorvelControlMenuButtonID button) = 0;
    virtual void XmenuPageChangeHandler (int page) = 0;
};

// The strip of icon buttons that lies over the bottom of the page while it is shown. It hides
// itself (by telling its listeners "hide") 10 s after it was shown or last pressed; the time is
// read from the GUI clock, so a test can move it on. Message thread only.
class XPalvetMenuBar : public Component,
                       public Button::Listener,
                       public Timer
{
public:
    XPalvetMenuBar();
    ~XPalvetMenuBar() override;

    void buttonClicked (Button* button) override;
    void timerCallback() override;
    void paint (Graphics& g) override;
    void resized() override;

    void XaddButtonClickListener (XControlMenuBarListener* listener);
    void XremoveButtonClickListener (XControlMenuBarListener* listener);

    // Shown at the right end of the bar as "Page Size: " width " x " height.
    void XsetworkAreaSize (int width, int height);
    void XsetMenuBarSize (int height);
    int XgetMenuBarSize() const                     { return menuBarHeight; }
    void XsetMaxPages (int count);
    void XsetCurrentPage (int index, const String& name);
    int XgetMaxPages() const                        { return pageCount; }
    int XgetCurrentPage() const                     { return currentPage; }

    void XshowScreenButton (bool visible);
    void XshowLockButton (bool visible);
    void XenableAllButtons (bool enabled);

    // True starts the hide timer, false stops it.
    void XmenuBarDisplayed (bool displayed);
    bool XisMenuBarDisplayed() const                { return displayed; }

    const String& XgetWorkAreaText() const          { return workAreaText; }

    static constexpr int C_hideDelayMs = 10000;
    static constexpr int C_defaultMenuBarHeight = 100;
    static constexpr int C_buttonSize = 40;
    static constexpr int C_buttonTop = 20;
    static constexpr int C_buttonGap = 40;

private:
    // The buttons in the order they are laid out; the network-configuration button exists in
    // the maker's own edition only.
    ImageButton* xbuttonAt (int index) const;
    KorvelControlMenuButtonID xbuttonIDOf (const Button* button) const;
    void xcallListeners (KorvelControlMenuButtonID button);
    void xrestartHideTimer();

    Array<XControlMenuBarListener*> listeners;
    std::unique_ptr<ImageButton> settingsButton;
    std::unique_ptr<ImageButton> networkConfigButton;
    std::unique_ptr<ImageButton> aboutButton;
    std::unique_ptr<ImageButton> screenButton;
    std::unique_ptr<ImageButton> lockButton;
    std::unique_ptr<ImageButton> hideButton;
    int pageCount = 0;
    int currentPage = -1;
    int workAreaWidth = 0;
    int workAreaHeight = 0;
    String workAreaText;
    int menuBarHeight = C_defaultMenuBarHeight;
    bool displayed = false;
    uint32 hideTimerStartMs = 0;   // GUI clock when the hide timer was last started

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XPalvetMenuBar)
};
