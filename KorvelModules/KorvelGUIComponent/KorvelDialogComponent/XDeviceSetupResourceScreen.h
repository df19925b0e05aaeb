#pragma once

#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupScreen.h"

class XDeviceSetupResourceScreen : public XDeviceSetupScreen
{
public:
    XDeviceSetupResourceScreen();
    ~XDeviceSetupResourceScreen() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDeviceSetupResourceScreen)
};
