#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelSystem/XSystemLink.h"

// The state of the subscription a routing link stands for; the views colour the line by it.
enum KorvelDanteConnectionLinkState : int32
{
    KorvelDanteConnectionLinkStateConnected = 0,     // the subscription is in place
    KorvelDanteConnectionLinkStateDisconnecting = 1  // its removal was asked of the unit, which has not reported it yet
};

/*  A routing link: one Dante subscription, from a transmit channel point to the receive channel
    point of the subscribing unit. It is written as the element DD_LNK inside its source point.
    The link goes only when the receiving unit reports the subscription gone. */
class XSystemDanteConnectionDetailLink : public XSystemLink
{
public:
    XSystemDanteConnectionDetailLink();
    ~XSystemDanteConnectionDetailLink() override = default;

    static const char* const C_elementName;

    //==============================================================================
    void XobjectInitialize() override;
    // A routing link mirrors a unit's subscription: there is nothing to copy into another link.
    void XobjectClone (XBaseObject* target, bool flag) override;

    // Stores the state and tells the views.
    void XsetLinkConnectionState (KorvelDanteConnectionLinkState state);
    KorvelDanteConnectionLinkState XgetLinkConnectionState() const noexcept    { return connectionState; }

private:
    KorvelDanteConnectionLinkState connectionState = KorvelDanteConnectionLinkStateConnected;

    JUCE_LEAK_DETECTOR (XSystemDanteConnectionDetailLink)
};
