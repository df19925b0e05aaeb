#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUISizableComponent.h"

// The view of an expandable model object; the base of the draggable view. It adds nothing.
class XGUIExpandableComponent : public XGUISizableComponent
{
public:
    explicit XGUIExpandableComponent (XComponent* model) : XGUISizableComponent (model) {}
    ~XGUIExpandableComponent() override = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIExpandableComponent)
};
