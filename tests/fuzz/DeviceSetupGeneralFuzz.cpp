#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorDSPPhysicalDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupGeneralScreen.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDSPDeviceProxy.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLReader.h"
#include "FuzzByteReader.h"
#include "FuzzCheck.h"
#include <cstdint>
#include <memory>

// The general page of the device setup dialog filled from whatever a device reports: the identity
// fields of its record as the protocol's fixed-width fields carry them (name, model, serial
// number, version, password, MAC), its feature flags and file reports, its online state and the
// page's width. The page is bound to the device's registry entry, painted into an image, opened
// and closed for a rename and let go: the blocks stay in their order inside the page's height, the
// page is never less than one block high, and the name field shows the device's name.
namespace
{
    struct Reader : XFuzzByteReader
    {
        using XFuzzByteReader::XFuzzByteReader;


        // A fixed-width field of the record: the bytes as they come, zero-filled past the input.
        std::vector<char> xfield (int width)
        {
            std::vector<char> bytes ((size_t) width, 0);
            for (auto& byte : bytes)
                byte = (char) xbyte();
            return bytes;
        }
    };

    class XReportingProxy : public XTaldorDSPDeviceProxy
    {
    public:
        using XTaldorDSPDeviceProxy::XTaldorDSPDeviceProxy;
        void xreport (bool logFile, bool diagnostic, bool backup)
        {
            hasLogFile = logFile;
            hasDiagnosticResult = diagnostic;
            hasProjectBackupFile = backup;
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
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    xsetUpOnce();
    Reader input { data, size };

    const uint8_t flags = input.xbyte();
    const int width = 200 + (int) input.xbyte() * 4;

    XTaldorDeviceID record;
    const auto name = input.xfield (XDeviceID::C_nameLimit);
    record.XsetDeviceName (name.data(), (int) name.size());
    const auto model = input.xfield (XDeviceID::C_nameLimit);
    record.XsetDeviceModelName (model.data(), (int) model.size());
    const auto version = input.xfield (XDeviceID::C_versionLimit);
    record.XsetDeviceVersion (version.data(), (int) version.size());
    const auto password = input.xfield (XTaldorDeviceID::C_passwordLimit);
    record.XsetDevicePassword (password.data(), (int) password.size());
    const auto entered = input.xfield (XTaldorDeviceID::C_passwordLimit);
    record.XsetDeviceLocalPassword (entered.data(), (int) entered.size());
    {
        // The serial number is a text field of the device's information like the name.
        XTaldorDeviceID serial;
        const auto bytes = input.xfield (XDeviceID::C_nameLimit);
        serial.XsetDeviceName (bytes.data(), (int) bytes.size());
        record.XsetDeviceSerialNumber (serial.XgetDeviceName());
    }
    unsigned char mac[6];
    for (auto& byte : mac)
        byte = input.xbyte();
    record.XsetDeviceMac (mac);
    record.XsetDeviceID ((unsigned long long) XUtility::XconvertMacAddressToID (mac));

    XReportingProxy proxy (&record);
    proxy.XobjectInitialize();
    String error;
    const auto element = XXMLReader::XparseText (String ("<DEFINITION ID=\"707100\" NAME=\"FUZZ\" BOOT_ID=\"0x7001\"")
                                                 + ((flags & 1) != 0 ? " SET_PASS=\"TRUE\"" : "")
                                                 + ((flags & 2) != 0 ? " REMOTE_RST=\"TRUE\"" : "") + "/>", error);
    XTaldorDeviceDefinition::Ptr definition (new XTaldorDeviceDefinition());
    definition->XloadXML (element.get());
    proxy.XsetDeviceDefinitionCache (definition.get());
    proxy.xreport ((flags & 4) != 0, (flags & 8) != 0, (flags & 16) != 0);
    proxy.XsetProxyOnlineStatus ((flags & 32) != 0);

    {
        XTaldorDSPPhysicalDevice entry (&proxy);
        XDeviceSetupGeneralScreen page;
        page.setSize (width, 10);
        page.XactivateScreen (&entry);

        int previousBottom = 0;
        for (int block = 0; block < XDeviceSetupGeneralScreen::blockCount; ++block)
        {
            const auto kind = (XDeviceSetupGeneralScreen::XBlock) block;
            if (! page.XisBlockShown (kind))
                continue;
            xcheck (page.XgetBlockTop (kind) >= previousBottom);
            previousBottom = page.XgetBlockTop (kind) + (kind == XDeviceSetupGeneralScreen::identityBlock ? page.XgetIdentityHeight() : 55);
        }
        xcheck (previousBottom <= page.getHeight());
        xcheck (page.getHeight() >= 75);
        xcheck (page.XgetNameEditor().getText() == entry.XgetDeviceName());

        Image image (Image::ARGB, width, page.getHeight(), true);
        {
            Graphics g (image);
            page.paintEntireComponent (g, true);
        }

        if (page.XgetModifyButton().isEnabled())
        {
            page.buttonClicked (&page.XgetModifyButton());
            xcheck (page.XisEditingName());
            page.textEditorEscapeKeyPressed (page.XgetNameEditor());
            xcheck (! page.XisEditingName());
        }
        page.XdeActivateScreen();
        xcheck (page.XgetDevice() == nullptr);
    }
    return 0;
}
