#include "KorvelUtility/KorvelGUIUtility/XAboutScreen.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinitionLibrary.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"

XAboutScreen::XAboutScreen()
{
    titleLabel.setJustificationType (Justification::centred);
    titleLabel.setFont (Font (XLookAndFeel::C_fontSizeTitle));
    titleLabel.setInterceptsMouseClicks (false, false);
    textLabel.setJustificationType (Justification::centred);
    textLabel.setFont (Font (XLookAndFeel::C_fontSizeSmall));
    textLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (titleLabel);
    addAndMakeVisible (textLabel);
}

void XAboutScreen::XsetImageResource (const String& imageName, const String& title, const String& text)
{
    if (imageName.isEmpty())
    {
        image = Image();
        imageWidth = imageHeight = 0;
    }
    else
    {
        int size = 0;
        if (const char* data = XObjectDefinitionLibrary::XgetNamedResource (imageName.toRawUTF8(), size))
        {
            image = ImageCache::getFromMemory (data, size);
            imageWidth = image.getWidth();
            imageHeight = image.getHeight();
        }
    }

    titleLabel.setText (title, dontSendNotification);
    textLabel.setText (text, dontSendNotification);
    xlayoutScreen();
    resized();
}

void XAboutScreen::XsetScreenWidth (int width)
{
    screenWidth = width;
    xlayoutScreen();
    setBounds (0, 0, screenWidth, screenHeight);
}

bool XAboutScreen::xhasPicture() const noexcept
{
    return image.isValid() && imageWidth > 0 && imageHeight > 0;
}

int XAboutScreen::XgetPictureHeight (int width) const noexcept
{
    return xhasPicture() ? XgetPictureWidth (width) * imageHeight / imageWidth : 0;
}

void XAboutScreen::xlayoutScreen()
{
    // The visible area of the scroll window that shows the screen.
    const int visibleHeight = getParentComponent() != nullptr ? getParentHeight() : 0;
    const int contentHeight = XgetPictureHeight (screenWidth) + C_textBlockHeight;
    if (contentHeight < visibleHeight)
    {
        verticalOffset = (visibleHeight - contentHeight) / 2;
        screenHeight = visibleHeight;
    }
    else
    {
        verticalOffset = 0;
        screenHeight = contentHeight;
    }
}

void XAboutScreen::paint (Graphics& g)
{
    if (! xhasPicture())
        return;
    const int width = getWidth();
    const int d = XgetPictureWidth (width);
    g.drawImage (image, (width - d) / 2, verticalOffset + 10, d, XgetPictureHeight (width),
                 0, 0, imageWidth, imageHeight);
}

void XAboutScreen::resized()
{
    const int width = getWidth();
    const int d = XgetPictureWidth (width);
    const int p = XgetPictureHeight (width);
    const int x = (width - d) / 2;
    titleLabel.setBounds (x, verticalOffset + p + 20, d, 25);
    textLabel.setBounds (x, verticalOffset + p + 55, d, 20);
}
