#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceManager.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"
#include "FuzzCheck.h"
#include <cstdint>
#include <cstdlib>

// The device list file's bytes as the registry reads them at start: the records it restores.
// Whatever the bytes, no Cabrelon record of the controller's own kind is restored, and the
// restored records, written again as the registry writes them, read back as the same records
// in the same order; their elements, written again as a record that could not be restored is
// carried, read back as the same elements.
namespace
{
    // Enough to show the order; more only slows the run.
    constexpr size_t C_maxRewritten = 16;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    XLogger::C_CurrentLogLevel = XLogLevelNone;

    std::vector<XPhysicalDeviceManager::XStoredDevice> records;
    std::vector<XPhysicalDeviceManager::XCarriedRecord> refused;
    String error;

    if (! XPhysicalDeviceManager::XreadDeviceList (data, size, records, error, &refused))
    {
        xcheck (records.empty() && refused.empty() && error.isNotEmpty());
        return 0;
    }

    for (const auto& stored : records)
        xcheck (stored.record != nullptr && stored.element != nullptr
                && ! (stored.family == XPhysicalDeviceManager::XStoredFamily::cabrelon
                      && stored.record->XgetDeviceModelName() == "TALDOR_CONTROL"));

    for (const auto& carried : refused)
        xcheck (carried.element != nullptr);

    if (records.size() > C_maxRewritten)
        records.resize (C_maxRewritten);

    // Each record in a DEVICES element of its own, so that the order of the families within
    // one element does not reorder them; written by its class, then as it was read.
    static const File file = File::createTempFile ("devices_list");

    for (const bool asRead : { false, true })
    {
        {
            file.deleteFile();
            FileOutputStream stream (file);
            xcheck (XXMLUtility::XwriteXMLHeader (&stream, KorvelXMLTypeGeneral));

            for (auto& stored : records)
                xcheck (XXMLUtility::XappendText (&stream, "\n<" + XPhysicalDeviceManager::C_devicesTag + ">")
                        && (asRead ? XPhysicalDeviceManager::XwriteRecordAsRead (stream, *stored.element)
                                   : stored.record->XupdateDeviceIDXML (&stream))
                        && XXMLUtility::XappendText (&stream, "\n</" + XPhysicalDeviceManager::C_devicesTag + ">"));

            xcheck (XXMLUtility::XwriteXMLFooter (&stream));
        }

        MemoryBlock written;
        xcheck (file.loadFileAsData (written));
        std::vector<XPhysicalDeviceManager::XStoredDevice> again;
        xcheck (XPhysicalDeviceManager::XreadDeviceList (written.getData(), written.getSize(), again, error));
        xcheck (again.size() == records.size());

        for (size_t index = 0; index < records.size(); ++index)
            xcheck (again[index].family == records[index].family
                    && again[index].record->XisTheSameID (records[index].record.get())
                    && (! asRead || again[index].element->isEquivalentTo (records[index].element.get(), false)));
    }

    return 0;
}
