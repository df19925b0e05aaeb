#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorDSPPhysicalDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupBluetoothScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupDelfaAmpScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupUSBScreen.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorQvdIODeviceProxy.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include "FuzzByteReader.h"
#include "FuzzCheck.h"
#include <cstdint>
#include <cstring>

// The Bluetooth, USB and amplifier records a wall plate reports, with any values: taken into the
// unit's record as the proxy's reads store them, then through the three setup pages' fill (the
// status notice of a finished read) and paint, headless, into an image. The pages keep what they
// show inside their widgets: a box shows a value it has no item for as no choice, the slider
// stays in its range, and the volume text is the reported value less 50 without overflow.
namespace
{
    struct Reader : XFuzzByteReader
    {
        using XFuzzByteReader::XFuzzByteReader;

        bool xflag()                    { return (xbyte() & 1) != 0; }

        // A text field of up to 255 bytes, decoded as the service decodes a device's texts.
        String xtext()
        {
            const size_t length = std::min<size_t> (xbyte(), size - std::min (offset, size));
            const auto text = XUtility::XdecodeUTF8 (data + offset, (int) length);
            offset += length;
            return text;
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

    void xpaint (Component& page)
    {
        page.setSize (560, jmax (1, page.getHeight()));
        Image image (Image::ARGB, page.getWidth(), page.getHeight(), true, SoftwareImageType());
        Graphics g (image);
        page.paintEntireComponent (g, false);
    }

    void xcheckBox (const ComboBox& box)
    {
        const int id = box.getSelectedId();
        xcheck (id == 0 || box.indexOfItemId (id) >= 0);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    xsetUpOnce();
    Reader in { data, size };

    XTaldorDeviceID record;
    record.XsetDeviceID (0x00125A0000AAll);
    record.XsetDeviceModelName ("QVD-IO-BT");
    record.XsetDeviceBTEnable (in.xflag());
    record.XsetDeviceBTBroadcastName (in.xtext());
    record.XsetDeviceBTPairing (in.xflag());
    record.XsetDeviceBTLedEnable (in.xflag());
    record.XsetDeviceBTConnectionMode ((KorvelBluetoothConnectMode) in.xint());
    record.XsetDeviceBTSupportedProfile ((KorvelBluetoothProfile) in.xint());
    record.XsetDeviceBTPINEnable (in.xflag());
    record.XsetDeviceBTPinCode (in.xtext());
    record.XsetDeviceUSBEnable (in.xflag());
    record.XsetDeviceUSBName (in.xtext());
    record.XsetDeviceUSBConnectionType ((KorvelUSBConnectionType) in.xint());
    record.XsetDeviceAmpMicName (in.xtext());
    record.XsetDeviceAmpCh1Name (in.xtext());
    record.XsetDeviceAmpCh2Name (in.xtext());
    record.XsetDeviceAmpCh3Name (in.xtext());
    record.XsetDeviceAmpCh4Name (in.xtext());
    record.XsetDeviceAmpMicStatus (in.xint());
    record.XsetDeviceAmpCh1Status (in.xint());
    record.XsetDeviceAmpCh2Status (in.xint());
    record.XsetDeviceAmpCh3Status (in.xint());
    record.XsetDeviceAmpCh4Status (in.xint());
    record.XsetDeviceAmpCh1Test (in.xint());
    record.XsetDeviceAmpCh2Test (in.xint());
    record.XsetDeviceAmpCh3Test (in.xint());
    record.XsetDeviceAmpCh4Test (in.xint());
    record.XsetDeviceAmpTestTone (in.xint());
    const int volume = in.xint();
    record.XsetDeviceAmpTestVolume (volume);
    record.XsetDeviceAmpStartTest (in.xint());

    // Offline: the pages fill and paint but send and read nothing.
    XTaldorQvdIODeviceProxy proxy (&record);
    XTaldorQvdIOPhysicalDevice device (&proxy);

    {
        XDeviceSetupBluetoothScreen bluetooth;
        bluetooth.XactivateScreen (&device);
        bluetooth.XdeviceStatusFlagChangedHandler (&device);
        xpaint (bluetooth);
        xcheckBox (bluetooth.XgetConnectionModeBox());
        xcheckBox (bluetooth.XgetBridgingModeBox());
        xcheck (bluetooth.XgetNameEditor().getText() == record.XgetDeviceBTBroadcastName());
        bluetooth.XdeActivateScreen();
    }
    {
        XDeviceSetupUSBScreen usb;
        usb.XactivateScreen (&device);
        usb.XdeviceStatusFlagChangedHandler (&device);
        xpaint (usb);
        xcheckBox (usb.XgetConnectionTypeBox());
        usb.XdeActivateScreen();
    }
    {
        XDeviceSetupDelfaAmpScreen amp;
        amp.XactivateScreen (&device);
        amp.XdeviceStatusFlagChangedHandler (&device);
        xpaint (amp);
        xcheckBox (amp.XgetTestToneBox());
        const double slider = amp.XgetTestVolumeSlider().getValue();
        xcheck (slider >= 0.0 && slider <= 50.0);
        xcheck (amp.XgetTestVolumeText() == String ((int64) volume - 50) + "dB");
        amp.XdeActivateScreen();
    }

    return 0;
}
