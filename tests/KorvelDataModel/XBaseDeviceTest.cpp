#include "XDeviceTestSupport.h"
#include "XPhysicalDeviceManagerTestSupport.h"
#include "KorvelDataModel/KorvelDevice/XBaseDevice.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxy.h"

#include <functional>

using namespace XDeviceTest;
using namespace korveltest::registry;

namespace
{
    constexpr uint64 C_rackID = 0x0012340000AAull;
    constexpr uint64 C_unitID = 0x001DC1000010ull;
    constexpr uint64 C_absentID = 0x00FFFF000001ull;

    // The abstract device on its own, counting what its mapped entry tells it.
    class XCountingDevice : public XBaseDevice
    {
    public:
        using XBaseDevice::XBaseDevice;

        void XdeviceDestroyedHandler (XComponent* component) override
        {
            ++destroyedCalls;
            XBaseDevice::XdeviceDestroyedHandler (component);
        }
        void XdeviceDanteReceiveNameChanged (bool, int, const String&) override    { ++receiveNameCalls; }

        int destroyedCalls = 0;
        int receiveNameCalls = 0;
    };
}

//==============================================================================
TEST (XBaseDevice, ControlDeviceIDIsDerivedFromTheAddressText)
{
    struct Row { const char* text; int64 id; };
    const Row rows[] = {
        { "192.168.1.10", 0x0F000000C0A8010ALL },
        { "10.0.0.5", 0x0F0000000A000005LL },
        { "", 0x0F00000000000000LL },
        { "192.168.1", 0x0F00000000000000LL },
        { "192.168.1.300", 0x0F00000000000000LL },
        { "one.two.three.four", 0x0F00000000000000LL },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.text);
        XBaseDevice device;
        EXPECT_TRUE (device.XsetControlDeviceID (row.text));
        EXPECT_EQ (device.XgetControlMappedDeviceID(), row.id);
        EXPECT_EQ (device.XgetControlDeviceIP(), String (row.text));
        EXPECT_EQ (device.XisDeviceControlIPSet(), String (row.text).isNotEmpty());
        // The control binding is independent of the mapping.
        EXPECT_EQ (device.XgetMappedDeviceID(), 0u);

        EXPECT_TRUE (device.XclearControlDeviceID());
        EXPECT_EQ (device.XgetControlMappedDeviceID(), 0);
        EXPECT_EQ (device.XgetControlDeviceIP(), String());
    }
}

TEST (XBaseDevice, NeverMappedDeviceAnswersTheNeutralDefaults)
{
    XBaseDevice device;
    EXPECT_EQ (device.XgetDeviceVendor(), "Unknown");
    EXPECT_EQ (device.XgetDeviceImageName(), "device_default_png");
    EXPECT_EQ (device.XgetNetworkViewGUIObjectID(), 410000);
    EXPECT_TRUE (device.XisDeviceFixedArchitecture());
    EXPECT_FALSE (device.XisDeviceFixedModules());
    EXPECT_FALSE (device.XisOnline());
    EXPECT_EQ (device.XgetDeviceModel(), String());
    EXPECT_EQ (device.XgetDeviceID(), 0);
    EXPECT_FALSE (device.XgetDeviceIp().has_value());
    EXPECT_EQ (device.XgetNumIOPoints (KorvelIOTypeNetworkAudio, KorvelIOBehaviorInput), 0);
    EXPECT_EQ (device.XgetGenericControlDeviceParameter(), nullptr);
    EXPECT_FALSE (device.XhasDanteProxy());

    int inputs = 7, outputs = 9;
    device.XupdateDanteIONamesFromPhysicalDevice (inputs, outputs);
    EXPECT_EQ (inputs, 7);
    EXPECT_EQ (outputs, 9);

    String message = "kept";
    EXPECT_FALSE (device.XcheckConfigIPUsed ("10.0.0.1", message));
    EXPECT_EQ (message, "kept");
}

TEST (XBaseDevice, UnmappedDanteGettersAnswerWithoutLoggingAndMappedOnesCheckTheInterface)
{
    struct Getter
    {
        const char* name;
        std::function<bool (XBaseDevice&)> answersNeutral;     // asked for interface 5
    };
    const Getter getters[] = {
        { "XgetDanteInterfaceOnline", [] (XBaseDevice& d) { return ! d.XgetDanteInterfaceOnline (5); } },
        { "XgetDanteDeviceIp", [] (XBaseDevice& d) { return ! d.XgetDanteDeviceIp (5).has_value(); } },
        { "XgetDanteDeviceSubnetMask", [] (XBaseDevice& d) { return ! d.XgetDanteDeviceSubnetMask (5).has_value(); } },
        { "XgetDanteDeviceGateway", [] (XBaseDevice& d) { return ! d.XgetDanteDeviceGateway (5).has_value(); } },
        { "XgetDanteDeviceDNS", [] (XBaseDevice& d) { return ! d.XgetDanteDeviceDNS (5).has_value(); } },
        { "XgetDanteDeviceDHCP", [] (XBaseDevice& d) { return ! d.XgetDanteDeviceDHCP (5); } },
        { "XgetDanteDeviceMac", [] (XBaseDevice& d) { return ! d.XgetDanteDeviceMac (5).has_value(); } },
        { "XgetDanteInterfaceSpeed", [] (XBaseDevice& d) { return d.XgetDanteInterfaceSpeed (5) == 0; } },
    };

    DanteUnit unit ((int64) C_unitID, "Stage", 16, 8);
    XBaseDevice unmapped;
    XBaseDevice mapped (unit.entry.get());

    for (const auto& getter : getters)
    {
        SCOPED_TRACE (getter.name);
        const String line = String ("XBaseDevice->") + getter.name + ": Invalid interface Number 5";
        {
            XLogCapture log;
            EXPECT_TRUE (getter.answersNeutral (unmapped));
            EXPECT_EQ (log.XgetText(), String());
        }
        {
            XLogCapture log;
            EXPECT_TRUE (getter.answersNeutral (mapped));
            EXPECT_EQ (log.XcountErrorLines (line), 1);
        }
    }

    XLogCapture log;
    EXPECT_TRUE (unmapped.XgetDanteTransmitChannelMuteState (3));
    EXPECT_TRUE (unmapped.XgetDanteReceiveChannelMuteState (3));
    EXPECT_FALSE (unmapped.XgetDanteTransmitChannelEnableState (3));
    EXPECT_EQ (unmapped.XgetDanteDeviceClockServoState(), 6);
    EXPECT_EQ (unmapped.XgetDanteDeviceName(), String());
    EXPECT_EQ (unmapped.XgetDanteTransmitChannelNames(), nullptr);
    EXPECT_TRUE (unmapped.XgetDanteDeviceAvailableSRate().isEmpty());
    EXPECT_EQ (log.XgetText(), String());
}

TEST (XBaseDevice, DeviceMadeWithAnEntryIsMappedToItAtOnceAndAsksItsDanteData)
{
    DanteUnit unit ((int64) C_unitID, "Stage", 16, 8);
    XBaseDevice device (unit.entry.get());

    EXPECT_TRUE (device.XisDeviceMappedAndConnected());
    EXPECT_EQ (device.XgetMappedDeviceID(), C_unitID);
    EXPECT_EQ (device.XgetDeviceID(), (int64) C_unitID);
    EXPECT_TRUE (device.XhasDanteProxy());
    EXPECT_EQ (device.XgetDanteNumOfInput(), 16);
    EXPECT_EQ (device.XgetDanteNumOfOutput(), 8);
    EXPECT_EQ (device.XgetDanteDeviceName(), "Stage");
    EXPECT_NE (device.XgetDanteTransmitChannelNames(), nullptr);
    EXPECT_EQ (device.XgetDevicePhysicalName(), "Stage");
}

TEST (XBaseDevice, MappingToAnUnknownIDFailsAndLeavesTheDeviceUnmapped)
{
    RegistryScope registry;
    addCabrelon (C_rackID, "Rack", C_dspModelA);

    XBaseDevice device;
    EXPECT_FALSE (device.XmapPhysicalDevice ((int64) C_absentID));
    EXPECT_FALSE (device.XisDeviceMappedAndConnected());
    EXPECT_EQ (device.XgetMappedDeviceID(), 0u);

    ASSERT_TRUE (device.XmapPhysicalDevice ((int64) C_rackID));
    EXPECT_TRUE (device.XisDeviceMappedAndConnected());
    EXPECT_EQ (device.XgetMappedDeviceID(), C_rackID);
    EXPECT_EQ (device.XgetDevicePhysicalName(), "Rack");

    EXPECT_FALSE (device.XmapPhysicalDevice ((int64) C_absentID));
    EXPECT_FALSE (device.XisDeviceMappedAndConnected());
    EXPECT_EQ (device.XgetMappedDeviceID(), 0u);
}

TEST (XBaseDevice, MappedTwiceIsRegisteredOnceAndTheRegistryDeletingTheEntryUnmaps)
{
    RegistryScope registry;
    addCabrelon (C_rackID, "Rack", C_dspModelA);

    XCountingDevice device;
    ASSERT_TRUE (device.XmapPhysicalDevice ((int64) C_rackID));
    ASSERT_TRUE (device.XmapPhysicalDevice ((int64) C_rackID));

    EXPECT_TRUE (registry->XremoveOfflinePhysicalDevice (C_rackID));
    drain();

    EXPECT_EQ (device.destroyedCalls, 1);
    EXPECT_FALSE (device.XisDeviceMappedAndConnected());
    EXPECT_EQ (device.XgetMappedDeviceID(), 0u);
}

TEST (XBaseDevice, CachedOnlineStateOutlivesTheMapping)
{
    DanteUnit unit ((int64) C_unitID, "Stage", 2, 2);
    XBaseDevice device (unit.entry.get());

    unit.proxy->XsetDeviceOnlineStatus (true);
    EXPECT_TRUE (device.XisOnline());
    EXPECT_TRUE (device.XgetDeviceOnline());

    device.XunMapPhysicalDevice();
    EXPECT_TRUE (device.XgetDeviceOnline());
    EXPECT_FALSE (device.XisOnline());
    unit.proxy->XsetDeviceOnlineStatus (false);
    korveltest::drainMessageQueue (2);
}

// The registry pairs and unpairs Dante proxies with entries at any time. A device mapped while
// its entry had a Dante proxy must leave the entry's Dante lists when it unmaps, also when the
// proxy has been taken away meanwhile: otherwise the entry goes on calling it.
TEST (XBaseDevice, UnmappingLeavesTheDanteListsWhateverTheEntrysDanteProxyIsNow)
{
    auto record = korveltest::RecordingDanteEntry::record ((int64) C_unitID, "Module", 4, 4);
    XDanteDeviceProxy dante (record.get());
    XCabrelonDeviceProxy rack (cabrelonRecord (C_rackID, "Rack", C_dspModelA).get());
    XPhysicalDevice carrier (&rack);
    carrier.XsetDanteAuxDeviceProxy (&dante);

    {
        XCountingDevice device (&carrier);
        ASSERT_TRUE (device.XhasDanteProxy());

        carrier.XsetDanteAuxDeviceProxy (nullptr);
        device.XunMapPhysicalDevice();

        carrier.XsetDanteAuxDeviceProxy (&dante);
        dante.XdeviceDanteReceiveChannelNameChanged (2, "In 3");
        korveltest::drainMessageQueue (2);

        EXPECT_EQ (device.receiveNameCalls, 0) << "the unmapped device still hears the entry's Dante side";
    }

    carrier.XsetDanteAuxDeviceProxy (nullptr);
    korveltest::drainMessageQueue (2);
}
