#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "FuzzDefinitions.h"
#include "FuzzObjectChecks.h"
#include <cstdint>
#include <memory>

// The controller's panel file ("ControlPanelConfig.xml", which arrives over the network) on
// arbitrary bytes after a first byte that is skipped (the seeds carry it), read as the controller
// reads it: a Palvet controller device made by the factory, its automatic mapping off, reads the
// file with its pages, drawing elements and controls. Whatever the bytes, the read answers true
// or false and the lists stay within their bounds, parallel where they must be. A device that
// read the file saves it, and the saved file reads again into a device with the same pages and
// settings that saves the same bytes. The value proxies the controls took are dropped after each
// input. The processor element (TALDOR_DSP_DEVICE) has a target of its own.
namespace
{
    // A data folder of the run's own for the panel file and the save's temporary file.
    const File& xfuzzDataFolder()
    {
        static const File folder = []
        {
            const File made = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("taldor-devices-fuzz", "");
            made.createDirectory();
            XSystemSetting::XgetInstance()->systemDataFolder = made.getFullPathName();
            return made;
        }();
        return folder;
    }

    std::unique_ptr<XTaldorControlDevice> xmakeControllerOffline()
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (XTaldorControlDevice::C_defaultObjectID, nullptr, nullptr));
        auto* device = dynamic_cast<XTaldorControlDevice*> (made.get());
        xcheck (device != nullptr);
        made.release();
        device->XsetAutoMapToPhysicalDevice (false);
        return std::unique_ptr<XTaldorControlDevice> (device);
    }

    void xcheckLists (XTaldorControlDevice& device)
    {
        Array<unsigned int> drivers;
        xcheck (device.XgetListOfLocallyInstalledLuaDriverID (drivers) <= XTaldorControlDevice::C_settings.maxLuaDrivers);
        xcheck (device.XgetTaldorDSPDeviceList().size() <= XTaldorControlDevice::C_settings.maxServedDSPDevices);
        xcheck (device.XgetTaldorDSPDeviceList().size() == device.XgetTaldorDSPNetlistHashList().size());
        xcheckPointLists (device);
    }

    bool xsameSettings (XTaldorControlDevice& a, XTaldorControlDevice& b)
    {
        Array<unsigned int> driversA, driversB;
        return a.XgetConfigPassword() == b.XgetConfigPassword() && a.XgetLoadPassword() == b.XgetLoadPassword()
            && a.XgetAccessPassword() == b.XgetAccessPassword() && a.XgetAccessTimeout() == b.XgetAccessTimeout()
            && a.XgetDisplayScreenMenu() == b.XgetDisplayScreenMenu()
            && a.XgetListOfLocallyInstalledLuaDriverID (driversA) == b.XgetListOfLocallyInstalledLuaDriverID (driversB)
            && driversA == driversB && a.XgetTaldorDSPDeviceList() == b.XgetTaldorDSPDeviceList()
            && a.XgetTaldorDSPNetlistHashList() == b.XgetTaldorDSPNetlistHashList()
            && a.XgetNumberOfChild() == b.XgetNumberOfChild();
    }

    void xfuzzPanelFile (const uint8_t* data, size_t size)
    {
        const File panel = xfuzzDataFolder().getChildFile ("ControlPanelConfig.xml");
        xcheck (panel.replaceWithData (data, size));

        auto device = xmakeControllerOffline();
        const bool read = device->XloadTaldorControlDeviceXML (panel);
        xcheckLists (*device);
        if (! read)
            return;

        const File saved = xfuzzDataFolder().getChildFile ("saved.xml");
        xcheck (device->XsaveTaldorControlDeviceXML (saved));

        auto again = xmakeControllerOffline();
        xcheck (again->XloadTaldorControlDeviceXML (saved));
        xcheckLists (*again);
        xcheck (xsameSettings (*device, *again));

        const File savedAgain = xfuzzDataFolder().getChildFile ("saved-again.xml");
        xcheck (again->XsaveTaldorControlDeviceXML (savedAgain));
        xcheck (saved.loadFileAsString() == savedAgain.loadFileAsString());
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    xloadDefinitionsOnce();
    if (size == 0)
        return 0;

    xfuzzPanelFile (data + 1, size - 1);

    // The controls took value proxies of the processors they name; without the network tick
    // that sweeps unused ones, the run would keep every one it ever made.
    XDSPProxyManager::XclearInstance();
    return 0;
}
