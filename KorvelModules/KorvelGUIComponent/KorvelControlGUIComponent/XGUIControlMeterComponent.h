#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlComponent.h"

class XControlMeterComponent;

/*  The on-page view of a meter control: a column or row of LED segments lit up to the bound
    parameter's value, with the value text in a strip below. Meters only show: the view never
    writes a value. The peak kinds hold the highest segment reached in red until two seconds after
    it last rose.

    A value change repaints only the segments between the old and the new level and, when the
    shown value changed, the text strip; paint draws only the segments inside the clip. The level
    is formed in 64 bits, and a range without width lights no segment. Message thread only. */
class XGUIControlMeterComponent : public XGUIControlComponent,
                                  public Timer
{
public:
    explicit XGUIControlMeterComponent (XComponent* model);
    ~XGUIControlMeterComponent() override;

    void XobjectInitialize() override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;
    void XobtainDataFromModel() override;
    void paint (Graphics& g) override;
    void resized() override;
    void XcontrolComponentValueChangedHandler (XBaseObject* model) override;
    // The peak release.
    void timerCallback() override;

    //==============================================================================
    // What the view shows, for the page display and tests.
    int XgetSegmentCount() const noexcept     { return segmentCount; }
    int XgetDrawnLevel() const noexcept       { return drawnLevel; }
    int XgetPeakLevel() const noexcept        { return peakLevel; }
    int XgetLedWidth() const noexcept         { return ledWidth; }
    int XgetLedHeight() const noexcept        { return ledHeight; }
    // The rectangle of segment i (1 … segment count) in the view; empty for a type without segments.
    Rectangle<int> XgetSegmentBounds (int segment) const noexcept;
    // The strip the value text is drawn in.
    Rectangle<int> XgetLabelBounds() const noexcept;

    // The level the model's value lights now.
    int XgetCurrentLevel() const;

    static constexpr int C_peakHoldMs = 2000;
    static constexpr int C_defaultSegments = 16;
    static constexpr int C_segmentGap = 2;

private:
    XControlMeterComponent* xgetMeterModel() const noexcept;
    bool xisVertical() const noexcept     { return meterType == 1 || meterType == 3; }
    bool xisHorizontal() const noexcept   { return meterType == 2 || meterType == 4; }
    bool xholdsPeak() const noexcept      { return meterType == 3 || meterType == 4; }
    // The area that holds the segments lo … hi (both 1-based, lo ≤ hi).
    Rectangle<int> xgetSpanBounds (int lo, int hi) const noexcept;

    int ledCount = 0;
    int meterType = 0;
    String maxLabel;
    String minLabel;
    int drawnLevel = -1;
    int peakLevel = -1;
    uint32 peakRiseMs = 0;     // XGUIClock time of the rise that set the held peak
    int ledWidth = 0;
    int ledHeight = 0;
    int availableWidth = 0;
    int availableHeight = 0;
    int segmentCount = 0;
    Colour ledOnColour;
    Colour ledOffColour;

    JUCE_LEAK_DETECTOR (XGUIControlMeterComponent)
};
