#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonMiniDevice.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelMiniContainer.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonPanelDeviceSteps.h"
#include "KorvelDataModel/KorvelDevice/XDSPDeviceSteps.h"
#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"

XCabrelonMiniDevice::XSettings XCabrelonMiniDevice::C_settings;

const String XCabrelonMiniDevice::C_elementTag ("OZKPANEL_MINI_DEVICE");
const String XCabrelonMiniDevice::C_allowedXMLNode[1] = { "MINI_PANEL" };
const String XCabrelonMiniDevice::C_pushFileName ("PanelSchematic.xml");

namespace
{
    namespace MiniSteps = XCabrelonPanelDeviceSteps;

    // The page's object IDs: the generic mini page and the pages the model templates name.
    constexpr KorvelObjectID C_miniPageObjectIDs[] = { 130004, 130008, 210000, 210001, 210002, 210003, 210004, 210005 };

    const String C_miniLogPrefix ("XCabrelonMiniDevice::");
}

//==============================================================================
XCabrelonMiniDevice::XCabrelonMiniDevice (XPhysicalDevice* physicalDevice)
    : XCabrelonDevice (physicalDevice)
{
    allowedChildTags = C_allowedXMLNode;
    allowedChildTagCount = 1;
}

XCabrelonMiniDevice::~XCabrelonMiniDevice() = default;

bool XCabrelonMiniDevice::XisMiniPageObjectID (KorvelObjectID id) noexcept
{
    return std::find (std::begin (C_miniPageObjectIDs), std::end (C_miniPageObjectIDs), id) != std::end (C_miniPageObjectIDs);
}

bool XCabrelonMiniDevice::xacceptsChildObjectID (KorvelObjectID id) const
{
    return XisMiniPageObjectID (id);
}

bool XCabrelonMiniDevice::XisMiniPanelUnit (const XPhysicalDevice* physicalDevice)
{
    return dynamic_cast<const XCabrelonMiniPhysicalDevice*> (physicalDevice) != nullptr;
}

void XCabrelonMiniDevice::xreleaseImages()
{
    miniPanelConfig = nullptr;
    schematic = nullptr;
}

//==============================================================================
bool XCabrelonMiniDevice::XloadXML (XmlElement* element)
{
    return XCabrelonDevice::XloadXML (element);
}

bool XCabrelonMiniDevice::XloadXMLAttribute (XmlElement* element)
{
    return XCabrelonDevice::XloadXMLAttribute (element);
}

bool XCabrelonMiniDevice::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    return XXMLUtility::XappendText (stream, "\n<" + C_elementTag)
        && XCabrelonDevice::XupdateXML (stream, first, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + C_elementTag + ">");
}

bool XCabrelonMiniDevice::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    return XCabrelonDevice::XupdateXMLAttribute (stream, second, third);
}

//==============================================================================
bool XCabrelonMiniDevice::XloadMiniPanelDeviceXML (const String& path)
{
    if (! XTaldorControlDevice::XisDeviceFileOfType (path, KorvelXMLTypeMiniPanel))
    {
        xshowWarningMessage (XLiteral::XgetString (MiniSteps::C_invalidFileLiteral));
        return false;
    }

    return XloadMiniPanelDeviceXML (File (path));
}

bool XCabrelonMiniDevice::XloadMiniPanelDeviceXML (const File& file)
{
    return XTaldorControlDevice::XreadDeviceFile (file, C_elementTag, C_miniLogPrefix + "XloadMiniPanelDeviceXML",
                                                  [this] (XmlElement* element) { return XloadXML (element); });
}

bool XCabrelonMiniDevice::XsaveMiniPanelDeviceXML (const String& path)
{
    return XsaveMiniPanelDeviceXML (File (path));
}

bool XCabrelonMiniDevice::XsaveMiniPanelDeviceXML (const File& file)
{
    // A mini panel file carries neither presets, raw ranges nor panel attributes.
    if (! XTaldorControlDevice::XwriteDeviceFile (file, KorvelXMLTypeMiniPanel, C_miniLogPrefix + "XsaveMiniPanelDeviceXML",
                                                  [this] (FileOutputStream& stream) { return XupdateXML (&stream, false, false, false); }))
        return false;

    XpropagateChildModifiedState (false);
    return true;
}

//==============================================================================
XBaseObject* XCabrelonMiniDevice::XcreateDefaultChild()
{
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (C_miniPageObjectID, this, nullptr));
    auto* page = dynamic_cast<XControlPanelMiniContainer*> (made.get());
    const auto* definition = xgetDeviceDefinition();
    const String resource = definition != nullptr ? definition->XgetChildContainerTemplate() : String();

    // The page keeps the name its template gives it.
    if (page == nullptr || resource.isEmpty() || ! page->XloadContainerXMLFromResource (resource.toRawUTF8()))
    {
        XLogger::Xlog (XLogLevelError, C_miniLogPrefix + "XcreateDefaultChild: Error creating child mini panel");
        return nullptr;
    }

    made.release();
    XaddChild (page);
    return page;
}

bool XCabrelonMiniDevice::XcreateObjectEditor (XBaseObject* owner, KorvelEditingPanelType& panelType, Array<XBaseObject*>& editors)
{
    panelType = KorvelEditingPanelSingle;

    auto* page = dynamic_cast<XControlPanelMiniContainer*> (XgetAllChildrenArray().getFirst());
    if (page == nullptr)
    {
        XLogger::Xlog (XLogLevelError, C_miniLogPrefix + "XcreateObjectEditor: Not able to obtain mini panel for device");
        return false;
    }

    auto* editor = XBaseObject::XcreateObject (C_miniPageEditorObjectID, owner, static_cast<XBaseObject*> (page));
    if (editor == nullptr)
        return false;

    editors.add (editor);
    return true;
}

XBaseObject* XCabrelonMiniDevice::XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child)
{
    if (! XgetAllChildrenArray().contains (child) || dynamic_cast<XControlPanelMiniContainer*> (child) == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonMiniDevice->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }

    return XBaseObject::XcreateObject (C_miniPageEditorObjectID, owner, child);
}

//==============================================================================
bool XCabrelonMiniDevice::XgenericValidateDeviceForSave (KorvelResultStatus& status, String& message)
{
    return MiniSteps::XvalidateForSave (status, message);
}

bool XCabrelonMiniDevice::XvalidateDeviceForSave (KorvelResultStatus& status, String& message)
{
    return XgenericValidateDeviceForSave (status, message);
}

bool XCabrelonMiniDevice::XgenericCompileMiniDevice (XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs,
                                                     XDeviceGenericParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes,
                                                     const Array<XBaseObject*>& children, const String& deviceName,
                                                     XPhysicalDevice* physicalDevice, XCabrelonMiniPanelConfig* configuration,
                                                     KorvelResultStatus& status, String& message)
{
    // A false compile is an error the caller must see in the status, not only in the message.
    if (! XisMiniPanelUnit (physicalDevice))
    {
        status = KorvelResultStatusError;
        MiniSteps::XappendNotMapped (message, deviceName);
        return false;
    }

    for (auto* child : children)
        if (auto* page = dynamic_cast<XControlPanelMiniContainer*> (child))
            if (! page->XcompileMiniPanel (deviceIDs, dspDeviceIDs, genericParameters, dspTypes, configuration, status, message))
                return false;

    return true;
}

bool XCabrelonMiniDevice::XcompileDevice (XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs, XDeviceGenericParameterMap& genericParameters,
                                          XDeviceDSPTypeMap& dspTypes, bool& mapped, String& physicalDeviceName, bool& online,
                                          KorvelDSPNetlistModifiedType& modified, String& message, KorvelResultStatus& status)
{
    const String& name = XgetComponentName();
    auto* unit = xgetMappedPhysicalDevice();
    const auto deviceID = XgetMappedDeviceID();

    if (deviceID == 0 || ! XisMiniPanelUnit (unit))
    {
        mapped = false;
        status = KorvelResultStatusWarning;
        return true;
    }

    mapped = true;
    physicalDeviceName = unit->XgetDeviceName();

    miniPanelConfig = new XCabrelonMiniPanelConfig();
    miniPanelConfig->XsetDeviceID (deviceID);
    schematic = new XDSPKorvelSchematic();
    schematic->XsetDeviceID (deviceID, String(), XDSPKorvelSchematic::C_defaultPowerOnPreset);
    modified = KorvelDSPNetlistNotChecked;

    const auto children = XgetAllChildrenArray();
    if (! MiniSteps::XrunCompile ("MINI0001", status, message,
                              [&] { return XgenericCompileMiniDevice (deviceIDs, dspDeviceIDs, genericParameters, dspTypes, children, name,
                                                                      unit, miniPanelConfig.get(), status, message); },
                              [this] { xreleaseImages(); }))
        return false;

    if (unit->XisDeviceOnline())
        online = true;
    return true;
}

//==============================================================================
bool XCabrelonMiniDevice::XpushProjectToPhysicalDevice (Array<XPhysicalDevice*>& pushed, bool loadFlag, bool skipDante, String& message)
{
    const String& name = XgetComponentName();
    auto* unit = xgetMappedPhysicalDevice();
    const auto deviceID = (int64) XgetMappedDeviceID();

    // Each push needs a compile before it: nothing outlives this push.
    XCabrelonMiniPanelConfig::Ptr configuration (miniPanelConfig);
    XDSPKorvelSchematic::Ptr image (schematic);
    xreleaseImages();

    if (deviceID == 0 || unit == nullptr)
    {
        MiniSteps::XappendNotMapped (message, name);
        return false;
    }

    if (configuration == nullptr || image == nullptr)
    {
        MiniSteps::XappendLine (message, MiniSteps::C_noCompiledDataLiteral, name);
        return false;
    }

    const auto readBack = [&image] (const File& file) { return XloadSchematicBuffer (*image, file); };

    if (! MiniSteps::XwritePushFile (MiniSteps::XgetPushFile (deviceID, C_pushFileName),
                                 [this] (const File& file) { return XsaveMiniPanelDeviceXML (file); }, readBack,
                                 MiniSteps::C_saveDesignErrorLiteral, name, message))
        return false;

    if (! XgenericPushProjectToPhysicalDevice (name, unit, configuration.get(), image.get(), pushed, message))
        return false;

    return XCabrelonDevice::XpushProjectToPhysicalDevice (pushed, loadFlag, skipDante, message);
}

bool XCabrelonMiniDevice::XloadSchematicBuffer (XDSPKorvelSchematic& image, const File& file)
{
    // A short read must never leave a tail of whatever the buffer held to be hashed and loaded.
    if (! XDSPDeviceSteps::XreadWholeFile (file, [&image] (unsigned int size)
                                           { return size <= C_settings.maxPushFileBytes ? image.XcreateSchematicBuffer (size) : nullptr; }))
        return false;

    image.XgenerateHash();
    return true;
}

bool XCabrelonMiniDevice::XgenericPushProjectToPhysicalDevice (const String& deviceName, XPhysicalDevice* physicalDevice,
                                                               XCabrelonMiniPanelConfig* configuration, XDSPKorvelSchematic* schematicImage,
                                                               Array<XPhysicalDevice*>& pushed, String& message)
{
    auto* miniPanel = dynamic_cast<XCabrelonMiniPhysicalDevice*> (physicalDevice);
    if (miniPanel == nullptr)
    {
        MiniSteps::XappendNotMapped (message, deviceName);
        return false;
    }

    if (configuration == nullptr || schematicImage == nullptr)
    {
        MiniSteps::XappendLine (message, MiniSteps::C_noCompiledDataLiteral, deviceName);
        return false;
    }

    // Listed before the unit is asked, so that a refused load still names it.
    pushed.add (physicalDevice);
    configuration->XgenerateHash();

    if (! miniPanel->XloadDeviceMiniPanelConfig (configuration, schematicImage, deviceName, true))
    {
        MiniSteps::XappendLine (message, MiniSteps::C_loadNetlistErrorLiteral, deviceName);
        return false;
    }
    return true;
}
