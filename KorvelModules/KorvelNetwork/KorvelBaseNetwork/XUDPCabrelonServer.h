#pragma once

#include "KorvelNetwork/KorvelBaseNetwork/XUDPServer.h"

// A UDP server of the Cabrelon protocol: each datagram holds one frame. A datagram that does not
// begin with the start byte, is shorter than the frame its length field names or lacks the end
// byte at the frame's end is dropped with a debug line; bytes behind the frame are ignored. The
// frame, with the address it came from, goes to a pooled processor and on to the listeners,
// after the filter listeners had their say while the filter is on.
class XUDPCabrelonServer : public XUDPServer
{
public:
    XUDPCabrelonServer (int port, bool& ok, const XUDPServerSettings& settings = {});
    ~XUDPCabrelonServer() override   { xshutDown(); }

    void run() override;

    static constexpr const char* C_serverName = "Cabrelon_UDP";

private:
    // Checks the datagram of `count` bytes in the buffer and hands its frame on.
    void xhandleDatagram (int count, const XDatagramSource& source);

    HeapBlock<unsigned char> datagram { C_maxDatagramSize };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XUDPCabrelonServer)
};
