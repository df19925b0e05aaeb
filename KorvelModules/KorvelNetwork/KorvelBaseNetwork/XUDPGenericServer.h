#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XGenericFramer.h"
#include "KorvelNetwork/KorvelBaseNetwork/XGenericProtocolOwner.h"
#include "KorvelNetwork/KorvelBaseNetwork/XGenericProtocolListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPServer.h"

class XGenericProtocolDescription;

// The times of a generic UDP server.
struct XUDPGenericServerSettings
{
    XUDPServerSettings server;          // receiveWaitMs (20) is one read of the thread
    int partialFrameSilenceMs = 1000;   // a partial message is dropped when nothing arrived for this long
};

// Receives the datagrams of one device that speaks a user-described protocol over UDP, on the
// thread "UDP Server Thread :" and the port, cuts them into messages by the description's
// framing (XGenericFramer) and hands each to its listeners as UDP bytes of the device's address
// and the port the server was made with. Only datagrams from the device's address are taken;
// others are dropped with a log line. A datagram is never cut: one that does not fit in the free
// part of the receive area is dropped with a log line. The description's counted owner, when one is
// given, keeps it alive for as long as the server exists.
//
// The listener list may change at any time; the owner stops the server (XstopServer, then the
// thread) or deletes it, which ends the thread first. From the stop on no message is handed on;
// a listener call in progress then is not waited for (XisHandingOn).
class XUDPGenericServer : public XUDPServer
{
public:
    XUDPGenericServer (String& deviceAddress, int port, const XGenericProtocolDescription* description, bool& ok,
                       const XUDPGenericServerSettings& settings = {}, const XGenericProtocolOwner& owner = {});
    ~XUDPGenericServer() override;

    void run() override;

    void XaddGenericMessageListener (XGenericProtocolListener* listener)      { listeners.Xadd (listener); }
    // Also waits, within the stop budget, for the listener's call in progress, so that its owner
    // may delete it.
    void XremoveGenericMessageListener (XGenericProtocolListener* listener);
    // For a listener that outlives the server and whose end waits for its calls in `calls`: each
    // call of it is counted there from the moment it is chosen (XNetworkListenerList::XaddLasting).
    void XaddLastingListener (XGenericProtocolListener* listener, XCallsInProgress& calls)
    {
        listeners.XaddLasting (listener, calls);
    }
    // Removes a lasting listener without waiting for its call in progress, which its count holds.
    void XremoveLastingListener (XGenericProtocolListener* listener)    { listeners.Xremove (listener); }

private:
    // One read of the thread: the length of the message placed in destination, or -1 when none
    // came within timeoutMs (the whole time of the call).
    int xreadNextMessage (unsigned char* destination, unsigned int capacity, int timeoutMs);

    const String deviceAddress;
    const int givenPort;
    const XGenericProtocolDescription* const description;
    const XGenericProtocolOwner protocolOwner;
    const XUDPGenericServerSettings genericSettings;
    XGenericFramer framer;  // the thread's alone
    XNetworkListenerList<XGenericProtocolListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XUDPGenericServer)
};
