#pragma once

#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupScreen.h"

class XDeviceSetupDelfaAmpScreen : public XDeviceSetupScreen
{
public:
    XDeviceSetupDelfaAmpScreen();
    ~XDeviceSetupDelfaAmpScreen() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDeviceSetupDelfaAmpScreen)
};
