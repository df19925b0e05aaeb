/*
 * These tests drive physical device entries and check what reaches the proxy behind them. Most
 * build a record, a proxy over that record and an entry bound to the proxy, call the entry, and
 * compare the command taken from a recording proxy with the code and values expected. The helpers
 * at the top supply records, Dante modules, definitions and firmware files with values distinct
 * enough to show where a setting came from. Entries without a proxy, or on a proxy of the wrong
 * class, are expected to refuse and queue nothing. The last test swaps the recorder for a fake
 * unit on a real connection and reads the frames it receives.
 */
#include "KorvelProxy/DeviceProxyTestSupport.h"
#include "KorvelDataModel/XPhysicalDeviceTestRecording.h"
#include "KorvelNetwork/CabrelonRequestTestSupport.h"
#include "KorvelBaseObject/XDefinitionTestSupport.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDSPDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonPanelDeviceProxies.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonSMDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XDanteDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorPanelDeviceProxies.h"
#include "KorvelID/XCabrelonPanelConfig.h"
#include "KorvelID/XCabrelonPanelImageConfig.h"
#include "KorvelID/XDanteDeviceID.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace korveltest;
using namespace korveltest::cabrelonrequests;

namespace
{
    constexpr unsigned long long C_unitID = 0x0012340000BBull;
    constexpr int C_waitMs = C_recordingWaitMs;

    std::unique_ptr<XCabrelonDeviceID> unitRecord()
    {
        auto record = cabrelonRecord (C_unitID, "Rack 2", "CAB_MODEL_A");
        const unsigned char ip[4] { 10, 77, 0, 9 }, mask[4] { 255, 255, 255, 0 }, gateway[4] { 10, 77, 0, 1 };
        record->XsetDeviceIP (ip);
        record->XsetDeviceSubnetMask (mask);
        record->XsetDeviceGateway (gateway);
        record->XsetDeviceDHCPEnabled (true);
        // The log-in test depends on this password: an unforced log-in with "pw1" is accepted, one
        // with "wrong" is not.
        record->XsetDevicePassword (String ("pw1"));
        // This server is expected wherever a network command is given no DNS server of its own.
        const unsigned char dns[4] { 1, 1, 1, 1 };
        record->XsetDeviceDNSIP (dns);

        // The two Dante ports differ in every setting, and only port 2 uses DHCP.
        const unsigned char ip1[4] { 10, 1, 0, 1 }, mask1[4] { 255, 255, 0, 0 }, gateway1[4] { 10, 1, 0, 254 };
        const unsigned char ip2[4] { 10, 2, 0, 2 }, mask2[4] { 255, 0, 0, 0 }, gateway2[4] { 10, 2, 0, 254 };
        record->XsetDeviceDante1IP (ip1);
        record->XsetDeviceDante1SubnetMask (mask1);
        record->XsetDeviceDante1Gateway (gateway1);
        record->XsetDeviceDante1DHCPEnabled (false);
        record->XsetDeviceDante2IP (ip2);
        record->XsetDeviceDante2SubnetMask (mask2);
        record->XsetDeviceDante2Gateway (gateway2);
        record->XsetDeviceDante2DHCPEnabled (true);
        return record;
    }

    // A Dante module with `interfaces` interfaces: interface i at 192.168.0.(10 + i), mask
    // 255.255.255.0, gateway 192.168.0.1, DHCP on interface 0 only.
    std::unique_ptr<XDanteDeviceID> danteRecord (int interfaces)
    {
        auto record = std::make_unique<XDanteDeviceID>();
        // The same six bytes as the MAC address that fillDante reports, so the record and the
        // updates describe one module.
        record->XsetDeviceID ((int64) 0x001DC1000009ull);
        record->XsetDanteNumOfInterface (interfaces);
        return record;
    }

    // The record from danteRecord has no addresses yet; they arrive here through the update calls
    // a module would cause. Pass the same interface count to both helpers.
    void fillDante (XDanteDeviceProxy& dante, int interfaces)
    {
        const unsigned char mac[6] { 0x00, 0x1D, 0xC1, 0x00, 0x00, 0x09 };
        for (int i = 0; i < interfaces; ++i)
        {
            // Dante reports addresses with the first number in the lowest byte.
            dante.XdeviceInterfaceUpdate (interfaces, i, mac, 0x0A00A8C0u + ((unsigned int) i << 24));
            dante.XdeviceInterfaceDetailUpdate (i, 0x00FFFFFFu, 0x0100A8C0u, 0x0800A8C0u, i == 0);
        }
        // Messages posted by the updates are handled now, so they don't arrive in the middle of a
        // caller's later checks.
        drainMessages();
    }

    // An absent address becomes "none", which keeps it distinct from a present one of 0.0.0.0. The
    // tests rely on that difference for interface numbers that don't exist.
    String dotted (const std::optional<XDeviceIPv4Address>& address)
    {
        return address.has_value() ? XUtility::XconvertCabrelonIpAddressToString (address->data()) : String ("none");
    }

    // This overload has no absent case: the pointer must lead to the four bytes of an address.
    String dotted (const unsigned char* address)
    {
        return XUtility::XconvertCabrelonIpAddressToString (address);
    }

    String ownSettings (const XKorvelNetworkConfig& config)
    {
        return dotted (config.ip) + " " + dotted (config.subnetMask) + " " + dotted (config.gateway) + " "
               + String (config.dhcp) + " " + dotted (config.dns);
    }

    String portSettings (const XKorvelNetworkConfig& config, int port)
    {
        return dotted (config.danteIP[port]) + " " + dotted (config.danteSubnetMask[port]) + " "
               + dotted (config.danteGateway[port]) + " " + String (config.danteDHCP[port]);
    }

    // The boot ID is passed as attribute text with its 0x prefix, as in "0x6001". The returned
    // pointer shares ownership, so a caller that passes on a plain pointer from a temporary relies
    // on the receiver to hold its own reference.
    XTaldorDeviceDefinition::Ptr definitionWithBootID (const String& bootID)
    {
        XTaldorDeviceDefinition::Ptr made (new XTaldorDeviceDefinition());
        made->XloadXML (XDefinitionTest::xparse ("<DEFINITION ID=\"700100\" NAME=\"CAB\" BOOT_ID=\"" + bootID
                                                 + "\" MANUFACTURER=\"Maker\"/>").get());
        return made;
    }

    // A firmware file of `body` followed by the trailer: boot ID in 4 hex digits, then "00".
    File firmwareFile (const String& bootIDText)
    {
        // Nothing removes this file by itself; the tests that make one delete it at their end.
        const auto file = File::createTempFile (".bin");
        // For "6001" the file holds IMAGE-BYTES600100, so its last six characters are the trailer
        // 600100.
        file.replaceWithText ("IMAGE-BYTES" + bootIDText + "00");
        return file;
    }

    // Reads the last six bytes of the loaded image, not of the file, so it shows changes made
    // after loading. An image shorter than six bytes gives an empty string instead of a read
    // before the start of the buffer.
    String trailerOf (const XKorvelFirmware& firmware)
    {
        uint32 size = 0;
        const auto* bytes = firmware.XgetFirmwareBuffer (size);
        return size >= 6 ? String::fromUTF8 ((const char*) bytes + size - 6, 6) : String();
    }
}

//==============================================================================
TEST (XCabrelonPhysicalDevice, CommandsReachTheProxyWithTheirCodesAndValuesInOrder)
{
    // The proxy is given a plain pointer to the record and the entry one to the proxy. Declared in
    // this order, they are destroyed in reverse, so neither outlives what it points to.
    const auto record = unitRecord();
    Recording<XCabrelonDeviceProxy> proxy (record.get());
    XCabrelonPhysicalDevice entry (&proxy);
    String loopInterface ("eth1");

    // One call on the entry and the command it must produce. The code and values go through
    // describe, which gives the text form that the recording proxy returns from take.
    struct Row
    {
        const char* name;
        std::function<bool (XCabrelonPhysicalDevice&)> call;
        int code;
        std::vector<var> values;
    };

    // In hexadecimal these bytes are C0, A8, 01 and 35, which gives the 0xC0A80135 in the DNS row.
    // That is 3232235829, above the signed 32-bit maximum, hence the 64-bit value there.
    const unsigned char dns[4] { 192, 168, 1, 53 };
    const Row rows[] = {
        { "reset", [] (auto& e) { return e.XremoteResetDevice(); }, 0, {} },
        { "name", [] (auto& e) { return e.XsetDeviceName ("Stage Left"); }, 1, { "Stage Left" } },
        { "flash", [] (auto& e) { return e.XflashDeviceFrontPanel (true); }, 2, { true } },
        { "mute", [] (auto& e) { return e.XmuteDevice (false); }, 3, { false } },
        { "password", [] (auto& e) { return e.XsetDevicePassword ("n3wPass"); }, 4, { "n3wPass" } },
        { "TCP test", [] (auto& e) { return e.XperformTCPTest(); }, 9, {} },
        { "UDP test", [] (auto& e) { return e.XperformUDPTest(); }, 10, {} },
        { "loop start", [&] (auto& e) { return e.XperformUDPLoopTestStart (loopInterface); }, 11, { "eth1" } },
        { "loop stop", [] (auto& e) { return e.XperformUDPLoopTestStop(); }, 12, {} },
        { "clear user data", [] (auto& e) { return e.XperformClearAllUserData(); }, 16, {} },
        { "clock", [] (auto& e) { return e.XsynchroniseDeviceClock(); }, 25, {} },
        // The first byte is the most significant one.
        { "DNS", [&] (auto& e) { return e.XsetDeviceDNS (dns); }, 26, { (int64) 0xC0A80135 } },
        { "time zone", [] (auto& e) { return e.XsetTimeZone (true, "UTC+2"); }, 27, { true, "UTC+2" } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_TRUE (row.call (entry));
        // The command is taken before the next row makes its call, so a missing or wrong command
        // fails under its own row's name and cannot shift the rows after it.
        EXPECT_EQ (StringArray (describe (row.code, row.values)), proxy.take (1));
    }

    // What is still posted is handled while the entry and its proxy exist; both go at the end of
    // this scope.
    drainMessages();
}

TEST (XCabrelonPhysicalDevice, LoadsGoToTheirOwnProxyClassInTheProxysOrderAndMarkALoadQueued)
{
    // One record serves the six proxies below. Their data is therefore the same, and the proxy's
    // class is what decides whether a load is accepted.
    const auto record = unitRecord();
    Recording<XCabrelonDSPDeviceProxy> dspProxy (record.get());
    Recording<XCabrelonMiniDeviceProxy> miniProxy (record.get());
    Recording<XCabrelonTouchDeviceProxy> touchProxy (record.get());
    Recording<XCabrelonPCDeviceProxy> pcProxy (record.get());
    Recording<XCabrelonSMDeviceProxy> smProxy (record.get());
    Recording<XTaldorControlDeviceProxy> controlProxy (record.get());

    XCabrelonDSPPhysicalDevice dsp (&dspProxy);
    XCabrelonMiniPhysicalDevice mini (&miniProxy);
    XCabrelonTouchPhysicalDevice touch (&touchProxy);
    XCabrelonPCPhysicalDevice pc (&pcProxy);
    XCabrelonSMPhysicalDevice sm (&smProxy);
    XTaldorControlPhysicalDevice control (&controlProxy);

    // The same kinds bound to a proxy of another class of the family: nothing may be sent.
    XCabrelonDSPPhysicalDevice dspOnMini (&miniProxy);
    // The touch proxy carries three mismatched entries, and no mismatched entry is bound to the
    // site manager or control proxy.
    XCabrelonMiniPhysicalDevice miniOnTouch (&touchProxy);
    XCabrelonTouchPhysicalDevice touchOnPC (&pcProxy);
    XCabrelonPCPhysicalDevice pcOnTouch (&touchProxy);
    XCabrelonSMPhysicalDevice smOnDSP (&dspProxy);
    XTaldorControlPhysicalDevice controlOnTouch (&touchProxy);

    // These holders keep the payloads alive for the whole test, because the loads and the expected
    // values both use plain pointers to them.
    XDSPKorvelNetlist::Ptr netlist (new XDSPCabrelonNetlist());
    XDSPKorvelPreset::Ptr preset (new XDSPCabrelonPreset());
    XDSPKorvelSchematic::Ptr schematic (new XDSPKorvelSchematic());
    XDSPKorvel3rdPartyControlConfig::Ptr table (new XDSPCabrelon3rdPartyControlConfig());
    ReferenceCountedObjectPtr<XCabrelonMiniPanelConfig> miniConfig (new XCabrelonMiniPanelConfig());
    ReferenceCountedObjectPtr<XCabrelonPanelConfig> panel (new XCabrelonPanelConfig());
    ReferenceCountedObjectPtr<XCabrelonPanelImageConfig> images (new XCabrelonPanelImageConfig());
    ReferenceCountedObjectPtr<XCabrelonWebFileListConfig> web (new XCabrelonWebFileListConfig());

    // The entry is held as a base pointer to reach its ready status, and take is wrapped in a
    // function, so loads on unrelated proxy classes fit in one table.
    struct Row
    {
        const char* name;
        std::function<bool()> load;
        XPhysicalDevice* entry;
        std::function<StringArray()> take;
        int code;
        std::vector<var> values;
    };

    // Each Recording is a type of its own, so this turns one into a plain function without
    // arguments. The inner capture refers to the recorder itself, not to the parameter, and stays
    // valid after the outer call returns.
    const auto taker = [] (auto& proxy) { return [&proxy] { return proxy.take (1); }; };

    // The netlist call takes netlist, preset, schematic, table, but the command carries netlist,
    // schematic, preset, table. Its forced flag is not among the values: it picks code 14 instead
    // of 13. Touch and PC share code 17, so only the recorder a command is taken from tells them
    // apart.
    const Row rows[] = {
        { "netlist", [&] { return dsp.XloadDeviceNetlistSchematic (netlist.get(), preset.get(), schematic.get(), table.get(), "Rack", false); },
          &dsp, taker (dspProxy), 13, { netlist.get(), schematic.get(), preset.get(), table.get(), "Rack" } },
        { "netlist forced", [&] { return dsp.XloadDeviceNetlistSchematic (netlist.get(), preset.get(), schematic.get(), table.get(), "Rack", true); },
          &dsp, taker (dspProxy), 14, { netlist.get(), schematic.get(), preset.get(), table.get(), "Rack" } },
        { "mini", [&] { return mini.XloadDeviceMiniPanelConfig (miniConfig.get(), schematic.get(), "Mini", true); },
          &mini, taker (miniProxy), 18, { miniConfig.get(), schematic.get(), "Mini", true } },
        { "touch", [&] { return touch.XloadDevicePanelConfig (panel.get(), images.get(), "Touch"); },
          &touch, taker (touchProxy), 17, { panel.get(), images.get(), "Touch" } },
        { "PC", [&] { return pc.XloadDevicePanelConfig (panel.get(), images.get(), "PC"); },
          &pc, taker (pcProxy), 17, { panel.get(), images.get(), "PC" } },
        { "site manager", [&] { return sm.XloadDeviceWebConfig (web.get(), images.get(), "Site"); },
          &sm, taker (smProxy), 20, { web.get(), images.get(), "Site" } },
        { "Taldor control", [&] { return control.XloadDevicePanelConfig (panel.get(), "Control"); },
          &control, taker (controlProxy), 19, { panel.get(), "Control" } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Sets a known starting state, so the waiting status seen after the load must come from
        // that load. The two netlist rows share one entry, and the second would otherwise start
        // out as already waiting.
        row.entry->XsetDeviceReadyStatus (KorvelDeviceReadyStatusReady);
        EXPECT_TRUE (row.load());
        // Marked at once, before the worker has run the load.
        EXPECT_EQ (KorvelDeviceReadyStatusWaitingForProject, row.entry->XisDeviceReady());
        // Taken after the status check, since taking the command means the worker has got to it.
        EXPECT_EQ (StringArray (describe (row.code, row.values)), row.take());
    }

    // A recall sends the preset number alone. It stands outside the table because the loop there
    // also expects the waiting status, which is not checked for a recall.
    EXPECT_TRUE (dsp.XrecallDevicePreset (7));
    EXPECT_EQ (StringArray (describe (21, { 7 })), dspProxy.take (1));

    // The arguments are the valid ones used above, so the class of the bound proxy is the one
    // reason left for a refusal.
    const std::pair<const char*, std::function<bool()>> refused[] = {
        { "netlist", [&] { return dspOnMini.XloadDeviceNetlistSchematic (netlist.get(), preset.get(), schematic.get(), table.get(), "Rack", true); } },
        { "recall", [&] { return dspOnMini.XrecallDevicePreset (1); } },
        { "mini", [&] { return miniOnTouch.XloadDeviceMiniPanelConfig (miniConfig.get(), schematic.get(), "Mini", true); } },
        { "touch", [&] { return touchOnPC.XloadDevicePanelConfig (panel.get(), images.get(), "Touch"); } },
        { "PC", [&] { return pcOnTouch.XloadDevicePanelConfig (panel.get(), images.get(), "PC"); } },
        { "site manager", [&] { return smOnDSP.XloadDeviceWebConfig (web.get(), images.get(), "Site"); } },
        { "Taldor control", [&] { return controlOnTouch.XloadDevicePanelConfig (panel.get(), "Control"); } },
    };

    // The accepted loads left these proxies waiting for a project. Back at ready, a refused load
    // that still marked its proxy would show in the check after the loop.
    for (auto* proxy : std::initializer_list<XDeviceProxy*> { &dspProxy, &miniProxy, &touchProxy, &pcProxy, &smProxy })
        proxy->XsetDeviceReadyStatus (KorvelDeviceReadyStatusReady);

    for (const auto& [name, load] : refused)
    {
        SCOPED_TRACE (name);
        EXPECT_FALSE (load());
    }

    for (auto* proxy : std::initializer_list<XDeviceProxy*> { &dspProxy, &miniProxy, &touchProxy, &pcProxy, &smProxy })
        EXPECT_EQ (KorvelDeviceReadyStatusReady, proxy->XisDeviceReady());

    // Nothing was queued by the refused loads.
    EXPECT_TRUE (dspProxy.take (0).isEmpty());
    // Asking for zero commands and getting an empty list shows that nothing is left over on this
    // recorder.
    EXPECT_TRUE (miniProxy.take (0).isEmpty());
    EXPECT_TRUE (touchProxy.take (0).isEmpty());
    EXPECT_TRUE (pcProxy.take (0).isEmpty());
    EXPECT_TRUE (smProxy.take (0).isEmpty());
    drainMessages();
}

TEST (XCabrelonPhysicalDevice, WithoutACabrelonProxyEveryQueryGivesItsDefaultAndNothingIsSent)
{
    // The entries below cover two ways of having no usable proxy: none at all, and one that exists
    // but belongs to another family. A null check alone would pass the first and fail the second.
    const auto record = danteRecord (2);
    XDanteDeviceProxy dante (record.get());
    XCabrelonPhysicalDevice unbound (nullptr);
    XCabrelonPhysicalDevice onDante (&dante);
    XCabrelonDSPPhysicalDevice dspUnbound (nullptr);

    using Flag = bool (XCabrelonPhysicalDevice::*)() const;
    // Pointers to members let one loop put every query to each entry. A new yes-or-no query that
    // needs a Cabrelon proxy belongs in this list.
    const Flag flags[] = {
        &XCabrelonPhysicalDevice::XisDeviceHasPassword, &XCabrelonPhysicalDevice::XisDevicePasswordValid,
        &XCabrelonPhysicalDevice::XisSupportClearAllUserData, &XCabrelonPhysicalDevice::XisSupportImportDesign,
        &XCabrelonPhysicalDevice::XisSupportExportDesign, &XCabrelonPhysicalDevice::XisSupportFlash,
        &XCabrelonPhysicalDevice::XisSupportMute, &XCabrelonPhysicalDevice::XisSupportFWUpgrade,
        &XCabrelonPhysicalDevice::XisSupportFPFWUpgrade, &XCabrelonPhysicalDevice::XisSupportIOFWUpgrade,
        &XCabrelonPhysicalDevice::XisSupportSetNetwork, &XCabrelonPhysicalDevice::XisSupportNetworkTest,
        &XCabrelonPhysicalDevice::XisSupportSetName, &XCabrelonPhysicalDevice::XisSupportPassword,
        &XCabrelonPhysicalDevice::XisSupportRemoteReset, &XCabrelonPhysicalDevice::XisSupportOnlineCheckClock,
        &XCabrelonPhysicalDevice::XisSupportPebarRecovery, &XCabrelonPhysicalDevice::XisDanteDefined,
        &XCabrelonPhysicalDevice::XisFirmwareUpgrading, &XCabrelonPhysicalDevice::XgetDeviceNTPEnabled,
        &XCabrelonPhysicalDevice::XisUSBFirmwareUpgradeInProgress,
    };

    // The command lambdas capture these variables by reference, so they must stay in scope for as
    // long as the table is used.
    String loopInterface ("eth0");
    const unsigned char address[4] { 10, 0, 0, 1 };
    // This names no file. The firmware commands below have to refuse before they would need its
    // contents.
    File anyFile;
    String error;
    using Command = std::function<bool (XCabrelonPhysicalDevice&)>;
    const Command commands[] = {
        [] (auto& e) { return e.XremoteResetDevice(); },
        [] (auto& e) { return e.XsetDeviceName ("x"); },
        [] (auto& e) { return e.XflashDeviceFrontPanel (true); },
        [] (auto& e) { return e.XmuteDevice (true); },
        [] (auto& e) { return e.XsetDevicePassword ("x"); },
        [] (auto& e) { return e.XperformTCPTest(); },
        [] (auto& e) { return e.XperformUDPTest(); },
        [&] (auto& e) { return e.XperformUDPLoopTestStart (loopInterface); },
        [] (auto& e) { return e.XperformUDPLoopTestStop(); },
        [] (auto& e) { return e.XperformClearAllUserData(); },
        [] (auto& e) { return e.XsynchroniseDeviceClock(); },
        [&] (auto& e) { return e.XsetDeviceDNS (address); },
        [] (auto& e) { return e.XsetTimeZone (true, "UTC"); },
        [&] (auto& e) { return e.XsetDeviceEthernet (address, address, address, true, address); },
        [&] (auto& e) { return e.XsetDeviceDanteEthernet (address, address, address, true, address, address, address, true); },
        [] (auto& e) { return e.XloginToDevice ("x", true); },
        [] (auto& e) { return e.XmarkDeviceOffline(); },
        [] (auto& e) { return e.XcancelDeviceUSBFirmwareRecovery(); },
        [&] (auto& e) { return e.XperformDeviceFirmwareUpgrade (KorvelFirmwareTypePalvetController, (KorvelTaldorFWUpgradeType) 0, anyFile, error); },
        [&] (auto& e) { return e.XperformDeviceUSBFirmwareRecovery ((KorvelTaldorRecoveryType) 0, "ttyUSB0", anyFile, error); },
    };

    // The cast gives the three pointers one type, which the braced list needs for its element type
    // to be deduced. The DSP entry goes through the same checks as its base class.
    for (auto* entry : { &unbound, &onDante, (XCabrelonPhysicalDevice*) &dspUnbound })
    {
        SCOPED_TRACE (entry == &onDante ? "bound to a Dante proxy" : "without a proxy");

        // The call through the member pointer still reaches an override in the DSP entry where a
        // query is virtual.
        for (const auto flag : flags)
            EXPECT_FALSE ((entry->*flag)());

        EXPECT_EQ (String(), entry->XgetDevicePassword());
        EXPECT_EQ (0, (int) entry->XgetDeviceFirmwareType());
        EXPECT_EQ (0, (int) entry->XgetDeviceBootID());
        EXPECT_EQ (nullptr, entry->XgetDeviceDefinitionCache().get());
        EXPECT_EQ (0, entry->XgetDeviceFirmwareStatus());
        EXPECT_EQ (0, entry->XgetDeviceTCPTestStatus());
        EXPECT_EQ (0, entry->XgetDeviceUDPTestStatus());
        // The two message getters default to 59, not to 0 like the status getters above, so a
        // caller cannot treat 0 as the value for "no proxy" throughout.
        EXPECT_EQ (59, entry->XgetDeviceTCPTestStatusMessage());
        EXPECT_EQ (59, entry->XgetDeviceUDPTestStatusMessage());
        EXPECT_EQ (String(), entry->XgetDeviceUSBUpgradeStatusMessage());
        EXPECT_EQ (0.0, entry->XgetDeviceUSBUpgradeProgress());
        EXPECT_FALSE (entry->XgetDeviceDNSIP().has_value());
        EXPECT_EQ (String(), entry->XgetDeviceTimeZone());
        // The fallback name when no definition is at hand. With a definition, its MANUFACTURER is
        // given instead, as the firmware upgrade test shows with "Maker".
        EXPECT_EQ (String ("Korvel"), entry->XgetDeviceVendor());

        // Two different non-zero values, so that clearing the arguments, or swapping them, would
        // show. Without a statistic both must be left as the caller had them.
        int sent = 5, timedOut = 6;
        EXPECT_FALSE (entry->XgetUDPLoopTestStatistic (sent, timedOut).has_value());
        EXPECT_EQ (5, sent);
        EXPECT_EQ (6, timedOut);

        for (const auto& command : commands)
            EXPECT_FALSE (command (*entry));

        // This has to follow the commands, since the upgrade and the USB recovery are among them
        // and could have left an image behind.
        EXPECT_EQ (nullptr, entry->XgetFirmware().get()) << "no image was made for a unit that cannot take it";
        EXPECT_FALSE (entry->XreconnectWanDevice());
    }

    // Called on the variable itself, as these queries belong to the DSP entry and the loop above
    // works with base pointers.
    EXPECT_EQ (String(), dspUnbound.XgetPhysicalDeviceNetlistHash());
    EXPECT_EQ (String(), dspUnbound.XgetPhysicalDevicePresetHash (3));
    EXPECT_EQ (0u, dspUnbound.XgetPhysicalDeviceSchematicBuffer().getSize());

    // The Dante-bound entry stayed online: marking it offline asks nothing of a Dante proxy.
    dante.XsetProxyOnlineStatus (true);
    // The proxy was put online just before; otherwise a status wrongly changed to offline would go
    // unnoticed.
    EXPECT_FALSE (onDante.XmarkDeviceOffline());
    EXPECT_TRUE (dante.XgetProxyOnlineStatus());
    // The log-ins made the registry to rewrite its list.
    XPhysicalDeviceManager::XclearInstance();
    drainMessages();
}

TEST (XCabrelonPhysicalDevice, EachDantePortAnswersForItsOwnInterfaceNumber)
{
    const auto record = unitRecord();
    XCabrelonDeviceProxy proxy (record.get());
    XCabrelonPhysicalDevice entry (&proxy);

    // Interface numbers start at 0, while the record names its ports 1 and 2: interface 0 answers
    // with the Dante 1 settings and interface 1 with those of Dante 2.
    struct Row { int interface; const char* ip; const char* mask; const char* gateway; bool dhcp; };
    // The last two rows sit just outside the valid range, one above and one below it. They give no
    // address, and DHCP reads as off.
    const Row rows[] = {
        { 0, "10.1.0.1", "255.255.0.0", "10.1.0.254", false },
        { 1, "10.2.0.2", "255.0.0.0", "10.2.0.254", true },
        { 2, "none", "none", "none", false },
        { -1, "none", "none", "none", false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.interface);
        // Made anew for each row, so the count below covers this interface number alone.
        LogCapture log;
        EXPECT_EQ (String (row.ip), dotted (entry.XgetDanteDeviceIp (row.interface)));
        EXPECT_EQ (String (row.mask), dotted (entry.XgetDanteDeviceSubnetMask (row.interface)));
        EXPECT_EQ (String (row.gateway), dotted (entry.XgetDanteDeviceGateway (row.interface)));
        EXPECT_EQ (row.dhcp, entry.XgetDanteDeviceDHCP (row.interface));

        // Since DHCP gives false for a wrong number as well as for a port with DHCP off, the
        // absent addresses and the log line are what mark a wrong number.
        const bool valid = row.interface == 0 || row.interface == 1;
        EXPECT_EQ (valid ? 0 : 1, log.count ("XCabrelonPhysicalDevice->XgetDanteDeviceIp: Invalid interface Number "
                                             + std::to_string (row.interface)));
    }

    // A unit whose Dante module is a device of its own answers from that module.
    const auto moduleRecord = danteRecord (2);
    XDanteDeviceProxy module (moduleRecord.get());
    fillDante (module, 2);
    entry.XsetDanteAuxDeviceProxy (&module);
    EXPECT_EQ (String ("192.168.0.11"), dotted (entry.XgetDanteDeviceIp (1)));
    EXPECT_EQ (String ("255.255.255.0"), dotted (entry.XgetDanteDeviceSubnetMask (1)));
    EXPECT_EQ (String ("192.168.0.1"), dotted (entry.XgetDanteDeviceGateway (0)));
    // The module has DHCP on for interface 0 and off for 1, the reverse of the unit's record, so
    // an answer still taken from the record would fail here.
    EXPECT_TRUE (entry.XgetDanteDeviceDHCP (0));
    EXPECT_FALSE (entry.XgetDanteDeviceDHCP (1));
    // The module is declared after the entry and so is destroyed first; the entry must let go of
    // its pointer before that.
    entry.XsetDanteAuxDeviceProxy (nullptr);
    drainMessages();
}

TEST (XCabrelonPhysicalDevice, NetworkSettingsAreBuiltFromTheArgumentsTheDanteModuleAndTheUnitsRecord)
{
    const auto record = unitRecord();
    Recording<XCabrelonDeviceProxy> proxy (record.get());
    XCabrelonPhysicalDevice entry (&proxy);
    XCabrelonPhysicalDevice unbound (nullptr);

    const unsigned char ip[4] { 172, 16, 0, 5 }, mask[4] { 255, 255, 0, 0 }, gateway[4] { 172, 16, 0, 1 }, dns[4] { 9, 9, 9, 9 };

    // Without a proxy nothing is sent, but the settings asked for are the entry's now.
    EXPECT_FALSE (unbound.XsetDeviceEthernet (ip, mask, gateway, true, dns));
    // Held for the comparison further down, which needs this very object and not an equal one.
    const auto kept = unbound.XgetNetworkConfig();
    ASSERT_NE (nullptr, kept.get());
    EXPECT_EQ (String ("172.16.0.5"), dotted (kept->ip));
    EXPECT_FALSE (unbound.XsetDeviceDanteEthernet (ip, mask, gateway, true, ip, mask, gateway, true));
    // The same object as before: without a proxy the Dante call leaves the kept settings alone,
    // while the call above it did store new ones.
    EXPECT_EQ (kept.get(), unbound.XgetNetworkConfig().get());

    // Without a Dante module of its own the unit's ports keep their settings, and without a
    // DNS server given the unit's stays: the command sets every field it carries.
    struct Case { const char* name; int interfaces; bool giveDNS; const char* dns; const char* port1; const char* port2; };
    for (const auto& c : { Case { "no Dante module", 0, false, "1.1.1.1", "10.1.0.1 255.255.0.0 10.1.0.254 0", "10.2.0.2 255.0.0.0 10.2.0.254 1" },
                           Case { "a module of one interface", 1, true, "9.9.9.9", "192.168.0.10 255.255.255.0 192.168.0.1 1", "0.0.0.0 0.0.0.0 0.0.0.0 0" },
                           Case { "a module of two", 2, true, "9.9.9.9", "192.168.0.10 255.255.255.0 192.168.0.1 1", "192.168.0.11 255.255.255.0 192.168.0.1 0" } })
    {
        SCOPED_TRACE (c.name);
        // The case without a module also builds a record, for one interface at least, but its
        // module is neither filled nor attached.
        const auto moduleRecord = danteRecord (jmax (1, c.interfaces));
        XDanteDeviceProxy module (moduleRecord.get());
        if (c.interfaces > 0)
        {
            fillDante (module, c.interfaces);
            entry.XsetDanteAuxDeviceProxy (&module);
        }

        EXPECT_TRUE (entry.XsetDeviceEthernet (ip, mask, gateway, false, c.giveDNS ? dns : nullptr));
        const auto config = entry.XgetNetworkConfig();
        ASSERT_NE (nullptr, config.get());
        // The value expected in the command is the config that the entry now returns, so the
        // fields checked below are those of the command that was queued.
        EXPECT_EQ (StringArray (describe (5, { config.get() })), proxy.take (1));

        // DHCP reads 0 because the call passed false. The record has it on, so this also shows
        // that the argument wins over the record.
        EXPECT_EQ ("172.16.0.5 255.255.0.0 172.16.0.1 0 " + String (c.dns), ownSettings (*config));
        EXPECT_EQ (String (c.port1), portSettings (*config, 0));
        EXPECT_EQ (String (c.port2), portSettings (*config, 1));
        // The module ends with this pass of the loop, so the entry must not keep a pointer to it.
        entry.XsetDanteAuxDeviceProxy (nullptr);
    }

    // The Dante ports as given; the unit's own settings, DNS server included, as it has them.
    const unsigned char ip2[4] { 10, 3, 0, 3 }, mask2[4] { 255, 255, 255, 128 }, gateway2[4] { 10, 3, 0, 1 };
    EXPECT_TRUE (entry.XsetDeviceDanteEthernet (ip, mask, gateway, true, ip2, mask2, gateway2, false));
    const auto config = entry.XgetNetworkConfig();
    EXPECT_EQ (StringArray (describe (5, { config.get() })), proxy.take (1));
    EXPECT_EQ (String ("10.77.0.9 255.255.255.0 10.77.0.1 1 1.1.1.1"), ownSettings (*config));
    EXPECT_EQ (String ("172.16.0.5 255.255.0.0 172.16.0.1 1"), portSettings (*config, 0));
    EXPECT_EQ (String ("10.3.0.3 255.255.255.128 10.3.0.1 0"), portSettings (*config, 1));
    drainMessages();
}

TEST (XCabrelonPhysicalDevice, USBLettersFromTheFamilyBecomeUSBStatusCallsAndOthersGoToTheBase)
{
    const auto record = unitRecord();
    XCabrelonDeviceProxy proxy (record.get());
    const auto moduleRecord = danteRecord (1);
    XDanteDeviceProxy dante (moduleRecord.get());

    // The text lists the two arguments of the USB status call as 1 or 0: the first action gives
    // "usb 1 0", the second "usb 0 1", and none gives "usb 0 0".
    struct Row { XProxyActionType action; const char* call; };
    const Row rows[] = {
        { XProxyActionUSBNone, "usb 0 0" },
        { XProxyActionUSBFirst, "usb 1 0" },
        { XProxyActionUSBSecond, "usb 0 1" },
    };

    // The same actions are sent by both proxies. An entry bound to the Dante proxy must not treat
    // them as USB news, even though the action values are equal.
    for (auto* bound : std::initializer_list<XDeviceProxy*> { &proxy, &dante })
    {
        const bool family = bound == &proxy;
        SCOPED_TRACE (family ? "Cabrelon proxy" : "Dante proxy");
        XCabrelonPhysicalDevice entry (bound);
        StatusCalls calls;
        calls.device = &entry;
        ChangeCounter changes (entry);
        entry.XaddOnlineStatusChangedListener (&calls);

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.call);
            bound->XsendActionMessage (row.action);
            drainMessages();
            // A second round, so that a message posted while the first was being handled is
            // delivered before the checks.
            drainMessages();
            EXPECT_EQ (family ? StringArray (row.call) : StringArray(), calls.calls);
            // Reads the counter and sets it back to zero in one step, so the next row starts from
            // nothing.
            EXPECT_EQ (family ? 1 : 0, changes.count.exchange (0));
            calls.calls.clear();
        }

        // The base still decodes the rest: an online change from the bound proxy.
        bound->XsetProxyOnlineStatus (true);
        // The action says what kind of change took place; the value has to come from the proxy,
        // which is why the status is set first. Setter and message together must give a single
        // call.
        bound->XsendActionMessage (XProxyActionOnlineStatus);
        drainMessages();
        EXPECT_EQ (StringArray ("online 1"), calls.calls);

        // Marking a unit offline is the proxy's change, heard back like any other.
        calls.calls.clear();
        // For the Dante proxy this returns false and the listener hears nothing, so the online
        // status set above stands.
        EXPECT_EQ (family, entry.XmarkDeviceOffline());
        drainMessages();
        EXPECT_EQ (family ? StringArray ("online 0") : StringArray(), calls.calls);
        // The listener was declared after the entry and is destroyed before it, so it has to be
        // removed while both exist.
        entry.XremoveOnlineStatusChangedListener (&calls);
    }
}

TEST (XCabrelonPhysicalDevice, FirmwareUpgradeLoadsChecksAndQueuesTheImage)
{
    const auto record = unitRecord();
    Recording<XCabrelonDeviceProxy> proxy (record.get());
    XCabrelonPhysicalDevice entry (&proxy);
    const auto noUpgradeType = (KorvelTaldorFWUpgradeType) 0;
    // The two images differ in their boot ID alone, which makes that ID the one possible reason
    // for a different outcome.
    const auto good = firmwareFile ("6001");
    const auto wrongKind = firmwareFile ("6002");
    auto missing = File::getSpecialLocation (File::tempDirectory).getChildFile ("no-such-firmware.bin");
    auto file = good;
    String error;

    // Offline: refused before any image is made.
    EXPECT_FALSE (entry.XperformDeviceFirmwareUpgrade (KorvelFirmwareTypeCabrelonMain, noUpgradeType, file, error));
    // Being offline is reported in the error text, unlike the refusal for want of a boot ID
    // further down.
    EXPECT_EQ (XLiteral::XgetString (210), error);
    EXPECT_EQ (nullptr, entry.XgetFirmware().get());

    proxy.XsetProxyOnlineStatus (true);

    // A main image needs the model's boot ID: none without a definition.
    error.clear();
    EXPECT_FALSE (entry.XperformDeviceFirmwareUpgrade (KorvelFirmwareTypeCabrelonMain, noUpgradeType, file, error));
    // This refusal leaves the error empty, so a caller has to go by the return value and not by
    // whether there is a message.
    EXPECT_EQ (String(), error);
    EXPECT_EQ (nullptr, entry.XgetFirmware().get());

    proxy.XsetDeviceDefinitionCache (definitionWithBootID ("0x6001").get());
    EXPECT_EQ (String ("Maker"), entry.XgetDeviceVendor());

    struct Row { const char* name; KorvelFirmwareType type; File file; bool queued; String error; };
    // The mismatch message puts the model's ID first and the file's second: "6001->0x6002", with
    // the prefix on the second alone. The controller image is queued with the very file the main
    // upgrade refuses, as it is not compared with the model.
    const Row rows[] = {
        { "main image of this model", KorvelFirmwareTypeCabrelonMain, good, true, {} },
        { "main image of another model", KorvelFirmwareTypeCabrelonMain, wrongKind, false, XLiteral::XgetString (213) + "6001->0x6002" },
        { "controller image, not checked", KorvelFirmwareTypePalvetController, wrongKind, true, {} },
        { "missing file", KorvelFirmwareTypePalvetController, missing, false, XLiteral::XgetString (450) + missing.getFullPathName() },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Cleared so that a queued upgrade can be seen to leave the error empty, and text from an
        // earlier row cannot pass for this one's.
        error.clear();
        file = row.file;
        // The upgrade type changes nothing for these units.
        for (const int upgradeType : { 0, 2 })
        {
            EXPECT_EQ (row.queued, entry.XperformDeviceFirmwareUpgrade (row.type, (KorvelTaldorFWUpgradeType) upgradeType, file, error));
            EXPECT_EQ (row.error, error);

            // An image queued by an earlier pass must not survive a later failure: the entry then
            // returns null and not the previous image.
            const auto image = entry.XgetFirmware();
            EXPECT_EQ (row.queued, image != nullptr) << "a failed image is let go";
            EXPECT_EQ (row.queued ? StringArray (describe (23, { image.get() })) : StringArray(), proxy.take (row.queued ? 1 : 0));
        }
    }

    EXPECT_FALSE (entry.XperformDeviceNetworkRecovery (KorvelFirmwareTypeTaldor, file, error));
    // The entry is online and has its definition by now, so this refusal does not depend on the
    // unit's state.
    EXPECT_EQ (XLiteral::XgetString (327), error);

    good.deleteFile();
    wrongKind.deleteFile();
    drainMessages();
}

TEST (XCabrelonPhysicalDevice, USBRecoveryChecksTheImageForItsTypeAndCarriesTheUnitsBootID)
{
    const auto record = unitRecord();
    Recording<XCabrelonDeviceProxy> proxy (record.get());
    XCabrelonPhysicalDevice entry (&proxy);
    // The generic image carries 4040 whatever the unit, while the other carries the 6001 of the
    // definition set below.
    const auto generic = firmwareFile ("4040");
    const auto own = firmwareFile ("6001");
    File file = generic;
    String error;

    // No model definition: no boot ID to check against.
    EXPECT_FALSE (entry.XperformDeviceUSBFirmwareRecovery ((KorvelTaldorRecoveryType) 1, "ttyUSB0", file, error));
    EXPECT_EQ (nullptr, entry.XgetFirmware().get());

    // The proxy is not put online in this test. Unlike the upgrade, a USB recovery is queued for
    // an offline unit, but it does need the definition for its boot ID.
    proxy.XsetDeviceDefinitionCache (definitionWithBootID ("0x6001").get());

    struct Row { const char* name; int type; File file; bool queued; const char* trailer; };
    // Type 1 takes the generic image and type 0 the unit's own; swapping them is refused both
    // ways. In the first row the file ends in 404000 but the queued image in 600100: the unit's
    // boot ID has replaced the generic one. Type 2 is refused even with a matching file.
    const Row rows[] = {
        { "generic image for any unit", 1, generic, true, "600100" },
        { "the unit's own image as generic", 1, own, false, "" },
        { "the unit's own image", 0, own, true, "600100" },
        { "generic image as the unit's own", 0, generic, false, "" },
        { "unknown recovery type", 2, own, false, "" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        file = row.file;
        // The error text is not checked in this loop, so the outcome rests on the return value,
        // the image and the queue.
        EXPECT_EQ (row.queued, entry.XperformDeviceUSBFirmwareRecovery ((KorvelTaldorRecoveryType) row.type, "ttyUSB3", file, error));
        const auto image = entry.XgetFirmware();
        EXPECT_EQ (row.queued, image != nullptr);
        // The recovery has its own command, code 24, where the upgrade uses 23; both carry the
        // image.
        EXPECT_EQ (row.queued ? StringArray (describe (24, { image.get() })) : StringArray(), proxy.take (row.queued ? 1 : 0));

        // A refused row leaves no image, so the trailer and port can be read for queued rows
        // alone.
        if (image != nullptr)
        {
            EXPECT_EQ (String (row.trailer), trailerOf (*image));
            EXPECT_EQ (String ("ttyUSB3"), image->XgetSerialPortName());
        }
    }

    generic.deleteFile();
    own.deleteFile();
    drainMessages();
}

TEST (XCabrelonPhysicalDevice, LoginAsksTheProxyAndTheFactoryMakesEachKind)
{
    const auto record = unitRecord();
    XCabrelonDeviceProxy proxy (record.get());
    XCabrelonPhysicalDevice entry (&proxy);

    // A forced log-in is let in whatever was typed; the password stays invalid all the same.
    struct Login { const char* password; bool force; bool accepted; bool valid; };
    // The three rows keep "accepted" and "valid" apart. Forcing "anything" gets in but does not
    // make the password valid, so one result cannot be inferred from the other.
    for (const auto& login : { Login { "wrong", false, false, false }, Login { "pw1", false, true, true },
                               Login { "anything", true, true, false } })
    {
        SCOPED_TRACE (login.password);
        EXPECT_EQ (login.accepted, entry.XloginToDevice (login.password, login.force));
        // The typed password is kept even when the log-in is refused, so the local password is the
        // last one tried, not the last one that worked.
        EXPECT_EQ (String (login.password), proxy.XgetDeviceLocalPassword());
        EXPECT_EQ (login.valid, entry.XisDevicePasswordValid());
    }

    // Every attempt rewrites the device list, which keeps the entered passwords: also one
    // without a proxy to ask.
    TemporaryFile dataFolder;
    ASSERT_TRUE (dataFolder.getFile().createDirectory());
    // A reference, so the assignment below redirects the shared setting itself. The saved value
    // next to it must be a copy, or it would change along with the setting.
    auto& folderSetting = XSystemSetting::XgetInstance()->systemDataFolder;
    const String savedFolder = folderSetting;
    folderSetting = dataFolder.getFile().getFullPathName();
    // Asked for after the redirect, so that the path lies in the temporary folder and the
    // deletions below don't touch the real list.
    const auto list = XPhysicalDeviceManager::XgetDeviceListFile();
    // The null pointer stands for the pass without a proxy, which uses the unbound entry made
    // inside the loop.
    for (auto* device : { &entry, (XCabrelonPhysicalDevice*) nullptr })
    {
        XCabrelonPhysicalDevice unbound (nullptr);
        auto& attempt = device != nullptr ? *device : unbound;
        // The list is removed before each attempt, so finding it afterwards proves that this
        // attempt wrote it.
        ASSERT_TRUE (! list.existsAsFile() || list.deleteFile());
        EXPECT_EQ (device != nullptr, attempt.XloginToDevice ("pw1", false));
        EXPECT_TRUE (list.existsAsFile());
    }
    // The registry goes first, then the setting is restored: an instance made while the temporary
    // folder was in force should not live on into other tests.
    XPhysicalDeviceManager::XclearInstance();
    folderSetting = savedFolder;
    // The folder has the device list in it by now, so it must be deleted together with its
    // contents.
    dataFolder.getFile().deleteRecursively();

    // Each object ID is paired with the network view its entry must name, which catches a kind
    // that is created as another: 320001 goes with 410001 and 320009 with 410009.
    struct Kind { KorvelObjectID id; int networkView; };
    for (const auto& kind : { Kind { 320001, 410001 }, Kind { 320002, 410002 }, Kind { 320003, 410003 },
                              Kind { 320004, 410004 }, Kind { 320005, 410005 }, Kind { 320006, 410006 },
                              Kind { 320009, 410009 } })
    {
        SCOPED_TRACE (kind.id);
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (kind.id, nullptr, &proxy));
        // Gives null if the factory made nothing or something outside this family; the assertion
        // below then stops the test before the pointer is used.
        auto* device = dynamic_cast<XCabrelonPhysicalDevice*> (made.get());
        ASSERT_NE (nullptr, device);
        EXPECT_EQ (&proxy, device->XgetDeviceProxy());
        EXPECT_EQ (kind.networkView, device->XgetNetworkViewGUIObjectID());

        String error;
        File none;
        EXPECT_FALSE (device->XperformDeviceNetworkRecovery (KorvelFirmwareTypeTaldor, none, error));
        EXPECT_EQ (XLiteral::XgetString (327), error);
    }
    drainMessages();
}

//==============================================================================
// End to end: the entry's commands go out to a fake unit over the service's real connection.
TEST (XCabrelonPhysicalDeviceWire, CommandsReachTheUnitAndPasswordsNeverReachTheLog)
{
    ASSERT_TRUE (PeerNetwork::available());
    // The handler captures the rig while the rig is still being built. That holds because the
    // capture is a mere reference, used once a frame comes in.
    DeviceRig rig ([&rig] (const FakeCabrelonDevice::Frame& frame)
    {
        FakeCabrelonDevice::Reply reply;
        // TCP frames of at least 25 bytes are answered; others get an empty reply. The offset of
        // 25 used for the DNS check below is where the payload starts.
        if (frame.overTcp && frame.bytes.size() >= 25)
        {
            const CabrelonFrameHeader header { 1, rig.device.mac(), cabrelonSourceOf (frame.bytes), 1, 0 };
            // The answer repeats the request's code with the top bit set, so 0x000B is answered
            // with 0x800B.
            reply.frames.push_back (cabrelonFrame (header, cabrelonCpuPayload ((uint16_t) (cabrelonCommandOf (frame.bytes) | 0x8000), 0, 0, {})));
        }
        return reply;
    });
    ASSERT_TRUE (rig.device.isOpen());

    // Passwords fill their 8-byte field.
    const std::string password ("Hidden7!"), other ("Other8pw");
    // The unit's record holds this password, so the unforced log-in with it succeeds and the one
    // with the other password fails.
    rig.record.XsetDevicePassword (String (password));
    XCabrelonDeviceProxy proxy (&rig.record);
    proxy.XobjectInitialize();
    XCabrelonPhysicalDevice entry (&proxy);
    // Set before the commands run, so the search at the end covers debug lines as well.
    ScopedLogLevel debug (XLogLevelDebug);
    LogCapture log;

    // The TCP request with `code`, once it has arrived.
    const auto request = [&rig] (uint16_t code)
    {
        // Stays empty if no matching frame arrives within the waiting time. If several match, the
        // last one is kept.
        std::string found;
        pumpUntil ([&]
        {
            for (const auto& frame : rig.device.frames())
                if (frame.overTcp && cabrelonCommandOf (frame.bytes) == code)
                    found = frame.bytes;
            return ! found.empty();
        }, C_waitMs);
        // Drops what has arrived so far, including frames with other codes, so the next request
        // looks at new frames.
        rig.device.clearFrames();
        return found;
    };

    const unsigned char dns[4] { 192, 168, 1, 53 };
    ASSERT_TRUE (entry.XsetDeviceName ("Stage Left"));
    EXPECT_NE (std::string::npos, request (0x000B).find ("Stage Left"));
    ASSERT_TRUE (entry.XsetDeviceDNS (dns));
    // The four address bytes travel in the order given: 192, 168, 1, 53. None is zero, so the
    // string built from the literal is the full four bytes long.
    EXPECT_EQ (std::string ("\xC0\xA8\x01\x35"), request (0x004C).substr (25, 4));
    ASSERT_TRUE (entry.XsetDevicePassword (password));
    // Finding the password in the frame proves it really passed through the proxy, so the log
    // checks below cannot succeed merely because it was never used.
    EXPECT_NE (std::string::npos, request (0x0003).find (password));
    // Three paths that could each write to the log: forced, accepted and refused. The refused one
    // uses a second password, which is searched for separately.
    EXPECT_TRUE (entry.XloginToDevice (password, true));
    EXPECT_TRUE (entry.XloginToDevice (password, false));
    EXPECT_FALSE (entry.XloginToDevice (other, false));
    XPhysicalDeviceManager::XclearInstance();

    // Messages still waiting may log something too, so they are handled before the log is
    // searched.
    drainMessages();
    EXPECT_FALSE (log.contains (password));
    EXPECT_FALSE (log.contains (other));

    // The proxy ends with this test: only once no worker runs a command of it, as its manager does.
    EXPECT_TRUE (pumpUntil ([&] { return ! proxy.XisPinned(); }, C_waitMs));
}
