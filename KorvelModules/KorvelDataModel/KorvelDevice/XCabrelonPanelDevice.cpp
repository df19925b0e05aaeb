#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonPanelDevice.h"
#include "KorvelDataModel/KorvelBaseComponent/XModifiedMarkSweep.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelPCContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelTouchContainer.h"
#include "KorvelDataModel/KorvelContainer/XDisplayOrder.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonPanelDeviceSteps.h"
#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"

namespace PanelSteps = XCabrelonPanelDeviceSteps;

namespace
{
    constexpr KorvelObjectID C_touchPageObjectIDs[] = { 130009, 130013 };
    constexpr KorvelObjectID C_pcPageObjectIDs[] = { 130003, 130007, 130010, 130019 };
}

//==============================================================================
XCabrelonPanelDevice::XCabrelonPanelDevice (const XKind& panelKind, XPhysicalDevice* physicalDevice)
    : XCabrelonDevice (physicalDevice), kind (panelKind)
{
    allowedChildTags = kind.allowedChildTag;
    allowedChildTagCount = 1;
}

XCabrelonPanelDevice::~XCabrelonPanelDevice() = default;

String XCabrelonPanelDevice::xlogPrefix (const char* operation) const
{
    return String (kind.className) + "::" + operation;
}

bool XCabrelonPanelDevice::xacceptsChildObjectID (KorvelObjectID id) const
{
    // A page element makes a page of the kind and nothing else: the panel file is outside input,
    // and any other class read from it would be written back under another tag.
    return std::find (kind.pageObjectIDs, kind.pageObjectIDs + kind.pageObjectIDCount, id) != kind.pageObjectIDs + kind.pageObjectIDCount;
}

//==============================================================================
bool XCabrelonPanelDevice::XloadXML (XmlElement* element)
{
    return XCabrelonDevice::XloadXML (element);
}

bool XCabrelonPanelDevice::XloadXMLAttribute (XmlElement* element)
{
    return XCabrelonDevice::XloadXMLAttribute (element);
}

bool XCabrelonPanelDevice::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    const String tag (kind.elementTag);
    return XXMLUtility::XappendText (stream, "\n<" + tag)
        && XCabrelonDevice::XupdateXML (stream, first, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + tag + ">");
}

bool XCabrelonPanelDevice::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    return XCabrelonDevice::XupdateXMLAttribute (stream, second, third);
}

//==============================================================================
bool XCabrelonPanelDevice::xloadPanelDeviceFile (const String& path)
{
    if (! XTaldorControlDevice::XisDeviceFileOfType (path, KorvelXMLTypeControlPanel))
    {
        xshowWarningMessage (XLiteral::XgetString (PanelSteps::C_invalidFileLiteral));
        return false;
    }

    return xloadPanelDeviceFile (File (path));
}

bool XCabrelonPanelDevice::xloadPanelDeviceFile (const File& file)
{
    return XTaldorControlDevice::XreadDeviceFile (file, kind.elementTag, xlogPrefix (kind.loadName),
                                                  [this] (XmlElement* element) { return XloadXML (element); });
}

bool XCabrelonPanelDevice::xsavePanelDeviceFile (const File& file, bool durable)
{
    // The write clears the marks of the points it passes and of the pages' controls, each while
    // it is at hand; the walk after it clears the rest. A failed write sets again every mark it
    // cleared. Inside a sweep another save opened, the pages leave their controls to the walk.
    XModifiedMarkSweep sweep;
    Array<XControlPanelContainer*> pages;
    if (XModifiedMarkSweep::XgetOpen() == &sweep)
        for (auto* child : XgetAllChildrenArray())
            if (auto* page = dynamic_cast<XControlPanelContainer*> (child))
            {
                page->XbeginMarkSweep (sweep);
                pages.add (page);
            }

    const bool saved = XTaldorControlDevice::XwriteDeviceFile (file, KorvelXMLTypeControlPanel,
                                                               xlogPrefix (kind.saveName), [this] (FileOutputStream& stream)
                                                               { return XupdateXML (&stream, false, kind.writesRawRanges, true); },
                                                               durable);
    for (auto* page : pages)
        page->XendMarkSweep (saved);
    if (! saved)
        return false;

    XpropagateChildModifiedState (false);
    sweep.Xkeep();
    return true;
}

//==============================================================================
XBaseObject* XCabrelonPanelDevice::XcreateDefaultChild()
{
    auto* page = XBaseObject::XcreateObject (kind.pageObjectID, this, nullptr);
    if (page == nullptr)
    {
        XLogger::Xlog (XLogLevelError, xlogPrefix ("XcreateDefaultChild") + ": Error creating child " + kind.pageLogName);
        return nullptr;
    }

    if (auto* named = dynamic_cast<XNamedComponent*> (page))
        named->XsetName (C_deviceDefaultScreenName);
    XaddChild (page);
    return page;
}

bool XCabrelonPanelDevice::XcreateObjectEditor (XBaseObject* owner, KorvelEditingPanelType& panelType, Array<XBaseObject*>& editors)
{
    panelType = KorvelEditingPanelMultiPage;

    for (auto* child : XDisplayOrder::XgetChildrenInDisplayOrder (*this))
        if (kind.isPage (child))
            if (auto* editor = XBaseObject::XcreateObject (kind.editorObjectID, owner, child))
                editors.add (editor);

    return true;
}

XBaseObject* XCabrelonPanelDevice::XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child)
{
    if (! XgetAllChildrenArray().contains (child) || ! kind.isPage (child))
    {
        XLogger::Xlog (XLogLevelError, String (kind.className) + "->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }

    return XBaseObject::XcreateObject (kind.editorObjectID, owner, child);
}

//==============================================================================
bool XCabrelonPanelDevice::XcompilePages (XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs,
                                          XDeviceGenericParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes,
                                          const Array<XBaseObject*>& children, const String& code, KorvelResultStatus& status,
                                          String& message)
{
    return PanelSteps::XrunCompile (code, status, message, [&]
    {
        for (auto* child : children)
            if (auto* page = dynamic_cast<XControlPanelContainer*> (child))
                if (! page->XcompilePanel (deviceIDs, dspDeviceIDs, genericParameters, dspTypes, status, message))
                    return false;
        return true;
    }, nullptr);
}

bool XCabrelonPanelDevice::XcollectPageImages (const Array<XBaseObject*>& children, XCabrelonPanelImageConfig* images,
                                               const String& code, KorvelResultStatus& status, String& message)
{
    return PanelSteps::XrunCompile (code, status, message, [&]
    {
        if (images == nullptr)
            return false;

        for (auto* child : children)
            if (auto* page = dynamic_cast<XControlPanelContainer*> (child))
                if (! page->XgenerateImageList (*images, status, message))
                    return false;
        return true;
    }, nullptr);
}

void XCabrelonPanelDevice::XsaveDevicePreProcessing (XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs,
                                                     XDeviceGenericParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes)
{
    KorvelResultStatus status = KorvelResultStatusOK;
    String message;
    XcompilePages (deviceIDs, dspDeviceIDs, genericParameters, dspTypes, XgetAllChildrenArray(), kind.compileCode, status, message);
}

bool XCabrelonPanelDevice::XvalidateDeviceForSave (KorvelResultStatus& status, String& message)
{
    return PanelSteps::XvalidateForSave (status, message);
}

bool XCabrelonPanelDevice::XcompileDevice (XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs,
                                           XDeviceGenericParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes, bool& mapped,
                                           String& physicalDeviceName, bool& online, KorvelDSPNetlistModifiedType& modifiedType,
                                           String& message, KorvelResultStatus& status)
{
    auto* unit = xgetMappedPhysicalDevice();
    if (XgetMappedDeviceID() == 0 || unit == nullptr || ! kind.isUnit (unit))
    {
        mapped = false;
        status = KorvelResultStatusWarning;
        return true;
    }

    mapped = true;
    physicalDeviceName = unit->XgetDeviceName();

    imageList = new XCabrelonPanelImageConfig();
    imageList->XsetDeviceID (XgetMappedDeviceID());
    imageList->XclearBuffer();
    modifiedType = KorvelDSPNetlistNotChecked;

    auto children = XgetAllChildrenArray();
    const String code (kind.compileCode);

    // A half-filled list must never be sent: a failed compile holds nothing to push.
    if (! PanelSteps::XrunCompile (code, status, message, [&]
        {
            return XcompilePages (deviceIDs, dspDeviceIDs, genericParameters, dspTypes, children, code, status, message)
                && XcollectPageImages (children, imageList.get(), code, status, message);
        }, [this] { imageList = nullptr; }))
        return false;

    if (unit->XisDeviceOnline())
        online = true;
    return true;
}

//==============================================================================
bool XCabrelonPanelDevice::XpushProjectToPhysicalDevice (Array<XPhysicalDevice*>& physicalDevices, bool load, bool skipDante,
                                                         String& message)
{
    const String& name = XgetComponentName();
    auto* unit = xgetMappedPhysicalDevice();
    const int64 deviceID = (int64) XgetMappedDeviceID();

    // Whatever happens below, the images of this compile are sent at most once.
    XCabrelonPanelImageConfig::Ptr images (std::move (imageList));
    imageList = nullptr;

    if (deviceID == 0 || unit == nullptr)
    {
        PanelSteps::XappendNotMapped (message, name);
        return false;
    }

    panelConfig = new XCabrelonPanelConfig();
    panelConfig->XsetDeviceID ((uint64) deviceID);

    const bool written = PanelSteps::XwritePanelPushFile (*panelConfig, PanelSteps::XgetPushFile (deviceID, kind.pushFileName),
                                              [this] (const File& file) { return xsavePanelDeviceFile (file, false); }, name, message);

    // The read-back hashed the panel (the hash is owed until asked for): it is not owed twice.
    const bool pushed = written && XpushToUnit (kind, name, unit, panelConfig.get(), images.get(), physicalDevices, message, true);
    panelConfig = nullptr;

    if (! pushed)
        return false;

    return XCabrelonDevice::XpushProjectToPhysicalDevice (physicalDevices, load, skipDante, message);
}

bool XCabrelonPanelDevice::XpushToUnit (const XKind& kind, const String& deviceName, XPhysicalDevice* physicalDevice,
                                        XCabrelonPanelConfig* panel, XCabrelonPanelImageConfig* images,
                                        Array<XPhysicalDevice*>& physicalDevices, String& message, bool panelHashed)
{
    if (physicalDevice == nullptr || ! kind.isUnit (physicalDevice))
    {
        PanelSteps::XappendNotMapped (message, deviceName);
        return false;
    }

    if (panel == nullptr || images == nullptr)
    {
        PanelSteps::XappendLine (message, PanelSteps::C_noCompiledDataLiteral, deviceName);
        return false;
    }

    // Listed before the load is asked for: a refused load still names the unit.
    physicalDevices.add (physicalDevice);
    if (! panelHashed)
        panel->XgenerateHashOnDemand();

    if (! kind.loadOnUnit (physicalDevice, panel, images, deviceName))
    {
        PanelSteps::XappendLine (message, PanelSteps::C_loadRefusedPanelLiteral, deviceName);
        return false;
    }
    return true;
}

//==============================================================================
const String XCabrelonTouchDevice::C_allowedXMLNode[1] = { "TOUCH_PANEL" };

const XCabrelonPanelDevice::XKind XCabrelonTouchDevice::C_kind {
    "XCabrelonTouchDevice", "XloadTouchDeviceXML", "XsaveTouchDeviceXML", "touch panel",
    "OZKPANEL_TOUCH_DEVICE", XCabrelonTouchDevice::C_allowedXMLNode,
    130013, C_touchPageObjectIDs, (int) std::size (C_touchPageObjectIDs),
    220011, true, "PanelDevice.xml", "TOUCH0001",
    &xisPageOf<XControlPanelTouchContainer>, &xisUnitOf<XCabrelonTouchPhysicalDevice>,
    &xloadOnUnitOf<XCabrelonTouchPhysicalDevice>
};

XCabrelonTouchDevice::XCabrelonTouchDevice (XPhysicalDevice* physicalDevice) : XCabrelonPanelDevice (C_kind, physicalDevice) {}
XCabrelonTouchDevice::~XCabrelonTouchDevice() = default;

bool XCabrelonTouchDevice::XloadTouchDeviceXML (const String& path)  { return xloadPanelDeviceFile (path); }
bool XCabrelonTouchDevice::XloadTouchDeviceXML (const File& file)    { return xloadPanelDeviceFile (file); }
bool XCabrelonTouchDevice::XsaveTouchDeviceXML (const String& path)  { return xsavePanelDeviceFile (File (path)); }
bool XCabrelonTouchDevice::XsaveTouchDeviceXML (const File& file)    { return xsavePanelDeviceFile (file); }

bool XCabrelonTouchDevice::XgenericCompileTouchDevice (XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs,
                                                       XDeviceGenericParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes,
                                                       Array<XBaseObject*>& children, KorvelResultStatus& status, String& message)
{
    return XcompilePages (deviceIDs, dspDeviceIDs, genericParameters, dspTypes, children, C_kind.compileCode, status, message);
}

bool XCabrelonTouchDevice::XgenericGenerateImageList (Array<XBaseObject*>& children, XCabrelonPanelImageConfig* images,
                                                      KorvelResultStatus& status, String& message)
{
    return XcollectPageImages (children, images, C_kind.compileCode, status, message);
}

bool XCabrelonTouchDevice::XgenericValidateDeviceForSave (KorvelResultStatus& status, String& message)
{
    return PanelSteps::XvalidateForSave (status, message);
}

bool XCabrelonTouchDevice::XgenericPushProjectToPhysicalDevice (const String& deviceName, XPhysicalDevice* physicalDevice,
                                                                XCabrelonPanelConfig* panel, XCabrelonPanelImageConfig* images,
                                                                Array<XPhysicalDevice*>& physicalDevices, String& message)
{
    return XpushToUnit (C_kind, deviceName, physicalDevice, panel, images, physicalDevices, message);
}

//==============================================================================
const String XCabrelonPCDevice::C_allowedXMLNode[1] = { "PC_PANEL" };

const XCabrelonPanelDevice::XKind XCabrelonPCDevice::C_kind {
    "XCabrelonPCDevice", "XloadPCDeviceXML", "XsavePCDeviceXML", "PC panel",
    "OZKPANEL_PC_DEVICE", XCabrelonPCDevice::C_allowedXMLNode,
    130007, C_pcPageObjectIDs, (int) std::size (C_pcPageObjectIDs),
    220004, false, "PCPanelDevice.xml", "PC0001",
    &xisPageOf<XControlPanelPCContainer>, &xisUnitOf<XCabrelonPCPhysicalDevice>,
    &xloadOnUnitOf<XCabrelonPCPhysicalDevice>
};

XCabrelonPCDevice::XCabrelonPCDevice (XPhysicalDevice* physicalDevice) : XCabrelonPanelDevice (C_kind, physicalDevice) {}
XCabrelonPCDevice::~XCabrelonPCDevice() = default;

bool XCabrelonPCDevice::XloadPCDeviceXML (const String& path)  { return xloadPanelDeviceFile (path); }
bool XCabrelonPCDevice::XloadPCDeviceXML (const File& file)    { return xloadPanelDeviceFile (file); }
bool XCabrelonPCDevice::XsavePCDeviceXML (const String& path)  { return xsavePanelDeviceFile (File (path)); }
bool XCabrelonPCDevice::XsavePCDeviceXML (const File& file)    { return xsavePanelDeviceFile (file); }

bool XCabrelonPCDevice::XgenericCompileTouchDevice (XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs,
                                                    XDeviceGenericParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes,
                                                    Array<XBaseObject*>& children, KorvelResultStatus& status, String& message)
{
    return XcompilePages (deviceIDs, dspDeviceIDs, genericParameters, dspTypes, children, C_kind.compileCode, status, message);
}

bool XCabrelonPCDevice::XgenericGenerateImageList (Array<XBaseObject*>& children, XCabrelonPanelImageConfig* images,
                                                   KorvelResultStatus& status, String& message)
{
    return XcollectPageImages (children, images, C_kind.compileCode, status, message);
}

bool XCabrelonPCDevice::XgenericValidateDeviceForSave (KorvelResultStatus& status, String& message)
{
    return PanelSteps::XvalidateForSave (status, message);
}

bool XCabrelonPCDevice::XgenericPushProjectToPhysicalDevice (const String& deviceName, XPhysicalDevice* physicalDevice,
                                                             XCabrelonPanelConfig* panel, XCabrelonPanelImageConfig* images,
                                                             Array<XPhysicalDevice*>& physicalDevices, String& message)
{
    return XpushToUnit (C_kind, deviceName, physicalDevice, panel, images, physicalDevices, message);
}
