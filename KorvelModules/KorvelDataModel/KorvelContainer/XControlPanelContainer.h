#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XUndoableContainer.h"
#include "KorvelDataModel/KorvelContainer/XLuaDriverBoundPage.h"
#include "KorvelDataModel/KorvelDevice/KorvelDeviceTypes.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingPicture.h"
#include "KorvelUtility/XXMLUtility.h"
#include <functional>

class XCabrelonPanelImageConfig;
class XControlBaseComponent;
class XModifiedMarkSweep;
class XDeviceGenericParameterID;

/*  One page of a control panel: a container of controls and drawing elements with what a page
    adds to a container: a page password with two log-out rules, a return-to-home time-out and a
    background colour and picture. Every page kind derives from it.

    The page never talks to the network itself: everything it does for its controls is a walk
    over its children that calls one operation of each control, in child order; children that
    are no controls are skipped.

    The page kinds differ only in a few values (element tag, file type, temporary file, paste
    bit, log prefix); the procedures they share (writing the page element, the page file, the
    default page from an embedded resource, pasting) are written here once and take those
    values as a parameter. */
class XControlPanelContainer : public XUndoableContainer,
                               public XLuaDriverBoundPage
{
public:
    XControlPanelContainer();
    ~XControlPanelContainer() override;

    //==============================================================================
    // Object protocol.
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXML (XmlElement* element) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    // On the base: the attributes, ">" and the children, without an element tag; each kind
    // wraps this in its own tag.
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    // The children in order; with a mark sweep begun, each child whose mark is its only one
    // has it cleared into the sweep as soon as it is written, while it is at hand.
    bool XupdateContainerXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    // After a save that swept the marks, only the page's own mark and those of the children
    // not swept are left to clear; otherwise as every named container does.
    bool XpropagateChildModifiedState (bool modified) override;

    // A save of the device that holds the page begins its open sweep on the page before it
    // writes it and ends it once the file is in place or the save failed; a failed save
    // forgets what was swept here (the sweep gives the marks back).
    void XbeginMarkSweep (XModifiedMarkSweep& sweep) noexcept;
    void XendMarkSweep (bool saved) noexcept;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool editable) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;

    // Added virtual operations, in slot order.
    // The run-time display of this page under `parent`, made by the factory; null when it
    // cannot be made. The caller owns it.
    virtual XBaseObject* XcreateControlDisplay (XBaseObject* parent);
    // Binds every control's parameter addresses to the physical devices of a compile (maps
    // keyed by project device ID). `status` and `message` are for the kinds that report.
    virtual bool XcompilePanel (XDeviceIDMap& devicePhysicalIDs, XDeviceIDMap& allDevicePhysicalIDs,
                                XDeviceGenericParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes,
                                KorvelResultStatus& status, String& message);

    //==============================================================================
    // Container hooks.
    bool XcreateObjectEditor (XBaseObject* owner, KorvelEditingPanelType& panelType, Array<XBaseObject*>& editors) override;
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child) override;

    //==============================================================================
    // What the run-time display and the controller shell read.
    bool XhasPanelPassword() const noexcept                 { return password.isNotEmpty(); }
    const String& XgetPanelPassword() const noexcept        { return password; }
    bool XisAutoLogout() const noexcept                     { return autoLogout; }
    bool XisTimeoutLogout() const noexcept                  { return timeoutLogout; }
    bool XisTimeoutHome() const noexcept                    { return timeoutHome; }
    int XgetTimeoutTime() const noexcept                    { return timeoutTime; }
    const String& XgetBackgroundColorName() const noexcept  { return backgroundColourName; }
    const String& XgetBackgroundImageName() const noexcept  { return background.XgetImageName(); }
    bool XisBackgroundImageInSystem() const noexcept        { return background.XisImageLocation(); }

    // True when the data block holds the picture of the present image name.
    bool XhasBackgroundImageData() const noexcept           { return background.XhasImageData(); }
    // The data block itself; the caller may read it in place.
    MemoryBlock* XgetBackgroundImageDataPtr() noexcept      { return background.XgetImageDataPtr(); }

    // Loads the picture of the image name (inside the data folder or among the embedded
    // resources only: the name comes from a panel file). False with the user message on failure;
    // the data block is then as it was.
    bool XloadBackgroundImageDataFromImageName (String& message);
    // Loads the picture file the user picked. False with the user message on failure.
    bool XloadBackgroundImageDataFromFile (const String& path, String& message);

    //==============================================================================
    // Walks over the controls.
    void XsynchronizeAllChildControlWithRemoteDSPValue();
    void XsynchronizeAll3rdPartyControlWithRemoteDSPValue();
    void XdetermineGenericProtocol (Array<unsigned int>& protocolIDs);
    void XdetermineGenericProtocol (StringArray& deviceIPs, Array<unsigned int>& protocolIDs,
                                    Array<XDeviceGenericParameterID*>& deviceParameters);
    void XdetermineLuaDriverProtocol (Array<unsigned int>& driverIDs);
    void XdetermineLuaDriverProtocol (StringArray& deviceIPs, Array<unsigned int>& driverIDs,
                                      Array<XDeviceGenericParameterID*>& deviceParameters);
    void XdetermineTaldorDeviceList (Array<int64>& deviceIDs);
    void XupdateTaldorControlObjectTargetDeviceID (short projectDeviceID, int64 physicalDeviceID);
    void XupdateUIObjectLuaDriverID (KorvelObjectID driverID) override;
    void XupdateUIObjectLuaDriverIDFromDeviceID (const HashMap<short, KorvelObjectID>& driverIDsByDevice);

    // Whether controls of the Taldor kind may be placed on the page; the page's parent decides.
    bool XisSupportTaldorControlElement() const;

    // Enters the page's background and the pictures of its picture-holding children into the
    // image list of a compiled panel, renaming each to its name in the list. False when a child
    // failed (it sets `status` and `message`).
    bool XgenerateImageList (XCabrelonPanelImageConfig& imageConfig, KorvelResultStatus& status, String& message);

    //==============================================================================
    // The property rows the page adds.
    static constexpr KorvelPropertyID C_propertyPassword = (KorvelPropertyID) 70;
    static constexpr KorvelPropertyID C_propertyAutoLogout = (KorvelPropertyID) 152;
    static constexpr KorvelPropertyID C_propertyTimeoutLogout = (KorvelPropertyID) 153;
    static constexpr KorvelPropertyID C_propertyBackgroundColor = (KorvelPropertyID) 154;
    static constexpr KorvelPropertyID C_propertyBackgroundImage = (KorvelPropertyID) 155;
    static constexpr KorvelPropertyID C_propertyTimeoutHome = (KorvelPropertyID) 201;
    static constexpr KorvelPropertyID C_propertyTimeoutTime = (KorvelPropertyID) 209;

    static constexpr int C_defaultTimeoutTime = 120;
    static constexpr KorvelObjectID C_controlDisplayObjectID = 215000;
    static constexpr KorvelObjectID C_controlPanelEditorObjectID = 220008;

    static const String C_allowedXMLNode[1];        // "COMPONENT"
    static const String C_allowSizeNames[3];
    static const int C_allowWidthList[3];
    static const int C_allowHeightList[3];

    static const String C_passwordTag;       // " PASSWORD=\""
    static const String C_autoLogoutTag;     // " AUTO_LOGOUT=\""
    static const String C_timeoutLogoutTag;  // " TIMEOUT_LOGOUT=\""
    static const String C_timeoutTimeTag;    // " TIMEOUT_TIME=\""
    static const String C_timeoutHomeTag;    // " TIMEOUT_HOME=\""
    static const String C_bgColorTag;        // " BG_COLOR=\""
    static const String C_imgNameTag;        // " BG_IMAGE=\""
    static const String C_imgDataTag;        // " BG_IMAGE_DATA=\""
    static const String C_imgLocationTag;    // " SYS=\""
    static const String C_noBackgroundColour; // "transparentBlack"

protected:
    // A kind's table of page sizes for the page-size dialog, which also offers a size of the
    // user's own; the page starts at the first entry.
    void xsetAllowedSizes (int count, const String* names, const int* widths, const int* heights);

    // What a page kind gives the shared procedures.
    struct XPanelKindValues
    {
        const char* elementTag;      // the page element, e.g. "TALDOR_PANEL"
        KorvelXMLType xmlType;       // XML_TYPE of its page file
        unsigned int pasteBit;       // its bit of the allowed-container mask
        const char* logPrefix;       // its class name, which begins every log line
    };

    // A line feed, "<" and the tag, the page (attributes, ">", children), a line feed and the
    // closing tag. False at the first failed write.
    bool xupdatePanelXML (FileOutputStream* stream, bool first, bool second, bool third, const XPanelKindValues& kind);
    // Asks for the memory that writing the page's controls reads, without waiting for it.
    void xprefetchControlsForWriting();
    // Reads the page file at `path` when its XML type is the kind's; otherwise shows message 2
    // and gives false without reading.
    bool xloadPanelXML (const String& path, const XPanelKindValues& kind);
    // Reads the first element with the kind's tag under the root of the file.
    bool xloadPanelXML (const File& file, const XPanelKindValues& kind);
    // Writes the page file through XUtility::XwriteFileThroughTemp: "temp_" + the name beside
    // `file`, readable by its owner only from its creation (a page may hold a password), renamed
    // over `file` once whole. A failure logs its step and leaves `file` and no temporary file.
    bool xsavePanelXML (const File& file, const XPanelKindValues& kind);
    // Reads the first element with the kind's tag under the root of an embedded page file.
    bool xloadPanelXMLFromResource (const char* resourceName, const XPanelKindValues& kind);
    // Whether the kind's bit is set in a pasted component's allowed-container mask.
    static bool xallowComponentPaste (unsigned int allowedContainerMask, const XPanelKindValues& kind) noexcept;

    // The read-only mark of the page's own property rows: read-only unless both the editing and
    // the editable flag are given, and then exactly when the page is marked non-editable.
    bool xisPropertyReadOnly (bool editing, bool editable) const noexcept;

    // The background rows of the kinds that edit colour and picture in the property grid: 154
    // the colour name, 155 the image name, in that order.
    void xaddBackgroundPropertyRows (XPropertyDataList& list, bool editing, bool editable);
    // Takes a change of 154 or 155: "DEFAULT" stores an empty colour; a new image name marks
    // the data block outdated, an empty one drops it. Every container listener then hears of
    // the new pair once, and the parent is told of the change. False for any other row.
    bool xupdateBackgroundProperty (KorvelPropertyID id, const var& value);

    // Only controls and drawing elements are read into a page: a page element arrives over the
    // network, and any other class made from it would be written back as something else.
    bool xacceptsChildObjectID (KorvelObjectID id) const override;

    // The child-order walk over the controls; other children are skipped.
    void xforEachControl (const std::function<void (XControlBaseComponent&)>& visit);

private:
    XModifiedMarkSweep* markSweep = nullptr;
    // By child index, whether the last sweeping write cleared the child's mark; empty when
    // there is none to take into the clearing after the save.
    std::vector<bool> sweptChildren;

    String backgroundColourName;
    XDrawingPicture background;
    String password;
    bool autoLogout = false;
    bool timeoutLogout = false;
    bool timeoutHome = false;
    int timeoutTime = C_defaultTimeoutTime;

    JUCE_LEAK_DETECTOR (XControlPanelContainer)
};
