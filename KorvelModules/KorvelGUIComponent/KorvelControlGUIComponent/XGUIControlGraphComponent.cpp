/*
 * Draws the response of a graph control and lets the user change its bands by dragging handles.
 * Model values become one curve per type (xrecomputeType), these are combined into one magnitude
 * and one phase curve (xplotFinalGraph), and xdrawGraph paints those two. A drag writes to the
 * model and then rereads it, so curves and handles follow what the model holds. The arrays
 * available, bandCounts and buffersAllocated decide which curves and handles exist. A curve has
 * one entry per plot column, so a new plotWidth has to be followed by xregenerateDataBuffer.
 */
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlGraphComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelDataModel/KorvelControl/XControlGraphComponent.h"
#include "KorvelUtility/XLabelText.h"
#include <climits>
#include <cmath>

// Handle kind by graph type. A negative entry, as for types 8 and 9, means that the type gets no
// handles.
const int XGUIControlGraphComponent::C_graphThumbType[C_graphTypeCount] = { 3, 3, 3, 4, 5, 1, 1, 0, -1, -1 };
// Used when the model makes no explicit choice: a curve is shown if at least one offered type has
// a 1 here. With type 3 alone the phase is drawn and the magnitude is not; offering type 0 as well
// brings in the magnitude.
const bool XGUIControlGraphComponent::C_defaultShowMag[C_graphTypeCount] = { 1, 1, 1, 0, 0, 1, 1, 1, 1, 1 };
const bool XGUIControlGraphComponent::C_defaultShowPhase[C_graphTypeCount] = { 0, 0, 0, 1, 1, 1, 1, 0, 0, 0 };

namespace
{
    constexpr int C_labelMagnitude = 318;
    constexpr int C_labelPhase = 319;
    constexpr int C_labelMaxGain = 320;
    constexpr int C_labelMinGain = 321;
    constexpr KorvelBooleanAttribute C_attributeShown = (KorvelBooleanAttribute) 2;
    constexpr KorvelBooleanAttribute C_attributeHidden = (KorvelBooleanAttribute) 1;
    // Gains beyond this are not a scale anyone reads; it keeps the grid loop and the integer
    // labels bounded whatever the module's attributes hold.
    constexpr double C_gainBound = 1000.0;

    // A value limited to low ... high and truncated; not a number gives low.
    int xtruncateWithin (double value, int low, int high) noexcept
    {
        // Negated because comparisons with not a number are false. The cast below is reached only
        // between low and high, as casting a double that does not fit an int is undefined; 133.9
        // within 0 to 400 gives 133.
        if (! (value >= low))
            return low;
        return value > high ? high : (int) value;
    }
}

XGUIControlGraphComponent::XGUIControlGraphComponent (XComponent* model)
    : XGUIControlComponent (model)
{
    minimumWidth = C_minimumViewWidth;
    minimumHeight = C_minimumViewHeight;

    if (auto* graph = xgetGraphModel())
        graph->XaddParameterModifiedListener (this);
}

XGUIControlGraphComponent::~XGUIControlGraphComponent()
{
    if (auto* graph = xgetGraphModel())
        graph->XremoveParameterModifiedListener (this);

    // The handles were given a pointer to this view, so they go while it is still whole.
    xfreeAllDataBuffer();
    xfreeAllControlThumb();
}

XControlGraphComponent* XGUIControlGraphComponent::xgetGraphModel() const
{
    return dynamic_cast<XControlGraphComponent*> (XgetDataModel());
}

// Null for an index outside the table and for a place without a handle. The view keeps ownership
// and deletes the handle when its band or type goes, so the pointer is not one to store.
XControlGraphThumb* XGUIControlGraphComponent::XgetControlThumb (int type, int band) const noexcept
{
    if (! isPositiveAndBelow (type, C_graphTypeCount) || ! isPositiveAndBelow (band, C_bandPlaceCount))
        return nullptr;
    return thumbs[type][band].get();
}

//==============================================================================
void XGUIControlGraphComponent::XobjectInitialize()
{
    // Zero width and no known types make the view start over: the next resized finds a new width,
    // the next xreadTypes finds new types, and whichever comes second builds the curves.
    plotWidth = 0;
    plotHeight = 0;
    maximumGain = 40.0;
    minimumGain = -40.0;
    showMagnitude = true;
    showPhase = true;
    std::fill (std::begin (available), std::end (available), false);
    std::fill (std::begin (buffersAllocated), std::end (buffersAllocated), false);
    xfreeAllDataBuffer();

    XGUIControlComponent::XobjectInitialize();
}

void XGUIControlGraphComponent::xreadTypes (XControlGraphComponent& graph)
{
    bool offered[C_graphTypeCount] {};
    graph.XgetAvailableGraphType (offered);
    // Read before the comparison below, because xregenerateDataBuffer also rebuilds the handles,
    // and those are made from bandCounts.
    graph.XgetNumberOfEQBand (bandCounts);

    // A view laid out before it knew its types (or whose module changed) gets the curve buffers
    // of the types offered now.
    if (! std::equal (std::begin (offered), std::end (offered), std::begin (available)))
    {
        std::copy (std::begin (offered), std::end (offered), std::begin (available));
        xregenerateDataBuffer();
    }
}

void XGUIControlGraphComponent::XobtainDataFromModel()
{
    if (auto* graph = xgetGraphModel())
    {
        xreadTypes (*graph);

        double maximum = maximumGain, minimum = minimumGain;
        KorvelBooleanAttribute magnitude = KorvelBooleanAttributeFalse, phase = KorvelBooleanAttributeFalse;
        graph->XgetGraphEditingAttributes (maximum, minimum, magnitude, phase);
        // Both limits are taken or neither, so the scale does not mix an old end with a new one.
        // Not a number fails the test and keeps the old scale too.
        if (std::abs (maximum) <= C_gainBound && std::abs (minimum) <= C_gainBound)
        {
            maximumGain = maximum;
            minimumGain = minimum;
        }

        auto shownByDefault = [this] (const bool (&defaults)[C_graphTypeCount])
        {
            for (int t = 0; t < C_graphTypeCount; ++t)
                if (available[t] && defaults[t])
                    return true;
            return false;
        };
        showMagnitude = magnitude == C_attributeShown || (magnitude != C_attributeHidden && shownByDefault (C_defaultShowMag));
        showPhase = phase == C_attributeShown || (phase != C_attributeHidden && shownByDefault (C_defaultShowPhase));
    }

    XGUIControlComponent::XobtainDataFromModel();

    // The order matters: xplotFinalGraph combines the curves just written by xrecomputeAll, and
    // xdrawControlThumb can only place handles that xregenerateControlThumb has made.
    xrecomputeAll();
    xplotFinalGraph();
    xregenerateControlThumb (notControllable);
    xdrawControlThumb();
    repaint();
}

void XGUIControlGraphComponent::resized()
{
    XGUIControlComponent::resized();

    // Only a new width needs new buffers; a new height just changes the mapping to y. Both steps
    // stay together because the plotting code writes plotWidth values into the curves.
    if (getWidth() != plotWidth + C_rightPanelWidth)
    {
        plotWidth = getWidth() - C_rightPanelWidth;
        xregenerateDataBuffer();
    }
    if (getHeight() != plotHeight + C_bottomMargin)
        plotHeight = getHeight() - C_bottomMargin;

    // These offsets match the frames and captions in paint: the caption at y 50 stands above the
    // box at 70, the one at 90 above the box at 110. Move them together.
    const int x0 = plotWidth + 70;
    magnitudeSwitch.setBounds (x0, 30, 70, 20);
    maximumGainBox.setBounds (x0, 70, 70, 20);
    minimumGainBox.setBounds (x0, 110, 70, 20);
    phaseSwitch.setBounds (x0, 145, 70, 20);

    xdrawControlThumb();
    repaint();
}

//==============================================================================
void XGUIControlGraphComponent::xfreeAllDataBuffer()
{
    for (int t = 0; t < C_graphTypeCount; ++t)
    {
        magnitudeCurves[t] = {};
        phaseCurves[t] = {};
        buffersAllocated[t] = false;
    }
    finalMagnitude = {};
    finalPhase = {};
}

void XGUIControlGraphComponent::xregenerateDataBuffer()
{
    if (plotWidth < 1)
        return;

    xfreeAllDataBuffer();
    const auto count = (size_t) plotWidth;
    // buffersAllocated marks the types whose curves have a full row of columns; xrecomputeType and
    // xplotFinalGraph pass over the others. New entries are zero until the curves are computed
    // again.
    for (int t = 0; t < C_graphTypeCount; ++t)
    {
        if (! available[t])
            continue;
        magnitudeCurves[t].assign (count, 0.0);
        phaseCurves[t].assign (count, 0.0);
        buffersAllocated[t] = true;
    }
    finalMagnitude.assign (count, 0.0);
    finalPhase.assign (count, 0.0);

    xregenerateControlThumb (notControllable);
}

// Computes one type's response from the model's current values. Both arrays need room for
// plotWidth entries, which xrecomputeType ensures through buffersAllocated. Without a plot, a
// model or a valid type they are left untouched.
void XGUIControlGraphComponent::xplotIndividualGraph (KorvelControlGraphType type, unsigned char bandCount,
                                                      double* magnitude, double* phase)
{
    auto* graph = xgetGraphModel();
    if (plotWidth <= 0 || graph == nullptr || ! isPositiveAndBelow ((int) type, C_graphTypeCount))
        return;

    XGraphBands bands;
    for (int s = 0; s < C_slotCount; ++s)
    {
        bands.display[(size_t) s] = graph->XgetUIValueWithCorrectDecimal (type, s);
        bands.raw[(size_t) s] = graph->XgetUIRawValue (type, s);
    }
    // Points into data the model returns by reference, not to a copy, so it must not be kept
    // beyond this call.
    bands.coefficients = &graph->XgetUIValueBinaryData (type, XControlGraphComponent::C_binarySlot, 0);

    XcomputeResponse (type, bandCount, bands, plotWidth, magnitude, phase);
}

void XGUIControlGraphComponent::xrecomputeType (int type)
{
    // A type without buffers has nowhere to keep its curve and is left out of the sum.
    if (isPositiveAndBelow (type, C_graphTypeCount) && available[type] && buffersAllocated[type])
        xplotIndividualGraph ((KorvelControlGraphType) type, bandCounts[type], magnitudeCurves[type].data(),
                              phaseCurves[type].data());
}

void XGUIControlGraphComponent::xrecomputeAll()
{
    for (int t = 0; t < C_graphTypeCount; ++t)
        xrecomputeType (t);
}

void XGUIControlGraphComponent::xplotFinalGraph()
{
    // The combined buffers are empty until xregenerateDataBuffer has run with a width, and they
    // have to match the count handed to XcombineResponses.
    if (plotWidth <= 0 || finalMagnitude.size() != (size_t) plotWidth)
        return;

    const double* magnitudes[C_graphTypeCount] {};
    const double* phases[C_graphTypeCount] {};
    for (int t = 0; t < C_graphTypeCount; ++t)
    {
        if (buffersAllocated[t] && magnitudeCurves[t].size() == (size_t) plotWidth)
        {
            magnitudes[t] = magnitudeCurves[t].data();
            phases[t] = phaseCurves[t].data();
        }
    }

    XcombineResponses (plotWidth, available, magnitudes, phases, minimumGain, maximumGain, finalMagnitude.data(),
                       finalPhase.data());
}

//==============================================================================
void XGUIControlGraphComponent::xfreeAllControlThumb()
{
    for (auto& type : thumbs)
        for (auto& thumb : type)
            if (thumb != nullptr)
            {
                removeChildComponent (thumb.get());
                thumb.reset();
            }
}

// Brings the handles in line with the offered types and band counts without starting afresh. A
// handle whose band still exists is kept, and with it its selection or a running drag. When a
// count falls from 5 to 3, places 3 and 4 are emptied and 0 to 2 stay.
void XGUIControlGraphComponent::xregenerateControlThumb (bool nonControllable)
{
    for (int t = 0; t < C_graphTypeCount; ++t)
    {
        const bool hasThumbs = available[t] && C_graphThumbType[t] >= 0;

        for (int k = 0; k < C_bandPlaceCount; ++k)
        {
            auto& thumb = thumbs[t][k];

            if (! hasThumbs || k >= bandCounts[t])
            {
                if (thumb != nullptr)
                {
                    removeChildComponent (thumb.get());
                    thumb.reset();
                }
                continue;
            }

            if (thumb == nullptr)
            {
                thumb = std::make_unique<XControlGraphThumb> ((KorvelGraphThumbType) C_graphThumbType[t], this,
                                                              nonControllable, (KorvelControlGraphType) t,
                                                              (unsigned char) k);
                addAndMakeVisible (thumb.get());
            }
            else
            {
                thumb->XsetNonControllable (nonControllable);
            }
        }
    }

    // The offline, drop and selection covers lie over the handles.
    XGUIControlComponent::xregenerateControlThumb();
}

double XGUIControlGraphComponent::xbandFrequency (XControlGraphComponent& graph, int type, int band) const
{
    double frequency = graph.XgetUIValueWithCorrectDecimal (type, XControlGraphID::SlotFrequency, band);

    // A graphic equaliser's band sits on its fixed frequency, whatever the model's slot holds.
    if (type == KorvelControlGraphTypeGraphicEQ)
    {
        double bandwidth = 0;
        XgetGraphicEQBand (XlimitBandCount (type, bandCounts[type]), band, frequency, bandwidth);
    }

    // Written so that not a number also ends at 20, the left end of the grid; a slot holding 5
    // gives 20 too.
    return frequency > 20.0 ? frequency : 20.0;
}

// Converts the stored bandwidth or angle into the fraction a side handle uses, the inverse of
// XperformControlSideDrag. A bandwidth of C_minBandwidth + C_bandwidthTravel / 2 gives 0.5. Both
// methods have to use the same constants, or a side handle would jump after a drag.
void XGUIControlGraphComponent::xrefreshSideFraction (XControlGraphThumb& thumb, XControlGraphComponent& graph)
{
    const int t = (int) thumb.XgetGraphType();
    const int b = thumb.XgetBand();

    switch (thumb.XgetThumbType())
    {
        case KorvelGraphThumbGainFrequencyBandwidth:
        case KorvelGraphThumbFrequencyBandwidth:
            thumb.XsetSidePercentage ((graph.XgetUIValueWithCorrectDecimal (t, XControlGraphID::SlotBandwidth, b) - C_minBandwidth)
                                      / C_bandwidthTravel);
            break;
        case KorvelGraphThumbFrequencyAngle:
            thumb.XsetSidePercentage (graph.XgetUIValueWithCorrectDecimal (t, XControlGraphID::SlotAngle, b) / C_angleTravel);
            break;
        default:
            break;
    }
}

void XGUIControlGraphComponent::xdrawControlThumb()
{
    auto* graph = xgetGraphModel();
    if (graph == nullptr)
        return;

    // Handles that do not follow a gain stand on the baseline, so it has to be current before they
    // are placed.
    xcomputeBaseline();

    for (int t = 0; t < C_graphTypeCount; ++t)
    {
        if (! available[t])
            continue;

        for (int k = 0; k < jmin ((int) bandCounts[t], C_bandPlaceCount); ++k)
        {
            auto* thumb = thumbs[t][k].get();
            if (thumb == nullptr)
                continue;

            const double x = XfrequencyToColumn (xbandFrequency (*graph, t, k));
            double y = baseline + C_plotTop;

            const auto kind = thumb->XgetThumbType();
            if (kind == KorvelGraphThumbGain || kind == KorvelGraphThumbGainFrequency
                || kind == KorvelGraphThumbGainFrequencyBandwidth)
                y = XgainToY (graph->XgetUIValueWithCorrectDecimal (t, XControlGraphID::SlotGain, k));

            // An unselected handle may hold an outdated fraction; xselectControlThumb refreshes it
            // when the handle is chosen.
            if (thumb->XisSelected())
                xrefreshSideFraction (*thumb, *graph);

            // A value off the scale leaves the handle at the plot's edge: with a maximum of 20, a
            // gain of 30 maps above C_plotTop and is placed at C_plotTop.
            thumb->XsetPosition (xtruncateWithin (x, C_plotLeft, C_plotLeft + jmax (0, plotWidth)),
                                 xtruncateWithin (y, C_plotTop, C_plotTop + jmax (0, plotHeight)));
        }
    }
}

void XGUIControlGraphComponent::xcancelDrags()
{
    for (auto& row : thumbs)
        for (auto& thumb : row)
            if (thumb != nullptr)
                thumb->XcancelDrag();
}

// Selects one handle and deselects the others, so at most one is selected. A pair that matches no
// place, such as -1 and -1, clears the selection.
void XGUIControlGraphComponent::xselectControlThumb (int type, int band)
{
    auto* graph = xgetGraphModel();

    for (int t = 0; t < C_graphTypeCount; ++t)
    {
        if (! available[t])
            continue;

        for (int k = 0; k < C_bandPlaceCount; ++k)
        {
            auto* thumb = thumbs[t][k].get();
            if (thumb == nullptr)
                continue;

            const bool chosen = t == type && k == band;
            if (chosen && graph != nullptr)
                xrefreshSideFraction (*thumb, *graph);
            thumb->XsetSelectedState (chosen);
        }
    }
}

//==============================================================================
double XGUIControlGraphComponent::XgainToY (double gain) const noexcept
{
    const double range = maximumGain - minimumGain;
    // A minimum that is not below the maximum leaves no range to divide by; every gain then goes
    // to the top.
    if (! (range > 0.0))
        return C_plotTop;
    // With a plot 400 high and a scale from -40 to 40, a gain of 20 lies (40 - 20) * 400 / 80 =
    // 100 below C_plotTop. The result is not limited to the plot.
    return C_plotTop + (maximumGain - gain) * plotHeight / range;
}

double XGUIControlGraphComponent::XphaseToY (double phase) const noexcept
{
    return C_plotTop + (C_phaseTop - phase) * plotHeight / (2.0 * C_phaseTop);
}

// Finds the distance from the plot's top at which a gain of 0 lies; the filled magnitude area
// rests on it as well. The middle of the plot is the fallback when no magnitude scale applies.
// With 400 pixels and a scale from -40 to 20 it is 400 - 40 * 400 / 60, truncated to 133.
void XGUIControlGraphComponent::xcomputeBaseline()
{
    const double range = maximumGain - minimumGain;

    // A narrow scale far from 0 can give a huge result. Limiting it to half the int range leaves
    // room for the C_plotTop that is added later.
    if (showMagnitude && range > 0.0)
        baseline = xtruncateWithin (plotHeight - (0.0 - minimumGain) * plotHeight / range, INT_MIN / 2, INT_MAX / 2);
    else if (showPhase)
        baseline = plotHeight - plotHeight * 180 / 360;
    else
        baseline = plotHeight / 2;
}

void XGUIControlGraphComponent::xdrawGridLine (Graphics& g)
{
    if (plotWidth <= 0)
        return;

    const float right = (float) (plotWidth + C_plotLeft);
    g.setColour (Colours::white);
    g.drawRect (C_plotLeft, C_plotTop, plotWidth, plotHeight, 1);
    g.setFont (XLookAndFeel::C_fontSizeLarge);

    const double range = maximumGain - minimumGain;
    if (showMagnitude && range > 0.0)
    {
        // Pixels for 10 units of gain: a height of 400 and a range of 80 give 50, so the lines for
        // 40 down to -40 lie 0 to 400 below the top.
        const int step = (int) (plotHeight * 10 / range);
        g.setColour (Colours::pink);
        int n = 0;
        for (int gain = (int) maximumGain; gain >= minimumGain; gain -= 10, ++n)
        {
            const int y = C_plotTop + step * n;
            g.drawLine ((float) C_plotLeft, (float) y, right, (float) y);
            g.drawText (String (gain), 5, y - 10, 23, 20, Justification::centredRight, true);
        }
    }

    if (showPhase)
    {
        const int step = plotHeight * 90 / 360;
        g.setColour (Colours::yellow);
        int n = 0;
        for (int angle = -180; angle <= 180; angle += 90, ++n)
        {
            const int y = C_plotTop + step * n;
            g.drawLine ((float) C_plotLeft, (float) y, right, (float) y);
            g.drawText (String (angle), plotWidth + 35, y - 10, 30, 20, Justification::centredLeft, true);
        }
    }

    xcomputeBaseline();

    g.setColour (Colours::white);
    const float top = (float) C_plotTop, bottom = (float) (plotHeight + C_plotTop);
    for (int decade = 20; decade <= 20000; decade *= 10)
    {
        const int x = (int) XfrequencyToColumn (decade);
        g.drawLine ((float) x, top, (float) x, bottom);
        g.drawText (String (decade), x - 20, plotHeight + C_plotTop, 40, 20, Justification::centred, true);

        if (decade < 20000)
            for (int i = 0; i <= 8; ++i)
            {
                // Gives 20, 30 and so on to 100, then 200 to 1000 in hundreds, then 2000 to 10000
                // in thousands. The integer division is exact because decade is 20, 200 or 2000
                // here.
                const int line = (int) XfrequencyToColumn (decade + decade / 20 * i * 10);
                g.drawLine ((float) line, top, (float) line, bottom, 1.0f);
            }
    }
}

void XGUIControlGraphComponent::xdrawGraph (Graphics& g)
{
    // Keeps the loops below inside the buffers; finalPhase is sized together with finalMagnitude,
    // so one test covers both.
    if (plotWidth <= 0 || finalMagnitude.size() != (size_t) plotWidth)
        return;

    const float left = (float) C_plotLeft;
    const float end = (float) (plotWidth + C_plotLeft - 1);

    if (showMagnitude)
    {
        const float base = (float) (baseline + C_plotTop);
        Path path;
        // The outline starts and ends on the baseline, so closing it gives an area that reaches
        // towards a gain of 0 from both sides. The stroke follows the closed outline, baseline
        // included.
        path.startNewSubPath (left, base);
        for (int i = 0; i < plotWidth; ++i)
            path.lineTo (left + (float) i, (float) XgainToY (finalMagnitude[(size_t) i]));
        path.lineTo (end, base);
        path.closeSubPath();
        g.setColour (Colours::pink.withAlpha (0.5f));
        g.fillPath (path);
        g.setColour (Colours::red);
        g.strokePath (path, PathStrokeType (1.0f));
    }

    if (showPhase)
    {
        const float middle = (float) (plotHeight / 2 + C_plotTop);
        Path path;
        path.startNewSubPath (left, middle);
        for (int i = 0; i < plotWidth; ++i)
            path.lineTo (left + (float) i, (float) XphaseToY (finalPhase[(size_t) i]));
        path.lineTo (end, middle);
        path.closeSubPath();
        g.setColour (Colours::yellow.withAlpha (0.5f));
        g.fillPath (path);
        g.setColour (Colours::white);
        g.strokePath (path, PathStrokeType (1.0f));
    }
}

void XGUIControlGraphComponent::paint (Graphics& g)
{
    baseColour = bodyColour;
    XGUIControlComponent::paint (g);

    const float x = (float) (plotWidth + 65);
    g.setColour (Colours::pink);
    g.drawRoundedRectangle (x, 25, 80, 110, 5, 1);
    g.setColour (Colours::yellow);
    g.drawRoundedRectangle (x, 140, 80, 30, 5, 1);
    g.setColour (Colours::lightgrey);
    g.drawText (XLabelText::XgetLabel (C_labelMaxGain), plotWidth + 70, 50, 70, 20, Justification::centredLeft, true);
    g.drawText (XLabelText::XgetLabel (C_labelMinGain), plotWidth + 70, 90, 70, 20, Justification::centredLeft, true);

    // The grid goes first: it lies under the half-transparent curves, and it updates the baseline
    // that xdrawGraph fills to.
    xdrawGridLine (g);
    xdrawGraph (g);
}

//==============================================================================
void XGUIControlGraphComponent::XinstantiateGUIChildObject()
{
    XGUIControlComponent::XinstantiateGUIChildObject();

    maximumGainBox.clear (dontSendNotification);
    for (int i = 0; i < C_maxGainCount; ++i)
        maximumGainBox.addItem (C_maxGainString[i], i + 1);
    // The notice comes later from the message loop, when this view is already listening, so a
    // selection made here also passes through comboBoxChanged.
    maximumGainBox.setSelectedId (XmaxGainItemID (maximumGain), sendNotificationAsync);
    maximumGainBox.addListener (this);

    minimumGainBox.clear (dontSendNotification);
    for (int i = 0; i < C_minGainCount; ++i)
        minimumGainBox.addItem (C_minGainString[i], i + 1);
    minimumGainBox.setSelectedId (XminGainItemID (minimumGain), sendNotificationAsync);
    minimumGainBox.addListener (this);

    magnitudeSwitch.setColour (ToggleButton::textColourId, Colours::pink);
    magnitudeSwitch.setButtonText (XLabelText::XgetLabel (C_labelMagnitude));
    magnitudeSwitch.setToggleState (showMagnitude, dontSendNotification);
    magnitudeSwitch.addListener (this);

    phaseSwitch.setColour (ToggleButton::textColourId, Colours::yellow);
    phaseSwitch.setButtonText (XLabelText::XgetLabel (C_labelPhase));
    phaseSwitch.setToggleState (showPhase, dontSendNotification);
    phaseSwitch.addListener (this);

    addAndMakeVisible (maximumGainBox);
    addAndMakeVisible (minimumGainBox);
    addAndMakeVisible (magnitudeSwitch);
    addAndMakeVisible (phaseSwitch);

    if (auto* graph = xgetGraphModel())
    {
        xreadTypes (*graph);
        xrecomputeAll();
        xplotFinalGraph();
    }

    // The covers lie over the panel's controls too.
    XGUIControlComponent::xregenerateControlThumb();
}

// Stores both limits and both switches together. The switches are written as explicit choices,
// which take precedence over the default tables when the attributes are read back.
void XGUIControlGraphComponent::xstoreEditingAttributes()
{
    if (auto* graph = xgetGraphModel())
        graph->XsetGraphEditingAttributes (maximumGain, minimumGain, showMagnitude ? C_attributeShown : C_attributeHidden,
                                           showPhase ? C_attributeShown : C_attributeHidden);
}

void XGUIControlGraphComponent::buttonClicked (Button* button)
{
    if (button == &magnitudeSwitch)
        showMagnitude = magnitudeSwitch.getToggleState();
    else if (button == &phaseSwitch)
        showPhase = phaseSwitch.getToggleState();
    else
        return;

    xstoreEditingAttributes();
    // The baseline depends on which curves are shown, so handles can move although no band has
    // changed.
    xdrawControlThumb();
    repaint();
}

void XGUIControlGraphComponent::comboBoxChanged (ComboBox* box)
{
    bool changed = false;
    if (box == &maximumGainBox)
        changed = XmaxGainOfItemID (maximumGainBox.getSelectedId(), maximumGain);
    else if (box == &minimumGainBox)
        changed = XminGainOfItemID (minimumGainBox.getSelectedId(), minimumGain);

    if (changed)
    {
        xdrawControlThumb();
        repaint();
    }

    xstoreEditingAttributes();
}

//==============================================================================
void XGUIControlGraphComponent::XcontrolGraphComponentValueChangedHandler (XBaseObject* model, KorvelControlGraphType type)
{
    auto* graph = xgetGraphModel();
    if (graph == nullptr || model != graph)
        return;

    if ((int) type == XControlGraphComponent::C_anyGraphType)
    {
        // Band counts changed: the handles of bands that are gone go with them (one may be in
        // the middle of a drag: it leaves the mouse-move filter as it is deleted).
        graph->XgetNumberOfEQBand (bandCounts);
        xrecomputeAll();
        xregenerateControlThumb (notControllable);
    }
    else
    {
        // Only the changed type's curve is computed again; the sum below reuses the stored curves
        // of the others.
        xrecomputeType ((int) type);
    }

    xplotFinalGraph();
    xdrawControlThumb();
    repaint();
}

void XGUIControlGraphComponent::mouseDown (const MouseEvent& event)
{
    // A press on a handle goes to that child, so a left press arriving here missed them and clears
    // the selection.
    if (event.mods.isLeftButtonDown())
        xselectControlThumb (-1, -1);

    // With Ctrl or Command held, the press is handed to the base class. It is named explicitly
    // because this class has an XperformControlThumbAction of its own with other arguments.
    if (event.mods.isCtrlDown() || event.mods.isCommandDown())
        XGUIDragableComponent::XperformControlThumbAction (KorvelControlThumbActionPress, event);
}

// Updates what depends on one type's bands. Handles are placed from the model's values, so a
// dragged one ends up where the model put the value, which may differ from the mouse position.
void XGUIControlGraphComponent::xafterBandChange (int type)
{
    xrecomputeType (type);
    xplotFinalGraph();
    xdrawControlThumb();
    repaint();
}

// At the press x and y are the start position; during the drag they are the distance from it.
// Adding the two gives the present place without building up rounding from step to step.
void XGUIControlGraphComponent::XperformControlThumbAction (KorvelThumbAction action, KorvelGraphThumbType thumbType,
                                                            KorvelControlGraphType type, unsigned char band, double x, double y)
{
    auto* graph = xgetGraphModel();
    if (graph == nullptr)
        return;

    switch (action)
    {
        case KorvelThumbActionPress:
            xselectControlThumb ((int) type, band);
            dragStartX = x;
            dragStartY = y;
            break;

        case KorvelThumbActionRelease:
            dragStartX = 0.0;
            dragStartY = 0.0;
            break;

        case KorvelThumbActionDrag:
        {
            const bool movesGain = thumbType == KorvelGraphThumbGain || thumbType == KorvelGraphThumbGainFrequency
                                || thumbType == KorvelGraphThumbGainFrequencyBandwidth;
            // A kind that moves both ways sends two values in one drag step, and the curve is
            // computed once after them.
            const bool movesFrequency = thumbType != KorvelGraphThumbGain;

            if (movesGain && plotHeight > 0)
            {
                // Inverse of XgainToY, held within the plot so that the gain stays on the scale:
                // 100 pixels below the top of a plot 400 high, with a scale from -40 to 40, give
                // 40 - 100 * 80 / 400 = 20.
                const double d = jlimit (0.0, (double) plotHeight, dragStartY + y - C_plotTop);
                const double gain = maximumGain - d * (maximumGain - minimumGain) / plotHeight;
                graph->XupdateGraphNetworkDSPValue (type, XControlGraphID::SlotGain, band,
                                                    graph->XgetUIRawValueFromUIValue (type, XControlGraphID::SlotGain, gain));
            }

            if (movesFrequency && plotWidth > 0)
            {
                const double frequency = XxToFrequency (dragStartX + x, plotWidth);
                graph->XupdateGraphNetworkDSPValue (type, XControlGraphID::SlotFrequency, band,
                                                    graph->XgetUIRawValueFromUIValue (type, XControlGraphID::SlotFrequency, frequency));
            }

            xafterBandChange ((int) type);
            break;
        }

        default:
            break;
    }
}

// Stores a side handle's fraction as a bandwidth or an angle. A fraction of 0 gives C_minBandwidth
// or an angle of 0. For kinds without a side value nothing is sent or redrawn.
void XGUIControlGraphComponent::XperformControlSideDrag (KorvelGraphThumbType thumbType, KorvelControlGraphType type,
                                                         unsigned char band, double fraction)
{
    auto* graph = xgetGraphModel();
    if (graph == nullptr)
        return;

    if (thumbType == KorvelGraphThumbGainFrequencyBandwidth || thumbType == KorvelGraphThumbFrequencyBandwidth)
    {
        const double bandwidth = C_bandwidthTravel * fraction + C_minBandwidth;
        graph->XupdateGraphNetworkDSPValue (type, XControlGraphID::SlotBandwidth, band,
                                            graph->XgetUIRawValueFromUIValue (type, XControlGraphID::SlotBandwidth, bandwidth));
    }
    else if (thumbType == KorvelGraphThumbFrequencyAngle)
    {
        graph->XupdateGraphNetworkDSPValue (type, XControlGraphID::SlotAngle, band,
                                            graph->XgetUIRawValueFromUIValue (type, XControlGraphID::SlotAngle, C_angleTravel * fraction));
    }
    else
    {
        return;
    }

    xafterBandChange ((int) type);
}
