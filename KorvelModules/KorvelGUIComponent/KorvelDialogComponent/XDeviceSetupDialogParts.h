#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceListener.h"

#include <functional>

class XPhysicalDevice;
class XScrollWindow;

/*  Holds the registry entry a device setup dialog sets up and forgets it when the registry
    deletes it while it is held, so that no later tab change hands a deleted entry to a screen.
    `onDestroyed` runs after the entry is forgotten, still inside the entry's destruction notice.
    Message thread only. */
class XSetupDeviceWatch : public XPhysicalDeviceStatusListener
{
public:
    explicit XSetupDeviceWatch (std::function<void()> onDestroyed = {});
    ~XSetupDeviceWatch() override;

    // Holds `device` (null: none), letting go of the one held before.
    void Xwatch (XPhysicalDevice* device);
    XPhysicalDevice* XgetDevice() const noexcept    { return device; }

    void XdeviceDestroyedHandler (XComponent* destroyed) override;

private:
    XPhysicalDevice* device = nullptr;
    std::function<void()> destroyedCallback;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XSetupDeviceWatch)
};

class XDeviceSetupScreen;

/*  How the tabbed device setup dialogs move the binding of their screens: only the screen of the
    active tab is bound to the watched device. `screenOf` gives a tab's screen, or null for a tab
    without one. */
struct XDeviceSetupTabBinding
{
    using XScreenOf = std::function<XDeviceSetupScreen* (int tabIndex)>;

    // The active tab becomes `tabIndex`; its screen is bound to the watched device, if any.
    static void XbindTab (const XSetupDeviceWatch& watch, int& activeTabIndex, int tabIndex, const XScreenOf& screenOf);
    // With a watched device: the active tab's screen lets go before the new tab's is bound.
    static void XmoveBinding (const XSetupDeviceWatch& watch, int& activeTabIndex, int newTabIndex, const XScreenOf& screenOf);
    // The current tab's screen lets go, no tab is active and the device is forgotten.
    static void XletGo (XSetupDeviceWatch& watch, int& activeTabIndex, int currentTabIndex, const XScreenOf& screenOf);
};

/*  The layout every tabbed device setup dialog shares: the Done button 70 x 30 centred 40 above
    the bottom, each scroll window w x (h - 75) under the tab bar (w and h the dialog's size less
    4), each screen 20 narrower than w but never narrower than 480, its height its own. */
struct XDeviceSetupTabLayout
{
    static constexpr int C_tabBarDepth = 25;
    static constexpr int C_initialWidth = 600, C_initialHeight = 460;
    static constexpr int C_doneWidth = 70, C_doneHeight = 30, C_doneBottomGap = 40;
    static constexpr int C_scrollHeightLoss = 75;
    static constexpr int C_narrowWidth = 500, C_narrowScreenWidth = 480, C_screenMargin = 20;
    // What Done ends the dialog with.
    static constexpr int C_doneResult = 0;

    // The screen width for a dialog of this width.
    static int XgetScreenWidth (int dialogWidth) noexcept;
    static void XlayOutDone (const TabbedComponent& dialog, Button& done);
    static void XlayOutTab (const TabbedComponent& dialog, XScrollWindow& scroll, Component& screen);
    // The tabbed component's painting and a grey line around the whole dialog.
    static void Xpaint (TabbedComponent& dialog, Graphics& g);
};

/*  A setup dialog's tab that asks for the width its title needs on at most two lines, as the look
    wraps it, rather than on one line: a bar with many tabs then shrinks its long titles into two
    lines instead of squeezing every tab alike until its short one-word titles are cut. Never
    narrower than twice the bar's depth, the look's own least width of a tab. */
class XDeviceSetupTabButton : public TabBarButton
{
public:
    XDeviceSetupTabButton (const String& name, TabbedButtonBar& bar);

    int getBestTabLength (int depth) override;

    // The space the tab leaves on each side of its title's longest line.
    static constexpr int C_titleMargin = 4;
    static constexpr int C_titleLines = 2;
};
