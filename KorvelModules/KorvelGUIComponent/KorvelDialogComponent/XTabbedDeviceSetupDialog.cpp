#include "KorvelGUIComponent/KorvelDialogComponent/XTabbedDeviceSetupDialog.h"

#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupScreen.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/XLabelText.h"

namespace
{
    constexpr XLabelTextID C_doneLabel = 219;
}

XTabbedDeviceSetupDialog::XTabbedDeviceSetupDialog (std::vector<std::unique_ptr<XDeviceSetupScreen>> screensToShow)
    : TabbedComponent (TabbedButtonBar::TabsAtTop),
      screens (std::move (screensToShow))
{
    for (auto& screen : screens)
    {
        scrolls.push_back (std::make_unique<XScrollWindow>());
        scrolls.back()->setViewedComponent (screen.get(), false);
    }

    doneButton.setButtonText (XLabelText::XgetLabel (C_doneLabel));
    doneButton.addListener (this);
    addAndMakeVisible (doneButton);
}

XTabbedDeviceSetupDialog::~XTabbedDeviceSetupDialog()
{
    watch.Xwatch (nullptr);
    doneButton.removeListener (this);
    // The tabs do not own their scroll windows; they go before the screens they show.
    clearTabs();
    for (size_t kind = 0; kind < screens.size(); ++kind)
    {
        scrolls[kind]->setViewedComponent (nullptr, false);
        screens[kind].reset();
        scrolls[kind].reset();
    }
}

XDeviceSetupTabBinding::XScreenOf XTabbedDeviceSetupDialog::xscreenOf() const
{
    return [this] (int tabIndex) { return xscreenOfTab (tabIndex); };
}

XDeviceSetupScreen* XTabbedDeviceSetupDialog::xscreenOfTab (int tabIndex) const noexcept
{
    return isPositiveAndBelow (tabIndex, (int) screens.size()) ? screens[(size_t) tabIndex].get() : nullptr;
}

bool XTabbedDeviceSetupDialog::xwatch (XPhysicalDevice* device)
{
    watch.Xwatch (device);
    return watch.XgetDevice() != nullptr;
}

void XTabbedDeviceSetupDialog::xbindCurrentTab()
{
    XDeviceSetupTabBinding::XbindTab (watch, activeTabIndex, getCurrentTabIndex(), xscreenOf());
}

void XTabbedDeviceSetupDialog::XdeactivateDialog()
{
    XDeviceSetupTabBinding::XletGo (watch, activeTabIndex, getCurrentTabIndex(), xscreenOf());
}

void XTabbedDeviceSetupDialog::currentTabChanged (int newCurrentTabIndex, const String&)
{
    doneButton.toFront (false);
    XDeviceSetupTabBinding::XmoveBinding (watch, activeTabIndex, newCurrentTabIndex, xscreenOf());
}

void XTabbedDeviceSetupDialog::paint (Graphics& g)
{
    XDeviceSetupTabLayout::Xpaint (*this, g);
}

void XTabbedDeviceSetupDialog::resized()
{
    TabbedComponent::resized();
    XDeviceSetupTabLayout::XlayOutDone (*this, doneButton);
    for (size_t kind = 0; kind < screens.size(); ++kind)
        XDeviceSetupTabLayout::XlayOutTab (*this, *scrolls[kind], *screens[kind]);
}

void XTabbedDeviceSetupDialog::buttonClicked (Button* button)
{
    if (button != &doneButton)
        return;

    XdeactivateDialog();
    XcloseDialog (C_doneResult);
}
