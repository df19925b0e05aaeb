#pragma once

#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupScreen.h"

class XDanteDeviceSetupGeneralScreen : public XDanteDeviceSetupScreen
{
public:
    XDanteDeviceSetupGeneralScreen() = default;
};
