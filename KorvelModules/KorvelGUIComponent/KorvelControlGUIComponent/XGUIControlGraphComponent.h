#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlGraphResponse.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XControlGraphThumb.h"
#include "KorvelDataModel/KorvelControl/XControlGraphComponentListener.h"
#include <memory>
#include <vector>

class XControlGraphComponent;

/*  The page view of a graph control: the response of one equaliser or filter module, magnitude
    in dB and phase, over 20 Hz to 20 kHz, with a draggable handle on every band. A drag of a
    handle becomes new band values (gain, frequency, bandwidth, angle) that the view hands to the
    model, which sends them to the device or the offline module; the model's band changes come
    back as recomputed curves.

    Layout for a view W by H: the plot is the rectangle (30, 20, W - 150, H - 50); the right panel
    holds the magnitude and phase switches and the two gain-range lists, whose choice is kept in
    the module's editing attributes with the design. Magnitude rows run from the top of the gain
    range to its bottom; phase rows from pi at the top to -pi at the bottom.

    Curves are kept per graph type, one point per plot column, and summed into the final curves;
    they are recomputed for one type when a band of it changes and for every type when band counts
    change or the model is read again. Message thread only. */
class XGUIControlGraphComponent : public XGUIControlComponent,
                                  public XControlGraphComponentListener,
                                  public Button::Listener,
                                  public ComboBox::Listener,
                                  public XGUIControlGraphResponse
{
public:
    explicit XGUIControlGraphComponent (XComponent* model);
    ~XGUIControlGraphComponent() override;

    void XobjectInitialize() override;
    void XinstantiateGUIChildObject() override;
    void XobtainDataFromModel() override;
    void paint (Graphics& g) override;
    void resized() override;
    void mouseDown (const MouseEvent& event) override;

    void XcontrolGraphComponentValueChangedHandler (XBaseObject* model, KorvelControlGraphType type) override;
    void buttonClicked (Button* button) override;
    void comboBoxChanged (ComboBox* box) override;

    // A band handle's press (0), release (1) or movement (2); a movement carries the distances
    // from the press, already divided by the handle's fine factor.
    using XGUIControlComponent::XperformControlThumbAction;
    void XperformControlThumbAction (KorvelThumbAction action, KorvelGraphThumbType thumbType,
                                     KorvelControlGraphType type, unsigned char band, double x, double y);
    // A side handle's new place as a fraction of its travel: the band's bandwidth or angle.
    void XperformControlSideDrag (KorvelGraphThumbType thumbType, KorvelControlGraphType type, unsigned char band,
                                  double fraction);

    //==============================================================================
    int XgetPlotWidth() const noexcept                 { return plotWidth; }
    int XgetPlotHeight() const noexcept                { return plotHeight; }
    double XgetMaximumGain() const noexcept            { return maximumGain; }
    double XgetMinimumGain() const noexcept            { return minimumGain; }
    int XgetBaseline() const noexcept                  { return baseline; }
    bool XisShowingMagnitude() const noexcept          { return showMagnitude; }
    bool XisShowingPhase() const noexcept              { return showPhase; }
    // The final curves, plot width points each; empty before the first layout.
    const std::vector<double>& XgetFinalMagnitude() const noexcept   { return finalMagnitude; }
    const std::vector<double>& XgetFinalPhase() const noexcept       { return finalPhase; }
    // The handle of a band, or null.
    XControlGraphThumb* XgetControlThumb (int type, int band) const noexcept;
    ComboBox& XgetMaximumGainBox() noexcept            { return maximumGainBox; }
    ComboBox& XgetMinimumGainBox() noexcept            { return minimumGainBox; }
    ToggleButton& XgetMagnitudeSwitch() noexcept       { return magnitudeSwitch; }
    ToggleButton& XgetPhaseSwitch() noexcept           { return phaseSwitch; }

    // The row of a gain and of a phase, and the column of a frequency, in view coordinates.
    double XgainToY (double gain) const noexcept;
    double XphaseToY (double phase) const noexcept;
    double XfrequencyToColumn (double frequency) const noexcept   { return XfrequencyToX (frequency, plotWidth); }

    // The handle kind of each graph type; -1 where the type has no handles (the FIR types).
    static const int C_graphThumbType[C_graphTypeCount];
    static const bool C_defaultShowMag[C_graphTypeCount];
    static const bool C_defaultShowPhase[C_graphTypeCount];

    static constexpr int C_plotTop = 20;
    static constexpr int C_rightPanelWidth = 150;
    static constexpr int C_bottomMargin = 50;
    static constexpr int C_minimumViewWidth = 200;
    static constexpr int C_minimumViewHeight = 150;
    static constexpr double C_phaseTop = 3.1415998935699463;
    static constexpr double C_minBandwidth = 0.009999999776482582;
    static constexpr double C_bandwidthTravel = 3.990000009536743;
    static constexpr double C_angleTravel = 179.9;

protected:
    // The response of one type into the buffers given (either may be null).
    void xplotIndividualGraph (KorvelControlGraphType type, unsigned char bandCount, double* magnitude, double* phase);
    void xplotFinalGraph();
    void xregenerateDataBuffer();
    void xfreeAllDataBuffer();
    // Makes the handles the band counts ask for and deletes the others; the covers stay on top.
    using XGUIControlComponent::xregenerateControlThumb;
    void xregenerateControlThumb (bool nonControllable);
    void xcancelDrags() override;
    void xfreeAllControlThumb();
    void xdrawControlThumb();
    void xselectControlThumb (int type, int band);
    void xdrawGridLine (Graphics& g);
    void xdrawGraph (Graphics& g);

private:
    XControlGraphComponent* xgetGraphModel() const;
    // Reads which types the module offers and their band counts.
    void xreadTypes (XControlGraphComponent& graph);
    void xrecomputeType (int type);
    void xrecomputeAll();
    // The band's handle place and side fraction from the model.
    double xbandFrequency (XControlGraphComponent& graph, int type, int band) const;
    void xrefreshSideFraction (XControlGraphThumb& thumb, XControlGraphComponent& graph);
    void xcomputeBaseline();
    void xstoreEditingAttributes();
    // After a change of a band: its type's curves, the final curves, the handles and the view.
    void xafterBandChange (int type);

    int plotWidth = 0;
    int plotHeight = 0;
    double maximumGain = 40.0;
    double minimumGain = -40.0;
    int baseline = 0;
    bool showMagnitude = true;
    bool showPhase = true;
    bool available[C_graphTypeCount] {};
    bool buffersAllocated[C_graphTypeCount] {};
    unsigned char bandCounts[C_graphTypeCount] {};
    std::vector<double> magnitudeCurves[C_graphTypeCount];
    std::vector<double> phaseCurves[C_graphTypeCount];
    std::vector<double> finalMagnitude;
    std::vector<double> finalPhase;
    double dragStartX = 0.0;
    double dragStartY = 0.0;
    std::unique_ptr<XControlGraphThumb> thumbs[C_graphTypeCount][C_bandPlaceCount];
    ComboBox maximumGainBox;
    ComboBox minimumGainBox;
    ToggleButton magnitudeSwitch;
    ToggleButton phaseSwitch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIControlGraphComponent)
};
