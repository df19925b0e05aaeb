#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConnectivityComponent.h"

/*  The base of the module blocks of a schematic (DSP and control-logic modules) and of the
    system view's component: the connectivity view with white point labels and its default
    layout (inputs on the left, outputs on the right, start 3/35, point style 0). */
class XGUIModuleConnectivityComponent : public XGUIConnectivityComponent
{
public:
    explicit XGUIModuleConnectivityComponent (XComponent* model);
    ~XGUIModuleConnectivityComponent() override;

    void XobjectInitialize() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIModuleConnectivityComponent)
};
