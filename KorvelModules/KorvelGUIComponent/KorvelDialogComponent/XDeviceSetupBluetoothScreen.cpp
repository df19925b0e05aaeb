#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupBluetoothScreen.h"

XDeviceSetupBluetoothScreen::XDeviceSetupBluetoothScreen() = default;
XDeviceSetupBluetoothScreen::~XDeviceSetupBluetoothScreen() = default;
