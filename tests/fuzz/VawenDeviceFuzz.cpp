#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"
#include "KorvelDataModel/KorvelDevice/XVawenDevice.h"
#include "KorvelDataModel/KorvelDrawingComponent/XPictureData.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelUtility/XSystemSetting.h"
#include "FuzzDefinitions.h"
#include "FuzzObjectChecks.h"
#include <cstdint>
#include <memory>

// The Vawen wall controller's panel file on arbitrary bytes: a Vawen device made by the factory,
// its automatic mapping off, reads the file with its pages and keys. Whatever the bytes, the read
// answers true or false, the Lua driver list stays within its bound and the logo within the
// picture bound. A device that read the file saves it, and the saved file reads again into a
// device with the same settings that saves the same bytes. The value proxies the keys took are
// dropped after each input.
namespace
{
    // A data folder of the run's own for the panel file and the save's temporary file.
    const File& xvawenFuzzDataFolder()
    {
        static const File folder = []
        {
            const File made = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("vawen-device-fuzz", "");
            made.createDirectory();
            XSystemSetting::XgetInstance()->systemDataFolder = made.getFullPathName();
            return made;
        }();
        return folder;
    }

    std::unique_ptr<XVawenDevice> xmakeWallController()
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (701021, nullptr, nullptr));
        auto* device = dynamic_cast<XVawenDevice*> (made.get());
        xcheck (device != nullptr);
        made.release();
        device->XsetAutoMapToPhysicalDevice (false);
        return std::unique_ptr<XVawenDevice> (device);
    }

    void xcheckBounds (XVawenDevice& device)
    {
        Array<unsigned int> drivers;
        xcheck (device.XgetListOfLocallyInstalledLuaDriverID (drivers) <= XTaldorControlDevice::C_settings.maxLuaDrivers);
        xcheck ((int64) device.XgetLogoMemoryBlock().getSize() <= XPictureData::C_maxPictureBytes);
        xcheckPointLists (device);
    }

    bool xsameSettings (XVawenDevice& a, XVawenDevice& b)
    {
        Array<unsigned int> driversA, driversB;
        return a.XgetConfigPassword() == b.XgetConfigPassword() && a.XgetControlPassword() == b.XgetControlPassword()
            && a.XgetLogoName() == b.XgetLogoName() && a.XgetLogoMemoryBlock() == b.XgetLogoMemoryBlock()
            && a.XgetListOfLocallyInstalledLuaDriverID (driversA) == b.XgetListOfLocallyInstalledLuaDriverID (driversB)
            && driversA == driversB && a.XgetNumberOfChild() == b.XgetNumberOfChild();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    xloadDefinitionsOnce();

    const File panel = xvawenFuzzDataFolder().getChildFile ("VawenDevice.xml");
    xcheck (panel.replaceWithData (data, size));

    {
        auto device = xmakeWallController();
        const bool read = device->XloadVawenDeviceXML (panel);
        xcheckBounds (*device);

        if (read)
        {
            const File saved = xvawenFuzzDataFolder().getChildFile ("saved.xml");
            xcheck (device->XsaveVawenDeviceXML (saved));

            auto again = xmakeWallController();
            xcheck (again->XloadVawenDeviceXML (saved));
            xcheckBounds (*again);
            xcheck (xsameSettings (*device, *again));

            const File savedAgain = xvawenFuzzDataFolder().getChildFile ("saved-again.xml");
            xcheck (again->XsaveVawenDeviceXML (savedAgain));
            xcheck (saved.loadFileAsString() == savedAgain.loadFileAsString());
        }
    }

    // The keys took value proxies of the processors they name; without the network tick that
    // sweeps unused ones, the run would keep every one it ever made.
    XDSPProxyManager::XclearInstance();
    return 0;
}
