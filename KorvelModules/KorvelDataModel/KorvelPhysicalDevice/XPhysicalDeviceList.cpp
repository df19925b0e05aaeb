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

#include <algorithm>
#include <cstdlib>

/*  "Devices.xml": the identity record of every registered entry, so that after a restart the
    known devices come back as offline proxies (and so as entries) before they are heard again.
    A record that cannot come back (its model is unknown here, or its class refuses it) is not
    dropped: it is written again as it was read, after the entries' records (XCarriedRecord).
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

    // True for the records that are meant to come back at start: no offline proxy is made from a
    // Dante record (the device comes back when it is heard), and the controller itself is never
    // a device of the list.
    bool xcomesBackAtStart (XPhysicalDeviceManager::XStoredFamily family, const String& model)
    {
        if (family == XPhysicalDeviceManager::XStoredFamily::dante)
            return false;

        return ! (family == XPhysicalDeviceManager::XStoredFamily::cabrelon && model == C_taldorControlModel);
    }

    // The device ID of a record element as the records read it (0 without one).
    uint64 xdeviceIDOf (const XmlElement& element)
    {
        const auto text = element.getStringAttribute ("ID");
        return text.isEmpty() ? 0 : (uint64) std::strtoull (text.toRawUTF8(), nullptr, 10);
    }

    String xopeningTag (const XmlElement& element)
    {
        String opening = XXMLUtility::C_slt + element.getTagName();

        for (int index = 0; index < element.getNumAttributes(); ++index)
            opening << " " << element.getAttributeName (index) << "=\"" << XXMLUtility::XconvertTextForXML (element.getAttributeValue (index)) << "\"";

        return opening + XXMLUtility::C_sgt;
    }

    // An element's content as read: no whitespace added, so that its text reads back the same.
    // The reader bounds the nesting.
    bool xwriteContent (FileOutputStream& stream, const XmlElement& element)
    {
        for (auto* child : element.getChildIterator())
        {
            const bool written = child->isTextElement()
                                     ? XXMLUtility::XappendText (&stream, XXMLUtility::XconvertTextForXML (child->getText()))
                                     : XXMLUtility::XappendText (&stream, xopeningTag (*child)) && xwriteContent (stream, *child)
                                           && XXMLUtility::XappendText (&stream, XXMLUtility::C_scloselt + child->getTagName() + XXMLUtility::C_sgt);
            if (! written)
                return false;
        }

        return true;
    }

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

//==============================================================================
struct XPhysicalDeviceManager::XListCopy
{
    File file;
    // Snapshots of the records: they never change, so the file is written without any lock.
    std::vector<std::shared_ptr<XDeviceID>> records;
    std::vector<XCarriedRecord> carried;
};

bool XPhysicalDeviceManager::xhandListOn (bool now)
{
    // A change from here on is copied next time (or in this copy too, and written twice).
    listChanged = false;

    uint64_t ticket = 0;
    XDeferredFileWriter::Write write;
    {
        // Copies reach the writer in the order they are taken: an older one never replaces a
        // newer one.
        const std::lock_guard<std::mutex> guard (listLock);
        auto copy = std::make_shared<XListCopy>();
        copy->file = XgetDeviceListFile();
        {
            const ScopedLock registryGuard (registryLock);

            // After the end the entries are gone: the file keeps what the end wrote.
            if (ended)
                return false;

            for (auto& filed : devices)
                if (auto record = filed.second->XgetDeviceIDObj())
                    copy->records.push_back (std::move (record));

            // A device registered again is written from its entry from now on.
            carriedRecords.erase (std::remove_if (carriedRecords.begin(), carriedRecords.end(), [this] (const XCarriedRecord& carried)
                                                  { return devices.count ((int64) carried.deviceID) != 0; }),
                                  carriedRecords.end());
        }
        copy->carried = carriedRecords;
        lastCopy = copy;

        ticket = listWriter->XtakeTicket();
        // The registry ends its writer, after the last write, before anything this uses.
        write = [this, copy, seam = C_settings.beforeListWrite]
        {
            if (seam)
                seam();
            // A list that did not reach the disk is written again at the next change or flush.
            const bool written = xupdateDeviceListXML (*copy);
            listUnwritten = ! written;
            return written;
        };

        if (! now)
        {
            listWriter->XwriteLater (ticket, std::move (write));
            return true;
        }
    }

    return listWriter->XwriteNow (ticket, write);
}

bool XPhysicalDeviceManager::xrecordsChangedSinceLastCopy()
{
    const std::lock_guard<std::mutex> guard (listLock);

    // Before the first copy the list on the disk is not this registry's: only a change it heard
    // of writes it.
    if (lastCopy == nullptr)
        return false;

    // A changed record is a new snapshot: the same snapshots in the same order are the same list.
    const ScopedLock registryGuard (registryLock);
    auto last = lastCopy->records.begin();

    for (auto& filed : devices)
    {
        if (auto record = filed.second->XgetDeviceIDObj())
        {
            if (last == lastCopy->records.end() || *last != record)
                return true;

            ++last;
        }
    }

    return last != lastCopy->records.end();
}

bool XPhysicalDeviceManager::xupdateDeviceListXML (const XListCopy& copy)
{
    const auto& file = copy.file;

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

    enum class Stage { none, opened, header, records, footer } reached = Stage::none;

    const bool written = XUtility::XwriteFileThroughTemp (file, [&] (FileOutputStream& stream)
    {
        reached = Stage::opened;

        if (! (XXMLUtility::XwriteXMLHeader (&stream, KorvelXMLTypeGeneral)
               && XXMLUtility::XappendText (&stream, XXMLUtility::C_snewline + XXMLUtility::C_slt + C_devicesTag + XXMLUtility::C_sgt)))
            return false;

        reached = Stage::header;

        for (auto& record : copy.records)
            if (! record->XupdateDeviceIDXML (&stream))
                return false;

        for (auto& carried : copy.carried)
            if (! XwriteRecordAsRead (stream, *carried.element))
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
bool XPhysicalDeviceManager::XwriteRecordAsRead (FileOutputStream& stream, const XmlElement& element)
{
    // A line break before the end tag would join text that ends the content.
    const auto* last = element.getNumChildElements() > 0 ? element.getChildElement (element.getNumChildElements() - 1) : nullptr;
    const auto beforeEnd = last != nullptr && last->isTextElement() ? String() : XXMLUtility::C_snewline;

    return XXMLUtility::XappendText (&stream, XXMLUtility::C_snewline + xopeningTag (element))
           && xwriteContent (stream, element)
           && XXMLUtility::XappendText (&stream, beforeEnd + XXMLUtility::C_scloselt + element.getTagName() + XXMLUtility::C_sgt);
}

bool XPhysicalDeviceManager::XreadDeviceList (const void* data, size_t size, std::vector<XStoredDevice>& records, String& error,
                                              std::vector<XCarriedRecord>* refused)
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
                auto asRead = std::make_shared<const XmlElement> (*element);

                if (! record->XloadDeviceIDXML (element))
                {
                    if (refused != nullptr && xcomesBackAtStart (stored.family, element->getStringAttribute ("MODEL_NAME")))
                        refused->push_back ({ std::move (asRead), xdeviceIDOf (*element) });

                    continue;
                }

                // The controller itself is never a device of the list.
                if (stored.family == XStoredFamily::cabrelon && record->XgetDeviceModelName() == C_taldorControlModel)
                    continue;

                records.push_back ({ stored.family, std::move (record), std::move (asRead) });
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
    std::vector<XCarriedRecord> carried;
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
            readable = XreadDeviceList (bytes.getData(), bytes.getSize(), records, error, &carried);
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
                if (const auto cabrelonDevices = XCabrelonDeviceProxyManager::XgetInstance())
                    cabrelonDevices->XcreateOfflineDeviceProxy (deviceID, stored.record.get());
                break;
            case XStoredFamily::taldor:
                if (const auto taldorDevices = XTaldorDeviceProxyManager::XgetInstance())
                    taldorDevices->XcreateOfflineDeviceProxy (deviceID, stored.record.get());
                break;
            case XStoredFamily::dante:
                if (const auto danteDevices = XDanteDeviceProxyManager::XgetInstance())
                    danteDevices->XcreateOfflineDeviceProxy (deviceID, static_cast<XDanteDeviceID*> (stored.record.get()));
                break;
            case XStoredFamily::ip232:
                if (const auto ip232Devices = XIP232DeviceProxyManager::XgetInstance())
                    ip232Devices->XcreateOfflineDeviceProxy (deviceID, static_cast<XIP232DeviceID*> (stored.record.get()));
                break;
        }
    }

    xcarryUnrestored (records, std::move (carried));
    return true;
}

void XPhysicalDeviceManager::xcarryUnrestored (const std::vector<XStoredDevice>& records, std::vector<XCarriedRecord> carried)
{
    const auto logKept = [] (const XCarriedRecord& kept, const String& what)
    {
        XLogger::Xlog (XLogLevelError, "XPhysicalDeviceManager::xloadDeviceListXML: " + kept.element->getTagName() + " record of device "
                                       + String (kept.deviceID) + what + "; kept in the device list as it is");
    };

    for (const auto& refused : carried)
        logKept (refused, " could not be read");

    // The managers reported every proxy they made before returning: a record without an entry
    // now was not restored.
    const auto firstUnrestored = carried.size();
    {
        const ScopedLock guard (registryLock);

        for (const auto& stored : records)
            if (xcomesBackAtStart (stored.family, stored.record->XgetDeviceModelName())
                && devices.count ((int64) stored.record->XgetDeviceID()) == 0)
                carried.push_back ({ stored.element, stored.record->XgetDeviceID() });
    }

    for (auto index = firstUnrestored; index < carried.size(); ++index)
        logKept (carried[index], " model \"" + carried[index].element->getStringAttribute ("MODEL_NAME") + "\" could not be restored");

    const std::lock_guard<std::mutex> guard (listLock);
    carriedRecords = std::move (carried);
}
