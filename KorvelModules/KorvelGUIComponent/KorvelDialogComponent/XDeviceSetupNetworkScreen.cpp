#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupNetworkScreen.h"

XDeviceSetupNetworkScreen::XDeviceSetupNetworkScreen() = default;
XDeviceSetupNetworkScreen::~XDeviceSetupNetworkScreen() = default;
