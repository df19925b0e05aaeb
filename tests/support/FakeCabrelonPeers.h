#pragma once

// A fake Cabrelon device for the tests: it speaks the family's binary frames over real sockets
// (TCP requests, UDP datagrams), records every frame it receives and answers with the replies a
// test gives it. Frames are cut and built here with plain code and POSIX sockets, so the fake
// shares nothing with the code under test; replies may also be built with the system's message
// classes and finished with `frameFrom`. Every wait is bounded.

#include "KorvelJuceHeader.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class XCabrelonMessage;

namespace korveltest
{
    using CabrelonMac = std::array<unsigned char, 6>;

    // The frame bytes of the Cabrelon protocol: start byte, length, checksum, port type, source
    // and destination MAC, payload type, result code, payload, end byte; the checksum is the
    // 8-bit sum of offsets 1 to the length without offset 3.
    struct CabrelonFrameHeader
    {
        unsigned char portType = 1;        // 1 TCP, 2 UDP
        CabrelonMac source {};
        CabrelonMac destination {};
        unsigned char payloadType = 1;     // 0 one DSP value, 1 CPU, 2 several DSP values, 3 panel data
        unsigned char resultCode = 0;
    };

    // A normal frame around the payload.
    std::string cabrelonFrame (const CabrelonFrameHeader& header, const std::string& payload);
    // An extended frame: length field 0xFFFF, the command word, the 32-bit length, then the body.
    std::string cabrelonExtendedFrame (const CabrelonFrameHeader& header, uint16_t command, const std::string& body);
    // The CPU payload: command, preset number and payload number, most significant byte first,
    // then the rest.
    std::string cabrelonCpuPayload (uint16_t command, uint16_t preset = 0, uint16_t number = 0, const std::string& rest = {});
    // A DSP value broadcast (payload type 0) of the device to everybody: one entry of a "Gain"
    // module (type 3, module word 12 with the write flag set, channel 1, aux 0) with the
    // parameter number and the 32-bit value.
    std::string cabrelonGainValueFrame (const CabrelonMac& source, unsigned char parameter, int value);
    // Writes the start and end bytes (at the frame's length) and the checksum of a frame whose
    // other bytes are set.
    void cabrelonStampFrame (std::string& frame);

    // The frame a message of the system holds, stamped by the message itself (port type,
    // destination, length and checksum), with `source` put in as the sender's MAC and the
    // checksum renewed. Empty when the message holds no frame.
    std::string cabrelonFrameFrom (XCabrelonMessage& message, const CabrelonMac& source, unsigned char portType,
                                   const CabrelonMac& destination = {});

    // Header fields of a frame's bytes (0 when it is too short to hold them).
    uint16_t cabrelonCommandOf (const std::string& frame);
    CabrelonMac cabrelonSourceOf (const std::string& frame);

    class FakeTcpClient;

    // One frame read from a connection by its length field (3 bytes, then the rest); what
    // arrived when the time ran out first (empty: nothing).
    std::string cabrelonReceiveFrame (FakeTcpClient& client, int timeoutMs);

    //==============================================================================
    struct FakeCabrelonDeviceSettings
    {
        std::string address = "0.0.0.0";
        int tcpPort = 10001;          // 0: one the system chooses
        int udpPort = 10002;          // 0: one the system chooses
        int replyUdpPort = 10002;     // where UDP replies go by default; 0: the sender's port
        CabrelonMac mac { 0x00, 0x1C, 0x2B, 0x10, 0x20, 0x30 };
        // Called on the device's own thread before it makes its sockets, e.g. to join the peer
        // network namespace; false stops the device (it is then not open).
        std::function<bool()> enterNamespace;
    };

    class FakeCabrelonDevice
    {
    public:
        struct Frame
        {
            std::string bytes;          // the whole frame, start to end byte
            bool overTcp = false;
            std::string sourceAddress;
            int sourcePort = 0;
        };

        // What to send back for a frame: the frames go out on the same connection (TCP) or as
        // datagrams to `address` (empty: the sender) and `port` (0: the settings' reply port).
        struct Reply
        {
            std::vector<std::string> frames;
            bool close = false;         // TCP: close the connection after the frames
            std::string address;
            int port = 0;
        };

        using Responder = std::function<Reply (const Frame&)>;

        explicit FakeCabrelonDevice (FakeCabrelonDeviceSettings settings = {}, Responder responder = {});
        ~FakeCabrelonDevice();

        bool isOpen() const                 { return open; }
        int tcpPort() const                 { return boundTcpPort; }
        int udpPort() const                 { return boundUdpPort; }
        const CabrelonMac& mac() const      { return settings.mac; }

        std::vector<Frame> frames() const;
        bool waitForFrames (size_t count, int timeoutMs) const;
        void clearFrames();

        // Replaces the responder; frames that arrive later get the new one.
        void setResponder (Responder responder);

        // One datagram from the device's UDP port (broadcasts allowed).
        bool sendDatagram (const std::string& address, int port, const std::string& bytes);

        // A normal frame from this device: its MAC as source, the payload type and result code.
        std::string frame (unsigned char portType, unsigned char payloadType, const std::string& payload,
                           const CabrelonMac& destination = {}, unsigned char resultCode = 0) const;

    private:
        struct Connection
        {
            int fd = -1;
            std::string pending;
            std::string peerAddress;
            int peerPort = 0;
        };

        void loop();
        bool openSockets();
        void acceptConnection();
        // False when the connection is to be closed.
        bool readConnection (Connection& connection);
        void readDatagram();
        Reply respond (const Frame& frame);

        FakeCabrelonDeviceSettings settings;
        Responder responder;
        std::atomic<bool> open { false };
        std::atomic<bool> stopping { false };
        int listenFd = -1;
        int udpFd = -1;
        int boundTcpPort = 0;
        int boundUdpPort = 0;
        std::vector<Connection> connections;
        mutable std::mutex lock;
        std::condition_variable started;
        bool startDone = false;
        std::vector<Frame> received;
        std::thread thread;
    };

    //==============================================================================
    // The device side of segmented transfers, as a FakeCabrelonDevice's responder: every CPU
    // request over TCP is answered with its code | 0x8000 (a whole-file load 0x82xx with the
    // next code), its preset and payload numbers and result 0; a request whose code is one of
    // readCodes gets that segment (the payload number) of `image`, cut in segments of
    // segmentSize; the data of a request whose code is one of loadCodes is kept.
    class FakeCabrelonTransferPeer
    {
    public:
        struct Request
        {
            uint16_t command = 0, preset = 0, number = 0;
            size_t size = 0;            // frame bytes
        };

        // Replaces the reply to the request with the given index (from 0): it gets the request
        // and the reply the peer would send and gives the frames to send instead.
        using Adjust = std::function<std::vector<std::string> (size_t index, const std::string& request,
                                                               const std::string& reply)>;

        FakeCabrelonTransferPeer (CabrelonMac mac, std::string image, uint16_t segmentSize,
                                  std::vector<uint16_t> readCodes, std::vector<uint16_t> loadCodes);

        FakeCabrelonDevice::Responder responder();
        void setAdjust (Adjust adjust);

        std::string loaded() const;
        std::vector<Request> requests() const;
        std::vector<uint16_t> commands() const;

    private:
        struct State;
        std::shared_ptr<State> state;
    };
}
