#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelGenericProtocol/XGenericMessageProcessingList.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include <limits>

XGenericMessageProcessingList::XGenericMessageProcessingList (const XGenericProtocolDescription* protocolDescription,
                                                              const String& targetIPAddress, int target, int local,
                                                              XGenericProtocolOwner protocolOwner)
    : protocol (protocolDescription), owner (std::move (protocolOwner)), targetIP (targetIPAddress), targetPort (target), localPort (local)
{
}

XGenericMessageProcessingList::~XGenericMessageProcessingList() = default;

bool XGenericMessageProcessingList::XaddProcessingMessage (XGenericMessage* message, int period, int startOffset, int sendGap)
{
    if (message == nullptr)
        return false;

    for (const auto* listed : messages)
        if (listed->XgetMessageDescription() == message->XgetMessageDescription())
            return false;

    int counter = 0;
    if (period >= 1)
        counter = startOffset >= 1 ? period - startOffset : period;

    int length = 0;
    const unsigned char* bytes = message->XgetExistingMessageBuffer (length);

    messages.add (message);
    messageBuffers.add (bytes);
    messageSizes.add (length);
    periods.add (period);
    startOffsets.add (startOffset);
    counters.add (counter);
    sendGaps.add (sendGap);
    return true;
}

bool XGenericMessageProcessingList::XsetProcessingParameterIDObject (XDSPGenericParameterID* address)
{
    parameterID.reset (address);
    return true;
}

XGenericMessage* XGenericMessageProcessingList::XgetNextMessage (int& index) const
{
    const int count = messages.size();
    XGenericMessage* message = (index >= 0 && index < count) ? messages.getUnchecked (index) : nullptr;
    index = (index < count - 1) ? index + 1 : -1;
    return message;
}

bool XGenericMessageProcessingList::XisTimeout (int index, int elapsedMs)
{
    if (! isPositiveAndBelow (index, jmin (periods.size(), counters.size(), startOffsets.size())))
        return false;

    const int period = periods.getUnchecked (index);
    const int startOffset = startOffsets.getUnchecked (index);

    // Counted in 64 bits and kept within the integers: a period or offset near the end of the
    // range must not wrap the counter.
    const auto grown = [this, index, elapsedMs]
    {
        const int64 sum = (int64) counters.getUnchecked (index) + (int64) elapsedMs;
        const int value = (int) jlimit ((int64) std::numeric_limits<int>::min(), (int64) std::numeric_limits<int>::max(), sum);
        counters.set (index, value);
        return value;
    };

    if (period <= 0)
    {
        if (startOffset <= 0)
            return false;

        if (grown() > startOffset)
        {
            counters.set (index, 0);
            startOffsets.set (index, -1);
            return true;
        }
        return false;
    }

    if (grown() >= period)
    {
        counters.set (index, 0);
        return true;
    }
    return false;
}

void XGenericMessageProcessingList::XsetPeriodicTimer (int index, int period)
{
    if (! isPositiveAndBelow (index, jmin (periods.size(), counters.size())))
        return;

    periods.set (index, period);
    counters.set (index, period);
}

int XGenericMessageProcessingList::XgetSendGap (int index) const
{
    return isPositiveAndBelow (index, sendGaps.size()) ? sendGaps.getUnchecked (index) : -1;
}

bool XGenericMessageProcessingList::XsetInUse (bool mark) noexcept
{
    if (! mark)
    {
        inUse = false;
        return true;
    }

    bool expected = false;
    return inUse.compare_exchange_strong (expected, true);
}
