#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonDevice.h"
#include "KorvelDataModel/KorvelBaseComponent/XSizableComponent.h"
#include "KorvelID/XCabrelonPanelConfig.h"
#include "KorvelID/XCabrelonPanelImageConfig.h"

class XProjectContainer;
class XProjectScheduleContainer;
class XProjectThirdPartyControlContainer;
class XProjectWebServerContainer;

/*  The site master of a project (CABRELON_SITE_MASTER_DEVICE): the Cabrelon unit that serves
    web control pages, runs the project's schedules and translates 3rd-party control messages.
    Its children are the web server with its web pages, the 3rd-party control table and the
    schedule list.

    The compile writes the unit's file tree (home page, page passwords, the pages' parameter
    configuration, each page and its object list, the project, schedule and translator files)
    into a folder of the mapped unit's own (XgetDeviceFolder), so that the compile of another
    site master never replaces the files a push of this one still sends; it makes the web file
    list (empty) and the image list of the pages. The push fills the web file list with those
    files, the web assets this program carries and the pages, and hands both lists to the unit.
    A failed compile holds no list; the push releases both whatever its outcome, so a push
    without a compile before it sends nothing and says so.

    Page names and passwords are the user's texts: in the home page a name is HTML text inside
    the button's value and, as the page's web name, a JavaScript string inside a percent-encoded
    URL; in password.conf both are XML text. password.conf is its owner's alone from the moment
    it exists.

    The steps are static functions on the device's parts, so that the console device acting as
    a site master takes the same road with its own. Message thread only; the only hand-over to
    another thread is the unit's load request, which holds its own references to both lists. */
class XCabrelonSMDevice : public XCabrelonDevice
{
public:
    // Mapped at once to `physicalDevice` when one is given (the factory passes the creation data).
    explicit XCabrelonSMDevice (XPhysicalDevice* physicalDevice = nullptr);
    ~XCabrelonSMDevice() override;

    //==============================================================================
    bool XloadXML (XmlElement* element) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    // A line feed, "<CABRELON_SITE_MASTER_DEVICE", the base's attributes, ">", the children and
    // points, a line feed and the end tag.
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;

    // Not mapped to a site master: true, mapped false, status 1, nothing else. Otherwise new
    // lists, then the image list, the web pages, the schedule and the translator files into the
    // device's folder; a failure gives status 2 with a message line and releases both lists.
    bool XcompileDevice (XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs, XDeviceGenericParameterMap& genericParameters,
                         XDeviceDSPTypeMap& dspTypes, bool& mapped, String& physicalDeviceName, bool& online,
                         KorvelDSPNetlistModifiedType& modifiedType, String& message, KorvelResultStatus& status) override;
    // Fills the compile's web file list, hands both lists to the unit and releases them; then
    // the base's Dante step.
    bool XpushProjectToPhysicalDevice (Array<XPhysicalDevice*>& physicalDevices, bool load, bool skipDante,
                                       String& message) override;
    // The web server (with its one default page), the 3rd-party control table and the schedule
    // list; null, logged, when any cannot be made.
    XBaseObject* XcreateDefaultChild() override;
    // Nothing to check: true, the caller's status and message untouched.
    bool XvalidateDeviceForSave (KorvelResultStatus& status, String& message) override;
    // The web server's page editors, then the first editor of the schedule list and of the
    // 3rd-party table; panel type 2. Always true.
    bool XcreateObjectEditor (XBaseObject* owner, KorvelEditingPanelType& panelType, Array<XBaseObject*>& editors) override;
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child) override;   // null

    //==============================================================================
    XProjectWebServerContainer* XgetWebServerContainer();
    XProjectScheduleContainer* XgetScheduleContainer();
    XProjectThirdPartyControlContainer* XgetThirdPartyControlContainer();

    // What the last compile made; null before a compile, after a failed one and after a push.
    XCabrelonWebFileListConfig* XgetWebFileList() const noexcept      { return webFileList.get(); }
    XCabrelonPanelImageConfig* XgetImageList() const noexcept         { return imageList.get(); }

    //==============================================================================
    // The steps on a site master's parts, shared with the console device. `deviceFolder` is
    // the folder of the unit (XgetDeviceFolder), made by the caller. Each false result has set
    // status 2 and appended a message line, except where said.
    // Adds the images of every web page among `webServerChildren` to `imageList`.
    static bool XgenericGenerateImageList (Array<XBaseObject*>& webServerChildren, XCabrelonPanelImageConfig* imageList,
                                          KorvelResultStatus& status, String& message);
    // Compiles every web page and writes the home page, the passwords, the pages' parameter
    // configuration, each page and its object list, then the project file.
    static bool XgenericCompileWebPanels (const File& deviceFolder, XProjectContainer* project, XDeviceIDMap& deviceIDs,
                                         XDeviceIDMap& dspDeviceIDs, XDeviceGenericParameterMap& genericParameters,
                                         XDeviceDSPTypeMap& dspTypes, Array<XBaseObject*>& webServerChildren,
                                         KorvelResultStatus& status, String& message);
    static bool XgenericCompileScheduler (const File& deviceFolder, Array<XBaseObject*>& scheduleChildren,
                                         KorvelResultStatus& status, String& message);
    static bool XgenericCompile3rdPartyControl (const File& deviceFolder, Array<XBaseObject*>& thirdPartyChildren,
                                               XDeviceIDMap& deviceIDs, KorvelResultStatus& status, String& message);
    // True; the caller's status and message are not touched.
    static bool XgenericValidateDeviceForSave (KorvelResultStatus& status, String& message);
    // Lists the files of the compile in `deviceFolder`, the web assets and the pages in
    // `webFiles`, lists the unit in `physicalDevices` and asks it to load. The not-mapped line
    // for a unit that is no site master, the row 68 line without a web file list or image list,
    // the row 75 line when the unit refuses; false then. The lists are not released here.
    static bool XgenericPushProjectToPhysicalDevice (const String& deviceName, XPhysicalDevice* physicalDevice,
                                                    const File& deviceFolder, Array<XBaseObject*>& webServerChildren,
                                                    XCabrelonWebFileListConfig* webFiles, XCabrelonPanelImageConfig* imageList,
                                                    Array<XPhysicalDevice*>& physicalDevices, String& message);
    // Empties the parameter table of a web compile, deleting its inner sets.
    static void xcleanupControlHash (XSizableComponent::XWebControlMap& controlMap);

    // The folder of the unit's compiled files: "web/site_" and the mapped device ID in decimal,
    // in the system data folder (below "web", where the unit's proxy may read files). The web
    // tree lies in its "web" folder; the project, schedule and translator files beside it.
    // File() while the data folder is no absolute path.
    static File XgetDeviceFolder (int64 deviceID);

    // The home page's link to a page: "cgi/XLogin.php?PAGE=" and the percent-encoded web name
    // with ".html".
    static String XgetPageLoginURL (const String& webName);

    //==============================================================================
    static const String C_elementTag;                   // "CABRELON_SITE_MASTER_DEVICE"
    static const String C_allowedXMLNode[];             // "WEB_SERVER", "SCHEDULER", "THIRD_PARTY_CONTROL"
    static constexpr int C_allowedXMLNodeCount = 3;

    static const char* const C_styleFileList[];
    static constexpr int C_styleFileCount = 24;
    static const char* const C_javascriptFileList[];
    static constexpr int C_javascriptFileCount = 11;
    static const char* const C_cgiFileList[];
    static constexpr int C_cgiFileCount = 5;

    static constexpr const char* C_webFolderName = "web";
    static constexpr const char* C_deviceFolderPrefix = "site_";
    static constexpr const char* C_homePageFileName = "index.html";
    static constexpr const char* C_passwordFileName = "password.conf";
    static constexpr const char* C_webServerConfigFileName = "webserver.conf";
    static constexpr const char* C_schedulerFileName = "scheduler.conf";
    static constexpr const char* C_translatorFileName = "translator.conf";
    static constexpr const char* C_remoteConfigFolder = "../conf";

protected:
    // The element comes from a file: its children make the three containers and nothing else.
    bool xacceptsChildObjectID (KorvelObjectID id) const override;

private:
    void xreleaseLists();

    XCabrelonWebFileListConfig::Ptr webFileList;
    XCabrelonPanelImageConfig::Ptr imageList;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCabrelonSMDevice)
};
