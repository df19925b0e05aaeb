#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorDSPPhysicalDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupNetworkScreen.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLReader.h"
#include "../support/LoopStatisticProcessorProxy.h"
#include "FuzzByteReader.h"
#include "FuzzCheck.h"
#include "FuzzGUI.h"
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

// What a unit reports, as the network page of the device setup dialogs fills itself from it and
// paints it, headless into an image: the kind of unit (a Taldor processor, another Taldor unit, a
// Cabrelon unit), its features, the page's width, its addresses and DHCP and network-time flags,
// a loop statistic (totals and 13 counts, any value), then the rest of the input as its time-zone
// text and, after a NUL byte, its clock text (any bytes, decoded as the service decodes them).
// The page's height is the sum of its blocks, an unknown zone stays the working value, the chart
// holds every bar inside it, and nothing is sent: the proxies' workers take no command here.
namespace
{
    using Reader = XFuzzByteReader;

    // A proxy whose commands reach no worker: the page may queue what it likes, nothing leaves.
    template <typename ProxyClass>
    struct Unsent : public korveltest::LoopStatisticProxy<ProxyClass>
    {
        using korveltest::LoopStatisticProxy<ProxyClass>::LoopStatisticProxy;
        bool XprocessRemoteCommand (XProxyProcessingMode, XProxyCommandType, const XProxyCommandArguments&) override    { return false; }
    };

    XTaldorDeviceDefinition::Ptr xmodel (bool clock, bool networkTest, bool setNetwork)
    {
        auto flag = [] (bool on) { return on ? "TRUE" : "FALSE"; };
        String error;
        const auto element = XXMLReader::XparseText (String ("<DEFINITION ID=\"707010\" NAME=\"TALDOR-DSP\" CHECK_CLOCK=\"")
                                                     + flag (clock) + "\" NET_TEST=\"" + flag (networkTest) + "\" SET_NET=\""
                                                     + flag (setNetwork) + "\"/>", error);
        XTaldorDeviceDefinition::Ptr made (new XTaldorDeviceDefinition());
        if (element != nullptr)
            made->XloadXML (element.get());
        return made;
    }

    template <typename Record>
    void xfillRecord (Record& record, Reader& in, const String& zone)
    {
        unsigned char addresses[4][4];
        for (auto& address : addresses)
            for (auto& byte : address)
                byte = in.xbyte();
        record.XsetDeviceIP (addresses[0]);
        record.XsetDeviceSubnetMask (addresses[1]);
        record.XsetDeviceGateway (addresses[2]);
        record.XsetDeviceDNSIP (addresses[3]);
        const uint8_t flags = in.xbyte();
        record.XsetDeviceDHCPEnabled ((flags & 1) != 0);
        record.XsetDeviceNTPEnabled ((flags & 2) != 0);
        record.XsetDeviceTimeZone (zone);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    xstartJuceGUIOnce();
    static const bool prepared = []
    {
        XGUIConstant::XinitializeConstant();
        XSystemSetting::XgetInstance()->hostIPList = StringArray { "127.0.0.1" };
        return true;
    }();
    (void) prepared;

    Reader in { data, size };
    const int kind = in.xbyte() % 3;
    const uint8_t features = in.xbyte();
    const int width = (int) (uint16_t) (in.xbyte() | (in.xbyte() << 8)) % 2048;

    // The texts take the end of the input: a fixed-size head, then zone, NUL, clock.
    constexpr size_t head = 2 + 2 + 16 + 1 + 8 + 4 * XCabrelonDeviceProxy::C_udpBucketCount;
    String zone, clock;
    if (size > head)
    {
        const auto* texts = data + head;
        const size_t length = size - head;
        const auto* end = static_cast<const uint8_t*> (std::memchr (texts, 0, length));
        const size_t zoneLength = end != nullptr ? (size_t) (end - texts) : length;
        zone = XUtility::XdecodeUTF8 (texts, (int) zoneLength);
        if (end != nullptr)
            clock = XUtility::XdecodeUTF8 (end + 1, (int) (length - zoneLength - 1));
    }

    std::unique_ptr<XDeviceID> record;
    std::unique_ptr<XCabrelonDeviceProxy> proxy;
    std::unique_ptr<XPhysicalDevice> entry;
    std::function<void (int, int, const std::array<int, XCabrelonDeviceProxy::C_udpBucketCount>&)> setStatistic;

    if (kind == 2)
    {
        auto cabrelon = std::make_unique<XCabrelonDeviceID>();
        xfillRecord (*cabrelon, in, zone);
        record = std::move (cabrelon);
        auto made = std::make_unique<Unsent<XCabrelonDeviceProxy>> (record.get());
        setStatistic = [p = made.get()] (int s, int l, const auto& b) { p->setLoopStatistic (s, l, b); };
        proxy = std::move (made);
        entry = std::make_unique<XCabrelonPhysicalDevice> (proxy.get());
    }
    else
    {
        auto taldor = std::make_unique<XTaldorDeviceID>();
        xfillRecord (*taldor, in, zone);
        taldor->XsetDeviceClock (clock);
        record = std::move (taldor);
        if (kind == 0)
        {
            auto made = std::make_unique<Unsent<XTaldorDSPDeviceProxy>> (record.get());
            setStatistic = [p = made.get()] (int s, int l, const auto& b) { p->setLoopStatistic (s, l, b); };
            proxy = std::move (made);
            entry = std::make_unique<XTaldorDSPPhysicalDevice> (proxy.get());
        }
        else
        {
            auto made = std::make_unique<Unsent<XTaldorDeviceProxy>> (record.get());
            setStatistic = [p = made.get()] (int s, int l, const auto& b) { p->setLoopStatistic (s, l, b); };
            proxy = std::move (made);
            entry = std::make_unique<XTaldorPhysicalDevice> (proxy.get());
        }
    }

    proxy->XsetDeviceDefinitionCache (xmodel ((features & 1) != 0, (features & 2) != 0, (features & 4) != 0).get());
    proxy->XsetProxyOnlineStatus ((features & 8) != 0);

    const int sent = in.xint();
    const int lost = in.xint();
    std::array<int, XCabrelonDeviceProxy::C_udpBucketCount> buckets {};
    for (auto& count : buckets)
        count = in.xint();

    {
        XDeviceSetupNetworkScreen screen;
        screen.setSize (width, 10);
        screen.XactivateScreen (entry.get());

        const int expected = 10 + (screen.XisNetworkBlockShown() ? 190 : 0) + (screen.XisTimeBlockShown() ? 215 : 0)
                             + (screen.XisTestBlockShown() ? 250 : 0);
        xcheck (screen.getHeight() == expected);
        xcheck (screen.XisNetworkBlockShown());
        // A zone the table does not hold stays the device's own text.
        if (screen.XisTimeBlockShown() && screen.XgetTimeZoneBox().getSelectedId() == 1)
            xcheck (screen.XgetWorkingSetting().timeZoneValue == zone);

        // The statistic started through the page's own button (one host interface: at once).
        if ((features & 16) != 0)
        {
            screen.buttonClicked (&screen.XgetStatisticButton());
            xcheck (screen.XisStatisticRunning());
        }
        setStatistic (sent, lost, buckets);

        for (int count : buckets)
        {
            const int height = XDeviceSetupNetworkScreen::XgetChartBarHeight (count, sent);
            xcheck (height >= 0 && height <= XDeviceSetupNetworkScreen::C_chartBarMaximum);
            xcheck (XDeviceSetupNetworkScreen::XisChartShareShown (count, sent) == (sent > 0 && count > 0));
        }

        Image picture (Image::ARGB, jmax (1, width), screen.getHeight(), true, SoftwareImageType());
        {
            Graphics g (picture);
            screen.paintEntireComponent (g, false);
        }

        screen.XdeActivateScreen();
        xcheck (screen.XgetDevice() == nullptr && ! screen.XisStatisticRunning());
    }

    entry.reset();
    return 0;
}
