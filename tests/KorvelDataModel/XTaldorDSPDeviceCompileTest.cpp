#include "KorvelDataModel/XTaldorDSPDeviceTestSupport.h"
#include "KorvelDataModel/XDeviceCompileTestSupport.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

// The Taldor DSP processor's compile, validation and push: the four images, the controller
// configuration file "PalvetConfig.xml" with the controllers the processor serves, the
// comparison with what the online processor holds, and the load handed to its proxy.
using namespace XTaldorDSPDeviceTest;

namespace
{
    class XTaldorDSPDeviceCompile : public ProcessorFixture
    {
    protected:
        using Outcome = XDeviceCompileTest::XCompileOutcome;

        // The map entry is read from the device at the moment of the call, so a test that unmaps
        // the device or loads it from XML must do so before calling this. Each call starts from
        // fresh maps and carries nothing over from an earlier compile.
        Outcome compile (XTaldorDSPDevice& device)
        {
            XDeviceCompileTest::XCompileMaps maps;
            maps.dsp.set (device.XgetComponentID(), (int64) device.XgetMappedDeviceID());
            return XDeviceCompileTest::xcompileDevice (device, maps);
        }

        // The loads the proxy was handed since the last look.
        StringArray loads (int count)    { return unit.proxy.take (count); }

        // The path depends on the unit's ID and the name, not on the processor, so every processor
        // mapped to this unit meets the same files, including what an earlier one left there.
        File workingFile (const String& name) const
        {
            return XTaldorControlDevice::XgetWorkingFile (C_unitID, name);
        }

        // The header comes from the program's own writer rather than a literal, so tests can
        // compare whole files without repeating its attributes. The element it opens stays open:
        // the caller appends the closing tag.
        static String expectedHeader()
        {
            const File file (File::createTempFile ("header"));
            {
                // The inner scope closes the stream, which flushes its buffer; read before that,
                // the file could still be empty or cut short.
                FileOutputStream stream (file);
                EXPECT_TRUE (XXMLUtility::XwriteXMLHeader (&stream, KorvelXMLTypeGeneral));
            }
            const String text = file.loadFileAsString();
            file.deleteFile();
            return text;
        }

        // Makes the unit report exactly what the device compiled, with `change` applied.
        void reportCompiled (XTaldorDSPDevice& device, const std::function<void (XTaldorDeviceID&)>& change = {})
        {
            auto* preset = device.XgetCompiledPreset();
            ASSERT_NE (preset, nullptr);
            // The preset hashes are generated before the loop below reads them one by one into the
            // record.
            preset->XgenerateAllHash();
            unit.record.XsetDeviceNetlistHash (device.XgetCompiledNetlist()->XgetHash());
            unit.record.XsetDeviceSchematicHash (device.XgetCompiledSchematic()->XgetHash());
            const File config = workingFile ("PalvetConfig.xml");
            // Without controllers there is no configuration file, and the unit then reports an
            // empty hash, which must count as equal to having none.
            unit.record.XsetPalvetConfigHash (config.existsAsFile() ? XUtility::XgenerateFileHashCode (config) : String());
            // Covers presets 0 to 199, so a row can alter a single one, such as 150, and have it
            // be the only difference.
            for (unsigned short number = 0; number < 200; ++number)
                unit.record.XsetDevicePresetHash (number, preset->XgetHash (number));
            unit.record.XsetDeviceSamplingRate (device.XgetSchematicSamplingRate());
            // Applied last, so that it overrides the matching values set above; the record is only
            // reported afterwards, with the change already in it.
            if (change)
                change (unit.record);
            unit.report();
        }
    };

    // The cases that hold for the recording fake schematic and for the real one alike.
    class XTaldorDSPDeviceCompileWith : public XTaldorDSPDeviceCompile, public ::testing::WithParamInterface<bool>
    {
    protected:
        // Runs before the test body, so the kind of schematic is settled before the first
        // processor is added.
        void SetUp() override
        {
            if (real())
                useRealSchematics();
        }

        bool real() const    { return GetParam(); }
    };

    // The generator turns the flag into a readable suffix, so a case is listed as
    // Schematics/XTaldorDSPDeviceCompileWith.<test>/Fake or /Real.
    INSTANTIATE_TEST_SUITE_P (Schematics, XTaldorDSPDeviceCompileWith, ::testing::Values (false, true),
                              [] (const ::testing::TestParamInfo<bool>& info) { return std::string (info.param ? "Real" : "Fake"); });

    // A controller whose element cannot be written.
    class UnwritableController : public XTaldorControlDevice
    {
    public:
        // Reports failure without touching the stream, which stands for a controller element that
        // was not written whole.
        bool XupdateXML (FileOutputStream*, bool, bool, bool) override    { return false; }
    };
}

//==============================================================================
TEST_P (XTaldorDSPDeviceCompileWith, UnmappedProcessorIsSkippedAndKeepsItsImages)
{
    auto& device = addProcessor();
    const auto first = compile (device);
    ASSERT_TRUE (first.result) << first.message;
    // A counted reference rather than a bare pointer: it keeps the first netlist alive, so the
    // later comparison cannot be met by a new netlist that happens to get the same address.
    XDSPTaldorNetlist::Ptr images = device.XgetCompiledNetlist();
    ASSERT_NE (images, nullptr);

    // Compiling an unmapped processor is a success with a warning. It is skipped, so the images of
    // the earlier compile must still be the same objects.
    device.XunMapPhysicalDevice();
    const auto outcome = compile (device);
    EXPECT_TRUE (outcome.result);
    EXPECT_FALSE (outcome.mapped);
    EXPECT_EQ (outcome.status, KorvelResultStatusWarning);
    EXPECT_EQ (device.XgetCompiledNetlist(), images.get());

    // The push, unlike the compile, refuses an unmapped processor, and it drops the images even
    // though nothing was sent.
    String message;
    Array<XPhysicalDevice*> pushed;
    EXPECT_FALSE (device.XpushProjectToPhysicalDevice (pushed, false, true, message));
    EXPECT_EQ (message, XLiteral::XgetString (12) + device.XgetComponentName() + XLiteral::XgetString (15) + "\n");
    EXPECT_EQ (device.XgetCompiledNetlist(), nullptr);
}

TEST_P (XTaldorDSPDeviceCompileWith, CompileMakesTheFourImagesFromTheSchematic)
{
    project.presetList.addPreset (3, "Evening", true);
    // Only a name is set for number 4, with no preset behind it. The compiled image must leave
    // that name empty, while number 3, added as a preset, keeps "Evening".
    project.presetList.names.set (4, "Named without preset");
    auto& device = addProcessor();

    const auto outcome = compile (device);
    ASSERT_TRUE (outcome.result) << outcome.message;
    EXPECT_TRUE (outcome.mapped);
    EXPECT_EQ (outcome.name, "Rack 7");
    EXPECT_FALSE (outcome.online);
    // The proxy is offline here, so there is nothing to compare with and the result is "not
    // checked" rather than "unchanged" or "modified".
    EXPECT_EQ (outcome.modified, KorvelDSPNetlistNotChecked);

    ASSERT_NE (device.XgetCompiledNetlist(), nullptr);
    ASSERT_NE (device.XgetCompiledPreset(), nullptr);
    ASSERT_NE (device.XgetCompiledSchematic(), nullptr);
    ASSERT_NE (device.XgetCompiled3rdPartyControlConfig(), nullptr);
    EXPECT_EQ (device.XgetCompiledPreset()->XgetPresetName (3), "Evening");
    EXPECT_EQ (device.XgetCompiledPreset()->XgetPresetName (4), "");
    EXPECT_FALSE (device.XgetCompiledSchematic()->XgetHash().isEmpty());
    EXPECT_EQ (device.XgetCompiledDSPNetlistHash(), device.XgetCompiledNetlist()->XgetHash());

    // The two kinds prove different things: the real schematic yields bytes whose content can be
    // read, while the fake one only records which of its steps were called.
    if (real())
    {
        // The real schematic's own file, with its modules, is the schematic image.
        unsigned int size = 0;
        const auto* bytes = device.XgetCompiledSchematic()->XgetSchematicBuffer (size);
        ASSERT_NE (bytes, nullptr);
        const String image = String::fromUTF8 (reinterpret_cast<const char*> (bytes), (int) size);
        EXPECT_TRUE (image.contains ("NAME=\"Taldor 1U Schematic\"")) << image.substring (0, 400);
        EXPECT_TRUE (image.contains ("<HW_COMP>"));
    }
    else
    {
        EXPECT_TRUE (schematics.journal->calls.contains ("validate modules"));
        EXPECT_TRUE (schematics.journal->calls.contains ("compile"));
        EXPECT_TRUE (schematics.journal->calls.contains ("save without values"));
    }
    // The schematic's working file never outlives the compile; no controller, no configuration.
    EXPECT_FALSE (workingFile ("Schematic.xml").exists());
    EXPECT_FALSE (workingFile ("PalvetConfig.xml").exists());
}

// The schematic's working file is read back at once and deleted: the save makes it at its own
// name, never a temporary file renamed over one (a rename over a file has the file system write
// the replaced data to the disk, which the deletion then waits for), and a leftover of an
// earlier compile is never taken for it.
TEST_F (XTaldorDSPDeviceCompile, TheSchematicWorkingFileIsMadeAtItsNameNotRenamedOverOne)
{
    useRealSchematics();
    auto& device = addProcessor();
    const File schematicFile = workingFile ("Schematic.xml");
    // The folder must exist before a watch can be put on it, and the leftover gives the save an
    // existing file to deal with.
    ASSERT_TRUE (schematicFile.getParentDirectory().createDirectory());
    ASSERT_TRUE (schematicFile.replaceWithText ("left over"));

    // Non-blocking, so that the read loop below ends with an error once the queue is empty instead
    // of waiting for further events.
    const int watch = ::inotify_init1 (IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE (watch, 0);
    // The watch starts after the leftover was written, so the test's own creation of that file is
    // not among the events. It is on the folder, since a watch on the file itself would not report
    // a new file made under the same name.
    ASSERT_GE (::inotify_add_watch (watch, schematicFile.getParentDirectory().getFullPathName().toRawUTF8(),
                                    IN_CREATE | IN_MOVED_TO | IN_DELETE), 0);

    const auto outcome = compile (device);

    // What happened to the working file's name and to any temporary file of it, in order.
    StringArray events;
    // The buffer is read as event structures, so it needs their alignment; one read can return
    // several events one after another.
    alignas (inotify_event) char buffer[64 * 1024];
    for (ssize_t length; (length = ::read (watch, buffer, sizeof (buffer))) > 0;)
        for (char* at = buffer; at < buffer + length;)
        {
            const auto* event = reinterpret_cast<const inotify_event*> (at);
            const String name (event->len > 0 ? String::fromUTF8 (event->name) : String());
            // Sorts names into the working file, its temporary files (those starting with
            // "temp_Schematic.xml") and others. The last get an empty text and are skipped, so
            // other files in the folder do not disturb the result.
            const String which = name == schematicFile.getFileName()                     ? "file"
                                 : name.startsWith ("temp_" + schematicFile.getFileName()) ? "temp"
                                                                                          : String();
            if (which.isNotEmpty())
                events.add (which + ((event->mask & IN_CREATE) ? " created" : (event->mask & IN_MOVED_TO) ? " renamed over" : " deleted"));
            // Events vary in length: the fixed header is followed by `len` bytes of name including
            // padding, and both must be stepped over to reach the next event.
            at += sizeof (inotify_event) + event->len;
        }
    ::close (watch);

    // Checked only after the watch is closed, because a failing ASSERT leaves the test at once.
    ASSERT_TRUE (outcome.result) << outcome.message;
    // In order: the leftover is removed, the new file is made under its own name, and it is
    // deleted after being read back. Saving through a temporary file would show "temp created" and
    // "file renamed over" instead, and overwriting the leftover in place would show no creation.
    EXPECT_EQ (events.joinIntoString (", "), String ("file deleted, file created, file deleted"));
    unsigned int size = 0;
    const auto* bytes = device.XgetCompiledSchematic()->XgetSchematicBuffer (size);
    ASSERT_NE (bytes, nullptr);
    EXPECT_TRUE (String::fromUTF8 (reinterpret_cast<const char*> (bytes), (int) size).contains ("NAME=\"Taldor 1U Schematic\""));
    EXPECT_FALSE (schematicFile.exists());
}

// Each row makes one step of the fake schematic fail and expects the exact message and status, no
// netlist and no working file left behind.
TEST_F (XTaldorDSPDeviceCompile, CompileFailuresReportTheirLine)
{
    struct Row
    {
        const char* name;
        std::function<void (FakeSchematicContainer&)> script;
        std::function<String (const String& deviceName)> message;
        KorvelResultStatus status;
    };

    // The last row differs from the others: its result is false but its status stays OK, and its
    // text is not simply appended. The message already there ("earlier") and the schematic's list
    // ("EQ 7") both end up between literals 125 and 126.
    const Row rows[] = {
        { "schematic not saved", [] (auto& s) { s.state.failSave = true; },
          [] (const String& n) { return XLiteral::XgetString (70) + n + "\n"; }, KorvelResultStatusError },
        { "schematic does not compile", [] (auto& s) { s.state.failCompile = true; s.state.label = "S"; },
          [] (const String&) { return String ("compile of S failed\n"); }, KorvelResultStatusError },
        { "unsupported modules", [] (auto& s) { s.state.failValidateModules = true; s.state.validateModulesText = "EQ 7\n"; },
          [] (const String& n) { return XLiteral::XgetString (125) + "\"" + n + "\"\n\nearlier\nEQ 7\n" + XLiteral::XgetString (126); },
          KorvelResultStatusOK },
    };

    for (const auto& row : rows)
    {
        auto& device = addProcessor();
        row.script (schematicOf (device));
        device.XsetName ("Hall");
        // Calls the device directly instead of through compile(), because the message must hold
        // text before the call to show what happens to it.
        Outcome outcome;
        outcome.message = String (row.name) == "unsupported modules" ? "earlier\n" : "";
        XDeviceIDMap all, dsp;
        XDeviceGenericParameterMap generic;
        XDeviceDSPTypeMap types;
        outcome.result = device.XcompileDevice (all, dsp, generic, types, outcome.mapped, outcome.name, outcome.online, outcome.modified,
                                                outcome.message, outcome.status);
        EXPECT_FALSE (outcome.result) << row.name;
        // The expected name is read back from the device rather than assumed to be "Hall", since
        // several processors of this test are given that name.
        EXPECT_EQ (outcome.message, row.message (device.XgetComponentName())) << row.name;
        EXPECT_EQ (outcome.status, row.status) << row.name;
        EXPECT_EQ (device.XgetCompiledNetlist(), nullptr) << row.name;
        EXPECT_FALSE (workingFile ("Schematic.xml").exists()) << row.name;
    }

    // This processor fails with literal 69, a line of its own, not with the literal 70 of a
    // schematic that could not be saved.
    auto& bare = addProcessor (true, C_processorID, false);
    const auto outcome = compile (bare);
    EXPECT_FALSE (outcome.result);
    EXPECT_EQ (outcome.message, XLiteral::XgetString (69) + bare.XgetComponentName() + "\n");
    EXPECT_EQ (outcome.status, KorvelResultStatusError);

    // Stays set for the rest of the test, so this case comes last. The failure adds no line of
    // text; only the result and the status tell of it.
    project.withoutPresets = true;
    auto& other = addProcessor();
    const auto noPresets = compile (other);
    EXPECT_FALSE (noPresets.result);
    EXPECT_EQ (noPresets.status, KorvelResultStatusError);
    EXPECT_TRUE (noPresets.message.isEmpty());
}

//==============================================================================
TEST_P (XTaldorDSPDeviceCompileWith, ControllerConfigurationHoldsTheDefaultControllerFirst)
{
    // Read with the mapping it has: the registry of the test knows no unit to map to.
    const auto element = parseElement ("<TALDOR_DSP_DEVICE DEF_ID=\"701008\" MAPPED_DEVICE_ID=\"" + String (C_unitID) + "\">"
                                       "<SCHEMATIC DEF_ID=\"130005\"></SCHEMATIC>" + controllerElement ("Embedded") + "</TALDOR_DSP_DEVICE>");
    auto& device = addProcessor (true, C_processorID, false);
    // Must come before the load, so that the device keeps the mapped ID given in its element.
    device.XsetAutoMapToPhysicalDevice (false);
    ASSERT_TRUE (device.XloadXML (element.get()));
    ASSERT_TRUE (device.XisDeviceMappedAndConnected());
    auto& lobby = addController ("Lobby");
    auto& bar = addController ("Bar");
    ASSERT_TRUE (device.XaddAssociatedControlDevice (&lobby));
    ASSERT_TRUE (device.XaddAssociatedControlDevice (&bar));
    // The three are the controller embedded in the processor's element and the two associated
    // ones, Lobby and Bar.
    device.XreGenerateAssociatedControlDeviceObject();
    ASSERT_EQ (device.XgetAssociatedControlDeviceList().size(), 3);

    ASSERT_TRUE (compile (device).result);

    const File config = workingFile ("PalvetConfig.xml");
    ASSERT_TRUE (config.existsAsFile());
    // The expected text is the header, the default controller, then the associated ones in the
    // order they were added, then the closing tag.
    const String expected = expectedHeader() + elementText (*device.XgetDefaultControlDevice()) + elementText (lobby)
                          + elementText (bar) + "</KORVEL>";
    EXPECT_EQ (config.loadFileAsString(), expected);
    // The expected text comes from the same writers as the file, so this literal start pins the
    // header itself, which the comparison above could not.
    EXPECT_TRUE (expected.startsWith ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL>\n  <KORVEL_HEADER XML_TYPE=\"4\" "));
    EXPECT_LT (expected.indexOf ("\"Embedded\""), expected.indexOf ("\"Lobby\""));
    EXPECT_LT (expected.indexOf ("\"Lobby\""), expected.indexOf ("\"Bar\""));

    // The file holds the controllers' passwords: its owner's alone.
    struct stat status {};
    // The mask keeps the bits of group and others: mode 0600 gives 0 and passes, while 0644 would
    // give 044 and fail.
    ASSERT_EQ (stat (config.getFullPathName().toRawUTF8(), &status), 0);
    EXPECT_EQ (status.st_mode & 0077, 0u);
}

// A configuration that is not written whole is never hashed nor pushed: the compile fails with
// the panel-configuration line.
TEST_P (XTaldorDSPDeviceCompileWith, ControllerConfigurationThatCannotBeWrittenFailsTheCompile)
{
    struct Row { const char* name; std::function<void (XTaldorDSPDevice&)> arrange; };
    const Row rows[] = {
        { "controller element not written", [this] (XTaldorDSPDevice& device)
          {
              // Built by hand because the factory would make the ordinary class; the ID and the
              // initialisation are therefore set here, before the project takes it as a child.
              auto* controller = new UnwritableController();
              controller->XreMapObjectID (XTaldorControlDevice::C_defaultObjectID);
              controller->XobjectInitialize();
              project.XaddChild (controller);
              ASSERT_TRUE (device.XaddAssociatedControlDevice (controller));
          } },
        { "working file cannot be made", [this] (XTaldorDSPDevice& device)
          {
              ASSERT_TRUE (device.XaddAssociatedControlDevice (&addController ("Lobby")));
              // A folder occupies the file's name, and the entry inside it keeps a plain delete
              // from clearing it away, so the configuration cannot be created there.
              workingFile ("PalvetConfig.xml").createDirectory();
              workingFile ("PalvetConfig.xml").getChildFile ("keep").create();
          } },
    };

    for (const auto& row : rows)
    {
        auto& device = addProcessor();
        // Gives each row its own name, "Hall con" and "Hall wor", so the message must name the
        // processor of that row.
        device.XsetName ("Hall " + String (row.name).substring (0, 3));
        row.arrange (device);
        XLogCapture log;
        const auto outcome = compile (device);
        EXPECT_FALSE (outcome.result) << row.name;
        EXPECT_EQ (outcome.status, KorvelResultStatusError) << row.name;
        EXPECT_EQ (outcome.message, XLiteral::XgetString (74) + device.XgetComponentName() + "\n") << row.name;
        EXPECT_EQ (device.XgetCompiledNetlist(), nullptr) << row.name;
        // Asks for a file and not for mere existence, because in the second row the blocking
        // folder is still there. It is removed afterwards with its content, since the rows share
        // this path.
        EXPECT_FALSE (workingFile ("PalvetConfig.xml").existsAsFile()) << row.name;
        workingFile ("PalvetConfig.xml").deleteRecursively();
    }
}

//==============================================================================
TEST_P (XTaldorDSPDeviceCompileWith, OnlineProcessorTellsWhatChanged)
{
    struct Row
    {
        const char* name;
        bool controller;
        std::function<void (XTaldorDeviceID&)> change;
        KorvelDSPNetlistModifiedType expected;
    };

    // The sampling rate row also changes the netlist hash, which shows that the rate takes
    // precedence over a plain modification. In the last row the processor has no controllers but
    // the unit reports a configuration, and that difference counts as well.
    const Row rows[] = {
        { "all equal", true, {}, KorvelDSPNetlistUnchanged },
        { "all equal without controllers", false, {}, KorvelDSPNetlistUnchanged },
        { "other sampling rate", true, [] (auto& r) { r.XsetDeviceSamplingRate (KorvelDSPSamplingRate96K); r.XsetDeviceNetlistHash ("x"); },
          KorvelDSPNetlistSamplingRateChanged },
        { "preset 150 differs", true, [] (auto& r) { r.XsetDevicePresetHash (150, "other"); }, KorvelDSPNetlistModified },
        { "netlist differs", true, [] (auto& r) { r.XsetDeviceNetlistHash ("other"); }, KorvelDSPNetlistModified },
        { "no controller but a reported configuration", false, [] (auto& r) { r.XsetPalvetConfigHash ("abc"); }, KorvelDSPNetlistModified },
    };

    unit.proxy.XsetProxyOnlineStatus (true);
    for (const auto& row : rows)
    {
        auto& device = addProcessor();
        if (row.controller)
            ASSERT_TRUE (device.XaddAssociatedControlDevice (&addController (row.name)));

        // The first compile only supplies the hashes that the unit is made to report. The second
        // is the one under test, and it gives "unchanged" only if compiling the same schematic
        // again gives the same hashes.
        ASSERT_TRUE (compile (device).result) << row.name;
        reportCompiled (device, row.change);

        const auto outcome = compile (device);
        ASSERT_TRUE (outcome.result) << row.name;
        EXPECT_TRUE (outcome.online) << row.name;
        EXPECT_EQ (outcome.modified, row.expected) << row.name;

        // The record is shared by all rows, so it is emptied and reported again. The configuration
        // file goes too, as reportCompiled() hashes whatever file it finds, and a row without
        // controllers must not pick up an earlier one.
        unit.record.XsetDeviceNetlistHash ({});
        unit.record.XsetDeviceSchematicHash ({});
        unit.record.XsetPalvetConfigHash ({});
        unit.record.XclearAllPresetHash();
        unit.record.XsetDeviceSamplingRate (KorvelDSPSamplingRate48K);
        unit.report();
        workingFile ("PalvetConfig.xml").deleteFile();
    }
}

//==============================================================================
TEST_P (XTaldorDSPDeviceCompileWith, PushHandsTheImagesToTheProcessorOnce)
{
    project.projectFileName = "/projects/hall.kvp";
    auto& device = addProcessor();
    device.XsetName ("Hall");
    ASSERT_TRUE (compile (device).result);
    // The pointers are noted before the push, because afterwards the device no longer gives them
    // out; the load must hold these very objects and not newly made ones.
    auto* netlist = device.XgetCompiledNetlist();
    auto* preset = device.XgetCompiledPreset();
    auto* schematic = device.XgetCompiledSchematic();
    auto* table = device.XgetCompiled3rdPartyControlConfig();

    String message;
    Array<XPhysicalDevice*> pushed;
    ASSERT_TRUE (device.XpushProjectToPhysicalDevice (pushed, true, true, message)) << message;
    EXPECT_EQ (pushed, Array<XPhysicalDevice*> (static_cast<XPhysicalDevice*> (&unit.entry)));
    EXPECT_EQ (loads (1), StringArray (describe (14, { netlist, schematic, preset, table, false, "Hall", "/projects/hall.kvp" })));
    EXPECT_EQ (device.XgetCompiledNetlist(), nullptr);

    // The images went with the push: a second one needs a compile first.
    EXPECT_FALSE (device.XpushProjectToPhysicalDevice (pushed, false, true, message));
    // Literal 68 with the name is the answer to a push without images. The same line appears when
    // the push fails on its protocol file.
    EXPECT_EQ (message, XLiteral::XgetString (68) + "Hall\n");
}

TEST_P (XTaldorDSPDeviceCompileWith, ControlLogicProtocolsAndDriversGoWithTheControllerOption)
{
    auto& logic = project.addControlSchematic();
    logic.luaDrivers = { 4000012, 4000034 };
    auto& device = addProcessor();

    // Option off: nothing of the control logic.
    ASSERT_TRUE (compile (device).result);
    auto* netlist = device.XgetCompiledNetlist();
    String message;
    Array<XPhysicalDevice*> pushed;
    ASSERT_TRUE (device.XpushProjectToPhysicalDevice (pushed, false, true, message));
    EXPECT_TRUE (logic.calls.isEmpty());
    // Takes the first push's load off the proxy, so that it is not counted with the later one.
    loads (1);
    (void) netlist;

    // Option on: the netlist parameters at compile, the Lua drivers at the push.
    device.XsetControllerOption (true);
    ASSERT_TRUE (compile (device).result);
    EXPECT_EQ (logic.calls, StringArray ("netlist 0 0 100 100"));
    // The push adds the drivers to the netlist and the device then lets go of it, so this
    // reference is needed to read the list afterwards.
    XDSPTaldorNetlist::Ptr kept = device.XgetCompiledNetlist();
    ASSERT_TRUE (device.XpushProjectToPhysicalDevice (pushed, false, true, message));
    EXPECT_EQ (kept->XgetLuaDriverList(), "4000012 4000034");
    EXPECT_FALSE (workingFile ("ControlGenericProtocol.xml").exists());
    loads (1);

    // The control logic's failure fails the compile and drops the images.
    logic.failNetlist = true;
    const auto outcome = compile (device);
    EXPECT_FALSE (outcome.result);
    EXPECT_EQ (device.XgetCompiledNetlist(), nullptr);
}

// A push that cannot hand the processor its generic protocols must not run: the processor
// would take a configuration without them and delete its own.
TEST_P (XTaldorDSPDeviceCompileWith, PushWhoseProtocolFileCannotBeWrittenSendsNothing)
{
    auto& logic = project.addControlSchematic();
    // With a generic protocol in use, the push has to write the protocol file, which is the step
    // that is blocked below.
    logic.genericProtocols = { 2000005 };
    auto& device = addProcessor();
    device.XsetName ("Hall");
    device.XsetControllerOption (true);
    ASSERT_TRUE (compile (device).result);

    // Blocked only after the compile has succeeded, so the failure belongs to the push alone.
    workingFile ("ControlGenericProtocol.xml").createDirectory();
    workingFile ("ControlGenericProtocol.xml").getChildFile ("keep").create();

    XLogCapture log;
    String message;
    Array<XPhysicalDevice*> pushed;
    EXPECT_FALSE (device.XpushProjectToPhysicalDevice (pushed, false, true, message));
    EXPECT_EQ (message, XLiteral::XgetString (68) + "Hall\n");
    EXPECT_TRUE (pushed.isEmpty());
    // The images are dropped although nothing was sent, so another attempt needs a new compile;
    // the unit is not listed as pushed either.
    EXPECT_EQ (device.XgetCompiledNetlist(), nullptr);
    EXPECT_TRUE (unit.proxy.take (0).isEmpty());
}

TEST_F (XTaldorDSPDeviceCompile, ValidationAndReadBackVisitEverySchematic)
{
    auto& device = addProcessor();
    KorvelResultStatus status = KorvelResultStatusOK;
    String message;
    EXPECT_TRUE (device.XvalidateDeviceForSave (status, message));
    schematicOf (device).state.failValidate = true;
    schematicOf (device).state.label = "S";
    EXPECT_FALSE (device.XvalidateDeviceForSave (status, message));
    EXPECT_EQ (message, "schematic S invalid\n");
    // A processor with no schematic has nothing to validate and passes.
    EXPECT_TRUE (addProcessor (true, C_processorID, false).XvalidateDeviceForSave (status, message));

    // Read-back: only from an online processor.
    EXPECT_TRUE (device.XretreveDataFromPhysicalDevice (status, message));
    EXPECT_FALSE (schematics.journal->calls.contains ("current " + String (C_unitID)));
    unit.proxy.XsetProxyOnlineStatus (true);
    EXPECT_TRUE (device.XretreveDataFromPhysicalDevice (status, message));
    EXPECT_TRUE (schematics.journal->calls.contains ("current " + String (C_unitID)));
    schematicOf (device).state.failCurrent = true;
    EXPECT_FALSE (device.XretreveDataFromPhysicalDevice (status, message));
}

// Both checks compare the option first and the hash second: a difference in the option alone
// counts as changed, and the hash matters once both sides are on.
TEST_F (XTaldorDSPDeviceCompile, OptionChecksCompareWithTheProcessor)
{
    auto& device = addProcessor();
    auto& unmapped = addProcessor (false);
    EXPECT_FALSE (unmapped.XcheckSchedulerConfigChanged ("h"));

    // Off on both sides is unchanged, although the unit has reported no hash "h". Turning on the
    // device's option alone makes it changed.
    EXPECT_FALSE (device.XcheckSchedulerConfigChanged ("h"));
    device.XsetScheduleOption (true);
    EXPECT_TRUE (device.XcheckSchedulerConfigChanged ("h"));
    unit.record.XsetSchedulerEnable (true);
    unit.record.XsetSchedulerHash ("h");
    unit.report();
    EXPECT_FALSE (device.XcheckSchedulerConfigChanged ("h"));
    EXPECT_TRUE (device.XcheckSchedulerConfigChanged ("other"));

    // The opposite case: the processor has the controller enabled while the device's option is
    // off, which also counts as changed until the option and the hash agree.
    unit.record.XsetControllerEnable (true);
    unit.report();
    EXPECT_TRUE (device.XcheckControllerConfigChanged ("c"));
    device.XsetControllerOption (true);
    unit.record.XsetControllerHash ("c");
    unit.report();
    EXPECT_FALSE (device.XcheckControllerConfigChanged ("c"));
}
