#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XGenericProtocolOwner.h"
#include "KorvelNetwork/KorvelGenericProtocol/XGenericMessage.h"
#include <atomic>
#include <memory>

class XDSPGenericParameterID;
class XGenericProtocolDescription;

/*  The generic DSP service's record of one device protocol for one purpose (start-up messages,
    periodic messages, or the messages received data is matched against): the messages, built
    once, with their schedule, the device's address and ports, and the parameter address used as
    the template when received data is read into keys and values.

    No lock: the in-use mark is the guard. Whoever works with the list's messages marks it in use
    first (under the service's lock) and skips the list when that is refused. */
class XGenericMessageProcessingList
{
public:
    // `owner` keeps the protocol description alive for as long as the list exists.
    XGenericMessageProcessingList (const XGenericProtocolDescription* protocol, const String& targetIP, int targetPort, int localPort,
                                   XGenericProtocolOwner owner = {});
    ~XGenericMessageProcessingList();

    // Takes the message (already built) with its period, start offset and send gap in ms; false,
    // and the caller keeps the message, when it is null or its description is already listed.
    bool XaddProcessingMessage (XGenericMessage* message, int period, int startOffset, int sendGap);
    // Takes ownership of the parameter address, deleting the one held before; true.
    bool XsetProcessingParameterIDObject (XDSPGenericParameterID* address);

    // The message at `index` or null; `index` then moves to the next message, or -1 at the end.
    XGenericMessage* XgetNextMessage (int& index) const;
    // Whether the message is due now, `elapsedMs` after the last call.
    bool XisTimeout (int index, int elapsedMs);
    void XsetPeriodicTimer (int index, int period);
    int XgetSendGap (int index) const;

    XDSPGenericParameterID* XgetParamID() const noexcept                   { return parameterID.get(); }
    const XGenericProtocolDescription* XgetProtocolDesc() const noexcept   { return protocol; }
    const XGenericProtocolOwner& XgetProtocolOwner() const noexcept        { return owner; }
    const String& XgetTargetIPAddress() const noexcept                    { return targetIP; }
    int XgetTargetPort() const noexcept                                    { return targetPort; }
    int XgetLocalPort() const noexcept                                     { return localPort; }
    const Array<const unsigned char*>& XgetMessageBufferList() const noexcept   { return messageBuffers; }
    const Array<int>& XgetMessageSizeList() const noexcept                 { return messageSizes; }
    const Array<int>& XgetMessageSendGapList() const noexcept              { return sendGaps; }

    // The list's place in the service's cycle while a send gap holds it: the message to go on
    // with, the time it may go (ms of the high-resolution counter) and the service's gap epoch
    // the hold was made in (a hold of an earlier epoch holds nothing). Only the holder of the
    // in-use mark reads or sets it.
    struct XGapHold
    {
        int nextIndex = 0;
        double resumeAtMs = 0.0;
        int epoch = -1;
    };
    const XGapHold& XgetGapHold() const noexcept                          { return gapHold; }
    void XholdForGap (int nextIndex, double resumeAtMs, int epoch) noexcept   { gapHold = { nextIndex, resumeAtMs, epoch }; }
    void XreleaseGap() noexcept                                            { gapHold = {}; }

    void XsetReadyToCleanup() noexcept                                     { readyToCleanup = true; }
    // Refused (false) when setting a mark that is already set; clearing always succeeds.
    bool XsetInUse (bool inUse) noexcept;
    bool XokayToCleanup() const noexcept                                   { return readyToCleanup && ! inUse; }

private:
    OwnedArray<XGenericMessage> messages;
    Array<const unsigned char*> messageBuffers;
    Array<int> messageSizes;
    std::unique_ptr<XDSPGenericParameterID> parameterID;
    const XGenericProtocolDescription* protocol;
    const XGenericProtocolOwner owner;
    String targetIP;
    int targetPort;
    int localPort;
    std::atomic<bool> readyToCleanup { false };
    std::atomic<bool> inUse { false };
    Array<int> periods, startOffsets, counters, sendGaps;
    XGapHold gapHold;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGenericMessageProcessingList)
};
