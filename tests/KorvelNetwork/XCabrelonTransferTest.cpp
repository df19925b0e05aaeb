/*
 * Runs the transfers of XCabrelonService against a fake peer and checks what goes over the wire,
 * what data arrives, which progress is reported and what is logged. Each test asserts that the
 * peer network is there, then gets a peer and a rig from transferRig, calls the service and
 * compares the recorded frames. A segmented transfer is one begin message, one data message per
 * segment and one end message. Loads are checked against what the peer kept, reads against the
 * caller's buffer. Whole-file loads go out as a single extended frame instead.
 */
#include "CabrelonRequestTestSupport.h"

using namespace korveltest;
using namespace korveltest::cabrelonrequests;

namespace
{
    // Bytes that differ from segment to segment, so that a misplaced segment shows.
    std::string imageOf (size_t size)
    {
        // index * 7 repeats every 256 bytes, so on its own it would make all blocks of 1024 bytes
        // alike. Adding index / 1024 shifts each block by one: byte 0 is 0, byte 1024 is 1 and
        // byte 2048 is 2.
        std::string image (size, '\0');
        for (size_t index = 0; index < size; ++index)
            image[index] = (char) ((index * 7 + index / 1024) & 0xFF);
        return image;
    }

    // The segmented calls take a non-const unsigned char pointer, so a load works on a copy and
    // the image stays as it was for the comparison afterwards.
    std::vector<unsigned char> bytesOf (const std::string& text)
    {
        return { text.begin(), text.end() };
    }

    // Both objects live on the heap, so their addresses stay the same when a Transfer is moved.
    // Members are destroyed in reverse order, so the rig goes before the peer whose responder it
    // was given. Keep the peer declared first.
    struct Transfer
    {
        std::unique_ptr<FakeCabrelonTransferPeer> peer;
        std::unique_ptr<DeviceRig> rig;
    };

    // A rig whose device serves the given image for reads and keeps loads.
    Transfer transferRig (const std::string& image, uint16_t segmentSize, std::vector<uint16_t> readCodes,
                          std::vector<uint16_t> loadCodes)
    {
        Transfer transfer;
        // The peer has to exist before the rig, because the rig's device is built from the peer's
        // responder.
        transfer.peer = std::make_unique<FakeCabrelonTransferPeer> (CabrelonMac { 0x00, 0x1C, 0x2B, 0x10, 0x20, 0x30 }, image,
                                                                    segmentSize, std::move (readCodes), std::move (loadCodes));
        transfer.rig = std::make_unique<DeviceRig> (transfer.peer->responder());
        return transfer;
    }

    // The command sequence of one whole transfer. For a netlist read of three segments, (19, 21,
    // 23, 3) gives 19, 21, 21, 21, 23.
    std::vector<uint16_t> expectedCodes (uint16_t begin, uint16_t data, uint16_t end, size_t segments)
    {
        std::vector<uint16_t> codes { begin };
        codes.insert (codes.end(), segments, data);
        codes.push_back (end);
        return codes;
    }
}

//==============================================================================
// Every transfer of the table with the codes, preset, segment size and progress text it sends.
TEST (XCabrelonTransfers, EachTransferSendsItsCodesPresetAndSegments)
{
    ASSERT_TRUE (PeerNetwork::available());
    using Run = std::function<bool (XCabrelonService&, XDeviceID*, unsigned char*, unsigned int)>;

    // One transfer and what it must send. The flag read selects the direction, and with it the
    // peer's code list and the side on which the data is compared. The value preset is expected in
    // every message, the begin and end messages included.
    struct Row
    {
        const char* name;
        bool read;
        uint16_t begin, data, end, preset, segmentSize;
        const char* text;
        Run run;
    };

    // Static, so that the lambda of the file load row can use them without a capture.
    static String path ("/./Sounds/Lobby.wav"), hash ("0123456789abcdef0123456789abcdef");
    // Some rows differ in one value alone. Current values and preset 5 share the codes 43, 45 and
    // 47 and are told apart by the preset, 70 against 5. Plain and zipped firmware share their
    // codes and differ in the segment size, 512 against 4096. A firmware load ends with 37, the
    // same code that ends a firmware read.
    const Row rows[] {
        { "netlist read", true, 19, 21, 23, 0, 1024, "Reading Netlist",
          [] (auto& s, auto* d, auto* b, auto n) { return s.XreadNetlistFromDevice (d, b, n); } },
        { "schematic read", true, 27, 29, 31, 0, 512, "Reading Schematic",
          [] (auto& s, auto* d, auto* b, auto n) { return s.XreadSchematicFromDevice (d, b, n); } },
        { "3rd-party read", true, 82, 84, 86, 0, 512, "Reading 3rd Party Config",
          [] (auto& s, auto* d, auto* b, auto n) { return s.Xread3rdPartyConfigFromDevice (d, b, n); } },
        { "mini panel read", true, 58, 52, 60, 0, 1024, "Reading Mini Panel",
          [] (auto& s, auto* d, auto* b, auto n) { return s.XreadMiniPanelConfigFromDevice (d, b, n); } },
        { "current values read", true, 43, 45, 47, 70, 512, "Reading Current Value",
          [] (auto& s, auto* d, auto* b, auto n) { return s.XreadCurrentDSPValueFromDevice (d, b, n); } },
        { "preset 5 read", true, 43, 45, 47, 5, 512, "Reading Preset",
          [] (auto& s, auto* d, auto* b, auto n) { return s.XreadPresetDataFromDevice (d, 5, b, n); } },
        { "firmware read", true, 33, 35, 37, 0, 512, "Loading and Verifying Firmware",
          [] (auto& s, auto* d, auto* b, auto n) { return s.XreadFirmwareFromDevice (d, b, n, 512); } },
        { "zipped firmware read", true, 33, 35, 37, 0, 4096, "Loading and Verifying Firmware",
          [] (auto& s, auto* d, auto* b, auto n) { return s.XreadZipFirmwareFromDevice (d, b, n, 4096); } },
        { "netlist load", false, 20, 22, 24, 0, 1024, "Loading Netlist",
          [] (auto& s, auto* d, auto* b, auto n) { return s.XloadNetlistToDevice (d, b, n); } },
        { "schematic load", false, 28, 30, 32, 0, 512, "Loading Schematic",
          [] (auto& s, auto* d, auto* b, auto n) { return s.XloadSchematicToDevice (d, b, n); } },
        { "3rd-party load", false, 81, 83, 85, 0, 512, "Loading 3rd Party Config",
          [] (auto& s, auto* d, auto* b, auto n) { return s.Xload3rdPartyConfigToDevice (d, b, n); } },
        { "preset 3 load", false, 44, 46, 48, 3, 512, "Loading Preset",
          [] (auto& s, auto* d, auto* b, auto n) { return s.XloadPresetDataToDevice (d, 3, b, n); } },
        { "mini panel load", false, 57, 51, 59, 0, 1024, "Load Mini Panel",
          [] (auto& s, auto* d, auto* b, auto n) { return s.XloadMiniPanelConfigToDevice (d, b, n); } },
        { "firmware load", false, 34, 36, 37, 0, 512, "Loading and Verifying Firmware",
          [] (auto& s, auto* d, auto* b, auto n) { return s.XloadFirmwareToDevice (d, b, n, 512); } },
        { "zipped firmware load", false, 34, 36, 37, 0, 4096, "Loading and Verifying Firmware",
          [] (auto& s, auto* d, auto* b, auto n) { return s.XloadZipFirmwareToDevice (d, b, n, 4096); } },
        { "file load", false, 61, 63, 65, 0, 4096, "Loading File",
          [] (auto& s, auto* d, auto* b, auto n) { return s.XloadFileToDevice (d, path, hash, b, n); } },
    };

    for (const auto& row : rows)
    {
        // Three segments, the last one short.
        const auto image = imageOf ((size_t) row.segmentSize * 2 + 100);
        // The data code goes into the read list or the load list, and the other list stays empty,
        // so the peer is told the direction of the row.
        const std::vector<uint16_t> dataCode { row.data };
        auto transfer = transferRig (image, row.segmentSize, row.read ? dataCode : std::vector<uint16_t> {},
                                     row.read ? std::vector<uint16_t> {} : dataCode);
        auto& rig = *transfer.rig;
        // A read starts from zeros, so the image can only be found there afterwards if the
        // transfer wrote it. A load starts from the image itself.
        auto buffer = row.read ? std::vector<unsigned char> (image.size(), 0) : bytesOf (image);

        ASSERT_TRUE (row.run (rig.service, &rig.record, buffer.data(), (unsigned int) buffer.size())) << row.name;

        EXPECT_EQ (transfer.peer->commands(), expectedCodes (row.begin, row.data, row.end, 3)) << row.name;
        const auto requests = transfer.peer->requests();

        for (size_t index = 0; index < requests.size(); ++index)
        {
            EXPECT_EQ (requests[index].preset, row.preset) << row.name << " request " << index;
            // Of the five requests, those at index 1 to 3 are segments and carry the numbers 0 to
            // 2. The begin and end messages carry 0.
            const bool segment = index > 0 && index < requests.size() - 1;
            EXPECT_EQ (requests[index].number, segment ? index - 1 : 0u) << row.name << " request " << index;
        }

        if (row.read)
            EXPECT_EQ (std::string (buffer.begin(), buffer.end()), image) << row.name;
        else
            EXPECT_EQ (transfer.peer->loaded(), image) << row.name;

        // Progress is reported once per segment. The begin and end messages add no report, so five
        // requests give three reports.
        const auto reports = rig.progress.reports();
        ASSERT_EQ (reports.size(), 3u) << row.name;
        for (const auto& report : reports)
        {
            EXPECT_EQ (report.text, row.text) << row.name;
            EXPECT_EQ (report.deviceID, rig.record.XgetDeviceID()) << row.name;
        }
    }
}

// Pins the layout of the begin message of a file load. The path starts at byte 25 in a field of
// 120 bytes, 19 characters and 101 zeros here. The hash takes 32 bytes from 145, the size takes 4
// bytes from 177, and byte 181 is the last of the 182.
TEST (XCabrelonTransfers, FileLoadBeginCarriesPathSizeAndHash)
{
    ASSERT_TRUE (PeerNetwork::available());
    const auto image = imageOf (5000);
    auto transfer = transferRig (image, 4096, {}, { 63 });
    auto& rig = *transfer.rig;
    String path ("/./Sounds/Lobby.wav"), hash ("0123456789abcdef0123456789abcdef");
    auto data = bytesOf (image);

    ASSERT_TRUE (rig.service.XloadFileToDevice (&rig.record, path, hash, data.data(), (unsigned int) data.size()));

    const auto begin = rig.device.frames().at (0).bytes;
    // The offsets below hold for this size only, and substr throws when its start lies past the
    // end, so a wrong size stops the test here.
    ASSERT_EQ (begin.size(), 182u);
    EXPECT_EQ (begin.substr (25, 19), "/./Sounds/Lobby.wav");
    EXPECT_EQ (begin.substr (44, 101), std::string (101, '\0'));
    EXPECT_EQ (begin.substr (145, 32), "0123456789abcdef0123456789abcdef");
    // 5000 is 0x1388. The length 4 has to be given, because a string made from the bare literal
    // would end at its first zero byte and be empty.
    EXPECT_EQ (begin.substr (177, 4), std::string ("\x00\x00\x13\x88", 4)) << "5000 bytes, most significant first";
}

// A netlist of three segments: progress 0.0 first and 1.0 last, and the short last segment is
// taken at its own length, far inside the 55 s reply budget.
TEST (XCabrelonTransfers, NetlistLoadAndReadInSegmentsReportProgressFromZeroToOne)
{
    ASSERT_TRUE (PeerNetwork::available());
    // The time limit further down means something only while the reply budget is far larger. A
    // reply waited for to the end would take 55000 ms, well past the 10000 allowed for both
    // transfers.
    ASSERT_EQ (XCabrelonService::C_settings.tcpClient.replyBudgetMs, 55000);
    const auto image = imageOf (3000);
    // One rig serves the load and then the read, so it needs both data codes. The recorded
    // commands and reports of the two transfers follow one another in the same lists.
    auto transfer = transferRig (image, 1024, { 21 }, { 22 });
    auto& rig = *transfer.rig;
    auto data = bytesOf (image);
    std::vector<unsigned char> readBack (image.size(), 0);

    // The results are kept in flags because an ASSERT inside the lambda would leave the lambda and
    // not the test.
    bool loaded = false, read = false;
    const auto elapsed = DeviceRig::timed ([&]
    {
        loaded = rig.service.XloadNetlistToDevice (&rig.record, data.data(), (unsigned int) data.size());
        read = rig.service.XreadNetlistFromDevice (&rig.record, readBack.data(), (unsigned int) readBack.size());
    });

    ASSERT_TRUE (loaded);
    ASSERT_TRUE (read);
    EXPECT_LT (elapsed, 10000.0);
    EXPECT_EQ (transfer.peer->loaded(), image);
    EXPECT_EQ (std::string (readBack.begin(), readBack.end()), image);
    EXPECT_EQ (transfer.peer->commands(), (std::vector<uint16_t> { 20, 22, 22, 22, 24, 19, 21, 21, 21, 23 }));

    // The load's segment frames: 1024, 1024 and 952 data bytes.
    const auto requests = transfer.peer->requests();
    // Request 0 is the begin message, so the segments are requests 1 to 3. A frame adds 26 bytes
    // to its data: 1024 + 26 is 1050 and 952 + 26 is 978.
    EXPECT_EQ (requests[1].size, 1050u);
    EXPECT_EQ (requests[3].size, 978u);

    // The fraction is the segment's index divided by the number of segments less one. Three
    // segments give 0/2, 1/2 and 2/2, so the last report is exactly 1.0.
    struct Step { bool first, last; double fraction; const char* text; };
    const Step steps[] {
        { true, false, 0.0, "Loading Netlist" }, { false, false, 0.5, "Loading Netlist" }, { false, true, 1.0, "Loading Netlist" },
        { true, false, 0.0, "Reading Netlist" }, { false, false, 0.5, "Reading Netlist" }, { false, true, 1.0, "Reading Netlist" },
    };
    const auto reports = rig.progress.reports();
    // The loop indexes steps by the reports, so a surplus report must stop the test before it
    // reads past the table.
    ASSERT_EQ (reports.size(), std::size (steps));

    for (size_t index = 0; index < reports.size(); ++index)
    {
        EXPECT_EQ (reports[index].first, steps[index].first) << index;
        EXPECT_EQ (reports[index].last, steps[index].last) << index;
        EXPECT_DOUBLE_EQ (reports[index].fraction, steps[index].fraction) << index;
        EXPECT_EQ (reports[index].text, steps[index].text) << index;
    }
}

// 1025 bytes are one full segment and one of a single byte. The reply to the second is 26 + 1 = 27
// bytes long, and a read that expected a full segment of 1050 bytes would sit out the reply
// budget.
TEST (XCabrelonTransfers, Read1025BytesIn1024ByteSegmentsEndsWithoutWaiting)
{
    ASSERT_TRUE (PeerNetwork::available());
    const auto image = imageOf (1025);
    auto transfer = transferRig (image, 1024, { 21 }, {});
    auto& rig = *transfer.rig;
    // Exactly the transfer's size, so that a copy past it shows under the address sanitizer.
    std::vector<unsigned char> buffer (1025, 0);

    bool read = false;
    const auto elapsed = DeviceRig::timed ([&] { read = rig.service.XreadNetlistFromDevice (&rig.record, buffer.data(), 1025); });

    ASSERT_TRUE (read);
    EXPECT_LT (elapsed, 10000.0) << "the 27-byte reply of the last segment is not waited for up to 55 s";
    EXPECT_EQ (std::string (buffer.begin(), buffer.end()), image);

    const auto frames = rig.device.frames();
    // Begin, two segments and end. The count is asserted because the frames are indexed below.
    ASSERT_EQ (frames.size(), 4u);
    EXPECT_EQ (cabrelonCommandOf (frames[0].bytes), 19u);
    // Bytes 19 and 20 hold the command, 0x0015 being 21, and bytes 23 and 24 the segment number,
    // most significant byte first. The two requests differ in the last of these bytes alone.
    EXPECT_EQ (frames[1].bytes.substr (19, 6), std::string ("\x00\x15\x00\x00\x00\x00", 6));
    EXPECT_EQ (frames[2].bytes.substr (19, 6), std::string ("\x00\x15\x00\x00\x00\x01", 6));
    EXPECT_EQ (cabrelonCommandOf (frames[3].bytes), 23u);

    const auto reports = rig.progress.reports();
    ASSERT_EQ (reports.size(), 2u);
    // Two segments leave no middle step: the first reports 0.0 and the second 1.0.
    EXPECT_TRUE (reports[0].first && ! reports[0].last && reports[0].fraction == 0.0);
    EXPECT_TRUE (! reports[1].first && reports[1].last && reports[1].fraction == 1.0);
}

// 100 bytes fit in one segment of 512. Index over segments less one would be 0 / 0 here, so a
// single segment has to report 1.0 as a case of its own, with both flags set.
TEST (XCabrelonTransfers, OneSegmentReportsOneWithFirstAndLast)
{
    ASSERT_TRUE (PeerNetwork::available());
    const auto image = imageOf (100);
    auto transfer = transferRig (image, 512, {}, { 30 });
    auto& rig = *transfer.rig;
    auto data = bytesOf (image);

    ASSERT_TRUE (rig.service.XloadSchematicToDevice (&rig.record, data.data(), (unsigned int) data.size()));

    const auto reports = rig.progress.reports();
    ASSERT_EQ (reports.size(), 1u);
    EXPECT_TRUE (reports[0].first);
    EXPECT_TRUE (reports[0].last);
    EXPECT_EQ (reports[0].fraction, 1.0) << "a whole transfer, not a division by zero";
}

// A transfer whose number of segments is out of range must fail before its begin message goes out.
// Both cases return false, so the log line is what shows which rule refused the transfer.
TEST (XCabrelonTransfers, RefusedTransfersSendNothing)
{
    ASSERT_TRUE (PeerNetwork::available());
    LogCapture log;
    auto transfer = transferRig ({}, 1, { 35 }, { 22 });
    auto& rig = *transfer.rig;
    // As long as the larger transfer claims to be, so the length passed with the buffer is true.
    std::vector<unsigned char> buffer (65537, 0);

    // A length of 0 gives zero segments, below the smallest transfer of one.
    EXPECT_FALSE (rig.service.XloadNetlistToDevice (&rig.record, buffer.data(), 0));
    EXPECT_TRUE (log.contains ("XCabrelonService->xtcpSendCommandSequenceAndGetReply: Number of segment is less than or equal zero"));

    // 65537 segments would wrap round to one in 16 bits and report a one-byte transfer as done.
    EXPECT_FALSE (rig.service.XreadFirmwareFromDevice (&rig.record, buffer.data(), 65537, 1));
    EXPECT_TRUE (log.contains ("XCabrelonService->xtcpSendCommandSequenceAndGetReply: Number of segment 65537 above 65535"));

    // A frame sent by mistake needs a moment to reach the device. Without the pause the check for
    // no frames could pass before it arrived.
    std::this_thread::sleep_for (std::chrono::milliseconds (100));
    EXPECT_TRUE (rig.device.frames().empty());
    EXPECT_TRUE (rig.progress.reports().empty());
}

// The second segment's reply is wrong: the read ends there, without the end message, and
// nothing is written outside the caller's buffer (a segment number past the transfer).
TEST (XCabrelonTransfers, WrongSegmentReplyEndsTheReadWithoutEndMessage)
{
    ASSERT_TRUE (PeerNetwork::available());

    // The forged reply to the second segment: the segment number it claims, the data bytes it
    // carries, and the log line the service must write.
    struct Row { const char* name; uint16_t number; size_t dataBytes; const char* line; };
    // The first two replies have the expected 27 bytes and fail on their segment number. The third
    // has the right number but is 1050 bytes long, so it fails on its size and leaves a different
    // line.
    const Row rows[] {
        { "segment 0 again", 0, 1, "XCabrelonService->xtcpSendCommandSequenceAndGetReply: return buffer wrong at segment:1" },
        { "segment past the transfer", 7, 1, "XCabrelonService->xtcpSendCommandSequenceAndGetReply: return buffer wrong at segment:1" },
        { "a whole segment where one byte is left", 1, 1024,
          "XCabrelonService->xtcpSendCommandSequenceAndGetReply: Failed to send read command at segment:1" },
    };

    for (const auto& row : rows)
    {
        LogCapture log;
        const auto image = imageOf (1025);
        auto transfer = transferRig (image, 1024, { 21 }, {});
        auto& rig = *transfer.rig;
        const auto mac = rig.device.mac();
        // The row is captured by reference, which holds because the transfer ends with each pass
        // of the loop, while the rows live until the end of the test.
        transfer.peer->setAdjust ([&row, mac] (size_t index, const std::string& request, const std::string& reply)
        {
            // Reply 0 answers the begin message and reply 1 the first segment. Both pass
            // unchanged, so the read is under way when reply 2 goes wrong.
            if (index != 2)
                return std::vector<std::string> { reply };
            // 0x8015 is data code 21 with the reply bit 0x8000 set. The forged frame is addressed
            // to the sender of the request, so nothing but the segment fields is out of order.
            return std::vector<std::string> { cabrelonFrame ({ 1, mac, cabrelonSourceOf (request), 1, 0 },
                                                             cabrelonCpuPayload (0x8015, 0, row.number,
                                                                                 std::string (row.dataBytes, 'z'))) };
        });
        // Just the 1025 bytes of the transfer. Data stored for segment 7 would start at byte 7168,
        // far outside.
        std::vector<unsigned char> buffer (1025, 0);

        EXPECT_FALSE (rig.service.XreadNetlistFromDevice (&rig.record, buffer.data(), 1025)) << row.name;
        EXPECT_TRUE (log.contains (row.line)) << row.name;
        EXPECT_EQ (transfer.peer->commands(), (std::vector<uint16_t> { 19, 21, 21 })) << row.name << ": no end message";
        // The one report belongs to segment 0, which arrived before the wrong reply.
        EXPECT_EQ (rig.progress.reports().size(), 1u) << row.name << ": no report after the failure";
    }
}

//==============================================================================
TEST (XCabrelonTransfers, WholeFileLoadsGoInOneExtendedFrame)
{
    ASSERT_TRUE (PeerNetwork::available());
    using Run = std::function<bool (XCabrelonService&, XDeviceID*, const unsigned char*, unsigned int)>;

    struct Row { const char* name; uint16_t code; const char* wireName; size_t size; Run run; };
    // The sizes cover three cases: 3000 bytes would fit the two-byte length field, 70000 would
    // not, and an empty package still goes out as a frame of 62 bytes.
    const Row rows[] {
        { "panel configuration", 0x8200, "Panel.xml", 3000,
          [] (auto& s, auto* d, auto* b, auto n) { return s.XloadPCPanelConfigToDevice (d, "Panel.xml", b, n); } },
        { "panel image", 0x8202, "Lobby.png", 70000,
          [] (auto& s, auto* d, auto* b, auto n) { return s.XloadPCImageFileToDevice (d, "Lobby.png", b, n); } },
        { "firmware package", 0x8204, "Palvet.zip", 0,
          [] (auto& s, auto* d, auto* b, auto n) { String name ("Palvet.zip"); return s.XloadAndroidFirmwareToDevice (d, name, b, n); } },
    };

    for (const auto& row : rows)
    {
        const auto image = imageOf (row.size);
        // No image and no data codes, as these loads have no segments for the peer to serve or
        // collect.
        auto transfer = transferRig ({}, 1024, {}, {});
        auto& rig = *transfer.rig;
        auto data = bytesOf (image);

        ASSERT_TRUE (row.run (rig.service, &rig.record, data.data(), (unsigned int) data.size())) << row.name;

        const auto frames = rig.device.frames();
        ASSERT_EQ (frames.size(), 1u) << row.name;
        const auto& bytes = frames[0].bytes;
        // 61 bytes stand before the data and one end byte behind it.
        ASSERT_EQ (bytes.size(), row.size + 62) << row.name;
        // Reads a number of count bytes, most significant first: 0x82 and 0x00 give 0x8200. The
        // cast to unsigned char matters where char is signed, since 0x82 would otherwise be
        // widened with ones and spoil the upper bits.
        const auto field = [&] (size_t at, size_t count)
        {
            uint64_t value = 0;
            for (size_t index = 0; index < count; ++index)
                value = (value << 8) | (unsigned char) bytes[at + index];
            return value;
        };
        // The value 0xFFFF in the normal length field marks an extended frame, whose real length
        // stands in the four bytes from 21.
        EXPECT_EQ (field (1, 2), 0xFFFFu) << row.name;
        EXPECT_EQ ((int) (unsigned char) bytes[17], 3) << row.name << ": payload type of panel data";
        EXPECT_EQ (field (19, 2), row.code) << row.name;
        // The length value leaves out two bytes of the frame. An image of 70000 bytes makes a
        // frame of 70062 and a value of 70060.
        EXPECT_EQ (field (21, 4), row.size + 60) << row.name;
        EXPECT_EQ (bytes.substr (25, std::strlen (row.wireName)), row.wireName) << row.name;
        // The name field runs from byte 25 to 56, 32 bytes, and the file's own size follows it.
        EXPECT_EQ (field (57, 4), row.size) << row.name;
        EXPECT_EQ (bytes.substr (61, row.size), image) << row.name;
        EXPECT_EQ ((int) (unsigned char) bytes.back(), 5) << row.name;
    }
}
