#include "TaldorDeviceSideTestSupport.h"
#include "support/TestWaits.h"

#include <gtest/gtest.h>
#include <atomic>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

using namespace korveltest;
using namespace korveltest::taldordevice;

namespace
{
    constexpr unsigned long long C_memberA = 0x021122334455ull;   // C_peerMac
    constexpr unsigned long long C_memberB = 0x0000ABCDEF012345ull;
    constexpr const char* C_memberAMac = "02-11-22-33-44-55";

    std::string idBytes (std::initializer_list<unsigned long long> ids)
    {
        std::string bytes;

        for (auto id : ids)
            for (int shift = 56; shift >= 0; shift -= 8)
                bytes.push_back ((char) ((id >> shift) & 0xff));

        return bytes;
    }

    std::string groupRequest (const std::string& target, const std::string& value)
    {
        return TaldorWire::frame ("ProjectGroup", { { target, value } }, TaldorWire::Kind::binary);
    }

    // The member's heartbeat naming namedIP, handed over as the UDP server hands it: with the
    // address its datagram came from.
    void receiveHeartbeat (XTaldorService& service, const std::string& mac, const std::string& namedIP,
                           const std::string& from = "127.0.0.1")
    {
        const auto frame = heartbeat (mac, namedIP);
        MemoryBlock datagram (frame.data(), frame.size());
        XDatagramSource source;
        source.address = from;
        source.port = 19153;
        service.XudpMessageFromHandler (datagram, (unsigned int) frame.size(), source, nullptr);
    }
}

//==============================================================================
TEST (XTaldorGroup, ProjectGroupRequestReplacesTheListAndTellsTheListener)
{
    RecordingControlListener listener;
    RunningService running (listener);
    ASSERT_TRUE (running.started);
    auto& service = running.service;
    service.XclearAllGroupDevices();
    FakeTaldorDesigner designer (false);
    XTaldorService::C_settings.maxGroupMembers = 4;

    const auto ask = [&] (const std::string& request) { return designer.request (running.address(), running.controlPort(), request); };
    const auto aIsMember = [&]
    {
        receiveHeartbeat (service, C_memberAMac, "127.0.0.1");
        return service.XgetGroupDeviceIP (C_memberA) == "127.0.0.1";
    };

    struct Row
    {
        const char* name;
        std::string request;
        std::string reply;
        std::vector<std::string> calls;                      // the listener's operations, in order
        std::vector<unsigned long long> reported;            // the IDs of the "group" call
        bool memberAAfter;
    };

    const auto errorWithoutSegments = esc() + "Error \r";
    const Row rows[] = {
        { "three IDs, one of them this program", groupRequest ("/Dev/GroupID", idBytes ({ C_memberA, C_ownID, C_memberB })),
          okReply(), { "clear", "group" }, { C_memberA, C_memberB }, true },
        { "another system target", groupRequest ("/Dev/Name", idBytes ({ C_memberB })), errorWithoutSegments, {}, {}, true },
        { "a target outside the table", groupRequest ("/Dev/Nothing", idBytes ({ C_memberB })), errorWithoutSegments, {}, {}, true },
        { "no IDs at all", esc() + "ProjectGroup /Dev/GroupID:\r", errorWithoutSegments, {}, {}, true },
        { "more members than the bound", groupRequest ("/Dev/GroupID", idBytes ({ 1, 2, 3, 4, 5 })), errorWithoutSegments, {}, {}, true },
        { "malformed frame", esc() + "ProjectGroup <4/Dev/GroupID:\r", errorWithoutSegments, {}, {}, true },
        { "the same ID twice", groupRequest ("/Dev/GroupID", idBytes ({ C_memberB, C_memberB, C_memberA })),
          okReply(), { "clear", "group" }, { C_memberB, C_memberA }, true },
        { "seven bytes", groupRequest ("/Dev/GroupID", std::string ("\x00\x00\x02\x11\x22\x33\x44", 7)),
          okReply(), { "clear" }, {}, false },
        { "at the bound, rest of a unit ignored", groupRequest ("/Dev/GroupID", idBytes ({ 1, 2, 3, C_memberA }) + "xyz"),
          okReply(), { "clear", "group" }, { 1, 2, 3, C_memberA }, true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        listener.clear();

        EXPECT_EQ (ask (row.request), row.reply);

        std::vector<std::string> operations;
        for (const auto& call : listener.calls())
            operations.push_back (call.operation);

        EXPECT_EQ (operations, row.calls);

        if (! row.reported.empty())
            EXPECT_EQ (listener.callsOf ("group")[0].deviceIDs, row.reported);

        EXPECT_EQ (aIsMember(), row.memberAAfter);
    }
}

TEST (XTaldorGroup, MemberIsOnlineFromItsHeartbeatUntilTheToleranceRunsOut)
{
    RecordingControlListener listener;
    RunningService running (listener, { false, false });
    auto& service = running.service;
    service.XclearAllGroupDevices();
    const unsigned long long members[] = { C_memberA, C_memberB };
    ASSERT_TRUE (service.XcreateGroupDeviceList (members, 2));
    LogCapture log;

    // A member enters offline.
    EXPECT_EQ (service.XgetGroupDeviceIP (C_memberA), "");

    // A heartbeat that names another address than its datagram came from is not taken.
    receiveHeartbeat (service, C_memberAMac, "127.0.0.9", "127.0.0.1");
    EXPECT_EQ (service.XgetGroupDeviceIP (C_memberA), "");

    // The first heartbeat over the wire stores the address and makes the member online.
    FakeTaldorDesigner designer (false);
    ASSERT_TRUE (designer.sendDatagram ("127.0.0.1", running.discoveryPort(), heartbeat (C_memberAMac, "127.0.0.1")));
    EXPECT_TRUE (waitUntil ([&] { return service.XgetGroupDeviceIP (C_memberA) == "127.0.0.1"; }, C_faultWaitMs));
    EXPECT_EQ (service.XgetGroupDeviceIP (C_memberB), "");

    // A later one from a new address replaces it.
    receiveHeartbeat (service, C_memberAMac, PeerNetwork::C_controllerAddress, PeerNetwork::C_controllerAddress);
    EXPECT_EQ (service.XgetGroupDeviceIP (C_memberA), PeerNetwork::C_controllerAddress);
    EXPECT_TRUE (log.contains (std::string ("Updating group device ip address : ") + PeerNetwork::C_controllerAddress));

    // With the tolerance 3 the countdown reads 3, 2, 1, 0 and then -1.
    const bool onlineAfterPass[] = { true, true, true, false, false };

    for (size_t pass = 0; pass < std::size (onlineAfterPass); ++pass)
    {
        service.xcheckGroupDeviceOnline();
        EXPECT_EQ (service.XgetGroupDeviceIP (C_memberA).isNotEmpty(), onlineAfterPass[pass]) << "pass " << pass + 1;
    }

    // Heartbeats of devices that are no members change nothing.
    receiveHeartbeat (service, "02-00-00-00-00-07", "127.0.0.1");
    EXPECT_EQ (service.XgetGroupDeviceIP (0x020000000007ull), "");
}

TEST (XTaldorGroup, GroupMessageGoesToEveryOnlineMemberOnItsGroupPort)
{
    RecordingControlListener listener;
    RunningService running (listener, { false, false });
    auto& service = running.service;
    service.XclearAllGroupDevices();

    FakeTaldorDeviceSettings deviceSettings;
    deviceSettings.inPeerNamespace = false;
    deviceSettings.bindAddress = "127.0.0.1";
    deviceSettings.controlPort = deviceSettings.updatePort = deviceSettings.groupPort = deviceSettings.udpPort = 0;
    FakeTaldorDevice member (deviceSettings);
    ASSERT_TRUE (member.isListening());
    XTaldorService::C_settings.groupPort = member.groupPort();

    XTaldorNumericMessage message;
    message.XinitializeMessage (KorvelTaldorCommandSet);
    message.XaddNumericSegment (KorvelTaldorCommandSet, "/Dev/Flash", 1);
    const auto wire = esc() + "Set /Dev/Flash:1\r";

    const unsigned long long members[] = { C_memberA, C_memberB };
    ASSERT_TRUE (service.XcreateGroupDeviceList (members, 2));

    // No member online: nothing is sent.
    EXPECT_TRUE (service.XsendGroupTCPMessage (&message));
    EXPECT_FALSE (member.waitFor ("Set", member.groupPort(), 1, 400));

    // One online member gets it once, on the group port.
    receiveHeartbeat (service, C_memberAMac, "127.0.0.1");
    EXPECT_TRUE (service.XsendGroupTCPMessage (&message));
    ASSERT_TRUE (member.waitFor ("Set", member.groupPort(), 1, C_faultWaitMs));
    std::vector<std::string> sent;
    for (const auto& frame : member.frames())
        if (frame.command != "KeepAlive")
            sent.push_back (frame.bytes);

    EXPECT_EQ (sent, std::vector<std::string> { wire });

    // Offline again, it is skipped; no message and no member send nothing.
    for (int pass = 0; pass < 4; ++pass)
        service.xcheckGroupDeviceOnline();

    EXPECT_TRUE (service.XsendGroupTCPMessage (&message));
    EXPECT_TRUE (service.XsendGroupTCPMessage (nullptr));
    EXPECT_FALSE (member.waitFor ("Set", member.groupPort(), 2, 400));

    // The ended sending threads are reaped.
    service.xremoveGroupProcessors();
}

TEST (XTaldorGroup, GroupListIsBounded)
{
    RecordingControlListener listener;
    RunningService running (listener, { false, false });
    auto& service = running.service;
    service.XclearAllGroupDevices();
    XTaldorService::C_settings.maxGroupMembers = 2;
    LogCapture log;

    const unsigned long long members[] = { C_memberB, 7, C_memberA };
    EXPECT_FALSE (service.XcreateGroupDeviceList (members, 3));
    EXPECT_TRUE (log.contains ("group list full"));

    receiveHeartbeat (service, C_memberAMac, "127.0.0.1");
    EXPECT_EQ (service.XgetGroupDeviceIP (C_memberA), "");   // the third was not taken

    // Own ID and repeats are refused, nothing else changes.
    service.XclearAllGroupDevices();
    const unsigned long long repeated[] = { C_ownID, C_memberA, C_memberA };
    EXPECT_FALSE (service.XcreateGroupDeviceList (repeated, 3));
    receiveHeartbeat (service, C_memberAMac, "127.0.0.1");
    EXPECT_EQ (service.XgetGroupDeviceIP (C_memberA), "127.0.0.1");
}

TEST (XTaldorGroup, GroupStateHoldsUnderConcurrentUse)
{
    // Heartbeats on the UDP threads, lists on the control connections, the countdown and the
    // sending on others, all at once (run under ThreadSanitizer).
    RecordingControlListener listener;
    RunningService running (listener);
    ASSERT_TRUE (running.started);
    auto& service = running.service;
    service.XclearAllGroupDevices();
    XTaldorService::C_settings.groupPort = pickFreeTcpPort();

    std::atomic<bool> stop { false };
    std::vector<std::thread> threads;

    threads.emplace_back ([&]
    {
        FakeTaldorDesigner designer (false);
        for (int round = 0; round < 200 && ! stop; ++round)
            designer.sendDatagram ("127.0.0.1", running.discoveryPort(), heartbeat (C_memberAMac, "127.0.0.1"));
    });

    threads.emplace_back ([&]
    {
        FakeTaldorDesigner designer (false);
        for (int round = 0; round < 40 && ! stop; ++round)
            designer.request ("127.0.0.1", running.controlPort(),
                              groupRequest ("/Dev/GroupID", idBytes ({ C_memberA, (unsigned long long) round + 1 })));
    });

    threads.emplace_back ([&]
    {
        XTaldorNumericMessage message;
        message.XinitializeMessage (KorvelTaldorCommandSet);
        message.XaddNumericSegment (KorvelTaldorCommandSet, "/Dev/Flash", 0);

        for (int round = 0; round < 200 && ! stop; ++round)
        {
            service.xcheckGroupDeviceOnline();
            service.XsendGroupTCPMessage (&message);
            service.XgetGroupDeviceIP (C_memberA);
            service.xremoveGroupProcessors();
        }
    });

    for (auto& thread : threads)
        thread.join();

    // Every list request was answered, and the last one holds.
    EXPECT_EQ (listener.count ("clear"), 40);
    EXPECT_EQ (listener.callsOf ("group").back().deviceIDs, (std::vector<unsigned long long> { C_memberA, 40 }));
}
