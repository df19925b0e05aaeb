/*
 * Lays out and paints the about screen, and closes its dialog when OK is pressed. The layout
 * computes all the boxes in one pass; the labels and the button are placed from them at once,
 * while the title, version and logo are drawn from the stored boxes at paint time, so a layout has
 * to come before a useful paint. A click on OK travels as a screen action to the dialog, which
 * listens to the screen, owns it through a static pointer and finishes with 0.
 */
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetAboutDialog.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/PalvetLookAndFeel.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XSystemSetting.h"

namespace
{
    void xsetUpLabel (Label& label, LookAndFeel* look, uint32 colour, const String& text)
    {
        label.setJustificationType (Justification::centred);
        // The labels let clicks through to the screen behind them, as they are only there to be
        // read.
        label.setInterceptsMouseClicks (false, false);
        label.setLookAndFeel (look);
        label.setColour (Label::textColourId, Colour (colour));
        label.setText (text, dontSendNotification);
    }
}

PalvetAboutScreen::PalvetAboutScreen()
    : okButton (XLabelText::XgetLabel (943))
{
    auto* settings = XSystemSetting::XgetInstance();
    xsetUpLabel (noticeLabel, settings->smallLabelLookAndFeel.get(), C_valueColour, XLabelText::XgetLabel (939));
    xsetUpLabel (termsLabel, settings->smallLabelLookAndFeel.get(), C_valueColour, XLiteral::XgetString (470));
    // The paragraph wraps over the lines its box holds rather than squeezing a long line.
    termsLabel.setMinimumHorizontalScale (1.0f);
    xsetUpLabel (webAddressLabel, settings->largeLabelLookAndFeel.get(), C_captionColour, C_webAddress);
    okButton.setLookAndFeel (settings->panelLookAndFeel.get());
    okButton.addListener (this);

    addAndMakeVisible (noticeLabel);
    addAndMakeVisible (termsLabel);
    addAndMakeVisible (webAddressLabel);
    addAndMakeVisible (okButton);
}

PalvetAboutScreen::~PalvetAboutScreen()
{
    // The looks belong to the settings object and the children only refer to them, so each child
    // lets go of its look before it is destroyed.
    noticeLabel.setLookAndFeel (nullptr);
    termsLabel.setLookAndFeel (nullptr);
    webAddressLabel.setLookAndFeel (nullptr);
    okButton.setLookAndFeel (nullptr);
}

void PalvetAboutScreen::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const bool landscape = w > h;
    // In landscape the texts take the left 13/20 and the OK button the right 7/20.
    const int area = landscape ? w * 13 / 20 : w;
    const int right = w * 7 / 20;

    const int logoWidth = (int) (area * (landscape ? 0.268 : 0.468));
    // The height follows the width at 123 to 527, so the logo keeps that shape. In portrait at 480
    // wide the logo is 224 by 52.
    logoBox = { (area - logoWidth) / 2, 0, logoWidth, logoWidth * 123 / 527 };
    titleBox = { (area - 350) / 2, 0, 350, 25 };
    const int textWidth = (int) (area * 0.9);
    noticeBox = { (area - textWidth) / 2, 0, textWidth, 30 };
    termsBox = { (area - textWidth) / 2, 0, textWidth, 140 };
    webAddressBox = { (area - textWidth) / 2, 0, textWidth, 40 };
    versionBox = { (area - 350) / 2, 0, 350, 25 };
    if (landscape)
    {
        const int okWidth = (int) (right * 0.8);
        okBox = { area + (right - okWidth) / 2, (h - 55) / 2, okWidth, 55 };
    }
    else
    {
        const int okWidth = (int) (w * 0.8);
        okBox = { (w - okWidth) / 2, 0, okWidth, 55 };
    }

    // The column: in landscape the version closes it, in portrait the OK button does.
    Array<Rectangle<int>*> column { &logoBox, &titleBox, &noticeBox, &termsBox, &webAddressBox,
                                    landscape ? &versionBox : &okBox };
    int free = h;
    for (auto* box : column)
        free -= box->getHeight();
    // Six boxes have five gaps between them. Taking at most a seventh of the free height for a gap
    // leaves at least one gap's worth above and below the column. At 480 by 800 the boxes use 342,
    // so 458 is free, the gap is capped at 30 and y0 is (458 - 150) / 2 = 154.
    const int gap = jmin (free / 7, landscape ? 15 : 30);
    const int y0 = (free - 5 * gap) / 2;

    int y = y0;
    for (auto* box : column)
    {
        box->setY (y);
        y += box->getHeight() + gap;
    }
    // In portrait the version is not part of the column and starts halfway down the margin under
    // OK: with y0 at 154 and a height of 800, at 723.
    if (! landscape)
        versionBox.setY (h - y0 / 2);

    noticeLabel.setBounds (noticeBox);
    termsLabel.setBounds (termsBox);
    webAddressLabel.setBounds (webAddressBox);
    okButton.setBounds (okBox);
}

void PalvetAboutScreen::paint (Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    g.fillAll (Colours::black);

    if (backgroundImage.isValid())
    {
        // Bottom-aligned and centred; scaled down to the width only when wider than the screen.
        int drawnWidth = backgroundImage.getWidth();
        int drawnHeight = backgroundImage.getHeight();
        if (drawnWidth >= w && drawnWidth > 0)
        {
            // The product is formed in 64 bits so that a large picture cannot overflow it. A 1000
            // by 500 picture on a screen 480 wide is drawn 480 by 240.
            drawnHeight = (int) ((int64) backgroundImage.getHeight() * w / drawnWidth);
            drawnWidth = w;
        }
        g.drawImage (backgroundImage, (w - drawnWidth) / 2, h - drawnHeight, drawnWidth, drawnHeight,
                     0, 0, backgroundImage.getWidth(), backgroundImage.getHeight());
    }
    if (logoImage.isValid())
        g.drawImage (logoImage, logoBox.toFloat());

    g.setColour (Colour (C_captionColour));
    g.setFont (Font (20.0f));
    g.drawText (C_productTitle, titleBox, Justification::centredTop, true);

    g.setColour (Colour (C_valueColour));
    g.setFont (Font (15.0f));
    g.drawText ("V " + XSystemSetting::XgetInstance()->softwareVersion, versionBox, Justification::centredTop, true);
}

void PalvetAboutScreen::buttonClicked (Button* button)
{
    if (button == &okButton)
        xsendScreenAction (KorvelDialogScreenActionAccept);
}

//==============================================================================
PalvetAboutScreen* PalvetAboutDialog::C_aboutScreen = nullptr;

PalvetAboutDialog::PalvetAboutDialog()
{
    C_aboutScreen = new PalvetAboutScreen();
    C_aboutScreen->XaddScreenListener (this);
    addAndMakeVisible (C_aboutScreen);
    // Setting the size comes last because it triggers resized, which passes the bounds to the
    // screen and so needs it to exist.
    setSize (250, 300);
}

PalvetAboutDialog::~PalvetAboutDialog()
{
    if (C_aboutScreen != nullptr)
        C_aboutScreen->XremoveScreenListener (this);
    // The static pointer is cleared before the deletion starts, so code that runs meanwhile, such
    // as resized, finds null and not a half-destroyed screen.
    delete std::exchange (C_aboutScreen, nullptr);
}

void PalvetAboutDialog::XdialogScreenActionHandler (KorvelDialogScreenAction action)
{
    if (action == KorvelDialogScreenActionAccept)
        XcloseDialog (0);
}

void PalvetAboutDialog::resized()
{
    if (C_aboutScreen != nullptr)
        C_aboutScreen->setBounds (getLocalBounds());
}
