#pragma once

#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupScreen.h"

class XDanteDeviceSetupNetworkScreen : public XDanteDeviceSetupScreen
{
public:
    XDanteDeviceSetupNetworkScreen() = default;
};
