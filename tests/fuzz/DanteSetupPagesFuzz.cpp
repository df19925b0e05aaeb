#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelDevice/XDanteConnectionDetailDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupGeneralScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupNetworkScreen.h"
#include "KorvelProxy/KorvelDeviceProxy/XDanteDeviceProxy.h"
#include "KorvelUtility/XUtility.h"
#include "../support/RecordingDanteEntry.h"
#include "FuzzByteReader.h"
#include "FuzzCheck.h"
#include "FuzzGUI.h"
#include <cstdint>
#include <cstring>
#include <memory>

// What a Dante unit reports, fed through its proxy's update operations as a Dante monitoring
// component would, then through the general and network pages of the Dante setup dialogs:
// activation, a detail notification, paint headless into an image, deactivation. The input: a
// flag byte, the page width, the capability word, the interface count (any value), for each of
// two interfaces its MAC, address, mask, gateway, DHCP byte and the transmit and receive words
// (utilisation and error count), then the rest as the unit's Dante name (any bytes). The pages
// keep their fixed heights, show at most two interfaces, show every address as a dotted text
// that reads back, and send nothing but the statistics query switch.
namespace
{
    void xpaintDantePage (Component& page, int width)
    {
        Image picture (Image::ARGB, jmax (1, width), jmax (1, page.getHeight()), true, SoftwareImageType());
        Graphics g (picture);
        page.paintEntireComponent (g, false);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    xstartJuceGUIOnce();
    static const bool prepared = [] { XGUIConstant::XinitializeConstant(); return true; }();
    (void) prepared;

    XFuzzByteReader in (data, size);
    const uint8_t flags = in.xbyte();
    const int width = (int) in.xvalue<uint16_t>() % 2048;
    const auto capability = in.xvalue<uint32_t>();
    const auto interfaceCount = in.xvalue<int32_t>();

    struct Port { unsigned char mac[6]; uint32_t ip, mask, gateway; bool dhcp; uint64_t tx, rx; } ports[2];
    for (auto& port : ports)
    {
        for (auto& byte : port.mac)
            byte = in.xbyte();
        port.ip = in.xvalue<uint32_t>();
        port.mask = in.xvalue<uint32_t>();
        port.gateway = in.xvalue<uint32_t>();
        port.dhcp = (in.xbyte() & 1) != 0;
        port.tx = in.xvalue<uint64_t>();
        port.rx = in.xvalue<uint64_t>();
    }
    const String name = in.offset < size ? XUtility::XdecodeUTF8 (data + in.offset, (int) (size - in.offset)) : String();

    auto record = korveltest::RecordingDanteEntry::record (0x001DC1000099ll, "Unit", 2, 2);
    XDanteDeviceProxy proxy (record.get());
    korveltest::RecordingDanteEntry entry (&proxy);
    proxy.XdeviceIdentityUpdate (name, name, 1, name, 2, name);
    proxy.XdeviceVersionUpdate (name, name, name, capability);
    for (int i = 0; i < 2; ++i)
    {
        const auto& port = ports[i];
        proxy.XdeviceInterfaceUpdate (interfaceCount, i, port.mac, port.ip);
        proxy.XdeviceInterfaceDetailUpdate (i, port.mask, port.gateway, 0, port.dhcp);
        proxy.XdeviceIfstatUpdate (i, port.tx, port.rx, 0);
    }

    {
        XDanteConnectionDetailDevice device (&entry);
        const bool standAlone = (flags & 1) != 0;

        XDanteDeviceSetupGeneralScreen general;
        general.setSize (width, 10);
        general.XactivateScreen (&device, standAlone);
        xcheck (general.getHeight() == 380);
        xcheck (general.XisSoftResetAllowed() == (standAlone && (device.XgetDanteDeviceCapability() & 2u) != 0));
        xcheck (general.XgetModifyButton().isVisible() == standAlone);
        xpaintDantePage (general, width);

        XDanteDeviceSetupNetworkScreen network;
        network.setSize (width, 10);
        network.XactivateScreen (&device, standAlone);
        xcheck (network.getHeight() == 340);
        const int shown = network.XgetInterfaceCount();
        xcheck (shown >= 0 && shown <= XDanteDeviceSetupNetworkScreen::C_maxInterfaces);
        for (int i = 0; i < XDanteDeviceSetupNetworkScreen::C_maxInterfaces; ++i)
            for (int f = 0; f < XDanteDeviceSetupNetworkScreen::fieldCount; ++f)
            {
                auto& field = network.XgetField (i, (XDanteDeviceSetupNetworkScreen::XField) f);
                xcheck (field.isVisible() == (i < shown));
                unsigned char bytes[4] {};
                if (i < shown)
                    xcheck (XUtility::XconvertStringToIPAddress (field.getText(), bytes));
            }
        xpaintDantePage (network, width);

        // A change reported while the pages are shown, then the pages painted again.
        if ((flags & 2) != 0)
        {
            proxy.XdeviceIfstatUpdate (0, ports[1].tx, ports[0].rx, 0);
            proxy.XdeviceInterfaceUpdate (interfaceCount ^ 1, 1, ports[0].mac, ports[1].gateway);
        }
        device.XdeviceDanteDeviceDetailChangedHandler();
        xpaintDantePage (general, width);
        xpaintDantePage (network, width);

        // The unit taken away: the network page reads zeros and still paints.
        if ((flags & 4) != 0)
        {
            device.XunMapPhysicalDevice();
            network.buttonClicked (&network.XgetCancelButton());
            for (int i = 0; i < network.XgetInterfaceCount(); ++i)
                xcheck (network.XgetField (i, XDanteDeviceSetupNetworkScreen::addressField).getText() == "0.0.0.0");
            xpaintDantePage (network, width);
        }

        general.XdeActivateScreen();
        network.XdeActivateScreen();
        xcheck (general.XgetDevice() == nullptr && network.XgetDevice() == nullptr);
    }

    // Only the statistics query was switched; nothing else reached the unit.
    for (const auto& call : entry.calls)
        xcheck (call.startsWith ("XenableDanteIfstatPeriodicQuery"));
    return 0;
}
