#pragma once

#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupScreen.h"

class XDeviceSetupBluetoothScreen : public XDeviceSetupScreen
{
public:
    XDeviceSetupBluetoothScreen();
    ~XDeviceSetupBluetoothScreen() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDeviceSetupBluetoothScreen)
};
