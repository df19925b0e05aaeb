#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDeviceGUIComponent.h"

/*  The card of a Taldor control device (a Palvet controller) of the project: beside what every
    device card does, its menu maps the device to a controller unit of its model series, lets the
    designer associate it with the project's Taldor DSP processors and exports its panel design.
    Message thread only. */
class XTaldorControlDeviceGUIComponent : public XDeviceGUIComponent
{
public:
    explicit XTaldorControlDeviceGUIComponent (XComponent* model);
    ~XTaldorControlDeviceGUIComponent() override;

    bool XpreparePopup (PopupMenu* menu) override;
    void XperformPopupAction (int itemID) override;

    static constexpr int C_itemExportPanel = 61;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTaldorControlDeviceGUIComponent)
};
