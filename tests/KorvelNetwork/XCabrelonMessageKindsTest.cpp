/*
 * Builds one frame for each tabled message kind from known values, checks its exact size, start
 * byte, end byte and checksum, then reads it back and compares the fields. A row pairs a build
 * function with a check function, and nothing but the bytes passes between them: the check makes
 * its expected values anew from the same helpers or constants. Readers work on the frame in place,
 * so it has to stay alive during a check. The tests after the table write into the device
 * information block directly, to reach patterns such as unterminated or invalid text and single
 * flag bytes.
 */
#include "XCabrelonMessageTestSupport.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonCPUMessage.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonDSPMessage.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonDeviceInfoMessage.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonInfoMessage.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonLoadMessage.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonSettingMessage.h"
#include "KorvelUtility/XUtility.h"

#include <functional>

using namespace korveltest;

namespace
{
    using CabrelonKinds = CabrelonFrameTest;

    // Gives the same address for the same n, so a check can call it again instead of keeping what
    // was sent. The parameter ID 255 - n differs for each entry of a frame, which exposes swapped
    // entries. With writeBit, bit 15 is added to the permanent ID: n = 1 gives 0x8101 instead of
    // 0x0101.
    XCabrelonParameterAddress address (int n, bool writeBit = false)
    {
        XCabrelonParameterAddress a;
        a.XsetModuleDefinitionName (n % 2 == 0 ? "GAIN" : "Compress");  // 8 bytes: no terminator
        a.XsetDSPModType ((unsigned char) (n + 1));
        a.XsetModulePermID ((unsigned short) (0x0100 + n + (writeBit ? 0x8000 : 0)));
        a.XsetDSPChannelID ((unsigned char) (n * 2));
        a.XsetDSPAuxID ((unsigned char) (n % 3));
        a.XsetDSPParamID ((unsigned char) (255 - n));
        return a;
    }

    void setAddresses (XCabrelonDeviceID& record)
    {
        const unsigned char mac[6] = { 0x00, 0x1C, 0x2B, 0x01, 0x02, 0x03 };
        const unsigned char ip[4] = { 192, 168, 1, 20 }, gateway[4] = { 192, 168, 1, 1 }, mask[4] = { 255, 255, 255, 0 };
        const unsigned char d1[4] = { 169, 254, 1, 2 }, d2[4] = { 169, 254, 2, 3 };
        record.XsetDeviceID (XUtility::XconvertMacAddressToID (mac));
        record.XsetDeviceMac (mac);
        record.XsetDeviceIP (ip);
        record.XsetDeviceGateway (gateway);
        record.XsetDeviceSubnetMask (mask);
        // Gateway and mask are the same for the device and both Dante ports; only the IP differs,
        // so a mix-up of ports shows in the IP.
        record.XsetDeviceDante1IP (d1);
        record.XsetDeviceDante1Gateway (gateway);
        record.XsetDeviceDante1SubnetMask (mask);
        record.XsetDeviceDante2IP (d2);
        record.XsetDeviceDante2Gateway (gateway);
        record.XsetDeviceDante2SubnetMask (mask);
    }

    // Called for the sent record and again for the expected one, so a field added here is set on
    // both sides but is tested only where a row compares it.
    void fillRecord (XCabrelonDeviceID& record)
    {
        setAddresses (record);
        // Ten ASCII bytes, three umlauts of 2 bytes and 16 more ASCII bytes make 32 bytes for 29
        // characters: the name field is full and has no room for a terminator.
        record.XsetDeviceName (String::fromUTF8 ("Saal Nord \xc3\xa4\xc3\xb6\xc3\xbc 32 Bytes lang!!"));
        record.XsetDeviceModelName ("CBR-880");
        record.XsetDeviceVersion ("4.12.7-r3");
        record.XsetDevicePassword ("pw123456");
        record.XsetDeviceDHCPEnabled (false);
        record.XsetDeviceBootID (0xBEEF);
        const unsigned char analog[2] = { 7, 9 }, front[2] = { 0xA1, 0x02 };
        record.XsetDeviceAnalogInfo (analog);
        record.XsetDeviceFrontPanelInfo (front);
        record.XsetDeviceUpgradeError (4);
        record.XsetDeviceDSPStatus (2);
        record.XsetDeviceLastRecalledPreset (17);
        record.XsetDeviceUninitializedFlag (1);
        // The two ports get opposite values, so reading one from the other's byte would fail.
        record.XsetDeviceDante1DHCPEnabled (true);
        record.XsetDeviceDante2DHCPEnabled (false);
        record.XsetDeviceConsoleApplication ((KorvelConsoleAppFlag) 3);
        record.XsetDeviceSupportFWUpgrade (true);
    }

    bool sameBytes (const unsigned char* a, const unsigned char* b, size_t count)   { return memcmp (a, b, count) == 0; }

    // The check takes the frame by non-const reference, as messages are laid directly over it.
    // frameSize is the whole frame, end byte included.
    struct KindRow
    {
        const char* kind;
        size_t frameSize;
        std::function<Bytes()> build;
        std::function<void (Bytes&)> check;  // over the received frame
    };

    // A data segment of `size` bytes of the kind M: sent, then read as a reply and as a received load.
    template <typename M>
    KindRow segmentRow (const char* kind, unsigned short size)
    {
        // size has to be the segment maximum of M. A larger size would be refused on loading; a
        // smaller one would leave segment 1 of 2 * size bytes with another length than the frame
        // carries, or with none. The frame is 25 bytes before the data, the data and the end byte:
        // 1024 + 26 = 1050.
        return { kind, (size_t) size + 26,
                 [size] {
                     Bytes data (size);
                     for (size_t i = 0; i < data.size(); ++i)
                         data[i] = (unsigned char) (i * 7);
                     auto message = fresh<M>();
                     // The preset number 3 is read back at the end, which shows that loading the
                     // segment leaves the command part alone.
                     message->XloadCommand (CPU_FILE_LOAD, 3, 0);
                     EXPECT_TRUE (message->XloadDataSegment (1, data.data(), size));
                     return stamp (*message);
                 },
                 [size] (Bytes& frame) {
                     // Segment 1 of a transfer of two full segments.
                     Bytes image (size, 0);
                     unsigned short segment = 9, length = 0;
                     auto reply = over<M> (frame);
                     // Twice the size makes segment 1 a full one: 2048 bytes in segments of 1024
                     // leave 1024 for it. It is copied to the start of image, so room for one
                     // segment is enough.
                     reply->XsetupFullMessageSize (2u * size);
                     EXPECT_TRUE (reply->XreadDataSegment (1, &segment, image.data(), &length));
                     EXPECT_EQ (1, segment);
                     EXPECT_EQ (size, length);
                     EXPECT_TRUE (sameBytes (image.data(), frame.data() + 25, size));

                     unsigned char* data = nullptr;
                     // The same bytes read as a received load: no transfer size is set up, the
                     // length comes from the frame itself, and the pointer leads into the frame,
                     // so no copy is made.
                     auto received = over<XCabrelonCPUDataLoadMessage> (frame);
                     EXPECT_TRUE (received->XgetDataSegmentSizeAndBufferFromMessage (&segment, &data, &length));
                     EXPECT_EQ (size, length);
                     EXPECT_EQ (frame.data() + 25, data);
                     unsigned short preset = 0;
                     received->XreadPresetNumber (&preset);
                     EXPECT_EQ (3, preset);
                 } };
    }
}

TEST_F (CabrelonKinds, EveryKindRoundTripsThroughItsBytes)
{
    // Sizes add up from 19 header bytes, for the CPU commands 6 for command, preset and number,
    // then the payload and the end byte, so the clock row's 45 leaves 19 characters for date and
    // time. The file delete row loads a path of 130 characters and expects the 120 that its field
    // holds: 25 + 120 + 1 = 146.
    const KindRow rows[] = {
        { "command", 26,
          [] { auto m = fresh<XCabrelonCPUCommandMessage>(); m->XloadCommand (CPU_PRESET_RECALL, 12, 0x3456); return stamp (*m); },
          [] (Bytes& f) {
              unsigned short command = 0, preset = 0, number = 0;
              over<XCabrelonCPUCommandMessage> (f)->XreadCommand (&command, &preset, &number);
              EXPECT_EQ (CPU_PRESET_RECALL, command);
              EXPECT_EQ (12, preset);
              EXPECT_EQ (0x3456, number);
          } },
        { "action", 27,
          [] { auto m = fresh<XCabrelonCPUActionMessage>(); m->XloadCommand (CPU_CONSOLE_APP); m->XloadAction (3); return stamp (*m); },
          [] (Bytes& f) { unsigned char a = 0; over<XCabrelonCPUActionMessage> (f)->XreadAction (&a); EXPECT_EQ (3, a); } },
        { "generic, 5 bytes", 31,
          [] {
              const unsigned char data[5] = { 9, 8, 7, 6, 5 };
              auto m = fresh<XCabrelonSYSMessageGeneric> (5);
              m->XloadData (data);
              return stamp (*m);
          },
          [] (Bytes& f) {
              unsigned char data[5] = {};
              // This kind's payload size is set by the constructor, so the reader has to be made
              // for the same 5 bytes as the writer.
              over<XCabrelonSYSMessageGeneric> (f, true, 5)->XreadData (data);
              const unsigned char expected[5] = { 9, 8, 7, 6, 5 };
              EXPECT_TRUE (sameBytes (expected, data, 5));
          } },
        { "generic, no data", 26,
          [] { auto m = fresh<XCabrelonSYSMessageGeneric> (0); m->XloadCommand (CPU_UDP_TEST); return stamp (*m); },
          [] (Bytes& f) { EXPECT_EQ (CPU_UDP_TEST, XCabrelonCPUMessage::XgetCPUCommand (f.data(), (unsigned int) f.size())); } },
        { "DSP multi read, 70 entries", 1002,
          [] {
              auto m = fresh<XCabrelonDSPMultiReadMessage>();
              // One load more than fits: index 70 is the 71st entry and must be dropped, since the
              // frame is expected to stay at 21 + 70 * 14 + 1 = 1002 bytes.
              for (unsigned short i = 0; i < 71; ++i) { auto a = address (i); m->XloadDSPParameter (i, &a); }
              m->XloadNumberOfParameters (70);
              return stamp (*m);
          },
          [] (Bytes& f) {
              auto m = over<XCabrelonDSPMultiReadMessage> (f);
              EXPECT_EQ (2, f[17]);
              // ASSERT returns from this lambda only, so a failure here ends this row's check and
              // the rows after it still run.
              ASSERT_EQ (70, m->XreadNumberOfParametersHeld());
              for (unsigned short i = 0; i < 70; ++i)
              {
                  XCabrelonParameterAddress a;
                  EXPECT_TRUE (m->XreadDSPParameter (i, &a));
                  EXPECT_TRUE (a == address (i)) << i;
              }
          } },
        { "DSP multi write, 70 entries", 1282,
          [] {
              auto m = fresh<XCabrelonDSPMultiWriteMessage>();
              // These addresses have bit 15 of the permanent ID set, the bit that serves as write
              // flag in the frame. The expected addresses in the check are made without it.
              for (unsigned short i = 0; i < 70; ++i) { auto a = address (i, true); m->XloadDSPParameter (i, &a, -1000 * i); }
              // The loader caps the count at the 70 entries a frame can hold, which the check
              // below sees in the field itself.
              m->XloadNumberOfParameters (100);
              return stamp (*m);
          },
          [] (Bytes& f) {
              auto m = over<XCabrelonDSPMultiWriteMessage> (f);
              ASSERT_EQ (70, m->XreadNumberOfParameters());
              for (unsigned short i = 0; i < 70; ++i)
              {
                  XCabrelonParameterAddress a;
                  int value = 1;
                  EXPECT_TRUE (m->XreadDSPParameter (i, &a, &value));
                  EXPECT_TRUE (a == address (i)) << i;  // bit 15 of the permanent ID never travels
                  // The last value is -69000, which does not fit into 16 bits, so the full 32-bit
                  // value has to travel.
                  EXPECT_EQ (-1000 * i, value);
              }
          } },
        { "control value with value", 38,
          [] { auto a = address (1); auto m = fresh<XCabrelonCTRLMessage> (true, true); m->XloadDSPParameter (&a, 77); return stamp (*m); },
          [] (Bytes& f) {
              // The reader gets no hint whether the frame writes or carries a value; it has to
              // find both in the frame. The value makes the difference between 19 + 18 + 1 = 38
              // bytes here and 19 + 14 + 1 = 34 in the next row.
              auto m = over<XCabrelonCTRLMessage> (f);
              XCabrelonParameterAddress a;
              int value = 0;
              EXPECT_TRUE (m->XreadDSPRW());
              EXPECT_TRUE (m->XreadDSPParameter (&a, &value));
              EXPECT_TRUE (a == address (1));
              EXPECT_EQ (77, value);
          } },
        { "control value without value", 34,
          [] { auto a = address (2); auto m = fresh<XCabrelonCTRLMessage> (false, false); m->XloadDSPParameter (&a, 77); return stamp (*m); },
          [] (Bytes& f) {
              auto m = over<XCabrelonCTRLMessage> (f);
              XCabrelonParameterAddress a;
              // Stays 5: the sender was given 77, but a frame without a value does not carry it,
              // and the read still succeeds and leaves the variable alone.
              int value = 5;
              EXPECT_FALSE (m->XreadDSPRW());
              EXPECT_TRUE (m->XreadDSPParameter (&a, &value));
              EXPECT_TRUE (a == address (2));
              EXPECT_EQ (5, value);
          } },
        { "control multi, 2 entries with values", 20 + 2 + 2 * 18,
          [] {
              // The flags given here settle the entry size for the whole frame: with values two
              // entries take 36 bytes, so the frame has 21 + 36 + 1 = 58.
              auto m = fresh<XCabrelonCTRLMultiMessage> (true, true);
              for (unsigned short i = 0; i < 2; ++i) { auto a = address (i); m->XloadDSPParameter (i, &a, i + 40); }
              m->XloadNumberOfParameters (2);
              return stamp (*m);
          },
          [] (Bytes& f) {
              auto m = over<XCabrelonCTRLMultiMessage> (f);
              EXPECT_TRUE (m->XreadDSPRW());
              ASSERT_EQ (2, m->XreadNumberOfParametersHeld());
              for (unsigned short i = 0; i < 2; ++i)
              {
                  XCabrelonParameterAddress a;
                  int value = 0;
                  EXPECT_TRUE (m->XreadDSPParameter (i, &a, &value));
                  EXPECT_TRUE (a == address (i));
                  EXPECT_EQ (i + 40, value);
              }
          } },
        { "device information", 1050,
          [] {
              XCabrelonDeviceID record;
              fillRecord (record);
              auto m = fresh<XCabrelonCPUDeviceInfoMessage>();
              m->XloadCommand (XCabrelonCPUCommand (XCabrelonCPUMessage::XgetReplyCommand (CPU_DEVICE_INFO)));
              m->XloadDeviceInfo (&record);
              return stamp (*m);
          },
          [] (Bytes& f) {
              XCabrelonDeviceID expected, record;
              fillRecord (expected);
              over<XCabrelonCPUDeviceInfoMessage> (f)->XreadDeviceInfo (&record);
              EXPECT_TRUE (record.XisTheSameID (&expected));
              EXPECT_EQ (expected.XgetDevicePassword(), record.XgetDevicePassword());
              EXPECT_EQ (0xBEEF, record.XgetDeviceBootID());
              EXPECT_TRUE (sameBytes (expected.XgetDeviceAnalogInfo(), record.XgetDeviceAnalogInfo(), 2));
              EXPECT_TRUE (sameBytes (expected.XgetDeviceFrontPanelInfo(), record.XgetDeviceFrontPanelInfo(), 2));
              EXPECT_EQ (4, record.XgetDeviceUpgradeError());
              EXPECT_EQ (2, record.XgetDeviceDSPStatus());
              EXPECT_EQ (17, record.XgetDeviceLastRecalledPreset());
              EXPECT_EQ (1, record.XgetDeviceUninitializedFlag());
              EXPECT_TRUE (record.XgetDeviceDante1DHCPEnabled());
              EXPECT_FALSE (record.XgetDeviceDante2DHCPEnabled());
              EXPECT_TRUE (sameBytes (expected.XgetDeviceDante2IP(), record.XgetDeviceDante2IP(), 4));
              EXPECT_EQ (3, (int) record.XgetDeviceConsoleApplication());
              EXPECT_TRUE (record.XgetDeviceSupportFWUpgrade());
          } },
        { "short device information", 154,
          [] {
              XCabrelonDeviceID record;
              fillRecord (record);
              auto m = fresh<XCabrelonCPUShortDeviceInfoMessage>();
              m->XloadDeviceInfo (&record);
              return stamp (*m);
          },
          [] (Bytes& f) {
              XCabrelonDeviceID expected, record;
              fillRecord (expected);
              over<XCabrelonCPUShortDeviceInfoMessage> (f)->XreadDeviceInfo (&record);
              EXPECT_EQ (expected.XgetDeviceID(), record.XgetDeviceID());
              EXPECT_EQ (String ("CBR-880"), record.XgetDeviceModelName());
              EXPECT_EQ (17, record.XgetDeviceLastRecalledPreset());
              EXPECT_EQ (expected.XgetDeviceIPString(), record.XgetDeviceIPString());
              EXPECT_TRUE (sameBytes (expected.XgetDeviceSubnetMask(), record.XgetDeviceSubnetMask(), 4));
          } },
        { "Ethernet setup", 65,
          [] {
              const unsigned char a[4] = { 10, 0, 0, 9 }, g[4] = { 10, 0, 0, 1 }, m4[4] = { 255, 0, 0, 0 };
              auto m = fresh<XCabrelonCPUEthernetInfoMessage>();
              m->XloadDeviceIpSetup (a, g, m4, 0);
              // The same three arrays go into the three setups in different roles, so a mix-up of
              // setups shows in the address bytes. Each setup takes 4 + 4 + 4 + 1 = 13 bytes,
              // which makes 25 + 39 + 1 = 65 for the frame.
              m->XloadDante1IpSetup (g, a, m4, 1);
              m->XloadDante2IpSetup (m4, g, a, 2);
              m->XloadDeviceIpSetup (a, nullptr, m4, 0);  // a null address leaves its field
              return stamp (*m);
          },
          [] (Bytes& f) {
              auto m = over<XCabrelonCPUEthernetInfoMessage> (f);
              unsigned char ip[4], gw[4], mask[4], dhcp = 9;
              // This setup holds the mask as its address and the address as its mask, hence 255
              // first and 9 at the end. The DHCP argument is carried as a byte, so 2 comes back as
              // 2 and not as 1.
              m->XreadDante2IpSetup (ip, gw, mask, &dhcp);
              EXPECT_EQ (255, ip[0]);
              EXPECT_EQ (1, gw[3]);
              EXPECT_EQ (9, mask[3]);
              EXPECT_EQ (2, dhcp);
              // A null output pointer is accepted here, just as a null input is when loading.
              m->XreadDeviceIpSetup (ip, gw, nullptr, &dhcp);
              EXPECT_EQ (9, ip[3]);
              EXPECT_EQ (1, gw[3]);
              EXPECT_EQ (0, dhcp);
          } },
        { "site settings", 1050,
          [] {
              const unsigned char dns[4] = { 8, 8, 4, 4 };
              auto m = fresh<XCabrelonCPUDevicePirlacInfoMessage>();
              m->XloadTimeZone (true, "Europe/Zurich");
              m->XloadDNSIp (dns);
              // The fourth text begins with digits and must come back whole, so this field is
              // carried as text and not converted to a number.
              m->XloadEmailSetting ("smtp.example.org", "user", "secret", "587abc", "from@x", "to@y");
              return stamp (*m);
          },
          [] (Bytes& f) {
              auto m = over<XCabrelonCPUDevicePirlacInfoMessage> (f);
              bool ntp = false;
              String zone, t1, t2, t3, t4, t5, t6;
              unsigned char dns[4] = {};
              m->XreadTimeZone (&ntp, zone);
              m->XreadDNSIp (dns);
              m->XreadEmailSetting (t1, t2, t3, t4, t5, t6);
              EXPECT_TRUE (ntp);
              EXPECT_EQ (String ("Europe/Zurich"), zone);
              EXPECT_EQ (4, dns[3]);
              EXPECT_EQ (StringArray ("smtp.example.org", "user", "secret", "587abc", "from@x", "to@y"),
                         StringArray (t1, t2, t3, t4, t5, t6));
          } },
        segmentRow<XCabrelonCPUNetlistLoadMessage> ("netlist segment", 1024),
        segmentRow<XCabrelonCPUSchematicLoadMessage> ("schematic segment", 512),
        segmentRow<XCabrelonCPUFirmwareLoadMessage> ("firmware segment", 512),
        segmentRow<XCabrelonCPUZipFirmwareLoadMessage> ("zipped firmware segment", 4096),
        segmentRow<XCabrelonCPUPresetLoadMessage> ("preset segment", 512),
        segmentRow<XCabrelonCPUPanelMiniLoadMessage> ("mini-panel segment", 1024),
        segmentRow<XCabrelonCPUFileLoadMessage> ("file segment", 4096),
        segmentRow<XCabrelonCPU3rdPartyConfigLoadMessage> ("3rd-party configuration segment", 512),
        { "load begin", 27,
          [] { auto m = fresh<XCabrelonCPULoadBeginMessage>(); m->XloadCommand (CPU_NETLIST_LOAD_BEGIN, 70, 0); m->XloadLoadType (5); return stamp (*m); },
          [] (Bytes& f) { unsigned char t = 0; over<XCabrelonCPULoadBeginMessage> (f)->XreadLoadType (&t); EXPECT_EQ (5, t); } },
        { "file load begin", 182,
          [] {
              auto m = fresh<XCabrelonCPUFileLoadBeginMessage>();
              m->XloadFileInfo ("/./web/index.html", 123456, "0123456789abcdef0123456789abcdef");
              return stamp (*m);
          },
          [] (Bytes& f) {
              String path, hash;
              unsigned int size = 0;
              over<XCabrelonCPUFileLoadBeginMessage> (f)->XreadFileInfo (path, &size, hash);
              EXPECT_EQ (String ("/./web/index.html"), path);
              EXPECT_EQ (123456u, size);
              EXPECT_EQ (String ("0123456789abcdef0123456789abcdef"), hash);
          } },
        { "whole-file load, 300 bytes", 362,
          [] {
              Bytes data (300, 0x5A), buffer (400);
              // Initialized by hand over a buffer of 400 bytes, as this kind's payload varies. The
              // stamped frame must end with the data, 61 + 300 + 1 = 362 bytes, and not with the
              // buffer. buffer is declared before m and so outlives it.
              XCabrelonCPUPCDataLoadMessage m;
              unsigned short offset = 0;
              EXPECT_TRUE (m.XinitializeMessage (&offset, buffer.data(), (unsigned int) buffer.size()));
              m.XloadCommand (CPU_ANDROID_FIRMWARE_LOAD);
              EXPECT_TRUE (m.XloadData ("AndroidApp.zip", data.data(), 300));
              return stamp (m, C_peerMac, XCabrelonPortTypeTCP, true);
          },
          [] (Bytes& f) {
              String name;
              unsigned char* data = nullptr;
              unsigned int size = 0;
              EXPECT_TRUE (over<XCabrelonCPUPCDataLoadMessage> (f)->XgetDataSizeAndBufferFromMessage (name, &data, &size));
              EXPECT_EQ (String ("AndroidApp.zip"), name);
              EXPECT_EQ (300u, size);
              EXPECT_EQ (f.data() + 61, data);
          } },
        { "device name", 58,
          [] { auto m = fresh<XCabrelonCPUDeviceNameMessage>(); m->XloadDeviceName ("Lobby"); return stamp (*m); },
          [] (Bytes& f) { String n; over<XCabrelonCPUDeviceNameMessage> (f)->XreadDeviceName (n); EXPECT_EQ (String ("Lobby"), n); } },
        { "password", 34,
          [] { auto m = fresh<XCabrelonCPUPasswordMessage>(); m->XloadDevicePassword ("12345678"); return stamp (*m); },
          [] (Bytes& f) { String p; over<XCabrelonCPUPasswordMessage> (f)->XreadDevicePassword (p); EXPECT_EQ (String ("12345678"), p); } },
        { "clock", 45,
          [] { auto m = fresh<XCabrelonCPURTCMessage>(); String c ("2024-02-29 23:59:58"); m->XloadRTCString (c); return stamp (*m); },
          [] (Bytes& f) { String c; over<XCabrelonCPURTCMessage> (f)->XreadRTCString (c); EXPECT_EQ (String ("2024-02-29 23:59:58"), c); } },
        { "time zone", 107,
          [] { auto m = fresh<XCabrelonCPUDeviceTimeZoneSetupMessage>(); m->XloadTimeZone (false, "UTC+08:00"); return stamp (*m); },
          [] (Bytes& f) {
              bool ntp = true;
              String zone;
              over<XCabrelonCPUDeviceTimeZoneSetupMessage> (f)->XreadTimeZone (&ntp, zone);
              EXPECT_FALSE (ntp);
              EXPECT_EQ (String ("UTC+08:00"), zone);
          } },
        { "DNS server", 30,
          [] { const unsigned char d[4] = { 1, 2, 3, 4 }; auto m = fresh<XCabrelonCPUDeviceDNSSetupMessage>(); m->XloadDNSIp (d); return stamp (*m); },
          [] (Bytes& f) { unsigned char d[4] = {}; over<XCabrelonCPUDeviceDNSSetupMessage> (f)->XreadDNSIp (d); EXPECT_EQ (4, d[3]); } },
        { "e-mail settings", 197,
          [] { auto m = fresh<XCabrelonCPUDeviceEmailSetupMessage>(); m->XloadEmailSetting ("a", "b", "c", "d", "e", "f"); return stamp (*m); },
          [] (Bytes& f) {
              String t[6];
              over<XCabrelonCPUDeviceEmailSetupMessage> (f)->XreadEmailSetting (t[0], t[1], t[2], t[3], t[4], t[5]);
              EXPECT_EQ (String ("abcdef"), t[0] + t[1] + t[2] + t[3] + t[4] + t[5]);
          } },
        { "netlist information", 62,
          [] { auto m = fresh<XCabrelonCPUNetlistInfoMessage>(); m->XloadNetlistInfo (4096, "00112233445566778899aabbccddeeff"); return stamp (*m); },
          [] (Bytes& f) {
              unsigned int size = 0;
              String hash;
              over<XCabrelonCPUNetlistInfoMessage> (f)->XreadNetlistInfo (&size, hash);
              EXPECT_EQ (4096u, size);
              EXPECT_EQ (String ("00112233445566778899aabbccddeeff"), hash);
              // The size occupies bytes 25 to 28, high byte first: 4096 is 00 00 10 00, so 0x10
              // stands at byte 27.
              EXPECT_EQ (0x10, f[27]);  // size first
          } },
        { "schematic information", 62,
          [] { auto m = fresh<XCabrelonCPUSchematicInfoMessage>(); m->XloadSchematicInfo (0, ""); return stamp (*m); },
          [] (Bytes& f) {
              unsigned int size = 1;
              String hash ("x");
              over<XCabrelonCPUSchematicInfoMessage> (f)->XreadSchematicInfo (&size, hash);
              EXPECT_EQ (0u, size);
              EXPECT_TRUE (hash.isEmpty());
              EXPECT_EQ (toHex (Bytes (32, 0)), toHex (Bytes (f.begin() + 29, f.begin() + 61)));
          } },
        { "file information", 62,
          [] { auto m = fresh<XCabrelonCPUFileInfoMessage>(); m->XloadFileInfo (77, "ffeeddccbbaa99887766554433221100"); return stamp (*m); },
          [] (Bytes& f) {
              unsigned int size = 0;
              String hash;
              over<XCabrelonCPUFileInfoMessage> (f)->XreadFileInfo (&size, hash);
              EXPECT_EQ (77u, size);
              EXPECT_EQ (String ("ffeeddccbbaa99887766554433221100"), hash);
              // The other way round than in the netlist row: 32 hash bytes from byte 25, then the
              // size from byte 57.
              EXPECT_EQ ('f', f[25]);  // hash first
          } },
        { "file information request", 146,
          [] { auto m = fresh<XCabrelonCPUFileInfoReadMessage>(); m->XloadFilename ("/./a.txt"); return stamp (*m); },
          [] (Bytes& f) { String p; over<XCabrelonCPUFileInfoReadMessage> (f)->XreadFilename (p); EXPECT_EQ (String ("/./a.txt"), p); } },
        { "file delete", 146,
          [] { auto m = fresh<XCabrelonCPUFileDeleteMessage>(); m->XloadFilename (String::repeatedString ("p", 130)); return stamp (*m); },
          [] (Bytes& f) { String p; over<XCabrelonCPUFileDeleteMessage> (f)->XreadFilename (p); EXPECT_EQ (String::repeatedString ("p", 120), p); } },
        { "preset information request", 80,
          [] { auto m = fresh<XCabrelonCPUPresetInfoMultiRequestMessage>(); m->XloadMultiCommand (CPU_PRESET_INFO, 60); return stamp (*m); },
          [] (Bytes& f) {
              // An entry has 6 bytes, with its preset number at 21 + 6k. Ten entries starting at
              // preset 60 end with 69, the last preset.
              for (unsigned int k = 0; k < 10; ++k)
                  EXPECT_EQ (60 + k, XCabrelonPayload::XreadUInt16 (f.data() + 21 + 6 * k)) << k;
          } },
        { "preset information response", 730,
          [] {
              unsigned char presence[70] = {};
              String texts[70], hashes[70];
              for (int p = 0; p < 70; ++p) { presence[p] = p % 2 == 0 ? 0xFF : 0; texts[p] = "t" + String (p); hashes[p] = String (p).paddedLeft ('0', 32); }
              auto m = fresh<XCabrelonCPUPresetInfoMultiResponseMessage>();
              // Ten presets travel, 30 to 39, though the arrays hold 70: they are indexed by
              // preset number, not by the place in the frame.
              EXPECT_TRUE (m->XloadPresetInfo (30, presence, texts, hashes));
              return stamp (*m);
          },
          [] (Bytes& f) {
              unsigned char presence[70];
              // 7 is neither of the two presence values sent, so a write just outside the ten is
              // noticed at 29 and 40.
              memset (presence, 7, sizeof (presence));
              String texts[70], hashes[70];
              EXPECT_TRUE (over<XCabrelonCPUPresetInfoMultiResponseMessage> (f)->XreadPresetInfo (30, presence, texts, hashes));
              for (int p = 30; p < 40; ++p)
              {
                  EXPECT_EQ (p % 2 == 0 ? 0xFF : 0, presence[p]) << p;
                  EXPECT_EQ ("t" + String (p), texts[p]);
                  EXPECT_EQ (String (p).paddedLeft ('0', 32), hashes[p]);
              }
              EXPECT_EQ (7, presence[29]);
              EXPECT_EQ (7, presence[40]);
          } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.kind);
        auto frame = row.build();
        // A wrong size ends the whole test, because the checks use fixed positions and would run
        // past a frame that is too short.
        ASSERT_EQ (row.frameSize, frame.size());
        EXPECT_EQ (XCabrelonMessage::C_startByte, frame.front());
        EXPECT_EQ (XCabrelonMessage::C_endByte, frame.back());

        // Every frame sent carries its checksum: replies (normal frames) are checked by the
        // receiver, the extended form is summed up to its 32-bit length here.
        auto checked = frame;
        // A 16-bit length of 0xFFFF marks the extended form with its 32-bit length further on.
        // checked is a copy, so the frame handed to the row's check is the one that was built.
        if (frame[1] == 0xFF && frame[2] == 0xFF)
        {
            unsigned int sum = 0;
            // Sums what lies between start and end byte, with byte 3 counted as 0 because it holds
            // the sum itself. Only the low 8 bits are kept: a sum of 300 is stored as 44.
            for (size_t index = 1; index + 1 < frame.size(); ++index)
                sum += index == 3 ? 0u : frame[index];
            EXPECT_EQ ((unsigned char) sum, frame[3]);
        }
        else
        {
            EXPECT_TRUE (over<XCabrelonMessage> (checked)->XvalidateMessageCRC());
        }
        row.check (frame);
    }
}

TEST_F (CabrelonKinds, DeviceInformationTextsAreReadWithinTheirFields)
{
    // Every text field full to its width and followed by bytes that are no terminator: each
    // reads back as exactly its field, the password slot included. A field with an invalid
    // sequence reads with a replacement character and still stops at its width.
    struct Field
    {
        unsigned int offset, width;
        std::function<String (const XCabrelonDeviceID&)> read;
    };

    using Info = XCabrelonCPUDeviceInfoPayload;
    const Field fields[] = {
        { Info::C_modelName, 32, [] (const XCabrelonDeviceID& r) { return r.XgetDeviceModelName(); } },
        { Info::C_version, 16, [] (const XCabrelonDeviceID& r) { return r.XgetDeviceVersion(); } },
        { Info::C_password, 8, [] (const XCabrelonDeviceID& r) { return r.XgetDevicePassword(); } },
        { Info::C_name, 32, [] (const XCabrelonDeviceID& r) { return r.XgetDeviceName(); } },
    };

    auto message = fresh<XCabrelonCPUDeviceInfoMessage>();
    unsigned short size = 0;
    auto* frame = message->XgetMessageBufferAndSize (&size);
    auto* block = frame + 25;
    // Written straight into the message's own buffer and read from there without stamping. The
    // block starts at byte 25; filling it with 'Z' means that a read running on into unfilled
    // bytes picks up a letter that belongs to none of the fields.
    memset (block, 'Z', Info::C_blockSize);

    // The letter follows from the width: 32 gives 'g', 16 gives 'q' and 8 gives 'i'. % binds
    // before +, so the remainder is added to 'a'. The two fields of 32 bytes share a letter.
    for (const auto& field : fields)
        memset (block + field.offset, 'a' + (int) field.width % 26, field.width);

    XCabrelonDeviceID record;
    message->XreadDeviceInfo (&record);

    for (const auto& field : fields)
        EXPECT_EQ (String::repeatedString (String::charToString ((juce_wchar) ('a' + (int) field.width % 26)), (int) field.width),
                   field.read (record)) << field.offset;

    // 0xC0 0x80 is the overlong form of a zero byte and not valid UTF-8. It must neither end the
    // text nor be taken over as it is.
    for (const auto& field : fields)
    {
        block[field.offset] = 0xC0;
        block[field.offset + 1] = 0x80;
    }

    message->XreadDeviceInfo (&record);

    for (const auto& field : fields)
    {
        const auto text = field.read (record);
        EXPECT_TRUE (text.startsWith (String::charToString ((juce_wchar) 0xFFFD))) << field.offset;
        EXPECT_FALSE (text.containsChar ('Z')) << field.offset;
        // U+FFFD takes 3 bytes in UTF-8, so even if each byte of a field were replaced the text
        // stays within three times the width: 96 bytes for 32.
        EXPECT_LE ((int) text.getNumBytesAsUTF8(), 3 * (int) field.width);
    }

    // 0xFF ends a field: a version filled with it reads empty.
    memset (block + Info::C_version, 0xFF, 16);
    // The record still holds the version from the read before, so an empty result means that it
    // was overwritten and not just skipped.
    message->XreadDeviceInfo (&record);
    EXPECT_TRUE (record.XgetDeviceVersion().isEmpty());
}

TEST_F (CabrelonKinds, FlagBytesReadAsTheDevicesSendThem)
{
    using Info = XCabrelonCPUDeviceInfoPayload;
    // The two flags are read by different rules: for DHCP the byte 2 counts as on, while firmware
    // upgrade is on for 1 and off for 2 and 0.
    struct Row { unsigned int offset; unsigned char byte; bool dhcp, fwUpgrade; };
    const Row rows[] = { { Info::C_dhcp, 2, true, false }, { Info::C_fwUpgrade, 1, false, true },
                         { Info::C_fwUpgrade, 2, false, false }, { Info::C_fwUpgrade, 0, false, false } };

    for (const auto& row : rows)
    {
        auto message = fresh<XCabrelonCPUDeviceInfoMessage>();
        unsigned short size = 0;
        // One byte is set in an otherwise zero block, so the other flag must read false in each
        // row.
        message->XgetMessageBufferAndSize (&size)[25 + row.offset] = row.byte;
        XCabrelonDeviceID record;
        message->XreadDeviceInfo (&record);
        EXPECT_EQ (row.dhcp, record.XgetDeviceDHCPEnabled()) << row.offset << " " << (int) row.byte;
        EXPECT_EQ (row.fwUpgrade, record.XgetDeviceSupportFWUpgrade()) << row.offset << " " << (int) row.byte;
    }

    // Not supported goes out as 0xFF; the device ID comes from the block, not the frame's source.
    XCabrelonDeviceID record;
    fillRecord (record);
    record.XsetDeviceSupportFWUpgrade (false);
    auto message = fresh<XCabrelonCPUDeviceInfoMessage>();
    message->XloadDeviceInfo (&record);
    auto frame = stamp (*message);
    // Byte 225 is offset 200 of the block that starts at 25; the flag is written there as 0xFF,
    // not as 0.
    EXPECT_EQ (0xFF, frame[225]);
    XCabrelonDeviceID read;
    over<XCabrelonCPUDeviceInfoMessage> (frame)->XreadDeviceInfo (&read);
    EXPECT_EQ (record.XgetDeviceID(), read.XgetDeviceID());
    // The frame's source gives another ID; were the two equal, the check above could not tell
    // where the ID came from.
    EXPECT_NE (XCabrelonMessage::XgetDeviceID (frame.data(), (unsigned int) frame.size()), read.XgetDeviceID());
}
