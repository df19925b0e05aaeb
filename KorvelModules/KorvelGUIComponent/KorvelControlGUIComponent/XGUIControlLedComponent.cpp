/*
 * Draws a lamp that is lit or dim by comparing the model's raw value with a threshold, and writes
 * that threshold beside it. XobtainDataFromModel refreshes the cached colours and the lit flag; a
 * value change updates the flag alone, and paint reads what is cached. The model is looked up by
 * cast on each use, and the LED part is skipped when it is of another type.
 */
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlLedComponent.h"
#include "KorvelDataModel/KorvelControl/XControlLedComponent.h"

XGUIControlLedComponent::XGUIControlLedComponent (XComponent* model)
    : XGUIControlComponent (model)
{
}

XControlLedComponent* XGUIControlLedComponent::xgetLedModel() const noexcept
{
    return dynamic_cast<XControlLedComponent*> (XgetDataModel());
}

void XGUIControlLedComponent::xobtainColours (XControlLedComponent& led)
{
    // An unknown colour name falls back to red.
    ledColour = Colours::findColourForName (led.XgetLedColourName(), Colours::red);
    dimColour = ledColour.withAlpha (0.3f);
}

bool XGUIControlLedComponent::xcomputeLit (XControlLedComponent& led)
{
    // The inequality acts as an exclusive or, so the reverse state flips the result. With
    // threshold 10, a value of 10 lights the lamp, or leaves it dim when reversed.
    return (led.XgetUIRawValue() >= led.XgetLedThreshold()) != led.XgetLedReverseState();
}

void XGUIControlLedComponent::XobjectInitialize()
{
    if (auto* led = xgetLedModel())
        xobtainColours (*led);
    XGUIControlComponent::XobjectInitialize();
    lit = false;
}

void XGUIControlLedComponent::XobtainDataFromModel()
{
    XGUIControlComponent::XobtainDataFromModel();
    if (auto* led = xgetLedModel())
    {
        xobtainColours (*led);
        lit = xcomputeLit (*led);
    }
}

bool XGUIControlLedComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool arranging)
{
    return xloadPropertiesWithDetailConfig (list, editing, arranging, xgetLedModel() != nullptr);
}

bool XGUIControlLedComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    return xupdatePropertyOrOpenDetailConfig (id, value, xgetLedModel() != nullptr, true, false);
}

void XGUIControlLedComponent::XcontrolComponentValueChangedHandler (XBaseObject*)
{
    auto* led = xgetLedModel();
    if (led == nullptr)
        return;
    const bool nowLit = xcomputeLit (*led);
    // Values that stay on the same side of the threshold cause no repaint.
    if (nowLit == lit)
        return;
    lit = nowLit;
    repaint (XgetLampBounds());
}

void XGUIControlLedComponent::paint (Graphics& g)
{
    baseColour = bodyColour;
    XGUIControlComponent::paint (g);

    auto* led = xgetLedModel();
    if (led == nullptr)
        return;

    g.setColour (lit ? ledColour : dimColour);
    g.fillRoundedRectangle (XgetLampBounds().toFloat(), 5.0f);

    // A repaint of the lamp alone leaves the text as it is.
    const auto clip = g.getClipBounds();
    // The text starts at x = 25, so a clip ending at 20 or less cannot touch it.
    if (clip.getRight() > 20)
    {
        g.setColour (textColour);
        g.setFont ((float) led->XgetComponentFontSize());
        const int threshold = led->XgetLedThreshold();
        g.drawText (led->XgetDSPDisplayStringFromDSPValue (threshold) + led->XgetUIUnitString(),
                    Rectangle<int> (25, 5, width - 25, getHeight() - 10), Justification::centredLeft, true);
    }
}
