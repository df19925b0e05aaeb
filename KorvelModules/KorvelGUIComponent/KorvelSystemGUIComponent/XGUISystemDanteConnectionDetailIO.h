#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelSystemGUIComponent/XGUISystemIO.h"
#include "KorvelUtility/KorvelGUIUtility/XMouseMoveEventFilter.h"
#include <memory>

class XSystemDanteConnectionDetailIO;

/*  The view of one Dante channel point of a connection-detail device in the routing views: a
    full-length stripe in the matrix (a receive row or a transmit column), a 12 x 20 pin under the
    transmitter strip or a 20 x 12 pin beside the receiver strip. A click on a crossing of the
    matrix, or a pin dropped on another pin, asks the receiving device to subscribe; the view
    writes no routing itself, the links follow when the device reports its routing.

    A refused request takes its pending marker away again and tells the user, so a marker on the
    screen always stands for a request the device took. While the mouse is over a stripe the two
    channels of the crossing under it are highlighted on every view of them. Message thread only. */
class XGUISystemDanteConnectionDetailIO : public XGUISystemIO,
                                          public XMouseFilterEventListener,
                                          public TooltipClient
{
public:
    explicit XGUISystemDanteConnectionDetailIO (XComponent* model);
    ~XGUISystemDanteConnectionDetailIO() override;

    void XsetConnectionReadyHighlight (bool on);
    void XsetPendingLinkIndicator (int x);
    void XclearPendingLinkIndicator();

    void XobtainDataFromModel() override;
    bool XisDropOkay (XIODescription* offered) override;
    void XhandleDropItem (XGUIIO* other) override;
    void XIONewInputAndOutputSourceLinkCreatedHandler (XLink* link, unsigned short sourceID, int sourceIndex,
                                                       unsigned short destID, int destIndex) override;
    void XIONewOutputSourceLinkCreatedHandler (XLink* link, unsigned short sourceID, int sourceIndex,
                                               unsigned short destID, int destIndex) override;
    void XIOInputAndOutputSourceLinkDeletedHandler (XLink* link) override;
    void XIOOutputSourceLinkDeletedHandler (XLink* link) override;
    void XIOClearDanteConnectionName() override;
    void XIOAddDanteConnectionName (const String& name) override;
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void paint (Graphics& g) override;
    void mouseDown (const MouseEvent& event) override;
    void mouseDrag (const MouseEvent& event) override;
    void XmouseFilterEventHandler (KorvelMouseEventType type, int x, int y, int, int) override;
    void mouseEnter (const MouseEvent& event) override;
    void mouseExit (const MouseEvent& event) override;
    void mouseMove (const MouseEvent& event) override;
    String getTooltip() override;

    const String& XgetConnectionNames() const noexcept                               { return connectionNames; }
    XGUISystemDanteConnectionDetailIO* XgetHighlightedPartner() const noexcept       { return highlightedPartner.getComponent(); }
    // The marker of a requested subscription while it is shown; null otherwise.
    DrawablePath* XgetPendingMarker() const noexcept                                 { return pendingMarker.get(); }

    static constexpr float C_stripeAlpha = 0.4f;
    static constexpr int C_markerSize = 12;
    static constexpr float C_markerCorner = 4.0f;
    // The warning of a request the device refused, and of a rate mismatch.
    static constexpr int C_refusedMessage = 327;
    static constexpr int C_rateMismatchMessage = 220;

    static Colour XgetStripeColour();

private:
    XSystemDanteConnectionDetailIO* xgetChannelModel() const;
    bool xisStripe() const noexcept    { return guiIOBehavior == KorvelGUIIOBehaviorGridBand; }
    // The point of the opposite direction under a container position, found through the editor.
    XGUISystemDanteConnectionDetailIO* xlocate (int containerX, int containerY);
    void xsetPartner (XGUISystemDanteConnectionDetailIO* partner);

    String connectionNames;
    // Not owned; its device may go while the mouse is over this stripe.
    Component::SafePointer<XGUISystemDanteConnectionDetailIO> highlightedPartner;
    std::unique_ptr<DrawablePath> pendingMarker;
    bool listeningToFilter = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUISystemDanteConnectionDetailIO)
};
