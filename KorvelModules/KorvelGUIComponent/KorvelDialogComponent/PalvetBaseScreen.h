#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelUtility/KorvelGUIUtility/XWorkAreaWindow.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDialogScreenListener.h"

/*  The frame of the controller's own full-screen screens (password, about, page selection,
    settings, host address, network configuration): the shared embedded images, the listeners
    (usually the one dialog that owns the screen) to which a screen reports the user's choice,
    and the arithmetic that fits a column of caption-and-control rows into the window height.

    The layout numbers are not set at construction: a screen computes them with
    xdetermineScreenHeight or xlayoutScreenHeight before it places anything with them. An
    embedded image that is missing stays null and draws nothing. */
class PalvetBaseScreen : public XWorkAreaWindow,
                         public Button::Listener
{
public:
    PalvetBaseScreen();
    ~PalvetBaseScreen() override;

    // A listener is added once; null is ignored.
    void XaddScreenListener (XDialogScreenListener* listener);
    void XremoveScreenListener (XDialogScreenListener* listener);

    // The hook through which a dialog asks a screen to lay itself out for a window height,
    // keeping `reserve` free at the bottom; `bottom` gets the height the screen leaves below
    // itself. The frame itself lays nothing out.
    virtual void xrepositionScreenElement (int height, int reserve, int& bottom);

    void buttonClicked (Button*) override {}

    // Fits `shortRows` rows of a 25-pixel caption over a 40-pixel value and `tallRows` rows of a
    // 25-pixel caption over a 55-pixel control, plus `extra` pixels, into `height`, keeping at
    // least `reserve` free below. Sets the three layout numbers and returns the screen's height;
    // `bottom` gets the height the dialog keeps under the screen. Both row counts at 0 counts
    // as one short row, so nothing divides by zero.
    virtual int xlayoutScreenHeight (int height, int reserve, int shortRows, int tallRows, int extra, int& bottom);

    // Fits `rows` 65-pixel caption-and-control blocks into `height`; sets the three layout
    // numbers and returns the height the rows need (more than `height` when they do not fit).
    // Fewer than one row counts as one.
    int xdetermineScreenHeight (int rows, int height);

    int XgetTopMargin() const noexcept     { return topMargin; }
    int XgetCaptionGap() const noexcept    { return captionGap; }
    int XgetRowGap() const noexcept        { return rowGap; }

    const Image& XgetLogoImage() const noexcept          { return logoImage; }
    const Image& XgetBackgroundImage() const noexcept    { return backgroundImage; }
    const Image& XgetAlertImage() const noexcept         { return alertImage; }
    const Image& XgetRefreshImage() const noexcept       { return refreshImage; }
    const Image& XgetHelpImage() const noexcept          { return helpImage; }

    // The colour of the screens' captions and titles, and of their values and warnings.
    static constexpr uint32 C_captionColour = 0xff2486ff;
    static constexpr uint32 C_valueColour = 0xffffffff;

    // An embedded image by resource name, or a null image when there is none.
    static Image XgetEmbeddedImage (const char* resourceName);

protected:
    // Tells every screen listener of the action.
    void xsendScreenAction (KorvelDialogScreenAction action);

    Image logoImage;
    Image backgroundImage;
    Image alertImage;
    Image refreshImage;
    Image helpImage;
    int topMargin = 0;
    int captionGap = 0;
    int rowGap = 0;

private:
    ListenerList<XDialogScreenListener> screenListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PalvetBaseScreen)
};
