#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupDelfaAmpScreen.h"

XDeviceSetupDelfaAmpScreen::XDeviceSetupDelfaAmpScreen() = default;
XDeviceSetupDelfaAmpScreen::~XDeviceSetupDelfaAmpScreen() = default;
