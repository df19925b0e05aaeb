#include "KorvelDataModel/XProjectTestSupport.h"
#include "KorvelDataModel/KorvelBaseComponent/XConnectivityComponent.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelUtility/XLiteral.h"
#include "support/FileSizeLimit.h"
#include "support/FileWriting.h"

#include <filesystem>
#include <sys/stat.h>

// The project's files: the project file with its rotating backups (owner-only, whole or not at
// all, checked before it is written), the backup size check, reading with the header checked,
// and the site master's "project.conf".
using namespace XProjectTest;

namespace
{
    int xmode (const File& file)
    {
        struct stat info {};
        return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 0777) : -1;
    }

    File xbackup (const File& file, int n)    { return File (file.getFullPathName() + "_Backup_" + String (n)); }

    // A file of `size` bytes that takes no room on the disk.
    void xsparse (const File& file, int64 size)
    {
        ASSERT_TRUE (file.create().wasOk());
        std::filesystem::resize_file (file.getFullPathName().toStdString(), (std::uintmax_t) size);
    }

    class XProjectFile : public ProjectFixture
    {
    protected:
        XProjectFile()
        {
            project->XsetName ("Hall");
        }

        // Saves with the note set to `version`, so each save's text can be told apart.
        bool saveVersion (const String& version)
        {
            project->XsetProjectNote (version);
            return project->XsaveProjectXML (target);
        }

        static String noteOf (const File& file)
        {
            const auto root = XXMLReader::XparseText (file.loadFileAsString(), error());
            auto* element = root != nullptr ? root->getChildByName ("PROJECT") : nullptr;
            return element != nullptr ? element->getStringAttribute ("NOTE") : String ("(none)");
        }

        static String& error()    { static String text; return text; }

        File target { data.file ("Hall.xml") };
        XModelTest::XScriptedResponder boxes;
    };

    class XProjectWebConfig : public ProjectFixture
    {
    protected:
        File conf() const    { return data.file ("project.conf"); }
    };

    // A unit with the device ID a test gives, for a processor to be mapped to.
    struct IdentifiedUnit
    {
        explicit IdentifiedUnit (int64 id)
        {
            record.XsetDeviceID (id);
            record.XsetDeviceName ("Unit");
            record.XsetDeviceModelName ("DSP-701008");
            proxy.reportEverything (record);
        }

        XTaldorDeviceID record;
        ReportingProxy proxy { &record };
        XTaldorDSPPhysicalDevice entry { &proxy };
    };
}

//==============================================================================
// Three saves leave backups 1 and 2, a fourth makes 3; every file is its owner's only.
TEST_F (XProjectFile, SavesRotateThreeOwnerOnlyBackups)
{
    ASSERT_TRUE (saveVersion ("v1"));
    ASSERT_TRUE (saveVersion ("v2"));
    ASSERT_TRUE (saveVersion ("v3"));

    EXPECT_EQ (noteOf (target), "v3");
    EXPECT_EQ (noteOf (xbackup (target, 1)), "v2");
    EXPECT_EQ (noteOf (xbackup (target, 2)), "v1");
    EXPECT_FALSE (xbackup (target, 3).exists());

    ASSERT_TRUE (saveVersion ("v4"));
    EXPECT_EQ (noteOf (xbackup (target, 1)), "v3");
    EXPECT_EQ (noteOf (xbackup (target, 2)), "v2");
    EXPECT_EQ (noteOf (xbackup (target, 3)), "v1");

    for (const auto& file : { target, xbackup (target, 1), xbackup (target, 2), xbackup (target, 3) })
        EXPECT_EQ (xmode (file), 0600) << file.getFullPathName();
    // Nothing of the save is left beside the target.
    EXPECT_EQ (korveltest::tempsBeside (data.file ("Hall.xml")), StringArray());
    EXPECT_TRUE (boxes.texts.isEmpty());
}

// A file that was readable by others becomes the owner's only once it holds the key.
TEST_F (XProjectFile, AnOpenFileTurnsOwnerOnlyOnSave)
{
    ASSERT_TRUE (target.replaceWithText ("old"));
    ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), 0644), 0);

    project->XsetProjectKey ("pass");
    ASSERT_TRUE (project->XsaveProjectXML (target));
    EXPECT_EQ (xmode (target), 0600);
    EXPECT_EQ (xmode (xbackup (target, 1)), 0600);
    EXPECT_EQ (xbackup (target, 1).loadFileAsString(), "old");
    EXPECT_FALSE (project->XisModified());
}

// What the checks of the devices decide: an error writes nothing, a warning asks.
TEST_F (XProjectFile, ValidationDecidesWhetherAnythingIsWritten)
{
    ASSERT_TRUE (saveVersion ("before"));

    struct Row { const char* what; KorvelResultStatus status; bool answer; bool saved; int boxKind; };
    const Row rows[] = {
        { "an error shows the problem and writes nothing", KorvelResultStatusError, true, false, KorvelMessageBoxWarning },
        { "a warning cancelled writes nothing", KorvelResultStatusWarning, false, false, KorvelMessageBoxOkCancel },
        { "a warning accepted saves", KorvelResultStatusWarning, true, true, KorvelMessageBoxOkCancel },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        auto* device = new CheckedDevice (row.status, "Problem " + String ((int) row.status) + "\n");
        project->XaddChild (device);
        // A second device that passes does not lower the outcome.
        project->XaddChild (new CheckedDevice (KorvelResultStatusOK));
        xbackup (target, 1).deleteFile();
        boxes.answer = row.answer;
        boxes.kinds.clear();
        boxes.texts.clear();

        EXPECT_EQ (saveVersion (row.what), row.saved);
        EXPECT_EQ (noteOf (target), row.saved ? String (row.what) : String ("before"));
        EXPECT_EQ (xbackup (target, 1).exists(), row.saved);
        ASSERT_EQ (boxes.kinds.size(), 1);
        EXPECT_EQ (boxes.kinds[0], row.boxKind);
        EXPECT_EQ (boxes.texts[0], "Problem " + String ((int) row.status) + "\n");

        project->XclearContainer();
        ASSERT_TRUE (saveVersion ("before"));
    }
}

// A save that cannot be completed (the disk fills up, early in the text or just before its
// last bytes) leaves the target and every backup as they were, the oldest too, and nothing
// beside them; the failure is reported.
TEST_F (XProjectFile, AFailedWriteLeavesTargetAndBackups)
{
    // A writer that only checks its writes, not the flush of the last buffer, takes a file cut
    // at its last bytes as written.
    const String note = String::repeatedString ("long note ", 200000);
    project->XsetProjectNote (note);
    const File measure = data.file ("Measure.xml");
    ASSERT_TRUE (project->XsaveProjectXML (measure));
    const int64 full = measure.getSize();
    ASSERT_GT (full, 1024 * 1024);

    for (const auto* version : { "v1", "v2", "v3", "v4" })
        ASSERT_TRUE (saveVersion (version));
    const String before = target.loadFileAsString();

    struct Row { const char* what; rlim_t limit; };
    const Row rows[] = {
        { "the disk full within the first megabyte", 600 * 1024 },
        { "the disk full just before the last bytes", (rlim_t) full - 10 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        const int saved = korveltest::underFileSizeLimit (row.limit, [this, &note]
        {
            return saveVersion (note);
        });

        EXPECT_EQ (saved, 0);
        EXPECT_EQ (target.loadFileAsString(), before);
        EXPECT_EQ (noteOf (xbackup (target, 1)), "v3");
        EXPECT_EQ (noteOf (xbackup (target, 2)), "v2");
        EXPECT_EQ (noteOf (xbackup (target, 3)), "v1");
        EXPECT_EQ (korveltest::tempsBeside (data.file ("Hall.xml")), StringArray());
    }
}

// A save clears the marks of everything it wrote, the points of the processors' modules with
// the rest; a save that fails at its last bytes leaves every mark set, so the project still
// shows that it holds unsaved changes.
TEST_F (XProjectFile, OnlyASaveThatWentThroughClearsTheModifiedMarks)
{
    useRealSchematics();
    auto& device = addProcessor (*project);
    ASSERT_NE (device.XgetSchematic(), nullptr);
    Array<XIO*> points;
    for (auto* child : device.XgetSchematic()->XgetAllChildrenArray())
        if (auto* module = dynamic_cast<XConnectivityComponent*> (child))
            for (int i = 0; i < module->XgetNumberOfOutputConnection(); ++i)
                if (auto* point = module->XgetOutputPoint (i))
                    points.add (point);
    ASSERT_FALSE (points.isEmpty());

    const String note = String::repeatedString ("long note ", 20000);
    project->XsetProjectNote (note);
    ASSERT_TRUE (project->XsaveProjectXML (data.file ("Measure.xml")));
    const int64 full = data.file ("Measure.xml").getSize();
    for (auto* point : points)
        ASSERT_FALSE (point->XisModified());

    points.getFirst()->XsetModifiedState (true);
    points.getLast()->XsetModifiedState (true);
    project->XsetModifiedState (true);
    // The failing save runs in a process of its own, which answers whether it failed with
    // every mark still set.
    EXPECT_EQ (korveltest::underFileSizeLimit ((rlim_t) full - 10, [this, &points]
    {
        return ! project->XsaveProjectXML (target) && points.getFirst()->XisModified() && points.getLast()->XisModified()
            && project->XisModified();
    }), 1);

    ASSERT_TRUE (project->XsaveProjectXML (target));
    for (auto* point : points)
        EXPECT_FALSE (point->XisModified());
    EXPECT_FALSE (project->XisModified());
}

// When the old file cannot be backed up, it is not replaced either.
TEST_F (XProjectFile, AFailedBackupStopsTheSave)
{
    ASSERT_TRUE (saveVersion ("v1"));
    ASSERT_TRUE (xbackup (target, 1).createDirectory());

    XLogCapture log;
    EXPECT_FALSE (saveVersion ("v2"));
    EXPECT_EQ (noteOf (target), "v1");
    EXPECT_EQ (boxes.texts, StringArray (XLiteral::XgetString (6)));
    EXPECT_EQ (log.XcountLinesContaining ("XProjectContainer::XsaveProjectXML: Error backing up"), 1);
    // The new text, written whole before the backup was tried, is not left beside the target.
    EXPECT_EQ (korveltest::tempsBeside (data.file ("Hall.xml")), StringArray());
    EXPECT_EQ (log.XcountLinesContaining ("XProjectContainer::XsaveProjectXML: Error writing"), 0);
}

// Two designers save one project at once (two processes, the one project file): neither save
// is told "Error Saving Project to File." because the other ran. Afterwards the file and its
// newest backup each hold one save's whole project, and nothing of either save is left beside it.
TEST_F (XProjectFile, TwoSavesOfOneProjectAtOnceBothGoThrough)
{
    constexpr int C_rounds = 60;
    const String notes[2] = { String::repeatedString ("a", 256 * 1024), String::repeatedString ("b", 512 * 1024) };
    ASSERT_TRUE (saveVersion (notes[0]));

    int failed = 0, cut = 0;
    for (int round = 0; round < C_rounds; ++round)
    {
        const auto saved = korveltest::atOnce (true, [&] (int w) { return saveVersion (notes[w]) && boxes.texts.isEmpty(); });
        failed += (saved[0] ? 0 : 1) + (saved[1] ? 0 : 1);
        for (const auto& file : { target, xbackup (target, 1) })
            cut += noteOf (file) == notes[0] || noteOf (file) == notes[1] ? 0 : 1;
    }

    EXPECT_EQ (failed, 0) << "saves told they failed";
    EXPECT_EQ (cut, 0) << "files that held no save's whole project";
    // The backups' folder is the target's: one look covers both.
    EXPECT_EQ (korveltest::tempsBeside (target).joinIntoString (", "), "");
    EXPECT_TRUE (boxes.texts.isEmpty());
}

// The project key is kept in the file (its format), and never reaches the log.
TEST_F (XProjectFile, TheKeyNeverReachesTheLog)
{
    const String key ("Key-7Q2-xyzzy");
    XLogCapture log (XLogLevelTuning);

    project->XsetProjectKey (key);
    ASSERT_TRUE (project->XsaveProjectXML (target));
    ASSERT_TRUE (project->XsaveProjectXML (target));
    auto copy = newProject();
    String message;
    ASSERT_TRUE (copy->XloadProjectXML (target.getFullPathName(), message));
    EXPECT_EQ (copy->XgetProjectKey(), key);
    // A file that does not read (its key in a broken element) is reported without its text.
    ASSERT_TRUE (data.file ("Broken.xml").replaceWithText ("<KORVEL><KORVEL_HEADER XML_TYPE=\"4\"/><PROJECT KEY=\"" + key + "\"<"));
    EXPECT_FALSE (copy->XloadProjectXML (data.file ("Broken.xml").getFullPathName(), message));

    EXPECT_TRUE (target.loadFileAsString().contains (" KEY=\"" + key + "\""));
    EXPECT_FALSE (log.XgetText().contains (key)) << log.XgetText();
}

//==============================================================================
TEST_F (XProjectFile, BackupSizeCheck)
{
    struct Row { const char* what; int64 size; bool exists; bool named; bool passes; String message; };
    const Row rows[] = {
        { "no project file name", 0, false, false, true, XLiteral::XgetString (459) },
        { "a missing file", 0, false, true, false, XLiteral::XgetString (460) + target.getFullPathName() },
        { "52480000 bytes", 52480000, true, true, true, XLiteral::XgetString (463) },
        { "52480001 bytes", 52480001, true, true, false, XLiteral::XgetString (461) + "52480001" + XLiteral::XgetString (462) },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        target.deleteFile();
        if (row.exists)
            xsparse (target, row.size);
        project->XsetProjectFileName (row.named ? target.getFullPathName() : String());

        String message;
        EXPECT_EQ (project->XcheckProjectBackupFileSizeLimit (message), row.passes);
        EXPECT_EQ (message, row.message);
    }
}

//==============================================================================
// Reading: the header decides, the file name is kept even when the element is missing.
TEST_F (XProjectFile, ReadingChecksTheHeader)
{
    project->XsetProjectAuthor ("writer");
    ASSERT_TRUE (project->XsaveProjectXML (target));

    struct Row { const char* what; String text; bool read; bool warned; bool named; const char* logged; };
    const Row rows[] = {
        { "a project file", target.loadFileAsString(), true, false, true, nullptr },
        { "a schematic file", "<KORVEL><KORVEL_HEADER XML_TYPE=\"1\"/><PROJECT/></KORVEL>", false, true, false, nullptr },
        { "a settings file", "<SYSTEM_SETTINGS LANGUAGE=\"0\"/>", false, true, false, nullptr },
        { "no PROJECT element", "<KORVEL><KORVEL_HEADER XML_TYPE=\"4\"/></KORVEL>", false, false, true,
          "XProjectContainer::XloadProjectXML: Project Node not found, Invalid XML file!" },
        { "not XML at all", "<KORVEL", false, true, false, nullptr },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        const File file = data.file ("Read.xml");
        ASSERT_TRUE (file.replaceWithText (row.text));
        auto fresh = newProject();
        boxes.texts.clear();
        XLogCapture log;

        String message;
        EXPECT_EQ (fresh->XloadProjectXML (file.getFullPathName(), message), row.read);
        EXPECT_EQ (boxes.texts.contains (XLiteral::XgetString (2)), row.warned);
        EXPECT_EQ (fresh->XgetProjectFileName(), row.named ? file.getFullPathName() : String());
        if (row.read)
            EXPECT_EQ (fresh->XgetProjectAuthor(), "writer");
        if (row.logged != nullptr)
            EXPECT_EQ (log.XcountErrorLines (row.logged), 1);
    }

    // The file form: a missing file is logged and leaves the file name alone.
    auto fresh = newProject();
    XLogCapture log;
    String message;
    EXPECT_FALSE (fresh->XloadProjectXML (data.file ("Missing.xml"), message));
    EXPECT_EQ (log.XcountErrorLines ("XProjectContainer::XloadProjectXML: Project file does not exists!"), 1);
    EXPECT_EQ (fresh->XgetProjectFileName(), String());
}

// Only the Lua-driven Dante devices are checked, and no other device is made for it.
TEST_F (XProjectFile, PreValidationMakesOnlyLuaDrivenDevices)
{
    Array<KorvelObjectID> asked;
    for (KorvelObjectID id : { 700057, 701002, 3999999, 4000000, 5999999, 6000000 })
        schematics.add (id, [&asked, id]() -> XBaseObject* { asked.add (id); return nullptr; });

    String children;
    for (KorvelObjectID id : { 700057, 701002, 3999999, 4000000, 5999999, 6000000 })
        children << "<DANTE_DEVICE DEF_ID=\"" << String (id) << "\"/>";
    const auto element = parseElement ("<PROJECT DEF_ID=\"130001\">" + children + "</PROJECT>");
    ASSERT_NE (element, nullptr);

    String message ("left over");
    EXPECT_TRUE (project->XpreValidateXMLForLuaDeviceDriver (element.get(), message));
    EXPECT_EQ (asked, Array<KorvelObjectID> ({ 4000000, 5999999 }));
    EXPECT_EQ (message, String());
}

//==============================================================================
// "project.conf" byte for byte.
TEST_F (XProjectWebConfig, FileBytes)
{
    IdentifiedUnit unit (0x12AB);
    IdentifiedUnit wide (0x1234567890ABCDLL);

    struct Row { const char* what; String name; std::vector<XPhysicalDevice*> units; String expected; };
    const Row rows[] = {
        { "no DSP device: five lines", "Hall", {},
          "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL>\n<PROJECT NAME=\"Hall\">\n</PROJECT>\n</KORVEL>\n" },
        { "device IDs in twelve upper-case digits at least, in child order", "Hall", { &unit.entry, nullptr, &wide.entry },
          "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL>\n<PROJECT NAME=\"Hall\">\n"
          "    <DEVICE ID=\"0x0000000012AB\"></DEVICE>\n"
          "    <DEVICE ID=\"0x000000000000\"></DEVICE>\n"
          "    <DEVICE ID=\"0x1234567890ABCD\"></DEVICE>\n"
          "</PROJECT>\n</KORVEL>\n" },
        { "the name is escaped", "Say \"<Hi>\" & go", {},
          "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL>\n<PROJECT NAME=\"Say &quot;&lt;Hi&gt;&quot; &amp; go\">\n</PROJECT>\n</KORVEL>\n" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        auto fresh = newProject();
        fresh->XsetName (row.name);
        for (auto* entry : row.units)
            addProcessor (*fresh, C_processorID, entry);
        // A device that is no DSP device is left out.
        fresh->XaddChild (new CheckedDevice (KorvelResultStatusOK));

        ASSERT_TRUE (fresh->XgenerateProjectWebConfigFile());
        MemoryBlock bytes;
        ASSERT_TRUE (conf().loadFileAsData (bytes));
        EXPECT_EQ (bytes.toString(), row.expected);
        EXPECT_EQ (korveltest::tempsBeside (data.file ("project.conf")), StringArray());

        // A site master's compile writes the same file into its unit's folder.
        const File unitFolder = data.file ("site_1");
        ASSERT_TRUE (unitFolder.createDirectory());
        ASSERT_TRUE (fresh->XgenerateProjectWebConfigFile (unitFolder));
        EXPECT_EQ (unitFolder.getChildFile ("project.conf").loadFileAsString(), row.expected);
        EXPECT_TRUE (unitFolder.deleteRecursively());
    }
}

// A write that fails is reported, and leaves the file it would have replaced.
TEST_F (XProjectWebConfig, AFailedWriteIsReportedAndLeavesTheOldFile)
{
    ASSERT_TRUE (conf().replaceWithText ("old"));
    project->XsetName (String::repeatedString ("n", 4096));

    const int written = korveltest::underFileSizeLimit (1024, [this]
    {
        XLogCapture log;
        return project->XgenerateProjectWebConfigFile()
            || log.XcountErrorLines ("XProjectContainer::XgenerateProjectWebConfigFile: Cannot create web config file!") != 1;
    });

    EXPECT_EQ (written, 0);
    EXPECT_EQ (conf().loadFileAsString(), "old");
    EXPECT_EQ (korveltest::tempsBeside (data.file ("project.conf")), StringArray());

    // A data folder that is gone: the same report.
    XLogCapture log;
    ASSERT_TRUE (data.folder.deleteRecursively());
    EXPECT_FALSE (project->XgenerateProjectWebConfigFile());
    EXPECT_EQ (log.XcountErrorLines ("XProjectContainer::XgenerateProjectWebConfigFile: Cannot create web config file!"), 1);
}
