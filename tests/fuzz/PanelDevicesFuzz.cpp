#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonPanelDevice.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XSystemSetting.h"
#include "FuzzDefinitions.h"
#include "FuzzObjectChecks.h"
#include <cstdint>
#include <memory>
#include <sys/stat.h>

// The panel file of a Cabrelon touch or PC panel device on arbitrary bytes, read through the
// loaders by path as the designer opens one. The first byte chooses: bit 0 the PC panel instead
// of the touch panel. Whatever the bytes, the read answers true or false (a file of another kind
// is refused with the warning box, answered here without a window). A device that read the file
// saves it, owner-only, and the saved file reads again into a device of the same kind with the
// same pages that saves the same bytes; no temporary file is left.
namespace
{
    const File& xfuzzDataFolder()
    {
        static const File folder = []
        {
            const File made = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("panel-devices-fuzz", "");
            made.createDirectory();
            XSystemSetting::XgetInstance()->systemDataFolder = made.getFullPathName();
            return made;
        }();
        return folder;
    }

    class XSilentResponder : public XMessageBoxResponder
    {
    public:
        bool XrespondToMessageBox (KorvelMessageBoxKind, const String&) override    { return true; }
    };

    std::unique_ptr<XCabrelonPanelDevice> xmakeOffline (bool pc)
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (pc ? 700100 : 700104, nullptr, nullptr));
        auto* device = dynamic_cast<XCabrelonPanelDevice*> (made.get());
        xcheck (device != nullptr);
        made.release();
        device->XsetAutoMapToPhysicalDevice (false);
        return std::unique_ptr<XCabrelonPanelDevice> (device);
    }

    bool xload (XCabrelonPanelDevice& device, const File& file)
    {
        if (auto* touch = dynamic_cast<XCabrelonTouchDevice*> (&device))
            return touch->XloadTouchDeviceXML (file.getFullPathName());
        return static_cast<XCabrelonPCDevice&> (device).XloadPCDeviceXML (file.getFullPathName());
    }

    bool xsave (XCabrelonPanelDevice& device, const File& file)
    {
        if (auto* touch = dynamic_cast<XCabrelonTouchDevice*> (&device))
            return touch->XsaveTouchDeviceXML (file);
        return static_cast<XCabrelonPCDevice&> (device).XsavePCDeviceXML (file);
    }

    void xfuzzPanelFile (bool pc, const uint8_t* data, size_t size)
    {
        const File panel = xfuzzDataFolder().getChildFile ("panel.xml");
        xcheck (panel.replaceWithData (data, size));

        auto device = xmakeOffline (pc);
        const bool read = xload (*device, panel);
        xcheckPointLists (*device);
        if (! read)
            return;

        for (auto* child : device->XgetAllChildrenArray())
            xcheck (device->XgetKind().isPage (child));

        const File saved = xfuzzDataFolder().getChildFile ("saved.xml");
        xcheck (xsave (*device, saved));
        struct stat info {};
        xcheck (::stat (saved.getFullPathName().toRawUTF8(), &info) == 0 && (info.st_mode & 077) == 0);

        auto again = xmakeOffline (pc);
        xcheck (xload (*again, saved));
        xcheck (again->XgetNumberOfChild() == device->XgetNumberOfChild());

        const File savedAgain = xfuzzDataFolder().getChildFile ("saved-again.xml");
        xcheck (xsave (*again, savedAgain));
        xcheck (saved.loadFileAsString() == savedAgain.loadFileAsString());
        xcheck (! xfuzzDataFolder().getChildFile ("temp_saved.xml").exists() && ! xfuzzDataFolder().getChildFile ("temp_saved-again.xml").exists());
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    xloadDefinitionsOnce();
    if (size == 0)
        return 0;

    static XSilentResponder responder;
    XMessageBox::XsetResponder (&responder);
    xfuzzPanelFile ((data[0] & 1) != 0, data + 1, size - 1);

    // The controls took value proxies of the processors they name; without the network tick
    // that sweeps unused ones, the run would keep every one it ever made.
    XDSPProxyManager::XclearInstance();
    return 0;
}
