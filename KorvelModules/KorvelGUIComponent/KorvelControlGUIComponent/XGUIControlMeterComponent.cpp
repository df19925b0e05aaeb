/*
 * Turns the bound meter's raw value into a number of lit segments and keeps the screen in step
 * with few repaints. Model data sets count and type, resized derives the segment geometry from
 * them, and both paint and the value handler read that geometry, so a new count or type has to go
 * through resized before the next paint. The handler only marks areas as dirty; paint records in
 * drawnLevel and lastValue what it drew, and the handler compares the next value with those. The
 * timer serves only to release a held peak.
 */
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlMeterComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIClock.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XControlValueMapping.h"
#include "KorvelDataModel/KorvelControl/XControlMeterComponent.h"

XGUIControlMeterComponent::XGUIControlMeterComponent (XComponent* model)
    : XGUIControlComponent (model)
{
    baseMinimumWidth = minimumWidth = 20;
    baseMinimumHeight = minimumHeight = 40;
}

XGUIControlMeterComponent::~XGUIControlMeterComponent()
{
    // Stopped while the object is still whole, so that no callback reaches a view that is being
    // torn down.
    stopTimer();
}

XControlMeterComponent* XGUIControlMeterComponent::xgetMeterModel() const noexcept
{
    return dynamic_cast<XControlMeterComponent*> (XgetDataModel());
}

void XGUIControlMeterComponent::XobjectInitialize()
{
    meterType = 0;
    maxLabel.clear();
    minLabel.clear();
    XGUIControlComponent::XobjectInitialize();
    drawnLevel = -1;
    peakLevel = -1;
    ledOnColour = XGUIConstant::C_componentMeterLedOnColour;
    ledOffColour = XGUIConstant::C_componentMeterLedOffColour;
}

void XGUIControlMeterComponent::XobtainDataFromModel()
{
    bool layoutChanged = false;

    if (auto* meter = xgetMeterModel())
    {
        const int newCount = meter->XgetNumberOfLEDs();
        const int newType = (int) meter->XgetMeterType();
        // Only count and type enter the geometry; new labels or colours need no more than the
        // repaint at the end.
        layoutChanged = newCount != ledCount || newType != meterType;
        ledCount = newCount;
        meterType = newType;
        ledOnColour = Colours::findColourForName (meter->XgetLedColourName(), XGUIConstant::C_componentMeterLedOnColour);
        ledOffColour = Colours::findColourForName (meter->XgetLedOffColourName(), XGUIConstant::C_componentMeterLedOffColour);
        maxLabel = meter->XgetMaxLabel();
        minLabel = meter->XgetMinLabel();
    }

    XGUIControlComponent::XobtainDataFromModel();

    // JUCE calls resized by itself only when the size changes, so a new layout at the same size
    // needs this call.
    if (layoutChanged)
        resized();

    // The held peak is dropped; a running timer finds none and only stops.
    drawnLevel = -1;
    peakLevel = -1;
    // With this marker the next value change repaints the text strip even if the number is the
    // same as before.
    lastValue = C_noLastValue;
    repaint();
}

//==============================================================================
void XGUIControlMeterComponent::resized()
{
    XGUIControlComponent::resized();

    if (xgetMeterModel() == nullptr)
        return;

    const int w = getWidth();
    const int h = getHeight();
    availableWidth = w - 10;
    availableHeight = h - 10 - labelHeight;
    // The fallback also keeps the divisor in the two branches above zero.
    segmentCount = ledCount > 0 ? ledCount : C_defaultSegments;

    if (xisVertical())
    {
        ledWidth = availableWidth;
        // There is one gap fewer than there are segments. With 160 px and 16 segments, (160 - 30)
        // / 16 gives 8 px each; the 2 px left over stay free at the top.
        ledHeight = (availableHeight - (segmentCount - 1) * C_segmentGap) / segmentCount;
        if (ledHeight < 2)
        {
            ledHeight = 2;
            // A segment of the smallest size takes 2 px plus a gap of 2, hence the 4. With 50 px
            // and 16 segments the division gives 1, so 12 segments of 2 px are laid out instead.
            // segmentCount can thus be lower than the model's count, and levels are scaled to
            // segmentCount. A negative height ends as 0 segments.
            segmentCount = jmax (0, availableHeight / 4);
        }
    }
    else if (xisHorizontal())
    {
        ledHeight = availableHeight;
        ledWidth = (availableWidth - (segmentCount - 1) * C_segmentGap) / segmentCount;
        if (ledWidth < 2)
        {
            ledWidth = 2;
            segmentCount = jmax (0, availableWidth / 4);
        }
    }
}

// Segment 1 is the lowest of a column and the leftmost of a row. With 8 px LEDs a column climbs 10
// px per segment, so segment 3 starts 20 px above segment 1.
Rectangle<int> XGUIControlMeterComponent::XgetSegmentBounds (int segment) const noexcept
{
    const int h = getHeight();
    if (xisVertical())
        return { 5, h - labelHeight - 5 - ledHeight - (segment - 1) * (ledHeight + C_segmentGap), ledWidth, ledHeight };
    if (xisHorizontal())
        return { 5 + (segment - 1) * (ledWidth + C_segmentGap), h - labelHeight - ledHeight, ledWidth, ledHeight };
    return {};
}

Rectangle<int> XGUIControlMeterComponent::XgetLabelBounds() const noexcept
{
    return { 5, getHeight() - labelHeight - 1, getWidth() - 10, labelHeight };
}

// The length is counted in whole steps and so takes in one gap beyond the span. With 8 px LEDs,
// segments 3 to 5 of a column give 30 px: 28 for the segments and the gaps between them, 2 for the
// gap below segment 3. Any type that is not vertical gets the row formula, so callers test the
// type first.
Rectangle<int> XGUIControlMeterComponent::xgetSpanBounds (int lo, int hi) const noexcept
{
    const int h = getHeight();
    if (xisVertical())
        return { 5, h - labelHeight - 5 - hi * ledHeight - (hi - 1) * C_segmentGap,
                 ledWidth, (hi - lo + 1) * (ledHeight + C_segmentGap) };
    return { (lo - 1) * (ledWidth + C_segmentGap) + 5, h - labelHeight - ledHeight,
             (hi - lo + 1) * (ledWidth + C_segmentGap), ledHeight };
}

int XGUIControlMeterComponent::XgetCurrentLevel() const
{
    auto* meter = xgetMeterModel();
    if (meter == nullptr)
        return 0;
    return XControlValueMapping::XlitSegments (segmentCount, meter->XgetUIRawValue(), uiRawMin, uiRawMax);
}

//==============================================================================
void XGUIControlMeterComponent::paint (Graphics& g)
{
    baseColour = bodyColour;
    XGUIControlComponent::paint (g);

    auto* meter = xgetMeterModel();
    if (meter == nullptr)
        return;

    const int raw = meter->XgetUIRawValue();
    const int level = XgetCurrentLevel();
    const auto clip = g.getClipBounds();
    if (! xisVertical() && ! xisHorizontal())
        return;

    const int w = getWidth();
    const int h = getHeight();
    int first, last;
    if (xisVertical())
    {
        // For the area marked between levels 3 and 5 of a column with 8 px LEDs, first comes out
        // as 2 and last as 5; the clip cuts the spare segment off.
        const int pitch = jmax (1, ledHeight + C_segmentGap);
        first = (h - labelHeight - 5 - clip.getY() - clip.getHeight() - ledHeight) / pitch + 1;
        last = (h - labelHeight - 5 - clip.getY() - ledHeight) / pitch + 1;
    }
    else
    {
        const int pitch = jmax (1, ledWidth + C_segmentGap);
        first = (clip.getX() - 5) / pitch;
        last = (clip.getX() + clip.getWidth() - 5) / pitch;
    }
    // A clip over the text strip alone gives a last of 0 in a column, so the loop draws nothing. A
    // segmentCount of 0 has the same effect.
    first = jmax (first, 1);
    last = jmin (last, segmentCount);

    for (int segment = first; segment <= last; ++segment)
    {
        g.setColour (segment > level ? ledOffColour : ledOnColour);
        g.fillRoundedRectangle (XgetSegmentBounds (segment).toFloat(), 2.0f);
    }
    // Several value changes can arrive before one paint. As the level is recorded only when drawn,
    // each of them marks its span from what is on screen: with 5 drawn, a change to 8 and then to
    // 3 marks 5 to 8 and 3 to 5, which together cover every segment touched.
    drawnLevel = level;

    // Comes after the loop because it recolours a segment that the loop may just have painted. A
    // peak of -1 or 0 names no segment.
    if (peakLevel > 0 && peakLevel <= segmentCount)
    {
        g.setColour (XGUIConstant::C_componentMeterLedPeakColour);
        g.fillRoundedRectangle (XgetSegmentBounds (peakLevel).toFloat(), 2.0f);
    }

    // The value text: the range's end for a value beyond it.
    double shown;
    String text;
    if (raw > uiRawMax)
    {
        shown = meter->XconvertDisplayRawValueToDisplayDouble (uiRawMax);
        text = meter->XgetDSPDisplayStirngFromDisplayRawValue (uiRawMax);
    }
    else if (raw < uiRawMin)
    {
        shown = meter->XconvertDisplayRawValueToDisplayDouble (uiRawMin);
        text = meter->XgetDSPDisplayStirngFromDisplayRawValue (uiRawMin);
    }
    else
    {
        shown = meter->XgetUIValueWithCorrectDecimal();
        text = meter->XgetDisplayString();
    }

    const bool clipReachesLabel = clip.getX() < w && clip.getRight() > 0 && clip.getY() < h
                                  && clip.getBottom() > h - labelHeight;
    if (shown == lastValue && ! clipReachesLabel)
        return;

    lastValue = shown;
    // The limit texts apply at the limit itself as well as beyond it; an empty one leaves the
    // number. The maximum is tested first, so its label wins in a range whose ends are equal.
    if (raw >= uiRawMax && maxLabel.isNotEmpty())
        text = maxLabel;
    else if (raw <= uiRawMin && minLabel.isNotEmpty())
        text = minLabel;

    g.setColour (textColour);
    g.setFont (Font ((float) meter->XgetComponentFontSize()));
    g.drawText (text, XgetLabelBounds(), Justification::centred, true);
}

//==============================================================================
void XGUIControlMeterComponent::XcontrolComponentValueChangedHandler (XBaseObject* model)
{
    ignoreUnused (model);
    auto* meter = xgetMeterModel();
    // A hidden view marks nothing and starts no peak. Paint reads the value afresh, so the level
    // is right once the view is drawn again.
    if (meter == nullptr || ! isShowing())
        return;

    const int level = XgetCurrentLevel();

    // A level equal to the held peak does not extend the hold: with 9 held, a fall to 4 and a
    // return to 9 leave the timer as it is, and only 10 or more restarts it.
    if (xholdsPeak() && level > drawnLevel && level > peakLevel)
    {
        peakLevel = level;
        peakRiseMs = XGUIClock::XgetMillisecondCounter();
        startTimer (C_peakHoldMs);
    }

    if (lastValue == C_noLastValue || lastValue != meter->XgetUIValueWithCorrectDecimal())
        repaint (XgetLabelBounds());

    if (level != drawnLevel && (xisVertical() || xisHorizontal()))
    {
        // A level of 0 or the -1 of "not drawn yet" start the span at the first segment.
        const int hi = jmax (level, drawnLevel, 1);
        const int lo = jmax (1, jmin (level, drawnLevel));
        repaint (xgetSpanBounds (lo, hi));
    }
}

void XGUIControlMeterComponent::timerCallback()
{
    // JUCE timers repeat, so this one is stopped first and started again only for a remaining
    // wait.
    stopTimer();
    if (peakLevel == -1)
        return;

    // The hold is measured on the clock, not by the timer alone: a timer that fires early never
    // drops a peak before its two seconds since the last rise are over.
    const uint32 held = XGUIClock::XgetMillisecondCounter() - peakRiseMs;
    // The unsigned difference stays right when the counter wraps: a rise at 4294967000 and a
    // callback at 500 give 796 ms. A callback after 1900 ms waits another 100.
    if (held < (uint32) C_peakHoldMs)
    {
        startTimer (C_peakHoldMs - (int) held);
        return;
    }

    // peakLevel places the area and is therefore reset last. repaint only marks the area, so the
    // paint that follows finds no peak any more.
    const int h = getHeight();
    if (meterType == 3)
        repaint (5, h - labelHeight - 5 - peakLevel * (ledHeight + C_segmentGap), ledWidth, ledHeight + C_segmentGap);
    else if (meterType == 4)
        repaint ((peakLevel - 1) * (ledWidth + C_segmentGap) + 5, h - labelHeight - ledHeight, ledWidth + C_segmentGap, ledHeight);
    peakLevel = -1;
}

//==============================================================================
bool XGUIControlMeterComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    auto* control = XgetControlModel();
    if (control == nullptr)
        return false;
    if (! control->XloadPropertyAttributes (list, editing, movable))
        return false;
    xaddDetailConfigProperty (list);
    return true;
}

bool XGUIControlMeterComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    auto* control = XgetControlModel();
    if (control == nullptr)
        return false;
    if (control->XupdatePropertyAttributes (id, value))
        return true;
    // The control is asked first. The configuration entry does not read the value; it only opens
    // the dialog, whose result is returned.
    return (int) id == C_detailConfigPropertyID && xopenDetailConfigDialog (true, false);
}
