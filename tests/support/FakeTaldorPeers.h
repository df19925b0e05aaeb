#pragma once

// Fake Taldor peers for the tests: a Taldor device and a designer tool. They speak the real wire
// bytes over real sockets and build and cut their frames with code of their own (TaldorWire), so
// they share nothing with the code under test. By default they run in the peer network namespace
// (PeerNetwork.h) on the fixed ports, where they may hold the same ports as the code under test;
// tests that want free ports in the tests' own namespace say so in the settings. Every wait is
// bounded.

#include "support/FakePeers.h"
#include "support/PeerNetwork.h"
#include "support/TestWaits.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korveltest
{
    // Taldor frames: ESC, the command word, a blank, an optional "<ID>", segments "target:value"
    // joined by ";", CR. Numeric values are plain text, string values end with a NUL byte, and a
    // binary value (one per frame) is COBS-encoded with every byte XOR 0x0D.
    namespace TaldorWire
    {
        enum class Kind { numeric, string, binary };

        struct Segment
        {
            std::string target;
            std::string value;
            bool operator== (const Segment& other) const   { return target == other.target && value == other.value; }
        };

        std::string frame (const std::string& word, const std::vector<Segment>& segments = {}, Kind kind = Kind::numeric,
                           unsigned messageID = 0);
        std::string stuff (const std::string& raw);
        std::string unstuff (const std::string& stuffed);
        // The command word of a frame, empty when it has none.
        std::string commandOf (const std::string& frame);
        // The segments of a frame read as the kind.
        std::vector<Segment> segmentsOf (const std::string& frame, Kind kind);
        // The value of the first segment of the target, empty when there is none.
        std::string valueOf (const std::string& frame, Kind kind, const std::string& target);
        // Cuts the bytes into frames from ESC to CR; noise and a partial frame at the end are left.
        std::vector<std::string> split (const std::string& bytes);
    }

    // One frame a fake peer received.
    struct TaldorFrame
    {
        std::string bytes;
        std::string command;
        int localPort = 0;           // the fake's port it arrived on
        std::string sourceAddress;   // the sender's address (datagrams and connections)
        int sourcePort = 0;
        bool datagram = false;
    };

    struct FakeTaldorDeviceSettings
    {
        bool inPeerNamespace = true;        // false: the tests' own namespace
        std::string bindAddress = "0.0.0.0";
        int controlPort = 19150;            // 0: a free port (see FakeTaldorDevice::controlPort)
        int updatePort = 19151;
        int groupPort = 19152;
        int udpPort = 19153;
        std::string mac = "00-1C-2B-3A-49-58";
        std::string ip = PeerNetwork::C_peerAddress;
        std::string gateway = "10.77.0.254";
        std::string subnet = "255.255.255.0";
        bool dhcp = false;
        std::string model = "Taldor-X8";
        std::string name = "Fake Taldor";
        std::string version = "2.1.0";
        unsigned status = 0;
        std::string heartbeatDestination = PeerNetwork::C_subnetBroadcast;
        int heartbeatTargetPort = 19153;
        bool answerKeepAliveOnUpdatePort = true;
    };

    // A Taldor device: heartbeats on UDP (sent on demand), a control port that answers requests,
    // an update port that takes subscriptions and pushes "Update"/"UpdateStr" frames, and a
    // group port. Every frame it receives is recorded. By default it answers "KeepAlive" with its
    // keep-alive reply, "DevInfo" with its device information, and every other request on the
    // control and group ports with "Ok"; requests on the update port get no answer (but
    // "KeepAlive", when the settings say so). Datagrams get no answer but the datagram
    // responder's.
    class FakeTaldorDevice
    {
    public:
        // Answers a request: true when it did (an empty reply sends nothing), false to leave the
        // request to the fixed and default replies. Called on the connection's thread.
        using Responder = std::function<bool (const TaldorFrame& request, std::string& reply)>;

        // The answer to a datagram: its bytes (empty: none) and where they go, the heartbeat
        // destination and port unless the responder names others.
        struct DatagramReply
        {
            std::string bytes;
            std::string address;
            int port = 0;
        };
        // Called on the receiving thread for each frame of a datagram, as soon as it is recorded;
        // the answer leaves before the next datagram is read.
        using DatagramResponder = std::function<void (const TaldorFrame& request, DatagramReply& reply)>;

        explicit FakeTaldorDevice (const FakeTaldorDeviceSettings& settings = {});
        ~FakeTaldorDevice();

        // Ends every connection and waits for its thread; an owner whose responder uses its own
        // members stops the device before those members go. Stopping twice does nothing.
        void stop();

        // True when every port was bound.
        bool isListening() const   { return listening; }
        const FakeTaldorDeviceSettings& settings() const   { return config; }
        int controlPort() const    { return ports[0]; }
        int updatePort() const     { return ports[1]; }
        int groupPort() const      { return ports[2]; }
        int udpPort() const        { return ports[3]; }

        // A fixed reply to a command word on the control and group ports (empty: no reply).
        void setReply (const std::string& command, const std::string& reply);
        // Asked first for every request.
        void setResponder (Responder responder);
        void setDatagramResponder (DatagramResponder responder);
        // A responder that answers each UDP test ("Run" with "/Int/UdpTest") addressed to this
        // device with udpTestReply, to the heartbeat destination and port.
        DatagramResponder udpTestResponder() const;

        // The status word the heartbeats and keep-alive replies carry (the settings' at first).
        void setStatus (unsigned word)  { status = word; }
        unsigned statusWord() const     { return status; }

        std::string heartbeatFrame() const;
        std::string keepAliveReply() const;
        std::string deviceInformationReply() const;
        // "Run" from this device to the tester's MAC with "/Int/UdpTestResp".
        std::string udpTestReply (const std::string& testerMac) const;

        // One heartbeat datagram to the heartbeat destination.
        bool sendHeartbeat();
        bool sendDatagram (const std::string& address, int port, const std::string& bytes);
        // Writes the bytes to every open connection on one of the device's ports; gives how many
        // took them.
        int sendOnConnections (int localPort, const std::string& bytes);
        int pushToUpdateConnections (const std::string& bytes)   { return sendOnConnections (updatePort(), bytes); }
        int openUpdateConnections() const;
        // Closes every open connection from this side.
        void closeConnections();

        std::vector<TaldorFrame> frames() const;
        int count (const std::string& command, int localPort = 0) const;
        bool waitFor (const std::string& command, int localPort, int times, int timeoutMs) const;

    private:
        struct Listener;
        struct Connection;

        void acceptLoop (int which);
        void serve (std::shared_ptr<Connection> connection);
        bool answer (const TaldorFrame& request, std::string& reply);
        void record (TaldorFrame frame);
        void answerDatagram (const TaldorFrame& request);

        FakeTaldorDeviceSettings config;
        std::atomic<unsigned> status { 0 };
        std::atomic<int> ports[4] {};
        int listenFds[3] = { -1, -1, -1 };
        bool listening = false;
        std::atomic<bool> stopping { false };
        std::unique_ptr<FakeUdpReceiver> udpReceiver;
        std::unique_ptr<FakeUdpSender> udpSender;
        mutable std::mutex lock;
        Responder responder;
        DatagramResponder datagramResponder;
        std::vector<std::pair<std::string, std::string>> fixedReplies;
        std::vector<TaldorFrame> received;
        std::vector<std::shared_ptr<Connection>> connections;
        std::vector<std::thread> threads;
    };

    // A device in the tests' own namespace at 127.0.0.1, on free ports.
    inline FakeTaldorDeviceSettings localTaldorDeviceSettings()
    {
        FakeTaldorDeviceSettings config;
        config.inPeerNamespace = false;
        config.bindAddress = config.ip = "127.0.0.1";
        config.controlPort = config.updatePort = config.groupPort = config.udpPort = 0;
        return config;
    }

    // The files of a fake device, as its control port serves them: "UploadFile" places each
    // chunk by the range of its target "path[start end total]", "DownloadFile" answers the range
    // asked for, "GetFileInfo" gives "/CPU/File/Info/size" and "/CPU/File/Info/hash" (MD5, lower
    // case) and "DeleteFile" forgets the file. Other requests are left to the device. Install it
    // with device.setResponder (store.responder()); the store must outlive the device's use.
    class FakeTaldorFileStore
    {
    public:
        FakeTaldorDevice::Responder responder();

        void putFile (const std::string& path, const std::string& bytes);
        // Empty when there is no such file.
        std::string file (const std::string& path) const;
        bool hasFile (const std::string& path) const;
        // The targets of the file requests, in the order they came.
        std::vector<std::string> targets() const;

        static std::string md5 (const std::string& bytes);

    private:
        bool answer (const TaldorFrame& request, std::string& reply);

        mutable std::mutex lock;
        std::vector<std::pair<std::string, std::string>> files;
        std::vector<std::string> requestTargets;
    };

    // A designer tool: requests over TCP (one connection per address and port, opened on first
    // use and kept) and datagrams over UDP from a port of its own; records the datagrams it gets.
    class FakeTaldorDesigner
    {
    public:
        explicit FakeTaldorDesigner (bool inPeerNamespace = true, int udpPort = 0);
        ~FakeTaldorDesigner();

        // Sends the frame and gives the next whole frame that comes back, empty when none came
        // in the time.
        std::string request (const std::string& address, int port, const std::string& frame, int timeoutMs = C_faultWaitMs);
        bool sendDatagram (const std::string& address, int port, const std::string& bytes);
        int udpPort() const;
        std::vector<Datagram> datagrams() const;
        void disconnect();

    private:
        struct Link
        {
            std::string address;
            int port = 0;
            int fd = -1;
            std::string pending;
        };

        bool inPeerNamespace;
        std::unique_ptr<FakeUdpReceiver> udp;
        std::mutex lock;
        std::vector<Link> links;
    };
}
