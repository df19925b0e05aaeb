#pragma once

#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupScreen.h"

class XDanteDeviceSetupConfigScreen : public XDanteDeviceSetupScreen
{
public:
    XDanteDeviceSetupConfigScreen() = default;
};
