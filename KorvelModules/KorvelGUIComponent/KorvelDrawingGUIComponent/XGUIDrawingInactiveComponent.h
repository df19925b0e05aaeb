#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingComponent.h"

// The base of the passive element views (ellipse, picture, label, line, rectangle): elements that
// take no input of their own. Pages test views against it.
class XGUIDrawingInactiveComponent : public XGUIDrawingComponent
{
public:
    explicit XGUIDrawingInactiveComponent (XComponent* model) : XGUIDrawingComponent (model) {}
    ~XGUIDrawingInactiveComponent() override = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIDrawingInactiveComponent)
};
