#include "KorvelNetwork/TaldorDeviceSideTestSupport.h"
#include "DeviceProxyTestSupport.h"
#include "TaldorDeviceTestSupport.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxy.h"
#include "KorvelID/XKorvelFirmware.h"
#include "KorvelID/XKorvelNetworkConfig.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "support/FakeTaldorPeers.h"

#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace korveltest;
using namespace korveltest::taldordevice;
using namespace std::string_literals;

// The Taldor device proxy against a fake Taldor device over real sockets: its command tables by
// argument count, the log-in decision, device files read into local files, identity updates and
// the status word.

namespace
{
    using Kind = TaldorWire::Kind;

    const std::string C_esc = "\x1b";

    class TaldorDeviceProxyTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            device = std::make_unique<FakeTaldorDevice> (localTaldorDeviceSettings());
            ASSERT_TRUE (device->isListening());
            running = std::make_unique<RunningService> (control, ServiceOptions { false, false });
            ASSERT_TRUE (running->started);

            XTaldorDeviceID record;
            unsigned char mac[6] = {}, ip[4] = { 127, 0, 0, 1 };
            XUtility::XconvertStringToMacAddress (device->settings().mac, mac);
            record.XsetDeviceMac (mac);
            record.XsetDeviceID ((unsigned long long) XUtility::XconvertMacAddressToID (mac));
            record.XsetDeviceIP (ip);
            record.XsetDeviceName ("Hall");
            record.XsetDeviceVersion ("2.1.0");
            record.XsetDeviceMainBoardVersion ("1.4");
            record.XsetDevicePassword ("secret");
            record.XsetControlPort ((unsigned int) device->controlPort());
            record.XsetUpdatePort ((unsigned int) device->updatePort());
            proxy = std::make_unique<StatusWordRacingProxy<XTaldorDeviceProxy>> (&record);
            proxy->XobjectInitialize();
        }

        void TearDown() override
        {
            proxy.reset();
            running.reset();
            device.reset();
            XTaldorDeviceProxy::C_settings = {};
        }

        // The frames that reached the control port (keep-alives left out), taken.
        std::vector<std::string> takeControlFrames()
        {
            std::vector<std::string> found;
            const auto all = device->frames();

            for (size_t index = seen; index < all.size(); ++index)
                if (! all[index].datagram && all[index].localPort == device->controlPort() && all[index].command != "KeepAlive")
                    found.push_back (all[index].bytes);

            seen = all.size();
            return found;
        }

        bool run (int command, std::initializer_list<var> arguments)
        {
            return proxy->XperformRemoteCommand ((XProxyCommandType) command, XProxyCommandArguments (arguments));
        }

        RecordingControlListener control;
        std::unique_ptr<FakeTaldorDevice> device;
        std::unique_ptr<RunningService> running;
        std::unique_ptr<StatusWordRacingProxy<XTaldorDeviceProxy>> proxy;
        size_t seen = 0;
    };

    XKorvelFirmware::Ptr firmwareOfType (KorvelFirmwareType type)
    {
        const auto file = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("fw", ".bin");
        file.replaceWithText ("firmware image 0001 02");
        XKorvelFirmware::Ptr firmware (new XKorvelFirmware());
        String message;
        EXPECT_TRUE (firmware->XloadFirmwareFile (type, file, message));
        file.deleteFile();
        return firmware;
    }

    // A zip archive of one entry. Its time is one a zip entry can hold (1980 or later).
    std::string zipOf (const std::string& name, const std::string& bytes, int compressionLevel)
    {
        ZipFile::Builder builder;
        builder.addEntry (new MemoryInputStream (bytes.data(), bytes.size(), true), compressionLevel, name,
                          Time (2026, 11, 15, 12, 0));
        MemoryOutputStream out;
        EXPECT_TRUE (builder.writeToStream (out, nullptr));
        return std::string (static_cast<const char*> (out.getData()), out.getDataSize());
    }

    std::string contentOf (const File& file)
    {
        MemoryBlock block;
        file.loadFileAsData (block);
        return std::string (static_cast<const char*> (block.getData()), block.getSize());
    }
}

//==============================================================================
// Each command of the tables reaches the unit as its frames, and answers what happened; what
// does nothing answers false.
TEST_F (TaldorDeviceProxyTest, CommandTablesDispatchByArgumentCount)
{
    XKorvelNetworkConfig::Ptr config (new XKorvelNetworkConfig());
    const unsigned char ip[4] = { 192, 168, 1, 20 }, mask[4] = { 255, 255, 255, 0 };
    std::copy (ip, ip + 4, config->ip);
    std::copy (mask, mask + 4, config->subnetMask);

    const struct Row
    {
        const char* name;
        int command;
        std::vector<var> arguments;
        bool result;
        std::vector<std::string> commandWords;  // of the control frames sent, in order
    } rows[] = {
        { "reset", 0, {}, true, { "Reset" } },
        { "mute", 3, { true }, true, { "Set" } },
        { "flash", 2, { false }, true, { "Set" } },
        { "password", 4, { "pw" }, true, { "SetStr" } },
        { "name, then information", 1, { "Stage" }, true, { "SetStr", "DevInfo" } },
        { "network settings, then information", 5, { var (config.get()) }, true, { "Upload", "DevInfo" } },
        { "network settings, no object", 5, { "10.0.0.1" }, false, {} },
        { "DNS through the family's table", 26, { (int) 0x0A4D0035 }, true, { "SetStr" } },
        { "time zone then network time", 27, { true, "Europe/Oslo" }, true, { "SetStr", "Set" } },
        { "recovery boot does nothing here", 30, { "/tmp/pkg.zip", 1 }, false, {} },
        { "three arguments", 1, { "a", "b", "c" }, false, {} },
        { "five arguments", 0, { 1, 2, 3, 4, 5 }, false, {} },
        { "seven arguments", 0, { 1, 2, 3, 4, 5, 6, 7 }, false, {} },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        XProxyCommandArguments arguments;

        switch (row.arguments.size())
        {
            case 0: arguments = {}; break;
            case 1: arguments = { row.arguments[0] }; break;
            case 2: arguments = { row.arguments[0], row.arguments[1] }; break;
            case 3: arguments = { row.arguments[0], row.arguments[1], row.arguments[2] }; break;
            case 5: arguments = { row.arguments[0], row.arguments[1], row.arguments[2], row.arguments[3], row.arguments[4] }; break;
            default: arguments = { row.arguments[0], row.arguments[1], row.arguments[2], row.arguments[3], row.arguments[4],
                                   row.arguments[5], row.arguments[6] }; break;
        }

        EXPECT_EQ (proxy->XperformRemoteCommand ((XProxyCommandType) row.command, arguments), row.result);

        std::vector<std::string> words;
        for (const auto& frame : takeControlFrames())
            words.push_back (TaldorWire::commandOf (frame));

        EXPECT_EQ (words, row.commandWords);
    }
}

// A USB firmware load of anything but a recovery image loads nothing, and says so.
TEST_F (TaldorDeviceProxyTest, USBFirmwareCommandWithNothingDoneIsNoSuccess)
{
    EXPECT_FALSE (run (24, { var (firmwareOfType ((KorvelFirmwareType) 1).get()) }));
    EXPECT_FALSE (run (24, { "not firmware" }));
    EXPECT_TRUE (takeControlFrames().empty());
}

// Clearing user data that the unit refuses leaves the proxy online; when it accepts, the proxy
// goes offline.
TEST_F (TaldorDeviceProxyTest, ClearUserDataGoesOfflineOnlyWhenTheUnitAccepted)
{
    ActionLetters actions (*proxy);
    proxy->XsetProxyOnlineStatus (true);
    actions.collect (2);

    device->setReply ("Run", TaldorWire::frame ("Error", { { "/Int/Error", "3" } }));
    EXPECT_FALSE (run (16, {}));
    EXPECT_TRUE (proxy->XgetProxyOnlineStatus());
    EXPECT_EQ (proxy->XisDeviceReady(), KorvelDeviceReadyStatusWaitingForProject);

    device->setReply ("Run", TaldorWire::frame ("Ok", {}));
    EXPECT_TRUE (run (16, {}));
    EXPECT_FALSE (proxy->XgetProxyOnlineStatus());
}

// The log-in decision stays local: a login stores what was entered; force always admits.
TEST_F (TaldorDeviceProxyTest, LoginStoresTheEnteredPasswordAndDecidesLocally)
{
    const struct { const char* entered; bool force; bool admitted; bool valid; } rows[] = {
        { "wrong", false, false, false },
        { "wrong", true, true, false },
        { "secret", false, true, true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.entered);
        LogCapture log;
        EXPECT_EQ (proxy->XloginToDevice (row.entered, row.force), row.admitted);
        EXPECT_EQ (proxy->XgetDeviceLocalPassword(), String (row.entered));
        EXPECT_EQ (proxy->XisDevicePasswordValid(), row.valid);
        EXPECT_FALSE (log.contains (row.entered));
    }

    EXPECT_TRUE (proxy->XisDeviceHasPassword());
    EXPECT_EQ (proxy->XgetDeviceFullVersionString(), String ("CPU (2.1.0) Main Board (1.4)"));
}

// The runtime log is read into a local file: over a regular file, never over (or instead of) a
// folder; unzipped only when asked and when the data is an archive; nothing for an empty file
// or one past the bound.
TEST_F (TaldorDeviceProxyTest, DeviceFileReadsOnlyOverARegularFile)
{
    FakeTaldorFileStore store;
    device->setResponder (store.responder());
    const std::string data = "line one\nline two\n";
    store.putFile (XTaldorDeviceProxy::C_logfileFileName.toStdString(), data);

    const auto folder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("taldorfile", "");
    ASSERT_TRUE (folder.createDirectory());
    const auto target = folder.getChildFile ("log.txt");
    ASSERT_TRUE (target.replaceWithText ("old"));

    EXPECT_TRUE (run (43, { target.getFullPathName() }));
    EXPECT_EQ (target.loadFileAsString().toStdString(), data);

    const auto blocked = folder.getChildFile ("blocked");
    ASSERT_TRUE (blocked.getChildFile ("inner").create().wasOk());
    EXPECT_FALSE (run (43, { blocked.getFullPathName() }));
    EXPECT_TRUE (blocked.getChildFile ("inner").existsAsFile());

    EXPECT_FALSE (run (43, { "relative/log.txt" }));

    XTaldorDeviceProxy::C_settings.maxDeviceFileBytes = (uint32) data.size() - 1;
    const auto tooLarge = folder.getChildFile ("large.txt");
    EXPECT_FALSE (run (43, { tooLarge.getFullPathName() }));
    EXPECT_FALSE (tooLarge.exists());

    folder.deleteRecursively();
}

// The status word: the upgrading bit follows into the record; a cleared information bit asks
// the unit for its information once, a set one does not.
TEST_F (TaldorDeviceProxyTest, StatusWordUpdatesUpgradingAndAsksForInformationOnce)
{
    const struct { unsigned int word; bool upgrading; int informationRequests; } rows[] = {
        { 64, true, 0 },
        { 64 | 256, true, 0 },
        { 0, false, 1 },
        { 0, false, 0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.word);
        proxy->XsetDeviceIDStatusFlag (row.word);
        EXPECT_EQ (proxy->XisFirmwareUpgrading(), row.upgrading);

        int requests = 0;
        for (const auto& frame : takeControlFrames())
            requests += TaldorWire::commandOf (frame) == "DevInfo" ? 1 : 0;

        EXPECT_EQ (requests, row.informationRequests);
    }
}

// Of two status words stored at once, the one stored last acts on the word it replaced, not on
// the word it saw before the other store: a repeated settled word stored over one that sets the
// upgrading and information bits takes the upgrading flag off with the bit and asks the unit for
// its information once.
TEST_F (TaldorDeviceProxyTest, AStatusWordStoredOverARacingOneActsOnTheWordItReplaced)
{
    constexpr unsigned int racing = XTaldorDeviceProxy::C_statusUpgrading | XTaldorDeviceProxy::C_statusInfoUpdated;
    ASSERT_EQ (proxy->XgetDeviceStatusFlag(), 0u);

    EXPECT_TRUE (proxy->storeWithARacingStore (0, racing));
    EXPECT_EQ (proxy->XgetDeviceStatusFlag(), 0u);
    EXPECT_FALSE (proxy->XisFirmwareUpgrading()) << "the upgrading flag stayed with a word that has no upgrading bit";

    int requests = 0;
    for (const auto& frame : takeControlFrames())
        requests += TaldorWire::commandOf (frame) == "DevInfo" ? 1 : 0;

    EXPECT_EQ (requests, 1);
}

// The clock is set, read back and judged: well past 30 s ahead sets both clock bits, 29 s ahead
// clears them; a unit that does not answer the read gives false. The unit's clock text is made
// before the call, so a slow exchange (a retried write) only shrinks the lead it shows: the row
// that must be ahead keeps a margin of several seconds.
TEST_F (TaldorDeviceProxyTest, ClockSyncJudgesTheUnitsClock)
{
    const struct { int offsetSeconds; bool answer; bool result; bool error; bool ahead; } rows[] = {
        { 38, true, true, true, true },
        { 29, true, true, false, false },
        { 0, false, false, false, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.offsetSeconds);
        const auto clock = XUtility::XformatClockText (Time::getCurrentTime() + RelativeTime::seconds (row.offsetSeconds)).toStdString();

        device->setResponder ([&] (const TaldorFrame& request, std::string& reply)
        {
            if (request.command != "GetStr")
                return false;

            reply = row.answer ? TaldorWire::frame ("Ok", { { "/Sys/Clock", clock } }, Kind::string)
                               : TaldorWire::frame ("Error", { { "/Int/Error", "3" } });
            return true;
        });

        EXPECT_EQ (run (25, {}), row.result);

        if (row.result)
        {
            EXPECT_EQ ((proxy->XgetDeviceLocalStatusFlag() & KorvelDeviceLocalStatusRTCError) != 0, row.error);
            EXPECT_EQ ((proxy->XgetDeviceLocalStatusFlag() & KorvelDeviceLocalStatusRTCAhead) != 0, row.ahead);
        }
    }
}

// Command 40 stores a clock the unit gave and announces it; without an answer it still answers
// true and the stored clock stays.
TEST_F (TaldorDeviceProxyTest, ClockReadStoresWhatTheUnitGave)
{
    device->setResponder ([] (const TaldorFrame& request, std::string& reply)
    {
        if (request.command != "GetStr")
            return false;

        reply = TaldorWire::frame ("Ok", { { "/Sys/Clock", "2026-12-15 05:30:00" } }, Kind::string);
        return true;
    });

    EXPECT_TRUE (run (40, {}));
    EXPECT_EQ (proxy->XgetDeviceClock(), String ("2026-12-15 05:30:00"));

    device->setResponder ([] (const TaldorFrame& request, std::string& reply)
    {
        if (request.command != "GetStr")
            return false;

        reply = TaldorWire::frame ("Error", { { "/Int/Error", "3" } });
        return true;
    });

    EXPECT_TRUE (run (40, {}));
    EXPECT_EQ (proxy->XgetDeviceClock(), String ("2026-12-15 05:30:00"));
}

// An identity update that changes only the address answers true and sends no identity, name or
// card action; one whose card types differ sends the card action.
TEST_F (TaldorDeviceProxyTest, IdentityUpdateActions)
{
    ActionLetters actions (*proxy);
    auto newer = std::unique_ptr<XDeviceID> (proxy->XgetDeviceIDObj()->XcloneDeviceID());
    const unsigned char ip[4] = { 127, 0, 0, 2 };
    newer->XsetDeviceIP (ip);

    EXPECT_TRUE (proxy->XcheckAndUpdateDeviceID (newer.get()));
    const auto afterAddress = actions.collect (0, 100);
    EXPECT_FALSE (afterAddress.contains ("a") || afterAddress.contains ("d") || afterAddress.contains ("k"));

    dynamic_cast<XTaldorDeviceID&> (*newer).XsetCardType (3, (KorvelTaldorDeviceIOBoardType) 2);
    EXPECT_TRUE (proxy->XcheckAndUpdateDeviceID (newer.get()));
    EXPECT_TRUE (actions.collect (1).contains ("k"));

    // The Dante ports' MACs are copies of the record's: the registry pairs Dante modules by them,
    // and a copy stays valid when the next update replaces the record.
    const XDeviceMacAddress port1 { 0x00, 0x1D, 0xC1, 0x00, 0x00, 0x42 }, port2 { 0x00, 0x1D, 0xC1, 0x00, 0x00, 0x43 };
    dynamic_cast<XTaldorDeviceID&> (*newer).XsetDeviceDante1Mac (port1.data());
    dynamic_cast<XTaldorDeviceID&> (*newer).XsetDeviceDante2Mac (port2.data());
    proxy->XcheckAndUpdateDeviceID (newer.get());
    const auto mac1 = proxy->XgetDeviceDante1MacAddress();
    newer->XsetDeviceName ("Renamed");
    proxy->XcheckAndUpdateDeviceID (newer.get());
    EXPECT_EQ (mac1, std::optional (port1));
    EXPECT_EQ (proxy->XgetDeviceDante2MacAddress(), std::optional (port2));
}

// A device file is unzipped only when asked and when it is an archive whose first entry unpacks;
// otherwise it is written as read.
TEST_F (TaldorDeviceProxyTest, DeviceFileUnzipsOnlyAWholeArchiveWhenAsked)
{
    FakeTaldorFileStore store;
    device->setResponder (store.responder());
    const std::string text (3000, 'n');
    const auto archive = zipOf ("inner.txt", text, 9);
    const auto damaged = archive.substr (0, archive.size() / 2);
    ASSERT_FALSE (archive.empty());

    const struct { const char* what; const std::string& bytes; bool unzip; const std::string& written; } rows[] = {
        { "an archive, unzipped", archive, true, text },
        { "an archive, not asked to unzip", archive, false, archive },
        { "no archive", text, true, text },
        { "a damaged archive", damaged, true, damaged },
    };

    const auto folder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("taldorzip", "");
    ASSERT_TRUE (folder.createDirectory());

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        store.putFile ("/root/data/file.bin", row.bytes);
        const auto target = folder.getChildFile ("file.bin");
        EXPECT_TRUE (proxy->xreadDeviceFileToLocalFile ("/root/data/file.bin", target.getFullPathName(), row.unzip));
        EXPECT_EQ (contentOf (target), row.written);
    }

    folder.deleteRecursively();
}

// The I/O point counts are the sums of group 3 of the option cards the unit reports (the Dante
// card's included), built when a definition with configurable cards is set and when the cards
// change; under a definition whose cards are fixed they stay as they were.
TEST_F (TaldorDeviceProxyTest, IOPointCountsComeFromTheReportedCards)
{
    using namespace korveltest::taldormodels;
    TaldorDefinitions definitions;
    ASSERT_TRUE (definitions.loaded);

    const auto definitionOf = [] (const char* model)
    {
        return dynamic_cast<XTaldorDeviceDefinition*> (XDefinitionLibraryManager::XgetInstance()->XgetDefinition (String (model)).get());
    };

    auto* cards = definitionOf (C_modelCards);
    auto* fixed = definitionOf (C_modelFixed);
    ASSERT_NE (cards, nullptr);
    ASSERT_NE (fixed, nullptr);

    const auto unitWith = [] (std::initializer_list<std::pair<unsigned int, int>> slots, int dante)
    {
        auto record = std::make_unique<XTaldorDeviceID>();
        record->XsetDeviceID (5);
        record->XsetDeviceModelName (C_modelCards);

        for (const auto& slot : slots)
            record->XsetCardType (slot.first, (KorvelTaldorDeviceIOBoardType) slot.second);

        record->XsetCardDanteType ((KorvelTaldorDeviceIOBoardType) dante);
        return record;
    };

    const auto bare = unitWith ({}, 0);
    const auto full = unitWith ({ { 0, C_boardAnalogIn }, { 1, C_boardAnalogIn }, { 2, C_boardAnalogOut }, { 3, C_boardUnknown },
                                  { 4, C_boardNone } }, C_boardDante);
    const auto fewer = unitWith ({ { 2, C_boardAnalogOut } }, 0);
    XTaldorDeviceProxy unit (bare.get());

    using Counts = std::map<std::pair<int, int>, int>;    // (type, direction) -> points
    const Counts none;
    const Counts all { { { 4, KorvelIOBehaviorInput }, 8 }, { { 4, KorvelIOBehaviorOutput }, 4 }, { { 5, KorvelIOBehaviorInOut }, 2 },
                       { { 2, KorvelIOBehaviorInput }, 64 }, { { 2, KorvelIOBehaviorOutput }, 64 } };
    const Counts some { { { 4, KorvelIOBehaviorOutput }, 4 }, { { 5, KorvelIOBehaviorInOut }, 2 } };

    const struct { const char* what; std::function<void()> step; const Counts& expected; bool allCards; } rows[] = {
        { "a definition whose cards are fixed", [&] { unit.XsetDeviceDefinitionCache (fixed); }, none, false },
        { "configurable, no cards reported", [&] { unit.XsetDeviceDefinitionCache (cards); }, none, false },
        { "cards reported", [&] { EXPECT_TRUE (unit.XcheckAndUpdateDeviceID (full.get())); }, all, true },
        { "fixed again: the counts stay", [&] { unit.XsetDeviceDefinitionCache (fixed); }, all, true },
        { "fewer cards, fixed: the counts stay", [&] { EXPECT_TRUE (unit.XcheckAndUpdateDeviceID (fewer.get())); }, all, false },
        { "configurable again", [&] { unit.XsetDeviceDefinitionCache (cards); }, some, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        row.step();

        for (int type = 0; type < XTaldorDeviceProxy::C_ioTypeCount; ++type)
            for (int direction = 0; direction < XTaldorDeviceProxy::C_ioDirectionCount; ++direction)
            {
                const auto expected = row.expected.find ({ type, direction });
                EXPECT_EQ (unit.XgetNumIOPoints ((KorvelIOType) type, (KorvelIOBehavior) direction),
                           expected != row.expected.end() ? expected->second : 0) << type << " " << direction;
            }

        if (row.allCards)
        {
            EXPECT_EQ (unit.XgetCardID (0), C_analogInBoardID);
            EXPECT_EQ (unit.XgetCardID (2), C_analogOutBoardID);
            EXPECT_EQ (unit.XgetCardID (3), 600099);
            EXPECT_EQ (unit.XgetCardID (4), 0);
            EXPECT_EQ (unit.XgetCardDanteID(), C_danteBoardID);
        }
    }
}
