#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDialogManager.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetAboutDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetConfigDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetNetworkConfigDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetNetworkSelectionDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetPasswordDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetScreenSelectionDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyControlConfigDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyTestDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDeviceIPMappingDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDocumentDataDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleGenericControlDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleGoOnlineDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleWanDeviceDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleNativeControlStringDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleNewPresetDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleProjectPrintDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XControlExitDialog.h"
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
    XDeviceSetupDialog::XclearInstance();
    XDeviceForceDanteSetupDialog::XclearInstance();
    XDeviceWithDanteSetupDialog::XclearInstance();
    XDanteDeviceSetupDialog::XclearInstance();
    XIP232DeviceSetupDialog::XclearInstance();
    XControlExitDialog::XclearInstance();
    XAboutDialog::XclearInstance();
    XConsoleDeviceIPMappingDialog::XclearInstance();
    XConsoleDocumentDataDialog::XclearInstance();
    XConsoleNewPresetDialog::XclearInstance();
    XNetworkInterfaceSelectionDialog::XclearInstance();
    XConsole3rdPartyDialog::XclearInstance();
    XConsole3rdPartyTestDialog::XclearInstance();
    XConsoleGenericControlDialog::XclearInstance();
    XConsole3rdPartyControlConfigDialog::XclearInstance();
    XConsoleProjectPrintDialog::XclearInstance();
    XConsoleNativeControlStringDialog::XclearInstance();
    XDeviceCardConfigDialog::XclearInstance();
    XDeviceCardConfigWarningDialog::XclearInstance();
    XConsoleGoOnlineDialog::XclearInstance();
    XConsoleWanDeviceDialog::XclearInstance();
    XUserInfoDisplayDialog::XclearInstance();
    PalvetAboutDialog::XclearInstance();
    PalvetNetworkSelectionDialog::XclearInstance();
    PalvetConfigDialog::XclearInstance();
    PalvetNetworkConfigDialog::XclearInstance();
    PalvetPasswordDialog::XclearInstance();
    PalvetScreenSelectionDialog::XclearInstance();
}
