#include "TaldorDeviceSideTestSupport.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPTaldorClient.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "support/ServiceAtItsEnd.h"
#include "support/TestWaits.h"
#include "KorvelUtility/XStopToken.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <thread>

using namespace korveltest;
using namespace korveltest::taldordevice;
using namespace std::string_literals;

// The values of DSP parameters and control-logic blocks of a Taldor device: writes, reads, the
// paced refreshes and the subscriptions, against a fake device over real sockets.

namespace
{
    using Kind = TaldorWire::Kind;
    using Clock = std::chrono::steady_clock;

    constexpr unsigned long long C_deviceID = 0x001C2B3A4958ull;

    int64 keyOf (const std::string& target)
    {
        return String (target).hashCode64();
    }

    // The parameters' values as the fake device holds them: "Set" and "SetStr" store a value,
    // "Get" and "GetStr" are answered "Ok" with every target asked for and its value (empty
    // when it has none), in the request's kind. Answers replace a reply by the test's own
    // when one is queued for the command. Notes when each request came.
    class ValueStore
    {
    public:
        FakeTaldorDevice::Responder responder()
        {
            return [this] (const TaldorFrame& request, std::string& reply) { return answer (request, reply); };
        }

        void set (const std::string& target, const std::string& value)
        {
            std::lock_guard<std::mutex> guard (lock);
            values[target] = value;
        }

        std::string value (const std::string& target) const
        {
            std::lock_guard<std::mutex> guard (lock);
            const auto found = values.find (target);
            return found != values.end() ? found->second : std::string();
        }

        // The next request of the command gets this reply instead.
        void queueReply (const std::string& command, const std::string& reply)
        {
            std::lock_guard<std::mutex> guard (lock);
            queued.emplace_back (command, reply);
        }

        std::vector<Clock::time_point> times (const std::string& command) const
        {
            std::lock_guard<std::mutex> guard (lock);
            std::vector<Clock::time_point> found;

            for (const auto& entry : arrivals)
                if (entry.first == command)
                    found.push_back (entry.second);

            return found;
        }

    private:
        bool answer (const TaldorFrame& request, std::string& reply)
        {
            const bool write = request.command == "Set" || request.command == "SetStr";
            const bool read = request.command == "Get" || request.command == "GetStr";

            if (! write && ! read)
                return false;

            const auto kind = request.command.back() == 'r' ? Kind::string : Kind::numeric;
            std::lock_guard<std::mutex> guard (lock);
            arrivals.emplace_back (request.command, Clock::now());

            for (auto entry = queued.begin(); entry != queued.end(); ++entry)
            {
                if (entry->first == request.command)
                {
                    reply = entry->second;
                    queued.erase (entry);
                    return true;
                }
            }

            std::vector<TaldorWire::Segment> answered;

            for (const auto& segment : TaldorWire::segmentsOf (request.bytes, kind))
            {
                if (write)
                    values[segment.target] = segment.value;
                else
                    answered.push_back ({ segment.target, values.count (segment.target) > 0 ? values[segment.target] : "" });
            }

            reply = TaldorWire::frame ("Ok", answered, kind);
            return true;
        }

        mutable std::mutex lock;
        std::map<std::string, std::string> values;
        std::vector<std::pair<std::string, std::string>> queued;
        std::vector<std::pair<std::string, Clock::time_point>> arrivals;
    };

    class ValueListener : public XTaldorDSPServiceListener
    {
    public:
        void XDSPTaldorDataUpdated (long long deviceID, int64 key, const String& value) override
        {
            std::lock_guard<std::mutex> guard (lock);
            received.push_back ({ deviceID, key, value.toStdString() });
        }

        struct Value
        {
            long long deviceID;
            int64 key;
            std::string value;
            bool operator== (const Value& other) const
            {
                return deviceID == other.deviceID && key == other.key && value == other.value;
            }
        };

        std::vector<Value> values() const
        {
            std::lock_guard<std::mutex> guard (lock);
            return received;
        }

    private:
        mutable std::mutex lock;
        std::vector<Value> received;
    };

    std::string dspTarget (int index)            { return "/DSP/Gain/" + std::to_string (index) + "/1/0/0/1"; }
    std::string ctlTarget (int index)            { return "/CTL/Logic/" + std::to_string (index) + "/9/0/0/2"; }
    std::string busyReply()                      { return errorReply (10); }

    // Taldor addresses of the targets, and arrays of them with other kinds of address between.
    class Parameters
    {
    public:
        XDSPParameterID* taldor (const std::string& target)
        {
            auto address = std::make_unique<XDSPKorvelParameterID>();
            address->XsetDSPDeviceType (KorvelDSPTypeTaldor);
            EXPECT_TRUE (address->XdecodeParameterFromControlString (target)) << target;
            EXPECT_EQ (address->XgetProtocolTargetString().toStdString(), target);
            owned.push_back (std::move (address));
            return owned.back().get();
        }

        XDSPParameterID* other()
        {
            owned.push_back (std::make_unique<XDSPGenericParameterID>());
            return owned.back().get();
        }

    private:
        std::vector<std::unique_ptr<XDSPParameterID>> owned;
    };

    std::vector<size_t> segmentCounts (const FakeTaldorDevice& device, const std::string& command, Kind kind,
                                       std::vector<std::string>* targets = nullptr)
    {
        std::vector<size_t> counts;

        for (const auto& frame : device.frames())
        {
            if (frame.command != command)
                continue;

            const auto segments = TaldorWire::segmentsOf (frame.bytes, kind);
            counts.push_back (segments.size());

            if (targets != nullptr)
                for (const auto& segment : segments)
                    targets->push_back (segment.target);
        }

        return counts;
    }

    std::vector<std::string> framesOf (const FakeTaldorDevice& device, const std::string& command)
    {
        std::vector<std::string> found;

        for (const auto& frame : device.frames())
            if (frame.command == command)
                found.push_back (frame.bytes);

        return found;
    }

    // The start-up list of an update connection's opening (target 1), held until the test lets
    // it go.
    struct HeldStartupList : public XTaldorDSPServiceListener
    {
        void XDSPTaldorDataUpdated (long long, int64, const String&) override {}

        void XObtainStartupSubscriptionList (long long, StringArray& targets) override
        {
            entered.signal();
            released.wait (C_faultWaitMs);
            targets.add (dspTarget (1).c_str());
        }

        WaitableEvent entered { true }, released { true };
    };

    //==============================================================================
    // The service as the controller starts it, with a value listener, and a fake device with a
    // value store: in this namespace on free ports, or in the peer namespace on the fixed ports.
    class TaldorValuesTest : public ::testing::Test
    {
    protected:
        void TearDown() override
        {
            if (running != nullptr)
                running->service.XremoveDSPServiceListener (&listener);

            running.reset();
            device.reset();
            fixedPorts.reset();   // only once the device has let the fixed ports go
        }

        void startLocal()
        {
            FakeTaldorDeviceSettings config;
            config.inPeerNamespace = false;
            config.bindAddress = "127.0.0.1";
            config.controlPort = config.updatePort = config.groupPort = config.udpPort = 0;
            config.ip = "127.0.0.1";
            start (config, {});
        }

        void start (const FakeTaldorDeviceSettings& config, ServiceOptions options)
        {
            device = std::make_unique<FakeTaldorDevice> (config);
            ASSERT_TRUE (device->isListening());
            device->setResponder (store.responder());

            options.serversEnabled = false;
            running = std::make_unique<RunningService> (control, options);
            ASSERT_TRUE (running->started);
            running->service.XaddDSPServiceListener (&listener);

            unsigned char mac[6] = {}, ip[4] = {};
            XUtility::XconvertStringToMacAddress (config.mac, mac);
            XUtility::XconvertStringToIPAddress (String (config.ip), ip);
            record.XsetDeviceMac (mac);
            record.XsetDeviceID (C_deviceID);
            record.XsetDeviceIP (ip);
            record.XsetControlPort ((unsigned int) device->controlPort());
            record.XsetUpdatePort ((unsigned int) device->updatePort());
        }

        XTaldorService& service()   { return running->service; }

        RecordingControlListener control;
        ValueListener listener;
        ValueStore store;
        Parameters parameters;
        XTaldorDeviceID record;
        std::unique_ptr<FixedPortsLock> fixedPorts;
        std::unique_ptr<FakeTaldorDevice> device;
        std::unique_ptr<RunningService> running;
    };
}

//==============================================================================
TEST (TaldorValueTexts, WireTextsOfAWriteAndARead)
{
    auto& service = *XTaldorService::XgetInstance();

    struct Row { const char* target; int value; bool write; const char* text; };
    const Row rows[] = {
        { "T", 5, true, "Set T:5" },
        { "/DSP/Gain/3/1/0/0/1", -12, true, "Set /DSP/Gain/3/1/0/0/1:-12" },
        { "/D_B/Meter/1/200/2/0/5", 2147483647, true, "Set /D_B/Meter/1/200/2/0/5:2147483647" },
        { "T", 0, false, "Get T:" },
        { "/CTL/Logic/4/9/0/0/2", 0, false, "Get /CTL/Logic/4/9/0/0/2:" },
    };

    for (const auto& row : rows)
    {
        String text ("left over");

        if (row.write)
            service.XobtainDSPWriteCommandString (nullptr, row.target, row.value, text);
        else
            service.XobtainDSPReadCommandString (nullptr, row.target, text);

        EXPECT_EQ (text.toStdString(), row.text) << row.target;
    }
}

TEST (TaldorValueTexts, NumericValuesReadAsTheirLeadingSignedDigits)
{
    constexpr int maximum = std::numeric_limits<int>::max();
    constexpr int minimum = std::numeric_limits<int>::min();

    const std::pair<const char*, int> rows[] = {
        { "5", 5 }, { "-42", -42 }, { "+7", 7 }, { "12dB", 12 }, { "", 0 }, { "-", 0 }, { "x9", 0 }, { " 3", 0 },
        { "2147483647", maximum }, { "2147483648", maximum }, { "-2147483648", minimum }, { "-2147483649", minimum },
        { "99999999999999999999999999", maximum }, { "-99999999999999999999999999", minimum }, { "007", 7 },
    };

    for (const auto& row : rows)
        EXPECT_EQ (XTaldorService::xparseDSPValue (row.first), row.second) << '"' << row.first << '"';
}

TEST (TaldorValueTexts, RepliesGiveEachSegmentsKeyAndValueUpToTheBound)
{
    struct Row { Kind kind; std::string frame; int most; bool whole; std::vector<std::string> values; };
    const Row rows[] = {
        { Kind::numeric, "\x1bOk /A:1;/B:-2;/C:\r", 255, true, { "/A=1", "/B=-2", "/C=" } },
        { Kind::string, TaldorWire::frame ("Ok", { { "/A", "on" }, { "/B", "" } }, Kind::string), 255, true, { "/A=on", "/B=" } },
        { Kind::numeric, "\x1bOk /A:1;/B:2\r", 1, true, { "/A=1" } },
        { Kind::numeric, "\x1bOk /A:1;/B-2;/C:3\r", 255, false, { "/A=1" } },
        { Kind::numeric, "\x1bOk \r", 255, true, {} },
        { Kind::numeric, "Ok /A:1\r", 255, false, {} },
        { Kind::numeric, "\x1bNonsense /A:1\r", 255, false, {} },
        { Kind::binary, "\x1bOk /A:1\r", 255, false, {} },
    };

    for (const auto& row : rows)
    {
        std::vector<std::string> values;
        const bool whole = XTaldorService::xreadValueReply (
            row.kind == Kind::numeric ? KorvelTaldorMessageNumeric
                                      : row.kind == Kind::string ? KorvelTaldorMessageString : KorvelTaldorMessageBinary,
            reinterpret_cast<const unsigned char*> (row.frame.data()), (uint32) row.frame.size(), row.most,
            [&] (int64 key, const String& value)
            {
                const auto target = "/"s + (char) ('A' + values.size());
                EXPECT_EQ (key, keyOf (target));
                values.push_back (target + "=" + value.toStdString());
            });

        EXPECT_EQ (whole, row.whole) << row.frame;
        EXPECT_EQ (values, row.values) << row.frame;
    }
}

//==============================================================================
// Every message these operations send, byte for byte, as the device receives it.
TEST_F (TaldorValuesTest, EveryMessageIsTheWireBytes)
{
    ASSERT_NO_FATAL_FAILURE (startLocal());
    store.set ("/DSP/T", "7");
    store.set ("/CTL/Mode", "auto");

    struct Row { const char* command; int port; Kind kind; std::function<bool()> send; std::string bytes; };
    const Row rows[] = {
        { "Set", 0, Kind::numeric, [&] { return service().XsendDSPWrite (&record, "T", 5); }, "\x1bSet T:5\r" },
        { "SetStr", 0, Kind::string, [&] { return service().XsendCTLWrite (&record, "/CTL/Mode", "manual"); },
          "\x1bSetStr /CTL/Mode:manual\0\r"s },
        { "Get", 0, Kind::numeric,
          [&] { int value = 0; return service().XsendDSPRead (&record, "/DSP/T", keyOf ("/DSP/T"), value) && value == 7; },
          "\x1bGet /DSP/T:\r" },
        { "GetStr", 0, Kind::string,
          [&] { String value; return service().XsendCTLRead (&record, "/CTL/Mode", keyOf ("/CTL/Mode"), value) && value == "manual"; },
          "\x1bGetStr /CTL/Mode:\0\r"s },
        { "Subscribe", 1, Kind::numeric, [&] { return service().XsendDSPSubscriptionMessage (&record, StringArray ("T", "U")); },
          "\x1bSubscribe T:;U:\r" },
        { "Unsubscribe", 1, Kind::numeric, [&] { return service().XsendDSPUnsubscriptionMessage (&record, StringArray ("T")); },
          "\x1bUnsubscribe T:\r" },
    };

    for (const auto& row : rows)
    {
        EXPECT_TRUE (row.send()) << row.command;
        const int port = row.port == 0 ? device->controlPort() : device->updatePort();
        ASSERT_TRUE (device->waitFor (row.command, port, 1, C_faultWaitMs)) << row.command;
        const auto sent = framesOf (*device, row.command);
        ASSERT_EQ (sent.size(), 1u) << row.command;
        EXPECT_EQ (sent.front(), row.bytes) << row.command;
    }
}

TEST_F (TaldorValuesTest, WritesSucceedOnlyOnTheDevicesOk)
{
    ASSERT_NO_FATAL_FAILURE (startLocal());

    EXPECT_TRUE (service().XsendDSPWrite (&record, "/DSP/Gain/1/1/0/0/1", -6));
    EXPECT_EQ (store.value ("/DSP/Gain/1/1/0/0/1"), "-6");

    store.queueReply ("Set", errorReply (3));
    store.queueReply ("SetStr", TaldorWire::frame ("Get"));
    EXPECT_FALSE (service().XsendDSPWrite (&record, "/DSP/Gain/1/1/0/0/1", 1));
    EXPECT_FALSE (service().XsendCTLWrite (&record, "/CTL/Mode", "x"));

    XTaldorDeviceID unreachable;
    EXPECT_FALSE (service().XsendDSPWrite (nullptr, "T", 1));
    EXPECT_FALSE (service().XsendCTLWrite (&unreachable, "T", "1"));
}

TEST_F (TaldorValuesTest, ReadsTakeTheValueOnlyFromTheirOwnParameter)
{
    ASSERT_NO_FATAL_FAILURE (startLocal());
    const std::string target = dspTarget (1);

    struct Row { std::string reply; bool read; int value; };
    const Row rows[] = {
        { "\x1bOk " + target + ":-42\r", true, -42 },
        { "\x1bOk " + target + ":\r", true, 0 },
        { "\x1bOk " + target + "\r", false, 99 },
        { "\x1bOk " + target + ":17;" + dspTarget (2) + ":3\r", true, 17 },
        { "\x1bOk " + dspTarget (2) + ":8\r", false, 99 },
        { "\x1bOk \r", false, 99 },
        { errorReply (4), false, 99 },
        { "\x1bUpdate " + target + ":5\r", false, 99 },
    };

    for (const auto& row : rows)
    {
        store.queueReply ("Get", row.reply);
        int value = 99;
        LogCapture log;
        EXPECT_EQ (service().XsendDSPRead (&record, target, keyOf (target), value), row.read) << row.reply;
        EXPECT_EQ (value, row.value) << row.reply;

        // Only a failed exchange is logged; a reply of another parameter is not.
        const bool exchanged = TaldorWire::commandOf (row.reply) == "Ok";
        EXPECT_EQ (log.count ("XTaldorService->XsendDSPRead: Error sending message"), exchanged ? 0 : 1) << row.reply;
    }

    store.queueReply ("GetStr", TaldorWire::frame ("Ok", { { "/CTL/Name", "Stage \xc3\xa9" } }, Kind::string));
    String text ("unchanged");
    EXPECT_TRUE (service().XsendCTLRead (&record, "/CTL/Name", keyOf ("/CTL/Name"), text));
    EXPECT_EQ (text, String::fromUTF8 ("Stage \xc3\xa9"));

    store.queueReply ("GetStr", TaldorWire::frame ("Ok", { { "/CTL/Other", "x" } }, Kind::string));
    text = "unchanged";
    EXPECT_FALSE (service().XsendCTLRead (&record, "/CTL/Name", keyOf ("/CTL/Name"), text));
    EXPECT_EQ (text, "unchanged");

    LogCapture log;
    int value = 99;
    EXPECT_FALSE (service().XsendDSPRead (nullptr, target, keyOf (target), value));
    EXPECT_FALSE (service().XsendCTLRead (nullptr, target, keyOf (target), text));
    EXPECT_TRUE (log.contains ("XTaldorService::XsendDSPRead: Null device to send to! Operation aborted!"));
    EXPECT_TRUE (log.contains ("XTaldorService::XsendCTLRead: Null device to send to! Operation aborted!"));
    EXPECT_EQ (device->count ("Get") + device->count ("GetStr"), (int) std::size (rows) + 2);
}

//==============================================================================
TEST_F (TaldorValuesTest, DSPRefreshStopsAtTheFirstFailedBatch)
{
    ASSERT_NO_FATAL_FAILURE (startLocal());
    Array<XDSPParameterID*> refresh;

    for (int index = 0; index < 45; ++index)
    {
        store.set (dspTarget (index), std::to_string (index));
        refresh.add (parameters.taldor (dspTarget (index)));
    }

    // The first reply passes, the second is the device's refusal.
    store.queueReply ("Get", TaldorWire::frame ("Ok", { { dspTarget (0), "0" } }));
    store.queueReply ("Get", errorReply (3));
    LogCapture log;
    EXPECT_FALSE (service().XsendDeviceDSPMultipleRead (&record, refresh));
    EXPECT_EQ (segmentCounts (*device, "Get", Kind::numeric), (std::vector<size_t> { 20, 20 }));
    EXPECT_EQ (listener.values(), (std::vector<ValueListener::Value> { { (long long) C_deviceID, keyOf (dspTarget (0)), "0" } }));
    EXPECT_EQ (log.count ("XTaldorService->XsendDeviceDSPMultipleRead: Error sending message"), 1);

    // No Taldor address among them: still one empty "Get" per 20 entries.
    Array<XDSPParameterID*> others;
    for (int index = 0; index < 25; ++index)
        others.add (parameters.other());

    EXPECT_TRUE (service().XsendDeviceDSPMultipleRead (&record, others));
    EXPECT_EQ (segmentCounts (*device, "Get", Kind::numeric), (std::vector<size_t> { 20, 20, 0, 0 }));

    // Nothing to refresh: nothing sent, and a device that is none fails.
    EXPECT_TRUE (service().XsendDeviceDSPMultipleRead (&record, {}));
    EXPECT_TRUE (service().XsendDeviceCTLMultipleRead (&record, {}));
    EXPECT_FALSE (service().XsendDeviceDSPMultipleRead (nullptr, others));
    EXPECT_FALSE (service().XsendDeviceCTLMultipleRead (nullptr, others));
    EXPECT_EQ (device->count ("Get") + device->count ("GetStr"), 4);
}

TEST_F (TaldorValuesTest, ControlLogicRefreshOfManyTargetsGoesInMessagesOfAtMost255Segments)
{
    ASSERT_NO_FATAL_FAILURE (startLocal());
    Array<XDSPParameterID*> refresh;
    std::vector<ValueListener::Value> expected;

    for (int index = 0; index < 600; ++index)
    {
        store.set (ctlTarget (index), "v" + std::to_string (index));
        refresh.add (parameters.taldor (ctlTarget (index)));
        expected.push_back ({ (long long) C_deviceID, keyOf (ctlTarget (index)), "v" + std::to_string (index) });

        if (index % 100 == 0)
            refresh.add (parameters.other());
    }

    EXPECT_TRUE (service().XsendDeviceCTLMultipleRead (&record, refresh));

    std::vector<std::string> targets;
    EXPECT_EQ (segmentCounts (*device, "GetStr", Kind::string, &targets), (std::vector<size_t> { 255, 255, 90 }));
    ASSERT_EQ (targets.size(), 600u);
    EXPECT_EQ (targets.front(), ctlTarget (0));
    EXPECT_EQ (targets.back(), ctlTarget (599));
    EXPECT_EQ (listener.values(), expected);
}

//==============================================================================
TEST_F (TaldorValuesTest, SubscriptionsOfManyTargetsGoInMessagesOfAtMost255Segments)
{
    ASSERT_NO_FATAL_FAILURE (startLocal());
    StringArray targets;

    for (int index = 0; index < 600; ++index)
        targets.add (dspTarget (index));

    // The device's update connection is not open yet: the subscription opens it first.
    EXPECT_FALSE (running->service.xgetUpdateClient()->XcheckTCPConnectionExists (C_deviceID, "127.0.0.1", device->updatePort()));
    EXPECT_TRUE (service().XsendDSPSubscriptionMessage (&record, targets));
    ASSERT_TRUE (device->waitFor ("Subscribe", device->updatePort(), 3, C_faultWaitMs));
    EXPECT_TRUE (service().XsendDSPUnsubscriptionMessage (&record, targets));
    ASSERT_TRUE (device->waitFor ("Unsubscribe", device->updatePort(), 3, C_faultWaitMs));

    for (const auto* command : { "Subscribe", "Unsubscribe" })
    {
        std::vector<std::string> sent;
        EXPECT_EQ (segmentCounts (*device, command, Kind::numeric, &sent), (std::vector<size_t> { 255, 255, 90 })) << command;
        ASSERT_EQ (sent.size(), 600u) << command;
        EXPECT_EQ (sent.back(), dspTarget (599)) << command;
    }

    // An empty list and a missing device send nothing.
    LogCapture log;
    EXPECT_FALSE (service().XsendDSPSubscriptionMessage (&record, {}));
    EXPECT_FALSE (service().XsendDSPUnsubscriptionMessage (nullptr, targets));
    EXPECT_TRUE (log.contains ("XTaldorService::XsendDSPSubscriptionMessage: empty subscription list! Operation aborted!"));
    EXPECT_TRUE (log.contains ("XTaldorService::XsendDSPUnsubscriptionMessage: Null device to send to! Operation aborted!"));
    Thread::sleep (100);
    EXPECT_EQ (device->count ("Subscribe") + device->count ("Unsubscribe"), 6);
}

// Subscriptions live on the update connection, so without one there is nothing to withdraw: an
// unsubscription opens no connection (a unit that does not answer would hold the caller for the
// whole connect budget). Once the connection is there, the withdrawal goes on it.
TEST_F (TaldorValuesTest, AnUnsubscriptionOpensNoUpdateConnection)
{
    ASSERT_NO_FATAL_FAILURE (startLocal());
    const auto client = service().xgetUpdateClient();
    const StringArray targets (dspTarget (1).c_str());
    ScopedLogLevel level (XLogLevelDebug);
    LogCapture log;

    EXPECT_TRUE (service().XsendDSPUnsubscriptionMessage (&record, targets));
    EXPECT_FALSE (client->XcheckTCPConnectionExists (C_deviceID, "127.0.0.1", device->updatePort()));
    EXPECT_EQ (log.count ("XTaldorService::XsendDSPUnsubscriptionMessage: No update connection to device "
                          + std::to_string (C_deviceID) + ", nothing to unsubscribe"), 1);

    EXPECT_TRUE (service().XsendDSPSubscriptionMessage (&record, targets));
    EXPECT_TRUE (service().XsendDSPUnsubscriptionMessage (&record, targets));
    ASSERT_TRUE (device->waitFor ("Unsubscribe", device->updatePort(), 1, C_faultWaitMs));

    // On the one connection, in order: only the withdrawal sent after the subscription.
    EXPECT_EQ (framesOf (*device, "Subscribe"), (std::vector<std::string> { "\x1bSubscribe " + dspTarget (1) + ":\r" }));
    EXPECT_EQ (framesOf (*device, "Unsubscribe"), (std::vector<std::string> { "\x1bUnsubscribe " + dspTarget (1) + ":\r" }));
}

// A subscription sent while another caller (a keep-alive or device-information reply, a
// reconnect) opens the device's update connection waits for that opening and goes on its
// connection, after the start-up subscriptions. Sent at once, it opened a connection of its own
// ahead of the opening, which then found one and never sent the start-up list (opening at the
// same moment instead, a second connection stood beside the first).
TEST_F (TaldorValuesTest, ASubscriptionWaitsForTheUpdateConnectionAnotherCallerOpens)
{
    ASSERT_NO_FATAL_FAILURE (startLocal());

    HeldStartupList held;

    service().XaddDSPServiceListener (&held);
    ScopedLogLevel level (XLogLevelDebug);
    LogCapture log;
    std::atomic<bool> opened { false }, subscribed { false };

    std::thread opener ([&] { opened = service().XreconnectRemoteDeviceUpdateConnection (&record); });
    const bool openingHeld = held.entered.wait (C_faultWaitMs);
    std::thread sender ([&] { subscribed = service().XsendDSPSubscriptionMessage (&record, StringArray (dspTarget (2).c_str())); });

    // The sender waits for the opening, or goes to the device on its own.
    const bool senderWent = waitUntil ([&]
    {
        return log.contains ("XTaldorService::xtcpSendAysncCommand: Waiting for the update connection to device "
                             + std::to_string (C_deviceID) + " being opened")
            || device->count ("Subscribe", device->updatePort()) > 0;
    }, C_faultWaitMs);
    held.released.signal();
    opener.join();
    sender.join();
    service().XremoveDSPServiceListener (&held);

    EXPECT_TRUE (openingHeld);
    EXPECT_TRUE (senderWent);
    EXPECT_TRUE (opened);
    EXPECT_TRUE (subscribed);
    EXPECT_TRUE (device->waitFor ("Subscribe", device->updatePort(), 2, C_faultWaitMs));

    std::vector<std::string> subscriptions;
    std::set<int> senders;
    for (const auto& frame : device->frames())
    {
        if (frame.command == "Subscribe")
        {
            subscriptions.push_back (frame.bytes);
            senders.insert (frame.sourcePort);
        }
    }

    EXPECT_EQ (subscriptions, (std::vector<std::string> { "\x1bSubscribe " + dspTarget (1) + ":\r",
                                                          "\x1bSubscribe " + dspTarget (2) + ":\r" }));
    EXPECT_EQ (senders.size(), 1u) << "on one connection";
    EXPECT_EQ (device->openUpdateConnections(), 1);
}

// A subscription of stopped work (a proxy's command whose manager left its service) that waits for
// the update connection another caller opens ends at its stop, not at the end of the opening: it
// sends nothing, and the opening still goes out whole on its own connection.
TEST_F (TaldorValuesTest, ASubscriptionWaitingForAnotherCallersOpeningEndsAtItsStop)
{
    constexpr double C_stopBoundMs = 1000.0;
    ASSERT_NO_FATAL_FAILURE (startLocal());

    HeldStartupList held;

    service().XaddDSPServiceListener (&held);
    ScopedLogLevel level (XLogLevelDebug);
    LogCapture log;
    std::atomic<bool> opened { false }, subscribed { true }, ended { false };
    XStopToken stop;

    std::thread opener ([&] { opened = service().XreconnectRemoteDeviceUpdateConnection (&record); });
    const bool openingHeld = held.entered.wait (C_faultWaitMs);
    std::thread sender ([&]
    {
        const XStopToken::XScope scope (stop);
        subscribed = service().XsendDSPSubscriptionMessage (&record, StringArray (dspTarget (2).c_str()));
        ended = true;
    });

    const bool waiting = waitUntil ([&]
    {
        return log.contains ("XTaldorService::xtcpSendAysncCommand: Waiting for the update connection to device "
                             + std::to_string (C_deviceID) + " being opened");
    }, C_faultWaitMs);
    // Well inside the wait.
    std::this_thread::sleep_for (std::chrono::milliseconds (250));
    const auto started = Time::getMillisecondCounterHiRes();
    stop.XrequestStop();
    const bool endedInTime = waitUntil ([&] { return ended.load(); }, C_faultWaitMs);
    const auto took = Time::getMillisecondCounterHiRes() - started;

    held.released.signal();
    opener.join();
    sender.join();
    service().XremoveDSPServiceListener (&held);

    EXPECT_TRUE (openingHeld);
    EXPECT_TRUE (waiting);
    EXPECT_TRUE (endedInTime);
    EXPECT_LT (took, C_stopBoundMs);
    EXPECT_FALSE (subscribed);
    EXPECT_TRUE (opened);
    EXPECT_TRUE (device->waitFor ("Subscribe", device->updatePort(), 1, C_faultWaitMs));
    EXPECT_EQ (framesOf (*device, "Subscribe"), (std::vector<std::string> { "\x1bSubscribe " + dspTarget (1) + ":\r" }));
    EXPECT_EQ (device->openUpdateConnections(), 1);
}

TEST_F (TaldorValuesTest, ABusyDeviceIsAskedOnceMoreAfterFiveSeconds)
{
    ASSERT_NO_FATAL_FAILURE (startLocal());

    // Busy, then "Ok": the write succeeds with the second answer.
    store.queueReply ("Set", busyReply());
    EXPECT_TRUE (service().XsendDSPWrite (&record, "T", 5));
    auto times = store.times ("Set");
    ASSERT_EQ (times.size(), 2u);
    EXPECT_GE (std::chrono::duration_cast<std::chrono::milliseconds> (times[1] - times[0]).count(), 5000);
    EXPECT_EQ (framesOf (*device, "Set"), (std::vector<std::string> { "\x1bSet T:5\r", "\x1bSet T:5\r" }));

    // Busy twice: no third attempt, and the read fails.
    store.queueReply ("Get", busyReply());
    store.queueReply ("Get", busyReply());
    int value = 99;
    EXPECT_FALSE (service().XsendDSPRead (&record, "T", keyOf ("T"), value));
    EXPECT_EQ (value, 99);
    EXPECT_EQ (store.times ("Get").size(), 2u);
}

//==============================================================================
// The whole road between the two namespaces on the fixed ports.
TEST_F (TaldorValuesTest, WritesRefreshesSubscriptionsAndPushedValuesAcrossTheNamespaces)
{
    ASSERT_TRUE (PeerNetwork::available());
    fixedPorts = std::make_unique<FixedPortsLock>();
    ASSERT_TRUE (fixedPorts->isHeld());
    ServiceOptions options;
    options.fixedPorts = true;
    options.ownIP = PeerNetwork::C_controllerAddress;
    ASSERT_NO_FATAL_FAILURE (start (FakeTaldorDeviceSettings(), options));

    // A value write arrives as "Set T:5".
    EXPECT_TRUE (service().XsendDSPWrite (&record, "T", 5));
    EXPECT_EQ (framesOf (*device, "Set"), (std::vector<std::string> { "\x1bSet T:5\r" }));

    // A refresh of 45 parameters: "Get" messages of 20, 20 and 5 segments, each at least 20 ms
    // after the reply before it; every value to the listeners.
    Array<XDSPParameterID*> refresh;
    std::vector<ValueListener::Value> expected;

    for (int index = 0; index < 45; ++index)
    {
        store.set (dspTarget (index), std::to_string (-index));
        refresh.add (parameters.taldor (dspTarget (index)));
        expected.push_back ({ (long long) C_deviceID, keyOf (dspTarget (index)), std::to_string (-index) });
    }

    EXPECT_TRUE (service().XsendDeviceDSPMultipleRead (&record, refresh));
    EXPECT_EQ (segmentCounts (*device, "Get", Kind::numeric), (std::vector<size_t> { 20, 20, 5 }));
    const auto times = store.times ("Get");
    ASSERT_EQ (times.size(), 3u);
    for (size_t index = 1; index < times.size(); ++index)
        EXPECT_GE (std::chrono::duration_cast<std::chrono::milliseconds> (times[index] - times[index - 1]).count(), 20);
    EXPECT_EQ (listener.values(), expected);

    // A subscription opens the update connection and the device's pushes come back.
    EXPECT_TRUE (service().XsendDSPSubscriptionMessage (&record, StringArray (dspTarget (1).c_str(), ctlTarget (1).c_str())));
    ASSERT_TRUE (device->waitFor ("Subscribe", 19151, 1, C_faultWaitMs));
    EXPECT_EQ (framesOf (*device, "Subscribe"),
               (std::vector<std::string> { "\x1bSubscribe " + dspTarget (1) + ":;" + ctlTarget (1) + ":\r" }));

    const auto pushedBefore = listener.values().size();
    ASSERT_EQ (device->pushToUpdateConnections (TaldorWire::frame ("Update", { { dspTarget (1), "-9" } })), 1);
    ASSERT_EQ (device->pushToUpdateConnections (TaldorWire::frame ("UpdateStr", { { ctlTarget (1), "on" } }, Kind::string)), 1);
    ASSERT_TRUE (waitUntil ([&] { return listener.values().size() == pushedBefore + 2; }, C_faultWaitMs));
    const auto pushed = listener.values();
    EXPECT_EQ (pushed[pushedBefore], (ValueListener::Value { (long long) C_deviceID, keyOf (dspTarget (1)), "-9" }));
    EXPECT_EQ (pushed[pushedBefore + 1], (ValueListener::Value { (long long) C_deviceID, keyOf (ctlTarget (1)), "on" }));
}

namespace
{
    // The real service under a subclass that holds the first message its update client's list or
    // its TCP servers' hub hands it before the service's own handler (ServiceEndWatch).
    class TaldorServiceOfItsOwn : public XTaldorService
    {
    public:
        explicit TaldorServiceOfItsOwn (ServiceEndWatch& watching) : watch (watching) {}
        ~TaldorServiceOfItsOwn() override   { watch.destroyed = true; }

        void XtaldorMessageHandler (uint64 deviceID, const String& address, int port, MemoryBlock& frame,
                                    uint32 length) override
        {
            auto& seen = watch;

            if (! seen.holdFirstCall())
                return;

            XTaldorService::XtaldorMessageHandler (deviceID, address, port, frame, length);
            seen.handled = true;
        }

        void XtcpMessageHandler (int connectionID, MemoryBlock& request, unsigned int requestLength, MemoryBlock& reply,
                                 unsigned int* replyLength, unsigned char* result) override
        {
            auto& seen = watch;

            if (! seen.holdFirstCall())
                return;

            XTaldorService::XtcpMessageHandler (connectionID, request, requestLength, reply, replyLength, result);
            seen.handled = true;
        }

        // The end the program's end gives its service.
        static void end (TaldorServiceOfItsOwn* service)   { xend (service); }

    private:
        ServiceEndWatch& watch;
    };
}

// At the program's end the service leaves its clients' and servers' lists without waiting and is
// deleted once no call into it runs. A call that a list has begun to hand to it (it chose the
// service and let go of its lock) but that has not reached the service yet is counted all the
// same: the end keeps the service rather than delete it under that call, the call goes on into
// the live service, and once it has returned the service can go. Each row begins one such call:
// a device's push on the update client, a request on the service's control TCP server.
TEST_F (TaldorValuesTest, TheServicesEndKeepsItForACallAListHasBegunButThatHasNotReachedIt)
{
    ASSERT_NO_FATAL_FAILURE (startLocal());
    const auto saved = XTaldorService::C_settings;

    struct Row
    {
        const char* name;
        bool serversOn;
        std::function<void (TaldorServiceOfItsOwn&, StreamingSocket&)> begin;
    };

    const Row rows[] = {
        { "a push on the update client", false, [this] (TaldorServiceOfItsOwn& own, StreamingSocket&)
          {
              EXPECT_TRUE (own.XsendDSPSubscriptionMessage (&record, StringArray (dspTarget (1).c_str())));
              ASSERT_TRUE (device->waitFor ("Subscribe", device->updatePort(), 1, C_faultWaitMs));
              ASSERT_EQ (device->pushToUpdateConnections (TaldorWire::frame ("Update", { { dspTarget (1), "-9" } })), 1);
          } },
        { "a request on the control TCP server", true, [this] (TaldorServiceOfItsOwn&, StreamingSocket& peer)
          {
              const auto request = TaldorWire::frame ("Set", { { "/Dev/Flash", "1" } }, Kind::numeric);
              ASSERT_TRUE (peer.connect ("127.0.0.1", running->controlPort(), C_faultWaitMs));
              ASSERT_EQ (peer.write (request.data(), (int) request.size()), (int) request.size());
          } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        ServiceEndWatch watch;
        StreamingSocket peer;
        auto* own = new TaldorServiceOfItsOwn (watch);
        Array<int> failedPorts;
        own->XstartClient();

        if (row.serversOn)
            ASSERT_TRUE (own->XstartService (&running->own, true, false, false, false, failedPorts)) << failedPorts.size();

        ASSERT_NO_FATAL_FAILURE (row.begin (*own, peer));

        // The program's shut-down: the service stops, its clients and servers stop, and its end
        // comes.
        ASSERT_TRUE (waitUntil ([&] { return watch.entered.load(); }, C_faultWaitMs));
        own->XstopService();
        own->XstopClient();
        watch.checkTheEnd ([own] (int waitMs)
        {
            XTaldorService::C_settings.listenerRemoveWaitMs = waitMs;
            TaldorServiceOfItsOwn::end (own);
        });

        XTaldorService::C_settings = saved;
    }
}
