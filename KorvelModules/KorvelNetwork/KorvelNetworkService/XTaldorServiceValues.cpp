#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPTaldorClient.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

#include <limits>

// DSP and control-logic values: single writes and reads, the paced refreshes of a whole device,
// the wire texts of a write or read, and the subscriptions that make a device push its values
// on its update connection.

namespace
{
    // A DSP refresh asks for this many parameters at once and pauses after each reply, so that
    // a large device is not flooded.
    constexpr int C_refreshBatchSize = 20;
    constexpr int C_refreshPauseMs = 20;

    // Sends a value request on the device's control connection through the command engine's
    // exchange: true when the device answered "Ok", whose frame is then at the start of reply.
    // A failure leaves the exchange's line and the operation's, as a failed write does.
    bool exchangeValueRequest (XTaldorService& service, XTaldorDeviceID& device, const XTaldorMessage& request,
                               const char* operation, MemoryBlock& reply, uint32& replyLength)
    {
        reply.setSize (1024);

        if (service.xtcpSendControlCommandAndGetReply (&device, request, reply, replyLength))
            return true;

        XLogger::Xlog (XLogLevelError, "XTaldorService->" + String (operation) + ": Error sending message");
        return false;
    }

    // A value request of the kind with one segment per target, each with an empty value.
    std::unique_ptr<XTaldorMessage> valueRequest (KorvelTaldorCommandID command, const StringArray& targets)
    {
        auto message = XTaldorMessage::XcreateMessageForCommand (command);
        message->XinitializeMessage (command);

        for (const auto& target : targets)
            message->XaddSegment (command, reinterpret_cast<const unsigned char*> (target.toRawUTF8()),
                                  (uint32) target.getNumBytesAsUTF8(), nullptr, 0);

        return message;
    }

    // The targets of the Taldor addresses among the entries from start to end.
    StringArray taldorTargets (const Array<XDSPParameterID*>& parameters, int start, int end)
    {
        StringArray targets;

        for (int index = start; index < end; ++index)
            if (const auto* address = dynamic_cast<const XDSPKorvelParameterID*> (parameters[index]))
                targets.add (address->XgetProtocolTargetString());

        return targets;
    }

    // One request of the command per batch of targets, each reply's values to the listeners,
    // a pause after each; the first failure ends the refresh.
    bool refreshValues (XTaldorService& service, XDeviceID* device, KorvelTaldorCommandID command,
                        const std::vector<StringArray>& batches, int pauseMs, const char* operation)
    {
        auto* taldor = XTaldorService::xgetTransferDevice (device, operation);

        if (taldor == nullptr)
            return false;

        MemoryBlock reply;
        uint32 replyLength = 0;

        for (const auto& targets : batches)
        {
            if (! exchangeValueRequest (service, *taldor, *valueRequest (command, targets), operation, reply, replyLength)
                || ! service.xreportReadValues (taldor->XgetDeviceID(), XTaldorMessage::XgetCommandMessageType (command),
                                                reply, replyLength))
                return false;

            if (pauseMs > 0)
                Thread::sleep (pauseMs);
        }

        return true;
    }

    // The frame's text without its ESC and CR; empty for a frame of two bytes or fewer.
    String innerText (const XTaldorMessage& message)
    {
        uint32 length = 0;
        const auto* frame = message.XgetOutgoingMessageBuffer (length);

        if (frame == nullptr || length <= 2)
            return {};

        return XUtility::XdecodeUTF8 (frame + 1, (int) length - 2);
    }
}

//==============================================================================
bool XTaldorService::xreadValueReply (KorvelTaldorMessageType kind, const unsigned char* frame, uint32 length,
                                      int maxSegments, const std::function<void (int64, const String&)>& onValue)
{
    std::unique_ptr<XTaldorMessage> reply;

    if (kind == KorvelTaldorMessageNumeric)
        reply = std::make_unique<XTaldorNumericMessage>();
    else if (kind == KorvelTaldorMessageString)
        reply = std::make_unique<XTaldorStringMessage>();
    else
        return false;

    if (frame == nullptr || ! reply->XinterpretMessageBuffer (frame, length))
        return false;

    const unsigned char* target = nullptr;
    const unsigned char* value = nullptr;
    uint32 targetLength = 0, valueLength = 0;

    for (int index = 0; index < maxSegments; ++index)
    {
        if (! reply->XinterpretNextSegment (target, targetLength, value, valueLength))
            return reply->XgetParseError().isEmpty();

        onValue (XTaldorMessage::XcalculateTargetHash (target, targetLength),
                 value != nullptr ? XUtility::XdecodeUTF8 (value, (int) valueLength) : String());
    }

    return true;
}

int XTaldorService::xparseDSPValue (const String& text)
{
    auto character = text.getCharPointer();
    const bool negative = *character == '-';

    if (negative || *character == '+')
        ++character;

    // Held at the bounds as soon as they are passed, so that no count of digits overflows.
    constexpr int64 limit = (int64) std::numeric_limits<int>::max() + 1;
    int64 number = 0;

    while (CharacterFunctions::isDigit (*character))
    {
        number = jmin (limit, number * 10 + (int64) (*character - '0'));
        ++character;
    }

    return (int) (negative ? -number : jmin (number, limit - 1));
}

//==============================================================================
bool XTaldorService::XsendDSPWrite (XDeviceID* device, const String& target, int value)
{
    return XsendTCPCommand (device, KorvelTaldorCommandSet, target, String (value));
}

bool XTaldorService::XsendCTLWrite (XDeviceID* device, const String& target, const String& value)
{
    return XsendTCPStringCommand (device, KorvelTaldorCommandSetStr, target, value);
}

bool XTaldorService::XsendDSPRead (XDeviceID* device, const String& target, int64 key, int& value)
{
    String text;

    if (! xreadOneValue (device, KorvelTaldorCommandGet, target, key, "XsendDSPRead", text))
        return false;

    value = xparseDSPValue (text);
    return true;
}

bool XTaldorService::XsendCTLRead (XDeviceID* device, const String& target, int64 key, String& value)
{
    return xreadOneValue (device, KorvelTaldorCommandGetStr, target, key, "XsendCTLRead", value);
}

bool XTaldorService::xreadOneValue (XDeviceID* device, KorvelTaldorCommandID command, const String& target, int64 key,
                                    const char* operation, String& value)
{
    const auto request = valueRequest (command, StringArray (target));
    auto* taldor = xgetTransferDevice (device, operation);
    MemoryBlock reply;
    uint32 replyLength = 0;

    if (taldor == nullptr || ! exchangeValueRequest (*this, *taldor, *request, operation, reply, replyLength))
        return false;

    // A reply names its parameter only by its target: one that names another is not this one's.
    bool found = false;
    String text;
    xreadValueReply (XTaldorMessage::XgetCommandMessageType (command), static_cast<const unsigned char*> (reply.getData()),
                     replyLength, 1, [&] (int64 replyKey, const String& replyValue)
                     {
                         found = replyKey == key;
                         text = replyValue;
                     });

    if (found)
        value = text;

    return found;
}

//==============================================================================
bool XTaldorService::xreportReadValues (unsigned long long deviceID, KorvelTaldorMessageType kind, const MemoryBlock& reply,
                                        uint32 replyLength)
{
    return xreadValueReply (kind, static_cast<const unsigned char*> (reply.getData()), replyLength, XTaldorMessage::C_maxSegmentCount,
                            [&] (int64 key, const String& value)
                            {
                                dspServiceListeners.Xcall ([&] (XTaldorDSPServiceListener& listener)
                                {
                                    listener.XDSPTaldorDataUpdated ((long long) deviceID, key, value);
                                });
                            });
}

bool XTaldorService::XsendDeviceDSPMultipleRead (XDeviceID* device, const Array<XDSPParameterID*>& parameters)
{
    if (parameters.isEmpty())
        return true;

    XLogger::Xlog (XLogLevelDebug, "XTaldorService::XsendDeviceDSPMultipleRead: ************ Using DSP Periodic Sync ************ "
                                   "Trying to sync number of parameters : " + String (parameters.size()));

    // Entries that are no Taldor addresses take a place in their batch without a segment.
    std::vector<StringArray> batches;

    for (int start = 0; start < parameters.size(); start += C_refreshBatchSize)
        batches.push_back (taldorTargets (parameters, start, jmin (start + C_refreshBatchSize, parameters.size())));

    return refreshValues (*this, device, KorvelTaldorCommandGet, batches, C_refreshPauseMs, "XsendDeviceDSPMultipleRead");
}

bool XTaldorService::XsendDeviceCTLMultipleRead (XDeviceID* device, const Array<XDSPParameterID*>& parameters)
{
    if (parameters.isEmpty())
        return true;

    // A message holds at most 255 segments: a longer list is asked for in several, one after
    // the other (a list without a Taldor address still sends its one empty request).
    const auto targets = taldorTargets (parameters, 0, parameters.size());
    std::vector<StringArray> batches;

    for (int start = 0; start == 0 || start < targets.size(); start += XTaldorMessage::C_maxSegmentCount)
        batches.emplace_back (targets.strings.begin() + start, jmin (XTaldorMessage::C_maxSegmentCount, targets.size() - start));

    return refreshValues (*this, device, KorvelTaldorCommandGetStr, batches, 0, "XsendDeviceCTLMultipleRead");
}

//==============================================================================
void XTaldorService::XobtainDSPWriteCommandString (XDeviceID* device, const String& target, int value, String& text)
{
    ignoreUnused (device);
    XTaldorNumericMessage message;
    message.XinitializeMessage (KorvelTaldorCommandSet);
    message.XaddNumericSegment (KorvelTaldorCommandSet, target, value);
    text = innerText (message);
}

void XTaldorService::XobtainDSPReadCommandString (XDeviceID* device, const String& target, String& text)
{
    ignoreUnused (device);
    text = innerText (*valueRequest (KorvelTaldorCommandGet, StringArray (target)));
}

//==============================================================================
bool XTaldorService::XsendDSPSubscriptionMessage (XDeviceID* device, const StringArray& targets)
{
    return xsendSubscriptions (device, KorvelTaldorCommandSubscribe, targets, "XsendDSPSubscriptionMessage");
}

bool XTaldorService::XsendDSPUnsubscriptionMessage (XDeviceID* device, const StringArray& targets)
{
    return xsendSubscriptions (device, KorvelTaldorCommandUnsubscribe, targets, "XsendDSPUnsubscriptionMessage");
}

bool XTaldorService::xsendSubscriptions (XDeviceID* device, KorvelTaldorCommandID command, const StringArray& targets,
                                         const char* operation)
{
    if (device == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorService::" + String (operation) + ": Null device to send to! Operation aborted!");
        return false;
    }

    if (targets.isEmpty())
    {
        XLogger::Xlog (XLogLevelError, "XTaldorService::" + String (operation) + ": empty subscription list! Operation aborted!");
        return false;
    }

    // A message holds at most 255 segments: a longer list goes out in several, in order; the
    // first one that cannot be written ends the list.
    const auto messages = xbuildSubscriptionMessages (command, targets);

    if (command == KorvelTaldorCommandUnsubscribe)
        return xwithdrawOnUpdateConnection (device, messages, operation);

    for (const auto& message : messages)
        if (! xtcpSendUpdateAysncCommand (device, *message))
            return false;

    return true;
}

bool XTaldorService::xwithdrawOnUpdateConnection (XDeviceID* device, const std::vector<std::unique_ptr<XTaldorMessage>>& messages,
                                                  const char* operation)
{
    auto* taldor = dynamic_cast<XTaldorDeviceID*> (device);
    const auto client = xgetUpdateClient();

    if (taldor == nullptr || client == nullptr || taldor->XgetDeviceID() == 0)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorService::" + String (operation) + ": Error writing TCP async message to remote, null connection or ID");
        return false;
    }

    const auto deviceID = taldor->XgetDeviceID();
    const auto ipText = taldor->XgetDeviceIPString();
    const auto port = (int) taldor->XgetUpdatePort();

    // Subscriptions live on the update connection and end with it: without one there is
    // nothing to withdraw, and a unit that does not answer would hold the caller for the whole
    // connect budget only to be told nothing.
    if (! client->XcheckTCPConnectionExists (deviceID, ipText, port))
    {
        XLogger::Xlog (XLogLevelDebug, "XTaldorService::" + String (operation) + ": No update connection to device "
                                       + String (deviceID) + ", nothing to unsubscribe");
        return true;
    }

    Array<MemoryBlock> frames;

    for (const auto& message : messages)
    {
        uint32 length = 0;

        if (const auto* frame = message->XgetOutgoingMessageBuffer (length))
            frames.add (MemoryBlock (frame, length));
    }

    // Sent only on the connection that exists; one that went meanwhile is not opened again.
    if (client->XsendPeriodicMessage (deviceID, ipText, port, false, frames))
        return true;

    XLogger::Xlog (XLogLevelError, "XTaldorService::" + String (operation) + ": Error writing TCP async message to remote");
    return false;
}

bool XTaldorService::xtcpSendUpdateAysncCommand (XDeviceID* device, const XTaldorMessage& message)
{
    auto* taldor = dynamic_cast<XTaldorDeviceID*> (device);

    if (taldor == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorService::xtcpSendAysncCommand: Null device to send to! Operation aborted!");
        return false;
    }

    const auto deviceID = taldor->XgetDeviceID();
    const auto ipText = taldor->XgetDeviceIPString();
    const auto port = (int) taldor->XgetUpdatePort();
    const auto client = xgetUpdateClient();
    uint32 length = 0;
    const auto* frame = message.XgetOutgoingMessageBuffer (length);

    if (client != nullptr && deviceID != 0 && ! xisKnownPort (port, deviceID, "XTaldorService::xtcpSendAysncCommand"))
        return false;

    if (client != nullptr && deviceID != 0)
    {
        // Opens the connection (with the listeners' start-up subscriptions) when there is none;
        // whether it was opened here or before, the message goes on it. When another caller is
        // opening it (a keep-alive or device-information reply, a reconnect), the message waits
        // for that: sent at once it would open a connection of its own beside the one being
        // opened, or before it, and the opening would then find a connection there and never
        // send its start-up subscriptions.
        if (! xcheckAndCreateUpdateTCPConnection (deviceID, ipText, port)
            && ! xawaitUpdateOpening (deviceID, XTCPTaldorClient::XmakeEndpointKey (deviceID, ipText, port)))
            return false;

        if (frame != nullptr && client->XsendMessage (deviceID, ipText, port, false, frame, length))
            return true;
    }

    XLogger::Xlog (XLogLevelError, "XTaldorService::xtcpSendAysncCommand: Error writing TCP async message to remote, null connection or ID");
    return false;
}
