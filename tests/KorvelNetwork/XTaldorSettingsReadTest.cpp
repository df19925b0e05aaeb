#include "TaldorDeviceSideTestSupport.h"

using namespace korveltest;
using namespace korveltest::taldordevice;

namespace
{
    using Kind = TaldorWire::Kind;
    using Segments = std::vector<TaldorWire::Segment>;

    const std::string C_error = TaldorWire::frame ("Error", { { "/Int/Error", "3" } });

    // Requests with zero values, as the device sees them.
    Segments asked (std::initializer_list<const char*> targets)
    {
        Segments segments;
        for (auto* target : targets)
            segments.push_back ({ target, "0" });
        return segments;
    }

    // The service on free ports and a fake device at 127.0.0.1 that answers "Get" and "GetStr"
    // with the frames a test sets.
    class TaldorSettingsReadTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            device = std::make_unique<FakeTaldorDevice> (localTaldorDeviceSettings());
            ASSERT_TRUE (device->isListening());
            XTaldorService::C_settings.controlClient.replyBudgetMs = 5000;
            running = std::make_unique<RunningService> (control, ServiceOptions { false, false });
            ASSERT_TRUE (running->started);

            unsigned char ip[4] = { 127, 0, 0, 1 };
            record.XsetDeviceID (C_peerID);
            record.XsetDeviceIP (ip);
            record.XsetControlPort ((unsigned int) device->controlPort());
        }

        void TearDown() override
        {
            running.reset();
            device.reset();
        }

        void reply (const std::string& command, const std::string& frame)   { device->setReply (command, frame); }

        std::vector<std::string> requests() const
        {
            std::vector<std::string> sent;
            for (const auto& frame : device->frames())
                if (frame.command != "KeepAlive")
                    sent.push_back (frame.bytes);
            return sent;
        }

        XTaldorService& service() const   { return running->service; }

        RecordingControlListener control;
        std::unique_ptr<FakeTaldorDevice> device;
        std::unique_ptr<RunningService> running;
        XTaldorDeviceID record;
    };
}

//==============================================================================
// The configuration: one "GetStr" of five targets; sizes are unsigned, so "-1" is 4294967295.
TEST_F (TaldorSettingsReadTest, ConfigurationInformation)
{
    reply ("GetStr", TaldorWire::frame ("Ok", { { "/Dev/ProjectID", "P-17" }, { "/Dev/Netlist/Hash", "abc" },
                                                { "/Dev/Netlist/Size", "-1" }, { "/Dev/Unknown", "x" },
                                                { "/Dev/Schematic/Size", " +42kB" }, { "/Dev/Schematic/Hash", "def" },
                                                { "/Dev/Schematic/Hash", "ghi" } }, Kind::string));
    String project ("old"), netlistHash ("old"), schematicHash ("old");
    uint32 netlistSize = 9, schematicSize = 9;

    ASSERT_TRUE (service().XreadDeviceConfigInfo (&record, project, netlistHash, netlistSize, schematicHash, schematicSize));
    EXPECT_EQ (requests(), (std::vector<std::string> { TaldorWire::frame ("GetStr", asked ({ "/Dev/ProjectID", "/Dev/Netlist/Hash",
        "/Dev/Netlist/Size", "/Dev/Schematic/Hash", "/Dev/Schematic/Size" }), Kind::string) }));
    EXPECT_EQ (project, "P-17");
    EXPECT_EQ (netlistHash, "abc");
    EXPECT_EQ (netlistSize, 4294967295u);
    EXPECT_EQ (schematicSize, 42u);
    EXPECT_EQ (schematicHash, "ghi");

    // "Ok" without segments is no failure: the defaults stay.
    reply ("GetStr", TaldorWire::frame ("Ok"));
    ASSERT_TRUE (service().XreadDeviceConfigInfo (&record, project, netlistHash, netlistSize, schematicHash, schematicSize));
    EXPECT_TRUE (project.isEmpty() && netlistHash.isEmpty() && schematicHash.isEmpty());
    EXPECT_EQ (netlistSize + schematicSize, 0u);
}

TEST_F (TaldorSettingsReadTest, ResourceInformation)
{
    reply ("Get", TaldorWire::frame ("Ok", { { "/CPU/PMDA/Used/1", "11" }, { "/CPU/PMDA/Used/2", "12" }, { "/CPU/DMDA/Used/1", "21" },
                                             { "/CPU/DMDA/Used/2", "22" }, { "/CPU/ExtMem/Used/1", "31" }, { "/CPU/ExtMem/Used/2", "32" },
                                             { "/CPU/Temperature", "-5" }, { "/CPU/DspErr/Write", "" } }));
    int values[8];
    std::fill (std::begin (values), std::end (values), 99);

    ASSERT_TRUE (service().XreadDeviceResourceInfo (&record, values[0], values[1], values[2], values[3], values[4], values[5],
                                                    values[6], values[7]));
    EXPECT_EQ (requests().front(), TaldorWire::frame ("Get", asked ({ "/CPU/PMDA/Used/1", "/CPU/PMDA/Used/2", "/CPU/DMDA/Used/1",
        "/CPU/DMDA/Used/2", "/CPU/ExtMem/Used/1", "/CPU/ExtMem/Used/2", "/CPU/Temperature", "/CPU/DspErr/Write" })));
    EXPECT_EQ (std::vector<int> (std::begin (values), std::end (values)), (std::vector<int> { -5, 11, 21, 31, 12, 22, 32, 0 }));
}

// Bluetooth: a flag is "1" only; the texts follow in a second request, which a failure of the
// first never sends, and whose failure keeps what the first set.
TEST_F (TaldorSettingsReadTest, BluetoothTwoRequests)
{
    const struct { const char* name; std::string enable; std::string textReply; bool ok; bool enabled; std::string pin; } cases[] = {
        { "true is not a flag", "true", TaldorWire::frame ("Ok", { { "/CPU/BT/PinCode", "1234" } }, Kind::string), true, false, "1234" },
        { "1 is a flag", "1", TaldorWire::frame ("Ok", { { "/CPU/BT/PinCode", "1234" } }, Kind::string), true, true, "1234" },
        { "texts refused", "1", C_error, false, true, "" },
    };

    for (const auto& testCase : cases)
    {
        reply ("Get", TaldorWire::frame ("Ok", { { "/CPU/BT/Enable", testCase.enable }, { "/CPU/BT/ConnectionMode", "1" },
                                                 { "/CPU/BT/SupportedProfile", "2" }, { "/CPU/BT/LED", "1" } }));
        reply ("GetStr", testCase.textReply);
        bool enabled = false, pairing = true, led = false, pin = true;
        String name ("x"), code ("x");
        KorvelBluetoothConnectMode mode = KorvelBluetoothConnectManual;
        KorvelBluetoothProfile profile = KorvelBluetoothProfileHFP;

        EXPECT_EQ (service().XreadDeviceBluetoothInfo (&record, enabled, name, pairing, led, mode, profile, pin, code), testCase.ok)
            << testCase.name;
        EXPECT_EQ (enabled, testCase.enabled) << testCase.name;
        EXPECT_TRUE (led && ! pairing && ! pin && name.isEmpty()) << testCase.name;
        EXPECT_EQ (mode, KorvelBluetoothConnectReconnect);
        EXPECT_EQ (profile, KorvelBluetoothProfileHFPA2DPAVRCP);
        EXPECT_EQ (code.toStdString(), testCase.pin) << testCase.name;
    }

    const auto sent = requests();
    ASSERT_EQ (sent.size(), 6u);
    EXPECT_EQ (sent[0], TaldorWire::frame ("Get", asked ({ "/CPU/BT/Enable", "/CPU/BT/Pairing", "/CPU/BT/LED", "/CPU/BT/ConnectionMode",
                                                             "/CPU/BT/SupportedProfile", "/CPU/BT/PIN" })));
    EXPECT_EQ (sent[1], TaldorWire::frame ("GetStr", asked ({ "/CPU/BT/BroadcastName", "/CPU/BT/PinCode" }), Kind::string));

    reply ("Get", C_error);
    LogCapture log;
    bool flag = true;
    String text;
    KorvelBluetoothConnectMode mode {};
    KorvelBluetoothProfile profile {};
    EXPECT_FALSE (service().XreadDeviceBluetoothInfo (&record, flag, text, flag, flag, mode, profile, flag, text));
    EXPECT_EQ (requests().size(), 7u);
    EXPECT_EQ (log.count ("XTaldorService->XreadDeviceBluetoothInfo: Error writing TCP message to remote. Checking whether need to retry..."), 1);
}

TEST_F (TaldorSettingsReadTest, USBAndAmplifier)
{
    reply ("Get", TaldorWire::frame ("Ok", { { "/CPU/USB/Enable", "1" }, { "/CPU/USB/ID", "2" }, { "/CPU/DELFA-AMP/InStatus", "1" },
                                             { "/CPU/DELFA-AMP/Out3Status", "3" }, { "/CPU/DELFA-AMP/Ch4Test", "4" },
                                             { "/CPU/DELFA-AMP/TestVol", "-20" }, { "/CPU/DELFA-AMP/StartTest", "1" } }));
    reply ("GetStr", TaldorWire::frame ("Ok", { { "/CPU/USB/Name", "Desk" }, { "/CPU/DELFA-AMP/MicName", "Mic \xE2\x82\xAC" },
                                                { "/CPU/DELFA-AMP/Ch2Name", "Left" } }, Kind::string));

    bool enabled = false;
    String name;
    KorvelUSBConnectionType type = KorvelUSBSpeakerphoneNoAEC;
    ASSERT_TRUE (service().XreadDeviceUSBInfo (&record, enabled, name, type));
    EXPECT_TRUE (enabled);
    EXPECT_EQ (name, "Desk");
    EXPECT_EQ (type, KorvelUSBLineInOut);

    String names[5];
    int numbers[12];
    std::fill (std::begin (numbers), std::end (numbers), 99);
    ASSERT_TRUE (service().XreadDeviceAmpInfo (&record, names[0], names[1], names[2], names[3], names[4], numbers[0], numbers[1],
                                               numbers[2], numbers[3], numbers[4], numbers[5], numbers[6], numbers[7], numbers[8],
                                               numbers[9], numbers[10], numbers[11]));
    EXPECT_EQ (names[0], String (CharPointer_UTF8 ("Mic \xE2\x82\xAC")));
    EXPECT_EQ (names[2], "Left");
    EXPECT_TRUE (names[1].isEmpty() && names[3].isEmpty() && names[4].isEmpty());
    EXPECT_EQ (std::vector<int> (std::begin (numbers), std::end (numbers)), (std::vector<int> { 1, 0, 0, 3, 0, 0, 0, 0, 4, 0, -20, 1 }));

    const auto sent = requests();
    ASSERT_EQ (sent.size(), 4u);
    EXPECT_EQ (sent[0], TaldorWire::frame ("Get", asked ({ "/CPU/USB/Enable", "/CPU/USB/ID" })));
    EXPECT_EQ (sent[1], TaldorWire::frame ("GetStr", asked ({ "/CPU/USB/Name" }), Kind::string));
    EXPECT_EQ (sent[2], TaldorWire::frame ("Get", asked ({ "/CPU/DELFA-AMP/InStatus", "/CPU/DELFA-AMP/Out1Status",
        "/CPU/DELFA-AMP/Out2Status", "/CPU/DELFA-AMP/Out3Status", "/CPU/DELFA-AMP/Out4Status", "/CPU/DELFA-AMP/Ch1Test",
        "/CPU/DELFA-AMP/Ch2Test", "/CPU/DELFA-AMP/Ch3Test", "/CPU/DELFA-AMP/Ch4Test", "/CPU/DELFA-AMP/TestTone",
        "/CPU/DELFA-AMP/TestVol", "/CPU/DELFA-AMP/StartTest" })));
    EXPECT_EQ (sent[3], TaldorWire::frame ("GetStr", asked ({ "/CPU/DELFA-AMP/MicName", "/CPU/DELFA-AMP/Ch1Name",
        "/CPU/DELFA-AMP/Ch2Name", "/CPU/DELFA-AMP/Ch3Name", "/CPU/DELFA-AMP/Ch4Name" }), Kind::string));
}

// The clock: the first "/Sys/Clock" with data; without one the caller's text stays and the
// result is false, without a log line.
TEST_F (TaldorSettingsReadTest, Clock)
{
    const struct { const char* name; std::string reply; bool ok; std::string clock; } cases[] = {
        { "clock", TaldorWire::frame ("Ok", { { "/Sys/Clocks", "x" }, { "/Sys/Clock", "" }, { "/Sys/Clock", "2026-12-15 05:30:00" },
                                              { "/Sys/Clock", "later" } }, Kind::string), true, "2026-12-15 05:30:00" },
        { "no clock", TaldorWire::frame ("Ok", { { "/Sys/Name", "x" } }, Kind::string), false, "caller" },
        { "error", C_error, false, "caller" },
    };

    for (const auto& testCase : cases)
    {
        reply ("GetStr", testCase.reply);
        String clock ("caller");
        LogCapture log;
        EXPECT_EQ (service().XreadDeviceRTClock (&record, clock), testCase.ok) << testCase.name;
        EXPECT_EQ (clock.toStdString(), testCase.clock) << testCase.name;
        EXPECT_EQ (log.contains ("XreadDeviceRTClock"), testCase.reply == C_error) << testCase.name;
    }

    EXPECT_EQ (requests().front(), TaldorWire::frame ("GetStr", asked ({ "/Sys/Clock" }), Kind::string));
}

// Scheduler and controller: the flag first; the file's hash only when it is on.
TEST_F (TaldorSettingsReadTest, SchedulerAndControllerFileHash)
{
    using Read = std::function<bool (XTaldorService&, XDeviceID*, const String&, bool&, String&)>;
    const struct { const char* target; const char* operation; Read read; } kinds[] = {
        { "/Dev/Scheduler/Enable", "XreadDeviceSchedulerInfo",
          [] (XTaldorService& s, XDeviceID* d, const String& p, bool& e, String& h) { return s.XreadDeviceSchedulerInfo (d, p, e, h); } },
        { "/Dev/Controller/Enable", "XreadDeviceControllerInfo",
          [] (XTaldorService& s, XDeviceID* d, const String& p, bool& e, String& h) { return s.XreadDeviceControllerInfo (d, p, e, h); } },
    };
    const struct { const char* name; std::string flag; std::string info; bool ok; bool enabled; std::string hash; size_t sent; } cases[] = {
        { "off", "0", "", true, false, "", 1 },
        { "on", "1", TaldorWire::frame ("Ok", { { "/CPU/File/Info/size", "10" }, { "/CPU/File/Info/hash", "f00d" } }, Kind::string),
          true, true, "f00d", 2 },
        { "on, no hash", "1", TaldorWire::frame ("Ok", { { "/CPU/File/Info/size", "10" } }, Kind::string), false, true, "", 2 },
    };

    for (const auto& kind : kinds)
        for (const auto& testCase : cases)
        {
            device->setResponder ({});
            reply ("Get", TaldorWire::frame ("Ok", { { kind.target, testCase.flag }, { kind.target, "" } }));
            reply ("GetFileInfo", testCase.info);
            const auto before = requests().size();
            bool enabled = ! testCase.enabled;
            String hash ("x");
            LogCapture log;

            EXPECT_EQ (kind.read (service(), &record, "/root/data/scheduler.conf", enabled, hash), testCase.ok) << testCase.name;
            EXPECT_EQ (enabled, testCase.enabled) << testCase.name;
            EXPECT_EQ (hash.toStdString(), testCase.hash) << testCase.name;
            const auto sent = requests();
            ASSERT_EQ (sent.size() - before, testCase.sent) << testCase.name;
            EXPECT_EQ (sent[before], TaldorWire::frame ("Get", asked ({ kind.target })));
            if (testCase.sent == 2)
                EXPECT_EQ (sent[before + 1], TaldorWire::frame ("GetFileInfo", asked ({ "/root/data/scheduler.conf" }), Kind::string));
            EXPECT_EQ (log.count ("XTaldorService->" + std::string (kind.operation) + ": Error reading file hash"), testCase.ok ? 0 : 1);
        }
}

TEST_F (TaldorSettingsReadTest, NullDeviceLine)
{
    LogCapture log;
    String text ("x");
    uint32 size = 5;
    EXPECT_FALSE (service().XreadDeviceConfigInfo (nullptr, text, text, size, text, size));
    EXPECT_TRUE (text.isEmpty() && size == 0);
    EXPECT_TRUE (log.contains ("XTaldorService::XreadDeviceConfigInfo: Null device to send to! Operation aborted!"));
    EXPECT_TRUE (requests().empty());
}
