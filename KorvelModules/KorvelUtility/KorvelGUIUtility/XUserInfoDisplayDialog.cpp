/*
 * Lays out a title, a scrolled text label and an Ok button, and sizes the label from the measured
 * height of its text. The constructor builds the children once; XsetUpDialog then puts in the
 * texts and can be called again for another message, while a change of size goes through resized.
 * Both measure through xmeasureTextHeight, which reads infoText, so that field has to be set
 * before the label gets its bounds.
 */
#include "KorvelUtility/KorvelGUIUtility/XUserInfoDisplayDialog.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDialogFrame.h"
#include "KorvelUtility/XLabelText.h"

XUserInfoDisplayDialog::XUserInfoDisplayDialog()
    : okButton (XLabelText::XgetLabel (79))
{
    titleLabel.setJustificationType (Justification::centred);
    titleLabel.setFont (Font (XLookAndFeel::C_fontSizeTitle));
    titleLabel.setColour (Label::textColourId, XGUIConstant::C_dialogScreenTextColour);
    textLabel.setJustificationType (Justification::centredLeft);
    textLabel.setFont (Font (XLookAndFeel::C_fontSizeLarge));
    // At scale 1 the label does not squeeze its letters to fit a line, so its text keeps the
    // widths that the measured layout assumes.
    textLabel.setMinimumHorizontalScale (1.0f);
    textLabel.setColour (Label::backgroundColourId, Colour (0xffd3d3d3));
    textLabel.setColour (Label::textColourId, Colour (0xff808080));
    scrollWindow.setViewedComponent (&textLabel, false);
    okButton.addListener (this);
    addAndMakeVisible (titleLabel);
    addAndMakeVisible (scrollWindow);
    addAndMakeVisible (okButton);
    setBounds (0, 0, C_dialogWidth, C_dialogHeight);
}

XUserInfoDisplayDialog::~XUserInfoDisplayDialog()
{
    // textLabel is declared after scrollWindow and so is destroyed first; it is detached while
    // both still exist.
    scrollWindow.setViewedComponent (nullptr, false);
}

void XUserInfoDisplayDialog::XsetUpDialog (String title, String text)
{
    titleLabel.setText (title, dontSendNotification);
    infoText = text;
    textLabel.setText (infoText, dontSendNotification);
    textLabel.setBounds (0, 0, 570, xmeasureTextHeight (C_dialogWidth) + 20);
    setBounds (0, 0, C_dialogWidth, C_dialogHeight);
}

int XUserInfoDisplayDialog::xmeasureTextHeight (int width) const
{
    AttributedString attributed (infoText);
    attributed.setFont (textLabel.getFont());
    attributed.setWordWrap (AttributedString::byWord);
    TextLayout layout;
    layout.createLayout (attributed, (float) width);
    // Rounded up, since a fraction of a pixel cut off could clip the last line.
    return (int) std::ceil (layout.getHeight());
}

void XUserInfoDisplayDialog::paint (Graphics& g)
{
    XDialogFrame::XpaintFrame (g, getWidth(), getHeight());
}

void XUserInfoDisplayDialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    titleLabel.setBounds (30, 30, w - 60, 30);
    scrollWindow.setBounds (30, 65, w - 60, h - 90);
    textLabel.setBounds (0, 0, w - 80, xmeasureTextHeight (w - 80) + 20);
    okButton.setBounds ((w - 70) / 2, h - 60, 70, 30);
}

void XUserInfoDisplayDialog::buttonClicked (Button* button)
{
    if (button == &okButton)
        XcloseDialog (0);
}
