/*
 * Sends action letters from real proxies to physical device entries and checks what reaches the
 * entries' listeners. Letters travel through the message queue, so a test drains the queue before
 * it compares anything that was posted. Recorders write each listener call as a text into one
 * shared list, which shows order and list of origin together; a counter takes the change messages.
 * Proxies are declared before the entries bound to them, so that an entry goes first and can still
 * reach its proxy while it is destroyed.
 */
#include "KorvelProxy/DeviceProxyTestSupport.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDevice.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XIP232DeviceProxy.h"
#include "KorvelID/XDanteDeviceID.h"
#include "KorvelID/XIP232DeviceID.h"
#include "KorvelID/XLogCapture.h"
#include "support/MessageQueue.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace korveltest;

namespace juce
{
    // Listener calls print as their texts when a comparison fails.
    static void PrintTo (const StringArray& texts, std::ostream* out)
    {
        *out << "{ " << texts.joinIntoString (" | ") << " }";
    }
}

namespace
{
    constexpr unsigned long long C_cabrelonID = 0x0012340000AAull;
    // The same six bytes as `C_mac0`; `C_mac1` differs in the last byte alone, which is how the
    // tests tell the two interfaces apart.
    constexpr unsigned long long C_danteID = 0x001DC1000001ull;
    const unsigned char C_mac0[6] = { 0x00, 0x1D, 0xC1, 0x00, 0x00, 0x01 };
    const unsigned char C_mac1[6] = { 0x00, 0x1D, 0xC1, 0x00, 0x00, 0x02 };

    // Delivers everything the message queue holds, then what that delivery posted in turn (an
    // entry posts its change message while it handles an action letter). The queue is first in,
    // first out, so a marker posted last runs after every earlier message.
    void drain()    { drainMessageQueue (2); }

    // Every listener call of an entry, as one text per call, prefixed with the list that heard it:
    // "s" online-status, "u" Dante-updated, "d" Dante-detail.
    class Recorder : public XPhysicalDeviceStatusListener,
                     public XPhysicalDanteDeviceStatusListener
    {
    public:
        // Keeps a reference to the caller's list, which must outlive the recorder. The entry's
        // address is only compared, never followed.
        Recorder (StringArray& target, const String& listName, const XComponent* entry)
            : calls (target), list (listName), device (entry) {}

        void XdeviceOnlineStatusChangedHandler (XComponent* d, bool online) override       { add (d, "online " + flag (online)); }
        void XdeviceReadyStatusChangedHandler (XComponent* d, KorvelDeviceReadyStatus s) override { add (d, "ready " + String ((int) s)); }
        void XdeviceNameChangedHandler (XComponent* d, const String& name) override       { add (d, "name " + name); }
        void XdeviceDanteComponentAddedHandler (XComponent* d) override                   { add (d, "dante added"); }
        void XdeviceStatusFlagChangedHandler (XComponent* d) override                     { add (d, "status word"); }
        void XdeviceLocalStatusFlagChangedHandler (XComponent* d) override                { add (d, "local status word"); }
        void XdeviceNetworkTestResultChangedHandler (XComponent* d) override              { add (d, "network test"); }
        // Leaves both flags out of the text, so a comparison shows that the call came but not what
        // it carried.
        void XdeviceUSBStatusChangedHandler (XComponent* d, bool, bool) override          { add (d, "usb"); }
        void XdeviceDestroyedHandler (XComponent* d) override                             { add (d, "destroyed"); }

        // This call names no device, so its text cannot show whether another entry sent it; the
        // same holds for the other handlers without a component parameter.
        void XdeviceDanteIdentityChangedHandler (const String& n, const String& v, const String& m) override
        {
            add ("identity " + n + "," + v + "," + m);
        }
        void XdeviceDanteInterfaceChangedHandler (int count, int i, const unsigned char* mac, const unsigned char* ip) override
        {
            // Addresses appear as plain hexadecimal without separators, for example "interface 2 0
            // 001dc1000001 c0a8000a".
            add ("interface " + String (count) + " " + String (i) + " " + bytes (mac, 6) + " " + bytes (ip, 4));
        }
        void XdeviceDanteDeviceOnlineStatusChangedHandler (XComponent* d, bool online) override { add (d, "dante online " + flag (online)); }
        void XdeviceDanteInterfaceOnlineStatusChangedHandler (int i, bool online, int speed) override
        {
            add ("interface online " + String (i) + " " + flag (online) + " " + String (speed));
        }
        void XdeviceDanteDeviceDetailChangedHandler() override                   { add ("detail"); }
        void XdeviceDanteNumberIOChangedHandler (int in, int out) override       { add ("io " + String (in) + " " + String (out)); }
        // The first flag tells a confirmed value from a merely announced one: "tx name 1 3 Vox"
        // against "tx name 0 3 Vox".
        void XdeviceDanteTransmitNameChanged (bool c, int n, const String& t) override    { add (channel ("tx name", c, n) + t); }
        void XdeviceDanteTransmitLabelChanged (bool c, int n, const String& t) override   { add (channel ("tx label", c, n) + t); }
        void XdeviceDanteTransmitEnabledChanged (bool c, int n, bool b) override          { add (channel ("tx enabled", c, n) + flag (b)); }
        void XdeviceDanteTransmitMuteChanged (bool c, int n, bool b) override             { add (channel ("tx mute", c, n) + flag (b)); }
        void XdeviceDanteTransmitSamplingChanged (int n, int rate) override               { add ("tx rate " + String (n) + " " + String (rate)); }
        void XdeviceDanteReceiveNameChanged (bool c, int n, const String& t) override     { add (channel ("rx name", c, n) + t); }
        void XdeviceDanteReceiveMuteChanged (bool c, int n, bool b) override              { add (channel ("rx mute", c, n) + flag (b)); }
        void XdeviceDanteReceiveConnectionChanged (bool c, int n, const String& t) override { add (channel ("rx connection", c, n) + t); }
        void XdeviceDanteReceiveSamplingChanged (int n, int rate) override                { add ("rx rate " + String (n) + " " + String (rate)); }

    private:
        void add (const String& text)    { calls.add (list + " " + text); }
        // A call that names the wrong entry gets a suffix, so it fails the comparison instead of
        // passing unnoticed.
        void add (XComponent* d, const String& text) { add (d == device ? text : text + " (another device)"); }
        static String flag (bool b)      { return b ? "1" : "0"; }
        // Ends with a space because the callers append the value directly.
        static String channel (const char* what, bool confirmed, int n)  { return String (what) + " " + flag (confirmed) + " " + String (n) + " "; }
        static String bytes (const unsigned char* data, int size)   { return data != nullptr ? String::toHexString (data, size, 0) : "-"; }

        // Shared by the recorders of one entry, so calls on different lists keep their order
        // relative to each other.
        StringArray& calls;
        String list;
        const XComponent* device;
    };

    // An entry with a recorder on each of its three lists and a change counter.
    struct ObservedEntry
    {
        // Members are built in the order of their declaration: the entry and the list exist before
        // the recorders that refer to them.
        explicit ObservedEntry (XDeviceProxy* proxy)
            : entry (proxy), status (calls, "s", &entry), updated (calls, "u", &entry), detail (calls, "d", &entry),
              changes (entry)
        {
            entry.XaddOnlineStatusChangedListener (&status);
            entry.XaddDanteUpdatedListener (&updated);
            entry.XaddDanteDetailUpdatedListener (&detail);
        }

        // Needed because the entry is declared first and so destroyed last, and it tells its
        // listeners when it goes. Still registered, the recorders would be called after their own
        // end.
        ~ObservedEntry()
        {
            entry.XremoveOnlineStatusChangedListener (&status);
            entry.XremoveDanteUpdatedListener (&updated);
            entry.XremoveDanteDetailUpdatedListener (&detail);
        }

        // What the listeners heard since the last take, and the number of change messages.
        StringArray take()                  { drain(); auto result = calls; calls.clear(); return result; }
        // Reads and resets in one step, so each count covers the time since the previous take. It
        // leaves the recorded calls alone, and `take` leaves this counter alone.
        int takeChanges()                   { drain(); return changes.count.exchange (0); }

        // Keep the entry ahead of the list, the recorders and the counter; their construction
        // depends on this order.
        XPhysicalDevice entry;
        StringArray calls;
        Recorder status, updated, detail;
        ChangeCounter changes;
    };

    // The name and vendor set here return in the expected "identity Stagebox,Maker,Brooklyn", the
    // 8 by 8 channels in "io 8 8". Two interfaces make 0 and 1 the valid numbers.
    std::unique_ptr<XDanteDeviceID> danteRecord()
    {
        auto record = std::make_unique<XDanteDeviceID>();
        record->XsetDeviceID ((int64) C_danteID);
        record->XsetDeviceName ("Stagebox");
        record->XsetDanteNumOfInterface (2);
        record->XsetDanteNumOfInput (8);
        record->XsetDanteNumOfOutput (8);
        record->XsetDanteDeviceVendor ("Maker");
        return record;
    }

    // A Dante unit whose every value read by the decoding differs from the default: interface 0
    // up at 1000 Mbit/s, interface 1 down; named, labelled, enabled and unmuted channels.
    void fillDante (XDanteDeviceProxy& dante)
    {
        dante.XdeviceVersionUpdate ("Brooklyn", "4.1", "3.0", 5);
        // The lowest byte of the number is the first byte of the address: 0x0A00A8C0 is announced
        // as c0a8000a, so byte 3 reads 10, and 11 for interface 1.
        dante.XdeviceInterfaceUpdate (2, 0, C_mac0, 0x0A00A8C0u);
        dante.XdeviceInterfaceUpdate (2, 1, C_mac1, 0x0B00A8C0u);
        // Interface 1 gets no such update and keeps its defaults, hence the expected "interface
        // online 1 0 0".
        dante.XdeviceInterfaceOnlineStatusUpdate (0, true, 1000);
        dante.XdeviceDanteTransmitChannelNameChanged (3, "Vox", "Lead");
        // The two flags are enabled and muted, in that order: channel 1 gives "tx enabled 0 1 1"
        // and "tx mute 0 1 0".
        dante.XdeviceDanteTransmitChannelInfoChanged (1, 48000, true, false);
        dante.XdeviceDanteReceiveChannelNameChanged (2, "In 3");
        dante.XdeviceDanteReceiveChannelConnectionChanged (2, "Out1@Desk");
        dante.XdeviceDanteReceiveChannelInfoChanged (5, 96000, false);
        // Clears out whatever the updates posted, so that none of it arrives in the middle of a
        // later comparison.
        drain();
    }

    StringArray texts (std::initializer_list<const char*> items)
    {
        StringArray result;
        for (auto* item : items)
            result.add (item);
        return result;
    }

    // Continues one character after each hit, so overlapping matches would count too.
    int occurrences (const String& text, const String& needle)
    {
        int count = 0;
        for (int at = text.indexOf (needle); at >= 0; at = text.indexOf (at + 1, needle))
            ++count;
        return count;
    }

    // A negative channel means the letter goes out alone. Channel 0 is a real one and is sent, as
    // in the statistics row.
    void send (XBaseProxy& source, XProxyActionType action, int channel)
    {
        if (channel < 0)
            source.XsendActionMessage (action);
        else
            source.XsendActionMessage (action, channel);
    }
}

//==============================================================================
TEST (XPhysicalDevice, EachActionLetterGivesItsListenerCallAndChangeMessage)
{
    struct Row
    {
        XProxyActionType action;
        int channel;                // -1: the letter alone
        // Also picks the sender: such a row's letter comes from the Dante proxy, the others from
        // whichever proxy is bound to the entry.
        bool dante;                 // decoded only with a Dante proxy
        StringArray calls;
        int changes;
    };

    // The expected texts rest on the values of `danteRecord` and `fillDante`; change one there and
    // the rows that use it have to follow. A row with neither calls nor changes still counts,
    // because it proves that the letter stays without effect.
    const Row rows[] = {
        { XProxyActionIdentity, -1, false, {}, 1 },
        { XProxyActionDeviceStatus, -1, false, texts ({ "s status word" }), 0 },
        { XProxyActionLocalStatus, -1, false, texts ({ "s local status word" }), 0 },
        { XProxyActionTCPTest, -1, false, texts ({ "s network test" }), 0 },
        { XProxyActionUDPTest, -1, false, texts ({ "s network test" }), 0 },
        { XProxyActionConfiguration, -1, false, {}, 0 },
        { XProxyActionFirmware, -1, false, {}, 1 },
        { XProxyActionNetworkSettings, -1, false, {}, 1 },
        { XProxyActionDanteIdentity, -1, true, texts ({ "u identity Stagebox,Maker,Brooklyn" }), 0 },
        { XProxyActionDanteOnline, -1, true, texts ({ "u dante online 1" }), 1 },
        { XProxyActionDanteInterfaceAddress, -1, true,
          texts ({ "u interface 2 0 001dc1000001 c0a8000a", "u interface 2 1 001dc1000002 c0a8000b" }), 0 },
        // Each interface with its own link state.
        { XProxyActionDanteInterfaceOnline, -1, true, texts ({ "u interface online 0 1 1000", "u interface online 1 0 0" }), 1 },
        { XProxyActionDanteDetails, -1, true, texts ({ "d detail" }), 0 },
        { XProxyActionDanteChannelCount, -1, true, texts ({ "u io 8 8" }), 0 },
        { XProxyActionTxName, 3, true, texts ({ "u tx name 0 3 Vox" }), 0 },
        { XProxyActionTxLabel, 3, true, texts ({ "u tx label 0 3 Lead" }), 0 },
        { XProxyActionTxSamplingRate, 1, true, texts ({ "u tx rate 1 48000" }), 0 },
        { XProxyActionTxMute, 1, true, texts ({ "u tx mute 0 1 0" }), 0 },
        { XProxyActionTxEnable, 1, true, texts ({ "u tx enabled 0 1 1" }), 0 },
        // A receive channel's name event carries its name, not its subscription.
        { XProxyActionRxName, 2, true, texts ({ "u rx name 0 2 In 3" }), 0 },
        { XProxyActionRxSamplingRate, 5, true, texts ({ "u rx rate 5 96000" }), 0 },
        { XProxyActionRxMute, 5, true, texts ({ "u rx mute 0 5 0" }), 0 },
        { XProxyActionRxConnection, 2, true, texts ({ "u rx connection 0 2 Out1@Desk" }), 0 },
        { XProxyActionTxNameConfirmed, 3, true, texts ({ "u tx name 1 3 Vox" }), 0 },
        { XProxyActionTxLabelConfirmed, 3, true, texts ({ "u tx label 1 3 Lead" }), 0 },
        { XProxyActionTxMuteConfirmed, 1, true, texts ({ "u tx mute 1 1 0" }), 0 },
        { XProxyActionTxEnableConfirmed, 1, true, texts ({ "u tx enabled 1 1 1" }), 0 },
        { XProxyActionRxNameConfirmed, 2, true, texts ({ "u rx name 1 2 In 3" }), 0 },
        { XProxyActionRxMuteConfirmed, 5, true, texts ({ "u rx mute 1 5 0" }), 0 },
        { XProxyActionRxConnectionConfirmed, 2, true, texts ({ "u rx connection 1 2 Out1@Desk" }), 0 },
        { XProxyActionDanteLatency, -1, true, texts ({ "d detail" }), 0 },
        { XProxyActionDanteClocking, -1, true, texts ({ "d detail" }), 0 },
        { XProxyActionDanteStatistics, 0, true, texts ({ "d detail" }), 0 },
        // Letters no entry decodes: logged as unhandled with a Dante proxy, dropped without.
        { XProxyActionClock, -1, true, {}, 0 },
        { XProxyActionDeviceAdded, -1, true, {}, 0 },
    };

    // The Dante letters reach the entry from an auxiliary Dante proxy, from a bound Dante proxy,
    // or (without either) are ignored; the device letters always come from the bound proxy.
    enum Setting { Auxiliary, Bound, NoDante };

    // The whole table runs once per setting, since the entry must decode Dante letters alike
    // whether the Dante proxy is its main one or an added one.
    for (const auto setting : { Auxiliary, Bound, NoDante })
    {
        SCOPED_TRACE ("setting " + std::to_string ((int) setting));
        const auto cabrelon = cabrelonRecord (C_cabrelonID, "Rack 1", "CAB-DSP");
        XCabrelonDeviceProxy cabrelonProxy (cabrelon.get());
        const auto record = danteRecord();
        XDanteDeviceProxy danteProxy (record.get());
        fillDante (danteProxy);

        // Starts after the proxies were filled, so the counts at the end concern the letters of
        // the table. The inner block destroys the entry before the log is read.
        XLogCapture log;
        {
            // The cast gives both branches one type; the two proxy classes have no implicit
            // conversion to each other.
            ObservedEntry observed (setting == Bound ? (XDeviceProxy*) &danteProxy : &cabrelonProxy);
            if (setting == Auxiliary)
                observed.entry.XsetDanteAuxDeviceProxy (&danteProxy);
            // Attaching the auxiliary proxy already produces a "dante added" call; without this
            // take the first row would find it in its list.
            observed.take();
            observed.takeChanges();

            for (const auto& row : rows)
            {
                SCOPED_TRACE (XBaseProxy::C_actionText[row.action].toStdString() + "@" + std::to_string (row.channel));
                // Without a Dante proxy, the Dante rows must give nothing at all, while the device
                // rows keep their full expectation.
                const bool decoded = ! row.dante || setting != NoDante;
                // In the bound setting the entry's own proxy is the Dante one, so device letters
                // are sent from it as well and must decode the same way.
                send (row.dante ? (XBaseProxy&) danteProxy : *observed.entry.XgetDeviceProxy(), row.action, row.channel);

                // The drain in here delivers the change messages too, but they stay in their
                // counter until the next line reads them.
                EXPECT_EQ (observed.take(), decoded ? row.calls : StringArray());
                EXPECT_EQ (observed.takeChanges(), decoded ? row.changes : 0);
            }
        }

        const String unhandled ("XComponent::actionListenerCallback: Unhandled Action:");
        // The 2 stands for the last two rows of the table, one error line each. Without a Dante
        // proxy those letters never reach the entry, which leaves 0.
        EXPECT_EQ (log.XcountErrorLines (unhandled + "o") + log.XcountErrorLines (unhandled + "P"), setting == NoDante ? 0 : 2);
        // Counts the message for whatever letter follows it. With the sum above also at 2, a third
        // unhandled letter would show up here.
        EXPECT_EQ (occurrences (log.XgetText(), unhandled), setting == NoDante ? 0 : 2) << "nothing else is unhandled";
    }
}

//==============================================================================
TEST (XPhysicalDevice, OnlineStateReachesTheListenersOnlyWhenItChanges)
{
    struct Kind
    {
        const char* name;
        std::function<std::unique_ptr<XDeviceProxy>()> make;
        // The families announce their online state with different letters, and both must lead to
        // the same listener call.
        XProxyActionType letter;
    };

    const Kind kinds[] = {
        { "Cabrelon", [] { return std::make_unique<XCabrelonDeviceProxy> (cabrelonRecord (C_cabrelonID, "Rack 1", "CAB-DSP").get()); },
          XProxyActionOnlineStatus },
        { "serial gateway", []
          {
              XIP232DeviceID::Ptr record (new XIP232DeviceID());
              record->XsetDeviceID (0x0090E8000001ll);
              return std::make_unique<XIP232DeviceProxy> (record.get());
          },
          XProxyActionIP232Online },
    };

    for (const auto& kind : kinds)
    {
        SCOPED_TRACE (kind.name);
        auto proxy = kind.make();
        // Set and delivered before the entry exists, so the entry has to take its starting state
        // from the proxy rather than from a message.
        proxy->XsetProxyOnlineStatus (true);
        drain();

        ObservedEntry observed (proxy.get());
        EXPECT_TRUE (observed.entry.XisDeviceOnline());

        // Announces the state again without changing it. An entry that had not taken over the
        // proxy's state would report "online 1" here.
        proxy->XsendActionMessage (kind.letter);
        EXPECT_EQ (observed.take(), StringArray()) << "no change since the entry was made";

        // A real change gives one call; the letter repeated right after it must give none.
        proxy->XsetProxyOnlineStatus (false);
        EXPECT_EQ (observed.take(), texts ({ "s online 0" }));
        proxy->XsendActionMessage (kind.letter);
        EXPECT_EQ (observed.take(), StringArray());

        proxy->XsetProxyOnlineStatus (true);
        EXPECT_EQ (observed.take(), texts ({ "s online 1" }));
        // No earlier line resets the counter, so the 0 covers the entry's whole life: unlike the
        // Dante online letter, these transitions post no change message.
        EXPECT_EQ (observed.takeChanges(), 0);
    }
}

// A status set through the entry is written down to the proxy and stays silent when the proxy's
// letter returns, while a status set on the proxy itself is reported.
TEST (XPhysicalDevice, ReadyStatusSetThroughTheEntryIsNotReportedBackToIt)
{
    const auto record = cabrelonRecord (C_cabrelonID, "Rack 1", "CAB-DSP");
    XCabrelonDeviceProxy proxy (record.get());
    // Failed differs from the NotSet that an entry without a proxy reports, so the silence below
    // shows that the entry started from the proxy's value.
    proxy.XsetDeviceReadyStatus (KorvelDeviceReadyStatusFailed);
    drain();

    // The stored status starts as the proxy's: the same status announced again is no change.
    ObservedEntry observed (&proxy);
    proxy.XsendActionMessage (XProxyActionReadyStatus);
    EXPECT_EQ (observed.take(), StringArray());

    observed.entry.XsetDeviceReadyStatus (KorvelDeviceReadyStatusWaitingForProject);
    // Proves that the status did arrive in the proxy; without this, the silence checked next would
    // also fit a call that did nothing.
    EXPECT_EQ (proxy.XisDeviceReady(), KorvelDeviceReadyStatusWaitingForProject);
    EXPECT_EQ (observed.take(), StringArray());

    proxy.XsetDeviceReadyStatus (KorvelDeviceReadyStatusReady);
    // The 1 is the number of the Ready value, as the recorder prints the status as an integer.
    EXPECT_EQ (observed.take(), texts ({ "s ready 1" }));
}

// Builds the entry by object ID instead of by constructor, the path that gives it the device's
// name and the sizable defaults.
TEST (XPhysicalDevice, FactoryMadeEntryBearsTheDeviceNameAndFollowsRenames)
{
    const auto record = cabrelonRecord (C_cabrelonID, "Rack 1", "CAB-DSP");
    XCabrelonDeviceProxy proxy (record.get());

    // The test owns the object the factory returns; the proxy stays a local of the test and
    // outlives it.
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (320000, nullptr, &proxy));
    auto* entry = dynamic_cast<XPhysicalDevice*> (made.get());
    // Stops the test here if the cast fails, because each line below uses the pointer.
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->XgetDeviceProxy(), &proxy);
    EXPECT_EQ (entry->XgetComponentName(), "Rack 1");
    EXPECT_EQ (entry->XgetDeviceID(), (int64) C_cabrelonID);
    EXPECT_EQ (entry->XgetDeviceModel(), "CAB-DSP");
    EXPECT_NE (entry->XgetComponentWidth(), 200) << "the sizable defaults replace the constructor's size";

    ChangeCounter changes (*entry);
    // The entry learns of the new name through a message, so its component name is current only
    // after the drain.
    proxy.XsetDeviceName ("Rack 2");
    drain();
    EXPECT_EQ (entry->XgetComponentName(), "Rack 2");
    // At least one, since the test does not fix how many messages a rename posts.
    EXPECT_GE (changes.count.load(), 1);
}

TEST (XPhysicalDevice, AuxiliaryDanteProxyCanBeSetReplacedAndCleared)
{
    const auto cabrelon = cabrelonRecord (C_cabrelonID, "Rack 1", "CAB-DSP");
    XCabrelonDeviceProxy cabrelonProxy (cabrelon.get());
    const auto record = danteRecord();
    XDanteDeviceProxy first (record.get());
    // Made from the same record and filled alike, so the texts of the two proxies are equal. What
    // tells them apart is which one is sending when a call arrives.
    XDanteDeviceProxy second (record.get());
    fillDante (first);
    fillDante (second);

    ObservedEntry observed (&cabrelonProxy);
    auto& entry = observed.entry;

    entry.XsetDanteAuxDeviceProxy (nullptr);
    EXPECT_EQ (observed.take(), texts ({ "s dante added" })) << "told even when nothing was set";
    EXPECT_FALSE (entry.XhasDanteProxy());

    entry.XsetDanteAuxDeviceProxy (&first);
    // Replaces the first proxy without clearing it in between; the entry has to detach from the
    // old one by itself and tells the listeners once per call.
    entry.XsetDanteAuxDeviceProxy (&second);
    EXPECT_EQ (observed.take(), texts ({ "s dante added", "s dante added" }));
    EXPECT_EQ (entry.XgetAuxDanteProxy(), &second);

    first.XsendActionMessage (XProxyActionTxName, 3);
    EXPECT_EQ (observed.take(), StringArray()) << "the replaced proxy is no longer heard";
    second.XsendActionMessage (XProxyActionTxName, 3);
    EXPECT_EQ (observed.take(), texts ({ "u tx name 0 3 Vox" }));

    // Clearing is announced with the same "dante added" text as setting. That text is all that may
    // arrive, so the letter sent next was not heard.
    entry.XsetDanteAuxDeviceProxy (nullptr);
    second.XsendActionMessage (XProxyActionTxName, 3);
    EXPECT_EQ (observed.take(), texts ({ "s dante added" }));
    EXPECT_FALSE (entry.XhasDanteProxy());
}

TEST (XPhysicalDevice, DestroyedEntryTellsItsListenersFirstAndHearsNothingAfterwards)
{
    const auto cabrelon = cabrelonRecord (C_cabrelonID, "Rack 1", "CAB-DSP");
    XCabrelonDeviceProxy cabrelonProxy (cabrelon.get());
    const auto record = danteRecord();
    XDanteDeviceProxy danteProxy (record.get());

    StringArray calls;
    // Held by pointer so that the entry can end in the middle of the test while proxies and
    // recorders live on. An `ObservedEntry` would not do here: it removes its listeners before the
    // entry goes.
    auto entry = std::make_unique<XPhysicalDevice> (&cabrelonProxy);
    entry->XsetDanteAuxDeviceProxy (&danteProxy);
    Recorder status (calls, "s", entry.get()), updated (calls, "u", entry.get());
    entry->XaddOnlineStatusChangedListener (&status);
    entry->XaddDanteUpdatedListener (&updated);
    drain();
    calls.clear();

    // Letters already on their way when the entry goes, and letters sent after it went.
    cabrelonProxy.XsendActionMessage (XProxyActionDeviceStatus);
    // No drain between these letters and the reset: they are still in the queue when the entry is
    // destroyed.
    danteProxy.XsendActionMessage (XProxyActionTxName, 3);
    entry.reset();
    // Read without draining, so the listener was told directly from the destruction and not by a
    // posted message. The Dante-updated list hears nothing of it.
    EXPECT_EQ (calls, texts ({ "s destroyed" }));

    cabrelonProxy.XsendActionMessage (XProxyActionDeviceStatus);
    danteProxy.XsendActionMessage (XProxyActionDanteIdentity);
    cabrelonProxy.XsendChangedMesssage();
    // Delivers the letters from before the destruction together with those from after it. Neither
    // may reach the entry that is gone.
    drain();
    EXPECT_EQ (calls, texts ({ "s destroyed" }));
}

TEST (XPhysicalDevice, DanteInterfaceQueriesAskTheirInterfaceAndRefuseOthersUnasked)
{
    const auto cabrelon = cabrelonRecord (C_cabrelonID, "Rack 1", "CAB-DSP");
    XCabrelonDeviceProxy cabrelonProxy (cabrelon.get());
    const auto record = danteRecord();
    XDanteDeviceProxy danteProxy (record.get());
    fillDante (danteProxy);
    // Each 64-bit number carries the use in its upper half and the errors in its lower: transmit
    // gives 5 and 2, receive 7 and 1, and the flags are 4. Interface 0 gets no update and stays at
    // 0.
    danteProxy.XdeviceIfstatUpdate (1, (5ull << 32) | 2u, (7ull << 32) | 1u, 4);
    drain();

    XPhysicalDevice entry (&cabrelonProxy);
    entry.XsetDanteAuxDeviceProxy (&danteProxy);

    // The two expected values differ in each row, so a query that ignored its argument and asked a
    // fixed interface would fail.
    struct Query { const char* name; std::function<int (int)> ask; int interface0; int interface1; };
    const Query queries[] = {
        { "online", [&] (int i) { return (int) entry.XgetDanteInterfaceOnline (i); }, 1, 0 },
        { "speed", [&] (int i) { return entry.XgetDanteInterfaceSpeed (i); }, 1000, 0 },
        { "transmit use", [&] (int i) { return entry.XgetDanteInterfaceTxUtil (i); }, 0, 5 },
        { "transmit errors", [&] (int i) { return entry.XgetDanteInterfaceTxError (i); }, 0, 2 },
        { "receive use", [&] (int i) { return entry.XgetDanteInterfaceRxUtil (i); }, 0, 7 },
        { "receive errors", [&] (int i) { return entry.XgetDanteInterfaceRxError (i); }, 0, 1 },
        { "flags", [&] (int i) { return (int) entry.XgetDanteInterfaceFlags (i); }, 0, 4 },
        { "address byte 3", [&] (int i) { return (int) entry.XgetDanteDeviceIp (i).value_or (XDeviceIPv4Address {})[3]; }, 10, 11 },
        { "MAC byte 5", [&] (int i) { return (int) entry.XgetDanteDeviceMac (i).value_or (XDeviceMacAddress {})[5]; }, 1, 2 },
    };

    for (const auto& query : queries)
    {
        SCOPED_TRACE (query.name);
        EXPECT_EQ (query.ask (0), query.interface0);
        EXPECT_EQ (query.ask (1), query.interface1);
    }

    XLogCapture log;
    // With two interfaces, 2 is the first number too high and -1 the first too low; together the
    // two calls cover both ends of the range.
    EXPECT_FALSE (entry.XgetDanteDeviceIp (2).has_value());
    EXPECT_EQ (entry.XgetDanteDeviceClockStateName (-1), String());
    EXPECT_EQ (log.XcountErrorLines ("XPhysicalDevice->XgetDanteDeviceIp: Invalid interface Number 2"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XPhysicalDevice->XgetDanteDeviceClockStateName: Invalid interface Number -1"), 1);
    EXPECT_FALSE (log.XgetText().contains ("XDanteDeviceProxy")) << "the proxy is not asked";
}

TEST (XPhysicalDevice, WithoutProxiesEveryQueryGivesItsDefaultAndNothingIsDecoded)
{
    // An entry may be made without a proxy, and each query then has to answer by itself. The
    // neutral answers are not all zero or false, so a new query needs its default chosen with
    // care.
    XPhysicalDevice entry (nullptr);
    StringArray calls;
    Recorder status (calls, "s", &entry);
    entry.XaddOnlineStatusChangedListener (&status);

    EXPECT_EQ (entry.XgetDeviceID(), 0);
    EXPECT_EQ (entry.XgetDeviceIDObj(), nullptr);
    EXPECT_FALSE (entry.XgetDeviceMac().has_value());
    EXPECT_EQ (entry.XgetNetworkViewGUIObjectID(), 410000);
    EXPECT_EQ (entry.XgetDeviceImageName(), "device_default_png");
    EXPECT_EQ (entry.XgetDeviceVendor(), "Unknown");
    // Starts as true so that the false checked below can only have been written by the call.
    bool clockAhead = true;
    EXPECT_FALSE (entry.XisDeviceRTCError (clockAhead));
    EXPECT_FALSE (clockAhead);
    // There is no proxy to take the status and the entry does not keep it either, so the query
    // still gives NotSet.
    entry.XsetDeviceReadyStatus (KorvelDeviceReadyStatusWaitingForProject);
    EXPECT_EQ (entry.XisDeviceReady(), KorvelDeviceReadyStatusNotSet);

    // An unknown channel counts as muted and, two lines down, as not enabled, so a missing proxy
    // never looks like a channel that is passing sound.
    EXPECT_TRUE (entry.XgetDanteTransmitChannelMuteState (0));
    EXPECT_TRUE (entry.XgetDanteReceiveChannelMuteState (0));
    EXPECT_FALSE (entry.XgetDanteTransmitChannelEnableState (0));
    EXPECT_EQ (entry.XgetDanteDeviceClockServoState(), 6);
    EXPECT_TRUE (entry.XgetDanteDeviceAvailableSRate().isEmpty());
    EXPECT_EQ (entry.XgetDanteReceiveConnectionNames(), nullptr);
    EXPECT_FALSE (entry.XconfigDeviceInterfaceStatic (0, 1, 2, 3, 4)) << "a command that reached nothing is no success";

    XLogCapture log;
    // Calls the handler directly, as there is no proxy to send the letters. It runs at once, so
    // the list can be compared without a drain.
    for (auto action : { XProxyActionOnlineStatus, XProxyActionDeviceStatus, XProxyActionTxName, XProxyActionClock })
        entry.actionListenerCallback (XBaseProxy::C_actionText[action]);
    entry.XobjectClone (nullptr, false);
    EXPECT_EQ (calls, StringArray());
    EXPECT_EQ (log.XcountErrorLines ("XPhysicalDevice::XobjectClone: Does NOT support object clone for Physical Device!"), 1);
    EXPECT_FALSE (log.XgetText().contains ("Unhandled")) << "letters without a proxy are dropped silently";
    // The recorder is declared after the entry and so destroyed before it; left registered, it
    // would be called by the entry's destruction when it no longer exists.
    entry.XremoveOnlineStatusChangedListener (&status);
}

TEST (XPhysicalDevice, DanteTablesAndCommandsReachTheAuxiliaryProxy)
{
    const auto cabrelon = cabrelonRecord (C_cabrelonID, "Rack 1", "CAB-DSP");
    XCabrelonDeviceProxy cabrelonProxy (cabrelon.get());
    const auto record = danteRecord();
    XDanteDeviceProxy danteProxy (record.get());
    XPhysicalDevice entry (&cabrelonProxy);
    entry.XsetDanteAuxDeviceProxy (&danteProxy);

    // Compares addresses, not contents: the entry hands out the proxy's own table, so the pointer
    // is good only as long as that proxy lives.
    EXPECT_EQ (entry.XgetDanteReceiveConnectionNames(), &danteProxy.XgetDanteReceiveConnectionNames());
    EXPECT_EQ (entry.XgetDanteTransmitChannelSamplingRates(), &danteProxy.XgetDanteTransmitChannelSamplingRates());
    EXPECT_EQ (entry.XgetDanteDeviceName(), "Stagebox");

    // Switched on and off again, because a check in one direction could pass on the proxy's
    // initial state alone.
    entry.XenableDanteIfstatPeriodicQuery (true);
    EXPECT_TRUE (danteProxy.XisIfstatPeriodicQueryEnabled());
    entry.XenableDanteIfstatPeriodicQuery (false);
    EXPECT_FALSE (danteProxy.XisIfstatPeriodicQueryEnabled());

    // The Dante proxy reaches no device here and says so; the entry passes that on.
    EXPECT_FALSE (entry.XconfigSetDeviceReceiveChannelName (2, "In"));
}
