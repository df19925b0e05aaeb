#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDeviceGUIComponent.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialogResultListener.h"

class XGenericParameterIDDescription;

/*  The card of a Dante device of the project: beside what every device card does, its menu maps
    the device to a Dante unit with the same numbers of Dante inputs and outputs and sets the IP
    address the device is controlled under, through the device control IP dialog.

    The card is a result listener only while its IP dialog is open; an address the card refuses
    (no dotted IPv4 address, or one another device of the project uses) is warned about and the
    dialog opens again with the device's address unchanged. When the card is destroyed it leaves
    the listener list and detaches the open dialog from the device's parameters, so that neither
    a result nor the dialog's OK reaches what is gone. Message thread only. */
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
    static constexpr int C_controlIPDialogID = 100;

    // Labels and messages of the card's menu and dialog.
    static constexpr int C_labelDanteMapping = 637;        // "Dante Device Mapping"
    static constexpr int C_labelControlIPSetting = 638;    // "Universal Control IP setting"
    static constexpr int C_labelSetupIP = 639;             // "Setup IP Address ..."
    static constexpr int C_labelDialogTitle = 640;         // "Device Control IP Setup"
    static constexpr int C_messageInvalidIP = 53;          // "Invalid IP address format. Please retry."


private:
    // Sets the single IP dialog up with the device's current control IP and shows it.
    void xopenControlIPDialog();

    // The descriptions handed to the open dialog; they live until the dialog is deactivated.
    Array<XGenericParameterIDDescription*> dialogDescriptions;
    // The card whose device and descriptions the single IP dialog holds, if any.
    static inline XDanteDeviceGUIComponent* C_dialogOwner = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDanteDeviceGUIComponent)
};
