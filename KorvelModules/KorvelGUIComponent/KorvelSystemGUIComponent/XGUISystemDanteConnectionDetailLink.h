#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelSystemGUIComponent/XGUISystemLink.h"

class XSystemDanteConnectionDetailLink;

/*  The view of one Dante subscription in the routing matrix: a 12 x 12 marker on the crossing of
    the transmit column and the receive row, lime while the subscription stands and red while a
    change is under way. A left click asks the receiving device to clear the subscription; the
    view goes when the device reports it gone. A clear the device refuses leaves the marker lime
    and tells the user. The marker cannot be moved, bent or routed. Message thread only. */
class XGUISystemDanteConnectionDetailLink : public XGUISystemLink
{
public:
    explicit XGUISystemDanteConnectionDetailLink (XComponent* model);
    ~XGUISystemDanteConnectionDetailLink() override = default;

    void XobjectInitialize() override;
    void XrefreshGUIObject() override;
    void XsetSelectState (bool selected) override;
    bool XreConnectGUILinks() override;
    void XupdatePathPosition() override;
    void mouseDown (const MouseEvent& event) override;
    void mouseUp (const MouseEvent& event) override;
    void mouseDrag (const MouseEvent& event) override;
    bool hitTest (int x, int y) override;
    void mouseEnter (const MouseEvent& event) override;
    void mouseExit (const MouseEvent& event) override;
    void paint (Graphics& g) override;

    Colour XgetMarkerFill() const noexcept    { return markerFill; }

    // The link type that keeps the marker out of the automatic routing.
    static constexpr int C_markerLinkType = 5;
    static constexpr int C_markerSize = 12;
    static constexpr float C_markerCorner = 4.0f;
    static constexpr float C_selectedThickness = 4.0f;

private:
    XSystemDanteConnectionDetailLink* xgetRoutingModel() const;
    void xupdateFill();
    void xhighlightEnds (bool on);

    Colour markerFill;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUISystemDanteConnectionDetailLink)
};
