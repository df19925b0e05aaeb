#include "NetworkTestSupport.h"
#include "support/FakeCabrelonPeers.h"
#include "support/PeerNetwork.h"
#include "KorvelNetwork/KorvelNetworkService/XCabrelonService.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPClient.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include "support/TestWaits.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <chrono>
#include <thread>

using namespace korveltest;

namespace
{
    // The service sends with C_ownMac as its source and ignores frames that come back with it. The
    // fake device uses C_deviceMac; C_otherMac stands for a second device whose frames must be
    // told apart from the first one's.
    const CabrelonMac C_ownMac { 0x02, 0x11, 0x22, 0x33, 0x44, 0x55 };
    const CabrelonMac C_deviceMac { 0x00, 0x1C, 0x2B, 0x10, 0x20, 0x30 };
    const CabrelonMac C_otherMac { 0x00, 0x1C, 0x2B, 0x77, 0x88, 0x99 };
    const CabrelonMac C_broadcastMac { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };

    // The 64-bit ID of a MAC: its six bytes, most significant first.
    unsigned long long idOf (const CabrelonMac& mac)
    {
        // Each step moves the bytes so far up by eight bits and puts the next one below. For 00 1C
        // 2B 10 20 30 the value is 0x1C after two bytes, 0x1C2B after three and 0x1C2B102030 at
        // the end, which is 120981561392 in the events' text.
        unsigned long long id = 0;
        for (auto byte : mac)
            id = (id << 8) | byte;
        return id;
    }

    // Reads a big-endian word and gives 0 when the frame ends before it, so an expected 0 does not
    // by itself prove that the word is there. The casts to unsigned char matter: where char is
    // signed, a low byte from 0x80 up would otherwise fill the high byte with ones.
    uint16_t uint16At (const std::string& frame, size_t at)
    {
        return frame.size() < at + 2 ? 0 : (uint16_t) (((unsigned char) frame[at] << 8) | (unsigned char) frame[at + 1]);
    }

    // A frame too short for six bytes at this offset gives an all-zero MAC. None of the MACs used
    // here is all zeros, so the comparison then fails instead of reading past the end.
    CabrelonMac macAt (const std::string& frame, size_t at)
    {
        CabrelonMac mac {};
        if (frame.size() >= at + 6)
            std::copy (frame.begin() + (long) at, frame.begin() + (long) at + 6, mac.begin());
        return mac;
    }

    // The number travels in the CPU payload, and for a heartbeat (0x8000) the listener gets it as
    // the status. The 1 before the result selects a CPU payload; the builders below put 0 there
    // for a single value and 2 for several values. A result other than 0 makes a frame that the
    // service refuses.
    std::string cpuFrame (const CabrelonMac& source, uint16_t command, uint16_t number = 0, unsigned char result = 0)
    {
        return cabrelonFrame ({ 2, source, C_broadcastMac, 1, result }, cabrelonCpuPayload (command, 0, number));
    }

    // The device information frame (0x800E) with its 1024-byte block: model at 2, MAC at 114,
    // address at 120 (frame offset 145), name at 132.
    std::string deviceInfoFrame (const CabrelonMac& source, const CabrelonMac& blockMac, const std::string& address,
                                 const std::string& name = "Stage")
    {
        // The block must stay 1024 bytes long, so each replace overwrites as many bytes as it
        // writes. Block offsets become frame offsets by adding 25: the MAC at 114 is at 139 in the
        // frame. The source and the block's MAC are separate arguments so that a test can build a
        // record naming another device than its sender.
        std::string block (1024, '\0');
        block.replace (2, 11, "Cabrelon-M4");
        std::copy (blockMac.begin(), blockMac.end(), block.begin() + 114);
        unsigned char ip[4] = {};
        XUtility::XconvertStringToIPAddress (address, ip);
        std::copy (ip, ip + 4, block.begin() + 120);
        block.replace (132, name.size(), name);
        return cabrelonFrame ({ 2, source, C_broadcastMac, 1, 0 }, cabrelonCpuPayload (0x800E, 0, 0, block));
    }

    // One parameter entry with its value: name, module type, word (write flag set), channel,
    // auxiliary index, parameter number, 32-bit value.
    std::string dspEntry (const std::string& name, uint16_t module, int value)
    {
        // The 18 bytes are eight for the name, one for the module type, two for the word, one each
        // for channel, auxiliary index and parameter number, and four for the value. A name longer
        // than eight characters would be cut into by the fields written after it.
        std::string entry (18, '\0');
        entry.replace (0, name.size(), name);
        entry[8] = 3;
        // The top bit is the write flag, so the module number has the 15 bits below it. Module 12
        // gives the bytes 80 0C, and the listener must report 12 with the flag taken off.
        entry[9] = (char) (0x80 | (module >> 8));
        entry[10] = (char) module;
        entry[11] = 1;
        entry[13] = 7;
        // Writes the value with its highest byte first, by shifts of 24, 16, 8 and 0. The cast to
        // unsigned keeps the bit pattern of a negative value: -5 becomes FF FF FF FB.
        for (int index = 0; index < 4; ++index)
            entry[(size_t) (14 + index)] = (char) ((uint32_t) value >> (24 - 8 * index));
        return entry;
    }

    std::string singleValueFrame (const CabrelonMac& source, int value)
    {
        return cabrelonFrame ({ 2, source, C_broadcastMac, 0, 0 }, dspEntry ("Gain", 12, value));
    }

    // A multi-value frame whose count may name more entries than it carries.
    std::string multiValueFrame (const CabrelonMac& source, uint16_t count, const std::vector<int>& values)
    {
        // The count is written as given and is not taken from the values. With a count of 5 and
        // two values the payload has 2 + 2 * 18 = 38 bytes, so a reader that trusted the count
        // would run past the end. The entries get modules 20, 21 and so on, which tells them apart
        // in the results.
        std::string payload { (char) (count >> 8), (char) count };
        for (size_t index = 0; index < values.size(); ++index)
            payload += dspEntry ("Mix", (uint16_t) (20 + index), values[index]);
        return cabrelonFrame ({ 2, source, C_broadcastMac, 2, 0 }, payload);
    }

    // Holds a UDP port without allowing others to share it.
    struct ExclusiveUdpPort
    {
        explicit ExclusiveUdpPort (int port)
        {
            // No address reuse option is set on this socket. Linux lets two UDP sockets share a
            // port only when both agree to it, so the service's own bind fails whatever options it
            // uses. The zeroed address means all local interfaces.
            fd = ::socket (AF_INET, SOCK_DGRAM, 0);
            sockaddr_in where {};
            where.sin_family = AF_INET;
            where.sin_port = htons ((uint16_t) port);
            held = ::bind (fd, (sockaddr*) &where, sizeof (where)) == 0;
        }

        ~ExclusiveUdpPort()   { ::close (fd); }

        int fd = -1;
        bool held = false;
    };

    //==============================================================================
    class DeviceListener : public XCabrelonDeviceServiceListener
    {
    public:
        // Calls can come on a UDP server's thread as well as on the test's own, so the handlers
        // that record go through note() and its lock. One call makes one line, which lets a test
        // check the kind, the values and the number of calls with a single comparison.
        void XDeviceHeartBeatReceived (unsigned long long id, unsigned short status) override
        {
            note ("heartbeat " + std::to_string (id) + " " + std::to_string (status));
        }

        void XDeviceInfoReceived (unsigned long long id, XDeviceID* record, bool online) override
        {
            // The text is built while the call runs and the record's pointer is not kept, so the
            // test never depends on how long the service keeps the record.
            note ("info " + std::to_string (id) + " " + record->XgetDeviceModelName().toStdString() + " "
                  + record->XgetDeviceName().toStdString() + " "
                  + XUtility::XconvertIpAddressToString (record->XgetDeviceIP()).toStdString() + (online ? " online" : ""));
        }

        void XDevicePresetRecalled (unsigned long long id) override          { note ("preset " + std::to_string (id)); }
        void XDeviceNetlistRenewed (unsigned long long id) override          { note ("netlist " + std::to_string (id)); }
        void XDeviceUDPTestResultReceived (unsigned long long id) override   { note ("udptest " + std::to_string (id)); }
        // These calls leave no trace in the list. A comparison of the whole list therefore says
        // nothing about whether they happened.
        void XDeviceLocalProgressUpdate (unsigned long long, bool, bool, const String&, double) override {}
        void XConfigReLoadReceived() override {}
        void XAndroidFirmwareLoadReceived() override {}
        void XDeviceFlashActionReceived (bool) override {}

        // Gives a copy made under the lock, so the caller can compare or index it while the
        // service's threads add further events.
        std::vector<std::string> events() const
        {
            std::lock_guard<std::mutex> guard (lock);
            return list;
        }

        void clear()
        {
            std::lock_guard<std::mutex> guard (lock);
            list.clear();
        }

    private:
        void note (const std::string& event)
        {
            std::lock_guard<std::mutex> guard (lock);
            list.push_back (event);
        }

        mutable std::mutex lock;
        std::vector<std::string> list;
    };

    class ValueListener : public XCabrelonDSPServiceListener
    {
    public:
        // Set by the test's thread and read by whichever thread delivers the values, hence atomic.
        // It starts false so that a test first sees frames with several values held back.
        std::atomic<bool> interested { false };

        void XDSPCabrelonDataUpdated (unsigned long long id, XDSPKorvelParameterID* parameter, int value) override
        {
            std::lock_guard<std::mutex> guard (lock);
            list.push_back (std::to_string (id) + " " + parameter->XgetModuleDefinitionName().toStdString() + "/"
                            + std::to_string (parameter->XgetModulePermID()) + " " + std::to_string (value));
        }

        // Only ever raises the flag. Writing false here would wipe out the yes of another listener
        // asked before this one.
        void XDSPQueryInterestedInDevice (unsigned long long, bool& isInterested) override
        {
            if (interested)
                isInterested = true;
        }

        std::vector<std::string> values() const
        {
            std::lock_guard<std::mutex> guard (lock);
            return list;
        }

    private:
        mutable std::mutex lock;
        std::vector<std::string> list;
    };

    //==============================================================================
    // The service with this program's identity (also the settings' own record, as in the
    // controller), on the family's fixed ports; the fake device holds the same ports in the
    // peer namespace at 10.77.0.2.
    class CabrelonServiceTest : public ::testing::Test
    {
    protected:
        // The service is shared by the whole process, so this puts a known state in place before
        // the test body: an identity, no listed interfaces, default settings and the two recording
        // listeners. It opens no sockets of the service; a test does that through start() or
        // XstartClient().
        void SetUp() override
        {
            ASSERT_TRUE (fixedPorts.isHeld());

            settings = XSystemSetting::XgetInstance();
            // The settings' own device record is moved aside, not copied, and comes back in
            // TearDown. The interface list is emptied because it decides how many datagrams a
            // broadcast sends and through which interfaces.
            savedDevice = std::move (settings->systemDevice);
            savedInterfaces = settings->hostIPList;
            settings->hostIPList = StringArray();

            identity = new XCabrelonDeviceID();
            identity->XsetDeviceMac (C_ownMac.data());
            unsigned char ip[4] = {};
            XUtility::XconvertStringToIPAddress (PeerNetwork::C_controllerAddress, ip);
            identity->XsetDeviceIP (ip);
            identity->XsetDeviceModelName ("Palvet-C7");
            identity->XsetDeviceName ("Lobby");
            // From here on the settings own the identity, and the plain pointer is only for
            // passing it to XstartService. It is valid until TearDown puts the saved record back.
            settings->systemDevice.reset (identity);

            // These settings are static and keep a test's changes, such as a client limit of 0.
            // They are reset before the service starts, and again in TearDown.
            XCabrelonService::C_settings = {};
            XCabrelonService::C_settings.serverStopWaitMs = 10000;
            XCabrelonService::C_settings.tcpServer.listenAttempts = 1;

            service = XCabrelonService::XgetInstance();
            service->XaddDeviceServiceListener (&devices);
            service->XaddDSPServiceListener (&values);
        }

        void TearDown() override
        {
            // The order matters. The servers, the service's thread and the client stop first, then
            // the listeners are taken out, because they are members of this fixture and go with it
            // while the service lives on.
            service->XstopService();
            XNetworkIO::XstopThread (service, 5000);
            service->XstopClient();
            service->XremoveDeviceServiceListener (&devices);
            service->XremoveDSPServiceListener (&values);
            service->xforgetDeviceAddress (idOf (C_deviceMac));
            service->xforgetDeviceAddress (idOf (C_otherMac));
            service->XremoveInterestedDSPBroadcastDeviceID ((long long) idOf (C_deviceMac));
            service->XremoveInterestedDSPBroadcastDeviceID ((long long) idOf (C_otherMac));
            // The identity goes with the settings' record: no frame may name it as source any more.
            XCabrelonMessage::XsetSystemDevice (nullptr);
            // This assignment destroys the identity made in SetUp, so nothing may use that pointer
            // afterwards.
            settings->systemDevice = std::move (savedDevice);
            settings->hostIPList = savedInterfaces;
            XCabrelonService::C_settings = {};
        }

        // The client comes first because announcements and answers go out through it; without one
        // the sends return false. The result is false as soon as one port could not be opened,
        // although the others may serve, and the caller can ask for the list of those ports.
        bool start (bool tcpServer, bool announce, Array<int>* failed = nullptr)
        {
            service->XstartClient();
            Array<int> ports;
            const auto result = service->XstartService (identity, tcpServer, announce, ports);
            if (failed != nullptr)
                *failed = ports;
            return result;
        }

        // The fake device in the peer namespace; its frames are timed as they arrive.
        std::unique_ptr<FakeCabrelonDevice> peerDevice (FakeCabrelonDevice::Responder responder = {})
        {
            FakeCabrelonDeviceSettings config;
            config.mac = C_deviceMac;
            config.enterNamespace = &PeerNetwork::enterOnThisThread;
            return std::make_unique<FakeCabrelonDevice> (config, std::move (responder));
        }

        // Calls the handler directly on the test's thread, past the sockets and the message
        // filter, so the events are complete when it returns and need no waiting. The source
        // address is free to choose, which lets a test pretend a frame came from elsewhere. The
        // result is 0 for a frame taken or ignored; the tests below expect 128 to 131 for the
        // kinds of refusal.
        unsigned char handle (const std::string& frame, const std::string& source = PeerNetwork::C_peerAddress)
        {
            return service->xhandleUDPMessage (reinterpret_cast<const unsigned char*> (frame.data()), (unsigned int) frame.size(),
                                               { String (source), 10002 });
        }

        static std::vector<std::string> commandsOf (const std::vector<FakeCabrelonDevice::Frame>& frames)
        {
            std::vector<std::string> commands;
            for (auto& frame : frames)
                commands.push_back (String::toHexString ((int) cabrelonCommandOf (frame.bytes)).toStdString());
            return commands;
        }

        // Declared first, so it is destroyed last: the lock on the fixed ports is held through
        // SetUp, the test and TearDown, until the other members are gone.
        FixedPortsLock fixedPorts;
        XSystemSetting* settings = nullptr;
        std::unique_ptr<XDeviceID> savedDevice;
        StringArray savedInterfaces;
        XCabrelonDeviceID* identity = nullptr;   // owned by the settings
        XCabrelonService* service = nullptr;
        DeviceListener devices;
        ValueListener values;
    };

    // Computed at start-up from C_deviceMac. Globals of one source file are initialised in the
    // order they stand in, so this must stay below the MAC.
    const std::string C_deviceID = std::to_string (idOf (C_deviceMac));
}

//==============================================================================
TEST_F (CabrelonServiceTest, DiscoveryBringsTheDeviceInformationToTheListener)
{
    ASSERT_TRUE (PeerNetwork::available());
    // Answers discovery requests (0x000E) and nothing else, with a block that names the same MAC
    // and address the answer is sent from. The service takes the information only when these
    // agree.
    auto device = peerDevice ([] (const FakeCabrelonDevice::Frame& frame)
    {
        FakeCabrelonDevice::Reply reply;
        if (cabrelonCommandOf (frame.bytes) == 0x000E)
            reply.frames.push_back (deviceInfoFrame (C_deviceMac, C_deviceMac, PeerNetwork::C_peerAddress));
        return reply;
    });
    ASSERT_TRUE (device->isOpen());
    ASSERT_TRUE (start (false, false));

    ASSERT_TRUE (service->XsendDeviceInfoRequest());
    // Waits for the first event only. The request goes out twice and gets two answers, so a second
    // event may or may not be there yet; that is why the check looks at entry 0 and not at the
    // whole list.
    ASSERT_TRUE (waitUntil ([&] { return ! devices.events().empty(); }, C_faultWaitMs));

    // Both broadcasts of the request reached the device, both answers were taken from its address.
    EXPECT_EQ (devices.events()[0], "info " + C_deviceID + " Cabrelon-M4 Stage 10.77.0.2 online");
    const auto request = device->frames().at (0).bytes;
    EXPECT_EQ (request.size(), 26u);
    EXPECT_EQ (cabrelonCommandOf (request), 0x000E);
    EXPECT_EQ (request[4], 2);
    EXPECT_EQ (cabrelonSourceOf (request), C_ownMac);
    EXPECT_EQ (macAt (request, 11), C_broadcastMac);
    EXPECT_EQ (service->xgetKnownDeviceAddress (idOf (C_deviceMac)), PeerNetwork::C_peerAddress);
}

TEST_F (CabrelonServiceTest, StartFlagsChooseTheServersTheAnnouncementAndTheAnswerToDiscovery)
{
    ASSERT_TRUE (PeerNetwork::available());

    // The TCP server follows the first flag alone and the answer to discovery the second alone,
    // while the heartbeat needs both. The UDP servers open in all four cases, so the body checks
    // them without a column.
    struct Case { bool tcpServer, announce, tcpOpen, heartbeat, answersDiscovery; };
    const Case cases[] = {
        { false, false, false, false, false },
        { true,  false, true,  false, false },
        { false, true,  false, false, true  },
        { true,  true,  true,  true,  true  },
    };

    auto device = peerDevice();
    ASSERT_TRUE (device->isOpen());

    for (const auto& each : cases)
    {
        SCOPED_TRACE (String ("tcp ") + (each.tcpServer ? "on" : "off") + ", announce " + (each.announce ? "on" : "off"));
        ASSERT_TRUE (start (each.tcpServer, each.announce));

        EXPECT_EQ (service->xisTCPServerOpen(), each.tcpOpen);
        // A real connection attempt backs up what the service says about itself: it must succeed
        // exactly when the service reports its TCP server open.
        FakeTcpClient client (PeerNetwork::C_controllerAddress, 10001);
        EXPECT_EQ (client.isConnected(), each.tcpOpen);
        EXPECT_EQ (service->XisHeartBeatOn(), each.heartbeat);
        EXPECT_EQ (service->xgetOpenUDPServerPort (0), 10002);
        EXPECT_EQ (service->xgetOpenUDPServerPort (1), 10006);
        EXPECT_EQ (service->xgetOpenUDPServerPort (2), 10003);

        // A discovery request from the device: answered with this program's information only
        // when announcing.
        device->clearFrames();
        ASSERT_TRUE (device->sendDatagram (PeerNetwork::C_controllerAddress, 10002, cpuFrame (C_deviceMac, 0x000E)));
        // An expected answer may take the full fault wait, since the wait ends when it arrives. An
        // answer that must not come costs the whole 1500 ms. The service's thread is not started
        // in this test, so a frame seen here is the answer to the request and not a periodic
        // announcement.
        const bool answered = device->waitForFrames (1, each.answersDiscovery ? C_faultWaitMs : 1500);
        EXPECT_EQ (answered, each.answersDiscovery);

        if (answered)
        {
            const auto info = device->frames()[0].bytes;
            // 25 bytes up to the payload's block, 1024 for the block and one end byte make 1050.
            EXPECT_EQ (info.size(), 1050u);
            EXPECT_EQ (cabrelonCommandOf (info), 0x800E);
            EXPECT_EQ (cabrelonSourceOf (info), C_ownMac);
            EXPECT_EQ (macAt (info, 25 + 114), C_ownMac);   // the block names this program
        }

        // Closes everything so that the next case can open the same fixed ports with other flags.
        // The fake device stays, and its frames are cleared before each request.
        service->XstopService();
        service->XstopClient();
    }
}

TEST_F (CabrelonServiceTest, ThreadSendsTheInformationOnceThenAHeartbeatEachSecondWithTheCurrentStatus)
{
    ASSERT_TRUE (PeerNetwork::available());
    // The lock and the list are declared before the device because its responder uses them by
    // reference on another thread. Being destroyed after the device, they are still there for its
    // last call.
    std::mutex lock;
    std::vector<std::chrono::steady_clock::time_point> arrivals;
    auto device = peerDevice ([&] (const FakeCabrelonDevice::Frame&)
    {
        std::lock_guard<std::mutex> guard (lock);
        arrivals.push_back (std::chrono::steady_clock::now());
        return FakeCabrelonDevice::Reply {};
    });
    ASSERT_TRUE (device->isOpen());
    ASSERT_TRUE (start (true, true));
    service->startThread();

    // The information goes out through all interfaces: with none listed, twice through the
    // default route.
    ASSERT_TRUE (device->waitForFrames (4, C_faultWaitMs));
    // The change is made while the thread runs. The next heartbeat may already have read the old
    // word, so the test waits for two more frames and later checks the last one.
    settings->XupdateSystemDeviceStatusFlag (KorvelDeviceStatusMute, true);
    const auto before = device->frames().size();
    ASSERT_TRUE (device->waitForFrames (before + 2, C_faultWaitMs));
    service->XstopService();

    const auto frames = device->frames();
    // Four frames before the change and two after it. The first two carry the information and the
    // rest must be heartbeats, so the loop below starts at index 2.
    ASSERT_GE (frames.size(), 6u);
    EXPECT_EQ (cabrelonCommandOf (frames[0].bytes), 0x800E);
    EXPECT_EQ (cabrelonCommandOf (frames[1].bytes), 0x800E);

    for (size_t index = 2; index < frames.size(); ++index)
    {
        const auto& bytes = frames[index].bytes;
        EXPECT_EQ (cabrelonCommandOf (bytes), 0x8000);
        EXPECT_EQ (bytes.size(), 26u);
        EXPECT_EQ (bytes[4], 2);
        EXPECT_EQ (cabrelonSourceOf (bytes), C_ownMac);
        EXPECT_EQ (macAt (bytes, 11), C_broadcastMac);
    }

    // The word read after the change goes out at the latest with the second heartbeat after it.
    EXPECT_EQ (uint16At (frames[2].bytes, 23), 0);
    EXPECT_EQ (uint16At (frames.back().bytes, 23), (uint16_t) KorvelDeviceStatusMute);

    // Heartbeats are at most one a second. Measured over the whole run: the receiving side may
    // take two datagrams back to back when it was held up, which shortens one gap but not the span.
    std::lock_guard<std::mutex> guard (lock);
    ASSERT_GE (arrivals.size(), 4u);
    // Two of the arrivals are information frames, which leaves size - 2 heartbeats and size - 3
    // gaps between them. With six arrivals that is three gaps, so the span from the third arrival
    // to the last must be at least 2700 ms. Using 900 ms for a gap of one second leaves room for
    // timing differences.
    const auto gaps = (int) (arrivals.size() - 3);
    EXPECT_GE (arrivals.back() - arrivals[2], std::chrono::milliseconds (900) * gaps);
}

TEST_F (CabrelonServiceTest, ARestartNeverAnnouncesAStaleStatus)
{
    ASSERT_TRUE (PeerNetwork::available());
    auto device = peerDevice();
    ASSERT_TRUE (device->isOpen());

    // The flag is set before the first start, so the first heartbeat already carries it. The
    // heartbeats are sent by direct calls and not by the thread, which gives one frame for each
    // status to compare.
    settings->XupdateSystemDeviceStatusFlag (KorvelDeviceStatusMute, true);
    ASSERT_TRUE (start (true, true));
    ASSERT_TRUE (service->xsendSystemHeartBeat());

    // The status went back to 0 while the service was stopped.
    settings->XupdateSystemDeviceStatusFlag (KorvelDeviceStatusMute, false);
    ASSERT_TRUE (start (true, true));
    ASSERT_TRUE (service->xsendSystemHeartBeat());

    ASSERT_TRUE (device->waitForFrames (2, C_faultWaitMs));
    const auto frames = device->frames();
    // The first frame shows that the flag does reach this word. Without that, the 0 in the second
    // frame could also come from a word that is never filled in.
    EXPECT_EQ (uint16At (frames[0].bytes, 23), (uint16_t) KorvelDeviceStatusMute);
    EXPECT_EQ (uint16At (frames[1].bytes, 23), 0);
}

TEST_F (CabrelonServiceTest, DSPBroadcastsPassTheFilterOnlyForInterestedDevices)
{
    ASSERT_TRUE (PeerNetwork::available());
    auto device = peerDevice();
    ASSERT_TRUE (device->isOpen());
    ASSERT_TRUE (start (false, false));

    // Both devices' values leave from the same socket and address and differ only in the source
    // MAC, so it is the MAC that the filter has to go by. Port 10006 is the one the service
    // listens on for these values.
    const auto sendValue = [&] (const CabrelonMac& source, int value)
    {
        return device->sendDatagram (PeerNetwork::C_controllerAddress, 10006, singleValueFrame (source, value));
    };

    // The port's one receive loop filters in order: once the value of an interested device sent
    // after it arrived, the first value has been dropped.
    service->XaddInterestedDSPBroadcastDeviceID ((long long) idOf (C_otherMac));
    ASSERT_TRUE (sendValue (C_deviceMac, 11));
    ASSERT_TRUE (sendValue (C_otherMac, 12));
    ASSERT_TRUE (waitUntil ([&] { return ! values.values().empty(); }, C_faultWaitMs));
    EXPECT_EQ (values.values(), std::vector<std::string> { std::to_string (idOf (C_otherMac)) + " Gain/12 12" });

    service->XaddInterestedDSPBroadcastDeviceID ((long long) idOf (C_deviceMac));
    ASSERT_TRUE (sendValue (C_deviceMac, 13));
    ASSERT_TRUE (waitUntil ([&] { return values.values().size() == 2; }, C_faultWaitMs));
    // The list has two entries, for 12 and 13. The dropped 11 does not turn up late, even after
    // its device has become one of interest.
    EXPECT_EQ (values.values()[1], C_deviceID + " Gain/12 13");

    // Only Cabrelon frames of interested devices pass.
    const auto frame = singleValueFrame (C_deviceMac, 1);
    // This MAC is never marked as interesting, unlike the two used above. The third case takes the
    // frame that passes and changes the protocol alone, so the drop can only come from the
    // protocol.
    const auto other = singleValueFrame (CabrelonMac { 0x00, 0x1C, 0x2B, 0x01, 0x02, 0x03 }, 1);
    struct Case { XNetworkProtocol protocol; const std::string* frame; bool drop; };
    const Case cases[] = {
        { XNetworkProtocolCabrelon, &frame, false },
        { XNetworkProtocolCabrelon, &other, true },
        { XNetworkProtocolTaldor, &frame, true },
    };

    for (const auto& each : cases)
    {
        // Starts with the opposite of what is expected, so the check fails if the filter leaves
        // the flag untouched.
        bool drop = ! each.drop;
        service->XcheckMessageFilter (each.protocol, (void*) each.frame->data(), (unsigned int) each.frame->size(), &drop);
        EXPECT_EQ (drop, each.drop);
    }
}

TEST_F (CabrelonServiceTest, ATakenPortIsReportedWhileTheOthersServe)
{
    ExclusiveUdpPort taken (10006);
    ASSERT_TRUE (taken.held);

    Array<int> failed;
    // A failed port makes the whole start return false, yet the service keeps the servers it could
    // open. The caller learns which port failed from the list; a port of 0 from the getter means
    // that server is not open.
    EXPECT_FALSE (start (false, false, &failed));
    EXPECT_EQ (failed, Array<int> (10006));
    EXPECT_EQ (service->xgetOpenUDPServerPort (1), 0);

    FakeUdpSender sender;

    // The same heartbeat goes to both remaining ports, and the list is cleared in between, so each
    // port has to deliver it by itself. The device is not yet known, so its frame passes even from
    // the loopback address.
    for (auto port : { 10002, 10003 })
    {
        devices.clear();
        ASSERT_TRUE (sender.send ("127.0.0.1", port, cpuFrame (C_deviceMac, 0x8000, 9)));
        EXPECT_TRUE (waitUntil ([&] { return devices.events() == std::vector<std::string> { "heartbeat " + C_deviceID + " 9" }; }, C_faultWaitMs))
            << "port " << port;
    }

    // A suspend closes the servers and the clients; a resume opens them again without reporting.
    ASSERT_TRUE (service->XsuspendService());
    EXPECT_EQ (service->xgetOpenUDPServerPort (0), 0);
    EXPECT_EQ (service->xgetUDPClient(), nullptr);
    // A suspend is not a stop: the stop flag stays down and the service can be resumed.
    EXPECT_FALSE (service->XisStopRequested());
    // Port 10006 is still held by this test, so the true result also shows that a resume does not
    // fail because of a port it cannot open.
    ASSERT_TRUE (service->XresumeServie());
    EXPECT_EQ (service->xgetOpenUDPServerPort (0), 10002);
    EXPECT_NE (service->xgetUDPClient(), nullptr);
}

TEST_F (CabrelonServiceTest, CPUMessagesReachTheirListenerCalls)
{
    ASSERT_TRUE (start (false, false));

    // A command the service accepts gives 0 even when no listener hears of it, as with 0x8001. An
    // unknown command gives 131. A known command with result 3 in its frame gives 128 and no
    // event, so a heartbeat that reports an error is not passed on.
    struct Case { uint16_t command; unsigned char result; unsigned char expectedResult; std::string event; };
    const Case cases[] = {
        { 0x8000, 0, 0, "heartbeat " + C_deviceID + " 5" },
        { 0x8002, 0, 0, "preset " + C_deviceID },
        { 0x8035, 0, 0, "netlist " + C_deviceID },
        { 0x8037, 0, 0, "udptest " + C_deviceID },
        { 0x8001, 0, 0, "" },
        { 0x0032, 0, 0, "" },
        { 0x8032, 0, 0, "" },
        { 0x1234, 0, 131, "" },
        { 0x8000, 3, 128, "" },
    };

    for (const auto& each : cases)
    {
        SCOPED_TRACE (each.command);
        devices.clear();
        // The number 5 is in every frame but shows up in the heartbeat's event alone, since the
        // other calls carry just the device's ID.
        EXPECT_EQ (handle (cpuFrame (C_deviceMac, each.command, 5, each.result)), each.expectedResult);
        EXPECT_EQ (devices.events(), each.event.empty() ? std::vector<std::string>() : std::vector<std::string> { each.event });
    }

    // Other payload types: panel data is ignored, an unknown type refused.
    EXPECT_EQ (handle (cabrelonFrame ({ 2, C_deviceMac, C_broadcastMac, 3, 0 }, "x")), 0);
    EXPECT_EQ (handle (cabrelonFrame ({ 2, C_deviceMac, C_broadcastMac, 9, 0 }, "x")), 130);
    EXPECT_TRUE (devices.events().empty());
}

TEST_F (CabrelonServiceTest, OwnBroadcastsComingBackAreIgnored)
{
    ASSERT_TRUE (start (false, false));
    FakeUdpSender sender;

    // The program's own frame goes first, to the same port, and carries status 1; the device's
    // carries 2. Once the second one has arrived, the first has already been through the receive
    // loop.
    ASSERT_TRUE (sender.send ("127.0.0.1", 10002, cpuFrame (C_ownMac, 0x8000, 1)));
    ASSERT_TRUE (sender.send ("127.0.0.1", 10002, cpuFrame (C_deviceMac, 0x8000, 2)));
    ASSERT_TRUE (waitUntil ([&] { return ! devices.events().empty(); }, C_faultWaitMs));
    // Gives a wrongly delivered event time to appear before the whole list is compared.
    std::this_thread::sleep_for (std::chrono::milliseconds (200));
    EXPECT_EQ (devices.events(), std::vector<std::string> { "heartbeat " + C_deviceID + " 2" });
}

// The service closes its servers (a sleep of the panel, on the program's worker) while a UDP
// server's thread is inside a listener's call that does not return: the close waits for no such
// call. It returns with the call still running, the listener after the one in the call is not
// called, a heartbeat that comes later reaches nobody, what the call was given stays alive until
// it returns, and the thread then ends on its own.
TEST_F (CabrelonServiceTest, ClosingTheServersWaitsForNoListenerCallAndNothingIsHandedOnAfterIt)
{
    struct Holding : public DeviceListener
    {
        void XDeviceHeartBeatReceived (unsigned long long id, unsigned short status) override
        {
            // The exchange lets the first call in to block and sends later ones straight through,
            // so a second heartbeat handed on by mistake would be recorded instead of hanging as
            // well.
            if (! entered.exchange (true))
            {
                // The kernel's thread ID, because the test later looks for this thread under
                // /proc, where threads are listed by that number.
                thread = (pid_t) ::gettid();
                // The fault wait only ends a test that failed.
                latch.wait (C_faultWaitMs);
            }

            // Recorded after the wait, and only then is stillHeld cleared. When the test sees the
            // flag fall, the event is already in the list, and the base class was still usable
            // after the servers had closed.
            DeviceListener::XDeviceHeartBeatReceived (id, status);
            stillHeld = false;
        }

        // Manual reset: once signalled it stays signalled, so it does not matter whether the
        // signal or the wait comes first.
        WaitableEvent latch { true };
        std::atomic<bool> entered { false }, stillHeld { true };
        std::atomic<pid_t> thread { 0 };
    } holding;

    ASSERT_TRUE (start (false, false));
    // Added last, so called first; the fixture's listener comes after it.
    service->XaddDeviceServiceListener (&holding);
    FakeUdpSender sender;
    ASSERT_TRUE (sender.send ("127.0.0.1", 10002, cpuFrame (C_deviceMac, 0x8000, 1)));
    // The close must not start before the server's thread is inside the call, or there would be
    // nothing to wait for and the test would prove nothing.
    ASSERT_TRUE (waitUntil ([&] { return holding.entered.load(); }, C_faultWaitMs));
    LogCapture log;

    EXPECT_TRUE (service->XsuspendService());
    // Read before the latch is released. Afterwards the call could end at any moment, and a close
    // that had waited could no longer be told from one that had not.
    const bool heldAtTheStop = holding.stillHeld;
    // Sent while the first call is still held, to a port that is already closed. Its result is not
    // checked because there may be no receiver; what counts is that status 2 never appears.
    sender.send ("127.0.0.1", 10002, cpuFrame (C_deviceMac, 0x8000, 2));
    holding.latch.signal();
    EXPECT_TRUE (heldAtTheStop) << "the close waited for the listener's call";
    EXPECT_TRUE (log.contains ("XCabrelonService->xcloseServers: The thread of the UDP server on port 10002 is still in a "
                               "listener call. Left to end on its own.")) << log.text();

    ASSERT_TRUE (waitUntil ([&] { return ! holding.stillHeld.load(); }, C_faultWaitMs));
    // Linux lists a process's live threads under /proc/self/task and removes the entry when a
    // thread ends. The test waits for that because the thread was left to finish on its own and
    // nobody joins it.
    EXPECT_TRUE (waitUntil ([&] { return ! File ("/proc/self/task/" + String (holding.thread.load())).exists(); }, C_faultWaitMs))
        << "the thread did not end";
    // A wait that must run out: nothing is handed on after the close.
    EXPECT_FALSE (waitUntil ([&] { return holding.events().size() > 1 || ! devices.events().empty(); }, 300));
    EXPECT_EQ (holding.events(), std::vector<std::string> { "heartbeat " + C_deviceID + " 1" });
    EXPECT_TRUE (devices.events().empty()) << "a listener was called after the close";
    // The listener is a local of this test while the service lives on, so it has to be taken out
    // before it goes out of scope.
    service->XremoveDeviceServiceListener (&holding);
}

TEST_F (CabrelonServiceTest, DeviceFramesAreTakenOnlyFromTheDevicesAddress)
{
    ASSERT_TRUE (start (false, false));
    const std::string id = C_deviceID;

    // In order: each step starts from what the steps before left known.
    struct Step { std::string frame; std::string source; unsigned char result; std::string event; };
    const Step steps[] = {
        // A device not yet known: its heartbeats pass, so that discovery can start.
        { cpuFrame (C_deviceMac, 0x8000, 1), "10.77.0.9", 0, "heartbeat " + id + " 1" },
        // Its information is taken only from the address in its own block.
        { deviceInfoFrame (C_deviceMac, C_deviceMac, "10.77.0.2"), "10.77.0.9", 129, "" },
        { deviceInfoFrame (C_deviceMac, C_deviceMac, "10.77.0.2"), "", 129, "" },
        // A record that names another device than the frame's sender.
        { deviceInfoFrame (C_deviceMac, C_otherMac, "10.77.0.2"), "10.77.0.2", 129, "" },
        { deviceInfoFrame (C_deviceMac, C_deviceMac, "10.77.0.2"), "10.77.0.2", 0, "info " + id + " Cabrelon-M4 Stage 10.77.0.2 online" },
        // Known now: nothing of it is taken from elsewhere, whatever the block says.
        { cpuFrame (C_deviceMac, 0x8000, 2), "10.77.0.9", 129, "" },
        { deviceInfoFrame (C_deviceMac, C_deviceMac, "10.77.0.9", "Fake"), "10.77.0.9", 129, "" },
        { cpuFrame (C_deviceMac, 0x8002), "10.77.0.9", 129, "" },
        { cpuFrame (C_deviceMac, 0x8000, 3), "10.77.0.2", 0, "heartbeat " + id + " 3" },
        { deviceInfoFrame (C_deviceMac, C_deviceMac, "10.77.0.2", "Hall"), "10.77.0.2", 0, "info " + id + " Cabrelon-M4 Hall 10.77.0.2 online" },
    };

    // The events are cleared before each step but the service's record is not, so reordering or
    // removing a step changes what the later ones should give.
    for (size_t index = 0; index < std::size (steps); ++index)
    {
        const auto& step = steps[index];
        SCOPED_TRACE ("step " + std::to_string (index));
        devices.clear();
        EXPECT_EQ (handle (step.frame, step.source), step.result);
        EXPECT_EQ (devices.events(), step.event.empty() ? std::vector<std::string>() : std::vector<std::string> { step.event });
    }

    EXPECT_EQ (service->xgetKnownDeviceAddress (idOf (C_deviceMac)), "10.77.0.2");
}

TEST_F (CabrelonServiceTest, TheRecordOfDeviceAddressesIsBounded)
{
    // The loop includes its upper limit, so it adds one device more than the record keeps. All use
    // the same address, which shows that entries are kept by ID.
    for (int index = 0; index <= XCabrelonService::C_maxKnownDevices; ++index)
        service->xrememberDeviceAddress (0x1000u + (unsigned long long) index, "10.77.1.1");

    EXPECT_EQ (service->xgetKnownDeviceCount(), XCabrelonService::C_maxKnownDevices);
    EXPECT_EQ (service->xgetKnownDeviceAddress (0x1000u), "");   // the oldest went
    EXPECT_EQ (service->xgetKnownDeviceAddress (0x1000u + XCabrelonService::C_maxKnownDevices), "10.77.1.1");

    // Also names the device that was already pushed out; forgetting it must not disturb the count,
    // which has to end at 0 for the following tests.
    for (int index = 0; index <= XCabrelonService::C_maxKnownDevices; ++index)
        service->xforgetDeviceAddress (0x1000u + (unsigned long long) index);

    EXPECT_EQ (service->xgetKnownDeviceCount(), 0);
}

TEST_F (CabrelonServiceTest, AFloodOfMadeUpDevicesNeverPushesOutADeviceWithAProxy)
{
    ASSERT_TRUE (PeerNetwork::available());
    auto device = peerDevice();
    ASSERT_TRUE (device->isOpen());
    ASSERT_TRUE (start (false, false));

    // 64 more than the bound, so that many of the oldest made-up devices have to go during the
    // flood.
    constexpr int C_madeUp = XCabrelonService::C_maxKnownDevices + 64;
    const auto realID = idOf (C_deviceMac);
    // The index fills the last two bytes, which gives a different MAC for each index up to 65535.
    // Index 300 ends in 01 2C.
    const auto madeUpMac = [] (int index) { return CabrelonMac { 0x00, 0x1C, 0x2B, 0xA0, (unsigned char) (index >> 8), (unsigned char) index }; };
    const int savedLevel = XLogger::C_CurrentLogLevel;

    // Whatever the test's outcome, the next test finds no made-up device and no mark.
    struct Cleanup
    {
        // Runs at whatever point the test leaves, also when an ASSERT returns early. It holds
        // copies of the values it needs. The real device's address itself is forgotten in
        // TearDown.
        ~Cleanup()
        {
            XLogger::C_CurrentLogLevel = level;
            service->xsetDeviceConfirmed (id, false);
            for (int index = 0; index < C_madeUp; ++index)
                service->xforgetDeviceAddress (idOf (mac (index)));
        }
        XCabrelonService* service;
        unsigned long long id;
        int level;
        std::function<CabrelonMac (int)> mac;
    } cleanup { service, realID, savedLevel, madeUpMac };

    // The real device makes itself known from its own address, and its proxy confirms it.
    ASSERT_TRUE (device->sendDatagram (PeerNetwork::C_controllerAddress, 10002, deviceInfoFrame (C_deviceMac, C_deviceMac, PeerNetwork::C_peerAddress)));
    ASSERT_TRUE (waitUntil ([&] { return devices.events().size() == 1; }, C_faultWaitMs));
    // The mark that a proxy sets. It takes the device out of the ones that can be pushed out, and
    // it has to be there before the flood starts.
    service->xsetDeviceConfirmed (realID, true);

    // Another host makes up more devices than the record keeps, each from the address its own
    // block names. Sent in small batches, each taken before the next, so none is lost.
    FakeUdpSender flood;
    constexpr int C_batch = 32;

    for (int first = 0; first < C_madeUp; first += C_batch)
    {
        const int last = std::min (first + C_batch, C_madeUp);
        for (int index = first; index < last; ++index)
            ASSERT_TRUE (flood.send ("127.0.0.1", 10002, deviceInfoFrame (madeUpMac (index), madeUpMac (index), "127.0.0.1")));
        // Expects one event for the real device and one for each made-up device so far: 33 after
        // the first batch, 65 after the second. Waiting here keeps the socket's receive buffer
        // from overflowing, which would lose datagrams without notice.
        ASSERT_TRUE (waitUntil ([&] { return devices.events().size() == (size_t) (1 + last); }, C_faultWaitMs)) << "batch from " << first;
    }

    EXPECT_EQ (service->xgetKnownDeviceAddress (realID), PeerNetwork::C_peerAddress);
    // The confirmed device does not count against the bound, so the record holds the full number
    // of unconfirmed ones and this one besides.
    EXPECT_EQ (service->xgetKnownDeviceCount(), XCabrelonService::C_maxKnownDevices + 1);
    EXPECT_EQ (service->xgetKnownDeviceAddress (idOf (madeUpMac (0))), "");   // the oldest made-up one went

    // That host cannot take the real device's ID ...
    devices.clear();
    // The refusal is checked through the log, so the level has to let warnings through. Cleanup
    // puts the old level back.
    XLogger::C_CurrentLogLevel = XLogLevelWarning;
    LogCapture log;
    ASSERT_TRUE (flood.send ("127.0.0.1", 10002, deviceInfoFrame (C_deviceMac, C_deviceMac, "127.0.0.1", "Fake")));
    // A refused frame calls no listener, so the log line is the sign that it has been handled.
    // Waiting for it also makes sure that the heartbeat sent next is judged after the refusal.
    EXPECT_TRUE (log.waitFor ("frame of device " + C_deviceID + " from 127.0.0.1 is not from its address", 1, C_faultWaitMs));

    // ... and the real device's heartbeats still pass.
    ASSERT_TRUE (device->sendDatagram (PeerNetwork::C_controllerAddress, 10002, cpuFrame (C_deviceMac, 0x8000, 7)));
    EXPECT_TRUE (waitUntil ([&] { return ! devices.events().empty(); }, C_faultWaitMs));
    // One event in all: the heartbeat arrived and the false information with the name Fake gave
    // none.
    EXPECT_EQ (devices.events(), std::vector<std::string> { "heartbeat " + C_deviceID + " 7" });
    EXPECT_EQ (service->xgetKnownDeviceAddress (realID), PeerNetwork::C_peerAddress);
}

TEST_F (CabrelonServiceTest, AnUnconfirmedDeviceCountsAgainAmongTheNewestOfTheBound)
{
    const auto idAt = [] (int index) { return 0x2000u + (unsigned long long) index; };
    // The mark is set before the service knows any address for this ID, and it must still count
    // when the address arrives in the loop below.
    service->xsetDeviceConfirmed (idAt (0), true);

    // Adds one device more than the bound. Index 0 is confirmed, so the others, from 1 up to the
    // limit, fill the bound exactly.
    for (int index = 0; index <= XCabrelonService::C_maxKnownDevices; ++index)
        service->xrememberDeviceAddress (idAt (index), "10.77.1.1");

    // The confirmed one stays beside a full bound of the others; the oldest other went.
    EXPECT_EQ (service->xgetKnownDeviceCount(), XCabrelonService::C_maxKnownDevices + 1);
    EXPECT_EQ (service->xgetKnownDeviceAddress (idAt (0)), "10.77.1.1");

    // Its proxy gone, it is the newest unconfirmed one: the oldest of the others makes room.
    service->xsetDeviceConfirmed (idAt (0), false);
    EXPECT_FALSE (service->xisDeviceConfirmed (idAt (0)));
    // Without the mark there is one unconfirmed device too many, so the change of the mark itself
    // pushes one out; no new address has to arrive first. Index 0 was added before all the others,
    // yet it stays and index 1 goes, because losing the mark places it among the newest.
    EXPECT_EQ (service->xgetKnownDeviceCount(), XCabrelonService::C_maxKnownDevices);
    EXPECT_EQ (service->xgetKnownDeviceAddress (idAt (0)), "10.77.1.1");
    EXPECT_EQ (service->xgetKnownDeviceAddress (idAt (1)), "");

    for (int index = 0; index <= XCabrelonService::C_maxKnownDevices; ++index)
        service->xforgetDeviceAddress (idAt (index));

    EXPECT_EQ (service->xgetKnownDeviceCount(), 0);
}

TEST_F (CabrelonServiceTest, ValuesReachTheListenersOncePerEntryTheFrameHolds)
{
    ASSERT_TRUE (start (false, false));

    // A single value is always delivered.
    EXPECT_EQ (handle (singleValueFrame (C_deviceMac, -5)), 0);
    EXPECT_EQ (values.values(), std::vector<std::string> { C_deviceID + " Gain/12 -5" });

    // Several values only when a listener is interested.
    const auto frame = multiValueFrame (C_deviceMac, 5, { 100, 200 });
    // The result is 0 although nothing is delivered: several values that no listener wants are no
    // error.
    EXPECT_EQ (handle (frame), 0);
    EXPECT_EQ (values.values().size(), 1u);

    // The same frame is handed in again and only the listener's answer has changed, so the new
    // values come from that alone. The frame claims five entries and carries two, and exactly two
    // values may arrive.
    values.interested = true;
    EXPECT_EQ (handle (frame), 0);
    EXPECT_EQ (values.values(), (std::vector<std::string> { C_deviceID + " Gain/12 -5", C_deviceID + " Mix/20 100",
                                                            C_deviceID + " Mix/21 200" }));
}

TEST_F (CabrelonServiceTest, AnnouncementsAndDiscoveryAreFalseWhenNoDatagramWentOut)
{
    ASSERT_TRUE (start (true, true));

    // Without a UDP client.
    service->XstopClient();
    EXPECT_FALSE (service->xsendSystemHeartBeat());
    EXPECT_FALSE (service->xsendSystemDeviceInfo());
    EXPECT_FALSE (service->XsendDeviceInfoRequest());
    // A null device means that no particular device is addressed. With no client the result is
    // still false, as for the other sends.
    EXPECT_FALSE (service->XsendDeviceUDPTestResponse (nullptr));

    // With a client that refuses every send.
    XCabrelonService::C_settings.udpClient.maxConnections = 0;
    // The client is started after the setting is changed so that it works with the new limit. The
    // four sends must then fail although a client exists, which is a different path from having
    // none.
    service->XstartClient();
    EXPECT_FALSE (service->xsendSystemHeartBeat());
    EXPECT_FALSE (service->xsendSystemDeviceInfo());
    EXPECT_FALSE (service->XsendDeviceInfoRequest());
    EXPECT_FALSE (service->XsendDeviceUDPTestResponse (nullptr));

    // A device reached only through listed interfaces, none of which can send.
    XCabrelonService::C_settings.udpClient = {};
    service->XstartClient();
    // This address belongs to none of the host's interfaces in the test, so nothing can be sent
    // from it. With a device as the target there is no additional send through the default route
    // that could make the result true.
    settings->hostIPList = StringArray ("10.99.0.1");
    XCabrelonDeviceID target;
    target.XsetDeviceMac (C_deviceMac.data());
    unsigned char ip[4] = { 10, 77, 0, 2 };
    target.XsetDeviceIP (ip);
    XCabrelonCPUCommandMessage message;
    unsigned short offset = 0;
    ASSERT_TRUE (message.XinitializeMessage (&offset, nullptr, 0));
    message.XloadCommand (CPU_UDP_TEST);
    EXPECT_FALSE (service->xudpSendCommandToAllInterfaces (&target, &message));

    // And the same sends succeed once the client can send.
    settings->hostIPList = StringArray();
    // The same message object is sent again after the failed attempt. An empty interface list
    // means the default route, so a device can be reached without any interface being listed.
    EXPECT_TRUE (service->xudpSendCommandToAllInterfaces (&target, &message));
    EXPECT_TRUE (service->xsendSystemHeartBeat());
    EXPECT_TRUE (service->XsendDeviceInfoRequest());
}

TEST_F (CabrelonServiceTest, BroadcastsThroughAllInterfacesGoOnceMorePerListedInterface)
{
    ASSERT_TRUE (PeerNetwork::available());
    auto device = peerDevice();
    ASSERT_TRUE (device->isOpen());
    service->XstartClient();

    XCabrelonDeviceID target;
    target.XsetDeviceMac (C_deviceMac.data());
    unsigned char ip[4] = { 10, 77, 0, 2 };
    target.XsetDeviceIP (ip);

    struct Case { bool toDevice; StringArray interfaces; size_t datagrams; };
    // A broadcast goes out once and then once more for each listed interface; with none listed it
    // is sent a second time through the default route, so both rows give 2. A message to a device
    // goes out once in both rows, with no additional copy beside the listed interface.
    const Case cases[] = {
        { false, {}, 2 },
        { false, StringArray (PeerNetwork::C_controllerAddress), 2 },
        { true, {}, 1 },
        { true, StringArray (PeerNetwork::C_controllerAddress), 1 },
    };

    for (const auto& each : cases)
    {
        SCOPED_TRACE (String (each.toDevice ? "device" : "broadcast") + " through " + each.interfaces.joinIntoString (","));
        settings->hostIPList = each.interfaces;
        device->clearFrames();

        XCabrelonCPUCommandMessage message;
        unsigned short offset = 0;
        ASSERT_TRUE (message.XinitializeMessage (&offset, nullptr, 0));
        message.XloadCommand (CPU_UDP_TEST);
        // Passing no device turns the message into a broadcast, which the destination MAC at
        // offset 11 confirms below.
        EXPECT_TRUE (service->xudpSendCommandToAllInterfaces (each.toDevice ? &target : nullptr, &message));

        ASSERT_TRUE (device->waitForFrames (each.datagrams, C_faultWaitMs));
        // The wait above ends as soon as enough frames are there. This pause lets surplus ones
        // arrive, so that the count after it can also catch too many.
        std::this_thread::sleep_for (std::chrono::milliseconds (300));
        const auto frames = device->frames();
        EXPECT_EQ (frames.size(), each.datagrams);
        EXPECT_EQ (macAt (frames[0].bytes, 11), each.toDevice ? C_deviceMac : C_broadcastMac);
    }
}

TEST_F (CabrelonServiceTest, ListenersMayComeAndGoWhileMessagesAreDelivered)
{
    ASSERT_TRUE (start (false, false));
    constexpr int C_heartbeats = 400;
    DeviceListener passing;
    std::atomic<bool> done { false };

    std::thread changer ([&]
    {
        // Adds and removes the listener in the same round, so it is registered neither between
        // rounds nor at the end. The limit of 4000 rounds ends the thread even if the flag were
        // never set.
        for (int round = 0; round < 4000 && ! done; ++round)
        {
            service->XaddDeviceServiceListener (&passing);
            service->XremoveDeviceServiceListener (&passing);
        }
    });

    const auto heartbeat = cpuFrame (C_deviceMac, 0x8000, 1);
    // Delivered on this thread while the other one changes the list, so the two overlap without
    // any sockets involved.
    for (int index = 0; index < C_heartbeats; ++index)
        handle (heartbeat);

    done = true;
    // Must come before the end of the test, because the thread uses the passing listener and the
    // flag by reference.
    changer.join();
    // The listener that stays must get all 400 heartbeats, none lost or doubled while the list
    // changes around it. How many the passing one gets depends on timing and is not checked.
    EXPECT_EQ (devices.events().size(), (size_t) C_heartbeats);
}
