/*
 * Feeds frames with wrong sizes, counts, numbers and lengths to the message kinds and checks that
 * they are refused or cut down without touching bytes outside the frame or the caller's buffers.
 * The tests build raw frames with frameOf or stamp a sent message, then place a reader over those
 * bytes; the reader works on them in place, so the frame must outlive it. Output variables start
 * with marker values, which show whether a refusal left them alone. LogCapture has to exist before
 * the call whose message is looked for. The last test turns to the dump, where password bytes must
 * be masked.
 */
#include "XCabrelonMessageTestSupport.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonCPUMessage.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonDSPMessage.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonDeviceInfoMessage.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonInfoMessage.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonLoadMessage.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonSettingMessage.h"

#include <functional>

using namespace korveltest;

namespace
{
    using CabrelonBounds = CabrelonFrameTest;

    // Wraps a constructor call so that a table can hold different kinds behind the common base
    // type. The arguments are captured by value, since the returned function runs after make has
    // returned.
    template <typename M, typename... Args>
    std::function<std::unique_ptr<XCabrelonMessage>()> make (Args... args)
    {
        return [args...] { return std::unique_ptr<XCabrelonMessage> (new M (args...)); };
    }

    // A frame of `size` bytes whose length field names them all, on the heap and no bigger.
    Bytes frameOf (size_t size, unsigned short command)
    {
        // Holds for sizes from 18 up, as byte 17 is written unconditionally. The length field
        // leaves out the start and end bytes: 26 bytes give 24. The end byte goes in last and wins
        // where places overlap: in an 18-byte frame it replaces the 1 at byte 17, in a 21-byte
        // frame the low byte of the command.
        Bytes frame (size, 0);
        frame[0] = 0x04;
        XCabrelonPayload::XwriteUInt16 (frame.data() + 1, (unsigned short) (size - 2));
        frame[17] = 1;
        if (size >= 21)
            XCabrelonPayload::XwriteUInt16 (frame.data() + 19, command);
        frame[size - 1] = 0x05;
        return frame;
    }
}

TEST_F (CabrelonBounds, EveryFixedKindRefusesAFrameShorterThanItsFixedPart)
{
    struct Row
    {
        const char* kind;
        std::function<std::unique_ptr<XCabrelonMessage>()> make;
        size_t fixedBytes;  // header and the fixed part of the payload
    };

    // The header takes 19 bytes, and command, preset and number 6 more, so a kind with a 1024-byte
    // block needs 19 + 6 + 1024 = 1049. The DSP kinds do without those 6 bytes: a read is 19 + 14
    // = 33, a write 19 + 18 = 37. The end byte is not counted, so a complete command frame has 26
    // bytes while its fixed part is 25.
    const Row rows[] = {
        { "frame", make<XCabrelonMessage>(), 19 },
        { "command", make<XCabrelonCPUCommandMessage>(), 25 },
        { "action", make<XCabrelonCPUActionMessage>(), 26 },
        { "generic of 5", make<XCabrelonSYSMessageGeneric> (5), 30 },
        { "DSP read", make<XCabrelonDSPReadMessage>(), 33 },
        { "DSP write", make<XCabrelonDSPWriteMessage>(), 37 },
        { "DSP multi read", make<XCabrelonDSPMultiReadMessage>(), 21 },
        { "DSP multi write", make<XCabrelonDSPMultiWriteMessage>(), 21 },
        { "control value", make<XCabrelonCTRLMessage>(), 33 },
        { "control multi", make<XCabrelonCTRLMultiMessage>(), 21 },
        { "device information", make<XCabrelonCPUDeviceInfoMessage>(), 1049 },
        { "short device information", make<XCabrelonCPUShortDeviceInfoMessage>(), 153 },
        { "Ethernet setup", make<XCabrelonCPUEthernetInfoMessage>(), 64 },
        { "site settings", make<XCabrelonCPUDevicePirlacInfoMessage>(), 1049 },
        { "data segment", make<XCabrelonCPUDataLoadMessage>(), 25 },
        { "netlist segment", make<XCabrelonCPUNetlistLoadMessage>(), 25 },
        { "load begin", make<XCabrelonCPULoadBeginMessage>(), 26 },
        { "file load begin", make<XCabrelonCPUFileLoadBeginMessage>(), 181 },
        { "whole-file load", make<XCabrelonCPUPCDataLoadMessage>(), 61 },
        { "device name", make<XCabrelonCPUDeviceNameMessage>(), 57 },
        { "password", make<XCabrelonCPUPasswordMessage>(), 33 },
        { "clock", make<XCabrelonCPURTCMessage>(), 44 },
        { "time zone", make<XCabrelonCPUDeviceTimeZoneSetupMessage>(), 106 },
        { "DNS server", make<XCabrelonCPUDeviceDNSSetupMessage>(), 29 },
        { "e-mail settings", make<XCabrelonCPUDeviceEmailSetupMessage>(), 196 },
        { "preset mask", make<XCabrelonCPUPresetEnableMaskMessage>(), 95 },
        { "netlist information", make<XCabrelonCPUNetlistInfoMessage>(), 61 },
        { "schematic information", make<XCabrelonCPUSchematicInfoMessage>(), 61 },
        { "file information", make<XCabrelonCPUFileInfoMessage>(), 61 },
        { "file information request", make<XCabrelonCPUFileInfoReadMessage>(), 145 },
        { "file delete", make<XCabrelonCPUFileDeleteMessage>(), 145 },
        { "preset information request", make<XCabrelonCPUPresetInfoMultiRequestMessage>(), 79 },
        { "preset information response", make<XCabrelonCPUPresetInfoMultiResponseMessage>(), 729 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.kind);
        LogCapture log;
        auto shortFrame = frameOf (row.fixedBytes - 1, 0x0001);
        auto message = row.make();
        unsigned short offset = 0;
        EXPECT_FALSE (message->XinitializeMessage (&offset, shortFrame.data(), (unsigned int) shortFrame.size()));
        EXPECT_FALSE (message->XisInitialized());
        EXPECT_TRUE (log.contains ("XCabrelonMessage->XinitializeMessage: Frame of " + std::to_string (row.fixedBytes - 1)
                                   + " bytes too short for "));

        // The object that has just refused a frame is used again with the same offset variable, so
        // a refusal must leave both usable.
        auto exact = frameOf (row.fixedBytes, 0x0001);
        EXPECT_TRUE (message->XinitializeMessage (&offset, exact.data(), (unsigned int) exact.size()));
    }
}

TEST_F (CabrelonBounds, ShortDeviceInformationFrameIsNotReadPastItsEnd)
{
    // A 26-byte frame that names itself device information (0x800E): the reader of the
    // 1024-byte block must not look past its 26 bytes, and the record stays as it was.
    auto frame = frameOf (26, 0x800E);
    LogCapture log;
    XCabrelonDeviceID record;
    record.XsetDeviceName ("untouched");

    auto message = over<XCabrelonCPUDeviceInfoMessage> (frame, false);
    // The reader is called even though the frame was refused, so it has to check for itself. Byte
    // 25, where the block begins, is also the last byte of this frame; a complete read would need
    // 25 + 1024 = 1049 bytes.
    message->XreadDeviceInfo (&record);
    EXPECT_EQ (String ("untouched"), record.XgetDeviceName());
    EXPECT_EQ (0ull, record.XgetDeviceID());
    EXPECT_TRUE (log.contains ("Frame of 26 bytes too short for XCabrelonCPUDeviceInfoMessage"));
}

TEST_F (CabrelonBounds, SegmentRepliesAreCopiedOnlyWhenNumberAndLengthAreTheRequestedOnes)
{
    struct Row
    {
        const char* name;
        unsigned int fullSize;
        // A reply is copied only if replyNumber equals requested and dataBytes equals the length
        // worked out for that segment. For segment 2 of 1025 bytes that length would be 1025 -
        // 2048, which wraps to 4294966273 in 32 bits, so the number must be checked before the
        // subtraction counts.
        unsigned short requested, replyNumber, dataBytes;
        bool copied;
    };

    // Netlist segments of 1024 bytes; a transfer of 1025 bytes has segments of 1024 and 1.
    const Row rows[] = {
        { "first of two", 1025, 0, 0, 1024, true },
        { "last, one byte", 1025, 1, 1, 1, true },
        { "another number than asked for", 1025, 0, 1, 1, false },
        { "number past the transfer, where the size would wrap", 1025, 2, 2, 1024, false },
        { "frame carries fewer bytes than the segment", 1025, 0, 0, 1000, false },
        { "frame carries more bytes than the last segment", 1025, 1, 1, 1024, false },
        { "empty transfer", 0, 0, 0, 0, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        Bytes data (row.dataBytes, 0x3C);
        auto reply = fresh<XCabrelonCPUNetlistLoadMessage>();
        // Loading does not know the transfer's size and takes each of these replies, the one
        // numbered 2 included. For the empty transfer data() may be null, so a load of 0 bytes has
        // to succeed with that.
        ASSERT_TRUE (reply->XloadDataSegment (row.replyNumber, data.data(), row.dataBytes));
        auto frame = stamp (*reply);

        Bytes image (1030, 0xEE);
        unsigned short segment = 77, size = 77;
        LogCapture log;
        auto received = over<XCabrelonCPUNetlistLoadMessage> (frame);
        // The reader needs the transfer's full size before the read, because the expected segment
        // length is derived from it.
        received->XsetupFullMessageSize (row.fullSize);
        EXPECT_EQ (row.copied, received->XreadDataSegment (row.requested, &segment, image.data(), &size));

        if (row.copied)
        {
            EXPECT_EQ (row.replyNumber, segment);
            EXPECT_EQ (row.dataBytes, size);
            // The segment lands at the start of the buffer whatever its number: for the one-byte
            // segment 1 the data is at image[0], not at image[1024]. Placing it within a whole
            // transfer is up to the caller.
            EXPECT_EQ (0x3C, image[row.dataBytes - 1u]);
            EXPECT_EQ (0xEE, image[row.dataBytes]);
        }
        else
        {
            // The refusal must come before any output is written, so the buffer and both variables
            // keep their markers.
            EXPECT_EQ (toHex (Bytes (1030, 0xEE)), toHex (image));
            EXPECT_EQ (77, segment);
            EXPECT_EQ (77, size);
            EXPECT_TRUE (log.contains ("XCabrelonCPUDataLoadPayload->XreadDataSegment: Segment "));
        }
    }
}

TEST_F (CabrelonBounds, ReceivedSegmentsAndWholeFilesNeverNameBytesBeyondTheFrame)
{
    struct Row
    {
        const char* name;
        // Data starts at byte 25 and the length field omits the start byte, so the segment size is
        // lengthField - 24: 27 gives 3. A field of 23 would wrap to 65535 in 16 bits.
        unsigned short lengthField;
        size_t frameBytes;
        bool accepted;
        unsigned short size;
    };

    const Row rows[] = {
        { "empty segment", 24, 26, true, 0 },
        { "three bytes", 27, 29, true, 3 },
        { "length field below the CPU header", 23, 26, false, 0 },
        { "length field of 0", 0, 26, false, 0 },
        { "length field past the bytes received", 60, 40, false, 0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto frame = frameOf (row.frameBytes, CPU_FILE_LOAD);
        XCabrelonPayload::XwriteUInt16 (frame.data() + 1, row.lengthField);
        unsigned short segment = 5, size = 5;
        unsigned char* data = nullptr;
        LogCapture log;
        auto message = over<XCabrelonCPUDataLoadMessage> (frame);
        EXPECT_EQ (row.accepted, message->XgetDataSegmentSizeAndBufferFromMessage (&segment, &data, &size));
        EXPECT_EQ (row.accepted ? row.size : 5, size);
        // Points into the frame itself, so it is valid only as long as the frame's buffer is.
        EXPECT_EQ (row.accepted ? frame.data() + 25 : nullptr, data);
        EXPECT_EQ (! row.accepted, log.contains ("XgetDataSegmentSizeAndBufferFromMessage: Length field"));
    }

    // Whole files: the data-size field against the frame's extended length and the bytes held.
    struct FileRow
    {
        const char* name;
        // The extended length likewise omits the start and end bytes, so data may take
        // extendedLength - 60 bytes: 70 allows 10 and refuses 11. With 80 and 20 the two fields
        // agree, but 72 bytes have room for only 10 of data. 0xFFFFFFF0 + 60 wraps to 44 in 32
        // bits, so a sum compared with 70 would let it through.
        unsigned int extendedLength, dataSize;
        size_t frameBytes;
        bool accepted;
    };

    const FileRow files[] = {
        { "ten bytes", 70, 10, 72, true },
        { "data size past the frame", 70, 11, 72, false },
        { "data size past the bytes received", 80, 20, 72, false },
        { "data size near 4 GiB", 70, 0xFFFFFFF0u, 72, false },
    };

    for (const auto& row : files)
    {
        SCOPED_TRACE (row.name);
        auto frame = frameOf (row.frameBytes, CPU_PC_PANEL_CONFIG_LOAD);
        // 0xFFFF in the 16-bit field marks the extended form, whose 32-bit length sits at byte 21.
        // The data size is at byte 57 and the data follows at byte 61.
        XCabrelonPayload::XwriteUInt16 (frame.data() + 1, 0xFFFF);
        XCabrelonPayload::XwriteUInt32 (frame.data() + 21, row.extendedLength);
        XCabrelonPayload::XwriteUInt32 (frame.data() + 57, row.dataSize);
        String name ("unchanged");
        unsigned char* data = nullptr;
        unsigned int size = 1;
        LogCapture log;
        auto message = over<XCabrelonCPUPCDataLoadMessage> (frame);
        EXPECT_EQ (row.accepted, message->XgetDataSizeAndBufferFromMessage (name, &data, &size));
        EXPECT_EQ (row.accepted ? row.dataSize : 1u, size);
        EXPECT_EQ (String (row.accepted ? "" : "unchanged"), name);
        EXPECT_EQ (! row.accepted, log.contains ("XgetDataSizeAndBufferFromMessage: Data size "));
    }
}

TEST_F (CabrelonBounds, SegmentsAreCutByTheSegmentMaximumAndLoadedWithinIt)
{
    struct Row { unsigned int fullSize; unsigned short maximum; std::vector<unsigned int> lengths; };
    const Row rows[] = {
        { 4096, 1024, { 1024, 1024, 1024, 1024 } },
        { 4097, 1024, { 1024, 1024, 1024, 1024, 1 } },
        { 513, 512, { 512, 1 } },
        { 1, 4096, { 1 } },
        { 0, 512, {} },
        { 100, 0, {} },
    };

    for (const auto& row : rows)
    {
        std::vector<unsigned int> lengths;
        const auto count = XCabrelonCPUDataLoadPayload::XgetSegmentCount (row.fullSize, row.maximum);
        // Runs one index past the last segment, where the length has to be 0: for 4097 bytes in
        // segments of 1024 that is index 5. A segment maximum of 0 must yield no segments instead
        // of a division by zero.
        for (unsigned int index = 0; index <= count; ++index)
            if (auto length = XCabrelonCPUDataLoadPayload::XgetSegmentLength (row.fullSize, row.maximum, index))
                lengths.push_back (length);
        EXPECT_EQ (row.lengths, lengths) << row.fullSize << " / " << row.maximum;
    }

    LogCapture log;
    Bytes data (513, 0x11);
    auto message = fresh<XCabrelonCPUSchematicLoadMessage>();
    // Taken before the refused load and compared after it, so a load that had written the segment
    // number or even a part of the 513 bytes would show.
    const auto before = stamp (*message);
    EXPECT_FALSE (message->XloadDataSegment (3, data.data(), 513));
    EXPECT_EQ (toHex (before), toHex (stamp (*message)));
    EXPECT_TRUE (log.contains ("XCabrelonCPUDataLoadPayload->XloadDataSegment: Segment of 513 bytes above the segment maximum 512"));
    EXPECT_TRUE (message->XloadDataSegment (3, data.data(), 512));
}

TEST_F (CabrelonBounds, PresetInformationNeverLeavesTheCallersSeventyEntries)
{
    auto message = fresh<XCabrelonCPUPresetInfoMultiResponseMessage>();
    // Index 70 is a guard behind the 70 entries a caller provides. One frame covers ten presets,
    // so 60 is the last valid start: 60 reaches 69, while 61 would reach 70.
    unsigned char presence[71];
    memset (presence, 0x42, sizeof (presence));
    String texts[71], hashes[71];
    texts[70] = hashes[70] = "guard";

    LogCapture log;
    EXPECT_FALSE (message->XreadPresetInfo (61, presence, texts, hashes));
    EXPECT_FALSE (message->XloadPresetInfo (65, presence, texts, hashes));
    EXPECT_EQ (0x42, presence[61]);
    EXPECT_EQ (0x42, presence[70]);
    EXPECT_EQ (String ("guard"), texts[70]);
    EXPECT_TRUE (log.contains ("XCabrelonCPUPresetInfoMultiResponseMessage->XreadPresetInfo: First preset 61 above 60"));

    EXPECT_TRUE (message->XreadPresetInfo (60, presence, texts, hashes));
    EXPECT_EQ (0x00, presence[69]);
    EXPECT_EQ (0x42, presence[70]);
    EXPECT_EQ (String ("guard"), texts[70]);

    // A request from preset 70 on loads nothing.
    auto request = fresh<XCabrelonCPUPresetInfoMultiRequestMessage>();
    request->XloadMultiCommand (CPU_PRESET_INFO, 70);
    EXPECT_TRUE (log.contains ("XCabrelonCPUPresetInfoMultiRequestMessage->XloadMultiCommand: Invalid preset ID. Command aborted!"));
    const auto frame = stamp (*request);
    EXPECT_EQ (toHex (Bytes (60, 0)), toHex (Bytes (frame.begin() + 19, frame.begin() + 79)));
}

TEST_F (CabrelonBounds, MultiValueFramesTellHowManyEntriesTheyReallyHold)
{
    // held is the smallest of the count field, the number of complete entries that arrived and 70.
    // entrySize is 18 with a value and 14 without one.
    struct Row { const char* name; unsigned short count; size_t entriesSent, entrySize; unsigned short held; };
    const Row rows[] = {
        { "count 70, three entries arrived", 70, 3, 18, 3 },
        { "count 2, three entries arrived", 2, 3, 18, 2 },
        { "count 500, every entry there", 500, 70, 18, 70 },
        { "half an entry", 1, 0, 18, 0 },
        { "read entries", 70, 5, 14, 5 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // 21 bytes of header and count, the entries and the end byte; the row with no entry gets 9
        // bytes, half of an 18-byte entry. Three write entries make 21 + 54 + 1 = 76.
        auto frame = frameOf (21 + row.entriesSent * row.entrySize + (row.entriesSent == 0 ? 9 : 0) + 1, 0);
        XCabrelonPayload::XwriteUInt16 (frame.data() + 19, row.count);

        XCabrelonParameterAddress address;
        int value = 0;

        if (row.entrySize == 18)
        {
            auto message = over<XCabrelonDSPMultiWriteMessage> (frame);
            // Returns the field as received, even 500; a loop over the entries must therefore be
            // bounded by XreadNumberOfParametersHeld.
            EXPECT_EQ (row.count, message->XreadNumberOfParameters());
            EXPECT_EQ (row.held, message->XreadNumberOfParametersHeld());
            if (row.held > 0)
                EXPECT_TRUE (message->XreadDSPParameter ((unsigned short) (row.held - 1), &address, &value));
            // Past the entries that arrived nothing is read, whatever the count says.
            if (row.held < jmin (row.count, (unsigned short) 70))
                EXPECT_FALSE (message->XreadDSPParameter (row.held, &address, &value));
        }
        else
        {
            auto message = over<XCabrelonDSPMultiReadMessage> (frame);
            EXPECT_EQ (row.held, message->XreadNumberOfParametersHeld());
            EXPECT_FALSE (message->XreadDSPParameter (row.held, &address));
        }
    }

    // The control kind records only a smaller size for its buffer.
    LogCapture log;
    auto frame = frameOf (21 + 2 * 14 + 1, 0);
    auto control = over<XCabrelonCTRLMultiMessage> (frame);
    EXPECT_FALSE (control->XadjustBufSize (4096));
    EXPECT_TRUE (log.contains ("XCabrelonCTRLMultiMessage->XadjustBufSize: Size 4096 beyond the message buffer 50"));
    // Shrinks the 50 bytes to 35, room for one entry: (35 - 21) / 14 = 1. The count of 2 is then
    // written straight into the frame, and the reader still reports 1.
    EXPECT_TRUE (control->XadjustBufSize (21 + 14));
    XCabrelonPayload::XwriteUInt16 (frame.data() + 19, 2);
    XCabrelonParameterAddress address;
    int value = 0;
    EXPECT_EQ (1, control->XreadNumberOfParametersHeld());
    EXPECT_FALSE (control->XreadDSPParameter (1, &address, &value));
}

TEST_F (CabrelonBounds, PasswordBytesNeverReachADump)
{
    const std::string password = "Qx7!pw9Z";
    std::string passwordHex;
    for (auto c : password)
        passwordHex += String::toHexString ((int) (unsigned char) c).paddedLeft ('0', 2).toStdString() + " ";

    auto passwordMessage = fresh<XCabrelonCPUPasswordMessage>();
    passwordMessage->XloadCommand (CPU_PASSWORD_CHANGE, 0, 0);
    passwordMessage->XloadDevicePassword (password);
    stamp (*passwordMessage);

    XCabrelonDeviceID record;
    record.XsetDevicePassword (password);
    auto info = fresh<XCabrelonCPUDeviceInfoMessage>();
    info->XloadDeviceInfo (&record);
    stamp (*info);

    EXPECT_EQ (25u, passwordMessage->XgetSecretRange().start);
    EXPECT_EQ (8u, passwordMessage->XgetSecretRange().length);
    EXPECT_EQ (75u, info->XgetSecretRange().start);
    // In the device information block the masked range is 64 bytes, wider than the 8-byte password
    // that is read from it.
    EXPECT_EQ (64u, info->XgetSecretRange().length);

    LogCapture log;
    passwordMessage->XdumpMessage ("password frame: ");
    info->XdumpMessage ("device information frame: ");
    const auto text = log.text();
    EXPECT_NE (text.find ("password frame: 04 00 20 "), std::string::npos);
    // Command 0x0003, preset 0 and number 0 stay readable at bytes 19 to 24, followed by the eight
    // masked bytes 25 to 32 and the end byte.
    EXPECT_NE (text.find ("00 03 00 00 00 00 ** ** ** ** ** ** ** ** 05"), std::string::npos);
    EXPECT_NE (text.find ("device information frame: 04 04 18 "), std::string::npos);
    EXPECT_EQ (text.find (passwordHex.substr (0, 3 * 4)), std::string::npos) << "no four password bytes in a row";
}
