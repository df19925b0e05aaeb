#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupDialogParts.h"

#include <memory>
#include <vector>

class XDeviceSetupScreen;
class XPhysicalDevice;
class XScrollWindow;

/*  What every tabbed device setup dialog is: a tabbed component holding its screens, made once,
    each shown in a scroll window of its own, and a Done button. Only the screen of the current tab
    is bound to the watched device, and the binding moves with the tab. Done lets go of the device
    and ends the dialog with 0. A device the registry deletes meanwhile is forgotten, so no later
    tab change binds a screen to it. The dialogs differ in their screens, in their tabs and in how
    a device is set up. Message thread only. */
class XTabbedDeviceSetupDialog : public XBaseDialog,
                                 public TabbedComponent,
                                 public Button::Listener
{
public:
    ~XTabbedDeviceSetupDialog() override;

    // Lets go of the device: the current tab's screen is unbound.
    void XdeactivateDialog();

    void currentTabChanged (int newCurrentTabIndex, const String& newCurrentTabName) override;
    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;

    XPhysicalDevice* XgetDevice() const noexcept        { return watch.XgetDevice(); }
    int XgetActiveTabIndex() const noexcept             { return activeTabIndex; }
    TextButton& XgetDoneButton() noexcept               { return doneButton; }

    static constexpr int C_doneResult = XDeviceSetupTabLayout::C_doneResult;

protected:
    // Takes the screens, in the order of the dialog's kinds; the tabs are the dialog's to add.
    explicit XTabbedDeviceSetupDialog (std::vector<std::unique_ptr<XDeviceSetupScreen>> screensToShow);

    XDeviceSetupScreen& xscreen (int kind) const noexcept     { return *screens[(size_t) kind]; }
    XScrollWindow& xscroll (int kind) const noexcept          { return *scrolls[(size_t) kind]; }

    // Holds the device (null: none, and nothing more happens); with one, the current tab's
    // screen is bound to it. False when no device is held.
    bool xwatch (XPhysicalDevice* device);
    // The current tab becomes the active one; its screen is bound to the held device.
    void xbindCurrentTab();

    // The screen a tab index shows, or null: by default the screen of the kind of that index.
    virtual XDeviceSetupScreen* xscreenOfTab (int tabIndex) const noexcept;

private:
    XDeviceSetupTabBinding::XScreenOf xscreenOf() const;

    XSetupDeviceWatch watch;
    TextButton doneButton;
    int activeTabIndex = -1;
    std::vector<std::unique_ptr<XDeviceSetupScreen>> screens;
    std::vector<std::unique_ptr<XScrollWindow>> scrolls;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTabbedDeviceSetupDialog)
};
