#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XFilteredThumbDrag.h"
#include "KorvelID/XControlGraphID.h"

class XGUIComponent;
class XGUIControlGraphComponent;

// The kind of a band's handle on the response graph: what a drag moves and which side handles
// a selected handle shows.
enum KorvelGraphThumbType : int
{
    KorvelGraphThumbGain = 0,                   // gain (vertical)
    KorvelGraphThumbFrequency = 1,              // frequency (horizontal)
    KorvelGraphThumbGainFrequency = 2,          // both
    KorvelGraphThumbGainFrequencyBandwidth = 3, // both, side handles for the bandwidth
    KorvelGraphThumbFrequencyAngle = 4,         // frequency, side handles for the phase angle
    KorvelGraphThumbFrequencyBandwidth = 5      // frequency, side handles for the bandwidth
};

/*  The round handle that the graph view puts on every band of its curve. The handle only
    measures the drag, from the press: the first movement goes to the graph view at once, later
    ones through the mouse-move filter at most every 40 ms, and a movement still waiting at the
    release is delivered before the drag ends, so the band ends where the finger did. A selected
    handle of a bandwidth or angle kind shows two side handles, 30 to 85 pixels from its centre,
    which set the band's bandwidth or angle when dragged sideways. A double click before a drag
    makes it 8 times finer, a triple click 16 times.

    The graph view creates and deletes its handles as band counts change; a handle deleted during
    a drag leaves the mouse-move filter with it. A handle whose parent is not a graph view, or
    that is not controllable (stop cursor), ignores touches but is still drawn. Message thread
    only. */
class XControlGraphThumb : public Component,
                           public XMouseFilterEventListener
{
public:
    XControlGraphThumb (KorvelGraphThumbType thumbType, XGUIComponent* parent, bool notControllable,
                        KorvelControlGraphType graphType, unsigned char band);
    ~XControlGraphThumb() override;

    // Centres the handle on (x, y) of the graph view, when that moved or a refresh is pending.
    void XsetPosition (int newX, int newY);
    // Selected handles of the side-handle kinds are 200 pixels wide, others 42; unselected 40.
    void XsetSelectedState (bool selected);
    bool XisSelected() const noexcept                   { return selectedState; }
    // The side handles' place as a fraction of their travel (kinds 3, 4 and 5 only).
    void XsetSidePercentage (double fraction);
    void XsetNonControllable (bool notControllable);
    // Ends a drag under way without delivering anything more (the waiting movement is dropped;
    // later movements and the release of the same press are ignored).
    void XcancelDrag();

    KorvelGraphThumbType XgetThumbType() const noexcept     { return thumbType; }
    KorvelControlGraphType XgetGraphType() const noexcept   { return graphType; }
    unsigned char XgetBand() const noexcept                 { return band; }
    const String& XgetLabel() const noexcept                { return label; }
    int XgetCentreX() const noexcept                        { return centreX; }
    int XgetCentreY() const noexcept                        { return centreY; }
    double XgetSidePercentage() const noexcept              { return sideFraction; }
    int XgetSideDistance() const noexcept                   { return sideDistance; }
    int XgetFineFactor() const noexcept                     { return fineFactor; }
    bool XisPressed() const noexcept                        { return pressed; }
    bool XisSideDragging() const noexcept                   { return sideDragging; }

    // A filtered movement of the drag: the distances from the press.
    void XmouseFilterEventHandler (KorvelMouseEventType type, int dx, int dy, int, int) override;

    void paint (Graphics& g) override;
    void mouseDown (const MouseEvent& event) override;
    void mouseUp (const MouseEvent& event) override;
    void mouseDrag (const MouseEvent& event) override;
    bool hitTest (int localX, int localY) override;

    static constexpr int C_defaultSize = 40;
    static constexpr int C_selectedWidth = 42;
    static constexpr int C_selectedSideWidth = 200;
    static constexpr int C_handleRadius = 20;
    // Side handles: distance = 55 * fraction + 30.
    static constexpr int C_sideTravel = 55;
    static constexpr int C_sideOffset = 30;

private:
    static bool xhasSideHandles (KorvelGraphThumbType type) noexcept;
    XGUIControlGraphComponent* xgetGraph() const;
    bool xisWithin (int localX, int localY, int centreOffsetX, int radius) const noexcept;
    void xapplyCursor (const char* invalidTypeMessage);

    KorvelGraphThumbType thumbType;
    KorvelControlGraphType graphType;
    unsigned char band;
    String label;
    XGUIComponent* parentView;
    int centreX = 0, centreY = 0;
    int thumbWidth = C_defaultSize, thumbHeight = C_defaultSize;
    bool pressed = false;
    bool selectedState = false;
    bool refreshPending = true;
    double sideFraction = 0.0;
    int sideDistance = 50;
    bool sideDragging = false;
    int sideDragStart = 0;
    bool rightHandle = false;
    int fineFactor = 1;
    bool notControllable;
    XFilteredThumbDrag drag { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XControlGraphThumb)
};
