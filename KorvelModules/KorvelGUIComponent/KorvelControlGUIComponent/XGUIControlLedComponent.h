#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlComponent.h"

class XControlLedComponent;

/*  The view of an LED control: a lamp lit while the value is at or above the threshold (below
    it when reversed), with the threshold in its display form and unit beside it. It only shows;
    a value change that does not cross the threshold repaints nothing, one that does repaints
    only the lamp. */
class XGUIControlLedComponent : public XGUIControlComponent
{
public:
    explicit XGUIControlLedComponent (XComponent* model);
    ~XGUIControlLedComponent() override = default;

    void XobjectInitialize() override;
    void XobtainDataFromModel() override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool arranging) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;
    void XcontrolComponentValueChangedHandler (XBaseObject* model) override;
    void paint (Graphics& g) override;

    bool XisLit() const noexcept                 { return lit; }
    Colour XgetLedColour() const noexcept        { return ledColour; }
    Colour XgetDimColour() const noexcept        { return dimColour; }
    // The lamp's box in the view.
    Rectangle<int> XgetLampBounds() const noexcept    { return { 5, 5, 15, getHeight() - 10 }; }

private:
    XControlLedComponent* xgetLedModel() const noexcept;
    void xobtainColours (XControlLedComponent& led);
    static bool xcomputeLit (XControlLedComponent& led);

    Colour ledColour;
    Colour dimColour;
    bool lit = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIControlLedComponent)
};
