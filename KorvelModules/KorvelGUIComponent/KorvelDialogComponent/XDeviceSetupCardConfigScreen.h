#pragma once

#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupScreen.h"

class XDeviceSetupCardConfigScreen : public XDeviceSetupScreen
{
public:
    XDeviceSetupCardConfigScreen();
    ~XDeviceSetupCardConfigScreen() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDeviceSetupCardConfigScreen)
};
