#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupUSBScreen.h"

#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorDSPPhysicalDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupWallPlateParts.h"
#include "KorvelUtility/XSystemSetting.h"

namespace
{
    using Parts = XDeviceSetupWallPlateParts;
    using S = XTaldorQvdIOSetting;

    const Colour C_switchOnColour = Colours::green;
    const String C_namePrefix ("USB ");
    const String C_portPrefix ("USB port ");
    const String C_title ("USB Configuration");
    const String C_nameCaption ("USB Device Name");
    const String C_typeCaption ("Connection Type");
    const String C_portCaption ("USB Port Enable");

    // Layout: the frames and captions of the page and where its widgets sit.
    constexpr int C_outerTop = 10, C_outerHeight = 155, C_marginX = 50;
    constexpr int C_innerX = 65, C_innerTop = 27, C_innerWidthLess = 170, C_innerHeight = 90;
    constexpr int C_titleX = 55, C_titleWidth = 400, C_titleHeight = 15;
    constexpr int C_captionX = 75, C_captionWidth = 120, C_captionHeight = 20;
    constexpr int C_fieldX = 195, C_fieldWidth = 265, C_fieldHeight = 18;
    constexpr int C_nameY = 30, C_typeY = 55, C_portY = 130;
    constexpr int C_actionY = 85, C_actionWidth = 100, C_actionHeight = 20;
    constexpr int C_cancelX = 155, C_modifyX = 225, C_applyX = 295;
}

XDeviceSetupUSBScreen::XDeviceSetupUSBScreen()
{
    for (auto* button : { &usbPortButton, &modifyButton, &applyButton, &cancelButton })
        button->addListener (this);

    modifyButton.setButtonText (XLabelText::XgetLabel (Parts::C_modifyConfigLabelID));
    applyButton.setButtonText (XLabelText::XgetLabel (Parts::C_applyLabelID));
    cancelButton.setButtonText (XLabelText::XgetLabel (Parts::C_cancelLabelID));

    nameEditor.setFont (Font (XLookAndFeel::C_fontSizeLarge));
    nameEditor.addListener (this);

    for (int value = 0; value < (int) std::size (XSystemSetting::C_usbConnectionTypeName); ++value)
        connectionTypeBox.addItem (XSystemSetting::C_usbConnectionTypeName[value], value + 1);

    connectionTypeBox.addListener (this);
    Parts::XshowSwitch (usbPortButton, C_portPrefix, enabled, C_switchOnColour);
}

XDeviceSetupUSBScreen::~XDeviceSetupUSBScreen()
{
    nameEditor.removeListener (this);
}

void XDeviceSetupUSBScreen::XactivateScreen (XPhysicalDevice* newDevice)
{
    XDeviceSetupScreen::XactivateScreen (newDevice);
    auto* wallPlate = Parts::XwallPlateOf (device);

    if (wallPlate == nullptr)
        return;

    modifying = false;

    for (auto* widget : std::initializer_list<Component*> { &nameEditor, &usbPortButton, &connectionTypeBox, &modifyButton })
        addAndMakeVisible (widget);

    addChildComponent (applyButton);
    addChildComponent (cancelButton);

    if (wallPlate->XisDeviceOnline())
        wallPlate->XreadDeviceUSBInfo();

    xupdateUSBInfo();
    xupdateUSBModifyState();
    setBounds (0, 0, getWidth(), C_screenHeight);
}

void XDeviceSetupUSBScreen::XdeActivateScreen()
{
    XDeviceSetupScreen::XdeActivateScreen();
}

void XDeviceSetupUSBScreen::XdeviceStatusFlagChangedHandler (XComponent*)
{
    xupdateUSBInfo();
    repaint();
}

void XDeviceSetupUSBScreen::xupdateUSBInfo()
{
    auto* wallPlate = Parts::XwallPlateOf (device);

    if (wallPlate == nullptr)
        return;

    // What the device does not give keeps the value the screen shows.
    auto type = (KorvelUSBConnectionType) (connectionTypeBox.getSelectedId() - 1);
    wallPlate->XgetPhysicalDeviceUSBInfo (enabled, name, type);

    nameEditor.setText (name, false);
    Parts::XshowSwitch (usbPortButton, C_portPrefix, enabled, C_switchOnColour);
    Parts::XselectValue (connectionTypeBox, (int64) type);
}

void XDeviceSetupUSBScreen::xupdateUSBModifyState()
{
    Parts::XsetFieldEnabled (nameEditor, modifying);
    Parts::XsetFieldEnabled (connectionTypeBox, modifying);
    applyButton.setVisible (modifying);
    cancelButton.setVisible (modifying);
    modifyButton.setVisible (! modifying);
    usbPortButton.setEnabled (true);
}

bool XDeviceSetupUSBScreen::xcheckUSBName()
{
    return Parts::XcheckName (nameEditor, C_namePrefix, name);
}

void XDeviceSetupUSBScreen::buttonClicked (Button* button)
{
    auto* wallPlate = Parts::XreachableWallPlateOf (device);

    if (button == &applyButton)
        xapply();
    else if (button == &cancelButton)
    {
        modifying = false;

        if (wallPlate != nullptr)
            xupdateUSBInfo();

        xupdateUSBModifyState();
    }
    else if (wallPlate != nullptr && button == &usbPortButton)
    {
        enabled = ! enabled;
        Parts::XshowSwitch (usbPortButton, C_portPrefix, enabled, C_switchOnColour);
        Parts::XsendInOneJob (wallPlate, { { S::USBEnable, enabled } });
    }
    else if (wallPlate != nullptr && button == &modifyButton)
    {
        modifying = true;
        xupdateUSBModifyState();
    }

    repaint();
}

void XDeviceSetupUSBScreen::xapply()
{
    // A name the check refuses is never sent: the page stays in the modify mode with the stored
    // name back in its editor.
    if (! xcheckUSBName())
        return;

    modifying = false;
    xupdateUSBModifyState();
    auto* wallPlate = Parts::XreachableWallPlateOf (device);

    if (wallPlate == nullptr)
        return;

    // The stored name changes only with the read-back, which runs after the sends in the same job
    // so that it cannot overtake them.
    XTaldorQvdIOSends sends { { S::USBName, nameEditor.getText() } };

    if (const int type = connectionTypeBox.getSelectedId() - 1; type >= 0)
        sends.push_back ({ S::USBConnectionType, type });

    sends.push_back ({ S::USBConfigApply, {} });
    sends.push_back ({ S::ReadUSB, {} });
    Parts::XsendInOneJob (wallPlate, std::move (sends));
}

void XDeviceSetupUSBScreen::textEditorReturnKeyPressed (TextEditor&)  { xcheckUSBName(); }
void XDeviceSetupUSBScreen::textEditorEscapeKeyPressed (TextEditor&)  { xcheckUSBName(); }
void XDeviceSetupUSBScreen::textEditorFocusLost (TextEditor&)         { xcheckUSBName(); }

void XDeviceSetupUSBScreen::paint (Graphics& g)
{
    g.setColour (XGUIConstant::C_dialogScreenBackgroundColour);
    g.fillRect (g.getClipBounds());

    const int width = getWidth();
    Parts::XdrawGroupBox (g, { C_marginX, C_outerTop, width - 2 * C_marginX, C_outerHeight });
    Parts::XdrawGroupBox (g, { C_innerX, C_innerTop, width - C_innerWidthLess, C_innerHeight });
    Parts::XdrawGroupTitle (g, C_title, { C_titleX, C_outerTop, C_titleWidth, C_titleHeight });
    Parts::XdrawCaption (g, C_nameCaption, { C_captionX, C_nameY, C_captionWidth, C_captionHeight });
    Parts::XdrawCaption (g, C_typeCaption, { C_captionX, C_typeY, C_captionWidth, C_captionHeight });
    Parts::XdrawCaption (g, C_portCaption, { C_captionX, C_portY, C_captionWidth, C_captionHeight });
}

void XDeviceSetupUSBScreen::resized()
{
    nameEditor.setBounds (C_fieldX, C_nameY, C_fieldWidth, C_fieldHeight);
    connectionTypeBox.setBounds (C_fieldX, C_typeY, C_fieldWidth, C_fieldHeight);
    cancelButton.setBounds (C_cancelX, C_actionY, C_actionWidth, C_actionHeight);
    modifyButton.setBounds (C_modifyX, C_actionY, C_actionWidth, C_actionHeight);
    applyButton.setBounds (C_applyX, C_actionY, C_actionWidth, C_actionHeight);
    usbPortButton.setBounds (C_fieldX, C_portY, C_fieldWidth, C_fieldHeight);
}
