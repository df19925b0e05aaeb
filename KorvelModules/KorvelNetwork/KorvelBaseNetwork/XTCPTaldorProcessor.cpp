#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPTaldorProcessor.h"
#include "KorvelUtility/XLogger.h"

#include <sys/socket.h>

XTCPTaldorProcessorSettings XTCPTaldorFramedProcessor::C_settings;

XTCPTaldorFramedProcessor::XTCPTaldorFramedProcessor (StreamingSocket* acceptedSocket, XServerProcessListener* listener,
                                                      KorvelTaldorFrameStart start, const char* name)
    : XTCPProcessor (acceptedSocket, listener),
      frameStart (start),
      className (name),
      settings (C_settings)
{
}

void XTCPTaldorFramedProcessor::run()
{
    if (! xbeginRun())
    {
        XLogger::Xlog (XLogLevelError, className + "->run: Cannot Start TCP Server Thread. Socket is null");
        return;
    }

    XLogger::Xlog (XLogLevelDebug, className + "->run: Start TCP Server Thread");

    XTaldorStreamFramer framer (settings.maxFrameBytes, frameStart);
    MemoryBlock request (C_blockSize, true);
    MemoryBlock reply (C_blockSize, true);
    int requestShrinkCountdown = -1;
    int replyShrinkCountdown = -1;

    // A block that grew for a long message goes back to its first size ten messages later.
    auto shrinkLater = [] (MemoryBlock& block, int& countdown)
    {
        if (countdown >= 0 && --countdown <= 0)
        {
            countdown = -1;

            if (block.getSize() > C_blockSize)
                block.setSize (C_blockSize);
        }
    };

    while (xshouldContinue())
    {
        try
        {
            const unsigned char* frame = nullptr;
            uint32 length = 0;
            const auto found = framer.XfindFrame (frame, length);

            if (found == KorvelTaldorFramerOverflow)
            {
                XLogger::Xlog (XLogLevelError, className + "->run: Message of more than " + String (settings.maxFrameBytes)
                                               + " bytes without its end from " + socket->getHostName()
                                               + ". Dropped, closing the connection.");
                framer.XdropAll();
                // Shut now, closed when the processor is deleted: no other thread ever sees the
                // handle reused.
                ::shutdown (socket->getRawSocketHandle(), SHUT_RDWR);
                break;
            }

            if (found == KorvelTaldorFramerNeedMore)
            {
                uint32 freeBytes = 0;
                auto* space = framer.XgetFreeSpace (freeBytes);
                const int count = xreadRequestBytes (space, (int) freeBytes);

                if (count > 0)
                    framer.XaddReceivedBytes ((uint32) count);
                else if (count == 0)
                    xpause();

                continue;
            }

            if (request.getSize() < length)
            {
                request.setSize (length);
                requestShrinkCountdown = C_shrinkAfterFrames;
            }

            request.copyFrom (frame, 0, length);
            framer.XconsumeFrame();

            const auto replySize = reply.getSize();
            auto replyLength = (unsigned int) replySize;
            xhandleRequest (request, length, reply, replyLength, true);

            if (reply.getSize() != replySize)
                replyShrinkCountdown = C_shrinkAfterFrames;

            if (replyLength > reply.getSize())
                XLogger::Xlog (XLogLevelDebug, className + "->run: No reply message generated!");
            else if (replyLength > 0 && ! xwriteReply (reply.getData(), replyLength))
                XLogger::Xlog (XLogLevelDebug, className + "->run: Error writing response back! ignore");

            shrinkLater (request, requestShrinkCountdown);
            shrinkLater (reply, replyShrinkCountdown);
        }
        catch (...)
        {
            XLogger::Xlog (XLogLevelError, className + "->run: Exception in Message Processing");
            break;
        }
    }

    xendRun();
    XLogger::Xlog (XLogLevelDebug, className + "->run: Stopped TCP Server Thread");
}

//==============================================================================
XTCPTaldorProcessor::XTCPTaldorProcessor (StreamingSocket* acceptedSocket, XServerProcessListener* listener)
    : XTCPTaldorFramedProcessor (acceptedSocket, listener, KorvelTaldorFrameStartEscape, "XTCPTaldorProcessor")
{
}

bool XTCPTaldorProcessor::XsendSimpleTCPMessage (const void* frame, uint32 length)
{
    if (xisStopped() || socket == nullptr || ! socket->isConnected())
    {
        XLogger::Xlog (XLogLevelError, "XTCPTaldorProcessor::XsendSimpleTCPMessage: TCP connection not ready to send data. Abort sending!");
        return false;
    }

    if (frame == nullptr || length == 0)
    {
        XLogger::Xlog (XLogLevelDebug, "XTCPTaldorProcessor::XsendSimpleTCPMessage: No message to sent!");
        return false;
    }

    if (! XsendMessage (const_cast<void*> (frame), length))
    {
        XLogger::Xlog (XLogLevelDebug, "XTCPTaldorProcessor::XsendSimpleTCPMessage: Error writing TCP message! ignored!");
        return false;
    }

    return true;
}
