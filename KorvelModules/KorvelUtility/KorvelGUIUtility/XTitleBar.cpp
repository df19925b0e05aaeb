#include "KorvelJuceHeader.h"
#include "KorvelUtility/KorvelGUIUtility/XTitleBar.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinitionLibrary.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XTooltips.h"

const char* const XTitleBar::C_buttonImageName[KorvelTitleBarButtonCount] = {
    "CloseButton_png", "SaveButton_png", "PinButton_png", "PinnedButton_png", "TileButton_png",
    "TileResumeButton_png", "MuteButton_png", "UnmuteButton_png", "MaximizeButton_png",
    "MinimizeButton_png", "ResumeButton_png", nullptr, nullptr, "DeviceResource_png"
};

// Row 0 of the tooltip table stands for "no tooltip" here (pin and pinned have none).
const int XTitleBar::C_buttonTooltip[KorvelTitleBarButtonCount] = {
    37, 17, 0, 0, 21, 22, 18, 19, 38, 40, 39, 0, 0, 41
};

XTitleBar::XTitleBar() = default;

XTitleBar::~XTitleBar()
{
    if (zoomSlider != nullptr)
        zoomSlider->removeListener (this);
}

void XTitleBar::XaddTitleBarListener (XTitleBarListener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XTitleBar::XremoveTitleBarListener (XTitleBarListener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

bool XTitleBar::xcallListeners (const std::function<void (XTitleBarListener&)>& call)
{
    // A copy, so that a listener may remove itself (or another) while being called; a removed
    // listener is not called afterwards. A listener may also delete the panel and with it this
    // bar (a close button's owner is free to): then nothing more is read from it.
    const Component::SafePointer<XTitleBar> self (this);
    const auto current = listeners;
    for (auto* listener : current)
    {
        if (self == nullptr)
            return false;
        if (listeners.contains (listener))
            call (*listener);
    }
    return self != nullptr;
}

void XTitleBar::XsetTitleName (const String& name)
{
    titleName = name;
    repaint();
}

void XTitleBar::XsetTitleBarColour (Colour& colour)
{
    barColour = colour;
    repaint();
}

void XTitleBar::XsetSelectState (bool shouldBeSelected)
{
    selected = shouldBeSelected;
    repaint();
}

std::unique_ptr<ImageButton> XTitleBar::xmakeImageButton (KorvelTitleBarButtons kind, int tooltipRow)
{
    const char* const name = isPositiveAndBelow (static_cast<int> (kind), static_cast<int> (KorvelTitleBarButtonCount))
                                 ? C_buttonImageName[kind] : nullptr;
    if (name == nullptr)
        return nullptr;

    int size = 0;
    const char* const data = XObjectDefinitionLibrary::XgetNamedResource (name, size);
    const Image image = data != nullptr ? ImageCache::getFromMemory (data, size) : Image();
    if (! image.isValid())
        return nullptr;

    auto button = std::make_unique<ImageButton> (String());
    button->addListener (this);
    const Colour none (Colours::transparentBlack);
    button->setImages (true, true, false, image, 0.7f, none, Image(), 1.0f, none, Image(), 0.7f, none);
    button->setSize (C_buttonSize, C_buttonSize);
    if (tooltipRow > 0)
        button->setTooltip (XTooltips::XgetString (tooltipRow));
    return button;
}

void XTitleBar::xcreateButton (KorvelTitleBarButtons kind)
{
    auto button = xmakeImageButton (kind, C_buttonTooltip[kind]);
    if (button == nullptr)
        return;

    buttons[kind] = std::move (button);
    addAndMakeVisible (*buttons[kind]);
    buttonShown[kind] = true;
}

Button* XTitleBar::XgetButton (KorvelTitleBarButtons kind) const
{
    return isPositiveAndBelow (static_cast<int> (kind), static_cast<int> (KorvelTitleBarButtonCount)) ? buttons[kind].get() : nullptr;
}

void XTitleBar::XshowButton (KorvelTitleBarButtons kind)
{
    if (! isPositiveAndBelow (static_cast<int> (kind), static_cast<int> (KorvelTitleBarButtonCount)))
        return;

    if (buttons[kind] == nullptr)
        xcreateButton (kind);
    if (buttons[kind] == nullptr)
        return;

    buttonShown[kind] = true;
    buttons[kind]->setVisible (true);
}

void XTitleBar::XhideButton (KorvelTitleBarButtons kind)
{
    if (! isPositiveAndBelow (static_cast<int> (kind), static_cast<int> (KorvelTitleBarButtonCount)) || buttons[kind] == nullptr)
        return;

    buttonShown[kind] = false;
    buttons[kind]->setVisible (false);
}

void XTitleBar::XshowAllButtons()
{
    for (int kind = 0; kind < KorvelTitleBarButtonCount; ++kind)
        XshowButton (static_cast<KorvelTitleBarButtons> (kind));
}

void XTitleBar::XhideAllButtons()
{
    for (int kind = 0; kind < KorvelTitleBarButtonCount; ++kind)
        XhideButton (static_cast<KorvelTitleBarButtons> (kind));
}

void XTitleBar::XreorderTitleBarButtons()
{
    resized();
}

void XTitleBar::XshowSlider()
{
    if (zoomSlider == nullptr)
    {
        zoomSlider = std::make_unique<Slider> (Slider::LinearHorizontal, Slider::NoTextBox);
        zoomSlider->setRange (C_minimumZoomScale, C_maximumZoomScale, 0.01);
        zoomSlider->setValue (1.0, sendNotificationAsync);
        zoomSlider->addListener (this);
        zoomSlider->setSize (70, 13);
        addAndMakeVisible (*zoomSlider);
        zoomScale = 1.0;
    }

    sliderShown = true;
    zoomSlider->setVisible (true);
}

void XTitleBar::XhideSlider()
{
    if (zoomSlider == nullptr)
        return;

    sliderShown = false;
    zoomSlider->setVisible (false);
}

void XTitleBar::XsetSliderScale (double scale)
{
    zoomScale = jlimit (C_minimumZoomScale, C_maximumZoomScale, scale);
    if (zoomSlider == nullptr)
        return;

    // Detached while set; the asynchronous notification still reaches the listeners afterwards.
    zoomSlider->removeListener (this);
    zoomSlider->setValue (zoomScale, sendNotificationAsync);
    zoomSlider->addListener (this);
}

void XTitleBar::sliderValueChanged (Slider* slider)
{
    zoomScale = slider->getValue();
    const double scale = zoomScale;
    xcallListeners ([scale] (XTitleBarListener& listener) { listener.XtitleZoomScaleChangedHandler (scale); });
}

void XTitleBar::mouseDown (const MouseEvent& event)
{
    if (! event.mods.isLeftButtonDown())
        return;

    if (! xcallListeners ([] (XTitleBarListener& listener) { listener.XtitleSelectedHandler(); }))
        return;
    selected = true;
    repaint();
    xcallListeners ([] (XTitleBarListener& listener) { listener.XtitleDragStartHandler(); });
}

void XTitleBar::mouseUp (const MouseEvent& event)
{
    if (event.mods.isLeftButtonDown())
        xcallListeners ([] (XTitleBarListener& listener) { listener.XtitleDragEndHandler(); });
}

void XTitleBar::mouseDrag (const MouseEvent& event)
{
    if (! event.mods.isLeftButtonDown())
        return;

    const int dx = event.getDistanceFromDragStartX();
    const int dy = event.getDistanceFromDragStartY();
    xcallListeners ([dx, dy] (XTitleBarListener& listener) { listener.XtitleDragEventHandler (dx, dy); });
}

void XTitleBar::buttonClicked (Button* button)
{
    for (int kind = 0; kind < KorvelTitleBarButtonCount; ++kind)
    {
        if (button != nullptr && buttons[kind].get() == button)
        {
            xcallListeners ([kind] (XTitleBarListener& listener) { listener.XtitleButtonActionHandler (kind); });
            return;
        }
    }

    XLogger::Xlog (XLogLevelError, "XTitleBar::buttonClicked: Unknown Button clicked!");
}

void XTitleBar::paint (Graphics& g)
{
    g.fillAll (barColour);
    if (! selected)
        g.fillAll (Colours::white.withAlpha (0.5f));

    if (titleName.isNotEmpty())
    {
        g.setColour (Colours::white);
        g.drawText (titleName, 10, 0, 400, getHeight(), Justification::centredLeft, true);
    }
}

void XTitleBar::resized()
{
    int x = getWidth();
    for (int kind = 0; kind < KorvelTitleBarButtonCount; ++kind)
    {
        if (buttons[kind] != nullptr && buttonShown[kind])
        {
            x -= C_buttonSize + 1;
            buttons[kind]->setTopLeftPosition (x, 1);
        }
    }

    if (zoomSlider != nullptr && sliderShown)
    {
        x -= 71;
        int width = 70;
        if (x < 40)
        {
            width -= 40 - x;
            x = 40;
        }
        zoomSlider->setBounds (x, 1, width, 10);
    }
}

void XTitleBar::xsetOnlineLook (TextButton& button, Label& stateLabel, bool online, const XOnlineTexts& texts)
{
    button.setColour (TextButton::buttonColourId, online ? Colours::lightblue : Colours::red);
    button.setButtonText (XLabelText::XgetLabel (online ? texts.onlineButtonLabel : texts.offlineButtonLabel));
    button.setTooltip (XTooltips::XgetString (online ? texts.onlineTooltip : texts.offlineTooltip));
    stateLabel.setText (XLabelText::XgetLabel (online ? texts.onlineStateLabel : texts.offlineStateLabel), dontSendNotification);
    stateLabel.setColour (Label::backgroundColourId, online ? Colours::red : Colours::darkgrey);
    stateLabel.setColour (Label::textColourId, Colours::white);
}

void XTitleBar::xsetUpStateLabel (Label& stateLabel, int textRow)
{
    stateLabel.setFont (Font (XLookAndFeel::C_fontSizeTitle));
    stateLabel.setJustificationType (Justification::centred);
    stateLabel.setText (XLabelText::XgetLabel (textRow), dontSendNotification);
    stateLabel.setColour (Label::backgroundColourId, Colours::darkgrey);
    stateLabel.setColour (Label::textColourId, Colours::darkgrey);
}

void XTitleBar::xpaintOnlineField (Graphics& g, bool online) const
{
    const int w = getWidth(), h = getHeight(), m = xgetFieldMargin();
    g.fillAll (barColour);
    g.setColour (online ? Colours::pink : Colours::white);
    g.fillRoundedRectangle (Rectangle<int> (m, 3, w - 2 * m, h - 7).toFloat(), 10.0f);
}

void XTitleBar::xpaintZoomCaption (Graphics& g) const
{
    if (zoomSlider == nullptr || ! sliderShown)
        return;

    const int w = getWidth(), m = xgetFieldMargin();
    g.setColour (Colours::darkgrey);
    g.setFont (XLookAndFeel::C_fontSizeLarge);
    const auto area = m > 175 ? Rectangle<int> (w - 175, 13, 100, 15) : Rectangle<int> (w - m, 13, jmax (0, m - 75), 15);
    g.drawText (XLabelText::XgetLabel (346), area, Justification::centred, true);
}

void XTitleBar::xlayoutPanelSlider()
{
    if (zoomSlider == nullptr || ! sliderShown)
        return;

    const int w = getWidth(), m = xgetFieldMargin();
    zoomSlider->setBounds (m > 175 ? Rectangle<int> (w - 175, 5, 100, 10) : Rectangle<int> (w - m, 5, m - 75, 10));
}
