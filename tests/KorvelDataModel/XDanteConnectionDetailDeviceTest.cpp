/*
 * Checks a Dante detail device from both sides: what the unit reports has to show up in the
 * device's channel points, name and listeners, and what a view commands has to arrive at the unit
 * with its arguments and bring back the unit's answer. A test makes its device through the object
 * factory from the fixture's unit, then either sends updates through the unit's proxy, draining
 * the message queue before it checks, or calls the device's handlers directly and checks at once.
 * Recorders turn what they hear into text lines, so one comparison covers the order, the arguments
 * and the number of calls. Listeners are locals declared after the device, so they go first and
 * have to be taken off it before the test ends.
 */
#include "XDanteRoutingSupport.h"
#include "XModelTestClasses.h"
#include "XPhysicalDeviceManagerTestSupport.h"
#include "KorvelDataModel/KorvelSystem/XSystemDanteConnectionDetailIO.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxy.h"
#include "support/MessageQueue.h"
#include <functional>
#include <limits>

// Named, not file-local: the unity batches put these beside other tests' helpers.
namespace XDanteDetailDeviceTest
{
    // Signed here, while the device reports its mapped ID unsigned, hence the casts to uint64
    // where the two are compared.
    constexpr int64 C_unitID = 0x001DC1000020ll;

    // Looked for as part of a log line, so whatever the line says after this text does not matter.
    const String C_badCountLine ("XDanteConnectionDetailDevice::XsetNumOfDanteInputOutput: Invalid Dante channel count");

    // What the connection listeners are told, one line a call: the side, the change type and the
    // channel. A listener given `leaveFrom` removes itself during its first call.
    class XRecordingConnectionListener : public XDanteConnectionListener
    {
    public:
        // Receive channels report here and transmit channels to the output handler; the leading
        // "in" or "out" is how a test tells which of the two was called.
        void XdanteConnectionInputModifiedHandler (KorvelDanteConnectionChangeType type, XBaseDevice* device, int channel) override
        {
            note ("in", type, device, channel);
        }
        void XdanteConnectionOutputModifiedHandler (KorvelDanteConnectionChangeType type, XBaseDevice* device, int channel) override
        {
            note ("out", type, device, channel);
        }

        // A transmit name change on channel 3 gives "out 7 3". The type is kept as its number, so
        // the tests also pin the values of the enum.
        StringArray calls;
        // The sender of each call, at the same index as its line in `calls` as long as a test
        // empties both together.
        Array<XBaseDevice*> devices;
        // Not owned. Set it before the first notification; it is null again once it has been used.
        XDanteConnectionDetailDevice* leaveFrom = nullptr;

    private:
        void note (const char* side, KorvelDanteConnectionChangeType type, XBaseDevice* device, int channel)
        {
            calls.add (String (side) + " " + String ((int) type) + " " + String (channel));
            devices.add (device);
            // The call is recorded before the listener leaves, so the call it leaves in still
            // counts. The pointer is cleared before the removal runs, so later calls do not try to
            // remove it again.
            if (leaveFrom != nullptr)
                std::exchange (leaveFrom, nullptr)->XremoveDanteConnectionListener (this);
        }
    };

    // This notification carries no arguments, so a count is all there is to compare.
    class XRecordingDetailListener : public XDanteDetailListener
    {
    public:
        void XdanteDeviceDetailUpdatedHandler() override    { ++calls; }
        int calls = 0;
    };

    // The change messages a step sends.
    int xchangesOf (XComponent& component, const std::function<void()>& step)
    {
        XModelTest::XChangeCounter counter;
        component.addChangeListener (&counter);
        step();
        // Delivers what the step left pending while the counter is still attached; taken off
        // first, the counter would miss those messages and the result would be too low.
        component.dispatchPendingMessages();
        // The counter is a local, so the component must not keep a pointer to it after the return.
        component.removeChangeListener (&counter);
        return counter.count;
    }

    // The channel points of a device, as "inputs/outputs", and its network ports.
    String xchannelPoints (XDanteConnectionDetailDevice& device)
    {
        // Inputs come first: a unit reporting 2 inputs and 3 outputs gives "2/3". Having both in
        // one text lets a single expectation catch a wrong count as well as swapped sides.
        return String (device.XgetNumberOfPointForType (KorvelIOTypeDanteDetail, KorvelIOBehaviorInput)) + "/"
             + String (device.XgetNumberOfPointForType (KorvelIOTypeDanteDetail, KorvelIOBehaviorOutput));
    }
}

using namespace XDanteDetailDeviceTest;

// Gives each test a fresh unit to map. A device is a local of the test body, so it is destroyed
// before the unit it is mapped to, which belongs to the fixture. The tables are declared ahead of
// the unit, so they are set up before it and outlive it.
class XDanteConnectionDetailDeviceTest : public testing::Test
{
protected:
    // A detail device made by the factory for `entry` (none: unmapped).
    static std::unique_ptr<XDanteConnectionDetailDevice> xmakeDevice (XPhysicalDevice* entry = nullptr)
    {
        // The factory hands back a base pointer that the caller owns, so it is held at once and
        // cannot leak if the cast below fails.
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (XDanteRouting::C_detailDeviceID, nullptr, entry));
        // For a moment both pointers hold the same object, and `made` lets go only if the cast
        // succeeded. If the factory made something else, `device` is null, `made` deletes the
        // object and the caller gets null.
        std::unique_ptr<XDanteConnectionDetailDevice> device (dynamic_cast<XDanteConnectionDetailDevice*> (made.get()));
        if (device != nullptr)
            made.release();
        return device;
    }

    XDanteRouting::XEmbeddedTables tables;
    XDanteRouting::XUnit unit { C_unitID, "Stagebox", 4, 4 };
};

//==============================================================================
TEST_F (XDanteConnectionDetailDeviceTest, TheFactoryMakesAMappedDeviceTheUserCannotEdit)
{
    ASSERT_TRUE (tables.loaded);
    auto device = xmakeDevice (unit.entry.get());
    // Stops the test on null, since the checks below dereference the device.
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->XgetObjectID(), XDanteRouting::C_detailDeviceID);
    EXPECT_TRUE (device->XisDeviceMappedAndConnected());
    EXPECT_EQ (device->XgetMappedDeviceID(), (uint64) C_unitID);
    EXPECT_EQ (device->XgetComponentWidth(), 250);
    EXPECT_EQ (device->XgetComponentHeight(), 120);
    EXPECT_FALSE (device->XisEditable());
    EXPECT_EQ (device->XgetNetworkViewGUIObjectID(), 410007);
    EXPECT_TRUE (device->XgetDanteDeviceNameDescription().isEmpty());

    device->XsetDanteDeviceNameDescription ("Left rack");
    // Initializing resets the description: the "Left rack" set just before has to be gone. It must
    // not make the device editable either.
    device->XobjectInitialize();
    EXPECT_TRUE (device->XgetDanteDeviceNameDescription().isEmpty());
    EXPECT_FALSE (device->XisEditable());
}

TEST_F (XDanteConnectionDetailDeviceTest, TheUnitsChannelsBecomeChannelPointsAndNoNetworkPorts)
{
    auto device = xmakeDevice (unit.entry.get());
    // Sent to the unit's proxy rather than to the device, so the path from the unit to the device
    // is covered too.
    unit.proxy->XdeviceNumberOfDanteIOUpdate (64, 64);
    // Lets the update pass through the message queue before the points are counted.
    korveltest::drainMessageQueue (3);

    EXPECT_EQ (xchannelPoints (*device), "64/64");
    EXPECT_EQ (device->XgetNumberOfInputConnection(), 64);
    EXPECT_EQ (device->XgetNumberOfOutputConnection(), 64);
    EXPECT_EQ (device->XgetNumberOfPointForType (KorvelIOTypeSystemEthernet, KorvelIOBehaviorInput), 0);
    EXPECT_EQ (device->XgetNumberOfPointForType (KorvelIOTypeNetworkAudio, KorvelIOBehaviorInput), 0);
    for (const bool output : { false, true })
        for (int channel = 0; channel < 64; ++channel)
        {
            // Channels count from 0, so 64 of them are 0 to 63. The null check below ends the test
            // at the first gap and names its side and channel.
            auto* point = device->XgetChannelPoint (output, channel);
            ASSERT_NE (point, nullptr) << output << " " << channel;
            EXPECT_EQ (point->XgetObjectID(), 280013);
            EXPECT_EQ (point->XgetLinkObjectID(), 290013);
            EXPECT_EQ (point->XgetPointBehavior(), output ? KorvelIOBehaviorOutput : KorvelIOBehaviorInput);
        }

    // A smaller count has to take the surplus points away, not just add missing ones. The two
    // numbers differ so that swapped sides would show.
    unit.proxy->XdeviceNumberOfDanteIOUpdate (2, 3);
    korveltest::drainMessageQueue (3);
    EXPECT_EQ (xchannelPoints (*device), "2/3");
}

// Channel counts come from the unit: one the point lists cannot hold must not reach the card.
TEST_F (XDanteConnectionDetailDeviceTest, ChannelCountsOutsideThePointListsAreLoggedAndLeaveThePoints)
{
    auto device = xmakeDevice (unit.entry.get());
    // Gives the device points to lose: starting from "0/0", a refused count that wiped the lists
    // would go unnoticed.
    device->XsetNumOfDanteInputOutput (-1, 64, 64);

    struct Case { int inputs, outputs; };
    // In the first four rows one side is just out of range, -1 below or 257 above, while the other
    // stays at 64, so a check that looked at one side only would fail. The last two try the ends
    // of int.
    for (const Case c : { Case { -1, 64 }, Case { 64, -1 }, Case { 257, 64 }, Case { 64, 257 },
                          Case { std::numeric_limits<int>::max(), 0 }, Case { std::numeric_limits<int>::min(), 0 } })
    {
        // A new capture for each case, so the single expected line belongs to this case and not to
        // an earlier one.
        XLogCapture log;
        // Calls the handler directly, so the result can be checked without draining the queue.
        device->XdeviceDanteNumberIOChangedHandler (c.inputs, c.outputs);
        EXPECT_EQ (xchannelPoints (*device), "64/64") << c.inputs << " " << c.outputs;
        EXPECT_EQ (log.XcountLinesContaining (C_badCountLine), 1) << c.inputs << " " << c.outputs;
        EXPECT_EQ (log.XcountLinesContaining ("XsetCustomMasterCardConfig"), 0) << "the card is not asked";
    }

    // The interface count plays no part, and the lists' own bound is reached.
    XLogCapture log;
    // Held to the channel bound, the interface count of 300 would be refused. 256 on both sides
    // has to pass, where 257 was refused above.
    device->XsetNumOfDanteInputOutput (300, 256, 256);
    EXPECT_EQ (xchannelPoints (*device), "256/256");
    EXPECT_EQ (log.XcountLinesContaining (C_badCountLine), 0);
}

//==============================================================================
TEST_F (XDanteConnectionDetailDeviceTest, EachNotificationGivesItsChangeTypeAndRefreshesOnlyWhereItShows)
{
    auto device = xmakeDevice (unit.entry.get());
    // One of the two is added twice. Were it held twice, its list would have two lines after a
    // send and the comparison with a single line would fail.
    XRecordingConnectionListener first, second;
    device->XaddDanteConnectionListener (&first);
    device->XaddDanteConnectionListener (&second);
    device->XaddDanteConnectionListener (&first);   // held once

    using Send = std::function<void (XDanteConnectionDetailDevice&, bool confirmed)>;
    // The flag picks the expected type: `changed` when it is false, `confirmed` when it is true.
    // The two rate handlers take no flag, so their rows hold the same type twice and both passes
    // send the same thing. `refresh` says whether a change message has to follow.
    struct Row { const char* name; Send send; const char* side; int changed; int confirmed; bool refresh; };
    // Every row sends on channel 3. "transmit mute" traced: false gives "out 9 3", true gives "out
    // 14 3", and each send brings one change message. "receive mute" gives "in 1 3" and "in 5 3"
    // with none.
    const Row rows[] = {
        { "transmit name", [] (auto& d, bool f) { d.XdeviceDanteTransmitNameChanged (f, 3, "Tx"); }, "out", 7, 12, true },
        { "transmit label", [] (auto& d, bool f) { d.XdeviceDanteTransmitLabelChanged (f, 3, "Lead"); }, "out", 8, 13, true },
        { "transmit mute", [] (auto& d, bool f) { d.XdeviceDanteTransmitMuteChanged (f, 3, true); }, "out", 9, 14, true },
        { "transmit enable", [] (auto& d, bool f) { d.XdeviceDanteTransmitEnabledChanged (f, 3, true); }, "out", 11, 15, false },
        { "transmit rate", [] (auto& d, bool) { d.XdeviceDanteTransmitSamplingChanged (3, 48000); }, "out", 10, 10, false },
        { "receive name", [] (auto& d, bool f) { d.XdeviceDanteReceiveNameChanged (f, 3, "Rx"); }, "in", 0, 4, true },
        { "receive mute", [] (auto& d, bool f) { d.XdeviceDanteReceiveMuteChanged (f, 3, false); }, "in", 1, 5, false },
        { "receive subscription", [] (auto& d, bool f) { d.XdeviceDanteReceiveConnectionChanged (f, 3, "01@B"); }, "in", 3, 6, false },
        { "receive rate", [] (auto& d, bool) { d.XdeviceDanteReceiveSamplingChanged (3, 96000); }, "in", 2, 2, false },
    };

    for (const auto& row : rows)
        for (const bool confirmed : { false, true })
        {
            SCOPED_TRACE (String (row.name) + (confirmed ? " confirmed" : " changed"));
            // The listeners stay attached through all rows, so the recorders are emptied before
            // each send and the comparisons see that one call alone.
            first.calls.clear();
            second.calls.clear();
            first.devices.clear();

            const int refreshes = xchangesOf (*device, [&] { row.send (*device, confirmed); });

            const String expected = String (row.side) + " " + String (confirmed ? row.confirmed : row.changed) + " 3";
            EXPECT_EQ (first.calls, StringArray (expected));
            EXPECT_EQ (second.calls, StringArray (expected));
            // The device has to name itself as the sender, once per notification.
            EXPECT_EQ (first.devices, Array<XBaseDevice*> (static_cast<XBaseDevice*> (device.get())));
            EXPECT_EQ (refreshes, row.refresh ? 1 : 0);
        }

    device->XremoveDanteConnectionListener (&first);
    device->XremoveDanteConnectionListener (&first);   // absent: nothing
    device->XremoveDanteConnectionListener (&second);
    device->XdeviceDanteReceiveConnectionChanged (false, 0, "x");
    // The one line left is from the last row of the table; a call after the removal would make it
    // two.
    EXPECT_EQ (second.calls.size(), 1) << "no longer told";
}

TEST_F (XDanteConnectionDetailDeviceTest, DetailNotificationsReachTheDetailListenersOnly)
{
    auto device = xmakeDevice (unit.entry.get());
    XRecordingDetailListener overview, screen;
    XRecordingConnectionListener channels;
    device->XaddDanteDetailListener (&overview);
    device->XaddDanteDetailListener (&screen);
    device->XaddDanteDetailListener (&screen);
    device->XaddDanteConnectionListener (&channels);

    // The notification runs inside the helper, so one send serves both the check for change
    // messages and the listener counts below.
    EXPECT_EQ (xchangesOf (*device, [&] { device->XdeviceDanteDeviceDetailChangedHandler(); }), 0);
    EXPECT_EQ (overview.calls, 1);
    // Added twice but told once, as with the connection listeners.
    EXPECT_EQ (screen.calls, 1);
    EXPECT_TRUE (channels.calls.isEmpty());

    device->XremoveDanteDetailListener (&screen);
    // A second send after one listener has left: `overview` goes on to 2 while `screen` stays at
    // 1.
    device->XdeviceDanteDeviceDetailChangedHandler();
    EXPECT_EQ (overview.calls, 2);
    EXPECT_EQ (screen.calls, 1);
    device->XremoveDanteDetailListener (&overview);
    device->XremoveDanteConnectionListener (&channels);
}

TEST_F (XDanteConnectionDetailDeviceTest, AListenerMayLeaveWhileItIsCalled)
{
    auto device = xmakeDevice (unit.entry.get());
    // The one that leaves sits between the other two. Its removal shifts the list during the
    // notification, and a plain loop by index would then skip `after`.
    XRecordingConnectionListener before, leaving, after;
    leaving.leaveFrom = device.get();
    device->XaddDanteConnectionListener (&before);
    device->XaddDanteConnectionListener (&leaving);
    device->XaddDanteConnectionListener (&after);

    device->XdeviceDanteTransmitNameChanged (false, 1, "Tx");
    for (auto* listener : { &before, &leaving, &after })
        EXPECT_EQ (listener->calls, StringArray ("out 7 1"));

    // A second notification shows that the removal lasted: the two that stayed reach two calls,
    // the one that left keeps its one.
    device->XdeviceDanteReceiveConnectionChanged (true, 2, "01@B");
    EXPECT_EQ (before.calls.size(), 2);
    EXPECT_EQ (leaving.calls.size(), 1);
    EXPECT_EQ (after.calls.size(), 2);
    // `leaving` needs no removal here, as it took itself off during the first notification.
    device->XremoveDanteConnectionListener (&before);
    device->XremoveDanteConnectionListener (&after);
}

TEST_F (XDanteConnectionDetailDeviceTest, ANewDanteNameFromTheUnitRenamesTheDevice)
{
    auto device = xmakeDevice (unit.entry.get());
    XModelTest::XChangeCounter counter;
    device->addChangeListener (&counter);

    unit.proxy->XdeviceIdentityUpdate ("Stage Left", "Maker", 0, "Stagebox", 7, "1.0.0");
    korveltest::drainMessageQueue (3);
    // Draining the queue brings the update to the device; this delivers any change message the
    // device itself still has pending.
    device->dispatchPendingMessages();

    EXPECT_EQ (device->XgetComponentName(), String ("Stage Left"));
    EXPECT_EQ (device->XgetDanteDeviceName(), String ("Stage Left"));
    // The drain may have delivered change messages already and their number is not fixed, so at
    // least one is asked for instead of an exact count.
    EXPECT_GE (counter.count, 1);
    device->removeChangeListener (&counter);
}

//==============================================================================
TEST_F (XDanteConnectionDetailDeviceTest, ConnectionNamesReachOnlyChannelPointsThatExist)
{
    auto device = xmakeDevice (unit.entry.get());
    // The points have to exist before listeners can be put on them, so the counts are set first.
    device->XsetNumOfDanteInputOutput (-1, 64, 64);
    XDanteRouting::XSubscriptionTextRecorder input3, input63, output0;
    device->XgetInputPoint (3)->XaddIOListener (&input3);
    device->XgetInputPoint (63)->XaddIOListener (&input63);
    device->XgetOutputPoint (0)->XaddIOListener (&output0);

    // With 64 channels the last is 63, so 64 is the first one outside and 70 lies further out; the
    // other two are below 0. None of these calls may end up on a point listened to here, so "lost"
    // or an extra "clear" in the lists below would fail the test.
    for (const int channel : { 70, 64, -1, std::numeric_limits<int>::min() })
    {
        device->XaddInputConnectionName (channel, "lost");
        device->XaddOutputConnectionName (channel, "lost");
        device->XclearInputConnectionName (channel);
        device->XclearOutputConnectionName (channel);
    }
    device->XaddInputConnectionName (3, "01@B");
    device->XaddOutputConnectionName (0, "shown");
    device->XclearInputConnectionName (63);
    EXPECT_EQ (input3.calls, StringArray ("add 01@B"));
    EXPECT_EQ (output0.calls, StringArray ("add shown"));
    EXPECT_EQ (input63.calls, StringArray ("clear"));

    // Clears both sides. Input 63 has just been cleared and is told again, so its list holds
    // "clear" twice.
    device->XclearAllConnectionName();
    EXPECT_EQ (input3.calls, StringArray ({ "add 01@B", "clear" }));
    EXPECT_EQ (input63.calls, StringArray ({ "clear", "clear" }));
    EXPECT_EQ (output0.calls, StringArray ({ "add shown", "clear" }));

    // Takes every recorder off all three points instead of matching each to its own, which relies
    // on removing an absent listener doing nothing.
    for (auto* point : { device->XgetInputPoint (3), device->XgetInputPoint (63), device->XgetOutputPoint (0) })
        for (auto* listener : { &input3, &input63, &output0 })
            point->XremoveIOListener (listener);
}

//==============================================================================
namespace XDanteDetailDeviceTest
{
    using Command = std::function<void (XDanteConnectionDetailDevice&)>;

    // Every command with the line the unit records for it, in the order they are given.
    const std::vector<std::pair<Command, const char*>>& xcommands()
    {
        using D = XDanteConnectionDetailDevice;
        // Built on the first call and shared afterwards. A line is the method's name followed by
        // its arguments as the recording entry writes them, with texts in single quotes. `Command`
        // returns void, so the answers are dropped here and checked in a test of their own. A new
        // command needs a row here and a higher count in the test that checks the table's size.
        static const std::vector<std::pair<Command, const char*>> commands {
            { [] (D& d) { d.XenableDanteIfstatPeriodicQuery (true); }, "XenableDanteIfstatPeriodicQuery true" },
            { [] (D& d) { d.XcleanupAndDisconnectDevice(); }, "XcleanupAndDisconnectDevice" },
            { [] (D& d) { d.XsendDeviceSoftReset(); }, "XsendDeviceSoftReset" },
            { [] (D& d) { d.XsendDeviceIdentify(); }, "XsendDeviceIdentify" },
            { [] (D& d) { d.XsendDeviceIfstatQuery(); }, "XsendDeviceIfstatQuery" },
            { [] (D& d) { d.XsendDeviceIfstatClearError(); }, "XsendDeviceIfstatClearError" },
            { [] (D& d) { d.XconfigDeviceClockingPerferredMaster (true); }, "XconfigDeviceClockingPerferredMaster true" },
            { [] (D& d) { d.XconfigDeviceClockingSlaveOnly (false); }, "XconfigDeviceClockingSlaveOnly false" },
            { [] (D& d) { d.XconfigDeviceSamplingRate (96000); }, "XconfigDeviceSamplingRate 96000" },
            { [] (D& d) { d.XconfigDeviceEncodingFormat (24); }, "XconfigDeviceEncodingFormat 24" },
            { [] (D& d) { d.XconfigDeviceInterfaceDynamic (1); }, "XconfigDeviceInterfaceDynamic 1" },
            { [] (D& d) { d.XconfigDeviceInterfaceStatic (0, 10, 11, 0, 12); }, "XconfigDeviceInterfaceStatic 0 10 11 0 12" },
            { [] (D& d) { d.XconfigDeviceUnicastPerformance (1000, 16); }, "XconfigDeviceUnicastPerformance 1000 16" },
            // The view names the transmitting unit first; the unit takes the transmit channel first.
            { [] (D& d) { d.XconfigConnectDeviceReceiveChannel (2, "Desk", "Out1"); }, "XconfigConnectDeviceReceiveChannel 2 'Out1' 'Desk'" },
            { [] (D& d) { d.XconfigClearDeviceReceiveChannel (2); }, "XconfigClearDeviceReceiveChannel 2" },
            { [] (D& d) { d.XconfigSetDeviceReceiveChannelName (1, "Vox"); }, "XconfigSetDeviceReceiveChannelName 1 'Vox'" },
            { [] (D& d) { d.XconfigSetDeviceTransmitChannelLabel (3, "Lead"); }, "XconfigSetDeviceTransmitChannelLabel 3 'Lead'" },
            { [] (D& d) { d.XconfigSetDeviceReceiveChannelMute (1, true); }, "XconfigSetDeviceReceiveChannelMute 1 true" },
            { [] (D& d) { d.XconfigSetDeviceTransmitChannelMute (3, false); }, "XconfigSetDeviceTransmitChannelMute 3 false" },
            { [] (D& d) { d.XconfigSetDeviceTransmitChannelEnable (3, true); }, "XconfigSetDeviceTransmitChannelEnable 3 true" },
            { [] (D& d) { d.XconfigSetDeviceName ("Stage Right"); }, "XconfigSetDeviceName 'Stage Right'" },
        };
        return commands;
    }

    // Sends the whole table and returns the lines a unit that takes the commands should have
    // recorded, in the same order. Where nothing may be handed on, the callers ignore the result
    // and check for an empty recording.
    std::vector<String> xsendAll (XDanteConnectionDetailDevice& device)
    {
        std::vector<String> expected;
        for (const auto& [send, line] : xcommands())
        {
            send (device);
            expected.push_back (line);
        }
        return expected;
    }
}

TEST_F (XDanteConnectionDetailDeviceTest, TheCommandsReachOnlyADanteCapableUnitInOrder)
{
    // Makes a row added to or dropped from the table a deliberate step, since this number has to
    // change with it.
    ASSERT_EQ (xcommands().size(), 21u);

    auto device = xmakeDevice (unit.entry.get());
    // Taking the recording empties it, so anything noted while the device was made does not mix
    // with the commands.
    unit.entry->take();
    const auto expected = xsendAll (*device);
    EXPECT_EQ (unit.entry->take(), expected);
    // No channel count has been reported in this test, so the device still has no points.
    EXPECT_EQ (xchannelPoints (*device), "0/0") << "a command changes no point";

    // A unit without a Dante side, and an unmapped device: nothing is handed on.
    XCabrelonDeviceProxy rack (korveltest::registry::cabrelonRecord (0x0012340000A3ull, "Rack", "CAB-DSP").get());
    // Records like the fixture's entry but stands on a proxy of another kind, with no Dante module
    // attached.
    korveltest::RecordingEntry<XPhysicalDevice> plain (&rack);
    auto other = xmakeDevice (&plain);
    // Rules out the wrong reason for an empty recording: the device does have a unit, and only the
    // Dante side is missing.
    ASSERT_TRUE (other->XisDeviceMappedAndConnected());
    xsendAll (*other);
    EXPECT_TRUE (plain.take().empty());

    // The recording was emptied above, so any line found after this would have come through a
    // mapping that no longer exists.
    device->XunMapPhysicalDevice();
    xsendAll (*device);
    EXPECT_TRUE (unit.entry->take().empty());
}

// A screen tells the user "done" only for a command the unit took: each command gives the
// unit's answer, and false without a unit to hand it to.
TEST_F (XDanteConnectionDetailDeviceTest, TheCommandsGiveTheUnitsAnswer)
{
    using D = XDanteConnectionDetailDevice;
    // A sample of the commands, held as functions returning bool so that the answer is kept.
    const std::vector<std::pair<std::function<bool (D&)>, const char*>> commands {
        { [] (D& d) { return d.XsendDeviceIdentify(); }, "identify" },
        { [] (D& d) { return d.XsendDeviceSoftReset(); }, "soft reset" },
        { [] (D& d) { return d.XconfigDeviceSamplingRate (48000); }, "sampling rate" },
        { [] (D& d) { return d.XconfigDeviceInterfaceStatic (0, 10, 11, 12, 13); }, "static address" },
        { [] (D& d) { return d.XconfigConnectDeviceReceiveChannel (2, "Desk", "Out1"); }, "subscription" },
        { [] (D& d) { return d.XconfigSetDeviceName ("Stage Left"); }, "name" },
    };

    auto device = xmakeDevice (unit.entry.get());
    for (const bool taken : { true, false })
    {
        // The entry answers with this value. Trying both shows that the answer is passed on: a
        // command that gave true regardless would fail in the second round.
        unit.entry->answer = taken;
        for (const auto& [send, name] : commands)
            EXPECT_EQ (send (*device), taken) << name;
    }
    // Back to true before the unit is unmapped, so a false below comes from having no unit and not
    // from the entry's answer.
    unit.entry->answer = true;

    device->XunMapPhysicalDevice();
    for (const auto& [send, name] : commands)
        EXPECT_FALSE (send (*device)) << name << " without a unit";
}

TEST_F (XDanteConnectionDetailDeviceTest, OnlyADanteModuleOfACabrelonUnitCountsAsCabrelonBased)
{
    auto danteRecord = korveltest::RecordingDanteEntry::record (0x001DC1000030ll, "Module", 2, 2);
    XDanteDeviceProxy module (danteRecord.get());
    XCabrelonDeviceProxy rack (korveltest::registry::cabrelonRecord (0x0012340000A1ull, "Rack", "CAB-DSP").get());
    XTaldorDeviceProxy taldor (korveltest::registry::taldorRecord (0x0012340000A2ull, "Taldor", "TAL-DSP").get());
    // Two entries share the rack's proxy, so they differ only in whether a Dante module is
    // attached.
    XPhysicalDevice cabrelonWithDante (&rack), cabrelonAlone (&rack), taldorWithDante (&taldor);
    cabrelonWithDante.XsetDanteAuxDeviceProxy (&module);
    taldorWithDante.XsetDanteAuxDeviceProxy (&module);

    struct Case { const char* name; XPhysicalDevice* entry; bool cabrelonBased; };
    // The one true row has both a Cabrelon unit and a Dante module. The others each lack
    // something: no unit at all, a Dante unit that is no Cabrelon, a Cabrelon without a module,
    // and a module on a Taldor.
    for (const auto& c : { Case { "unmapped", nullptr, false }, Case { "a Dante unit of its own", unit.entry.get(), false },
                           Case { "a Cabrelon unit with a Dante module", &cabrelonWithDante, true },
                           Case { "a Cabrelon unit without one", &cabrelonAlone, false },
                           Case { "a Taldor unit with a Dante module", &taldorWithDante, false } })
    {
        auto device = xmakeDevice (c.entry);
        // Starts at an entry that is the right result in no row, so a call that left the pointer
        // untouched would be caught. On a negative answer it has to be set to null.
        XPhysicalDevice* found = &cabrelonAlone;
        EXPECT_EQ (device->XisCabrelonBasedDenteDevice (found), c.cabrelonBased) << c.name;
        EXPECT_EQ (found, c.cabrelonBased ? c.entry : nullptr) << c.name;
    }

    cabrelonWithDante.XsetDanteAuxDeviceProxy (nullptr);
    taldorWithDante.XsetDanteAuxDeviceProxy (nullptr);
    // Lets messages still queued run while the proxies and entries they may refer to are alive.
    korveltest::drainMessageQueue (2);
}

TEST_F (XDanteConnectionDetailDeviceTest, ACloneCarriesTheNameDescription)
{
    auto source = xmakeDevice (unit.entry.get());
    source->XsetDanteDeviceNameDescription ("Left rack");

    // Made without a unit, so the unit ID found on it after the clone must have come from the
    // source.
    auto copy = xmakeDevice();
    copy->XsetDanteDeviceNameDescription ("old");
    // Copies from the object it is called on into its argument. The "old" set above has to be
    // overwritten, so a description left alone would show.
    source->XobjectClone (copy.get(), true);
    EXPECT_EQ (copy->XgetDanteDeviceNameDescription(), String ("Left rack"));
    EXPECT_EQ (copy->XgetMappedDeviceID(), (uint64) C_unitID);

    // Into a Dante device of another kind: the card-based part is copied, the rest is refused.
    std::unique_ptr<XBaseObject> plain (XBaseObject::XcreateObject (701002, nullptr, nullptr));
    // The target has to exist and be a Dante device, or the clone below would not try the case of
    // a related but different kind.
    ASSERT_NE (dynamic_cast<XDanteDevice*> (plain.get()), nullptr);
    {
        XLogCapture log;
        source->XobjectClone (plain.get(), true);
        EXPECT_EQ (log.XcountErrorLines ("XDanteConnectionDetailDevice::XobjectClone: Invalid object type!"), 1);
    }

    // From another kind: the description stays as it was.
    plain->XobjectClone (copy.get(), true);
    // The copy still holds the text from the first clone, so a source without a description to
    // give must not clear it.
    EXPECT_EQ (copy->XgetDanteDeviceNameDescription(), String ("Left rack"));
}
