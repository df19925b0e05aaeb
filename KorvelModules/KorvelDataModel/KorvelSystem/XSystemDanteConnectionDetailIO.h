#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelSystem/XSystemIO.h"

// The state of a channel point's subscription. Only the initial state is defined: nothing in the
// model sets another one yet; the views may.
enum KorvelDanteConnectionIOState : int32
{
    KorvelDanteConnectionIOStateIdle = 0
};

/*  One channel of a Dante unit on the routing view: an input per receive channel, an output per
    transmit channel. Links from it are routing links, each standing for one subscription of a
    receiving unit. The point keeps no subscription text of its own: it passes the names the unit
    reports to its views, which show them beside the point. The ready highlight and the pending
    marker belong to a link being drawn with the mouse and are only shown by the views. */
class XSystemDanteConnectionDetailIO : public XSystemIO
{
public:
    XSystemDanteConnectionDetailIO();
    ~XSystemDanteConnectionDetailIO() override = default;

    static constexpr int C_noPendingLink = -1;

    //==============================================================================
    void XobjectInitialize() override;
    // A channel point mirrors a unit on the network: there is nothing to copy into another point.
    void XobjectClone (XBaseObject* target, bool flag) override;

    //==============================================================================
    // The subscription text shown beside the point, through the point's IO listeners.
    void XclearConnectionName();
    void XaddConnectionName (const String& name);

    void XsetIOConnectionState (KorvelDanteConnectionIOState state) noexcept    { connectionState = state; }
    KorvelDanteConnectionIOState XgetIOConnectionState() const noexcept         { return connectionState; }

    // A change is stored and sent to the views; setting the value the point has sends nothing.
    void XsetConnectionReadyHighlight (bool on);
    bool XisReadyHighlight() const noexcept    { return readyHighlight; }

    // The horizontal position of a link being drawn to the point, or C_noPendingLink.
    void XsetPendingLinkIndicator (int x);
    void XclearPendingLinkIndicator();
    int XgetPendingLinkIndicatorPosX() const noexcept    { return pendingLinkX; }

protected:
    // The point reads as every system port does (its element name, behaviour and IO type must
    // agree); its links are the DD_LNK children.
    bool xloadCables (XmlElement* element) override;

private:
    KorvelDanteConnectionIOState connectionState = KorvelDanteConnectionIOStateIdle;
    bool readyHighlight = false;
    int pendingLinkX = C_noPendingLink;

    JUCE_LEAK_DETECTOR (XSystemDanteConnectionDetailIO)
};
