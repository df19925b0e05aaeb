#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelDevice/XDanteConnectionDetailDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupChannelScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupConfigScreen.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XUtility.h"
#include "../support/RecordingDanteEntry.h"
#include "FuzzByteReader.h"
#include "FuzzCheck.h"
#include "FuzzGUI.h"
#include <cstdint>
#include <cstring>
#include <memory>

// What a Dante unit reports, through the Dante configuration and channel pages' activation,
// updates, user input and paint, headless into an image. The head of the input gives the channel
// counts (-1 to 1000 a side, against channel tables of 128 entries), the pages' width, the
// interface count (any small number), whether the unit takes commands, the current and offered
// rates and encodings, the latency, clock and servo states; then a run of channel notifications
// and user edits; from byte 1024 on, the texts of the channel tables, NUL-separated.
//
// The pages show at most 128 rows a side and never read past the tables (whose guard entries
// would show), list at most the listed-values bound, keep their heights to their groups and rows,
// and every command they send names a channel that has a row.
namespace
{
    struct Reader : XFuzzByteReader
    {
        using XFuzzByteReader::XFuzzByteReader;

        uint16_t xshort()  { return (uint16_t) xnumber (2); }
        uint32_t xword()   { return (uint32_t) xnumber (4); }

        Array<unsigned long long> xvalues (int most)
        {
            Array<unsigned long long> values;
            const int count = xbyte() % (most + 1);
            for (int i = 0; i < count; ++i)
                values.add (xbyte() % 4 == 0 ? 4864 : xword());
            return values;
        }
    };

    // Answers every box, so nothing is shown and nothing blocks.
    struct Boxes : public XMessageBoxResponder
    {
        bool XrespondToMessageBox (KorvelMessageBoxKind, const String&) override    { ++count; return true; }
        int count = 0;
    };

    constexpr int C_fuzzRows = XDanteDeviceSetupChannelScreen::C_maxRows;
    constexpr size_t C_fuzzEventCount = 24;
    // Where the tables' texts start, past the longest head.
    constexpr size_t C_fuzzTextOffset = 1024;

    bool xshowsGuard (const String& text)    { return text.contains (korveltest::DanteChannelTables::C_guardText); }

    // The channel a recorded command names (its first argument), or -1.
    int xchannelOf (const String& call)
    {
        const auto words = StringArray::fromTokens (call, " ", "'");
        return words.size() > 1 && words[1].containsOnly ("0123456789") ? words[1].getIntValue() : -1;
    }

    void xpaint (Component& page, int width)
    {
        Image picture (Image::ARGB, jmax (1, width), jmax (1, page.getHeight()), true, SoftwareImageType());
        Graphics g (picture);
        page.paintEntireComponent (g, false);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    xstartJuceGUIOnce();
    static Boxes boxes;
    static const bool prepared = []
    {
        XGUIConstant::XinitializeConstant();
        XMessageBox::XsetResponder (&boxes);
        XLogger::C_CurrentLogLevel = XLogLevelNone;
        return true;
    }();
    (void) prepared;

    Reader in { data, size };
    const int inputs = (int) (in.xshort() % 1002) - 1;
    const int outputs = (int) (in.xshort() % 1002) - 1;
    const int width = in.xshort() % 2048;
    const int interfaces = (int) (int8_t) in.xbyte();
    const uint8_t flags = in.xbyte();

    // The unit's record and proxy, fed before its entry listens: nothing is posted to a message
    // queue that no loop dispatches here, and the pages are told by the detail device directly.
    auto record = korveltest::RecordingDanteEntry::record (0x001DC1000099ll, "Fuzz", 0, 0);
    record->XsetDanteNumOfInterface (interfaces);
    auto proxy = std::make_unique<XDanteDeviceProxy> (record.get());
    const unsigned long long rate = in.xword() | ((unsigned long long) in.xword() << 32);
    const unsigned long long encoding = in.xword() | ((unsigned long long) in.xword() << 32);
    const uint32_t latency = in.xword();
    const uint8_t framesPerPacket = in.xbyte();
    const uint32_t minimum = in.xword();
    const uint8_t servo = in.xbyte(), clock0 = in.xbyte(), clock1 = in.xbyte();
    proxy->XdeviceSamplingRateUpdate ((flags & 1) != 0 ? 0 : rate, in.xvalues (80));
    proxy->XdeviceEncodingUpdate ((flags & 2) != 0 ? 0 : encoding, in.xvalues (80));
    proxy->XdeviceUnicastLatencyUpdate (latency, framesPerPacket, minimum);
    proxy->XdeviceClockingDetailUpdate ((KorvelDanteClockServoState) servo, (flags & 4) != 0, 0, 0, 0);
    proxy->XdeviceClockingStateUpdate (0, (KorvelDanteClockState) clock0);
    proxy->XdeviceClockingStateUpdate (1, (KorvelDanteClockState) clock1);

    struct Event { uint8_t kind, type; int16_t channel; };
    Event events[C_fuzzEventCount];
    for (auto& event : events)
    {
        event.kind = in.xbyte();
        event.type = in.xbyte();
        event.channel = (int16_t) in.xshort();
    }

    // The tables' texts from the tail; every table has its guard entries right after it.
    auto tables = std::make_unique<korveltest::DanteChannelTables>();
    korveltest::DanteChannelTables::Guarded* const lists[] = { &tables->receiveNames, &tables->transmitNames,
                                                                &tables->transmitLabels };
    for (size_t start = C_fuzzTextOffset, i = 0; start < size && i < 3 * (size_t) C_fuzzRows; ++i)
    {
        const auto* end = static_cast<const uint8_t*> (std::memchr (data + start, 0, size - start));
        const size_t length = end != nullptr ? (size_t) (end - (data + start)) : size - start;
        lists[i % 3]->channels[i / 3] = XUtility::XdecodeUTF8 (data + start, (int) length);
        start += length + 1;
    }

    auto entry = std::make_unique<korveltest::RecordingDanteEntry> (proxy.get());
    proxy->removeAllActionListeners();
    entry->answer = (flags & 8) != 0;
    entry->inputs = inputs;
    entry->outputs = outputs;
    entry->tables = tables.get();
    auto device = std::make_unique<XDanteConnectionDetailDevice> (entry.get());

    {
        XDanteDeviceSetupConfigScreen config;
        config.setSize (width, 10);
        config.XactivateScreen (device.get(), true);
        xcheck (config.getHeight() == 380 && config.getWidth() == width);
        for (auto* box : { &config.XgetSamplingRateBox(), &config.XgetEncodingBox() })
        {
            xcheck (box->getNumItems() >= 1 && box->getNumItems() <= XDanteDeviceSetupConfigScreen::C_maxListedValues);
            for (int i = 0; i <= box->getNumItems(); ++i)
                box->setSelectedItemIndex (i % box->getNumItems(), sendNotificationSync);
        }
        xpaint (config, width);

        config.buttonClicked (&config.XgetPreferredMasterButton());
        for (int option = 0; option < XDanteDeviceSetupConfigScreen::C_latencyOptionCount; ++option)
            config.XgetLatencyButton (option).setToggleState (true, sendNotificationSync);

        proxy->XdeviceUnicastLatencyUpdate (minimum, framesPerPacket, latency);
        proxy->XdeviceClockingStateUpdate (1, (KorvelDanteClockState) servo);
        device->XdeviceDanteDeviceDetailChangedHandler();
        xcheck (config.XgetLatencyButton (XDanteDeviceSetupConfigScreen::XgetLatencyOptionFor (minimum)).getToggleState());
        xpaint (config, width);
        config.XdeActivateScreen();
        xcheck (config.XgetDevice() == nullptr);
    }

    {
        XDanteDeviceSetupChannelScreen channels;
        channels.setSize (width, 10);
        channels.XactivateScreen (device.get(), true);
        const int receiveRows = jlimit (0, C_fuzzRows, inputs), transmitRows = jlimit (0, C_fuzzRows, outputs);
        xcheck (channels.XgetReceiveRowsShown() == receiveRows && channels.XgetTransmitRowsShown() == transmitRows);
        xcheck (channels.getHeight() == jmax (receiveRows, transmitRows) * 23 + 115);
        for (int row = 0; row < C_fuzzRows; ++row)
            xcheck (! xshowsGuard (channels.XgetReceiveNameBox (row).XgetEditor().getText())
                    && ! xshowsGuard (channels.XgetTransmitLabelBox (row).XgetEditor().getText())
                    && ! xshowsGuard (channels.XgetTransmitNameLabel (row).getText()));
        xpaint (channels, width);

        for (const auto& event : events)
        {
            const bool confirmed = (event.type & 0x80) != 0;
            const int channel = event.channel;
            const String text = "Edit " + String (channel);
            switch (event.kind % 9)
            {
                case 0: device->XdeviceDanteReceiveNameChanged (confirmed, channel, text); break;
                case 1: device->XdeviceDanteTransmitNameChanged (confirmed, channel, text); break;
                case 2: device->XdeviceDanteTransmitLabelChanged (confirmed, channel, text); break;
                case 3: device->XdeviceDanteTransmitMuteChanged (confirmed, channel, (event.type & 1) != 0); break;
                case 4: device->XdeviceDanteReceiveConnectionChanged (confirmed, channel, text); break;
                case 5:
                {
                    var value (text);
                    channels.XpropertyDataChangedHandler (channel, value);
                    break;
                }
                case 6: channels.buttonClicked (&channels.XgetMuteAllButton()); break;
                case 7: channels.buttonClicked (&channels.XgetUnmuteAllButton()); break;
                default: channels.buttonClicked (&channels.XgetMuteButton ((int) ((uint16_t) channel % C_fuzzRows))); break;
            }
        }

        for (const auto& call : entry->calls)
            if (call.startsWith ("XconfigSetDevice"))
                xcheck (xchannelOf (call) >= 0 && xchannelOf (call) < C_fuzzRows);
        xpaint (channels, width);

        // The device going away while attached: the page lets go of it.
        device.reset();
        xcheck (channels.XgetDevice() == nullptr);
    }

    entry.reset();
    return 0;
}
