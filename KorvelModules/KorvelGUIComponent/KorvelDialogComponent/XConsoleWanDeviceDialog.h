#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"

#include <memory>

/*  The remote-device dialog: adds a device at another LAN segment by its IP address. Only the
    part the network view uses is here: the process-wide instance and the step that prepares its
    screen before each showing. The dialog's screen itself is not built yet, so there is no
    instance unless one is installed (tests install a recording one); the network view then logs
    and shows nothing.

    Message thread only. */
class XConsoleWanDeviceDialog : public XBaseDialog,
                                public Component
{
public:
    XConsoleWanDeviceDialog() = default;
    ~XConsoleWanDeviceDialog() override = default;

    // The installed dialog, or null.
    static XConsoleWanDeviceDialog* XgetInstance()      { return xinstance().get(); }
    // Deletes the installed dialog, if any.
    static void XclearInstance()                        { xinstance().reset(); }
    // Makes `dialog` the instance (the one before is deleted).
    static void XsetInstance (std::unique_ptr<XConsoleWanDeviceDialog> dialog)    { xinstance() = std::move (dialog); }

    // Activates the dialog's screen before it is shown.
    virtual void XsetupDialog() = 0;

private:
    static std::unique_ptr<XConsoleWanDeviceDialog>& xinstance()
    {
        static std::unique_ptr<XConsoleWanDeviceDialog> instance;
        return instance;
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsoleWanDeviceDialog)
};
