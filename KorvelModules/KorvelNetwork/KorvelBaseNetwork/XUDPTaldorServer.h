#pragma once

#include "KorvelNetwork/KorvelBaseNetwork/XUDPServer.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTaldorStreamFramer.h"

// The UDP server of the Taldor port (heartbeats, discovery, device commands): cuts each datagram
// into messages from ESC to CR and hands every one, with the address its datagram came from, to
// a pooled processor and on to the listeners (XudpMessageFromHandler), after the filter
// listeners had their say while the filter is on. A message is taken from one datagram only: a
// datagram may hold several, and one that its datagram cuts short is dropped. A datagram of more
// than C_maxDatagramSize bytes is dropped with a log line.
class XUDPTaldorServer : public XUDPServer
{
public:
    XUDPTaldorServer (int port, bool& ok, const XUDPServerSettings& settings = {});
    ~XUDPTaldorServer() override   { xshutDown(); }

    void run() override;

private:
    void xhandleDatagram (const unsigned char* data, uint32 length, const XDatagramSource& source);

    XTaldorStreamFramer framer { C_maxDatagramSize, KorvelTaldorFrameStartEscape, C_maxDatagramSize };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XUDPTaldorServer)
};
