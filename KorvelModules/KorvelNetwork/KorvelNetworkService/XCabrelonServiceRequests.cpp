#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelNetworkService/XCabrelonService.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPClient.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonLoadMessage.h"
#include "KorvelID/XDeviceID.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XStopToken.h"

namespace
{
    // Bytes of a reply before its length is known: the start byte and the 16-bit length field.
    constexpr unsigned int C_replyHeaderSize = XCabrelonMessage::C_lengthOffset + 2;
    // A reply frame holds at least the header up to the result code and the end byte.
    constexpr unsigned int C_smallestReply = XCabrelonMessage::C_emptyLength + 2u;
    constexpr unsigned int C_largestSegmentCount = 0xFFFF;

    const XSizedReply& xreplySizing()
    {
        static const XSizedReply sizing { C_replyHeaderSize, [] (const unsigned char* header)
                                          { return XCabrelonService::XgetReplyFrameSize (header); } };
        return sizing;
    }

    // A request of stopped work (XStopToken) that ends unanswered is no fault of the device: its
    // failure is told at info level.
    void xlog (XLogLevel level, const char* caller, const String& text)
    {
        XLogger::Xlog (XStopToken::XfailureLevel (level), "XCabrelonService->" + String (caller) + ": " + text);
    }

    // The frame to send: the request's bytes up to its length (its extended length in the
    // extended form); false when the frame does not lie inside the buffer.
    bool xrequestBytes (XCabrelonMessage& request, bool extended, unsigned char*& bytes, unsigned int& length)
    {
        unsigned int size = 0;
        bytes = request.XgetExtendedMessageBufferAndSize (&size);
        const uint64 frame = (extended ? (uint64) request.XgetExtendedMessageLength() : (uint64) request.XgetLength()) + 2;
        length = (unsigned int) jmin (frame, (uint64) size);
        return bytes != nullptr && frame <= size;
    }
}

//==============================================================================
int64 XCabrelonService::XgetReplyFrameSize (const unsigned char* header)
{
    if (header == nullptr || header[0] != XCabrelonMessage::C_startByte)
        return -1;

    return (int64) XCabrelonPayload::XreadUInt16 (header + XCabrelonMessage::C_lengthOffset) + 2;
}

KorvelCabrelonReplyVerdict XCabrelonService::XjudgeReply (const XCabrelonMessage& reply, int count,
                                                          unsigned short expectedLength, const char* caller)
{
    unsigned int bufferSize = 0;
    const auto* buffer = reply.XgetExtendedMessageBufferAndSize (&bufferSize);
    const auto length = reply.XgetLength();

    // The frame must have arrived whole, by its own length, inside the buffer, between its
    // start and end bytes.
    if (buffer == nullptr || bufferSize < C_smallestReply || count < (int) C_smallestReply
        || length < XCabrelonMessage::C_emptyLength || (unsigned int) length + 2 > bufferSize
        || count != (int) length + 2 || buffer[0] != XCabrelonMessage::C_startByte
        || buffer[length + 1] != XCabrelonMessage::C_endByte || ! reply.XvalidateMessageCRC())
    {
        xlog (XLogLevelError, caller, "Error in message length:" + String (length) + " Larger than available buffer:"
                                      + String (bufferSize) + " Or wrong CRC code");
        return KorvelCabrelonReplyRefused;
    }

    const auto code = reply.XgetMessageResultCode();

    if (code == 0)
    {
        // A success is read as a frame of its kind: one of another length carries other fields.
        if (expectedLength != 0 && length != expectedLength)
        {
            xlog (XLogLevelError, caller, "Reply of length " + String (length) + " where its kind has length "
                                          + String (expectedLength) + ". Refused!");
            return KorvelCabrelonReplyRefused;
        }

        return KorvelCabrelonReplyDone;
    }

    if (code == C_busyResultCode)
        return KorvelCabrelonReplyBusy;

    xlog (XLogLevelError, caller, "Error in reply result code :" + String ((int) code));
    return KorvelCabrelonReplyRefused;
}

bool XCabrelonService::XcopyReadSegment (XCabrelonCPUDataLoadMessage& reply, unsigned short segment, unsigned char* buffer,
                                         unsigned int size, unsigned short segmentSize)
{
    const auto expected = XCabrelonCPUDataLoadPayload::XgetSegmentLength (size, segmentSize, segment);
    unsigned short received = 0;
    unsigned char* data = nullptr;
    unsigned short length = 0;

    // Compared before the copy: the place and length come from the transfer, never the reply.
    if (buffer == nullptr || expected == 0 || ! reply.XgetDataSegmentSizeAndBufferFromMessage (&received, &data, &length)
        || received != segment || length != expected)
        return false;

    memcpy (buffer + (size_t) segment * segmentSize, data, expected);
    return true;
}

//==============================================================================
bool XCabrelonService::xtcpExchange (XDeviceID* device, XCabrelonMessage* request, XCabrelonMessage* reply, bool extended,
                                     const char* caller, const char* writeFailure)
{
    if (device == nullptr)
    {
        xlog (XLogLevelError, caller, "Null device to send to! Operation aborted!");
        return false;
    }

    // Stopped work (its proxy's manager left the service, its worker's pool shuts down) sends
    // nothing more: a long command ends at its next request.
    if (XStopToken::XcurrentIsStopped())
        return false;

    unsigned char* bytes = nullptr;
    unsigned int length = 0;

    if (request == nullptr || reply == nullptr || ! xaddressMessage (device, request, XCabrelonPortTypeTCP)
        || ! xrequestBytes (*request, extended, bytes, length))
    {
        xlog (XLogLevelError, caller, "Outgoing message length too large");
        return false;
    }

    // What a success must look like is taken before the reply overwrites the buffer.
    const auto expectedLength = reply->XcalculateMessageLength();
    unsigned int replySize = 0;
    auto* replyBuffer = reply->XgetExtendedMessageBufferAndSize (&replySize);
    auto address = device->XgetDeviceIPString();

    for (int retries = 1;; )
    {
        const auto client = xgetTCPClient();

        if (client == nullptr || replyBuffer == nullptr)
        {
            xlog (XLogLevelError, caller, writeFailure);
            return false;
        }

        const int count = client->XsendMessageAndGetSizedReply (address, C_settings.tcpPort, true, bytes, length, replyBuffer,
                                                                replySize, xreplySizing(), request->XgetSecretRange(),
                                                                reply->XgetSecretRange());

        if (count < 1)
        {
            xlog (XLogLevelError, caller, writeFailure);
            return false;
        }

        switch (XjudgeReply (*reply, count, expectedLength, caller))
        {
            case KorvelCabrelonReplyDone:
                return true;

            case KorvelCabrelonReplyBusy:
                xlog (XLogLevelWarning, caller, "Device Busy waiting to retry");

                if (! XStopToken::XsleepUnlessStopped (C_settings.busyResendDelayMs) || --retries < 0)
                {
                    xlog (XLogLevelWarning, caller, "Failed after all retry");
                    return false;
                }

                break;

            case KorvelCabrelonReplyRefused:
            default:
                return false;
        }
    }
}

bool XCabrelonService::xtcpSendCommandAndGetReply (XDeviceID* device, XCabrelonMessage* request, XCabrelonMessage* reply)
{
    return xtcpExchange (device, request, reply, false, "xtcpSendCommandAndGetReply",
                         "Error writing TCP message to remote. Checking whether need to retry...");
}

bool XCabrelonService::xtcpSendExtendedMessageCommandAndGetReply (XDeviceID* device, XCabrelonMessage* request,
                                                                  XCabrelonMessage* reply)
{
    return xtcpExchange (device, request, reply, true, "xtcpSendExtendedMessageCommandAndGetReply",
                         "Error writing TCP message to remote. Checking whether need to retry...");
}

bool XCabrelonService::xtcpSendCommand (XDeviceID* device, XCabrelonMessage* request)
{
    XCabrelonCPUCommandMessage reply;
    reply.XinitializeMessage (nullptr, nullptr, 0);
    return xtcpExchange (device, request, &reply, false, "xtcpSendCommand", "Error writing TCP message to remote");
}

bool XCabrelonService::xtcpSendCommandWithNoReply (XDeviceID* device, XCabrelonMessage* request)
{
    if (device == nullptr)
    {
        xlog (XLogLevelError, "xtcpSendCommandWithNoReply", "Null device to send to! Operation aborted!");
        return false;
    }

    if (XStopToken::XcurrentIsStopped())
        return false;

    const auto client = xgetTCPClient();
    unsigned char* bytes = nullptr;
    unsigned int length = 0;
    auto address = device->XgetDeviceIPString();

    if (client == nullptr || request == nullptr || ! xaddressMessage (device, request, XCabrelonPortTypeTCP)
        || ! xrequestBytes (*request, false, bytes, length)
        || ! client->XsendMessage (address, C_settings.tcpPort, true, bytes, length, request->XgetSecretRange()))
    {
        xlog (XLogLevelError, "xtcpSendCommand", "Error writing TCP message with NO reply to remote");
        return false;
    }

    return true;
}

//==============================================================================
bool XCabrelonService::xtcpSendCommandSequenceAndGetReply (XDeviceID* device, XCabrelonCommandSequenceType type,
                                                           XCabrelonCPUCommand beginCommand, XCabrelonCPUCommand endCommand,
                                                           XCabrelonDataLoadType loadType, unsigned short segmentSize,
                                                           XCabrelonCPUDataLoadMessage* dataMessage, unsigned char* buffer,
                                                           unsigned int size, bool resizeReply, XLabelTextID progressLabel)
{
    XCabrelonCPULoadBeginMessage begin;
    begin.XinitializeMessage (nullptr, nullptr, 0);
    begin.XloadLoadType ((unsigned char) loadType);
    return xtcpRunSequence (device, type, begin, beginCommand, endCommand, segmentSize, dataMessage, buffer, size,
                            resizeReply, progressLabel, "xtcpSendCommandSequenceAndGetReply");
}

bool XCabrelonService::xtcpSendFileLoadCommandSequenceAndGetReply (XDeviceID* device, XCabrelonCommandSequenceType type,
                                                                   XCabrelonCPUCommand beginCommand,
                                                                   XCabrelonCPUCommand endCommand, String& path,
                                                                   String& hashText, unsigned short segmentSize,
                                                                   XCabrelonCPUDataLoadMessage* dataMessage,
                                                                   unsigned char* buffer, unsigned int size,
                                                                   XLabelTextID progressLabel)
{
    XCabrelonCPUFileLoadBeginMessage begin;
    begin.XinitializeMessage (nullptr, nullptr, 0);
    begin.XloadFileInfo (path, size, hashText);
    return xtcpRunSequence (device, type, begin, beginCommand, endCommand, segmentSize, dataMessage, buffer, size, false,
                            progressLabel, "xtcpSendFileLoadCommandSequenceAndGetReply");
}

bool XCabrelonService::xtcpRunSequence (XDeviceID* device, XCabrelonCommandSequenceType type, XCabrelonCPUMessage& begin,
                                        XCabrelonCPUCommand beginCommand, XCabrelonCPUCommand endCommand,
                                        unsigned short segmentSize, XCabrelonCPUDataLoadMessage* dataMessage,
                                        unsigned char* buffer, unsigned int size, bool resizeReply,
                                        XLabelTextID progressLabel, const char* caller)
{
    if (xgetTCPClient() == nullptr)
    {
        xlog (XLogLevelError, caller, "cannot obtain TCP client! Message sending abort");
        return false;
    }

    if (dataMessage == nullptr || ! dataMessage->XisInitialized())
    {
        xlog (XLogLevelError, caller, "No data message to carry the segments");
        return false;
    }

    unsigned short dataCommand = 0, preset = 0, payloadNumber = 0;
    dataMessage->XreadCommand (&dataCommand, &preset, &payloadNumber);

    begin.XloadCommand (beginCommand, preset, 0);
    XCabrelonCPUCommandMessage end;
    end.XinitializeMessage (nullptr, nullptr, 0);
    end.XloadCommand (endCommand, preset, 0);

    XCabrelonCPUCommandMessage segmentRequest;

    if (type == XCabrelonSequenceRead)
    {
        segmentRequest.XinitializeMessage (nullptr, nullptr, 0);
        segmentRequest.XloadCommand ((XCabrelonCPUCommand) dataCommand, preset, 0);
    }
    else if (type != XCabrelonSequenceLoad)
    {
        xlog (XLogLevelError, caller, "Invalid Sequence Type:" + String ((int) type));
        return false;
    }

    dataMessage->XsetupFullMessageSize (size);

    // Counted in 32 bits: a count past 16 bits would wrap round to a short transfer that
    // reports success.
    const auto count = XCabrelonCPUDataLoadPayload::XgetSegmentCount (size, segmentSize);

    if (count == 0)
    {
        xlog (XLogLevelError, caller, "Number of segment is less than or equal zero");
        return false;
    }

    if (count > C_largestSegmentCount || buffer == nullptr)
    {
        xlog (XLogLevelError, caller, "Number of segment " + String (count) + " above " + String (C_largestSegmentCount)
                                      + " or no buffer. Refused!");
        return false;
    }

    if (! xtcpSendCommand (device, &begin))
    {
        xlog (XLogLevelError, caller, "Error sending begin message:" + String ((int) beginCommand));
        return false;
    }

    const auto& text = XLabelText::XgetLabel (progressLabel);
    const auto deviceID = device->XgetDeviceID();

    for (unsigned int index = 0; index < count; ++index)
    {
        const auto segment = (unsigned short) index;
        const auto length = (unsigned short) XCabrelonCPUDataLoadPayload::XgetSegmentLength (size, segmentSize, index);

        if (type == XCabrelonSequenceRead)
        {
            segmentRequest.XloadPayloadNubmer (segment);
            dataMessage->XsetupCurrentDataSize (length);

            if (resizeReply)
                dataMessage->XregenerateMessageBufferFromMessageLength();

            if (! xtcpSendCommandAndGetReply (device, &segmentRequest, dataMessage))
            {
                xlog (XLogLevelError, caller, "Failed to send read command at segment:" + String (index));
                return false;
            }

            if (! XcopyReadSegment (*dataMessage, segment, buffer, size, segmentSize))
            {
                xlog (XLogLevelError, caller, "return buffer wrong at segment:" + String (index));
                return false;
            }
        }
        else if (! dataMessage->XloadDataSegment (segment, buffer + (size_t) index * segmentSize, length)
                 || ! xtcpSendCommand (device, dataMessage))
        {
            xlog (XLogLevelError, caller, "Failed to send load command at segment:" + String (index));
            return false;
        }

        // A transfer of one segment is whole at its only step.
        const double fraction = count == 1 ? 1.0 : (double) index / (double) (count - 1);
        const bool first = index == 0, last = index == count - 1;
        deviceServiceListeners.XcallUnlessStopped ([&] (XCabrelonDeviceServiceListener& listener)
                                      { listener.XDeviceLocalProgressUpdate (deviceID, first, last, text, fraction); });
    }

    if (! xtcpSendCommand (device, &end))
    {
        xlog (XLogLevelError, caller, "Error sending end message:" + String ((int) endCommand));
        return false;
    }

    return true;
}
