#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelUtility/KorvelGUIUtility/XWorkAreaWindow.h"

/*  The content of the about box: an embedded picture at the top, a title and one line of text,
    laid out for a given width. When the content is shorter than the visible area of its scroll
    window it is centred vertically and the screen is as tall as that area. */
class XAboutScreen : public XWorkAreaWindow
{
public:
    XAboutScreen();
    ~XAboutScreen() override = default;

    // An empty name removes the picture; a name that is not embedded keeps the previous one.
    void XsetImageResource (const String& imageName, const String& title, const String& text);
    void XsetScreenWidth (int width);

    int XgetScreenHeight() const noexcept       { return screenHeight; }
    int XgetVerticalOffset() const noexcept     { return verticalOffset; }
    const Image& XgetImage() const noexcept     { return image; }
    // The picture's height when drawn on a screen of this width; 0 without a picture.
    int XgetPictureHeight (int width) const noexcept;
    const Label& XgetTitleLabel() const noexcept    { return titleLabel; }
    const Label& XgetTextLabel() const noexcept     { return textLabel; }

    // The width the picture is drawn at on a screen of this width.
    static int XgetPictureWidth (int width) noexcept    { return jmin (width - 20, C_maxPictureWidth); }

    static constexpr int C_maxPictureWidth = 270;
    // Title, text and margins under the picture.
    static constexpr int C_textBlockHeight = 85;

    void paint (Graphics& g) override;
    void resized() override;

private:
    void xlayoutScreen();
    bool xhasPicture() const noexcept;

    int screenWidth = 250;
    int screenHeight = 300;
    int verticalOffset = 0;
    Image image;
    int imageWidth = 0;
    int imageHeight = 0;
    Label titleLabel;
    Label textLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XAboutScreen)
};
