#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupDialogParts.h"

#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDevice.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupScreen.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"

XSetupDeviceWatch::XSetupDeviceWatch (std::function<void()> onDestroyed) : destroyedCallback (std::move (onDestroyed)) {}

XSetupDeviceWatch::~XSetupDeviceWatch()
{
    Xwatch (nullptr);
}

void XSetupDeviceWatch::Xwatch (XPhysicalDevice* newDevice)
{
    if (device != nullptr)
        device->XremoveOnlineStatusChangedListener (this);
    device = newDevice;
    if (device != nullptr)
        device->XaddOnlineStatusChangedListener (this);
}

void XSetupDeviceWatch::XdeviceDestroyedHandler (XComponent* destroyed)
{
    if (destroyed == nullptr || destroyed != device)
        return;

    // The entry is going: its lists are not touched any more.
    device = nullptr;
    if (destroyedCallback)
        destroyedCallback();
}

//==============================================================================
int XDeviceSetupTabLayout::XgetScreenWidth (int dialogWidth) noexcept
{
    const int w = dialogWidth - 4;
    return w >= C_narrowWidth ? w - C_screenMargin : C_narrowScreenWidth;
}

void XDeviceSetupTabLayout::XlayOutDone (const TabbedComponent& dialog, Button& done)
{
    const int w = dialog.getWidth() - 4;
    const int h = dialog.getHeight() - 4;
    done.setBounds ((w - C_doneWidth) / 2, h - C_doneBottomGap, C_doneWidth, C_doneHeight);
}

void XDeviceSetupTabLayout::XlayOutTab (const TabbedComponent& dialog, XScrollWindow& scroll, Component& screen)
{
    scroll.setSize (dialog.getWidth() - 4, dialog.getHeight() - 4 - C_scrollHeightLoss);
    screen.setSize (XgetScreenWidth (dialog.getWidth()), screen.getHeight());
}

void XDeviceSetupTabBinding::XbindTab (const XSetupDeviceWatch& watch, int& activeTabIndex, int tabIndex, const XScreenOf& screenOf)
{
    activeTabIndex = tabIndex;
    auto* device = watch.XgetDevice();
    if (device == nullptr)
        return;
    if (auto* screen = screenOf (activeTabIndex))
        screen->XactivateScreen (device);
}

void XDeviceSetupTabBinding::XmoveBinding (const XSetupDeviceWatch& watch, int& activeTabIndex, int newTabIndex,
                                           const XScreenOf& screenOf)
{
    if (watch.XgetDevice() == nullptr)
        return;
    if (auto* previous = screenOf (activeTabIndex))
        previous->XdeActivateScreen();
    XbindTab (watch, activeTabIndex, newTabIndex, screenOf);
}

void XDeviceSetupTabBinding::XletGo (XSetupDeviceWatch& watch, int& activeTabIndex, int currentTabIndex, const XScreenOf& screenOf)
{
    if (auto* screen = screenOf (currentTabIndex))
        screen->XdeActivateScreen();
    activeTabIndex = -1;
    watch.Xwatch (nullptr);
}

void XDeviceSetupTabLayout::Xpaint (TabbedComponent& dialog, Graphics& g)
{
    dialog.TabbedComponent::paint (g);
    g.setColour (Colours::grey);
    g.drawRect (dialog.getLocalBounds(), 1);
}

XDeviceSetupTabButton::XDeviceSetupTabButton (const String& name, TabbedButtonBar& bar)
    : TabBarButton (name, bar)
{
}

int XDeviceSetupTabButton::getBestTabLength (int depth)
{
    // The title as the look lays it out in a tab of the given length: its line count and the
    // width of its longest line.
    const auto measure = [this, depth] (float length)
    {
        TextLayout layout;
        LookAndFeel_V3::createTabTextLayout (*this, length, (float) depth, Colours::black, layout);
        float widest = 0.0f;
        for (int line = 0; line < layout.getNumLines(); ++line)
            widest = jmax (widest, layout.getLine (line).getLineBoundsX().getLength());
        return std::make_pair (layout.getNumLines(), widest);
    };

    // The narrowest length whose layout keeps to the allowed lines and fits every line in it.
    const auto fits = [&measure] (int length)
    {
        const auto [lines, widest] = measure ((float) length);
        return lines <= C_titleLines && widest <= (float) length;
    };
    int high = jmax (1, (int) std::ceil (measure (100000.0f).second));
    int low = 0;
    while (high - low > 1)
    {
        const int middle = (low + high) / 2;
        (fits (middle) ? high : low) = middle;
    }
    return jmax (depth * 2, high + 2 * C_titleMargin);
}
