#include "KorvelDataModel/XTaldorDSPDeviceTestSupport.h"
#include "KorvelDataModel/XDeviceCompileTestSupport.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonDSPDevice.h"
#include "KorvelDataModel/KorvelDevice/XDSPDeviceSteps.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelID/XDSPCabrelonPreset.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDSPDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonPanelDeviceProxies.h"
#include "KorvelUtility/XLiteral.h"

// The Cabrelon DSP processor device: its point labels in step with the schematic's IO module,
// and its compile into the four images, compared with what an online processor reports, and
// the push of those images to the processor's proxy.
using namespace korveltest;

namespace
{
    constexpr KorvelObjectID C_cabrelonModelID = 700000;
    constexpr uint64 C_unitID = 512;

    // A processor whose input points a test lays out.
    class PointedCabrelon : public XCabrelonDSPDevice
    {
    public:
        PointedCabrelon()
        {
            XreMapObjectID (C_cabrelonModelID);
            XobjectInitialize();
        }

        void addInput (KorvelIOType type)
        {
            auto* point = new XIO();
            point->XgetIOIDPtr().XsetPointType (type);
            point->XgetIOIDPtr().XsetPointBehavior (KorvelIOBehaviorInput);
            point->XgetIOIDPtr().XsetPointIndex (xgetInputPoints().size());
            xgetInputPoints().add (point);
        }

        XIO* input (int index)    { return xgetInputPoints()[index]; }
    };

    // What the unit reports: its hashes, as the processor's replies would set them.
    struct Report
    {
        String netlist, schematic;
        std::map<unsigned short, String> presets;
    };

    // A unit's entry that counts the preset hashes asked of it.
    class CountingEntry : public XCabrelonDSPPhysicalDevice
    {
    public:
        using XCabrelonDSPPhysicalDevice::XCabrelonDSPPhysicalDevice;

        String XgetPhysicalDevicePresetHash (unsigned short presetNumber) const override
        {
            ++presetHashReads;
            return XCabrelonDSPPhysicalDevice::XgetPhysicalDevicePresetHash (presetNumber);
        }

        mutable int presetHashReads = 0;
    };

    // A Cabrelon DSP unit whose proxy records its commands instead of sending them.
    struct Unit
    {
        explicit Unit (const Report& report = {}, bool online = false)
        {
            record.XsetDeviceID (C_unitID);
            record.XsetDeviceName ("Hall DSP");
            record.XsetDeviceModelName ("CAB-700000");
            record.XsetDeviceNetlistHash (report.netlist);
            record.XsetDeviceSchematicHash (report.schematic);
            for (const auto& [number, hash] : report.presets)
                record.XsetDevicePresetHash (number, hash);
            proxy = std::make_unique<Recording<XCabrelonDSPDeviceProxy>> (&record);
            entry = std::make_unique<CountingEntry> (proxy.get());
            if (online)
                proxy->XsetProxyOnlineStatus (true);
        }

        XCabrelonDeviceID record;
        std::unique_ptr<Recording<XCabrelonDSPDeviceProxy>> proxy;
        std::unique_ptr<CountingEntry> entry;
    };

    using Outcome = XDeviceCompileTest::XCompileOutcome;

    class XCabrelonDSPDeviceTest : public ::testing::Test
    {
    protected:
        XCabrelonDSPDeviceTest()
        {
            XTaldorDSPDeviceTest::Models::file (C_cabrelonModelID, "CHILD=\"cab_schematic_xml\" DSP_D_TYPE=\"0\" NUM_IN=\"8\" "
                                                                   "NUM_OUT=\"6\" NUM_NET_IN=\"4\" NUM_NET_OUT=\"2\"");
            project.XinitContainerChecker (true, true);
        }

        // A processor of the project with a fake schematic, mapped to `unit` when one is given.
        XCabrelonDSPDevice& addProcessor (Unit* unit, bool withSchematic = true)
        {
            auto* device = dynamic_cast<XCabrelonDSPDevice*> (XBaseObject::XcreateObject (
                C_cabrelonModelID, &project, unit != nullptr ? static_cast<XPhysicalDevice*> (unit->entry.get()) : nullptr));
            EXPECT_NE (device, nullptr);
            project.XaddChild (device);
            device->XsetName ("Hall");
            if (withSchematic)
                device->XaddChild (XBaseObject::XcreateObject (XSchematicContainer::C_schematicContainerObjectID, device, nullptr));
            return *device;
        }

        static Outcome compile (XCabrelonDSPDevice& device, const String& earlier = {})
        {
            return XDeviceCompileTest::xcompileDevice (device, KorvelDSPNetlistNotChecked, earlier);
        }

        FakeSchematicContainer& schematicOf (XCabrelonDSPDevice& device)
        {
            auto* schematic = dynamic_cast<FakeSchematicContainer*> (device.XgetSchematic());
            EXPECT_NE (schematic, nullptr);
            return *schematic;
        }

        File temporaryFile() const    { return data.file (String ((int64) C_unitID) + "temp_Schematic.xml"); }

        XTaldorDSPDeviceTest::DataFolder data;
        XTaldorDSPDeviceTest::Models models;
        FakeSchematicMaker schematics;
        FakeProjectContainer project;
    };

    String line (int row, const String& name)    { return XLiteral::XgetString (row) + name + "\n"; }
    String notMappedLine (const String& name)    { return XLiteral::XgetString (12) + name + XLiteral::XgetString (15) + "\n"; }
}

//==============================================================================
TEST_F (XCabrelonDSPDeviceTest, PointLabelsPassBetweenTheDeviceAndTheSchematicIOModule)
{
    PointedCabrelon device;
    device.addInput (KorvelIOTypeSystemEthernet);
    device.addInput ((KorvelIOType) 4);
    device.addInput (KorvelIOTypeSystemLogic);
    device.addInput ((KorvelIOType) 4);
    device.addInput ((KorvelIOType) 4);
    device.XaddChild (XBaseObject::XcreateObject (XSchematicContainer::C_schematicContainerObjectID, &device, nullptr));

    struct Row
    {
        const char* name;
        int index;
        bool typed;
        KorvelIOBehavior behaviour;
        int expectedPoint;      // -1: no point changes, false
    };

    const Row rows[] = {
        { "typed: the third type-4 input, with other types between", 2, true, KorvelIOBehaviorInput, 4 },
        { "typed: the first type-4 input", 0, true, KorvelIOBehaviorInput, 1 },
        { "by position in the list", 2, false, KorvelIOBehaviorInput, 2 },
        { "typed: past the type's points", 3, true, KorvelIOBehaviorInput, -1 },
        { "by position: past the list", 5, false, KorvelIOBehaviorInput, -1 },
        { "an in-out behaviour", 0, true, KorvelIOBehaviorInOut, -1 },
        { "outputs: none on this device", 0, true, KorvelIOBehaviorOutput, -1 },
    };

    int changes = 0;
    for (const auto& row : rows)
    {
        XIO schematicPoint;
        schematicPoint.XgetIOIDPtr().XsetPointType ((KorvelIOType) 4);
        schematicPoint.XgetIOIDPtr().XsetPointBehavior (row.behaviour);
        schematicPoint.XgetIOIDPtr().XsetPointIndex (row.index);
        String label ("Label " + String (++changes));

        EXPECT_EQ (device.XtriggerConnectivityComponentLabelChange (false, &schematicPoint, nullptr, row.typed, label), row.expectedPoint >= 0)
            << row.name;
        for (int i = 0; i < 5; ++i)
            if (i == row.expectedPoint)
                EXPECT_EQ (device.input (i)->XgetPointLabel(), label) << row.name;
            else
                EXPECT_NE (device.input (i)->XgetPointLabel(), label) << row.name;
    }

    // A device point's new label goes to the IO module point of the same ordinal among its type.
    schematics.journal->calls.clear();
    String mic ("Mic 3");
    EXPECT_TRUE (device.XtriggerConnectivityComponentPostLabelChangeProcessing (false, device.input (4), nullptr, mic));
    String first ("Mic 1");
    EXPECT_TRUE (device.XtriggerConnectivityComponentPostLabelChangeProcessing (false, device.input (1), nullptr, first));
    XIO stranger;
    stranger.XgetIOIDPtr().XsetPointType ((KorvelIOType) 4);
    stranger.XgetIOIDPtr().XsetPointBehavior (KorvelIOBehaviorInput);
    EXPECT_TRUE (device.XtriggerConnectivityComponentPostLabelChangeProcessing (false, &stranger, nullptr, mic));
    EXPECT_EQ (schematics.journal->calls, StringArray ("io label 4 0 2 Mic 3", "io label 4 0 0 Mic 1"));
}

TEST_F (XCabrelonDSPDeviceTest, CompileTable)
{
    project.presetList.addPreset (3, "Evening", true);
    project.presetList.addPreset (69, "Last", false);

    // The hashes of a compile of the same design, as a unit holding it would report them.
    Report same;
    {
        Unit offline;
        auto& device = addProcessor (&offline);
        const auto outcome = compile (device);
        ASSERT_TRUE (outcome.result) << outcome.message;
        auto* preset = device.XgetCompiledPreset();
        preset->XgenerateAllHash();
        same.netlist = device.XgetCompiledNetlist()->XgetHash();
        same.schematic = device.XgetCompiledSchematic()->XgetHash();
        for (unsigned short number = 0; number < 70; ++number)
            same.presets[number] = preset->XgetHash (number);
        project.XremoveChild (&device);
    }
    // The fake schematic compiles no netlist: its hash is the empty one, the unit reports the same.
    ASSERT_FALSE (same.schematic.isEmpty());

    auto changed = [same] (std::function<void (Report&)> change) { Report report = same; change (report); return report; };

    struct Row
    {
        const char* name;
        bool mapped;
        bool online;
        Report report;
        std::function<void (FakeSchematicContainer&)> script;
        bool result;
        bool mappedOut;
        bool onlineOut;
        KorvelDSPNetlistModifiedType modified;
        KorvelResultStatus status;
        std::function<String (const String&)> message;   // from the earlier text "earlier\n"
        bool imagesHeld;
        int presetReads;    // preset hashes the compile asks of the unit
    };

    const auto none = [] (FakeSchematicContainer&) {};
    const auto keep = [] (const String&) { return String ("earlier\n"); };

    const Row rows[] = {
        { "unmapped", false, false, same, none, true, false, false, KorvelDSPNetlistNotChecked, KorvelResultStatusWarning, keep, false, 0 },
        { "mapped, offline", true, false, same, none, true, true, false, KorvelDSPNetlistNotChecked, KorvelResultStatusOK, keep, true, 0 },
        { "netlist equal, schematic different", true, true, changed ([] (Report& r) { r.schematic = "other"; }), none, true, true,
          true, KorvelDSPNetlistModified, KorvelResultStatusOK, keep, true, 0 },
        { "netlist different", true, true, changed ([] (Report& r) { r.netlist = "other"; }), none, true, true,
          true, KorvelDSPNetlistModified, KorvelResultStatusOK, keep, true, 0 },
        { "all equal but preset 69", true, true, changed ([] (Report& r) { r.presets[69] = "other"; }), none, true, true,
          true, KorvelDSPNetlistModified, KorvelResultStatusOK, keep, true, 70 },
        { "all equal", true, true, same, none, true, true, true, KorvelDSPNetlistUnchanged, KorvelResultStatusOK, keep, true, 70 },
        { "unsupported modules", true, true, same,
          [] (FakeSchematicContainer& s) { s.state.failValidateModules = true; s.state.validateModulesText = "EQ 7\n"; },
          false, true, false, KorvelDSPNetlistNotChecked, KorvelResultStatusError,
          [] (const String& n) { return XLiteral::XgetString (125) + "\"" + n + "\"\n\nearlier\nEQ 7\n" + XLiteral::XgetString (126); },
          false, 0 },
        { "schematic does not compile", true, true, same, [] (FakeSchematicContainer& s) { s.state.failCompile = true; s.state.label = "S"; },
          false, true, false, KorvelDSPNetlistNotChecked, KorvelResultStatusError,
          [] (const String&) { return String ("earlier\ncompile of S failed\n"); }, false, 0 },
        { "schematic not saved", true, true, same, [] (FakeSchematicContainer& s) { s.state.failSave = true; },
          false, true, false, KorvelDSPNetlistNotChecked, KorvelResultStatusError,
          [] (const String& n) { return "earlier\n" + line (70, n); }, false, 0 },
    };

    for (const auto& row : rows)
    {
        Unit unit (row.report, row.online);
        auto& device = addProcessor (row.mapped ? &unit : nullptr);
        row.script (schematicOf (device));

        const auto outcome = compile (device, "earlier\n");
        EXPECT_EQ (outcome.result, row.result) << row.name;
        EXPECT_EQ (outcome.mapped, row.mappedOut) << row.name;
        EXPECT_EQ (outcome.online, row.onlineOut) << row.name;
        EXPECT_EQ (outcome.modified, row.modified) << row.name;
        EXPECT_EQ (outcome.status, row.status) << row.name;
        EXPECT_EQ (outcome.message, row.message (device.XgetComponentName())) << row.name;
        if (row.mappedOut)
            EXPECT_EQ (outcome.name, "Hall DSP") << row.name;
        EXPECT_EQ (device.XgetCompiledSchematic() != nullptr, row.imagesHeld) << row.name;
        EXPECT_FALSE (temporaryFile().exists()) << row.name;
        EXPECT_EQ (unit.entry->presetHashReads, row.presetReads) << row.name;

        if (row.imagesHeld)
        {
            auto* preset = device.XgetCompiledPreset();
            EXPECT_EQ (preset->XgetPresetName (3), "Evening") << row.name;
            EXPECT_EQ (preset->XgetPresetName (69), "Last") << row.name;
        }
        project.XremoveChild (&device);
    }
}

TEST_F (XCabrelonDSPDeviceTest, PresetWithAnEmptyNameIsCleared)
{
    project.presetList.addPreset (5, "Named", true);
    project.presetList.addPreset (6, "", true);
    Unit unit;
    auto& device = addProcessor (&unit);
    const auto outcome = compile (device);
    ASSERT_TRUE (outcome.result) << outcome.message;
    EXPECT_TRUE (device.XgetCompiledPreset()->XhasPreset (5));
    EXPECT_FALSE (device.XgetCompiledPreset()->XhasPreset (6));
    // The images are set up for the mapped unit; the preset image has the 70 compiled slots.
    EXPECT_EQ (device.XgetCompiledPreset()->XgetDeviceID(), C_unitID);
    EXPECT_EQ (device.XgetCompiledPreset()->XgetMaxNumberOfSystemPreset(), 70u);
}

TEST_F (XCabrelonDSPDeviceTest, TemporarySchematicFileExistsOnlyInsideTheCompileAndIsTheImage)
{
    Unit unit;
    auto& device = addProcessor (&unit);

    // The file the schematic saved into, seen from inside the save.
    const auto outcome = compile (device);
    ASSERT_TRUE (outcome.result) << outcome.message;
    EXPECT_FALSE (temporaryFile().exists());

    unsigned int size = 0;
    const auto* bytes = device.XgetCompiledSchematic()->XgetSchematicBuffer (size);
    ASSERT_NE (bytes, nullptr);
    const String image = String::fromUTF8 (reinterpret_cast<const char*> (bytes), (int) size);
    EXPECT_TRUE (image.startsWith ("<?xml")) << image;
    EXPECT_TRUE (image.endsWith ("</KORVEL>")) << image;
    EXPECT_TRUE (schematics.journal->calls.contains ("save without values"));
}

TEST_F (XCabrelonDSPDeviceTest, NoSchematicAndMissingPresetListFail)
{
    {
        Unit unit;
        auto& device = addProcessor (&unit, false);
        const auto outcome = compile (device);
        EXPECT_FALSE (outcome.result);
        EXPECT_EQ (outcome.status, KorvelResultStatusError);
        EXPECT_EQ (outcome.message, line (69, "Hall"));
        EXPECT_EQ (device.XgetCompiledNetlist(), nullptr);
        project.XremoveChild (&device);
    }
    {
        project.presetList.withoutNames = true;
        Unit unit;
        auto& device = addProcessor (&unit);
        const auto outcome = compile (device);
        EXPECT_FALSE (outcome.result);
        EXPECT_EQ (outcome.status, KorvelResultStatusError);
        EXPECT_EQ (outcome.message, "");
        EXPECT_EQ (device.XgetCompiledNetlist(), nullptr);
        project.XremoveChild (&device);
    }
}

TEST_F (XCabrelonDSPDeviceTest, GenericCompileWithAnotherKindOfUnitIsAnErrorNotSuccess)
{
    Unit unit;
    auto& device = addProcessor (&unit);
    XDSPKorvelNetlist::Ptr netlist (new XDSPCabrelonNetlist());
    XDSPKorvelPreset::Ptr preset (new XDSPCabrelonPreset());
    XDSPKorvelSchematic::Ptr schematic (new XDSPKorvelSchematic());
    XDSPKorvel3rdPartyControlConfig::Ptr configuration (new XDSPCabrelon3rdPartyControlConfig());
    KorvelResultStatus status = KorvelResultStatusOK;
    String message;
    EXPECT_FALSE (XCabrelonDSPDevice::XgenericCompileDSPDevice (&device, device.XgetAllChildrenArray(), "Hall", nullptr, netlist.get(),
                                                                preset.get(), schematic.get(), configuration.get(), status, message));
    EXPECT_EQ (status, KorvelResultStatusError);
    EXPECT_EQ (message, notMappedLine ("Hall"));
}

TEST_F (XCabrelonDSPDeviceTest, PushHandsTheImagesToTheUnitAndReleasesThem)
{
    Unit unit;
    auto& device = addProcessor (&unit);

    // Without a compile: row 68, the unit not listed.
    {
        Array<XPhysicalDevice*> pushed;
        String message;
        EXPECT_FALSE (device.XpushProjectToPhysicalDevice (pushed, true, true, message));
        EXPECT_EQ (message, line (68, "Hall"));
        EXPECT_TRUE (pushed.isEmpty());
    }

    ASSERT_TRUE (compile (device).result);
    {
        Array<XPhysicalDevice*> pushed;
        String message;
        EXPECT_TRUE (device.XpushProjectToPhysicalDevice (pushed, true, true, message)) << message;
        ASSERT_EQ (pushed.size(), 1);
        EXPECT_EQ (pushed[0], unit.entry.get());
        const auto commands = unit.proxy->take (1);
        ASSERT_EQ (commands.size(), 1);
        EXPECT_TRUE (commands[0].startsWith ("14")) << commands[0];
        EXPECT_EQ (device.XgetCompiledNetlist(), nullptr);
        EXPECT_EQ (device.XgetCompiledSchematic(), nullptr);
    }

    // A second push without a compile: row 68 again.
    {
        Array<XPhysicalDevice*> pushed;
        String message;
        EXPECT_FALSE (device.XpushProjectToPhysicalDevice (pushed, true, true, message));
        EXPECT_EQ (message, line (68, "Hall"));
        EXPECT_TRUE (pushed.isEmpty());
    }

    // Unmapped: the not-mapped line and no images kept.
    ASSERT_TRUE (compile (device).result);
    device.XunMapPhysicalDevice();
    Array<XPhysicalDevice*> pushed;
    String message;
    EXPECT_FALSE (device.XpushProjectToPhysicalDevice (pushed, true, true, message));
    EXPECT_EQ (message, notMappedLine ("Hall"));
    EXPECT_EQ (device.XgetCompiledPreset(), nullptr);
}

TEST_F (XCabrelonDSPDeviceTest, DeviceModelRowsMakeTheProcessorMappedToItsUnit)
{
    struct Row { KorvelObjectID id; bool processor; };
    const Row rows[] = { { 700000, true }, { 700039, true }, { 700300, true }, { 700481, true }, { 700630, true },
                         { 700070, false }, { 700104, false } };

    for (const auto& row : rows)
    {
        Unit unit;
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (row.id, &project, unit.entry.get()));
        auto* device = dynamic_cast<XCabrelonDSPDevice*> (made.get());
        EXPECT_EQ (device != nullptr, row.processor) << row.id;
        if (device == nullptr)
            continue;
        EXPECT_EQ (device->XgetObjectID(), row.id);
        EXPECT_EQ (device->XgetMappedDeviceID(), C_unitID) << row.id;
        EXPECT_TRUE (device->XisDSPDevice());
        EXPECT_EQ (device->XgetAllChildrenArray().size(), 0) << "no child before the default one is asked for";
    }
}

TEST_F (XCabrelonDSPDeviceTest, ImportReplacesTheSchematicOnlyWithAMatchingDesign)
{
    auto& device = addProcessor (nullptr);
    schematicOf (device).state.label = "old";
    auto* old = device.XgetSchematic();

    const auto design = [this] (const String& name, const String& body)
    {
        const File file = data.file (name);
        EXPECT_TRUE (file.replaceWithText ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL>" + body + "</KORVEL>"));
        return file;
    };

    struct Row
    {
        const char* name;
        File file;
        bool result;
        int row;     // the message row; 0: untouched
    };

    const Row rows[] = {
        { "another DSP type", design ("taldor.xml", "<SCHEMATIC DEF_ID=\"130005\" DSP_TYPE=\"1\" LABEL=\"t\"/>"), false, 261 },
        { "unreadable", data.file ("missing.xml"), false, 260 },
        { "no schematic element", design ("empty.xml", "<OTHER/>"), false, 260 },
        { "a Cabrelon design", design ("cabrelon.xml", "<SCHEMATIC DEF_ID=\"130005\" DSP_TYPE=\"0\" LABEL=\"new\"/>"), true, 0 },
    };

    for (const auto& row : rows)
    {
        String message ("before");
        EXPECT_EQ (device.XimportSchematic (row.file, message), row.result) << row.name;
        EXPECT_EQ (message, row.row == 0 ? String ("before") : XLiteral::XgetString (row.row)) << row.name;
        ASSERT_EQ (device.XgetAllChildrenArray().size(), 1) << row.name;
        if (! row.result)
            EXPECT_EQ (device.XgetSchematic(), old) << row.name;
    }
    EXPECT_EQ (schematicOf (device).state.label, "new");
    EXPECT_EQ (schematics.journal->alive, 1);
}

TEST_F (XCabrelonDSPDeviceTest, WithoutASchematicTheDesignOperationsGiveTheirEmptyAnswers)
{
    auto& device = addProcessor (nullptr, false);
    XLogCapture log;
    double minimum = 0, maximum = 0;
    int rawMinimum = 0, rawMaximum = 0;
    String unit;
    EXPECT_FALSE (device.XexportSchematic (data.file ("out.xml")));
    EXPECT_FALSE (device.XgetDSPModuleParameterRange (1, 0, minimum, maximum, rawMinimum, rawMaximum, unit));
    EXPECT_EQ (device.XgetDSPModuleName (1), "");
    EXPECT_EQ (device.XgetDSPModuleParamName (1, 0), "");
    EXPECT_FALSE (device.XhasPresetDefined (1));
    EXPECT_TRUE (device.XsetCurrentValueToPreset (1));
    EXPECT_TRUE (device.XactivateDevicePreset (true, 1));
    EXPECT_TRUE (device.XactivateDevicePreset (false, 1));

    KorvelEditingPanelType panel = (KorvelEditingPanelType) 3;
    Array<XBaseObject*> editors;
    EXPECT_FALSE (device.XcreateObjectEditor (&device, panel, editors));
    EXPECT_EQ ((int) panel, 0);
    EXPECT_EQ (device.XcreateObjectEditorForChild (&device, &device), nullptr);

    // The model's template cannot be read: no child is kept and the line is logged.
    schematics.journal->script.failResource = true;
    EXPECT_EQ (device.XcreateDefaultChild(), nullptr);
    EXPECT_EQ (device.XgetAllChildrenArray().size(), 0);
    const String logged = log.XgetText();
    EXPECT_TRUE (logged.contains ("XCabrelonDSPDevice::XcreateObjectEditor: Not able to obtain schematic for device"));
    EXPECT_TRUE (logged.contains ("XCabrelonDSPDevice->XcreateObjectEditorForChild: Child not found!"));
    EXPECT_TRUE (logged.contains ("XCabrelonDSPDevice::XcreateDefaultChild: Error creating child schematic"));
}

TEST_F (XCabrelonDSPDeviceTest, LoadGivesTheSchematicTheModelLimits)
{
    auto& device = addProcessor (nullptr, false);
    const auto element = XTaldorDSPDeviceTest::parseElement (
        "<CABRELON_DEVICE DEF_ID=\"700000\" NAME=\"Hall\"><SCHEMATIC DEF_ID=\"130005\" DSP_TYPE=\"0\" LABEL=\"s\"/></CABRELON_DEVICE>");
    ASSERT_TRUE (device.XloadXML (element.get()));
    ASSERT_NE (device.XgetSchematic(), nullptr);
    const auto& calls = schematics.journal->calls;
    EXPECT_TRUE (calls.contains ("available io 4 8 6")) << calls.joinIntoString ("|");
    EXPECT_TRUE (calls.contains ("available io 2 4 2")) << calls.joinIntoString ("|");
    EXPECT_TRUE (calls.contains ("dsp type 0 0") || calls.joinIntoString ("|").contains ("dsp type 0 ")) << calls.joinIntoString ("|");

    // Written back, the element reads the same.
    const String text = XTaldorDSPDeviceTest::elementText (device);
    EXPECT_TRUE (text.startsWith ("\n<CABRELON_DEVICE")) << text;
    EXPECT_TRUE (text.endsWith ("\n</CABRELON_DEVICE>")) << text;
    EXPECT_TRUE (text.contains ("<SCHEMATIC")) << text;
}

TEST_F (XCabrelonDSPDeviceTest, TheLoadFlagChoosesTheLoadCommandAndARefusedLoadStillListsTheUnit)
{
    struct Row { bool load; const char* code; };
    for (const Row row : { Row { true, "14" }, Row { false, "13" } })
    {
        Unit unit;
        auto& device = addProcessor (&unit);
        ASSERT_TRUE (compile (device).result);
        Array<XPhysicalDevice*> pushed;
        String message;
        EXPECT_TRUE (device.XpushProjectToPhysicalDevice (pushed, row.load, true, message)) << message;
        const auto commands = unit.proxy->take (1);
        ASSERT_EQ (commands.size(), 1) << row.load;
        EXPECT_TRUE (commands[0].startsWith (row.code)) << commands[0];
        EXPECT_TRUE (commands[0].contains ("Hall")) << commands[0];
        project.XremoveChild (&device);
    }

    // A DSP entry whose proxy is of another class refuses the load.
    XCabrelonDeviceID record;
    record.XsetDeviceID (C_unitID);
    Recording<XCabrelonMiniDeviceProxy> miniProxy (&record);
    XCabrelonDSPPhysicalDevice refusing (&miniProxy);
    auto* device = dynamic_cast<XCabrelonDSPDevice*> (XBaseObject::XcreateObject (C_cabrelonModelID, &project, &refusing));
    ASSERT_NE (device, nullptr);
    project.XaddChild (device);
    device->XsetName ("Hall");
    device->XaddChild (XBaseObject::XcreateObject (XSchematicContainer::C_schematicContainerObjectID, device, nullptr));
    ASSERT_TRUE (compile (*device).result);

    Array<XPhysicalDevice*> pushed;
    String message ("earlier\n");
    EXPECT_FALSE (device->XpushProjectToPhysicalDevice (pushed, true, false, message));
    ASSERT_EQ (pushed.size(), 1);
    EXPECT_EQ (pushed[0], &refusing);
    EXPECT_EQ (message, "earlier\n" + line (67, "Hall"));
    EXPECT_EQ (device->XgetCompiledSchematic(), nullptr);
    project.XremoveChild (device);
}

TEST_F (XCabrelonDSPDeviceTest, AWorkingFileIsReadBackWholeOrNotAtAll)
{
    // The file shrinks between the length being taken and the bytes being read: the bytes past
    // the new end must never count as read (they would be a zero-filled tail, hashed and loaded).
    struct Row { const char* name; int keep; bool whole; };
    const Row rows[] = { { "unchanged", 64, true }, { "one byte short", 63, false }, { "emptied", 0, false } };

    for (const auto& row : rows)
    {
        const File file = data.file ("work.xml");
        ASSERT_TRUE (file.replaceWithText (String::repeatedString ("x", 64)));
        MemoryBlock buffer;
        const bool read = XDSPDeviceSteps::XreadWholeFile (file, [&] (unsigned int size) -> unsigned char*
        {
            if (row.keep < 64)
            {
                FileOutputStream stream (file);
                EXPECT_TRUE (stream.openedOk());
                stream.setPosition (0);
                stream.truncate();
                stream.write (String::repeatedString ("x", row.keep).toRawUTF8(), (size_t) row.keep);
            }
            buffer.setSize (size, true);
            return static_cast<unsigned char*> (buffer.getData());
        });
        EXPECT_EQ (read, row.whole) << row.name;
        EXPECT_EQ (buffer.getSize(), 64u) << row.name;
    }
}

TEST_F (XCabrelonDSPDeviceTest, ThirdPartyNamesAreCountedAndRefusedInAnyLetterCase)
{
    schematics.journal->script.modules = { 7, 9 };
    auto& device = addProcessor (nullptr);

    struct Row { int key; uint16 module; const char* name; bool set; unsigned int count; };
    const Row rows[] = {
        { 1, 7, "Main Gain", true, 1 },
        { 2, 9, "Zone Mute", true, 2 },
        { 3, 9, "MAIN gain", false, 2 },     // the same name in other letters
        { 4, 8, "Other", false, 2 },         // no such module
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ (device.Xset3rdPartyControlConfig (row.key, row.module, row.name), row.set) << row.name;
        EXPECT_EQ (device.Xget3rdPartyControlConfigCount(), row.count) << row.name;
    }

    for (const char* name : { "main gain", "ZONE MUTE", "Zone Mute" })
        EXPECT_FALSE (device.Xcheck3rdPartyControlConfigName (name)) << name;
    EXPECT_TRUE (device.Xcheck3rdPartyControlConfigName ("Other"));

    EXPECT_TRUE (device.Xremove3rdPartyControlConfig (1, 7));
    EXPECT_EQ (device.Xget3rdPartyControlConfigCount(), 1u);
    EXPECT_TRUE (device.Xcheck3rdPartyControlConfigName ("MAIN GAIN"));

    Array<XDSP3rdPartyConfigData*> list;
    EXPECT_TRUE (device.XfillDevice3rdPartyControlConfigList (list));
    EXPECT_EQ (list.size(), 1);
    for (auto* entry : list)
        delete entry;
}
