#include "KorvelDataModel/XPhysicalDeviceTestRecording.h"
#include "KorvelDataModel/XTestSchematicContainer.h"
#include "KorvelBaseObject/XDefinitionTestSupport.h"
#include "KorvelID/XConfigImageTestSupport.h"
#include "KorvelID/XFirmwareTestPackages.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorDSPPhysicalDevice.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDSPDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorQvdIODeviceProxy.h"
#include "KorvelID/XDSPTaldorNetlist.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelUtility/XLiteral.h"

#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <vector>

// The registry entries of Taldor DSP processors and wall-plate I/O devices: commands reaching a
// recording proxy with their codes and values in order, the defaults without a fitting proxy,
// the schematic export with the presets the processor reported, and the processor's firmware
// upgrade, which never queues an image that did not load.
using namespace korveltest;
using namespace korvelfirmwaretest;

namespace
{
    constexpr unsigned long long C_unitID = 0x00125A000077ull;
    constexpr int C_bootID = 0x5020;

    std::unique_ptr<XTaldorDeviceID> processorRecord (const String& version = "4.2.0", const String& boardVersion = "6.1-1.0")
    {
        auto record = std::make_unique<XTaldorDeviceID>();
        record->XsetDeviceID ((int64) C_unitID);
        record->XsetDeviceName ("Rack 3");
        record->XsetDeviceModelName ("TALDOR-DSP");
        record->XsetDeviceVersion (version);
        record->XsetDeviceMainBoardVersion (boardVersion);
        return record;
    }

    XTaldorDeviceDefinition::Ptr definitionWithBootID (int bootID)
    {
        XTaldorDeviceDefinition::Ptr made (new XTaldorDeviceDefinition());
        made->XloadXML (XDefinitionTest::xparse ("<DEFINITION ID=\"707010\" NAME=\"TALDOR-DSP\" BOOT_ID=\"0x"
                                                 + String::toHexString (bootID) + "\"/>").get());
        return made;
    }

    // A processor proxy holding read-back images of its own: the schematic text and, per
    // preset number, the records of that preset.
    class ReadBackProxy : public Recording<XTaldorDSPDeviceProxy>
    {
    public:
        using Recording::Recording;

        // Each as an image work of the proxy: published as its snapshot at the end.
        void holdSchematic (const std::string& text)
        {
            const XDSPImageCopies::XWork work (imageLock, imageCopies);
            auto* bytes = xschematicCopy().XcreateSchematicBuffer ((unsigned int) text.size());
            ASSERT_NE (bytes, nullptr);
            std::copy (text.begin(), text.end(), bytes);
        }

        void holdPreset (unsigned short number, const std::vector<std::pair<String, int>>& records)
        {
            const XDSPImageCopies::XWork work (imageLock, imageCopies);
            ASSERT_TRUE (xpresetCopy().XenablePreset (number, "P" + String (number), false));
            for (const auto& [target, value] : records)
                ASSERT_TRUE (xpresetCopy().XwriteNextPresetValue (number, target, value));
        }
    };

    // The entry's proxy is let go only once no worker runs a command of it.
    void waitUntilUnpinned (XDeviceProxy& proxy)
    {
        EXPECT_TRUE (pumpUntil ([&] { return ! proxy.XisPinned(); }, C_recordingWaitMs));
    }
}

//==============================================================================
TEST (XTaldorDSPPhysicalDevice, CommandsReachTheProxyWithTheirCodesAndValuesInOrder)
{
    const auto record = processorRecord();
    Recording<XTaldorQvdIODeviceProxy> proxy (record.get());
    XTaldorQvdIOPhysicalDevice entry (&proxy);

    XDSPKorvelNetlist::Ptr netlist (new XDSPTaldorNetlist());
    XDSPKorvelPreset::Ptr preset (new XDSPTaldorPreset());
    XDSPKorvelSchematic::Ptr schematic (new XDSPKorvelSchematic());
    XDSPKorvel3rdPartyControlConfig::Ptr table (new XDSPTaldor3rdPartyControlConfig());
    String diagnosticPath ("/tmp/report.txt"), backupPath ("/tmp/backup.xml");

    struct Row
    {
        const char* name;
        std::function<bool (XTaldorQvdIOPhysicalDevice&)> call;
        int code;
        std::vector<var> values;
        bool load;              // a project load marks the entry as waiting for its project
    };

    const Row rows[] = {
        { "project", [&] (auto& e) { return e.XloadDeviceNetlistSchematic (netlist.get(), preset.get(), schematic.get(), table.get(), true, "Rack", "<PROJECT/>", false); },
          13, { netlist.get(), schematic.get(), preset.get(), table.get(), true, "Rack", "<PROJECT/>" }, true },
        { "project forced", [&] (auto& e) { return e.XloadDeviceNetlistSchematic (netlist.get(), preset.get(), schematic.get(), table.get(), false, "Hall", "text", true); },
          14, { netlist.get(), schematic.get(), preset.get(), table.get(), false, "Hall", "text" }, true },
        { "recall", [] (auto& e) { return e.XrecallDevicePreset (199); }, 21, { 199 }, false },
        { "diagnostic", [&] (auto& e) { return e.XreadDiagnosticResult (diagnosticPath); }, 31, { "/tmp/report.txt" }, false },
        { "resources", [] (auto& e) { return e.XreadDeviceResourceUsage(); }, 32, {}, false },
        { "sampling rate", [] (auto& e) { return e.XsetDeviceSamplingRate ((KorvelDSPSamplingRate) 2); }, 36, { 2 }, false },
        { "backup", [&] (auto& e) { return e.XreadProjectBackupFile (backupPath); }, 37, { "/tmp/backup.xml" }, false },
        { "Bluetooth", [] (auto& e) { return e.XreadDeviceBluetoothInfo(); }, 41, {}, false },
        { "USB", [] (auto& e) { return e.XreadDeviceUSBInfo(); }, 42, {}, false },
        { "amplifier", [] (auto& e) { return e.XreadDeviceAmpInfo(); }, 44, {}, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        entry.XsetDeviceReadyStatus (KorvelDeviceReadyStatusReady);
        EXPECT_TRUE (row.call (entry));
        EXPECT_EQ (row.load ? KorvelDeviceReadyStatusWaitingForProject : KorvelDeviceReadyStatusReady, entry.XisDeviceReady());
        EXPECT_EQ (StringArray (describe (row.code, row.values)), proxy.take (1));
    }

    // Bound to a processor that is no wall plate, or to a Taldor unit that is no processor:
    // what needs the other kind sends nothing and leaves the ready status alone.
    Recording<XTaldorDSPDeviceProxy> processor (record.get());
    Recording<XTaldorDeviceProxy> unit (record.get());
    XTaldorQvdIOPhysicalDevice onProcessor (&processor);
    XTaldorQvdIOPhysicalDevice onUnit (&unit);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const bool processorCommand = row.code < 41;
        onProcessor.XsetDeviceReadyStatus (KorvelDeviceReadyStatusReady);
        EXPECT_EQ (processorCommand, row.call (onProcessor));
        EXPECT_EQ (processorCommand ? StringArray (describe (row.code, row.values)) : StringArray(), processor.take (processorCommand ? 1 : 0));

        onUnit.XsetDeviceReadyStatus (KorvelDeviceReadyStatusReady);
        EXPECT_FALSE (row.call (onUnit));
        EXPECT_EQ (KorvelDeviceReadyStatusReady, onUnit.XisDeviceReady());
    }
    EXPECT_TRUE (unit.take (0).isEmpty());

    for (XDeviceProxy* bound : std::initializer_list<XDeviceProxy*> { &proxy, &processor, &unit })
        waitUntilUnpinned (*bound);
}

TEST (XTaldorDSPPhysicalDevice, QueriesAnswerFromTheProcessorProxyAndGiveDefaultsWithoutOne)
{
    auto record = processorRecord();
    record->XsetDeviceMemoryUsage (11, 12, 21, 22, 31, 32);
    record->XsetDeviceTemperature (47);
    record->XsetDeviceDSPWriteErrorCount (3);
    record->XsetDeviceSamplingRate ((KorvelDSPSamplingRate) 2);
    XTaldorDSPDeviceProxy proxy (record.get());
    XTaldorDeviceProxy unit (record.get());

    XTaldorDSPPhysicalDevice bound (&proxy);
    XTaldorDSPPhysicalDevice unbound (nullptr);
    XTaldorDSPPhysicalDevice onUnit (&unit);

    // The memory figures through the arguments: the record's with a processor proxy, otherwise
    // the arguments as they were.
    struct Row { const char* name; XTaldorDSPPhysicalDevice* entry; bool answers; };
    for (const auto& row : { Row { "processor proxy", &bound, true }, Row { "no proxy", &unbound, false },
                             Row { "a unit that is no processor", &onUnit, false } })
    {
        SCOPED_TRACE (row.name);
        const std::vector<int> before { -1, -2, -3, -4, -5, -6 }, reported { 11, 12, 21, 22, 31, 32 };
        auto memory = before;
        row.entry->XgetPhysicalDeviceMemoryUsage (memory[0], memory[1], memory[2], memory[3], memory[4], memory[5]);
        EXPECT_EQ (row.answers ? reported : before, memory);

        EXPECT_EQ (row.answers ? 47 : 0, row.entry->XgetPhysicalDeviceTemperature());
        EXPECT_EQ (row.answers ? 3 : 0, row.entry->XgetPhysicalDeviceDSPWriteErrroCount());
        EXPECT_EQ (row.answers ? 2 : 0, row.entry->XgetPhysicalDeviceSamplingRate());

        // No model definition: the proxy's shared empty list, as without a proxy.
        EXPECT_EQ (&XTaldorDSPDeviceProxy::C_emptySamplingRateList, &row.entry->XgetPhysicalDeviceSupportedSamplingRate());

        // Nothing read back yet, and nothing without a processor proxy.
        EXPECT_EQ (0u, row.entry->XgetPhysicalDeviceSchematicBuffer().getSize());
    }

    // Every other query: the proxy's answer, and without it the empty default.
    using Text = String (XTaldorDSPPhysicalDevice::*)() const;
    using Flag = bool (XTaldorDSPPhysicalDevice::*)() const;
    const std::pair<Text, std::function<String()>> texts[] = {
        { &XTaldorDSPPhysicalDevice::XgetPhysicalDeviceNetlistHash, [&] { return proxy.XgetDeviceNetlistHash(); } },
        { &XTaldorDSPPhysicalDevice::XgetPhysicalDeviceSchematicHash, [&] { return proxy.XgetDeviceSchematicHash(); } },
        { &XTaldorDSPPhysicalDevice::XgetPhysicalDeviceSchedulerHash, [&] { return proxy.XgetDeviceSchedulerHash(); } },
        { &XTaldorDSPPhysicalDevice::XgetPhysicalDeviceControllerHash, [&] { return proxy.XgetDeviceControllerHash(); } },
        { &XTaldorDSPPhysicalDevice::XgetPhysicalDeviceProjectFileHash, [&] { return proxy.XgetDeviceProjectFileHash(); } },
        { &XTaldorDSPPhysicalDevice::XgetPhysicalPalvetConfigFileHash, [&] { return proxy.XgetDevicePalvetConfigFileHash(); } },
        { &XTaldorDSPPhysicalDevice::XgetPhysicalDeviceSchematicFileName, [&] { return proxy.XgetDeviceSchematicFileName(); } },
    };
    const Flag flags[] = {
        &XTaldorDSPPhysicalDevice::XgetPhysicalDeviceSchedulerEnabled, &XTaldorDSPPhysicalDevice::XgetPhysicalDeviceControllerEnabled,
        &XTaldorDSPPhysicalDevice::XhasDiagnosticResult, &XTaldorDSPPhysicalDevice::XhasProjectBackupFile,
        &XTaldorDSPPhysicalDevice::XhasPalvetConfigFile, &XTaldorDSPPhysicalDevice::XhasDanteOptionCardInstalled,
    };

    for (const auto& [text, expected] : texts)
    {
        EXPECT_EQ (expected(), (bound.*text)());
        EXPECT_EQ (String(), (unbound.*text)());
        EXPECT_EQ (String(), (onUnit.*text)());
    }
    EXPECT_EQ (proxy.XgetDevicePresetHash (4), bound.XgetPhysicalDevicePresetHash (4));

    for (const auto flag : flags)
    {
        EXPECT_FALSE ((unbound.*flag)());
        EXPECT_FALSE ((onUnit.*flag)());
    }

    EXPECT_EQ (String(), unbound.XgetPhysicalDevicePresetHash (4));
    File target (File::getSpecialLocation (File::tempDirectory).getChildFile ("palvet-unbound-export.xml"));
    EXPECT_FALSE (unbound.XexportDeviceSchematicToFile (target));
    EXPECT_FALSE (target.existsAsFile());

    struct Kind { KorvelObjectID id; int networkView; bool wallPlate; };
    for (const auto& kind : { Kind { 320008, 410008, false }, Kind { 320013, 410012, true } })
    {
        SCOPED_TRACE (kind.id);
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (kind.id, nullptr, &proxy));
        auto* device = dynamic_cast<XTaldorDSPPhysicalDevice*> (made.get());
        ASSERT_NE (nullptr, device);
        EXPECT_EQ (&proxy, device->XgetDeviceProxy());
        EXPECT_EQ (kind.networkView, device->XgetNetworkViewGUIObjectID());
        EXPECT_EQ (kind.wallPlate, dynamic_cast<XTaldorQvdIOPhysicalDevice*> (device) != nullptr);
    }
    drainMessages();
}

TEST (XTaldorDSPPhysicalDevice, WallPlateSettingsNeedAWallPlateProxyAndSendNothingWithoutOne)
{
    const auto record = processorRecord();
    Recording<XTaldorDSPDeviceProxy> processor (record.get());
    XTaldorQvdIOPhysicalDevice unbound (nullptr);
    XTaldorQvdIOPhysicalDevice onProcessor (&processor);

    String name ("Lobby"), pin ("1234");
    using Setter = std::function<bool (XTaldorQvdIOPhysicalDevice&)>;
    const Setter setters[] = {
        [] (auto& e) { return e.XsetPhysicalDeviceBTEnable (true); },
        [&] (auto& e) { return e.XsetPhysicalDeviceBTBroadcastName (name); },
        [] (auto& e) { return e.XsetPhysicalDeviceBTPairing (true); },
        [] (auto& e) { return e.XsetPhysicalDeviceBTConnectionMode ((KorvelBluetoothConnectMode) 1); },
        [] (auto& e) { return e.XsetPhysicalDeviceBTLEDEnable (true); },
        [] (auto& e) { return e.XsetPhysicalDeviceBTSupportedProfile ((KorvelBluetoothProfile) 1); },
        [] (auto& e) { return e.XsetPhysicalDeviceBTPINEnable (true); },
        [&] (auto& e) { return e.XsetPhysicalDeviceBTPINCode (pin); },
        [] (auto& e) { return e.XsetPhysicalDeviceBTClearPairing(); },
        [] (auto& e) { return e.XsetPhysicalDeviceBTDisconnect(); },
        [] (auto& e) { return e.XsetPhysicalDeviceBTConfigApply(); },
        [] (auto& e) { return e.XsetPhysicalDeviceUSBEnable (true); },
        [&] (auto& e) { return e.XsetPhysicalDeviceUSBName (name); },
        [] (auto& e) { return e.XsetPhysicalDeviceUSBConnectionType ((KorvelUSBConnectionType) 1); },
        [] (auto& e) { return e.XsetPhysicalDeviceUSBConfigApply(); },
        [&] (auto& e) { return e.XsetPhysicalDeviceAmpMicName (name); },
        [&] (auto& e) { return e.XsetPhysicalDeviceAmpCh1Name (name); },
        [&] (auto& e) { return e.XsetPhysicalDeviceAmpCh2Name (name); },
        [&] (auto& e) { return e.XsetPhysicalDeviceAmpCh3Name (name); },
        [&] (auto& e) { return e.XsetPhysicalDeviceAmpCh4Name (name); },
        [] (auto& e) { return e.XsetPhysicalDeviceAmpCh1Test (1); },
        [] (auto& e) { return e.XsetPhysicalDeviceAmpCh2Test (1); },
        [] (auto& e) { return e.XsetPhysicalDeviceAmpCh3Test (1); },
        [] (auto& e) { return e.XsetPhysicalDeviceAmpCh4Test (1); },
        [] (auto& e) { return e.XsetPhysicalDeviceAmpTestTone (2); },
        [] (auto& e) { return e.XsetPhysicalDeviceAmpTestVolume (-10); },
        [] (auto& e) { return e.XsetPhysicalDeviceAmpStartTest (1); },
    };

    for (auto* entry : { &unbound, &onProcessor })
    {
        SCOPED_TRACE (entry == &unbound ? "no proxy" : "a processor that is no wall plate");
        for (const auto& set : setters)
            EXPECT_FALSE (set (*entry));

        bool enabled = true, pairing = true, led = true, pinOn = true;
        String broadcast ("kept"), pinCode ("kept"), usbName ("kept"), names[5] { "m", "1", "2", "3", "4" };
        auto mode = (KorvelBluetoothConnectMode) 7;
        auto profile = (KorvelBluetoothProfile) 7;
        auto usbType = (KorvelUSBConnectionType) 7;
        int figures[12] { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };

        entry->XgetPhysicalDeviceBluetoothInfo (enabled, broadcast, pairing, led, mode, profile, pinOn, pinCode);
        entry->XgetPhysicalDeviceUSBInfo (enabled, usbName, usbType);
        entry->XgetPhysicalDeviceAmpInfo (names[0], names[1], names[2], names[3], names[4], figures[0], figures[1], figures[2],
                                          figures[3], figures[4], figures[5], figures[6], figures[7], figures[8], figures[9],
                                          figures[10], figures[11]);

        EXPECT_TRUE (enabled && pairing && led && pinOn);
        const StringArray kept { "kept", "kept", "kept", "m", "1", "2", "3", "4" };
        EXPECT_EQ (kept, StringArray (std::initializer_list<String> { broadcast, pinCode, usbName, names[0], names[1], names[2], names[3], names[4] }));
        EXPECT_EQ (7, (int) mode);
        EXPECT_EQ (7, (int) profile);
        EXPECT_EQ (7, (int) usbType);
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ (i + 1, figures[i]);
    }

    EXPECT_TRUE (processor.take (0).isEmpty());
    waitUntilUnpinned (processor);
}

//==============================================================================
TEST (XTaldorDSPPhysicalDevice, ExportStoresTheValuesOfEveryPresetTheProcessorHolds)
{
    korvelimagetest::XScopedDataFolder data;
    const auto record = processorRecord();
    ReadBackProxy proxy (record.get());
    XTaldorDSPPhysicalDevice entry (&proxy);
    TestSchematicContainers containers;
    TemporaryFile target (".sxml");
    auto file = target.getFile();

    // Nothing read back yet: the schematic is empty.
    {
        XLogCapture log;
        EXPECT_FALSE (entry.XexportDeviceSchamaticAndPresetToFile (file));
        EXPECT_EQ (1, log.XcountErrorLines ("XTaldorDSPPhysicalDevice::XexportDeviceSchamaticAndPresetToFile: "
                                            "cannot obtain device schematic or preset data. operation aborted!")) << log.XgetText();
    }

    // Presets 0 and 5 hold records; the others hold none.
    const std::string schematicText ("<SCHEMATIC name=\"Hall\"/>");
    struct Stored { unsigned short preset; String target; int value; };
    const std::vector<Stored> stored {
        { 0, "/DSP/Mix/12/7/1/0/2", -40 },
        { 0, "/DSP/Gain/3/4/2/1/9", 6 },
        { 5, "/DSP/Mix/12/7/1/0/2", 100 },
    };

    proxy.holdSchematic (schematicText);
    StringArray expected;
    std::map<unsigned short, std::vector<std::pair<String, int>>> presets;
    for (const auto& s : stored)
    {
        presets[s.preset].push_back ({ s.target, s.value });
        // The address's numbers in the target's order: module, type, channel, aux, parameter.
        const auto numbers = StringArray::fromTokens (s.target.fromLastOccurrenceOf ("/DSP/", false, false)
                                                              .fromFirstOccurrenceOf ("/", false, false), "/", "");
        expected.add ("preset " + String (s.preset) + " " + numbers.joinIntoString (" ") + " " + String (s.value));
    }
    for (const auto& [number, records] : presets)
        proxy.holdPreset (number, records);

    EXPECT_TRUE (entry.XexportDeviceSchamaticAndPresetToFile (file));
    EXPECT_EQ (expected.joinIntoString (" | "), containers.presetCalls().joinIntoString (" | "));
    EXPECT_EQ ("load " + String (schematicText), containers.journal->calls[0]);
    EXPECT_EQ ("current " + String::toHexString ((int64) C_unitID), containers.journal->calls[1]);
    EXPECT_EQ (StringArray ({ "clear cards", "save with values" }),
               StringArray (containers.journal->calls.strings.end() - 2, 2));
    EXPECT_EQ (String (schematicText), file.loadFileAsString());
    EXPECT_EQ (0, containers.journal->alive);

    // Each failure of the export names its step once and writes nothing.
    struct Failure { const char* name; std::function<void()> prepare; XTaldorDSPPhysicalDevice* entry; const char* line; };
    XTaldorDSPPhysicalDevice unbound (nullptr);
    const Failure failures[] = {
        { "no processor proxy", [] {}, &unbound, "error creating schematic. Operation aborted!" },
        { "no schematic container", [&] { containers.none = true; }, &entry, "error creating schematic. Operation aborted!" },
        { "current values", [&] { containers.journal->failCurrent = true; }, &entry, "Error updating schamatic with current value. operation aborted!" },
        { "save", [&] { containers.journal->failSave = true; }, &entry, "Error saving schematic to file. operation aborted!" },
    };

    for (const auto& failure : failures)
    {
        SCOPED_TRACE (failure.name);
        containers.none = false;
        containers.journal->failCurrent = containers.journal->failSave = false;
        failure.prepare();
        ASSERT_TRUE (file.deleteFile());

        XLogCapture log;
        EXPECT_FALSE (failure.entry->XexportDeviceSchamaticAndPresetToFile (file));
        EXPECT_EQ (1, log.XcountErrorLines ("XTaldorDSPPhysicalDevice::XexportDeviceSchamaticAndPresetToFile: " + String (failure.line)))
            << log.XgetText();
        EXPECT_FALSE (file.existsAsFile());
        EXPECT_EQ (0, containers.journal->alive);
    }

    waitUntilUnpinned (proxy);
}

//==============================================================================
TEST (XTaldorDSPPhysicalDevice, FirmwareUpgradeQueuesOnlyWhatLoadedAndChecked)
{
    korvelimagetest::XScopedDataFolder data;
    const auto folder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("palvet-dsp-firmware", "");
    ASSERT_TRUE (folder.createDirectory());
    const auto write = [&folder] (const char* name, const Bytes& bytes)
    {
        const auto file = folder.getChildFile (name);
        XwriteFile (file, bytes);
        return file;
    };

    const auto cpuImage = XtaldorCpuImage ({});
    const auto prefixes = XpackagePrefixTable()[0];
    const auto cpu = write ("cpu.zip", Xzip ({ { "image.bin", cpuImage } }));
    const auto otherModel = write ("other.zip", Xzip ({ { "image.bin", XtaldorCpuImage ({ 0x6120 }) } }));
    const auto badCrc = write ("crc.zip", Xzip ({ { "image.bin", XtaldorCpuImage ({ C_bootID, 200, 0, -1, 20 }) } }));
    const auto notZip = write ("plain.bin", Xpattern (64, 9));
    const auto package = write ("package.zip", XtaldorPackage ({ prefixes, cpuImage }));
    // Every part is named, but the CPU part does not unpack to a sound image.
    const auto brokenPackage = write ("broken.zip", XtaldorPackage ({ prefixes, XtaldorCpuImage ({ C_bootID, 200, 0, -1, 20 }) }));
    const auto xfw = write ("board.xfw", XmainPart());
    const auto missing = folder.getChildFile ("missing.zip");

    const String loadError = XLiteral::XgetString (214);
    const String missingError = XLiteral::XgetString (450) + missing.getFullPathName();

    struct Row
    {
        const char* name;
        int upgradeType;
        File file;
        bool queued;
        // What errorText holds afterwards ("unchanged" when it is kept); empty: any reason of a
        // refusal; none: not looked at (a package check may leave its finding there).
        std::optional<String> error;
        bool keepsImage;        // the entry keeps a firmware image afterwards
    };

    const Row rows[] = {
        { "CPU image", 1, cpu, true, "unchanged", true },
        { "CPU image of another model", 1, otherModel, false, String(), false },
        { "CPU image with a bad CRC", 1, badCrc, false, "Invalid CRC32 checksum", false },
        { "CPU file that is no zip", 1, notZip, false, loadError, false },
        { "missing CPU file", 1, missing, false, missingError, false },
        { "CPU and main-board package", 2, package, true, "unchanged", true },
        { "package whose CPU part does not load", 2, brokenPackage, false, loadError, false },
        { "single CPU image as a package", 2, cpu, true, std::nullopt, true },
        { "single file that does not load", 2, notZip, false, loadError, false },
        { "main-board file", 0, xfw, true, "unchanged", true },
        { "front-panel file", 3, xfw, true, "unchanged", true },
        { "missing main-board file", 0, missing, false, missingError, false },
        { "IO-card zip", 7, package, true, "unchanged", true },
        { "missing IO-card zip", 7, missing, false, missingError, false },
        { "an upgrade with no load", 5, cpu, false, loadError, false },
        { "recovery mode", 8, cpu, false, loadError, false },
    };

    const auto record = processorRecord();
    Recording<XTaldorDSPDeviceProxy> proxy (record.get());
    XTaldorDSPPhysicalDevice entry (&proxy);
    String error ("before");
    auto file = cpu;

    // Refused before any image is made: another firmware type keeps the text; without a model
    // definition (hence boot ID) nothing is said; offline gives message 210.
    EXPECT_FALSE (entry.XperformDeviceFirmwareUpgrade (KorvelFirmwareTypeCabrelonMain, KorvelTaldorFWUpgradeCPU, file, error));
    EXPECT_EQ (String ("before"), error);
    proxy.XsetProxyOnlineStatus (true);
    EXPECT_FALSE (entry.XperformDeviceFirmwareUpgrade (KorvelFirmwareTypeTaldor, KorvelTaldorFWUpgradeCPU, file, error));
    EXPECT_EQ (String ("before"), error);
    proxy.XsetDeviceDefinitionCache (definitionWithBootID (C_bootID).get());
    proxy.XsetProxyOnlineStatus (false);
    EXPECT_FALSE (entry.XperformDeviceFirmwareUpgrade (KorvelFirmwareTypeTaldor, KorvelTaldorFWUpgradeCPU, file, error));
    EXPECT_EQ (XLiteral::XgetString (210), error);
    EXPECT_EQ (nullptr, entry.XgetFirmware().get());
    proxy.XsetProxyOnlineStatus (true);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        error = "unchanged";
        file = row.file;
        const bool queued = entry.XperformDeviceFirmwareUpgrade (KorvelFirmwareTypeTaldor, (KorvelTaldorFWUpgradeType) row.upgradeType, file, error);
        EXPECT_EQ (row.queued, queued);

        if (row.error.has_value() && row.error->isNotEmpty())
            EXPECT_EQ (*row.error, error);
        else if (row.error.has_value())
            EXPECT_TRUE (error.isNotEmpty() && error != "unchanged") << "a refusal says why";

        const auto image = entry.XgetFirmware();
        EXPECT_EQ (row.keepsImage, image != nullptr);
        EXPECT_EQ (row.queued ? StringArray (describe (23, { image.get() })) : StringArray(), proxy.take (row.queued ? 1 : 0));
    }

    // Main-board and front-panel files need a firmware that takes them over the network: the
    // reasons are told in order, and the new empty image stays the entry's.
    struct Refusal { const char* version; const char* board; std::vector<int> messages; };
    for (const auto& refusal : { Refusal { "4.0.9", "5.9-1.0", { 441, 442, 443 } }, Refusal { "4.0.9", "6.0", { 441, 442 } },
                                 Refusal { "4.1.0", "5.9", { 441, 443 } } })
    {
        SCOPED_TRACE (String (refusal.version) + " " + refusal.board);
        const auto oldRecord = processorRecord (refusal.version, refusal.board);
        Recording<XTaldorDSPDeviceProxy> old (oldRecord.get());
        old.XsetDeviceDefinitionCache (definitionWithBootID (C_bootID).get());
        old.XsetProxyOnlineStatus (true);
        XTaldorDSPPhysicalDevice oldEntry (&old);

        for (const int upgradeType : { 0, 3 })
        {
            file = xfw;
            error.clear();
            EXPECT_FALSE (oldEntry.XperformDeviceFirmwareUpgrade (KorvelFirmwareTypeTaldor, (KorvelTaldorFWUpgradeType) upgradeType, file, error));

            String expected;
            for (const int message : refusal.messages)
                expected << XLiteral::XgetString (message);
            EXPECT_EQ (expected, error);

            const auto image = oldEntry.XgetFirmware();
            ASSERT_NE (nullptr, image.get());
            EXPECT_EQ (0u, dynamic_cast<XTaldorFirmware&> (*image).XgetXfwFirmwareSize());
        }

        EXPECT_TRUE (old.take (0).isEmpty());
        waitUntilUnpinned (old);
    }

    waitUntilUnpinned (proxy);
    folder.deleteRecursively();
}

// A wall plate's upgrade is the CPU-and-main-board package of its own model, on its own proxy.
TEST (XTaldorDSPPhysicalDevice, WallPlateUpgradeSendsItsPackageOnlyThroughAWallPlateProxy)
{
    korvelimagetest::XScopedDataFolder data;
    constexpr int wallPlateBootID = 0x6122;
    const auto folder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("palvet-wall-plate", "");
    ASSERT_TRUE (folder.createDirectory());
    auto file = folder.getChildFile ("package.zip");
    XPackagePrefixes prefixes;
    for (const auto& row : XpackagePrefixTable())
        if (row.bootID == wallPlateBootID)
            prefixes = row;
    XwriteFile (file, XtaldorPackage ({ prefixes, XtaldorCpuImage ({ wallPlateBootID }) }));

    const auto record = processorRecord();
    Recording<XTaldorQvdIODeviceProxy> wallPlate (record.get());
    Recording<XTaldorDSPDeviceProxy> processor (record.get());
    for (auto* proxy : std::initializer_list<XTaldorDSPDeviceProxy*> { &wallPlate, &processor })
    {
        proxy->XsetDeviceDefinitionCache (definitionWithBootID (wallPlateBootID).get());
        proxy->XsetProxyOnlineStatus (true);
    }

    XTaldorQvdIOPhysicalDevice entry (&wallPlate);
    XTaldorQvdIOPhysicalDevice onProcessor (&processor);
    String error;

    EXPECT_TRUE (entry.XperformDeviceFirmwareUpgrade (KorvelFirmwareTypeTaldor, KorvelTaldorFWUpgradeCPUAndMainBoard, file, error)) << error;
    ASSERT_NE (nullptr, entry.XgetFirmware().get());
    EXPECT_EQ (StringArray (describe (23, { entry.XgetFirmware().get() })), wallPlate.take (1));

    EXPECT_FALSE (onProcessor.XperformDeviceFirmwareUpgrade (KorvelFirmwareTypeTaldor, KorvelTaldorFWUpgradeCPUAndMainBoard, file, error));
    EXPECT_EQ (nullptr, onProcessor.XgetFirmware().get());
    EXPECT_TRUE (processor.take (0).isEmpty());

    waitUntilUnpinned (wallPlate);
    waitUntilUnpinned (processor);
    folder.deleteRecursively();
}
