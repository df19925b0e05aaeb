#include "XDeviceTestSupport.h"
#include "XPhysicalDeviceManagerTestSupport.h"
#include "KorvelDataModel/KorvelDevice/XTaldorBaseDevice.h"
#include "KorvelID/XBOMData.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/XDxfDocWriter.h"
#include "KorvelUtility/XLiteral.h"

using namespace XDeviceTest;
using korveltest::registry::RegistryScope;
using Calls = std::vector<String>;

namespace
{
    constexpr int64 C_stageID = 0x001DC1000020LL;
    constexpr int64 C_deskID = 0x001DC1000030LL;

    class XCardDeviceTest : public testing::Test
    {
    protected:
        // The DXF writer is a singleton that outlives a test, so it is cleaned up here even though
        // few of the tests draw.
        void TearDown() override    { XDxfDocWriter::XgetInstance()->XsingletonCleanup(); }

        // A device of the model read from an element with the given attributes.
        std::unique_ptr<X3rdPartyDevice> xread (KorvelObjectID id, const String& attributes, bool autoMap = true)
        {
            // EXPECT is used here because the ASSERT macros return without a value and so do not
            // compile in a function that returns one.
            auto device = xmake (id);
            EXPECT_NE (device, nullptr);
            // The flag has to be set before loading, because loading is when a device looks for
            // its unit and maps itself.
            device->XsetAutoMapToPhysicalDevice (autoMap);
            auto element = xparse ("<THIRD_PARTY_DEVICE DEF_ID=\"" + String (id) + "\" " + attributes + "/>");
            EXPECT_TRUE (device->XloadXML (element.get()));
            return device;
        }

        // As a member it is set up before the test body runs and goes away after TearDown, so it
        // outlives the devices that are local to a test.
        ModelScope models;
    };

    // The labels of the device's points of one side, in list order.
    void xlabel (XConnectivityComponent& device, bool outputs, const StringArray& labels)
    {
        for (int index = 0; index < labels.size(); ++index)
        {
            auto* point = outputs ? device.XgetOutputPoint (index) : device.XgetInputPoint (index);
            // ASSERT leaves this helper but not the calling test. Points beyond the given labels
            // keep the label they have.
            ASSERT_NE (point, nullptr);
            point->XsetPointLabel (labels[index]);
        }
    }
}

//==============================================================================
TEST_F (XCardDeviceTest, MappingAttributesReadWriteAndAutoMap)
{
    struct Row
    {
        const char* name;
        const char* attributes;
        bool registryKnowsUnit;
        bool autoMap;
        int64 mappedID;
        bool connected;
        int64 controlID;
        const char* written;        // the mapping attributes written again
    };
    const Row rows[] = {
        { "unknown unit kept", "MAPPED_DEVICE_ID=\"1234\"", false, true, 1234, false, 0x0F00000000000000LL, " MAPPED_DEVICE_ID=\"1234\"" },
        { "known unit mapped", "MAPPED_DEVICE_ID=\"1234\"", true, true, 1234, true, 0x0F00000000000000LL, " MAPPED_DEVICE_ID=\"1234\"" },
        { "auto-map off", "MAPPED_DEVICE_ID=\"1234\"", true, false, 1234, false, 0x0F00000000000000LL, " MAPPED_DEVICE_ID=\"1234\"" },
        { "no attributes", "", true, true, 0, false, 0x0F00000000000000LL, "" },
        { "negative ID", "MAPPED_DEVICE_ID=\"-42\"", true, true, -42, false, 0x0F00000000000000LL, " MAPPED_DEVICE_ID=\"-42\"" },
        { "control IP", "MAPPED_CONTROL_IP=\"10.0.0.5\"", true, true, 0, false, 0x0F0000000A000005LL, " MAPPED_CONTROL_IP=\"10.0.0.5\"" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // A new registry per row, so a unit added for one row is unknown to the next.
        RegistryScope registry;
        if (row.registryKnowsUnit)
            korveltest::registry::addCabrelon (1234, "Rack", korveltest::registry::C_dspModelA);

        auto device = xread (C_plainID, row.attributes, row.autoMap);
        // The getter returns an unsigned number; the cast brings back the sign, as for -42.
        EXPECT_EQ ((int64) device->XgetMappedDeviceID(), row.mappedID);
        EXPECT_EQ (device->XisDeviceMappedAndConnected(), row.connected);
        // A mapping made while reading goes through the mapping operation and marks the device.
        EXPECT_EQ (device->XisModified(), row.connected);
        EXPECT_EQ (device->XgetControlMappedDeviceID(), row.controlID);
        EXPECT_EQ (device->XisDeviceControlIPSet(), String (row.attributes).contains ("CONTROL"));

        const String attributes = xwriteAttributes (*device);
        // Cuts off whatever is written before the mapping attributes. The rest of the text must
        // match to its end, and the result is empty when there is no mapping attribute.
        EXPECT_EQ (attributes.fromFirstOccurrenceOf (" MAPPED_", true, false), String (row.written));
    }
}

// The control IP address is the user's text: written as it stands, a quote or an ampersand in
// it would break the element.
TEST_F (XCardDeviceTest, ControlAddressIsEscapedWhenWrittenAndReadsBackUnchanged)
{
    const String typed ("10.0.0.5\" X=\"<&>'");
    auto device = xmake (C_plainID);
    device->XsetControlDeviceID (typed);

    auto element = xparse ("<THIRD_PARTY_DEVICE" + xwriteAttributes (*device) + "/>");
    ASSERT_NE (element, nullptr);
    EXPECT_FALSE (element->hasAttribute ("X"));

    // The second half of the round trip: the copy has to get back the typed characters, not their
    // escaped forms.
    auto copy = xmake (C_plainID);
    ASSERT_TRUE (copy->XloadXMLAttribute (element.get()));
    EXPECT_EQ (copy->XgetControlDeviceIP(), typed);
}

//==============================================================================
// The undo system restores a device by cloning a kept copy back into it: the copy must carry
// the mapping, or an undone edit would silently drop the device's binding to its unit.
TEST_F (XCardDeviceTest, CloneCarriesTheMapping)
{
    RegistryScope registry;
    korveltest::registry::addCabrelon (1234, "Rack", korveltest::registry::C_dspModelA);

    struct Row { const char* name; const char* attributes; bool autoMap; bool connected; };
    // The second row turns auto-mapping off and uses an ID the registry does not hold, so the
    // clone must carry an ID and a flag without any connection to go with them.
    const Row rows[] = {
        { "mapped to a known unit", "MAPPED_DEVICE_ID=\"1234\" MAPPED_CONTROL_IP=\"10.0.0.5\"", true, true },
        { "unit not in the registry", "MAPPED_DEVICE_ID=\"5678\"", false, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto source = xread (C_plainID, row.attributes, row.autoMap);
        auto target = xmake (C_plainID);
        // The clone goes from the object the method is called on into the argument.
        source->XobjectClone (target.get(), true);

        EXPECT_EQ (target->XgetMappedDeviceID(), source->XgetMappedDeviceID());
        EXPECT_EQ (target->XisDeviceMappedAndConnected(), row.connected);
        EXPECT_EQ (target->XgetDevicePhysicalName(), source->XgetDevicePhysicalName());
        EXPECT_EQ (target->XgetControlDeviceIP(), source->XgetControlDeviceIP());
        EXPECT_EQ (target->XgetControlMappedDeviceID(), source->XgetControlMappedDeviceID());
        EXPECT_EQ (target->XisAutoMapToPhysicalDevice(), row.autoMap);

        // Cloned back over a changed device, the binding returns.
        auto kept = xmake (C_plainID);
        source->XobjectClone (kept.get(), true);
        // The mapping and the control address are separate bindings, so both are removed before
        // the kept copy is cloned back. For the first row this must also restore the connection to
        // the unit, not merely its ID.
        source->XunMapPhysicalDevice();
        source->XclearControlDeviceID();
        kept->XobjectClone (source.get(), true);
        EXPECT_EQ (source->XgetMappedDeviceID(), kept->XgetMappedDeviceID());
        EXPECT_EQ (source->XisDeviceMappedAndConnected(), row.connected);
        EXPECT_EQ (source->XgetControlDeviceIP(), kept->XgetControlDeviceIP());
    }
}

TEST_F (XCardDeviceTest, CloneIntoAnotherClassIsRefused)
{
    auto device = xmake (C_plainID);
    XModelTest::XTestLeaf leaf;
    // The capture has to exist before the call, since the refusal is seen through its log line;
    // exactly one is expected.
    XLogCapture log;
    device->XobjectClone (&leaf, true);
    EXPECT_EQ (log.XcountErrorLines ("XTaldorBaseDevice::XobjectClone: Invalid object type!"), 1);
}

//==============================================================================
TEST_F (XCardDeviceTest, CompileChoosesThePushTarget)
{
    DanteUnit unit (C_stageID, "Stage", 2, 2);

    struct Row
    {
        const char* name;
        KorvelObjectID model;
        bool mapped;
        const char* controlIP;      // null: never set
        bool push;
        KorvelDSPNetlistModifiedType modified;
        bool online;
        const char* target;
        KorvelResultStatus status;
    };
    // With config mapping the target is the name of the mapped unit, with control mapping it is
    // the address. If that binding is absent, push becomes false, the status is a warning and the
    // target stays the caller's. A model with neither mapping pushes to the caller's target.
    // Control mapping reports KorvelDSPNetlistControlIP even when no address can be reached.
    const Row rows[] = {
        { "config mapping, unmapped", C_configMapID, false, nullptr, false, KorvelDSPNetlistUnchanged, true, "caller", KorvelResultStatusWarning },
        { "config mapping, mapped", C_configMapID, true, nullptr, true, KorvelDSPNetlistNotChecked, false, "Stage", KorvelResultStatusOK },
        { "control mapping, 10.0.0.5", C_controlMapID, false, "10.0.0.5", true, KorvelDSPNetlistControlIP, false, "10.0.0.5", KorvelResultStatusOK },
        { "control mapping, no address", C_controlMapID, false, nullptr, false, KorvelDSPNetlistControlIP, true, "caller", KorvelResultStatusWarning },
        // An empty or invalid address derives the bare control ID: there is nothing to reach.
        { "control mapping, empty address", C_controlMapID, false, "", false, KorvelDSPNetlistControlIP, true, "caller", KorvelResultStatusWarning },
        { "control mapping, invalid address", C_controlMapID, false, "10.0.0", false, KorvelDSPNetlistControlIP, true, "caller", KorvelResultStatusWarning },
        { "neither", C_plainID, false, nullptr, true, KorvelDSPNetlistUnchanged, true, "caller", KorvelResultStatusOK },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto device = xmake (row.model, row.mapped ? unit.entry.get() : nullptr);
        // A null address skips the call, which keeps "never set" apart from "set to an empty
        // text".
        if (row.controlIP != nullptr)
            device->XsetControlDeviceID (row.controlIP);

        XDeviceIDMap all, dsp;
        XDeviceGenericParameterMap parameters;
        XDeviceDSPTypeMap types;
        // push starts as the opposite of the expected value, so the row passes only if the call
        // writes it. online starts true and is expected to turn false just in the rows where a
        // unit or an address becomes the target.
        bool push = ! row.push, online = true;
        String target ("caller"), message ("message");
        KorvelDSPNetlistModifiedType modified = KorvelDSPNetlistUnchanged;
        KorvelResultStatus status = KorvelResultStatusOK;

        // Having nothing to push to is no failure: the call still returns true and reports the
        // case through the status alone, with the message left as it was.
        EXPECT_TRUE (device->XcompileDevice (all, dsp, parameters, types, push, target, online, modified, message, status));
        EXPECT_EQ (push, row.push);
        EXPECT_EQ (modified, row.modified);
        EXPECT_EQ (online, row.online);
        EXPECT_EQ (target, String (row.target));
        EXPECT_EQ (status, row.status);
        EXPECT_EQ (message, "message");
    }
}

//==============================================================================
// The model's Dante channels go to the unit around and during a push: transmit mutes before
// and after, labels and names only where they differ, a subscription or a clear per receive
// point, then the unit's further channels (transmit: its output count, receive: its input count).
TEST_F (XCardDeviceTest, PushSendsTheDanteChannelConfigurationToTheUnit)
{
    // The unit has 5 inputs and 6 outputs, more than the 3 and 3 points of the device, so that
    // channels without a point are left over on both sides.
    DanteUnit stage (C_stageID, "Stage", 5, 6);
    DanteUnit desk (C_deskID, "Desk", 2, 2);
    // Names the first three channels in each direction. The device labels set further down repeat
    // these names except at index 1, so a call to change a name is due there and nowhere else
    // among the three.
    for (int channel = 0; channel < 3; ++channel)
    {
        stage.proxy->XdeviceDanteTransmitChannelNameChanged (channel, "Out " + String (channel + 1), {});
        stage.proxy->XdeviceDanteReceiveChannelNameChanged (channel, "In " + String (channel + 1));
    }

    // Both devices sit on one page because the cable refers to its ends by component ID.
    auto page = xmake<XModelTest::XTestPage> (XModelTest::C_plainPageID);
    auto* device = dynamic_cast<X3rdPartyDevice*> (XBaseObject::XcreateObject (C_configMapID, page.get(), stage.entry.get()));
    auto* source = dynamic_cast<X3rdPartyDevice*> (XBaseObject::XcreateObject (C_configMapID, page.get(), desk.entry.get()));
    ASSERT_NE (device, nullptr);
    ASSERT_NE (source, nullptr);
    page->XaddChild (device);
    page->XaddChild (source);
    ASSERT_TRUE (xsetDantePoints (*device, 3, 3));
    ASSERT_TRUE (xsetDantePoints (*source, 0, 1));

    xlabel (*device, true, { "Out 1", "Mix L", "Out 3" });
    xlabel (*device, false, { "In 1", "Talk", "In 3" });
    xlabel (*source, true, { "Main" });
    // This cable feeds input 0 of the device. It is what turns the clear of receive channel 0 into
    // a subscription to 'Main' on 'Desk'.
    ASSERT_NE (source->XgetOutputPoint (0)->XcreateNewOutputLink (source->XgetComponentID(), 0, device->XgetComponentID(), 0), nullptr);

    KorvelResultStatus status = KorvelResultStatusOK;
    String message;
    Array<XPhysicalDevice*> pushed;

    // Muting covers the three output points of the device, not all six outputs of the unit.
    EXPECT_TRUE (device->XpushProjectPreProcessing (status, message));
    EXPECT_EQ (stage.entry->take(), Calls ({ "XconfigSetDeviceTransmitChannelMute 0 true", "XconfigSetDeviceTransmitChannelMute 1 true",
                                             "XconfigSetDeviceTransmitChannelMute 2 true" }));

    EXPECT_TRUE (device->XpushProjectToPhysicalDevice (pushed, false, false, message));
    // Transmit 0 and 2 already have the right name and get no call; 1 gets its label, and 3 to 5
    // are emptied because the device has no point for them. On the receive side, 0 is subscribed,
    // 1 is renamed and then cleared since no cable reaches it, 2 is just cleared, and 3 and 4 are
    // the unit's further inputs.
    EXPECT_EQ (stage.entry->take(), Calls ({ "XconfigSetDeviceTransmitChannelLabel 1 'Mix L'",
                                             "XconfigSetDeviceTransmitChannelLabel 3 ''",
                                             "XconfigSetDeviceTransmitChannelLabel 4 ''",
                                             "XconfigSetDeviceTransmitChannelLabel 5 ''",
                                             "XconfigConnectDeviceReceiveChannel 0 'Main' 'Desk'",
                                             "XconfigSetDeviceReceiveChannelName 1 'Talk'",
                                             "XconfigClearDeviceReceiveChannel 1",
                                             "XconfigClearDeviceReceiveChannel 2",
                                             "XconfigClearDeviceReceiveChannel 3",
                                             "XconfigClearDeviceReceiveChannel 4" }));

    EXPECT_TRUE (device->XpushProjectPostProcessing (status, message));
    EXPECT_EQ (stage.entry->take(), Calls ({ "XconfigSetDeviceTransmitChannelMute 0 false", "XconfigSetDeviceTransmitChannelMute 1 false",
                                             "XconfigSetDeviceTransmitChannelMute 2 false" }));

    // The second flag leaves the Dante configuration alone.
    EXPECT_TRUE (device->XpushProjectToPhysicalDevice (pushed, false, true, message));
    EXPECT_TRUE (stage.entry->take().empty());
    EXPECT_EQ (status, KorvelResultStatusOK);
    EXPECT_EQ (message, String());
    // A subscription is set up at the receiving unit alone; the unit that sends the channel is not
    // called.
    EXPECT_TRUE (desk.entry->take().empty());
}

TEST_F (XCardDeviceTest, PushAndNamesOfAUnitWithoutDanteDoNothing)
{
    // No entry is passed, so the device has Dante points but no unit behind it. All three push
    // steps must then succeed without doing anything.
    auto device = xmake (C_configMapID);
    ASSERT_TRUE (xsetDantePoints (*device, 2, 2));
    KorvelResultStatus status = KorvelResultStatusOK;
    String message;
    Array<XPhysicalDevice*> pushed;
    EXPECT_TRUE (device->XpushProjectPreProcessing (status, message));
    EXPECT_TRUE (device->XpushProjectToPhysicalDevice (pushed, false, false, message));
    EXPECT_TRUE (device->XpushProjectPostProcessing (status, message));

    // -1 is no possible channel count, so finding it again afterwards shows that the call returned
    // before writing either number.
    int inputs = -1, outputs = -1;
    // Lets warnings through to the log while the test runs; the message checked below could
    // otherwise be filtered out.
    LogLevelScope warnings (XLogLevelWarning);
    XLogCapture log;
    device->XupdateDanteIONamesFromPhysicalDevice (inputs, outputs);
    EXPECT_NE (log.XgetText().indexOf ("XTaldorBaseDevice::XupdateDanteIONamesFromPhysicalDevice: NON Dante device called. Ignored"), -1);
    EXPECT_EQ (inputs, -1);
    EXPECT_EQ (outputs, -1);
}

TEST_F (XCardDeviceTest, DanteNamesFromTheUnitLabelThePointsWithinItsCounts)
{
    DanteUnit stage (C_stageID, "Stage", 2, 2);
    stage.proxy->XdeviceDanteReceiveChannelNameChanged (0, "Vox");
    stage.proxy->XdeviceDanteReceiveChannelNameChanged (1, "Gtr");
    // A transmit channel has a name and a label. The label wins when there is one, giving "Main
    // L", and otherwise the name is used, giving "Out B".
    stage.proxy->XdeviceDanteTransmitChannelNameChanged (0, "Out A", "Main L");
    stage.proxy->XdeviceDanteTransmitChannelNameChanged (1, "Out B", {});

    auto device = xmake (C_configMapID, stage.entry.get());
    // One point more than the unit has channels in each direction; the third must keep its label.
    ASSERT_TRUE (xsetDantePoints (*device, 3, 3));
    xlabel (*device, false, { "x", "x", "kept" });
    xlabel (*device, true, { "x", "x", "kept" });

    int inputs = 0, outputs = 0;
    device->XupdateDanteIONamesFromPhysicalDevice (inputs, outputs);
    // The counts handed back are those of the unit, 2 and 2, not the 3 points of the device.
    EXPECT_EQ (inputs, 2);
    EXPECT_EQ (outputs, 2);
    EXPECT_EQ (device->XgetInputPoint (0)->XgetPointLabel(), "Vox");
    EXPECT_EQ (device->XgetInputPoint (1)->XgetPointLabel(), "Gtr");
    EXPECT_EQ (device->XgetInputPoint (2)->XgetPointLabel(), "kept");
    EXPECT_EQ (device->XgetOutputPoint (0)->XgetPointLabel(), "Main L");
    EXPECT_EQ (device->XgetOutputPoint (1)->XgetPointLabel(), "Out B");
    EXPECT_EQ (device->XgetOutputPoint (2)->XgetPointLabel(), "kept");
}

// A unit hands out 128 channel entries per table whatever channel counts it reports: a name,
// label or further channel past them is read as empty, never from the memory after the table.
TEST_F (XCardDeviceTest, DanteDataOfTheUnitIsReadOnlyWithinItsTables)
{
    DanteUnit stage (C_stageID, "Stage", 2, 2);
    korveltest::DanteChannelTables tables;
    // The entry holds just a pointer to these tables, so they must stay alive for as long as the
    // device reads from the unit.
    stage.entry->tables = &tables;
    // The numbers are chosen around the table size of 128: the unit claims 140 channels and the
    // device has 130 points. Points 128 and 129 thus lie past the tables, and so would the further
    // channels 130 to 139.
    stage.entry->inputs = 140;
    stage.entry->outputs = 140;
    const String guard = korveltest::DanteChannelTables::C_guardText;

    auto device = xmake (C_configMapID, stage.entry.get());
    ASSERT_TRUE (xsetDantePoints (*device, 130, 130));

    int inputs = 0, outputs = 0;
    device->XupdateDanteIONamesFromPhysicalDevice (inputs, outputs);
    for (int index = 0; index < 130; ++index)
    {
        EXPECT_NE (device->XgetInputPoint (index)->XgetPointLabel(), guard) << "input " << index;
        EXPECT_NE (device->XgetOutputPoint (index)->XgetPointLabel(), guard) << "output " << index;
    }

    // A point whose label happens to be the text after the table still differs from the
    // (empty) name of its channel, and no further channel past the tables is addressed.
    device->XgetOutputPoint (129)->XsetPointLabel (guard);
    device->XgetInputPoint (129)->XsetPointLabel (guard);
    String message;
    Array<XPhysicalDevice*> pushed;
    // Drops what was recorded before the push, so that the search below sees the calls of the push
    // alone.
    stage.entry->take();
    EXPECT_TRUE (device->XpushProjectToPhysicalDevice (pushed, false, false, message));
    const auto calls = stage.entry->take();
    const auto has = [&calls] (const String& call) { return std::find (calls.begin(), calls.end(), call) != calls.end(); };
    // Channel 129 is past the tables but belongs to a point of the device, so it is still sent.
    // The limit applies to what is read from the unit and to further channels, not to the device's
    // own points.
    EXPECT_TRUE (has ("XconfigSetDeviceTransmitChannelLabel 129 '" + guard + "'"));
    EXPECT_TRUE (has ("XconfigSetDeviceReceiveChannelName 129 '" + guard + "'"));
    EXPECT_FALSE (has ("XconfigSetDeviceTransmitChannelLabel 130 ''"));
    EXPECT_FALSE (has ("XconfigClearDeviceReceiveChannel 130"));
}

//==============================================================================
TEST_F (XCardDeviceTest, DanteOutputLabelsMustBeUniqueAndNotEmpty)
{
    auto device = xmake (C_configMapID);
    ASSERT_TRUE (xsetDantePoints (*device, 2, 2));
    xlabel (*device, true, { "Main", "Sub" });
    xlabel (*device, false, { "Vox", "Gtr" });

    struct Row { const char* name; bool output; int index; const char* label; bool accepted; String message; };
    // The uniqueness rule holds for outputs only and leaves out the point being edited, which may
    // keep its own label. The input row repeats the label of the other input and is accepted.
    const Row rows[] = {
        { "empty output", true, 0, "", false, XLiteral::XgetString (224) },
        { "duplicate output", true, 0, "Sub", false, XLiteral::XgetString (225) + "Sub" },
        { "own label again", true, 0, "Main", true, "" },
        { "new output label", true, 1, "Fill", true, "" },
        { "duplicate input goes on", false, 0, "Gtr", true, "" },
    };
    // The rows take their messages from the same table as the code under test, so the wording
    // itself is pinned down here.
    EXPECT_EQ (XLiteral::XgetString (224), "Dante Output label cannot be empty. Please retry.");
    EXPECT_EQ (XLiteral::XgetString (225), "Detected duplicate label name for Dante output channels :");

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        XIO* point = row.output ? device->XgetOutputPoint (row.index) : device->XgetInputPoint (row.index);
        String label (row.label), message;
        // This call judges the label and does not store it: "Fill" is accepted for output 1, yet
        // the point is not relabelled.
        EXPECT_EQ (device->XtriggerConnectivityComponentCheckLabelName (false, point, point, label, message), row.accepted);
        EXPECT_EQ (message, row.message);
    }

    String label ("x");
    // Both hooks agree to the change without making it. Output 0 still has its first label
    // afterwards, so storing the new one is up to the caller.
    EXPECT_TRUE (device->XtriggerConnectivityComponentLabelChange (true, device->XgetOutputPoint (0), nullptr, true, label));
    EXPECT_TRUE (device->XtriggerConnectivityComponentPostLabelChangeProcessing (true, device->XgetOutputPoint (0), nullptr, label));
    EXPECT_EQ (device->XgetOutputPoint (0)->XgetPointLabel(), "Main");
}

TEST_F (XCardDeviceTest, ConfigIPInUseIsReported)
{
    auto device = xmake (C_controlMapID);
    device->XsetName ("Projector");
    device->XsetControlDeviceID ("10.0.0.5");

    // The message starts filled to show that an address that is not in use leaves it alone; it is
    // replaced only when the address matches.
    String message ("kept");
    EXPECT_FALSE (device->XcheckConfigIPUsed ("10.0.0.6", message));
    EXPECT_EQ (message, "kept");
    EXPECT_TRUE (device->XcheckConfigIPUsed ("10.0.0.5", message));
    EXPECT_EQ (message, "Device Config IP address 10.0.0.5 is being used by device Projector\n\nPlease enter another IP Address.");
}

//==============================================================================
TEST_F (XCardDeviceTest, PropertyRowsOfMakerAndModel)
{
    struct Row { const char* name; KorvelObjectID model; const char* attributes; const char* maker; const char* part; bool readOnly; };
    // Texts from the definition win over the ones read from XML and are read-only. With an unknown
    // maker the user's maker is shown next to the definition's model, and both rows can be edited.
    // Without a definition both texts are the user's.
    const Row rows[] = {
        { "from the definition", C_plainID, "O_MANUFACTURER=\"Bob\" O_MODEL=\"B-1\"", "Acme", "Plain Model", true },
        { "unknown maker, user texts", C_unknownMakerID, "O_MANUFACTURER=\"Bob\"", "Bob", "Someone's Model", false },
        { "no definition", 701005, "O_MANUFACTURER=\"Bob\" O_MODEL=\"B-1\"", "Bob", "B-1", false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        XLogCapture quiet;
        auto device = xmake (row.model);
        auto element = xparse ("<THIRD_PARTY_DEVICE " + String (row.attributes) + "/>");
        ASSERT_TRUE (device->XloadXMLAttribute (element.get()));

        XPropertyDataList list;
        // The list is loaded for editing in all rows, so a read-only row is due to the definition
        // and not to the mode.
        ASSERT_TRUE (device->XloadPropertyAttributes (list, true, true));
        EXPECT_EQ (list.XgetData (KorvelPropertyManufacturer).toString(), row.maker);
        EXPECT_EQ (list.XgetData (KorvelPropertyModel).toString(), row.part);
        EXPECT_EQ (list.XgetPropertyDataObject (KorvelPropertyManufacturer).readOnly, row.readOnly);
        EXPECT_EQ (list.XgetPropertyDataObject (KorvelPropertyModel).readOnly, row.readOnly);
    }
}

TEST_F (XCardDeviceTest, BillOfMaterialsCountsTheCardsAndTheDanteOption)
{
    auto device = xmake (C_cardsID);
    // The model text read here replaces the one from the definition in the list, while the maker
    // still comes from the definition.
    auto element = xparse ("<THIRD_PARTY_DEVICE O_MODEL=\"Custom\"/>");
    ASSERT_TRUE (device->XloadXMLAttribute (element.get()));
    device->XsetName ("Rack");
    // Cards are counted by type and not by slot: slots 0 and 3 hold the same card and give "2 x
    // (A)", slot 1 gives "1 x (B)", and the empty slot 2 adds nothing.
    ASSERT_TRUE (device->XupdateCardSlotFromCardID (0, 600010));
    ASSERT_TRUE (device->XupdateCardSlotFromCardID (1, 600011));
    ASSERT_TRUE (device->XupdateCardSlotFromCardID (3, 600010));

    XBOMData entry;
    entry.deviceOptions = "Rack mount";
    Array<XBOMData*> list;
    bool added = false;
    int main = 0, sub = 0;
    device->XfillBOMList (&entry, false, added, list, true, main, sub);
    EXPECT_EQ (entry.manufacturer, "Acme");
    EXPECT_EQ (entry.model, "Custom");
    EXPECT_EQ (entry.deviceName, "Rack");
    EXPECT_EQ (entry.deviceOptions, "Rack mount2 x (A), 1 x (B), 1 x ()");

    XLogCapture log;
    // A null row is reported by one error line and must not be written to.
    device->XfillBOMList (nullptr, false, added, list, true, main, sub);
    EXPECT_EQ (log.XcountErrorLines ("XTaldorBaseDevice::XfillBOMList: null bomData"), 1);
}

//==============================================================================
namespace
{
    String xdrawBlock (XBaseObject& device)
    {
        const File file = File::createTempFile ("dxf");
        {
            // The stream lives in an inner block so that its destructor writes out the buffer and
            // closes the file before the text is loaded.
            FileOutputStream stream (file);
            Point<int> origin (100, 500), extent (3000, 2000);
            unsigned int handle = 1000;
            EXPECT_TRUE (device.XprintDXFAttribute (&stream, &origin, &extent, handle, 0x123456));
        }
        const String text = file.loadFileAsString();
        file.deleteFile();
        return text;
    }

    // Writes text the way the drawing does, each character as \U+ and four hex digits: "Mac"
    // becomes \U+004D\U+0061\U+0063. Without this a search for the plain words would find nothing.
    String xunicode (const String& text)
    {
        String escaped;
        for (auto c = text.getCharPointer(); ! c.isEmpty(); ++c)
            escaped << String::formatted ("\\U+%04X", static_cast<unsigned int> (*c));
        return escaped;
    }
}

TEST_F (XCardDeviceTest, DrawingBlockShowsTheImageAndTheMappingLine)
{
    DanteUnit stage (C_stageID, "Stage", 2, 2);
    struct Row { const char* name; KorvelObjectID model; bool mapped; const char* line; unsigned int colour; };
    // The address shown is not taken from the unit's ID: C_stageID would read 00-1D-C1-00-00-20,
    // while the line ends in 0A-0B-0C. The last row is mapped as well, yet a model without config
    // mapping gets no line.
    const Row rows[] = {
        { "config mapping, unmapped", C_configMapID, false, "Mac : Not Mapped", 0xB85252 },
        // The line is labelled "Mac": it shows the unit's MAC address, not its IP address.
        { "config mapping, mapped", C_configMapID, true, "Mac : 00-1D-C1-0A-0B-0C", 0x5A5A5A },
        { "no config mapping", C_plainID, true, nullptr, 0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto device = xmake (row.model, row.mapped ? stage.entry.get() : nullptr);
        device->XsetComponentSizeAndPosition (10, 20, 250, 120);
        const String text = xdrawBlock (*device);

        EXPECT_TRUE (text.contains ("\nIMAGE\n"));
        if (row.line == nullptr)
        {
            EXPECT_FALSE (text.contains (xunicode ("Mac : "))) << text;
            continue;
        }
        EXPECT_TRUE (text.contains (xunicode (row.line))) << text;
        // The colour is stored in decimal, so 0x5A5A5A is searched for as 5921370. The line breaks
        // around it keep a longer number from matching.
        EXPECT_TRUE (text.contains ("\n420\n" + String (row.colour) + "\n")) << text;
    }
}

//==============================================================================
TEST_F (XCardDeviceTest, ModelDataComesFromTheDefinition)
{
    LogLevelScope warnings (XLogLevelWarning);
    XLogCapture quiet;
    auto plain = xmake (C_plainID);
    // No definition belongs to this ID, so the checks on `bare` show the fallback values: empty
    // model names, the default image and a fixed architecture.
    auto bare = xmake (701005);
    // The points have to be built from the definition first; the Ethernet point counted further
    // down comes from there.
    ASSERT_TRUE (plain->XreConstructIOPointsFromDefinition());

    EXPECT_EQ (plain->XgetDeviceModel(), "TEST_PLAIN");
    EXPECT_EQ (plain->XgetDevicePhysicalModelName(), "PM-1");
    EXPECT_EQ (plain->XgetDeviceImageName(), "device_acme_png");
    EXPECT_EQ (plain->XgetNetworkViewGUIObjectID(), 410000);
    EXPECT_FALSE (plain->XisSupportConfigMapping());
    EXPECT_EQ (plain->XgetControlProtocolID(), 9999999);
    EXPECT_EQ (xmake (C_controlMapID)->XgetControlProtocolID(), 2000000);
    EXPECT_TRUE (xmake (C_controlMapID)->XisSupportControlMapping());
    EXPECT_TRUE (xmake (C_configMapID)->XisSupportConfigMapping());
    EXPECT_EQ (plain->XgetNumIOPoints (KorvelIOTypeSystemEthernet, KorvelIOBehaviorInOut), 1);

    EXPECT_EQ (bare->XgetDeviceModel(), String());
    EXPECT_EQ (bare->XgetDeviceImageName(), "device_default_png");
    EXPECT_TRUE (bare->XisDeviceFixedArchitecture());
    EXPECT_EQ (bare->XgetDevicePhysicalModelSeriesModelNames().size(), 0);
    EXPECT_EQ (bare->XgetNetworkViewGUIObjectID(), 410000);
    // The same view object ID as for `plain` is returned, but here it is the generic fallback, and
    // the log line tells the two cases apart.
    EXPECT_NE (quiet.XgetText().indexOf ("XTaldorBaseDevice::XgetNetworkViewGUIObjectID: Cannot obtain Network View Object ID! Trying Generic Object"), -1);
}

TEST_F (XCardDeviceTest, RegistryDeletingTheMappedEntryUnmapsAndMarksTheDevice)
{
    RegistryScope registry;
    korveltest::registry::addCabrelon (1234, "Rack", korveltest::registry::C_dspModelA);
    auto device = xmake (C_plainID);
    ASSERT_TRUE (device->XmapPhysicalDevice (1234));
    EXPECT_EQ (device->XgetPhysicalDeviceFirmwareStatus(), 0);
    EXPECT_FALSE (device->XisPhysicalDeviceHasPassword());
    // Mapping marks the device as modified. The mark is cleared here so that the one found at the
    // end can only come from the unmapping.
    device->XsetModifiedState (false);

    EXPECT_TRUE (registry->XremoveOfflinePhysicalDevice (1234));
    // The removal is expected to have reached the device once drain() has run, so the checks have
    // to come after it.
    korveltest::registry::drain();
    EXPECT_FALSE (device->XisDeviceMappedAndConnected());
    // Removing the unit resets the mapped ID to 0. That differs from loading an ID the registry
    // does not know, which is kept.
    EXPECT_EQ (device->XgetMappedDeviceID(), 0u);
    EXPECT_TRUE (device->XisModified());

    DanteUnit stage (C_stageID, "Stage", 2, 2);
    auto dante = xmake (C_plainID, stage.entry.get());
    EXPECT_EQ (dante->XgetPhysicalDeviceFirmwareStatus(), 2);
}
