#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XControlDialogProvider.h"

/*  The tool dialogs that the control views open, handed out through XControlDialogProvider:
    each operation sets its singleton dialog up for the request and returns it; the view shows
    it and reads its result. XinstallProvider makes the provider the one in use (at start-up);
    XremoveProvider takes it away again (at shut-down, with the dialogs). */
class XConsoleControlDialogProvider : public XControlDialogProvider
{
public:
    XConsoleControlDialogProvider() = default;
    ~XConsoleControlDialogProvider() override;

    Component* XsetupNewPresetDialog (XProjectPresetContainer* presets, unsigned int numberOfPresets,
                                      const String& title) override;
    Component* Xsetup3rdPartyControlConfigDialog (XControlBaseComponent* control) override;
    Component* Xsetup3rdPartyDialog (XControlBaseComponent* control, XDSP3rdPartyParameterID* address,
                                     bool firstGroup, bool secondGroup) override;
    Component* XsetupGenericControlDialog (XControlBaseComponent* control, XDSPGenericParameterID* address) override;
    Component* XsetupNativeControlStringDialog (XControlBaseComponent* control) override;

    // The process-wide provider, installed with XsetInstance; both may be called again.
    static void XinstallProvider();
    static void XremoveProvider();

private:
    JUCE_DECLARE_NON_COPYABLE (XConsoleControlDialogProvider)
};
