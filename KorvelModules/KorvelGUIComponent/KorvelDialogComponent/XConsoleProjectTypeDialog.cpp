#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleProjectTypeDialog.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinitionLibrary.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"

namespace
{
    constexpr int C_projectTypeMessageTitle = 362, C_projectTypeMessageCabrelon = 363, C_projectTypeMessageTaldor = 364;
    constexpr int C_projectTypeLabelCabrelon = 805, C_projectTypeLabelTaldor = 804;

    // The embedded picture of that name; empty without the resource.
    Image xprojectTypePicture (const char* name)
    {
        int size = 0;
        const char* data = XObjectDefinitionLibrary::XgetNamedResource (name, size);
        return data != nullptr && size > 0 ? ImageCache::getFromMemory (data, size) : Image();
    }

    void xprojectTypeText (Label& label, const String& text, float height, Justification justification)
    {
        label.setText (text, dontSendNotification);
        label.setFont (Font (height));
        label.setJustificationType (justification);
        label.setInterceptsMouseClicks (false, false);
    }
}

XConsoleProjectTypeDialog::XConsoleProjectTypeDialog()
    : cabrelonPicture (xprojectTypePicture (C_cabrelonPictureName)),
      taldorPicture (xprojectTypePicture (C_taldorPictureName)),
      cabrelonButton (XLabelText::XgetLabel (C_projectTypeLabelCabrelon)),
      taldorButton (XLabelText::XgetLabel (C_projectTypeLabelTaldor))
{
    xprojectTypeText (title, XLiteral::XgetString (C_projectTypeMessageTitle), XLookAndFeel::C_fontSizeHuge, Justification::centredLeft);
    xprojectTypeText (cabrelonText, XLiteral::XgetString (C_projectTypeMessageCabrelon), XLookAndFeel::C_fontSizeTitle, Justification::centredLeft);
    xprojectTypeText (taldorText, XLiteral::XgetString (C_projectTypeMessageTaldor), XLookAndFeel::C_fontSizeTitle, Justification::centredLeft);
    cabrelonButton.addListener (this);
    taldorButton.addListener (this);
    for (Component* child : std::initializer_list<Component*> { &title, &cabrelonText, &taldorText, &cabrelonButton, &taldorButton })
        addAndMakeVisible (child);
    setSize (C_initialWidth, C_initialHeight);
}

XConsoleProjectTypeDialog::~XConsoleProjectTypeDialog()
{
    cabrelonButton.removeListener (this);
    taldorButton.removeListener (this);
}

void XConsoleProjectTypeDialog::paint (Graphics& g)
{
    const int w = getWidth();
    // One-pixel lines, each on its own row of pixels.
    g.setColour (Colours::black);
    g.fillRect (10, 50, w - 20, 1);
    g.setColour (Colours::grey);
    g.fillRect (50, 185, w - 100, 1);
    if (taldorPicture.isValid())
        g.drawImage (taldorPicture, 50, 65, 150, 70, 0, 0, taldorPicture.getWidth(), taldorPicture.getHeight());
    if (cabrelonPicture.isValid())
        g.drawImage (cabrelonPicture, 50, 200, 150, 70, 0, 0, cabrelonPicture.getWidth(), cabrelonPicture.getHeight());
}

void XConsoleProjectTypeDialog::resized()
{
    const int w = getWidth();
    title.setBounds (50, 10, w - 100, 40);
    taldorText.setBounds (220, 65, w - 270, 110);
    taldorButton.setBounds (50, 135, 150, 30);
    cabrelonText.setBounds (220, 200, w - 270, 110);
    cabrelonButton.setBounds (50, 270, 150, 30);
}

void XConsoleProjectTypeDialog::buttonClicked (Button* button)
{
    if (button == &cabrelonButton)
        XcloseDialog (C_cabrelonResult);
    else if (button == &taldorButton)
        XcloseDialog (C_taldorResult);
}
