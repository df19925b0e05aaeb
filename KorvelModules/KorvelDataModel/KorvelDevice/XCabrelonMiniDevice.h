#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonDevice.h"
#include "KorvelID/XCabrelonPanelConfig.h"
#include "KorvelID/XDSPKorvelSchematic.h"

class XControlPanelMiniContainer;

/*  A Cabrelon mini wall panel in a project: a small panel with a fixed set of keys and a dial,
    modelled by one mini panel page whose controls are bound to parameters of the project's
    devices.

    Going online, the compile turns the page into the panel's control table (64-byte records,
    XCabrelonMiniPanelConfig) and makes an empty schematic image beside it; the push saves the
    device as a mini panel file, reads that file back whole into the schematic image and hands
    both images to the physical mini panel, which loads them on its proxy's worker thread. The
    images live from a compile to the next push: a failed compile holds none, and every push
    drops both, whatever its outcome.

    The compile, validate and push steps are static and work on what they are given, so that the
    console device acting as a mini panel takes the same road with its own children, name,
    physical device and images.

    The panel file is outside input: only mini panel pages are read as children. Message thread
    only, like the whole model; the proxy keeps its own references to the images it loads. */
class XCabrelonMiniDevice : public XCabrelonDevice
{
public:
    // Mapped at once to `physicalDevice` when one is given (the factory passes its creation data).
    explicit XCabrelonMiniDevice (XPhysicalDevice* physicalDevice = nullptr);
    ~XCabrelonMiniDevice() override;

    //==============================================================================
    // XML, in slot order: the card-based device's attributes, points, card and pages.
    bool XloadXML (XmlElement* element) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    // A line feed, "<OZKPANEL_MINI_DEVICE", the attributes, ">", the pages and points, a line
    // feed and the end tag. False at the first write that fails.
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;

    //==============================================================================
    // Going online.
    // Unmapped (or mapped to another kind of unit): mapped false, status 1, true, nothing else.
    // Otherwise new images for the mapped unit, the page compiled into the control table and
    // modified 0; a failure drops both images and answers false with status 2 and its line.
    bool XcompileDevice (XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs, XDeviceGenericParameterMap& genericParameters,
                         XDeviceDSPTypeMap& dspTypes, bool& mapped, String& physicalDeviceName, bool& online,
                         KorvelDSPNetlistModifiedType& modified, String& message, KorvelResultStatus& status) override;
    // Saves the device into the push file, reads it back whole into the schematic image, asks the
    // unit to load both images and then runs the card-based device's Dante step. Both images are
    // dropped on every path; false with the line of the step that failed.
    bool XpushProjectToPhysicalDevice (Array<XPhysicalDevice*>& pushed, bool loadFlag, bool skipDante, String& message) override;
    // The page of the model's embedded template, added as a child; null (logged) without one.
    XBaseObject* XcreateDefaultChild() override;
    // Nothing to check: true, the caller's status and message untouched.
    bool XvalidateDeviceForSave (KorvelResultStatus& status, String& message) override;
    // Panel type 0 and one mini panel editor for the first child when it is a mini panel page.
    bool XcreateObjectEditor (XBaseObject* owner, KorvelEditingPanelType& panelType, Array<XBaseObject*>& editors) override;
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child) override;

    //==============================================================================
    // The mini panel file (XML type 6).
    // Checks the header (type 6, otherwise the warning with message 2), then reads the device.
    bool XloadMiniPanelDeviceXML (const String& path);
    // Reads the first OZKPANEL_MINI_DEVICE element under the root; no header check.
    bool XloadMiniPanelDeviceXML (const File& file);
    // Writes the file through "temp_" + its name beside it, renamed over the target; the device
    // and its page are then not modified.
    bool XsaveMiniPanelDeviceXML (const String& path);
    bool XsaveMiniPanelDeviceXML (const File& file);

    //==============================================================================
    // The images a compile made, or null (none before a compile, none after a push).
    XCabrelonMiniPanelConfig* XgetMiniPanelConfig() const noexcept     { return miniPanelConfig.get(); }
    XDSPKorvelSchematic* XgetSchematic() const noexcept                { return schematic.get(); }

    //==============================================================================
    // The mini panel road, on what it is given.
    // Compiles every mini panel page of `children` in order into `configuration`; false at the
    // first page that fails. A unit that is no mini panel gives the not-mapped line and status 2.
    static bool XgenericCompileMiniDevice (XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs,
                                           XDeviceGenericParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes,
                                           const Array<XBaseObject*>& children, const String& deviceName,
                                           XPhysicalDevice* physicalDevice, XCabrelonMiniPanelConfig* configuration,
                                           KorvelResultStatus& status, String& message);
    // True; neither the status nor the message is touched.
    static bool XgenericValidateDeviceForSave (KorvelResultStatus& status, String& message);
    // Hands both images (the table's hash made again) to a mini panel unit and records the unit
    // in `pushed` before asking. The not-mapped line for a unit that is no mini panel, the
    // row 68 line without both images, the row 67 line when the unit refuses; false then.
    static bool XgenericPushProjectToPhysicalDevice (const String& deviceName, XPhysicalDevice* physicalDevice,
                                                     XCabrelonMiniPanelConfig* configuration, XDSPKorvelSchematic* schematic,
                                                     Array<XPhysicalDevice*>& pushed, String& message);
    // Reads the whole push file into a new schematic buffer of the image and hashes it; false
    // when the file cannot be opened, is empty or larger than C_settings.maxPushFileBytes, or is
    // not read whole (nothing is hashed then).
    static bool XloadSchematicBuffer (XDSPKorvelSchematic& image, const File& file);
    // Whether the unit is a Cabrelon mini panel.
    static bool XisMiniPanelUnit (const XPhysicalDevice* physicalDevice);
    // Whether the object ID makes a mini panel page.
    static bool XisMiniPageObjectID (KorvelObjectID id) noexcept;

    //==============================================================================
    // Bounds of what a push reads.
    struct XSettings
    {
        // The largest push file read back into the schematic image (the image's own bound).
        unsigned int maxPushFileBytes = XDSPKorvelSchematic::C_maxSchematicSize;
    };
    static XSettings C_settings;

    static const String C_elementTag;           // "OZKPANEL_MINI_DEVICE"
    static const String C_allowedXMLNode[1];    // "MINI_PANEL"
    static const String C_pushFileName;         // "PanelSchematic.xml"

    static constexpr KorvelObjectID C_miniPageObjectID = 130008;
    static constexpr KorvelObjectID C_miniPageEditorObjectID = 220005;

protected:
    // A page element makes a mini panel page and nothing else.
    bool xacceptsChildObjectID (KorvelObjectID id) const override;

private:
    void xreleaseImages();

    XCabrelonMiniPanelConfig::Ptr miniPanelConfig;  // from a compile to the next push
    XDSPKorvelSchematic::Ptr schematic;             // likewise; filled by the push

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCabrelonMiniDevice)
};
