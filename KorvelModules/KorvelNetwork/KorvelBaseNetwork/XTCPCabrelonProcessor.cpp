#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPCabrelonProcessor.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonMessage.h"
#include "KorvelUtility/XLogger.h"

#include <sys/socket.h>

namespace
{
    // The bytes that must be held before the frame's length value is known.
    constexpr size_t C_normalHeaderBytes = XCabrelonMessage::C_lengthOffset + 2;
    constexpr size_t C_extendedHeaderBytes = XCabrelonMessage::C_extendedLengthOffset + 4;

    // One read never asks for more than this, whatever the frame still misses.
    constexpr size_t C_maxReadSize = 1u << 30;
}

//==============================================================================
void XCabrelonBufferTrimmer::XframeHandled (MemoryBlock& block, size_t bytesInUse)
{
    if (framesLeft < 0 || --framesLeft > 0)
        return;

    framesLeft = -1;

    if (block.getSize() > C_trimmedSize)
        block.setSize (jmax (C_trimmedSize, bytesInUse), false);
}

//==============================================================================
XCabrelonStreamFramer::XCabrelonStreamFramer (const XTCPCabrelonProcessorSettings& frameBounds)
    : bounds (frameBounds)
{
}

XCabrelonStreamFramer::KorvelCabrelonStreamStep XCabrelonStreamFramer::XexamineHeldBytes()
{
    const auto* bytes = static_cast<const unsigned char*> (buffer.getData());
    lengthKnown = false;

    if (held == 0)
        return KorvelCabrelonStreamNeedBytes;

    if (bytes[0] != XCabrelonMessage::C_startByte)
        return KorvelCabrelonStreamJunk;

    if (held < C_normalHeaderBytes)
        return KorvelCabrelonStreamNeedBytes;

    const auto length = XCabrelonPayload::XreadUInt16 (bytes + XCabrelonMessage::C_lengthOffset);
    frameBound = bounds.maxFrameSize;

    if (length == XCabrelonMessage::C_extendedLengthMark)
    {
        if (held < C_extendedHeaderBytes)
            return KorvelCabrelonStreamNeedBytes;

        lengthValue = XCabrelonPayload::XreadUInt32 (bytes + XCabrelonMessage::C_extendedLengthOffset);

        if (bytes[XCabrelonMessage::C_payloadTypeOffset] == XCabrelonPayloadPCData)
            frameBound = jmax (bounds.maxFrameSize, bounds.maxExtendedFrameSize);
    }
    else
    {
        lengthValue = length;
    }

    // In 64 bits: an extended length close to 4 GiB must not wrap round to a tiny frame.
    frameSize = (uint64_t) lengthValue + 2;
    lengthKnown = true;

    if (frameSize > frameBound)
        return KorvelCabrelonStreamOverBound;

    if (held < frameSize)
        return KorvelCabrelonStreamNeedBytes;

    if (bytes[frameSize - 1] != XCabrelonMessage::C_endByte)
        return KorvelCabrelonStreamJunk;

    return KorvelCabrelonStreamFrame;
}

unsigned char* XCabrelonStreamFramer::XgetReadSpace (int& capacity)
{
    auto space = buffer.getSize() - held;

    if (space == 0)
    {
        // Full while a frame is still missing bytes: grow towards the frame's size, doubling, so
        // that the buffer never holds much more than what has really arrived.
        const auto wanted = lengthKnown ? (size_t) frameSize : buffer.getSize() * 2;
        const auto grown = jmin (wanted, jmax (buffer.getSize() * 2, C_initialBufferSize));

        if (! reservation.XreserveFor (grown))
        {
            capacity = 0;
            return nullptr;
        }

        buffer.setSize (grown, false);
        trimmer.XnoteGrown();
        space = buffer.getSize() - held;
    }

    if (lengthKnown)
        space = jmin (space, (size_t) (frameSize - held));

    capacity = (int) jmin (space, C_maxReadSize);
    return static_cast<unsigned char*> (buffer.getData()) + held;
}

void XCabrelonStreamFramer::XcommitRead (int count)
{
    if (count > 0)
        held = jmin (buffer.getSize(), held + (size_t) count);
}

void XCabrelonStreamFramer::XdropHeldBytes()
{
    held = 0;
    lengthKnown = false;
}

size_t XCabrelonStreamFramer::XframeHandled()
{
    // The handlers get the buffer itself; one that resized it leaves no more than it holds.
    held = jmin (held, buffer.getSize());
    const auto frame = (size_t) jmin ((uint64_t) held, frameSize);
    const auto rest = held - frame;
    auto* bytes = static_cast<unsigned char*> (buffer.getData());

    if (rest > 0)
        memmove (bytes, bytes + frame, rest);

    held = rest;
    lengthKnown = false;
    trimmer.XframeHandled (buffer, held);
    reservation.XsetTo (buffer.getSize());
    return rest;
}

//==============================================================================
XTCPCabrelonProcessorSettings XTCPCabrelonProcessor::C_settings;

XTCPCabrelonProcessor::XTCPCabrelonProcessor (StreamingSocket* acceptedSocket, XServerProcessListener* listener)
    : XTCPProcessor (acceptedSocket, listener),
      processorSettings (C_settings)
{
}

void XTCPCabrelonProcessor::run()
{
    if (! xbeginRun())
    {
        XLogger::Xlog (XLogLevelError, "XTCPCabrelonProcessor->run: Cannot Start TCP Server Thread. Socket is null");
        return;
    }

    XLogger::Xlog (XLogLevelDebug, "XTCPCabrelonProcessor->run: Start TCP Server Thread");

    XCabrelonStreamFramer framer (processorSettings);
    MemoryBlock reply (XCabrelonStreamFramer::C_initialBufferSize, true);
    XCabrelonBufferTrimmer replyTrimmer;

    while (xshouldContinue())
    {
        try
        {
            switch (framer.XexamineHeldBytes())
            {
                case XCabrelonStreamFramer::KorvelCabrelonStreamNeedBytes:
                {
                    int capacity = 0;
                    auto* space = framer.XgetReadSpace (capacity);

                    if (space == nullptr)
                    {
                        XLogger::Xlog (XLogLevelError, "XTCPCabrelonProcessor->run: Frame of " + String ((int64) framer.XgetFrameSize())
                                                       + " bytes not taken in: with the frames being received ("
                                                       + String ((int64) XFrameByteBudget::XgetInstance().XgetHeldBytes())
                                                       + " bytes) it would pass the bound of " + String ((int64) XFrameByteBudget::XgetLimit())
                                                       + " bytes for all connections. Closing the connection.");
                        framer.XdropHeldBytes();
                        xcloseConnection();
                        break;
                    }

                    const int count = xreadRequestBytes (space, capacity);

                    if (count > 0)
                    {
                        framer.XcommitRead (count);
                        xresetIdleTime();
                    }
                    else if (count == 0)
                    {
                        xpause();
                    }
                    break;
                }

                case XCabrelonStreamFramer::KorvelCabrelonStreamJunk:
                    framer.XdropHeldBytes();
                    break;

                case XCabrelonStreamFramer::KorvelCabrelonStreamOverBound:
                    XLogger::Xlog (XLogLevelError, "XTCPCabrelonProcessor->run: Frame of " + String ((int64) framer.XgetFrameSize())
                                                   + " bytes announced, past the bound of " + String ((int64) framer.XgetFrameBound())
                                                   + " bytes. Closing the connection.");
                    framer.XdropHeldBytes();
                    xcloseConnection();
                    break;

                case XCabrelonStreamFramer::KorvelCabrelonStreamFrame:
                    xhandleFrame (framer, reply, replyTrimmer);
                    break;
            }
        }
        catch (...)
        {
            XLogger::Xlog (XLogLevelError, "XTCPCabrelonProcessor->run: Exception in Message Processing");
            framer.XdropHeldBytes();
        }
    }

    xendRun();
    XLogger::Xlog (XLogLevelDebug, "XTCPCabrelonProcessor->run: Stopped TCP Server Thread");
}

void XTCPCabrelonProcessor::xhandleFrame (XCabrelonStreamFramer& framer, MemoryBlock& reply, XCabrelonBufferTrimmer& replyTrimmer)
{
    const auto replySize = reply.getSize();
    auto replyLength = (unsigned int) replySize;
    xhandleRequest (framer.XgetBuffer(), framer.XgetLengthValue(), reply, replyLength, true);

    if (reply.getSize() != replySize)
        replyTrimmer.XnoteGrown();

    if (replyLength == 0 || replyLength > reply.getSize())
        XLogger::Xlog (XLogLevelDebug, "XTCPCabrelonProcessor->run: No reply message generated!");
    else if (! xwriteReply (reply.getData(), replyLength))
        XLogger::Xlog (XLogLevelDebug, "XTCPCabrelonProcessor->run: Error writing response back! ignore");

    const auto left = framer.XframeHandled();

    if (left > 0)
        XLogger::Xlog (XLogLevelDebug, "XTCPCabrelonProcessor->run: Still has data in buffer size " + String ((int64) left));

    replyTrimmer.XframeHandled (reply, 0);
}

void XTCPCabrelonProcessor::xcloseConnection()
{
    // Shut, not closed: the handle stays this processor's until its destructor, so a send on
    // another thread never writes to a reused handle. The run ends.
    if (socket != nullptr)
        ::shutdown (socket->getRawSocketHandle(), SHUT_RDWR);

    xendRun();
}
