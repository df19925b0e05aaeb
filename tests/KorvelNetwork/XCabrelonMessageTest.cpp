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
    using CabrelonFrame = CabrelonFrameTest;

    XCabrelonParameterAddress eq1Address()
    {
        XCabrelonParameterAddress address;
        address.XsetModuleDefinitionName ("EQ1");
        address.XsetDSPModType (3);
        address.XsetModulePermID (0x0102);
        address.XsetDSPChannelID (1);
        address.XsetDSPAuxID (0);
        address.XsetDSPParamID (7);
        return address;
    }

    // A frame given byte for byte: what building gives, and what reading it gives back.
    struct ByteExample
    {
        const char* name;
        const char* frame;
        std::function<Bytes()> build;
        std::function<void (Bytes&)> read;
    };
}

TEST_F (CabrelonFrame, ByteExamplesAreBuiltAndReadExactly)
{
    const ByteExample examples[] = {
        { "device-information request broadcast over UDP",
          "04 00 18 45 02 00 1C 2B 3A 49 58 FF FF FF FF FF FF 01 00 00 0E 00 00 00 00 05",
          [] {
              auto message = fresh<XCabrelonCPUCommandMessage>();
              message->XloadCommand (CPU_DEVICE_INFO, 0, 0);
              return stamp (*message, C_broadcastMac, XCabrelonPortTypeUDP);
          },
          [] (Bytes& frame) {
              EXPECT_EQ (0x001C2B3A4958ull, XCabrelonMessage::XgetDeviceID (frame.data(), 26));
              EXPECT_EQ (2, XCabrelonMessage::XgetPortType (frame.data(), 26));
              EXPECT_EQ (1, XCabrelonMessage::XgetPayloadType (frame.data(), 26));
              EXPECT_EQ (0x000E, XCabrelonCPUMessage::XgetCPUCommand (frame.data(), 26));
              auto message = over<XCabrelonCPUCommandMessage> (frame);
              EXPECT_EQ (24, message->XgetLength());
              EXPECT_TRUE (message->XvalidateMessageCRC());
          } },
        { "frame without payload, 20 bytes",
          "04 00 12 30 01 00 1C 2B 3A 49 58 AA BB CC DD EE FF 00 00 05",
          [] {
              XCabrelonMessage message;
              unsigned short offset = 0;
              EXPECT_TRUE (message.XinitializeMessage (&offset, nullptr, 0));
              unsigned short size = 0;
              message.XgetMessageBufferAndSize (&size);
              EXPECT_EQ (20, size);
              return stamp (message);
          },
          [] (Bytes& frame) {
              auto message = over<XCabrelonMessage> (frame);
              EXPECT_EQ (18, message->XgetLength());
              EXPECT_TRUE (message->XvalidateMessageCRC());
              EXPECT_EQ (0, memcmp (message->XgetSourceMacAddress(), C_ownMac, 6));
          } },
        { "front-panel flash on: action byte at offset 25, 27 bytes",
          "04 00 19 46 02 00 1C 2B 3A 49 58 FF FF FF FF FF FF 01 00 00 0D 00 00 00 00 01 05",
          [] {
              auto message = fresh<XCabrelonCPUActionMessage>();
              message->XloadCommand (CPU_FRONT_PANEL_FLASH, 0, 0);
              message->XloadAction (1);
              return stamp (*message, C_broadcastMac, XCabrelonPortTypeUDP);
          },
          [] (Bytes& frame) {
              unsigned char action = 0;
              over<XCabrelonCPUActionMessage> (frame)->XreadAction (&action);
              EXPECT_EQ (1, action);
          } },
        { "read entry: three-letter name, module word 01 02",
          "04 00 20 13 01 00 1C 2B 3A 49 58 AA BB CC DD EE FF 00 00 45 51 31 00 00 00 00 00 03 01 02 01 00 07 05",
          [] {
              auto address = eq1Address();
              auto message = fresh<XCabrelonDSPReadMessage>();
              message->XloadDSPParameter (&address);
              return stamp (*message);
          },
          [] (Bytes& frame) {
              XCabrelonParameterAddress address;
              EXPECT_TRUE (over<XCabrelonDSPReadMessage> (frame)->XreadDSPParameter (&address));
              EXPECT_TRUE (address == eq1Address());
          } },
        { "write entry: the same address with word 81 02 and value -5",
          "04 00 24 8F 01 00 1C 2B 3A 49 58 AA BB CC DD EE FF 00 00 45 51 31 00 00 00 00 00 03 81 02 01 00 07 FF FF FF FB 05",
          [] {
              auto address = eq1Address();
              auto message = fresh<XCabrelonDSPWriteMessage>();
              message->XloadDSPParameter (&address, -5);
              return stamp (*message);
          },
          [] (Bytes& frame) {
              XCabrelonParameterAddress address;
              int value = 0;
              EXPECT_TRUE (over<XCabrelonDSPWriteMessage> (frame)->XreadDSPParameter (&address, &value));
              EXPECT_TRUE (address == eq1Address());
              EXPECT_EQ (-5, value);
          } },
        { "panel configuration of 0 bytes: extended length 60",
          "04 FF FF DF 01 00 1C 2B 3A 49 58 AA BB CC DD EE FF 03 00 82 00 00 00 00 3C 50 43 50 61 6E 65 6C 2E 78 6D 6C"
          " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 05",
          [] {
              Bytes buffer (100);
              XCabrelonCPUPCDataLoadMessage message;
              unsigned short offset = 0;
              EXPECT_TRUE (message.XinitializeMessage (&offset, buffer.data(), (unsigned int) buffer.size()));
              message.XloadCommand (CPU_PC_PANEL_CONFIG_LOAD);
              EXPECT_TRUE (message.XloadData ("PCPanel.xml", nullptr, 0));
              EXPECT_EQ (60u, message.XcalculateExtendedMessageLength());
              return stamp (message, C_peerMac, XCabrelonPortTypeTCP, true);
          },
          [] (Bytes& frame) {
              auto message = over<XCabrelonCPUPCDataLoadMessage> (frame);
              EXPECT_EQ (60u, message->XgetExtendedMessageLength());
              String name;
              unsigned char* data = nullptr;
              unsigned int size = 99;
              EXPECT_TRUE (message->XgetDataSizeAndBufferFromMessage (name, &data, &size));
              EXPECT_EQ (String ("PCPanel.xml"), name);
              EXPECT_EQ (0u, size);
          } },
        { "preset enable mask with presets 0 and 5 defined",
          "04 00 5E 49 01 00 1C 2B 3A 49 58 AA BB CC DD EE FF 01 00 00 10 00 00 00 00 00 FF FF FF FF 00 FF FF FF FF FF"
          " FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF"
          " FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF 05",
          [] {
              unsigned char mask[70];
              memset (mask, 0xFF, sizeof (mask));
              mask[0] = mask[5] = 0x00;
              auto message = fresh<XCabrelonCPUPresetEnableMaskMessage>();
              message->XloadCommand (CPU_PRESET_ENABLE_MASK, 0, 0);
              message->XloadPresetMask (mask);
              return stamp (*message);
          },
          [] (Bytes& frame) {
              unsigned char mask[70] = {};
              over<XCabrelonCPUPresetEnableMaskMessage> (frame)->XreadPresetMask (mask);
              for (int preset = 0; preset < 70; ++preset)
                  EXPECT_EQ (preset == 0 || preset == 5 ? 0x00 : 0xFF, mask[preset]) << preset;
          } },
        { "preset information request from preset 65: headers 5 to 9 stay zero",
          "04 00 4E 07 01 00 1C 2B 3A 49 58 AA BB CC DD EE FF 01 00 00 0F 00 41 00 00 00 0F 00 42 00 00 00 0F 00 43 00"
          " 00 00 0F 00 44 00 00 00 0F 00 45 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
          " 00 00 00 00 00 00 00 05",
          [] {
              auto message = fresh<XCabrelonCPUPresetInfoMultiRequestMessage>();
              message->XloadMultiCommand (CPU_PRESET_INFO, 65);
              return stamp (*message);
          },
          [] (Bytes& frame) {
              over<XCabrelonCPUPresetInfoMultiRequestMessage> (frame);
              for (unsigned int k = 0; k < 10; ++k)
                  EXPECT_EQ (k < 5 ? 65 + k : 0u, XCabrelonCPUMessage::XgetCPUPresetNumber (frame.data() + 6 * k,
                                                                                           (unsigned int) frame.size() - 6 * k)) << k;
          } },
    };

    for (const auto& example : examples)
    {
        SCOPED_TRACE (example.name);
        auto expected = fromHex (example.frame);
        EXPECT_EQ (toHex (expected), toHex (example.build()));
        example.read (expected);
    }
}

TEST_F (CabrelonFrame, ChecksumIsStampedRecomputedAndValidated)
{
    auto message = fresh<XCabrelonCPUCommandMessage>();
    message->XloadCommand (CPU_TCP_TEST, 0, 0);
    auto frame = stamp (*message);

    // Recomputing over a stamped frame gives the stamped value: the checksum byte is left out.
    EXPECT_EQ (frame[3], stamp (*message)[3]);
    EXPECT_TRUE (over<XCabrelonCPUCommandMessage> (frame)->XvalidateMessageCRC());

    LogCapture log;
    auto corrupt = frame;
    corrupt[20] ^= 0x01;
    EXPECT_FALSE (over<XCabrelonCPUCommandMessage> (corrupt)->XvalidateMessageCRC());
    EXPECT_TRUE (log.contains ("XCabrelonMessage->XvalidateMessageCRC: Invalid CRC value "
                               + std::to_string (frame[3]) + " expected " + std::to_string ((frame[3] + 1) & 0xFF)));

    // A length field past the bytes held is no valid frame, and nothing past them is summed.
    auto cut = frame;
    cut[2] = 0x30;
    EXPECT_FALSE (over<XCabrelonCPUCommandMessage> (cut)->XvalidateMessageCRC());

    XCabrelonMessage::C_needToGenerateCRC = false;
    EXPECT_EQ (0x00, stamp (*message)[3]);
}

TEST_F (CabrelonFrame, ExtendedFrameCountsCommandWordAndItsOwnLength)
{
    Bytes buffer (200, 0xEE);
    XCabrelonCPUPCDataLoadMessage message;
    unsigned short offset = 0;
    ASSERT_TRUE (message.XinitializeMessage (&offset, buffer.data(), (unsigned int) buffer.size()));
    const unsigned char data[] = { 1, 2, 3 };
    message.XloadCommand (CPU_PC_IMAGE_FILE_LOAD);
    ASSERT_TRUE (message.XloadData ("PanelImage_a.png", data, 3));

    const auto frame = stamp (message, C_peerMac, XCabrelonPortTypeTCP, true);
    ASSERT_EQ (65u, frame.size());
    EXPECT_EQ (0xFF, frame[1]);
    EXPECT_EQ (0xFF, frame[2]);
    EXPECT_EQ (63u, XCabrelonPayload::XreadUInt32 (frame.data() + 21));
    EXPECT_EQ (0x05, frame[64]);
    EXPECT_EQ (3, frame[17]);

    unsigned int sum = 0;
    for (size_t index = 1; index <= 63; ++index)
        sum += index == 3 ? 0u : frame[index];
    EXPECT_EQ ((unsigned char) sum, frame[3]);

    // The whole-file kind never sizes a buffer of its own.
    LogCapture log;
    XCabrelonCPUPCDataLoadMessage unbuffered;
    EXPECT_FALSE (unbuffered.XinitializeMessage (&offset, nullptr, 0));
    EXPECT_TRUE (log.contains ("XCarbelonMessage->XinitializeMessage: Message cannot create buffer for Extended message."));
}

TEST_F (CabrelonFrame, StampingFailsWithoutRoomAndLeavesTheBufferAlone)
{
    LogCapture log;
    Bytes buffer (34, 0xAB);  // two bytes short of a segment frame with 10 data bytes
    XCabrelonCPUNetlistLoadMessage message;
    unsigned short offset = 0;
    ASSERT_TRUE (message.XinitializeMessage (&offset, buffer.data(), (unsigned int) buffer.size()));
    message.XsetupCurrentDataSize (10);
    const auto before = buffer;

    EXPECT_EQ (0, message.XupdateMessageLengthAndCRC());
    EXPECT_EQ (toHex (before), toHex (buffer));
    EXPECT_TRUE (log.contains ("XCabrelonMessage->XupdateMessageLengthAndCRC: Message length larger than buffer"));

    XCabrelonMessage unmapped;
    EXPECT_EQ (0, unmapped.XupdateMessageLengthAndCRC());
    EXPECT_EQ (0u, unmapped.XupdateExtendedMessageLengthAndCRC());
    EXPECT_TRUE (log.contains ("XCabrelonMessage->XupdateMessageLengthAndCRC: Invalid Buffer"));
    EXPECT_TRUE (log.contains ("XCabrelonMessage->XupdateExtendedMessageLengthAndCRC: Invalid Buffer"));
}

TEST_F (CabrelonFrame, AddressesComeFromTheSystemDeviceOrAreZero)
{
    auto message = fresh<XCabrelonCPUCommandMessage>();
    auto frame = stamp (*message, C_peerMac);
    EXPECT_TRUE (XCabrelonMessage::XisSelfBroadcastMessage (frame.data(), (unsigned int) frame.size()));

    XCabrelonMessage::XsetSystemDevice (nullptr);
    frame = stamp (*message, nullptr);
    EXPECT_EQ (toHex (Bytes (12, 0)), toHex (Bytes (frame.begin() + 5, frame.begin() + 17)));
    EXPECT_FALSE (XCabrelonMessage::XisSelfBroadcastMessage (frame.data(), (unsigned int) frame.size()));
}

TEST_F (CabrelonFrame, RegeneratingTheExactSizeKeepsBufferAndContents)
{
    auto message = fresh<XCabrelonCPUNetlistLoadMessage>();
    message->XsetupCurrentDataSize (100);
    ASSERT_TRUE (message->XregenerateMessageBufferFromMessageLength());

    unsigned short size = 0;
    auto* buffer = message->XgetMessageBufferAndSize (&size);
    EXPECT_EQ (126, size);
    const Bytes data (100, 0x6B);
    ASSERT_TRUE (message->XloadDataSegment (4, data.data(), 100));
    const auto frame = stamp (*message);

    ASSERT_TRUE (message->XregenerateMessageBufferFromMessageLength());
    EXPECT_EQ (buffer, message->XgetMessageBufferAndSize (&size));
    EXPECT_EQ (toHex (frame), toHex (Bytes (buffer, buffer + size)));
}

TEST (CabrelonStaticReaders, ReadOnlyFieldsInsideTheBytesHeld)
{
    LogCapture log;

    struct Row
    {
        const char* reader;
        std::function<unsigned int (const unsigned char*, unsigned int)> read;
        unsigned int shortest;  // bytes that hold the field
        unsigned int value, whenShort;
    };

    const Row rows[] = {
        { "XgetDeviceID", [] (const unsigned char* f, unsigned int n) { return (unsigned int) XCabrelonMessage::XgetDeviceID (f, n); },
          11, 0x2B3A4958, 0 },
        { "XgetPortType", XCabrelonMessage::XgetPortType, 5, 1, 99 },
        { "XgetPayloadType", XCabrelonMessage::XgetPayloadType, 18, 1, 99 },
        { "XgetResultCode", XCabrelonMessage::XgetResultCode, 19, 20, 0 },
        { "XgetCPUCommand", XCabrelonCPUMessage::XgetCPUCommand, 21, 0x800E, 0xFFFF },
        { "XgetCPUPresetNumber", XCabrelonCPUMessage::XgetCPUPresetNumber, 23, 0x0102, 0 },
        { "XgetCPUPayloadSequence", XCabrelonCPUMessage::XgetCPUPayloadSequence, 25, 0x0304, 0 },
    };

    const auto frame = fromHex ("04 00 18 00 01 00 1C 2B 3A 49 58 FF FF FF FF FF FF 01 14 80 0E 01 02 03 04 05");

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.reader);
        // Exactly the bytes that hold the field, on the heap, so that a read past them is caught.
        Bytes held (frame.begin(), frame.begin() + row.shortest);
        EXPECT_EQ (row.value, row.read (held.data(), row.shortest));
        Bytes shorter (frame.begin(), frame.begin() + row.shortest - 1);
        EXPECT_EQ (row.whenShort, row.read (shorter.data(), row.shortest - 1));
        EXPECT_TRUE (log.contains (std::string (row.reader) + ": Message length too short "));
        EXPECT_EQ (row.whenShort, row.read (nullptr, 0));
    }
}

TEST (CabrelonReplyCodes, RepliesSetTheReplyBitExceptForPanelDataLoads)
{
    const std::pair<unsigned short, unsigned short> codes[] = {
        { CPU_DEVICE_INFO, 0x800E }, { CPU_TCP_TEST, 0x8036 }, { CPU_PC_PANEL_CONFIG_LOAD, 0x8201 },
        { CPU_PC_IMAGE_FILE_LOAD, 0x8203 }, { CPU_ANDROID_FIRMWARE_LOAD, 0x8205 },
    };

    for (const auto& [request, reply] : codes)
        EXPECT_EQ (reply, XCabrelonCPUMessage::XgetReplyCommand (request)) << request;
}
