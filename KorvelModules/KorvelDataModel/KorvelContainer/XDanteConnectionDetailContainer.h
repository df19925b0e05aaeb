#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XNamedContainer.h"
#include "KorvelDataModel/KorvelDevice/XDanteConnectionListener.h"

class XDanteConnectionDetailDevice;
class XIO;
class XLink;

/*  The Dante routing model: connection-detail devices, and one routing link for every Dante
    subscription between them, from the transmit channel point to the subscribing receive channel
    point. A receiving unit tells its subscription as a connection name, the transmit channel's
    name or label, "@", and the transmitting unit's Dante name.

    A device added is wired at once from the subscriptions of all devices; from then on each
    subscription the units report rewires that receive channel, and each new transmit name adds
    the links it completes. Links that no longer match go only when the receiving unit reports
    its changed subscription. Every channel table a unit hands out is read within its entries and
    the unit's channel count: what lies past them counts as empty. Message thread only. */
class XDanteConnectionDetailContainer : public XNamedContainer,
                                        public XDanteConnectionListener
{
public:
    XDanteConnectionDetailContainer();
    ~XDanteConnectionDetailContainer() override;

    // A connection-detail device added is made this container's child, reports its channel
    // changes here and is wired to the other devices.
    void XaddChild (XBaseObject* child) override;
    // A connection-detail device stops reporting here before it is removed.
    void XremoveChild (XBaseObject* child) override;
    using XNamedContainer::XremoveChild;

    // The links between `device` and the other devices, from the subscriptions of both sides,
    // and the device's subscription texts beside its receive points.
    void XreConstructDanteIOConnection (XDanteConnectionDetailDevice* device);

    // The channel changes the devices report: a receive subscription rewires that channel, a new
    // transmit name adds the links it completes; a change type of the other side is logged.
    void XdanteConnectionInputModifiedHandler (KorvelDanteConnectionChangeType type, XBaseDevice* device, int channel) override;
    void XdanteConnectionOutputModifiedHandler (KorvelDanteConnectionChangeType type, XBaseDevice* device, int channel) override;

protected:
    // The links into receive channel `channel` of `device` made to follow its subscription.
    void xreConstructDanteInputConnection (XDanteConnectionDetailDevice* device, int channel);
    // The links that transmit channel `channel` of `device` completes with the subscriptions of
    // the other devices.
    void xreConstructDanteOutputConnection (XDanteConnectionDetailDevice* device, int channel);
    // The routing link that draws the subscription of receive channel `channel`; null when none.
    XLink* xgetDanteInputLinkObj (XDanteConnectionDetailDevice* device, int channel);

private:
    // The connection-detail devices among the children, in child order.
    Array<XDanteConnectionDetailDevice*> xgetDetailDevices();
    // Makes the routing link from transmit `output` of `source` to receive `input` of
    // `destination` unless it is there, marking both points modified; nothing when either point
    // is missing.
    static void xmakeLink (XDanteConnectionDetailDevice& source, int output, XDanteConnectionDetailDevice& destination, int input);
    // Deletes a link into `input` from `output`, marking both points modified.
    static void xremoveLink (XIO& output, XLink& link, XIO& input);

    JUCE_LEAK_DETECTOR (XDanteConnectionDetailContainer)
};
