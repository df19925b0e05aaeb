#pragma once

#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupScreen.h"

class XDeviceSetupNetworkScreen : public XDeviceSetupScreen
{
public:
    XDeviceSetupNetworkScreen();
    ~XDeviceSetupNetworkScreen() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDeviceSetupNetworkScreen)
};
