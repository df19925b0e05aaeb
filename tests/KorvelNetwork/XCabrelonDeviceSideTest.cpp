#include "CabrelonSideTestSupport.h"
#include "support/FileWriting.h"
#include "support/MessageQueue.h"
#include "support/FullFileSystem.h"
#include "support/TestWaits.h"

#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <utility>
#include <string>
#include <vector>

using namespace korveltest;
using namespace korveltest::cabrelonside;

namespace
{
    constexpr int C_replyWaitMs = korveltest::C_faultWaitMs;
    constexpr int C_noReplyWaitMs = 300;

    std::string be16 (unsigned int value)
    {
        return { (char) (value >> 8), (char) value };
    }

    std::string be32 (unsigned int value)
    {
        return be16 (value >> 16) + be16 (value & 0xFFFF);
    }

    // A request from the requester to this program.
    std::string request (unsigned char payloadType, const std::string& payload)
    {
        return cabrelonFrame ({ 1, C_requesterMac, C_ownMac, payloadType, 0 }, payload);
    }

    std::string cpu (uint16_t command, uint16_t preset = 0, uint16_t number = 0, const std::string& rest = {})
    {
        return request (1, cabrelonCpuPayload (command, preset, number, rest));
    }

    // One DSP parameter entry: 8-byte name, module type, module word (write flag in bit 15),
    // channel, aux, parameter; a write entry adds the value.
    std::string entry (const std::string& name, unsigned short permanentID, unsigned char channel, bool write, int value = 0)
    {
        std::string bytes = name.substr (0, 8);
        bytes.resize (8, '\0');
        bytes += (char) 3;
        bytes += be16 ((unsigned int) (permanentID | (write ? 0x8000 : 0)));
        bytes += { (char) channel, (char) 0, (char) 7 };
        return write ? bytes + be32 ((unsigned int) value) : bytes;
    }

    std::string panelFile (uint16_t code, const std::string& name, const std::string& data, uint32_t declaredSize)
    {
        std::string body = name.substr (0, 32);
        body.resize (32, '\0');
        body += be32 (declaredSize) + data;
        return cabrelonExtendedFrame ({ 1, C_requesterMac, C_ownMac, 3, 0 }, code, body);
    }

    struct Answer
    {
        unsigned char result = 0;
        unsigned int replyLength = 0;
        std::string reply;
    };

    // One request through the handler as the TCP processor calls it: the reply length starts as
    // the reply block's size.
    Answer handle (XCabrelonService& service, const std::string& frame)
    {
        MemoryBlock requestBlock (frame.data(), frame.size());
        MemoryBlock reply (2048, true);
        Answer answer;
        answer.replyLength = (unsigned int) reply.getSize();
        service.XtcpMessageHandler (1, requestBlock, (unsigned int) frame.size() - 2, reply, &answer.replyLength, &answer.result);
        answer.reply.assign (static_cast<const char*> (reply.getData()), jmin ((size_t) answer.replyLength, reply.getSize()));
        return answer;
    }

    unsigned char resultOf (const std::string& frame)   { return frame.size() > 18 ? (unsigned char) frame[18] : 0xEE; }

    std::string fileText (const File& file)
    {
        MemoryBlock bytes;
        return file.loadFileAsData (bytes) ? bytes.toString().toStdString() : std::string ("<missing>");
    }

    std::string segment (uint16_t code, uint16_t number, const std::string& data, uint16_t preset = 0)
    {
        return cpu (code, preset, number, data);
    }

    // Every file and folder below `folder` with its bytes, by relative path.
    std::map<std::string, std::string> snapshot (const File& folder)
    {
        std::map<std::string, std::string> entries;

        for (const auto& entry : RangedDirectoryIterator (folder, true, "*", File::findFilesAndDirectories))
        {
            const auto& file = entry.getFile();
            entries[file.getRelativePathFrom (folder).toStdString()] = file.isDirectory() ? "<folder>" : fileText (file);
        }

        return entries;
    }

    // The identity whose file a save writes; it notes whether each save ran on the message thread
    // and with which name.
    class WatchedIdentity : public XCabrelonDeviceID
    {
    public:
        bool XupdateDeviceIDXMLAttribute (FileOutputStream* stream) override
        {
            {
                std::lock_guard<std::mutex> guard (lock);
                saves.push_back ({ MessageManager::getInstance()->isThisTheMessageThread(), XgetDeviceName().toStdString() });
            }
            return XCabrelonDeviceID::XupdateDeviceIDXMLAttribute (stream);
        }

        std::vector<std::pair<bool, std::string>> savesSoFar() const
        {
            std::lock_guard<std::mutex> guard (lock);
            return saves;
        }

    private:
        mutable std::mutex lock;
        std::vector<std::pair<bool, std::string>> saves;
    };
}

//==============================================================================
TEST (XCabrelonDeviceSide, EachRequestGetsItsResultAndReplyOrNone)
{
    RunningCabrelonService running ({});

    struct Row
    {
        const char* name;
        std::string frame;
        unsigned char result;
        int replyCommand;          // -1: no reply at all
        size_t replySize;
    };

    const Row rows[] = {
        { "reset", cpu (0x0001), 0, 0x8001, 26 },
        { "TCP test, answered with the reset's code", cpu (0x0036), 0, 0x8001, 26 },
        { "unknown CPU command", cpu (0x0002), 131, -1, 0 },
        { "segmented read code", cpu (0x0013), 131, -1, 0 },
        { "segment without a load", segment (0x0016, 4, "data", 9), 134, 0x8016, 26 },
        { "end without a load", cpu (0x0018), 134, 0x8018, 26 },
        { "payload type unknown", request (7, cabrelonCpuPayload (0x0001)), 130, -1, 0 },
        { "DSP value read: the panel holds no values", request (0, entry ("GAIN", 12, 1, false)), 131, -1, 0 },
        { "DSP value write", request (0, entry ("GAIN", 12, 1, true, -5)), 0, 0, 20 },
        { "multi read: the panel holds no values", request (2, be16 (2) + entry ("A", 1, 0, false) + entry ("B", 2, 0, false)), 131, -1, 0 },
        { "panel file of an unknown code", panelFile (0x8206, "x", "abc", 3), 131, -1, 0 },
        { "DSP write too short", request (0, entry ("GAIN", 12, 1, true).substr (0, 14)), 131, -1, 0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto answer = handle (running.service, row.frame);
        EXPECT_EQ (row.result, answer.result);

        if (row.replyCommand < 0)
        {
            EXPECT_EQ (0u, answer.replyLength);
            continue;
        }

        ASSERT_EQ (row.replySize, answer.reply.size());
        EXPECT_EQ (row.result, resultOf (answer.reply));
        EXPECT_EQ (C_requesterMac, CabrelonMac ({ (unsigned char) answer.reply[11], (unsigned char) answer.reply[12],
                                                  (unsigned char) answer.reply[13], (unsigned char) answer.reply[14],
                                                  (unsigned char) answer.reply[15], (unsigned char) answer.reply[16] }));
        EXPECT_EQ (1, answer.reply[4]);

        if (row.replyCommand > 0)
        {
            EXPECT_EQ (row.replyCommand, cabrelonCommandOf (answer.reply));
            // Preset and segment numbers are echoed.
            EXPECT_EQ (row.frame.substr (21, 4), answer.reply.substr (21, 4));
        }
    }

    // Only the write reached the listener, with its address and value.
    const auto updates = running.dsp.updates();
    ASSERT_EQ (1u, updates.size());
    EXPECT_EQ (idOf (C_requesterMac), updates[0].deviceID);
    EXPECT_EQ ("GAIN", updates[0].module);
    EXPECT_EQ (12, updates[0].permanentID);
    EXPECT_EQ (-5, updates[0].value);
}

TEST (XCabrelonDeviceSide, OverItsTcpServerStoresAThreeSegmentLoadAndAnswersTestsAndWrites)
{
    RunningCabrelonService running ({ true });
    ASSERT_TRUE (running.service.xisTCPServerOpen());
    FakeTcpClient requester ("127.0.0.1", running.tcpPort());
    ASSERT_TRUE (requester.isConnected());

    struct Step
    {
        const char* name;
        std::string frame;
        int replyCommand;          // -1: no reply
        size_t replySize;
    };

    const Step steps[] = {
        { "begin", cpu (0x0014), 0x8014, 26 },
        { "segment 0", segment (0x0016, 0, "alpha-"), 0x8016, 26 },
        { "segment 1", segment (0x0016, 1, "beta-"), 0x8016, 26 },
        { "segment 2", segment (0x0016, 2, "gamma"), 0x8016, 26 },
        { "end", cpu (0x0018), 0x8018, 26 },
        { "segmented read code: nothing goes back", cpu (0x0013), -1, 0 },
        { "TCP test", cpu (0x0036), 0x8001, 26 },
        { "DSP write", request (0, entry ("MUTE", 40, 2, true, 1)), 0, 20 },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        ASSERT_TRUE (requester.send (step.frame));

        if (step.replyCommand < 0)
            continue;  // the next step's reply must be the first bytes that come back

        const auto reply = cabrelonReceiveFrame (requester, C_replyWaitMs);
        ASSERT_EQ (step.replySize, reply.size());
        EXPECT_EQ (0, resultOf (reply));

        if (step.replyCommand > 0)
        {
            EXPECT_EQ (step.replyCommand, cabrelonCommandOf (reply));
            EXPECT_EQ (step.frame.substr (21, 4), reply.substr (21, 4));
        }
    }

    EXPECT_TRUE (requester.receive (1, C_noReplyWaitMs).empty());
    EXPECT_EQ ("alpha-beta-gamma", fileText (running.dataFolder().getChildFile ("TempNetlistReceiveBuffer")));
    ASSERT_EQ (1u, running.dsp.updates().size());
    EXPECT_EQ (40, running.dsp.updates()[0].permanentID);
}

TEST (XCabrelonDeviceSide, ReceivedLoadsRefuseWhatIsOutOfTurnAndKeepTheLoadOpen)
{
    RunningCabrelonService running ({});
    auto& service = running.service;
    LogCapture log;

    struct Row
    {
        const char* name;
        std::string frame;
        unsigned char result;
    };

    const Row rows[] = {
        { "begin", cpu (0x0014), 0 },
        { "begin again", cpu (0x0014), 133 },
        { "segment 0", segment (0x0016, 0, "0123"), 0 },
        { "segment 2 while 1 is expected", segment (0x0016, 2, "xxxx"), 136 },
        { "segment 1 resent", segment (0x0016, 1, "4567"), 0 },
        { "segment without data", segment (0x0016, 2, ""), 136 },
        { "schematic begins beside it", cpu (0x001C), 0 },
        { "schematic segment", segment (0x001E, 0, "schematic"), 0 },
        { "preset 3 begins", cpu (0x002C, 3), 0 },
        { "preset segment", segment (0x002E, 0, "preset-3", 3), 0 },
        { "preset ends", cpu (0x0030, 3), 0 },
        { "preset 5 begins", cpu (0x002C, 5), 0 },
        { "preset 5 segment", segment (0x002E, 0, "preset-5", 5), 0 },
        { "preset 5 ends", cpu (0x0030, 5), 0 },
        { "netlist ends", cpu (0x0018), 0 },
        { "schematic ends", cpu (0x0020), 0 },
        { "netlist ends again", cpu (0x0018), 134 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (row.result, handle (service, row.frame).result);
    }

    EXPECT_TRUE (log.contains ("Invalid sequence with size:4 Expecting sequence:1 Got sequence:2"));
    EXPECT_EQ ("01234567", fileText (running.dataFolder().getChildFile ("TempNetlistReceiveBuffer")));
    EXPECT_EQ ("schematic", fileText (running.dataFolder().getChildFile ("TempSchematicReceiveBuffer")));
    EXPECT_EQ ("preset-5", fileText (running.dataFolder().getChildFile ("TempPresetReceiveBuffer")));
}

TEST (XCabrelonDeviceSide, AFirmwareLoadIsClosedByEitherEndCode)
{
    RunningCabrelonService running ({});

    for (const uint16_t endCode : { 0x0025, 0x0026 })
    {
        SCOPED_TRACE (endCode);
        EXPECT_EQ (0, handle (running.service, cpu (0x0022)).result);
        EXPECT_EQ (0, handle (running.service, segment (0x0024, 0, "image")).result);

        const auto end = handle (running.service, cpu (endCode));
        EXPECT_EQ (0, end.result);
        EXPECT_EQ (endCode | 0x8000, cabrelonCommandOf (end.reply));
        EXPECT_EQ ("image", fileText (running.dataFolder().getChildFile ("TempDigitalUpgradeReceiveBuffer")));
    }

    // Closed: a new load may begin.
    EXPECT_EQ (0, handle (running.service, cpu (0x0022)).result);
}

TEST (XCabrelonDeviceSide, AReceivedLoadEndsAtItsByteBoundAndAtTheLastSegmentNumber)
{
    RunningCabrelonService running ({});
    auto& service = running.service;

    XCabrelonService::C_settings.maxReceivedLoadBytes = 10;
    EXPECT_EQ (0, handle (service, cpu (0x003D)).result);
    EXPECT_EQ (0, handle (service, segment (0x003F, 0, "123456")).result);
    EXPECT_EQ (135, handle (service, segment (0x003F, 1, "789012")).result);
    EXPECT_EQ (134, handle (service, segment (0x003F, 2, "3")).result);
    EXPECT_FALSE (running.dataFolder().getChildFile ("TempFileReceiveBuffer").exists());

    // 65536 one-byte segments use every number; the counter must not come round to 0 again.
    XCabrelonService::C_settings.maxReceivedLoadBytes = 1 << 20;
    EXPECT_EQ (0, handle (service, cpu (0x0039)).result);
    int refused = 0;

    for (unsigned int number = 0; number < 0x10000; ++number)
        refused += handle (service, segment (0x0033, (uint16_t) number, "m")).result != 0 ? 1 : 0;

    EXPECT_EQ (0, refused);
    EXPECT_EQ (136, handle (service, segment (0x0033, 0, "m")).result);
    EXPECT_EQ (0, handle (service, cpu (0x003B)).result);
    EXPECT_EQ (0x10000, running.dataFolder().getChildFile ("TempPanelMiniReceiveBuffer").getSize());
}

TEST (XCabrelonDeviceSide, AnOpenLoadWithoutFramesForItsTimeOutIsAbandoned)
{
    RunningCabrelonService running ({});
    auto& service = running.service;
    XCabrelonService::C_settings.receivedLoadAbandonMs = 150;

    EXPECT_EQ (0, handle (service, cpu (0x001C)).result);
    EXPECT_EQ (0, handle (service, segment (0x001E, 0, "part")).result);

    // Any request looks at the open loads: one past its bound is abandoned, its file deleted.
    const File file = running.dataFolder().getChildFile ("TempSchematicReceiveBuffer");
    ASSERT_TRUE (file.existsAsFile());
    const auto deadline = Time::getMillisecondCounter() + (uint32) C_replyWaitMs;
    while (file.exists() && Time::getMillisecondCounter() < deadline)
        handle (service, cpu (0x0036));
    EXPECT_FALSE (file.exists());

    EXPECT_EQ (134, handle (service, segment (0x001E, 1, "late")).result);
    EXPECT_EQ (0, handle (service, cpu (0x001C)).result);
}

// A load whose sender's connection closes before its end ends with it, its file deleted: when
// the server retires the connection (at the network tick, or when the next requester connects),
// and at the latest when another requester begins a load of that kind, which is taken at once.
// Before, the half load held the kind for the idle bound (60 s): every other begin was answered
// 133 and its file stayed open. A load whose sender is still there, even after a bad segment,
// stays open for it, and another begin is refused while it does.
TEST (XCabrelonDeviceSide, ALoadEndsWithItsSendersConnection)
{
    RunningCabrelonService running ({ true });
    ASSERT_TRUE (running.service.xisTCPServerOpen());
    ASSERT_GE (XCabrelonService::C_settings.receivedLoadAbandonMs, 6 * C_replyWaitMs) << "the idle bound must not be what ends it";
    const File netlist = running.dataFolder().getChildFile ("TempNetlistReceiveBuffer");
    const File schematic = running.dataFolder().getChildFile ("TempSchematicReceiveBuffer");

    const auto resultOver = [] (FakeTcpClient& client, const std::string& frame)
    {
        return client.send (frame) ? (int) resultOf (cabrelonReceiveFrame (client, C_replyWaitMs)) : -1;
    };

    // A sender that is there keeps its load, also after a bad segment, which it then resends.
    FakeTcpClient sender ("127.0.0.1", running.tcpPort());
    FakeTcpClient other ("127.0.0.1", running.tcpPort());
    ASSERT_TRUE (sender.isConnected() && other.isConnected());
    EXPECT_EQ (0, resultOver (sender, cpu (0x0014)));
    EXPECT_EQ (0, resultOver (sender, segment (0x0016, 0, "half-")));
    EXPECT_EQ (136, resultOver (sender, segment (0x0016, 2, "skipped")));
    EXPECT_EQ (133, resultOver (other, cpu (0x0014)));
    EXPECT_EQ (0, resultOver (sender, segment (0x0016, 1, "whole")));
    EXPECT_EQ (0, resultOver (sender, cpu (0x0018)));
    EXPECT_EQ ("half-whole", fileText (netlist));

    // Closed mid-load, retired at the network tick: the load ends and its file goes.
    EXPECT_EQ (0, resultOver (sender, cpu (0x001C)));
    EXPECT_EQ (0, resultOver (sender, segment (0x001E, 0, "cut")));
    ASSERT_TRUE (schematic.existsAsFile());
    sender.close();
    const auto tickDeadline = Time::getMillisecondCounter() + (uint32) C_replyWaitMs;
    while (schematic.exists() && Time::getMillisecondCounter() < tickDeadline)
        dispatchMessages (20);
    EXPECT_FALSE (schematic.exists()) << "the half load's file is still there";
    EXPECT_EQ (0, resultOver (other, cpu (0x001C)));
    EXPECT_EQ (0, resultOver (other, cpu (0x0020)));

    // Closed mid-load with no tick: the next requester's begin is taken, as soon as the server has
    // seen the close (a begin an instant before it may still meet the open load).
    FakeTcpClient leaving ("127.0.0.1", running.tcpPort());
    ASSERT_TRUE (leaving.isConnected());
    EXPECT_EQ (0, resultOver (leaving, cpu (0x0014)));
    EXPECT_EQ (0, resultOver (leaving, segment (0x0016, 0, "gone")));
    leaving.close();
    int begun = -1;
    const auto deadline = Time::getMillisecondCounter() + (uint32) C_replyWaitMs;
    do
        begun = resultOver (other, cpu (0x0014));
    while (begun == 133 && Time::getMillisecondCounter() < deadline);
    EXPECT_EQ (0, begun);
    EXPECT_EQ (0, resultOver (other, segment (0x0016, 0, "fresh")));
    EXPECT_EQ (0, resultOver (other, cpu (0x0018)));
    EXPECT_EQ ("fresh", fileText (netlist));
}

// A load is its sender's: the data segments and the end that another connection sends while it
// is open find no load of theirs (134) and leave it as it is, its next segment number and its
// bytes; the sender's own segments and end then complete it. Before, another connection's segment
// went into the sender's file and its end closed the sender's load.
TEST (XCabrelonDeviceSide, AnotherConnectionsSegmentsAndEndLeaveTheSendersLoadIntact)
{
    RunningCabrelonService running ({ true });
    ASSERT_TRUE (running.service.xisTCPServerOpen());
    FakeTcpClient sender ("127.0.0.1", running.tcpPort());
    FakeTcpClient other ("127.0.0.1", running.tcpPort());
    ASSERT_TRUE (sender.isConnected() && other.isConnected());
    enum Who { senderSends, otherSends };

    struct Row
    {
        const char* name;
        Who who;
        std::string frame;
        int result;
        const char* fileAfter;      // the load's file once the row is answered (null: still being written)
    };

    const Row rows[] = {
        { "the sender begins", senderSends, cpu (0x0014), 0, nullptr },
        { "its segment 0", senderSends, segment (0x0016, 0, "alpha-"), 0, nullptr },
        { "another's segment 1", otherSends, segment (0x0016, 1, "forged-"), 134, nullptr },
        { "another's end", otherSends, cpu (0x0018), 134, nullptr },
        { "another's begin", otherSends, cpu (0x0014), 133, nullptr },
        { "its segment 1", senderSends, segment (0x0016, 1, "beta-"), 0, nullptr },
        { "another's segment 2", otherSends, segment (0x0016, 2, "forged"), 134, nullptr },
        { "its segment 2", senderSends, segment (0x0016, 2, "gamma"), 0, nullptr },
        { "another's end again", otherSends, cpu (0x0018), 134, nullptr },
        { "its end", senderSends, cpu (0x0018), 0, "alpha-beta-gamma" },
        { "ended: its own end finds none", senderSends, cpu (0x0018), 134, "alpha-beta-gamma" },
        { "the other may begin now", otherSends, cpu (0x0014), 0, nullptr },
        { "and the first one's segment is not its", senderSends, segment (0x0016, 0, "late"), 134, nullptr },
        { "the other's segment 0", otherSends, segment (0x0016, 0, "other"), 0, nullptr },
        { "the other's end", otherSends, cpu (0x0018), 0, "other" },
    };

    const File netlist = running.dataFolder().getChildFile ("TempNetlistReceiveBuffer");

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto& client = row.who == senderSends ? sender : other;
        ASSERT_TRUE (client.send (row.frame));
        const auto reply = cabrelonReceiveFrame (client, C_replyWaitMs);
        ASSERT_EQ (26u, reply.size());
        EXPECT_EQ (row.result, (int) resultOf (reply));
        EXPECT_EQ (cabrelonCommandOf (row.frame) | 0x8000, cabrelonCommandOf (reply));

        if (row.fileAfter != nullptr)
            EXPECT_EQ (row.fileAfter, fileText (netlist));
    }
}

TEST (XCabrelonDeviceSide, PanelFilesAreStoredInsideTheDataFolderOrRefused)
{
    RunningCabrelonService running ({});
    const auto folder = running.dataFolder();

    struct Row
    {
        const char* name;
        std::function<void()> prepare;
        std::string frame;
        unsigned char result;
        int replyCommand;
        const char* storedAs;       // null: nothing stored
        std::string stored;
        int configReloads;
        int firmwareLoads;
    };

    bool planted = false;
    const Row rows[] = {
        { "panel configuration", [&] { folder.getChildFile ("ControlPanelConfig.xml").replaceWithText ("old"); },
          panelFile (0x8200, "ignored.xml", "<PANEL/>", 8), 0, 0x8201, "ControlPanelConfig.xml", "<PANEL/>", 1, 0 },
        { "panel image", {}, panelFile (0x8202, "PanelImage_1", "PNGDATA", 7), 0, 0x8203, "PanelImage_1", "PNGDATA", 1, 0 },
        { "panel image by its data-folder path", {}, panelFile (0x8202, "/./PanelImage_2", "B", 1), 0, 0x8203, "PanelImage_2", "B", 1, 0 },
        { "firmware package", {}, panelFile (0x8204, "fw.zip", "PK", 2), 0, 0x8205, "TaldorControlFW.zip", "PK", 0, 1 },
        { "empty configuration", {}, panelFile (0x8200, "", "", 0), 0, 0x8201, "ControlPanelConfig.xml", "", 1, 0 },
        { "image climbing out", {}, panelFile (0x8202, "../PanelImage_3", "E", 1), 137, 0x8203, nullptr, {}, 0, 0 },
        { "image in a subfolder", {}, panelFile (0x8202, "sub/PanelImage_4", "E", 1), 137, 0x8203, nullptr, {}, 0, 0 },
        { "data size past the frame", {}, panelFile (0x8200, "x", "abc", 4), 136, 0x8201, nullptr, {}, 0, 0 },
        { "old configuration cannot be removed",
          [&] { folder.getChildFile ("ControlPanelConfig.xml").deleteFile();
                folder.getChildFile ("ControlPanelConfig.xml").getChildFile ("keep").create(); },
          panelFile (0x8200, "", "<NEW/>", 6), 137, 0x8201, nullptr, {}, 0, 0 },
        // A link of another user at the name, leading nowhere: never followed, nothing written.
        { "the target cannot be replaced",
          [&] { folder.getChildFile ("TaldorControlFW.zip").deleteFile();
                planted = korveltest::plantLinkOfAnotherUser (folder.getChildFile ("TaldorControlFW.zip"), folder.getChildFile ("nowhere.zip")); },
          panelFile (0x8204, "", "PK", 2), 135, 0x8205, nullptr, {}, 0, 0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);

        if (row.prepare)
            row.prepare();
        if (String (row.name) == "the target cannot be replaced" && ! planted)
        {
            std::cout << "only root can make a link of another user here: \"" << row.name << "\" left out\n";
            continue;
        }

        const int reloadsBefore = running.device.configReloads;
        const int firmwareBefore = running.device.firmwareLoads;
        const auto answer = handle (running.service, row.frame);

        EXPECT_EQ (row.result, answer.result);
        EXPECT_EQ (row.replyCommand, cabrelonCommandOf (answer.reply));
        EXPECT_EQ (row.result, resultOf (answer.reply));
        EXPECT_EQ (row.configReloads, running.device.configReloads - reloadsBefore);
        EXPECT_EQ (row.firmwareLoads, running.device.firmwareLoads - firmwareBefore);

        if (row.storedAs != nullptr)
        {
            EXPECT_EQ (row.stored, fileText (folder.getChildFile (row.storedAs)));
        }
    }

    EXPECT_FALSE (folder.getParentDirectory().getChildFile ("PanelImage_3").exists());
    EXPECT_TRUE (folder.getChildFile ("ControlPanelConfig.xml").isDirectory());
    EXPECT_FALSE (folder.getChildFile ("TaldorControlFW.zip").exists());
}

TEST (XCabrelonDeviceSide, AMultiValueWriteDeliversOnlyTheEntriesItHolds)
{
    RunningCabrelonService running ({});

    // The count names three entries, the frame holds two.
    const auto frame = request (2, be16 (3) + entry ("LEFT", 5, 0, true, 11) + entry ("RIGHT", 6, 1, true, 22));
    const auto answer = handle (running.service, frame);
    EXPECT_EQ (0, answer.result);
    EXPECT_EQ (34u, answer.reply.size());

    const auto updates = running.dsp.updates();
    ASSERT_EQ (2u, updates.size());
    EXPECT_EQ ("LEFT", updates[0].module);
    EXPECT_EQ (11, updates[0].value);
    EXPECT_EQ ("RIGHT", updates[1].module);
    EXPECT_EQ (22, updates[1].value);
    // The reply carries the last address read.
    EXPECT_EQ ("RIGHT", answer.reply.substr (19, 5));

    running.dsp.interested = false;
    EXPECT_EQ (0, handle (running.service, frame).result);
    EXPECT_EQ (2u, running.dsp.updates().size());
}

TEST (XCabrelonDeviceSide, RenameAndFlashRequestsReachTheIdentityAndTheListeners)
{
    RunningCabrelonService running ({});
    std::string name = "Foyer West";
    name.resize (32, '\0');

    const auto renamed = handle (running.service, cpu (0x000B, 0, 0, name));
    EXPECT_EQ (0, renamed.result);
    EXPECT_EQ (0x800B, cabrelonCommandOf (renamed.reply));
    drainMessageQueue();
    EXPECT_EQ ("Foyer West", running.own.XgetDeviceName().toStdString());

    EXPECT_EQ (0x800D, cabrelonCommandOf (handle (running.service, cpu (0x000D, 0, 0, std::string (1, '\1'))).reply));
    handle (running.service, cpu (0x000D, 0, 0, std::string (1, '\0')));
    EXPECT_EQ (std::vector<bool> ({ true, false }), running.device.flashActions());

    // Too short for a name: refused without a reply.
    const auto cut = handle (running.service, cpu (0x000B, 0, 0, "short"));
    EXPECT_EQ (131, cut.result);
    EXPECT_EQ (0u, cut.replyLength);
}

TEST (XCabrelonDeviceSide, APanelImageLoadOverTheNetworkWritesOnlyPanelImageNames)
{
    RunningCabrelonService running ({ true });
    ASSERT_TRUE (running.service.xisTCPServerOpen());
    const auto folder = running.dataFolder();

    // This program's own files, which a panel load must never replace.
    folder.getChildFile ("Settings.xml").replaceWithText ("<SETTINGS keep=\"1\"/>");
    folder.getChildFile ("SystemDevice.xml").replaceWithText ("<DEVICE keep=\"1\"/>");
    folder.getChildFile ("Devices.xml").replaceWithText ("<DEVICES keep=\"1\"/>");
    folder.getChildFile ("TaldorSystem.log").replaceWithText ("log lines");
    folder.getChildFile ("FirmwareCache").getChildFile ("unit.bin").replaceWithText ("cached image");
    folder.getChildFile ("ControlPanelConfig.xml").replaceWithText ("<PANEL keep=\"1\"/>");
    folder.getChildFile ("TaldorControlFW.zip").replaceWithText ("PK old");
    folder.getChildFile ("TempNetlistReceiveBuffer").replaceWithText ("netlist");

    struct Row
    {
        std::string name;          // as the request gives it
        const char* storedAs;      // null: refused
    };

    const Row rows[] = {
        { "PanelImage_1", "PanelImage_1" },
        { "PanelImage_27", "PanelImage_27" },
        { "/./PanelImage_3", "PanelImage_3" },
        { "Settings.xml", nullptr },
        { "/./Settings.xml", nullptr },
        { "SystemDevice.xml", nullptr },
        { "Devices.xml", nullptr },
        { "TaldorSystem.log", nullptr },
        { "FirmwareCache", nullptr },
        { "FirmwareCache/unit.bin", nullptr },
        { "ControlPanelConfig.xml", nullptr },
        { "TaldorControlFW.zip", nullptr },
        { "TempNetlistReceiveBuffer", nullptr },
        { "temp_PanelImage_5", nullptr },
        { "logo.png", nullptr },
        { "PanelImage_", nullptr },
        { "PanelImage_0", nullptr },
        { "PanelImage_07", nullptr },
        { "PanelImage_1.png", nullptr },
        { "PanelImage_-1", nullptr },
        { "panelimage_1", nullptr },
        { "images/PanelImage_1", nullptr },
        { "../PanelImage_1", nullptr },
        { "/./../PanelImage_1", nullptr },
        { "/PanelImage_1", nullptr },
        { "PanelImage_1/..", nullptr },
        { "..", nullptr },
        { ".", nullptr },
        { "", nullptr },
    };

    FakeTcpClient designer ("127.0.0.1", running.tcpPort());
    ASSERT_TRUE (designer.isConnected());

    for (const auto& row : rows)
    {
        SCOPED_TRACE ("\"" + row.name + "\"");
        const auto before = snapshot (folder.getParentDirectory());
        const int reloadsBefore = running.device.configReloads;
        const std::string data = "image bytes for " + row.name;

        ASSERT_TRUE (designer.send (panelFile (0x8202, row.name, data, (uint32_t) data.size())));
        const auto reply = cabrelonReceiveFrame (designer, C_replyWaitMs);
        ASSERT_EQ (26u, reply.size());
        EXPECT_EQ (0x8203, cabrelonCommandOf (reply));

        auto expected = before;

        if (row.storedAs != nullptr)
        {
            EXPECT_EQ (0, resultOf (reply));
            EXPECT_EQ (1, running.device.configReloads - reloadsBefore);
            expected["TaldorControl/" + std::string (row.storedAs)] = data;
        }
        else
        {
            // Refused with the error code; every file byte for byte as it was, nothing added.
            EXPECT_EQ (137, resultOf (reply));
            EXPECT_EQ (0, running.device.configReloads - reloadsBefore);
        }

        EXPECT_EQ (expected, snapshot (folder.getParentDirectory()));
    }

    EXPECT_FALSE (File ("/PanelImage_1").exists());
    EXPECT_EQ ("<SETTINGS keep=\"1\"/>", fileText (folder.getChildFile ("Settings.xml")));
}

TEST (XCabrelonDeviceSide, ARenameFromTheNetworkIsAppliedOnTheMessageThread)
{
    // As in the controller, the service's identity is the settings' own record, whose file a
    // rename saves.
    auto* settings = XSystemSetting::XgetInstance();
    auto* identity = new WatchedIdentity();
    identity->XsetDeviceMac (C_ownMac.data());
    identity->XsetDeviceID (idOf (C_ownMac));
    identity->XsetDeviceName ("Lobby Panel");
    std::unique_ptr<XDeviceID> saved (std::move (settings->systemDevice));
    settings->systemDevice.reset (identity);

    {
        RunningCabrelonService running ({ true, 0, 0, identity });
        ASSERT_TRUE (running.service.xisTCPServerOpen());
        FakeTcpClient designer ("127.0.0.1", running.tcpPort());
        ASSERT_TRUE (designer.isConnected());

        std::string name = "Foyer West";
        name.resize (32, '\0');
        ASSERT_TRUE (designer.send (cpu (0x000B, 0, 0, name)));
        const auto reply = cabrelonReceiveFrame (designer, C_replyWaitMs);
        ASSERT_EQ (26u, reply.size());
        EXPECT_EQ (0x800B, cabrelonCommandOf (reply));
        EXPECT_EQ (0, resultOf (reply));

        // This thread is the message thread: until its queue runs, nothing has changed.
        EXPECT_EQ ("Lobby Panel", identity->XgetDeviceName().toStdString());
        EXPECT_TRUE (identity->savesSoFar().empty());

        drainMessageQueue();
        EXPECT_EQ ("Foyer West", identity->XgetDeviceName().toStdString());
        EXPECT_EQ ((std::vector<std::pair<bool, std::string>> { { true, "Foyer West" } }), identity->savesSoFar());
        EXPECT_NE (std::string::npos, fileText (running.dataFolder().getChildFile ("SystemDevice.xml")).find ("Foyer West"));

        // A rename still queued when the service stops is dropped, never applied to a record
        // that may be gone.
        ASSERT_TRUE (designer.send (cpu (0x000B, 0, 0, std::string ("Late Name").append (23, '\0'))));
        ASSERT_EQ (26u, cabrelonReceiveFrame (designer, C_replyWaitMs).size());
        running.service.XstopService();
        drainMessageQueue();
        EXPECT_EQ ("Foyer West", identity->XgetDeviceName().toStdString());
    }

    settings->systemDevice = std::move (saved);
}

// A received load whose file the disk takes only part of (a full file system, a file-size limit)
// is answered at its end with the file error and leaves no file: the stream's flush keeps quiet
// about a last buffer written short, so only the bytes on disk tell. With room, the same load is
// answered "done" and the file holds every byte. Real frames go over the service's own TCP server;
// each case runs in a child of its own, whose file system and limit are its alone.
TEST (XCabrelonDeviceSide, AReceivedLoadTheDiskTookOnlyPartOfIsAnErrorWithNothingLeft)
{
    const File dataFolder = XSystemSetting::XgetApplicationSupportFolder().getChildFile ("TaldorControl");
    ASSERT_TRUE (dataFolder.createDirectory());

    struct Case
    {
        const char* name;
        bool smallFileSystem;   // the data folder on a 64 KB tmpfs of its own
        int roomLeft;           // bytes the tmpfs has left (in whole pages), when it is one
        rlim_t limit;           // the file-size limit
        int loadBytes;
        const char* answer;
    };
    const Case cases[] = {
        { "full file system, 30000 bytes into 20480", true, 20480, RLIM_INFINITY, 30000,
          "begin 0\nsegments refused 0\nend 135\nfile (none)\n" },
        { "full file system, 60000 bytes into 49152", true, 49152, RLIM_INFINITY, 60000,
          "begin 0\nsegments refused 0\nend 135\nfile (none)\n" },
        { "file-size limit of 10000, 30000 bytes", false, 0, 10000, 30000, "begin 0\nsegments refused 0\nend 135\nfile (none)\n" },
        { "file-size limit of 40000, 60000 bytes", false, 0, 40000, 60000, "begin 0\nsegments refused 0\nend 135\nfile (none)\n" },
        { "room for all of it", true, 65536, RLIM_INFINITY, 60000, "begin 0\nsegments refused 0\nend 0\nfile 60000 bytes, as sent\n" },
    };

    bool mountRefused = false;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto answer = runInChild ([&]
        {
            if (c.smallFileSystem)
            {
                if (const String refused = mountSmallFileSystem (dataFolder); refused.isNotEmpty())
                    return refused;
            }
            ::signal (SIGXFSZ, SIG_IGN);
            const rlimit bound { c.limit, c.limit };
            return ::setrlimit (RLIMIT_FSIZE, &bound) == 0 ? String() : String ("refused: setrlimit");
        },
        [&]
        {
            // The service starts in an empty data folder; the tmpfs is then filled up to the room
            // the case leaves.
            RunningCabrelonService running ({ true });
            if (const int filler = 65536 - c.roomLeft; c.smallFileSystem && filler > 0)
            {
                MemoryBlock bytes ((size_t) filler, true);
                if (! running.dataFolder().getChildFile ("filler").replaceWithData (bytes.getData(), bytes.getSize()))
                    return String ("the small file system could not be filled");
            }
            FakeTcpClient requester ("127.0.0.1", running.tcpPort());
            if (! running.service.xisTCPServerOpen() || ! requester.isConnected())
                return String ("no connection");

            const auto exchange = [&requester] (const std::string& frame)
            {
                if (! requester.send (frame))
                    return -1;
                const auto reply = cabrelonReceiveFrame (requester, C_replyWaitMs);
                return reply.size() == 26 ? (int) resultOf (reply) : -2;
            };

            std::string sent;
            String text;
            text << "begin " << exchange (cpu (0x0014)) << "\n";
            int refused = 0;
            constexpr int C_segmentBytes = 500;
            for (int number = 0; number * C_segmentBytes < c.loadBytes; ++number)
            {
                std::string data ((size_t) C_segmentBytes, '\0');
                for (size_t i = 0; i < data.size(); ++i)
                    data[i] = (char) ('a' + (number * 7 + (int) i) % 26);
                sent += data;
                refused += exchange (segment (0x0016, (uint16_t) number, data)) != 0 ? 1 : 0;
            }
            text << "segments refused " << refused << "\n";
            text << "end " << exchange (cpu (0x0018)) << "\n";

            const File file = running.dataFolder().getChildFile ("TempNetlistReceiveBuffer");
            if (! file.exists())
                text << "file (none)\n";
            else
                text << "file " << file.getSize() << " bytes, " << (fileText (file) == sent ? "as sent" : "not as sent") << "\n";
            return text;
        });

        if (answer.outcome == ChildAnswer::Outcome::refused && c.smallFileSystem)
        {
            mountRefused = true;
            continue;
        }
        ASSERT_EQ (answer.outcome, ChildAnswer::Outcome::answered) << answer.text;
        EXPECT_EQ (answer.text, String (c.answer));
    }

    if (mountRefused)
        GTEST_SKIP() << "no file system of its own may be mounted here; the file-size limit cases were checked";
}
