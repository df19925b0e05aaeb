#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupCardConfigScreen.h"

XDeviceSetupCardConfigScreen::XDeviceSetupCardConfigScreen() = default;
XDeviceSetupCardConfigScreen::~XDeviceSetupCardConfigScreen() = default;
