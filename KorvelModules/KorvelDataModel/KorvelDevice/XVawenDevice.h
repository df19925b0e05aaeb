#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XTaldorBaseDevice.h"

class XCabrelonPanelConfig;
class XVawenPhysicalDevice;

/*  The model of a Vawen wall controller: a wall-mounted unit of the Taldor family with a small
    key panel. Its pages are Vawen panel pages ("VAWEN_PANEL"); it keeps two passwords, a logo
    (name and image bytes) that its system-view card draws and that travels in its panel file,
    and the Lua drivers its pages use. It is compiled and pushed like the Palvet controller: the
    compile binds the pages' controls to the units of the project, the push writes the device
    as a Vawen panel file, turns it into a panel image with its hash, adds the generic protocols
    the pages use and the Lua driver list, and queues all of it on the unit's proxy.

    The passwords stay in clear text, as the unit reads them; every file that holds them (the
    panel file, its temporary file and the push's working files) is its owner's alone from its
    creation, and no password is ever logged.

    A panel file arrives from outside: the logo bytes go through the bounded decoder, the Lua
    driver list is read as the controller reads it (bad tokens skipped, bounded by the
    controller's settings), and only Vawen pages are read as children. The steps of the road
    that the controller has already (file writing, working files, image, generic protocols)
    are the controller's own static pieces.

    Lives in a project on the designer side; message thread only. */
class XVawenDevice : public XTaldorBaseDevice
{
public:
    // Mapped at once to `physicalDevice` when one is given (see XBaseDevice).
    explicit XVawenDevice (XPhysicalDevice* physicalDevice = nullptr);
    ~XVawenDevice() override;

    //==============================================================================
    // Object protocol, in slot order.
    // The Taldor device base's initialisation with empty passwords and logo; the container is
    // 200 wide and 800 high. The Lua driver list is left as it is.
    void XobjectInitialize() override;
    // The base clone, then the passwords, the logo name and the logo data (not the Lua list).
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXML (XmlElement* element) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    // A line feed, "<VAWEN_DEVICE", the base and own attributes, ">", the pages and the rest of
    // the card-connectivity body, a line feed and the closing tag.
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    // The base's rows, then 69 password and 70 control password.
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;
    // 69 and 70 take only a simple password (empty or four digits); another text shows message
    // 424 and is not stored.
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;
    // Only a device mapped to a Vawen unit is compiled; any other gives status 1 and true.
    bool XcompileDevice (XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs, XDeviceGenericParameterMap& genericParameters,
                         XDeviceDSPTypeMap& dspTypes, bool& pushDevice, String& targetName, bool& targetOnline,
                         KorvelDSPNetlistModifiedType& modifiedType, String& message, KorvelResultStatus& status) override;
    bool XpushProjectToPhysicalDevice (Array<XPhysicalDevice*>& physicalDevices, bool force, bool keepDanteConfiguration,
                                       String& message) override;
    // The first page, read from the embedded page file the device definition names.
    XBaseObject* XcreateDefaultChild() override;
    bool XvalidateDeviceForSave (KorvelResultStatus& status, String& message) override;
    // An editor for the first page only.
    bool XcreateObjectEditor (XBaseObject* owner, KorvelEditingPanelType& panelType, Array<XBaseObject*>& editors) override;
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child) override;

    //==============================================================================
    // Passwords and logo.
    const String& XgetConfigPassword() const noexcept     { return password; }
    const String& XgetControlPassword() const noexcept    { return controlPassword; }
    const String& XgetLogoName() const noexcept           { return logoName; }
    // Sets the name and reports the device modified.
    void XsetLogoName (const String& name);
    // The logo bytes (null when there are none); their number goes to `size`.
    const void* XgetLogoData (size_t& size) const noexcept;
    // The block itself, for the view to fill from an image file.
    MemoryBlock& XgetLogoMemoryBlock() noexcept           { return logoData; }

    //==============================================================================
    // Lua drivers.
    void XclearLocallyInstalledLuaDriverID();
    // Appends the ID unless the list holds it.
    void XaddLocallyInstalledLuaDriverID (unsigned int driverID);
    // Appends every ID of the device's list that `driverIDs` lacks, in the device's order; the
    // number of IDs in the device's list.
    int XgetListOfLocallyInstalledLuaDriverID (Array<unsigned int>& driverIDs) const;
    // Rebuilds the list from the pages: each driver once, in order of first use.
    void xupdateLuaDriverInstalledList();

    // Walks over the Vawen pages, in child order.
    void XdetermineGenericProtocol (Array<unsigned int>& protocolIDs);
    void XdetermineLuaDriverProtocol (Array<unsigned int>& driverIDs);
    void XupdateUIObjectLuaDriverIDFromDeviceID (const HashMap<short, KorvelObjectID>& driverIDsByDevice);

    //==============================================================================
    // The Vawen panel file. The path overload checks the header's XML type (13) first and shows
    // message 2 for another; the file overload reads the first "VAWEN_DEVICE" under the root.
    bool XloadVawenDeviceXML (const String& path);
    bool XloadVawenDeviceXML (const File& file);
    // Through "temp_" + the name beside the target (its owner's alone from its creation), then
    // renamed over the target; the controls add their device value ranges.
    bool XsaveVawenDeviceXML (const String& path);
    bool XsaveVawenDeviceXML (const File& file);

    //==============================================================================
    // The steps the device runs with its own pages and unit, open to a caller that has them.
    // Compiles every Vawen page in order; false with the not-mapped line when `physicalDevice`
    // is no Vawen unit, false at the first page that fails.
    static bool XgenericCompileVawenDevice (XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs,
                                            XDeviceGenericParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes,
                                            const Array<XBaseObject*>& pages, const String& deviceName,
                                            XPhysicalDevice* physicalDevice, KorvelResultStatus& status, String& message);
    // Queues the image with the Lua driver list on a Vawen unit and adds the unit to the pushed
    // list. False with the not-mapped line (no Vawen unit), the message-68 line (no image) or
    // the message-67 line (the unit refused).
    static bool XgenericPushProjectToPhysicalDevice (const String& deviceName, XPhysicalDevice* physicalDevice,
                                                     XCabrelonPanelConfig* image, Array<XPhysicalDevice*>& physicalDevices,
                                                     const String& luaDriverList, String& message);

    static const String C_elementTag;              // "VAWEN_DEVICE"
    static const String C_allowedXMLNode[1];       // "VAWEN_PANEL"
    static const String C_passwordTag;             // " PASSWORD=\""
    static const String C_ctrlPasswordTag;         // " CTRL_PASSWORD=\""
    static const String C_qvdLogoNameTag;          // " LOGO=\""
    static const String C_qvdLogoDataTag;          // " LOGO_DATA=\""
    static const String C_installedDriversTag;     // " INSTALLED_DRIVERS=\""
    static const String C_panelFileName;           // "VawenDevice.xml"
    static const String C_genericProtocolFileName; // "ControlGenericProtocol.xml"

    static constexpr int C_containerWidth = 200;
    static constexpr int C_containerHeight = 800;
    static constexpr KorvelObjectID C_pageObjectID = 130023;
    static constexpr KorvelObjectID C_pageEditorObjectID = 220018;
    static constexpr KorvelPropertyID C_propertyPassword = (KorvelPropertyID) 69;
    static constexpr KorvelPropertyID C_propertyControlPassword = (KorvelPropertyID) 70;

protected:
    // Only Vawen pages are read as children: the element comes from a file.
    bool xacceptsChildObjectID (KorvelObjectID id) const override;

private:
    // The not-mapped line: message 12, the name, message 15 and a line feed.
    static String xnotMappedLine (const String& deviceName);
    // The message's text followed directly by the name and a line feed.
    static String xnamedLine (int messageID, const String& deviceName);
    // Fills `panelConfig` from the device saved as a panel file and from the generic protocols
    // of its pages: false with the line appended when the panel or the generic-protocol working
    // file cannot be written or read back.
    bool xbuildPanelImage (String& message);

    ReferenceCountedObjectPtr<XCabrelonPanelConfig> panelConfig;
    String password;
    String controlPassword;
    String logoName;
    MemoryBlock logoData;
    Array<unsigned int> luaDriverIDs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XVawenDevice)
};
