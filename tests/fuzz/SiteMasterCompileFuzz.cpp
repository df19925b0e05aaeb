#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelWebContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectSiteMasterContainers.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonSMDevice.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLReader.h"
#include "FuzzDefinitions.h"
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// A site master on arbitrary bytes, through its compile. The bytes are either a whole
// CABRELON_SITE_MASTER_DEVICE element, read by the site master with its web server, schedule
// list and 3rd-party table (at most eight pages), which is compiled whole: pages, scheduler and
// translator files; or any other element whose WEB_PANEL children (at most eight) are read as
// the pages of the web server alone. Whatever the compile answers, every file it wrote lies
// inside the unit's folder; when it succeeds, password.conf parses as XML and names exactly the
// pages with a password, with their passwords, each button of the home page, read as an element
// of its own, carries its page's name and links to its page's web name, and the scheduler and
// translator files parse with one line per entry.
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
    std::vector<std::unique_ptr<XControlPanelWebContainer>> ownPages;
    std::vector<XControlPanelWebContainer*> pages;
    Array<XBaseObject*> children;
    std::unique_ptr<XCabrelonSMDevice> device;
    XProjectScheduleContainer* schedules = nullptr;
    XProjectThirdPartyControlContainer* table = nullptr;
    XDeviceIDMap deviceIDs, dspIDs;

    if (element->hasTagName (XCabrelonSMDevice::C_elementTag))
    {
        device.reset (dynamic_cast<XCabrelonSMDevice*> (XBaseObject::XcreateObject (700070, nullptr, nullptr)));
        xcheck (device != nullptr);
        if (! device->XloadXML (element.get()))
            return 0;

        auto* web = device->XgetWebServerContainer();
        schedules = device->XgetScheduleContainer();
        table = device->XgetThirdPartyControlContainer();
        if (web == nullptr || schedules == nullptr || table == nullptr || web->XgetNumberOfChild() > 8)
            return 0;

        for (auto* child : web->XgetAllChildrenArray())
            if (auto* page = dynamic_cast<XControlPanelWebContainer*> (child))
                pages.push_back (page);
        children = web->XgetAllChildrenArray();

        // Every device the table names is in the project, but for one: its entries cannot be bound.
        for (auto* child : table->XgetAllChildrenArray())
            if (auto* entry = dynamic_cast<XProjectThirdPartyControlComponent*> (child))
                if (const auto id = (short) entry->XgetParameterIDObject()->XgetDeviceProjectPermID(); id != 13)
                    deviceIDs.set (id, (int64) (uint16) id << 20);
    }
    else
    {
        for (auto* child : element->getChildWithTagNameIterator ("WEB_PANEL"))
        {
            if (ownPages.size() >= 8)
                break;
            if (auto page = xreadPage (*child))
            {
                children.add (page.get());
                pages.push_back (page.get());
                ownPages.push_back (std::move (page));
            }
        }
    }

    const File folder = XCabrelonSMDevice::XgetDeviceFolder (512);
    xcheck (folder.createDirectory().wasOk());

    XDeviceGenericParameterMap generic;
    XDeviceDSPTypeMap types;
    XCabrelonPanelImageConfig::Ptr images (new XCabrelonPanelImageConfig());
    KorvelResultStatus status = KorvelResultStatusOK;
    String message;

    bool compiled = XCabrelonSMDevice::XgenericGenerateImageList (children, images.get(), status, message)
                    && XCabrelonSMDevice::XgenericCompileWebPanels (folder, &project, deviceIDs, dspIDs, generic, types,
                                                                    children, status, message);
    if (device != nullptr)
        compiled = compiled
                   && XCabrelonSMDevice::XgenericCompileScheduler (folder, schedules->XgetAllChildrenArray(), status, message)
                   && XCabrelonSMDevice::XgenericCompile3rdPartyControl (folder, table->XgetAllChildrenArray(), deviceIDs, status,
                                                                         message);

    xcheck (xallInside (root, folder));

    if (compiled)
    {
        const File web = folder.getChildFile ("web");

        // password.conf: one PAGE per page with a password, in order.
        const auto passwords = parseXML (web.getChildFile ("password.conf"));
        xcheck (passwords != nullptr && passwords->hasTagName ("KORVEL"));
        int index = 0;
        for (auto* page : pages)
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

        // The scheduler and translator files: one line per entry.
        if (device != nullptr)
        {
            const std::pair<const char*, XBaseContainer*> lists[] { { "scheduler.conf", schedules }, { "translator.conf", table } };
            for (const auto& [fileName, list] : lists)
            {
                const auto file = parseXML (folder.getChildFile (fileName));
                xcheck (file != nullptr && file->hasTagName ("KORVEL") && file->getFirstChildElement() != nullptr);
                xcheck (file->getFirstChildElement()->getNumChildElements() == list->XgetNumberOfChild());
            }
        }
    }

    root.deleteRecursively();
    return 0;
}
