#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelTaldorProtocol/XTaldorMessage.h"
#include "KorvelID/XLogCapture.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
    KorvelSystemTargetID lookUp (const std::string& path)
    {
        return XTaldorMessage::XdetermineTargetID (reinterpret_cast<const unsigned char*> (path.data()), (uint32) path.size());
    }

    String pathOf (int row)   { return XTaldorMessage::XgetSystemTarget ((KorvelSystemTargetID) row); }
} // namespace

// Every row: a path of the table's form, found again by its hash alone, with its own hash.
TEST (XTaldorTarget, EveryRowRoundTripsThroughItsUniqueHash)
{
    std::set<int64> hashes;
    std::set<std::string> paths;

    for (int row = 0; row < KorvelSystemTargetCount; ++row)
    {
        const auto path = pathOf (row);
        SCOPED_TRACE (path);
        EXPECT_TRUE (path.startsWith ("/"));
        EXPECT_FALSE (path.endsWith ("/"));
        EXPECT_LE (path.length(), XTaldorMessage::C_systemTargetMaxSize);
        EXPECT_EQ ((int) XTaldorMessage::XgetSystemTargetSize ((KorvelSystemTargetID) row), path.length());
        EXPECT_EQ (path, String (XTaldorMessage::C_systemTarget[row]));

        int64 hash = 0;
        EXPECT_EQ (XTaldorMessage::XdetermineTargetID (reinterpret_cast<const unsigned char*> (path.toRawUTF8()),
                                                       (uint32) path.getNumBytesAsUTF8(), hash), row);
        EXPECT_EQ (hash, path.hashCode64());
        hashes.insert (hash);
        paths.insert (path.toStdString());
    }

    EXPECT_EQ (hashes.size(), (size_t) KorvelSystemTargetCount);
    EXPECT_EQ (paths.size(), (size_t) KorvelSystemTargetCount);
    EXPECT_EQ (KorvelSystemTargetUnknown, 713);
    EXPECT_TRUE (pathOf (KorvelSystemTargetUnknown).isEmpty());
    EXPECT_EQ (XTaldorMessage::XgetSystemTargetSize (KorvelSystemTargetUnknown), 0);
}

TEST (XTaldorTarget, RowsAndGroupsKeepTheirNumbers)
{
    const std::vector<std::pair<int, const char*>> rows = {
        { 0, "/Int/SrcMac" }, { 1, "/Int/DestMac" }, { 2, "/Int/Error" }, { 5, "/Int/UdpTestResp" },
        { 6, "/Sys/Status" }, { 29, "/Sys/DNSIp" }, { 30, "/Dev/Model" }, { 31, "/Dev/Name" }, { 35, "/Dev/Password" },
        { 61, "/Dev/Controller/Enable" }, { 63, "/Dev/SelectedPresetNum" }, { 70, "/Dev/QvdSettings" },
        { 73, "/Dev/GPIO/Logic" }, { 75, "/Dev/CardID/Dante" }, { 76, "/Dev/CardID/1" }, { 99, "/Dev/CardID/24" },
        { 100, "/Dev/MainBoardVersion" }, { 101, "/Dev/CardVersion/1" }, { 124, "/Dev/CardVersion/24" },
        { 125, "/Dev/Preset/1" }, { 324, "/Dev/Preset/200" }, { 325, "/Dev/PebarRecovery" },
        { 326, "/CPU/Logic/Input/1" }, { 469, "/CPU/Logic/ControlIn/128" }, { 597, "/CPU/Logic/ControlOut/128" },
        { 601, "/CPU/Logic/PresetTrigger/4" }, { 649, "/CPU/Serial/Output/24" }, { 650, "/CPU/ProjectGroupList" },
        { 653, "/CPU/File/Info" }, { 670, "/CPU/Output/Clip/4" }, { 687, "/CPU/BT/PIN" }, { 688, "/CPU/BT/PinCode" },
        { 712, "/CPU/DELFA-AMP/StartTest" },
    };
    for (const auto& [row, path] : rows)
    {
        EXPECT_EQ (pathOf (row), path) << row;
        EXPECT_EQ (lookUp (path), row) << path;
    }

    const std::vector<std::tuple<int, int, const char*>> groups = {
        { 0, 5, "/Int/" }, { 6, 29, "/Sys/" }, { 30, 325, "/Dev/" }, { 326, 712, "/CPU/" },
    };
    for (const auto& [first, last, prefix] : groups)
        for (int row = first; row <= last; ++row)
            EXPECT_TRUE (pathOf (row).startsWith (prefix)) << row;

    // The three rows without a known path hold distinct placeholders of the same form.
    for (int row : { 62, 71, 72 })
        EXPECT_TRUE (pathOf (row).startsWith ("/Dev/")) << row;
}

TEST (XTaldorTarget, OtherPathsAreUnknownButKeepTheirHash)
{
    struct Case
    {
        std::string path;
        bool logged;
    };

    const std::vector<Case> cases = {
        { "/dev/name", false }, { "/Dev/Name/", false }, { "/DSP/12/34/5", false }, { "/D_B/1/2", false },
        { "/CTL/7/1", false }, { "/Some/Path/Of/20byte", false }, { "", true }, { "/" + std::string (200, 'a'), true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        XLogCapture log;
        int64 hash = -1;
        EXPECT_EQ (XTaldorMessage::XdetermineTargetID (reinterpret_cast<const unsigned char*> (c.path.data()),
                                                       (uint32) c.path.size(), hash), KorvelSystemTargetUnknown);
        EXPECT_EQ (hash, c.logged ? 0 : String (c.path).hashCode64());
        EXPECT_EQ (log.XcountErrorLines ("XTaldorMessage::XdetermineTargetID: Invalid Target Parsing"), c.logged ? 1 : 0);
    }

    // 200 bytes is still looked up.
    EXPECT_EQ (lookUp ("/" + std::string (199, 'a')), KorvelSystemTargetUnknown);

    // A path with the hash of a row but other bytes is not that row: "me" and "n" NUL weigh the
    // same in the hash, and so does a row's path with a zero byte and more after it, once the
    // bytes after the zero are not ASCII.
    const std::string name ("/Dev/Name");
    const int64 nameHash = String (name).hashCode64();
    for (const auto& other : { std::string ("/Dev/Nan\0", 9), std::string ("/Dev/Name\0\xc3\xa9", 12) })
    {
        int64 hash = 0;
        EXPECT_EQ (XTaldorMessage::XdetermineTargetID (reinterpret_cast<const unsigned char*> (other.data()),
                                                       (uint32) other.size(), hash), KorvelSystemTargetUnknown);
        EXPECT_EQ (hash == nameHash, other.size() == 9) << "only the first shares the hash";
    }

    // A path that is not ASCII hashes as its text does.
    const std::string accented ("/DSP/\xc3\xa9t\xc3\xa9");
    EXPECT_EQ (XTaldorMessage::XcalculateTargetHash (reinterpret_cast<const unsigned char*> (accented.data()),
                                                     (uint32) accented.size()),
               String::fromUTF8 (accented.data(), (int) accented.size()).hashCode64());
}

TEST (XTaldorTarget, SecretTargets)
{
    for (int row = 0; row < KorvelSystemTargetCount; ++row)
    {
        const auto path = pathOf (row);
        const bool secret = row == KorvelSystemTargetDevPassword || row == KorvelSystemTargetCPUBTPinCode;
        EXPECT_EQ (XTaldorMessage::XisSecretTarget ((KorvelSystemTargetID) row), secret) << path;
        EXPECT_EQ (XTaldorMessage::XisSecretTarget (reinterpret_cast<const unsigned char*> (path.toRawUTF8()),
                                                    (uint32) path.length()), secret) << path;
    }
}

// The tables are built by whichever thread needs them first; threads that start at once all see
// them complete (each test runs in a process of its own, so here the first use is concurrent).
TEST (XTaldorTarget, FirstLookupsFromSeveralThreadsSeeCompleteTables)
{
    std::vector<int> wrong (4, 0);
    std::vector<std::thread> threads;

    for (size_t index = 0; index < wrong.size(); ++index)
        threads.emplace_back ([index, &wrong]
        {
            for (int row = (int) index; row < KorvelSystemTargetCount; row += 4)
                if (lookUp (XTaldorMessage::C_systemTarget[row]) != row || pathOf (row) != XTaldorMessage::C_systemTarget[row])
                    ++wrong[index];
        });

    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (wrong, std::vector<int> (4, 0));
}
