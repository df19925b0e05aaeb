#include "KorvelJuceHeader.h"
#include "KorvelAppMain/XPalvetControlPort.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelNetwork/KorvelBaseNetwork/XMessageThreadCheck.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include "support/FakeTaldorPeers.h"
#include "support/FileWriting.h"
#include "support/PeerNetwork.h"
#include "support/TestWaits.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace korveltest;

namespace
{
    constexpr const char* C_ownMac = "02-AA-BB-CC-DD-EE";
    constexpr unsigned C_infoUpdatedBit = 256;

    std::string esc()                        { return std::string (1, '\x1b'); }
    std::string errorReply (int code)        { return esc() + "Error /Int/Error:" + std::to_string (code) + "\r"; }
    std::string okReply()                    { return esc() + "Ok \r"; }

    std::string numericFrame (const std::string& word, const std::vector<TaldorWire::Segment>& segments)
    {
        return TaldorWire::frame (word, segments, TaldorWire::Kind::numeric);
    }

    std::string stringFrame (const std::string& word, const std::vector<TaldorWire::Segment>& segments)
    {
        return TaldorWire::frame (word, segments, TaldorWire::Kind::string);
    }

    std::string binaryFrame (const std::string& word, const std::string& target, const std::string& value)
    {
        return TaldorWire::frame (word, { { target, value } }, TaldorWire::Kind::binary);
    }

    std::string uploadFrame (const std::string& path, const std::string& range, const std::string& bytes)
    {
        return binaryFrame ("UploadFile", path + range, bytes);
    }

    std::string fileText (const File& file)
    {
        MemoryBlock block;
        return file.loadFileAsData (block) ? block.toString().toStdString() : std::string();
    }

    // What the uploads of `target` in progress hold, one text per temporary file, in order;
    // "-" when none is in progress.
    std::string uploadsInProgress (const File& target)
    {
        StringArray texts;
        for (const auto& temp : korveltest::writerTempsOf (target))
            texts.add (fileText (temp));
        texts.sort (false);
        return texts.isEmpty() ? std::string ("-") : texts.joinIntoString (" ").toStdString();
    }

    // The root component's part, recorded: which hook was called, and whether the panel file
    // was already gone when clearing was asked for.
    class RecordingControlPort : public XPalvetControlPort
    {
    public:
        std::vector<std::string> hooks() const
        {
            std::lock_guard<std::mutex> guard (lock);
            return heard;
        }

        void clear()
        {
            std::lock_guard<std::mutex> guard (lock);
            heard.clear();
        }

    protected:
        void XcontrolPortIdentifyRequested (bool on) override   { record (on ? "identify on" : "identify off"); }
        void XcontrolPortReloadRequested() override             { record ("reload"); }

        void XcontrolPortClearDataRequested() override
        {
            const String folder = XSystemSetting::XgetInstance()->systemDataFolder;
            record (File (folder).getChildFile (C_panelFileName).exists() ? "clear data, panel kept" : "clear data");
        }

    private:
        void record (const std::string& hook)
        {
            std::lock_guard<std::mutex> guard (lock);
            heard.push_back (hook);
        }

        mutable std::mutex lock;
        std::vector<std::string> heard;
    };

    // A control port made with bounds of a test's own, answering in the fixture's port's place
    // while it lives.
    class BoundedControlPort
    {
    public:
        BoundedControlPort (XTaldorService& service, XPalvetControlPort& usual,
                            const std::function<void (XPalvetControlPortSettings&)>& bound)
            : service (service), usual (usual)
        {
            const auto saved = XPalvetControlPort::C_portSettings;
            bound (XPalvetControlPort::C_portSettings);
            port = std::make_unique<RecordingControlPort>();
            XPalvetControlPort::C_portSettings = saved;
            service.XremoveControlCommandListener (&usual);
            service.XaddControlCommandListener (port.get());
        }

        ~BoundedControlPort()
        {
            service.XremoveControlCommandListener (port.get());
            service.XaddControlCommandListener (&usual);
        }

    private:
        XTaldorService& service;
        XPalvetControlPort& usual;
        std::unique_ptr<RecordingControlPort> port;

        JUCE_DECLARE_NON_COPYABLE (BoundedControlPort)
    };

    // The controller as a Taldor device on the fixed ports at 10.77.0.1: the settings' own
    // identity (made as start-up makes it) handed to the service, the control port as its
    // control-command listener; a designer tool in the peer namespace that also hears the
    // heartbeats on 19153.
    class XPalvetControlPortTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (PeerNetwork::available());
            ASSERT_TRUE (fixedPorts.isHeld());

            auto* settings = XSystemSetting::XgetInstance();
            folder = XSystemSetting::XgetApplicationSupportFolder().getChildFile ("TaldorControl");
            folder.deleteRecursively();
            ASSERT_TRUE (folder.createDirectory());
            settings->systemDataFolder = folder.getFullPathName();

            settings->XinitializeSystemDevice (new XTaldorDeviceID(), C_ownMac, PeerNetwork::C_controllerAddress,
                                               StringArray (PeerNetwork::C_controllerAddress));
            const unsigned char subnet[4] = { 255, 255, 255, 0 };
            ASSERT_TRUE (settings->XsetSystemDeviceSubnetMask (subnet));
            ASSERT_TRUE (settings->XsetSystemDeviceName ("Lobby Panel"));

            savedSettings = XTaldorService::C_settings;
            XTaldorService::C_settings.serverStopWaitMs = 10000;
            XTaldorService::C_settings.groupThreadStopWaitMs = 10000;

            service.XaddControlCommandListener (&port);
            service.XstartClient();
            Array<int> failedPorts;
            // Heartbeats only when asked for, so that every one the tool hears comes from a request.
            ASSERT_TRUE (service.XstartService (settings->systemDevice.get(), true, false, false, false, failedPorts))
                << failedPorts.size() << " ports failed";

            designer = std::make_unique<FakeTaldorDesigner> (true, 19153);
        }

        void TearDown() override
        {
            designer.reset();
            {
                // The controller stops its services only at its end (the root's destructor);
                // this service is the fixture's own, stopped as that end would.
                const XMessageThreadCheck::XAllowedWait ending ("the fixture's service, stopped as at the controller's end");
                service.XstopService();
                service.XstopClient();
            }
            service.XremoveControlCommandListener (&port);
            XTaldorService::C_settings = savedSettings;
            XSystemSetting::XgetInstance()->XinitializeSystemDevice (nullptr, {}, {}, {});
        }

        std::string ask (const std::string& frame)
        {
            return designer->request (PeerNetwork::C_controllerAddress, 19150, frame);
        }

        std::string deviceInformation (const char* target)
        {
            const auto reply = ask (stringFrame ("DevInfo", { { "/Int/SrcMac", "02-11-22-33-44-55" },
                                                              { "/Int/DestMac", "00-00-00-00-00-00" } }));
            return TaldorWire::valueOf (reply, TaldorWire::Kind::string, target);
        }

        // The status words of the heartbeats the tool heard, in order.
        std::vector<unsigned> heartbeatStatuses() const
        {
            std::vector<unsigned> statuses;

            for (const auto& datagram : designer->datagrams())
                if (TaldorWire::commandOf (datagram.bytes) == "HeartBeat")
                    statuses.push_back ((unsigned) std::stoul ("0" + TaldorWire::valueOf (datagram.bytes, TaldorWire::Kind::string,
                                                                                          "/Sys/Status")));
            return statuses;
        }

        FixedPortsLock fixedPorts;
        XTaldorService& service = *XTaldorService::XgetInstance();
        RecordingControlPort port;
        std::unique_ptr<FakeTaldorDesigner> designer;
        XTaldorServiceSettings savedSettings;
        File folder;
    };
}

//==============================================================================
TEST_F (XPalvetControlPortTest, EachCommandAndTargetIsAnsweredWithItsResult)
{
    auto* settings = XSystemSetting::XgetInstance();
    const auto panel = folder.getChildFile (XPalvetControlPort::C_panelFileName);
    const auto model = settings->XgetSystemDeviceModelName().toStdString();
    ASSERT_FALSE (model.empty());

    struct Row
    {
        const char* name;
        std::string request;
        std::string reply;
        std::vector<std::string> hooks;
        std::function<void()> before;
        std::function<void()> after;
    };

    const std::vector<Row> rows = {
        { "identify state off", numericFrame ("Get", { { "/Dev/Flash", "" } }), numericFrame ("Ok", { { "/Dev/Flash", "0" } }), {} },
        { "identify state on", numericFrame ("Get", { { "/Dev/Flash", "" } }), numericFrame ("Ok", { { "/Dev/Flash", "1" } }), {},
          [&] { settings->XupdateSystemDeviceStatusFlag (KorvelDeviceStatusFlashing, true); },
          [&] { settings->XupdateSystemDeviceStatusFlag (KorvelDeviceStatusFlashing, false); } },
        { "get other", numericFrame ("Get", { { "/Dev/Mute", "" } }), errorReply (5), {} },
        { "name", stringFrame ("GetStr", { { "/Dev/Name", "" } }), stringFrame ("Ok", { { "/Dev/Name", "Lobby Panel" } }), {} },
        { "model", stringFrame ("GetStr", { { "/Dev/Model", "" } }), stringFrame ("Ok", { { "/Dev/Model", model } }), {} },
        { "get string other", stringFrame ("GetStr", { { "/Sys/Ip", "" } }), errorReply (5), {} },
        { "identify", numericFrame ("Set", { { "/Dev/Flash", "1" } }), okReply(), { "identify on" } },
        { "identify off", numericFrame ("Set", { { "/Dev/Flash", "0" } }), okReply(), { "identify off" } },
        { "set other", numericFrame ("Set", { { "/Dev/Mute", "1" } }), errorReply (4), {} },
        { "set string other", stringFrame ("SetStr", { { "/Dev/Model", "X" } }), errorReply (4), {} },
        { "address", stringFrame ("SetStr", { { "/Sys/Ip", "10.77.0.9" } }), okReply(), {}, {},
          [&] { EXPECT_EQ (deviceInformation ("/Sys/Ip"), "10.77.0.9"); } },
        { "bad address kept", stringFrame ("SetStr", { { "/Sys/Ip", "10.77.0.300" } }), errorReply (1), {}, {},
          [&] { EXPECT_EQ (deviceInformation ("/Sys/Ip"), "10.77.0.9"); } },
        { "gateway", stringFrame ("SetStr", { { "/Sys/Gateway", "10.77.0.254" } }), okReply(), {}, {},
          [&] { EXPECT_EQ (deviceInformation ("/Sys/Gateway"), "10.77.0.254"); } },
        { "bad gateway kept", stringFrame ("SetStr", { { "/Sys/Gateway", "gateway" } }), errorReply (1), {}, {},
          [&] { EXPECT_EQ (deviceInformation ("/Sys/Gateway"), "10.77.0.254"); } },
        { "bad subnet kept", stringFrame ("SetStr", { { "/Sys/Subnet", "255.255.0" } }), errorReply (1), {}, {},
          [&] { EXPECT_EQ (deviceInformation ("/Sys/Subnet"), "255.255.255.0"); } },
        { "subnet", stringFrame ("SetStr", { { "/Sys/Subnet", "255.255.0.0" } }), okReply(), {}, {},
          [&] { EXPECT_EQ (deviceInformation ("/Sys/Subnet"), "255.255.0.0"); } },
        { "dhcp", stringFrame ("SetStr", { { "/Sys/Dhcp", "1" } }), okReply(), {}, {},
          [&] { EXPECT_EQ (deviceInformation ("/Sys/Dhcp"), "1"); } },
        { "reload", stringFrame ("Run", { { "/Dev/NetlistRun", "" } }), okReply(), { "reload" } },
        { "firmware", stringFrame ("Run", { { "/Dev/FirmwareRun", "" } }), errorReply (1), {} },
        { "clear data", stringFrame ("Run", { { "/Dev/ClearData", "" } }), okReply(), { "clear data" },
          [&] { ASSERT_TRUE (panel.replaceWithText ("<KORVEL/>")); },
          [&] { EXPECT_FALSE (panel.exists()); } },
        { "clear data without panel", stringFrame ("Run", { { "/Dev/ClearData", "" } }), okReply(), { "clear data" } },
        { "upload", binaryFrame ("Upload", "/Sys/NetworkConfig", "abc"), errorReply (1), {} },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        port.clear();

        if (row.before)
            row.before();

        EXPECT_EQ (ask (row.request), row.reply);
        EXPECT_EQ (port.hooks(), row.hooks);

        if (row.after)
            row.after();
    }
}

TEST_F (XPalvetControlPortTest, RenamingIsAnnouncedSavedAndCarriedInTheDeviceInformation)
{
    const auto identityFile = folder.getChildFile ("SystemDevice.xml");
    identityFile.deleteFile();

    EXPECT_EQ (ask (stringFrame ("SetStr", { { "/Dev/Name", "Hall Panel" } })), okReply());

    // "Information updated" in the heartbeats sent before the change (each goes to the subnet
    // and to every host), cleared in those after it.
    const auto announcedThenCleared = [&]
    {
        const auto statuses = heartbeatStatuses();
        const auto set = std::find_if (statuses.begin(), statuses.end(), [] (unsigned s) { return (s & C_infoUpdatedBit) != 0; });
        return set == statuses.begin()
               && std::find_if (set, statuses.end(), [] (unsigned s) { return (s & C_infoUpdatedBit) == 0; }) != statuses.end();
    };
    EXPECT_TRUE (waitUntil (announcedThenCleared, C_faultWaitMs));
    EXPECT_EQ (heartbeatStatuses().back() & C_infoUpdatedBit, 0u);
    EXPECT_EQ (XSystemSetting::XgetInstance()->XgetSystemDeviceStatusFlag() & C_infoUpdatedBit, 0u);

    EXPECT_NE (fileText (identityFile).find ("Hall Panel"), std::string::npos);
    EXPECT_EQ (deviceInformation ("/Dev/Name"), "Hall Panel");
    EXPECT_EQ (ask (stringFrame ("GetStr", { { "/Dev/Name", "" } })), stringFrame ("Ok", { { "/Dev/Name", "Hall Panel" } }));

    // No value: the name becomes empty and is still saved.
    EXPECT_EQ (ask (stringFrame ("SetStr", { { "/Dev/Name", "" } })), okReply());
    EXPECT_EQ (fileText (identityFile).find ("Hall Panel"), std::string::npos);
    EXPECT_EQ (deviceInformation ("/Dev/Name"), "");
}

// Renames arrive on one connection's thread while another connection's thread answers device
// information from the same identity: every answer carries one whole name (run under ThreadSanitizer
// this also shows that the two never touch the record at the same time).
TEST_F (XPalvetControlPortTest, RenamesOnOneConnectionNeverTearTheNameAnotherReads)
{
    const std::string names[] = { "Lobby Panel", "A much longer name for the hall panel upstairs" };
    FakeTaldorDesigner renamer (true, 0);
    std::atomic<int> renamed { 0 };

    std::thread renaming ([&]
    {
        for (int round = 0; round < 40; ++round)
            if (renamer.request (PeerNetwork::C_controllerAddress, 19150,
                                 stringFrame ("SetStr", { { "/Dev/Name", names[round % 2] } })) == okReply())
                ++renamed;
    });

    int answers = 0;

    for (int round = 0; round < 80; ++round)
    {
        const auto name = deviceInformation ("/Dev/Name");
        EXPECT_TRUE (name == names[0] || name == names[1]) << name;
        answers += name.empty() ? 0 : 1;
    }

    renaming.join();
    EXPECT_EQ (renamed.load(), 40);
    EXPECT_EQ (answers, 80);
}

TEST_F (XPalvetControlPortTest, FileTransfersStayInTheDataFolderAndReplaceFilesWhole)
{
    const auto panel = folder.getChildFile ("Panel.xml");
    const auto canary = folder.getParentDirectory().getChildFile ("canary.txt");
    ASSERT_TRUE (panel.replaceWithText ("old panel"));
    ASSERT_TRUE (canary.replaceWithText ("canary"));

    const auto upload = uploadFrame;
    const auto download = [] (const std::string& path, const std::string& range)
    {
        return binaryFrame ("DownloadFile", path + range, "");
    };
    const auto downloaded = [&] (const std::string& bytes)
    {
        return TaldorWire::frame ("Ok", { { panel.getFullPathName().toStdString(), bytes } }, TaldorWire::Kind::binary);
    };
    const auto info = [] (const std::string& path)   { return stringFrame ("GetFileInfo", { { path, "" } }); };
    const auto remove = [] (const std::string& path) { return stringFrame ("DeleteFile", { { path, "" } }); };

    struct Row
    {
        const char* name;
        std::string request;
        std::string reply;
        std::string panelAfter;     // the panel file's bytes afterwards; "-" when it is gone
        std::string tempAfter;      // the upload's temporary file; "-" when there is none
    };

    const std::vector<Row> rows = {
        { "later chunk first", upload ("/./Panel.xml", "[4 8 8]", "efgh"), errorReply (8), "old panel", "-" },
        { "first chunk", upload ("/./Panel.xml", "[0 4 8]", "abcd"), okReply(), "old panel", "abcd" },
        { "chunk at a wrong offset", upload ("/./Panel.xml", "[2 6 8]", "cdef"), errorReply (9), "old panel", "abcd" },
        { "last chunk", upload ("/./Panel.xml", "[4 8 8]", "efgh"), okReply(), "abcdefgh", "-" },
        { "size and hash", info ("/./Panel.xml"),
          stringFrame ("Ok", { { "/CPU/File/Info/size", "8" }, { "/CPU/File/Info/hash", FakeTaldorFileStore::md5 ("abcdefgh") } }),
          "abcdefgh", "-" },
        { "whole file", download ("/./Panel.xml", "[0 8 8]"), downloaded ("abcdefgh"), "abcdefgh", "-" },
        { "a range", download ("/./Panel.xml", "[2 5 8]"), downloaded ("cde"), "abcdefgh", "-" },
        { "wrong size", download ("/./Panel.xml", "[0 4 4]"), errorReply (9), "abcdefgh", "-" },
        { "missing file", download ("/./Other.xml", "[0 4 4]"), errorReply (9), "abcdefgh", "-" },
        { "no info", info ("/./Other.xml"), errorReply (8), "abcdefgh", "-" },
        { "parent", info ("/./../canary.txt"), errorReply (8), "abcdefgh", "-" },
        { "outside", remove (canary.getFullPathName().toStdString()), errorReply (8), "abcdefgh", "-" },
        { "upload outside", upload ("/./a/../../canary.txt", "[0 1 1]", "x"), errorReply (8), "abcdefgh", "-" },
        { "delete", remove ("/./Panel.xml"), okReply(), "-", "-" },
        { "delete again", remove ("/./Panel.xml"), errorReply (8), "-", "-" },
        { "one-chunk upload", upload ("/./Panel.xml", "[0 3 3]", "xyz"), okReply(), "xyz", "-" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (ask (row.request), row.reply);
        EXPECT_EQ (panel.existsAsFile() ? fileText (panel) : "-", row.panelAfter);
        EXPECT_EQ (uploadsInProgress (panel), row.tempAfter);
    }

    EXPECT_EQ (fileText (canary), "canary");
    canary.deleteFile();
}

//==============================================================================
// The listener on its own, as a request reaches it past the service: ranges the service would
// not let through and paths it would not hand on are refused here too.
TEST_F (XPalvetControlPortTest, TheListenerAloneRefusesOutsidePathsAndRangesOutsideTheFile)
{
    const auto file = folder.getChildFile ("Data.bin");
    const auto canary = folder.getParentDirectory().getChildFile ("canary.bin");
    ASSERT_TRUE (file.replaceWithText ("0123456789"));
    ASSERT_TRUE (canary.replaceWithText ("canary"));

    const auto bytes = [] (const std::string& text) { return reinterpret_cast<const unsigned char*> (text.data()); };
    const auto download = [&] (const std::string& path, std::vector<uint32> range)
    {
        XTaldorBinaryMessage reply;
        reply.XinitializeMessage (KorvelTaldorCommandOk);
        port.XProcessFileDownloadRequest (bytes (path), (uint32) path.size(), nullptr, 0, range.data(), reply);
        return (int) reply.XgetMessageResultCode();
    };
    const auto upload = [&] (const std::string& path, std::vector<uint32> range, const std::string& data)
    {
        XTaldorBinaryMessage reply;
        reply.XinitializeMessage (KorvelTaldorCommandOk);
        port.XProcessFileUploadRequest (bytes (path), (uint32) path.size(), bytes (data), (uint32) data.size(), range.data(), reply);
        return (int) reply.XgetMessageResultCode();
    };
    const auto remove = [&] (const std::string& path)
    {
        XTaldorStringMessage reply;
        reply.XinitializeMessage (KorvelTaldorCommandOk);
        port.XProcessFileDeleteRequest (bytes (path), (uint32) path.size(), reply);
        return (int) reply.XgetMessageResultCode();
    };

    const auto inside = file.getFullPathName().toStdString();
    const auto outside = canary.getFullPathName().toStdString();

    struct Row { const char* name; std::function<int()> request; int result; };
    const std::vector<Row> rows = {
        { "range inside", [&] { return download (inside, { 2, 6, 10 }); }, 0 },
        { "start after end", [&] { return download (inside, { 6, 2, 10 }); }, 9 },
        { "end past the file", [&] { return download (inside, { 4, 12, 10 }); }, 9 },
        { "download outside", [&] { return download (outside, { 0, 6, 6 }); }, 8 },
        { "delete outside", [&] { return remove (outside); }, 8 },
        { "delete through the parent", [&] { return remove ("/./../canary.bin"); }, 8 },
        { "upload outside", [&] { return upload (outside, { 0, 1, 1 }, "x"); }, 8 },
        { "chunk past its total", [&] { return upload ("/./Data.bin", { 0, 4, 2 }, "abcd"); }, 9 },
        { "length not the range", [&] { return upload ("/./Data.bin", { 0, 4, 4 }, "ab"); }, 1 },
        { "upload over a folder", [&] { return upload ("/./Kept", { 0, 1, 1 }, "x"); }, 8 },
        { "a folder at the name earlier versions gathered in", [&] { return upload ("/./Other.bin", { 0, 1, 1 }, "x"); }, 0 },
    };
    for (const char* inside : { "Kept/inside.txt", "temp_Other.bin/inside.txt" })
        ASSERT_TRUE (folder.getChildFile (inside).create().wasOk() && folder.getChildFile (inside).replaceWithText ("kept"));

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (row.request(), row.result);
    }

    EXPECT_EQ (fileText (canary), "canary");
    EXPECT_EQ (fileText (file), "0123456789");
    EXPECT_EQ (fileText (folder.getChildFile ("Kept/inside.txt")), "kept");
    EXPECT_EQ (fileText (folder.getChildFile ("temp_Other.bin/inside.txt")), "kept");
    EXPECT_EQ (fileText (folder.getChildFile ("Other.bin")), "x");
    canary.deleteFile();
}

//==============================================================================
// An upload whose designer tool stopped sending leaves its temporary file; the next upload removes
// every such file that has not been written for the transfer time-out, in any folder of the data
// folder, and so the file a write of the controller's that died left there (a run that ended
// mid-save). Nothing else goes: no file of the user's, whatever its name, nor an upload or a
// save in progress.
TEST_F (XPalvetControlPortTest, TheNextUploadRemovesOnlyTheTemporaryFilesOfGivenUpUploads)
{
    const auto longAgo = Time::getCurrentTime() - RelativeTime::milliseconds (XPalvetControlPort::C_portSettings.abandonedUploadMs)
                         - RelativeTime::minutes (1);
    const auto upload = uploadFrame;
    const auto aged = [&] (const File& file) { return file.existsAsFile() && file.setLastModificationTime (longAgo); };

    // Uploads of a designer tool that then stopped sending, its connection never closed (a lost
    // link), written long ago.
    FakeTaldorDesigner goneAway (true, 0);
    for (const char* path : { "/./Given up.xml", "/./images/logo.png" })
        ASSERT_EQ (goneAway.request (PeerNetwork::C_controllerAddress, 19150, upload (path, "[0 4 8]", "part")), okReply());
    ASSERT_TRUE (folder.getChildFile ("images").isDirectory());
    for (const char* name : { "Given up.xml", "images/logo.png" })
    {
        const auto temps = korveltest::writerTempsOf (folder.getChildFile (name));
        ASSERT_EQ (temps.size(), 1) << name;
        ASSERT_TRUE (aged (temps[0])) << name;
    }

    // What a save of the controller's that died there left, as old.
    const auto crashed = korveltest::leaveTempOfADeadWrite (folder.getChildFile ("Crashed.xml"), "part");
    ASSERT_TRUE (aged (crashed));

    // A save of the program's own that has not written for as long, still in progress: it holds
    // its temporary file locked, and the file stays.
    const auto saving = korveltest::leaveTempOfADeadWrite (folder.getChildFile ("Project.xml"), "part");
    ASSERT_TRUE (aged (saving));
    const int held = ::open (saving.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE (held, 0);
    ASSERT_EQ (::flock (held, LOCK_EX), 0);

    // The user's files, as old, whose names look like temporary files.
    const char* const usersFiles[] = { "temp_Given up.xml", "images/temp_logo.png", "temp_notes.2026123118000000",
                                       "temp_Project.xml.0123456789abcdef" };
    for (const char* name : usersFiles)
    {
        ASSERT_TRUE (folder.getChildFile (name).replaceWithText ("the user's"));
        ASSERT_TRUE (aged (folder.getChildFile (name)));
    }

    // An upload in progress, written a moment ago.
    ASSERT_EQ (ask (upload ("/./In progress.xml", "[0 4 8]", "abcd")), okReply());

    EXPECT_EQ (ask (upload ("/./Panel.xml", "[0 3 3]", "xyz")), okReply());
    EXPECT_EQ (fileText (folder.getChildFile ("Panel.xml")), "xyz");

    EXPECT_EQ (uploadsInProgress (folder.getChildFile ("Given up.xml")), "-");
    EXPECT_EQ (uploadsInProgress (folder.getChildFile ("images/logo.png")), "-");
    EXPECT_FALSE (crashed.exists()) << "the file of a save that died stayed";
    EXPECT_TRUE (saving.existsAsFile()) << "a save in progress lost its temporary file";
    ::close (held);
    for (const char* name : usersFiles)
        EXPECT_EQ (fileText (folder.getChildFile (name)), "the user's") << name;
    EXPECT_EQ (uploadsInProgress (folder.getChildFile ("In progress.xml")), "abcd");
    EXPECT_EQ (ask (upload ("/./In progress.xml", "[4 8 8]", "efgh")), okReply());
    EXPECT_EQ (fileText (folder.getChildFile ("In progress.xml")), "abcdefgh");

    // An upload whose next chunk comes after the time-out was given up: its part is gone.
    EXPECT_EQ (ask (upload ("/./Late.xml", "[0 4 8]", "abcd")), okReply());
    const auto late = korveltest::writerTempsOf (folder.getChildFile ("Late.xml"));
    ASSERT_EQ (late.size(), 1);
    ASSERT_TRUE (aged (late[0]));
    EXPECT_EQ (ask (upload ("/./Late.xml", "[4 8 8]", "efgh")), errorReply (8));
    EXPECT_EQ (uploadsInProgress (folder.getChildFile ("Late.xml")), "-");
    EXPECT_FALSE (folder.getChildFile ("Late.xml").exists());
}

// Two designers upload one file at once, their chunks interleaved: each upload gathers in its
// own temporary file, each reaches the file whole (the later one standing), and each designer
// is told the truth. A later chunk of a designer that has begun no upload of the file finds no
// file, as one that another designer has begun does not count; offsets are each upload's own.
TEST_F (XPalvetControlPortTest, TwoUploadsOfOneFileAtOnceEachReachTheFileWhole)
{
    FakeTaldorDesigner other (true, 0);
    const auto panel = folder.getChildFile ("Panel.xml");
    const auto second = folder.getChildFile ("Second.xml");
    ASSERT_TRUE (panel.replaceWithText ("old panel"));
    enum Who { A, B };

    struct Row
    {
        const char* name;
        Who who;
        std::string request;
        std::string reply;
        std::string panelAfter;
        std::string inProgress;     // the uploads of the panel file in progress, by their text
    };
    const auto up = uploadFrame;
    const std::vector<Row> rows = {
        { "A begins", A, up ("/./Panel.xml", "[0 4 8]", "AAAA"), okReply(), "old panel", "AAAA" },
        { "B begins", B, up ("/./Panel.xml", "[0 4 8]", "BBBB"), okReply(), "old panel", "AAAA BBBB" },
        { "A ends", A, up ("/./Panel.xml", "[4 8 8]", "aaaa"), okReply(), "AAAAaaaa", "BBBB" },
        { "B ends", B, up ("/./Panel.xml", "[4 8 8]", "bbbb"), okReply(), "BBBBbbbb", "-" },

        { "A begins again", A, up ("/./Panel.xml", "[0 4 8]", "CCCC"), okReply(), "BBBBbbbb", "CCCC" },
        { "B has begun none", B, up ("/./Panel.xml", "[4 8 8]", "dddd"), errorReply (8), "BBBBbbbb", "CCCC" },
        { "B begins shorter", B, up ("/./Panel.xml", "[0 2 8]", "DD"), okReply(), "BBBBbbbb", "CCCC DD" },
        { "B at A's offset", B, up ("/./Panel.xml", "[4 8 8]", "dddd"), errorReply (9), "BBBBbbbb", "CCCC DD" },
        { "B at its own", B, up ("/./Panel.xml", "[2 8 8]", "dddddd"), okReply(), "DDdddddd", "CCCC" },
        { "A starts over", A, up ("/./Panel.xml", "[0 4 8]", "EEEE"), okReply(), "DDdddddd", "EEEE" },
        { "A ends its new one", A, up ("/./Panel.xml", "[4 8 8]", "eeee"), okReply(), "EEEEeeee", "-" },

        { "A begins two files", A, up ("/./Second.xml", "[0 2 4]", "ss"), okReply(), "EEEEeeee", "-" },
        { "and the panel", A, up ("/./Panel.xml", "[0 4 8]", "FFFF"), okReply(), "EEEEeeee", "FFFF" },
        { "ends the first", A, up ("/./Second.xml", "[2 4 4]", "tt"), okReply(), "EEEEeeee", "FFFF" },
        { "ends the panel", A, up ("/./Panel.xml", "[4 8 8]", "ffff"), okReply(), "FFFFffff", "-" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto reply = row.who == A ? ask (row.request) : other.request (PeerNetwork::C_controllerAddress, 19150, row.request);
        EXPECT_EQ (reply, row.reply);
        EXPECT_EQ (fileText (panel), row.panelAfter);
        EXPECT_EQ (uploadsInProgress (panel), row.inProgress);
    }
    EXPECT_EQ (fileText (second), "sstt");

    // Round after round, both send the file in eight chunks at once: both told it is done, and
    // the file one designer's whole text.
    const std::string texts[2] = { std::string (8 * 512, 'x'), std::string (8 * 512, 'y') };
    FakeTaldorDesigner* const designers[2] = { designer.get(), &other };
    int told = 0, mixed = 0;
    for (int round = 0; round < 20; ++round)
    {
        std::atomic<int> done { 0 };
        std::vector<std::thread> senders;
        for (int d = 0; d < 2; ++d)
            senders.emplace_back ([&, d]
            {
                bool ok = true;
                for (int chunk = 0; chunk < 8; ++chunk)
                {
                    const auto range = "[" + std::to_string (chunk * 512) + " " + std::to_string ((chunk + 1) * 512) + " 4096]";
                    ok = designers[d]->request (PeerNetwork::C_controllerAddress, 19150,
                                                up ("/./Panel.xml", range, texts[d].substr ((size_t) chunk * 512, 512))) == okReply() && ok;
                }
                done += ok ? 1 : 0;
            });
        for (auto& sender : senders)
            sender.join();
        told += done.load();
        const auto now = fileText (panel);
        mixed += now == texts[0] || now == texts[1] ? 0 : 1;
    }
    EXPECT_EQ (told, 40) << "uploads told anything but done";
    EXPECT_EQ (mixed, 0) << "rounds that left a mixed file";
    EXPECT_EQ (uploadsInProgress (panel), "-");
}

// Uploads may fill the data folder up to its bounds in bytes and in files and folders: one that
// would take it past either is refused as a file too large, with a log line, and every file
// already there stays as it was.
TEST_F (XPalvetControlPortTest, UploadsPastTheDataFolderBoundsAreRefusedAndLoseNothing)
{
    // The bounds below count from an empty folder (start-up's own identity file is in it).
    for (const auto& child : folder.findChildFiles (File::findFilesAndDirectories, false))
        ASSERT_TRUE (child.deleteRecursively());

    const BoundedControlPort bounded (service, port, [] (XPalvetControlPortSettings& bounds)
    {
        bounds.maxDataFolderBytes = 1000;
        bounds.maxDataFolderEntries = 4;
    });

    const auto upload = uploadFrame;
    const auto bytesOf = [] (int count) { return std::string ((size_t) count, 'b'); };

    struct Row
    {
        const char* name;
        std::string request;
        std::string reply;
        const char* file;           // the file the row looks at afterwards ("temp of " + a name: its upload's part)
        int fileBytes;              // its size; -1 when nothing is at its name
    };

    const std::vector<Row> rows = {
        { "fits", upload ("/./A.bin", "[0 600 600]", bytesOf (600)), okReply(), "A.bin", 600 },
        { "announced past the bytes", upload ("/./B.bin", "[0 10 500]", bytesOf (10)), errorReply (9), "B.bin", -1 },
        { "nor its later chunks", upload ("/./B.bin", "[10 20 500]", bytesOf (10)), errorReply (9), "temp of B.bin", -1 },
        { "a replaced file counts once", upload ("/./A.bin", "[0 900 900]", bytesOf (900)), okReply(), "A.bin", 900 },
        { "up to the bound", upload ("/./B.bin", "[0 50 100]", bytesOf (50)), okReply(), "temp of B.bin", 50 },
        { "another takes the room", upload ("/./C.bin", "[0 50 50]", bytesOf (50)), okReply(), "C.bin", 50 },
        { "the later chunk finds it full", upload ("/./B.bin", "[50 100 100]", bytesOf (50)), errorReply (9), "temp of B.bin", -1 },
        { "after a delete", stringFrame ("DeleteFile", { { "/./C.bin", "" } }), okReply(), "C.bin", -1 },
        { "exactly the bound", upload ("/./B.bin", "[0 100 100]", bytesOf (100)), okReply(), "B.bin", 100 },
        { "one byte past it", upload ("/./C.bin", "[0 1 1]", "c"), errorReply (9), "C.bin", -1 },
        { "room again", stringFrame ("DeleteFile", { { "/./B.bin", "" } }), okReply(), "B.bin", -1 },
        { "folders count", upload ("/./d/e/F.bin", "[0 1 1]", "f"), okReply(), "d/e/F.bin", 1 },
        { "one entry past them", upload ("/./G.bin", "[0 1 1]", "g"), errorReply (9), "G.bin", -1 },
        { "two folders past them", upload ("/./d/h/i/G.bin", "[0 1 1]", "g"), errorReply (9), "d/h", -1 },
        { "a replaced file is no new entry", upload ("/./d/e/F.bin", "[0 1 1]", "F"), okReply(), "d/e/F.bin", 1 },
    };

    ::testing::internal::CaptureStderr();

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (ask (row.request), row.reply);
        const String name (row.file);
        const auto temps = korveltest::writerTempsOf (folder.getChildFile (name.fromFirstOccurrenceOf ("temp of ", false, false)));
        const auto file = name.startsWith ("temp of ") ? (temps.isEmpty() ? File() : temps[0]) : folder.getChildFile (name);
        EXPECT_EQ (file.exists() ? (int) file.getSize() : -1, row.fileBytes);
    }

    const String log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ (fileText (folder.getChildFile ("A.bin")), bytesOf (900));
    EXPECT_TRUE (log.contains ("Refused the upload of 500 bytes to " + folder.getChildFile ("B.bin").getFullPathName())) << log;
    EXPECT_TRUE (log.contains ("at most 1000 bytes in 4 are taken")) << log;
}

// The uploads begun and not yet ended are bounded, over all connections: one more, on a
// connection that holds none of them, is refused as a file too large, with a log line, until
// one of them ends.
TEST_F (XPalvetControlPortTest, UploadsInProgressAreBounded)
{
    const BoundedControlPort bounded (service, port, [] (XPalvetControlPortSettings& bounds) { bounds.maxUploadsInProgress = 2; });
    FakeTaldorDesigner other (true, 0), third (true, 0);
    const auto otherAsks = [&] (const std::string& frame) { return other.request (PeerNetwork::C_controllerAddress, 19150, frame); };
    const auto thirdAsks = [&] (const std::string& frame) { return third.request (PeerNetwork::C_controllerAddress, 19150, frame); };

    XLogCapture log;
    EXPECT_EQ (ask (uploadFrame ("/./P.bin", "[0 1 2]", "p")), okReply());
    EXPECT_EQ (otherAsks (uploadFrame ("/./P.bin", "[0 1 2]", "q")), okReply());
    EXPECT_EQ (thirdAsks (uploadFrame ("/./R.bin", "[0 1 2]", "r")), errorReply (9));
    EXPECT_FALSE (folder.getChildFile ("R.bin").exists());
    EXPECT_EQ (ask (uploadFrame ("/./P.bin", "[1 2 2]", "p")), okReply());
    EXPECT_EQ (thirdAsks (uploadFrame ("/./R.bin", "[0 1 2]", "r")), okReply());
    EXPECT_EQ (thirdAsks (uploadFrame ("/./R.bin", "[1 2 2]", "r")), okReply());
    EXPECT_EQ (otherAsks (uploadFrame ("/./P.bin", "[1 2 2]", "q")), okReply());
    EXPECT_EQ (fileText (folder.getChildFile ("P.bin")), "qq");
    EXPECT_EQ (fileText (folder.getChildFile ("R.bin")), "rr");
    EXPECT_EQ (log.XcountLinesContaining ("XPalvet::XProcessFileUploadRequest: Refused the upload of "
                                          + folder.getChildFile ("R.bin").getFullPathName() + ": 2 uploads are in progress already"), 1)
        << log.XgetText();
}

// One connection that begins upload after upload and feeds each a byte now and then (a tool gone
// wrong, or a peer that means it) holds no more than its share of the uploads in progress: each
// upload it begins past its share ends its own oldest, and every other designer's push goes
// through beside it. Before, it took all 64 and every other push was refused (9) for as long as
// it fed them.
TEST_F (XPalvetControlPortTest, OneConnectionFeedingUploadsCannotLockOutAnotherConnectionsPush)
{
    const auto& bounds = XPalvetControlPort::C_portSettings;
    ASSERT_GT (bounds.maxUploadsPerConnection, 1);
    ASSERT_LT (bounds.maxUploadsPerConnection, bounds.maxUploadsInProgress);

    FakeTaldorDesigner feeder (true, 0);
    const auto feederAsks = [&] (const std::string& frame) { return feeder.request (PeerNetwork::C_controllerAddress, 19150, frame); };
    const auto fed = [&] (int index) { return "/./Fed-" + std::to_string (index) + ".bin"; };
    const auto held = [&]
    {
        int count = 0;
        for (int index = 0; index < bounds.maxUploadsInProgress; ++index)
            count += korveltest::writerTempsOf (folder.getChildFile ("Fed-" + String (index) + ".bin")).isEmpty() ? 0 : 1;
        return count;
    };
    const auto panel = folder.getChildFile ("Panel.xml");

    // The feeder begins as many uploads as the port takes in all; each begin is taken.
    int begun = 0;
    for (int index = 0; index < bounds.maxUploadsInProgress; ++index)
        begun += feederAsks (uploadFrame (fed (index), "[0 1 1000]", "f")) == okReply() ? 1 : 0;
    EXPECT_EQ (begun, bounds.maxUploadsInProgress);
    EXPECT_EQ (held(), bounds.maxUploadsPerConnection);

    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));

        // A designer's push beside it, in two chunks.
        EXPECT_EQ (ask (uploadFrame ("/./Panel.xml", "[0 4 8]", "pane")), okReply());
        EXPECT_EQ (ask (uploadFrame ("/./Panel.xml", "[4 8 8]", "l " + std::to_string (round) + "!")), okReply());
        EXPECT_EQ (fileText (panel), "panel " + std::to_string (round) + "!");

        // The feeder feeds every upload it began a byte: only its newest ones, its share, are
        // still there; the others were ended and find no file.
        int fedOn = 0, foundNone = 0;
        for (int index = 0; index < bounds.maxUploadsInProgress; ++index)
        {
            const auto range = "[" + std::to_string (round + 1) + " " + std::to_string (round + 2) + " 1000]";
            const auto reply = feederAsks (uploadFrame (fed (index), range, "f"));
            fedOn += reply == okReply() ? 1 : 0;
            foundNone += reply == errorReply (8) ? 1 : 0;
        }
        EXPECT_EQ (fedOn, bounds.maxUploadsPerConnection);
        EXPECT_EQ (foundNone, bounds.maxUploadsInProgress - bounds.maxUploadsPerConnection);
        EXPECT_EQ (held(), bounds.maxUploadsPerConnection);
    }
}

// A connection's new upload that finds no place among those in progress, its connection's share
// or all of them taken, ends the upload its own connection wrote to least recently: a push that
// a designer gave up after a refused chunk never locks out that designer's next push on the same
// connection. A connection that holds none is refused (9) while every place is taken; a file
// begun again on its connection takes its own place; the others' uploads are never ended.
TEST_F (XPalvetControlPortTest, AnAbandonedPushDoesNotLockOutItsConnectionsNextPush)
{
    const BoundedControlPort bounded (service, port, [] (XPalvetControlPortSettings& bounds)
    {
        bounds.maxUploadsInProgress = 4;
        bounds.maxUploadsPerConnection = 2;
    });
    FakeTaldorDesigner second (true, 0), third (true, 0);
    enum Who { A, B, C };

    struct Row
    {
        const char* name;
        Who who;
        std::string request;
        std::string reply;
        std::string inProgress;     // the files whose uploads are in progress, by name
    };
    const auto up = [] (const char* name, const char* range, const char* bytes) { return uploadFrame (std::string ("/./") + name, range, bytes); };
    const std::vector<Row> rows = {
        { "A begins a", A, up ("a", "[0 1 3]", "a"), okReply(), "a" },
        { "A begins b", A, up ("b", "[0 1 3]", "b"), okReply(), "a b" },
        { "b's chunk refused: the push given up", A, up ("b", "[2 3 3]", "b"), errorReply (9), "a b" },
        { "A's next push ends a, its oldest", A, up ("c", "[0 1 3]", "c"), okReply(), "b c" },
        { "a is gone", A, up ("a", "[1 2 3]", "a"), errorReply (8), "b c" },
        { "b goes on", A, up ("b", "[1 2 3]", "b"), okReply(), "b c" },
        { "c is now A's least recently written", A, up ("d", "[0 1 3]", "d"), okReply(), "b d" },
        { "c is gone", A, up ("c", "[1 2 3]", "c"), errorReply (8), "b d" },
        { "b begun again takes its own place", A, up ("b", "[0 1 3]", "B"), okReply(), "b d" },
        { "and ends", A, up ("b", "[1 3 3]", "BB"), okReply(), "d" },
        { "d ends", A, up ("d", "[1 3 3]", "dd"), okReply(), "-" },

        { "B begins e", B, up ("e", "[0 1 3]", "e"), okReply(), "e" },
        { "B begins f", B, up ("f", "[0 1 3]", "f"), okReply(), "e f" },
        { "C begins g", C, up ("g", "[0 1 3]", "g"), okReply(), "e f g" },
        { "A begins h", A, up ("h", "[0 1 3]", "h"), okReply(), "e f g h" },
        { "all taken: C ends its own g", C, up ("i", "[0 1 3]", "i"), okReply(), "e f h i" },
        { "A ends h", A, up ("h", "[1 3 3]", "hh"), okReply(), "e f i" },
        { "A begins j", A, up ("j", "[0 1 3]", "j"), okReply(), "e f i j" },
        { "B's share taken: it ends its own e", B, up ("k", "[0 1 3]", "k"), okReply(), "f i j k" },
        { "A ends j", A, up ("j", "[1 3 3]", "jj"), okReply(), "f i k" },
        { "C begins l", C, up ("l", "[0 1 3]", "l"), okReply(), "f i k l" },
        { "all taken, A holds none: refused", A, up ("m", "[0 1 2]", "m"), errorReply (9), "f i k l" },
        { "a whole file in one chunk needs no place", A, up ("n", "[0 1 1]", "n"), okReply(), "f i k l" },
        { "nor ends one of its connection's", C, up ("o", "[0 2 2]", "oo"), okReply(), "f i k l" },
        { "C's i ends", C, up ("i", "[1 3 3]", "ii"), okReply(), "f k l" },
        { "A's push fits now", A, up ("m", "[0 1 2]", "m"), okReply(), "f k l m" },
        { "and ends", A, up ("m", "[1 2 2]", "m"), okReply(), "f k l" },
    };

    const StringArray names = StringArray::fromTokens ("a b c d e f g h i j k l m n o", false);
    const auto inProgress = [&]
    {
        StringArray those;
        for (const auto& name : names)
            if (! korveltest::writerTempsOf (folder.getChildFile (name)).isEmpty())
                those.add (name);
        return those.isEmpty() ? std::string ("-") : those.joinIntoString (" ").toStdString();
    };

    XLogCapture log (XLogLevelWarning);
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto& designerOfRow = row.who == A ? *designer : row.who == B ? second : third;
        EXPECT_EQ (designerOfRow.request (PeerNetwork::C_controllerAddress, 19150, row.request), row.reply);
        EXPECT_EQ (inProgress(), row.inProgress);
    }

    for (const auto* whole : { "b:BBB", "d:ddd", "h:hhh", "j:jjj", "i:iii", "m:mm", "n:n", "o:oo" })
    {
        const String entry (whole);
        EXPECT_EQ (fileText (folder.getChildFile (entry.upToFirstOccurrenceOf (":", false, false))),
                   entry.fromFirstOccurrenceOf (":", false, false).toStdString());
    }
    for (const auto* never : { "a", "c", "e", "g" })
        EXPECT_FALSE (folder.getChildFile (never).exists()) << never;

    EXPECT_EQ (log.XcountLinesContaining ("XPalvet::XProcessFileUploadRequest: Removed the unfinished upload of "
                                          + folder.getChildFile ("a").getFullPathName() + " to make room for its connection's upload of "
                                          + folder.getChildFile ("c").getFullPathName()), 1)
        << log.XgetText();
}

// A connection's new upload that is refused (past the data folder's bounds, or its file cannot
// be begun) takes no other's place: the connection's own uploads in progress, its share taken,
// all go on. Nor does a whole file in one chunk, which is never in progress between requests.
// Before, each ended the connection's least recently written upload first.
TEST_F (XPalvetControlPortTest, ANewUploadThatTakesNoPlaceEndsNoneOfItsConnections)
{
    for (const auto& child : folder.findChildFiles (File::findFilesAndDirectories, false))
        ASSERT_TRUE (child.deleteRecursively());

    const BoundedControlPort bounded (service, port, [] (XPalvetControlPortSettings& bounds)
    {
        bounds.maxUploadsPerConnection = 2;
        bounds.maxDataFolderBytes = 1000;
    });
    ASSERT_TRUE (folder.getChildFile ("plain").replaceWithText ("p"));

    struct Row
    {
        const char* name;
        std::string request;
        std::string reply;
    };
    const Row rows[] = {
        { "past the data folder's bounds", uploadFrame ("/./big", "[0 1 2000]", "x"), errorReply (9) },
        { "its folder cannot be made", uploadFrame ("/./plain/inside", "[0 1 3]", "x"), errorReply (1) },
        { "a whole file in one chunk", uploadFrame ("/./whole", "[0 5 5]", "whole"), okReply() },
    };

    XLogCapture log (XLogLevelWarning);
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        for (const auto* name : { "a", "b" })
            ASSERT_TRUE (folder.getChildFile (name).deleteRecursively());

        ASSERT_EQ (ask (uploadFrame ("/./a", "[0 1 3]", "a")), okReply());
        ASSERT_EQ (ask (uploadFrame ("/./b", "[0 1 3]", "b")), okReply());
        EXPECT_EQ (ask (row.request), row.reply);
        EXPECT_EQ (ask (uploadFrame ("/./a", "[1 3 3]", "aa")), okReply());
        EXPECT_EQ (ask (uploadFrame ("/./b", "[1 3 3]", "bb")), okReply());
        EXPECT_EQ (fileText (folder.getChildFile ("a")), "aaa");
        EXPECT_EQ (fileText (folder.getChildFile ("b")), "bbb");
    }

    EXPECT_EQ (fileText (folder.getChildFile ("whole")), "whole");
    EXPECT_FALSE (folder.getChildFile ("big").exists());
    EXPECT_EQ (log.XcountLinesContaining ("to make room for its connection's upload"), 0) << log.XgetText();

    // Nothing else in the data folder: no part of any upload stayed.
    StringArray left;
    for (const auto& file : RangedDirectoryIterator (folder, true, "*", File::findFilesAndDirectories))
        left.add (file.getFile().getRelativePathFrom (folder));
    left.sort (false);
    EXPECT_EQ (left.joinIntoString (" "), "a b plain whole");
}

// A full disk takes part of a chunk without failing the stream: the upload must not then move
// a file cut short over its target. The process's file-size limit stands in for the full disk
// while the chunk is written (the connection thread writes under it); the test's own limit and
// its SIGXFSZ handling come back afterwards.
TEST_F (XPalvetControlPortTest, AnUploadCutShortByAFullDiskLeavesTheTargetAsItWas)
{
    const auto panel = folder.getChildFile ("Panel.xml");
    ASSERT_TRUE (panel.replaceWithText ("old panel"));
    ASSERT_EQ (ask (uploadFrame ("/./Panel.xml", "[0 4 8]", "abcd")), okReply());

    rlimit own {};
    ASSERT_EQ (::getrlimit (RLIMIT_FSIZE, &own), 0);
    const auto ownHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit full = own;
    full.rlim_cur = 6;
    ASSERT_EQ (::setrlimit (RLIMIT_FSIZE, &full), 0);

    const auto reply = ask (uploadFrame ("/./Panel.xml", "[4 8 8]", "efgh"));

    ::setrlimit (RLIMIT_FSIZE, &own);
    std::signal (SIGXFSZ, ownHandler);

    EXPECT_EQ (reply, errorReply (1));
    EXPECT_EQ (fileText (panel), "old panel");
    EXPECT_EQ (uploadsInProgress (panel), "-");
    // The upload ended there: its next chunk finds no file.
    EXPECT_EQ (ask (uploadFrame ("/./Panel.xml", "[4 8 8]", "efgh")), errorReply (8));
    EXPECT_EQ (fileText (panel), "old panel");
}

// A designer tool whose connection closes mid-upload never sends the rest: its upload ends with
// the connection, its part goes at once, and the room it took is there for the same tool's
// retry on a new connection (a part that stayed would count against the data folder's bounds
// and refuse the retry as a file too large).
TEST_F (XPalvetControlPortTest, AnUploadEndsWithItsConnectionAndLeavesItsRoomToTheRetry)
{
    for (const auto& child : folder.findChildFiles (File::findFilesAndDirectories, false))
        ASSERT_TRUE (child.deleteRecursively());

    const BoundedControlPort bounded (service, port, [] (XPalvetControlPortSettings& bounds) { bounds.maxDataFolderBytes = 1000; });

    const auto panel = folder.getChildFile ("Panel.xml");
    const std::string text (800, 'p');
    ASSERT_EQ (ask (uploadFrame ("/./Panel.xml", "[0 600 800]", text.substr (0, 600))), okReply());
    ASSERT_EQ (uploadsInProgress (panel), text.substr (0, 600));

    designer->disconnect();
    EXPECT_TRUE (waitUntil ([&] { return uploadsInProgress (panel) == "-"; }, C_faultWaitMs))
        << "the upload of a closed connection kept its part";

    // The retry, on a connection of its own: the whole file fits.
    EXPECT_EQ (ask (uploadFrame ("/./Panel.xml", "[0 800 800]", text)), okReply());
    EXPECT_EQ (fileText (panel), text);
    EXPECT_EQ (uploadsInProgress (panel), "-");
}

