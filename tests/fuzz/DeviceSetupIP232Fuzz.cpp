#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XIP232PhysicalDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XIP232DeviceSetupNetworkScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XIP232DeviceSetupParts.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XIP232DeviceSetupSerialScreen.h"
#include "KorvelID/XIP232DeviceID.h"
#include "KorvelProxy/KorvelDeviceProxy/XIP232DeviceProxy.h"
#include "KorvelUtility/XLogger.h"
#include "FuzzByteReader.h"
#include "FuzzCheck.h"
#include <cstdint>
#include <cstring>

// What an IP-to-RS232 adapter reports, as its setup screens show it: the first 20 bytes are the
// adapter's mode, baud rate (4 bytes), line parameter, target address and port, own address and
// port and gateway; the rest is a text typed into a port field. The serial screen selects an item
// exactly where the value has one (and no item otherwise), the line parameter read back from its
// lists (keeping the adapter's bits where a list is empty) is the reported one without its two
// unused bits, a mode choice while editing shows the target group exactly for mode 1, and both
// screens paint; a typed port is taken exactly when it is a number from 1 to 65535.
namespace
{
    struct Reader : XFuzzByteReader
    {
        using XFuzzByteReader::XFuzzByteReader;

        void xaddress (unsigned char* bytes)
        {
            for (int i = 0; i < 4; ++i)
                bytes[i] = xbyte();
        }
    };

    void xsetUpOnce()
    {
        static const bool ready = []
        {
            XLogger::C_CurrentLogLevel = XLogLevelNone;
            MessageManager::getInstance();
            XGUIConstant::XinitializeConstant();
            return true;
        }();
        xcheck (ready);
    }

    bool xhasItem (ComboBox& list, int id)    { return list.indexOfItemId (id) >= 0; }

    // The list shows the value's item, or nothing when it has none.
    void xcheckSelection (ComboBox& list, int64 id)
    {
        if (id > 0 && id <= 0x7fffffff && xhasItem (list, (int) id))
            xcheck (list.getSelectedId() == (int) id);
        else
            xcheck (list.getSelectedId() == 0);
    }

    void xcheckPaint (Component& screen)
    {
        screen.setSize (576, screen.getHeight());
        const auto image = screen.createComponentSnapshot (screen.getLocalBounds());
        xcheck (image.isValid() && image.getWidth() == 576 && image.getHeight() == screen.getHeight());
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    xsetUpOnce();
    Reader in { data, size };

    XIP232DeviceID record;
    record.XsetDeviceID (0x0090E8000001ull);
    const auto mode = in.xbyte();
    const auto baudRate = (uint32_t) in.xnumber (4);
    const auto line = in.xbyte();
    unsigned char address[4];
    in.xaddress (address);
    record.XsetTargetIP (address);
    record.XsetTargetPort ((unsigned short) in.xnumber (2));
    in.xaddress (address);
    record.XsetDeviceIP (address);
    record.XsetDevicePort ((unsigned short) in.xnumber (2));
    in.xaddress (address);
    record.XsetDeviceGateway (address);
    record.XsetMode (mode);
    record.XsetBaudRate (baudRate);
    record.XsetCommParam (line);

    XIP232DeviceProxy proxy (&record);
    proxy.XsetProxyOnlineStatus ((line & 0x40) != 0);
    {
        XIP232PhysicalDevice entry (&proxy);

        XIP232DeviceSetupSerialScreen serial;
        serial.XactivateScreen (&entry);
        xcheck (serial.getHeight() == XIP232DeviceSetupSerialScreen::C_activeHeight);
        xcheck (serial.XgetWorkingRecord() != nullptr);
        xcheckSelection (serial.XgetModeList(), (int64) mode + 1);
        xcheckSelection (serial.XgetBaudRateList(), (int64) baudRate + 1);
        xcheckSelection (serial.XgetDataSizeList(), (line & 3) + 1);
        xcheckSelection (serial.XgetStopBitList(), (line & 4) | 1);
        xcheckSelection (serial.XgetParityList(), (line & 0x38) | 1);
        xcheck (serial.XisTargetGroupShown() == (mode == 1));
        xcheck (serial.XgetButtonRowTop() == (mode == 1 ? 355 : 265));
        xcheck (XIP232DeviceSetupSerialScreen::XlineParameterOf (serial.XgetDataSizeList().getSelectedId(),
                                                                 serial.XgetStopBitList().getSelectedId(),
                                                                 serial.XgetParityList().getSelectedId(), line)
                == (line & 0x3F));
        xcheckPaint (serial);

        // A mode chosen while editing, then Cancel: the adapter's values come back.
        serial.buttonClicked (&serial.XgetModifyButton());
        xcheck (serial.XisEditing());
        const int chosen = (line & 0x80) != 0 ? 2 : 4;
        serial.XgetModeList().setSelectedId (chosen, sendNotificationSync);
        xcheck (serial.XisTargetGroupShown() == (chosen == 2));
        xcheckPaint (serial);
        serial.buttonClicked (&serial.XgetCancelButton());
        xcheck (! serial.XisEditing());
        xcheck (serial.XgetStoredMode() == mode);
        serial.XdeActivateScreen();
        xcheck (serial.XgetWorkingRecord() == nullptr);

        XIP232DeviceSetupNetworkScreen network;
        network.XactivateScreen (&entry);
        xcheck (network.getHeight() == 175);
        xcheck (network.XgetPortField().getText() == String (record.XgetDevicePort()));
        xcheckPaint (network);
        network.XdeActivateScreen();
    }

    // The rest, as typed into a port field.
    // Each byte one character (Latin-1): a field holds characters, never undecoded bytes.
    String typed;
    for (size_t i = in.offset; i < size; ++i)
        typed += String::charToString ((juce_wchar) data[i]);
    const auto port = XIP232DeviceSetupParts::XparsePort (typed);
    const auto trimmed = typed.trim();
    const bool number = trimmed.isNotEmpty() && trimmed.length() <= 5 && trimmed.containsOnly ("0123456789");
    if (number)
        xcheck (port.has_value() == (trimmed.getIntValue() >= 1 && trimmed.getIntValue() <= 65535));
    if (port.has_value())
        xcheck (*port >= 1);
    return 0;
}
