#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelWebContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonSMDevice.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLReader.h"
#include "FuzzDefinitions.h"
#include <cstdint>
#include <memory>

// The web pages of a site master on arbitrary bytes, through the site master's compile of its
// web server: the bytes are an element whose WEB_PANEL children (at most eight) are read as the
// site master's pages, page names, passwords and elements as they come. Whatever the compile
// answers, every file it wrote lies inside the unit's folder; when it succeeds, password.conf
// parses as XML and names exactly the pages with a password, with their passwords, and each
// button of the home page, read as an element of its own, carries its page's name and links to
// its page's web name.
namespace
{
    class FuzzProject : public XProjectContainer
    {
    public:
        const String& XgetProjectCompanyName() override       { return empty; }
        const String& XgetProjectCompanyAddress() override    { return empty; }
        const String& XgetProjectAuthor() override            { return empty; }
        String XgetProjectDeviceModuleName (unsigned short, unsigned short) override                    { return {}; }
        String XgetProjectDeviceModuleParamName (unsigned short, unsigned short, unsigned char) override { return {}; }
        unsigned short XgetProjectOptionMasterDevicePermID (int) override    { return 0; }
        XProjectPresetContainer* XgetProjectPresetContainer() override     { return nullptr; }
        XControlSchematicContainer* XgetProjectControlSchematicContainer() override    { return nullptr; }
        String XgetProjectID() override                { return "fuzz"; }
        uint16 XgetProjectPowerOnPreset() override     { return 0; }
        String XgetProjectFileName() override          { return {}; }
        void XregenerateMissingPresetEntry() override  {}
        void XregenerateTaldorDSPAssocaitedPalvetDevice() override {}
        bool XcheckSiteManagerDeviceExists() override  { return true; }
        bool XcheckProjectOptionComponentExists (int) override { return false; }
        void XclearAllProjectOptinoComponent (int) override {}

    private:
        String empty;
    };

    // Every file the compile wrote lies inside the unit's folder (no link leads out).
    bool xallInside (const File& root, const File& folder)
    {
        for (const auto& entry : RangedDirectoryIterator (root, true, "*", File::findFilesAndDirectories))
        {
            const File file = entry.getFile();
            if (file.isSymbolicLink() || ! (file == folder.getParentDirectory() || file == folder || file.isAChildOf (folder)))
                return false;
        }
        return true;
    }

    // A text without characters that XML cannot carry or that a reader normalises: it must
    // read back exactly.
    bool xisPlainText (const String& text)
    {
        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            const juce_wchar c = p.getAndAdvance();
            if (c < 0x20 || c == 0xFFFE || c == 0xFFFF)
                return false;
        }
        return true;
    }

    std::unique_ptr<XControlPanelWebContainer> xreadPage (XmlElement& element)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (130015, nullptr, nullptr));
        std::unique_ptr<XControlPanelWebContainer> page (dynamic_cast<XControlPanelWebContainer*> (object.get()));
        if (page == nullptr)
            return nullptr;
        object.release();
        return page->XloadXML (&element) ? std::move (page) : nullptr;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    xloadDefinitionsOnce();

    static const File root = File::getSpecialLocation (File::tempDirectory).getChildFile ("site-master-fuzz")
                                 .getNonexistentSibling (false);
    root.deleteRecursively();
    xcheck (root.createDirectory().wasOk());
    XSystemSetting::XgetInstance()->systemDataFolder = root.getFullPathName();

    const String text = XUtility::XdecodeUTF8 (data, (int) jmin (size, (size_t) 1 << 20));
    String error;
    const auto element = XXMLReader::XparseText (text, error);
    if (element == nullptr)
        return 0;

    FuzzProject project;
    std::vector<std::unique_ptr<XControlPanelWebContainer>> pages;
    Array<XBaseObject*> children;

    for (auto* child : element->getChildWithTagNameIterator ("WEB_PANEL"))
    {
        if (pages.size() >= 8)
            break;
        if (auto page = xreadPage (*child))
        {
            children.add (page.get());
            pages.push_back (std::move (page));
        }
    }

    const File folder = XCabrelonSMDevice::XgetDeviceFolder (512);
    xcheck (folder.createDirectory().wasOk());

    XDeviceIDMap deviceIDs, dspIDs;
    XDeviceGenericParameterMap generic;
    XDeviceDSPTypeMap types;
    XCabrelonPanelImageConfig::Ptr images (new XCabrelonPanelImageConfig());
    KorvelResultStatus status = KorvelResultStatusOK;
    String message;

    const bool compiled = XCabrelonSMDevice::XgenericGenerateImageList (children, images.get(), status, message)
                          && XCabrelonSMDevice::XgenericCompileWebPanels (folder, &project, deviceIDs, dspIDs, generic, types,
                                                                          children, status, message);

    xcheck (xallInside (root, folder));

    if (compiled)
    {
        const File web = folder.getChildFile ("web");

        // password.conf: one PAGE per page with a password, in order.
        const auto passwords = parseXML (web.getChildFile ("password.conf"));
        xcheck (passwords != nullptr && passwords->hasTagName ("KORVEL"));
        int index = 0;
        for (const auto& page : pages)
        {
            if (! page->XhasPanelPassword())
                continue;
            const auto* entry = passwords->getChildElement (index++);
            xcheck (entry != nullptr
                    && entry->getChildElementAllSubText ("PAGE_NAME", {})
                           == XUtility::XconvertStringToWebString (page->XgetComponentName()) + ".html");
            if (xisPlainText (page->XgetPanelPassword()))
                xcheck (entry->getChildElementAllSubText ("PASSWORD", {}) == page->XgetPanelPassword());
        }
        xcheck (passwords->getNumChildElements() == index);

        // The home page: one button per page, each read as an element of its own.
        StringArray buttons;
        for (const auto& line : StringArray::fromLines (web.getChildFile ("index.html").loadFileAsString()))
            if (line.startsWith ("<div><input"))
                buttons.add (line.fromFirstOccurrenceOf ("<div>", false, false).upToLastOccurrenceOf ("></div>", false, false) + "/>");

        xcheck (buttons.size() == (int) pages.size());
        for (size_t i = 0; i < pages.size(); ++i)
        {
            const auto button = parseXML (buttons[(int) i]);
            xcheck (button != nullptr);
            const String webName = XUtility::XconvertStringToWebString (pages[i]->XgetComponentName());
            xcheck (button->getStringAttribute ("onClick") == "window.location='cgi/XLogin.php?PAGE=" + webName + ".html'");
            if (xisPlainText (pages[i]->XgetComponentName()))
                xcheck (button->getStringAttribute ("value") == pages[i]->XgetComponentName());
        }
    }

    root.deleteRecursively();
    return 0;
}
