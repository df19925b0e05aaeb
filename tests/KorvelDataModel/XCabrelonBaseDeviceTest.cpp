#include "XDeviceTestSupport.h"
#include "XConnectivityTestKinds.h"
#include "XPhysicalDeviceManagerTestSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XCabrelonDeviceDefinition.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelPCContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelWebContainer.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonBaseDevice.h"
#include "KorvelDataModel/KorvelDevice/XDanteChannelSteps.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxy.h"
#include "KorvelID/XBOMData.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/XDxfDocWriter.h"
#include "KorvelUtility/XLiteral.h"

using namespace XDeviceTest;
using namespace XModelTest;
using Calls = std::vector<String>;

namespace
{
    constexpr KorvelObjectID C_consoleID = 6100700;     // Cabrelon definition: 8 system-audio and 4 Dante outputs, 2 Dante inputs
    constexpr KorvelObjectID C_bareID = 6100701;        // no definition at all
    constexpr KorvelObjectID C_mixedID = 6100702;       // inputs of IO types 2, 4, 5, 2, 4, 4 in that order
    constexpr KorvelObjectID C_portID = 6100710;
    constexpr KorvelObjectID C_cableID = 6100711;
    constexpr int64 C_stageID = 0x001DC1000020LL;

    class XTestCabrelonDevice : public XCabrelonBaseDevice
    {
    public:
        explicit XTestCabrelonDevice (XPhysicalDevice* unit) : XCabrelonBaseDevice (unit) {}

        // Only the Dante points are the system's own kind here; the others are plain test points.
        XIO* xcreatePoint (int type) override
        {
            if (type == KorvelIOTypeNetworkAudio)
                return XModuleConnectivityComponent::xcreatePoint (type);
            return dynamic_cast<XIO*> (XBaseObject::XcreateObject (C_portID, this, nullptr));
        }
    };

    // The editors the factory was asked for: object ID and the object to edit.
    std::vector<std::pair<KorvelObjectID, const void*>> madeEditors;

    XBaseObject* xmakeObject (KorvelObjectID id, const void* data, KorvelObjectID& gui, bool& names, bool& ids)
    {
        if (id >= 220000 && id < 221000)
        {
            madeEditors.emplace_back (id, data);
            return new XTestPage();
        }
        if (id == C_consoleID || id == C_bareID || id == C_mixedID)
            return new XTestCabrelonDevice (static_cast<XPhysicalDevice*> (const_cast<void*> (data)));
        if (id == C_portID)
            return new XTestPort (C_cableID);
        if (id == C_cableID)
            return new XTestWire();
        return xmakeTestObject (id, data, gui, names, ids);
    }

    class XCabrelonBaseDeviceTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // The editors the device asks for are recorded stand-ins.
            XBaseObject::XsetTestObjectMaker (&xmakeObject, { 220001, 220004, 220005, 220011, 220013 });
            xfileDefinitions();
        }

        // The two Cabrelon models; filed again by a test whose registry loads its own libraries.
        static void xfileDefinitions()
        {
            XObjectDefinition::Ptr definition (new XCabrelonDeviceDefinition());
            auto element = XDeviceTest::xparse ("<DEFINITION ID=\"" + String (C_consoleID) + "\" NAME=\"CAB_CONSOLE\" MANUFACTURER=\"Korvel\" DESC=\"Console 16\" PHYSICAL_MODEL=\"OZK-16\""
                                   " NUM_NET_IN=\"2\" NUM_NET_OUT=\"4\" NUM_IN=\"0\" NUM_OUT=\"8\" EXPORT_DSG=\"TRUE\">"
                                   "<IO G_0_T_4_OUT=\"8\" G_0_T_2_OUT=\"4\" G_0_T_2_IN=\"2\"/></DEFINITION>");
            ASSERT_EQ (definition->XloadXML (element.get()), (unsigned int) C_consoleID);
            ASSERT_TRUE (XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (KorvelDefintionLibraryCabrelonDevice,
                                                                                       (unsigned int) C_consoleID, definition));
            // Groups 0 to 3 are laid out in order: type-4 inputs with other types between them.
            XObjectDefinition::Ptr mixed (new XCabrelonDeviceDefinition());
            auto mixedElement = XDeviceTest::xparse ("<DEFINITION ID=\"" + String (C_mixedID) + "\" NAME=\"CAB_MIXED\" MANUFACTURER=\"Unknown\" DESC=\"Mixed\">"
                                                     "<IO G_0_T_2_IN=\"1\" G_0_T_4_IN=\"1\" G_0_T_5_IN=\"1\" G_3_T_2_IN=\"1\""
                                                     " G_3_T_4_IN=\"2\" G_3_T_4_OUT=\"1\"/></DEFINITION>");
            ASSERT_EQ (mixed->XloadXML (mixedElement.get()), (unsigned int) C_mixedID);
            ASSERT_TRUE (XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (KorvelDefintionLibraryCabrelonDevice,
                                                                                       (unsigned int) C_mixedID, mixed));
        }

        void TearDown() override
        {
            XDefinitionLibraryManager::XgetInstance()->XremoveDefinition (KorvelDefintionLibraryCabrelonDevice, (unsigned int) C_consoleID);
            XDefinitionLibraryManager::XgetInstance()->XremoveDefinition (KorvelDefintionLibraryCabrelonDevice, (unsigned int) C_mixedID);
            XBaseObject::XsetTestObjectMaker (nullptr);
            XDxfDocWriter::XgetInstance()->XsingletonCleanup();
        }

        static std::unique_ptr<XTestCabrelonDevice> xdevice (KorvelObjectID id, XPhysicalDevice* unit = nullptr)
        {
            auto device = xmake<XTestCabrelonDevice> (id, unit);
            EXPECT_NE (device, nullptr);
            if (device != nullptr && id != C_bareID)
                EXPECT_TRUE (device->XreConstructIOPointsFromDefinition());
            return device;
        }
    };

    // The Dante points of one side, in list order.
    std::vector<XIO*> xdantePoints (XConnectivityComponent& device, bool outputs)
    {
        std::vector<XIO*> points;
        const int count = outputs ? device.XgetNumberOfOutputConnection() : device.XgetNumberOfInputConnection();
        for (int index = 0; index < count; ++index)
        {
            auto* point = outputs ? device.XgetOutputPoint (index) : device.XgetInputPoint (index);
            if (point != nullptr && point->XgetIOIDPtr().XgetPointType() == KorvelIOTypeNetworkAudio)
                points.push_back (point);
        }
        return points;
    }

    void xlabelDante (XConnectivityComponent& device, bool outputs, const StringArray& labels)
    {
        const auto points = xdantePoints (device, outputs);
        ASSERT_EQ ((int) points.size(), labels.size());
        for (size_t index = 0; index < points.size(); ++index)
            points[index]->XsetPointLabel (labels[(int) index]);
    }

    // The mapping attributes of what the device writes (they come last).
    String xmappingAttributes (XBaseObject& device)
    {
        const String text = XDeviceTest::xwriteAttributes (device);
        return text.contains (" MAPPED_") ? text.fromFirstOccurrenceOf (" MAPPED_", true, false) : String();
    }
}

//==============================================================================
TEST_F (XCabrelonBaseDeviceTest, MappingAttributesAndControlAddress)
{
    struct Row
    {
        const char* name;
        const char* attributes;
        int64 mappedID;
        String controlIP;
        int64 controlID;
        const char* written;
    };
    const Row rows[] = {
        { "no attributes", "", 0, {}, 0x0F00000000000000LL, "" },
        { "device ID 0", "MAPPED_DEVICE_ID=\"0\"", 0, {}, 0x0F00000000000000LL, "" },
        { "unknown unit kept", "MAPPED_DEVICE_ID=\"1234\"", 1234, {}, 0x0F00000000000000LL, " MAPPED_DEVICE_ID=\"1234\"" },
        { "address", "MAPPED_CONTROL_IP=\"192.168.1.20\"", 0, "192.168.1.20", 0x0F000000C0A80114LL,
          " MAPPED_CONTROL_IP=\"192.168.1.20\"" },
        { "high first byte", "MAPPED_CONTROL_IP=\"255.1.2.3\"", 0, "255.1.2.3", 0x0F000000FF010203LL, " MAPPED_CONTROL_IP=\"255.1.2.3\"" },
        { "not an address, escaped", "MAPPED_CONTROL_IP=\"a&amp;&quot;b\"", 0, "a&\"b", 0x0F00000000000000LL,
          " MAPPED_CONTROL_IP=\"a&amp;&quot;b\"" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto device = xdevice (C_consoleID);
        auto element = XDeviceTest::xparse (String ("<CABRELON_DEVICE ") + row.attributes + "/>");
        EXPECT_TRUE (device->XloadXML (element.get()));
        EXPECT_EQ ((int64) device->XgetMappedDeviceID(), row.mappedID);
        EXPECT_FALSE (device->XisDeviceMappedAndConnected());
        EXPECT_EQ (device->XgetControlDeviceIP(), row.controlIP);
        EXPECT_EQ (device->XgetControlMappedDeviceID(), row.controlID);
        EXPECT_EQ (xmappingAttributes (*device), String (row.written));

        // Only clearing the control binding gives 0.
        device->XclearControlDeviceID();
        EXPECT_EQ (device->XgetControlMappedDeviceID(), 0);
    }
}

TEST_F (XCabrelonBaseDeviceTest, CloneCarriesTheMapping)
{
    auto source = xdevice (C_consoleID);
    auto element = XDeviceTest::xparse ("<CABRELON_DEVICE MAPPED_DEVICE_ID=\"4321\" MAPPED_CONTROL_IP=\"10.0.0.5\"/>");
    ASSERT_TRUE (source->XloadXML (element.get()));

    auto copy = xdevice (C_bareID);
    source->XobjectClone (copy.get(), true);
    EXPECT_EQ ((int64) copy->XgetMappedDeviceID(), 4321);
    EXPECT_EQ (copy->XgetControlDeviceIP(), String ("10.0.0.5"));
    EXPECT_EQ (copy->XgetControlMappedDeviceID(), 0x0F0000000A000005LL);

    // Cloning an unmapped device back unmaps the target.
    auto blank = xdevice (C_consoleID);
    blank->XobjectClone (copy.get(), true);
    EXPECT_EQ ((int64) copy->XgetMappedDeviceID(), 0);
    EXPECT_EQ (copy->XgetControlDeviceIP(), String());

    LogLevelScope errors (XLogLevelError);
    XLogCapture log;
    auto page = xmake<XTestPage> (C_plainPageID);
    source->XobjectClone (page.get(), true);
    EXPECT_NE (log.XgetText().indexOf ("XCabrelonBaseDevice::XobjectClone: Invalid object type!"), -1);
}

TEST_F (XCabrelonBaseDeviceTest, ModelQueriesWithAndWithoutADefinition)
{
    LogLevelScope warnings (XLogLevelWarning);
    auto bare = xdevice (C_bareID);
    auto console = xdevice (C_consoleID);
    ASSERT_NE (bare, nullptr);
    ASSERT_NE (console, nullptr);

    struct Row { const char* name; std::function<var (XCabrelonBaseDevice&)> ask; var bare, console; };
    const Row rows[] = {
        { "fixed architecture", [] (auto& d) { return var (d.XisDeviceFixedArchitecture()); }, true, false },
        // The definition's EXPORT_DSG answers the import question and IMPORT_DSG the export one.
        { "import", [] (auto& d) { return var (d.XisSupportImportDesign()); }, false, true },
        { "export", [] (auto& d) { return var (d.XisSupportExportDesign()); }, false, false },
        { "config mapping", [] (auto& d) { return var (d.XisSupportConfigMapping()); }, false, false },
        { "control mapping", [] (auto& d) { return var (d.XisSupportControlMapping()); }, false, false },
        { "model", [] (auto& d) { return var (d.XgetDevicePhysicalModelName()); }, String(), String ("OZK-16") },
        { "device model", [] (auto& d) { return var (d.XgetDeviceModel()); }, bare->XBaseDevice::XgetDeviceModel(), String ("CAB_CONSOLE") },
        { "max audio", [] (auto& d) { return var ((int) d.XgetDeviceMaxAudioIO()); }, 0, 0 },
        { "Dante inputs", [] (auto& d) { return var (d.XgetNumIOPoints (KorvelIOTypeNetworkAudio, KorvelIOBehaviorInput)); }, 0, 2 },
        { "Dante outputs", [] (auto& d) { return var (d.XgetNumIOPoints (KorvelIOTypeNetworkAudio, KorvelIOBehaviorOutput)); }, 0, 4 },
        { "audio outputs", [] (auto& d) { return var (d.XgetNumIOPoints (KorvelIOTypeSystemAudio, KorvelIOBehaviorOutput)); }, 0, 8 },
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ (row.ask (*bare), row.bare) << row.name;
        EXPECT_EQ (row.ask (*console), row.console) << row.name;
    }

    XLogCapture log;
    EXPECT_EQ (bare->XgetNetworkViewGUIObjectID(), (KorvelObjectID) 410000);
    EXPECT_NE (log.XgetText().indexOf ("XCabrelonBaseDevice::XgetNetworkViewGUIObjectID: Cannot obtain Network View Object ID!"), -1);
}

TEST_F (XCabrelonBaseDeviceTest, DanteOutputLabelsMustBeUniqueAndNotEmpty)
{
    auto device = xdevice (C_consoleID);
    xlabelDante (*device, true, { "A", "B", "C", "D" });
    const auto outputs = xdantePoints (*device, true);

    struct Row { const char* name; String label; bool accepted; String message; };
    const Row rows[] = {
        { "empty", String(), false, XLiteral::XgetString (224) },
        { "another output's", "C", false, XLiteral::XgetString (225) + "C" },
        { "its own", "A", true, "untouched" },
        { "free", "E", true, "untouched" },
    };
    for (const auto& row : rows)
    {
        String label = row.label, message = "untouched";
        EXPECT_EQ (device->XtriggerConnectivityComponentCheckLabelName (false, outputs[0], nullptr, label, message), row.accepted)
            << row.name;
        EXPECT_EQ (message, row.message) << row.name;
    }
}

// A console of 8 system-audio and 4 Dante outputs: the unit's transmit channels pair with its
// output count and its receive channels with its input count, and the unit's further channels
// are counted by the Dante points alone, whatever other points the walk passes.
TEST_F (XCabrelonBaseDeviceTest, PushPairsTheChannelsWithTheUnitsCounts)
{
    struct Row { const char* name; int receive, transmit; };
    const Row rows[] = {
        { "8 transmit and 8 receive channels", 8, 8 },
        { "fewer receive than transmit channels", 6, 8 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        DanteUnit stage (C_stageID, "Stage", row.receive, row.transmit);
        for (int channel = 0; channel < 4; ++channel)
            stage.proxy->XdeviceDanteTransmitChannelNameChanged (channel, "Out " + String (channel + 1), {});
        for (int channel = 0; channel < 2; ++channel)
            stage.proxy->XdeviceDanteReceiveChannelNameChanged (channel, "In " + String (channel + 1));

        auto device = xdevice (C_consoleID, stage.entry.get());
        ASSERT_EQ ((int64) device->XgetMappedDeviceID(), C_stageID);
        ASSERT_EQ (device->XgetNumberOfOutputConnection(), 12);
        ASSERT_EQ (xdantePoints (*device, true).size(), 4u);
        xlabelDante (*device, true, { "Out 1", "Mix", "Out 3", "Out 4" });
        xlabelDante (*device, false, { "In 1", "Talk" });
        stage.entry->take();

        KorvelResultStatus status = KorvelResultStatusOK;
        String message;
        Array<XPhysicalDevice*> pushed;

        EXPECT_TRUE (device->XpushProjectPreProcessing (status, message));
        EXPECT_EQ (stage.entry->take(), Calls ({ "XconfigSetDeviceTransmitChannelMute 0 true", "XconfigSetDeviceTransmitChannelMute 1 true",
                                                 "XconfigSetDeviceTransmitChannelMute 2 true", "XconfigSetDeviceTransmitChannelMute 3 true" }));

        // Labels only where they differ from the unit's names, then transmit channels 4 to 7
        // cleared; each receive point named where it differs and unsubscribed (no source), then
        // the unit's further receive channels cleared.
        Calls expected = { "XconfigSetDeviceTransmitChannelLabel 1 'Mix'",
                           "XconfigSetDeviceTransmitChannelLabel 4 ''",
                           "XconfigSetDeviceTransmitChannelLabel 5 ''",
                           "XconfigSetDeviceTransmitChannelLabel 6 ''",
                           "XconfigSetDeviceTransmitChannelLabel 7 ''",
                           "XconfigClearDeviceReceiveChannel 0",
                           "XconfigSetDeviceReceiveChannelName 1 'Talk'",
                           "XconfigClearDeviceReceiveChannel 1" };
        for (int channel = 2; channel < row.receive; ++channel)
            expected.push_back ("XconfigClearDeviceReceiveChannel " + String (channel));
        EXPECT_TRUE (device->XpushProjectToPhysicalDevice (pushed, false, false, message));
        EXPECT_EQ (stage.entry->take(), expected);

        EXPECT_TRUE (device->XpushProjectPostProcessing (status, message));
        EXPECT_EQ (stage.entry->take(), Calls ({ "XconfigSetDeviceTransmitChannelMute 0 false", "XconfigSetDeviceTransmitChannelMute 1 false",
                                                 "XconfigSetDeviceTransmitChannelMute 2 false", "XconfigSetDeviceTransmitChannelMute 3 false" }));
        EXPECT_EQ (status, KorvelResultStatusOK);
        EXPECT_EQ (message, String());
        EXPECT_TRUE (pushed.isEmpty());
    }
}

// A Dante point without a label leaves the unit's label or name as it is on a Cabrelon device;
// the card-based devices send the empty label like any other that differs.
TEST_F (XCabrelonBaseDeviceTest, AnEmptyLabelKeepsTheUnitsNameOnlyWhereAsked)
{
    struct Row { const char* name; bool throughTheDevice, keepEmptyLabels; Calls expected; };
    const Row rows[] = {
        { "the Cabrelon device's push", true, true,
          { "XconfigSetDeviceTransmitChannelLabel 1 'Mix'", "XconfigClearDeviceReceiveChannel 0",
            "XconfigSetDeviceReceiveChannelName 1 'Talk'", "XconfigClearDeviceReceiveChannel 1" } },
        { "labels kept (Cabrelon)", false, true,
          { "XconfigSetDeviceTransmitChannelLabel 1 'Mix'", "XconfigClearDeviceReceiveChannel 0",
            "XconfigSetDeviceReceiveChannelName 1 'Talk'", "XconfigClearDeviceReceiveChannel 1" } },
        { "empty labels sent (card-based)", false, false,
          { "XconfigSetDeviceTransmitChannelLabel 0 ''", "XconfigSetDeviceTransmitChannelLabel 1 'Mix'",
            "XconfigSetDeviceTransmitChannelLabel 2 ''", "XconfigSetDeviceReceiveChannelName 0 ''",
            "XconfigClearDeviceReceiveChannel 0", "XconfigSetDeviceReceiveChannelName 1 'Talk'",
            "XconfigClearDeviceReceiveChannel 1" } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        DanteUnit stage (C_stageID, "Stage", 2, 4);
        for (int channel = 0; channel < 4; ++channel)
            stage.proxy->XdeviceDanteTransmitChannelNameChanged (channel, "Out " + String (channel + 1), {});
        for (int channel = 0; channel < 2; ++channel)
            stage.proxy->XdeviceDanteReceiveChannelNameChanged (channel, "In " + String (channel + 1));

        auto device = xdevice (C_consoleID, stage.entry.get());
        xlabelDante (*device, true, { "", "Mix", "", "Out 4" });
        xlabelDante (*device, false, { "", "Talk" });
        stage.entry->take();

        if (row.throughTheDevice)
        {
            Array<XPhysicalDevice*> pushed;
            String message;
            EXPECT_TRUE (device->XpushProjectToPhysicalDevice (pushed, false, false, message));
        }
        else
        {
            XDanteChannelSteps::XpushChannels (*stage.entry, XDanteChannelSteps::XgetNetworkAudioPoints (*device, true),
                                               XDanteChannelSteps::XgetNetworkAudioPoints (*device, false), row.keepEmptyLabels);
        }
        EXPECT_EQ (stage.entry->take(), row.expected);
    }
}

TEST_F (XCabrelonBaseDeviceTest, UnitWithoutDanteGetsNoCall)
{
    korveltest::RecordingEntry<XPhysicalDevice> unit (nullptr);
    auto device = xdevice (C_consoleID, &unit);
    KorvelResultStatus status = KorvelResultStatusOK;
    String message;
    Array<XPhysicalDevice*> pushed;
    EXPECT_TRUE (device->XpushProjectPreProcessing (status, message));
    EXPECT_TRUE (device->XpushProjectToPhysicalDevice (pushed, false, false, message));
    EXPECT_TRUE (device->XpushProjectPostProcessing (status, message));
    EXPECT_TRUE (unit.take().empty());

    int inputs = -1, outputs = -1;
    LogLevelScope warnings (XLogLevelWarning);
    XLogCapture log;
    device->XupdateDanteIONamesFromPhysicalDevice (inputs, outputs);
    const String text = log.XgetText();
    const String line = "XCabrelonBaseDevice::XupdateDanteIONamesFromPhysicalDevice: NON Dante device called. Ignored";
    EXPECT_EQ (text.indexOf (line), text.lastIndexOf (line));
    EXPECT_NE (text.indexOf (line), -1);
    EXPECT_EQ (inputs, -1);
    EXPECT_EQ (outputs, -1);
}

TEST_F (XCabrelonBaseDeviceTest, DanteNamesFromTheUnitLabelThePointsBelowItsCounts)
{
    DanteUnit stage (C_stageID, "Stage", 1, 3);
    stage.proxy->XdeviceDanteReceiveChannelNameChanged (0, "Vox");
    for (int channel = 0; channel < 3; ++channel)
        stage.proxy->XdeviceDanteTransmitChannelNameChanged (channel, "T" + String (channel + 1), "label");

    auto device = xdevice (C_consoleID, stage.entry.get());
    xlabelDante (*device, true, { "keep", "keep", "keep", "keep" });
    xlabelDante (*device, false, { "keep", "keep" });

    int inputs = -1, outputs = -1;
    device->XupdateDanteIONamesFromPhysicalDevice (inputs, outputs);
    EXPECT_EQ (inputs, 1);
    EXPECT_EQ (outputs, 3);

    StringArray inputLabels, outputLabels;
    for (auto* point : xdantePoints (*device, false))
        inputLabels.add (point->XgetPointLabel());
    for (auto* point : xdantePoints (*device, true))
        outputLabels.add (point->XgetPointLabel());
    // A point whose channel equals the unit's count keeps its label; transmit names, not labels.
    EXPECT_EQ (inputLabels, StringArray ({ "Vox", "keep" }));
    EXPECT_EQ (outputLabels, StringArray ({ "T1", "T2", "T3", "keep" }));
}

TEST_F (XCabrelonBaseDeviceTest, UnitWithoutChannelTablesCountsEveryNameAsEmpty)
{
    struct Row { const char* name; int inputs, outputs; Calls push; };
    const Row rows[] = {
        { "counts below the points", 1, 2,
          { "XconfigSetDeviceTransmitChannelLabel 0 'A'", "XconfigSetDeviceTransmitChannelLabel 1 'B'",
            "XconfigSetDeviceTransmitChannelLabel 2 'C'", "XconfigSetDeviceTransmitChannelLabel 3 'D'",
            "XconfigSetDeviceReceiveChannelName 0 'X'", "XconfigClearDeviceReceiveChannel 0",
            "XconfigClearDeviceReceiveChannel 1" } },
        { "counts past the tables", 500, 6,
          { "XconfigSetDeviceTransmitChannelLabel 0 'A'", "XconfigSetDeviceTransmitChannelLabel 1 'B'",
            "XconfigSetDeviceTransmitChannelLabel 2 'C'", "XconfigSetDeviceTransmitChannelLabel 3 'D'",
            "XconfigSetDeviceTransmitChannelLabel 4 ''", "XconfigSetDeviceTransmitChannelLabel 5 ''",
            "XconfigSetDeviceReceiveChannelName 0 'X'", "XconfigClearDeviceReceiveChannel 0",
            "XconfigClearDeviceReceiveChannel 1" } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        korveltest::RecordingEntry<XDantePhysicalDevice> unit (nullptr);
        unit.inputs = row.inputs;
        unit.outputs = row.outputs;
        auto device = xdevice (C_consoleID, &unit);
        xlabelDante (*device, true, { "A", "B", "C", "D" });
        xlabelDante (*device, false, { "X", "" });

        Array<XPhysicalDevice*> pushed;
        String message;
        EXPECT_TRUE (device->XpushProjectToPhysicalDevice (pushed, false, false, message));
        Calls expected = row.push;
        // Receive channels past the points are cleared up to the bounded input count.
        for (int channel = 2; channel < jmin (row.inputs, (int) XDanteDeviceProxy::C_maxChannels); ++channel)
            expected.push_back ("XconfigClearDeviceReceiveChannel " + String (channel));
        EXPECT_EQ (unit.take(), expected);

        // Without tables the names are left alone.
        int inputs = -1, outputs = -1;
        device->XupdateDanteIONamesFromPhysicalDevice (inputs, outputs);
        EXPECT_EQ (inputs, row.inputs);
        EXPECT_EQ (outputs, row.outputs);
        EXPECT_EQ (xdantePoints (*device, true)[0]->XgetPointLabel(), String ("A"));
        EXPECT_EQ (xdantePoints (*device, false)[0]->XgetPointLabel(), String ("X"));
    }
}

TEST_F (XCabrelonBaseDeviceTest, EditorsFollowTheKindOfTheFirstChild)
{
    // The pages' orders as a file may give them, with gaps: 0, 1, 4 and 2. Every page of the first
    // page's kind gets its editor, in ascending order, whatever the gaps.
    auto device = xdevice (C_consoleID);
    auto* first = new XControlPanelPCContainer();
    auto* web = new XControlPanelWebContainer();
    auto* second = new XControlPanelPCContainer();
    auto* third = new XControlPanelPCContainer();
    const std::pair<XBaseObject*, int> pages[] { { first, 0 }, { web, 1 }, { second, 4 }, { third, 2 } };
    for (const auto& [page, order] : pages)
    {
        page->XsetDisplayOrder (order);
        device->XaddChild (page);
    }

    madeEditors.clear();
    KorvelEditingPanelType panelType = KorvelEditingPanelSingle;
    Array<XBaseObject*> editors;
    EXPECT_TRUE (device->XcreateObjectEditor (nullptr, panelType, editors));
    EXPECT_EQ (panelType, KorvelEditingPanelMultiPage);
    EXPECT_EQ (editors.size(), 3);
    using Made = std::vector<std::pair<KorvelObjectID, const void*>>;
    // The editor gets the page as an XBaseObject, as every container hands itself to its editor.
    const auto asObject = [] (XBaseObject* object) { return static_cast<const void*> (object); };
    EXPECT_EQ (madeEditors, Made ({ { 220004, asObject (first) }, { 220004, asObject (third) }, { 220004, asObject (second) } }));
    EXPECT_EQ (second->XgetDisplayOrder(), 4) << "the orders stay as they were";
    for (auto* editor : editors)
        delete editor;

    madeEditors.clear();
    std::unique_ptr<XBaseObject> webEditor (device->XcreateObjectEditorForChild (nullptr, web));
    EXPECT_NE (webEditor, nullptr);
    EXPECT_EQ (madeEditors, Made ({ { 220013, asObject (web) } }));

    // A page of another device opens nothing.
    LogLevelScope errors (XLogLevelError);
    XLogCapture log;
    XControlPanelWebContainer stranger;
    madeEditors.clear();
    EXPECT_EQ (device->XcreateObjectEditorForChild (nullptr, &stranger), nullptr);
    EXPECT_TRUE (madeEditors.empty());
    EXPECT_NE (log.XgetText().indexOf ("XCabrelonBaseDevice->XcreateObjectEditorForChild: Child not found!"), -1);

    // Without children there is no editor.
    XLogCapture emptyLog;
    auto bare = xdevice (C_consoleID);
    editors.clear();
    EXPECT_FALSE (bare->XcreateObjectEditor (nullptr, panelType, editors));
    EXPECT_TRUE (editors.isEmpty());
    EXPECT_NE (emptyLog.XgetText().indexOf ("XCabrelonBaseDevice::XcreateObjectEditor: Not able to obtain child for device"), -1);
}

TEST_F (XCabrelonBaseDeviceTest, SchematicIndexCountsOnlyPointsOfTheSameTypeAndDirection)
{
    auto device = xdevice (C_mixedID);
    ASSERT_EQ (device->XgetNumberOfInputConnection(), 6);

    // Each input's IO type in list order, and the index the schematic knows it by.
    std::vector<std::pair<int, int>> seen;
    for (int index = 0; index < device->XgetNumberOfInputConnection(); ++index)
    {
        auto* point = device->XgetInputPoint (index);
        seen.emplace_back (point->XgetIOIDPtr().XgetPointType(), device->XgetSchematicIndexOfPoint (point));
    }
    const std::vector<std::pair<int, int>> expected = { { 2, 0 }, { 4, 0 }, { 5, 0 }, { 2, 1 }, { 4, 1 }, { 4, 2 } };
    EXPECT_EQ (seen, expected);

    struct Row { const char* name; int type, behaviour, index; int listPosition; };
    const Row rows[] = {
        { "third type-4 input", KorvelIOTypeSystemAudio, KorvelIOBehaviorInput, 2, 5 },
        { "first type-4 input", KorvelIOTypeSystemAudio, KorvelIOBehaviorInput, 0, 1 },
        { "second Dante input", KorvelIOTypeNetworkAudio, KorvelIOBehaviorInput, 1, 3 },
        { "past the type-4 inputs", KorvelIOTypeSystemAudio, KorvelIOBehaviorInput, 3, -1 },
        { "negative", KorvelIOTypeSystemAudio, KorvelIOBehaviorInput, -1, -1 },
        { "the type-4 output", KorvelIOTypeSystemAudio, KorvelIOBehaviorOutput, 0, -2 },
        { "past the outputs", KorvelIOTypeSystemAudio, KorvelIOBehaviorOutput, 1, -1 },
    };
    for (const auto& row : rows)
    {
        auto* found = device->XgetPointAtSchematicIndex (row.type, row.behaviour, row.index);
        XIO* wanted = row.listPosition >= 0 ? device->XgetInputPoint (row.listPosition)
                    : row.listPosition == -2 ? device->XgetOutputPoint (0) : nullptr;
        EXPECT_EQ (found, wanted) << row.name;
    }

    auto other = xdevice (C_mixedID);
    EXPECT_EQ (device->XgetSchematicIndexOfPoint (other->XgetInputPoint (5)), -1);
}

TEST_F (XCabrelonBaseDeviceTest, MakerAndModelInThePropertyRowsAndTheBillOfMaterials)
{
    struct Row
    {
        const char* name;
        KorvelObjectID model;
        const char* attributes;
        const char* maker;
        const char* part;
        bool readOnly;
        const char* bomMaker;
        const char* bomPart;
    };
    const Row rows[] = {
        { "named maker keeps its texts", C_consoleID, "O_MANUFACTURER=\"Bob\" O_MODEL=\"B-1\"", "Korvel", "Console 16", true, "Bob", "B-1" },
        { "named maker, no user texts", C_consoleID, "", "Korvel", "Console 16", true, "Korvel", "Console 16" },
        { "unknown maker, user maker", C_mixedID, "O_MANUFACTURER=\"Bob\"", "Bob", "Mixed", false, "Bob", "Mixed" },
        { "no definition", C_bareID, "O_MANUFACTURER=\"Bob\" O_MODEL=\"B-1\"", "Bob", "B-1", false, "Bob", "B-1" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        XLogCapture quiet;
        auto device = xdevice (row.model);
        auto element = XDeviceTest::xparse ("<CABRELON_DEVICE " + String (row.attributes) + "/>");
        ASSERT_TRUE (device->XloadXMLAttribute (element.get()));

        XPropertyDataList list;
        ASSERT_TRUE (device->XloadPropertyAttributes (list, true, true));
        EXPECT_EQ (list.XgetData (KorvelPropertyManufacturer).toString(), row.maker);
        EXPECT_EQ (list.XgetData (KorvelPropertyModel).toString(), row.part);
        EXPECT_EQ (list.XgetPropertyDataObject (KorvelPropertyManufacturer).readOnly, row.readOnly);
        EXPECT_EQ (list.XgetPropertyDataObject (KorvelPropertyModel).readOnly, row.readOnly);

        XBOMData entry;
        Array<XBOMData*> bom;
        bool added = false;
        int mainCount = 0, subCount = 0;
        device->XfillBOMList (&entry, false, added, bom, true, mainCount, subCount);
        EXPECT_EQ (entry.manufacturer, String (row.bomMaker));
        EXPECT_EQ (entry.model, String (row.bomPart));
    }

    LogLevelScope errors (XLogLevelError);
    XLogCapture log;
    Array<XBOMData*> bom;
    bool added = false;
    int mainCount = 0, subCount = 0;
    xdevice (C_consoleID)->XfillBOMList (nullptr, true, added, bom, true, mainCount, subCount);
    EXPECT_NE (log.XgetText().indexOf ("XCabrelonBaseDevice::XfillBOMList: null bomData"), -1);
    EXPECT_TRUE (bom.isEmpty());
}

TEST_F (XCabrelonBaseDeviceTest, ConfigIPInUseNamesTheDevice)
{
    auto device = xdevice (C_consoleID);
    device->XsetName ("Desk");
    ASSERT_TRUE (device->XsetControlDeviceID ("10.0.0.7"));

    struct Row { const char* name; String address; bool used; };
    const Row rows[] = {
        { "same address", "10.0.0.7", true },
        { "another address", "10.0.0.70", false },
        { "empty", String(), false },
    };
    for (const auto& row : rows)
    {
        String message = "untouched";
        EXPECT_EQ (device->XcheckConfigIPUsed (row.address, message), row.used) << row.name;
        const String expected = row.used ? XLiteral::XgetString (233) + row.address + XLiteral::XgetString (234) + "Desk"
                                               + XLiteral::XgetString (235)
                                         : String ("untouched");
        EXPECT_EQ (message, expected) << row.name;
    }
}

TEST_F (XCabrelonBaseDeviceTest, DrawingBlockShowsTheDevicePicture)
{
    auto device = xdevice (C_consoleID);
    device->XsetComponentSizeAndPosition (10, 20, 200, 300);

    unsigned int handle = 100;
    const auto drawing = xdraw (*device, { 100, 500 }, { 1000, 1000 }, handle);
    EXPECT_TRUE (drawing.drawn);
    EXPECT_TRUE (drawing.text.contains ("\nIMAGE\n")) << drawing.text;
    // A device of this family draws no mapping line.
    EXPECT_FALSE (drawing.text.contains ("Mac : ")) << drawing.text;

    // A stream that refuses any write fails the drawing.
    unsigned int second = 100;
    EXPECT_FALSE (xdraw (*device, { 100, 500 }, { 1000, 1000 }, second, 0).drawn);
}

//==============================================================================
// The going-online check asks the mapped unit through the device: a Cabrelon-family unit's
// answers, and "not ready, no password" for any other unit or none.
TEST_F (XCabrelonBaseDeviceTest, FirmwareAndPasswordQueriesAskACabrelonUnitOnly)
{
    struct Row
    {
        const char* name;
        bool cabrelon;
        unsigned int localStatus;
        const char* password;
        const char* entered;
        int firmware;
        bool hasPassword, passwordValid;
    };
    const Row rows[] = {
        { "up to date, no password", true, 0, "", "", KorvelDeviceFirmwareUpToDate, false, true },
        { "outdated, password not entered", true, KorvelDeviceLocalStatusFirmwareOutdated, "pw1", "", KorvelDeviceFirmwareOutdated, true, false },
        { "incompatible, password entered", true, KorvelDeviceLocalStatusFirmwareMajorOutdated, "pw1", "pw1",
          KorvelDeviceFirmwareIncompatible, true, true },
        { "wrong password entered", true, 0, "pw1", "pw2", KorvelDeviceFirmwareUpToDate, true, false },
        { "a Dante unit", false, 0, "", "", 0, false, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        XCabrelonDeviceID record;
        record.XsetDeviceID ((uint64) C_stageID);
        record.XsetDeviceName ("Rack");
        record.XsetDeviceModelName ("CAB-UNKNOWN");
        record.XsetDeviceLocalStatusFlag (row.localStatus);
        record.XsetDevicePassword (String (row.password));
        record.XsetDeviceLocalPassword (String (row.entered));
        XCabrelonDeviceProxy proxy (&record);
        XCabrelonPhysicalDevice cabrelon (&proxy);
        DanteUnit dante (C_stageID, "Stage", 2, 2);

        auto device = xdevice (C_consoleID, row.cabrelon ? static_cast<XPhysicalDevice*> (&cabrelon) : dante.entry.get());
        ASSERT_TRUE (device->XisDeviceMappedAndConnected());
        EXPECT_EQ (device->XgetPhysicalDeviceFirmwareStatus(), row.firmware);
        EXPECT_EQ (device->XisPhysicalDeviceHasPassword(), row.hasPassword);
        EXPECT_EQ (device->XisPhysicalDevicePasswordValid(), row.passwordValid);

        // Unmapped, nothing is ready.
        EXPECT_TRUE (device->XunMapPhysicalDevice());
        EXPECT_EQ (device->XgetPhysicalDeviceFirmwareStatus(), 0);
        EXPECT_FALSE (device->XisPhysicalDeviceHasPassword());
        EXPECT_FALSE (device->XisPhysicalDevicePasswordValid());
        device.reset();
        korveltest::drainMessageQueue (3);
    }
}

// A binding that changes marks the device and the page above it modified; one that fails
// marks nothing.
TEST_F (XCabrelonBaseDeviceTest, BindingChangesMarkTheDeviceAndItsParentModified)
{
    korveltest::registry::RegistryScope registry;
    xfileDefinitions();
    korveltest::registry::addCabrelon ((uint64) C_stageID, "Rack", korveltest::registry::C_dspModelA);

    auto page = xmake<XTestPage> (C_plainPageID);
    auto* device = dynamic_cast<XCabrelonBaseDevice*> (XBaseObject::XcreateObject (C_consoleID, page.get(), nullptr));
    ASSERT_NE (device, nullptr);
    page->XaddChild (device);

    struct Row { const char* name; std::function<bool (XCabrelonBaseDevice&)> bind; bool result; };
    const Row rows[] = {
        { "map to an unknown unit", [] (auto& d) { return d.XmapPhysicalDevice (0x00FFFF000001LL); }, false },
        { "map to a known unit", [] (auto& d) { return d.XmapPhysicalDevice (C_stageID); }, true },
        { "unmap", [] (auto& d) { return d.XunMapPhysicalDevice(); }, true },
        { "set the control address", [] (auto& d) { return d.XsetControlDeviceID ("10.0.0.9"); }, true },
        { "clear the control address", [] (auto& d) { return d.XclearControlDeviceID(); }, true },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        device->XsetModifiedState (false);
        page->XsetModifiedState (false);
        EXPECT_EQ (row.bind (*device), row.result);
        EXPECT_EQ (device->XisModified(), row.result);
        EXPECT_EQ (page->XisModified(), row.result);
    }
    EXPECT_EQ (device->XgetControlMappedDeviceID(), 0);
    EXPECT_FALSE (device->XisDeviceMappedAndConnected());
}

// The modified state of a device reaches its points and its child pages, both ways.
TEST_F (XCabrelonBaseDeviceTest, ChildModifiedStateReachesThePointsAndThePages)
{
    auto device = xdevice (C_consoleID);
    auto* page = new XControlPanelPCContainer();
    device->XaddChild (page);
    auto* point = device->XgetOutputPoint (9);
    ASSERT_NE (point, nullptr);

    for (const bool modified : { true, false, false })
    {
        SCOPED_TRACE (modified);
        EXPECT_TRUE (device->XpropagateChildModifiedState (modified));
        EXPECT_EQ (device->XisModified(), modified);
        EXPECT_EQ (point->XisModified(), modified);
        EXPECT_EQ (page->XisModified(), modified);
    }
}

// A device read with the ID of a unit the registry knows is mapped to that unit at once and
// answers for it.
TEST_F (XCabrelonBaseDeviceTest, LoadMapsToAKnownUnit)
{
    korveltest::registry::RegistryScope registry;
    xfileDefinitions();
    korveltest::registry::addCabrelon ((uint64) C_stageID, "Rack", korveltest::registry::C_dspModelA);
    auto* unit = dynamic_cast<XCabrelonPhysicalDevice*> (registry->XgetDevice (C_stageID));
    ASSERT_NE (unit, nullptr);

    auto device = xdevice (C_consoleID);
    auto element = XDeviceTest::xparse ("<CABRELON_DEVICE MAPPED_DEVICE_ID=\"" + String (C_stageID) + "\"/>");
    EXPECT_TRUE (device->XloadXML (element.get()));
    EXPECT_TRUE (device->XisDeviceMappedAndConnected());
    EXPECT_EQ ((int64) device->XgetMappedDeviceID(), C_stageID);
    EXPECT_EQ (device->XgetDevicePhysicalName(), String ("Rack"));
    EXPECT_EQ (device->XgetPhysicalDeviceFirmwareStatus(), unit->XgetDeviceFirmwareStatus());
    EXPECT_EQ (xmappingAttributes (*device), " MAPPED_DEVICE_ID=\"" + String (C_stageID) + "\"");

    // The registry dropping the unit unmaps the device and keeps nothing of it.
    EXPECT_TRUE (registry->XremoveOfflinePhysicalDevice ((uint64) C_stageID));
    korveltest::registry::drain();
    EXPECT_FALSE (device->XisDeviceMappedAndConnected());
}
