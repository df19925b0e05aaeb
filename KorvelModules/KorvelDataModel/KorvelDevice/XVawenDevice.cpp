#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XVawenDevice.h"
#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/KorvelContainer/VawenPanelContainer.h"
#include "KorvelDataModel/KorvelControl/XControlKindSupport.h"
#include "KorvelDataModel/KorvelDrawingComponent/XPictureData.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorPhysicalDevice.h"
#include "KorvelID/XCabrelonPanelConfig.h"
#include "KorvelID/XPropertyDataList.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLReader.h"
#include "KorvelUtility/XXMLUtility.h"
#include <memory>

const String XVawenDevice::C_elementTag ("VAWEN_DEVICE");
const String XVawenDevice::C_allowedXMLNode[1] = { "VAWEN_PANEL" };
const String XVawenDevice::C_passwordTag (" PASSWORD=\"");
const String XVawenDevice::C_ctrlPasswordTag (" CTRL_PASSWORD=\"");
const String XVawenDevice::C_qvdLogoNameTag (" LOGO=\"");
const String XVawenDevice::C_qvdLogoDataTag (" LOGO_DATA=\"");
const String XVawenDevice::C_installedDriversTag (" INSTALLED_DRIVERS=\"");
const String XVawenDevice::C_panelFileName ("VawenDevice.xml");
const String XVawenDevice::C_genericProtocolFileName ("ControlGenericProtocol.xml");

namespace
{
    // Messages of the message table.
    constexpr XLiteralID C_vawenInvalidFileMessage = 2;
    constexpr XLiteralID C_vawenDeviceQuoteMessage = 12;
    constexpr XLiteralID C_vawenNotMappedMessage = 15;
    constexpr XLiteralID C_vawenLoadRefusedMessage = 67;
    constexpr XLiteralID C_vawenNoCompiledDataMessage = 68;
    constexpr XLiteralID C_vawenCannotSaveMessage = 70;
    constexpr XLiteralID C_vawenPasswordFormatMessage = 424;

    // The pages of a child list: only Vawen pages count.
    template <typename Visit>
    bool xforEachVawenPage (const Array<XBaseObject*>& children, Visit&& visit)
    {
        for (auto* child : children)
            if (auto* page = dynamic_cast<VawenPanelContainer*> (child))
                if (! visit (*page))
                    return false;
        return true;
    }

    // An attribute written as its tag (blank, name, "=", quote), the value and a quote.
    bool xappendVawenAttribute (FileOutputStream* stream, const String& tag, const String& value)
    {
        return XXMLUtility::XappendText (stream, tag + value + XBaseObject::C_endQuote);
    }
}

//==============================================================================
XVawenDevice::XVawenDevice (XPhysicalDevice* physicalDevice)
    : XTaldorBaseDevice (physicalDevice)
{
    allowedChildTags = C_allowedXMLNode;
    allowedChildTagCount = 1;
}

XVawenDevice::~XVawenDevice() = default;

void XVawenDevice::XobjectInitialize()
{
    password.clear();
    controlPassword.clear();
    logoName.clear();
    logoData.reset();

    XTaldorBaseDevice::XobjectInitialize();
    XsetContainerSize (C_containerWidth, C_containerHeight);
}

void XVawenDevice::XobjectClone (XBaseObject* target, bool flag)
{
    XTaldorBaseDevice::XobjectClone (target, flag);

    auto* copy = dynamic_cast<XVawenDevice*> (target);
    if (copy == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XVawenDevice::XobjectClone: Invalid object type!");
        return;
    }

    copy->password = password;
    copy->controlPassword = controlPassword;
    copy->logoName = logoName;
    copy->logoData = logoData;
}

bool XVawenDevice::XloadXML (XmlElement* element)
{
    return XTaldorBaseDevice::XloadXML (element);
}

bool XVawenDevice::xacceptsChildObjectID (KorvelObjectID id) const
{
    return id == C_pageObjectID;
}

//==============================================================================
bool XVawenDevice::XloadXMLAttribute (XmlElement* element)
{
    if (! XTaldorBaseDevice::XloadXMLAttribute (element))
        return false;

    password = element->getStringAttribute ("PASSWORD");
    controlPassword = element->getStringAttribute ("CTRL_PASSWORD");
    logoName = element->getStringAttribute ("LOGO");

    // Absent, or without the full stop, or with a count the decoder refuses: the logo stays.
    if (element->hasAttribute ("LOGO_DATA"))
        XPictureData::XdecodeMemoryBlock (element->getStringAttribute ("LOGO_DATA"), logoData, "XVawenDevice::XloadXMLAttribute");

    XTaldorControlDevice::XreadLuaDriverAttribute (*element, luaDriverIDs, "XVawenDevice::XloadXMLAttribute");

    return true;
}

bool XVawenDevice::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    return XXMLUtility::XappendText (stream, "\n<" + C_elementTag)
        && XCardConnectivityComponent::XupdateXML (stream, first, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + C_elementTag + ">");
}

bool XVawenDevice::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    if (! XTaldorBaseDevice::XupdateXMLAttribute (stream, second, third))
        return false;

    const auto writeWhenSet = [stream] (const String& tag, const String& value)
    {
        return value.isEmpty() || xappendVawenAttribute (stream, tag, value);
    };

    return writeWhenSet (C_passwordTag, XXMLUtility::XconvertTextForXML (password))
        && writeWhenSet (C_ctrlPasswordTag, XXMLUtility::XconvertTextForXML (controlPassword))
        && writeWhenSet (C_qvdLogoNameTag, XXMLUtility::XconvertTextForXML (logoName))
        && (logoData.isEmpty() || xappendVawenAttribute (stream, C_qvdLogoDataTag, XPictureData::XencodeMemoryBlock (logoData)))
        && writeWhenSet (C_installedDriversTag, XTaldorControlDevice::XformIDListText (luaDriverIDs));
}

//==============================================================================
bool XVawenDevice::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    if (! XTaldorBaseDevice::XloadPropertyAttributes (list, editing, movable))
        return false;

    const bool readOnly = XControlKindSupport::xisPropertyReadOnly (editing, movable, XisEditable());
    list.XaddPropertyData (C_propertyPassword, readOnly, password);
    list.XaddPropertyData (C_propertyControlPassword, readOnly, controlPassword);
    return true;
}

bool XVawenDevice::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    if (XCardConnectivityComponent::XupdatePropertyAttributes (id, value))
        return true;

    String* field = id == C_propertyPassword ? &password : id == C_propertyControlPassword ? &controlPassword : nullptr;
    if (field == nullptr)
        return false;

    // The unit's key pad takes four digits: anything else could never be entered on it.
    const String text = value.toString();
    if (! XUtility::XvalidateSimplePassword (text))
    {
        xshowWarningMessage (XLiteral::XgetString (C_vawenPasswordFormatMessage));
        return false;
    }

    *field = text;
    XpropagateParentModifiedState (true);
    return true;
}

//==============================================================================
void XVawenDevice::XsetLogoName (const String& name)
{
    logoName = name;
    XpropagateParentModifiedState (true);
}

const void* XVawenDevice::XgetLogoData (size_t& size) const noexcept
{
    size = logoData.getSize();
    return size > 0 ? logoData.getData() : nullptr;
}

//==============================================================================
void XVawenDevice::XclearLocallyInstalledLuaDriverID()
{
    luaDriverIDs.clear();
}

void XVawenDevice::XaddLocallyInstalledLuaDriverID (unsigned int driverID)
{
    luaDriverIDs.addIfNotAlreadyThere (driverID);
}

int XVawenDevice::XgetListOfLocallyInstalledLuaDriverID (Array<unsigned int>& driverIDs) const
{
    return XTaldorControlDevice::XappendLuaDriverList (luaDriverIDs, driverIDs);
}

void XVawenDevice::xupdateLuaDriverInstalledList()
{
    Array<unsigned int> used;
    XdetermineLuaDriverProtocol (used);
    XTaldorControlDevice::XreplaceLuaDriverList (luaDriverIDs, used);
}

void XVawenDevice::XdetermineGenericProtocol (Array<unsigned int>& protocolIDs)
{
    xforEachVawenPage (XgetAllChildrenArray(), [&] (VawenPanelContainer& page) { page.XdetermineGenericProtocol (protocolIDs); return true; });
}

void XVawenDevice::XdetermineLuaDriverProtocol (Array<unsigned int>& driverIDs)
{
    xforEachVawenPage (XgetAllChildrenArray(), [&] (VawenPanelContainer& page) { page.XdetermineLuaDriverProtocol (driverIDs); return true; });
}

void XVawenDevice::XupdateUIObjectLuaDriverIDFromDeviceID (const HashMap<short, KorvelObjectID>& driverIDsByDevice)
{
    xforEachVawenPage (XgetAllChildrenArray(), [&] (VawenPanelContainer& page)
    {
        page.XupdateUIObjectLuaDriverIDFromDeviceID (driverIDsByDevice);
        return true;
    });
}

//==============================================================================
bool XVawenDevice::XloadVawenDeviceXML (const String& path)
{
    if (! XTaldorControlDevice::XisDeviceFileOfType (path, KorvelXMLTypeVawen))
    {
        xshowWarningMessage (XLiteral::XgetString (C_vawenInvalidFileMessage));
        return false;
    }

    return XloadVawenDeviceXML (File (path));
}

bool XVawenDevice::XloadVawenDeviceXML (const File& file)
{
    return XTaldorControlDevice::XreadDeviceFile (file, C_elementTag, "XVawenDevice::XloadVawenDeviceXML",
                                                  [this] (XmlElement* element) { return XloadXML (element); });
}

bool XVawenDevice::XsaveVawenDeviceXML (const String& path)
{
    return XsaveVawenDeviceXML (File (path));
}

bool XVawenDevice::XsaveVawenDeviceXML (const File& file)
{
    // The controls add their device value ranges: the unit has no definitions of its own.
    if (! XTaldorControlDevice::XwriteDeviceFile (file, KorvelXMLTypeVawen, "XVawenDevice::XsaveVawenDeviceXML",
                                                  [this] (FileOutputStream& stream) { return XupdateXML (&stream, false, true, false); }))
        return false;

    XpropagateChildModifiedState (false);
    return true;
}

//==============================================================================
XBaseObject* XVawenDevice::XcreateDefaultChild()
{
    std::unique_ptr<XBaseObject> page (XBaseObject::XcreateObject (C_pageObjectID, this, nullptr));
    auto* vawenPage = dynamic_cast<VawenPanelContainer*> (page.get());
    const auto* definition = xgetDeviceDefinition();
    const String templateName = definition != nullptr ? definition->XgetChildContainerTemplate() : String();

    if (vawenPage == nullptr || templateName.isEmpty() || ! vawenPage->XloadContainerXMLFromResource (templateName.toRawUTF8()))
    {
        XLogger::Xlog (XLogLevelError, "XVawenDevice::XcreateDefaultChild: Error creating child Vawen panel");
        return nullptr;
    }

    XaddChild (page.get());
    return page.release();
}

bool XVawenDevice::XcreateObjectEditor (XBaseObject* owner, KorvelEditingPanelType& panelType, Array<XBaseObject*>& editors)
{
    panelType = KorvelEditingPanelSingle;

    auto* page = XgetNumberOfChild() > 0 ? dynamic_cast<VawenPanelContainer*> (XgetAllChildrenArray().getFirst()) : nullptr;
    if (page == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XVawenDevice::XcreateObjectEditor: Not able to obtain Vawen panel for device");
        return false;
    }

    auto* editor = XBaseObject::XcreateObject (C_pageEditorObjectID, owner, static_cast<XBaseObject*> (page));
    if (editor == nullptr)
        return false;

    editors.add (editor);
    return true;
}

XBaseObject* XVawenDevice::XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child)
{
    if (XgetAllChildrenArray().contains (child) && dynamic_cast<VawenPanelContainer*> (child) != nullptr)
        return XBaseObject::XcreateObject (C_pageEditorObjectID, owner, child);

    XLogger::Xlog (XLogLevelError, "XVawenDevice->XcreateObjectEditorForChild: Child not found!");
    return nullptr;
}

bool XVawenDevice::XvalidateDeviceForSave (KorvelResultStatus& status, String& message)
{
    return XTaldorControlDevice::XgenericValidateDeviceForSave (status, message);
}

//==============================================================================
String XVawenDevice::xnotMappedLine (const String& deviceName)
{
    return XLiteral::XgetString (C_vawenDeviceQuoteMessage) + deviceName + XLiteral::XgetString (C_vawenNotMappedMessage) + "\n";
}

String XVawenDevice::xnamedLine (int messageID, const String& deviceName)
{
    return XLiteral::XgetString (messageID) + deviceName + "\n";
}

bool XVawenDevice::XgenericCompileVawenDevice (XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs,
                                               XDeviceGenericParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes,
                                               const Array<XBaseObject*>& pages, const String& deviceName,
                                               XPhysicalDevice* physicalDevice, KorvelResultStatus& status, String& message)
{
    if (dynamic_cast<XVawenPhysicalDevice*> (physicalDevice) == nullptr)
    {
        message << xnotMappedLine (deviceName);
        return false;
    }

    Array<XBaseObject*> vawenPages;
    xforEachVawenPage (pages, [&vawenPages] (VawenPanelContainer& page) { vawenPages.add (&page); return true; });
    return XTaldorControlDevice::XgenericCompileTaldorControlDevice (deviceIDs, dspDeviceIDs, genericParameters, dspTypes, vawenPages,
                                                                     status, message);
}

bool XVawenDevice::XcompileDevice (XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs, XDeviceGenericParameterMap& genericParameters,
                                   XDeviceDSPTypeMap& dspTypes, bool& pushDevice, String& targetName, bool& targetOnline,
                                   KorvelDSPNetlistModifiedType& modifiedType, String& message, KorvelResultStatus& status)
{
    auto* unit = xgetMappedPhysicalDevice();
    if (! XisDeviceMappedAndConnected() || dynamic_cast<XVawenPhysicalDevice*> (unit) == nullptr)
    {
        // Nothing to push to: the pages stay unbound and the Lua list as it was.
        pushDevice = false;
        status = KorvelResultStatusWarning;
        return true;
    }

    pushDevice = true;
    targetName = unit->XgetDeviceName();
    modifiedType = KorvelDSPNetlistNotChecked;

    if (! XgenericCompileVawenDevice (deviceIDs, dspDeviceIDs, genericParameters, dspTypes, XgetAllChildrenArray(),
                                      XgetComponentName(), unit, status, message))
    {
        panelConfig = nullptr;
        return false;
    }

    xupdateLuaDriverInstalledList();

    if (unit->XisDeviceOnline())
        targetOnline = true;
    return true;
}

//==============================================================================
bool XVawenDevice::xbuildPanelImage (String& message)
{
    const String& name = XgetComponentName();
    const auto deviceID = (int64) XgetMappedDeviceID();
    const File panelFile = XTaldorControlDevice::XgetWorkingFile (deviceID, C_panelFileName);

    bool saved = false;
    if (! XTaldorControlDevice::XsavePanelBuffer (*panelConfig, panelFile,
                                                  [this] (const File& file) { return XsaveVawenDeviceXML (file); }, saved))
    {
        message << xnamedLine (saved ? C_vawenNoCompiledDataMessage : C_vawenCannotSaveMessage, name);
        return false;
    }

    // A unit whose image has no generic-protocol buffer deletes its protocol file: a local file
    // error must not take the unit's protocols away, so it fails the push instead. The working
    // file stays until the next push rewrites it.
    Array<unsigned int> protocolIDs;
    XdetermineGenericProtocol (protocolIDs);
    if (! XTaldorControlDevice::XattachGenericProtocols (*panelConfig, protocolIDs,
                                                         XTaldorControlDevice::XgetWorkingFile (deviceID, C_genericProtocolFileName), true))
    {
        message << xnamedLine (C_vawenNoCompiledDataMessage, name);
        return false;
    }

    return true;
}

bool XVawenDevice::XpushProjectToPhysicalDevice (Array<XPhysicalDevice*>& physicalDevices, bool force, bool keepDanteConfiguration,
                                                 String& message)
{
    auto* unit = xgetMappedPhysicalDevice();
    if (XgetMappedDeviceID() == 0 || unit == nullptr)
    {
        panelConfig = nullptr;
        message << xnotMappedLine (XgetComponentName());
        return false;
    }

    panelConfig = new XCabrelonPanelConfig();
    panelConfig->XsetDeviceID (XgetMappedDeviceID());

    if (! xbuildPanelImage (message))
    {
        panelConfig = nullptr;
        return false;
    }

    const bool pushed = XgenericPushProjectToPhysicalDevice (XgetComponentName(), unit, panelConfig.get(), physicalDevices,
                                                             XTaldorControlDevice::XformIDListText (luaDriverIDs), message);
    panelConfig = nullptr;

    return pushed && XTaldorBaseDevice::XpushProjectToPhysicalDevice (physicalDevices, force, keepDanteConfiguration, message);
}

bool XVawenDevice::XgenericPushProjectToPhysicalDevice (const String& deviceName, XPhysicalDevice* physicalDevice,
                                                        XCabrelonPanelConfig* image, Array<XPhysicalDevice*>& physicalDevices,
                                                        const String& luaDriverList, String& message)
{
    auto* unit = dynamic_cast<XVawenPhysicalDevice*> (physicalDevice);
    if (unit == nullptr)
    {
        message << xnotMappedLine (deviceName);
        return false;
    }

    if (image == nullptr)
    {
        message << xnamedLine (C_vawenNoCompiledDataMessage, deviceName);
        return false;
    }

    physicalDevices.add (unit);
    image->XgenerateHash();

    if (! unit->XloadDeviceWallPanelConfig (image, luaDriverList, deviceName))
    {
        message << xnamedLine (C_vawenLoadRefusedMessage, deviceName);
        return false;
    }
    return true;
}
