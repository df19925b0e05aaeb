#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"

class XDanteConnectionDetailDevice;
class XDanteDeviceSetupScreen;
class XPhysicalDevice;
class XScrollWindow;

/*  Reads and sets one Dante unit: its name and identity, its network interfaces, its Dante
    configuration and its channels, one page per tab, each in a scroll window. The unit comes as
    a live detail device of a routing view (not owned) or as a registry entry, for which the
    dialog builds and owns a detail device. Only the page of the current tab is attached to the
    device, and the attachment moves with the tab. Done lets go of the device and ends the dialog
    with 0; the window's own close leaves the shown page attached until the next set-up.

    A live device destroyed while the dialog holds it is forgotten, so that no later tab change
    hands it to a page (the attached page lets go of it by itself). The pages and their scroll
    windows are made once and serve every device set up afterwards. Message thread only. */
class XDanteDeviceSetupDialog : public XBaseDialog,
                                public TabbedComponent,
                                public Button::Listener,
                                public XSingletonDialog<XDanteDeviceSetupDialog>
{
public:
    XDanteDeviceSetupDialog();
    ~XDanteDeviceSetupDialog() override;

    // Works on `device` (not owned) and attaches the current tab's page to it; null forgets
    // every device.
    void XsetupDanteDevice (XDanteConnectionDetailDevice* device);
    // Builds a detail device of its own for `physical` and attaches the current tab's page to it.
    void XsetupPhysicalDevice (XPhysicalDevice* physical);
    // Lets go of the device: the current tab's page is detached and an owned device deleted.
    void XdeactivateDialog();

    void currentTabChanged (int newCurrentTabIndex, const String& newCurrentTabName) override;
    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;

    enum XPage { generalPage, networkPage, configPage, channelPage, pageCount };

    XDanteDeviceSetupScreen& XgetScreen (XPage page) const noexcept     { return *screens[page]; }
    XScrollWindow& XgetScroll (XPage page) const noexcept               { return *scrolls[page]; }
    // The device the pages work on: the live device, otherwise the owned one; null for none.
    XDanteConnectionDetailDevice* XgetDevice() const noexcept;
    XDanteConnectionDetailDevice* XgetLiveDevice() const noexcept       { return liveDevice; }
    XDanteConnectionDetailDevice* XgetOwnedDevice() const noexcept      { return ownedDevice.get(); }
    XPhysicalDevice* XgetPhysicalDevice() const noexcept                { return physicalDevice; }
    int XgetActiveTabIndex() const noexcept                             { return activeTabIndex; }
    TextButton& XgetDoneButton() noexcept                               { return doneButton; }

    static constexpr int C_titleLabel = 185;
    static constexpr int C_tabBarDepth = 25;
    static constexpr int C_initialWidth = 600, C_initialHeight = 460;
    static constexpr int C_doneWidth = 70, C_doneHeight = 30, C_doneBottomGap = 40;
    static constexpr int C_scrollHeightLoss = 75;
    static constexpr int C_narrowWidth = 500, C_narrowScreenWidth = 480, C_screenMargin = 20;
    static constexpr int C_doneResult = 0;
    // The object ID under which the factory builds a detail device for a registry entry.
    static constexpr int C_detailDeviceObjectID = 702000;

private:
    class XLiveDeviceWatch;

    // The page a tab index shows; null for any other index.
    XDanteDeviceSetupScreen* xscreenOfTab (int tabIndex) const noexcept;
    // Makes `device` the live device, watching it for its destruction (null: none).
    void xwatchLive (XDanteConnectionDetailDevice* device);
    // Detaches every page from `outgoing` while it is still whole, then deletes an owned device.
    void xletGo (XDanteConnectionDetailDevice* outgoing);
    void xreleaseOwned();
    void xactivateCurrent();

    XDanteConnectionDetailDevice* liveDevice = nullptr;
    XPhysicalDevice* physicalDevice = nullptr;
    std::unique_ptr<XDanteConnectionDetailDevice> ownedDevice;
    std::unique_ptr<XLiveDeviceWatch> watch;
    TextButton doneButton;
    int activeTabIndex = -1;
    std::unique_ptr<XDanteDeviceSetupScreen> screens[pageCount];
    std::unique_ptr<XScrollWindow> scrolls[pageCount];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDanteDeviceSetupDialog)
};
