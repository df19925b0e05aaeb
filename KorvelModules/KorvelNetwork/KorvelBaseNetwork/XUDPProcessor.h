#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include <memory>

// A pooled thread of a UDP server that hands one datagram at a time to the server's hub.
class XUDPProcessor : public Thread
{
public:
    // The processor keeps the listener alive as long as itself: it may outlive its server.
    explicit XUDPProcessor (std::shared_ptr<XServerProcessListener> listener);

    // Takes the datagram when available and not busy; copies it (and its source) and wakes the
    // thread.
    bool XprocessBuffer (XNetworkProtocol protocol, const unsigned char* data, unsigned int length,
                         const XDatagramSource& source = {});
    void XstopProcessor();
    // True when retired, now or before: idle past timeout with nothing in hand.
    bool XcheckAndCloseIdleProcessor (int elapsed, int timeout);
    // True from the datagram's hand-over until its listener calls have returned.
    bool XisBusy();

    void run() override;

    static constexpr int C_minimumBufferSize = 2048;
    static constexpr int C_pauseMs = 50;
    static constexpr int C_lookAheadSteps = 64;

private:
    bool available = true;
    bool stop = false;     // set once, by XstopProcessor, also before the thread runs
    bool busy = false;
    int idleTime = 0;
    XNetworkProtocol protocol = XNetworkProtocolNone;
    unsigned int length = 0;
    MemoryBlock buffer;
    XDatagramSource source;
    CriticalSection lock;
    std::shared_ptr<XServerProcessListener> heldListener;
    XNetworkListenerList<XServerProcessListener> processListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XUDPProcessor)
};
