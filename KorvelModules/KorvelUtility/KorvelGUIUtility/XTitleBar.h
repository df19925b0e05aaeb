#pragma once

#include "KorvelJuceHeader.h"

// The kind of a title-bar button; also the number a listener receives when one is pressed.
enum KorvelTitleBarButtons : int
{
    KorvelTitleBarClose = 0,
    KorvelTitleBarSave = 1,
    KorvelTitleBarPin = 2,
    KorvelTitleBarPinned = 3,
    KorvelTitleBarTile = 4,
    KorvelTitleBarResumeFromTile = 5,
    KorvelTitleBarMute = 6,
    KorvelTitleBarUnmute = 7,
    KorvelTitleBarMaximize = 8,
    KorvelTitleBarMinimize = 9,
    KorvelTitleBarResumeWindow = 10,
    KorvelTitleBarNoButton = 11,
    KorvelTitleBarOnline = 12,
    KorvelTitleBarDeviceResource = 13,
    KorvelTitleBarButtonCount = 14
};

// Learns what the user does with a title bar. The panel behind the bar decides what it means.
class XTitleBarListener
{
public:
    virtual ~XTitleBarListener() = default;

    virtual void XtitleDragStartHandler() = 0;
    virtual void XtitleDragEndHandler() = 0;
    // Distance of the mouse from where the drag started.
    virtual void XtitleDragEventHandler (int dx, int dy) = 0;
    virtual void XtitleDoubleClickedHandler() = 0;
    virtual void XtitleSelectedHandler() = 0;
    // A KorvelTitleBarButtons kind.
    virtual void XtitleButtonActionHandler (int button) = 0;
    virtual void XtitleComboBoxActionHandler (int itemId) = 0;
    virtual void XtitleZoomScaleChangedHandler (double scale) = 0;
};

/*  The bar that heads a panel of the designer's workspace: a title, a colour that turns pale when
    the panel is not selected, a row of small image buttons at the right end (each made the first
    time it is shown) and an optional zoom slider. */
class XTitleBar : public Component,
                  public Button::Listener,
                  public Slider::Listener
{
public:
    XTitleBar();
    ~XTitleBar() override;

    // A null listener is ignored; a listener added twice is kept once.
    void XaddTitleBarListener (XTitleBarListener* listener);
    void XremoveTitleBarListener (XTitleBarListener* listener);

    void XsetTitleName (const String& name);
    void XsetTitleBarColour (Colour& colour);
    void XsetSelectState (bool selected);

    const String& XgetTitleName() const noexcept    { return titleName; }
    Colour XgetTitleBarColour() const noexcept      { return barColour; }
    bool XisSelected() const noexcept               { return selected; }

    // Showing and hiding do not lay the bar out again: callers follow with XreorderTitleBarButtons.
    virtual void XshowButton (KorvelTitleBarButtons kind);
    virtual void XhideButton (KorvelTitleBarButtons kind);
    virtual void XshowSlider();
    virtual void XhideSlider();

    void XshowAllButtons();
    void XhideAllButtons();
    void XreorderTitleBarButtons();

    // Clamped to the slider's range, 0.3 to 1.0.
    void XsetSliderScale (double scale);
    double XgetSliderScale() const noexcept    { return zoomScale; }

    // The button of a kind, null while it has not been made (for the panels' tests and layout).
    Button* XgetButton (KorvelTitleBarButtons kind) const;
    Slider* XgetSlider() const noexcept    { return zoomSlider.get(); }

    void mouseDown (const MouseEvent&) override;
    void mouseDrag (const MouseEvent&) override;
    void mouseUp (const MouseEvent&) override;
    void paint (Graphics&) override;
    void resized() override;
    void buttonClicked (Button*) override;
    void sliderValueChanged (Slider*) override;

    static constexpr double C_minimumZoomScale = 0.3;
    static constexpr double C_maximumZoomScale = 1.0;
    static constexpr int C_buttonSize = 13;

    // The embedded picture and tooltip row of each kind; null picture for kinds without button.
    static const char* const C_buttonImageName[KorvelTitleBarButtonCount];
    static const int C_buttonTooltip[KorvelTitleBarButtonCount];

    // The label and tooltip rows of a bar's online (or testing-mode) button and state label.
    struct XOnlineTexts
    {
        int onlineButtonLabel, offlineButtonLabel, onlineTooltip, offlineTooltip, onlineStateLabel, offlineStateLabel;
    };

protected:
    // An image button as every bar of the workspace makes them: the embedded picture at opacity
    // 0.7, brighter while hovered, stretched to the button, with the tooltip row given, and this
    // bar as its listener. Null when the picture is not embedded.
    std::unique_ptr<ImageButton> xmakeImageButton (KorvelTitleBarButtons kind, int tooltipRow);

    // Calls the operation on every listener, in the order they were added; a listener may remove
    // itself during the call, or delete this bar: false when the bar is gone.
    bool xcallListeners (const std::function<void (XTitleBarListener&)>& call);

    bool xisSliderShown() const noexcept    { return sliderShown; }

    // What the project and script-driver bars share: their online or testing-mode button and
    // state label follow the online flag, and they draw a white (pink when online) field with the
    // zoom caption under the slider. m is the integer part of 18 % of the bar's width.
    static void xsetOnlineLook (TextButton& button, Label& stateLabel, bool online, const XOnlineTexts& texts);
    static void xsetUpStateLabel (Label& stateLabel, int textRow);
    int xgetFieldMargin() const noexcept    { return static_cast<int> (getWidth() * 0.18); }
    void xpaintOnlineField (Graphics&, bool online) const;
    void xpaintZoomCaption (Graphics&) const;
    void xlayoutPanelSlider();

private:
    void xcreateButton (KorvelTitleBarButtons kind);

    String titleName;
    Array<XTitleBarListener*> listeners;
    Colour barColour { Colours::darkgrey };
    std::unique_ptr<Slider> zoomSlider;
    bool sliderShown = false;
    double zoomScale = 1.0;
    std::unique_ptr<ImageButton> buttons[KorvelTitleBarButtonCount];
    bool buttonShown[KorvelTitleBarButtonCount] {};
    bool selected = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTitleBar)
};
