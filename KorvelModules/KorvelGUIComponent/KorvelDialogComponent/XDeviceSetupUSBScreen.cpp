#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupUSBScreen.h"

XDeviceSetupUSBScreen::XDeviceSetupUSBScreen() = default;
XDeviceSetupUSBScreen::~XDeviceSetupUSBScreen() = default;
