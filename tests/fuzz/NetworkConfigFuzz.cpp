#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetNetworkConfigScreen.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XXMLReader.h"
#include "FuzzDefinitions.h"
#include <cstdint>

// A controller configuration fetched from a Taldor DSP processor ("PalvetConfig.xml", outside
// input) on arbitrary bytes, read as the network configuration dialog reads it: the design list
// (names and load passwords, parallel and bounded), the password check of a listed design, and
// the install of the first and the last design into the panel file of a data folder of the run's
// own. A listed design passes its own password check and fails another (unless it has none); an
// install that succeeds leaves a panel file that reads again with that one design; one that
// fails leaves no panel file. A file outside the data folder is never touched.
namespace
{
    struct XFuzzFolders
    {
        File data, canary;
    };

    const XFuzzFolders& xfolders()
    {
        static const XFuzzFolders folders = []
        {
            const File root = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("network-config-fuzz", "");
            const File data = root.getChildFile ("TaldorControl");
            data.createDirectory();
            const File canary = root.getChildFile ("ControlPanelConfig.xml");
            canary.replaceWithText ("canary");
            XSystemSetting::XgetInstance()->systemDataFolder = data.getFullPathName();
            return XFuzzFolders { data, canary };
        }();
        return folders;
    }

    void xinstall (const File& fetched, int position, const String& name, const String& password)
    {
        const File panel = PalvetNetworkConfigScreen::XgetPanelFile();
        panel.deleteFile();

        if (! PalvetNetworkConfigScreen::XinstallDesign (fetched, position, name, password, panel))
        {
            xcheck (! panel.exists());
            return;
        }

        String error;
        const auto root = XXMLReader::XparseFile (panel, error);
        xcheck (root != nullptr && root->getNumChildElements() == 2
                && root->getChildByName ("KORVEL_HEADER") != nullptr
                && root->getChildByName (PalvetNetworkConfigScreen::C_designTag) != nullptr);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    xloadDefinitionsOnce();
    const auto& folders = xfolders();

    const File fetched = PalvetNetworkConfigScreen::XgetFetchedFile (77);
    xcheck (fetched.getParentDirectory() == folders.data);
    xcheck (fetched.replaceWithData (data, size));

    StringArray names, passwords;
    const bool listed = PalvetNetworkConfigScreen::XreadDesignList (fetched, names, passwords);
    xcheck (listed == ! names.isEmpty());
    xcheck (names.size() == passwords.size() && names.size() <= PalvetNetworkConfigScreen::C_maxDesigns);

    if (listed)
    {
        for (int position : { 0, names.size() - 1 })
        {
            xcheck (PalvetNetworkConfigScreen::XcheckDesignPassword (fetched, position, names[position], passwords[position]));
            xcheck (passwords[position].isEmpty()
                    || ! PalvetNetworkConfigScreen::XcheckDesignPassword (fetched, position, names[position], passwords[position] + "x"));
            xcheck (! PalvetNetworkConfigScreen::XcheckDesignPassword (fetched, position, names[position] + "x", passwords[position]));
        }
        xcheck (! PalvetNetworkConfigScreen::XcheckDesignPassword (fetched, names.size(), "", ""));

        xinstall (fetched, 0, names[0], passwords[0]);
        if (names.size() > 1)
            xinstall (fetched, names.size() - 1, names[names.size() - 1], passwords[names.size() - 1]);
        // A wrong password installs nothing.
        if (passwords[0].isNotEmpty())
        {
            PalvetNetworkConfigScreen::XgetPanelFile().deleteFile();
            xcheck (! PalvetNetworkConfigScreen::XinstallDesign (fetched, 0, names[0], passwords[0] + "x",
                                                                 PalvetNetworkConfigScreen::XgetPanelFile()));
            xcheck (! PalvetNetworkConfigScreen::XgetPanelFile().exists());
        }
    }

    xcheck (folders.canary.loadFileAsString() == "canary");
    XDSPProxyManager::XclearInstance();
    return 0;
}
