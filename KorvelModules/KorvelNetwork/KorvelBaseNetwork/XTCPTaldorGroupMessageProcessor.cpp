#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPTaldorGroupMessageProcessor.h"

XTCPTaldorGroupMessageProcessor::XTCPTaldorGroupMessageProcessor()
    : Thread ("TCP Group Processor Thread")
{
}

XTCPTaldorGroupMessageProcessor::~XTCPTaldorGroupMessageProcessor()
{
    // Never killed: the send is bounded by the client's own times.
    while (isThreadRunning())
        waitForThreadToExit (1000);
}

void XTCPTaldorGroupMessageProcessor::XsetMessage (XTCPTaldorClient* clientToUse, uint64 device, const String& remoteAddress,
                                                   uint32 remotePort, const void* bytes, uint32 length)
{
    client = clientToUse != nullptr ? clientToUse->shared : nullptr;
    deviceID = device;
    address = remoteAddress;
    port = remotePort;

    if (bytes != nullptr && length > 0)
        frame.replaceAll (bytes, length);
    else
        frame.reset();
}

void XTCPTaldorGroupMessageProcessor::run()
{
    if (client != nullptr && frame.getSize() > 0)
        sent = XTCPTaldorClient::xsendThrough (client, deviceID, address, (int) port, frame.getData(), (uint32) frame.getSize());

    frame.reset();
}
