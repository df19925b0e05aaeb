#pragma once

#include "KorvelJuceHeader.h"

class XControlBaseComponent;
class XDSP3rdPartyParameterID;
class XDSPGenericParameterID;
class XProjectPresetContainer;

/*  The dialogs that control views open: the new-preset dialog, the 3rd-party control object name
    dialog, the 3rd-party control string dialog, the generic-protocol parameter dialog and the
    native control string dialog. They belong to the tool-dialog subsystem, which installs one
    provider at start; the views only ask it for a dialog set up for their request and show it
    themselves through XModalDialog with their own dialog ID.

    Each operation returns the dialog component (a singleton the provider keeps: not owned by the
    caller), or null when the dialog cannot be offered. The new-preset dialog adds the preset to
    the preset list itself and ends with the new preset's number; it ends with -1 when cancelled
    or when adding failed. Message thread only. */
class XControlDialogProvider
{
public:
    virtual ~XControlDialogProvider() = default;

    virtual Component* XsetupNewPresetDialog (XProjectPresetContainer* presets, unsigned int numberOfPresets,
                                              const String& title) = 0;
    virtual Component* Xsetup3rdPartyControlConfigDialog (XControlBaseComponent* control) = 0;
    // The two flags enable the dialog's two optional groups.
    virtual Component* Xsetup3rdPartyDialog (XControlBaseComponent* control, XDSP3rdPartyParameterID* address,
                                             bool firstGroup, bool secondGroup) = 0;
    virtual Component* XsetupGenericControlDialog (XControlBaseComponent* control, XDSPGenericParameterID* address) = 0;
    virtual Component* XsetupNativeControlStringDialog (XControlBaseComponent* control) = 0;

    // The provider in use (not owned; null until one is installed, and again after clearing).
    static XControlDialogProvider* XgetInstance() noexcept;
    static void XsetInstance (XControlDialogProvider* provider) noexcept;
};
