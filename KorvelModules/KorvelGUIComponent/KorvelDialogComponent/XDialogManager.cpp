/*
 * Clears the single instances of the program's dialog classes, one static call after another. The
 * calls run without a condition: nothing here asks whether a dialog is open or was ever used, and
 * no result is looked at. The list is kept by hand, so a new dialog class needs both its include
 * and its call, and a forgotten call is not noticed here. Nothing is caught either, so an
 * exception leaving one call would skip all those after it.
 */
#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDialogManager.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetAboutDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetConfigDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetNetworkConfigDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetNetworkSelectionDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetPasswordDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetScreenSelectionDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyBuilderDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyControlConfigDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyControlManagerDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleBOMDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyTestDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDeviceIPMappingDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDeviceMappingDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDeviceUSBUpgradeDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDocumentDataDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleGenericControlDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleGoOnlineDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleLuaDriverBuilderDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleWanDeviceDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleNativeControlStringDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleNewPresetDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XControlConfigDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsolePresetDetailDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsolePresetManagerDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsolePreferenceDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleProjectPasswordDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleProjectTypeDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleSetupChoiceDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleStartUpDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleProjectPrintDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XControlExitDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XControlNetworkConfigDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XControlScreenSelectDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceCardConfigDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceCardConfigWarningDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceForceDanteSetupDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceWithDanteSetupDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XIP232DeviceSetupDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XNetworkInterfaceSelectionDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XAboutDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XAsyncCANPanelConfigDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XAsyncControlPageSizeDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XAsyncUserInputDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XAsyncUserSelectionDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XUserInfoDisplayDialog.h"

void XDialogManager::XcleanupDialogs()
{
    // The registry's order; a dialog class that is not part of this build has no entry, and
    // each one that joins takes its place in this order.
    XAsyncCANPanelConfigDialog::XclearInstance();
    XAsyncUserInputDialog::XclearInstance();
    XAsyncUserSelectionDialog::XclearInstance();
    XAsyncControlPageSizeDialog::XclearInstance();
    // The dialog with the Dante tabs gets its device screens from this class's static XmakeScreen
    // but keeps them in its own arrays. Clearing this instance first therefore takes no screen
    // away from that one.
    XDeviceSetupDialog::XclearInstance();
    XDeviceForceDanteSetupDialog::XclearInstance();
    // This one call covers the whole dialog: its destructor deletes the screens, their scroll
    // windows and the Dante detail device in the order they need. None of those parts needs a line
    // of its own here.
    XDeviceWithDanteSetupDialog::XclearInstance();
    // A class separate from the one above, which makes and owns its own four Dante screens, so
    // neither call can stand in for the other.
    XDanteDeviceSetupDialog::XclearInstance();
    XIP232DeviceSetupDialog::XclearInstance();
    XControlConfigDialog::XclearInstance();
    XControlNetworkConfigDialog::XclearInstance();
    XControlExitDialog::XclearInstance();
    XConsoleProjectTypeDialog::XclearInstance();
    XConsoleStartUpDialog::XclearInstance();
    // Neither this class nor the language dialog on the next line has an include of its own name
    // above. XConsoleSetupChoiceDialog.h is the one dialog include without a call of its own name,
    // so check these two calls before dropping it as unused.
    XConsoleRegionSetupDialog::XclearInstance();
    XConsoleLanguageSetupDialog::XclearInstance();
    // Not the same class as PalvetAboutDialog, which has its own call near the end of the list.
    XAboutDialog::XclearInstance();
    XConsoleDeviceMappingDialog::XclearInstance();
    XConsoleDeviceUSBUpgradeDialog::XclearInstance();
    XConsoleDeviceIPMappingDialog::XclearInstance();
    XConsolePreferenceDialog::XclearInstance();
    XConsoleDocumentDataDialog::XclearInstance();
    XConsoleNewPresetDialog::XclearInstance();
    // The list is not grouped by name: this class stands between two preset dialogs, away from the
    // other XControl ones. To find out whether a class is already listed, search for its full name
    // and not just its neighbours.
    XControlScreenSelectDialog::XclearInstance();
    XConsolePresetManagerDialog::XclearInstance();
    XNetworkInterfaceSelectionDialog::XclearInstance();
    XConsoleProjectPasswordDialog::XclearInstance();
    XConsole3rdPartyDialog::XclearInstance();
    XConsole3rdPartyTestDialog::XclearInstance();
    XConsoleGenericControlDialog::XclearInstance();
    XConsole3rdPartyControlConfigDialog::XclearInstance();
    XConsolePresetDetailDialog::XclearInstance();
    XConsole3rdPartyControlManagerDialog::XclearInstance();
    XConsoleBOMDialog::XclearInstance();
    XConsoleProjectPrintDialog::XclearInstance();
    XConsoleNativeControlStringDialog::XclearInstance();
    // This dialog and its warning dialog are two classes with an instance each, so clearing one
    // leaves the other to its own call.
    XDeviceCardConfigDialog::XclearInstance();
    XDeviceCardConfigWarningDialog::XclearInstance();
    XConsoleGoOnlineDialog::XclearInstance();
    XConsoleWanDeviceDialog::XclearInstance();
    XUserInfoDisplayDialog::XclearInstance();
    XConsoleLuaDriverBuilderDialog::XclearInstance();
    // The six Palvet dialogs follow one another from here. Some of their names come close to
    // entries further up, such as PalvetNetworkConfigDialog and XControlNetworkConfigDialog, but
    // they are different classes and both calls are needed.
    PalvetAboutDialog::XclearInstance();
    PalvetNetworkSelectionDialog::XclearInstance();
    PalvetConfigDialog::XclearInstance();
    PalvetNetworkConfigDialog::XclearInstance();
    PalvetPasswordDialog::XclearInstance();
    PalvetScreenSelectionDialog::XclearInstance();
    // Stands apart from the other third-party dialogs, which are cleared further up.
    XConsole3rdPartyBuilderDialog::XclearInstance();
}
