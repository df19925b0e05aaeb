/*
 * Exercises the Taldor network service against fake peers, from single handler calls up to a full
 * exchange between two network namespaces. The fixture gives the shared service a fresh identity,
 * free ports and recording listeners before each test, and takes them away again afterwards. A
 * test sets its options and subscriptions first, then calls start(), and either hands raw frames
 * straight to the service's handlers or lets a fake device or client talk to it over real sockets.
 * What the service did is read back as short event texts from the listeners, as frames noted by
 * the fake device, or as log lines. The settings are static and the service is a singleton, so
 * every change to them has to be undone before the next test runs.
 */
#include "NetworkTestSupport.h"
#include "support/FakeTaldorPeers.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPTaldorClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPProcessor.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include "support/TestWaits.h"

#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <thread>

using namespace korveltest;
using namespace std::string_literals;

namespace
{
    using Kind = TaldorWire::Kind;
    using Segments = std::vector<TaldorWire::Segment>;

    constexpr const char* C_ownMac = "02-11-22-33-44-55";
    constexpr const char* C_peerMac = "00-1C-2B-3A-49-58";
    // The six bytes of C_peerMac read as one number, highest byte first. In the event texts it
    // appears in decimal, as 120984324440. The two constants must change together, since the
    // handlers compare the ID asked for with the MAC in a reply.
    constexpr unsigned long long C_peerID = 0x001C2B3A4958ull;

    // Copies by the returned length, not up to a terminator, because string messages carry a zero
    // byte after each value. A message without a buffer gives an empty string, so a comparison
    // fails instead of reading through null.
    std::string bytesOf (const XTaldorMessage& message)
    {
        uint32 length = 0;
        const auto* frame = message.XgetOutgoingMessageBuffer (length);
        return frame != nullptr ? std::string (reinterpret_cast<const char*> (frame), length) : std::string();
    }

    // The setter is passed as a member pointer, so one helper serves IP, subnet mask and gateway.
    // The setters take four raw bytes; the buffer starts zeroed, so no byte is ever indeterminate.
    void setAddress (XDeviceID& record, void (XDeviceID::*setter) (const unsigned char*), const char* text)
    {
        unsigned char bytes[4] = {};
        XUtility::XconvertStringToIPAddress (text, bytes);
        (record.*setter) (bytes);
    }

    // The record's ID is not set here; a caller that needs one sets it separately, as recordOf()
    // does.
    void setMac (XDeviceID& record, const char* text)
    {
        unsigned char bytes[6] = {};
        XUtility::XconvertStringToMacAddress (text, bytes);
        record.XsetDeviceMac (bytes);
    }

    // Polls with the long fault timeout by default: a passing test returns as soon as the
    // condition holds, and only a failing one uses up the whole time.
    bool waitFor (const std::function<bool()>& condition, int timeoutMs = C_faultWaitMs)
    {
        return waitUntil (condition, timeoutMs);
    }

    //==============================================================================
    // Records the calls of the device-service listener as short texts; answers heartbeats with
    // the flags a test chose, and notes the flags it found on entry.
    class DeviceListener : public XTaldorDeviceServiceListener
    {
    public:
        // Atomic because the test sets them while service threads may be reading them in a
        // callback. With leaveFlags set, the three answers are ignored and the caller's flags stay
        // untouched.
        std::atomic<bool> answerNew { false }, answerRequest { false }, answerSkip { false }, leaveFlags { false };

        void XDeviceHeartBeatReceived (unsigned long long id, unsigned int, bool& skip, bool& newDevice, bool& request) override
        {
            // Noted before the flags are overwritten below, so the text shows the state on entry.
            // A clean call gives "heartbeat 120984324440"; any flag already set adds a suffix,
            // which makes an exact comparison of the events fail.
            note ("heartbeat " + std::to_string (id) + (skip || newDevice || request ? " flags-set-on-entry" : ""));

            if (! leaveFlags)
            {
                skip = answerSkip;
                newDevice = answerNew;
                request = answerRequest;
            }
        }

        void XNewDeviceHeartBeatReceived (unsigned long long id, const String& model, const String& ip, const String& gateway,
                                          const String& mask, bool dhcp) override
        {
            note ("new " + std::to_string (id) + " " + (model + " " + ip + " " + gateway + " " + mask).toStdString()
                  + (dhcp ? " dhcp" : ""));
        }

        void XUpdateDeviceIPConfigAfterFailed (unsigned long long id, const String& ip, const String&, const String&, bool) override
        {
            // Kept as an event of its own, so that tests comparing the complete event list also
            // notice a failure report they did not expect.
            note ("failed " + std::to_string (id) + " " + ip.toStdString());
        }

        void XupdateDeviceOnlineCount (unsigned long long id, unsigned int status) override
        {
            note ("online " + std::to_string (id) + " " + std::to_string (status));
        }

        // Keeps a copy of its own, because the record belongs to the caller and is looked at later
        // from the test's thread. The ID is set separately after the copy, so that lastInfo()
        // shows the ID that was reported.
        void XDeviceInfoReceived (unsigned long long id, XDeviceID* record, bool full, bool wan) override
        {
            auto copy = std::make_unique<XTaldorDeviceID>();
            copy->XcopyFromIDObject (record, false);
            copy->XsetDeviceID (record->XgetDeviceID());
            // Event and record go in under one lock, so a test that has counted an "info" event
            // also finds its record. note() cannot be used here, as it takes the same
            // non-recursive mutex and would deadlock.
            std::lock_guard<std::mutex> guard (lock);
            events.push_back ("info " + std::to_string (id) + (full ? " full" : "") + (wan ? " wan" : ""));
            infos.push_back (std::move (copy));
        }

        void XDeviceCheckDSPAllowUpdate (unsigned long long id) override        { note ("allow " + std::to_string (id)); }
        void XDeviceLocalProgressUpdate (unsigned long long, bool, bool, const String&, double) override {}
        void XDevicePresetRecalled (unsigned long long) override {}
        void XDeviceNetlistRenewed (unsigned long long) override {}
        void XConfigReLoadReceived() override {}
        void XAndroidFirmwareLoadReceived() override {}
        void XDeviceFlashActionReceived (bool) override {}
        void XDeviceUDPTestResultReceived (unsigned long long) override {}

        // Hands over the events and empties the list in one locked step, so the next case of a
        // table starts from nothing and no event is lost in between.
        std::vector<std::string> takeEvents()
        {
            std::lock_guard<std::mutex> guard (lock);
            return std::exchange (events, {});
        }

        // Matches by prefix and leaves the list as it is, so it can be polled. A short prefix
        // counts the longer texts too: "info 120984324440 full" also counts an event ending in
        // "full wan".
        int count (const std::string& prefix)
        {
            std::lock_guard<std::mutex> guard (lock);
            return (int) std::count_if (events.begin(), events.end(), [&] (const std::string& event)
            {
                return event.compare (0, prefix.size(), prefix) == 0;
            });
        }

        // Returns the newest record and drops the older ones, or null when none has come since the
        // last call. The "info" events stay in the list until takeEvents() is called.
        std::unique_ptr<XTaldorDeviceID> lastInfo()
        {
            std::lock_guard<std::mutex> guard (lock);
            if (infos.empty())
                return {};
            auto last = std::move (infos.back());
            infos.clear();
            return last;
        }

    private:
        void note (const std::string& event)
        {
            std::lock_guard<std::mutex> guard (lock);
            events.push_back (event);
        }

        // Guards both lists below; callbacks may come on the service's threads while the test
        // reads.
        std::mutex lock;
        std::vector<std::string> events;
        std::vector<std::unique_ptr<XTaldorDeviceID>> infos;
    };

    // Records pushed values and supplies the start-up subscriptions. The list goes out the same
    // for every device, whatever ID is asked about.
    class ValueListener : public XTaldorDSPServiceListener
    {
    public:
        // Read without the lock in XObtainStartupSubscriptionList(), so it must not change once a
        // connection may be opening.
        StringArray subscriptions;   // set before the service runs

        void XDSPTaldorDataUpdated (long long id, int64 hash, const String& value) override
        {
            std::lock_guard<std::mutex> guard (lock);
            // One text per value: device ID, hash of the target, value. The target itself is not
            // passed to the listener, so tests compute the expected hash with
            // String::hashCode64().
            values.push_back (std::to_string (id) + " " + std::to_string (hash) + " " + value.toStdString());
        }

        void XObtainStartupSubscriptionList (long long, StringArray& targets) override
        {
            targets.addArray (subscriptions);
        }

        // Returns a copy and keeps the values, unlike DeviceListener::takeEvents(), so a wait can
        // poll it and the check that follows still sees everything.
        std::vector<std::string> taken()
        {
            std::lock_guard<std::mutex> guard (lock);
            return values;
        }

    private:
        std::mutex lock;
        std::vector<std::string> values;
    };

    // Notes which accepted update connections were announced and which were reported gone. The IDs
    // are what XsendDSPTCPUpdateMessage() takes, so tests learn from here where to push. The lists
    // only grow; a test that runs several rounds has to skip the earlier entries.
    class CommandListener : public XTaldorControlCommandListener
    {
    public:
        void XUpdateTCPConnectionDetected (int id) override      { std::lock_guard<std::mutex> g (lock); detected.push_back (id); }
        void XUpdateTCPConnectionDisconnected (int id) override  { std::lock_guard<std::mutex> g (lock); disconnected.push_back (id); }
        void XProcessTCPCommandTarget (KorvelTaldorCommandID, const unsigned char*, uint32, const unsigned char*, uint32, XTaldorMessage&) override {}
        void XProcessFileInfoRequest (const unsigned char*, uint32, XTaldorMessage&) override {}
        void XProcessFileUploadRequest (const unsigned char*, uint32, const unsigned char*, uint32, const uint32*, XTaldorMessage&) override {}
        void XProcessFileDownloadRequest (const unsigned char*, uint32, const unsigned char*, uint32, const uint32*, XTaldorMessage&) override {}
        void XProcessFileDeleteRequest (const unsigned char*, uint32, XTaldorMessage&) override {}
        void XProcessDeviceReset() override {}
        void XProcessDeviceEthernetSetup (const unsigned char*, const unsigned char*, const unsigned char*, bool, const unsigned char*) override {}
        void XClearAllGroupDeviceRequest() override {}
        void XUpdateGroupDeviceRequest (const unsigned long long*, uint32) override {}
        void XProcessUpdateTCPCommandTarget (int, KorvelTaldorCommandID, const unsigned char*, uint32, const unsigned char*, uint32) override {}

        std::vector<int> detectedIDs()      { std::lock_guard<std::mutex> g (lock); return detected; }
        std::vector<int> disconnectedIDs()  { std::lock_guard<std::mutex> g (lock); return disconnected; }

    private:
        std::mutex lock;
        std::vector<int> detected, disconnected;
    };

    //==============================================================================
    // The service with this program's identity (also the settings' own record, as in the
    // controller), on free ports unless a test says otherwise.
    class TaldorServiceTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            settings = XSystemSetting::XgetInstance();
            // Moved out before the test's identity takes its place, and put back in TearDown(), so
            // the settings singleton leaves each test with the record it came with.
            savedDevice = std::move (settings->systemDevice);

            // A raw pointer is kept for the tests to change fields through; ownership passes to
            // the settings a few lines below. It dangles once TearDown() restores the saved
            // record.
            identity = new XTaldorDeviceID();
            setMac (*identity, C_ownMac);
            setAddress (*identity, &XDeviceID::XsetDeviceIP, PeerNetwork::C_controllerAddress);
            setAddress (*identity, &XDeviceID::XsetDeviceSubnetMask, "255.255.255.0");
            setAddress (*identity, &XDeviceID::XsetDeviceGateway, "10.77.0.254");
            identity->XsetDeviceModelName ("Palvet-C7");
            identity->XsetDeviceName ("Lobby");
            identity->XsetDeviceVersion ("1.4.2");
            identity->XsetDeviceDHCPEnabled (false);
            settings->systemDevice.reset (identity);

            auto& config = XTaldorService::C_settings;
            // Starts from the defaults, so that nothing an earlier test changed in the static
            // settings carries over.
            config = {};
            // Free ports let these tests run beside a program that holds the fixed ones. They must
            // be in place before start(), where the servers open and the ports enter the messages.
            config.controlPort = pickFreeTcpPort ("0.0.0.0");
            config.updatePort = pickFreeTcpPort ("0.0.0.0");
            config.groupPort = pickFreeTcpPort ("0.0.0.0");
            config.discoveryPort = pickFreeUdpPort();
            // One attempt only, so that a port which cannot be opened shows up as a failed start
            // without a series of retries.
            config.tcpServer.listenAttempts = 1;
            config.serverStopWaitMs = 10000;
            config.groupThreadStopWaitMs = 10000;
            // The clients for control, update and group connections get the same budgets: up to
            // ten seconds to stop and five for a reply, which leaves room on a slow machine.
            for (auto* client : { &config.controlClient, &config.updateClient, &config.groupClient })
            {
                client->stopBudgetMs = 10000;
                client->replyBudgetMs = 5000;
            }

            // The listeners are registered before the service starts, so no early callback is
            // missed. They are members of the fixture and have to be removed before it is
            // destroyed, because the service outlives it.
            service = XTaldorService::XgetInstance();
            service->XaddDeviceServiceListener (&devices);
            service->XaddDSPServiceListener (&values);
            service->XaddControlCommandListener (&commands);
        }

        void TearDown() override
        {
            // Order matters here: server side, thread and clients end first, so that no callback
            // is under way when the listeners go and nobody uses the identity when it is deleted
            // below.
            service->XstopService();
            // Needed for tests that run the service's own thread with startThread(), as the
            // end-to-end test does.
            XNetworkIO::XstopThread (service, 5000);
            service->XstopClient();
            service->XremoveDeviceServiceListener (&devices);
            service->XremoveDSPServiceListener (&values);
            service->XremoveControlCommandListener (&commands);
            // Deletes the test's identity, which the service was given in start(); this must
            // therefore come after everything above has stopped.
            settings->systemDevice = std::move (savedDevice);
            XTaldorService::C_settings = {};
        }

        // By default the clients run and heartbeats do not. Tests that only call handlers pass
        // clients as false, so that the service has no client to send with and the events depend
        // on the given frame alone.
        bool start (bool servers, bool heartbeats = false, bool clients = true)
        {
            if (clients)
                service->XstartClient();

            // Filled by the service but not looked at; the tests go by the returned result.
            Array<int> failed;
            return service->XstartService (identity, servers, true, heartbeats, false, failed);
        }

        // A device in this namespace on free ports, reached at 127.0.0.1.
        static FakeTaldorDeviceSettings localDevice()
        {
            FakeTaldorDeviceSettings config;
            config.inPeerNamespace = false;
            config.bindAddress = "127.0.0.1";
            // Port 0 lets the system choose. The real numbers are known only once the device is
            // listening, which is why recordOf() asks the device for them and not its settings.
            config.controlPort = config.updatePort = config.groupPort = config.udpPort = 0;
            config.ip = "127.0.0.1";
            return config;
        }

        // Builds what the service would know about this device after discovery: MAC, ID, address
        // and the ports really opened. The ID is C_peerID whatever MAC the settings hold, so a
        // device with another MAC would not match its record.
        static std::unique_ptr<XTaldorDeviceID> recordOf (const FakeTaldorDevice& device)
        {
            auto record = std::make_unique<XTaldorDeviceID>();
            setMac (*record, device.settings().mac.c_str());
            record->XsetDeviceID (C_peerID);
            setAddress (*record, &XDeviceID::XsetDeviceIP, device.settings().ip.c_str());
            record->XsetControlPort ((unsigned int) device.controlPort());
            record->XsetUpdatePort ((unsigned int) device.updatePort());
            return record;
        }

        // Runs one frame through the parser and the handler without a socket; source stands for
        // the sender's address, which the handler compares with the address in the frame. The
        // parse is checked on its own, so a test cannot pass merely because its frame was
        // unreadable. The result says that the message was handled, not that the heartbeat was
        // accepted.
        bool handleHeartbeat (const std::string& frame, const std::string& source)
        {
            XTaldorStringMessage message;
            EXPECT_TRUE (message.XinterpretMessageBuffer (reinterpret_cast<const unsigned char*> (frame.data()), (uint32) frame.size()));
            return service->xhandleHeartBeatMessage (message, { String (source), 19153 });
        }

        // Picks the handler by wanRecord: with a record the reply is written into it, without one
        // it is only reported to the listeners. The expected ID is that of the device asked, which
        // the reply has to match.
        bool handleDeviceInfo (const Segments& segments, unsigned long long expected, XTaldorDeviceID* wanRecord = nullptr)
        {
            const auto frame = TaldorWire::frame ("DevInfo", segments, Kind::string);
            XTaldorStringMessage message;
            EXPECT_TRUE (message.XinterpretMessageBuffer (reinterpret_cast<const unsigned char*> (frame.data()), (uint32) frame.size()));
            return wanRecord != nullptr ? service->xhandleWanDeviceInfoReplyMessage (message, expected, wanRecord)
                                        : service->xhandleDeviceInfoReplyMessage (message, expected);
        }

        // Delivers a frame as if a client connection to the peer had received it. fromControl
        // tells control from update connections; address and port are fixed and belong to no real
        // socket.
        void handleClientMessage (bool fromControl, const std::string& frame)
        {
            service->xhandleClientMessage (fromControl, C_peerID, "127.0.0.1", 23456,
                                           reinterpret_cast<const unsigned char*> (frame.data()), (uint32) frame.size());
        }

        XSystemSetting* settings = nullptr;
        std::unique_ptr<XDeviceID> savedDevice;
        XTaldorDeviceID* identity = nullptr;   // owned by the settings
        XTaldorService* service = nullptr;
        DeviceListener devices;
        ValueListener values;
        CommandListener commands;
    };

    // A heartbeat the service accepts when it comes from the address given in ip. The source MAC
    // has to stand before the destination MAC, so the order of the first two segments is part of
    // what makes it valid. Status 4 is what listeners then see as "online 120984324440 4".
    Segments peerHeartbeat (const std::string& ip = "10.77.0.2", const std::string& port = "19150")
    {
        return { { "/Int/SrcMac", C_peerMac }, { "/Int/DestMac", "00-00-00-00-00-00" }, { "/Sys/CtrlPort", port },
                 { "/Sys/Status", "4" }, { "/Sys/Ip", ip }, { "/Dev/Model", "Taldor-X8" }, { "/Sys/Gateway", "10.77.0.254" },
                 { "/Sys/Subnet", "255.255.255.0" }, { "/Sys/Dhcp", "1" } };
    }

    // A complete reply; the tests take segments away or alter them to see which are required. Card
    // numbers count from 1 on the wire and from 0 in the record: "/Dev/CardID/3" is read back with
    // XgetCardType (2), "/Dev/CardVersion/24" with XgetCardVersion (23).
    Segments peerDeviceInfo (const std::string& ip = "127.0.0.1")
    {
        return { { "/Int/SrcMac", C_peerMac }, { "/Int/DestMac", "00-00-00-00-00-00" }, { "/Sys/Ip", ip },
                 { "/Sys/Mac", C_peerMac }, { "/Dev/Model", "Taldor-X8" }, { "/Dev/Name", "Hall" },
                 { "/Sys/CtrlPort", "19150" }, { "/Sys/UpdatePort", "19151" }, { "/Dev/CardID/3", "7" },
                 { "/Dev/CardVersion/24", "1.2" }, { "/Dev/Password", "hall-pw" } };
    }

    // Works on its own copy, so the caller's segments stay as they were. The order is kept, and a
    // target that does not occur changes nothing: a misspelt one would leave a valid frame and the
    // case would no longer test what its name says.
    Segments with (Segments segments, const std::string& target, const std::string& value)
    {
        for (auto& segment : segments)
            if (segment.target == target)
                segment.value = value;
        return segments;
    }

    Segments without (Segments segments, const std::string& target)
    {
        // remove_if keeps the remaining segments in their order, which matters as the handlers
        // depend on the source MAC standing before the destination MAC.
        segments.erase (std::remove_if (segments.begin(), segments.end(), [&] (const TaldorWire::Segment& segment)
        {
            return segment.target == target;
        }), segments.end());
        return segments;
    }
}

//==============================================================================
TEST_F (TaldorServiceTest, MessagesThatDescribeThisProgramAreTheWireBytes)
{
    XTaldorService::C_settings.controlPort = 19150;   // carried in the messages; no TCP server opens
    XTaldorService::C_settings.updatePort = 19151;

    // Spelled out although SetUp() already sets an address, because the expected bytes below
    // contain this text literally.
    setAddress (*identity, &XDeviceID::XsetDeviceIP, "10.77.0.1");
    unsigned char dns[4] = { 10, 77, 0, 53 };
    identity->XsetDeviceDNSIP (dns);
    identity->XsetDeviceTimeZone ("UTC+1");
    identity->XsetDeviceNTPEnabled (true);
    identity->XsetDeviceSerialNumber ("PV-0001");
    identity->XsetDevicePassword ("pw1234");
    identity->XsetDeviceMainBoardVersion ("2.0.1");
    // The Dante card has a target of its own, while the other cards are numbered. Index 2 becomes
    // "/Dev/CardID/3" and index 23 "/Dev/CardID/24". Cards without a type do not appear in the
    // expected message at all.
    identity->XsetCardDanteType ((KorvelTaldorDeviceIOBoardType) 3);
    identity->XsetCardType (2, (KorvelTaldorDeviceIOBoardType) 7);
    identity->XsetCardVersion (2, "1.1");
    identity->XsetCardType (23, (KorvelTaldorDeviceIOBoardType) 4);
    identity->XsetCardVersion (23, "0.9");
    unsigned char dante[6] = { 0x02, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE };
    identity->XsetDeviceDante1Mac (dante);
    identity->XsetDeviceSamplingRate ((KorvelDSPSamplingRate) 1);
    identity->XsetDeviceSupportPebarRecovery (true);
    ASSERT_TRUE (start (false));

    const auto subscribe = XTaldorService::xbuildSubscriptionMessages (KorvelTaldorCommandSubscribe,
                                                                      StringArray ("/DSP/1/Gain", "/DSP/1/Mute", "/CTL/3/Value"));
    const auto unsubscribe = XTaldorService::xbuildSubscriptionMessages (KorvelTaldorCommandUnsubscribe, StringArray ("/DSP/1/Gain"));
    // Checked before the first entry is used below: lists this short have to fit into a single
    // message.
    ASSERT_EQ (subscribe.size(), 1u);
    ASSERT_EQ (unsubscribe.size(), 1u);

    // The s suffix makes each literal a std::string of its full length; as a plain char pointer it
    // would end at the first zero byte. The escape is split from "DevInfo" because a hexadecimal
    // escape takes in every hex digit that follows, and D is one. Messages of the string kind end
    // each value with a zero byte, the numeric kind does not, which is why the keep-alive and
    // subscription texts have none.
    const struct { const char* name; std::string actual; std::string expected; } cases[] = {
        { "heartbeat", bytesOf (*service->xgetHeartBeat()),
          "\x1b" "HeartBeat /Int/SrcMac:02-11-22-33-44-55\0;/Int/DestMac:00-00-00-00-00-00\0;/Sys/CtrlPort:19150\0;"
          "/Sys/Status:0\0;/Sys/Ip:10.77.0.1\0;/Dev/Model:Palvet-C7\0;/Sys/Gateway:10.77.0.254\0;"
          "/Sys/Subnet:255.255.255.0\0;/Sys/Dhcp:0\0\r"s },
        { "keep-alive reply", bytesOf (*service->xgetKeepAliveReply()),
          "\x1b" "KeepAlive /Sys/UpdatePort:19151;/Sys/Status:0\r"s },
        { "device-information request", bytesOf (*service->xgetDeviceInfoRequest()),
          "\x1b" "DevInfo /Int/SrcMac:02-11-22-33-44-55\0;/Int/DestMac:00-00-00-00-00-00\0\r"s },
        { "own device information", bytesOf (*service->xgetOwnDeviceInfo()),
          "\x1b" "DevInfo /Int/SrcMac:02-11-22-33-44-55\0;/Int/DestMac:00-00-00-00-00-00\0;/Sys/Ip:10.77.0.1\0;"
          "/Sys/Gateway:10.77.0.254\0;/Sys/Subnet:255.255.255.0\0;/Sys/Dhcp:0\0;/Sys/Mac:02-11-22-33-44-55\0;"
          "/Dev/Model:Palvet-C7\0;/Dev/Name:Lobby\0;/Sys/CtrlPort:19150\0;/Sys/UpdatePort:19151\0;/Sys/Version:1.4.2\0;"
          "/Sys/DNSIp:10.77.0.53\0;/Sys/TimeZone:UTC+1\0;/Sys/NTPEnable:1\0;/Dev/SerialNumber:PV-0001\0;"
          "/Dev/Password:pw1234\0;/Dev/MainBoardVersion:2.0.1\0;/Dev/CardID/Dante:3\0;/Dev/CardID/3:7\0;"
          "/Dev/CardID/24:4\0;/Sys/Dante1/Mac:02-AA-BB-CC-DD-EE\0;/Dev/CardVersion/3:1.1\0;/Dev/CardVersion/24:0.9\0;"
          "/Dev/SamplingRate:1\0;/Dev/PebarRecovery:1\0\r"s },
        { "start-up subscription", bytesOf (*subscribe[0]), "\x1bSubscribe /DSP/1/Gain:;/DSP/1/Mute:;/CTL/3/Value:\r"s },
        { "release of the subscriptions", bytesOf (*unsubscribe[0]), "\x1bUnsubscribe /DSP/1/Gain:\r"s },
    };

    for (const auto& entry : cases)
        EXPECT_EQ (entry.actual, entry.expected) << entry.name;
}

TEST_F (TaldorServiceTest, DescribingMessagesFollowEveryFieldTheyCarry)
{
    ASSERT_TRUE (start (false));

    enum Which { heartbeat, keepAlive, deviceInfo };
    // Asks the service afresh on each call, so that the test sees whether the message it hands out
    // follows the identity.
    const auto messageOf = [this] (Which which)
    {
        return which == heartbeat ? service->xgetHeartBeat()
             : which == keepAlive ? service->xgetKeepAliveReply() : service->xgetOwnDeviceInfo();
    };

    struct Case
    {
        const char* field;
        // A plain function pointer is enough, since the lambdas in the table capture nothing and
        // receive the identity as an argument.
        void (*change) (XTaldorDeviceID&);
        Which message;
        std::string expected;
    };

    // The changes add up on one identity and are never undone, so every case needs a value that
    // the message did not hold before; otherwise a stale message would pass. Most expected texts
    // end with the closing byte, so that "/Sys/Status:4" is not found inside a longer number. The
    // card case shows the shift again: index 4 gives "/Dev/CardID/5".
    const Case cases[] = {
        { "IP", [] (XTaldorDeviceID& id) { setAddress (id, &XDeviceID::XsetDeviceIP, "10.77.0.9"); }, heartbeat, "/Sys/Ip:10.77.0.9\0"s },
        { "gateway", [] (XTaldorDeviceID& id) { setAddress (id, &XDeviceID::XsetDeviceGateway, "10.77.0.1"); }, heartbeat, "/Sys/Gateway:10.77.0.1\0"s },
        { "subnet", [] (XTaldorDeviceID& id) { setAddress (id, &XDeviceID::XsetDeviceSubnetMask, "255.255.0.0"); }, heartbeat, "/Sys/Subnet:255.255.0.0\0"s },
        { "DHCP", [] (XTaldorDeviceID& id) { id.XsetDeviceDHCPEnabled (true); }, heartbeat, "/Sys/Dhcp:1\0"s },
        { "model", [] (XTaldorDeviceID& id) { id.XsetDeviceModelName ("Palvet-C9"); }, heartbeat, "/Dev/Model:Palvet-C9\0"s },
        { "MAC", [] (XTaldorDeviceID& id) { setMac (id, "02-11-22-33-44-66"); }, heartbeat, "/Int/SrcMac:02-11-22-33-44-66\0"s },
        { "status", [] (XTaldorDeviceID& id) { id.XsetDeviceStatusFlag (4); }, heartbeat, "/Sys/Status:4\0"s },
        { "status", [] (XTaldorDeviceID& id) { id.XsetDeviceStatusFlag (36); }, keepAlive, "/Sys/Status:36\r"s },
        { "name", [] (XTaldorDeviceID& id) { id.XsetDeviceName ("Foyer"); }, deviceInfo, "/Dev/Name:Foyer\0"s },
        { "IP", [] (XTaldorDeviceID& id) { setAddress (id, &XDeviceID::XsetDeviceIP, "10.77.0.8"); }, deviceInfo, "/Sys/Ip:10.77.0.8\0"s },
        { "password", [] (XTaldorDeviceID& id) { id.XsetDevicePassword ("n3w"); }, deviceInfo, "/Dev/Password:n3w\0"s },
        { "card", [] (XTaldorDeviceID& id) { id.XsetCardType (4, (KorvelTaldorDeviceIOBoardType) 2); }, deviceInfo, "/Dev/CardID/5:2\0"s },
    };

    for (const auto& entry : cases)
    {
        messageOf (entry.message);          // built from the fields as they were
        entry.change (*identity);
        // Only the changed segment is looked for; the exact layout of whole messages is compared
        // in the test above.
        EXPECT_NE (bytesOf (*messageOf (entry.message)).find (entry.expected), std::string::npos) << entry.field;
    }
}

TEST_F (TaldorServiceTest, DescribingMessagesAreReplacedWholeWhileOthersReadThem)
{
    ASSERT_TRUE (start (false));
    std::atomic<int> malformed { 0 };

    // The status word is the one field that changes from any thread; every change rebuilds both
    // messages while readers hold and read the ones before.
    std::thread writer ([&]
    {
        // Ends with status 299, which the last check of this test expects to find.
        for (unsigned int status = 0; status < 300; ++status)
        {
            identity->XsetDeviceStatusFlag (status);
            service->xgetHeartBeat();
        }
    });

    std::thread reader ([&]
    {
        for (int round = 0; round < 300; ++round)
        {
            // The object the service returns lives until the end of this statement, so the bytes
            // are copied out before it is let go, even if the writer has replaced the message
            // meanwhile.
            const auto reply = bytesOf (*service->xgetKeepAliveReply());
            // A whole frame begins with the command and target and ends with a carriage return. An
            // empty reply already fails the first half, so back() is never called on an empty
            // string.
            if (reply.rfind ("\x1bKeepAlive /Sys/UpdatePort:", 0) != 0 || reply.back() != '\r')
                ++malformed;
        }
    });

    writer.join();
    reader.join();
    EXPECT_EQ (malformed, 0);
    // With both threads joined, the message has to carry the last status written; an older one
    // would mean that a rebuild was lost.
    EXPECT_NE (bytesOf (*service->xgetKeepAliveReply()).find ("/Sys/Status:299\r"), std::string::npos);
}

TEST_F (TaldorServiceTest, ListenersComeAndGoWhileHeartbeatsAreHandled)
{
    ASSERT_TRUE (start (false, false, false));
    const auto frame = TaldorWire::frame ("HeartBeat", peerHeartbeat(), Kind::string);
    // Declared before the thread, and so destroyed only after the join below: a heartbeat still
    // being handled may be calling it while the loop removes it.
    DeviceListener passing;

    std::thread handler ([&]
    {
        for (int round = 0; round < 300; ++round)
            handleHeartbeat (frame, "10.77.0.2");
    });

    // Adds and removes on the test's thread while the handler goes through the list of listeners.
    // Which heartbeats this listener catches depends on timing, so it is not checked.
    for (int round = 0; round < 300; ++round)
    {
        service->XaddDeviceServiceListener (&passing);
        service->XremoveDeviceServiceListener (&passing);
    }

    handler.join();
    // The fixture's listener stays registered all the time and must therefore miss none of the 300
    // heartbeats, however the list changes around it.
    EXPECT_EQ (devices.count ("online"), 300);
}

TEST_F (TaldorServiceTest, HeartbeatBroadcastReportsWhetherADatagramWentOut)
{
    // The outcome depends on the identity's address, which decides the subnet to send to, and on
    // whether the UDP client was started. Without a client, even the reachable subnet has to give
    // false.
    const struct { const char* name; const char* ip; bool withClient; bool sent; } cases[] = {
        { "own subnet", "10.77.0.1", true, true },
        { "a subnet without a route", "192.0.2.1", true, false },
        { "no UDP client", "10.77.0.1", false, false },
    };

    for (const auto& entry : cases)
    {
        // Set before the start, with the service stopped at the end of each round, so that every
        // case begins with its own address and its own choice of client.
        setAddress (*identity, &XDeviceID::XsetDeviceIP, entry.ip);
        ASSERT_TRUE (start (false, false, entry.withClient));
        EXPECT_EQ (service->XforceBraodcastDeviceHeartbeatAndStatusFlag(), entry.sent) << entry.name;
        service->XstopService();
        service->XstopClient();
    }
}

TEST_F (TaldorServiceTest, HeartbeatsAreTakenFromTheirOwnDeviceOnlyAndListenersFindTheirFlagsClear)
{
    ASSERT_TRUE (start (false, false, false));
    // The listener now leaves its flags alone, which shows what the service itself put into them
    // before the call.
    devices.leaveFlags = true;

    // A heartbeat counts only when its own IP equals the sender's address, it is not this
    // program's own, and it is addressed to this program's MAC or to the zero MAC. Control port
    // and IP must be present, and the source MAC has to come first: the last case holds valid
    // values in the wrong order.
    const struct { const char* name; Segments segments; std::string source; bool taken; } cases[] = {
        { "from the address it names", peerHeartbeat(), "10.77.0.2", true },
        { "to this program's own MAC", with (peerHeartbeat(), "/Int/DestMac", C_ownMac), "10.77.0.2", true },
        { "from another address", peerHeartbeat(), "10.77.0.9", false },
        { "from an unknown address", peerHeartbeat(), "", false },
        { "naming no IPv4 address", peerHeartbeat ("host.example"), "10.77.0.2", false },
        { "this program's own", with (peerHeartbeat(), "/Int/SrcMac", C_ownMac), "10.77.0.2", false },
        { "to another device", with (peerHeartbeat(), "/Int/DestMac", "02-00-00-00-00-01"), "10.77.0.2", false },
        { "without a control port", with (peerHeartbeat(), "/Sys/CtrlPort", "0"), "10.77.0.2", false },
        { "without an IP", without (peerHeartbeat(), "/Sys/Ip"), "10.77.0.2", false },
        { "destination before source", Segments { { "/Int/DestMac", "00-00-00-00-00-00" }, { "/Int/SrcMac", C_peerMac },
                                                  { "/Sys/Ip", "10.77.0.2" }, { "/Sys/CtrlPort", "19150" } }, "10.77.0.2", false },
    };

    for (const auto& entry : cases)
    {
        // True for ignored heartbeats as well, since the message was recognised; whether it was
        // accepted shows only in the events.
        EXPECT_TRUE (handleHeartbeat (TaldorWire::frame ("HeartBeat", entry.segments, Kind::string), entry.source)) << entry.name;

        // A listener that sets no flag leaves them as they came: clear, so nothing more is asked.
        const auto expected = entry.taken ? std::vector<std::string> { "heartbeat " + std::to_string (C_peerID),
                                                                        "online " + std::to_string (C_peerID) + " 4" }
                                          : std::vector<std::string> {};
        // Compares the complete list, so an extra "new" event or the suffix for flags set on entry
        // would fail too. Taking the events also clears them for the next case.
        EXPECT_EQ (devices.takeEvents(), expected) << entry.name;
    }
}

TEST_F (TaldorServiceTest, InvalidUtf8InMacsAndTargetsNeverNamesADeviceOrATarget)
{
    ASSERT_TRUE (start (false, false, false));
    const std::string mac (C_peerMac);
    // The MAC without its last digit, "00-1C-2B-3A-49-5", is 16 characters long. One character put
    // in place of the broken bytes would bring it back to the 17 of a real MAC, so the length
    // alone cannot give it away.
    const std::string cutMac = mac.substr (0, mac.size() - 1);

    // A source MAC with a broken character is no MAC; the same heartbeat with the right one is taken.
    const struct { const char* name; std::string sourceMac; bool taken; } heartbeats[] = {
        { "character cut at the field's end", cutMac + "\xE2\x82", false },
        { "lead byte that can begin nothing", cutMac + "\xC1", false },
        { "four-byte lead at the end", cutMac + "\xF0", false },
        { "the device's own MAC", mac, true },
    };

    for (const auto& entry : heartbeats)
    {
        EXPECT_TRUE (handleHeartbeat (TaldorWire::frame ("HeartBeat", with (peerHeartbeat(), "/Int/SrcMac", entry.sourceMac),
                                                         Kind::string), "10.77.0.2")) << entry.name;
        // Counting by ID also shows that no heartbeat was reported for a MAC guessed from the
        // intact part. count() leaves the events in place, so they are cleared afterwards.
        EXPECT_EQ (devices.count ("heartbeat " + std::to_string (C_peerID)), entry.taken ? 1 : 0) << entry.name;
        devices.takeEvents();
    }

    // A keep-alive reply tells the status only under its exact target; the number ends at the
    // first byte that is no digit.
    const struct { const char* name; Segments segments; std::string expected; } replies[] = {
        { "status target cut", { { "/Sys/Status\xE2\x82", "9" } }, "" },
        { "status target with a stray byte", { { "/Sys/Stat\x80us", "9" } }, "" },
        { "status value cut", { { "/Sys/Status", "5\xE2\x82" } }, "online " + std::to_string (C_peerID) + " 5" },
    };

    for (const auto& entry : replies)
    {
        // Sent in as a control connection's frame, because a keep-alive reply on an update
        // connection is not evaluated at all.
        handleClientMessage (true, TaldorWire::frame ("KeepAlive", entry.segments));
        const auto events = devices.takeEvents();
        EXPECT_EQ (events, entry.expected.empty() ? std::vector<std::string> {} : std::vector<std::string> { entry.expected })
            << entry.name;
    }
}

TEST_F (TaldorServiceTest, DeviceInformationRepliesCountOnlyWhenTheyComeFromTheDeviceAsked)
{
    ASSERT_TRUE (start (false, false, false));

    // The MAC has to be there and match the ID asked for; IP, control port and update port are
    // required as well. Asking for C_peerID + 1 uses an otherwise perfect reply, so only the
    // comparison of the IDs can turn it down.
    const struct { const char* name; Segments segments; unsigned long long asked; bool reported; } cases[] = {
        { "complete", peerDeviceInfo(), C_peerID, true },
        { "of another device", peerDeviceInfo(), C_peerID + 1, false },
        { "without its MAC", without (peerDeviceInfo(), "/Sys/Mac"), C_peerID, false },
        { "with another device's MAC", with (peerDeviceInfo(), "/Sys/Mac", "02-00-00-00-00-01"), C_peerID, false },
        { "without the IP", without (peerDeviceInfo(), "/Sys/Ip"), C_peerID, false },
        { "without the update port", without (peerDeviceInfo(), "/Sys/UpdatePort"), C_peerID, false },
        { "with the control port 0", with (peerDeviceInfo(), "/Sys/CtrlPort", "0"), C_peerID, false },
        { "to another device", with (peerDeviceInfo(), "/Int/DestMac", "02-00-00-00-00-01"), C_peerID, false },
        { "from this program", with (peerDeviceInfo(), "/Int/SrcMac", C_ownMac), C_peerID, false },
    };

    for (const auto& entry : cases)
    {
        // The returned result and the report to the listeners have to agree: a rejected reply must
        // not reach them in part.
        EXPECT_EQ (handleDeviceInfo (entry.segments, entry.asked), entry.reported) << entry.name;
        EXPECT_EQ (devices.count ("info"), entry.reported ? 1 : 0) << entry.name;

        // Only the accepted case leaves a record. Its fields come from peerDeviceInfo(), with card
        // numbers one lower than in the targets.
        if (auto record = devices.lastInfo())
        {
            EXPECT_EQ (record->XgetDeviceID(), C_peerID);
            EXPECT_EQ (record->XgetDeviceName(), "Hall");
            EXPECT_EQ (record->XgetUpdatePort(), 19151u);
            EXPECT_EQ ((int) record->XgetCardType (2), 7);
            EXPECT_EQ (record->XgetCardVersion (23), "1.2");
        }

        devices.takeEvents();
    }
}

TEST_F (TaldorServiceTest, WanRecordTakesTheReplyOnlyFromTheDeviceAsked)
{
    ASSERT_TRUE (start (false, false, false));
    XTaldorDeviceID record;
    record.XsetDeviceName ("Before");

    EXPECT_FALSE (handleDeviceInfo (peerDeviceInfo(), C_peerID + 1, &record));
    // A rejected reply must leave the caller's record entirely as it was; the update port still
    // being 0 shows that no field was written before the ID was compared.
    EXPECT_EQ (record.XgetDeviceName(), "Before");
    EXPECT_EQ (record.XgetUpdatePort(), 0u);
    EXPECT_EQ (devices.count ("info"), 0);

    EXPECT_TRUE (handleDeviceInfo (peerDeviceInfo(), C_peerID, &record));
    EXPECT_EQ (record.XgetDeviceName(), "Hall");
    EXPECT_EQ (record.XgetDeviceID(), C_peerID);
    // The "wan" suffix tells this report from that of a device found in the own network.
    EXPECT_EQ (devices.count ("info " + std::to_string (C_peerID) + " full wan"), 1);
}

// A query under the placeholder ID 99 (a search by address) takes the answer of whichever device
// replies, keeps the placeholder as the record's ID and announces nothing; an answer that cannot
// be read changes nothing.
TEST_F (TaldorServiceTest, WanQueryUnderThePlaceholderTakesTheAnswerWithoutAnnouncingIt)
{
    ASSERT_TRUE (start (false, false, false));
    XTaldorDeviceID record;
    record.XsetDeviceID (99);
    record.XsetDeviceName ("Before");

    // Even without an ID to compare, the reply must be complete; the missing update port is enough
    // to reject it and leave the record alone.
    EXPECT_FALSE (handleDeviceInfo (without (peerDeviceInfo(), "/Sys/UpdatePort"), 99, &record));
    EXPECT_EQ (record.XgetDeviceName(), "Before");

    EXPECT_TRUE (handleDeviceInfo (peerDeviceInfo(), 99, &record));
    EXPECT_EQ (record.XgetDeviceName(), "Hall");
    EXPECT_EQ (record.XgetDeviceID(), 99u);
    // Although the record's ID stays 99, its MAC is the one from the answer, so a caller can still
    // find out which device replied.
    EXPECT_EQ (XUtility::XconvertMacAddressToString (record.XgetDeviceMac()), String (C_peerMac));
    EXPECT_EQ (devices.count ("info"), 0);
}

TEST_F (TaldorServiceTest, DeviceInformationOverTCPOpensTheUpdateConnectionWithTheKeepAlive)
{
    FakeTaldorDevice device (localDevice());
    ASSERT_TRUE (device.isListening());
    ASSERT_TRUE (start (false));

    auto record = recordOf (device);
    EXPECT_TRUE (service->XsendDeviceInfoRequest (record.get()));
    // Checked without waiting: the reply is handled and reported before XsendDeviceInfoRequest()
    // returns.
    EXPECT_EQ (devices.count ("info " + std::to_string (C_peerID) + " full"), 1);

    // No subscriptions: the connection opens with the 12-byte keep-alive message.
    ASSERT_TRUE (device.waitFor ("KeepAlive", device.updatePort(), 1, C_faultWaitMs));
    const auto frames = device.frames();
    // Frames of the control connection are in the same list, so the first one is looked up by the
    // local port it arrived on.
    const auto first = std::find_if (frames.begin(), frames.end(), [&] (const TaldorFrame& frame)
    {
        return frame.localPort == device.updatePort();
    });
    ASSERT_NE (first, frames.end());
    EXPECT_EQ (first->bytes, "\x1bKeepAlive \r"s);
    // False here because the connection already exists and none was opened. The same result also
    // stands for a start-up Subscribe that could not be written, as a later test shows.
    EXPECT_FALSE (service->xcheckAndCreateUpdateTCPConnection (C_peerID, "127.0.0.1", device.updatePort()));

    // A device that answers for another one is no answer.
    record->XsetDeviceID (C_peerID + 1);
    // Capturing starts only now, so a line logged by the successful request above cannot satisfy
    // the check.
    LogCapture log;
    EXPECT_FALSE (service->XsendDeviceInfoRequest (record.get()));
    EXPECT_TRUE (log.contains ("XTaldorService::XsendDeviceInfoRequest: Error getting device info from device"));
    // Still the one report from the first request; the mismatched answer was not passed on.
    EXPECT_EQ (devices.count ("info"), 1);
}

TEST_F (TaldorServiceTest, WholeDeviceSubscriptionsGoOutInMessagesOfAtMost255Segments)
{
    // Targets run from "/DSP/0/Gain" to "/DSP/599/Gain". With at most 255 segments in a message,
    // 600 of them need three: 255 + 255 + 90.
    for (int index = 0; index < 600; ++index)
        values.subscriptions.add ("/DSP/" + String (index) + "/Gain");

    FakeTaldorDevice device (localDevice());
    ASSERT_TRUE (device.isListening());
    ASSERT_TRUE (start (false));
    auto record = recordOf (device);

    // Collects the number of segments in each message of one command, in the order received,
    // together with all targets. The total shows that none was lost or doubled where the list is
    // split, and the last target that the order was kept.
    const auto segmentCounts = [&] (const std::string& command)
    {
        std::vector<size_t> counts;
        std::vector<std::string> targets;

        for (const auto& frame : device.frames())
        {
            if (frame.command != command)
                continue;

            const auto segments = TaldorWire::segmentsOf (frame.bytes, Kind::numeric);
            counts.push_back (segments.size());

            for (const auto& segment : segments)
                targets.push_back (segment.target);
        }

        EXPECT_EQ (targets.size(), 600u) << command;
        // Guards the index below: EXPECT_EQ does not end the test, so a short list would otherwise
        // be read past its end.
        if (targets.size() == 600u)
            EXPECT_EQ (targets[599], "/DSP/599/Gain") << command;
        return counts;
    };

    EXPECT_TRUE (service->XreconnectRemoteDeviceUpdateConnection (record.get()));
    // Waits for the third message before counting, since they arrive one by one.
    ASSERT_TRUE (device.waitFor ("Subscribe", device.updatePort(), 3, C_faultWaitMs));
    EXPECT_EQ (segmentCounts ("Subscribe"), (std::vector<size_t> { 255, 255, 90 }));

    // Unsubscribing has to split the list in the same way, so that the device is asked to withdraw
    // every target it was given.
    EXPECT_TRUE (service->XdisconnectRemoteDevice (record.get(), true, true));
    ASSERT_TRUE (device.waitFor ("Unsubscribe", device.updatePort(), 3, C_faultWaitMs));
    EXPECT_EQ (segmentCounts ("Unsubscribe"), (std::vector<size_t> { 255, 255, 90 }));
}

// Opening the update connection and unsubscribing all report what happened: a start-up
// Subscribe or an Unsubscribe that was not written is a failure.
TEST_F (TaldorServiceTest, UpdateConnectionsReportASubscribeOrUnsubscribeThatWasNotWritten)
{
    values.subscriptions.add ("/DSP/1/Gain");
    FakeTaldorDevice device (localDevice());
    ASSERT_TRUE (device.isListening());
    ASSERT_TRUE (start (false));
    const auto client = service->xgetUpdateClient();
    const auto port = device.updatePort();
    // A port that was free a moment ago and that nothing in this test opens, so a connection to it
    // is refused.
    const int closedPort = pickFreeTcpPort();
    LogCapture log;

    // Nothing listens: the start-up Subscribe has no connection to go on.
    EXPECT_FALSE (service->xcheckAndCreateUpdateTCPConnection (C_peerID, "127.0.0.1", closedPort));
    EXPECT_EQ (log.count ("XTaldorService::xcheckAndCreateUpdateTCPConnection: Error sending initial startup subscription message"), 1);

    EXPECT_TRUE (service->xcheckAndCreateUpdateTCPConnection (C_peerID, "127.0.0.1", port));
    ASSERT_TRUE (device.waitFor ("Subscribe", port, 1, C_faultWaitMs));
    EXPECT_TRUE (service->xunscribeAllforUpdateTCPConnection (C_peerID, "127.0.0.1", port));
    ASSERT_TRUE (device.waitFor ("Unsubscribe", port, 1, C_faultWaitMs));

    // A connection marked to be closed stays in the pool until the next tick but takes no more messages.
    client->XreleaseAllConnections();
    // Makes sure that the next check is about a connection still in the pool but closed to
    // messages. With none in the pool the call would succeed, as the last line of the test shows.
    ASSERT_TRUE (client->XcheckTCPConnectionExists (C_peerID, "127.0.0.1", port));
    EXPECT_FALSE (service->xunscribeAllforUpdateTCPConnection (C_peerID, "127.0.0.1", port));
    // The count starts with the LogCapture above, so the successful withdrawal before this must
    // not have logged the error either.
    EXPECT_EQ (log.count ("XTaldorService::xunscribeAllforUpdateTCPConnection: Error sending unsubscribe all message"), 1);

    // Without a connection there is nothing to withdraw.
    EXPECT_TRUE (service->xunscribeAllforUpdateTCPConnection (C_peerID, "127.0.0.1", closedPort));
}

// A processor that ends a netlist load has its update connection released and opened again by
// its proxy: the old connection withdraws the subscriptions, a new one subscribes them at once,
// with no tick between, and a value the processor pushes right after reaches the listener.
TEST_F (TaldorServiceTest, AReleasedUpdateConnectionOpensAgainAtOnceWithItsSubscriptions)
{
    values.subscriptions.add ("/DSP/MTRPK__0/22/1/0/0/0");
    FakeTaldorDevice device (localDevice());
    ASSERT_TRUE (device.isListening());
    ASSERT_TRUE (start (false));
    const auto record = recordOf (device);
    const auto port = device.updatePort();

    ASSERT_TRUE (service->XreconnectRemoteDeviceUpdateConnection (record.get()));
    ASSERT_TRUE (device.waitFor ("Subscribe", port, 1, C_faultWaitMs));

    // The release is followed at once by the new opening, with no wait in between: the service
    // must not take the connection that is closing for a usable one.
    ASSERT_TRUE (service->XdisconnectRemoteDevice (record.get(), false, true));
    EXPECT_TRUE (service->XreconnectRemoteDeviceUpdateConnection (record.get()));
    // The device counts frames over its whole life, so the second Subscribe is the one from the
    // new connection.
    ASSERT_TRUE (device.waitFor ("Subscribe", port, 2, C_faultWaitMs)) << "the update connection was not opened again";
    ASSERT_TRUE (device.waitFor ("Unsubscribe", port, 1, C_faultWaitMs));

    // The device reads each connection on a thread of its own, so only the order on each
    // connection is fixed, not which of the two it noted first. The first is the one of the
    // first Subscribe, which came before the release.
    std::vector<TaldorFrame> onUpdatePort;
    // Keep-alives are left out because their number depends on timing. What remains must be
    // exactly two Subscribes and one Unsubscribe.
    for (const auto& frame : device.frames())
        if (frame.localPort == port && frame.command != "KeepAlive")
            onUpdatePort.push_back (frame);
    ASSERT_EQ (onUpdatePort.size(), 3u);
    std::vector<std::string> onReleased, onNew;
    // The peer's source port differs for each connection, so it sorts the frames by the connection
    // they came on.
    for (const auto& frame : onUpdatePort)
        (frame.sourcePort == onUpdatePort[0].sourcePort ? onReleased : onNew).push_back (frame.bytes);
    const auto subscribe = "\x1bSubscribe /DSP/MTRPK__0/22/1/0/0/0:\r"s;
    EXPECT_EQ (onReleased, (std::vector<std::string> { subscribe, "\x1bUnsubscribe /DSP/MTRPK__0/22/1/0/0/0:\r"s }));
    // Exactly one entry: a second Subscribe on the old connection would land in onReleased and
    // leave this list empty.
    EXPECT_EQ (onNew, std::vector<std::string> { subscribe }) << "subscribed again on the released connection";

    // The released connection closes; the new one carries the processor's next value.
    ASSERT_TRUE (waitFor ([&] { return device.openUpdateConnections() == 1; }));
    // Returns the number of connections written to. The wait above has made sure that only the new
    // one is left, so the value cannot go out twice or to the old one.
    ASSERT_EQ (device.pushToUpdateConnections (TaldorWire::frame ("Update", { { "/DSP/MTRPK__0/22/1/0/0/0", "-400" } })), 1);
    ASSERT_TRUE (waitFor ([&] { return ! values.taken().empty(); }));
    EXPECT_EQ (values.taken(), (std::vector<std::string> { std::to_string ((long long) C_peerID) + " "
                                                           + std::to_string (String ("/DSP/MTRPK__0/22/1/0/0/0").hashCode64()) + " -400" }));
}

TEST_F (TaldorServiceTest, KeepAliveRepliesCountOnControlConnectionsWhateverTheirPort)
{
    // A short interval, set before the clients start, so that several keep-alives pass within the
    // test's waiting time.
    XTaldorService::C_settings.controlClient.keepAliveIntervalMs = 100;
    auto config = localDevice();
    config.status = 4;
    FakeTaldorDevice device (config);
    ASSERT_TRUE (device.isListening());
    // Makes sure the case is the intended one: the control connection must be known by its role,
    // not by the usual port number.
    ASSERT_NE (device.controlPort(), 19150);
    ASSERT_TRUE (start (false));

    // The request opens the control connection, whose keep-alives the device answers.
    auto record = recordOf (device);
    ASSERT_TRUE (service->XsendDeviceInfoRequest (record.get()));
    const auto online = "online " + std::to_string (C_peerID) + " 4";
    // Two replies, not one, show that the connection goes on sending keep-alives and that each
    // answer is reported.
    EXPECT_TRUE (waitFor ([&] { return devices.count (online) >= 2; }));

    // The same reply on an update connection tells nothing.
    devices.takeEvents();
    // The same bytes the device sends on its control connection, now marked as coming from an
    // update connection.
    handleClientMessage (false, device.keepAliveReply());
    EXPECT_EQ (devices.count ("online"), 0);
}

TEST_F (TaldorServiceTest, PasswordsOfFramesDumpedFromClientConnectionsAreMasked)
{
    ASSERT_TRUE (start (false, false, false));
    // The dump of the received frame is what the test needs to see, so the log level is raised
    // before the frame is handled.
    ScopedLogLevel level (5);
    LogCapture log;

    // A device-information frame that nobody asked for on this connection is not processed but
    // written to the log, password included, which is where the masking has to take hold.
    handleClientMessage (true, TaldorWire::frame ("DevInfo", { { "/Sys/Mac", C_peerMac }, { "/Dev/Password", "s3cr3t-pw" } },
                                                  Kind::string));

    // The text must match the log line letter for letter, spelling included. Waiting for it first
    // gives the two checks below their meaning: without a dump, the password would be absent
    // anyway.
    EXPECT_TRUE (log.waitFor ("Obtianed Invalid Internal Command:", 1, C_faultWaitMs));
    EXPECT_FALSE (log.contains ("s3cr3t"));
    // The same six characters as hexadecimal bytes: s is 73, 3 is 33, c is 63. The frame is dumped
    // in this form too, so masking the readable text alone would not be enough.
    EXPECT_FALSE (log.contains ("73 33 63 72 33 74"));
}

//==============================================================================
TEST_F (TaldorServiceTest, AcceptedUpdateConnectionsAreBoundedAndForgottenOnStopAndSuspend)
{
    XTaldorService::C_settings.maxAcceptedUpdateConnections = 2;

    // Both ways of ending the service must forget the connections in the same manner, so the same
    // steps run once with each.
    for (const bool suspend : { false, true })
    {
        ASSERT_TRUE (start (true));
        // The listener keeps the IDs of the first round; their number is remembered so that the
        // second round looks only at its own.
        const int before = (int) commands.disconnectedIDs().size();

        std::vector<std::unique_ptr<FakeTcpClient>> peers;
        for (int index = 0; index < 3; ++index)
            peers.push_back (std::make_unique<FakeTcpClient> ("127.0.0.1", XTaldorService::C_settings.updatePort));

        ASSERT_TRUE (waitFor ([&] { return service->XgetAcceptedUpdateConnectionCount() == 2; }));
        // The service itself closes the connection beyond the limit, so the peer sees its end
        // without having sent anything.
        EXPECT_TRUE (peers[2]->waitForClose (C_faultWaitMs)) << "the third is past the bound";
        EXPECT_EQ (service->XgetAcceptedUpdateConnectionCount(), 2);

        const auto detected = commands.detectedIDs();
        ASSERT_GE (detected.size(), 2u);
        // The last two IDs belong to this round. The refused third connection is not announced, or
        // it would stand here and fail the comparison with the reported ends below.
        const std::vector<int> ids (detected.end() - 2, detected.end());
        EXPECT_NE (ids[0], ids[1]);

        if (suspend)
            service->XsuspendService();
        else
            service->XstopService();

        EXPECT_EQ (service->XgetAcceptedUpdateConnectionCount(), 0) << (suspend ? "suspend" : "stop");
        auto told = commands.disconnectedIDs();
        // Drops the entries of the earlier round; what is left has to be exactly this round's two,
        // each reported once.
        told.erase (told.begin(), told.begin() + before);
        // The order in which the connections are reported as ended is not fixed, so both lists are
        // compared sorted.
        std::sort (told.begin(), told.end());
        EXPECT_EQ (told, (std::vector<int> { std::min (ids[0], ids[1]), std::max (ids[0], ids[1]) }));

        auto message = XTaldorMessage::XcreateMessageForCommand (KorvelTaldorCommandUpdate);
        message->XinitializeMessage (KorvelTaldorCommandUpdate);
        // An ID from before the stop must find no connection any more; the push is refused and not
        // written anywhere.
        EXPECT_FALSE (service->XsendDSPTCPUpdateMessage (ids[0], *message));

        // After a suspend the service still has to be stopped in full before the next start; after
        // a stop this second call has nothing left to end.
        service->XstopService();
        service->XstopClient();
    }
}

TEST_F (TaldorServiceTest, PushToAnUpdateConnectionThatDoesNotReadHoldsUpNoOtherPush)
{
    // Long enough that a push held up behind the stalled one could not go unnoticed.
    struct ScopedWriteWait
    {
        // Twenty seconds, longer than the wait for the small push below. The copy in saved is
        // already made at this point, since members are initialised before the constructor's body
        // runs, even though it is declared last.
        ScopedWriteWait()    { XTCPProcessor::C_settings.writeWaitMs = 20000; }
        ~ScopedWriteWait()   { XTCPProcessor::C_settings = saved; }
        const XTCPProcessorSettings saved = XTCPProcessor::C_settings;
    } writeWait;
    ASSERT_TRUE (start (true));

    // A designer tool that stopped reading: a small window that a large push fills at once.
    const int stalled = ::socket (AF_INET, SOCK_STREAM, 0);
    // The small receive buffer is set before connecting, so that it holds from the first byte on
    // and the kernel takes in little on behalf of a tool that does not read.
    const int window = 4096;
    ::setsockopt (stalled, SOL_SOCKET, SO_RCVBUF, &window, sizeof (window));
    const auto where = makeAddress ("127.0.0.1", XTaldorService::C_settings.updatePort);
    ASSERT_EQ (::connect (stalled, (const sockaddr*) &where, sizeof (where)), 0);
    // The connections are opened one after the other, each awaited, so that the newest announced
    // ID surely belongs to the socket just connected.
    ASSERT_TRUE (waitFor ([&] { return commands.detectedIDs().size() == 1; }));
    const int stalledID = commands.detectedIDs().back();

    FakeTcpClient reading ("127.0.0.1", XTaldorService::C_settings.updatePort);
    ASSERT_TRUE (waitFor ([&] { return commands.detectedIDs().size() == 2; }));
    const int readingID = commands.detectedIDs().back();

    auto large = XTaldorMessage::XcreateMessageForCommand (KorvelTaldorCommandUpdate);
    large->XinitializeMessage (KorvelTaldorCommandUpdate);
    // About 16.8 million characters (16 << 20), far more than the small window and the sender's
    // buffer take, so the write has to block. The result is checked because an unadded segment
    // would leave a message too small to stall.
    ASSERT_GT (large->XaddNumericSegment (KorvelTaldorCommandUpdate, "/DSP/1/Name", String::repeatedString ("n", 16 << 20)), 0);
    auto small = XTaldorMessage::XcreateMessageForCommand (KorvelTaldorCommandUpdate);
    small->XinitializeMessage (KorvelTaldorCommandUpdate);
    small->XaddNumericSegment (KorvelTaldorCommandUpdate, "/DSP/1/Gain", "-3");

    // Written by the pushing thread and read by the test while that thread still runs, hence
    // atomic.
    std::atomic<bool> largeDone { false };
    std::atomic<bool> largeSent { true };
    std::thread largePusher ([&]
    {
        // The connection takes pushes once its processor runs.
        largeSent = waitFor ([&] { return service->XsendDSPTCPUpdateMessage (stalledID, *large); }, C_faultWaitMs);
        // Set after largeSent, so whoever sees the push as done also sees its result.
        largeDone = true;
    });

    // The first bytes of the large push have reached the stalled tool: the push is in its write.
    EXPECT_TRUE (waitFor ([&] { int queued = 0; ::ioctl (stalled, FIONREAD, &queued); return queued > 0 || largeDone; }));
    // Confirms the starting point: if the large push had already ended, the next check would prove
    // nothing about one push holding up another.
    ASSERT_FALSE (largeDone) << "the tool reads nothing, so the large push cannot have gone out";

    // A push to the other connection goes out while the large one still waits.
    EXPECT_TRUE (waitFor ([&] { return service->XsendDSPTCPUpdateMessage (readingID, *small); }));
    EXPECT_FALSE (largeDone) << "the push to the reading tool waited for the stalled one";
    // The bytes are compared at the receiver, so the small push is known to have arrived whole and
    // not just to have been accepted.
    EXPECT_EQ (reading.receive (bytesOf (*small).size(), 3000), bytesOf (*small));

    // Only now does the stalled tool read again: the large push, still in its write, completes.
    // Had the other push waited for it, it would have run out of its write time before.
    const auto largeSize = bytesOf (*large).size();
    size_t drained = 0;
    std::vector<char> chunk (1 << 16);
    // The connection stays open after the push, so its end cannot mark the end of the data; the
    // loop stops at the known size. Ten seconds without a byte also end it, and the size check
    // below then fails.
    while (drained < largeSize && pollIn (stalled, 10000))
    {
        const auto count = ::recv (stalled, chunk.data(), chunk.size(), 0);
        // Zero means that the other side closed, a negative count an error; either way no more
        // will come.
        if (count <= 0)
            break;
        drained += (size_t) count;
    }

    // Joined only after draining, because the push cannot finish before the tool has read.
    largePusher.join();
    ::close (stalled);
    EXPECT_EQ (drained, largeSize);
    // True only if the blocked write went through in the end, so the stall delayed this push but
    // did not lose it.
    EXPECT_TRUE (largeSent) << "the large push waited for its own tool only";
}

TEST_F (TaldorServiceTest, PushesToUpdateConnectionsRaceTheirEndSafely)
{
    ASSERT_TRUE (start (true));
    FakeTcpClient peer ("127.0.0.1", XTaldorService::C_settings.updatePort);
    ASSERT_TRUE (waitFor ([&] { return ! commands.detectedIDs().empty(); }));
    const int id = commands.detectedIDs().back();

    auto message = XTaldorMessage::XcreateMessageForCommand (KorvelTaldorCommandUpdate);
    message->XinitializeMessage (KorvelTaldorCommandUpdate);
    message->XaddNumericSegment (KorvelTaldorCommandUpdate, "/DSP/1/Gain", "-3");
    // The connection is announced before its processor runs; it takes pushes once it does.
    EXPECT_TRUE (waitFor ([&] { return service->XsendDSPTCPUpdateMessage (id, *message); }));
    EXPECT_EQ (peer.receive (bytesOf (*message).size(), 3000), bytesOf (*message));
    // No second connection was opened, so the next number stands for an unknown ID; it must be
    // refused and not reach the existing peer.
    EXPECT_FALSE (service->XsendDSPTCPUpdateMessage (id + 1, *message));

    // Pushes from several threads while the connection ends and the service stops: none writes
    // to a connection that was deleted (the sanitizer builds check it).
    std::atomic<bool> done { false };
    // All pushers share one message, which is only read from here on.
    std::vector<std::thread> pushers;
    for (int index = 0; index < 3; ++index)
        pushers.emplace_back ([&]
        {
            for (int round = 0; round < 400 && ! done; ++round)
            {
                // The result is not checked: success and refusal are both right, depending on how
                // far the connection's end has got.
                service->XsendDSPTCPUpdateMessage (id, *message);
                Thread::yield();
            }
        });

    // Two ends follow each other under fire: the peer closes first, and 50 ms later the service
    // stops, while the pushers go on.
    peer.close();
    Thread::sleep (50);
    service->XstopService();
    // Set only after XstopService() has returned, so that pushes keep coming during the stop
    // itself, the moment this test is about.
    done = true;

    for (auto& pusher : pushers)
        pusher.join();

    // With all threads joined, the ID must be forgotten for good.
    EXPECT_FALSE (service->XsendDSPTCPUpdateMessage (id, *message));
}

//==============================================================================
// The whole road between two hosts on the fixed ports: this program in the tests' namespace, a
// Taldor device in the peer namespace.
class TaldorServiceEndToEndTest : public TaldorServiceTest
{
protected:
    void SetUp() override
    {
        TaldorServiceTest::SetUp();
        // Throws away the free ports and long waits chosen by the base fixture and goes back to
        // the defaults, because the two hosts find each other on the fixed ports. This is in time,
        // as the service starts only in the test itself.
        XTaldorService::C_settings = {};
        XTaldorService::C_settings.tcpServer.listenAttempts = 1;
    }
};

TEST_F (TaldorServiceEndToEndTest, HeartbeatDiscoveryValuesAndPushedUpdates)
{
    ASSERT_TRUE (PeerNetwork::available());
    // Held until the end of the test, so that no other test uses the fixed ports meanwhile.
    FixedPortsLock ports;
    ASSERT_TRUE (ports.isHeld());

    // Two receivers beside the device, each bound to one broadcast address, tell the two copies apart.
    std::unique_ptr<FakeUdpReceiver> subnetCopies, limitedCopies;
    // A socket belongs to the network namespace it was created in, so the receivers are made
    // inside the peer's and can then be used from the test as usual.
    ASSERT_TRUE (PeerNetwork::run ([&]
    {
        subnetCopies = std::make_unique<FakeUdpReceiver> (19153, PeerNetwork::C_subnetBroadcast);
        limitedCopies = std::make_unique<FakeUdpReceiver> (19153, PeerNetwork::C_limitedBroadcast);
    }));

    FakeTaldorDevice device;
    ASSERT_TRUE (device.isListening());

    // With these answers the listener calls the device new and asks for its information, which
    // sets off the discovery checked further down.
    devices.answerNew = true;
    devices.answerRequest = true;
    values.subscriptions = StringArray ("/DSP/1/Gain", "/DSP/1/Mute");

    // Servers and heartbeats are both on here, unlike in the tests above; the subscriptions had to
    // be filled in before.
    ASSERT_TRUE (start (true, true));
    // The service's own thread drives the regular work, above all the heartbeat sent every second.
    service->startThread();

    // Heartbeats: once a second, to the subnet and to everybody.
    ASSERT_TRUE (device.waitFor ("HeartBeat", 19153, 2, C_faultWaitMs));
    EXPECT_TRUE (subnetCopies->waitForCount (2, C_faultWaitMs));
    EXPECT_TRUE (limitedCopies->waitForCount (2, C_faultWaitMs));
    // About two seconds, as long as the sleep really lasted: a loaded machine may stretch it.
    const int seen = device.count ("HeartBeat", 19153);
    const auto from = Time::getMillisecondCounterHiRes();
    Thread::sleep (2100);
    const int later = device.count ("HeartBeat", 19153) - seen;
    const auto windowMs = Time::getMillisecondCounterHiRes() - from;
    // Even if the window falls badly between two heartbeats, it holds at least one of them, which
    // arrives as two datagrams.
    EXPECT_GE (later, 2 * 1) << "about two seconds bring about two seconds' heartbeats, each in two copies";
    // The upper bound follows the time really measured: 2100 ms allow 2 * (2 + 1) = 6 datagrams, a
    // sleep stretched to 3400 ms allows 2 * (3 + 1) = 8.
    EXPECT_LE (later, 2 * ((int) (windowMs / 1000.0) + 1)) << "in " << windowMs << " ms";
    const auto heartbeat = subnetCopies->datagrams().front();
    EXPECT_EQ (heartbeat.sourceAddress, PeerNetwork::C_controllerAddress);
    // The address inside the heartbeat equals the one it was sent from. The service itself demands
    // this of others, and ignores heartbeats where the two differ.
    EXPECT_EQ (TaldorWire::valueOf (heartbeat.bytes, Kind::string, "/Sys/Ip"), PeerNetwork::C_controllerAddress);

    // Discovery: the device's heartbeat brings its information over TCP and the update
    // connection with the subscriptions.
    ASSERT_TRUE (device.sendHeartbeat());
    ASSERT_TRUE (waitFor ([&] { return devices.count ("info") == 1; }));
    const auto record = devices.lastInfo();
    ASSERT_NE (record, nullptr);
    EXPECT_EQ (record->XgetDeviceID(), C_peerID);
    EXPECT_EQ (record->XgetDeviceModelName(), "Taldor-X8");
    EXPECT_EQ (record->XgetDeviceName(), "Fake Taldor");
    EXPECT_EQ (record->XgetDeviceIPString(), PeerNetwork::C_peerAddress);
    // Matches only up to the IP; gateway, mask and DHCP follow in the text and are left open here.
    EXPECT_EQ (devices.count ("new " + std::to_string (C_peerID) + " Taldor-X8 10.77.0.2"), 1);
    ASSERT_TRUE (device.waitFor ("Subscribe", 19151, 1, C_faultWaitMs));
    const auto received = device.frames();
    const auto subscribe = std::find_if (received.begin(), received.end(), [] (const TaldorFrame& frame)
    {
        return frame.command == "Subscribe";
    });
    ASSERT_NE (subscribe, received.end());
    // Both targets travel in one message, in the order in which the listener supplied them.
    EXPECT_EQ (subscribe->bytes, "\x1bSubscribe /DSP/1/Gain:;/DSP/1/Mute:\r"s);

    // A value written: a numeric "Set" on the control connection, answered "Ok".
    auto set = XTaldorMessage::XcreateMessageForCommand (KorvelTaldorCommandSet);
    set->XinitializeMessage (KorvelTaldorCommandSet);
    set->XaddNumericSegment (KorvelTaldorCommandSet, "/DSP/1/Gain", -12);
    const auto frame = bytesOf (*set);
    MemoryBlock reply;
    uint32 replyLength = 0;
    // A positive result is the length of the reply, used below to cut the text out of the block;
    // the call returns once the device has answered.
    const int replied = service->xgetControlClient()->XsendMessageAndGetReply (C_peerID, PeerNetwork::C_peerAddress, 19150, false,
                                                                            frame.data(), (uint32) frame.size(), reply, replyLength);
    ASSERT_GT (replied, 0);
    EXPECT_EQ (TaldorWire::commandOf (toString (reply, (unsigned int) replied)), "Ok");
    ASSERT_TRUE (device.waitFor ("Set", 19150, 1, C_faultWaitMs));
    const auto frames = device.frames();
    // The number given as -12 has to arrive as plain text, with no zero byte after it, as in every
    // numeric message.
    EXPECT_TRUE (std::any_of (frames.begin(), frames.end(), [&] (const TaldorFrame& request)
    {
        return request.command == "Set" && request.bytes == "\x1bSet /DSP/1/Gain:-12\r"s;
    }));

    // Values pushed by the device reach the value listener, in order, with their targets' hashes.
    ASSERT_EQ (device.pushToUpdateConnections (TaldorWire::frame ("Update", { { "/DSP/1/Gain", "-6" }, { "/DSP/1/Mute", "1" } })), 1);
    // Both values come in one frame but are reported one by one, so the wait is for two entries.
    ASSERT_TRUE (waitFor ([&] { return values.taken().size() == 2; }));
    const auto id = std::to_string ((long long) C_peerID) + " ";
    EXPECT_EQ (values.taken(), (std::vector<std::string> { id + std::to_string (String ("/DSP/1/Gain").hashCode64()) + " -6",
                                                           id + std::to_string (String ("/DSP/1/Mute").hashCode64()) + " 1" }));
    // No events were taken during this test, so this counts from its start: the callback came once
    // in the whole exchange, although two values arrived.
    EXPECT_EQ (devices.count ("allow"), 1);
}
