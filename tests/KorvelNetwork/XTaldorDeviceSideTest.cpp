/*
 * These tests drive the device side of the service over real sockets. A fake designer sends framed
 * requests to the control, update and discovery ports, and a recording listener notes what the
 * service hands on. A test then compares the reply bytes, the recorded calls and, in some cases,
 * the log. Cases sit in row tables, so each loop clears what was recorded and sets the listener's
 * result code before it sends. The TCP and UDP reset tests run in a child process, and one test
 * drives the reset thread without a service.
 */
#include "TaldorDeviceSideTestSupport.h"
#include "support/TestWaits.h"

#include <gtest/gtest.h>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace korveltest;
using namespace korveltest::taldordevice;

namespace
{
    // Each passing check for silence costs this whole time. It is also the limit of what such a
    // check proves, since a reply that comes later goes unnoticed.
    constexpr int C_noReplyWaitMs = 400;

    std::string numericFrame (const std::string& word, const std::vector<TaldorWire::Segment>& segments)
    {
        return TaldorWire::frame (word, segments, TaldorWire::Kind::numeric);
    }

    // Carries exactly one segment. A file range is not a separate argument here: callers append it
    // to the target, as in "/./a.bin[0 4 4]".
    std::string binaryFrame (const std::string& word, const std::string& target, const std::string& value)
    {
        return TaldorWire::frame (word, { { target, value } }, TaldorWire::Kind::binary);
    }

    // The child process of a test whose effect lasts for the whole process (only the first reset
    // of a run is acted on); the child reports through its exit code.
    void runInChild (const std::function<void()>& body)
    {
        // In this style the child starts the test program anew and runs the test up to the exit
        // check, so it does not inherit a half-copied set of threads. Code placed in a test before
        // runInChild would therefore run in both processes.
        GTEST_FLAG_SET (death_test_style, "threadsafe");
        // Failures recorded in the child are not seen by the parent, so they are turned into exit
        // code 1. A failed ASSERT in the body only returns from the body and still reaches that
        // code. std::_Exit runs no destructors of static objects and need not flush streams, hence
        // the flush before it; without it the child's failure messages could be lost.
        EXPECT_EXIT ({
            body();
            std::fflush (nullptr);
            std::_Exit (::testing::Test::HasFailure() ? 1 : 0);
        }, ::testing::ExitedWithCode (0), "");
    }

    // Uses the library's own formatter, so a search for the result follows that formatter's
    // spacing and letter case instead of a form written out here.
    std::string hexOf (const std::string& text)
    {
        return XUtility::XformatHexStringData (reinterpret_cast<const unsigned char*> (text.data()), (unsigned int) text.size())
                   .toStdString();
    }
}

//==============================================================================
TEST (XTaldorDeviceSide, ControlPortAnswersEachRequestAsTheFamilyExpects)
{
    // Declared before the service, here and in the other tests, so that it is destroyed after it.
    // The service calls the listener from its own threads and must not outlive it.
    RecordingControlListener listener;
    RunningService running (listener);
    // An ASSERT, because without open ports the checks below would only report follow-up failures.
    ASSERT_TRUE (running.started);
    FakeTaldorDesigner designer (false);

    // The update port is asked from the running service because it is not fixed in this test. The
    // order of the two segments matters, as replies are compared byte for byte.
    const auto keepAliveReply = numericFrame ("KeepAlive", { { "/Sys/UpdatePort", std::to_string (running.updatePort()) },
                                                             { "/Sys/Status", "0" } });

    // When the listener is called, its code decides the reply: 0 gives the OK reply, 5 gives error
    // 5. When it is not called, the code must have no effect, which is why the connection test
    // sets 5 and still expects OK.
    struct Row
    {
        const char* name;
        std::string request;
        int listenerCode;           // the result code the listener leaves
        std::string reply;
        // Counts single targets, not requests. 0 means that the service answered without asking
        // the listener.
        int listenerCalls;
    };

    // In "last segment decides" the request has two segments but makes one call: /Int/TcpTest is
    // kept by the service, /Dev/Mute goes to the listener, and its code 4 becomes the reply. The
    // error codes the service gives by itself differ by cause: 0 for a malformed device
    // information request, 1 for other malformed, empty or unknown internal requests, 2 for
    // commands that this port does not take.
    const Row rows[] = {
        { "keep-alive", esc() + "KeepAlive \r", 0, keepAliveReply, 0 },
        { "connection test", numericFrame ("Get", { { "/Int/TcpTest", "" } }), 5, okReply(), 0 },
        { "other internal target", numericFrame ("Get", { { "/Int/UdpTest", "" } }), 0, errorReply (1), 0 },
        { "handled", numericFrame ("Set", { { "/Dev/Flash", "1" } }), 0, okReply(), 1 },
        { "listener's error", numericFrame ("Set", { { "/Dev/Unknown", "1" } }), 5, errorReply (5), 1 },
        { "last segment decides", numericFrame ("Set", { { "/Int/TcpTest", "" }, { "/Dev/Mute", "1" } }), 4, errorReply (4), 1 },
        { "string request", stringFrame ("GetStr", { { "/Dev/Name", "" } }), 0, okReply(), 1 },
        { "no segment", esc() + "Get \r", 0, errorReply (1), 0 },
        { "malformed request", esc() + "Get <12/Dev/Mute:\r", 0, errorReply (1), 0 },
        { "malformed device info request", esc() + "DevInfo <3/Int/SrcMac:\r", 0, errorReply (0), 0 },
        { "heartbeat", stringFrame ("HeartBeat", { { "/Int/SrcMac", C_peerMac } }), 0, errorReply (2), 0 },
        { "ok", okReply(), 0, errorReply (2), 0 },
        { "error", errorReply (10), 0, errorReply (2), 0 },
        { "network setup by TCP", stringFrame ("SetEthernet", { { "/Sys/Ip", "10.0.0.9" } }), 0, errorReply (2), 0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Has to come before the request, or the calls of earlier rows would be counted for this
        // one.
        listener.clear();
        listener.resultCode = row.listenerCode;

        // Returns once the reply is read. A reply with the listener's code can only be made after
        // the listener was called, so the count below needs no further wait.
        EXPECT_EQ (designer.request (running.address(), running.controlPort(), row.request), row.reply);
        EXPECT_EQ (listener.count ("target"), row.listenerCalls);
    }
}

// The reply must be built from the program's own data and from nothing in the request, so three
// very different requests have to give the same values.
TEST (XTaldorDeviceSide, DeviceInformationIsThisProgramsWhateverTheRequestCarries)
{
    RecordingControlListener listener;
    RunningService running (listener);
    ASSERT_TRUE (running.started);
    FakeTaldorDesigner designer (false);

    // One request with addresses, one that carries a foreign device name, and one with no segments
    // at all. The second would show a reply that merely echoes its input.
    const std::string requests[] = {
        stringFrame ("DevInfo", { { "/Int/SrcMac", C_peerMac }, { "/Int/DestMac", "00-00-00-00-00-00" } }),
        stringFrame ("DevInfo", { { "/Dev/Name", "somebody else" } }),
        esc() + "DevInfo \r",
    };

    for (const auto& request : requests)
    {
        const auto reply = designer.request (running.address(), running.controlPort(), request);
        // Reads one value out of the string reply. It captures by reference and is used only while
        // this turn's reply exists.
        const auto value = [&] (const char* target) { return TaldorWire::valueOf (reply, TaldorWire::Kind::string, target); };

        EXPECT_EQ (TaldorWire::commandOf (reply), "DevInfo");
        EXPECT_EQ (value ("/Sys/Mac"), C_ownMac);
        EXPECT_EQ (value ("/Dev/Name"), "Lobby Panel");
        EXPECT_EQ (value ("/Sys/CtrlPort"), std::to_string (running.controlPort()));
    }

    // A name changed since is in the next answer.
    running.own.XsetDeviceName ("Hall Panel");
    // The same bare request as before now gives the new name, so the name is read when the answer
    // is built and not stored when the service starts.
    const auto reply = designer.request (running.address(), running.controlPort(), requests[2]);
    EXPECT_EQ (TaldorWire::valueOf (reply, TaldorWire::Kind::string, "/Dev/Name"), "Hall Panel");
}

TEST (XTaldorDeviceSide, RequestsOnAnUpdateConnectionGoToTheUpdateListenerUnanswered)
{
    RecordingControlListener listener;
    RunningService running (listener);
    ASSERT_TRUE (running.started);
    FakeTaldorDesigner designer (false);

    // The first request opens the connection; the service registers it with an ID.
    const auto request = numericFrame ("Set", { { "/DSP/1/2/3", "5" }, { "/Int/TcpTest", "" } });
    // The empty string is the expected result: the designer waits the full time and gets nothing.
    // The request has two segments, but only /DSP/1/2/3 may appear as an update, because
    // /Int/TcpTest is internal.
    EXPECT_EQ (designer.request (running.address(), running.updatePort(), request, C_noReplyWaitMs), "");
    // There is no reply to wait for on this port, so the recorded call itself shows that the
    // request was processed.
    ASSERT_TRUE (listener.waitFor ("update", 1, C_faultWaitMs));

    const auto detected = listener.callsOf ("detected");
    // Checked with ASSERT because the first element is read below.
    ASSERT_EQ (detected.size(), 1u);
    const auto updates = listener.callsOf ("update");
    ASSERT_EQ (updates.size(), 1u);
    EXPECT_EQ (updates[0].connectionID, detected[0].connectionID);
    // Equal IDs alone would also pass if both were negative, so the sign is checked separately.
    EXPECT_GE (updates[0].connectionID, 0);
    EXPECT_EQ (updates[0].command, (int) KorvelTaldorCommandSet);
    EXPECT_EQ (updates[0].target, "/DSP/1/2/3");
    EXPECT_EQ (updates[0].value, "5");
    // Update requests take another callback than control requests. A call here would mean that the
    // two ports were mixed up.
    EXPECT_EQ (listener.count ("target"), 0);

    // A malformed request there is not answered either.
    EXPECT_EQ (designer.request (running.address(), running.updatePort(), esc() + "Get <1/Dev:\r", C_noReplyWaitMs), "");
}

//==============================================================================
TEST (XTaldorDeviceSide, FileRequestsReachTheListenerOnlyWithPathsInsideTheDataFolder)
{
    RecordingControlListener listener;
    RunningService running (listener);
    ASSERT_TRUE (running.started);
    FakeTaldorDesigner designer (false);
    const auto folder = running.dataFolder();
    // The parent is a complete, existing path outside the folder, used below for a delete request
    // that must be refused.
    const auto parent = File (folder).getParentDirectory().getFullPathName().toStdString();

    struct Row
    {
        const char* name;
        std::string word;
        std::string path;           // the requested path (ranges are added for uploads and downloads)
        std::string handedOn;       // the path the listener gets; empty: refused with 8
    };

    // A leading "/./" stands for the data folder and inner dots are removed, so
    // "/./ConfigXML/./a.xml" arrives as the folder followed by "/ConfigXML/a.xml". The "sibling
    // folder" row shares all leading characters with the data folder, so a comparison of text
    // without a separator would let it in. In "parent deeper" the first ".." only leaves ConfigXML
    // and the second one leaves the data folder. The folder itself is refused too, so a delete
    // cannot remove it whole.
    const Row rows[] = {
        { "panel file", "GetFileInfo", "/./ControlPanelConfig.xml", folder + "/ControlPanelConfig.xml" },
        { "definition subfolder", "GetFileInfo", "/./ConfigXML/Protocols.xml", folder + "/ConfigXML/Protocols.xml" },
        { "driver cache", "DeleteFile", "/./LuaDriverCache/12/driver.lua", folder + "/LuaDriverCache/12/driver.lua" },
        { "inner dot", "GetFileInfo", "/./ConfigXML/./a.xml", folder + "/ConfigXML/a.xml" },
        { "absolute inside", "GetFileInfo", folder + "/Settings.xml", folder + "/Settings.xml" },
        { "upload", "UploadFile", "/./ConfigXML/b.xml", folder + "/ConfigXML/b.xml" },
        { "download", "DownloadFile", "/./TaldorSystem.log", folder + "/TaldorSystem.log" },
        { "absolute elsewhere", "GetFileInfo", "/etc/passwd", "" },
        { "upload elsewhere", "UploadFile", "/tmp/x.bin", "" },
        { "parent of the folder", "DeleteFile", "/./../Settings.xml", "" },
        { "parent deeper", "GetFileInfo", "/./ConfigXML/../../x", "" },
        { "absolute with parent", "DownloadFile", folder + "/../x", "" },
        { "sibling folder", "GetFileInfo", folder + "Other/x", "" },
        { "the folder itself", "DeleteFile", "/./", "" },
        { "the folder's parent", "DeleteFile", parent, "" },
        { "not UTF-8", "GetFileInfo", "/./\xff\xfe.xml", "" },
    };

    // With the listener set to succeed, an error 8 below can only come from the service's own path
    // check.
    listener.resultCode = 0;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        listener.clear();

        // Uploads and downloads travel as binary frames with a range behind the path; the other
        // file commands are string frames with an empty value.
        const bool ranged = row.word == "UploadFile" || row.word == "DownloadFile";
        const auto request = ranged ? binaryFrame (row.word, row.path + "[0 4 4]", "abcd")
                                    : stringFrame (row.word, { { row.path, "" } });

        const auto reply = designer.request (running.address(), running.controlPort(), request);
        const auto calls = listener.calls();

        if (row.handedOn.empty())
        {
            // The reply alone would not be enough, since a listener can also answer 8. Only the
            // empty call list shows that the path was stopped before it.
            EXPECT_EQ (reply, errorReply (8));
            EXPECT_TRUE (calls.empty());
            continue;
        }

        EXPECT_EQ (reply, okReply());
        ASSERT_EQ (calls.size(), 1u);
        EXPECT_EQ (calls[0].target, row.handedOn);

        if (ranged)
        {
            // The range has been cut off the target and split into numbers, which is why the path
            // above is compared without its bracket.
            EXPECT_EQ (calls[0].range, (std::vector<uint32> { 0, 4, 4 }));
            EXPECT_EQ (calls[0].value, "abcd");
        }
    }
}

TEST (XTaldorDeviceSide, FileRequestsAnswerWithTheListenersErrorCode)
{
    RecordingControlListener listener;
    RunningService running (listener);
    ASSERT_TRUE (running.started);
    FakeTaldorDesigner designer (false);
    // Bounds the total size that an upload announces, not the size of one chunk: "[0 4 1000]"
    // passes and "[0 4 1001]" is refused with 9, though both carry the same four bytes.
    XTaldorService::C_settings.maxUploadFileBytes = 1000;

    struct Row
    {
        const char* name;
        std::string request;
        int listenerCode;
        std::string reply;
        int listenerCalls;
        // Whether exactly one error line is expected. Requests that the service refuses before
        // calling the listener write none of these lines.
        bool errorLine;
    };

    // A range is start, end and total, with the end not included: "[0 4 4]" is four bytes of four,
    // and "[5 5 9]" holds none. The chunk row covers 1048577 bytes, one more than 1 MiB. Its total
    // of 3000000 is also past the upload bound, yet it gets 1 and not 9, so the check of the range
    // itself wins.
    const auto upload = [] (const std::string& range, const std::string& data)
    {
        return binaryFrame ("UploadFile", "/./a.bin" + range, data);
    };

    // An error line is written for what went wrong; "not found" answers a designer's question
    // whether a file is there (its information, its deletion) and is no error.
    const Row rows[] = {
        { "file information", stringFrame ("GetFileInfo", { { "/./a.bin", "" } }), 0, okReply(), 1, false },
        { "missing file", stringFrame ("GetFileInfo", { { "/./a.bin", "" } }), 8, errorReply (8), 1, false },
        { "delete of a missing file", stringFrame ("DeleteFile", { { "/./a.bin", "" } }), 8, errorReply (8), 1, false },
        { "delete that failed", stringFrame ("DeleteFile", { { "/./a.bin", "" } }), 1, errorReply (1), 1, true },
        { "download of a missing file", binaryFrame ("DownloadFile", "/./a.bin[0 4 4]", ""), 8, errorReply (8), 1, true },
        { "upload at a wrong offset", upload ("[4 8 8]", "abcd"), 9, errorReply (9), 1, true },
        { "download of another size", binaryFrame ("DownloadFile", "/./a.bin[0 4 4]", ""), 9, errorReply (9), 1, true },
        { "left unhandled", upload ("[0 4 4]", "abc"), 1, errorReply (1), 1, true },
        { "upload at the bound", upload ("[0 4 1000]", "abcd"), 0, okReply(), 1, false },
        { "upload past the bound", upload ("[0 4 1001]", "abcd"), 0, errorReply (9), 0, false },
        { "no range", binaryFrame ("UploadFile", "/./a.bin", "abcd"), 0, errorReply (1), 0, false },
        { "empty range", upload ("[5 5 9]", "abcd"), 0, errorReply (1), 0, false },
        { "end past the total", upload ("[0 10 5]", "abcd"), 0, errorReply (1), 0, false },
        { "chunk too long", upload ("[0 1048577 3000000]", "abcd"), 0, errorReply (1), 0, false },
        { "no segment", esc() + "DeleteFile \r", 0, errorReply (1), 0, false },
    };

    LogCapture log;
    const std::string errorLine = "Error processing file request message";

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        listener.clear();
        listener.resultCode = row.listenerCode;
        // The capture goes on collecting over all rows, so each row is judged by the difference
        // and not by the total.
        const int linesBefore = log.count (errorLine);

        EXPECT_EQ (designer.request (running.address(), running.controlPort(), row.request), row.reply);
        // Counts calls of every kind, so a file request that reached the listener by a wrong
        // callback would show as well.
        EXPECT_EQ ((int) listener.calls().size(), row.listenerCalls);
        // The line is written before the answer goes out.
        EXPECT_EQ (log.count (errorLine) - linesBefore, row.errorLine ? 1 : 0);
    }

    // Without a listener nobody handled the request.
    XTaldorService::XgetInstance()->XremoveControlCommandListener (&listener);
    // The first row got the OK reply with a listener present. The same request now gets 1, the
    // code that also stands for a request left unhandled.
    EXPECT_EQ (designer.request (running.address(), running.controlPort(), rows[0].request), errorReply (1));
    // Puts the listener back, so that the service ends the test with the listener it started with.
    XTaldorService::XgetInstance()->XaddControlCommandListener (&listener);
}

// Three ways through the service are tried with the same secret: a command that the listener
// rejects, a command word that is not known, and a setup datagram that is refused.
TEST (XTaldorDeviceSide, PasswordsNeverReachTheLog)
{
    RecordingControlListener listener;
    RunningService running (listener);
    ASSERT_TRUE (running.started);
    FakeTaldorDesigner designer (false);
    const std::string secret = "hunter2-Secret";
    const auto password = [&] (const std::string& word)
    {
        return stringFrame (word, { { "/Dev/Password", secret }, { "/Dev/Name", "x" } });
    };

    // Debug output has to be on. With a stricter level the search could succeed merely because the
    // detailed lines were never written.
    ScopedLogLevel level (XLogLevelDebug);
    LogCapture log;
    // A failing listener makes the service take its error path, where a log line is likely to
    // quote the request.
    listener.resultCode = 4;

    EXPECT_EQ (designer.request (running.address(), running.controlPort(), password ("SetStr")), errorReply (4));
    EXPECT_EQ (designer.request (running.address(), running.controlPort(), password ("SetStrx"), C_noReplyWaitMs), "");
    EXPECT_TRUE (designer.sendDatagram (running.address(), running.discoveryPort(), password ("SetEthernet")));
    // A datagram has no reply, so this line shows that it has been processed. Searching the log
    // earlier could miss what it writes.
    EXPECT_TRUE (log.waitFor ("Error processing UDP device ethernet setup message", 1, C_faultWaitMs));
    // The two calls are the two segments of the SetStr request. The unknown command and the
    // datagram add none.
    EXPECT_EQ (listener.count ("target"), 2);

    // Guards the next two checks: an empty log would pass them without proving anything.
    EXPECT_TRUE (log.contains ("/Dev/Password"));   // the targets are there ...
    EXPECT_FALSE (log.contains (secret));           // ... their values are not
    // Only the first six characters are searched for, because a hex dump may break or cut a longer
    // value and the full text would then not be found.
    EXPECT_FALSE (log.contains (hexOf (secret.substr (0, 6))));
}

//==============================================================================
TEST (XTaldorDeviceSide, UdpTestIsAnsweredToTheTesterAndAnswersAreReported)
{
    RecordingControlListener listener;
    RecordingDeviceListener devices;
    RunningService running (listener, {}, &devices);
    ASSERT_TRUE (running.started);
    FakeTaldorDesigner designer (false);
    // Only the broadcasts to the service's port: its answers.
    FakeUdpReceiver answers (running.discoveryPort(), "255.255.255.255");

    const auto run = [] (const std::string& source, const std::string& destination, const char* test)
    {
        return stringFrame ("Run", { { "/Int/SrcMac", source }, { "/Int/DestMac", destination }, { test, "1" } });
    };

    struct Row
    {
        const char* name;
        std::string datagram;
        std::string answer;                          // empty: none
        // The whole list since the start of the test, as the device listener is not cleared
        // between rows. The last row repeats the one ID of the row before it, which means that it
        // added nothing.
        std::vector<unsigned long long> reported;    // test results after the row
    };

    // The answer swaps the two addresses: the tester's source becomes the destination, and
    // /Int/UdpTest becomes /Int/UdpTestResp. A test that names this program as its source is
    // ignored even when it is sent to every device.
    const Row rows[] = {
        { "test of this program", run (C_peerMac, C_ownMac, "/Int/UdpTest"),
          stringFrame ("Run", { { "/Int/SrcMac", C_ownMac }, { "/Int/DestMac", C_peerMac }, { "/Int/UdpTestResp", "1" } }),
          {} },
        { "test of another device", run (C_peerMac, "02-00-00-00-00-01", "/Int/UdpTest"), "", {} },
        { "test from this program", run (C_ownMac, "00-00-00-00-00-00", "/Int/UdpTest"), "", {} },
        { "answer to this program's test", run (C_peerMac, C_ownMac, "/Int/UdpTestResp"), "", { C_peerID } },
        { "answer to another's test", run (C_peerMac, "02-00-00-00-00-01", "/Int/UdpTestResp"), "", { C_peerID } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Drops the answer of an earlier row, which would otherwise satisfy or spoil the count
        // below.
        answers.clear();

        ASSERT_TRUE (designer.sendDatagram (running.address(), running.discoveryPort(), row.datagram));

        // A row without an answer waits for one in vain first, so a late report would be seen.
        if (row.answer.empty())
            EXPECT_FALSE (answers.waitForCount (1, C_noReplyWaitMs));
        else
        {
            // Stops here without an answer, because the next line reads the first datagram.
            ASSERT_TRUE (answers.waitForCount (1, C_faultWaitMs));
            EXPECT_EQ (answers.datagrams()[0].bytes, row.answer);
        }

        EXPECT_TRUE (waitUntil ([&] { return devices.results() == row.reported; }, C_faultWaitMs));
    }
}

// Setup by datagram is stricter than the UDP test: the destination must be exactly this program,
// another device must be named as the source, and all four addresses must be present and valid.
TEST (XTaldorDeviceSide, NetworkSetupIsHandedOnOnlyWhenCompleteAndAddressedToThisProgram)
{
    RecordingControlListener listener;
    RunningService running (listener);
    ASSERT_TRUE (running.started);
    FakeTaldorDesigner designer (false);
    LogCapture log;

    // Puts the two device addresses in front and keeps the other segments in the given order, so a
    // row can leave out or reorder single values.
    const auto setup = [] (const std::string& destination, std::vector<TaldorWire::Segment> values)
    {
        std::vector<TaldorWire::Segment> segments { { "/Int/SrcMac", C_peerMac }, { "/Int/DestMac", destination } };
        segments.insert (segments.end(), values.begin(), values.end());
        return stringFrame ("SetEthernet", segments);
    };

    const TaldorWire::Segment ip { "/Sys/Ip", "10.1.2.3" }, gateway { "/Sys/Gateway", "10.1.2.254" },
                              subnet { "/Sys/Subnet", "255.255.255.0" }, dns { "/Sys/DNSIp", "8.8.4.4" };

    struct Row
    {
        const char* name;
        std::string datagram;
        std::string handedOn;       // "ip gateway subnet dns dhcp"; empty: refused
    };

    // The second row sends the values in reverse order and gets the same result, so they are found
    // by target and not by position. It also shows the default: without a DHCP segment the
    // listener gets 1, while an explicit "0" gives 0. In the bad address 300 is more than the 255
    // that one part can hold.
    const Row rows[] = {
        { "static", setup (C_ownMac, { ip, gateway, subnet, dns, { "/Sys/Dhcp", "0" } }), "10.1.2.3 10.1.2.254 255.255.255.0 8.8.4.4 0" },
        { "no DHCP segment", setup (C_ownMac, { dns, subnet, gateway, ip }), "10.1.2.3 10.1.2.254 255.255.255.0 8.8.4.4 1" },
        { "DHCP on", setup (C_ownMac, { ip, gateway, subnet, dns, { "/Sys/Dhcp", "1" } }), "10.1.2.3 10.1.2.254 255.255.255.0 8.8.4.4 1" },
        { "address out of range", setup (C_ownMac, { { "/Sys/Ip", "300.1.2.3" }, gateway, subnet, dns }), "" },
        { "to every device", setup ("00-00-00-00-00-00", { ip, gateway, subnet, dns }), "" },
        { "to another device", setup ("02-00-00-00-00-01", { ip, gateway, subnet, dns }), "" },
        { "no DNS server", setup (C_ownMac, { ip, gateway, subnet }), "" },
        { "no gateway", setup (C_ownMac, { ip, subnet, dns }), "" },
        { "no address", setup (C_ownMac, { gateway, subnet, dns }), "" },
        { "no source", stringFrame ("SetEthernet", { { "/Int/DestMac", C_ownMac }, ip, gateway, subnet, dns }), "" },
        { "from this program", stringFrame ("SetEthernet", { { "/Int/SrcMac", C_ownMac }, { "/Int/DestMac", C_ownMac },
                                                             ip, gateway, subnet, dns }), "" },
    };

    // The log is not cleared between rows, so the number of refusals so far says how many lines to
    // wait for. The first refused row waits for 1, the next for 2.
    int refused = 0;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        listener.clear();
        ASSERT_TRUE (designer.sendDatagram (running.address(), running.discoveryPort(), row.datagram));

        if (row.handedOn.empty())
        {
            // The line proves that the datagram was handled. Without this wait, the zero below
            // could just mean that it had not arrived yet.
            ASSERT_TRUE (log.waitFor ("Error processing UDP device ethernet setup message", ++refused, C_faultWaitMs));
            EXPECT_EQ (listener.count ("ethernet"), 0);
            continue;
        }

        ASSERT_TRUE (listener.waitFor ("ethernet", 1, C_faultWaitMs));
        EXPECT_EQ (listener.callsOf ("ethernet")[0].value, row.handedOn);
    }

    // Commands that are no device commands are not taken by datagram.
    ASSERT_TRUE (designer.sendDatagram (running.address(), running.discoveryPort(), stringFrame ("DevInfo", {})));
    EXPECT_TRUE (log.waitFor ("Unexpected Message Command for UDP:4", 1, C_faultWaitMs));
}

//==============================================================================
TEST (XTaldorDeviceSide, ResetByTcpIsAnsweredAtOnceAndActedOnOnceAfterTheDelay)
{
    // Everything is built inside the body, so the service, its listener and the flag that lets one
    // reset through live only in the child.
    runInChild ([]
    {
        RecordingControlListener listener;
        RunningService running (listener);
        ASSERT_TRUE (running.started);
        FakeTaldorDesigner designer (false);
        const auto reset = stringFrame ("Reset", {});

        // A delay long enough that the answer is read before the reset, even on a loaded machine.
        XTaldorService::C_settings.resetDelayMs = 1500;

        EXPECT_EQ (designer.request (running.address(), running.controlPort(), reset), okReply());
        // Read straight after the reply, while the delay of 1500 ms is still running.
        EXPECT_EQ (listener.count ("reset"), 0);
        ASSERT_TRUE (listener.waitFor ("reset", 1, 10000));
        // The reset must not run on the thread that made the request; this compares the recorded
        // thread with the test's own.
        EXPECT_NE (listener.callsOf ("reset")[0].thread, std::this_thread::get_id());

        // Later requests are still answered and do nothing.
        EXPECT_EQ (designer.request (running.address(), running.controlPort(), reset), okReply());
        ASSERT_TRUE (designer.sendDatagram (running.address(), running.discoveryPort(),
                                            stringFrame ("Reset", { { "/Int/SrcMac", C_peerMac }, { "/Int/DestMac", C_ownMac } })));
        // Three delays, here 4500 ms, give a wrongly accepted second reset ample time to show
        // before the count is read.
        Thread::sleep (3 * XTaldorService::C_settings.resetDelayMs);
        EXPECT_EQ (listener.count ("reset"), 1);
    });
}

TEST (XTaldorDeviceSide, ResetByUdpIsActedOnOnlyWhenAddressedToThisProgramAlone)
{
    runInChild ([]
    {
        RecordingControlListener listener;
        RunningService running (listener);
        ASSERT_TRUE (running.started);
        FakeTaldorDesigner designer (false);
        LogCapture log;

        // Each datagram in the list below breaks one condition: sent to all devices, sent to
        // another device, sent by this program itself, no source, no destination, or a source that
        // cannot be read.
        const auto reset = [] (std::vector<TaldorWire::Segment> segments) { return stringFrame ("Reset", segments); };

        // None of these may reset, or set the flag that lets only one reset through.
        const std::string refused[] = {
            reset ({ { "/Int/SrcMac", C_peerMac }, { "/Int/DestMac", "00-00-00-00-00-00" } }),
            reset ({ { "/Int/SrcMac", C_peerMac }, { "/Int/DestMac", "02-00-00-00-00-01" } }),
            reset ({ { "/Int/SrcMac", C_ownMac }, { "/Int/DestMac", C_ownMac } }),
            reset ({ { "/Int/DestMac", C_ownMac } }),
            reset ({ { "/Int/SrcMac", C_peerMac } }),
            reset ({ { "/Int/SrcMac", "not a mac" }, { "/Int/DestMac", C_ownMac } }),
        };

        // Each datagram is sent only after the line for the one before it was seen. The log keeps
        // all lines, so index 0 waits for one line and index 5 for six, and a failure names the
        // datagram that was let through.
        for (size_t index = 0; index < std::size (refused); ++index)
        {
            ASSERT_TRUE (designer.sendDatagram (running.address(), running.discoveryPort(), refused[index]));
            ASSERT_TRUE (log.waitFor ("Error processing UDP device reset message", (int) index + 1, C_faultWaitMs)) << index;
        }

        // Meaningful only after the loop, when all six datagrams are known to have been handled.
        EXPECT_EQ (listener.count ("reset"), 0);

        // Addressed to this program: acted on at once, on the datagram's thread.
        ASSERT_TRUE (designer.sendDatagram (running.address(), running.discoveryPort(),
                                            reset ({ { "/Int/SrcMac", C_peerMac }, { "/Int/DestMac", C_ownMac } })));
        // This also shows that none of the refused datagrams used up the single reset.
        ASSERT_TRUE (listener.waitFor ("reset", 1, C_faultWaitMs));

        // From then on a reset by TCP is answered and does nothing.
        EXPECT_EQ (designer.request (running.address(), running.controlPort(), reset ({})), okReply());
        Thread::sleep (3 * XTaldorService::C_settings.resetDelayMs);
        EXPECT_EQ (listener.count ("reset"), 1);
    });
}

// Works on the thread class alone, so no service and no child process are needed.
TEST (XTaldorDeviceSide, ResetThreadCallsTheListenersOnceAfterItsDelayUnlessStopped)
{
    struct Row
    {
        const char* name;
        bool stopEarly;
        int calls;
    };

    const Row rows[] = { { "runs out", false, 1 }, { "stopped during the delay", true, 0 } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        RecordingControlListener listener;
        // The thread gets a pointer to this list, so the list and its listener are declared first
        // and outlive it.
        XNetworkListenerList<XTaldorControlCommandListener> list;
        list.Xadd (&listener);

        XTaldorResetProcessor thread;
        // The 60000 ms are far longer than the 2000 ms allowed for stopping, so the early stop
        // succeeds only if it interrupts the delay.
        thread.XsetDelay (row.stopEarly ? 60000 : 100);
        thread.XsetListener (&list);
        ASSERT_TRUE (thread.startThread());

        if (row.stopEarly)
            EXPECT_TRUE (XNetworkIO::XstopThread (&thread, 2000));
        else
            EXPECT_TRUE (listener.waitFor ("reset", 1, C_faultWaitMs));

        // The count is read after the thread has ended, when no late call can change it.
        EXPECT_TRUE (thread.waitForThreadToExit (C_faultWaitMs));
        EXPECT_EQ (listener.count ("reset"), row.calls);
    }
}

//==============================================================================
// The whole road: a designer tool in the peer namespace talks to this program on the fixed ports.
TEST (XTaldorDeviceSide, DesignerToolInThePeerNamespaceGetsItsAnswersOnTheFixedPorts)
{
    ASSERT_TRUE (PeerNetwork::available());
    FixedPortsLock fixedPorts;
    // The lock is taken before the service opens the fixed ports. As it is declared first, it is
    // also released last, after the service is gone.
    ASSERT_TRUE (fixedPorts.isHeld());

    RecordingControlListener listener;
    ServiceOptions options;
    options.fixedPorts = true;
    options.ownIP = PeerNetwork::C_controllerAddress;
    RunningService running (listener, options);
    ASSERT_TRUE (running.started) << running.failedPorts.size();

    FakeTaldorDesigner designer (true, 19153);
    const std::string controller = PeerNetwork::C_controllerAddress;
    const auto ask = [&] (const std::string& request) { return designer.request (controller, 19150, request); };

    // Keep-alive.
    EXPECT_EQ (ask (esc() + "KeepAlive \r"), esc() + "KeepAlive /Sys/UpdatePort:19151;/Sys/Status:0\r");

    // Device information.
    const auto info = ask (stringFrame ("DevInfo", { { "/Int/SrcMac", C_peerMac }, { "/Int/DestMac", "00-00-00-00-00-00" } }));
    const auto value = [&] (const char* target) { return TaldorWire::valueOf (info, TaldorWire::Kind::string, target); };
    EXPECT_EQ (TaldorWire::commandOf (info), "DevInfo");
    EXPECT_EQ (value ("/Int/SrcMac"), C_ownMac);
    EXPECT_EQ (value ("/Sys/Ip"), controller);
    EXPECT_EQ (value ("/Sys/CtrlPort"), "19150");
    EXPECT_EQ (value ("/Sys/UpdatePort"), "19151");
    EXPECT_EQ (value ("/Dev/Model"), "Palvet Controller");

    // The connection test, and the group list.
    EXPECT_EQ (ask (numericFrame ("Get", { { "/Int/TcpTest", "" } })), okReply());
    // The length is given because the data begins with a zero byte; built from the literal alone,
    // the string would be empty.
    const std::string members ("\x00\x00\x02\x11\x22\x33\x44\x55" "\x00\x00\x02\xAA\xBB\xCC\xDD\xEE", 16);
    EXPECT_EQ (ask (binaryFrame ("ProjectGroup", "/Dev/GroupID", members)), okReply());
    ASSERT_EQ (listener.callsOf ("group").size(), 1u);
    // The sixteen bytes sent lead to a single ID in the list that the listener gets.
    EXPECT_EQ (listener.callsOf ("group")[0].deviceIDs, (std::vector<unsigned long long> { C_peerID }));

    // The error replies 0, 1 and 2.
    EXPECT_EQ (ask (esc() + "DevInfo <1/Int/SrcMac:\r"), errorReply (0));
    EXPECT_EQ (ask (numericFrame ("Get", { { "/Int/UdpTest", "" } })), errorReply (1));
    EXPECT_EQ (ask (stringFrame ("HeartBeat", { { "/Int/SrcMac", C_peerMac } })), errorReply (2));

    // The group port answers like the control port.
    EXPECT_EQ (designer.request (controller, 19152, numericFrame ("Get", { { "/Int/TcpTest", "" } })), okReply());

    // A UDP test sent to every device is answered by a broadcast that reaches the tool.
    ASSERT_TRUE (designer.sendDatagram (PeerNetwork::C_limitedBroadcast, 19153,
                                        stringFrame ("Run", { { "/Int/SrcMac", C_peerMac },
                                                              { "/Int/DestMac", "00-00-00-00-00-00" },
                                                              { "/Int/UdpTest", "1" } })));
    const auto expected = stringFrame ("Run", { { "/Int/SrcMac", C_ownMac }, { "/Int/DestMac", C_peerMac },
                                                { "/Int/UdpTestResp", "1" } });
    // Looks through all datagrams on every poll, since the tool may receive others before the
    // answer and their order is not fixed.
    EXPECT_TRUE (waitUntil ([&]
    {
        for (const auto& datagram : designer.datagrams())
            if (datagram.bytes == expected)
                return true;
        return false;
    }, 3000));
}
