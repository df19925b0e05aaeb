#include "KorvelGUIComponent/KorvelDialogComponent/XNetworkInterfaceSelectionDialog.h"

#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"

namespace
{
    constexpr XLiteralID C_defaultPrompt = 27;
    constexpr XLabelTextID C_okLabel = 79;
    constexpr int C_buttonArea = 50;
    constexpr int C_okWidth = 70, C_okHeight = 30, C_okBottomGap = 40;
}

XNetworkInterfaceSelectionScreen::XNetworkInterfaceSelectionScreen()
{
    promptLabel.setJustificationType (Justification::centred);
    promptLabel.setFont (Font (XLookAndFeel::C_fontSizeLarge));
    promptLabel.setInterceptsMouseClicks (false, false);
    promptLabel.setText (XLiteral::XgetString (C_defaultPrompt), dontSendNotification);

    interfaceBox.setJustificationType (Justification::centred);
    interfaceBox.setColour (ComboBox::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);

    addAndMakeVisible (promptLabel);
    addAndMakeVisible (interfaceBox);
}

void XNetworkInterfaceSelectionScreen::XsetSelectionStringArray (const String& prompt, const StringArray& choices)
{
    interfaceBox.clear (dontSendNotification);
    interfaceBox.addItemList (choices, 1);
    if (! choices.isEmpty())
        interfaceBox.setSelectedItemIndex (0, dontSendNotification);
    promptLabel.setText (prompt, dontSendNotification);
}

void XNetworkInterfaceSelectionScreen::XsetScreenWidth (int width)
{
    screenWidth = width;
    xlayoutScreen();
    setBounds (0, 0, screenWidth, screenHeight);
}

int XNetworkInterfaceSelectionScreen::XgetSelectedId() const
{
    return interfaceBox.getSelectedId();
}

void XNetworkInterfaceSelectionScreen::xlayoutScreen()
{
    screenHeight = C_contentHeight;
    verticalOffset = 0;

    // In a taller window the content stands in the middle of its height.
    if (auto* parent = getParentComponent(); parent != nullptr && parent->getHeight() > C_contentHeight)
    {
        verticalOffset = (parent->getHeight() - C_contentHeight) / 2;
        screenHeight = parent->getHeight();
    }
}

void XNetworkInterfaceSelectionScreen::resized()
{
    int width = getWidth();
    int x = 0;
    if (width > C_contentWidth)
    {
        x = (width - C_contentWidth) / 2;
        width = C_contentWidth;
    }

    promptLabel.setBounds (x, verticalOffset + 20, width, 90);
    interfaceBox.setBounds (x + 50, verticalOffset + 130, width - 100, 25);
}

//==============================================================================
XNetworkInterfaceSelectionDialog::XNetworkInterfaceSelectionDialog()
{
    scroll.XsetScrollBar (true, false);
    scroll.setViewedComponent (&screen, false);
    addAndMakeVisible (scroll);

    okButton.setButtonText (XLabelText::XgetLabel (C_okLabel));
    okButton.addListener (this);
    addAndMakeVisible (okButton);

    setSize (C_dialogWidth, C_dialogHeight);
}

XNetworkInterfaceSelectionDialog::~XNetworkInterfaceSelectionDialog()
{
    scroll.setViewedComponent (nullptr, false);
}

void XNetworkInterfaceSelectionDialog::XsetSelectionStringArray (const String& prompt, const StringArray& choices)
{
    screen.XsetSelectionStringArray (prompt, choices);
}

void XNetworkInterfaceSelectionDialog::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XNetworkInterfaceSelectionDialog::resized()
{
    scroll.setBounds (0, 0, getWidth(), jmax (0, getHeight() - C_buttonArea));
    screen.XsetScreenWidth (getWidth());
    okButton.setBounds ((getWidth() - C_okWidth) / 2, getHeight() - C_okBottomGap, C_okWidth, C_okHeight);
}

void XNetworkInterfaceSelectionDialog::buttonClicked (Button* button)
{
    if (button == &okButton)
        XcloseDialog (screen.XgetSelectedId());
}
