/*
 * Turns mouse input on a knob, button or dial thumb into actions on the parent view, and paints
 * the thumb by its type. mouseDown sets the drag divisor, starts the filter and reports the press;
 * mouseDrag only feeds the filter, whose callback scales the distance and reports it; mouseUp
 * empties the filter and then reports the release. Events with Ctrl or Command held leave this
 * path and go to a sizable parent as cover actions. XsetSize must come before XsetPosition, which
 * builds the rectangle from the stored size.
 */
#include "KorvelGUIComponent/KorvelControlGUIComponent/XControlSliderThumb.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUISizableComponent.h"
#include "KorvelUtility/XLogger.h"

#include <cmath>

namespace
{
    // The indicator sweep of the round knobs, with the single-precision constants of its angle.
    constexpr double C_sweepPi = 3.1415927410125732;
    constexpr double C_sweepQuarterPi = 0.78539818525314331;

    // JUCE treats Command as Ctrl outside macOS; testing both lets either key work on a Mac.
    bool xisCommandHeld (const MouseEvent& event)
    {
        return event.mods.isCtrlDown() || event.mods.isCommandDown();
    }

    // The stop cursor pointer can be null; the normal cursor then stands in, so a thumb that
    // cannot be operated does not keep the resize or hand cursor of its type.
    MouseCursor xstopCursor()
    {
        return XGUIConstant::C_customStopCursorPtr != nullptr ? *XGUIConstant::C_customStopCursorPtr
                                                              : MouseCursor (MouseCursor::NormalCursor);
    }
}

XControlSliderThumb::XControlSliderThumb (KorvelThumbType type, XGUIComponent* parent, bool notControllable)
    : thumbType (type), parentView (parent), nonControllable (notControllable)
{
    setInterceptsMouseClicks (true, true);

    if (! xapplyTypeLook())
        XLogger::Xlog (XLogLevelError, "XControlSliderThumb->XControlSliderThumb: Invalid thumb type!");

    // Only the arrow the type needs is created; XsetSize and XgetArrowPath tell the two buttons
    // apart by which pointer is set. The path stays empty until XsetSize fills it.
    if (thumbType == C_upButton)
        upArrow = std::make_unique<Path>();
    else if (thumbType == C_downButton)
        downArrow = std::make_unique<Path>();

    // Must follow xapplyTypeLook, which sets the type's own cursor and would overwrite this one.
    if (nonControllable)
        setMouseCursor (xstopCursor());
}

XControlSliderThumb::~XControlSliderThumb() = default;

bool XControlSliderThumb::XisSliderThumbType (int type) noexcept
{
    // The accepted values form two separate ranges; a new type outside both is refused here even
    // if the switches below handle it.
    return (type >= C_verticalKnob && type <= C_scale10Button) || (type >= C_verticalCustomKnob && type <= C_customRoundKnob);
}

bool XControlSliderThumb::xapplyTypeLook()
{
    // The types buffered to an image are those whose drawing does not use percentageValue; the
    // round knobs, the text bar and the compact area draw from it and are not buffered. An unknown
    // type changes nothing and returns false, which the callers log.
    switch ((int) thumbType)
    {
        case C_verticalKnob: case C_verticalCustomKnob:
            setBufferedToImage (true);
            setMouseCursor (MouseCursor::UpDownResizeCursor);
            return true;
        case C_horizontalKnob: case C_horizontalCustomKnob:
            setBufferedToImage (true);
            setMouseCursor (MouseCursor::LeftRightResizeCursor);
            return true;
        case C_roundKnob: case C_textDialBar: case C_customRoundKnob:
            setMouseCursor (MouseCursor::UpDownResizeCursor);
            return true;
        case C_compactDialArea:
            setMouseCursor (MouseCursor::LeftRightResizeCursor);
            return true;
        case C_upButton: case C_downButton: case C_scale1Button: case C_scale5Button: case C_scale10Button:
            setBufferedToImage (true);
            setMouseCursor (MouseCursor::PointingHandCursor);
            return true;
        default:
            return false;
    }
}

const Path* XControlSliderThumb::XgetArrowPath() const noexcept
{
    return upArrow != nullptr ? upArrow.get() : downArrow.get();
}

//==============================================================================
void XControlSliderThumb::XsetSize (int w, int h)
{
    width = w;
    height = h;

    if (upArrow != nullptr)
    {
        // Without the clear, each resize would add another triangle to the path. At 30 by 20 the
        // up arrow has its corners at (5, 15), (15, 5) and (25, 15).
        upArrow->clear();
        upArrow->addTriangle (5.0f, (float) (h - 5), (float) (w / 2), 5.0f, (float) (w - 5), (float) (h - 5));
    }
    if (downArrow != nullptr)
    {
        downArrow->clear();
        downArrow->addTriangle (5.0f, 5.0f, (float) (w - 5), 5.0f, (float) (w / 2), (float) (h - 5));
    }
}

void XControlSliderThumb::XsetPosition (int x, int y)
{
    setRectangle (Parallelogram<float> (Rectangle<int> (x, y, width, height).toFloat()));
}

void XControlSliderThumb::XsetHighlight (bool state)
{
    highlighted = state;
    repaint();
}

void XControlSliderThumb::XsetNonControllable (bool state)
{
    nonControllable = state;

    if (nonControllable)
    {
        // A drag under way stops here: its release would be ignored and leave the filter waiting.
        XcancelDrag();
        setMouseCursor (xstopCursor());
        return;
    }

    // Back to controllable: the type's own cursor replaces the stop cursor.
    if (! xapplyTypeLook())
        XLogger::Xlog (XLogLevelError, "XControlSliderThumb->XsetNonControllable: Invalid thumb type!");
}

void XControlSliderThumb::XcancelDrag()
{
    drag.XcancelDrag();

    // mouseDrag tests pressed, so later movements of the same press no longer reach the filter.
    if (pressed)
    {
        pressed = false;
        repaint();
    }
}

void XControlSliderThumb::XsetColor (Colour& knob, Colour& rail)
{
    knobColour = knob;
    railColour = rail;
    repaint();
}

//==============================================================================
void XControlSliderThumb::mouseDown (const MouseEvent& event)
{
    if (! nonControllable)
    {
        const int clicks = event.getNumberOfClicks();
        // One, two and three clicks give 1, 8 and 16. The text bar multiplies that by 8 again, to
        // 8, 64 and 128, so a plain drag of 16 pixels on it is reported as 2.
        dragDivisor = clicks > 1 ? (clicks - 1) * 8 : 1;
        if (thumbType == C_textDialBar)
            dragDivisor *= 8;
    }

    if (parentView == nullptr)
        return;

    // Tested before nonControllable, so a thumb that cannot be operated still hands such a press
    // to its view. With a parent that is not sizable the press ends here.
    if (xisCommandHeld (event))
    {
        if (auto* sizable = dynamic_cast<XGUISizableComponent*> (parentView))
            sizable->XperformControlThumbAction (KorvelControlThumbActionPress, event);
        return;
    }

    if (! nonControllable && event.mods.isLeftButtonDown())
    {
        drag.XbeginDrag();
        pressed = true;
        repaint();
        // The last argument is 100 with Shift held and 1 without; drag and release pass 0, so only
        // the press carries this choice.
        parentView->XperformThumbAction (thumbType, KorvelThumbActionPress, 0.0, 0.0, event.mods.isShiftDown() ? 100 : 1);
    }
}

void XControlSliderThumb::mouseDrag (const MouseEvent& event)
{
    if (parentView == nullptr)
        return;

    if (xisCommandHeld (event))
    {
        if (auto* sizable = dynamic_cast<XGUISizableComponent*> (parentView))
            sizable->XperformControlThumbAction (KorvelControlThumbActionDrag, event);
        return;
    }

    // Distances count from the press, not from the previous event, so each movement stands on its
    // own and a skipped one loses nothing.
    if (! nonControllable && event.mods.isLeftButtonDown() && pressed)
        drag.XmoveDrag (event.getDistanceFromDragStartX(), event.getDistanceFromDragStartY());
}

void XControlSliderThumb::mouseUp (const MouseEvent& event)
{
    if (parentView == nullptr)
    {
        // mouseDown sets the divisor before it looks at the parent, so it is put back here even
        // when there is none.
        dragDivisor = 1;
        return;
    }

    if (xisCommandHeld (event))
    {
        if (auto* sizable = dynamic_cast<XGUISizableComponent*> (parentView))
            sizable->XperformControlThumbAction (KorvelControlThumbActionRelease, event);
        dragDivisor = 1;
        return;
    }

    if (! nonControllable && event.mods.isLeftButtonDown())
    {
        // The movement still waiting in the filter is where the finger ended: it goes first.
        drag.XendDrag();
        pressed = false;
        parentView->XperformThumbAction (thumbType, KorvelThumbActionRelease, 0.0, 0.0, 0);
        // Reset only after XendDrag, because the movement delivered there is still divided by it.
        dragDivisor = 1;
        repaint();
    }
}

void XControlSliderThumb::XmouseFilterEventHandler (KorvelMouseEventType type, int a, int b, int, int)
{
    if (nonControllable || type != XFilteredThumbDrag::C_thumbDragEvent || parentView == nullptr)
        return;

    // The division is done in double so that small fine movements survive: 5 pixels at a divisor
    // of 8 are reported as 0.625, where whole numbers would give 0.
    const double divisor = (double) jmax (1, dragDivisor);
    parentView->XperformThumbAction (thumbType, KorvelThumbActionDrag, (double) a / divisor, (double) b / divisor, 0);
}

bool XControlSliderThumb::hitTest (int x, int y)
{
    // A round knob is hit only inside its circle, so the corners of its bounds do not respond. The
    // radius comes from the width alone, which suits a square component.
    if (thumbType == C_roundKnob || thumbType == C_customRoundKnob)
    {
        const int w = getWidth();
        const int h = getHeight();
        const double dx = (double) (x - w / 2);
        const double dy = (double) (y - h / 2);
        return std::sqrt (dx * dx + dy * dy) < (double) (w / 2);
    }
    return true;
}

//==============================================================================
void XControlSliderThumb::xpaintKnobFrame (Graphics& g, int s, int t)
{
    // s and t are the real width and height raised by paint to a minimum, which keeps the fills
    // below from shrinking to nothing: with t = 4 the inner one is still 1 pixel high. The right
    // and bottom edges are placed by the real size.
    const int w = getWidth();
    const int h = getHeight();

    g.setColour (Colours::darkgrey);
    g.fillRoundedRectangle (0.0f, 0.0f, 4.0f, (float) t, 5.0f);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) s, 4.0f, 5.0f);
    g.fillRoundedRectangle ((float) (w - 1), 0.0f, 1.0f, (float) t, 5.0f);
    g.fillRoundedRectangle (0.0f, (float) (h - 1), (float) s, 1.0f, 5.0f);

    g.setGradientFill (ColourGradient (Colours::darkslategrey, 0.0f, 0.0f, Colours::black, (float) s, (float) t, true));
    g.fillRoundedRectangle (2.0f, 2.0f, (float) (s - 3), (float) (t - 3), 2.0f);
}

void XControlSliderThumb::paint (Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const float p = percentageValue;

    switch ((int) thumbType)
    {
        case C_verticalKnob:
        {
            const int s = jmax (w, 14), t = jmax (h, 4);
            xpaintKnobFrame (g, s, t);
            g.setColour (Colours::white);
            g.fillRoundedRectangle (7.0f, (float) ((h - 3) / 2), (float) (s - 13), 4.0f, 2.0f);
            break;
        }
        case C_horizontalKnob:
        {
            if (h <= 0)
                break;
            const int s = jmax (w, 4), t = jmax (h, 14);
            xpaintKnobFrame (g, s, t);
            if (h > 13)
            {
                g.setColour (Colours::white);
                g.fillRoundedRectangle ((float) ((w - 3) / 2), 7.0f, 4.0f, (float) (t - 13), 2.0f);
            }
            break;
        }
        case C_roundKnob:
        case C_customRoundKnob:
        {
            // The minimum of 17 leaves the inner ellipse, 16 smaller, at least 1 pixel across.
            const int s = jmax (w, 17), t = jmax (h, 17);
            const bool custom = thumbType == C_customRoundKnob;
            g.setColour (custom ? railColour : Colours::darkgrey);
            g.fillEllipse (2.0f, 2.0f, (float) (s - 4), (float) (t - 4));
            if (custom)
                g.setColour (knobColour);
            else
                g.setGradientFill (ColourGradient (Colours::darkslategrey, 0.0f, 0.0f, Colours::black, (float) s, (float) t, true));
            g.fillEllipse (8.0f, 8.0f, (float) (s - 16), (float) (t - 16));

            // p = 1 at the minimum (lower left), 0 at the maximum (lower right), sweeping 270 degrees.
            const double angle = (double) p * 1.5 * C_sweepPi - C_sweepQuarterPi;
            // r is half the travel left for a dot 8 wide: at w = 48 it is 20, so the dot's corner
            // stays within 0 to 40. With p = 0 the angle is -45 degrees and the corner lands at
            // (34, 34), lower right; p = 0.5 gives 90 degrees, top centre.
            const int r = (w - 8) / 2;
            const int dotX = (int) ((double) r * (std::cos (angle) + 1.0));
            const int dotY = (int) ((double) r * (1.0 - std::sin (angle)));
            g.setColour (Colours::green);
            g.fillEllipse ((float) dotX, (float) dotY, 8.0f, 8.0f);
            break;
        }
        case C_textDialBar:
        {
            // The bar rises with p and stays inside by its own 2 pixels: at h = 102, p = 0 puts it
            // at y = 100, p = 0.25 at 75 and p = 1 at 0.
            const int y = (int) ((float) (h - 2) * (1.0f - p));
            g.setColour (Colours::green);
            g.fillRect (0, y, jmax (w, 1), 2);
            break;
        }
        // Nothing is drawn until a press; xpaintPressedCover then fills a share of the width, 25
        // of 100 pixels at 0.25.
        case C_compactDialArea:
            break;
        case C_upButton:
        case C_downButton:
            if (auto* arrow = XgetArrowPath())
            {
                g.setColour (Colours::darkslategrey);
                g.fillPath (*arrow);
            }
            break;
        case C_scale1Button:
        case C_scale5Button:
        case C_scale10Button:
        {
            const Rectangle<float> area (0.0f, 0.0f, (float) jmax (w, 1), (float) jmax (h, 1));
            g.setColour (highlighted ? Colours::darkslategrey : Colours::black);
            g.fillRoundedRectangle (area, 2.0f);
            g.setColour (Colours::white);
            g.setFont (Font ((float) (h - 3)));
            const char* text = thumbType == C_scale1Button ? "1x" : thumbType == C_scale5Button ? "5x" : "10x";
            g.drawText (text, area, Justification::centred, true);
            break;
        }
        case C_verticalCustomKnob:
        case C_horizontalCustomKnob:
        {
            const int s = jmax (w, 3), t = jmax (h, 3);
            g.setColour (knobColour);
            g.fillRoundedRectangle (0.0f, 0.0f, (float) s, (float) t, 6.0f);
            g.setColour (railColour);
            g.drawRoundedRectangle (1.0f, 1.0f, (float) (s - 2), (float) (t - 2), 6.0f, 1.0f);
            break;
        }
        default:
            XLogger::Xlog (XLogLevelError, "XControlSliderThumb->paint: Invalid thumb type!");
            return;
    }

    if (pressed)
        xpaintPressedCover (g);
}

void XControlSliderThumb::xpaintPressedCover (Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    // The cover shows how fine the drag is. A text bar starts at a divisor of 8, so a single click
    // already gets the 2x colour and a double click, at 64, the 4x one.
    if (dragDivisor <= 1)
        g.setColour (XGUIConstant::C_controlButtonPressedCoverColour);
    else if (dragDivisor <= 8)
        g.setColour (XGUIConstant::C_controlButtonPressedCoverColour2x);
    else
        g.setColour (XGUIConstant::C_controlButtonPressedCoverColour4x);

    if (thumbType == C_roundKnob || thumbType == C_customRoundKnob)
        g.fillEllipse (0.0f, 0.0f, (float) w, (float) h);
    else if (thumbType == C_compactDialArea)
        g.fillRect (0, 0, (int) ((float) w * percentageValue), h);
    else
        g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, 2.0f);
}
