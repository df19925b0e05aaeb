#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceManager.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelID/XDanteDeviceID.h"
#include "KorvelID/XIP232DeviceID.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxyManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XDanteDeviceProxyManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XIP232DeviceProxyManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxyManager.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLReader.h"
#include "KorvelUtility/XXMLUtility.h"

/*  "Devices.xml": the identity record of every registered entry, so that after a restart the
    known devices come back as offline proxies (and so as entries) before they are heard again.
    The records hold the devices' passwords: every file of the list is readable by its owner
    only from the moment it exists. */

namespace
{
    constexpr const char* C_writePrefix = "XPhysicalDeviceManager::xupdateDeviceListXML: ";
    const String C_taldorControlModel ("TALDOR_CONTROL");

    // The record class of each family's element, in the order the families are restored.
    struct XStoredElement
    {
        const String& tag;
        XPhysicalDeviceManager::XStoredFamily family;
        std::unique_ptr<XDeviceID> (*make)();
    };

    template <typename Record>
    std::unique_ptr<XDeviceID> xmakeRecord()
    {
        return std::make_unique<Record>();
    }

    const XStoredElement C_storedElements[] = {
        { XCabrelonDeviceID::C_elementName, XPhysicalDeviceManager::XStoredFamily::cabrelon, &xmakeRecord<XCabrelonDeviceID> },
        { XTaldorDeviceID::C_elementName,   XPhysicalDeviceManager::XStoredFamily::taldor,   &xmakeRecord<XTaldorDeviceID> },
        { XDanteDeviceID::C_elementName,    XPhysicalDeviceManager::XStoredFamily::dante,    &xmakeRecord<XDanteDeviceID> },
        { XIP232DeviceID::C_elementName,    XPhysicalDeviceManager::XStoredFamily::ip232,    &xmakeRecord<XIP232DeviceID> },
    };

    // Keeps the reads of the list file from writing it: the additions they cause would write a
    // list of the records restored so far, dropping the others.
    struct XSuspendedSaving
    {
        explicit XSuspendedSaving (std::atomic<int>& counter) : count (counter)    { ++count; }
        ~XSuspendedSaving()                                                     { --count; }
        std::atomic<int>& count;
    };
}

//==============================================================================
File XPhysicalDeviceManager::XgetDeviceListFile()
{
    const String folder = XSystemSetting::XgetInstance()->systemDataFolder;
    return folder.isEmpty() ? File() : File (folder).getChildFile (C_deviceListFileName);
}

File XPhysicalDeviceManager::XgetDeviceListTempFile()
{
    const auto file = XgetDeviceListFile();
    return file == File() ? File() : file.getSiblingFile (XXMLUtility::C_tempFilePrefix + C_deviceListFileName);
}

//==============================================================================
bool XPhysicalDeviceManager::xupdateDeviceListXML()
{
    const std::lock_guard<std::mutex> guard (listLock);
    const auto file = XgetDeviceListFile();

    if (file == File() || ! file.getParentDirectory().isDirectory())
    {
        XLogger::Xlog (XLogLevelError, "XPhysicalDeviceManager->xupdateDeviceListXML: Cannot open device list file");
        return false;
    }

    if (listBackupPending)
    {
        if (! XXMLUtility::XbackupFile (file, true))
        {
            XLogger::Xlog (XLogLevelError, String (C_writePrefix) + "The unreadable device list file could not be kept as a backup; not overwritten");
            return false;
        }

        listBackupPending = false;
    }

    // Snapshots of the records: the file is written without the registry lock.
    std::vector<std::shared_ptr<XDeviceID>> records;
    {
        const ScopedLock registryGuard (registryLock);

        for (auto& filed : devices)
            if (auto record = filed.second->XgetDeviceIDObj())
                records.push_back (std::move (record));
    }

    enum class Stage { none, opened, header, records, footer } reached = Stage::none;

    const bool written = XUtility::XwriteFileThroughTemp (file, [&] (FileOutputStream& stream)
    {
        reached = Stage::opened;

        if (! (XXMLUtility::XwriteXMLHeader (&stream, KorvelXMLTypeGeneral)
               && XXMLUtility::XappendText (&stream, XXMLUtility::C_snewline + XXMLUtility::C_slt + C_devicesTag + XXMLUtility::C_sgt)))
            return false;

        reached = Stage::header;

        for (auto& record : records)
            if (! record->XupdateDeviceIDXML (&stream))
                return false;

        reached = Stage::records;

        if (! (XXMLUtility::XappendText (&stream, XXMLUtility::C_snewline + XXMLUtility::C_scloselt + C_devicesTag + XXMLUtility::C_sgt)
               && XXMLUtility::XwriteXMLFooter (&stream)))
            return false;

        reached = Stage::footer;
        return true;
    }, true);

    if (written)
        return true;

    switch (reached)
    {
        case Stage::none:
            XLogger::Xlog (XLogLevelError, "XPhysicalDeviceManager->xupdateDeviceListXML: Cannot open device list file");
            break;
        case Stage::opened:
            XLogger::Xlog (XLogLevelInfo, String (C_writePrefix) + "Error writing header");
            break;
        case Stage::header:
            XLogger::Xlog (XLogLevelInfo, String (C_writePrefix) + "Error writing device record");
            break;
        case Stage::records:
            XLogger::Xlog (XLogLevelInfo, String (C_writePrefix) + "Error writing footer");
            break;
        case Stage::footer:
            XLogger::Xlog (XLogLevelInfo, String (C_writePrefix) + "Error copying temp file to device file");
            break;
    }

    return false;
}

//==============================================================================
bool XPhysicalDeviceManager::XreadDeviceList (const void* data, size_t size, std::vector<XStoredDevice>& records, String& error)
{
    const auto root = XXMLReader::XparseText (data, size, error);

    if (root == nullptr)
        return false;

    if (! root->hasTagName (XXMLUtility::C_rootTag))
    {
        error = "the root element is not " + XXMLUtility::C_rootTag;
        return false;
    }

    for (auto* list : root->getChildWithTagNameIterator (C_devicesTag))
    {
        for (const auto& stored : C_storedElements)
        {
            for (auto* element : list->getChildWithTagNameIterator (stored.tag))
            {
                auto record = stored.make();

                if (! record->XloadDeviceIDXML (element))
                    continue;

                // The controller itself is never a device of the list.
                if (stored.family == XStoredFamily::cabrelon && record->XgetDeviceModelName() == C_taldorControlModel)
                    continue;

                records.push_back ({ stored.family, std::move (record) });
            }
        }
    }

    return true;
}

bool XPhysicalDeviceManager::xloadDeviceListXML()
{
    const auto file = XgetDeviceListFile();

    if (file == File() || ! file.existsAsFile() || file.getSize() <= 0)
        return true;

    const XSuspendedSaving suspended (saveSuspended);
    std::vector<XStoredDevice> records;
    String error;
    bool readable = false;

    if (file.getSize() > C_maxListFileBytes)
    {
        error = "larger than " + String (C_maxListFileBytes) + " bytes";
    }
    else
    {
        MemoryBlock bytes;
        if (file.loadFileAsData (bytes))
            readable = XreadDeviceList (bytes.getData(), bytes.getSize(), records, error);
        else
            error = "cannot be read";
    }

    if (! readable)
    {
        // Kept aside, never simply overwritten: the list starts empty.
        const std::lock_guard<std::mutex> guard (listLock);
        listBackupPending = ! XXMLUtility::XbackupFile (file, true);
        XLogger::Xlog (XLogLevelError, "XPhysicalDeviceManager::xloadDeviceListXML: Cannot read " + file.getFullPathName()
                                       + " *** Error : " + error + (listBackupPending ? String (" (no backup made, the file is kept)")
                                                                                     : String (", kept as a backup; the device list starts empty")));
    }

    // The managers are called without any lock of the registry: each takes its own lock and
    // the message-thread lock, then reports back here.
    for (auto& stored : records)
    {
        const auto deviceID = stored.record->XgetDeviceID();

        switch (stored.family)
        {
            case XStoredFamily::cabrelon:
                XCabrelonDeviceProxyManager::XgetInstance()->XcreateOfflineDeviceProxy (deviceID, stored.record.get());
                break;
            case XStoredFamily::taldor:
                XTaldorDeviceProxyManager::XgetInstance()->XcreateOfflineDeviceProxy (deviceID, stored.record.get());
                break;
            case XStoredFamily::dante:
                XDanteDeviceProxyManager::XgetInstance()->XcreateOfflineDeviceProxy (deviceID, static_cast<XDanteDeviceID*> (stored.record.get()));
                break;
            case XStoredFamily::ip232:
                XIP232DeviceProxyManager::XgetInstance()->XcreateOfflineDeviceProxy (deviceID, static_cast<XIP232DeviceID*> (stored.record.get()));
                break;
        }
    }

    return true;
}
