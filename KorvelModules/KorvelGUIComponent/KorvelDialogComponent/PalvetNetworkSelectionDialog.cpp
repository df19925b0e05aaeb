#include "KorvelGUIComponent/KorvelDialogComponent/PalvetNetworkSelectionDialog.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/PalvetLookAndFeel.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XSystemSetting.h"

PalvetNetworkSelectionScreen::PalvetNetworkSelectionScreen()
{
    auto* settings = XSystemSetting::XgetInstance();

    for (auto* label : { &captionLabel, &messageLabel })
    {
        label->setJustificationType (Justification::centred);
        label->setLookAndFeel (settings->smallLabelLookAndFeel.get());
        label->setInterceptsMouseClicks (false, false);
    }
    captionLabel.setColour (Label::textColourId, Colour (C_captionColour));
    captionLabel.setText (XLabelText::XgetLabel (949), dontSendNotification);
    messageLabel.setColour (Label::textColourId, Colour (C_valueColour));
    messageLabel.setText (XLiteral::XgetString (27), dontSendNotification);

    addressList.setJustificationType (Justification::centred);
    addressList.setLookAndFeel (settings->panelLookAndFeel.get());

    const Image done = XgetEmbeddedImage ("Done_png");
    doneButton.setImages (false, true, true,
                          done, 1.0f, Colours::transparentBlack,
                          done, 0.8f, Colours::transparentBlack,
                          done, 0.8f, Colours::transparentBlack);
    doneButton.addListener (this);

    addAndMakeVisible (captionLabel);
    addAndMakeVisible (messageLabel);
    addAndMakeVisible (addressList);
    addAndMakeVisible (doneButton);
}

PalvetNetworkSelectionScreen::~PalvetNetworkSelectionScreen()
{
    captionLabel.setLookAndFeel (nullptr);
    messageLabel.setLookAndFeel (nullptr);
    addressList.setLookAndFeel (nullptr);
}

void PalvetNetworkSelectionScreen::XsetSelectionStringArray (const String& message, const StringArray& addresses)
{
    addressList.clear (dontSendNotification);
    addressList.addItemList (addresses, 1);
    if (addresses.size() > 0)
        addressList.setSelectedItemIndex (0, dontSendNotification);
    messageLabel.setText (message, dontSendNotification);
}

int PalvetNetworkSelectionScreen::XgetSelectedId() const
{
    return addressList.getSelectedId();
}

void PalvetNetworkSelectionScreen::XsetScreenWidth (int width)
{
    screenWidth = width;
    xlayoutScreen();
    setBounds (0, 0, screenWidth, screenHeight);
}

void PalvetNetworkSelectionScreen::xlayoutScreen()
{
    const int w = screenWidth;
    const int h = screenHeight;
    // Landscape: the column in the left 13/20, Done centred in the right 7/20. Portrait: one
    // column with Done below it, the rows a little further apart.
    const bool landscape = w > h;
    const int area = landscape ? w * 13 / 20 : w;

    const int logoWidth = (int) ((landscape ? 0.26 : 0.234) * area);
    const int logoHeight = logoWidth * 123 / 527;
    logoBox = { (area - logoWidth) / 2, (int) (0.11 * h), logoWidth, logoHeight };
    const int titleSize = (int) (0.9 * area);
    titleBox = { (area - titleSize) / 2, (int) ((landscape ? 0.15 : 0.13) * h + logoHeight), titleSize, titleSize };

    const int rowWidth = (int) (0.9 * area);
    const int rest = h - 175;
    const int gap = jmin (rest / 4, landscape ? 5 : 10);
    const int top = (rest - 2 * gap) / (landscape ? 2 : 3);
    captionBox = { (area - rowWidth) / 2, top, rowWidth, 60 };
    messageBox = captionBox.withY (captionBox.getY() + 60 + gap);
    addressListBox = { (area - rowWidth) / 2, messageBox.getY() + 60 + gap, rowWidth, 55 };
    doneBox = landscape ? Rectangle<int> (area + (w * 7 / 20 - 70) / 2, (h - 70) / 2, 70, 70)
                        : Rectangle<int> ((w - 70) / 2, h - (2 * top + 70) / 2, 70, 70);

    // The screen fills the height of the window it is shown in.
    if (auto* parent = getParentComponent())
        screenHeight = parent->getHeight();
}

void PalvetNetworkSelectionScreen::resized()
{
    screenWidth = getWidth();
    screenHeight = getHeight();
    xlayoutScreen();
    // Taking the parent's height resizes the screen again, which then places everything.
    setSize (screenWidth, screenHeight);

    captionLabel.setBounds (captionBox);
    messageLabel.setBounds (messageBox);
    addressList.setBounds (addressListBox);
    doneButton.setBounds (doneBox);
}

void PalvetNetworkSelectionScreen::paint (Graphics& g)
{
    if (logoImage.isValid())
        g.drawImage (logoImage, logoBox.toFloat());
    g.setColour (Colour (C_captionColour));
    g.setFont (Font (20.0f));
    g.drawText (C_productTitle, titleBox, Justification::centredTop, true);
}

void PalvetNetworkSelectionScreen::buttonClicked (Button* button)
{
    if (button == &doneButton)
        xsendScreenAction (KorvelDialogScreenActionChoose);
}

//==============================================================================
XScrollWindow* PalvetNetworkSelectionDialog::C_networkScroll = nullptr;
PalvetNetworkSelectionScreen* PalvetNetworkSelectionDialog::C_networkScreen = nullptr;

PalvetNetworkSelectionDialog::PalvetNetworkSelectionDialog()
{
    C_networkScreen = new PalvetNetworkSelectionScreen();
    C_networkScreen->XaddScreenListener (this);
    C_networkScroll = new XScrollWindow();
    C_networkScroll->XshowVerticalScrollBarInAllPlatform (true);
    C_networkScroll->setViewedComponent (C_networkScreen, false);
    addAndMakeVisible (C_networkScroll);
    setSize (460, 250);
}

PalvetNetworkSelectionDialog::~PalvetNetworkSelectionDialog()
{
    if (C_networkScreen != nullptr)
        C_networkScreen->XremoveScreenListener (this);
    // The scroll window lets go of the screen before either is deleted.
    if (C_networkScroll != nullptr)
        C_networkScroll->setViewedComponent (nullptr, false);
    delete std::exchange (C_networkScreen, nullptr);
    delete std::exchange (C_networkScroll, nullptr);
}

void PalvetNetworkSelectionDialog::XsetSelectionStringArray (const String& message, const StringArray& addresses)
{
    if (C_networkScreen != nullptr)
        C_networkScreen->XsetSelectionStringArray (message, addresses);
}

void PalvetNetworkSelectionDialog::XdialogScreenActionHandler (KorvelDialogScreenAction action)
{
    if (action == KorvelDialogScreenActionChoose && C_networkScreen != nullptr)
        XcloseDialog (C_networkScreen->XgetSelectedId());
}

void PalvetNetworkSelectionDialog::resized()
{
    if (C_networkScroll == nullptr || C_networkScreen == nullptr)
        return;
    C_networkScroll->setBounds (getLocalBounds());
    C_networkScreen->XsetScreenWidth (getWidth());
}
