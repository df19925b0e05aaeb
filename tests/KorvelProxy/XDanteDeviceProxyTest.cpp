#include "DeviceProxyTestSupport.h"
#include "KorvelProxy/KorvelDeviceProxy/XDanteDeviceProxy.h"
#include "KorvelID/XDanteDeviceID.h"

#include <gtest/gtest.h>
#include <functional>

using namespace korveltest;

namespace
{
    // A Dante unit with two interfaces (one when asked), 8 receive and 8 transmit channels.
    std::unique_ptr<XDanteDeviceID> danteRecord (int interfaces = 2)
    {
        auto record = std::make_unique<XDanteDeviceID>();
        record->XsetDeviceID (0x001DC1000001ull);
        record->XsetDeviceName ("Stagebox");
        record->XsetDanteNumOfInterface (interfaces);
        record->XsetDanteNumOfInput (8);
        record->XsetDanteNumOfOutput (8);
        record->XsetDanteDeviceVendor ("Maker");
        return record;
    }

    StringArray letters (std::initializer_list<const char*> texts)
    {
        StringArray result;
        for (auto* text : texts)
            result.add (text);
        return result;
    }

    const unsigned char C_mac[6] = { 0x00, 0x1D, 0xC1, 0x00, 0x00, 0x01 };
}

TEST (XDanteDeviceProxy, EachUpdateStoresWhatChangedAndSendsItsLetters)
{
    using Step = std::function<void (XDanteDeviceProxy&)>;
    struct Case { const char* name; Step prepare; Step update; StringArray expected; Step check; };

    const auto nothing = [] (XDanteDeviceProxy&) {};
    const Case cases[] = {
        { "online report with a new name", nothing,
          [] (XDanteDeviceProxy& p) { p.XdeviceOnlineStatusUpdate ("Renamed", true); }, letters ({ "d", "q", "b" }),
          [] (XDanteDeviceProxy& p) { EXPECT_EQ (p.XgetDeviceName(), "Renamed"); EXPECT_EQ (p.XisDeviceReady(), KorvelDeviceReadyStatusReady); } },
        { "online report, same name, already offline", nothing,
          [] (XDanteDeviceProxy& p) { p.XdeviceOnlineStatusUpdate ("Stagebox", false); }, letters ({}), nothing },
        { "identity: several fields, one letter", nothing,
          [] (XDanteDeviceProxy& p) { p.XdeviceIdentityUpdate ("Stagebox", "Other", 7, "Box", 9, "2.0"); }, letters ({ "p" }),
          [] (XDanteDeviceProxy& p) { EXPECT_EQ (p.XgetDanteDeviceVendor(), "Other"); EXPECT_EQ (p.XgetDanteDeviceModelID(), 9u); } },
        { "identity unchanged", nothing,
          [] (XDanteDeviceProxy& p) { p.XdeviceIdentityUpdate ("Stagebox", "Maker", 0, "", 0, ""); }, letters ({}), nothing },
        { "interface address", nothing,
          [] (XDanteDeviceProxy& p) { p.XdeviceInterfaceUpdate (2, 1, C_mac, 0x0100A8C0u); }, letters ({ "r", "t" }),
          [] (XDanteDeviceProxy& p) { EXPECT_EQ (*p.XgetDanteDeviceIp (1), (XDeviceIPv4Address { 192, 168, 0, 1 })); } },
        { "interface link up", nothing,
          [] (XDanteDeviceProxy& p) { p.XdeviceInterfaceOnlineStatusUpdate (0, true, 1000); }, letters ({ "s", "q", "b" }),
          [] (XDanteDeviceProxy& p) { EXPECT_EQ (p.XgetDanteInterfaceSpeed (0), 1000); EXPECT_TRUE (p.XgetProxyOnlineStatus()); } },
        { "interface details", nothing,
          [] (XDanteDeviceProxy& p) { p.XdeviceInterfaceDetailUpdate (0, 0x00FFFFFFu, 0x0100A8C0u, 0x0200A8C0u, true); }, letters ({ "t" }),
          [] (XDanteDeviceProxy& p) { EXPECT_EQ (*p.XgetDanteDeviceSubnetMask (0), (XDeviceIPv4Address { 255, 255, 255, 0 })); } },
        { "versions", nothing,
          [] (XDanteDeviceProxy& p) { p.XdeviceVersionUpdate ("Brooklyn", "4.1", "3.0", 5); }, letters ({ "t" }), nothing },
        { "same sampling rate, new list: stored, no letter", nothing,
          [] (XDanteDeviceProxy& p) { p.XdeviceSamplingRateUpdate (0, { 44100, 48000 }); }, letters ({}),
          [] (XDanteDeviceProxy& p) { EXPECT_EQ (p.XgetDanteDeviceAvailableSRate().size(), 2); } },
        { "new encoding", nothing,
          [] (XDanteDeviceProxy& p) { p.XdeviceEncodingUpdate (24, { 16, 24 }); }, letters ({ "t" }), nothing },
        { "clocking details", nothing,
          [] (XDanteDeviceProxy& p) { p.XdeviceClockingDetailUpdate ((KorvelDanteClockServoState) 2, true, 3, 9, 1); }, letters ({ "M" }),
          [] (XDanteDeviceProxy& p) { EXPECT_TRUE (p.XgetDanteDeviceClockPreferredMaster()); EXPECT_EQ (p.XgetDanteDeviceClockMaxDrift(), 9); } },
        { "clock state of interface 1", nothing,
          [] (XDanteDeviceProxy& p) { p.XdeviceClockingStateUpdate (1, (KorvelDanteClockState) 3); }, letters ({ "M" }), nothing },
        { "interface statistics: high word utilisation, low word errors", nothing,
          [] (XDanteDeviceProxy& p) { p.XdeviceIfstatUpdate (0, (5ull << 32) | 2u, (7ull << 32) | 1u, 4); }, letters ({ "N@0" }),
          [] (XDanteDeviceProxy& p)
          {
              EXPECT_EQ (p.XgetDanteIfstatTxUtilitization (0), 5);
              EXPECT_EQ (p.XgetDanteIfstatTxErrorCount (0), 2);
              EXPECT_EQ (p.XgetDanteIfstatRxUtilitization (0), 7);
              EXPECT_EQ (p.XgetDanteIfstatRxErrorCount (0), 1);
          } },
        { "latency", nothing,
          [] (XDanteDeviceProxy& p) { p.XdeviceUnicastLatencyUpdate (1000, 16, 250); }, letters ({ "L" }), nothing },
        { "channel counts", nothing,
          [] (XDanteDeviceProxy& p) { p.XdeviceNumberOfDanteIOUpdate (16, 8); }, letters ({ "u" }),
          [] (XDanteDeviceProxy& p) { EXPECT_EQ (p.XgetNumIOPoints (KorvelIOTypeNetworkAudio, KorvelIOBehaviorInput), 16); } },
        { "transmit label only", nothing,
          [] (XDanteDeviceProxy& p) { p.XdeviceDanteTransmitChannelNameChanged (3, "", "Vox"); }, letters ({ "w@3" }), nothing },
        { "transmit name awaited and equal, label new", [] (XDanteDeviceProxy& p) { p.XmarkPendingConfirmation (3, XDanteDeviceProxy::C_pendingTxName); },
          [] (XDanteDeviceProxy& p) { p.XdeviceDanteTransmitChannelNameChanged (3, "", "Vox"); }, letters ({ "E@3", "w@3" }),
          [] (XDanteDeviceProxy& p) { EXPECT_EQ (p.XgetPendingConfirmation (3), 0); } },
        { "transmit rate, enable, mute", nothing,
          [] (XDanteDeviceProxy& p) { p.XdeviceDanteTransmitChannelInfoChanged (1, 48000, true, false); }, letters ({ "x@1", "z@1", "y@1" }), nothing },
        { "transmit mute and enable awaited and equal",
          [] (XDanteDeviceProxy& p) { p.XmarkPendingConfirmation (1, XDanteDeviceProxy::C_pendingTxMute | XDanteDeviceProxy::C_pendingTxEnable); },
          [] (XDanteDeviceProxy& p) { p.XdeviceDanteTransmitChannelInfoChanged (1, 0, false, true); }, letters ({ "H@1", "G@1" }), nothing },
        { "receive name", nothing,
          [] (XDanteDeviceProxy& p) { p.XdeviceDanteReceiveChannelNameChanged (2, "In 3"); }, letters ({ "A@2" }), nothing },
        { "receive name awaited and equal", [] (XDanteDeviceProxy& p) { p.XmarkPendingConfirmation (2, XDanteDeviceProxy::C_pendingRxName); },
          [] (XDanteDeviceProxy& p) { p.XdeviceDanteReceiveChannelNameChanged (2, ""); }, letters ({ "I@2" }), nothing },
        { "receive subscription", nothing,
          [] (XDanteDeviceProxy& p) { p.XdeviceDanteReceiveChannelConnectionChanged (2, "Out1@Desk"); }, letters ({ "D@2" }),
          [] (XDanteDeviceProxy& p) { EXPECT_EQ (p.XgetDanteReceiveConnectionName (2), "Out1@Desk"); } },
        { "receive subscription awaited and equal", [] (XDanteDeviceProxy& p) { p.XmarkPendingConfirmation (2, XDanteDeviceProxy::C_pendingRxConnection); },
          [] (XDanteDeviceProxy& p) { p.XdeviceDanteReceiveChannelConnectionChanged (2, ""); }, letters ({ "K@2" }), nothing },
        { "receive rate and mute", nothing,
          [] (XDanteDeviceProxy& p) { p.XdeviceDanteReceiveChannelInfoChanged (5, 96000, false); }, letters ({ "B@5", "C@5" }), nothing },
        { "receive mute awaited and equal, rate equal", [] (XDanteDeviceProxy& p) { p.XmarkPendingConfirmation (5, XDanteDeviceProxy::C_pendingRxMute); },
          [] (XDanteDeviceProxy& p) { p.XdeviceDanteReceiveChannelInfoChanged (5, 0, true); }, letters ({ "J@5" }), nothing },
        { "channel 128 changes nothing", nothing,
          [] (XDanteDeviceProxy& p) { p.XdeviceDanteTransmitChannelNameChanged (128, "x", "y"); }, letters ({}), nothing },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto record = danteRecord();
        XDanteDeviceProxy proxy (record.get());
        ActionLetters received (proxy);
        c.prepare (proxy);
        c.update (proxy);
        EXPECT_EQ (received.collect (c.expected.size()), c.expected);
        c.check (proxy);

        // The same report again changes nothing and sends nothing.
        c.update (proxy);
        EXPECT_EQ (received.collect (0, 20), StringArray()) << "repeated";
        proxy.XsetDeviceOnlineStatus (false);
    }
}

TEST (XDanteDeviceProxy, ReadsAndUpdatesOutsideTheirRangesGiveDefaultsAndLog)
{
    const auto record = danteRecord (1);
    XDanteDeviceProxy proxy (record.get());
    LogCapture log;

    // A new proxy: every channel muted, transmit channels disabled, names empty, servo 6.
    EXPECT_TRUE (proxy.XgetDanteTransmitChannelMuteState (0));
    EXPECT_TRUE (proxy.XgetDanteReceiveChannelMuteState (7));
    EXPECT_FALSE (proxy.XgetDanteTransmitChannelEnableState (0));
    EXPECT_EQ (proxy.XgetDanteTransmitChannelName (0), "");
    EXPECT_EQ (proxy.XgetDanteDeviceClockServoState(), 6);

    EXPECT_FALSE (proxy.XgetDanteInterfaceOnline (2));
    EXPECT_FALSE (proxy.XgetDanteInterfaceOnline (-1));
    EXPECT_EQ (log.count ("XDanteDeviceProxy->XgetDanteInterfaceOnline: Invalid interface Number 2"), 1);
    EXPECT_EQ (log.count ("XDanteDeviceProxy->XgetDanteInterfaceOnline: Invalid interface Number -1"), 1);
    EXPECT_FALSE (proxy.XgetDanteDeviceMac (2).has_value());

    // Channel 8 of 8: the default, and the direction's line.
    EXPECT_TRUE (proxy.XgetDanteTransmitChannelMuteState (8));
    EXPECT_FALSE (proxy.XgetDanteTransmitChannelEnableState (8));
    EXPECT_EQ (proxy.XgetDanteReceiveChannelName (8), "");
    EXPECT_EQ (log.count ("XgetDanteTransmitChannelMuteState: Invalid Output Channel Number 8"), 1);
    EXPECT_EQ (log.count ("XgetDanteReceiveChannelName: Invalid Input Channel Number 8"), 1);

    // Interface 1 of a one-interface unit: refused, the proxy stays offline.
    proxy.XdeviceInterfaceOnlineStatusUpdate (1, true, 1000);
    EXPECT_FALSE (proxy.XgetProxyOnlineStatus());
    EXPECT_TRUE (log.contains ("XdeviceInterfaceOnlineStatusUpdateHandler: trying to set non-exists interface number : 1. Aborted!"));

    // Three interfaces reported: two used.
    proxy.XdeviceInterfaceUpdate (3, 0, C_mac, 0);
    EXPECT_EQ (proxy.XgetDanteNumOfInterface(), 2);
    EXPECT_TRUE (log.contains ("XdeviceInterfaceUpdateHandler: max interface too large : 3"));
}

TEST (XDanteDeviceProxy, AnyOnlineInterfaceMakesTheUnitOnlineAndReady)
{
    const auto record = danteRecord();
    XDanteDeviceProxy proxy (record.get());

    proxy.XdeviceInterfaceOnlineStatusUpdate (1, true, 100);
    proxy.XdeviceInterfaceOnlineStatusUpdate (0, false, 0);
    EXPECT_TRUE (proxy.XgetProxyOnlineStatus());
    EXPECT_EQ (proxy.XisDeviceReady(), KorvelDeviceReadyStatusReady);

    // The network tick does not count a Dante unit down: it goes offline only by its reports.
    tick (proxy, XDeviceProxy::XgetOfflineTolerance() + 5);
    EXPECT_TRUE (proxy.XgetProxyOnlineStatus());

    proxy.XdeviceInterfaceOnlineStatusUpdate (1, false, 100);
    EXPECT_FALSE (proxy.XgetProxyOnlineStatus());
    EXPECT_EQ (proxy.XisDeviceReady(), KorvelDeviceReadyStatusNotSet);
}

TEST (XDanteDeviceProxy, WithoutADanteRecordUpdatesDoNothingButTheLatency)
{
    const auto other = cabrelonRecord (0x1C2B000001ull, "Stage", "CAB-1");

    for (const XDeviceID* record : { (const XDeviceID*) nullptr, (const XDeviceID*) other.get() })
    {
        XDanteDeviceProxy proxy (record);
        ActionLetters received (proxy);
        proxy.XdeviceOnlineStatusUpdate ("x", true);
        proxy.XdeviceIdentityUpdate ("x", "v", 1, "t", 2, "3");
        proxy.XdeviceInterfaceOnlineStatusUpdate (0, true, 1);
        proxy.XdeviceDanteTransmitChannelInfoChanged (0, 48000, true, false);
        proxy.XdeviceUnicastLatencyUpdate (1, 2, 3);
        EXPECT_EQ (received.collect (1), letters ({ "L" }));
        EXPECT_FALSE (proxy.XgetProxyOnlineStatus());
        EXPECT_EQ (proxy.XgetDanteDeviceVendor(), "");
        EXPECT_EQ (proxy.XgetDanteDeviceAvailableSRate().size(), 0);
        EXPECT_FALSE (proxy.XgetDanteDeviceIp (0).has_value());
    }
}

TEST (XDanteDeviceProxy, ConfigurationThatReachesNoDeviceIsNeverReportedAsDone)
{
    // No Dante control component exists: a request that went nowhere answers false, whatever
    // flag it was given, and changes nothing.
    ScopedLogLevel info (XLogLevelInfo);
    const auto record = danteRecord();
    XDanteDeviceProxy proxy (record.get());
    LogCapture log;

    const std::pair<const char*, std::function<bool()>> operations[] = {
        { "XconfigSetDeviceTransmitChannelMute", [&] { return proxy.XconfigSetDeviceTransmitChannelMute (0, true); } },
        { "XconfigSetDeviceTransmitChannelEnable", [&] { return proxy.XconfigSetDeviceTransmitChannelEnable (0, true); } },
        { "XconfigSetDeviceReceiveChannelMute", [&] { return proxy.XconfigSetDeviceReceiveChannelMute (0, false); } },
        { "XconfigDeviceClockingPerferredMaster", [&] { return proxy.XconfigDeviceClockingPerferredMaster (true); } },
        { "XconfigDeviceClockingSlaveOnly", [&] { return proxy.XconfigDeviceClockingSlaveOnly (true); } },
        { "XconfigSetDeviceName", [&] { return proxy.XconfigSetDeviceName ("New"); } },
        { "XconfigConnectDeviceReceiveChannel", [&] { return proxy.XconfigConnectDeviceReceiveChannel (0, "Out1", "Desk"); } },
        { "XsendDeviceIdentify", [&] { return proxy.XsendDeviceIdentify(); } },
    };

    for (const auto& operation : operations)
    {
        EXPECT_FALSE (operation.second()) << operation.first;
        EXPECT_TRUE (log.contains (std::string ("XDanteDeviceProxy->") + operation.first + ": not supported")) << operation.first;
    }

    EXPECT_TRUE (proxy.XgetDanteTransmitChannelMuteState (0));
    EXPECT_FALSE (proxy.XgetDanteTransmitChannelEnableState (0));
    EXPECT_FALSE (proxy.XgetDanteDeviceClockPreferredMaster());
    EXPECT_EQ (proxy.XgetDeviceName(), "Stagebox");
    EXPECT_EQ (proxy.XgetDanteReceiveConnectionName (0), "");
}
