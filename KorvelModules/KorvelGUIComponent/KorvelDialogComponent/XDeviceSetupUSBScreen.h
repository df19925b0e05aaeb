#pragma once

#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupScreen.h"

class XDeviceSetupUSBScreen : public XDeviceSetupScreen
{
public:
    XDeviceSetupUSBScreen();
    ~XDeviceSetupUSBScreen() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDeviceSetupUSBScreen)
};
