#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XGenericProtocolListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPClientConnection.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPReadingConnection.h"
#include <memory>

// The times and counts of the controller TCP client.
struct XTCPControllerClientSettings
{
    int idleTimeoutMs = 2000;          // a close-on-idle connection unused for longer is closed
    int connectTimeoutMs = 3000;       // one connect or reconnect
    int writeWaitMs = 3000;            // one wait for the socket to take more bytes
    int sendAttempts = 3;              // tries of one send
    int failedConnectBlockTicks = 30;  // ticks during which a target that refused is not tried
    int readPauseMs = 50;              // the longest the reading thread waits for bytes before it looks again
    int stopBudgetMs = 5000;           // the stop's whole wait for the connection threads and their users
    int stopRetryPauseMs = 50;         // the stop's pause between two looks
};

// One pooled connection of XTCPControllerClient: a thread (named "TCP_Controller_") that keeps
// reading its socket and hands every chunk of received bytes to its owner and its listeners. The
// thread waits for bytes with no lock held (XTCPReadingConnection), so a send never waits for it.
class XTCPControllerClientConnection : public XTCPReadingConnection
{
public:
    XTCPControllerClientConnection (String& address, int port, const XTCPControllerClientSettings& settings = {});

    bool XsendMessage (const void* data, unsigned int length, XSecretRange secret = {});
    bool XisConnected();

protected:
    // Each socket read of up to the buffer's size is one message; there is no framing. The end
    // of the stream closes the connection.
    void xreadWaiting() override;

private:
    const XTCPControllerClientSettings settings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTCPControllerClientConnection)
};
