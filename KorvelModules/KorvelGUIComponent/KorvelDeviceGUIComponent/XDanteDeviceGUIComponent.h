#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDeviceGUIComponent.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialogResultListener.h"

/*  The card of a Dante device of the project: beside what every device card does, its menu maps
    the device to a Dante unit with the same numbers of inputs and outputs and sets the IP address
    the device is controlled under. It listens for the result of the IP dialog it opens and leaves
    the listener list when it is destroyed. Message thread only. */
class XDanteDeviceGUIComponent : public XDeviceGUIComponent,
                                 public XModalDialogResultListener
{
public:
    explicit XDanteDeviceGUIComponent (XComponent* model);
    ~XDanteDeviceGUIComponent() override;

    bool XpreparePopup (PopupMenu* menu) override;
    void XperformPopupAction (int itemID) override;
    void XmodalDialogResultCallback (int dialogID, int result) override;
    void paint (Graphics& g) override;

    static constexpr int C_itemControlIP = 999;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDanteDeviceGUIComponent)
};
