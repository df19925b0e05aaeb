#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupResourceScreen.h"

XDeviceSetupResourceScreen::XDeviceSetupResourceScreen() = default;
XDeviceSetupResourceScreen::~XDeviceSetupResourceScreen() = default;
