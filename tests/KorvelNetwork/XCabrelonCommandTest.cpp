#include "CabrelonSideTestSupport.h"
#include "support/PeerNetwork.h"
#include "KorvelID/XDSPBellaforteParameterID.h"
#include "KorvelID/XKorvelNetworkConfig.h"
#include "support/TestWaits.h"

#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace korveltest;
using namespace korveltest::cabrelonside;

namespace
{
    constexpr int C_waitMs = korveltest::C_faultWaitMs;
    constexpr int C_quietMs = 300;
    const CabrelonMac C_deviceMac { 0x00, 0x1C, 0x2B, 0x55, 0x66, 0x77 };

    std::string be16 (unsigned int value)   { return { (char) (value >> 8), (char) value }; }
    std::string be32 (unsigned int value)   { return be16 (value >> 16) + be16 (value & 0xFFFF); }

    FakeCabrelonDevice::Reply replyWith (const std::string& frame)
    {
        FakeCabrelonDevice::Reply reply;
        reply.frames.push_back (frame);
        return reply;
    }

    unsigned int readBE16 (const std::string& bytes, size_t at)
    {
        return ((unsigned int) (unsigned char) bytes[at] << 8) | (unsigned char) bytes[at + 1];
    }

    std::string text (const std::string& value, size_t width)
    {
        auto field = value.substr (0, width);
        field.resize (width, '\0');
        return field;
    }

    // The bytes after the CPU header of the reply to each request code that answers with more
    // than the header; every other request gets the plain 26-byte CPU frame.
    std::map<uint16_t, std::string> replyBodies()
    {
        std::string site (1024, '\0');
        site.replace (0, 1, "\1");
        site.replace (1, 5, "UTC+1");
        site.replace (81, 4, std::string ({ 8, 8, 4, 4 }));
        site.replace (85, 15, "ops@example.org");

        return {
            { 0x0011, be32 (1234) + text ("0123456789abcdef0123456789abcdef", 32) },
            { 0x0019, be32 (77) + text ("fedcba9876543210fedcba9876543210", 32) },
            { 0x0043, text ("00112233445566778899aabbccddeeff", 32) + be32 (4096) },
            { 0x0046, "2026-12-15 05:06:07" },
            { 0x004F, site },
        };
    }

    // A DSP frame's entry, read by the fake's own code: module word and value.
    struct Entry
    {
        std::string bytes;          // 14 address bytes
        bool write = false;
    };

    // The device: every request is answered with the request's code with the reply bit, the
    // result code the test sets and a body of the reply's kind; a DSP read gets the value 1234 of
    // the same address, a DSP write the plain 20-byte frame, a multi read a value per entry
    // (the entry's permanent ID times ten), the count naming `extraEntries` more than it holds.
    class DeviceOnThePeerSide
    {
    public:
        DeviceOnThePeerSide()
            : device (settings(), [this] (const FakeCabrelonDevice::Frame& frame) { return answer (frame); })
        {
        }

        static FakeCabrelonDeviceSettings settings()
        {
            FakeCabrelonDeviceSettings peer;
            peer.address = PeerNetwork::C_peerAddress;
            peer.tcpPort = 0;
            peer.udpPort = 0;
            peer.mac = C_deviceMac;
            peer.enterNamespace = &PeerNetwork::enterOnThisThread;
            return peer;
        }

        FakeCabrelonDevice::Reply answer (const FakeCabrelonDevice::Frame& frame)
        {
            if (! frame.overTcp || frame.bytes.size() < 20)
                return {};

            const CabrelonFrameHeader header { 1, C_deviceMac, cabrelonSourceOf (frame.bytes), (unsigned char) frame.bytes[17],
                                               resultCode.load() };
            const auto& bytes = frame.bytes;

            switch (bytes[17])
            {
                case 0:
                    if ((bytes[28] & 0x80) != 0)
                        return replyWith (cabrelonFrame (header, {}));

                    return replyWith (cabrelonFrame (header, bytes.substr (19, 9) + (char) (bytes[28] | 0x80) + bytes.substr (29, 4) + be32 (1234)));

                case 2:
                {
                    const auto count = readBE16 (bytes, 19);
                    std::string entries;

                    for (unsigned int index = 0; index < count && 21 + (index + 1) * 14 <= bytes.size() - 1; ++index)
                    {
                        const auto address = bytes.substr (21 + index * 14, 14);
                        const auto permanentID = readBE16 (address, 9) & 0x7FFF;
                        entries += address.substr (0, 9) + be16 (permanentID | 0x8000) + address.substr (11) + be32 (permanentID * 10);
                    }

                    return replyWith (cabrelonFrame (header, be16 (count + extraEntries) + entries));
                }

                default:
                {
                    const auto command = cabrelonCommandOf (bytes);
                    const auto bodies = replyBodies();
                    const auto body = bodies.find (command);
                    return replyWith (cabrelonFrame (header, cabrelonCpuPayload ((uint16_t) (command | 0x8000), 0, 0,
                                                                                body != bodies.end() ? body->second : std::string())));
                }
            }
        }

        std::vector<std::string> tcpFrames() const
        {
            std::vector<std::string> result;
            for (auto& frame : device.frames())
                if (frame.overTcp)
                    result.push_back (frame.bytes);
            return result;
        }

        std::atomic<unsigned char> resultCode { 0 };
        std::atomic<unsigned int> extraEntries { 0 };
        FakeCabrelonDevice device;
    };

    // The service, started as the controller starts it, talking to the device on the peer side.
    struct CommandFixture
    {
        CommandFixture()
            : running ({ false, peer.device.udpPort(), peer.device.tcpPort() })
        {
            target.XsetDeviceMac (C_deviceMac.data());
            target.XsetDeviceID (idOf (C_deviceMac));
            const unsigned char address[4] = { 10, 77, 0, 2 };
            target.XsetDeviceIP (address);
        }

        DeviceOnThePeerSide peer;
        RunningCabrelonService running;
        XCabrelonService& service = running.service;
        XCabrelonDeviceID target;
    };

    XDSPKorvelParameterID* address (std::vector<std::unique_ptr<XDSPParameterID>>& owner, const char* module,
                                    unsigned short permanentID, unsigned char channel)
    {
        auto* korvel = new XDSPKorvelParameterID();
        korvel->XsetModuleDefinitionName (String (module));
        korvel->XsetModulePermID (permanentID);
        korvel->XsetDSPChannelID (channel);
        korvel->XsetDSPParamID (3);
        owner.emplace_back (korvel);
        return korvel;
    }
}

//==============================================================================
TEST (XCabrelonCommands, EachCommandSendsItsFrameAndIsJudgedByTheReply)
{
    ASSERT_TRUE (PeerNetwork::available());
    CommandFixture fixture;
    ASSERT_TRUE (fixture.peer.device.isOpen());
    auto& service = fixture.service;
    auto* device = &fixture.target;

    unsigned int size = 0;
    String hash, clock, zone, emails[6], path ("/data/show.cfg");
    unsigned char dns[4] = {}, mask[70] = {};
    bool ntp = false;
    const unsigned char someAddress[4] = { 192, 168, 1, 2 };

    struct Row
    {
        const char* name;
        std::function<bool()> call;
        uint16_t code;
        size_t frameSize;
        std::function<void()> check;    // after a successful exchange
    };

    const Row rows[] = {
        { "TCP test", [&] { return service.XperformTcpTest (device); }, 0x0036, 26, {} },
        { "netlist information", [&] { return service.XsendNetlistInfoRequest (device, &size, hash); }, 0x0011, 26,
          [&] { EXPECT_EQ (1234u, size); EXPECT_EQ ("0123456789abcdef0123456789abcdef", hash.toStdString()); } },
        { "schematic information", [&] { return service.XsendSchematicInfoRequest (device, &size, hash); }, 0x0019, 26,
          [&] { EXPECT_EQ (77u, size); EXPECT_EQ ("fedcba9876543210fedcba9876543210", hash.toStdString()); } },
        { "file information", [&] { return service.XreadFileInfoFromDevice (device, path, hash, &size); }, 0x0043, 146,
          [&] { EXPECT_EQ (4096u, size); EXPECT_EQ ("00112233445566778899aabbccddeeff", hash.toStdString()); } },
        { "clock read", [&] { return service.XreadDeviceRTClock (device, clock); }, 0x0046, 26,
          [&] { EXPECT_EQ ("2026-12-15 05:06:07", clock.toStdString()); } },
        { "site settings read",
          [&] { return service.XreadDevicePirlacInfo (device, dns, zone, &ntp, emails[0], emails[1], emails[2], emails[3],
                                                      emails[4], emails[5]); }, 0x004F, 26,
          [&] { EXPECT_EQ (8, dns[0]); EXPECT_EQ (4, dns[3]); EXPECT_TRUE (ntp); EXPECT_EQ ("UTC+1", zone.toStdString());
                EXPECT_EQ ("ops@example.org", emails[0].toStdString()); } },
        { "netlist information load", [&] { return service.XloadNetlistInfoToDevice (device, 5, "aa"); }, 0x0012, 62, {} },
        { "schematic information load", [&] { return service.XloadSchematicInfoToDevice (device, 5, "bb"); }, 0x001A, 62, {} },
        { "preset mask", [&] { return service.XloadPresetMaskToDevice (device, mask); }, 0x0010, 96, {} },
        { "clock load", [&] { return service.XloadRTClockToDevice (device, "2026-12-15 05:06:07"); }, 0x0045, 45, {} },
        { "DNS server", [&] { return service.XloadDNSIPToDevice (device, someAddress); }, 0x004C, 30, {} },
        { "time zone", [&] { return service.XloadTimeZoneToDevice (device, "UTC+1", true); }, 0x004D, 107, {} },
        { "e-mail settings", [&] { return service.XloadEmailConfigToDevice (device, "a", "b", "c", "d", "e", "f"); }, 0x004E, 197, {} },
        { "name", [&] { return service.XsendDeviceNameChangeRequest (device, "Stage Left"); }, 0x000B, 58, {} },
        { "password", [&] { return service.XsendDevicePasswordChangeRequest (device, "secret"); }, 0x0003, 34, {} },
        { "preset recall", [&] { return service.XsendDevicePresetRecallRequest (device, 7); }, 0x0031, 26, {} },
        { "netlist run", [&] { return service.XsendDeviceNetlistRunRequest (device); }, 0x0027, 26, {} },
        { "site manager clear", [&] { return service.XsendDeviceSiteManagerClearConfigRequest (device); }, 0x0048, 26, {} },
        { "site manager reload", [&] { return service.XsendDeviceSiteManagerConfigReloadRequest (device); }, 0x0047, 26, {} },
        { "initialised", [&] { return service.XsendDeviceInitializedRequest (device); }, 0x0028, 26, {} },
        { "clear user data", [&] { return service.XsendDeviceClearUserDataRequest (device); }, 0x0049, 26, {} },
        { "front panel flash", [&] { return service.XsendDeviceFrontPanelFlashRequest (device, true); }, 0x000D, 27, {} },
        { "mute", [&] { return service.XsendDeviceMuteRequest (device, true); }, 0x002A, 27, {} },
        { "console application", [&] { return service.XsendDeviceSetConsoleAppRequest (device, (KorvelConsoleAppFlag) 4); }, 0x0050, 27, {} },
    };

    for (const unsigned char result : { 0, 7 })
    {
        fixture.peer.resultCode = result;

        for (const auto& row : rows)
        {
            SCOPED_TRACE (std::string (row.name) + " with result " + std::to_string (result));
            fixture.peer.device.clearFrames();
            EXPECT_EQ (result == 0, row.call());

            const auto frames = fixture.peer.tcpFrames();
            ASSERT_EQ (1u, frames.size());
            EXPECT_EQ (row.code, cabrelonCommandOf (frames[0]));
            EXPECT_EQ (row.frameSize, frames[0].size());
            EXPECT_EQ (C_deviceMac, CabrelonMac ({ (unsigned char) frames[0][11], (unsigned char) frames[0][12], (unsigned char) frames[0][13],
                                                   (unsigned char) frames[0][14], (unsigned char) frames[0][15], (unsigned char) frames[0][16] }));

            if (result == 0 && row.check)
                row.check();
        }
    }

    // The numbers and bytes the rows put in their frames.
    fixture.peer.resultCode = 0;
    fixture.peer.device.clearFrames();
    ASSERT_TRUE (service.XsendDevicePresetRecallRequest (device, 7));
    ASSERT_TRUE (service.XsendDeviceMuteRequest (device, false));
    ASSERT_TRUE (service.XsendDeviceSetConsoleAppRequest (device, (KorvelConsoleAppFlag) 4));
    const auto frames = fixture.peer.tcpFrames();
    ASSERT_EQ (3u, frames.size());
    EXPECT_EQ (7u, readBE16 (frames[0], 21));
    EXPECT_EQ (0, frames[1][25]);
    EXPECT_EQ (4, frames[2][25]);
}

TEST (XCabrelonCommands, EthernetSetupCarriesAddressGatewayAndMaskInWireOrder)
{
    ASSERT_TRUE (PeerNetwork::available());
    CommandFixture fixture;

    XKorvelNetworkConfig::Ptr config (new XKorvelNetworkConfig());
    const unsigned char values[3][3][4] = {
        { { 10, 1, 2, 3 }, { 10, 1, 2, 254 }, { 255, 255, 0, 0 } },
        { { 172, 16, 0, 9 }, { 172, 16, 0, 1 }, { 255, 255, 255, 0 } },
        { { 192, 168, 7, 7 }, { 192, 168, 7, 1 }, { 255, 255, 255, 128 } },
    };
    std::memcpy (config->ip, values[0][0], 4);
    std::memcpy (config->gateway, values[0][1], 4);
    std::memcpy (config->subnetMask, values[0][2], 4);
    config->dhcp = 1;

    for (int port = 0; port < 2; ++port)
    {
        std::memcpy (config->danteIP[port], values[port + 1][0], 4);
        std::memcpy (config->danteGateway[port], values[port + 1][1], 4);
        std::memcpy (config->danteSubnetMask[port], values[port + 1][2], 4);
        config->danteDHCP[port] = (unsigned char) (port == 0 ? 0 : 1);
    }

    // As the Cabrelon device proxy hands its network configuration over: address, gateway, mask
    // and DHCP flag of the unit, then of each Dante port.
    ASSERT_TRUE (fixture.service.XsendDeviceEthernetSetupRequest (&fixture.target,
        config->ip, config->gateway, config->subnetMask, config->dhcp,
        config->danteIP[0], config->danteGateway[0], config->danteSubnetMask[0], config->danteDHCP[0],
        config->danteIP[1], config->danteGateway[1], config->danteSubnetMask[1], config->danteDHCP[1]));

    const auto frames = fixture.peer.tcpFrames();
    ASSERT_EQ (1u, frames.size());
    ASSERT_EQ (65u, frames[0].size());

    const unsigned char dhcp[3] = { 1, 0, 1 };

    for (int group = 0; group < 3; ++group)
    {
        SCOPED_TRACE (group);
        const auto block = frames[0].substr (25 + (size_t) group * 13, 13);

        for (int field = 0; field < 3; ++field)   // ip, gateway, mask
            EXPECT_EQ (std::string (reinterpret_cast<const char*> (values[group][field]), 4), block.substr ((size_t) field * 4, 4));

        EXPECT_EQ (dhcp[group], (unsigned char) block[12]);
    }
}

TEST (XCabrelonCommands, DSPWriteAndReadAgainstTheDevice)
{
    ASSERT_TRUE (PeerNetwork::available());
    CommandFixture fixture;
    std::vector<std::unique_ptr<XDSPParameterID>> owner;
    auto* gain = address (owner, "GAIN", 21, 2);

    ASSERT_TRUE (fixture.service.XsendDSPWriteCommand (&fixture.target, gain, -40));
    EXPECT_TRUE (fixture.running.dsp.updates().empty());

    int value = 0;
    ASSERT_TRUE (fixture.service.XsendDSPReadCommand (&fixture.target, gain, &value));
    EXPECT_EQ (1234, value);
    EXPECT_EQ ("GAIN", gain->XgetModuleDefinitionName().toStdString());
    EXPECT_EQ (21, gain->XgetModulePermID());

    const auto updates = fixture.running.dsp.updates();
    ASSERT_EQ (1u, updates.size());
    EXPECT_EQ (idOf (C_deviceMac), updates[0].deviceID);
    EXPECT_EQ (1234, updates[0].value);

    const auto frames = fixture.peer.tcpFrames();
    ASSERT_EQ (2u, frames.size());
    EXPECT_EQ (38u, frames[0].size());
    EXPECT_EQ (be32 ((unsigned int) -40), frames[0].substr (33, 4));
    EXPECT_EQ (34u, frames[1].size());

    // A refused write reaches no listener either and fails.
    fixture.peer.resultCode = 9;
    EXPECT_FALSE (fixture.service.XsendDSPWriteCommand (&fixture.target, gain, 1));
    EXPECT_FALSE (fixture.service.XsendDSPReadCommand (&fixture.target, gain, &value));
    EXPECT_EQ (1u, fixture.running.dsp.updates().size());
}

TEST (XCabrelonCommands, MultiReadGoesInExchangesOfSeventy)
{
    ASSERT_TRUE (PeerNetwork::available());
    CommandFixture fixture;

    struct Row
    {
        const char* name;
        int korvel;                 // Cabrelon addresses
        int otherBefore;            // addresses of another kind at the start of the list
        std::vector<unsigned int> counts;
        unsigned int extraEntries;  // the device's count names this many entries more than it sends
    };

    const Row rows[] = {
        { "150 addresses", 150, 0, { 70, 70, 10 }, 0 },
        { "a chunk of other kinds only", 70, 70, { 0, 70 }, 0 },
        { "a reply that names more than it holds", 5, 0, { 5 }, 3 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        fixture.peer.device.clearFrames();
        fixture.peer.extraEntries = row.extraEntries;
        const auto before = fixture.running.dsp.updates().size();

        std::vector<std::unique_ptr<XDSPParameterID>> owner;
        Array<XDSPParameterID*> list;

        for (int index = 0; index < row.otherBefore; ++index)
        {
            owner.emplace_back (new XDSPBellaforteParameterID());
            list.add (owner.back().get());
        }

        for (int index = 0; index < row.korvel; ++index)
            list.add (address (owner, "VOL", (unsigned short) (index + 1), 0));

        ASSERT_TRUE (fixture.service.XsendDeviceDSPMultiReadRequest (&fixture.target, list));

        std::vector<unsigned int> counts;
        for (auto& frame : fixture.peer.tcpFrames())
            counts.push_back (readBE16 (frame, 19));
        EXPECT_EQ (row.counts, counts);

        const auto updates = fixture.running.dsp.updates();
        ASSERT_EQ (before + (size_t) row.korvel, updates.size());

        for (int index = 0; index < row.korvel; ++index)
        {
            EXPECT_EQ (index + 1, updates[before + (size_t) index].permanentID);
            EXPECT_EQ ((index + 1) * 10, updates[before + (size_t) index].value);
        }
    }

    Array<XDSPParameterID*> empty;
    fixture.peer.device.clearFrames();
    EXPECT_FALSE (fixture.service.XsendDeviceDSPMultiReadRequest (&fixture.target, empty));
    EXPECT_TRUE (fixture.peer.tcpFrames().empty());
}

TEST (XCabrelonCommands, PresetInformationIsReadTenAtATimeAndStopsAtAFailure)
{
    ASSERT_TRUE (PeerNetwork::available());
    CommandFixture fixture;
    std::atomic<int> exchanges { 0 };

    // Ten records of 71 bytes: CPU header, presence byte (the preset's number), text and hash.
    fixture.peer.device.setResponder ([&] (const FakeCabrelonDevice::Frame& frame)
    {
        const auto first = readBE16 (frame.bytes, 21);
        std::string records;

        for (unsigned int k = 0; k < 10; ++k)
            records += cabrelonCpuPayload (0x800F, (uint16_t) (first + k)) + (char) (first + k) + text ("Scene", 32)
                     + text ("00000000000000000000000000000000", 32);

        const unsigned char result = ++exchanges == 4 ? 7 : 0;
        return replyWith (cabrelonFrame ({ 1, C_deviceMac, cabrelonSourceOf (frame.bytes), 1, result }, records));
    });

    unsigned char presence[70];
    String texts[70], hashes[70];
    std::fill (std::begin (presence), std::end (presence), (unsigned char) 0xEE);

    EXPECT_FALSE (fixture.service.XsendPresetInfoRequest (&fixture.target, presence, texts, hashes));
    EXPECT_EQ (4, exchanges);

    for (int preset = 0; preset < 70; ++preset)
        EXPECT_EQ (preset < 30 ? preset : 0xEE, presence[preset]) << preset;

    EXPECT_EQ ("Scene", texts[29].toStdString());

    exchanges = 10;
    EXPECT_TRUE (fixture.service.XsendPresetInfoRequest (&fixture.target, presence, texts, hashes));
    EXPECT_EQ (69, presence[69]);

    const auto frames = fixture.peer.tcpFrames();
    ASSERT_EQ (11u, frames.size());
    EXPECT_EQ (80u, frames.back().size());
    EXPECT_EQ (60u, readBE16 (frames.back(), 21));
}

TEST (XCabrelonCommands, ResetAndUdpTestReportWhatWasSent)
{
    ASSERT_TRUE (PeerNetwork::available());
    CommandFixture fixture;
    auto& service = fixture.service;

    EXPECT_FALSE (service.XsendRemoteResetRequest (&fixture.target, false, false));
    Thread::sleep (C_quietMs);
    EXPECT_TRUE (fixture.peer.device.frames().empty());

    EXPECT_TRUE (service.XsendRemoteResetRequest (&fixture.target, false, true));
    EXPECT_TRUE (service.XperformUdpTest (&fixture.target));
    ASSERT_TRUE (fixture.peer.device.waitForFrames (2, C_waitMs));
    const auto frames = fixture.peer.device.frames();
    EXPECT_FALSE (frames[0].overTcp);
    EXPECT_EQ (0x0001, cabrelonCommandOf (frames[0].bytes));
    EXPECT_EQ (2, frames[0].bytes[4]);
    EXPECT_EQ (0x0037, cabrelonCommandOf (frames[1].bytes));

    // A device on no network this host reaches: the test did not go out.
    XCabrelonDeviceID unreachable;
    const unsigned char nowhere[4] = { 198, 51, 100, 7 };
    unreachable.XsetDeviceIP (nowhere);
    unreachable.XsetDeviceMac (C_deviceMac.data());
    EXPECT_FALSE (service.XperformUdpTest (&unreachable));

    // With both: a refused TCP reset makes the whole reset false.
    fixture.peer.resultCode = 9;
    EXPECT_FALSE (service.XsendRemoteResetRequest (&fixture.target, true, true));
}

TEST (XCabrelonCommands, CommandStringsAreTheFrameInHexWithoutSending)
{
    ASSERT_TRUE (PeerNetwork::available());
    CommandFixture fixture;
    std::vector<std::unique_ptr<XDSPParameterID>> owner;
    auto* gain = address (owner, "GAIN", 21, 2);

    String text ("left over");
    fixture.service.XobtainDSPReadCommandString (nullptr, gain, text);
    EXPECT_TRUE (text.isEmpty());

    struct Row
    {
        const char* name;
        std::function<void (String&)> obtain;
        int frameBytes;
        const char* start;
    };

    const Row rows[] = {
        { "read", [&] (String& out) { fixture.service.XobtainDSPReadCommandString (&fixture.target, gain, out); }, 34, "04 00 20 " },
        { "write", [&] (String& out) { fixture.service.XobtainDSPWriteCommandString (&fixture.target, gain, 5, out); }, 38, "04 00 24 " },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        row.obtain (text);
        EXPECT_EQ (row.frameBytes * 3, text.length());
        EXPECT_TRUE (text.startsWith (row.start));
        EXPECT_TRUE (text.endsWith ("05 "));
        // Addressed to the device, over TCP.
        EXPECT_EQ ("01", text.substring (12, 14).toStdString());
        EXPECT_EQ ("55 66 77", text.substring (42, 50).toStdString());
    }

    Thread::sleep (C_quietMs);
    EXPECT_TRUE (fixture.peer.device.frames().empty());
}
