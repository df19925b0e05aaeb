#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlComponent.h"

class XControlPresetButtonComponent;

/*  The view of a preset button: it shows the preset's name in the model's colours, outlines
    itself in red while its preset is the active one (the control's value is the preset ID), covers
    itself in pink while pressed, and on release sends the preset ID as the control's value. */
class XGUIControlPresetButtonComponent : public XGUIControlComponent
{
public:
    explicit XGUIControlPresetButtonComponent (XComponent* model);
    ~XGUIControlPresetButtonComponent() override = default;

    void XobjectInitialize() override;
    void paint (Graphics& g) override;

    bool XisPressed() const noexcept    { return pressed; }

    // Where the name is drawn: right of this inset, to the view's right edge.
    static constexpr int C_nameInset = 12;

protected:
    void xcontrolMouseDown (const MouseEvent& event) override;
    void xcontrolMouseUp (const MouseEvent& event) override;

private:
    XControlPresetButtonComponent* xgetPresetModel() const noexcept;

    bool pressed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIControlPresetButtonComponent)
};
