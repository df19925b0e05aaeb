#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XDanteConnectionDetailContainer.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelBaseComponent/XLink.h"
#include "KorvelDataModel/KorvelDevice/XDanteConnectionDetailDevice.h"
#include "KorvelDataModel/KorvelSystem/XSystemDanteConnectionDetailIO.h"
#include "KorvelDataModel/KorvelSystem/XSystemDanteConnectionDetailLink.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include <cstring>

namespace
{
    using XRoutingChannels = XPhysicalDevice::XTextChannels;

    // What the routing reads of one device's unit, taken once per rewiring: its Dante name, its
    // channel counts and its channel tables. A table is read only inside its entries and below
    // the unit's channel count: what lies past either counts as empty.
    struct XRoutingUnit
    {
        explicit XRoutingUnit (XDanteConnectionDetailDevice& unitDevice)
            : device (&unitDevice),
              name (unitDevice.XgetDanteDeviceName()),
              subscriptions (unitDevice.XgetDanteReceiveConnectionNames()),
              transmitNames (unitDevice.XgetDanteTransmitChannelNames()),
              transmitLabels (unitDevice.XgetDanteTransmitChannelLabels()),
              receiveChannels (unitDevice.XgetDanteNumOfInput()),
              transmitChannels (unitDevice.XgetDanteNumOfOutput())
        {
        }

        static const String& xentry (const XRoutingChannels* table, int count, int index)
        {
            if (table == nullptr || ! isPositiveAndBelow (index, jmin (count, (int) table->size())))
                return XUtility::C_stringEmpty;
            return (*table)[(size_t) index];
        }

        // The receive (transmit) channels whose entries can hold text: every later one is empty.
        int xreadableReceiveChannels() const noexcept     { return jlimit (0, XDanteDeviceProxy::C_maxChannels, receiveChannels); }
        int xreadableTransmitChannels() const noexcept    { return jlimit (0, XDanteDeviceProxy::C_maxChannels, transmitChannels); }

        const String& xsubscription (int channel) const   { return xentry (subscriptions, receiveChannels, channel); }

        // Whether transmit channel `channel` is the one a subscription's channel part names: by its
        // name or by its label. An empty part names no channel: an empty entry is a channel
        // without a label (or a name the unit has not told), not a channel called "".
        bool xtransmits (int channel, const String& channelPart) const
        {
            return channelPart.isNotEmpty()
                && (xentry (transmitNames, transmitChannels, channel) == channelPart
                    || xentry (transmitLabels, transmitChannels, channel) == channelPart);
        }

        XDanteConnectionDetailDevice* device;
        String name;
        const XRoutingChannels* subscriptions;
        const XRoutingChannels* transmitNames;
        const XRoutingChannels* transmitLabels;
        int receiveChannels;
        int transmitChannels;
    };

    /*  A subscription text as the routing reads it: the channel part before the first "@" and
        the device part after it. A text without "@" names a device and no channel; a text whose
        "@" comes first names nothing. (The shared splitter reads a text without "@" as naming
        nothing at all, which would keep such a subscription off the routing view.) */
    struct XRoutingSubscription
    {
        explicit XRoutingSubscription (const String& text)
        {
            const int at = text.indexOfChar ('@');
            if (at < 0)
            {
                device = text;
            }
            else if (at > 0)
            {
                channel = text.substring (0, at);
                device = text.substring (at + 1);
            }
        }

        // Whether the device part of `text` is `deviceName`, not empty; no copy is made (the
        // check runs for every subscription of every unit when a device is added).
        static bool xnamesDevice (const String& text, const String& deviceName)
        {
            if (deviceName.isEmpty())
                return false;

            // An "@" never occurs inside a multi-byte UTF-8 sequence.
            const char* const whole = text.toRawUTF8();
            const char* const at = std::strchr (whole, '@');
            if (at == whole)
                return false;

            return std::strcmp (at != nullptr ? at + 1 : whole, deviceName.toRawUTF8()) == 0;
        }

        String device, channel;
    };

    // Makes the links of receive channel `input` of `receiver`: one from every transmit channel
    // of `transmitter` that its subscription names (only from `onlyOutput` when it is given).
    template <typename MakeLink>
    void xlinkSubscription (const XRoutingUnit& receiver, int input, const XRoutingUnit& transmitter, MakeLink&& makeLink,
                            int onlyOutput = -1)
    {
        const String& text = receiver.xsubscription (input);
        if (! XRoutingSubscription::xnamesDevice (text, transmitter.name))
            return;

        const XRoutingSubscription subscription (text);
        const int first = onlyOutput >= 0 ? onlyOutput : 0;
        const int end = onlyOutput >= 0 ? onlyOutput + 1 : transmitter.xreadableTransmitChannels();

        for (int output = first; output < end; ++output)
            if (transmitter.xtransmits (output, subscription.channel))
                makeLink (*transmitter.device, output, *receiver.device, input);
    }
}

//==============================================================================
XDanteConnectionDetailContainer::XDanteConnectionDetailContainer()
{
    XsetNonEditable (true);
}

XDanteConnectionDetailContainer::~XDanteConnectionDetailContainer()
{
    // The children go with the container part; none may report here meanwhile.
    for (auto* device : xgetDetailDevices())
        device->XremoveDanteConnectionListener (this);
}

Array<XDanteConnectionDetailDevice*> XDanteConnectionDetailContainer::xgetDetailDevices()
{
    Array<XDanteConnectionDetailDevice*> devices;
    for (auto* child : XgetAllChildrenArray())
        if (auto* device = dynamic_cast<XDanteConnectionDetailDevice*> (child))
            devices.add (device);
    return devices;
}

void XDanteConnectionDetailContainer::XaddChild (XBaseObject* child)
{
    auto* device = dynamic_cast<XDanteConnectionDetailDevice*> (child);

    // Its links find the other devices through the container the device sits in.
    if (device != nullptr)
        device->xreParentObject (this);

    XNamedContainer::XaddChild (child);

    if (device == nullptr)
        return;

    device->XaddDanteConnectionListener (this);
    XLogger::Xlog (XLogLevelError, "Adding Device :" + device->XgetDanteDeviceName() + " numIn:" + String (device->XgetDanteNumOfInput())
                                       + " numOut:" + String (device->XgetDanteNumOfOutput()));
    XreConstructDanteIOConnection (device);
}

void XDanteConnectionDetailContainer::XremoveChild (XBaseObject* child)
{
    if (auto* device = dynamic_cast<XDanteConnectionDetailDevice*> (child))
        device->XremoveDanteConnectionListener (this);

    XNamedContainer::XremoveChild (child);
}

//==============================================================================
void XDanteConnectionDetailContainer::xmakeLink (XDanteConnectionDetailDevice& source, int output,
                                                 XDanteConnectionDetailDevice& destination, int input)
{
    // A channel the unit tells of may have no point (a count the device refused).
    auto* from = source.XgetDantePoint (true, output);
    auto* to = destination.XgetDantePoint (false, input);
    if (from == nullptr || to == nullptr
        || from->XcheckLinkAlreadyExists (source.XgetComponentID(), output, destination.XgetComponentID(), input))
        return;

    // A link the connectivity model refuses (it logs why) changes nothing.
    if (from->XcreateNewOutputLink (source.XgetComponentID(), output, destination.XgetComponentID(), input) == nullptr)
        return;

    to->XsetModifiedState (true);
    from->XsetModifiedState (true);
}

void XDanteConnectionDetailContainer::xremoveLink (XIO& output, XLink& link, XIO& input)
{
    output.XdeleteOutputLinkFromDataModel (&link);
    input.XsetModifiedState (true);
    output.XsetModifiedState (true);
}

void XDanteConnectionDetailContainer::XreConstructDanteIOConnection (XDanteConnectionDetailDevice* device)
{
    if (device == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDanteConnectionDetailContainer::XreConstructDanteIOConnection: Invalid object type passed in!");
        return;
    }

    const XRoutingUnit added (*device);
    const int shown = jmin (added.receiveChannels, device->XgetNumberOfInputConnection());
    for (int input = 0; input < shown; ++input)
        device->XaddInputConnectionName (input, added.xsubscription (input));

    // A device's subscriptions to its own channels are drawn when the unit reports them.
    for (auto* other : xgetDetailDevices())
    {
        if (other == device)
            continue;

        const XRoutingUnit peer (*other);
        for (int input = 0; input < peer.xreadableReceiveChannels(); ++input)
            xlinkSubscription (peer, input, added, &XDanteConnectionDetailContainer::xmakeLink);
        for (int input = 0; input < added.xreadableReceiveChannels(); ++input)
            xlinkSubscription (added, input, peer, &XDanteConnectionDetailContainer::xmakeLink);
    }
}

//==============================================================================
void XDanteConnectionDetailContainer::xreConstructDanteInputConnection (XDanteConnectionDetailDevice* device, int channel)
{
    if (device == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDanteConnectionDetailContainer::xreConstructDanteInputConnection: Invalid object type passed in!");
        return;
    }

    const auto devices = xgetDetailDevices();
    const XRoutingUnit receiver (*device);
    const String& text = receiver.xsubscription (channel);
    XIO* const input = device->XgetDantePoint (false, channel);
    auto* const channelPoint = device->XgetChannelPoint (false, channel);

    if (channelPoint != nullptr)
        channelPoint->XclearConnectionName();

    if (input == nullptr)
        return;

    // A receive point holds one link: the one an earlier subscription left. That includes a
    // link from the device's own transmit channel, which would otherwise stay for good and keep
    // every later subscription of the channel from being drawn.
    XLink* oldLink = input->XgetInputLink();
    auto* oldOutput = oldLink != nullptr ? dynamic_cast<XIO*> (oldLink->XgetParent()) : nullptr;
    auto* oldSource = oldOutput != nullptr ? dynamic_cast<XDanteConnectionDetailDevice*> (oldOutput->XgetParent()) : nullptr;
    if (! devices.contains (oldSource) || oldSource->XgetDantePoint (true, oldLink->XgetSourceIndex()) != oldOutput)
        oldLink = nullptr;

    const XRoutingSubscription subscription (text);
    if (subscription.device.isEmpty())
    {
        // No subscription: the channel shows no text and no link.
        if (oldLink != nullptr)
            xremoveLink (*oldOutput, *oldLink, *input);
        return;
    }

    if (oldLink != nullptr)
    {
        const XRoutingUnit oldTransmitter (*oldSource);
        const int oldChannel = oldLink->XgetSourceIndex();

        // Only the channels the unit tells of are compared; a link from past them stays.
        if (oldChannel < oldTransmitter.transmitChannels)
        {
            if (oldTransmitter.name == subscription.device && oldTransmitter.xtransmits (oldChannel, subscription.channel))
            {
                // The subscription is drawn already.
                if (channelPoint != nullptr)
                    channelPoint->XaddConnectionName (text);
                return;
            }
            xremoveLink (*oldOutput, *oldLink, *input);
        }
    }

    if (channelPoint != nullptr)
        channelPoint->XaddConnectionName (text);

    // The device's own transmit channels count too: a unit may subscribe to itself.
    for (auto* transmitter : devices)
        if (transmitter->XgetDanteDeviceName() == subscription.device)
            xlinkSubscription (receiver, channel, XRoutingUnit (*transmitter), &XDanteConnectionDetailContainer::xmakeLink);
}

void XDanteConnectionDetailContainer::xreConstructDanteOutputConnection (XDanteConnectionDetailDevice* device, int channel)
{
    if (device == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDanteConnectionDetailContainer::xreConstructDanteOutputConnection: Invalid object type passed in!");
        return;
    }

    if (device->XgetDantePoint (true, channel) == nullptr)
        return;

    const XRoutingUnit transmitter (*device);
    for (auto* other : xgetDetailDevices())
    {
        if (other == device)
            continue;

        const XRoutingUnit receiver (*other);
        for (int input = 0; input < receiver.xreadableReceiveChannels(); ++input)
            xlinkSubscription (receiver, input, transmitter, &XDanteConnectionDetailContainer::xmakeLink, channel);
    }
}

XLink* XDanteConnectionDetailContainer::xgetDanteInputLinkObj (XDanteConnectionDetailDevice* device, int channel)
{
    if (device == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDanteConnectionDetailContainer::xgetDanteInputLinkObj: Invalid object type passed in!");
        return nullptr;
    }

    auto* input = device->XgetChannelPoint (false, channel);
    if (input == nullptr)
        return nullptr;

    const XRoutingUnit receiver (*device);
    const XRoutingSubscription subscription (receiver.xsubscription (channel));
    XLink* found = nullptr;
    const auto findLink = [input, &found] (XDanteConnectionDetailDevice& source, int output, XDanteConnectionDetailDevice&, int)
    {
        if (found != nullptr)
            return;
        if (auto* point = source.XgetDantePoint (true, output))
            for (auto* link : point->XgetOutputLinks())
                if (dynamic_cast<XSystemDanteConnectionDetailLink*> (link) != nullptr && link->XgetDestinationIOObject() == input)
                {
                    found = link;
                    return;
                }
    };

    for (auto* transmitter : xgetDetailDevices())
    {
        if (transmitter->XgetDanteDeviceName() == subscription.device)
            xlinkSubscription (receiver, channel, XRoutingUnit (*transmitter), findLink);
        if (found != nullptr)
            break;
    }
    return found;
}

//==============================================================================
void XDanteConnectionDetailContainer::XdanteConnectionInputModifiedHandler (KorvelDanteConnectionChangeType type, XBaseDevice* device,
                                                                           int channel)
{
    auto* detail = dynamic_cast<XDanteConnectionDetailDevice*> (device);
    if (detail == nullptr)
        return;

    switch (type)
    {
        case KorvelDanteReceiveConnectionChanged:
        case KorvelDanteReceiveConnectionConfirmed:
            xreConstructDanteInputConnection (detail, channel);
            break;

        case KorvelDanteReceiveNameChanged:
        case KorvelDanteReceiveMuteChanged:
        case KorvelDanteReceiveSamplingRateChanged:
        case KorvelDanteReceiveNameConfirmed:
        case KorvelDanteReceiveMuteConfirmed:
            break;

        default:
            XLogger::Xlog (XLogLevelError, "XDanteConnectionDetailContainer::XdanteConnectionInputModifiedHandler: Invalid event type:"
                                               + String ((int) type));
            break;
    }
}

void XDanteConnectionDetailContainer::XdanteConnectionOutputModifiedHandler (KorvelDanteConnectionChangeType type, XBaseDevice* device,
                                                                            int channel)
{
    auto* detail = dynamic_cast<XDanteConnectionDetailDevice*> (device);
    if (detail == nullptr)
        return;

    if (type == KorvelDanteTransmitNameChanged)
        xreConstructDanteOutputConnection (detail, channel);
    else if (type < KorvelDanteTransmitLabelChanged || type > KorvelDanteTransmitEnableConfirmed)
        XLogger::Xlog (XLogLevelError, "XDanteConnectionDetailContainer::XdanteConnectionOutputModifiedHandler: Invalid event type:"
                                           + String ((int) type));
}
