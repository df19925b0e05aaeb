#pragma once

/*  The registry of the singleton dialogs: deletes them all once, at shut-down, after the network
    services have stopped. No dialog is used after it. */
class XDialogManager
{
public:
    XDialogManager() = delete;

    // Clears every registered dialog's singleton, in the registry's fixed order; a dialog that
    // was never made is skipped.
    static void XcleanupDialogs();
};
