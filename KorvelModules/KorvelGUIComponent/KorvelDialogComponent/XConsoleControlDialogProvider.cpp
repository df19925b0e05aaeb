#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleControlDialogProvider.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyControlConfigDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleGenericControlDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleNativeControlStringDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleNewPresetDialog.h"

namespace
{
    std::unique_ptr<XConsoleControlDialogProvider> C_installedProvider;
}

XConsoleControlDialogProvider::~XConsoleControlDialogProvider()
{
    // Never leave the views a provider that is gone.
    if (XControlDialogProvider::XgetInstance() == this)
        XControlDialogProvider::XsetInstance (nullptr);
}

void XConsoleControlDialogProvider::XinstallProvider()
{
    if (C_installedProvider == nullptr)
        C_installedProvider = std::make_unique<XConsoleControlDialogProvider>();
    XControlDialogProvider::XsetInstance (C_installedProvider.get());
}

void XConsoleControlDialogProvider::XremoveProvider()
{
    C_installedProvider.reset();
}

Component* XConsoleControlDialogProvider::XsetupNewPresetDialog (XProjectPresetContainer* presets, unsigned int numberOfPresets,
                                                                 const String& title)
{
    if (presets == nullptr)
        return nullptr;
    auto* dialog = XConsoleNewPresetDialog::XgetInstance();
    // Whatever an earlier use left (a mute choice, a selection) goes first.
    dialog->XdeactivateDialog();
    dialog->XsetupDialog (presets, numberOfPresets, title);
    return dialog;
}

Component* XConsoleControlDialogProvider::Xsetup3rdPartyControlConfigDialog (XControlBaseComponent* control)
{
    return XConsole3rdPartyControlConfigDialog::Xsetup3rdPartyControlConfigDialog (control);
}

Component* XConsoleControlDialogProvider::Xsetup3rdPartyDialog (XControlBaseComponent* control, XDSP3rdPartyParameterID* address,
                                                                 bool firstGroup, bool secondGroup)
{
    return XConsole3rdPartyDialog::Xsetup3rdPartyDialog (control, address, firstGroup, secondGroup);
}

Component* XConsoleControlDialogProvider::XsetupGenericControlDialog (XControlBaseComponent* control, XDSPGenericParameterID* address)
{
    return XConsoleGenericControlDialog::XsetupGenericControlDialog (control, address);
}

Component* XConsoleControlDialogProvider::XsetupNativeControlStringDialog (XControlBaseComponent* control)
{
    return XConsoleNativeControlStringDialog::XsetupNativeControlStringDialog (control);
}
