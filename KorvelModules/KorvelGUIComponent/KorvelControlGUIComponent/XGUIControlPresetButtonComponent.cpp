/*
 * Shows a preset's name and sends the preset's ID when the mouse button is released. The press is
 * the only state kept here; whether the preset is active is read from the model at each paint.
 * Paint works in layers, so the order of name, outline and pressed cover decides what stays
 * visible.
 */
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlPresetButtonComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelDataModel/KorvelControl/XControlPresetButtonComponent.h"

namespace
{
    constexpr float C_presetCornerSize = 5.0f;
    constexpr float C_presetActiveOutlineThickness = 5.0f;
}

XGUIControlPresetButtonComponent::XGUIControlPresetButtonComponent (XComponent* model) : XGUIControlComponent (model) {}

XControlPresetButtonComponent* XGUIControlPresetButtonComponent::xgetPresetModel() const noexcept
{
    return dynamic_cast<XControlPresetButtonComponent*> (XgetDataModel());
}

void XGUIControlPresetButtonComponent::XobjectInitialize()
{
    pressed = false;
    XGUIControlComponent::XobjectInitialize();
}

void XGUIControlPresetButtonComponent::xcontrolMouseDown (const MouseEvent&)
{
    pressed = true;
    repaint();
}

void XGUIControlPresetButtonComponent::xcontrolMouseUp (const MouseEvent&)
{
    pressed = false;
    // An ID above 2147483647 would go out as a negative int, 4294967295 as -1; paint casts the ID
    // to int too, so the comparison there still matches.
    if (auto* button = xgetPresetModel())
        button->XupdateNetworkDSPValue ((int) (uint32) button->XgetPresetID());
    repaint();
}

void XGUIControlPresetButtonComponent::paint (Graphics& g)
{
    // The button's body is the model's body colour, never the views' default base colour.
    baseColour = bodyColour;
    XGUIControlComponent::paint (g);

    auto* button = xgetPresetModel();
    if (button == nullptr)
        return;

    const int w = getWidth(), h = getHeight();
    g.setColour (textColour);
    g.setFont ((float) button->XgetComponentFontSize());
    g.drawText (button->XgetPresetName(), C_nameInset, 0, w - C_nameInset, h, Justification::centred, true);

    if (button->XgetUIRawValue() == (int) button->XgetPresetID())
    {
        g.setColour (Colours::red);
        // JUCE centres the stroke on the path, so of the 5 px about 2.5 fall inside the view.
        g.drawRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, C_presetCornerSize, C_presetActiveOutlineThickness);
    }

    if (pressed)
    {
        g.setColour (XGUIConstant::C_controlButtonPressedCoverColour);
        g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, C_presetCornerSize);
    }
}
