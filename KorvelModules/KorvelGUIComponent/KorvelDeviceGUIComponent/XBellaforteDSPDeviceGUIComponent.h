#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDeviceGUIComponent.h"

/*  The card of a Bellaforte DSP processor of the project. Beside what every device card does,
    its context menu lists the registered processors of the device's model under "Map Physical
    Device ..." and maps the device to the one chosen, or unmaps it when the chosen one is the
    unit it is mapped to and connected with. Message thread only. */
class XBellaforteDSPDeviceGUIComponent : public XDeviceGUIComponent
{
public:
    explicit XBellaforteDSPDeviceGUIComponent (XComponent* model);
    ~XBellaforteDSPDeviceGUIComponent() override;

    // The mapping submenu (where the device supports configuration mapping and the card edits),
    // then the device card's items; always true.
    bool XpreparePopup (PopupMenu* menu) override;
    // Mapping numbers map or unmap, 1000 only logs; every other number is the device card's.
    void XperformPopupAction (int itemID) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XBellaforteDSPDeviceGUIComponent)
};
