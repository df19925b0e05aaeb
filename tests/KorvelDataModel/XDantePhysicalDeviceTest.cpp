/*
 * Checks that an XDantePhysicalDevice answers from the Dante proxy it is bound to, and falls back
 * to fixed defaults when it has none or is bound to another kind of proxy. A fixture fills one
 * Dante proxy with values unlike those defaults and builds an entry for each kind of binding.
 * Tables of queries and commands then run through the base class interface, with answers compared
 * as text and commands judged by what reaches the log. Further tests cover bad interface numbers,
 * the vendor, image and tile, and creation through the object factory. The proxies and records are
 * passed around as raw pointers, so they are created before the entries that use them and outlive
 * them.
 */
#include "KorvelProxy/DeviceProxyTestSupport.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XDantePhysicalDevice.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxy.h"
#include "KorvelID/XDanteDeviceID.h"
#include "support/TestWaits.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace korveltest;

namespace
{
    // The same hex digits as C_mac0 read as one number, so the unit's ID and the MAC address of
    // its interface 0 agree.
    constexpr unsigned long long C_danteID = 0x001DC1000010ull;
    constexpr unsigned long long C_yamaha = 0x00006168616D6159ull;     // "Yamaha", least significant byte first
    const unsigned char C_mac0[6] = { 0x00, 0x1D, 0xC1, 0x00, 0x00, 0x10 };
    const unsigned char C_mac1[6] = { 0x00, 0x1D, 0xC1, 0x00, 0x00, 0x11 };
    const unsigned char C_mask[4] = { 255, 255, 0, 0 };
    const unsigned char C_gateway[4] = { 10, 1, 0, 254 };
    const unsigned char C_dns[4] = { 10, 1, 0, 53 };

    // A Dante unit every value of which differs from the entry's defaults.
    std::unique_ptr<XDanteDeviceID> danteRecord (unsigned long long manufacturer)
    {
        // The caller owns the record and must keep it alive while a proxy built on its raw pointer
        // is in use. The manufacturer ID is the one value left to the caller, because the image
        // test varies it.
        auto record = std::make_unique<XDanteDeviceID>();
        record->XsetDeviceID ((int64) C_danteID);
        record->XsetDeviceName ("Stagebox");
        record->XsetDanteNumOfInterface (2);
        record->XsetDanteNumOfInput (16);
        record->XsetDanteNumOfOutput (8);
        record->XsetDanteDeviceVendor ("Maker");
        record->XsetDanteDeviceManufacturerID (manufacturer);
        // The image test reads this value back as 0x77, so the two must change together.
        record->XsetDanteDeviceModelID (0x77);
        record->XsetDanteDeviceProductType ("Box");
        record->XsetDanteDeviceProductVersion ("2.5.1");
        record->XsetDanteDeviceModelName ("Brooklyn");
        record->XsetDanteDeviceSWVersion ("4.1");
        record->XsetDanteDeviceFWVersion ("3.0");
        record->XsetDanteDeviceSRate (48000);
        record->XsetDanteDeviceAvailableSRate ({ 44100, 48000 });
        record->XsetDanteDeviceEnc (24);
        record->XsetDanteDeviceAvailableEnc ({ 16, 24 });
        record->XsetDanteDeviceCapability (5);
        // True because an entry without a Dante proxy answers 0 here; false would look the same as
        // that default and stop the query test at its first check.
        record->XsetDanteDeviceClockPreferredMaster (true);
        // The two addresses differ in their last byte (0x10 and 0x11), so an entry that asked for
        // the wrong interface would give a visibly different answer.
        record->XsetDanteDeviceMac (0, C_mac0);
        record->XsetDanteDeviceMac (1, C_mac1);
        // Mask, gateway, DNS and DHCP are set for interface 1 only, since that is the number the
        // query table asks for.
        record->XsetDanteDeviceSubnetMask (1, C_mask);
        record->XsetDanteDeviceGateway (1, C_gateway);
        record->XsetDanteDeviceDNS (1, C_dns);
        record->XsetDanteDeviceDHCP (1, true);
        return record;
    }

    // The values the proxy keeps beside its record; interface 1 carries the interface values.
    void fillDante (XDanteDeviceProxy& dante)
    {
        // From the lowest byte up, the last number reads C0 A8 00 0B, that is 192, 168, 0, 11. The
        // MAC is the one the record already holds for interface 1.
        dante.XdeviceInterfaceUpdate (2, 1, C_mac1, 0x0B00A8C0u);
        dante.XdeviceInterfaceOnlineStatusUpdate (1, true, 1000);
        // Each 64-bit number packs two 32-bit values, 5 and 2 in the first, 7 and 1 in the second.
        // All four are nonzero and different, so the usage and error queries cannot match the
        // default 0 or be mistaken for one another.
        dante.XdeviceIfstatUpdate (1, (5ull << 32) | 2u, (7ull << 32) | 1u, 4);
        // Servo state 2 is chosen against the default, which is 6 and not 0 for this query. The
        // drift is negative, which also shows that its sign survives the way through the entry.
        dante.XdeviceClockingDetailUpdate ((KorvelDanteClockServoState) 2, true, -3, 9, 0x11);
        dante.XdeviceClockingStateUpdate (1, (KorvelDanteClockState) 3);
        // Three different nonzero numbers, so that the latency, frames per packet and minimum
        // latency queries cannot be swapped unnoticed.
        dante.XdeviceUnicastLatencyUpdate (1000, 16, 250);
        dante.XdeviceDanteTransmitChannelNameChanged (3, "Vox", "Lead");
        // Channel 3 ends up enabled and not muted, the reverse of the defaults: without a proxy a
        // channel counts as muted (1) and not enabled (0).
        dante.XdeviceDanteTransmitChannelInfoChanged (3, 96000, true, false);
        dante.XdeviceDanteReceiveChannelNameChanged (2, "In 3");
        dante.XdeviceDanteReceiveChannelConnectionChanged (2, "Out1@Desk");
        // Not muted, because the default for a receive channel is muted (1).
        dante.XdeviceDanteReceiveChannelInfoChanged (2, 44100, false);
    }

    // Turns an optional address into text that can be compared. A missing value becomes "none",
    // which no hex text can equal, so absence is never confused with an address of zeros.
    template <typename Bytes>
    String hexOf (const std::optional<Bytes>& bytes)
    {
        // Group size 0 writes the digits without spaces: C_mask gives "ffff0000" and C_mac1 gives
        // "001dc1000011".
        return bytes.has_value() ? String::toHexString (bytes->data(), (int) bytes->size(), 0) : String ("none");
    }

    // Joins the values in their stored order, so { 44100, 48000 } gives "44100,48000" and a
    // different order would count as a different answer. An empty list gives the empty text, which
    // is the default the query table expects.
    String listOf (const Array<unsigned long long>& values)
    {
        StringArray texts;
        for (auto value : values)
            texts.add (String ((int64) value));
        return texts.joinIntoString (",");
    }

    // Compares tables by address and not by content. Equal text means the entry hands out the
    // proxy's own table, not a copy with the same values.
    String pointerOf (const void* pointer)
    {
        return pointer != nullptr ? String::toHexString ((pointer_sized_int) pointer) : String ("null");
    }

    // One query of the Dante side: the entry's answer and the default without a Dante proxy.
    struct Query
    {
        const char* name;
        // Asks through the base class reference, so the call goes the way a caller that knows only
        // XPhysicalDevice would take.
        std::function<String (XPhysicalDevice&)> ask;
        // The expected text both for an entry with no proxy and for one that has a Dante proxy
        // only as its auxiliary.
        String none;
        // Read from the proxy while the test runs, so the expected values need no second copy
        // here; changing fillDante or danteRecord is enough as long as the new value still differs
        // from `none`.
        std::function<String (XDanteDeviceProxy&)> proxyAnswer;
    };

    // Each row turns both answers into text the same way, which lets one loop compare strings,
    // numbers, lists, addresses and pointers. A new row also needs a value in danteRecord or
    // fillDante that differs from its default, or the query test stops at that row.
    std::vector<Query> danteQueries()
    {
        using P = XPhysicalDevice;
        using D = XDanteDeviceProxy;
        // Most defaults are empty, 0, "none" or "null"; the exceptions are servo state 6 and muted
        // 1. Interface queries use number 1, transmit channel queries 3 and receive channel
        // queries 2, the places fillDante writes to. The last two rows both expect the product
        // version, as the short and the full version are the same text for a Dante unit.
        return {
            { "name", [] (P& e) { return e.XgetDanteDeviceName(); }, "", [] (D& d) { return d.XgetDeviceName(); } },
            { "vendor", [] (P& e) { return e.XgetDanteDeviceVendor(); }, "", [] (D& d) { return d.XgetDanteDeviceVendor(); } },
            { "product type", [] (P& e) { return e.XgetDanteDeviceProductType(); }, "", [] (D& d) { return d.XgetDanteDeviceProductType(); } },
            { "product version", [] (P& e) { return e.XgetDanteDeviceProductVersion(); }, "", [] (D& d) { return d.XgetDanteDeviceProductVersion(); } },
            { "model", [] (P& e) { return e.XgetDanteDeviceModelName(); }, "", [] (D& d) { return d.XgetDanteDeviceModelName(); } },
            { "software", [] (P& e) { return e.XgetDanteDeviceSWVersion(); }, "", [] (D& d) { return d.XgetDanteDeviceSWVersion(); } },
            { "firmware", [] (P& e) { return e.XgetDanteDeviceFWVersion(); }, "", [] (D& d) { return d.XgetDanteDeviceFWVersion(); } },
            { "rate", [] (P& e) { return String ((int64) e.XgetDanteDeviceSRate()); }, "0", [] (D& d) { return String ((int64) d.XgetDanteDeviceSRate()); } },
            { "rates", [] (P& e) { return listOf (e.XgetDanteDeviceAvailableSRate()); }, "", [] (D& d) { return listOf (d.XgetDanteDeviceAvailableSRate()); } },
            { "encoding", [] (P& e) { return String ((int64) e.XgetDanteDeviceEnc()); }, "0", [] (D& d) { return String ((int64) d.XgetDanteDeviceEnc()); } },
            { "encodings", [] (P& e) { return listOf (e.XgetDanteDeviceAvailabeEnc()); }, "", [] (D& d) { return listOf (d.XgetDanteDeviceAvailabeEnc()); } },
            { "latency", [] (P& e) { return String ((int64) e.XgetDanteDeviceUnicastLatency()); }, "0", [] (D& d) { return String ((int64) d.XgetDanteDeviceUnicastLatency()); } },
            { "frames per packet", [] (P& e) { return String ((int64) e.XgetDanteDeviceLatencyFPP()); }, "0", [] (D& d) { return String ((int64) d.XgetDanteDeviceLatencyFPP()); } },
            { "minimum latency", [] (P& e) { return String ((int64) e.XgetDanteDeviceLatencyMin()); }, "0", [] (D& d) { return String ((int64) d.XgetDanteDeviceLatencyMin()); } },
            { "capability", [] (P& e) { return String (e.XgetDanteDeviceCapability()); }, "0", [] (D& d) { return String (d.XgetDanteDeviceCapability()); } },
            { "servo", [] (P& e) { return String (e.XgetDanteDeviceClockServoState()); }, "6", [] (D& d) { return String ((int) d.XgetDanteDeviceClockServoState()); } },
            { "preferred master", [] (P& e) { return String ((int) e.XgetDanteDeviceClockPreferredMaster()); }, "0", [] (D& d) { return String ((int) d.XgetDanteDeviceClockPreferredMaster()); } },
            { "drift", [] (P& e) { return String (e.XgetDanteDeviceClockDrift()); }, "0", [] (D& d) { return String (d.XgetDanteDeviceClockDrift()); } },
            { "maximum drift", [] (P& e) { return String (e.XgetDanteDeviceClockMaxDrift()); }, "0", [] (D& d) { return String (d.XgetDanteDeviceClockMaxDrift()); } },
            { "clock flags", [] (P& e) { return String (e.XgetDanteDeviceClockCapabilityFlag()); }, "0", [] (D& d) { return String (d.XgetDanteDeviceClockCapabilityFlag()); } },
            { "clock state", [] (P& e) { return String (e.XgetDanteDeviceClockState (1)); }, "0", [] (D& d) { return String ((int) d.XgetDanteDeviceClockState (1)); } },
            { "interfaces", [] (P& e) { return String (e.XgetDanteNumOfInterface()); }, "0", [] (D& d) { return String (d.XgetDanteNumOfInterface()); } },
            { "link", [] (P& e) { return String ((int) e.XgetDanteInterfaceOnline (1)); }, "0", [] (D& d) { return String ((int) d.XgetDanteInterfaceOnline (1)); } },
            { "address", [] (P& e) { return hexOf (e.XgetDanteDeviceIp (1)); }, "none", [] (D& d) { return hexOf (d.XgetDanteDeviceIp (1)); } },
            { "mask", [] (P& e) { return hexOf (e.XgetDanteDeviceSubnetMask (1)); }, "none", [] (D& d) { return hexOf (d.XgetDanteDeviceSubnetMask (1)); } },
            { "gateway", [] (P& e) { return hexOf (e.XgetDanteDeviceGateway (1)); }, "none", [] (D& d) { return hexOf (d.XgetDanteDeviceGateway (1)); } },
            { "DNS", [] (P& e) { return hexOf (e.XgetDanteDeviceDNS (1)); }, "none", [] (D& d) { return hexOf (d.XgetDanteDeviceDNS (1)); } },
            { "DHCP", [] (P& e) { return String ((int) e.XgetDanteDeviceDHCP (1)); }, "0", [] (D& d) { return String ((int) d.XgetDanteDeviceDHCP (1)); } },
            { "MAC", [] (P& e) { return hexOf (e.XgetDanteDeviceMac (1)); }, "none", [] (D& d) { return hexOf (d.XgetDanteDeviceMac (1)); } },
            { "speed", [] (P& e) { return String (e.XgetDanteInterfaceSpeed (1)); }, "0", [] (D& d) { return String (d.XgetDanteInterfaceSpeed (1)); } },
            { "transmit use", [] (P& e) { return String (e.XgetDanteInterfaceTxUtil (1)); }, "0", [] (D& d) { return String (d.XgetDanteIfstatTxUtilitization (1)); } },
            { "transmit errors", [] (P& e) { return String (e.XgetDanteInterfaceTxError (1)); }, "0", [] (D& d) { return String (d.XgetDanteIfstatTxErrorCount (1)); } },
            { "receive use", [] (P& e) { return String (e.XgetDanteInterfaceRxUtil (1)); }, "0", [] (D& d) { return String (d.XgetDanteIfstatRxUtilitization (1)); } },
            { "receive errors", [] (P& e) { return String (e.XgetDanteInterfaceRxError (1)); }, "0", [] (D& d) { return String (d.XgetDanteIfstatRxErrorCount (1)); } },
            { "statistics flags", [] (P& e) { return String (e.XgetDanteInterfaceFlags (1)); }, "0", [] (D& d) { return String (d.XgetDanteIfstatFlags (1)); } },
            { "inputs", [] (P& e) { return String (e.XgetDanteNumOfInput()); }, "0", [] (D& d) { return String (d.XgetDanteNumOfInput()); } },
            { "outputs", [] (P& e) { return String (e.XgetDanteNumOfOutput()); }, "0", [] (D& d) { return String (d.XgetDanteNumOfOutput()); } },
            { "transmit names", [] (P& e) { return pointerOf (e.XgetDanteTransmitChannelNames()); }, "null", [] (D& d) { return pointerOf (&d.XgetDanteTransmitChannelNames()); } },
            { "transmit labels", [] (P& e) { return pointerOf (e.XgetDanteTransmitChannelLabels()); }, "null", [] (D& d) { return pointerOf (&d.XgetDanteTransmitChannelLabels()); } },
            { "transmit mutes", [] (P& e) { return pointerOf (e.XgetDanteTransmitChannelMuteStates()); }, "null", [] (D& d) { return pointerOf (&d.XgetDanteTransmitChannelMuteStates()); } },
            { "transmit enables", [] (P& e) { return pointerOf (e.XgetDanteTransmitChannelEnableStates()); }, "null", [] (D& d) { return pointerOf (&d.XgetDanteTransmitChannelEnableStates()); } },
            { "transmit rates", [] (P& e) { return pointerOf (e.XgetDanteTransmitChannelSamplingRates()); }, "null", [] (D& d) { return pointerOf (&d.XgetDanteTransmitChannelSamplingRates()); } },
            { "receive names", [] (P& e) { return pointerOf (e.XgetDanteReceiveChannelNames()); }, "null", [] (D& d) { return pointerOf (&d.XgetDanteReceiveChannelNames()); } },
            { "subscriptions", [] (P& e) { return pointerOf (e.XgetDanteReceiveConnectionNames()); }, "null", [] (D& d) { return pointerOf (&d.XgetDanteReceiveConnectionNames()); } },
            { "receive mutes", [] (P& e) { return pointerOf (e.XgetDanteReceiveChannelMuteStates()); }, "null", [] (D& d) { return pointerOf (&d.XgetDanteReceiveChannelMuteStates()); } },
            { "receive rates", [] (P& e) { return pointerOf (e.XgetDanteReceiveChannelSamplingRates()); }, "null", [] (D& d) { return pointerOf (&d.XgetDanteReceiveChannelSamplingRates()); } },
            { "transmit name 3", [] (P& e) { return e.XgetDanteTransmitChannelName (3); }, "", [] (D& d) { return d.XgetDanteTransmitChannelName (3); } },
            { "transmit label 3", [] (P& e) { return e.XgetDanteTransmitChannelLabel (3); }, "", [] (D& d) { return d.XgetDanteTransmitChannelLabel (3); } },
            { "transmit mute 3", [] (P& e) { return String ((int) e.XgetDanteTransmitChannelMuteState (3)); }, "1", [] (D& d) { return String ((int) d.XgetDanteTransmitChannelMuteState (3)); } },
            { "transmit enable 3", [] (P& e) { return String ((int) e.XgetDanteTransmitChannelEnableState (3)); }, "0", [] (D& d) { return String ((int) d.XgetDanteTransmitChannelEnableState (3)); } },
            { "transmit rate 3", [] (P& e) { return String (e.XgetDanteTransmitChannelSamplingRate (3)); }, "0", [] (D& d) { return String (d.XgetDanteTransmitChannelSamplingRate (3)); } },
            { "receive name 2", [] (P& e) { return e.XgetDanteReceiveChannelName (2); }, "", [] (D& d) { return d.XgetDanteReceiveChannelName (2); } },
            { "subscription 2", [] (P& e) { return e.XgetDanteReceiveConnectionName (2); }, "", [] (D& d) { return d.XgetDanteReceiveConnectionName (2); } },
            { "receive mute 2", [] (P& e) { return String ((int) e.XgetDanteReceiveChannelMuteState (2)); }, "1", [] (D& d) { return String ((int) d.XgetDanteReceiveChannelMuteState (2)); } },
            { "receive rate 2", [] (P& e) { return String (e.XgetDanteReceiveChannelSamplingRate (2)); }, "0", [] (D& d) { return String (d.XgetDanteReceiveChannelSamplingRate (2)); } },
            { "version", [] (P& e) { return e.XgetDeviceVersionString(); }, "", [] (D& d) { return d.XgetDanteDeviceProductVersion(); } },
            { "full version", [] (P& e) { return e.XgetDeviceFullVersionString(); }, "", [] (D& d) { return d.XgetDanteDeviceProductVersion(); } },
        };
    }

    // One command of the Dante side, with the name the Dante proxy logs it under.
    struct Command
    {
        // Has to match the method name in the proxy's log line letter for letter, including the
        // spelling "Perferred", because the command test builds the text it searches for from it.
        const char* name;
        // Returns what the entry returned, so the test can see a refusal being handed back.
        std::function<bool (XPhysicalDevice&)> send;
    };

    // The arguments only have to be plausible: the test checks the result and the logged name, not
    // the values passed.
    std::vector<Command> danteCommands()
    {
        using P = XPhysicalDevice;
        return {
            { "XcleanupAndDisconnectDevice", [] (P& e) { return e.XcleanupAndDisconnectDevice(); } },
            { "XsendDeviceSoftReset", [] (P& e) { return e.XsendDeviceSoftReset(); } },
            { "XsendDeviceIdentify", [] (P& e) { return e.XsendDeviceIdentify(); } },
            { "XsendDeviceIfstatQuery", [] (P& e) { return e.XsendDeviceIfstatQuery(); } },
            { "XsendDeviceIfstatClearError", [] (P& e) { return e.XsendDeviceIfstatClearError(); } },
            { "XconfigDeviceClockingPerferredMaster", [] (P& e) { return e.XconfigDeviceClockingPerferredMaster (true); } },
            { "XconfigDeviceClockingSlaveOnly", [] (P& e) { return e.XconfigDeviceClockingSlaveOnly (true); } },
            { "XconfigDeviceSamplingRate", [] (P& e) { return e.XconfigDeviceSamplingRate (96000); } },
            { "XconfigDeviceEncodingFormat", [] (P& e) { return e.XconfigDeviceEncodingFormat (32); } },
            { "XconfigDeviceInterfaceDynamic", [] (P& e) { return e.XconfigDeviceInterfaceDynamic (1); } },
            { "XconfigDeviceInterfaceStatic", [] (P& e) { return e.XconfigDeviceInterfaceStatic (0, 0x0A000001, (int) 0xFFFFFF00, 0, 0x0A0000FE); } },
            { "XconfigDeviceUnicastPerformance", [] (P& e) { return e.XconfigDeviceUnicastPerformance (2000, 32); } },
            { "XconfigConnectDeviceReceiveChannel", [] (P& e) { return e.XconfigConnectDeviceReceiveChannel (2, "Out1", "Desk"); } },
            { "XconfigClearDeviceReceiveChannel", [] (P& e) { return e.XconfigClearDeviceReceiveChannel (2); } },
            { "XconfigSetDeviceReceiveChannelName", [] (P& e) { return e.XconfigSetDeviceReceiveChannelName (2, "In"); } },
            { "XconfigSetDeviceTransmitChannelLabel", [] (P& e) { return e.XconfigSetDeviceTransmitChannelLabel (3, "Lead"); } },
            { "XconfigSetDeviceReceiveChannelMute", [] (P& e) { return e.XconfigSetDeviceReceiveChannelMute (2, true); } },
            { "XconfigSetDeviceTransmitChannelMute", [] (P& e) { return e.XconfigSetDeviceTransmitChannelMute (3, true); } },
            { "XconfigSetDeviceTransmitChannelEnable", [] (P& e) { return e.XconfigSetDeviceTransmitChannelEnable (3, false); } },
            { "XconfigSetDeviceName", [] (P& e) { return e.XconfigSetDeviceName ("Box 2"); } },
        };
    }

    // The ways an entry of this class can stand: bound to its Dante unit, bound to nothing, or
    // bound to another kind of proxy that carries a Dante proxy beside it (which a stand-alone
    // Dante entry must not take for its own).
    enum Binding { BoundToDante, Unbound, OtherKindWithAuxiliary };

    // Holds the proxies that entries are bound to. Members are built in the order they are
    // declared and destroyed in reverse, so each record exists before its proxy and goes after it;
    // keep that order when adding members. Entries keep pointers into this object, so declare the
    // Unit before them.
    struct Unit
    {
        // The function cabrelonRecord needs its namespace here, since inside this struct the plain
        // name means the member.
        Unit()
            : record (danteRecord (0x10)), dante (record.get()),
              cabrelonRecord (korveltest::cabrelonRecord (0x0012340000BBull, "Rack", "CAB-DSP")), cabrelon (cabrelonRecord.get())
        {
            fillDante (dante);
        }

        // Several entries may be made from one Unit; they then share its proxies, and a change
        // made through one is visible to the others.
        std::unique_ptr<XDantePhysicalDevice> makeEntry (Binding binding)
        {
            // The casts give the branches one pointer type; the two proxy classes would otherwise
            // have no common type for the conditional.
            auto entry = std::make_unique<XDantePhysicalDevice> (binding == BoundToDante ? (XDeviceProxy*) &dante
                                                                 : binding == Unbound ? nullptr : (XDeviceProxy*) &cabrelon);
            // The same filled Dante proxy is attached as the auxiliary, so an entry that wrongly
            // used it would return the unit's values instead of the defaults and be caught.
            if (binding == OtherKindWithAuxiliary)
                entry->XsetDanteAuxDeviceProxy (&dante);
            return entry;
        }

        std::unique_ptr<XDanteDeviceID> record;
        XDanteDeviceProxy dante;
        std::unique_ptr<XCabrelonDeviceID> cabrelonRecord;
        XCabrelonDeviceProxy cabrelon;
    };
}

//==============================================================================
TEST (XDantePhysicalDevice, EveryDanteQueryIsTheBoundProxysAnswerAndTheDefaultWithoutIt)
{
    Unit unit;

    for (const auto binding : { BoundToDante, Unbound, OtherKindWithAuxiliary })
    {
        // The number in the trace follows the enum: 0 is BoundToDante, 1 is Unbound and 2 is
        // OtherKindWithAuxiliary.
        SCOPED_TRACE ("binding " + std::to_string ((int) binding));
        auto entry = unit.makeEntry (binding);

        for (const auto& query : danteQueries())
        {
            SCOPED_TRACE (query.name);
            const auto fromProxy = query.proxyAnswer (unit.dante);
            // A failure here ends the whole test, because with equal texts the comparison below
            // would pass whichever source the entry used.
            ASSERT_NE (fromProxy, query.none) << "the unit's value must differ from the default to show where it came from";
            // For the servo row the proxy's answer is "2": the entry bound to it must say "2", the
            // other two "6".
            EXPECT_EQ (query.ask (*entry), binding == BoundToDante ? fromProxy : query.none);
        }
    }
}

// Asks with 2, just above the valid range, and -1, just below it. The entry has to reject the
// number itself, before the proxy is involved.
TEST (XDantePhysicalDevice, InterfaceNumbersOtherThanZeroAndOneAreLoggedUnderTheirNamesAndNotAsked)
{
    // The prefix is a column of its own because the two clock state queries log under
    // "XPhysicalDevice->" and the rest under "XDanteDevice->".
    struct Row { const char* prefix; const char* operation; std::function<String (XPhysicalDevice&, int)> ask; };
    const Row rows[] = {
        { "XPhysicalDevice->", "XgetDanteDeviceClockState", [] (XPhysicalDevice& e, int i) { return String (e.XgetDanteDeviceClockState (i)); } },
        { "XPhysicalDevice->", "XgetDanteDeviceClockStateName", [] (XPhysicalDevice& e, int i) { return e.XgetDanteDeviceClockStateName (i); } },
        { "XDanteDevice->", "XgetDanteInterfaceOnline", [] (XPhysicalDevice& e, int i) { return String ((int) e.XgetDanteInterfaceOnline (i)); } },
        { "XDanteDevice->", "XgetDanteDeviceIp", [] (XPhysicalDevice& e, int i) { return hexOf (e.XgetDanteDeviceIp (i)); } },
        { "XDanteDevice->", "XgetDanteDeviceSubnetMask", [] (XPhysicalDevice& e, int i) { return hexOf (e.XgetDanteDeviceSubnetMask (i)); } },
        { "XDanteDevice->", "XgetDanteDeviceGateway", [] (XPhysicalDevice& e, int i) { return hexOf (e.XgetDanteDeviceGateway (i)); } },
        { "XDanteDevice->", "XgetDanteDeviceDNS", [] (XPhysicalDevice& e, int i) { return hexOf (e.XgetDanteDeviceDNS (i)); } },
        { "XDanteDevice->", "XgetDanteDeviceDHCP", [] (XPhysicalDevice& e, int i) { return String ((int) e.XgetDanteDeviceDHCP (i)); } },
        { "XDanteDevice->", "XgetDanteDeviceMac", [] (XPhysicalDevice& e, int i) { return hexOf (e.XgetDanteDeviceMac (i)); } },
        { "XDanteDevice->", "XgetDanteInterfaceSpeed", [] (XPhysicalDevice& e, int i) { return String (e.XgetDanteInterfaceSpeed (i)); } },
        { "XDanteDevice->", "XgetDanteInterfaceTxUtil", [] (XPhysicalDevice& e, int i) { return String (e.XgetDanteInterfaceTxUtil (i)); } },
        { "XDanteDevice->", "XgetDanteInterfaceTxError", [] (XPhysicalDevice& e, int i) { return String (e.XgetDanteInterfaceTxError (i)); } },
        { "XDanteDevice->", "XgetDanteInterfaceRxUtil", [] (XPhysicalDevice& e, int i) { return String (e.XgetDanteInterfaceRxUtil (i)); } },
        { "XDanteDevice->", "XgetDanteInterfaceRxError", [] (XPhysicalDevice& e, int i) { return String (e.XgetDanteInterfaceRxError (i)); } },
        { "XDanteDevice->", "XgetDanteInterfaceFlags", [] (XPhysicalDevice& e, int i) { return String (e.XgetDanteInterfaceFlags (i)); } },
    };

    Unit unit;
    auto entry = unit.makeEntry (BoundToDante);
    auto unbound = unit.makeEntry (Unbound);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.operation);
        // A new capture for each row limits the counts below to that row's three calls.
        LogCapture log;
        // The unbound entry supplies the expected default, so the table need not spell it out. Its
        // call is captured as well: had it logged the bad number, the text with 2 would be counted
        // twice.
        const auto withUnbound = row.ask (*unbound, 2);
        EXPECT_EQ (row.ask (*entry, 2), withUnbound) << "a bad number gives the default";
        EXPECT_EQ (row.ask (*entry, -1), withUnbound);
        EXPECT_EQ (log.count (std::string (row.prefix) + row.operation + ": Invalid interface Number 2"), 1);
        EXPECT_EQ (log.count (std::string (row.prefix) + row.operation + ": Invalid interface Number -1"), 1);
        // Two in total, one for 2 and one for -1, both from the bound entry.
        EXPECT_EQ (log.count ("Invalid interface Number"), 2) << "nothing logged without a Dante proxy";
        EXPECT_FALSE (log.contains ("XDanteDeviceProxy->")) << "the proxy is not asked";
    }
}

TEST (XDantePhysicalDevice, EveryCommandReachesTheBoundProxyOnlyAndItsRefusalIsPassedOn)
{
    // The assertions below count log lines, so the level is set to information for the length of
    // this test.
    ScopedLogLevel information (XLogLevelInfo);
    Unit unit;

    for (const auto binding : { BoundToDante, Unbound, OtherKindWithAuxiliary })
    {
        SCOPED_TRACE ("binding " + std::to_string ((int) binding));
        auto entry = unit.makeEntry (binding);

        for (const auto& command : danteCommands())
        {
            SCOPED_TRACE (command.name);
            LogCapture log;
            // No Dante control component exists here: the proxy refuses, and the entry says so.
            EXPECT_FALSE (command.send (*entry));
            // The result is false for all three bindings, so only the log tells a proxy that
            // refused from one that was not reached. Exactly one line is expected when bound,
            // which also rules out sending a command twice.
            EXPECT_EQ (log.count (std::string ("XDanteDeviceProxy->") + command.name + ": not supported"),
                       binding == BoundToDante ? 1 : 0);
        }

        // The one command the proxy keeps: its periodic statistics query.
        entry->XenableDanteIfstatPeriodicQuery (true);
        // Always looks at the Dante proxy, including when it is merely the auxiliary: there the
        // entry must leave its setting alone.
        EXPECT_EQ (unit.dante.XisIfstatPeriodicQueryEnabled(), binding == BoundToDante);
        // Also restores the state for the next pass. All three bindings share one unit, and a
        // query left on by the bound entry would make the unbound pass fail.
        entry->XenableDanteIfstatPeriodicQuery (false);
        EXPECT_FALSE (unit.dante.XisIfstatPeriodicQueryEnabled());
    }
}

// The image follows the manufacturer ID and not the vendor text: the first three cases have the
// same vendor but different images.
TEST (XDantePhysicalDevice, VendorImageAndTileFollowTheDanteUnit)
{
    struct Case { const char* what; unsigned long long manufacturer; const char* vendor; const char* image; bool unknownNoted; };
    const Case cases[] = {
        { "a known maker shows its logo", C_yamaha, "Maker", "device_yamaha_png", false },
        { "a maker reported backwards", 0x4173686C79000000ull, "Maker", "device_ashley_png", false },
        { "an unknown maker shows the unit's image", 0x1234, "Maker", "device_dante_png", true },
        { "no maker ID shows the unit's image, unasked", 0, "", "device_dante_png", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case gets its own record, with the vendor set before the proxy is built on it.
        // Record, proxy and entry are destroyed in reverse order at the end of the pass.
        auto record = danteRecord (c.manufacturer);
        record->XsetDanteDeviceVendor (String (c.vendor));
        XDanteDeviceProxy dante (record.get());
        XDantePhysicalDevice entry (&dante);

        // Opened after the entry is built, so the note about an unknown ID has to come from the
        // queries, not from construction.
        LogCapture log;
        EXPECT_EQ (entry.XgetDeviceImageName(), c.image);
        EXPECT_EQ (log.contains ("***  Detected unknown Dante manufacturer ID:0x1234"), c.unknownNoted);
        EXPECT_EQ (entry.XgetDeviceVendor(), c.vendor) << "the Dante vendor, even when empty";
        EXPECT_EQ (entry.XgetDanteDeviceManufacturerID(), c.manufacturer);
        EXPECT_EQ (entry.XgetDanteDeviceModelID(), 0x77u);
        EXPECT_EQ (entry.XgetNetworkViewGUIObjectID(), 410007);
    }

    Unit unit;
    auto unbound = unit.makeEntry (Unbound);
    auto other = unit.makeEntry (OtherKindWithAuxiliary);
    // Without a proxy the vendor is "Unknown", unlike a bound unit with an empty vendor, which in
    // the last case above stays empty.
    EXPECT_EQ (unbound->XgetDeviceVendor(), "Unknown");
    EXPECT_EQ (unbound->XgetDeviceImageName(), "device_default_png");
    EXPECT_EQ (unbound->XgetDanteDeviceManufacturerID(), 0u);
    // An entry bound to another kind of device takes the image from that device's proxy, even with
    // a Dante auxiliary attached.
    EXPECT_EQ (other->XgetDeviceImageName(), unit.cabrelon.XgetDeviceImageName());
    EXPECT_EQ (other->XgetDeviceVersionString(), String()) << "not the auxiliary proxy's version";
}

// Goes through the factory instead of the constructor, to show that the object ID leads to this
// class and that the proxy passed in becomes the entry's own.
TEST (XDantePhysicalDevice, FactoryMakesTheEntryBoundToItsProxyAndHearingItsLetters)
{
    Unit unit;
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (320007, nullptr, &unit.dante));
    // Only a typed view of the object; `made` remains the owner. A wrong class gives null, and the
    // check that follows ends the test before the pointer is used.
    auto* entry = dynamic_cast<XDantePhysicalDevice*> (made.get());
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->XgetDeviceProxy(), &unit.dante);
    EXPECT_EQ (entry->XgetComponentName(), "Stagebox");
    EXPECT_FALSE (entry->XhasDanteProxy()) << "its Dante unit is its own device, not an auxiliary one";

    // The base decodes the bound Dante proxy's letters for it.
    struct Names : public XPhysicalDanteDeviceStatusListener
    {
        void XdeviceDanteTransmitNameChanged (bool confirmed, int channel, const String& name) override
        {
            // Puts the three arguments into one text, so an unconfirmed change of channel 5 to
            // "Keys" is recorded as "0 5 Keys".
            heard.add (String ((int) confirmed) + " " + String (channel) + " " + name);
        }
        StringArray heard;
    } names;
    // Registered before the change below, as the recorder can only note what is sent while it is
    // listening.
    entry->XaddDanteUpdatedListener (&names);
    unit.dante.XdeviceDanteTransmitChannelNameChanged (5, "Keys", "");
    // The change is waited for, up to the limit, and not expected at once. A timeout is reported
    // without ending the test, so the listener is still removed below.
    EXPECT_TRUE (pumpUntil ([&] { return ! names.heard.isEmpty(); }, C_faultWaitMs));
    // Compares the complete list, so a second notification or one for another channel would fail
    // too.
    EXPECT_EQ (names.heard, StringArray ("0 5 Keys"));
    // `names` was declared after `made` and is destroyed first, so it is taken off here; otherwise
    // the entry would still hold a pointer to a recorder that is gone.
    entry->XremoveDanteUpdatedListener (&names);
}
