#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPControllerProcessor.h"
#include "KorvelUtility/XLogger.h"

XTCPControllerProcessor::XTCPControllerProcessor (StreamingSocket* acceptedSocket, XServerProcessListener* listener)
    : XTCPProcessor (acceptedSocket, listener)
{
}

void XTCPControllerProcessor::run()
{
    if (! xbeginRun())
    {
        XLogger::Xlog (XLogLevelError, "XTCPControllerProcessor->run: Cannot Start TCP Server Thread. Socket is null");
        return;
    }

    XLogger::Xlog (XLogLevelDebug, "XTCPControllerProcessor->run: Start TCP Server Thread");

    MemoryBlock request (C_blockSize, true);
    MemoryBlock reply (C_blockSize, true);

    while (xshouldContinue())
    {
        unsigned int received = 0;

        try
        {
            while (! threadShouldExit() && ! xisStopped() && received == 0)
            {
                const int count = xreadRequestBytes (request.getData(), (int) request.getSize());

                if (count > 0)
                    received = (unsigned int) count;
                else if (count == 0)
                    xpause();
            }

            if (received > 0)
            {
                unsigned int replyLength = 0;
                xhandleRequest (request, received, reply, replyLength, true);

                if (replyLength > 0)
                {
                    if (replyLength > reply.getSize())
                        XLogger::Xlog (XLogLevelDebug, "XTCPControllerProcessor->run: No reply message generated!");
                    else if (! xwriteReply (reply.getData(), replyLength))
                        XLogger::Xlog (XLogLevelDebug, "XTCPControllerProcessor->run: Error writing response back! ignore");
                }
            }
        }
        catch (...)
        {
            XLogger::Xlog (XLogLevelError, "XTCPControllerProcessor->run: Exception in Message Processing");
        }
    }

    xendRun();
    XLogger::Xlog (XLogLevelDebug, "XTCPControllerProcessor->run: Stopped TCP Server Thread");
}
