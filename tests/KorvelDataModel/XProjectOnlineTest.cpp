#include "KorvelDataModel/XProjectTestSupport.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XDantePhysicalDevice.h"
#include "KorvelID/XDanteDeviceID.h"
#include "KorvelProxy/KorvelDeviceProxy/XDanteDeviceProxy.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XUtility.h"
#include "support/ProjectOnlineCheck.h"

#include <sys/stat.h>

// The project's going-online steps around its devices: the compile order and the nine arrays, the
// load and backup flags, a compile step that fails, the Dante sampling-rate check, the push and
// its skipping rules with the backup archive, the post-push step and the read-back. Devices whose
// kind cannot run here are small scripted devices that note what the project asks of them.
using namespace XProjectTest;

namespace
{
    using Journal = std::vector<String>;

    // What a scripted device answers.
    struct Script
    {
        bool compiles = true;
        bool mapped = false;
        String unitName;
        bool online = false;
        KorvelDSPNetlistModifiedType modified = KorvelDSPNetlistNotChecked;
        bool pushes = true;
        bool finishes = true;
        bool retrieves = true;
        bool configMapping = false;
    };

    class ScriptedDevice : public XNamedComponent,
                           public XBaseDevice
    {
    public:
        ScriptedDevice (Journal& record, const String& label, XPhysicalDevice* unit = nullptr)
            : XBaseDevice (unit), journal (record), name (label) {}

        bool XcompileDevice (XDeviceIDMap& deviceIDs, XDeviceIDMap&, XDeviceGenericParameterMap&, XDeviceDSPTypeMap&,
                             bool& mapped, String& unitName, bool& online, KorvelDSPNetlistModifiedType& modified,
                             String& message, KorvelResultStatus& status) override
        {
            journal.push_back ("compile " + name + " maps " + String (deviceIDs.size()));
            mapped = script.mapped;
            unitName = script.unitName;
            online = script.online;
            modified = script.modified;
            if (! script.compiles)
            {
                message << name << " failed\n";
                status = KorvelResultStatusError;
            }
            return script.compiles;
        }

        bool XpushProjectToPhysicalDevice (Array<XPhysicalDevice*>&, bool load, bool option, String& message) override
        {
            journal.push_back ("push " + name + " load " + String ((int) load) + " option " + String ((int) option));
            if (! script.pushes)
                message << name << " not pushed\n";
            return script.pushes;
        }

        bool XpushProjectPostProcessing (KorvelResultStatus&, String&) override
        {
            journal.push_back ("finish " + name);
            return script.finishes;
        }

        bool XretreveDataFromPhysicalDevice (KorvelResultStatus&, String&) override
        {
            journal.push_back ("read " + name);
            return script.retrieves;
        }

        bool XisOnline() override                     { return script.online; }
        bool XisSupportConfigMapping() override       { return script.configMapping; }
        bool XupdateXML (FileOutputStream*, bool, bool, bool) override    { return true; }

        Journal& journal;
        String name;
        Script script;
    };

    // A Palvet controller whose compile is noted.
    class ScriptedController : public XTaldorControlDevice
    {
    public:
        explicit ScriptedController (Journal& record) : journal (record) {}

        bool XcompileDevice (XDeviceIDMap&, XDeviceIDMap&, XDeviceGenericParameterMap&, XDeviceDSPTypeMap&, bool& mapped,
                             String& unitName, bool& online, KorvelDSPNetlistModifiedType& modified, String&,
                             KorvelResultStatus&) override
        {
            journal.push_back ("compile controller");
            mapped = true;
            unitName = "Wall 1";
            online = true;
            modified = KorvelDSPNetlistModified;
            return true;
        }

        Journal& journal;
    };

    // A Taldor DSP processor whose compile reports a unit holding the same images.
    class UnchangedProcessor : public XTaldorDSPDevice
    {
    public:
        using XTaldorDSPDevice::XTaldorDSPDevice;

        bool XcompileDevice (XDeviceIDMap&, XDeviceIDMap&, XDeviceGenericParameterMap&, XDeviceDSPTypeMap&, bool& mapped,
                             String& unitName, bool& online, KorvelDSPNetlistModifiedType& modified, String&,
                             KorvelResultStatus&) override
        {
            mapped = online = true;
            unitName = "Rack 7";
            modified = KorvelDSPNetlistUnchanged;
            return true;
        }
    };

    // A Dante unit reporting a sampling rate, in the registry as its entry.
    struct DanteUnit
    {
        DanteUnit (int64 id, const String& name, unsigned long long rate)
            : record (recordOf (id, name, rate)) {}

        // The proxy keeps a copy of the record it is made with.
        static std::unique_ptr<XDanteDeviceID> recordOf (int64 id, const String& name, unsigned long long rate)
        {
            auto made = std::make_unique<XDanteDeviceID>();
            made->XsetDeviceID (id);
            made->XsetDeviceName (name);
            made->XsetDanteDeviceSRate (rate);
            return made;
        }

        std::unique_ptr<XDanteDeviceID> record;
        XDanteDeviceProxy proxy { record.get() };
        XDantePhysicalDevice entry { &proxy };
    };

    class XProjectOnline : public ProjectFixture
    {
    protected:
        korveltest::ProjectOnlineCheck compile()    { return korveltest::ProjectOnlineCheck::of (*project); }

        ScriptedDevice& addScripted (const String& name, XPhysicalDevice* unit = nullptr)
        {
            auto* device = new ScriptedDevice (journal, name, unit);
            project->XaddChild (device);
            return *device;
        }

        static String line (int row)    { return XLiteral::XgetString (row); }

        // The devices go before the units they are mapped to.
        void TearDown() override    { project->XclearContainer(); }

        Journal journal;
        std::vector<std::unique_ptr<DanteUnit>> danteUnits;
        Unit taldorUnit;
    };
}

//==============================================================================
// The controller compiles first and its entries lead every array, whatever its place among the
// children; every device gets the maps of all devices; the selection starts as the mapping and
// the load flag is false only for a unit that holds the same images.
TEST_F (XProjectOnline, ControllersCompileFirstAndTheArraysFollowTheCompileOrder)
{
    auto& first = addScripted ("DSP A");
    first.script.mapped = true;
    first.script.unitName = "Rack A";
    first.script.modified = KorvelDSPNetlistUnchanged;
    auto& second = addScripted ("DSP B");
    second.script.modified = KorvelDSPNetlistSamplingRateChanged;
    auto* controller = new ScriptedController (journal);
    controller->XsetName ("Wall");
    project->XaddChild (controller);

    const auto c = compile();
    ASSERT_TRUE (c.result) << c.message;
    EXPECT_EQ (journal, (Journal { "compile controller", "compile DSP A maps 3", "compile DSP B maps 3" }));
    EXPECT_EQ (c.devices, (Array<XBaseDevice*> { controller, &first, &second }));
    EXPECT_EQ (c.names, (Array<String> { "Wall", "", "" }));
    EXPECT_EQ (c.mapped, (Array<bool> { true, true, false }));
    EXPECT_EQ (c.unitNames, (Array<String> { "Wall 1", "Rack A", "" }));
    EXPECT_EQ (c.online, (Array<bool> { true, false, false }));
    EXPECT_EQ (c.selected, c.mapped);
    EXPECT_EQ (c.modified, (Array<KorvelDSPNetlistModifiedType> { KorvelDSPNetlistModified, KorvelDSPNetlistUnchanged,
                                                                  KorvelDSPNetlistSamplingRateChanged }));
    EXPECT_EQ (c.load, (Array<bool> { true, false, true }));
    EXPECT_EQ (c.backup, (Array<bool> { false, false, false }));
    EXPECT_EQ (c.status, KorvelResultStatusOK);
    // A project never saved may keep no backup on a unit, and nothing stops the load.
    EXPECT_TRUE (c.backupAllowed);
    EXPECT_EQ (c.backupMessage, line (459));
    EXPECT_TRUE (data.file (XProjectContainer::C_controlSchematicFileName).existsAsFile());
    EXPECT_TRUE (data.file (XProjectScheduleContainer::C_fileName).existsAsFile());
}

// A device that fails ends the compile at once: the devices before it stay in the arrays, the
// ones after it are not compiled, and no file of the project's own is written.
TEST_F (XProjectOnline, AFailedDeviceCompileEndsTheCompileAtOnce)
{
    addScripted ("DSP A");
    addScripted ("DSP B").script.compiles = false;
    addScripted ("DSP C");

    const auto c = compile();
    EXPECT_FALSE (c.result);
    EXPECT_EQ (journal, (Journal { "compile DSP A maps 3", "compile DSP B maps 3" }));
    EXPECT_EQ (c.devices.size(), 1);
    EXPECT_EQ (c.load.size(), 1);
    EXPECT_EQ (c.message, "DSP B failed\n");
    EXPECT_EQ (c.status, KorvelResultStatusError);
    EXPECT_FALSE (data.file (XProjectScheduleContainer::C_fileName).exists());
}

// The schedule list's compile leaves the status alone when its file cannot be written: the
// project's compile makes it an error with a line of its own.
TEST_F (XProjectOnline, ASchedulerFileThatCannotBeWrittenFailsTheCompileWithALine)
{
    addScripted ("DSP A");
    XSystemSetting::XgetInstance()->systemDataFolder = data.folder.getChildFile ("missing").getFullPathName();

    const auto c = compile();
    EXPECT_FALSE (c.result);
    EXPECT_EQ (c.status, KorvelResultStatusError);
    EXPECT_EQ (c.message, line (71) + "PRJ0001\n");
    EXPECT_EQ (c.devices.size(), 1);
}

// A processor whose unit holds the same images is loaded again when the unit runs another
// scheduler configuration than the one just compiled, or none; the processor with the
// scheduler takes the project backup.
TEST_F (XProjectOnline, ASchedulerHashDifferenceTurnsTheLoadFlagOn)
{
    auto& unit = taldorUnit;
    auto* processor = new UnchangedProcessor (&unit.entry);
    project->XaddChild (processor);
    processor->XsetScheduleOption (true);
    processor->XsetControllerOption (false);

    // The compile once, to learn the scheduler file's hash.
    ASSERT_TRUE (compile().result);
    const String hash = XUtility::XgenerateFileHashCode (data.file (XProjectScheduleContainer::C_fileName));
    ASSERT_EQ (hash.length(), 32);

    const struct Row
    {
        bool enabled;
        String reported;
        bool load;
    } rows[] = {
        { true, hash, false },
        { true, String::repeatedString ("0", 32), true },
        { false, hash, true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.reported + " " + String ((int) row.enabled));
        unit.record.XsetSchedulerEnable (row.enabled);
        unit.record.XsetSchedulerHash (row.reported);
        unit.record.XsetControllerEnable (false);
        unit.report();

        const auto c = compile();
        ASSERT_TRUE (c.result) << c.message;
        EXPECT_EQ (c.modified, (Array<KorvelDSPNetlistModifiedType> { KorvelDSPNetlistUnchanged }));
        EXPECT_EQ (c.load, (Array<bool> { row.load }));
        EXPECT_EQ (c.backup, (Array<bool> { true }));
    }

    // Without the scheduler the processor takes no backup.
    processor->XsetScheduleOption (false);
    unit.record.XsetSchedulerEnable (false);
    unit.report();
    const auto c = compile();
    ASSERT_TRUE (c.result) << c.message;
    EXPECT_EQ (c.load, (Array<bool> { false }));
    EXPECT_EQ (c.backup, (Array<bool> { false }));
}

//==============================================================================
// Every non-zero Dante rate is compared with the first non-zero one: a unit at 0 in between hides
// no difference. A mismatch lists every Dante unit with its rate and is a warning, unless the
// status is an error already.
TEST_F (XProjectOnline, DanteRatesAreComparedWithTheFirstNonZeroRate)
{
    const struct Row
    {
        std::vector<unsigned long long> rates;
        bool mismatch;
    } rows[] = {
        { { 48000, 96000 }, true },
        { { 48000, 0, 96000 }, true },
        { { 0, 48000, 96000 }, true },
        { { 48000, 0, 48000 }, false },
        { { 96000, 96000 }, false },
        { { 0, 0 }, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (String (row.rates.size()) + " units, second " + String (row.rates[1]));
        auto& units = danteUnits;
        String list;
        for (size_t index = 0; index < row.rates.size(); ++index)
        {
            const String name ("Box " + String ((int) index + 1));
            units.push_back (std::make_unique<DanteUnit> (0x7700 + (int64) index, name, row.rates[index]));
            auto& device = addScripted (name, &units.back()->entry);
            device.script.online = device.script.configMapping = true;
            list << "\n" << name << line (216) << String (row.rates[index]);
        }

        for (const auto initial : { KorvelResultStatusOK, KorvelResultStatusError })
        {
            auto c = compile();
            EXPECT_EQ (c.result, ! row.mismatch) << c.message;
            c.message = {};
            c.status = initial;
            EXPECT_EQ (c.run (*project), ! row.mismatch);
            EXPECT_EQ (c.message, row.mismatch ? "\n" + line (218) + list : String());
            EXPECT_EQ (c.status, row.mismatch && initial == KorvelResultStatusOK ? KorvelResultStatusWarning : initial);
        }

        project->XclearContainer();
    }
}

// Only devices that support configuration mapping, are mapped and are online take part.
TEST_F (XProjectOnline, TheOnlineCheckSkipsUnitsThatTakeNoPart)
{
    for (const auto rate : { 48000, 96000, 96000 })
        danteUnits.push_back (std::make_unique<DanteUnit> (0x7701 + (int64) danteUnits.size(), "Box", (unsigned long long) rate));
    auto& a = addScripted ("A", &danteUnits[0]->entry);
    a.script.online = a.script.configMapping = true;
    auto& offline = addScripted ("B", &danteUnits[1]->entry);
    offline.script.configMapping = true;
    addScripted ("C", &danteUnits[2]->entry).script.online = true;

    const auto c = compile();
    EXPECT_TRUE (c.result) << c.message;
    EXPECT_EQ (c.message, String());
}

//==============================================================================
// The push follows the arrays: a device not reached is skipped unless it is reached by its
// control IP address, a device not selected is skipped, an empty entry is skipped, and a failed
// push does not stop the next; the load flag and the push option go to the device.
TEST_F (XProjectOnline, ThePushSkipsWhatIsNotReachedOrNotChosen)
{
    Array<XBaseDevice*> devices;
    for (const auto* name : { "Reached", "ControlIP", "Offline", "Unchosen", "Failing", "Last" })
        devices.add (&addScripted (name));
    dynamic_cast<ScriptedDevice*> (devices[4])->script.pushes = false;
    devices.insert (2, nullptr);

    Array<bool> reached { true, false, true, false, true, true, true };
    Array<bool> selected { true, true, true, true, false, true, true };
    Array<KorvelDSPNetlistModifiedType> modified { KorvelDSPNetlistModified, KorvelDSPNetlistControlIP, KorvelDSPNetlistModified,
                                                   KorvelDSPNetlistModified, KorvelDSPNetlistModified, KorvelDSPNetlistModified,
                                                   KorvelDSPNetlistUnchanged };
    Array<bool> load { true, false, true, true, true, true, false };
    Array<XPhysicalDevice*> physical;
    bool option = true;
    String message;

    EXPECT_FALSE (project->XgoOnline (physical, devices, reached, selected, modified, load, option, message));
    EXPECT_EQ (journal, (Journal { "push Reached load 1 option 1", "push ControlIP load 0 option 1", "push Failing load 1 option 1",
                                   "push Last load 0 option 1" }));
    EXPECT_EQ (message, "Failing not pushed\n");
    // A project never saved has no file to pack.
    EXPECT_FALSE (data.file (XProjectContainer::C_projectBackupArchiveName).exists());
}

// A saved project is packed, owner-only, into the backup archive with one entry holding the
// file; an archive of an earlier push goes first, and a project file too big for a unit leaves
// none.
TEST_F (XProjectOnline, ThePushPacksTheSavedProjectIntoAnOwnerOnlyArchive)
{
    const File file = data.file ("Hall.prj");
    project->XsetProjectKey ("secret");
    ASSERT_TRUE (project->XsaveProjectXML (file));
    project->XsetProjectFileName (file.getFullPathName());
    const File archive = data.file (XProjectContainer::C_projectBackupArchiveName);
    ASSERT_TRUE (archive.replaceWithText ("old"));

    Array<XBaseDevice*> devices { &addScripted ("Only") };
    Array<bool> reached { true }, selected { true }, load { true };
    Array<KorvelDSPNetlistModifiedType> modified { KorvelDSPNetlistModified };
    Array<XPhysicalDevice*> physical;
    bool option = false;
    String message;
    ASSERT_TRUE (project->XgoOnline (physical, devices, reached, selected, modified, load, option, message));
    EXPECT_EQ (journal, (Journal { "push Only load 1 option 0" }));

    struct stat info {};
    ASSERT_EQ (::stat (archive.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, (mode_t) 0600);
    EXPECT_EQ (XUtility::XgetZipFileNames (archive), StringArray ({ "zipFile.zip" }));
    const File out = data.file ("out");
    ASSERT_TRUE (out.createDirectory());
    ASSERT_TRUE (XUtility::XunzipFile (archive, out));
    EXPECT_EQ (out.getChildFile ("zipFile.zip").loadFileAsString(), file.loadFileAsString());

    // Too big for a unit: the old archive goes and no new one is made.
    ASSERT_TRUE (file.replaceWithText (String::repeatedString (" ", 16)));
    {
        FileOutputStream grow (file);
        ASSERT_TRUE (grow.openedOk());
        ASSERT_TRUE (grow.setPosition (XProjectContainer::C_maxBackupFileSize + 1));
        ASSERT_TRUE (grow.writeByte ('x'));
    }
    ASSERT_TRUE (project->XgoOnline (physical, devices, reached, selected, modified, load, option, message));
    EXPECT_FALSE (archive.exists());
}

//==============================================================================
// After the push every online device finishes it, in child order, up to the first that fails.
TEST_F (XProjectOnline, FinishingThePushStopsAtTheFirstFailure)
{
    auto& a = addScripted ("A");
    a.script.online = true;
    addScripted ("Offline");
    auto& b = addScripted ("B");
    b.script.online = true;
    b.script.finishes = false;
    auto& c = addScripted ("C");
    c.script.online = true;

    KorvelResultStatus status = KorvelResultStatusOK;
    String message;
    EXPECT_FALSE (project->XgoOnlineSuccessPostProcessing (status, message));
    EXPECT_EQ (journal, (Journal { "finish A", "finish B" }));
}

// Going offline always succeeds; the read-back asks every online device even after one failed,
// and marks the project modified only when a device was online.
TEST_F (XProjectOnline, TheReadBackAsksEveryOnlineDeviceAndMarksTheProjectModified)
{
    KorvelResultStatus status = KorvelResultStatusError;
    String message;
    EXPECT_TRUE (project->XgoOffline (status, message));
    EXPECT_EQ (status, KorvelResultStatusOK);

    auto& a = addScripted ("A");
    addScripted ("Offline");
    project->XpropagateChildModifiedState (false);
    ASSERT_FALSE (project->XisModified());

    EXPECT_TRUE (project->XgoOfflineSuccessPostProcessing (true, status, message));
    EXPECT_TRUE (journal.empty());
    EXPECT_FALSE (project->XisModified());

    a.script.online = true;
    a.script.retrieves = false;
    auto& b = addScripted ("B");
    b.script.online = true;
    project->XpropagateChildModifiedState (false);

    EXPECT_TRUE (project->XgoOfflineSuccessPostProcessing (false, status, message));
    EXPECT_TRUE (journal.empty());
    EXPECT_FALSE (project->XisModified());

    EXPECT_FALSE (project->XgoOfflineSuccessPostProcessing (true, status, message));
    EXPECT_EQ (journal, (Journal { "read A", "read B" }));
    EXPECT_TRUE (project->XisModified());
}
