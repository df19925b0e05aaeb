#include "KorvelJuceHeader.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"
#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"

#include "support/FileWriting.h"
#include "support/FullFileSystem.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include "KorvelID/XLogCapture.h"
#include <thread>
#include <unistd.h>
#include <vector>

// The one writer's promises that cross processes and users: links of other users are refused,
// two writes of one file at once never mix, the target's mode is kept, long names fit, and the
// temporary files of writes that died are cleared.
namespace
{
constexpr uid_t C_plainUser = 65534;

// Both writers of the product: the common one and the device-file one (header and footer of a
// control panel around the body). Each writes `body` in pieces of 4 KB and tells whether it saved.
struct XWriterKind
{
    const char* name;
    std::function<bool (const File&, const std::string&)> write;
};

bool xwritePieces (OutputStream& out, const std::string& body)
{
    for (size_t at = 0; at < body.size(); at += 4096)
        if (! out.write (body.data() + at, std::min<size_t> (4096, body.size() - at)))
            return false;
    return true;
}

const XWriterKind C_writers[] = {
    { "the common writer", [] (const File& target, const std::string& body)
      { return XUtility::XwriteFileThroughTemp (target, [&body] (FileOutputStream& out) { return xwritePieces (out, body); }); } },
    { "the device-file writer", [] (const File& target, const std::string& body)
      {
          return XTaldorControlDevice::XwriteDeviceFile (target, KorvelXMLTypeControlPanel, "Writer",
                                                         [&body] (FileOutputStream& out) { return xwritePieces (out, body); });
      } },
};

std::string xcontentOf (const File& file)
{
    MemoryBlock block;
    if (! file.loadFileAsData (block))
        return "<unreadable>";
    return std::string (static_cast<const char*> (block.getData()), block.getSize());
}

// A folder under /tmp that every user may pass through (the test's own temporary folder is its
// owner's alone), removed afterwards.
struct XOpenScratch
{
    XOpenScratch()
    {
        char pattern[] = "/tmp/palvet-writer-XXXXXX";
        if (::mkdtemp (pattern) != nullptr)
        {
            folder = File (pattern);
            ::chmod (pattern, 0755);
        }
    }
    ~XOpenScratch() { folder.deleteRecursively(); }

    File make (const String& name, uid_t owner, mode_t mode) const
    {
        const File made = folder.getChildFile (name);
        made.createDirectory();
        ::chown (made.getFullPathName().toRawUTF8(), owner, owner);
        ::chmod (made.getFullPathName().toRawUTF8(), mode);
        return made;
    }

    File folder;
};

File xfileOf (const File& folder, const String& name, uid_t owner, mode_t mode, const String& content)
{
    const File file = folder.getChildFile (name);
    file.replaceWithText (content, false, false, nullptr);
    ::chown (file.getFullPathName().toRawUTF8(), owner, owner);
    ::chmod (file.getFullPathName().toRawUTF8(), mode);
    return file;
}

File xlinkOf (const File& link, const String& to, uid_t owner)
{
    ::symlink (to.toRawUTF8(), link.getFullPathName().toRawUTF8());
    ::lchown (link.getFullPathName().toRawUTF8(), owner, owner);
    return link;
}

// For a child: this process becomes the plain user. Gives why that was refused, or nothing.
String xbecomePlainUser()
{
    if (::setresgid (C_plainUser, C_plainUser, C_plainUser) != 0 || ::setresuid (C_plainUser, C_plainUser, C_plainUser) != 0)
        return "refused: cannot become uid " + String ((int) C_plainUser) + ": " + String (std::strerror (errno));
    return {};
}
} // namespace

//==============================================================================
// In a folder of mode 1777 holding links of another user, a save through such a link is refused
// with nothing written, whoever runs the program (root follows root's links only; a plain user
// follows only its own); a user's own link to its own file is followed and stays a link, an own
// link that leads nowhere is replaced by the file. Both writers, as root and as a plain user.
TEST (XFileWriterLinks, OnlyTheProgramUsersOwnLinksAreFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the links of another user can only be made by root here";

    for (const bool plain : { false, true })
        for (const auto& writer : C_writers)
        {
            SCOPED_TRACE (String (writer.name) + (plain ? ", run as a plain user" : ", run as root"));
            const XOpenScratch scratch;
            ASSERT_NE (scratch.folder, File());
            const uid_t self = plain ? C_plainUser : 0, other = plain ? 0 : C_plainUser;

            const File shared = scratch.make ("shared", 0, 01777);
            const File ownHome = scratch.make ("own", self, 0755);
            const File otherHome = scratch.make ("other", other, 0755);
            const File etc = scratch.make ("etc", 0, 0755);
            const File ownFile = xfileOf (ownHome, "Project.xml", self, 0640, "own old");
            const File otherFile = xfileOf (otherHome, "Project.xml", other, 0640, "other old");
            const File ownSecond = xfileOf (ownHome, "Second.xml", self, 0640, "second old");
            const File rootFile = xfileOf (etc, "passwd", 0, 0644, "root old");
            const File gone = otherHome.getChildFile ("gone.xml");
            const File ownGone = ownHome.getChildFile ("own-gone.xml");
            // A file written by an earlier run of the plain user's, for its own chain.
            const File otherToOwn = xlinkOf (shared.getChildFile ("other-to-own.xml"), ownSecond.getFullPathName(), other);

            struct Case { const char* what; File link; File behind; bool saved; };
            const Case cases[] = {
                { "an own link to an own file", xlinkOf (shared.getChildFile ("own.xml"), ownFile.getFullPathName(), self), ownFile, true },
                { "another user's link to that user's file", xlinkOf (shared.getChildFile ("other.xml"), otherFile.getFullPathName(), other), otherFile, false },
                { "another user's link to the program user's own file", otherToOwn, ownSecond, false },
                { "another user's link to a root-owned file", xlinkOf (shared.getChildFile ("etc.xml"), rootFile.getFullPathName(), other), rootFile, false },
                { "another user's link to a folder", xlinkOf (shared.getChildFile ("folder.xml"), otherHome.getFullPathName(), other), File(), false },
                { "another user's dangling link", xlinkOf (shared.getChildFile ("dangling.xml"), gone.getFullPathName(), other), gone, false },
                { "a loop of another user's links", xlinkOf (shared.getChildFile ("loop-a.xml"), "loop-b.xml", other), File(), false },
                { "a loop of own links", xlinkOf (shared.getChildFile ("own-loop-a.xml"), "own-loop-b.xml", self), File(), false },
                { "an own link to another user's link", xlinkOf (shared.getChildFile ("chain.xml"), otherToOwn.getFullPathName(), self), ownSecond, false },
                { "an own dangling link", xlinkOf (shared.getChildFile ("own-dangling.xml"), ownGone.getFullPathName(), self), File(), true },
            };
            xlinkOf (shared.getChildFile ("loop-b.xml"), "loop-a.xml", other);
            xlinkOf (shared.getChildFile ("own-loop-b.xml"), "own-loop-a.xml", self);

            // Each case as one line: the result, what the file behind holds, whether the link stays.
            const auto expectedLine = [] (const Case& c)
            {
                const String behind = c.behind == File() ? String ("-") : (c.saved ? "new" : "old");
                return String (c.what) + ": " + (c.saved ? "saved" : "refused") + ", behind: " + behind
                       + ", link: " + (c.saved && c.behind == File() ? "a file now" : "stays");
            };
            const std::string before[] = { xcontentOf (ownFile), xcontentOf (otherFile), xcontentOf (ownSecond), xcontentOf (rootFile) };

            const auto answer = korveltest::runInChild (plain ? std::function<String()> (xbecomePlainUser) : std::function<String()>(), [&]
            {
                StringArray lines;
                for (const auto& c : cases)
                {
                    const bool saved = writer.write (c.link, "new bytes");
                    const String behind = c.behind == File() ? String ("-")
                                          : ! c.behind.exists() ? String ("old")
                                          : xcontentOf (c.behind).find ("new bytes") != std::string::npos ? "new" : "old";
                    lines.add (String (c.what) + ": " + (saved ? "saved" : "refused") + ", behind: " + behind
                               + ", link: " + (c.link.isSymbolicLink() ? "stays" : "a file now"));
                }
                return lines.joinIntoString ("\n");
            });
            if (answer.outcome == korveltest::ChildAnswer::Outcome::refused)
                GTEST_SKIP() << answer.text;
            ASSERT_EQ (answer.outcome, korveltest::ChildAnswer::Outcome::answered) << answer.text;

            StringArray expected;
            for (const auto& c : cases)
                expected.add (expectedLine (c));
            EXPECT_EQ (answer.text, expected.joinIntoString ("\n"));

            // Nothing written where a link was refused: the files and the folders hold what they held.
            EXPECT_EQ (xcontentOf (otherFile), before[1]);
            EXPECT_EQ (xcontentOf (ownSecond), before[2]);
            EXPECT_EQ (xcontentOf (rootFile), before[3]);
            EXPECT_FALSE (gone.exists());
            for (const auto& folder : { shared, ownHome, otherHome, etc })
                EXPECT_EQ (korveltest::tempsBeside (folder.getChildFile ("x")), StringArray()) << folder.getFullPathName();
            // The own file replaced keeps its owner's mode.
            struct stat info {};
            ASSERT_EQ (::stat (ownFile.getFullPathName().toRawUTF8(), &info), 0);
            EXPECT_EQ (info.st_mode & 0777, writer.name == C_writers[0].name ? (mode_t) 0640 : (mode_t) 0600);
        }
}

//==============================================================================
// Two writes of one file at once, by two threads and by two processes, through either writer,
// round after round: each write reaches the target whole or not at all, the later rename wins,
// and each writer is told the truth. After a round the target holds exactly one writer's whole
// document, that writer was told "saved", and (nothing failing here) so was the other; no
// temporary file is left.
TEST (XFileWriterConcurrency, TwoWritesOfOneFileAtOnceNeverMixAndTellTheTruth)
{
    constexpr int C_rounds = 60;
    const std::string bodies[2] = { std::string (256 * 1024, 'a'), std::string (512 * 1024, 'b') };
    const File folder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("writer-race", "");
    ASSERT_TRUE (folder.createDirectory());
    const File target = folder.getChildFile ("Project.xml");

    for (const auto& writer : C_writers)
        for (const bool processes : { false, true })
        {
            SCOPED_TRACE (String (writer.name) + (processes ? ", two processes" : ", two threads"));
            // What each writer's whole document is, written alone.
            std::string documents[2];
            for (int w = 0; w < 2; ++w)
            {
                const File alone = folder.getChildFile ("alone" + String (w) + ".xml");
                ASSERT_TRUE (writer.write (alone, bodies[w]));
                documents[w] = xcontentOf (alone);
                alone.deleteFile();
            }

            int mixed = 0, untruthful = 0, failed = 0;
            for (int round = 0; round < C_rounds; ++round)
            {
                const auto saved = korveltest::atOnce (processes, [&] (int w) { return writer.write (target, bodies[w]); });
                const std::string now = xcontentOf (target);
                const int standing = now == documents[0] ? 0 : now == documents[1] ? 1 : -1;
                mixed += standing < 0 ? 1 : 0;
                untruthful += standing >= 0 && ! saved[standing] ? 1 : 0;
                failed += (saved[0] ? 0 : 1) + (saved[1] ? 0 : 1);
            }

            EXPECT_EQ (mixed, 0) << "rounds whose target held no writer's whole document";
            EXPECT_EQ (untruthful, 0) << "rounds whose standing document's writer was told it failed";
            EXPECT_EQ (failed, 0) << "writes told they failed";
            EXPECT_EQ (korveltest::tempsBeside (target), StringArray());
        }
    folder.deleteRecursively();
}

//==============================================================================
// A replaced file keeps its mode (a file its user made 640 stays 640); a file that holds secrets
// is its owner's alone whatever the old one allowed; a new file gets the usual mode.
TEST (XFileWriterModes, AReplacedFileKeepsItsModeAndSecretsStayOwnerOnly)
{
    const File folder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("writer-modes", "");
    ASSERT_TRUE (folder.createDirectory());
    const mode_t mask = ::umask (022);
    ::umask (mask);

    struct Case { const char* what; int oldMode; bool ownerOnly; mode_t expected; };
    const Case cases[] = {
        { "a file made 640", 0640, false, 0640 },
        { "a file made 600", 0600, false, 0600 },
        { "a file made 664", 0664, false, 0664 },
        { "a file made 444", 0444, false, 0444 },
        { "a secret in a file made 644", 0644, true, 0600 },
        { "a secret in a file made 400", 0400, true, 0400 },
        { "a new file", -1, false, (mode_t) (0666 & ~mask) },
        { "a new secret", -1, true, 0600 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const File target = folder.getChildFile ("File.xml");
        target.deleteFile();
        if (c.oldMode >= 0)
        {
            ASSERT_TRUE (target.replaceWithText ("old"));
            ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), (mode_t) c.oldMode), 0);
        }
        ASSERT_TRUE (XUtility::XwriteFileThroughTemp (target, [] (FileOutputStream& out) { return out.write ("new", 3); }, c.ownerOnly));
        struct stat info {};
        ASSERT_EQ (::stat (target.getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_EQ (info.st_mode & 07777, c.expected);
        EXPECT_EQ (xcontentOf (target), "new");
    }
    folder.deleteRecursively();
}

namespace
{
constexpr gid_t C_plainUsersGroup = 100;

// A file's access list as the system keeps it (its extended attribute), empty when it has none.
std::string xaccessListOf (const File& file)
{
    char list[1024];
    const ssize_t size = ::getxattr (file.getFullPathName().toRawUTF8(), "system.posix_acl_access", list, sizeof (list));
    return size > 0 ? std::string (list, (size_t) size) : std::string();
}

bool xgrant (const File& file, const char* entry)
{
    const String command = "setfacl -m " + String (entry) + " '" + file.getFullPathName() + "'";
    return std::system (command.toRawUTF8()) == 0;
}

// Owner, group and mode, as "uid:gid mode" (the mode in octal).
String xownershipOf (const File& file)
{
    struct stat info {};
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return "(none)";
    char text[64];
    std::snprintf (text, sizeof (text), "%u:%u %o", (unsigned) info.st_uid, (unsigned) info.st_gid, (unsigned) (info.st_mode & 07777));
    return text;
}

// For a child: this process becomes the plain user, a member of the group 100 besides its own.
String xbecomePlainUserOfTwoGroups()
{
    const gid_t groups[] = { C_plainUsersGroup };
    if (::setgroups (1, groups) != 0)
        return "refused: cannot set the groups: " + String (std::strerror (errno));
    return xbecomePlainUser();
}
} // namespace

// A replaced file keeps its owner, its group and its access list where the program may set them:
// a save as root keeps any user's file that user's, in its group, with its access list; a save
// as a plain user keeps a group it is a member of (another one becomes its own, and the save
// still goes through) and the access list. A file that holds secrets keeps its owner and group
// but no access list: it is its owner's alone. A new file is the program user's.
TEST (XFileWriterModes, AReplacedFileKeepsItsOwnerGroupAndAccessList)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "files of other users can only be made by root here";
    ASSERT_EQ (std::system ("command -v setfacl >/dev/null"), 0) << "setfacl is missing (scripts/install-deps installs the acl package)";

    const XOpenScratch scratch;
    ASSERT_NE (scratch.folder, File());
    const File shared = scratch.make ("shared", 0, 01777);
    const uid_t plain = C_plainUser;

    struct Case
    {
        const char* what;
        bool asPlainUser;
        uid_t owner;
        gid_t group;
        mode_t mode;
        const char* granted;        // an entry of the old file's access list, or none
        bool ownerOnly;
        const char* expected;       // owner, group and mode afterwards
        bool keepsAccessList;
    };
    const Case cases[] = {
        { "root's file of another group", false, 0, plain, 0640, nullptr, false, "0:65534 640", false },
        { "another user's file", false, plain, plain, 0644, nullptr, false, "65534:65534 644", false },
        { "a file with an access list", false, 0, 0, 0640, "u:nobody:r--", false, "0:0 640", true },
        { "another user's secret with an access list", false, plain, plain, 0640, "u:nobody:r--", true, "65534:65534 600", false },
        { "a new file", false, 0, 0, 0, nullptr, false, "0:0 644", false },
        { "the plain user's file of a group it is a member of", true, plain, C_plainUsersGroup, 0640, nullptr, false, "65534:100 640", false },
        { "the plain user's file of another group", true, plain, 0, 0640, nullptr, false, "65534:65534 640", false },
        { "the plain user's file with an access list", true, plain, plain, 0640, "u:root:r--", false, "65534:65534 640", true },
    };

    const mode_t mask = ::umask (022);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const File target = shared.getChildFile ("File.xml");
        target.deleteFile();
        std::string accessList;
        if (c.mode != 0)
        {
            xfileOf (shared, "File.xml", c.owner, c.mode, "old");
            ASSERT_EQ (::chown (target.getFullPathName().toRawUTF8(), c.owner, c.group), 0);
            if (c.granted != nullptr)
                ASSERT_TRUE (xgrant (target, c.granted));
            accessList = xaccessListOf (target);
            ASSERT_EQ (accessList.empty(), c.granted == nullptr);
        }

        const auto answer = korveltest::runInChild (c.asPlainUser ? std::function<String()> (xbecomePlainUserOfTwoGroups)
                                                                  : std::function<String()>(), [&]
        {
            return XUtility::XwriteFileThroughTemp (target, [] (FileOutputStream& out) { return out.write ("new", 3); }, c.ownerOnly)
                       ? String ("saved") : String ("refused");
        });
        if (answer.outcome == korveltest::ChildAnswer::Outcome::refused)
            GTEST_SKIP() << answer.text;
        ASSERT_EQ (answer.outcome, korveltest::ChildAnswer::Outcome::answered) << answer.text;
        EXPECT_EQ (answer.text, "saved");
        EXPECT_EQ (xcontentOf (target), "new");
        EXPECT_EQ (xownershipOf (target), c.expected);
        if (c.keepsAccessList)
            EXPECT_EQ (xaccessListOf (target), accessList);
        else
            EXPECT_EQ (xaccessListOf (target), std::string());
        EXPECT_EQ (korveltest::tempsBeside (target), StringArray());
    }
    ::umask (mask);
}

// A backup that root copies of another user's file is that user's, in the file's group, with the
// file's mode (owner-only for a file that holds secrets) and access list: the file's owner can
// read it. An older backup of root's own in its place (0:0 600) gives it nothing.
TEST (XFileWriterModes, ABackupCopyTakesTheOwnerGroupModeAndAccessListOfItsFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "files of other users can only be made by root here";
    ASSERT_EQ (std::system ("command -v setfacl >/dev/null"), 0) << "setfacl is missing (scripts/install-deps installs the acl package)";

    const XOpenScratch scratch;
    ASSERT_NE (scratch.folder, File());
    const File folder = scratch.make ("backups", 0, 0755);
    const File file = folder.getChildFile ("Project.xml");

    struct Case
    {
        const char* what;
        std::function<void()> backUp;
        const char* backupSuffix;
        const char* granted;        // an entry of the file's access list, or none
        const char* expected;       // the backup's owner, group and mode
        bool keepsAccessList;
    };
    const Case cases[] = {
        { "a numbered backup", [&] { EXPECT_TRUE (XXMLUtility::XbackupFile (file)); }, "_Backup_1", nullptr, "65534:100 640", false },
        { "a numbered backup of a file with an access list", [&] { EXPECT_TRUE (XXMLUtility::XbackupFile (file)); }, "_Backup_1",
          "u:nobody:rw-", "65534:100 660", true },
        { "a numbered backup of secrets", [&] { EXPECT_TRUE (XXMLUtility::XbackupFile (file, true)); }, "_Backup_1",
          "u:nobody:rw-", "65534:100 600", false },
        { "a replaced file's backup (another user's file is copied)", [&] { EXPECT_TRUE (XXMLUtility::XbackupReplacedFile (file)); },
          "_Backup_1", nullptr, "65534:100 640", false },
        { "a version backup", [&] { XXMLUtility::XbackupFileVersion (file, "4.6.0"); }, "_4.6.0", nullptr, "65534:100 640", false },
    };

    const mode_t mask = ::umask (022);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        for (const auto& entry : RangedDirectoryIterator (folder, false, "*", File::findFiles))
            entry.getFile().deleteFile();

        xfileOf (folder, "Project.xml", 0, 0640, "the user's project");
        ASSERT_EQ (::chown (file.getFullPathName().toRawUTF8(), C_plainUser, C_plainUsersGroup), 0);
        if (c.granted != nullptr)
            ASSERT_TRUE (xgrant (file, c.granted));
        const std::string accessList = xaccessListOf (file);
        const File backup (file.getFullPathName() + c.backupSuffix);
        xfileOf (folder, backup.getFileName(), 0, 0600, "root's older backup");

        c.backUp();

        EXPECT_EQ (xcontentOf (backup), "the user's project");
        EXPECT_EQ (xownershipOf (backup), c.expected);
        EXPECT_EQ (xaccessListOf (backup), c.keepsAccessList ? accessList : std::string());
        EXPECT_EQ (xownershipOf (file), c.granted != nullptr ? "65534:100 660" : "65534:100 640");
        EXPECT_EQ (korveltest::tempsBeside (backup), StringArray());
    }
    ::umask (mask);
}

// A plain user's backup of another user's file it may read: the system refuses it the file's
// owner and group, and the copy is still made, the user's own, with the file's mode; a file that
// holds secrets stays owner-only, its access list not passed on.
TEST (XFileWriterModes, APlainUsersBackupOfAnotherUsersFileIsMadeWithTheFilesMode)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "files of other users can only be made by root here";
    ASSERT_EQ (std::system ("command -v setfacl >/dev/null"), 0) << "setfacl is missing (scripts/install-deps installs the acl package)";

    const XOpenScratch scratch;
    ASSERT_NE (scratch.folder, File());
    const File folder = scratch.make ("backups", C_plainUser, 0755);
    constexpr uid_t C_otherUser = 4321;

    struct Case
    {
        const char* name;
        mode_t mode;
        const char* granted;    // an entry that lets the plain user read the file, or none
        bool ownerOnly;
        const char* expected;   // the backup's owner, group and mode
        bool keepsAccessList;
    };
    const Case cases[] = {
        { "Open.xml", 0644, nullptr, false, "65534:65534 644", false },
        { "Shared.xml", 0600, "u:nobody:r--", false, "65534:65534 640", true },
        { "Secrets.xml", 0600, "u:nobody:r--", true, "65534:65534 600", false },
    };

    const mode_t mask = ::umask (022);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const File file = xfileOf (folder, c.name, C_otherUser, c.mode, "the other user's list");
        if (c.granted != nullptr)
            ASSERT_TRUE (xgrant (file, c.granted));
        const File backup (file.getFullPathName() + "_Backup_1");

        const auto answer = korveltest::runInChild (xbecomePlainUser, [&]
        {
            return String (XXMLUtility::XbackupFile (file, c.ownerOnly) ? "backed up" : "not backed up");
        });
        ASSERT_EQ (answer.outcome, korveltest::ChildAnswer::Outcome::answered) << answer.text;
        EXPECT_EQ (answer.text, "backed up");

        EXPECT_EQ (xcontentOf (backup), "the other user's list");
        EXPECT_EQ (xownershipOf (backup), c.expected);
        EXPECT_EQ (xaccessListOf (backup).empty(), ! c.keepsAccessList);
        EXPECT_EQ (korveltest::tempsBeside (backup), StringArray());
    }
    ::umask (mask);
}

// A link at the newest backup's name, whoever owns it, is never written through: the link moves
// down with the older backups (what it leads to is kept as it was) and the new backup is a file
// of its own at the name. The program's own link used to be followed: the new copy replaced the
// file behind it, the backup that should have moved down, and the name was left empty; another
// user's link refused the backup, and with it the write of a list that waits for its backup.
TEST (XFileWriterLinks, ALinkAtTheBackupsNameIsNeverWrittenThrough)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the links of another user can only be made by root here";

    const XOpenScratch scratch;
    ASSERT_NE (scratch.folder, File());
    const File folder = scratch.make ("data", 0, 0755);
    const File elsewhere = scratch.make ("elsewhere", 0, 0755);

    for (const uid_t linkOwner : { (uid_t) 0, C_plainUser })
    {
        SCOPED_TRACE (linkOwner == 0 ? "the program's own link" : "another user's link");
        for (const auto& entry : RangedDirectoryIterator (folder, false, "*", File::findFiles))
            entry.getFile().deleteFile();

        const File file = xfileOf (folder, "Devices.xml", 0, 0600, "the list now");
        const File behind = xfileOf (elsewhere, "older.xml", 0, 0644, "the older backup");
        const File first (file.getFullPathName() + "_Backup_1"), second (file.getFullPathName() + "_Backup_2");
        xlinkOf (first, behind.getFullPathName(), linkOwner);

        EXPECT_TRUE (XXMLUtility::XbackupFile (file, true));

        EXPECT_FALSE (first.isSymbolicLink());
        EXPECT_EQ (xcontentOf (first), "the list now");
        EXPECT_EQ (xownershipOf (first), "0:0 600");
        EXPECT_TRUE (second.isSymbolicLink());
        EXPECT_EQ (xcontentOf (behind), "the older backup") << "the backup was written through the link";
        EXPECT_EQ (xownershipOf (behind), "0:0 644");
        EXPECT_EQ (korveltest::tempsBeside (first), StringArray());
    }
}

// Without /proc the writer cannot open the stream on its descriptor: the save fails, leaves
// the old file and no temporary file, and the log says what is missing (not that a file it made
// is not there). A child in a mount namespace of its own covers /proc with an empty folder.
TEST (XFileWriterFailures, WithoutProcTheLogSaysWhatIsMissing)
{
    const File folder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("writer-noproc", "");
    ASSERT_TRUE (folder.createDirectory());
    const File target = folder.getChildFile ("s.xml");
    ASSERT_TRUE (target.replaceWithText ("old"));

    const auto answer = korveltest::runInChild ([]
    {
        if (::unshare (CLONE_NEWNS) != 0 || ::mount (nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount ("none", "/proc", "tmpfs", 0, nullptr) != 0)
            return "refused: cannot cover /proc here: " + String (std::strerror (errno));
        return String();
    }, [&]
    {
        XLogCapture log;
        const bool saved = XUtility::XwriteFileThroughTemp (target, [] (FileOutputStream& out) { return out.write ("new", 3); });
        return String (saved ? "saved" : "refused") + "\n" + log.XgetText();
    });
    if (answer.outcome == korveltest::ChildAnswer::Outcome::refused)
        GTEST_SKIP() << answer.text;
    ASSERT_EQ (answer.outcome, korveltest::ChildAnswer::Outcome::answered) << answer.text;
    EXPECT_TRUE (answer.text.startsWith ("refused\n")) << answer.text;
    EXPECT_TRUE (answer.text.contains ("/proc/self/fd, by which the descriptor is opened, is missing")) << answer.text;
    EXPECT_FALSE (answer.text.contains ("No such file or directory")) << answer.text;
    EXPECT_EQ (xcontentOf (target), "old");
    EXPECT_EQ (korveltest::tempsBeside (target), StringArray());
    folder.deleteRecursively();
}

// Names at the file-name limit, in one-byte and in two-byte characters, are written whole: the
// temporary file's name is cut to fit, never inside a character.
TEST (XFileWriterNames, NamesAtTheLengthLimitAreWritten)
{
    const File folder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("writer-names", "");
    ASSERT_TRUE (folder.createDirectory());
    const String names[] = { String::repeatedString ("n", 255), String::repeatedString (String::fromUTF8 ("\xc3\xa9"), 127) + "x",
                             String::repeatedString ("m", 240) + ".xml" };
    for (const auto& name : names)
    {
        SCOPED_TRACE ((int) name.getNumBytesAsUTF8());
        const File target = folder.getChildFile (name);
        for (const auto& writer : C_writers)
        {
            SCOPED_TRACE (writer.name);
            ASSERT_TRUE (writer.write (target, "whole"));
            EXPECT_NE (xcontentOf (target).find ("whole"), std::string::npos);
            EXPECT_EQ (korveltest::tempsBeside (target), StringArray());
        }
    }
    folder.deleteRecursively();
}

// The temporary files of writes that died (the writer's own, by their form and mark; this
// user's, untouched for the dead age, under no other name, held by no live write) are removed by
// a later write into their folder. A live write's file (locked), a fresh one, another user's, one
// another name shares, and every file of the user's whose name merely looks like one (the name
// earlier versions used, a name of the same shape without the mark) stay.
TEST (XFileWriterLeftovers, TheTemporaryFilesOfWritesThatDiedAreCleared)
{
    const File folder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("writer-leftovers", "");
    ASSERT_TRUE (folder.createDirectory());
    const auto age = [] (const File& file)
    {
        const timeval times[2] = { { ::time (nullptr) - XUtility::C_deadTempAgeSeconds - 60, 0 },
                                   { ::time (nullptr) - XUtility::C_deadTempAgeSeconds - 60, 0 } };
        return ::utimes (file.getFullPathName().toRawUTF8(), times) == 0;
    };
    // A write of `name` that died; aged, unless `old` is false.
    const auto died = [&] (const String& name, bool old)
    {
        const File file = korveltest::leaveTempOfADeadWrite (folder.getChildFile (name), "left");
        EXPECT_TRUE (file.existsAsFile() && (! old || age (file))) << name;
        return file;
    };
    // A file of the user's at a name of their own choosing, as old as a dead write's.
    const auto usersFile = [&] (const String& name)
    {
        const File file = folder.getChildFile (name);
        EXPECT_TRUE (file.replaceWithText ("the user's") && age (file)) << name;
        return file;
    };

    struct Case { const char* what; File file; bool stays; };
    std::vector<Case> cases = {
        { "a dead write's file", died ("Project.xml", true), false },
        { "a dead write of another file", died ("Other.xml", true), false },
        { "a live write's file", died ("Project.xml", true), true },
        { "a fresh file", died ("Project.xml", false), true },
        { "a file under a second name too", died ("Project.xml", true), true },
        { "the user's file at the name earlier versions used", usersFile ("temp_Project.xml"), true },
        { "the user's file of the same shape", usersFile ("temp_notes.2026123118000000"), true },
        { "the user's file with sixteen hex digits", usersFile ("temp_Project.xml.0123456789abcdef"), true },
        { "a file of another form", usersFile ("temp_Project.xml.notatempfile"), true },
    };
    const int liveLock = ::open (cases[2].file.getFullPathName().toRawUTF8(), O_RDONLY);
    ASSERT_GE (liveLock, 0);
    ASSERT_EQ (::flock (liveLock, LOCK_EX), 0);
    const File secondName = folder.getChildFile ("second name.xml");
    ASSERT_EQ (::link (cases[4].file.getFullPathName().toRawUTF8(), secondName.getFullPathName().toRawUTF8()), 0);
    if (::geteuid() == 0)
    {
        cases.push_back ({ "another user's", died ("Project.xml", true), true });
        ASSERT_EQ (::chown (cases.back().file.getFullPathName().toRawUTF8(), C_plainUser, C_plainUser), 0);
    }

    ASSERT_TRUE (XUtility::XwriteFileThroughTemp (folder.getChildFile ("Project.xml"),
                                                  [] (FileOutputStream& out) { return out.write ("new", 3); }));
    for (const auto& c : cases)
        EXPECT_EQ (c.file.existsAsFile(), c.stays) << c.what << ": " << c.file.getFileName();
    ::close (liveLock);
    folder.deleteRecursively();
}

namespace
{
int xopenDescriptors()
{
    int count = 0;
    for (const auto& entry : RangedDirectoryIterator (File ("/proc/self/fd"), false, "*", File::findFilesAndDirectories))
        count += entry.getFile().getFileName().isNotEmpty() ? 1 : 0;
    return count;
}
} // namespace

// A writer that throws part way, or gives false, leaves the old target, no temporary file and no
// descriptor open, for a kept file and for a working file (made at its name or beside a leftover).
TEST (XFileWriterFailures, AWriterThatThrowsOrFailsLeavesTheOldTargetNoTempNoDescriptor)
{
    const File folder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("writer-throws", "");
    ASSERT_TRUE (folder.createDirectory());
    const File target = folder.getChildFile ("Panel.xml");

    struct Case { const char* what; bool workingFile; bool old; bool throws; };
    const Case cases[] = {
        { "a kept file, thrown", false, true, true },     { "a kept file, false", false, true, false },
        { "a new kept file, thrown", false, false, true }, { "a working file, thrown", true, false, true },
        { "a working file, false", true, false, false },   { "a working file over a leftover, thrown", true, true, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        target.deleteFile();
        if (c.old)
            ASSERT_TRUE (target.replaceWithText ("old"));
        XUtility::XFileWriteOptions options;
        options.ownerOnly = true;
        options.workingFile = c.workingFile;
        const int before = xopenDescriptors();
        const auto write = [&]
        {
            return XUtility::XwriteFile (target, [&c] (FileOutputStream& out)
            {
                out.write (std::string (300 * 1024, 'x').data(), 300 * 1024);
                if (c.throws)
                    throw korveltest::WriterThrew();
                return false;
            }, options);
        };
        if (c.throws)
            EXPECT_THROW (write(), korveltest::WriterThrew);
        else
            EXPECT_EQ (write(), XUtility::XFileWriteResult::notWritten);
        EXPECT_EQ (xopenDescriptors(), before);
        EXPECT_EQ (korveltest::tempsBeside (target), StringArray());
        EXPECT_EQ (target.existsAsFile() ? xcontentOf (target) : std::string ("(none)"), c.old ? "old" : "(none)");
    }
    folder.deleteRecursively();
}

// A write killed part way leaves its temporary file; the lock it held dies with it, so the next
// write into the folder, once the file is of the dead age, removes it. Eight threads writing one
// target at once: each told it saved, the target one whole document, no temporary file left.
TEST (XFileWriterLeftovers, AKilledWritesFileIsClearedAndEightWritesAtOnceAllLand)
{
    const File folder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("writer-killed", "");
    ASSERT_TRUE (folder.createDirectory());
    const File target = folder.getChildFile ("Project.xml");

    int ready[2];
    ASSERT_EQ (::pipe (ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE (child, 0);
    if (child == 0)
    {
        XUtility::XwriteFileThroughTemp (target, [&ready] (FileOutputStream& out)
        {
            out.write ("part", 4);
            out.flush();
            (void) ::write (ready[1], "w", 1);
            for (;;)
                ::pause();
            return true;
        });
        ::_exit (0);
    }
    char started = 0;
    ASSERT_EQ (::read (ready[0], &started, 1), 1);
    ::kill (child, SIGKILL);
    int status = 0;
    ::waitpid (child, &status, 0);
    ::close (ready[0]);
    ::close (ready[1]);

    const StringArray left = korveltest::tempsBeside (target);
    ASSERT_EQ (left.size(), 1);
    const File dead = folder.getChildFile (left[0]);
    const timeval times[2] = { { ::time (nullptr) - XUtility::C_deadTempAgeSeconds - 60, 0 },
                               { ::time (nullptr) - XUtility::C_deadTempAgeSeconds - 60, 0 } };
    ASSERT_EQ (::utimes (dead.getFullPathName().toRawUTF8(), times), 0);

    const std::string bodies[8] = { std::string (64 * 1024, 'a'), std::string (96 * 1024, 'b'), std::string (128 * 1024, 'c'),
                                    std::string (160 * 1024, 'd'), std::string (192 * 1024, 'e'), std::string (224 * 1024, 'f'),
                                    std::string (256 * 1024, 'g'), std::string (288 * 1024, 'h') };
    bool saved[8] = {};
    {
        std::vector<std::thread> threads;
        for (int w = 0; w < 8; ++w)
            threads.emplace_back ([&, w] { saved[w] = XUtility::XwriteFileThroughTemp (target, [&bodies, w] (FileOutputStream& out)
                                                                                          { return xwritePieces (out, bodies[w]); }); });
        for (auto& thread : threads)
            thread.join();
    }
    for (int w = 0; w < 8; ++w)
        EXPECT_TRUE (saved[w]) << w;
    const std::string now = xcontentOf (target);
    EXPECT_TRUE (std::find (std::begin (bodies), std::end (bodies), now) != std::end (bodies)) << now.size();
    EXPECT_EQ (korveltest::tempsBeside (target), StringArray());
    folder.deleteRecursively();
}
