#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XTaldorBaseDevice.h"
#include "KorvelID/XCabrelonPanelConfig.h"
#include "KorvelUtility/XXMLUtility.h"
#include <functional>
#include <optional>

/*  The Palvet controller device: the model of one touch-screen controller running this
    application. On the controller it is the object the program itself runs: the root component
    makes it (object 701003), switches its automatic mapping off and reads it from
    "ControlPanelConfig.xml"; each of its pages then becomes one run-time page display, and the
    root component reads its passwords, access time-out, screen-menu flag, Lua drivers and the
    processors it serves. In a project it models each controller of the installation: it is
    compiled (its controls bound to the physical devices of the project), saved and pushed to
    its unit as a compiled panel image; a Taldor DSP processor embeds one as its default
    controller and lists others as associated controllers.

    Its children are its pages ("TALDOR_PANEL" elements, XTaldorControlPanelContainer); nothing
    else is read as a child. Beside them it holds three passwords (configuration, load, access),
    an access time-out, the screen-menu flag, the Lua drivers its pages use and the Taldor DSP
    processors its controls address, each with the netlist hash that processor's design had when
    the controller was last pushed.

    The panel file arrives over the network, so everything read from it is outside input: page
    elements make only controller pages, list attributes are read token by token with bad
    tokens logged and skipped, and the two lists are bounded (C_settings). The passwords stay in
    clear text, as the file format has them; every file that holds them is its owner's alone
    from the moment it exists, and no password is ever logged.

    The three static operations compile, validate and push on what they are given, so that
    other devices that stand for a controller (the Vawen wall controller, the Cabrelon console)
    take the same road; the static helpers below are the pieces of that road they share.

    Message thread only, like the whole model; the only hand-over to another thread is the
    unit's load request, which holds its own reference to the compiled image. */
class XTaldorControlDevice : public XTaldorBaseDevice
{
public:
    // Mapped at once to `physicalDevice` when one is given (the factory passes its creation data).
    explicit XTaldorControlDevice (XPhysicalDevice* physicalDevice = nullptr);
    ~XTaldorControlDevice() override;

    //==============================================================================
    // Object life and XML, in slot order.
    // Passwords empty, access time-out -1, screen menu on, then the base's initialisation; the
    // three lists are left as they are.
    void XobjectInitialize() override;
    // The base's clone, then the passwords, the screen-menu flag and the access time-out (not
    // the lists). A target of another class is logged and gets nothing more.
    void XobjectClone (XBaseObject* target, bool flag) override;
    // The base's load: attributes, pages, points and card, then the automatic mapping.
    bool XloadXML (XmlElement* element) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    // A line feed, "<TALDOR_CONTROL_DEVICE", the base's and the own attributes, ">", the pages
    // and points, a line feed and the end tag. False at the first write that fails.
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    // The base's rows, then 69, 173, 174 (the three passwords), 175 (access time-out) and 200
    // (screen menu).
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;

    // Binds the pages' controls to the project's physical devices and rebuilds the Lua driver
    // list. `pushDevice` tells whether the device is mapped to a controller unit; status 1 when
    // it is not (the compile still runs).
    bool XcompileDevice (XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs, XDeviceGenericParameterMap& genericParameters,
                         XDeviceDSPTypeMap& dspTypes, bool& pushDevice, String& targetName, bool& targetOnline,
                         KorvelDSPNetlistModifiedType& modifiedType, String& message, KorvelResultStatus& status) override;
    // Saves the controller as a panel file, compiles it into a panel image with the generic
    // protocols and the Lua driver list its pages use, and asks the unit to load it; then the
    // base's Dante step. False with the message line of the step that failed.
    bool XpushProjectToPhysicalDevice (Array<XPhysicalDevice*>& physicalDevices, bool force, bool secondOption,
                                       String& message) override;
    // A controller page named "Page 1", added as a child; null (logged) when it cannot be made.
    XBaseObject* XcreateDefaultChild() override;
    // Binds the controls before a project is saved, so the file carries the current IDs.
    void XsaveDevicePreProcessing (XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs,
                                   XDeviceGenericParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes) override;
    bool XvalidateDeviceForSave (KorvelResultStatus& status, String& message) override;
    // One page editor per controller page, in display order. Always true.
    bool XcreateObjectEditor (XBaseObject* owner, KorvelEditingPanelType& panelType, Array<XBaseObject*>& editors) override;
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child) override;

    //==============================================================================
    // The panel file.
    // Checks the header (type 3, otherwise the warning with message 2), then reads the device.
    bool XloadTaldorControlDeviceXML (const String& path);
    // Reads the first TALDOR_CONTROL_DEVICE element under the root; no header check.
    bool XloadTaldorControlDeviceXML (const File& file);
    // Writes the panel file through "temp_" + its name beside it, renamed over the target; the
    // device and its pages are then not modified.
    bool XsaveTaldorControlDeviceXML (const String& path);
    bool XsaveTaldorControlDeviceXML (const File& file);
    // The pages alone in the same file frame (no device element).
    bool XexportUniversalControlDesign (const File& file);

    //==============================================================================
    // What the controller shell reads.
    const String& XgetConfigPassword() const noexcept                   { return configPassword; }
    const String& XgetLoadPassword() const noexcept                     { return loadPassword; }
    const String& XgetAccessPassword() const noexcept                   { return accessPassword; }
    int XgetAccessTimeout() const noexcept                              { return accessTimeout; }
    bool XgetDisplayScreenMenu() const noexcept                         { return displayScreenMenu; }
    const Array<int64>& XgetTaldorDSPDeviceList() const noexcept        { return dspDeviceIDs; }
    const StringArray& XgetTaldorDSPNetlistHashList() const noexcept    { return dspNetlistHashes; }

    //==============================================================================
    // Lua drivers.
    void XclearLocallyInstalledLuaDriverID();
    // Appends the ID unless the list holds it already.
    void XaddLocallyInstalledLuaDriverID (unsigned int id);
    // Appends the device's IDs that `ids` lacks, in the device's order; the device's count.
    int XgetListOfLocallyInstalledLuaDriverID (Array<unsigned int>& ids) const;
    // Rebuilds the list from the pages: each driver once, in order of first use.
    void xupdateLuaDriverInstalledList();
    // The Lua driver and generic-protocol definition IDs the pages' controls use, each once,
    // added to `ids` page by page in child order.
    void XdetermineLuaDriverProtocol (Array<unsigned int>& ids);
    void XdetermineGenericProtocol (Array<unsigned int>& ids);

    //==============================================================================
    // Served Taldor DSP processors.
    // Empties both lists, then collects the processors' device IDs from the pages.
    void XdetermineTaldorDeviceList();
    // Answers the compiled netlist hash of a project device that is a Taldor DSP processor
    // (empty when it has no compiled netlist), and none for any other device.
    using XCompiledNetlistHashOf = std::function<std::optional<String> (XBaseObject& projectDevice)>;
    // Collects the IDs from the pages, then gives each the hash of the first processor of the
    // project mapped to it (`hashOf` tells which devices are processors), or an empty hash.
    void XsetupTaldorDSPDeviceList (const Array<XBaseObject*>& projectDevices, const XCompiledNetlistHashOf& hashOf);
    void XclearTaldorDeviceList();

    //==============================================================================
    // Re-targeting, done by the pages.
    void XupdateTaldorControlObjectTargetDeviceID (uint16 projectDeviceID, int64 physicalDeviceID);
    void XupdateUIObjectLuaDriverIDFromDeviceID (const HashMap<short, KorvelObjectID>& driverIDsByDevice);

    //==============================================================================
    // The controller road, on what it is given.
    // Compiles every controller page of `pages` in order; false at the first page that fails.
    static bool XgenericCompileTaldorControlDevice (XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs,
                                                    XDeviceGenericParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes,
                                                    const Array<XBaseObject*>& pages, KorvelResultStatus& status, String& message);
    // Status 0, true; the message is not touched.
    static bool XgenericValidateDeviceForSave (KorvelResultStatus& status, String& message);
    // Hands `image` (hash made again) with the Lua driver list text and the name to a controller
    // unit and records the unit in `pushedDevices`. The not-mapped line for a unit that is no
    // controller unit, the message-68 line without an image, the message-75 line when the unit
    // refuses; false then.
    static bool XgenericPushProjectToPhysicalDevice (const String& deviceName, XPhysicalDevice* physicalDevice,
                                                     XCabrelonPanelConfig* image, Array<XPhysicalDevice*>& pushedDevices,
                                                     const String& luaDriverList, String& message);

    //==============================================================================
    // Pieces of the road that the other panel devices share.
    // Whether the unit can take a controller's panel image (a Taldor control panel or a unit
    // running this application).
    static bool XisControllerUnit (const XPhysicalDevice* physicalDevice);
    // Whether the factory makes this class for the object ID (701003 and the further models).
    static bool XisControlDeviceObjectID (KorvelObjectID id) noexcept;
    // A working file of a compile or push: the mapped device ID in signed decimal, "temp_" and
    // the name, in the system data folder.
    static File XgetWorkingFile (int64 deviceID, const String& fileName);
    // Writes a device file through the one writer (XUtility::XwriteFile), its owner's alone from
    // its first byte: the header of `type`, the body and the footer, renamed over `target` (over
    // the file an own symbolic link leads to; another user's link is refused). Each failing step
    // is logged as `logPrefix` + ": Error ..." (creating temp file, writing header, writing panel
    // XML, writing footer, copying temp file) or ": Refused target, nothing written"; false then,
    // with the target as it was and no temporary file left. A `durable` file reaches the disk
    // before it takes the target's name; one that is not is a working file, read back at once
    // and deleted: made new at `target` itself when the name is free, never synced, and
    // renamed only over something already there. Either is checked whole by its size.
    static bool XwriteDeviceFile (const File& target, KorvelXMLType type, const String& logPrefix,
                                  const std::function<bool (FileOutputStream&)>& writeBody, bool durable = true);
    // Reads the whole file into the image's panel buffer and hashes it (the hash of these bytes
    // is made when it is first asked for: XCabrelonPanelConfig::XgenerateHashOnDemand); false
    // when the file cannot be opened or read whole (nothing is hashed then).
    static bool XloadPanelBuffer (XCabrelonPanelConfig& image, const File& file);
    // Writes the definitions of `protocolIDs` into `workingFile` (made anew, its owner's alone
    // from its creation) and reads the file back whole, at most `maxBytes`, into the buffer that
    // `makeBuffer` gives for its length. False, with the line `logPrefix` + ": Cannot write or
    // read back " + the path, when either fails. The working file is left where it is.
    static bool XexportGenericProtocolFile (const Array<unsigned int>& protocolIDs, const File& workingFile, unsigned int maxBytes,
                                            const std::function<unsigned char* (unsigned int)>& makeBuffer,
                                            const String& logPrefix);
    // Saves a panel device with `save` into `panelFile` (made anew, its owner's alone from its
    // creation, for it holds the passwords), reads it into the image's panel buffer and hashes
    // it; the file is deleted afterwards. False when either fails; `saved` tells which.
    static bool XsavePanelBuffer (XCabrelonPanelConfig& image, const File& panelFile,
                                  const std::function<bool (const File&)>& save, bool& saved);
    // Drops the image's generic-protocol buffer; then, when `protocolIDs` is not empty, writes
    // their definitions into `workingFile` (made anew) and reads it back into the image's
    // generic-protocol buffer. False when the file cannot be written whole or read back (the
    // image then has no generic-protocol buffer). The working file is deleted afterwards unless
    // `keepWorkingFile`.
    static bool XattachGenericProtocols (XCabrelonPanelConfig& image, const Array<unsigned int>& protocolIDs,
                                         const File& workingFile, bool keepWorkingFile);
    // The locally installed Lua driver list that each panel device keeps (each ID once, in
    // order). Appends the list's IDs not yet in `ids`; the list's size.
    static int XappendLuaDriverList (const Array<unsigned int>& list, Array<unsigned int>& ids);
    // The list becomes the IDs of `used`, each once, in order.
    static void XreplaceLuaDriverList (Array<unsigned int>& list, const Array<unsigned int>& used);
    // The list becomes what the element's INSTALLED_DRIVERS attribute names (see
    // XreadLuaDriverList); empty without it.
    static void XreadLuaDriverAttribute (const XmlElement& element, Array<unsigned int>& list, const String& logPrefix);
    // Whether the file at `path` has a header of `type`.
    static bool XisDeviceFileOfType (const String& path, KorvelXMLType type);
    // Parses a device file and hands its `elementTag` child under the root to `load`. A missing
    // file, a parse error or a missing element is logged as `logPrefix` + ": ..."; false then.
    static bool XreadDeviceFile (const File& file, const String& elementTag, const String& logPrefix,
                                 const std::function<bool (XmlElement*)>& load);
    // The IDs as unsigned decimal numbers separated by one blank; empty for none.
    static String XformIDListText (const Array<unsigned int>& ids);
    // Reads an INSTALLED_DRIVERS text into `ids` (appended in order, duplicates kept): empty and
    // non-numeric tokens are skipped with a log line, and past C_settings.maxLuaDrivers the rest
    // is ignored with a log line. `logPrefix` begins the log lines.
    static void XreadLuaDriverList (const String& text, Array<unsigned int>& ids, const String& logPrefix);

    //==============================================================================
    // Bounds of what a panel file may list and of what a push reads.
    struct XSettings
    {
        int maxLuaDrivers = 256;          // INSTALLED_DRIVERS entries
        int maxServedDSPDevices = 1024;   // DSP_DEVICES entries
        // The largest saved panel file a push reads into its image (the image's own bound).
        unsigned int maxPanelFileBytes = XCabrelonPanelConfig::C_maxPanelConfigSize;
    };
    static XSettings C_settings;

    static const String C_elementTag;               // "TALDOR_CONTROL_DEVICE"
    static const String C_allowedXMLNode[1];        // "TALDOR_PANEL"
    static const String C_passwordTag;              // " PASSWORD=\""
    static const String C_loadPasswordTag;          // " LOAD_PASSWORD=\""
    static const String C_accessPasswordTag;        // " ACCESS_PASSWORD=\""
    static const String C_accessTimeoutTag;         // " ACCESS_TIMEOUT=\""
    static const String C_displayScreenMenuTag;     // " SCREEN_MENU=\""
    static const String C_installedDriversTag;      // "INSTALLED_DRIVERS"
    static const String C_dspDevicesTag;            // "DSP_DEVICES"
    static const String C_dspHashTag;               // "DSP_HASH_"
    static const String C_pushPanelFileName;        // "TaldorControlDevice.xml"
    static const String C_pushGenericProtocolFileName; // "ControlGenericProtocol.xml"

    static constexpr KorvelObjectID C_defaultObjectID = 701003;
    static constexpr KorvelObjectID C_controllerPageObjectID = 130020;
    static constexpr KorvelObjectID C_pageEditorObjectID = 220011;

    static constexpr KorvelPropertyID C_propertyConfigPassword = (KorvelPropertyID) 69;
    static constexpr KorvelPropertyID C_propertyLoadPassword = (KorvelPropertyID) 173;
    static constexpr KorvelPropertyID C_propertyAccessPassword = (KorvelPropertyID) 174;
    static constexpr KorvelPropertyID C_propertyAccessTimeout = (KorvelPropertyID) 175;
    static constexpr KorvelPropertyID C_propertyScreenMenu = (KorvelPropertyID) 200;

protected:
    // A page element makes a controller page and nothing else: the element arrives over the
    // network, and any other class read from it would be written back under another tag.
    bool xacceptsChildObjectID (KorvelObjectID id) const override;

private:
    // Reads DSP_DEVICES and the DSP_HASH_ attributes of its tokens.
    void xreadServedDevices (const XmlElement& element);
    bool xwriteOwnAttributes (FileOutputStream& stream) const;

    XCabrelonPanelConfig::Ptr panelConfig;      // only while a push runs
    String configPassword;
    String loadPassword;
    String accessPassword;
    int accessTimeout = -1;
    bool displayScreenMenu = true;
    Array<unsigned int> luaDriverIDs;
    Array<int64> dspDeviceIDs;
    StringArray dspNetlistHashes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTaldorControlDevice)
};
