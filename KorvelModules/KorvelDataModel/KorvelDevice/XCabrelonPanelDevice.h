#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonDevice.h"
#include "KorvelID/XCabrelonPanelConfig.h"
#include "KorvelID/XCabrelonPanelImageConfig.h"

/*  The Cabrelon touch panel and the panel application that runs on a PC, as devices of a
    project. Their content is a set of panel pages; the device writes itself and its pages as a
    panel file, compiles the pages' controls against the project's devices, collects the pages'
    pictures into an image list, and on going online sends the panel file and the image list to
    the unit it is mapped to.

    The two are twins: XCabrelonPanelDevice does all the work, and what tells them apart (names,
    page kind, unit kind, editor, what the panel file carries) is one XKind table each. The
    compile, image-list, validate and push steps are static functions on a device's parts, so
    that the console device, which can act as either panel, takes the same road with its own
    children, name, unit and images.

    Between a compile and the following push the device holds the image list the compile made; a
    failed compile and every push release it. The panel image exists only inside a push. Panel
    files are outside input and hold the pages' passwords: every file written here is its
    owner's alone from the moment it exists. Message thread only; the unit's load request holds
    its own references to the two images. */
class XCabrelonPanelDevice : public XCabrelonDevice
{
public:
    // What one of the twins is.
    struct XKind
    {
        const char* className;          // begins the log lines: "XCabrelonTouchDevice"
        const char* loadName;           // "XloadTouchDeviceXML"
        const char* saveName;           // "XsaveTouchDeviceXML"
        const char* pageLogName;        // "touch panel", in the default page's log line
        const char* elementTag;         // "OZKPANEL_TOUCH_DEVICE"
        const String* allowedChildTag;  // one entry: "TOUCH_PANEL"
        KorvelObjectID pageObjectID;    // the default page: 130013
        const KorvelObjectID* pageObjectIDs;   // the page object IDs a panel file may name
        int pageObjectIDCount;
        KorvelObjectID editorObjectID;  // the page editor: 220011
        bool writesRawRanges;           // the second flag of the model writer in the panel file
        const char* pushFileName;       // after the device ID and "temp_": "PanelDevice.xml"
        const char* compileCode;        // the internal-error code of a failed compile: "TOUCH0001"
        bool (*isPage) (const XBaseObject*);
        bool (*isUnit) (const XPhysicalDevice*);
        // Queues the load of the two images on a unit of this kind (isUnit true).
        bool (*loadOnUnit) (XPhysicalDevice*, XCabrelonPanelConfig*, XCabrelonPanelImageConfig*, const String& deviceName);
    };

    XCabrelonPanelDevice (const XKind& kind, XPhysicalDevice* physicalDevice);
    ~XCabrelonPanelDevice() override;

    //==============================================================================
    // Object side.
    bool XloadXML (XmlElement* element) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    // A line feed, "<" and the element name, the card-based attributes, ">", the pages, a line
    // feed and the end tag; the flags are passed on unchanged. False at the first write that fails.
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;

    //==============================================================================
    // Device side.
    // Not mapped to a unit of this kind: true, mapped false, status 1, nothing else. Otherwise
    // compiles the pages into a new image list; a failure releases it, sets status 2 and leaves
    // a line in the message.
    bool XcompileDevice (XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs, XDeviceGenericParameterMap& genericParameters,
                         XDeviceDSPTypeMap& dspTypes, bool& mapped, String& physicalDeviceName, bool& online,
                         KorvelDSPNetlistModifiedType& modifiedType, String& message, KorvelResultStatus& status) override;
    // Writes the panel file for the unit, reads it back whole into a panel image and hands it
    // with the image list to the unit; then the base's Dante step. Both images are released
    // whatever the outcome.
    bool XpushProjectToPhysicalDevice (Array<XPhysicalDevice*>& physicalDevices, bool load, bool skipDante,
                                       String& message) override;
    // A page of the kind named "Page 1", added as a child; null (logged) when it cannot be made.
    XBaseObject* XcreateDefaultChild() override;
    // Binds the controls before a project is saved; the outcome is dropped.
    void XsaveDevicePreProcessing (XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs,
                                   XDeviceGenericParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes) override;
    bool XvalidateDeviceForSave (KorvelResultStatus& status, String& message) override;
    // One page editor per page of the kind, in display order; panel type 1. Always true.
    bool XcreateObjectEditor (XBaseObject* owner, KorvelEditingPanelType& panelType, Array<XBaseObject*>& editors) override;
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child) override;

    //==============================================================================
    // The image list of the last compile; null before one, after a failed one and after a push.
    XCabrelonPanelImageConfig* XgetImageList() const noexcept   { return imageList.get(); }
    const XKind& XgetKind() const noexcept                      { return kind; }

    //==============================================================================
    // The steps on a device's parts, the same for both twins.
    // Every page among `children` compiles itself, in order; other children are skipped. False
    // at the first page that fails, with status 2 and a line (the internal-error line of
    // `code` when the page gave none).
    static bool XcompilePages (XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs, XDeviceGenericParameterMap& genericParameters,
                               XDeviceDSPTypeMap& dspTypes, const Array<XBaseObject*>& children, const String& code,
                               KorvelResultStatus& status, String& message);
    // Every page among `children` enters its pictures into `images`; false at the first page that
    // fails, with status 2 and a line as above. Without an image list: false.
    static bool XcollectPageImages (const Array<XBaseObject*>& children, XCabrelonPanelImageConfig* images, const String& code,
                                    KorvelResultStatus& status, String& message);
    // Hands the two images to a unit of the kind and lists it in `physicalDevices` before the
    // load is asked for. The not-mapped line for a unit of another kind, the row 68 line when an
    // image is missing (the unit is not listed then), the row 75 line when the unit refuses.
    // The panel's hash is made here (owed until it is asked for) unless `panelHashed` says that
    // it was made over the panel's present bytes already (a read-back does so).
    static bool XpushToUnit (const XKind& kind, const String& deviceName, XPhysicalDevice* physicalDevice,
                             XCabrelonPanelConfig* panel, XCabrelonPanelImageConfig* images,
                             Array<XPhysicalDevice*>& physicalDevices, String& message, bool panelHashed = false);

protected:
    // The panel file by path: a file of another kind shows the row 2 warning (no log); false.
    bool xloadPanelDeviceFile (const String& path);
    // The panel file: the device element under the root is read; a missing file or element is
    // logged and leaves the device as it was.
    bool xloadPanelDeviceFile (const File& file);
    // Through "temp_" + the name beside the target, renamed over it; the device is
    // then not modified. A failed save leaves no temporary file behind. A push file, read back at
    // once and deleted, is not `durable`: it is not synced to the disk.
    bool xsavePanelDeviceFile (const File& file, bool durable = true);

    bool xacceptsChildObjectID (KorvelObjectID id) const override;

    template <typename Page>
    static bool xisPageOf (const XBaseObject* object)       { return dynamic_cast<const Page*> (object) != nullptr; }
    template <typename Unit>
    static bool xisUnitOf (const XPhysicalDevice* unit)     { return dynamic_cast<const Unit*> (unit) != nullptr; }
    template <typename Unit>
    static bool xloadOnUnitOf (XPhysicalDevice* unit, XCabrelonPanelConfig* panel, XCabrelonPanelImageConfig* images,
                               const String& deviceName)
    {
        auto* typed = dynamic_cast<Unit*> (unit);
        return typed != nullptr && typed->XloadDevicePanelConfig (panel, images, deviceName);
    }

private:
    String xlogPrefix (const char* operation) const;

    const XKind& kind;
    XCabrelonPanelConfig::Ptr panelConfig;          // only while a push runs
    XCabrelonPanelImageConfig::Ptr imageList;       // from a compile to the next push

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCabrelonPanelDevice)
};

//==============================================================================
/*  The Cabrelon touch panel: pages of 800 x 430, the panel file carrying the controls' raw
    ranges and panel attributes, pushed as "<device ID>temp_PanelDevice.xml". */
class XCabrelonTouchDevice : public XCabrelonPanelDevice
{
public:
    explicit XCabrelonTouchDevice (XPhysicalDevice* physicalDevice = nullptr);
    ~XCabrelonTouchDevice() override;

    bool XloadTouchDeviceXML (const String& path);
    bool XloadTouchDeviceXML (const File& file);
    bool XsaveTouchDeviceXML (const String& path);
    bool XsaveTouchDeviceXML (const File& file);

    // The steps on a device's parts, which the console device calls when it acts as a touch panel.
    static bool XgenericCompileTouchDevice (XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs,
                                           XDeviceGenericParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes,
                                           Array<XBaseObject*>& children, KorvelResultStatus& status, String& message);
    static bool XgenericGenerateImageList (Array<XBaseObject*>& children, XCabrelonPanelImageConfig* images,
                                          KorvelResultStatus& status, String& message);
    // True; the caller's status and message are not touched.
    static bool XgenericValidateDeviceForSave (KorvelResultStatus& status, String& message);
    static bool XgenericPushProjectToPhysicalDevice (const String& deviceName, XPhysicalDevice* physicalDevice,
                                                    XCabrelonPanelConfig* panel, XCabrelonPanelImageConfig* images,
                                                    Array<XPhysicalDevice*>& physicalDevices, String& message);

    static const XKind C_kind;
    static const String C_allowedXMLNode[1];        // "TOUCH_PANEL"

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCabrelonTouchDevice)
};

//==============================================================================
/*  The panel application on a PC: the same pages without the controls' raw ranges in the panel
    file, pushed as "<device ID>temp_PCPanelDevice.xml". */
class XCabrelonPCDevice : public XCabrelonPanelDevice
{
public:
    explicit XCabrelonPCDevice (XPhysicalDevice* physicalDevice = nullptr);
    ~XCabrelonPCDevice() override;

    bool XloadPCDeviceXML (const String& path);
    bool XloadPCDeviceXML (const File& file);
    bool XsavePCDeviceXML (const String& path);
    bool XsavePCDeviceXML (const File& file);

    // The steps on a device's parts, which the console device calls when it acts as a PC panel.
    static bool XgenericCompileTouchDevice (XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs,
                                           XDeviceGenericParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes,
                                           Array<XBaseObject*>& children, KorvelResultStatus& status, String& message);
    static bool XgenericGenerateImageList (Array<XBaseObject*>& children, XCabrelonPanelImageConfig* images,
                                          KorvelResultStatus& status, String& message);
    // True; the caller's status and message are not touched.
    static bool XgenericValidateDeviceForSave (KorvelResultStatus& status, String& message);
    static bool XgenericPushProjectToPhysicalDevice (const String& deviceName, XPhysicalDevice* physicalDevice,
                                                    XCabrelonPanelConfig* panel, XCabrelonPanelImageConfig* images,
                                                    Array<XPhysicalDevice*>& physicalDevices, String& message);

    static const XKind C_kind;
    static const String C_allowedXMLNode[1];        // "PC_PANEL"

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCabrelonPCDevice)
};
