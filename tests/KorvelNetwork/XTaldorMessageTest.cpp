#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelTaldorProtocol/XTaldorMessage.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/XUtility.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{
    using Bytes = std::vector<unsigned char>;
    using Segments = std::vector<std::pair<std::string, std::string>>;

    Bytes bytesOf (const std::string& text)   { return Bytes (text.begin(), text.end()); }
    std::string textOf (const unsigned char* data, uint32 length)
    {
        return data == nullptr ? std::string() : std::string (reinterpret_cast<const char*> (data), length);
    }

    const std::string esc ("\x1b");
    const std::string cr ("\r");
    const std::string nul (1, '\0');

    std::string outgoing (const XTaldorMessage& message)
    {
        uint32 length = 0;
        const auto* data = message.XgetOutgoingMessageBuffer (length);
        return textOf (data, length);
    }

    // Builds a message of the command's kind: text values for numeric and string kinds, raw
    // bytes for the binary kind.
    std::unique_ptr<XTaldorMessage> build (KorvelTaldorCommandID command, uint32 messageID, const Segments& segments)
    {
        auto message = XTaldorMessage::XcreateMessageForCommand (command);
        EXPECT_TRUE (message->XinitializeMessage (command, messageID));

        for (const auto& [target, value] : segments)
        {
            uint8 count = 0;
            if (message->XgetMessageType() == KorvelTaldorMessageBinary)
                count = message->XaddBinarySegment (command, target, value.data(), (uint32) value.size());
            else
                count = message->XaddStringSegment (command, target, String::fromUTF8 (value.data(), (int) value.size()));
            EXPECT_GT (count, 0) << target;
        }

        return message;
    }

    struct Parsed
    {
        bool interpreted = false;
        KorvelTaldorCommandID command = KorvelTaldorCommandNone;
        uint32 messageID = 0;
        Segments segments;
        std::vector<bool> nullValues;
        bool endedCleanly = false;  // the last read failed without a parse error
        std::string error;
    };

    // Parses a copy of exactly the frame's bytes (so a read past them is a heap overread).
    Parsed parse (XTaldorMessage& message, const Bytes& wire)
    {
        Bytes exact (wire);
        Parsed parsed;
        parsed.interpreted = message.XinterpretMessageBuffer (exact.empty() ? nullptr : exact.data(), (uint32) exact.size());
        parsed.command = message.XgetMessageCommandID();
        parsed.messageID = message.XgetMessageID();

        if (! parsed.interpreted)
        {
            parsed.error = message.XgetParseError().toStdString();
            return parsed;
        }

        const unsigned char* target = nullptr;
        const unsigned char* value = nullptr;
        uint32 targetLength = 0, valueLength = 0;

        for (int guard = 0; guard < 1000; ++guard)
        {
            if (! message.XinterpretNextSegment (target, targetLength, value, valueLength))
            {
                parsed.error = message.XgetParseError().toStdString();
                parsed.endedCleanly = parsed.error.empty();
                break;
            }
            parsed.segments.emplace_back (textOf (target, targetLength), textOf (value, valueLength));
            parsed.nullValues.push_back (value == nullptr);
        }

        return parsed;
    }

    Parsed parse (KorvelTaldorCommandID kindOf, const Bytes& wire)
    {
        auto message = XTaldorMessage::XcreateMessageForCommand (kindOf);
        return parse (*message, wire);
    }

    Bytes hex (std::initializer_list<int> values)
    {
        Bytes bytes;
        for (auto value : values)
            bytes.push_back ((unsigned char) value);
        return bytes;
    }

    Bytes repeated (size_t count, unsigned char value)   { return Bytes (count, value); }
    Bytes joined (std::initializer_list<Bytes> parts)
    {
        Bytes all;
        for (const auto& part : parts)
            all.insert (all.end(), part.begin(), part.end());
        return all;
    }
} // namespace

//==============================================================================
// The wire examples: each frame is built from its parts and read back into them.
TEST (XTaldorMessage, FramesOfTheProtocolAreBuiltAndReadByteForByte)
{
    struct Case
    {
        const char* name;
        KorvelTaldorCommandID command;
        uint32 messageID;
        Segments segments;
        std::string wire;
    };

    const std::string stuffed ("\x0f\x1c\x0f\x2f", 4);  // 11 00 22
    const std::vector<Case> cases = {
        { "numeric read, empty value", KorvelTaldorCommandGet, 0, { { "/Dev/Mute", "" } },
          esc + "Get /Dev/Mute:" + cr },
        { "string read, empty value", KorvelTaldorCommandGetStr, 0, { { "/Dev/Name", "" } },
          esc + "GetStr /Dev/Name:" + nul + cr },
        { "error reply, busy", KorvelTaldorCommandError, 0, { { "/Int/Error", "10" } },
          esc + "Error /Int/Error:10" + cr },
        { "two numeric segments", KorvelTaldorCommandSet, 0, { { "/Dev/Mute", "1" }, { "/Dev/Flash", "0" } },
          esc + "Set /Dev/Mute:1;/Dev/Flash:0" + cr },
        { "message ID, no segments", KorvelTaldorCommandKeepAlive, 7, {}, esc + "KeepAlive <7>" + cr },
        { "keep-alive", KorvelTaldorCommandKeepAlive, 0, {}, esc + "KeepAlive " + cr },
        { "string segments with an ID", KorvelTaldorCommandDevInfo, 12, { { "/Dev/Name", "Hall;A" }, { "/Sys/Ip", "10.77.0.2" } },
          esc + "DevInfo <12>/Dev/Name:Hall;A" + nul + ";/Sys/Ip:10.77.0.2" + nul + cr },
        { "binary value", KorvelTaldorCommandUpload, 0, { { "/Dev/Netlist", std::string ("\x11\x00\x22", 3) } },
          esc + "Upload /Dev/Netlist:" + stuffed + cr },
        { "file range target", KorvelTaldorCommandUploadFile, 0,
          { { "/./ConfigXML/a.xml[0 1048576 3000000]", std::string ("A", 1) } },
          esc + "UploadFile /./ConfigXML/a.xml[0 1048576 3000000]:" + std::string ("\x0f\x4c", 2) + cr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto built = build (c.command, c.messageID, c.segments);
        EXPECT_EQ (outgoing (*built), c.wire);
        EXPECT_EQ (built->XgetNumberOfSegments(), (int) c.segments.size());

        const auto parsed = parse (c.command, bytesOf (c.wire));
        ASSERT_TRUE (parsed.interpreted) << parsed.error;
        EXPECT_EQ (parsed.command, c.command);
        EXPECT_EQ (parsed.messageID, c.messageID);
        EXPECT_EQ (parsed.segments, c.segments);
        EXPECT_TRUE (parsed.endedCleanly) << parsed.error;
    }

    // The keep-alive is exactly these 12 bytes.
    EXPECT_EQ (bytesOf (esc + "KeepAlive " + cr), hex ({ 0x1b, 'K', 'e', 'e', 'p', 'A', 'l', 'i', 'v', 'e', 0x20, 0x0d }));
}

TEST (XTaldorMessage, TypedValuesAndEmptyValues)
{
    XTaldorNumericMessage message;
    ASSERT_TRUE (message.XinitializeMessage (KorvelTaldorCommandSet));
    EXPECT_EQ (message.XaddNumericSystemSegment (KorvelTaldorCommandSet, KorvelSystemTargetDevMute, 1), 1);
    EXPECT_EQ (message.XaddNumericSegment (KorvelTaldorCommandSet, "/DSP/1/2", -42), 2);
    EXPECT_EQ (message.XaddNumericSystemSegment (KorvelTaldorCommandSet, KorvelSystemTargetDevCurrentPreset, 200), 3);
    EXPECT_EQ (message.XaddNumericSegment (KorvelTaldorCommandSet, "/Dev/Flash", true), 4);
    EXPECT_EQ (outgoing (message), esc + "Set /Dev/Mute:1;/DSP/1/2:-42;/Dev/CurrentPreset:200;/Dev/Flash:True" + cr);

    const auto parsed = parse (KorvelTaldorCommandGet, bytesOf (esc + "Get /Dev/Mute:;/Dev/Flash:" + cr));
    ASSERT_EQ (parsed.segments.size(), 2u);
    EXPECT_EQ (parsed.nullValues, std::vector<bool> ({ true, true }));
}

TEST (XTaldorMessage, KindsTakeOkAndTheirOwnCommandsOnly)
{
    XTaldorNumericMessage numeric;
    XTaldorStringMessage string;
    XTaldorBinaryMessage binary;
    XTaldorMessage* kinds[] = { &numeric, &string, &binary };

    for (int command = 1; command < KorvelTaldorCommandCount; ++command)
        for (auto* kind : kinds)
            EXPECT_EQ (kind->XinitializeMessage ((KorvelTaldorCommandID) command),
                       command == KorvelTaldorCommandOk
                           || XTaldorMessage::C_protocolCommandMsgType[command] == kind->XgetMessageType())
                << XTaldorMessage::C_protocolCommand[command] << " on kind " << kind->XgetMessageType();

    XLogCapture log;
    for (auto* kind : kinds)
        EXPECT_FALSE (kind->XinitializeMessage (KorvelTaldorCommandNone));
    EXPECT_EQ (log.XcountErrorLines ("XTaldorNumericMessage::XvalidateMessageCommandType: Invalid Command!"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XTaldorStringMessage::XvalidateMessageCommandType: Invalid Command!"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XTaldorBinaryMessage::XvalidateMessageCommandType: Invalid Command!"), 1);
}

TEST (XTaldorMessage, RefusedAddsLeaveTheFrameUnchanged)
{
    XTaldorBinaryMessage binary;
    EXPECT_EQ (binary.XaddBinarySegment (KorvelTaldorCommandUpload, "/Dev/Netlist", "x", 1), 0) << "no buffer yet";
    ASSERT_TRUE (binary.XinitializeMessage (KorvelTaldorCommandOk));
    const auto before = outgoing (binary);

    XLogCapture log;
    EXPECT_EQ (binary.XaddStringSegment (KorvelTaldorCommandOk, "/Dev/Name", "text"), 0);
    EXPECT_EQ (binary.XaddNumericSegment (KorvelTaldorCommandSet, "/Dev/Mute", 1), 0);
    EXPECT_EQ (outgoing (binary), before);
    EXPECT_EQ (binary.XgetNumberOfSegments(), 0);
    EXPECT_EQ (log.XcountErrorLines ("XTaldorBinaryMessage::xwriteData: Binary message does not support string data"), 1);
}

// A message holds 255 segments: the 256th is refused and the frame stays as it was (the count
// is 8 bits, so writing it would leave a frame of 256 segments that reports 0).
TEST (XTaldorMessage, The256thSegmentIsRefusedWithTheFrameUnchanged)
{
    XTaldorNumericMessage message;
    ASSERT_TRUE (message.XinitializeMessage (KorvelTaldorCommandSubscribe));
    for (int index = 1; index <= 255; ++index)
        ASSERT_EQ (message.XaddNumericSegment (KorvelTaldorCommandSubscribe, "/DSP/" + String (index), 1), index);

    const auto full = outgoing (message);
    XLogCapture log;
    EXPECT_EQ (message.XaddNumericSegment (KorvelTaldorCommandSubscribe, "/DSP/256", 1), 0);
    EXPECT_EQ (outgoing (message), full);
    EXPECT_EQ (message.XgetNumberOfSegments(), 255);
    EXPECT_EQ (parse (message, bytesOf (full)).segments.size(), 255u);

    // The two file-information segments go in together or not at all.
    XTaldorStringMessage info;
    ASSERT_TRUE (info.XinitializeMessage (KorvelTaldorCommandGetFileInfo));
    for (int index = 1; index <= 254; ++index)
        ASSERT_EQ (info.XaddStringSegment (KorvelTaldorCommandGetFileInfo, "/f" + String (index), ""), index);
    const auto almost = outgoing (info);
    EXPECT_EQ (info.XaddStringFileInfoSegment (KorvelTaldorCommandGetFileInfo, "/CPU/File/Info", 5, "abc"), 0);
    EXPECT_EQ (outgoing (info), almost);
    EXPECT_EQ (info.XgetNumberOfSegments(), 254);
}

TEST (XTaldorMessage, FileInformationSegments)
{
    XTaldorStringMessage message;
    ASSERT_TRUE (message.XinitializeMessage (KorvelTaldorCommandOk));
    EXPECT_EQ (message.XaddStringFileInfoSegment (KorvelTaldorCommandOk, "/./a.zip", 3000000, "0123abcd"), 2);
    EXPECT_EQ (outgoing (message), esc + "Ok /./a.zip/size:3000000" + nul + ";/./a.zip/hash:0123abcd" + nul + cr);
}

TEST (XTaldorMessage, ResetReusesTheBufferThenStartsAFreshOne)
{
    XTaldorBinaryMessage message;
    ASSERT_TRUE (message.XinitializeMessage (KorvelTaldorCommandDownload, 5));
    const Bytes big (1000, 0x41);
    ASSERT_EQ (message.XaddBinarySegment (KorvelTaldorCommandDownload, "/Dev/Netlist", big.data(), (uint32) big.size()), 1);
    const auto grown = message.XgetOutgoingCapacity();
    ASSERT_GT (grown, XTaldorMessage::C_initialBufferSize);
    EXPECT_EQ (grown % XTaldorMessage::C_initialBufferSize, 0u);

    // The same ID keeps its bytes, another overwrites them, none drops them.
    ASSERT_TRUE (message.XresetMessage (KorvelTaldorCommandDownload, 5));
    EXPECT_EQ (outgoing (message), esc + "Download <5>" + cr);
    ASSERT_TRUE (message.XresetMessage (KorvelTaldorCommandDownload, 1234));
    EXPECT_EQ (outgoing (message), esc + "Download <1234>" + cr);
    ASSERT_TRUE (message.XresetMessage (KorvelTaldorCommandDownload));
    EXPECT_EQ (outgoing (message), esc + "Download " + cr);
    EXPECT_EQ (message.XgetNumberOfSegments(), 0);
    EXPECT_EQ (message.XgetMessageResultCode(), KorvelMessageResultPending);

    for (int reset = 4; reset <= 3601; ++reset)
        ASSERT_TRUE (message.XresetMessage (KorvelTaldorCommandDownload));
    EXPECT_EQ (message.XgetOutgoingCapacity(), grown) << "3601 resets reuse the buffer";
    ASSERT_TRUE (message.XresetMessage (KorvelTaldorCommandDownload, 9));
    EXPECT_EQ (message.XgetOutgoingCapacity(), XTaldorMessage::C_initialBufferSize);
    EXPECT_EQ (outgoing (message), esc + "Download <9>" + cr);

    XLogCapture log;
    EXPECT_FALSE (message.XresetMessage (KorvelTaldorCommandUpload));
    EXPECT_EQ (outgoing (message), esc + "Download <9>" + cr);
    EXPECT_EQ (log.XcountErrorLines ("XTaldorMessage::XresetMessage: reset a message to a different command is invalid"), 1);
}

//==============================================================================
TEST (XTaldorMessage, ByteStuffingExamples)
{
    struct Case
    {
        const char* name;
        Bytes raw;
        Bytes stuffed;
    };

    const std::vector<Case> cases = {
        { "zero between", hex ({ 0x11, 0x00, 0x22 }), hex ({ 0x0f, 0x1c, 0x0f, 0x2f }) },
        { "a single zero", hex ({ 0x00 }), hex ({ 0x0c, 0x0c }) },
        { "two letters", hex ({ 0x41, 0x42 }), hex ({ 0x0e, 0x4c, 0x4f }) },
        { "254 non-zero bytes", repeated (254, 0x01), joined ({ hex ({ 0xf2 }), repeated (254, 0x0c), hex ({ 0x0c }) }) },
        { "255 non-zero bytes", repeated (255, 0x01),
          joined ({ hex ({ 0xf2 }), repeated (254, 0x0c), hex ({ 0x0f, 0x0c }) }) },
        { "trailing zero", hex ({ 0x41, 0x00 }), hex ({ 0x0f, 0x4c, 0x0c }) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Bytes out (XTaldorMessage::XgetMaxStuffedSize ((uint32) c.raw.size()));
        const auto size = XTaldorMessage::XstuffBytes (c.raw.data(), (uint32) c.raw.size(), out.data());
        out.resize (size);
        EXPECT_EQ (out, c.stuffed);

        Bytes back (c.stuffed.size() + 1);
        uint32 backSize = 0;
        ASSERT_TRUE (XTaldorMessage::XunstuffBytes (c.stuffed.data(), (uint32) c.stuffed.size(), back.data(), backSize));
        back.resize (backSize);
        EXPECT_EQ (back, c.raw);
    }
}

TEST (XTaldorMessage, BinaryValuesRoundTripWithoutACarriageReturnInside)
{
    Random random (77);
    std::vector<Bytes> values = { repeated (254, 0x07), repeated (255, 0x07), repeated (508, 0xff), repeated (3, 0x00),
                                  repeated (600, 0x0d), joined ({ repeated (254, 0x01), hex ({ 0x00 }), repeated (254, 0x02) }) };
    for (int index = 0; index < 40; ++index)
    {
        Bytes value ((size_t) random.nextInt (3000) + 1);
        const int zeroEvery = 1 + random.nextInt (400);
        for (auto& b : value)
            b = random.nextInt (zeroEvery) == 0 ? 0 : (unsigned char) random.nextInt (256);
        values.push_back (value);
    }

    XTaldorBinaryMessage writer, reader;
    for (const auto& value : values)
    {
        ASSERT_TRUE (writer.XinitializeMessage (KorvelTaldorCommandUpload));
        ASSERT_EQ (writer.XaddBinarySystemSegment (KorvelTaldorCommandUpload, KorvelSystemTargetDevFirmware, value.data(),
                                                   (uint32) value.size()), 1);
        const auto wire = bytesOf (outgoing (writer));
        EXPECT_EQ (std::count (wire.begin(), wire.end(), 0x0d), 1);
        EXPECT_LE (wire.size(), 8 + 14 + value.size() + value.size() / 254 + 1 + 1);

        const auto parsed = parse (reader, wire);
        ASSERT_EQ (parsed.segments.size(), 1u);
        EXPECT_EQ (parsed.segments[0].second, std::string (value.begin(), value.end()));
    }
}

//==============================================================================
TEST (XTaldorMessage, CommandWordsAndMessageIDs)
{
    struct Case
    {
        const char* name;
        std::string wire;
        KorvelTaldorCommandID command;   // of XobtainValidateCommandID
        bool dumped;                     // the frame went to the debug output
        bool interpreted;
        uint32 messageID;
        const char* logLine;             // an error line expected, or null
    };

    const std::vector<Case> cases = {
        { "every word", esc + "SetEthernet " + cr, KorvelTaldorCommandSetEthernet, false, true, 0, nullptr },
        { "longest word", esc + "ProjectGroup " + cr, KorvelTaldorCommandProjectGroup, false, true, 0, nullptr },
        { "Setx", esc + "Setx /Dev/Mute:1" + cr, KorvelTaldorCommandNone, true, false, 0, nullptr },
        { "lower case", esc + "get /Dev/Mute:" + cr, KorvelTaldorCommandNone, true, false, 0, nullptr },
        { "star", esc + "* " + cr, KorvelTaldorCommandNone, true, false, 0, nullptr },
        { "no CR", esc + "Set /Dev/Mute:1", KorvelTaldorCommandNone, false, false, 0, nullptr },
        { "no ESC", "Set /Dev/Mute:1" + cr, KorvelTaldorCommandNone, false, false, 0, nullptr },
        { "ID then segment", esc + "Set <5>/Dev/Mute:1" + cr, KorvelTaldorCommandSet, false, true, 5, nullptr },
        { "largest ID", esc + "Set <4294967295>" + cr, KorvelTaldorCommandSet, false, true, 4294967295u, nullptr },
        { "ID not closed before /", esc + "Set <5/Dev/Mute:1" + cr, KorvelTaldorCommandSet, false, false, 0,
          "XTaldorMessage::XinterpretMessageBuffer: cannot find message ID termination char" },
        { "ID not closed at all", esc + "Set <5" + cr, KorvelTaldorCommandSet, false, false, 0,
          "XTaldorMessage::XinterpretMessageBuffer: cannot find message ID termination char" },
        { "ID past 32 bits", esc + "Set <4294967296>" + cr, KorvelTaldorCommandSet, false, false, 0,
          "XTaldorMessage::XinterpretMessageBuffer: message ID is not a 32-bit decimal number" },
        { "ID of letters", esc + "Set <x1>" + cr, KorvelTaldorCommandSet, false, false, 0,
          "XTaldorMessage::XinterpretMessageBuffer: message ID is not a 32-bit decimal number" },
        { "empty ID", esc + "Set <>" + cr, KorvelTaldorCommandSet, false, false, 0,
          "XTaldorMessage::XinterpretMessageBuffer: message ID is not a 32-bit decimal number" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto wire = bytesOf (c.wire);
        XLogCapture log;
        EXPECT_EQ (XTaldorMessage::XobtainValidateCommandID (wire.data(), (uint32) wire.size()), c.command);
        const auto parsed = parse (KorvelTaldorCommandSet, wire);
        const auto output = log.XgetText();

        EXPECT_EQ (output.contains ("Error extracting command from message : "), c.dumped) << output;
        EXPECT_EQ (parsed.interpreted, c.interpreted);
        EXPECT_EQ (parsed.error.empty(), c.interpreted) << parsed.error;
        if (c.interpreted)
            EXPECT_EQ (parsed.messageID, c.messageID);
        if (c.logLine != nullptr)
            EXPECT_EQ (log.XcountErrorLines (c.logLine), 1) << output;
        else if (! c.dumped)
            EXPECT_TRUE (output.isEmpty()) << output;
    }
}

// Received frames are read in place and never past their end; a malformed one ends the reading
// with a log line where the reader found it, and a reason in XgetParseError.
TEST (XTaldorMessage, MalformedFramesAreRefusedInsideTheirBytes)
{
    struct Case
    {
        const char* name;
        KorvelTaldorCommandID kind;
        Bytes wire;
        size_t goodSegments;
        const char* logLine;
    };

    const std::string longTarget = "/" + std::string (XTaldorMessage::C_maxReceivedTargetSize, 'a');
    const char* noData = "XTaldorMessage::XinterpretNextSegment: Found target, but cannot find data";
    const char* chopped = "XTaldorBinaryMessage::xdecodeBuffer: Got unexpected encoded message! message chopped";

    const std::vector<Case> cases = {
        { "string value without NUL", KorvelTaldorCommandSetStr, bytesOf (esc + "SetStr /Dev/Name:abc" + cr), 0, noData },
        { "second string value cut", KorvelTaldorCommandSetStr,
          bytesOf (esc + "SetStr /Dev/Name:a" + nul + ";/Dev/Password:b" + cr), 1, noData },
        { "code announces more bytes", KorvelTaldorCommandUpload,
          joined ({ bytesOf (esc + "Upload /Dev/Netlist:"), hex ({ 0x0d ^ 9, 0x41, 0x42 }), hex ({ 0x0d }) }), 0, chopped },
        { "255-code cut short", KorvelTaldorCommandUpload,
          joined ({ bytesOf (esc + "Upload /Dev/Netlist:"), hex ({ 0xf2 }), repeated (100, 0x4c), hex ({ 0x0d }) }), 0, chopped },
        { "ends on a 255 block", KorvelTaldorCommandUpload,
          joined ({ bytesOf (esc + "Upload /Dev/Netlist:"), hex ({ 0xf2 }), repeated (254, 0x4c), hex ({ 0x0d }) }), 0, chopped },
        { "CR inside the stuffing", KorvelTaldorCommandUpload,
          joined ({ bytesOf (esc + "Upload /Dev/Netlist:"), hex ({ 0x0c, 0x0d, 0x0c }), hex ({ 0x0d }) }), 0, chopped },
        { "over-long target", KorvelTaldorCommandSet, bytesOf (esc + "Set /Dev/Mute:1;" + longTarget + ":1" + cr), 1,
          "XTaldorMessage::XinterpretNextSegment: Target longer than 1024 bytes; frame refused" },
        { "target without colon", KorvelTaldorCommandSet, bytesOf (esc + "Set /Dev/Mute" + cr), 0, nullptr },
        { "segment without slash", KorvelTaldorCommandSet, bytesOf (esc + "Set Dev/Mute:1" + cr), 0, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XLogCapture log;
        const auto parsed = parse (c.kind, c.wire);
        ASSERT_TRUE (parsed.interpreted) << parsed.error;
        EXPECT_EQ (parsed.segments.size(), c.goodSegments);
        EXPECT_FALSE (parsed.endedCleanly);
        EXPECT_FALSE (parsed.error.empty());
        if (c.logLine != nullptr)
            EXPECT_EQ (log.XcountErrorLines (c.logLine), 1) << log.XgetText();
    }

    // A longest target that is still allowed is read.
    const std::string allowed = "/" + std::string (XTaldorMessage::C_maxReceivedTargetSize - 1, 'a');
    EXPECT_EQ (parse (KorvelTaldorCommandSet, bytesOf (esc + "Set " + allowed + ":1" + cr)).segments.size(), 1u);

    // Frames cut anywhere are refused or read inside their bytes, never past them.
    const auto full = bytesOf (esc + "DevInfo <3>/Dev/Name:x" + nul + ";/Sys/Ip:1.2.3.4" + nul + cr);
    for (size_t size = 0; size < full.size(); ++size)
        EXPECT_FALSE (parse (KorvelTaldorCommandDevInfo, Bytes (full.begin(), full.begin() + (long) size)).interpreted);
}

//==============================================================================
// Passwords and PIN codes travel in clear text; every dump of a frame shows them masked.
TEST (XTaldorMessage, SecretValuesAreMaskedInEveryDump)
{
    XTaldorStringMessage message;
    ASSERT_TRUE (message.XinitializeMessage (KorvelTaldorCommandDevInfo));
    message.XaddStringSystemSegment (KorvelTaldorCommandDevInfo, KorvelSystemTargetDevName, "Hall");
    message.XaddStringSystemSegment (KorvelTaldorCommandDevInfo, KorvelSystemTargetDevPassword, "hunter2");
    message.XaddStringSystemSegment (KorvelTaldorCommandDevInfo, KorvelSystemTargetSysIp, "10.77.0.1");

    const auto wire = outgoing (message);
    const auto passwordAt = (unsigned int) wire.find ("hunter2");
    const auto range = message.XgetOutgoingSecretRange();
    EXPECT_EQ (range.start, passwordAt);
    EXPECT_EQ (range.length, 8u) << "the value and its NUL";

    struct Case
    {
        const char* name;
        std::string wire;
        std::string secret;
        std::string shown;
    };

    const std::vector<Case> cases = {
        { "built frame", wire, "hunter2", "10.77.0.1" },
        { "numeric frame", esc + "Set /Dev/Mute:1;/Dev/Password:swordfish;/Dev/Flash:0" + cr, "swordfish", "/Dev/Flash:0" },
        { "PIN code", esc + "SetStr /CPU/BT/PinCode:4711" + nul + ";/Dev/Name:x" + nul + cr, "4711", "/Dev/Name:x" },
        { "unknown word", esc + "Sett /Dev/Password:opensesame;/Dev/Name:y" + cr, "opensesame", "Sett /Dev/" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto bytes = bytesOf (c.wire);
        const auto hexOf = [] (const std::string& text)
        {
            return XUtility::XformatHexStringData (reinterpret_cast<const unsigned char*> (text.data()), (uint32) text.size());
        };

        XLogCapture log;
        XTaldorMessage::XdumpFrame ("frame: ", bytes.data(), (uint32) bytes.size());
        // An unknown word is dumped by the command recognition itself.
        XTaldorMessage::XobtainValidateCommandID (bytes.data(), (uint32) bytes.size());
        const auto output = log.XgetText();

        EXPECT_TRUE (output.contains ("frame: "));
        EXPECT_FALSE (output.contains (hexOf (c.secret))) << output;
        EXPECT_TRUE (output.contains (hexOf (c.shown))) << output;
        EXPECT_TRUE (output.contains ("**"));
    }

    // A frame without a secret is dumped whole.
    const auto plain = bytesOf (esc + "Get /Dev/Mute:" + cr);
    EXPECT_TRUE (XTaldorMessage::XfindSecretRange (plain.data(), (uint32) plain.size()).XisEmpty());
}

//==============================================================================
TEST (XTaldorMessage, TargetTypesAndFileRanges)
{
    const std::vector<std::pair<std::string, KorvelTaldorTargetType>> types = {
        { "/Int/Error", KorvelTaldorTargetInternal }, { "/Sys/Ip", KorvelTaldorTargetSystem },
        { "/Dev/Name", KorvelTaldorTargetDevice }, { "/DSP/1/2", KorvelTaldorTargetDSPControl },
        { "/D_B/1/2", KorvelTaldorTargetDSPBinary }, { "/CTLx", KorvelTaldorTargetCTLControl },
        { "/CTL/1/2", KorvelTaldorTargetCTLControl }, { "/CTL", KorvelTaldorTargetOther }, { "/Int/", KorvelTaldorTargetOther },
        { "/CPU/Temperature", KorvelTaldorTargetOther },
    };
    for (const auto& [path, type] : types)
        EXPECT_EQ (XTaldorMessage::XdetermineTargetType (reinterpret_cast<const unsigned char*> (path.data()), (uint32) path.size()),
                   type) << path;

    EXPECT_TRUE (XTaldorMessage::XisInternalTarget (reinterpret_cast<const unsigned char*> ("/Int/SrcMac"), 11));
    EXPECT_FALSE (XTaldorMessage::XisInternalTarget (reinterpret_cast<const unsigned char*> ("/Int/"), 5));
    EXPECT_FALSE (XTaldorMessage::XisInternalTarget (nullptr, 0));
    {
        XLogCapture log;
        EXPECT_EQ (XTaldorMessage::XdetermineTargetType (nullptr, 0), KorvelTaldorTargetOther);
        EXPECT_EQ (log.XcountErrorLines ("XTaldorMessage::XdetermineTargetType: Null Target Ponter Detected"), 1);
    }

    struct Range
    {
        std::string target;
        bool valid;
        uint32 pathLength;
        uint32 start, end, total;
    };

    const std::vector<Range> ranges = {
        { "/./a.zip[0 1048576 3000000]", true, 8, 0, 1048576, 3000000 },
        { "/./a.zip[2097152\t3000000  3000000]", true, 8, 2097152, 3000000, 3000000 },
        { "/./a.zip[0 1048577 3000000]", false, 8, 0, 1048577, 3000000 },
        { "/./a.zip[5 5 9]", false, 8, 5, 5, 9 },
        { "/./a.zip[0 10 9]", false, 8, 0, 10, 9 },
        { "/x[1 2][0 4 4]", true, 7, 0, 4, 4 },  // the first "[" gives four parts, the second three
        { "/./a.zip[0 1 4294967296]", false, 8, 0, 0, 0 },
        { "/./a.zip[0 1]", false, 13, 0, 0, 0 },
        { "/./a.zip", false, 8, 0, 0, 0 },
        { "/./a.zip[0 1 2] ", false, 16, 0, 0, 0 },
    };

    for (const auto& r : ranges)
    {
        SCOPED_TRACE (r.target);
        uint32 values[3] = { 99, 99, 99 };
        uint32 pathLength = 0;
        EXPECT_EQ (XTaldorMessage::XinterpretFileTargetInfo (reinterpret_cast<const unsigned char*> (r.target.data()),
                                                             (uint32) r.target.size(), pathLength, values), r.valid);
        EXPECT_EQ (pathLength, r.pathLength);
        if (r.start != 0 || r.end != 0 || r.total != 0)
        {
            EXPECT_EQ (values[0], r.start);
            EXPECT_EQ (values[1], r.end);
            EXPECT_EQ (values[2], r.total);
        }
    }
}
