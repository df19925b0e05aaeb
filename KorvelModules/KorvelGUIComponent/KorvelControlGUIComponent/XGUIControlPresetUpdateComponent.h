#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlComponent.h"

// The view of a preset update control: the control body in the model's body colour, nothing else.
class XGUIControlPresetUpdateComponent : public XGUIControlComponent
{
public:
    explicit XGUIControlPresetUpdateComponent (XComponent* model) : XGUIControlComponent (model) {}
    ~XGUIControlPresetUpdateComponent() override = default;

    void paint (Graphics& g) override
    {
        baseColour = bodyColour;
        XGUIControlComponent::paint (g);
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIControlPresetUpdateComponent)
};
