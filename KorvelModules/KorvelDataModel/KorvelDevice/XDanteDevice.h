#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XTaldorBaseDevice.h"

/*  A Dante network-audio device placed in a project: a Dante device of another maker, a
    Dante-capable model of the maker's own, or a user-defined "Dante Enabled Device". Its Dante
    channels are IO points of a custom master card, resized whenever the unit reports a new
    channel count. On top of the card-based device it:
    - is stored under its own element, DANTE_DEVICE, with the values of its device attributes
      when the model is driven through a generic protocol or a Lua driver (DEV_ATTR children);
    - names the logo of a Dante unit from the unit's Dante manufacturer ID;
    - gets ready-made control pages when it is placed into a project, from the page template its
      model names or from the panels of the Lua driver that drives it;
    - gives the designer one control display per page;
    - registers its control IP address with the generic-protocol service or the Lua driver
      manager when the project is pushed, so that the pages' controls can drive the device;
    - follows the Dante channel count of its mapped unit.

    The Lua-driver device and the connection-detail device derive from it. Message thread only:
    the unit's Dante notifications arrive from the registry entry's action messages. */
class XDanteDevice : public XTaldorBaseDevice
{
public:
    // Mapped at once to `physicalDevice` when one is given; size 250 x 120.
    explicit XDanteDevice (XPhysicalDevice* physicalDevice = nullptr);
    ~XDanteDevice() override;

    //==============================================================================
    // The card-based device's slots.
    // Also offers the Dante input and output counts among the property rows.
    void XobjectInitialize() override;
    // The card-based element, then the DEV_ATTR children into the device attributes when the
    // model describes any.
    bool XloadXML (XmlElement* element) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    // The whole DANTE_DEVICE element: the card-based body, then the device attributes.
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    // The Dante tile of the network view, whatever the definition says.
    KorvelObjectID XgetNetworkViewGUIObjectID() override;
    bool XpushProjectPreProcessing (KorvelResultStatus& status, String& message) override;
    // The card-based push, then the registration of the control IP address with the protocol
    // or driver that drives the model; a refused registration fails the push with its reason, and
    // so does a generic protocol that the catalogue does not hold (a warning line says which).
    // Neither waits on the device: the generic protocol's connection is queued to the service's
    // thread and a driver's script starts on its processor's thread.
    bool XpushProjectToPhysicalDevice (Array<XPhysicalDevice*>& physicalDevices, bool firstFlag, bool keepDanteConfiguration,
                                       String& message) override;
    bool XpushProjectPostProcessing (KorvelResultStatus& status, String& message) override;

    //==============================================================================
    // The Dante channels as IO points of the custom master card: one network input per
    // interface (a negative count: the mapped unit's), `inputs` Dante inputs and `outputs` Dante
    // outputs. A count below 0, above 256, or inputs that do not fit one point list beside the
    // network points, are logged and leave the points as they were.
    virtual void XsetNumOfDanteInputOutput (int interfaces, int inputs, int outputs);

    // The overrides of the other bases.
    // The pages a device gets when it is placed into a project; the last page added, or null.
    XBaseObject* XcreateDefaultChild() override;
    // Offline only when the model maps to a unit and the unit is not mapped, connected and online.
    bool XisOnline() override;
    // Created on the first request when the model's protocol or driver describes device
    // attributes, filled with their defaults; null otherwise. A model whose generic protocol the
    // catalogue does not hold gets none, and the first request says so in a warning line.
    XDeviceGenericParameterID* XgetGenericControlDeviceParameter() override;
    const OwnedArray<XGenericParameterIDDescription>* XgetGenericControlDeviceParamDescription() override;
    // One control display per Palvet controller page among the children, in display order.
    bool XcreateObjectControlPanel (XBaseObject* owner, Array<XBaseObject*>& panels, StringArray& names) override;
    // The mapped Dante-capable unit's Dante vendor when it names one; "Unknown" otherwise.
    String XgetDeviceVendor() override;
    void XdeviceDanteIdentityChangedHandler (const String& name, const String& vendor, const String& model) override;
    void XdeviceDanteInterfaceChangedHandler (int interfaceCount, int interface, const unsigned char* mac,
                                              const unsigned char* ip) override;
    void XdeviceDanteInterfaceOnlineStatusChangedHandler (int interface, bool online, int speed) override;
    // The unit's receive and transmit channel counts: the points follow them, then the views.
    void XdeviceDanteNumberIOChangedHandler (int inputs, int outputs) override;

    //==============================================================================
    // The labels of the first input (output) points, at most 128, from the unit's channel
    // names; an output takes its label when the label is not empty, else its name. The walk
    // stops at the end of the names; a label past the end of the labels counts as empty.
    void XsetInputLabelNames (const StringArray& names);
    void XsetOutputLabelNames (const StringArray& names, const StringArray& labels);

    // The logo resource of a known Dante maker's manufacturer ID; an empty text, and a line on
    // the debugger output, for any other ID.
    static String XgetDanteVendorLogoImageName (unsigned long long manufacturerID);

    // The known Dante makers: their manufacturer IDs and, row by row, their logo resources.
    static constexpr int C_danteKnownVendorCount = 9;
    static const unsigned long long C_danteKnownVendorID[C_danteKnownVendorCount];
    static const char* const C_danteKnownVendorLogo[C_danteKnownVendorCount];

    static const String C_danteDeviceTag;                           // "DANTE_DEVICE"
    static const String C_templateFolderName;                       // "ThirdPartyControlScreen"
    static constexpr KorvelObjectID C_controllerPageObjectID = 130020;
    static constexpr KorvelObjectID C_controlDisplayObjectID = 215000;
    static constexpr KorvelObjectID C_danteNetworkViewObjectID = 410007;
    static constexpr int C_maxLabelledPoints = 128;

protected:
    // Whether the channel counts fit the point lists; otherwise logs them under `operation` and
    // answers false. The connection-detail device checks its counts the same way.
    static bool xcheckDanteChannelCounts (int interfaces, int inputs, int outputs, const char* operation);
    // The custom master card with `networkPorts` network inputs and `inputs` and `outputs` points
    // of availability `kind` (the Dante channels); every point of the device is rebuilt.
    void xinstallChannelPoints (KorvelIOCardAvailableType kind, int networkPorts, int inputs, int outputs);

private:
    // Pages read from `elements` through the factory, each added as a child; the last page
    // added, or null (with `failureLine` logged) at the first page that is not made or not read.
    XBaseObject* xloadPages (const Array<const XmlElement*>& elements, const char* failureLine);
    XBaseObject* xcreateTemplatePages (const String& templateName);
    XBaseObject* xcreateLuaDriverPages (KorvelObjectID driverID);
    // What a device whose model names a generic protocol that the catalogue does not hold, or
    // that a Lua driver drives that is not installed here, is told: which protocol or driver,
    // and the file that has to carry it; empty otherwise.
    String xmissingControlProtocolText();

    bool missingProtocolReported = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDanteDevice)
};
