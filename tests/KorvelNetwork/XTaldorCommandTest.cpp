/*
 * Checks the bytes a service sends to a device and what it tells the caller when sending works,
 * fails or falls back. The fixture starts the service's clients against a fake device on loopback;
 * the tests call a command, then read back the frames the device recorded, the datagrams a
 * receiver caught on the discovery port and the captured log lines. Much of the coverage is in
 * tables, where a row holds a call and its expected outcome. The service, its settings and the
 * system settings are shared by the whole process, so whatever a test changes there has to be put
 * back before the next one runs.
 */
#include "NetworkTestSupport.h"
#include "support/FakeTaldorPeers.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include "support/TestWaits.h"

#include <functional>

using namespace korveltest;
using namespace std::string_literals;

namespace
{
    using Kind = TaldorWire::Kind;

    // Expected as /Int/SrcMac in the broadcast frames; SetUp gives the same address to the
    // identity the service runs with.
    constexpr const char* C_ownMac = "02-11-22-33-44-55";
    // Expected as /Int/DestMac in the broadcast frames, because recordFor puts it in the target
    // record.
    constexpr const char* C_peerMac = "00-1C-2B-3A-49-58";
    // The same six bytes as C_peerMac read as one number: 00-1C-2B-3A-49-58 becomes
    // 0x001C2B3A4958. Change the two together.
    constexpr unsigned long long C_peerID = 0x001C2B3A4958ull;
    constexpr int C_waitMs = korveltest::C_faultWaitMs;

    // Kept apart from the words that follow it because a hex escape takes in every hex digit after
    // it: "\x1bError" would be read as \x1bE followed by "rror". Being a std::string, it also lets
    // the expected frames be built with +.
    const std::string C_esc = "\x1b";

    // Builds a complete error frame, so errorReply (3) gives the escape byte, then "Error
    // /Int/Error:3" and a carriage return.
    std::string errorReply (int code)   { return C_esc + "Error /Int/Error:" + std::to_string (code) + "\r"; }

    // Gives the settings a host interface list for one test.
    struct ScopedHostInterfaces
    {
        // The list is copied in the initialiser, before the body overwrites it. The destructor
        // writes that copy back, so an early return from a failed ASSERT restores it too.
        explicit ScopedHostInterfaces (const StringArray& interfaces) : saved (XSystemSetting::XgetInstance()->hostIPList)
        {
            XSystemSetting::XgetInstance()->hostIPList = interfaces;
        }

        ~ScopedHostInterfaces()   { XSystemSetting::XgetInstance()->hostIPList = saved; }
        StringArray saved;
    };

    //==============================================================================
    // The service with this program's identity and its clients, no servers (the tests listen on
    // the discovery port themselves), and a fake device in this namespace on free ports.
    class TaldorCommandTest : public ::testing::Test
    {
    protected:
        // A failed ASSERT in here skips the test body but TearDown still runs, so device and
        // record may still be null at that point.
        void SetUp() override
        {
            settings = XSystemSetting::XgetInstance();
            // Moved out first, because the reset below would otherwise destroy the device that was
            // installed before the test.
            savedDevice = std::move (settings->systemDevice);
            identity = new XTaldorDeviceID();
            unsigned char mac[6] = {};
            XUtility::XconvertStringToMacAddress (C_ownMac, mac);
            identity->XsetDeviceMac (mac);
            // From here the settings own the identity. The raw pointer stays valid until TearDown
            // moves the saved device back in, which deletes it.
            settings->systemDevice.reset (identity);

            auto& config = XTaldorService::C_settings;
            // A reference to the static settings, cleared first so that nothing carries over from
            // another test. They are filled in before the clients and the service start.
            config = {};
            // The tests bind their own receiver to this port, so it has to be one that nothing
            // else holds.
            config.discoveryPort = pickFreeUdpPort();
            config.controlClient.stopBudgetMs = 10000;
            config.controlClient.replyBudgetMs = 1500;

            service = XTaldorService::XgetInstance();
            service->XstartClient();
            Array<int> failed;
            ASSERT_TRUE (service->XstartService (identity, false, false, false, false, failed));

            FakeTaldorDeviceSettings fake;
            fake.inPeerNamespace = false;
            fake.bindAddress = "127.0.0.1";
            // Zero asks for free ports, which is why the real control port is read back from the
            // device once it is listening.
            fake.controlPort = fake.updatePort = fake.groupPort = fake.udpPort = 0;
            fake.ip = "127.0.0.1";
            device = std::make_unique<FakeTaldorDevice> (fake);
            ASSERT_TRUE (device->isListening());
            record = recordFor (device->controlPort());
        }

        // The order matters: the service was started with the raw identity pointer, so it is
        // stopped before the settings let go of that object. The static settings are cleared last,
        // when neither the service nor its client is running on them.
        void TearDown() override
        {
            device.reset();
            service->XstopService();
            service->XstopClient();
            settings->systemDevice = std::move (savedDevice);
            XTaldorService::C_settings = {};
        }

        // Builds the record that commands are addressed to. The MAC, ID and loopback address are
        // fixed and the port alone varies, so a test can aim at the fake device or, with a port
        // nobody listens on, at a device that never answers.
        static std::unique_ptr<XTaldorDeviceID> recordFor (int controlPort)
        {
            auto result = std::make_unique<XTaldorDeviceID>();
            unsigned char mac[6] = {}, ip[4] = {};
            XUtility::XconvertStringToMacAddress (C_peerMac, mac);
            XUtility::XconvertStringToIPAddress ("127.0.0.1", ip);
            result->XsetDeviceMac (mac);
            result->XsetDeviceID (C_peerID);
            result->XsetDeviceIP (ip);
            result->XsetControlPort ((unsigned int) controlPort);
            return result;
        }

        // The control-port frames the device received.
        std::vector<std::string> controlFrames() const
        {
            std::vector<std::string> found;

            for (const auto& frame : device->frames())
                if (! frame.datagram && frame.localPort == device->controlPort() && frame.command != "KeepAlive")
                    found.push_back (frame.bytes);

            return found;
        }

        // The count covers the whole life of the device, not what came since the last call, so a
        // test that sends several commands passes a running total. It accepts more frames than
        // asked for and returns false when the time runs out.
        bool waitForControlFrames (size_t count) const
        {
            return waitUntil ([&] { return controlFrames().size() >= count; }, C_waitMs);
        }

        XSystemSetting* settings = nullptr;
        std::unique_ptr<XDeviceID> savedDevice;
        XTaldorDeviceID* identity = nullptr;   // owned by the settings
        XTaldorService* service = nullptr;
        std::unique_ptr<FakeTaldorDevice> device;
        std::unique_ptr<XTaldorDeviceID> record;
    };

    using Command = std::function<bool (XTaldorService&, XDeviceID*)>;

    // One line of the byte table. The command receives the service and the record as arguments, so
    // most rows need no captures and can be written without naming the fixture.
    struct WireRow
    {
        const char* name;
        Command command;
        std::string bytes;
    };
}

//==============================================================================
TEST_F (TaldorCommandTest, EachCommandSendsItsBytesOnTheControlConnection)
{
    const unsigned char dns[4] = { 10, 77, 0, 53 };
    const unsigned char ip[4] = { 192, 168, 1, 20 }, gateway[4] = { 192, 168, 1, 1 }, mask[4] = { 255, 255, 255, 0 };
    // The 17 bytes expected for the network setup: address, gateway and mask at four bytes each,
    // one DHCP byte, then four for the DNS server, so 4 + 4 + 4 + 1 + 4. The length is passed
    // explicitly because the mask ends in a zero byte, where a plain C string would stop.
    const std::string image ("\xc0\xa8\x01\x14\xc0\xa8\x01\x01\xff\xff\xff\x00\x01\x0a\x4d\x00\x35", 17);

    // Three value forms appear here. Numeric values stand bare, text values are each followed by a
    // zero byte, and binary values are stuffed. Segments are joined by semicolons, so presets 3
    // and 7 give "/Dev/PresetDelete:3;/Dev/PresetDelete:7", while an empty list still sends "Set "
    // and counts as success. Expected strings holding a zero byte need the s suffix, or they would
    // be cut at the first one. The lowest int is written as -2147483647 - 1 because 2147483648
    // does not fit an int.
    const WireRow rows[] = {
        { "mute on", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceMuteRequest (d, true); },
          C_esc + "Set /Dev/Mute:1\r" },
        { "name", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceNameChangeRequest (d, String::fromUTF8 ("Hall \xc3\xa9")); },
          C_esc + "SetStr /Dev/Name:Hall \xc3\xa9\0\r"s },
        { "flash off", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceFrontPanelFlashRequest (d, false); },
          C_esc + "Set /Dev/Flash:0\r" },
        { "scheduler", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceSchedulerEnableRequest (d, true); },
          C_esc + "Set /Dev/Scheduler/Enable:1\r" },
        { "controller", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceControllerEnableRequest (d, false); },
          C_esc + "Set /Dev/Controller/Enable:0\r" },
        { "preset recall", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDevicePresetRecall (d, 4000000000u); },
          C_esc + "Set /Dev/CurrentPreset:4000000000\r" },
        { "power-on preset", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDevicePowerOnPresetRequest (d, 65535); },
          C_esc + "Set /Dev/PowerOnPreset:65535\r" },
        { "preset delete", [] (XTaldorService& s, XDeviceID* d) { return s.XremoveDevicePreset (d, { 3, 7 }); },
          C_esc + "Set /Dev/PresetDelete:3;/Dev/PresetDelete:7\r" },
        { "preset delete, none", [] (XTaldorService& s, XDeviceID* d) { return s.XremoveDevicePreset (d, {}); },
          C_esc + "Set \r" },
        { "password", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDevicePasswordChangeRequest (d, "pw"); },
          C_esc + "SetStr /Dev/Password:pw\0\r"s },
        { "configuration info", [] (XTaldorService& s, XDeviceID* d)
          { return s.XsetDeviceConfigInfo (d, "P-9", "abc", 1234, "def", 4294967295u); },
          C_esc + "SetStr /Dev/ProjectID:P-9\0;/Dev/Netlist/Hash:abc\0;/Dev/Netlist/Size:1234\0;"
                  "/Dev/Schematic/Hash:def\0;/Dev/Schematic/Size:4294967295\0\r"s },
        { "initialise", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceInitializedRequest (d); },
          C_esc + "Run /Dev/Initialize:1\0\r"s },
        { "clear data", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceClearUserDataRequest (d); },
          C_esc + "Run /Dev/ClearData:1\0\r"s },
        { "netlist init", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceNetlistInitRequest (d); },
          C_esc + "Run /Dev/NetlistInit:1\0\r"s },
        { "netlist run", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceNetlistRunRequest (d); },
          C_esc + "Run /Dev/NetlistRun:1\0\r"s },
        { "clock", [] (XTaldorService& s, XDeviceID* d) { return s.XloadDeviceRTClock (d, "2026-12-15 05:30:00"); },
          C_esc + "SetStr /Sys/Clock:2026-12-15 05:30:00\0\r"s },
        { "time zone", [] (XTaldorService& s, XDeviceID* d) { return s.XloadDeviceTimeZone (d, "Europe/Oslo"); },
          C_esc + "SetStr /Sys/TimeZone:Europe/Oslo\0\r"s },
        { "NTP", [] (XTaldorService& s, XDeviceID* d) { return s.XloadDeviceNTPEnable (d, true); },
          C_esc + "Set /Sys/NTPEnable:1\r" },
        { "DNS", [&] (XTaldorService& s, XDeviceID* d) { return s.XloadDeviceDNSIp (d, dns); },
          C_esc + "SetStr /Sys/DNSIp:10.77.0.53\0\r"s },
        { "reset over TCP", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceRemoteResetRequest (d, true, true); },
          C_esc + "Reset \r" },
        { "network setup", [&] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceEthernetSetupRequest (d, ip, gateway, mask, 1, dns); },
          C_esc + "Upload /Sys/NetworkConfig:" + TaldorWire::stuff (image) + "\r" },
        { "BT enable", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceBTEnable (d, true); },
          C_esc + "Set /CPU/BT/Enable:1\r" },
        { "BT name", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceBTBroadcastName (d, "Plate"); },
          C_esc + "SetStr /CPU/BT/BroadcastName:Plate\0\r"s },
        { "BT pairing", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceBTPairing (d, false); },
          C_esc + "Set /CPU/BT/Pairing:0\r" },
        { "BT mode", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceBTConnectionMode (d, KorvelBluetoothConnectReconnect); },
          C_esc + "Set /CPU/BT/ConnectionMode:1\r" },
        { "BT LED", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceBTLEDEnable (d, true); },
          C_esc + "Set /CPU/BT/LED:1\r" },
        { "BT profile", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceBTSupportedProfile (d, KorvelBluetoothProfileHFPA2DPAVRCP); },
          C_esc + "Set /CPU/BT/SupportedProfile:2\r" },
        { "BT PIN on", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceBTPINEnable (d, true); },
          C_esc + "Set /CPU/BT/PIN:1\r" },
        { "BT PIN", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceBTPINCode (d, "0000"); },
          C_esc + "SetStr /CPU/BT/PinCode:0000\0\r"s },
        { "BT clear", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceBTClearPairing (d); },
          C_esc + "Set /CPU/BT/ClearPairing:1\r" },
        { "BT disconnect", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceBTDisconnect (d); },
          C_esc + "Set /CPU/BT/Disconnect:1\r" },
        { "BT apply", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceBTConfigApply (d); },
          C_esc + "Set /CPU/BT/ConfigApply:1\r" },
        { "USB enable", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceUSBEnable (d, false); },
          C_esc + "Set /CPU/USB/Enable:0\r" },
        { "USB name", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceUSBName (d, "Desk"); },
          C_esc + "SetStr /CPU/USB/Name:Desk\0\r"s },
        { "USB type", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceUSBConnectionType (d, KorvelUSBLineInOut); },
          C_esc + "Set /CPU/USB/ID:2\r" },
        { "USB apply", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceUSBConfigApply (d); },
          C_esc + "Set /CPU/USB/ConfigApply:1\r" },
        { "amp mic", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceAmpMicName (d, "Mic"); },
          C_esc + "SetStr /CPU/DELFA-AMP/MicName:Mic\0\r"s },
        { "amp ch1 name", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceAmpCh1Name (d, "A"); },
          C_esc + "SetStr /CPU/DELFA-AMP/Ch1Name:A\0\r"s },
        { "amp ch4 name", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceAmpCh4Name (d, "D"); },
          C_esc + "SetStr /CPU/DELFA-AMP/Ch4Name:D\0\r"s },
        { "amp ch2 test", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceAmpCh2Test (d, -12); },
          C_esc + "Set /CPU/DELFA-AMP/Ch2Test:-12\r" },
        { "amp ch3 test", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceAmpCh3Test (d, 1); },
          C_esc + "Set /CPU/DELFA-AMP/Ch3Test:1\r" },
        { "amp tone", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceAmpTestTone (d, 440); },
          C_esc + "Set /CPU/DELFA-AMP/TestTone:440\r" },
        { "amp volume", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceAmpTestVolume (d, -2147483647 - 1); },
          C_esc + "Set /CPU/DELFA-AMP/TestVol:-2147483648\r" },
        { "amp start", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceAmpStartTest (d, 1); },
          C_esc + "Set /CPU/DELFA-AMP/StartTest:1\r" },
        { "TCP test", [] (XTaldorService& s, XDeviceID* d) { return s.XperformTcpTest (d); },
          C_esc + "Run /Int/TcpTest:1\0\r"s },
        { "multi-segment, shorter array decides", [] (XTaldorService& s, XDeviceID* d)
          { return s.XsendTCPMultiSegmentCommand (d, KorvelTaldorCommandSet, { "/A", "/B", "/C" }, { "1", "2" }); },
          C_esc + "Set /A:1;/B:2\r" },
        { "multi-segment text", [] (XTaldorService& s, XDeviceID* d)
          { return s.XsendTCPMultiSegmentStringCommand (d, KorvelTaldorCommandGetStr, { "/A", "/B" }, { "x", "y", "z" }); },
          C_esc + "GetStr /A:x\0;/B:y\0\r"s },
        { "command word alone", [] (XTaldorService& s, XDeviceID* d) { return s.XsendSimpleTCPCommand (d, KorvelTaldorCommandGet); },
          C_esc + "Get \r" },
        { "binary", [] (XTaldorService& s, XDeviceID* d) { return s.XsendTCPBinaryCommand (d, KorvelTaldorCommandUpload, "/D_B/1", "\r\0a", 3); },
          C_esc + "Upload /D_B/1:" + TaldorWire::stuff ("\r\0a"s) + "\r" },
        // Written without waiting for the reply.
        { "sampling rate", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceSamplingRateSetRequest (d, KorvelDSPSamplingRate96K); },
          C_esc + "Set /Dev/SamplingRate:1\r" },
        { "firmware kind", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceFirmwareUpgradeSetRequest (d, KorvelTaldorFWUpgradeRecoveryMode); },
          C_esc + "SetStr /Dev/FirmwareRun:8\0\r"s },
        { "firmware run", [] (XTaldorService& s, XDeviceID* d) { return s.XsendDeviceFirmwareUpgradeRunRequest (d); },
          C_esc + "Run /Dev/FirmwareRun:/root/tmp/Firmware.zip\0\r"s },
        { "no-reply numeric", [] (XTaldorService& s, XDeviceID* d) { return s.XsendTCPCommandNoReply (d, KorvelTaldorCommandSet, "/X", "7"); },
          C_esc + "Set /X:7\r" },
        { "no-reply binary", [] (XTaldorService& s, XDeviceID* d) { return s.XsendTCPBinaryCommandNoReply (d, KorvelTaldorCommandUpload, "/Y", "\0", 1); },
          C_esc + "Upload /Y:" + TaldorWire::stuff ("\0"s) + "\r" },
    };

    // Opened before the first command so that a broadcast sent by any row is counted. The reset
    // and network setup rows are the interesting ones, since those two commands can fall back to a
    // broadcast.
    FakeUdpReceiver broadcasts (XTaldorService::C_settings.discoveryPort);
    size_t sent = 0;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_TRUE (row.command (*service, record.get()));
        // Some rows return without waiting for a reply, so the frame may not have been recorded
        // yet when the call comes back. Stopping on failure matters as well: back() on an empty
        // list is undefined, and a missing frame would put the running total out for the rows
        // after it.
        ASSERT_TRUE (waitForControlFrames (++sent));
        EXPECT_EQ (controlFrames().back(), row.bytes);
    }

    // Every device answered over TCP: nothing fell back to a broadcast.
    EXPECT_EQ (broadcasts.count(), 0);
}

// The reply decides the result, not the fact that the request was written. Segments after Ok
// change nothing, while a well-formed frame with another word fails even though it repeats the
// request that was sent.
TEST_F (TaldorCommandTest, OnlyAnOkReplyIsSuccess)
{
    struct Row
    {
        const char* name;
        std::string reply;
        bool result;
    };

    const Row rows[] = {
        { "ok", C_esc + "Ok \r", true },
        { "ok with segments", C_esc + "Ok /Dev/Mute:1\r", true },
        { "error", errorReply (3), false },
        { "other word", C_esc + "Set /Dev/Mute:1\r", false },
        { "not a frame", "Ok\r", false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Replies are chosen by command word, and the mute request goes out as Set. Setting it
        // again in the next row replaces the earlier reply.
        device->setReply ("Set", row.reply);
        // Made anew for each row, so the counts below start from zero.
        LogCapture log;

        EXPECT_EQ (service->XsendDeviceMuteRequest (record.get(), true), row.result);

        // A failure leaves the exchange's line and the sender's.
        const int lines = row.result ? 0 : 1;
        // Log texts are matched literally here and in the other tests, so rewording one in the
        // service means changing it here too.
        EXPECT_EQ (log.count ("XTaldorService->xtcpSendControlCommandAndGetReply: Error writing TCP message to remote."), lines);
        EXPECT_EQ (log.count ("XTaldorService->XsendTCPCommand: Error sending message"), lines);
    }
}

TEST_F (TaldorCommandTest, NothingIsSentToADeviceThatIsNotATaldorUnit)
{
    // A plain base-class record: not null, yet not the device type the service can send to. It has
    // to be refused just as null is.
    XDeviceID other;
    LogCapture log;

    EXPECT_FALSE (service->XsendDeviceMuteRequest (nullptr, true));
    EXPECT_FALSE (service->XsendDeviceMuteRequest (&other, true));
    EXPECT_FALSE (service->XsendDeviceSamplingRateSetRequest (&other, KorvelDSPSamplingRate48K));
    // The two texts tell the sending paths apart. Both mute calls wait for a reply and give two
    // lines here; the sampling rate call does not wait and gives the one line below.
    EXPECT_EQ (log.count ("XTaldorService::xtcpSendControlCommandAndGetReply: Null device to send to! Operation aborted!"), 2);
    EXPECT_EQ (log.count ("XTaldorService::xtcpSendControlCommandNoReply: Null device to send to! Operation aborted!"), 1);

    // A firmware kind the devices do not know is refused before anything is built.
    EXPECT_FALSE (service->XsendDeviceFirmwareUpgradeSetRequest (record.get(), (KorvelTaldorFWUpgradeType) 9));
    EXPECT_TRUE (log.contains ("XTaldorService->XsendDeviceFirmwareUpgradeSetRequest: Error invalid Taldor FW upgrade type"));
    // A command word that does not suit the message's kind is refused before sending.
    EXPECT_FALSE (service->XsendTCPCommand (record.get(), KorvelTaldorCommandSetStr, "/Dev/Name", "x"));
    EXPECT_TRUE (log.contains ("XTaldorService->XsendTCPCommand: Error sending message"));

    // There is no event to wait for when nothing should arrive, so a stray frame is given 100 ms
    // to show up before the list is checked.
    Thread::sleep (100);
    EXPECT_TRUE (controlFrames().empty());
}

TEST_F (TaldorCommandTest, PasswordsAreMaskedInEveryLogLine)
{
    // A high level, so that detailed lines are written and searched as well as errors.
    ScopedLogLevel level (5);
    // The error reply makes both calls fail, which brings the failure lines into the log along
    // with the ordinary ones. Both commands go out as SetStr, so one reply serves them.
    device->setReply ("SetStr", errorReply (4));
    LogCapture log;

    EXPECT_FALSE (service->XsendDevicePasswordChangeRequest (record.get(), "s3cr3t-pw"));
    EXPECT_FALSE (service->XsendDeviceBTPINCode (record.get(), "9q7w5e"));
    // Shows that both secrets really were sent. Without this, a command that stopped early would
    // pass the checks below for having logged nothing.
    ASSERT_TRUE (waitForControlFrames (2));

    // Searches for the first part of the password, so a line that hid just its tail would fail
    // too. The captured text is printed on failure to show which line leaked.
    EXPECT_FALSE (log.contains ("s3cr3t")) << log.text();
    EXPECT_FALSE (log.contains ("9q7w5e")) << log.text();
}

//==============================================================================
// The broadcasts: what leaves, through which interface, and what the caller is told.
TEST_F (TaldorCommandTest, UdpTestReportsWhetherADatagramWentOut)
{
    // A broadcast reaches every listener, so the frame names both sender and target by MAC, ahead
    // of its own segment.
    const auto expected = TaldorWire::frame ("Run", { { "/Int/SrcMac", C_ownMac }, { "/Int/DestMac", C_peerMac },
                                                      { "/Int/UdpTest", "1" } }, Kind::string);
    struct Row
    {
        const char* name;
        StringArray interfaces;
        bool result;
        // Has to be listed in sorted order, because the names that arrive are sorted before the
        // comparison.
        std::vector<std::string> arrivedOn;   // the interfaces the copies came in on
    };

    const Row rows[] = {
        { "no interface listed", {}, true, { "palvet0" } },
        { "two interfaces", { "127.0.0.1", "10.77.0.1" }, true, { "lo", "palvet0" } },
        { "one of two fails", { "192.0.2.77", "127.0.0.1" }, true, { "lo" } },
        { "every interface fails", { "192.0.2.77", "198.51.100.9" }, false, {} },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        ScopedHostInterfaces hosts (row.interfaces);
        // Lives for one row, so its datagrams belong to that row and the port is free again when
        // the next receiver binds it.
        FakeUdpReceiver receiver (XTaldorService::C_settings.discoveryPort);
        LogCapture log;

        EXPECT_EQ (service->XperformUdpTest (record.get()), row.result);

        // When copies are expected the wait ends once they are in; when none are, a fixed pause
        // gives an unwanted one time to arrive.
        if (! row.arrivedOn.empty())
            EXPECT_TRUE (receiver.waitForCount ((int) row.arrivedOn.size(), C_waitMs));
        else
            Thread::sleep (200);

        std::vector<std::string> interfaces;

        for (const auto& datagram : receiver.datagrams())
        {
            EXPECT_EQ (datagram.bytes, expected);
            interfaces.push_back (datagram.interfaceName);
        }

        // Copies from different interfaces can arrive in either order, so the names are sorted to
        // make the comparison independent of timing.
        std::sort (interfaces.begin(), interfaces.end());
        EXPECT_EQ (interfaces, row.arrivedOn);

        // Checked in both directions: an address that fails must be named in the log, and one that
        // the row does not list must not be.
        for (const char* failed : { "192.0.2.77", "198.51.100.9" })
            EXPECT_EQ (log.contains ("XTaldorService::xudpSendBroadcastCommandToAllInterfaces: *** Error writing UDP message to interface :"s + failed),
                       row.interfaces.contains (failed));
    }

    EXPECT_FALSE (service->XperformUdpTest (nullptr));
}

TEST_F (TaldorCommandTest, UdpTestOnOneInterfaceLeavesThroughItOnlyWhenTheHostHasIt)
{
    // One usable address and one that cannot be sent from, so that being listed and being usable
    // can be tested separately.
    ScopedHostInterfaces hosts ({ "127.0.0.1", "192.0.2.77" });
    FakeUdpReceiver receiver (XTaldorService::C_settings.discoveryPort);

    // Listed: it leaves through that interface.
    EXPECT_TRUE (service->XperformUdpTestOnInterface (record.get(), "127.0.0.1"));
    ASSERT_TRUE (receiver.waitForCount (1, C_waitMs));
    EXPECT_EQ (receiver.datagrams()[0].interfaceName, "lo");

    // Not listed: through the default interface, whatever the caller named.
    receiver.clear();
    // The receiver was emptied just before, so waiting for a count of one means this second
    // datagram and not the first.
    EXPECT_TRUE (service->XperformUdpTestOnInterface (record.get(), "203.0.113.5"));
    ASSERT_TRUE (receiver.waitForCount (1, C_waitMs));
    EXPECT_EQ (receiver.datagrams()[0].interfaceName, "palvet0");

    // Listed but not usable: nothing went out, and the caller hears so.
    LogCapture log;
    // Unlike an unlisted address, a listed one that fails does not fall back to the default
    // interface; the failure is returned.
    EXPECT_FALSE (service->XperformUdpTestOnInterface (record.get(), "192.0.2.77"));
    EXPECT_TRUE (log.contains ("XTaldorService::xudpSendBroadcastCommandToSpecificInterfaces: *** Error writing UDP message to interface :192.0.2.77"));
    EXPECT_FALSE (service->XperformUdpTestOnInterface (nullptr, "127.0.0.1"));
}

TEST_F (TaldorCommandTest, BroadcastsFailWithoutAUdpClient)
{
    // A usable interface is listed, so the failures below come from the stopped client and not
    // from the interface list.
    ScopedHostInterfaces hosts ({ "127.0.0.1" });
    // TearDown calls this a second time, so stopping a client that is already stopped has to be
    // harmless.
    service->XstopClient();
    LogCapture log;

    EXPECT_FALSE (service->XperformUdpTest (record.get()));
    // TCP is switched off in this call, which leaves the broadcast as its one way out.
    EXPECT_FALSE (service->XsendDeviceRemoteResetRequest (record.get(), false, true));
    // The mute request travels over TCP, so this shows that stopping the client ends the control
    // connections as well as the broadcasts.
    EXPECT_FALSE (service->XsendDeviceMuteRequest (record.get(), true));
}

//==============================================================================
TEST_F (TaldorCommandTest, NetworkSetupFallsBackToABroadcastWhenTheDeviceDoesNotAnswer)
{
    const unsigned char ip[4] = { 10, 77, 0, 40 }, gateway[4] = { 10, 77, 0, 254 }, mask[4] = { 255, 255, 0, 0 },
                        dns[4] = { 8, 8, 4, 4 };
    // Carries the same MAC and ID as the fake device but a port without a listener, so the TCP
    // attempt fails while the broadcast still names the right target.
    auto silent = recordFor (pickFreeTcpPort());
    FakeUdpReceiver receiver (XTaldorService::C_settings.discoveryPort);

    // The DHCP argument is 7 on purpose: any non-zero value must leave as "1", as the expected
    // frame shows.
    EXPECT_TRUE (service->XsendDeviceEthernetSetupRequest (silent.get(), ip, gateway, mask, 7, dns));

    ASSERT_TRUE (receiver.waitForCount (1, C_waitMs));
    // The broadcast carries the setup as separate text segments with dotted addresses, unlike the
    // stuffed 17-byte image sent over TCP. A change to one form does not carry over to the other.
    EXPECT_EQ (receiver.datagrams()[0].bytes,
               TaldorWire::frame ("SetEthernet", { { "/Int/SrcMac", C_ownMac }, { "/Int/DestMac", C_peerMac },
                                                   { "/Sys/Ip", "10.77.0.40" }, { "/Sys/Gateway", "10.77.0.254" },
                                                   { "/Sys/Subnet", "255.255.0.0" }, { "/Sys/Dhcp", "1" },
                                                   { "/Sys/DNSIp", "8.8.4.4" } }, Kind::string));

    // Its result is the broadcast's.
    ScopedHostInterfaces unusable ({ "192.0.2.77" });
    // TCP still has no listener and now the one listed interface cannot send, so both ways fail
    // and the caller gets false.
    EXPECT_FALSE (service->XsendDeviceEthernetSetupRequest (silent.get(), ip, gateway, mask, 0, dns));
}

// Settings for the extra ports are accepted but not sent: the call still succeeds and a warning is
// logged.
TEST_F (TaldorCommandTest, DantePortSettingsAreReportedAsNotApplied)
{
    const unsigned char ip[4] = { 10, 77, 0, 40 }, gateway[4] = { 10, 77, 0, 254 }, mask[4] = { 255, 255, 255, 0 },
                        dns[4] = { 10, 77, 0, 53 }, dante[4] = { 169, 254, 1, 2 }, none[4] = {};
    // Level 2 is the lowest tried here at which the warning appears; the end of the test lowers it
    // to 1 to see it disappear.
    ScopedLogLevel level (2);
    const std::string notApplied = "XTaldorService::XsendDeviceEthernetSetupRequest: Dante port settings not applied";

    struct Row
    {
        const char* name;
        std::function<bool()> call;
        bool logged;
    };

    // All-zero arrays count as nothing given, the same as leaving the arguments out. One non-zero
    // address, or a DHCP flag with null addresses, is enough for the warning.
    const Row rows[] = {
        { "without Dante settings", [&] { return service->XsendDeviceEthernetSetupRequest (record.get(), ip, gateway, mask, 0, dns); }, false },
        { "empty Dante settings", [&] { return service->XsendDeviceEthernetSetupRequest (record.get(), ip, gateway, mask, 0, dns,
                                                                                           none, none, none, 0, none, none, none, 0); }, false },
        { "first port", [&] { return service->XsendDeviceEthernetSetupRequest (record.get(), ip, gateway, mask, 0, dns,
                                                                                 dante, none, mask, 0); }, true },
        { "second port's DHCP", [&] { return service->XsendDeviceEthernetSetupRequest (record.get(), ip, gateway, mask, 0, dns,
                                                                                         nullptr, nullptr, nullptr, 0,
                                                                                         nullptr, nullptr, nullptr, 1); }, true },
    };

    // Counts across the rows, because the device keeps its frames for the whole test.
    size_t sent = 0;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        LogCapture log;

        EXPECT_TRUE (row.call());
        EXPECT_EQ (log.contains (notApplied), row.logged);
        ASSERT_TRUE (waitForControlFrames (++sent));

        // What is sent is the network setup alone, whatever was given for the Dante ports.
        const auto frame = controlFrames().back();
        const auto head = C_esc + "Upload /Sys/NetworkConfig:";
        EXPECT_EQ (frame.substr (0, head.size()), head);
        // Takes off the head and the closing carriage return, then undoes the stuffing before
        // measuring, since stuffed length depends on the byte values. The result has to be 17
        // bytes even when extra port settings were passed.
        EXPECT_EQ (TaldorWire::unstuff (frame.substr (head.size(), frame.size() - head.size() - 1)).size(), 17u);
    }

    // The line is a warning: at level 1 it is not written.
    ScopedLogLevel errorsOnly (1);
    LogCapture log;
    EXPECT_TRUE (service->XsendDeviceEthernetSetupRequest (record.get(), ip, gateway, mask, 0, dns, dante));
    EXPECT_FALSE (log.contains (notApplied));
}

TEST_F (TaldorCommandTest, ResetGoesByUdpOnlyWhenAskedAndTheTcpResetDidNotSucceed)
{
    // The broadcast form names both ends by MAC, whereas the reset sent over TCP is the bare
    // command word.
    const auto broadcastReset = TaldorWire::frame ("Reset", { { "/Int/SrcMac", C_ownMac }, { "/Int/DestMac", C_peerMac } },
                                                   Kind::string);
    auto silent = recordFor (pickFreeTcpPort());

    struct Row
    {
        const char* name;
        // Borrowed from record or silent, both of which outlive the table.
        XTaldorDeviceID* target;
        bool overTCP, overUDP;
        bool result;
        bool broadcast;
    };

    // UDP is used when it is allowed and TCP has not already succeeded. With both allowed, a
    // device that answers gets no broadcast, while a silent one gets it and the call returns true.
    // With neither allowed nothing is sent and the result is false.
    const Row rows[] = {
        { "neither", record.get(), false, false, false, false },
        { "TCP only, no answer", silent.get(), true, false, false, false },
        { "both, TCP answered", record.get(), true, true, true, false },
        { "both, no answer", silent.get(), true, true, true, true },
        { "UDP only", record.get(), false, true, true, true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // A fresh receiver per row keeps a broadcast from one row out of the count of the next.
        FakeUdpReceiver receiver (XTaldorService::C_settings.discoveryPort);

        EXPECT_EQ (service->XsendDeviceRemoteResetRequest (row.target, row.overTCP, row.overUDP), row.result);

        if (row.broadcast)
        {
            ASSERT_TRUE (receiver.waitForCount (1, C_waitMs));
            EXPECT_EQ (receiver.datagrams()[0].bytes, broadcastReset);
        }
        else
        {
            // Allows time for an unwanted broadcast to arrive, since a count taken at once could
            // be zero simply because it was early.
            Thread::sleep (200);
            EXPECT_EQ (receiver.count(), 0);
        }
    }
}
