#include "KorvelNetwork/TaldorDeviceSideTestSupport.h"
#include "ValueProxyTestSupport.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxyManager.h"
#include "KorvelProxy/XDSPKorvelProxy.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxyManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelNetwork/KorvelNetworkService/XCabrelonService.h"
#include "KorvelNetwork/KorvelBaseNetwork/XMessageThreadCheck.h"
#include "KorvelProxy/XProxyProcessorPool.h"
#include "support/FakeCabrelonPeers.h"
#include "support/PeerNetwork.h"
#include "support/TestWaits.h"

#include <gtest/gtest.h>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using namespace korveltest;
using namespace korveltest::taldordevice;

// The processor parameter proxy against a fake Taldor device and a fake Cabrelon device over
// real sockets: paced and coalesced writes, device values around the writes, reads, control-logic
// values as text, subscriptions, and what a failed or impossible write leaves behind.

namespace
{
    using Clock = std::chrono::steady_clock;
    using Kind = TaldorWire::Kind;

    // One value the fake device received: the request's command word, target and value text.
    struct Received
    {
        std::string command, target, value;
        Clock::time_point at;
    };

    //==============================================================================
    // A device of one family with the service that talks to it and its record filed with the
    // family's device proxy manager.
    class DeviceRig
    {
    public:
        virtual ~DeviceRig() = default;

        // A parameter of the device; index tells parameters apart.
        virtual std::unique_ptr<XDSPKorvelParameterID> parameter (int index) = 0;
        // What the device received, in order.
        std::vector<Received> received()
        {
            std::lock_guard<std::mutex> guard (lock);
            return log;
        }

        // The next write gets a refusal.
        void refuseNextWrite()   { refusals++; }

        // What reads are answered.
        virtual void setDeviceValue (int value) = 0;
        virtual void fileRecord() = 0;
        virtual void removeRecord() = 0;
        virtual const char* writeFailureText() const = 0;

        std::vector<Received> writes()
        {
            std::vector<Received> found;

            for (auto& one : received())
                if (one.command == "Set" || one.command == "SetStr" || one.command == "write")
                    found.push_back (one);

            return found;
        }

        std::shared_ptr<XDeviceID> record;
        int64 deviceID = 0;

    protected:
        void note (Received one)
        {
            std::lock_guard<std::mutex> guard (lock);
            log.push_back (std::move (one));
        }

        // Whether this write is to be refused (once per refuseNextWrite).
        bool takeRefusal()   { return refusals.exchange (0) > 0; }

        std::mutex lock;

    private:
        std::vector<Received> log;
        std::atomic<int> refusals { 0 };
    };

    //==============================================================================
    class TaldorRig : public DeviceRig
    {
    public:
        TaldorRig()
        {
            device = std::make_unique<FakeTaldorDevice> (localTaldorDeviceSettings());
            device->setResponder ([this] (const TaldorFrame& request, std::string& reply) { return answer (request, reply); });
            running = std::make_unique<RunningService> (control, ServiceOptions { false, false });

            auto taldor = std::make_shared<XTaldorDeviceID>();
            unsigned char mac[6] = {}, ip[4] = { 127, 0, 0, 1 };
            XUtility::XconvertStringToMacAddress (device->settings().mac, mac);
            deviceID = (int64) C_peerID;
            taldor->XsetDeviceMac (mac);
            taldor->XsetDeviceID ((unsigned long long) deviceID);
            taldor->XsetDeviceIP (ip);
            taldor->XsetControlPort ((unsigned int) device->controlPort());
            taldor->XsetUpdatePort ((unsigned int) device->updatePort());
            record = taldor;
        }

        ~TaldorRig() override
        {
            removeRecord();
            running.reset();
            device.reset();
        }

        bool ready() const   { return device->isListening() && running->started; }

        std::unique_ptr<XDSPKorvelParameterID> parameter (int index) override
        {
            return target ("/DSP/Gain/" + std::to_string (index) + "/1/0/0/1");
        }

        std::unique_ptr<XDSPKorvelParameterID> target (const std::string& text)
        {
            auto address = std::make_unique<XDSPKorvelParameterID>();
            address->XsetDSPDeviceType (KorvelDSPTypeTaldor);
            EXPECT_TRUE (address->XdecodeParameterFromControlString (text)) << text;
            address->XsetDevicePhysicalID ((unsigned long long) deviceID);
            address->XregenerateProxyKey();
            return address;
        }

        void setDeviceValue (int value) override        { setDeviceText (std::to_string (value)); }
        void setDeviceText (const std::string& text)    { std::lock_guard<std::mutex> guard (lock); deviceText = text; }
        void delayWrites (int ms)                       { writeDelayMs = ms; }
        void fileRecord() override                      { XTaldorDeviceProxyManager::XgetInstance()->XregisterDeviceIDObj (record, true); }
        void removeRecord() override                    { XTaldorDeviceProxyManager::XgetInstance()->XremoveDeviceIDObj (deviceID); }
        const char* writeFailureText() const override   { return "XDSPKorvelProxy->xDSPWrite: Error sending Taldor DSP write command"; }

        std::unique_ptr<FakeTaldorDevice> device;

    private:
        bool answer (const TaldorFrame& request, std::string& reply)
        {
            const auto kind = request.command.back() == 'r' ? Kind::string : Kind::numeric;
            const auto segments = TaldorWire::segmentsOf (request.bytes, kind);

            if (segments.empty())
                return false;

            note ({ request.command, segments.front().target, segments.front().value, Clock::now() });

            if (request.command == "Set" || request.command == "SetStr")
            {
                Thread::sleep (writeDelayMs);
                reply = takeRefusal() ? errorReply (3) : TaldorWire::frame ("Ok");
                return true;
            }

            if (request.command == "Get" || request.command == "GetStr")
            {
                std::lock_guard<std::mutex> guard (lock);
                reply = TaldorWire::frame ("Ok", { { segments.front().target, deviceText } }, kind);
                return true;
            }

            return false;
        }

        RecordingControlListener control;
        std::unique_ptr<RunningService> running;
        std::string deviceText = "0";
        std::atomic<int> writeDelayMs { 0 };
    };

    //==============================================================================
    // The Cabrelon device runs in the peer namespace; the service's clients talk to it.
    class CabrelonRig : public DeviceRig
    {
    public:
        CabrelonRig() : saved (XCabrelonService::C_settings)
        {
            FakeCabrelonDeviceSettings settings;
            settings.address = PeerNetwork::C_peerAddress;
            settings.tcpPort = settings.udpPort = 0;
            settings.mac = C_mac;
            settings.enterNamespace = &PeerNetwork::enterOnThisThread;
            device = std::make_unique<FakeCabrelonDevice> (settings, [this] (const FakeCabrelonDevice::Frame& frame)
                                                           { return answer (frame); });

            XCabrelonService::C_settings.tcpPort = device->tcpPort();
            XCabrelonService::XgetInstance()->XstartClient();

            auto cabrelon = std::make_shared<XCabrelonDeviceID>();
            const unsigned char ip[4] { 10, 77, 0, 2 };
            for (auto byte : C_mac)
                deviceID = (deviceID << 8) | byte;
            cabrelon->XsetDeviceIP (ip);
            cabrelon->XsetDeviceMac (C_mac.data());
            cabrelon->XsetDeviceID ((unsigned long long) deviceID);
            record = cabrelon;
        }

        ~CabrelonRig() override
        {
            removeRecord();
            XCabrelonService::XgetInstance()->XstopClient();
            device.reset();
            XCabrelonService::C_settings = saved;
        }

        std::unique_ptr<XDSPKorvelParameterID> parameter (int index) override
        {
            auto address = std::make_unique<XDSPKorvelParameterID>();
            address->XsetModuleDefinitionName (String ("GAIN"));
            address->XsetModulePermID ((unsigned short) (20 + index));
            address->XsetDSPChannelID (1);
            address->XsetDSPParamID (3);
            address->XsetDevicePhysicalID ((unsigned long long) deviceID);
            address->XregenerateProxyKey();
            return address;
        }

        void setDeviceValue (int value) override        { deviceValue = value; }
        void fileRecord() override                      { XCabrelonDeviceProxyManager::XgetInstance()->XregisterDeviceIDObj (record, true); }
        void removeRecord() override                    { XCabrelonDeviceProxyManager::XgetInstance()->XremoveDeviceIDObj (deviceID); }
        const char* writeFailureText() const override   { return "XDSPKorvelProxy->xDSPWrite: Error sending Cabrelon DSP write command"; }

        std::unique_ptr<FakeCabrelonDevice> device;

    private:
        static constexpr CabrelonMac C_mac { 0x00, 0x1C, 0x2B, 0x5A, 0x6B, 0x7C };

        static std::string be32 (unsigned int value)
        {
            return { (char) (value >> 24), (char) (value >> 16), (char) (value >> 8), (char) value };
        }

        static int readBE32 (const std::string& bytes, size_t at)
        {
            unsigned int value = 0;
            for (size_t index = 0; index < 4; ++index)
                value = (value << 8) | (unsigned char) bytes[at + index];
            return (int) value;
        }

        // A DSP frame (payload type 0): the flag bit of byte 28 marks a write, whose value is at
        // offset 33; a read is answered with the device's value for the same address.
        FakeCabrelonDevice::Reply answer (const FakeCabrelonDevice::Frame& frame)
        {
            const auto& bytes = frame.bytes;

            if (! frame.overTcp || bytes.size() < 34 || bytes[17] != 0)
                return {};

            const bool write = ((unsigned char) bytes[28] & 0x80) != 0;
            note ({ write ? "write" : "read", bytes.substr (19, 14),
                    write && bytes.size() >= 38 ? std::to_string (readBE32 (bytes, 33)) : std::string(), Clock::now() });

            const CabrelonFrameHeader header { 1, C_mac, cabrelonSourceOf (bytes), 0,
                                               (unsigned char) (write && takeRefusal() ? 9 : 0) };
            FakeCabrelonDevice::Reply reply;
            reply.frames.push_back (write ? cabrelonFrame (header, {})
                                          : cabrelonFrame (header, bytes.substr (19, 9) + (char) (bytes[28] | 0x80)
                                                                       + bytes.substr (29, 4) + be32 ((unsigned int) deviceValue.load())));
            return reply;
        }

        XCabrelonServiceSettings saved;
        std::atomic<int> deviceValue { 0 };
    };

    //==============================================================================
    // A Korvel proxy made by the object factory, offline, as the manager makes it for a device it
    // does not know online.
    std::unique_ptr<XDSPKorvelProxy> makeProxy (XDSPKorvelParameterID& address)
    {
        return makeValueProxy<XDSPKorvelProxy> (XDSPProxyManager::C_korvelProxyObjectID, &address, false);
    }

    // The proxy's commands have all ended and it is idle.
    bool quiet (const XDSPKorvelProxy& proxy)
    {
        return proxy.XgetProxyState() == XDSPProxy::XDSPProxyStateIdle && ! proxy.XisProxyHasReference();
    }

    enum class Family { taldor, cabrelon };

    std::string familyName (const ::testing::TestParamInfo<Family>& info)
    {
        return info.param == Family::taldor ? "Taldor" : "Cabrelon";
    }

    // The tests of both families, each with the real pacing and settling times.
    class KorvelProxyFamilyTest : public ::testing::TestWithParam<Family>
    {
    protected:
        void SetUp() override
        {
            if (GetParam() == Family::taldor)
            {
                auto taldor = std::make_unique<TaldorRig>();
                ASSERT_TRUE (taldor->ready());
                rig = std::move (taldor);
            }
            else
            {
                ASSERT_TRUE (PeerNetwork::available());
                auto cabrelon = std::make_unique<CabrelonRig>();
                ASSERT_TRUE (cabrelon->device->isOpen());
                rig = std::move (cabrelon);
            }

            rig->fileRecord();
            address = rig->parameter (1);
            proxy = makeProxy (*address);
            ASSERT_NE (proxy, nullptr);
            changes = std::make_unique<ChangeCounter> (*proxy);
        }

        void TearDown() override
        {
            if (proxy != nullptr)
            {
                EXPECT_TRUE (waitUntilSettled (*proxy, 10000)) << "a command of the proxy still runs";
                changes.reset();
            }

            proxy.reset();
            rig.reset();
        }

        std::vector<int> writtenValues()
        {
            std::vector<int> values;
            for (auto& write : rig->writes())
                values.push_back (std::stoi (write.value));
            return values;
        }

        std::unique_ptr<DeviceRig> rig;
        std::unique_ptr<XDSPKorvelParameterID> address;
        std::unique_ptr<XDSPKorvelProxy> proxy;
        std::unique_ptr<ChangeCounter> changes;
    };
}

INSTANTIATE_TEST_SUITE_P (BothFamilies, KorvelProxyFamilyTest, ::testing::Values (Family::taldor, Family::cabrelon), familyName);

//==============================================================================
// A burst of user values goes out as few writes, at least the gap apart as the device sees
// them (100 ms by default, the whole interval when a control asks for one), the newest last.
TEST_P (KorvelProxyFamilyTest, ABurstOfValuesGoesOutAsPacedWritesEndingWithTheNewest)
{
    struct Row { int interval; int gapMs; int values; int spacingMs; };
    const Row rows[] = { { -1, 100, 30, 10 }, { 300, 300, 12, 40 } };
    int value = 0;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.interval);
        const auto before = rig->writes().size();

        for (int index = 0; index < row.values; ++index)
        {
            var next (++value);
            ASSERT_TRUE (proxy->XupdateNetwork (next, false, row.interval));
            Thread::sleep (row.spacingMs);
        }

        ASSERT_TRUE (waitUntilSettled (*proxy, 10000));
        const auto writes = rig->writes();
        const std::vector<Received> burst (writes.begin() + (long) before, writes.end());

        ASSERT_GE (burst.size(), 2u);
        EXPECT_LT (burst.size(), (size_t) row.values) << "the values were not coalesced";
        EXPECT_EQ (std::stoi (burst.back().value), value) << "the newest value was not written last";

        for (size_t index = 1; index < burst.size(); ++index)
            EXPECT_GE (std::chrono::duration_cast<std::chrono::milliseconds> (burst[index].at - burst[index - 1].at).count(),
                       row.gapMs) << "writes " << index - 1 << " and " << index;

        EXPECT_EQ ((int) proxy->XgetProxyDSPValue(), value);
    }
}

// Device values are dropped while a user's write is pending or in flight (the 200 ms settle
// after a write included) and shown otherwise.
TEST_P (KorvelProxyFamilyTest, DeviceValuesWaitForTheUsersWriteAndItsSettle)
{
    var one (1), two (2);
    ASSERT_TRUE (proxy->XupdateNetwork (one, false, 300));
    ASSERT_TRUE (pumpUntil ([&] { return rig->writes().size() == 1; }, C_faultWaitMs));

    // In flight or settling: dropped.
    var echo (77);
    proxy->XupdateUIObject (echo);
    EXPECT_EQ ((int) proxy->XgetProxyDSPValue(), 1);

    // Pending: the next write waits out the 300 ms interval.
    ASSERT_TRUE (proxy->XupdateNetwork (two, false));
    var other (78);
    proxy->XupdateUIObject (other);
    EXPECT_EQ ((int) proxy->XgetProxyDSPValue(), 2);

    ASSERT_TRUE (waitUntilSettled (*proxy, 10000));
    EXPECT_EQ (writtenValues(), std::vector<int> ({ 1, 2 }));
    // The second write's settle ends at least 300 + 200 ms after the first write.
    EXPECT_GE (std::chrono::duration_cast<std::chrono::milliseconds> (Clock::now() - rig->writes().front().at).count(), 500);

    const int before = changes->count;
    var shown (79);
    proxy->XupdateUIObject (shown);
    EXPECT_EQ ((int) proxy->XgetProxyDSPValue(), 79);
    EXPECT_TRUE (pumpUntil ([&] { return changes->count > before; }, C_faultWaitMs));
}

TEST_P (KorvelProxyFamilyTest, AReadDeliversTheDevicesValueAndConfirmsIt)
{
    rig->setDeviceValue (-12);
    EXPECT_FALSE (proxy->XgetProxyValueValidatedState());
    ASSERT_TRUE (proxy->XreadProxyDSPValueFromNetwork());
    ASSERT_TRUE (pumpUntil ([&] { return proxy->XgetProxyValueValidatedState() && quiet (*proxy); }, C_faultWaitMs));
    EXPECT_EQ ((int) proxy->XgetProxyDSPValue(), -12);
    EXPECT_TRUE (proxy->XgetProxyOnlineStatus());

    int reads = 0;
    for (const auto& one : rig->received())
        reads += one.command == "Get" || one.command == "read" ? 1 : 0;
    EXPECT_EQ (reads, 1);
}

// A refused write and a write without a device record go back to idle, logged with the value
// and announced; nothing is retried, and the next value (the same one) is written.
TEST_P (KorvelProxyFamilyTest, AFailedOrImpossibleWriteGoesIdleAndTheNextValueWrites)
{
    struct Row
    {
        const char* name;
        std::function<void()> breakIt, mendIt;
        std::string logText;
    };

    const Row rows[] = {
        { "refused", [&] { rig->refuseNextWrite(); }, [] {}, rig->writeFailureText() },
        { "no device record", [&] { rig->removeRecord(); proxy->XclearDeviceIDCache(); }, [&] { rig->fileRecord(); },
          "XDSPKorvelProxy->xDSPWrite: Null device ID object or Null parameter ID." },
    };

    int value = 40;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        row.breakIt();
        const int changesBefore = changes->count;
        const auto writesBefore = rig->writes().size();

        LogCapture log;
        var failed (++value);
        ASSERT_TRUE (proxy->XupdateNetwork (failed, false));
        ASSERT_TRUE (pumpUntil ([&] { return log.contains (row.logText) && quiet (*proxy) && changes->count > changesBefore; }, C_faultWaitMs));
        EXPECT_TRUE (log.contains ("Value not written: \"" + std::to_string (value) + "\""));

        // A device value shows again.
        var device (-value);
        proxy->XupdateUIObject (device);
        EXPECT_EQ ((int) proxy->XgetProxyDSPValue(), -value);

        Thread::sleep (150);
        EXPECT_EQ (log.count (row.logText), 1) << "the write was retried";

        row.mendIt();
        ASSERT_TRUE (proxy->XupdateNetwork (failed, false));
        ASSERT_TRUE (pumpUntil ([&] { return rig->writes().size() > writesBefore + (row.name[0] == 'r' ? 1 : 0) && quiet (*proxy); }, C_faultWaitMs));
        EXPECT_EQ (writtenValues().back(), value);
    }
}

//==============================================================================
// The device record a write uses stays alive until the write ends, even when the device is
// removed and the proxy forgets the record meanwhile (run under the address sanitizer).
TEST (KorvelProxyTaldor, ARemovedDeviceRecordLivesUntilTheWriteUsingItEnds)
{
    TaldorRig rig;
    ASSERT_TRUE (rig.ready());
    rig.fileRecord();
    rig.delayWrites (300);
    auto address = rig.parameter (2);
    auto proxy = makeProxy (*address);
    ASSERT_NE (proxy, nullptr);

    std::weak_ptr<XDeviceID> watch = rig.record;
    var value (5);
    ASSERT_TRUE (proxy->XupdateNetwork (value, false));
    ASSERT_TRUE (pumpUntil ([&] { return rig.writes().size() == 1; }, C_faultWaitMs));

    rig.removeRecord();
    proxy->XclearDeviceIDCache();
    rig.record.reset();
    EXPECT_FALSE (watch.expired()) << "the record went while the write used it";

    ASSERT_TRUE (waitUntilSettled (*proxy, C_faultWaitMs));
    EXPECT_TRUE (watch.expired());
    EXPECT_EQ ((int) proxy->XgetProxyDSPValue(), 5);
}

// A control-logic parameter whose value type is floating point is written as the text of a
// double and read back by the same type.
TEST (KorvelProxyTaldor, AFloatingPointControlLogicValueTravelsAsText)
{
    ASSERT_TRUE (XDefinitionLibraryManager::XgetInstance()->XinitLibraries (KorvelLibraryModeController));
    XDSPProxyManager::XgetInstance()->XconstructParamDataTypeCache();

    TaldorRig rig;
    ASSERT_TRUE (rig.ready());
    rig.fileRecord();
    auto address = rig.target ("/CTL/NIN____C/4/9/0/0/0");
    auto proxy = makeProxy (*address);
    ASSERT_NE (proxy, nullptr);
    ASSERT_EQ (proxy->XgetProxyValueType(), KorvelValueDataTypeDouble);

    var value (2.5);
    ASSERT_TRUE (proxy->XupdateNetwork (value, false));
    ASSERT_TRUE (pumpUntil ([&] { return quiet (*proxy) && rig.writes().size() == 1; }, C_faultWaitMs));
    const auto write = rig.writes().front();
    EXPECT_EQ (write.command, "SetStr");
    EXPECT_EQ (write.target, "/CTL/NIN____C/4/9/0/0/0");
    EXPECT_EQ (write.value, "2.5");

    rig.setDeviceText ("7.25");
    ASSERT_TRUE (proxy->XreadProxyDSPValueFromNetwork());
    ASSERT_TRUE (pumpUntil ([&] { return quiet (*proxy) && proxy->XgetProxyValueValidatedState(); }, C_faultWaitMs));
    const auto read = proxy->XgetProxyDSPValue();
    EXPECT_TRUE (read.isDouble());
    EXPECT_DOUBLE_EQ ((double) read, 7.25);

    // A parameter the cache does not know is an integer.
    auto unknown = rig.target ("/CTL/NIN____C/4/9/0/0/7");
    EXPECT_EQ (makeProxy (*unknown)->XgetProxyValueType(), KorvelValueDataTypeInteger);
}

namespace
{
    // The proxy tells its listeners on the worker that sent the announcement.
    struct SubscriptionRecorder : public XDSPKorvelProxyListener
    {
        struct Call;
        void XDSPSubscriptionStateChangedHandler (unsigned long long deviceID, const String& target, bool subscribed) override
        {
            std::lock_guard<std::mutex> guard (lock);
            calls.push_back ({ deviceID, target.toStdString(), subscribed });
            onMessageThread = onMessageThread || XMessageThreadCheck::XisMessageThread();
        }

        std::vector<Call> taken()
        {
            std::lock_guard<std::mutex> guard (lock);
            return calls;
        }

        size_t count()   { return taken().size(); }

        struct Call
        {
            unsigned long long deviceID;
            std::string target;
            bool subscribed;
            bool operator== (const Call& other) const
            {
                return deviceID == other.deviceID && target == other.target && subscribed == other.subscribed;
            }
        };

        std::mutex lock;
        std::vector<Call> calls;
        bool onMessageThread = false;
    };
}

// Two subscriptions and one withdrawal send one Subscribe; the last withdrawal sends the
// Unsubscribe and tells the listeners. A Cabrelon parameter never subscribes.
TEST (KorvelProxyTaldor, SubscriptionsAreCountedAndOnlyTheFirstAndLastGoOut)
{
    TaldorRig rig;
    ASSERT_TRUE (rig.ready());
    rig.fileRecord();
    const std::string meter = "/DSP/Meter/3/1/0/0/1";
    auto address = rig.target (meter);
    auto proxy = makeProxy (*address);
    ASSERT_NE (proxy, nullptr);
    ASSERT_TRUE (proxy->XsupportUpdateSubscription());

    SubscriptionRecorder listener;
    proxy->XaddSubscriptionListener (&listener);
    proxy->XaddSubscriptionListener (&listener);

    proxy->XsubscribeDSPNetworkUpdate (true);
    proxy->XsubscribeDSPNetworkUpdate (true);
    proxy->XsubscribeDSPNetworkUpdate (false);
    EXPECT_EQ (proxy->XgetSubscriptionCount(), 1);
    ASSERT_TRUE (rig.device->waitFor ("Subscribe", rig.device->updatePort(), 1, C_faultWaitMs));

    proxy->XsubscribeDSPNetworkUpdate (false);
    ASSERT_TRUE (rig.device->waitFor ("Unsubscribe", rig.device->updatePort(), 1, C_faultWaitMs));
    Thread::sleep (100);
    EXPECT_EQ (rig.device->count ("Subscribe"), 1);
    EXPECT_EQ (rig.device->count ("Unsubscribe"), 1);

    const auto deviceID = (unsigned long long) rig.deviceID;
    ASSERT_TRUE (pumpUntil ([&] { return listener.count() == 2; }, 10000));
    EXPECT_EQ (listener.taken(), (std::vector<SubscriptionRecorder::Call> { { deviceID, meter, true }, { deviceID, meter, false } }));
    EXPECT_FALSE (listener.onMessageThread);
    EXPECT_FALSE (proxy->XneedSubscriptionToNetworkUpdate());
    // The workers are done with the proxy before it goes.
    ASSERT_TRUE (pumpUntil ([&] { return ! proxy->XisProxyHasReference(); }, 10000));

    // A Cabrelon parameter of a pushing module type does nothing.
    XDSPKorvelParameterID cabrelon;
    cabrelon.XsetModuleDefinitionName (String ("Meter"));
    cabrelon.XsetDSPModType (1);
    cabrelon.XsetDevicePhysicalID ((unsigned long long) rig.deviceID);
    auto quietProxy = makeProxy (cabrelon);
    SubscriptionRecorder untouched;
    quietProxy->XaddSubscriptionListener (&untouched);
    quietProxy->XsubscribeDSPNetworkUpdate (true);
    EXPECT_EQ (quietProxy->XgetSubscriptionCount(), 0);
    EXPECT_EQ (untouched.count(), 0u);
    Thread::sleep (100);
    EXPECT_EQ (rig.device->count ("Subscribe"), 1);
}

// A display subscribes and withdraws on the message thread, which never waits on the unit:
// the announcement goes out on a proxy worker. A silent unit (an address of the peer link where
// nobody answers, so the update connection's connect waits its whole budget) leaves the caller
// free while the worker still connects; an answering processor gets its Subscribe and
// Unsubscribe. Either way the listeners are told on the worker, after the send.
TEST (KorvelProxyTaldor, SubscriptionsAreAnnouncedOnAWorkerAndNeverHoldTheCaller)
{
    ASSERT_TRUE (PeerNetwork::available());
    struct Row { const char* unit; bool answers; };
    const Row rows[] = { { "silent", false }, { "answering", true } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.unit);
        TaldorRig rig;
        ASSERT_TRUE (rig.ready());

        if (! row.answers)
        {
            unsigned char nobody[4] = { 10, 77, 0, 9 };
            static_cast<XTaldorDeviceID&> (*rig.record).XsetDeviceIP (nobody);
        }

        rig.fileRecord();
        const std::string meter = "/DSP/Meter/3/1/0/0/1";
        auto address = rig.target (meter);
        auto proxy = makeProxy (*address);
        ASSERT_NE (proxy, nullptr);
        SubscriptionRecorder listener;
        proxy->XaddSubscriptionListener (&listener);

        proxy->XsubscribeDSPNetworkUpdate (true);
        EXPECT_EQ (proxy->XgetSubscriptionCount(), 1) << "counted at once";

        // Bound: the silent unit's connect budget and more.
        ASSERT_TRUE (pumpUntil ([&] { return listener.count() == 1; }, 20000));

        if (row.answers)
            EXPECT_TRUE (rig.device->waitFor ("Subscribe", rig.device->updatePort(), 1, 10000));

        proxy->XsubscribeDSPNetworkUpdate (false);
        ASSERT_TRUE (pumpUntil ([&] { return listener.count() == 2; }, 20000));

        if (row.answers)
            EXPECT_TRUE (rig.device->waitFor ("Unsubscribe", rig.device->updatePort(), 1, 10000));

        const auto deviceID = (unsigned long long) rig.deviceID;
        EXPECT_EQ (listener.taken(), (std::vector<SubscriptionRecorder::Call> { { deviceID, meter, true }, { deviceID, meter, false } }));
        EXPECT_FALSE (listener.onMessageThread);
        // The commands are done with the proxy before it goes.
        ASSERT_TRUE (pumpUntil ([&] { return proxy->XgetReferenceCount() == 0; }, 20000));
        proxy->XremoteSubscriptionListener (&listener);
    }
}

TEST (KorvelProxyTaldor, AnAddressOfAnotherKindLeavesTheProxyWithoutOne)
{
    LogCapture log;
    XDSPParameterID* none = nullptr;
    std::unique_ptr<XDSPKorvelProxy> proxy (dynamic_cast<XDSPKorvelProxy*> (XBaseObject::XcreateObject (310001, nullptr, nullptr)));
    ASSERT_NE (proxy, nullptr);
    proxy->XinitializeDSPProxyObject (none);
    EXPECT_TRUE (log.contains ("XDSPKorvelProxy->XinitializeDSPProxyObject: Invalid DSP Parameter."));
    EXPECT_EQ (proxy->XgetProxyDSPParameter(), nullptr);
    EXPECT_TRUE (proxy->XgetProtocolControlString().isEmpty());
    EXPECT_FALSE (proxy->XsupportUpdateSubscription());

    String text ("left over");
    proxy->XobtainDSPWriteCommandString (var (1), text);
    EXPECT_TRUE (text.isEmpty());
    EXPECT_TRUE (log.contains ("XDSPKorvelProxy->XobtainDSPWriteCommandString: Null device ID object or Null parameter ID."));
}
