/*
 * Compiles a project's site master into a folder of files for its mapped unit, then hands those
 * files to the unit for sending. The compile makes two fresh lists, fills the image list and
 * writes the web, schedule and translator files in a chain that stops at the first failure. The
 * push takes both lists away from the object, enters pairs of local and remote names in the file
 * list and asks the unit to load them. The two lists carry the result from compile to push, so a
 * push needs a compile before it. Both sides rebuild the file names from the same constants and
 * page names, so a change on one side needs the same change on the other.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonSMDevice.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonPanelDeviceSteps.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelWebContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectSiteMasterContainers.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XOem.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"

const String XCabrelonSMDevice::C_elementTag ("CABRELON_SITE_MASTER_DEVICE");
// C_allowedXMLNodeCount (3) is kept by hand for this list, and the constructor passes both to the
// base. A new tag needs the count raised, and its object ID accepted in xacceptsChildObjectID.
const String XCabrelonSMDevice::C_allowedXMLNode[] = { "WEB_SERVER", "SCHEDULER", "THIRD_PARTY_CONTROL" };

const char* const XCabrelonSMDevice::C_styleFileList[] = {
    "Dial10X.png", "Dial1X.png", "Dial5X.png", "DialDown.png", "DialUp.png", "HMeterMask.png", "HorizontalThumb.png",
    "Image.png", "RotateThumb.png", "ToggleButtonOff.png", "ToggleButtonOn.png", "VerticalThumb.png", "VMeterMask.png",
    "XButton.css", "XHome.css", "XImage.css", "XLabel.css", "XMeter.css", "XOption.css", "XPresetButton.css",
    "XRectangle.css", "XSlider.css", "XTextDial.css", "XLed.css"
};

const char* const XCabrelonSMDevice::C_javascriptFileList[] = {
    "XBaseCore.js", "XButton.js", "XImage.js", "XLabel.js", "XMeter.js", "XOption.js", "XPresetButton.js",
    "XRectangle.js", "XSlider.js", "XTextDial.js", "XLed.js"
};

const char* const XCabrelonSMDevice::C_cgiFileList[] = {
    "XDSPRead.php", "XDSPReadPage.php", "XDSPUpdate.php", "XDSPWrite.php", "XLogin.php"
};

// The header declares these arrays without bounds, and the push loops up to the counts written
// there. Without these checks an added name would stay unsent, or a count set too high would read
// past the end. The five PHP names, for instance, must meet C_cgiFileCount, which is 5.
static_assert (sizeof (XCabrelonSMDevice::C_styleFileList) / sizeof (const char*) == XCabrelonSMDevice::C_styleFileCount);
static_assert (sizeof (XCabrelonSMDevice::C_javascriptFileList) / sizeof (const char*) == XCabrelonSMDevice::C_javascriptFileCount);
static_assert (sizeof (XCabrelonSMDevice::C_cgiFileList) / sizeof (const char*) == XCabrelonSMDevice::C_cgiFileCount);

namespace
{
    const String C_webPanelsLogPrefix ("XCabrelonSMDevice::XgenericCompileWebPanels: ");
    const String C_pageErrorText ("\nError compiling web control page.");
    const String C_configErrorText ("\nError generating config file.");
    const String C_noWebServerText ("Error getting web server config container\n");
    const String C_compileCode ("SM0001");

    // Text inside a double-quoted HTML attribute whose single quotes belong to the script it
    // holds.
    String xscriptAttributeText (const String& text)
    {
        // The ampersand must be replaced first: the later replacements put ampersands in
        // themselves, and those would be escaped a second time. Single quotes pass through
        // unchanged.
        return text.replace ("&", "&amp;").replace ("\"", "&quot;").replace ("<", "&lt;").replace (">", "&gt;");
    }

    // The first child of that class.
    template <typename ChildClass>
    ChildClass* xfirstChildOf (Array<XBaseObject*>& children)
    {
        // Child order decides when several children have the class. The result is null when none
        // has it, so callers test it before use.
        for (auto* child : children)
            if (auto* found = dynamic_cast<ChildClass*> (child))
                return found;
        return nullptr;
    }

    // A configuration file of the unit (declaration, the root and list elements around what
    // `writeEntries` writes) through a temporary file. `entryFailed` tells a failed entry
    // from a file that could not be written.
    bool xwriteConfigFile (const File& folder, const char* fileName, const String& listTag, bool& entryFailed,
                           const std::function<bool (FileOutputStream&)>& writeEntries)
    {
        // Cleared before the first return, so an empty folder is reported as a file that could not
        // be written and not as a failed entry.
        entryFailed = false;
        if (folder == File())
            return false;

        const File file = folder.getChildFile (fileName);
        return XUtility::XwriteFileThroughTemp (file, [&] (FileOutputStream& stream)
        {
            if (! XXMLUtility::XappendText (&stream, "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL>\n<" + listTag + ">\n"))
                return false;

            // Only this branch sets the flag. A failed write of the opening or closing text also
            // ends the lambda with false but leaves the flag clear, which is how the caller tells
            // the two cases apart.
            if (! writeEntries (stream))
            {
                entryFailed = true;
                return false;
            }

            return XXMLUtility::XappendText (&stream, "</" + listTag + ">\n</KORVEL>");
        });
    }

    // After a configuration file failed: a failed entry is the user's to mend (status 2 and the
    // message line); a file that cannot be written is logged.
    bool xconfigFileFailed (bool entryFailed, const String& logLine, KorvelResultStatus& status, String& message)
    {
        if (entryFailed)
        {
            status = KorvelResultStatusError;
            message << C_configErrorText;
        }
        else
        {
            XLogger::Xlog (XLogLevelError, logLine);
        }
        // The result is false in both cases, so that a caller can return "written ||
        // xconfigFileFailed (...)". The branch that logs leaves status and message as they came.
        return false;
    }
}

//==============================================================================
XCabrelonSMDevice::XCabrelonSMDevice (XPhysicalDevice* physicalDevice)
    : XCabrelonDevice (physicalDevice)
{
    // The array is static, so the pointer stays valid for as long as the device lives.
    allowedChildTags = C_allowedXMLNode;
    allowedChildTagCount = C_allowedXMLNodeCount;
}

XCabrelonSMDevice::~XCabrelonSMDevice() = default;

bool XCabrelonSMDevice::xacceptsChildObjectID (KorvelObjectID id) const
{
    // These are the same three kinds that the container getters search for; another kind of child
    // would be found by none of them.
    return id == XProjectWebServerContainer::C_objectID || id == XProjectScheduleContainer::C_objectID
        || id == XProjectThirdPartyControlContainer::C_objectID;
}

void XCabrelonSMDevice::xreleaseLists()
{
    // This drops the device's own references. A list that the unit still refers to lives on until
    // the unit lets go of it.
    webFileList = nullptr;
    imageList = nullptr;
}

//==============================================================================
bool XCabrelonSMDevice::XloadXML (XmlElement* element)
{
    return XCabrelonDevice::XloadXML (element);
}

bool XCabrelonSMDevice::XloadXMLAttribute (XmlElement* element)
{
    return XCabrelonDevice::XloadXMLAttribute (element);
}

bool XCabrelonSMDevice::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    // The opening tag is written without its closing bracket because the base adds the attributes
    // to it. The chain stops at the first failed write, so a false result can leave part of the
    // element in the stream.
    return XXMLUtility::XappendText (stream, "\n<" + C_elementTag)
        && XCabrelonDevice::XupdateXML (stream, first, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + C_elementTag + ">");
}

bool XCabrelonSMDevice::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    return XCabrelonDevice::XupdateXMLAttribute (stream, second, third);
}

//==============================================================================
XProjectWebServerContainer* XCabrelonSMDevice::XgetWebServerContainer()
{
    return xfirstChildOf<XProjectWebServerContainer> (XgetAllChildrenArray());
}

XProjectScheduleContainer* XCabrelonSMDevice::XgetScheduleContainer()
{
    return xfirstChildOf<XProjectScheduleContainer> (XgetAllChildrenArray());
}

XProjectThirdPartyControlContainer* XCabrelonSMDevice::XgetThirdPartyControlContainer()
{
    return xfirstChildOf<XProjectThirdPartyControlContainer> (XgetAllChildrenArray());
}

XBaseObject* XCabrelonSMDevice::XcreateDefaultChild()
{
    // The smart pointer owns each new object until it joins the device, so when a later one cannot
    // be made the earlier ones are deleted on return.
    const auto make = [this] (KorvelObjectID id) { return std::unique_ptr<XBaseObject> (XBaseObject::XcreateObject (id, this, nullptr)); };

    auto webObject = make (XProjectWebServerContainer::C_objectID);
    auto* web = dynamic_cast<XProjectWebServerContainer*> (webObject.get());
    // Each object is made only when the one before it has the right class. A failure therefore
    // passes down the chain, and the single test of the schedule below covers all three: without a
    // web container the third-party pointer is null, and so is the schedule.
    auto thirdPartyObject = web != nullptr ? make (XProjectThirdPartyControlContainer::C_objectID) : nullptr;
    auto* thirdParty = dynamic_cast<XProjectThirdPartyControlContainer*> (thirdPartyObject.get());
    auto scheduleObject = thirdParty != nullptr ? make (XProjectScheduleContainer::C_objectID) : nullptr;
    auto* schedule = dynamic_cast<XProjectScheduleContainer*> (scheduleObject.get());

    if (schedule == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonSMDevice::XcreateDefaultChild: Error creating child web panel");
        return nullptr;
    }

    web->XcreateDefaultChild();

    // The children are handed over only now that all three exist, so the device does not end up
    // with part of the set. Giving up ownership deletes nothing, which is why "web" can still be
    // returned.
    XaddChild (webObject.release());
    XaddChild (thirdPartyObject.release());
    XaddChild (scheduleObject.release());
    return dynamic_cast<XBaseObject*> (web);
}

bool XCabrelonSMDevice::XcreateObjectEditor (XBaseObject* owner, KorvelEditingPanelType& panelType, Array<XBaseObject*>& editors)
{
    if (auto* web = XgetWebServerContainer())
        web->XcreateObjectEditor (owner, panelType, editors);

    // Takes one editor from a container that may offer several. A missing container adds nothing
    // and is no error.
    const auto addFirstEditor = [owner, &editors] (XBaseContainer* container)
    {
        if (container == nullptr)
            return;

        Array<XBaseObject*> own;
        // A throwaway variable, so that the container's choice of panel type does not reach the
        // caller's.
        auto ownType = KorvelEditingPanelSingle;
        container->XcreateObjectEditor (owner, ownType, own);

        if (! own.isEmpty())
            editors.add (own.getFirst());

        // Only the first editor is used; the others are the container's extras, not the caller's.
        for (int index = 1; index < own.size(); ++index)
            delete own[index];
    };

    addFirstEditor (XgetScheduleContainer());
    addFirstEditor (XgetThirdPartyControlContainer());

    // Set last, because the web server's editor call above was given the same variable and its
    // value must not win.
    panelType = KorvelEditingPanelSiteManager;
    return true;
}

XBaseObject* XCabrelonSMDevice::XcreateObjectEditorForChild (XBaseObject*, XBaseObject*)
{
    return nullptr;
}

bool XCabrelonSMDevice::XvalidateDeviceForSave (KorvelResultStatus& status, String& message)
{
    return XgenericValidateDeviceForSave (status, message);
}

bool XCabrelonSMDevice::XgenericValidateDeviceForSave (KorvelResultStatus& status, String& message)
{
    return XCabrelonPanelDeviceSteps::XvalidateForSave (status, message);
}

//==============================================================================
File XCabrelonSMDevice::XgetDeviceFolder (int64 deviceID)
{
    const String dataFolder = XSystemSetting::XgetInstance()->systemDataFolder.XgetCopy();
    // A relative or empty setting gives File(), on which XcompileDevice stops. With the data
    // folder "/data" and device ID 42 the result is "/data/web/site_42", and the pages then go
    // into "/data/web/site_42/web".
    if (! File::isAbsolutePath (dataFolder))
        return {};

    return File (dataFolder)
        .getChildFile (C_webFolderName)
        .getChildFile (C_deviceFolderPrefix + String (deviceID));
}

String XCabrelonSMDevice::XgetPageLoginURL (const String& webName)
{
    // The true argument escapes the text as a parameter value, so an ampersand in a name does not
    // begin a second parameter: "A&B" ends the link with "PAGE=A%26B.html".
    return "cgi/XLogin.php?PAGE=" + URL::addEscapeChars (webName + ".html", true);
}

void XCabrelonSMDevice::xcleanupControlHash (XSizableComponent::XWebControlMap& controlMap)
{
    // The map holds plain pointers and does not delete them itself, so its values go first.
    // Pointers taken from the map are invalid afterwards; a second call finds it empty and does
    // nothing.
    for (XSizableComponent::XWebControlMap::Iterator entry (controlMap); entry.next();)
        delete entry.getValue();
    controlMap.clear();
}

//==============================================================================
bool XCabrelonSMDevice::XcompileDevice (XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs,
                                        XDeviceGenericParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes, bool& mapped,
                                        String& physicalDeviceName, bool& online, KorvelDSPNetlistModifiedType& modifiedType,
                                        String& message, KorvelResultStatus& status)
{
    // A connected unit of another class also gives null here and is treated as not mapped: a
    // warning, with true returned so that it does not count as a failed compile.
    auto* unit = XisDeviceMappedAndConnected() ? dynamic_cast<XCabrelonSMPhysicalDevice*> (xgetMappedPhysicalDevice()) : nullptr;

    if (unit == nullptr)
    {
        mapped = false;
        status = KorvelResultStatusWarning;
        return true;
    }

    mapped = true;
    physicalDeviceName = unit->XgetDeviceName();

    const int64 deviceID = (int64) XgetMappedDeviceID();
    // New objects and not emptied ones: the push refuses a file list that already holds entries,
    // and a unit may still be reading the lists of an earlier push.
    webFileList = new XCabrelonWebFileListConfig();
    webFileList->XsetDeviceID ((uint64) deviceID);
    imageList = new XCabrelonPanelImageConfig();
    imageList->XsetDeviceID ((uint64) deviceID);
    modifiedType = KorvelDSPNetlistNotChecked;

    // The first lambda does the work and reports success; the second drops both lists, which a
    // failed compile must not leave behind for a push to send.
    const bool compiled = XCabrelonPanelDeviceSteps::XrunCompile (C_compileCode, status, message, [&]
    {
        auto* project = dynamic_cast<XProjectContainer*> (XgetContainerProject());
        auto* web = XgetWebServerContainer();
        auto* schedule = XgetScheduleContainer();
        auto* thirdParty = XgetThirdPartyControlContainer();

        // Tested before the folder is made, so a project without one of these parts writes
        // nothing.
        if (project == nullptr || web == nullptr || schedule == nullptr || thirdParty == nullptr)
            return false;

        const File folder = XgetDeviceFolder (deviceID);
        // Making a folder that already exists counts as success, so a repeated compile goes on in
        // the same folder.
        if (folder == File() || ! folder.createDirectory().wasOk())
        {
            XLogger::Xlog (XLogLevelError, C_webPanelsLogPrefix + "Cannot create web files. Web Panel NOT saved!");
            return false;
        }

        // The first failing step skips the rest, so the folder can then hold new files beside
        // those of an earlier compile. The dropped lists keep such a mixture from being pushed.
        return XgenericGenerateImageList (web->XgetAllChildrenArray(), imageList.get(), status, message)
            && XgenericCompileWebPanels (folder, project, deviceIDs, dspDeviceIDs, genericParameters, dspTypes,
                                         web->XgetAllChildrenArray(), status, message)
            && XgenericCompileScheduler (folder, schedule->XgetAllChildrenArray(), status, message)
            && XgenericCompile3rdPartyControl (folder, thirdParty->XgetAllChildrenArray(), deviceIDs, status, message);
    },
    [this] { xreleaseLists(); });

    // The flag is raised here but not cleared, so a true that the caller brought along survives a
    // unit that is offline.
    if (compiled && unit->XisDeviceOnline())
        online = true;

    return compiled;
}

bool XCabrelonSMDevice::XgenericGenerateImageList (Array<XBaseObject*>& webServerChildren, XCabrelonPanelImageConfig* images,
                                                   KorvelResultStatus& status, String& message)
{
    if (images == nullptr)
        return false;

    // The images of all pages gather in one list, and children that are not web pages are passed
    // over. A failing page leaves the images added before it in the list.
    for (auto* child : webServerChildren)
        if (auto* page = dynamic_cast<XControlPanelWebContainer*> (child))
            if (! page->XgenerateImageList (*images, status, message))
                return false;

    return true;
}

bool XCabrelonSMDevice::XgenericCompileWebPanels (const File& deviceFolder, XProjectContainer* project, XDeviceIDMap& deviceIDs,
                                                  XDeviceIDMap& dspDeviceIDs, XDeviceGenericParameterMap& genericParameters,
                                                  XDeviceDSPTypeMap& dspTypes, Array<XBaseObject*>& webServerChildren,
                                                  KorvelResultStatus& status, String& message)
{
    // An empty folder is kept empty on purpose: adding a child name to it would give a path that
    // is no longer empty and would pass the test below.
    const File webFolder = deviceFolder == File() ? File() : deviceFolder.getChildFile (C_webFolderName);

    if (project == nullptr || webFolder == File() || ! webFolder.createDirectory().wasOk())
    {
        XLogger::Xlog (XLogLevelError, C_webPanelsLogPrefix + "Cannot create web files. Web Panel NOT saved!");
        return false;
    }

    // The home page and the passwords are made in memory and written whole once every page is:
    // a failed compile leaves no home page that links to pages it did not write.
    const String edition = XXMLUtility::XconvertTextForXML (XOem::XgetOemName());
    String home, passwords;
    home << "<!DOCTYPE html>\n<html lang=\"en\">\n"
         << "<head>\n<meta charset=\"utf-8\" name=\"viewport\" content=\"width=device-width; initial-scale=1.0; maximum-scale=1.0;\">\n"
         << "<title>" << edition << " Web Control Home</title>\n"
         << "<link rel=\"stylesheet\" href=\"styles/XHome.css\" />\n"
         << "</head>\n<body bgcolor=\"black\">\n"
         << "<div class=\"XHeader\">\n<p>" << edition << " Web Control Home</p></div>\n"
         << "<div class=\"XButtonList\" align=\"center\">\n";
    passwords << "<KORVEL>\n";

    // The page writers fill this map during the loop, and the configuration file reads it
    // afterwards, so it must stay whole until then. Its values are plain pointers, so a return
    // after the first page is written has to go through xcleanupControlHash.
    XSizableComponent::XWebControlMap controlMap;
    StringArray writtenPages;
    Array<XControlPanelWebContainer*> pages;
    int pageIndex = 0;

    for (auto* child : webServerChildren)
    {
        auto* page = dynamic_cast<XControlPanelWebContainer*> (child);
        if (page == nullptr)
            continue;

        // A page is compiled before its files are generated, and a failure of either ends the
        // whole web compile. The page's own status is then replaced by the error status, while its
        // message is kept and extended.
        if (! page->XcompilePanel (deviceIDs, dspDeviceIDs, genericParameters, dspTypes, status, message)
            || ! page->XgenerateContainerWebFiles (webFolder, controlMap, pageIndex, writtenPages, status, message))
        {
            status = KorvelResultStatusError;
            message << C_pageErrorText;
            xcleanupControlHash (controlMap);
            return false;
        }

        pages.add (page);

        // The name is HTML text inside the value; the web name (the page file's name) a
        // JavaScript string, inside an attribute, of a percent-encoded URL.
        const String webName = XUtility::XconvertStringToWebString (page->XgetComponentName());
        // The escapes go on from the inside out (URL, script string, attribute), the reverse of
        // the order in which a browser undoes them. A web name "Main" gives
        // window.location='cgi/XLogin.php?PAGE=Main.html'.
        const String onClick = "window.location='" + XUtility::XescapeJavaScriptString (XgetPageLoginURL (webName)) + "'";
        home << "<div><input class=\"XPageButton\" type=\"button\" value=\"" << XXMLUtility::XconvertTextForXML (page->XgetComponentName())
             << "\" onClick=\"" << xscriptAttributeText (onClick) << "\"></div>\n";

        // A page without a password gets no entry. The name written here is the same file name
        // that the login link carries in PAGE before its encoding, so the two must be built alike.
        if (page->XhasPanelPassword())
            passwords << "<PAGE>\n  <PAGE_NAME>" << XXMLUtility::XconvertTextForXML (webName + ".html") << "</PAGE_NAME>\n  <PASSWORD>"
                      << XXMLUtility::XconvertTextForXML (page->XgetPanelPassword()) << "</PASSWORD>\n</PAGE>\n";
    }

    if (webServerChildren.isEmpty())
        home << "<div class=\"XMessage\">\n<p>No control page defined!</p></div>\n"
             << "<div class=\"XMessage\">\n<p>Please use \"" << XXMLUtility::XconvertTextForXML (XSystemSetting::XgetInstance()->applicationName)
             << "\" to setup web control page</p></div>\n";

    home << "</div>\n</body>\n</html>\n";
    passwords << "</KORVEL>";

    // Separates a page that failed from a file that could not be written, since both make
    // configWritten false.
    bool configFailed = false;
    const bool configWritten = XUtility::XwriteFileThroughTemp (webFolder.getChildFile (C_webServerConfigFileName),
                                                                [&] (FileOutputStream& stream)
    {
        if (! XXMLUtility::XappendText (&stream, "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL>\n<DSP_DATA>\n"))
            return false;

        for (auto* page : pages)
        {
            if (! page->XgenerateContainerWebConfigFiles (&stream, controlMap))
            {
                configFailed = true;
                return false;
            }
        }

        return XXMLUtility::XappendText (&stream, "</DSP_DATA>\n</KORVEL>");
    });

    // The last reader of the map is done and the returns below all come later, so this one call
    // serves every remaining path.
    xcleanupControlHash (controlMap);

    // Tested before configWritten, which is false in this case too; otherwise the user would get
    // no message line and the failure would only be logged.
    if (configFailed)
    {
        status = KorvelResultStatusError;
        message << C_configErrorText;
        return false;
    }

    const auto writeText = [] (const String& text)
    {
        // The inner lambda captures the text by value, so the writer it returns does not depend on
        // the parameter of the outer one.
        return [text] (FileOutputStream& stream) { return XXMLUtility::XappendText (&stream, text); };
    };

    // The first file that fails stops the chain, so the home page is not replaced when
    // webserver.conf could not be written. Only the password file is written with the extra true
    // argument; keep it there.
    if (! configWritten || ! XUtility::XwriteFileThroughTemp (webFolder.getChildFile (C_homePageFileName), writeText (home))
        || ! XUtility::XwriteFileThroughTemp (webFolder.getChildFile (C_passwordFileName), writeText (passwords), true))
    {
        XLogger::Xlog (XLogLevelError, C_webPanelsLogPrefix + "Cannot generate web files. Web Panel NOT saved!");
        return false;
    }

    // The project file goes into the device folder, beside the web folder and not inside it. The
    // push looks for it there.
    return project->XgenerateProjectWebConfigFile (deviceFolder);
}

bool XCabrelonSMDevice::XgenericCompileScheduler (const File& deviceFolder, Array<XBaseObject*>& scheduleChildren,
                                                  KorvelResultStatus& status, String& message)
{
    bool entryFailed = false;
    const bool written = xwriteConfigFile (deviceFolder, C_schedulerFileName, "SCHEDULE_LIST", entryFailed,
                                           [&scheduleChildren] (FileOutputStream& stream)
    {
        // An empty schedule list still gives a file with an empty list element. That matters
        // because the push lists scheduler.conf without asking whether there are schedules.
        for (auto* child : scheduleChildren)
            if (auto* schedule = dynamic_cast<XProjectScheduleComponent*> (child))
                if (! schedule->XgenerateScheduleConfigFile (stream))
                    return false;
        return true;
    });

    // The failure helper runs only when nothing was written, and by then the writer has set
    // entryFailed.
    return written
        || xconfigFileFailed (entryFailed, "XCabrelonSMDevice::XgenericCompileScheduler: Cannot create config files. Scheduler NOT saved!",
                              status, message);
}

bool XCabrelonSMDevice::XgenericCompile3rdPartyControl (const File& deviceFolder, Array<XBaseObject*>& thirdPartyChildren,
                                                        XDeviceIDMap& deviceIDs, KorvelResultStatus& status, String& message)
{
    bool entryFailed = false;
    const bool written = xwriteConfigFile (deviceFolder, C_translatorFileName, "TRANSLATOR_TABLE", entryFailed,
                                           [&thirdPartyChildren, &deviceIDs] (FileOutputStream& stream)
    {
        for (auto* child : thirdPartyChildren)
            if (auto* entry = dynamic_cast<XProjectThirdPartyControlComponent*> (child))
                if (! entry->XcompileComponent (deviceIDs) || ! entry->XgenerateThirdPartyConfigFile (stream))
                    return false;
        return true;
    });

    return written
        || xconfigFileFailed (entryFailed,
                              "XCabrelonSMDevice::XgenericCompile3rdPartyControl: Cannot create config files. translation XML NOT saved!",
                              status, message);
}

//==============================================================================
bool XCabrelonSMDevice::XpushProjectToPhysicalDevice (Array<XPhysicalDevice*>& physicalDevices, bool load, bool skipDante,
                                                      String& message)
{
    const String name = XgetComponentName();
    auto* unit = xgetMappedPhysicalDevice();
    const int64 deviceID = (int64) XgetMappedDeviceID();

    // The lists go with this push whatever its outcome: a later push without a compile finds
    // none and says so instead of sending the same files again.
    XCabrelonWebFileListConfig::Ptr files (webFileList);
    // These local references must be taken before xreleaseLists: otherwise the lists could be
    // destroyed there. They also keep both lists alive during the call to the unit.
    XCabrelonPanelImageConfig::Ptr images (imageList);
    xreleaseLists();

    // A device ID of 0 means that no unit is mapped.
    if (deviceID == 0 || unit == nullptr)
    {
        XCabrelonPanelDeviceSteps::XappendNotMapped (message, name);
        return false;
    }

    auto* web = XgetWebServerContainer();
    if (web == nullptr)
    {
        message << C_noWebServerText;
        return false;
    }

    if (! XgenericPushProjectToPhysicalDevice (name, unit, XgetDeviceFolder (deviceID), web->XgetAllChildrenArray(), files.get(),
                                               images.get(), physicalDevices, message))
        return false;

    // The base's step is reached only after the unit has accepted the web files.
    return XCabrelonDevice::XpushProjectToPhysicalDevice (physicalDevices, load, skipDante, message);
}

bool XCabrelonSMDevice::XgenericPushProjectToPhysicalDevice (const String& deviceName, XPhysicalDevice* physicalDevice,
                                                             const File& deviceFolder, Array<XBaseObject*>& webServerChildren,
                                                             XCabrelonWebFileListConfig* webFiles, XCabrelonPanelImageConfig* images,
                                                             Array<XPhysicalDevice*>& physicalDevices, String& message)
{
    auto* unit = dynamic_cast<XCabrelonSMPhysicalDevice*> (physicalDevice);

    if (unit == nullptr)
    {
        XCabrelonPanelDeviceSteps::XappendNotMapped (message, deviceName);
        return false;
    }

    // A list that holds entries was handed to a unit already, whose transfer may still read it.
    if (webFiles == nullptr || images == nullptr || webFiles->XgetNumberOfFiles() != 0 || webFiles->XgetNumberOfResources() != 0)
    {
        XCabrelonPanelDeviceSteps::XappendLine (message, XCabrelonPanelDeviceSteps::C_noCompiledDataLiteral, deviceName);
        return false;
    }

    const File webFolder = deviceFolder.getChildFile (C_webFolderName);
    const String conf (C_remoteConfigFolder);

    // Each entry pairs a local path with the name on the unit. The remote names are relative:
    // index.html goes as it is, while webserver.conf goes to "../conf/webserver.conf", outside the
    // folder that holds the pages.
    webFiles->XaddFileNameToList (deviceFolder.getChildFile (XProjectContainer::C_projectWebConfigFileName).getFullPathName(),
                                  conf + "/" + XProjectContainer::C_projectWebConfigFileName);
    webFiles->XaddFileNameToList (webFolder.getChildFile (C_webServerConfigFileName).getFullPathName(),
                                  conf + "/" + C_webServerConfigFileName);
    webFiles->XaddFileNameToList (deviceFolder.getChildFile (C_translatorFileName).getFullPathName(), conf + "/" + C_translatorFileName);
    webFiles->XaddFileNameToList (deviceFolder.getChildFile (C_schedulerFileName).getFullPathName(), conf + "/" + C_schedulerFileName);
    webFiles->XaddFileNameToList (webFolder.getChildFile (C_homePageFileName).getFullPathName(), C_homePageFileName);
    webFiles->XaddFileNameToList (webFolder.getChildFile (C_passwordFileName).getFullPathName(), conf + "/" + C_passwordFileName);

    // Resources are listed by bare name because the program carries them and no file in the device
    // folder exists for them. "XHome.css" goes to "styles/XHome.css", the path that the home
    // page's stylesheet link uses.
    const auto addResources = [webFiles] (const char* const* names, int count, const String& remoteFolder)
    {
        for (int index = 0; index < count; ++index)
            webFiles->XaddResourceNameToList (names[index], remoteFolder + "/" + names[index]);
    };

    addResources (C_styleFileList, C_styleFileCount, "styles");
    addResources (C_javascriptFileList, C_javascriptFileCount, XControlPanelWebContainer::C_scriptFolderName);
    addResources (C_cgiFileList, C_cgiFileCount, "cgi");

    // The pages under the names their writer gave them, numbered as it numbered them.
    int pageNumber = 0;
    for (auto* child : webServerChildren)
    {
        auto* page = dynamic_cast<XControlPanelWebContainer*> (child);
        if (page == nullptr)
            continue;

        // The names are worked out again from the pages as they are now. A page added, renamed or
        // moved since the compile would no longer match the files on disk.
        const String pageFileName = XUtility::XconvertStringToWebString (page->XgetComponentName()) + ".html";
        // The number rises only for web pages, since other children were skipped above. With a
        // page, another child and a second page, the scripts are numbered 0 and 1.
        const String scriptName = String (XControlPanelWebContainer::C_scriptFolderName) + "/"
                                  + XControlPanelWebContainer::C_objectListFilePrefix + String (pageNumber++) + ".js";

        webFiles->XaddFileNameToList (webFolder.getChildFile (pageFileName).getFullPathName(), pageFileName);
        webFiles->XaddFileNameToList (webFolder.getChildFile (scriptName).getFullPathName(), scriptName);
    }

    // The unit is listed before it is asked to load, so it stays in the caller's array even when
    // it refuses.
    physicalDevices.add (physicalDevice);

    if (! unit->XloadDeviceWebConfig (webFiles, images, deviceName))
    {
        XCabrelonPanelDeviceSteps::XappendLine (message, XCabrelonPanelDeviceSteps::C_loadRefusedPanelLiteral, deviceName);
        return false;
    }

    return true;
}
