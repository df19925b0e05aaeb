#include "KorvelJuceHeader.h"
#include "KorvelAppMain/XPalvetMenuBar.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIClock.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XOem.h"
#include "BinaryData.h"

namespace
{
    constexpr XLabelTextID C_pageSizeLabel = 647;   // "Page Size: "

    // The work-area text's box at the right end of the bar.
    constexpr int C_workAreaTextWidth = 100;
    constexpr int C_workAreaTextHeight = 15;

    std::unique_ptr<ImageButton> makeButton (XPalvetMenuBar& bar, const char* resourceName, float normalOpacity,
                                             float activeOpacity)
    {
        auto button = std::make_unique<ImageButton>();
        button->addListener (&bar);
        button->setColour (TextButton::buttonColourId, Colours::grey);
        button->setColour (TextButton::buttonOnColourId, Colours::grey);
        button->setColour (TextButton::textColourOffId, Colours::black);
        button->setColour (TextButton::textColourOnId, Colours::black);

        Image icon;
        int size = 0;

        if (const char* data = BinaryData::getNamedResource (resourceName, size); data != nullptr && size > 0)
            icon = ImageCache::getFromMemory (data, size);
        else
            XLogger::Xlog (XLogLevelError, "XPalvetMenuBar::XPalvetMenuBar: Missing icon " + String (resourceName));

        // One image for every state; pointer-over and press only dim it.
        button->setImages (false, true, true,
                           icon, normalOpacity, Colours::transparentBlack,
                           Image(), activeOpacity, Colours::transparentBlack,
                           Image(), activeOpacity, Colours::transparentBlack);
        return button;
    }
}

//==============================================================================
XPalvetMenuBar::XPalvetMenuBar()
{
    settingsButton = makeButton (*this, "ConfigIcon_png", 1.0f, 0.8f);

    if (XOem::XgetOem() == KorvelOemKorvel)
        networkConfigButton = makeButton (*this, "NetworkConfigIcon_png", 0.6f, 0.4f);

    aboutButton = makeButton (*this, "AboutIcon_png", 1.0f, 0.8f);
    screenButton = makeButton (*this, "ScreensIcon_png", 1.0f, 0.8f);
    lockButton = makeButton (*this, "LockIcon_png", 1.0f, 0.8f);
    hideButton = makeButton (*this, "Done_png", 1.0f, 0.8f);

    for (int index = 0; auto* button = xbuttonAt (index); ++index)
        addAndMakeVisible (button);

    lockButton->setVisible (false);
}

XPalvetMenuBar::~XPalvetMenuBar()
{
    stopTimer();

    for (int index = 0; auto* button = xbuttonAt (index); ++index)
        button->removeListener (this);
}

//==============================================================================
// The buttons present, in layout order; null past the last.
ImageButton* XPalvetMenuBar::xbuttonAt (int index) const
{
    ImageButton* const order[] = { settingsButton.get(), networkConfigButton.get(), aboutButton.get(),
                                   screenButton.get(), lockButton.get(), hideButton.get() };

    for (auto* button : order)
        if (button != nullptr && index-- == 0)
            return button;

    return nullptr;
}

KorvelControlMenuButtonID XPalvetMenuBar::xbuttonIDOf (const Button* button) const
{
    const std::pair<const Button*, KorvelControlMenuButtonID> numbers[] = {
        { hideButton.get(), KorvelControlMenuButtonHide },
        { settingsButton.get(), KorvelControlMenuButtonSettings },
        { networkConfigButton.get(), KorvelControlMenuButtonNetworkConfig },
        { aboutButton.get(), KorvelControlMenuButtonAbout },
        { screenButton.get(), KorvelControlMenuButtonScreenSelection },
        { lockButton.get(), KorvelControlMenuButtonLock },
    };

    for (const auto& [candidate, number] : numbers)
        if (candidate != nullptr && candidate == button)
            return number;

    // No button of the bar: reported as the exit number, which no button sends.
    return KorvelControlMenuButtonExit;
}

void XPalvetMenuBar::xcallListeners (KorvelControlMenuButtonID button)
{
    // A listener may remove itself or the bar's other listeners while it is told.
    const auto copy = listeners;

    for (auto* listener : copy)
        if (listeners.contains (listener))
            listener->XmenuButtonActionHandler (button);
}

void XPalvetMenuBar::xrestartHideTimer()
{
    hideTimerStartMs = XGUIClock::XgetMillisecondCounter();
    startTimer (C_hideDelayMs);
}

//==============================================================================
void XPalvetMenuBar::buttonClicked (Button* button)
{
    xrestartHideTimer();

    const auto id = xbuttonIDOf (button);

    if (id == KorvelControlMenuButtonExit)
    {
        XLogger::Xlog (XLogLevelError, "XPalvetMenuBar->buttonClicked: Invalid button!");
        return;
    }

    xcallListeners (id);
}

void XPalvetMenuBar::timerCallback()
{
    // The hide time is measured on the GUI clock: a timer that fires early (or a test's clock
    // that has not moved on) waits for the rest.
    const uint32 elapsed = XGUIClock::XgetMillisecondCounter() - hideTimerStartMs;

    if (elapsed < (uint32) C_hideDelayMs)
    {
        startTimer (jmax (1, C_hideDelayMs - (int) elapsed));
        return;
    }

    stopTimer();

    if (displayed)
        xcallListeners (KorvelControlMenuButtonHide);
}

void XPalvetMenuBar::paint (Graphics& g)
{
    g.setColour (Colours::black);
    g.fillRect (g.getClipBounds());

    g.setColour (Colours::grey);
    g.setFont (Font (XLookAndFeel::C_fontSizeTinny));
    g.drawText (workAreaText, getWidth() - C_workAreaTextWidth, menuBarHeight - C_workAreaTextHeight,
                C_workAreaTextWidth, C_workAreaTextHeight, Justification::centredRight, true);
}

void XPalvetMenuBar::resized()
{
    int count = 0;

    for (int index = 0; auto* button = xbuttonAt (index); ++index)
        if (button->isVisible())
            ++count;

    if (count == 0)
        return;

    // Gaps of one button width, centred; when that does not fit, the gaps share what is left.
    const int width = getWidth();
    int gap = C_buttonGap;
    int x = 0;

    if ((int64) C_buttonSize * count + (int64) C_buttonGap * (count + 1) > width)
    {
        gap = (width - C_buttonSize * count) / (count + 1);
        x = gap;
    }
    else
    {
        x = (width - C_buttonSize * count - C_buttonGap * (count - 1)) / 2;
    }

    for (int index = 0; auto* button = xbuttonAt (index); ++index)
    {
        if (! button->isVisible())
            continue;

        button->setBounds (x, C_buttonTop, C_buttonSize, C_buttonSize);
        x += C_buttonSize + gap;
    }
}

//==============================================================================
void XPalvetMenuBar::XaddButtonClickListener (XControlMenuBarListener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XPalvetMenuBar::XremoveButtonClickListener (XControlMenuBarListener* listener)
{
    listeners.removeAllInstancesOf (listener);
}

void XPalvetMenuBar::XsetworkAreaSize (int width, int height)
{
    workAreaWidth = width;
    workAreaHeight = height;
    workAreaText = XLabelText::XgetLabel (C_pageSizeLabel) + String (width) + " x " + String (height);
    repaint();
}

void XPalvetMenuBar::XsetMenuBarSize (int height)
{
    menuBarHeight = height;
    repaint();
}

void XPalvetMenuBar::XsetMaxPages (int count)
{
    pageCount = count;
    currentPage = -1;
}

void XPalvetMenuBar::XsetCurrentPage (int index, const String& name)
{
    ignoreUnused (name);

    if (index >= 0 && index < pageCount)
        currentPage = index;
    else
        XLogger::Xlog (XLogLevelError, "XPalvetMenuBar->XsetCurrentPage: Invalid page number:" + String (index));
}

void XPalvetMenuBar::XshowScreenButton (bool visible)
{
    screenButton->setVisible (visible);
    resized();
}

void XPalvetMenuBar::XshowLockButton (bool visible)
{
    lockButton->setVisible (visible);
    resized();
}

void XPalvetMenuBar::XenableAllButtons (bool enabled)
{
    for (int index = 0; auto* button = xbuttonAt (index); ++index)
        button->setEnabled (enabled);
}

void XPalvetMenuBar::XmenuBarDisplayed (bool isDisplayed)
{
    displayed = isDisplayed;

    if (displayed)
        xrestartHideTimer();
    else
        stopTimer();
}
