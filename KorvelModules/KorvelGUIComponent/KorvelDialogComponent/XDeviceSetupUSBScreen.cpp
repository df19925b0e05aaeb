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

    const Colour C_usbSwitchOnColour = Colours::green;
    const String C_usbNamePrefix ("USB ");
    const String C_usbPortPrefix ("USB port ");
    const String C_usbTitle ("USB Configuration");
    const String C_usbNameCaption ("USB Device Name");
    const String C_usbTypeCaption ("Connection Type");
    const String C_usbPortCaption ("USB Port Enable");

    // Layout: the frames and captions of the page and where its widgets sit.
    constexpr int C_usbOuterTop = 10, C_usbOuterHeight = 155, C_usbMarginX = 50;
    constexpr int C_usbInnerX = 65, C_usbInnerTop = 27, C_usbInnerWidthLess = 170, C_usbInnerHeight = 90;
    constexpr int C_usbTitleX = 55, C_usbTitleWidth = 400, C_usbTitleHeight = 15;
    constexpr int C_usbCaptionX = 75, C_usbCaptionWidth = 120, C_usbCaptionHeight = 20;
    constexpr int C_usbFieldX = 195, C_usbFieldWidth = 265, C_usbFieldHeight = 18;
    constexpr int C_usbNameY = 30, C_usbTypeY = 55, C_usbPortY = 130;
    constexpr int C_usbActionY = 85, C_usbActionWidth = 100, C_usbActionHeight = 20;
    constexpr int C_usbCancelX = 155, C_usbModifyX = 225, C_usbApplyX = 295;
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
    Parts::XshowSwitch (usbPortButton, C_usbPortPrefix, enabled, C_usbSwitchOnColour);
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
    Parts::XshowSwitch (usbPortButton, C_usbPortPrefix, enabled, C_usbSwitchOnColour);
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
    return Parts::XcheckName (nameEditor, C_usbNamePrefix, name);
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
        Parts::XshowSwitch (usbPortButton, C_usbPortPrefix, enabled, C_usbSwitchOnColour);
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
    Parts::XdrawGroupBox (g, { C_usbMarginX, C_usbOuterTop, width - 2 * C_usbMarginX, C_usbOuterHeight });
    Parts::XdrawGroupBox (g, { C_usbInnerX, C_usbInnerTop, width - C_usbInnerWidthLess, C_usbInnerHeight });
    Parts::XdrawGroupTitle (g, C_usbTitle, { C_usbTitleX, C_usbOuterTop, C_usbTitleWidth, C_usbTitleHeight });
    Parts::XdrawCaption (g, C_usbNameCaption, { C_usbCaptionX, C_usbNameY, C_usbCaptionWidth, C_usbCaptionHeight });
    Parts::XdrawCaption (g, C_usbTypeCaption, { C_usbCaptionX, C_usbTypeY, C_usbCaptionWidth, C_usbCaptionHeight });
    Parts::XdrawCaption (g, C_usbPortCaption, { C_usbCaptionX, C_usbPortY, C_usbCaptionWidth, C_usbCaptionHeight });
}

void XDeviceSetupUSBScreen::resized()
{
    nameEditor.setBounds (C_usbFieldX, C_usbNameY, C_usbFieldWidth, C_usbFieldHeight);
    connectionTypeBox.setBounds (C_usbFieldX, C_usbTypeY, C_usbFieldWidth, C_usbFieldHeight);
    cancelButton.setBounds (C_usbCancelX, C_usbActionY, C_usbActionWidth, C_usbActionHeight);
    modifyButton.setBounds (C_usbModifyX, C_usbActionY, C_usbActionWidth, C_usbActionHeight);
    applyButton.setBounds (C_usbApplyX, C_usbActionY, C_usbActionWidth, C_usbActionHeight);
    usbPortButton.setBounds (C_usbFieldX, C_usbPortY, C_usbFieldWidth, C_usbFieldHeight);
}
