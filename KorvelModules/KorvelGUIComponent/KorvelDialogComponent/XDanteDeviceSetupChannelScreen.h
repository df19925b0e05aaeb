#pragma once

#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupScreen.h"

class XDanteDeviceSetupChannelScreen : public XDanteDeviceSetupScreen
{
public:
    XDanteDeviceSetupChannelScreen() = default;
};
