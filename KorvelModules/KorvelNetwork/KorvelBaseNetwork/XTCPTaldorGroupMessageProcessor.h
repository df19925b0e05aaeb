#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPTaldorClient.h"
#include <memory>

// A one-shot thread ("TCP Group Processor Thread") that sends one message to one endpoint
// through a client (close-on-idle), so that a message to many group members does not wait on
// each connection in turn. It holds the client's shared state, so it may outlive the client.
class XTCPTaldorGroupMessageProcessor : public Thread
{
public:
    XTCPTaldorGroupMessageProcessor();
    ~XTCPTaldorGroupMessageProcessor() override;

    // Copies the message; call before starting the thread.
    void XsetMessage (XTCPTaldorClient* client, uint64 deviceID, const String& address, uint32 port,
                      const void* frame, uint32 length);

    void run() override;

    // The result of the send, once the thread has ended.
    bool XwasSent() const   { return sent; }

private:
    std::shared_ptr<XTCPTaldorClient::XShared> client;
    uint64 deviceID = 0;
    String address;
    uint32 port = 0;
    MemoryBlock frame;
    std::atomic<bool> sent { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTCPTaldorGroupMessageProcessor)
};
