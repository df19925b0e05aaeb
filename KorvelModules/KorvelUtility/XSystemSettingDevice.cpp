#include "KorvelJuceCoreHeader.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "BinaryData.h"
#include <sys/stat.h>

// The controller's own identity: one Taldor record made at start-up from "SystemDevice.xml" (or
// the embedded default identity) and the host's address, saved again when it is renamed.
//
// Remote commands rename the controller, change its addresses and save the file on network
// threads while the root component marks the status word on the message thread and the
// heartbeats read the record on service threads: one lock guards the record's fields, its
// replacement and its saves (which share the temporary file); the status word changes bit by bit
// atomically in the record.

namespace
{
    const char* const C_systemDeviceFileName = "SystemDevice.xml";
    const char* const C_systemDeviceResourceName = "SystemDevice_xml";

    CriticalSection& xsystemDeviceLock()
    {
        return XSystemSetting::XgetSystemDeviceLock();
    }

    // Runs `change` on the own record under the identity lock; false when there is none.
    template <typename Change>
    bool xchangeSystemDevice (std::unique_ptr<XDeviceID>& device, Change&& change)
    {
        const ScopedLock lock (xsystemDeviceLock());

        if (device == nullptr)
            return false;

        change (*device);
        return true;
    }

    // Start-up diagnostics of the own identity go to the debug output, not to the leveled log.
    void xdebugOutput (const String& text)
    {
        XLogger::XdebugOutput ("XSystemSetting::XinitializeSystemDevice: " + text);
    }

    std::unique_ptr<XmlElement> xparseEmbeddedDefault()
    {
        int size = 0;
        const char* data = BinaryData::getNamedResource (C_systemDeviceResourceName, size);
        if (data == nullptr || size <= 0)
        {
            XLogger::Xlog (XLogLevelError, "XSystemSetting::XinitializeSystemDevice: The embedded default identity is missing");
            return nullptr;
        }
        String error;
        auto root = XXMLReader::XparseText (data, ::strnlen (data, (size_t) size), error);
        if (root == nullptr)
            XLogger::Xlog (XLogLevelError, "XSystemSetting::XinitializeSystemDevice: Cannot parse the embedded default identity *** Error : " + error);
        return root;
    }

    // Lets the record read every DEVICE child of the root in document order; the last decides.
    // Gives the number of elements read.
    int xloadDeviceElements (XDeviceID& record, const XmlElement* root)
    {
        int count = 0;
        if (root != nullptr)
            for (auto* element : root->getChildWithTagNameIterator (XDeviceID::C_elementName))
            {
                record.XloadDeviceIDXML (element);
                ++count;
            }
        return count;
    }

    String xdefaultModelName (const XmlElement* defaults)
    {
        String model;
        if (defaults != nullptr)
            for (auto* element : defaults->getChildWithTagNameIterator (XDeviceID::C_elementName))
                model = element->getStringAttribute ("MODEL_NAME");
        return model;
    }

    // An identity file that cannot be read is kept beside itself as a numbered backup (readable by
    // its owner only from the start, like the file) instead of being overwritten with an empty
    // identity. False when no backup could be made: then the file must not be overwritten.
    bool xbackupUnreadableFile (const File& file)
    {
        const File backup (file.getFullPathName() + XXMLUtility::C_backupSuffix + "1");
        const bool kept = XXMLUtility::XbackupFile (file, true);

        XLogger::Xlog (XLogLevelError, "XSystemSetting::XinitializeSystemDevice: " + file.getFullPathName()
                                           + " holds no readable identity; "
                                           + (kept ? "it is kept as " + backup.getFullPathName()
                                                   : String ("it cannot be backed up and is not overwritten"))
                                           + " and the default identity is used");
        return kept;
    }
}

//==============================================================================
void XSystemSetting::XinitializeSystemDevice (XDeviceID* record, const String& macText, const String& ipText,
                                              const StringArray& hostIPs, bool markFirmwareUpgradable)
{
    const ScopedLock lock (xsystemDeviceLock());

    systemDevice.reset (record);
    hostIPList = hostIPs;
    if (record == nullptr)
        return;

    const auto defaults = xparseEmbeddedDefault();
    const String folder = systemDataFolder;
    const File file = folder.isEmpty() ? File() : File (folder).getChildFile (C_systemDeviceFileName);

    bool loaded = false;
    if (file != File() && file.existsAsFile())
    {
        String error;
        const auto root = XXMLReader::XparseFile (file, error);
        if (root == nullptr)
            XLogger::Xlog (XLogLevelError, "XSystemSetting::XinitializeSystemDevice: Cannot parse " + file.getFullPathName()
                                               + " *** Error : " + error);

        if (root != nullptr && root->getChildByName (XDeviceID::C_elementName) != nullptr)
        {
            xloadDeviceElements (*record, root.get());
            loaded = true;

            // Every run enforces the embedded model name; the file keeps what it loaded
            // until then, and the current address reaches it with the next save.
            const String model = xdefaultModelName (defaults.get());
            if (model.isNotEmpty() && model != record->XgetDeviceModelName())
            {
                record->XsetDeviceModelName (model);
                XsaveSystemDeviceXML();
            }
        }
        else
        {
            systemDeviceFileBackupPending = ! xbackupUnreadableFile (file);
        }
    }

    if (! loaded)
        xloadDeviceElements (*record, defaults.get());

    unsigned char ip[4] = {};
    XUtility::XconvertStringToIPAddress (ipText, ip);
    record->XsetDeviceIP (ip);
    xdebugOutput ("IP address " + ipText);

    if (macText.isEmpty())
    {
        xdebugOutput ("MAC address " + XUtility::XconvertMacAddressToString (record->XgetDeviceMac()));
    }
    else
    {
        xdebugOutput ("MAC address " + macText);
        unsigned char mac[6] = {};
        XUtility::XconvertStringToMacAddress (macText, mac);
        record->XsetDeviceMac (mac);
        record->XsetDeviceID ((unsigned long long) XUtility::XconvertMacAddressToID (mac));
    }

    record->XsetDeviceVersion (softwareVersion);

    if (markFirmwareUpgradable)
        if (auto* cabrelon = dynamic_cast<XCabrelonDeviceID*> (record))
            cabrelon->XsetDeviceSupportFWUpgrade (true);

    LAST_USED_IP = ipText;
    LAST_USED_MAC = macText;
    XsaveSystemXML();
}

bool XSystemSetting::XsaveSystemDeviceXML()
{
    const ScopedLock lock (xsystemDeviceLock());

    XDeviceID* device = systemDevice.get();
    const String folder = systemDataFolder;
    if (device == nullptr || folder.isEmpty())
        return false;

    // The record may hold passwords: the file is readable by its owner only.
    const File file = File (folder).getChildFile (C_systemDeviceFileName);

    if (! xmayOverwrite (file, systemDeviceFileBackupPending, true, "XsaveSystemDeviceXML"))
        return false;
    return XXMLUtility::XwriteXMLFile (file, KorvelXMLTypeGeneral, [device] (FileOutputStream& stream)
    {
        const String tag = XDeviceID::C_elementName;
        return XXMLUtility::XappendText (&stream, XXMLUtility::C_snewline + XXMLUtility::C_slt + tag)
            && device->XupdateDeviceIDXMLAttribute (&stream)
            && XXMLUtility::XappendText (&stream, XXMLUtility::C_sgt + XXMLUtility::C_snewline + XXMLUtility::C_scloselt
                                                      + tag + XXMLUtility::C_sgt + XXMLUtility::C_snewline);
    }, true);
}

CriticalSection& XSystemSetting::XgetSystemDeviceLock()
{
    static CriticalSection lock;
    return lock;
}

unsigned int XSystemSetting::XgetSystemDeviceStatusFlag() const
{
    const ScopedLock lock (xsystemDeviceLock());
    const XDeviceID* device = systemDevice.get();
    return device != nullptr ? device->XgetDeviceStatusFlag() : 0;
}

bool XSystemSetting::XupdateSystemDeviceStatusFlag (KorvelDeviceStatusFlag flag, bool set)
{
    const ScopedLock lock (xsystemDeviceLock());
    XDeviceID* device = systemDevice.get();
    return device != nullptr && device->XupdateDeviceStatus (flag, set);
}

String XSystemSetting::XgetSystemDeviceName() const
{
    const ScopedLock lock (xsystemDeviceLock());
    return systemDevice != nullptr ? systemDevice->XgetDeviceName() : String();
}

String XSystemSetting::XgetSystemDeviceModelName() const
{
    const ScopedLock lock (xsystemDeviceLock());
    return systemDevice != nullptr ? systemDevice->XgetDeviceModelName() : String();
}

bool XSystemSetting::XisSystemDeviceFlashing() const
{
    return (XgetSystemDeviceStatusFlag() & (unsigned int) KorvelDeviceStatusFlashing) != 0;
}

bool XSystemSetting::XsetSystemDeviceName (const String& name)
{
    return xchangeSystemDevice (systemDevice, [&name] (XDeviceID& device) { device.XsetDeviceName (name); });
}

bool XSystemSetting::XsetSystemDeviceIP (const unsigned char* ip)
{
    return ip != nullptr && xchangeSystemDevice (systemDevice, [ip] (XDeviceID& device) { device.XsetDeviceIP (ip); });
}

bool XSystemSetting::XsetSystemDeviceGateway (const unsigned char* gateway)
{
    return gateway != nullptr
           && xchangeSystemDevice (systemDevice, [gateway] (XDeviceID& device) { device.XsetDeviceGateway (gateway); });
}

bool XSystemSetting::XsetSystemDeviceSubnetMask (const unsigned char* mask)
{
    return mask != nullptr
           && xchangeSystemDevice (systemDevice, [mask] (XDeviceID& device) { device.XsetDeviceSubnetMask (mask); });
}

bool XSystemSetting::XsetSystemDeviceDHCPEnabled (bool enabled)
{
    return xchangeSystemDevice (systemDevice, [enabled] (XDeviceID& device) { device.XsetDeviceDHCPEnabled (enabled); });
}
