/*
 * Shows four action rows, an Exit button and a switch, and reports the button pressed as the
 * dialog's result. XloadDialogData sets the picture that paint draws and the header text. Every
 * button ends in xchoose, which stores the opposite of the switch, saves the settings and closes
 * the dialog, in that order. Row n, counted from 0, closes with n + 1; a row's texts, button and
 * position share that index.
 */
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleStartUpDialog.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinitionLibrary.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleSettingsFile.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XSystemSetting.h"

namespace
{
    // Per row: the button's label, the description's label.
    constexpr int C_rowLabels[XConsoleStartUpDialog::C_rowCount][2] = { { 515, 520 }, { 516, 521 }, { 517, 522 }, { 518, 523 } };
    constexpr int C_startUpLabelExit = 14, C_startUpLabelSwitch = 519;

    void xstartUpText (Label& label, const String& text, float height)
    {
        label.setText (text, dontSendNotification);
        label.setFont (Font (height));
        label.setJustificationType (Justification::centredLeft);
        label.setInterceptsMouseClicks (false, false);
    }
}

XConsoleStartUpDialog::XConsoleStartUpDialog()
    : exitButton (XLabelText::XgetLabel (C_startUpLabelExit))
{
    xstartUpText (header, {}, XLookAndFeel::C_fontSizeHuge);
    for (int row = 0; row < C_rowCount; ++row)
    {
        xstartUpText (descriptions[(size_t) row], XLabelText::XgetLabel (C_rowLabels[row][1]), XLookAndFeel::C_fontSizeTitle);
        actionButtons[(size_t) row].setButtonText (XLabelText::XgetLabel (C_rowLabels[row][0]));
    }
    xstartUpText (switchLabel, XLabelText::XgetLabel (C_startUpLabelSwitch), XLookAndFeel::C_fontSizeLarge);
    dontShowSwitch.setToggleState (false, dontSendNotification);

    addAndMakeVisible (header);
    for (auto& label : descriptions)
        addAndMakeVisible (label);
    addAndMakeVisible (switchLabel);
    for (auto& button : actionButtons)
    {
        button.addListener (this);
        addAndMakeVisible (button);
    }
    // Added after switchLabel and so in front of it: the two overlap between x 30 and 40, and the
    // switch keeps its clicks there.
    addAndMakeVisible (dontShowSwitch);
    exitButton.addListener (this);
    addAndMakeVisible (exitButton);
    setSize (C_initialWidth, C_initialHeight);
}

XConsoleStartUpDialog::~XConsoleStartUpDialog()
{
    for (auto& button : actionButtons)
        button.removeListener (this);
    exitButton.removeListener (this);
}

void XConsoleStartUpDialog::XloadDialogData (const String& imageName, const String& headerText)
{
    if (imageName.isEmpty())
    {
        picture = Image();
        pictureWidth = pictureHeight = 0;
    }
    else
    {
        int size = 0;
        const char* data = XObjectDefinitionLibrary::XgetNamedResource (imageName.toRawUTF8(), size);
        // A missing or unreadable resource gives an invalid Image, and the check below then leaves
        // picture and its stored size untouched together.
        const Image decoded = data != nullptr && size > 0 ? ImageCache::getFromMemory (data, size) : Image();
        if (decoded.isValid())
        {
            picture = decoded;
            pictureWidth = decoded.getWidth();
            pictureHeight = decoded.getHeight();
        }
    }
    header.setText (headerText, dontSendNotification);
    repaint();
}

// Width is limited first, then height, each step scaling the other side before its own is
// overwritten. 600 x 300 becomes 150 x 75, then 100 x 50. The second step only shrinks, so the
// width stays within 150. A picture already inside the box keeps its size and is not enlarged.
Point<int> XConsoleStartUpDialog::XfitPicture (int width, int height)
{
    int w = width, h = height;
    if (w > 150)
    {
        h = h * 150 / w;
        w = 150;
    }
    if (h > 50)
    {
        w = w * 50 / h;
        h = 50;
    }
    return { w, h };
}

void XConsoleStartUpDialog::paint (Graphics& g)
{
    const int w = getWidth();
    if (picture.isValid() && pictureWidth > 0 && pictureHeight > 0)
    {
        const auto fitted = XfitPicture (pictureWidth, pictureHeight);
        // At most this covers x 50 to 200 and y 20 to 70, clear of the header at x 220 and the
        // line at y 80.
        g.drawImage (picture, 50, 20, fitted.x, fitted.y, 0, 0, pictureWidth, pictureHeight);
    }
    // One-pixel lines, each on its own row of pixels.
    g.setColour (Colours::black);
    g.fillRect (10, 80, w - 20, 1);
    g.fillRect (10, 385, w - 20, 1);
    g.setColour (Colours::grey);
    for (int y : { 145, 220, 295 })
        g.fillRect (50, y, w - 100, 1);
}

void XConsoleStartUpDialog::resized()
{
    const int w = getWidth();
    header.setBounds (220, 20, w - 270, 50);
    // Rows start at y 95, 170, 245 and 320. The grey lines in paint are fixed 20 pixels below the
    // first three, so the two must be changed together.
    for (int row = 0; row < C_rowCount; ++row)
    {
        actionButtons[(size_t) row].setBounds (50, 95 + 75 * row, 150, 30);
        descriptions[(size_t) row].setBounds (220, 95 + 75 * row, w - 270, 30);
    }
    dontShowSwitch.setBounds (10, 395, 30, 30);
    switchLabel.setBounds (30, 395, w - 270, 30);
    exitButton.setBounds (w - 90, 395, 80, 25);
}

// The dialog closes with the result even when the save fails; by then the user has been warned.
void XConsoleStartUpDialog::xchoose (int result)
{
    auto* settings = XSystemSetting::XgetInstance();
    settings->DISPLAY_STARTUP = ! dontShowSwitch.getToggleState();
    settings->settingsModified = true;
    XConsoleSettingsFile::XsaveOrWarn();
    XcloseDialog (result);
}

void XConsoleStartUpDialog::buttonClicked (Button* button)
{
    for (int row = 0; row < C_rowCount; ++row)
        if (button == &actionButtons[(size_t) row])
        {
            xchoose (row + 1);
            return;
        }
    if (button == &exitButton)
        xchoose (C_exitResult);
}
