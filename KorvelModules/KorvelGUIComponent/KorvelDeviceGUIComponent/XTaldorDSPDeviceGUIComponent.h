#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XCabrelonDeviceGUIComponent.h"

/*  The Taldor device card: the Cabrelon card's menu for a Taldor device. No device names it as
    its view twin; it is the base of the Taldor processor card. */
class XTaldorDeviceGUIComponent : public XCabrelonDeviceGUIComponent
{
public:
    explicit XTaldorDeviceGUIComponent (XComponent* model);
    ~XTaldorDeviceGUIComponent() override;

    bool XpreparePopup (PopupMenu* menu) override;
    void XperformPopupAction (int itemID) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTaldorDeviceGUIComponent)
};

/*  The card of a Taldor DSP processor of the project: a Cabrelon card with a button at the
    bottom for each project option of the processor (web interface, scheduler, controller, CAN
    bus controller, associated Palvet controllers) and menu items for the first three; the
    buttons and items ask the display for the matching special action. Message thread only. */
class XTaldorDSPDeviceGUIComponent : public XTaldorDeviceGUIComponent,
                                     public Button::Listener
{
public:
    explicit XTaldorDSPDeviceGUIComponent (XComponent* model);
    ~XTaldorDSPDeviceGUIComponent() override;

    void buttonClicked (Button* button) override;
    void XobjectInitialize() override;
    bool XpreparePopup (PopupMenu* menu) override;
    void XperformPopupAction (int itemID) override;
    void XobtainDataFromModel() override;
    void resized() override;

    bool XcopyValueToPreset (unsigned short preset) override;
    bool XremovePreset (unsigned short preset) override;

    static constexpr int C_itemWebInterface = 56;
    static constexpr int C_itemScheduler = 57;
    static constexpr int C_itemController = 58;

    static constexpr int C_buttonWidth = 90;
    static constexpr int C_buttonHeight = 20;
    static constexpr int C_buttonBottomMargin = 12;

private:
    TextButton webButton, schedulerButton, controllerButton, canButton, associatedButton;
    bool webOption = false;
    bool schedulerOption = false;
    bool controllerOption = false;
    bool canOption = false;
    bool associatedOption = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTaldorDSPDeviceGUIComponent)
};
