#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelMiniContainer.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonMiniDevice.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XSystemSetting.h"
#include "FuzzDefinitions.h"
#include "FuzzObjectChecks.h"
#include <cstdint>
#include <memory>

// A mini panel file on arbitrary bytes, opened by path as the designer opens it: a mini panel
// device made by the factory, its automatic mapping off. Whatever the bytes, the read answers true
// or false; a file whose header names another kind shows one warning and reads nothing; only mini
// panel pages become children. A device that read the file saves it, and the saved file reads
// again into a device that saves the same bytes. The value proxies the controls took are dropped
// after each input.
namespace
{
    class XMiniFuzzResponder : public XMessageBoxResponder
    {
    public:
        bool XrespondToMessageBox (KorvelMessageBoxKind, const String&) override
        {
            ++answered;
            return true;
        }
        int answered = 0;
    };

    const File& xminiFuzzDataFolder()
    {
        static const File folder = []
        {
            const File made = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("mini-device-fuzz", "");
            made.createDirectory();
            XSystemSetting::XgetInstance()->systemDataFolder = made.getFullPathName();
            return made;
        }();
        return folder;
    }

    std::unique_ptr<XCabrelonMiniDevice> xmakeMiniOffline()
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (700110, nullptr, nullptr));
        auto* device = dynamic_cast<XCabrelonMiniDevice*> (made.get());
        xcheck (device != nullptr);
        made.release();
        device->XsetAutoMapToPhysicalDevice (false);
        return std::unique_ptr<XCabrelonMiniDevice> (device);
    }

    void xcheckChildren (XCabrelonMiniDevice& device)
    {
        for (auto* child : device.XgetAllChildrenArray())
            xcheck (dynamic_cast<XControlPanelMiniContainer*> (child) != nullptr);
        xcheckPointLists (device);
    }

    void xfuzzMiniFile (const uint8_t* data, size_t size)
    {
        static XMiniFuzzResponder responder;
        XMessageBox::XsetResponder (&responder);

        const File file = xminiFuzzDataFolder().getChildFile ("MiniPanel.xml");
        xcheck (file.replaceWithData (data, size));

        auto device = xmakeMiniOffline();
        const int warningsBefore = responder.answered;
        const bool read = device->XloadMiniPanelDeviceXML (file.getFullPathName());
        xcheckChildren (*device);
        xcheck (responder.answered - warningsBefore <= 1);
        if (responder.answered != warningsBefore)
            xcheck (! read && device->XgetNumberOfChild() == 0);
        if (! read)
            return;

        const File saved = xminiFuzzDataFolder().getChildFile ("saved.xml");
        xcheck (device->XsaveMiniPanelDeviceXML (saved));

        auto again = xmakeMiniOffline();
        xcheck (again->XloadMiniPanelDeviceXML (saved.getFullPathName()));
        xcheckChildren (*again);
        xcheck (again->XgetNumberOfChild() == device->XgetNumberOfChild());

        const File savedAgain = xminiFuzzDataFolder().getChildFile ("saved-again.xml");
        xcheck (again->XsaveMiniPanelDeviceXML (savedAgain));
        xcheck (saved.loadFileAsString() == savedAgain.loadFileAsString());
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    xloadDefinitionsOnce();
    xfuzzMiniFile (data, size);

    // The controls took value proxies of the processors they name; without the network tick
    // that sweeps unused ones, the run would keep every one it ever made.
    XDSPProxyManager::XclearInstance();
    return 0;
}
