/*
 * Draws a button and turns touches into values for its model, branching on a numeric type. Action
 * types send a target value at release, toggle types switch between the ends of the range at
 * release, and momentary types send on at press and off later. XobjectInitialize and
 * XobtainDataFromModel copy the type and looks from the model for the touch, timer and paint code.
 * A momentary hold lives in three deadlines, releaseTime, nextOnTime and nextOffTime, where 0
 * means none, served by one timer that is re-armed for each wait. Hiding or deleting the view ends
 * the hold.
 */
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlButtonComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIViewImage.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIClock.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelDataModel/KorvelControl/XControlButtonComponent.h"
#include "KorvelUtility/XLogger.h"

/*  Tells the view when it or any of its parents is hidden or taken off the screen, which the view
    itself only hears of for its own visibility. */
class XGUIControlButtonComponent::XShowingWatcher : public ComponentMovementWatcher
{
public:
    explicit XShowingWatcher (XGUIControlButtonComponent& view) : ComponentMovementWatcher (&view), owner (view) {}

    // Movement and size have no bearing on a hold, so only peer and visibility changes are passed
    // on.
    void componentMovedOrResized (bool, bool) override    {}
    void componentPeerChanged() override                  { owner.xendMomentaryHoldIfHidden(); }
    void componentVisibilityChanged() override            { owner.xendMomentaryHoldIfHidden(); }
    using ComponentMovementWatcher::componentVisibilityChanged;

private:
    XGUIControlButtonComponent& owner;
};

XGUIControlButtonComponent::XGUIControlButtonComponent (XComponent* model)
    : XGUIControlComponent (model)
{
    showingWatcher = std::make_unique<XShowingWatcher> (*this);
}

XGUIControlButtonComponent::~XGUIControlButtonComponent()
{
    // The watcher goes first so that it cannot call back into a view being torn down. A hold still
    // under way then sends its off value while the view's members are intact.
    showingWatcher.reset();
    xendMomentaryHold();
    stopTimer();
}

//==============================================================================
bool XGUIControlButtonComponent::XisActionType (int type) noexcept
{
    // The three type tests do not overlap and together cover 1 … 13. Type 0, set when there is no
    // button model, belongs to none of them.
    return type == 1 || type == 2 || type == 3 || type == 7 || type == 9;
}

bool XGUIControlButtonComponent::XisToggleType (int type) noexcept
{
    return type == 4 || type == 5 || type == 6 || type == 8 || type == 10;
}

bool XGUIControlButtonComponent::XisMomentaryType (int type) noexcept
{
    return type >= 11 && type <= 13;
}

XControlButtonComponent* XGUIControlButtonComponent::xgetButtonModel() const noexcept
{
    // Null when the view has no model or one of another class; callers check for it before use.
    return dynamic_cast<XControlButtonComponent*> (XgetDataModel());
}

// Only the minimum is tested, so a value between the ends counts as on, or as off when reversed:
// in 0 … 100, the value 40 draws as on normally and as off with the reverse state.
bool XGUIControlButtonComponent::xisOffState (XControlButtonComponent& button) const
{
    const bool atMinimum = button.XgetUIRawValue() == button.XgetUIRawMinValue();
    return button.XgetButtonReverseState() ? ! atMinimum : atMinimum;
}

// The reverse state swaps the ends: over 0 … 100, on is 100 and off is 0 normally, while a
// reversed button sends 0 for on and 100 for off. xoffValue must stay the mirror of this, since
// the timer tells the phases of a repeat apart by comparing the model's value with both.
int XGUIControlButtonComponent::xonValue (XControlButtonComponent& button)
{
    return button.XgetButtonReverseState() ? button.XgetUIRawMinValue() : button.XgetUIRawMaxValue();
}

int XGUIControlButtonComponent::xoffValue (XControlButtonComponent& button)
{
    return button.XgetButtonReverseState() ? button.XgetUIRawMaxValue() : button.XgetUIRawMinValue();
}

// Widened to 64 bits so that adding hold and repeat times to it does not overflow an int.
int64 XGUIControlButtonComponent::xnow()
{
    return (int64) XGUIClock::XgetMillisecondCounter();
}

void XGUIControlButtonComponent::xstartTimerFor (int64 milliseconds)
{
    // A deadline already passed gives a zero or negative wait, which becomes 1 ms, so a late
    // callback still leads to the next one.
    startTimer ((int) jlimit ((int64) 1, (int64) std::numeric_limits<int>::max(), milliseconds));
}

// Plans the next off and on of an auto-repeat, counted from an on value just sent. Without a
// repeat time no deadline is set and the value stays on until release.
void XGUIControlButtonComponent::xscheduleRepeat (int64 now)
{
    if (repeatTime <= 0)
        return;
    // The period is kept if it has room for a minimum hold both on and off. With a hold of 50 and
    // a repeat of 200, off comes at +150 and on at +200. With a repeat of 60 there is no room, so
    // off comes at +50 and on at +100, stretching the period to twice the hold.
    if ((int64) repeatTime >= 2 * (int64) minimumHoldTime)
    {
        nextOffTime = now + repeatTime - minimumHoldTime;
        nextOnTime = now + repeatTime;
    }
    else
    {
        nextOffTime = now + minimumHoldTime;
        nextOnTime = now + 2 * (int64) minimumHoldTime;
    }
    xstartTimerFor (nextOffTime - now);
}

void XGUIControlButtonComponent::xlogUnknownType (const char* operation) const
{
    XLogger::Xlog (XLogLevelError, String ("XGUIControlButtonComponent->") + operation + ": Unknown button type :"
                                       + String (buttonType));
}

//==============================================================================
void XGUIControlButtonComponent::xprepareImages (XControlButtonComponent& button)
{
    // Types 7, 8 and 12 are the ones paint draws from images. Type 7 shows a single image in both
    // states, so its on image is not loaded.
    if (buttonType != 7 && buttonType != 8 && buttonType != 12)
        return;

    String message;
    auto* off = XGUIViewImage::XchooseImageData (button.XhasButtonImageData(), button.XgetButtonImageDataPtr(),
                                                 [&] { return button.XloadButtonImageDataFromImageName (message); });
    XGUIViewImage::XloadImage (off, image, imageWidth, imageHeight);
    if (buttonType == 7)
        return;
    auto* on = XGUIViewImage::XchooseImageData (button.XhasButtonOnImageData(), button.XgetButtonOnImageDataPtr(),
                                                [&] { return button.XloadButtonOnImageDataFromImageName (message); });
    XGUIViewImage::XloadImage (on, onImage, onImageWidth, onImageHeight);
}

void XGUIControlButtonComponent::xupdateCursor()
{
    // The stop cursor is a shared pointer that can be null; the pointing hand then serves for a
    // locked button too.
    if (notControllable && XGUIConstant::C_customStopCursorPtr != nullptr)
        setMouseCursor (*XGUIConstant::C_customStopCursorPtr);
    else
        setMouseCursor (MouseCursor::PointingHandCursor);
}

// Puts the view in its starting state, with no press and no deadlines. The hold and repeat times
// get defaults here; a momentary button's own times are read in XobtainDataFromModel.
void XGUIControlButtonComponent::XobjectInitialize()
{
    XGUIControlComponent::XobjectInitialize();
    pressed = false;
    gradient = true;
    gradientSideColour = Colours::black;
    baseColour = Colours::red;
    offColour = bodyColour;
    minimumHoldTime = 50;
    repeatTime = 0;
    releaseTime = nextOnTime = nextOffTime = 0;

    if (auto* button = xgetButtonModel())
    {
        buttonType = (int) button->XgetButtonType();
        offColour = Colours::findColourForName (button->XgetButtonOffColorName(), bodyColour);
        xprepareImages (*button);
    }
    else
    {
        buttonType = 0;
    }
    // Types 9, 10 and 13 are the flat ones. XobtainDataFromModel repeats this test, so a change to
    // the list belongs in both places.
    gradient = buttonType != 9 && buttonType != 10 && buttonType != 13;
    xupdateCursor();
}

void XGUIControlButtonComponent::XobtainDataFromModel()
{
    // The control view first, so that the off colour falls back to the body colour just read.
    XGUIControlComponent::XobtainDataFromModel();
    offColour = bodyColour;
    bool typeChanged = false;
    if (auto* button = xgetButtonModel())
    {
        // Compared before buttonType is overwritten, otherwise a type change would go unnoticed
        // and the layout and repaint below would be skipped.
        typeChanged = (int) button->XgetButtonType() != buttonType;
        buttonType = (int) button->XgetButtonType();
        offColour = Colours::findColourForName (button->XgetButtonOffColorName(), bodyColour);
        // The times are reset for other types so that a button that was momentary does not keep
        // its old repeat.
        if (XisMomentaryType (buttonType))
        {
            minimumHoldTime = button->XgetButtonMomentaryMinHoldTime();
            repeatTime = button->XgetButtonMomentaryRepeatTime();
        }
        else
        {
            minimumHoldTime = 50;
            repeatTime = 0;
        }
        xprepareImages (*button);
    }
    xupdateCursor();
    if (typeChanged)
    {
        resized();
        repaint();
    }
    gradient = buttonType != 9 && buttonType != 10 && buttonType != 13;
}

bool XGUIControlButtonComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool arranging)
{
    return xloadPropertiesWithDetailConfig (list, editing, arranging, xgetButtonModel() != nullptr);
}

bool XGUIControlButtonComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    return xupdatePropertyOrOpenDetailConfig (id, value, xgetButtonModel() != nullptr,
                                              XisToggleType (buttonType) || XisMomentaryType (buttonType), true);
}

//==============================================================================
// Touches and the momentary timer.

void XGUIControlButtonComponent::xcontrolMouseDown (const MouseEvent&)
{
    // A locked button ignores the touch entirely: nothing is sent and no pressed cover is drawn.
    if (notControllable)
        return;
    pressed = true;
    if (auto* button = xgetButtonModel())
    {
        if (XisMomentaryType (buttonType))
        {
            // On is sent at once and the times are counted from here. releaseTime is the earliest
            // moment off may follow, however short the touch is.
            button->XupdateNetworkDSPValue (xonValue (*button));
            const auto now = xnow();
            stopTimer();
            releaseTime = now + minimumHoldTime;
            xscheduleRepeat (now);
        }
        else if (! XisActionType (buttonType) && ! XisToggleType (buttonType))
        {
            xlogUnknownType ("xcontrolMouseDown");
        }
    }
    repaint();
}

void XGUIControlButtonComponent::xcontrolMouseUp (const MouseEvent&)
{
    if (notControllable)
        return;
    pressed = false;
    if (auto* button = xgetButtonModel())
    {
        if (XisActionType (buttonType))
        {
            button->XupdateNetworkDSPValue (button->XgetUIRawTargetValue());
        }
        else if (XisToggleType (buttonType))
        {
            const int minimum = button->XgetUIRawMinValue();
            // The switch looks at the raw value and not at the reverse state: in 0 … 100, 0
            // becomes 100, while 40 or 100 becomes 0.
            button->XupdateNetworkDSPValue (button->XgetUIRawValue() == minimum ? button->XgetUIRawMaxValue() : minimum);
        }
        else if (XisMomentaryType (buttonType))
        {
            stopTimer();
            // Ends the repeat. With both deadlines at 0 the timer can only finish the minimum hold
            // through its releaseTime branch.
            nextOnTime = nextOffTime = 0;
            // A release during the off phase of a repeat has nothing left to send.
            if (button->XgetUIRawValue() != xoffValue (*button))
            {
                const auto now = xnow();
                // A short tap is stretched to the minimum hold: pressed at 1000 with a hold of 50
                // and released at 1020, off is left to the timer, 30 ms later. A release at 1050
                // or after sends off directly.
                if (now < releaseTime)
                {
                    xstartTimerFor (releaseTime - now);
                }
                else
                {
                    button->XupdateNetworkDSPValue (xoffValue (*button));
                    releaseTime = 0;
                }
            }
        }
        else
        {
            xlogUnknownType ("xcontrolMouseUp");
        }
    }
    repaint();
}

// Advances a momentary hold by one step. Each call stops the timer and starts it again only if a
// deadline is left, so it works as a one-shot. The branch is chosen by the model's current value
// and the deadlines still set: off waiting for the next on, on waiting for the next off, or a
// released button waiting out its minimum hold.
void XGUIControlButtonComponent::timerCallback()
{
    const auto now = xnow();
    stopTimer();
    auto* button = xgetButtonModel();
    if (button == nullptr)
        return;

    // Read once for all branches, so that with different on and off values an on sent in the first
    // branch is not answered by the second in the same call.
    const int value = button->XgetUIRawValue();
    const int onValue = xonValue (*button);
    const int offValue = xoffValue (*button);

    if (value == offValue && nextOnTime > 0)
    {
        // A callback ahead of its deadline sends nothing and waits for the remainder.
        if (now >= nextOnTime)
        {
            button->XupdateNetworkDSPValue (onValue);
            // A repeated on gets a full minimum hold of its own, so a release just after it does
            // not cut it short.
            releaseTime = now + minimumHoldTime;
            xscheduleRepeat (now);
            repaint();
        }
        else
        {
            xstartTimerFor (nextOnTime - now);
        }
    }

    if (value == onValue && nextOffTime > 0)
    {
        if (now >= nextOffTime)
        {
            button->XupdateNetworkDSPValue (offValue);
            // Off is already sent, so no release is owed. nextOnTime is kept, as it brings the
            // timer back for the next on.
            releaseTime = 0;
            nextOffTime = 0;
            xstartTimerFor (nextOnTime - now);
            repaint();
        }
        else
        {
            xstartTimerFor (nextOffTime - now);
        }
    }
    else if (value != offValue && releaseTime > 0)
    {
        if (now >= releaseTime)
        {
            button->XupdateNetworkDSPValue (offValue);
            releaseTime = nextOnTime = nextOffTime = 0;
            repaint();
        }
        else
        {
            xstartTimerFor (releaseTime - now);
        }
    }
}

// Ends a hold at once, without waiting for the minimum hold time. The destructor and the hiding
// callbacks use it, because the release or the timer that would send off may not come any more.
void XGUIControlButtonComponent::xendMomentaryHold()
{
    if (! XisMomentaryType (buttonType))
        return;
    // Taken before the fields are cleared. A finger down or a deadline pending counts as a hold;
    // without either, a value that is on was not put there by a running hold and is left alone.
    const bool holding = pressed || releaseTime > 0 || nextOnTime > 0 || nextOffTime > 0;
    stopTimer();
    // Cleared before off is sent, so that a further call finds no hold. Hiding can arrive through
    // both visibilityChanged and the watcher, and only the first call sends.
    releaseTime = nextOnTime = nextOffTime = 0;
    pressed = false;
    if (! holding)
        return;
    if (auto* button = xgetButtonModel())
        if (button->XgetUIRawValue() != xoffValue (*button))
            button->XupdateNetworkDSPValue (xoffValue (*button));
}

void XGUIControlButtonComponent::xendMomentaryHoldIfHidden()
{
    // The callbacks also come when the view appears; isShowing is false as soon as the view or one
    // of its parents is hidden or off the screen.
    if (! isShowing())
        xendMomentaryHold();
}

void XGUIControlButtonComponent::visibilityChanged()
{
    XGUIControlComponent::visibilityChanged();
    xendMomentaryHoldIfHidden();
}

void XGUIControlButtonComponent::parentHierarchyChanged()
{
    XGUIControlComponent::parentHierarchyChanged();
    // Covers a view removed from its parent or moved into a hidden one while it is held.
    xendMomentaryHoldIfHidden();
}

//==============================================================================
// Paint.

void XGUIControlButtonComponent::paint (Graphics& g)
{
    auto* button = xgetButtonModel();
    if (button == nullptr)
        return;

    const bool off = xisOffState (*button);
    const bool borderless = borderColour == Colours::transparentBlack || borderColour == Colours::transparentWhite;
    // A visible border keeps one pixel free on each side: a 100 × 40 button is filled from 1, 1
    // with 98 × 38. Without a border the fill takes the whole area.
    const auto inner = borderless ? Rectangle<float> (0.0f, 0.0f, (float) width, (float) height)
                                  : Rectangle<float> (1.0f, 1.0f, (float) width - 2.0f, (float) height - 2.0f);
    constexpr float corner = 5.0f;
    const bool round = buttonType == 3 || buttonType == 6 || buttonType == 11;

    // The base colours are set before the base class paints. Round and image types make them
    // transparent, since their face is drawn further down; types 5, 10 and 13 pick the off or body
    // colour by state.
    switch (buttonType)
    {
        case 1:  baseColour = Colours::green; gradientSideColour = Colours::white; break;
        case 2:  baseColour = bodyColour; gradientSideColour = Colours::white; break;
        case 3: case 6: case 11: case 7: case 8: case 12:
            baseColour = Colours::transparentBlack; gradientSideColour = Colours::transparentBlack; break;
        case 4:
            baseColour = XGUIConstant::C_controlToggleButtonCenterColour;
            gradientSideColour = XGUIConstant::C_controlToggleButtonEdgeColour;
            break;
        case 5:  baseColour = off ? offColour : bodyColour; gradientSideColour = Colours::white; break;
        case 9:  baseColour = bodyColour; break;
        case 10: case 13: baseColour = off ? offColour : bodyColour; break;
        default: xlogUnknownType ("paint"); break;
    }
    XGUIControlComponent::paint (g);

    if (round)
    {
        g.setGradientFill (ColourGradient (off ? offColour : bodyColour, (float) (width / 2), (float) (height / 2),
                                           Colours::white, 0.0f, (float) height, true));
        g.fillEllipse (inner);
    }

    if ((XisToggleType (buttonType) || XisMomentaryType (buttonType)) && off)
    {
        // Only type 4 is dimmed when off. The other toggle and momentary types show the state by
        // their off colour or their image.
        if (buttonType == 4)
        {
            g.setColour (XGUIConstant::C_controlButtonOffCoverColour);
            g.fillRoundedRectangle (inner, corner);
        }
    }
    else if (XisActionType (buttonType) && uiRawTargetValue != -1 && button->XgetUIRawValue() != uiRawTargetValue)
    {
        g.setColour (XGUIConstant::C_controlButtonOffCoverColour);
        if (buttonType == 3)
            g.fillEllipse (inner);
        else if (buttonType != 7)
            g.fillRoundedRectangle (inner, corner);
    }

    if (buttonType == 7 || buttonType == 8 || buttonType == 12)
    {
        const bool showOn = buttonType != 7 && ! off;
        const Image& shown = showOn ? onImage : image;
        // An image that did not load leaves the face without one. A valid one is stretched to the
        // button's size, whatever its proportions.
        if (shown.isValid())
            g.drawImage (shown, 0, 0, width, height, 0, 0, shown.getWidth(), shown.getHeight());
    }
    else
    {
        // Action types have one caption, the off text, in both states; the other types change
        // theirs with the state.
        const bool offTextOnly = buttonType == 1 || buttonType == 2 || buttonType == 3 || buttonType == 9;
        g.setColour (textColour);
        g.setFont ((float) button->XgetComponentFontSize());
        g.drawFittedText (offTextOnly || off ? button->XgetButtonOffText() : button->XgetButtonOnText(),
                          inner.toNearestInt(), Justification::centred, 10);
    }

    // Drawn last so that it lies over the face, the image and the caption.
    if (pressed)
    {
        g.setColour (XGUIConstant::C_controlButtonPressedCoverColour);
        if (round)
            g.fillEllipse (inner);
        else if (buttonType >= 1 && buttonType <= 13)
            g.fillRoundedRectangle (inner, corner);
        else
            xlogUnknownType ("paint");
    }
}
