#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelDataModel/KorvelContainer/XDisplayOrder.h"
#include "KorvelDataModel/KorvelContainer/XTaldorControlPanelContainer.h"
#include "KorvelDataModel/KorvelControl/XControlKindSupport.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorPhysicalDevice.h"
#include "KorvelID/XPropertyDataList.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLReader.h"

XTaldorControlDevice::XSettings XTaldorControlDevice::C_settings;

const String XTaldorControlDevice::C_elementTag ("TALDOR_CONTROL_DEVICE");
const String XTaldorControlDevice::C_allowedXMLNode[1] = { "TALDOR_PANEL" };
const String XTaldorControlDevice::C_passwordTag (" PASSWORD=\"");
const String XTaldorControlDevice::C_loadPasswordTag (" LOAD_PASSWORD=\"");
const String XTaldorControlDevice::C_accessPasswordTag (" ACCESS_PASSWORD=\"");
const String XTaldorControlDevice::C_accessTimeoutTag (" ACCESS_TIMEOUT=\"");
const String XTaldorControlDevice::C_displayScreenMenuTag (" SCREEN_MENU=\"");
const String XTaldorControlDevice::C_installedDriversTag ("INSTALLED_DRIVERS");
const String XTaldorControlDevice::C_dspDevicesTag ("DSP_DEVICES");
const String XTaldorControlDevice::C_dspHashTag ("DSP_HASH_");
const String XTaldorControlDevice::C_pushPanelFileName ("TaldorControlDevice.xml");
const String XTaldorControlDevice::C_pushGenericProtocolFileName ("ControlGenericProtocol.xml");

namespace
{
    // Messages of the message table.
    constexpr XLiteralID C_controlInvalidFileMessage = 2;
    constexpr XLiteralID C_controlDeviceWordMessage = 12;
    constexpr XLiteralID C_controlNotMappedMessage = 15;
    constexpr XLiteralID C_controlNoCompiledDataMessage = 68;
    constexpr XLiteralID C_controlCannotSaveMessage = 74;
    constexpr XLiteralID C_controlLoadRefusedMessage = 75;

    const String C_controlTokenBreaks (" \t\r\n");

    // The further models of this controller kind beside 701003 (the factory's row).
    constexpr KorvelObjectID C_controlDeviceObjectIDs[] = { 700165, 700166, 701003, 701012, 701013, 701014, 701015,
                                                            701029, 701031, 701032 };

    // A token of a list attribute as an unsigned decimal number no larger than `maximum`; none
    // for an empty token, any other character than a digit, or a value past the maximum.
    std::optional<uint64> xparseControlListToken (const String& token, uint64 maximum)
    {
        if (token.isEmpty() || ! token.containsOnly ("0123456789"))
            return std::nullopt;

        uint64 value = 0;
        for (auto character : token)
        {
            const auto digit = (uint64) (character - '0');
            if (value > (maximum - digit) / 10)
                return std::nullopt;
            value = value * 10 + digit;
        }
        return value;
    }

    String xcontrolMessageLine (XLiteralID id, const String& deviceName)
    {
        return XLiteral::XgetString (id) + deviceName + "\n";
    }

    String xcontrolNotMappedLine (const String& deviceName)
    {
        return XLiteral::XgetString (C_controlDeviceWordMessage) + deviceName + XLiteral::XgetString (C_controlNotMappedMessage)
             + "\n";
    }

    // The whole file into a buffer made by `create` (which refuses sizes past the image's bound);
    // false when it cannot be opened, is larger than `maximum`, or is not read whole.
    bool xreadControlFileInto (const File& file, unsigned int maximum, const std::function<unsigned char* (unsigned int)>& create,
                               const String& logPrefix)
    {
        FileInputStream in (file);
        if (! in.openedOk())
        {
            XLogger::Xlog (XLogLevelError, logPrefix + ": Cannot open " + file.getFullPathName());
            return false;
        }

        const int64 size = in.getTotalLength();
        if (size <= 0 || size > (int64) maximum)
        {
            XLogger::Xlog (XLogLevelError, logPrefix + ": Invalid file size " + String (size) + " of " + file.getFullPathName());
            return false;
        }

        auto* buffer = create ((unsigned int) size);
        if (buffer == nullptr || in.read (buffer, (int) size) != (int) size)
        {
            XLogger::Xlog (XLogLevelError, logPrefix + ": Cannot read " + file.getFullPathName());
            return false;
        }
        return true;
    }
}

//==============================================================================
XTaldorControlDevice::XTaldorControlDevice (XPhysicalDevice* physicalDevice)
    : XTaldorBaseDevice (physicalDevice)
{
    allowedChildTags = C_allowedXMLNode;
    allowedChildTagCount = 1;
}

XTaldorControlDevice::~XTaldorControlDevice() = default;

void XTaldorControlDevice::XobjectInitialize()
{
    configPassword.clear();
    loadPassword.clear();
    accessPassword.clear();
    accessTimeout = -1;
    displayScreenMenu = true;
    XTaldorBaseDevice::XobjectInitialize();
}

void XTaldorControlDevice::XobjectClone (XBaseObject* target, bool flag)
{
    XTaldorBaseDevice::XobjectClone (target, flag);

    auto* copy = dynamic_cast<XTaldorControlDevice*> (target);
    if (copy == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorControlDevice::XobjectClone: Invalid object type!");
        return;
    }

    copy->configPassword = configPassword;
    copy->loadPassword = loadPassword;
    copy->displayScreenMenu = displayScreenMenu;
    copy->accessPassword = accessPassword;
    copy->accessTimeout = accessTimeout;
}

bool XTaldorControlDevice::xacceptsChildObjectID (KorvelObjectID id) const
{
    return id == C_controllerPageObjectID;
}

bool XTaldorControlDevice::XisControlDeviceObjectID (KorvelObjectID id) noexcept
{
    return std::find (std::begin (C_controlDeviceObjectIDs), std::end (C_controlDeviceObjectIDs), id)
        != std::end (C_controlDeviceObjectIDs);
}

//==============================================================================
bool XTaldorControlDevice::XloadXML (XmlElement* element)
{
    return XTaldorBaseDevice::XloadXML (element);
}

bool XTaldorControlDevice::XloadXMLAttribute (XmlElement* element)
{
    if (! XTaldorBaseDevice::XloadXMLAttribute (element))
        return false;

    configPassword = element->getStringAttribute ("PASSWORD");
    loadPassword = element->getStringAttribute ("LOAD_PASSWORD");
    accessPassword = element->getStringAttribute ("ACCESS_PASSWORD");
    accessTimeout = XControlKindSupport::xreadIntAttribute (*element, "ACCESS_TIMEOUT", -1);
    displayScreenMenu = element->getStringAttribute ("SCREEN_MENU") == XXMLUtility::C_strue;

    XreadLuaDriverAttribute (*element, luaDriverIDs, "XTaldorControlDevice::XloadXMLAttribute");

    xreadServedDevices (*element);
    return true;
}

void XTaldorControlDevice::XreadLuaDriverAttribute (const XmlElement& element, Array<unsigned int>& list, const String& logPrefix)
{
    list.clear();
    const String drivers = element.getStringAttribute (C_installedDriversTag);
    if (drivers.isNotEmpty())
        XreadLuaDriverList (drivers, list, logPrefix);
}

int XTaldorControlDevice::XappendLuaDriverList (const Array<unsigned int>& list, Array<unsigned int>& ids)
{
    for (auto id : list)
        ids.addIfNotAlreadyThere (id);
    return list.size();
}

void XTaldorControlDevice::XreplaceLuaDriverList (Array<unsigned int>& list, const Array<unsigned int>& used)
{
    list.clear();
    for (auto id : used)
        list.addIfNotAlreadyThere (id);
}

void XTaldorControlDevice::XreadLuaDriverList (const String& text, Array<unsigned int>& ids, const String& logPrefix)
{
    const auto tokens = StringArray::fromTokens (text, C_controlTokenBreaks, "");
    int added = 0;

    for (int position = 0; position < tokens.size(); ++position)
    {
        const auto id = xparseControlListToken (tokens[position], 0xFFFFFFFFu);
        if (! id.has_value())
        {
            XLogger::Xlog (XLogLevelWarning, logPrefix + ": Skipping invalid Lua driver ID at position " + String (position)
                                                 + ": \"" + tokens[position].substring (0, 32) + "\"");
            continue;
        }

        if (added >= C_settings.maxLuaDrivers)
        {
            XLogger::Xlog (XLogLevelWarning, logPrefix + ": More than " + String (C_settings.maxLuaDrivers)
                                                 + " Lua drivers listed; the rest is ignored");
            return;
        }

        ids.add ((unsigned int) *id);
        ++added;
    }
}

void XTaldorControlDevice::xreadServedDevices (const XmlElement& element)
{
    dspDeviceIDs.clear();
    dspNetlistHashes.clear();

    const String devices = element.getStringAttribute (C_dspDevicesTag);
    if (devices.isEmpty())
        return;

    // A token's position names its hash attribute, also when a token before it is skipped.
    const auto tokens = StringArray::fromTokens (devices, C_controlTokenBreaks, "");
    for (int position = 0; position < tokens.size(); ++position)
    {
        const auto id = xparseControlListToken (tokens[position], std::numeric_limits<uint64>::max());
        if (! id.has_value())
        {
            XLogger::Xlog (XLogLevelWarning, "XTaldorControlDevice::XloadXMLAttribute: Skipping invalid DSP device ID at position "
                                                 + String (position) + ": \"" + tokens[position].substring (0, 32) + "\"");
            continue;
        }

        if (dspDeviceIDs.size() >= C_settings.maxServedDSPDevices)
        {
            XLogger::Xlog (XLogLevelWarning, "XTaldorControlDevice::XloadXMLAttribute: More than "
                                                 + String (C_settings.maxServedDSPDevices) + " DSP devices listed; the rest is ignored");
            return;
        }

        dspDeviceIDs.add ((int64) *id);
        dspNetlistHashes.add (element.getStringAttribute (C_dspHashTag + String (position)));
    }
}

//==============================================================================
bool XTaldorControlDevice::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    return XXMLUtility::XappendText (stream, "\n<" + C_elementTag)
        && XCardConnectivityComponent::XupdateXML (stream, first, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + C_elementTag + ">");
}

bool XTaldorControlDevice::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    return XTaldorBaseDevice::XupdateXMLAttribute (stream, second, third) && stream != nullptr && xwriteOwnAttributes (*stream);
}

String XTaldorControlDevice::XformIDListText (const Array<unsigned int>& ids)
{
    StringArray texts;
    for (auto id : ids)
        texts.add (String ((uint64) id));
    return texts.joinIntoString (" ");
}

bool XTaldorControlDevice::xwriteOwnAttributes (FileOutputStream& stream) const
{
    using XControlKindSupport::xwriteAttributeIf;

    if (! xwriteAttributeIf (&stream, configPassword.isNotEmpty(), C_passwordTag, XXMLUtility::XconvertTextForXML (configPassword))
        || ! xwriteAttributeIf (&stream, loadPassword.isNotEmpty(), C_loadPasswordTag, XXMLUtility::XconvertTextForXML (loadPassword))
        || ! xwriteAttributeIf (&stream, accessPassword.isNotEmpty(), C_accessPasswordTag,
                                XXMLUtility::XconvertTextForXML (accessPassword))
        || ! xwriteAttributeIf (&stream, accessTimeout != -1, C_accessTimeoutTag, String (accessTimeout))
        || ! xwriteAttributeIf (&stream, displayScreenMenu, C_displayScreenMenuTag, XXMLUtility::C_strue))
        return false;

    if (! luaDriverIDs.isEmpty() && ! XXMLUtility::XappendAttribute (&stream, C_installedDriversTag, XformIDListText (luaDriverIDs)))
        return false;

    if (! dspDeviceIDs.isEmpty())
    {
        StringArray texts;
        for (auto id : dspDeviceIDs)
            texts.add (String ((uint64) id));
        if (! XXMLUtility::XappendAttribute (&stream, C_dspDevicesTag, texts.joinIntoString (" ")))
            return false;
    }

    // A hash is read back from a file that may come from anywhere: escaped like every text.
    for (int position = 0; position < dspNetlistHashes.size(); ++position)
        if (! XXMLUtility::XappendAttribute (&stream, C_dspHashTag + String (position),
                                             XXMLUtility::XconvertTextForXML (dspNetlistHashes[position])))
            return false;

    return true;
}

//==============================================================================
bool XTaldorControlDevice::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    if (! XTaldorBaseDevice::XloadPropertyAttributes (list, editing, movable))
        return false;

    const bool readOnly = XControlKindSupport::xisPropertyReadOnly (editing, movable, XisEditable());
    list.XaddPropertyData (C_propertyConfigPassword, readOnly, configPassword);
    list.XaddPropertyData (C_propertyLoadPassword, readOnly, loadPassword);
    list.XaddPropertyData (C_propertyAccessPassword, readOnly, accessPassword);
    list.XaddPropertyData (C_propertyAccessTimeout, readOnly, accessTimeout);
    list.XaddPropertyData (C_propertyScreenMenu, readOnly, displayScreenMenu);
    return true;
}

bool XTaldorControlDevice::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    if (XTaldorBaseDevice::XupdatePropertyAttributes (id, value))
        return true;

    switch ((int) id)
    {
        case C_propertyConfigPassword:  configPassword = value.toString(); break;
        case C_propertyLoadPassword:    loadPassword = value.toString(); break;
        case C_propertyAccessPassword:  accessPassword = value.toString(); break;
        case C_propertyAccessTimeout:   accessTimeout = (int) value; break;
        case C_propertyScreenMenu:      displayScreenMenu = (bool) value; break;
        default:                        return false;
    }

    XpropagateParentModifiedState (true);
    return true;
}

//==============================================================================
bool XTaldorControlDevice::XloadTaldorControlDeviceXML (const String& path)
{
    if (! XisDeviceFileOfType (path, KorvelXMLTypeControlPanel))
    {
        xshowWarningMessage (XLiteral::XgetString (C_controlInvalidFileMessage));
        return false;
    }

    return XloadTaldorControlDeviceXML (File (path));
}

bool XTaldorControlDevice::XloadTaldorControlDeviceXML (const File& file)
{
    return XreadDeviceFile (file, C_elementTag, "XTaldorControlDevice::XloadTaldorControlDeviceXML",
                            [this] (XmlElement* element) { return XloadXML (element); });
}

bool XTaldorControlDevice::XisDeviceFileOfType (const String& path, KorvelXMLType type)
{
    String consoleApp, appVersion;
    KorvelOemID oem {};
    return XXMLUtility::XretrieverKorvelXMLType (path, consoleApp, appVersion, oem) == (int) type;
}

bool XTaldorControlDevice::XreadDeviceFile (const File& file, const String& elementTag, const String& logPrefix,
                                            const std::function<bool (XmlElement*)>& load)
{
    if (! file.existsAsFile())
    {
        XLogger::Xlog (XLogLevelError, logPrefix + ": Panel Device file does not exists!");
        return false;
    }

    String error;
    const auto root = XXMLReader::XparseFile (file, error);
    if (root == nullptr)
    {
        XLogger::Xlog (XLogLevelError, logPrefix + ": Cannot parse " + file.getFullPathName() + ": " + error);
        return false;
    }

    auto* element = root->getChildByName (elementTag);
    if (element == nullptr)
    {
        XLogger::Xlog (XLogLevelError, logPrefix + ": Panel Device Node not found, Invalid XML file!");
        return false;
    }

    return load (element);
}

bool XTaldorControlDevice::XwriteDeviceFile (const File& target, KorvelXMLType type, const String& logPrefix,
                                             const std::function<bool (FileOutputStream&)>& writeBody, bool durable)
{
    const auto fail = [&logPrefix] (const char* what)
    {
        XLogger::Xlog (XLogLevelError, logPrefix + ": " + what);
        return false;
    };

    // The file may hold passwords: its owner's alone from its first byte. A panel of many pages
    // makes a device file of a megabyte and more, written in small pieces: the stream gathers
    // them in large blocks, which go to the file while the next is filled.
    const char* failedPart = nullptr;
    XUtility::XFileWriteOptions options;
    options.ownerOnly = true;
    options.durable = durable;
    // A working file (read back at once and deleted) is made anew at its own name: no rename
    // over a file, whose data the file system would start writing to the disk.
    options.workingFile = ! durable;

    const auto result = XUtility::XwriteFile (target, [type, &writeBody, &failedPart] (FileOutputStream& stream)
    {
        failedPart = ! XXMLUtility::XwriteXMLHeader (&stream, type) ? "Error writing header"
                     : ! writeBody (stream)                         ? "Error writing panel XML"
                     : ! XXMLUtility::XwriteXMLFooter (&stream)     ? "Error writing footer"
                                                                    : nullptr;
        return failedPart == nullptr;
    }, options);

    switch (result)
    {
        case XUtility::XFileWriteResult::written:       return true;
        case XUtility::XFileWriteResult::refusedTarget: return fail ("Refused target, nothing written");
        case XUtility::XFileWriteResult::notCreated:    return fail ("Error creating temp file");
        case XUtility::XFileWriteResult::notWritten:    return fail (failedPart != nullptr ? failedPart : "Error writing panel XML");
        case XUtility::XFileWriteResult::incomplete:    return fail ("Error writing footer");
        case XUtility::XFileWriteResult::notReplaced:   return fail ("Error copying temp file");
    }
    return false;
}

bool XTaldorControlDevice::XsaveTaldorControlDeviceXML (const String& path)
{
    return XsaveTaldorControlDeviceXML (File (path));
}

bool XTaldorControlDevice::XsaveTaldorControlDeviceXML (const File& file)
{
    if (! XwriteDeviceFile (file, KorvelXMLTypeControlPanel, "XTaldorControlDevice::XsaveTaldorControlDeviceXML",
                            [this] (FileOutputStream& stream) { return XupdateXML (&stream, false, false, false); }))
        return false;

    XpropagateChildModifiedState (false);
    return true;
}

bool XTaldorControlDevice::XexportUniversalControlDesign (const File& file)
{
    return XwriteDeviceFile (file, KorvelXMLTypeControlPanel, "XTaldorControlDevice::XexportUniversalControlDesign",
                             [this] (FileOutputStream& stream) { return XupdateContainerXML (&stream, false, false, false); });
}

//==============================================================================
void XTaldorControlDevice::XclearLocallyInstalledLuaDriverID()
{
    luaDriverIDs.clear();
}

void XTaldorControlDevice::XaddLocallyInstalledLuaDriverID (unsigned int id)
{
    luaDriverIDs.addIfNotAlreadyThere (id);
}

int XTaldorControlDevice::XgetListOfLocallyInstalledLuaDriverID (Array<unsigned int>& ids) const
{
    return XappendLuaDriverList (luaDriverIDs, ids);
}

void XTaldorControlDevice::xupdateLuaDriverInstalledList()
{
    Array<unsigned int> collected;
    XdetermineLuaDriverProtocol (collected);
    XreplaceLuaDriverList (luaDriverIDs, collected);
}

void XTaldorControlDevice::XdetermineLuaDriverProtocol (Array<unsigned int>& ids)
{
    for (auto* child : XgetAllChildrenArray())
        if (auto* page = dynamic_cast<XControlPanelContainer*> (child))
            page->XdetermineLuaDriverProtocol (ids);
}

void XTaldorControlDevice::XdetermineGenericProtocol (Array<unsigned int>& ids)
{
    for (auto* child : XgetAllChildrenArray())
        if (auto* page = dynamic_cast<XControlPanelContainer*> (child))
            page->XdetermineGenericProtocol (ids);
}

//==============================================================================
void XTaldorControlDevice::XdetermineTaldorDeviceList()
{
    XclearTaldorDeviceList();
    for (auto* child : XgetAllChildrenArray())
        if (auto* page = dynamic_cast<XControlPanelContainer*> (child))
            page->XdetermineTaldorDeviceList (dspDeviceIDs);
}

void XTaldorControlDevice::XsetupTaldorDSPDeviceList (const Array<XBaseObject*>& projectDevices, const XCompiledNetlistHashOf& hashOf)
{
    XdetermineTaldorDeviceList();

    for (auto id : dspDeviceIDs)
    {
        String hash;
        for (auto* object : projectDevices)
        {
            auto* device = dynamic_cast<XBaseDevice*> (object);
            if (device == nullptr || device->XgetDeviceID() != id)
                continue;

            if (const auto found = hashOf != nullptr ? hashOf (*object) : std::nullopt; found.has_value())
            {
                hash = *found;
                break;
            }
        }
        dspNetlistHashes.add (hash);
    }
}

void XTaldorControlDevice::XclearTaldorDeviceList()
{
    dspDeviceIDs.clear();
    dspNetlistHashes.clear();
}

//==============================================================================
void XTaldorControlDevice::XupdateTaldorControlObjectTargetDeviceID (uint16 projectDeviceID, int64 physicalDeviceID)
{
    for (auto* child : XgetAllChildrenArray())
        if (auto* page = dynamic_cast<XControlPanelContainer*> (child))
            page->XupdateTaldorControlObjectTargetDeviceID ((short) projectDeviceID, physicalDeviceID);
}

void XTaldorControlDevice::XupdateUIObjectLuaDriverIDFromDeviceID (const HashMap<short, KorvelObjectID>& driverIDsByDevice)
{
    for (auto* child : XgetAllChildrenArray())
        if (auto* page = dynamic_cast<XControlPanelContainer*> (child))
            page->XupdateUIObjectLuaDriverIDFromDeviceID (driverIDsByDevice);
}

//==============================================================================
XBaseObject* XTaldorControlDevice::XcreateDefaultChild()
{
    auto* page = XBaseObject::XcreateObject (C_controllerPageObjectID, this, nullptr);
    if (page == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorControlDevice::XcreateDefaultChild: Error creating child touch panel");
        return nullptr;
    }

    if (auto* named = dynamic_cast<XNamedComponent*> (page))
        named->XsetName (C_deviceDefaultScreenName);
    XaddChild (page);
    return page;
}

bool XTaldorControlDevice::XcreateObjectEditor (XBaseObject* owner, KorvelEditingPanelType& panelType, Array<XBaseObject*>& editors)
{
    panelType = KorvelEditingPanelMultiPage;

    for (auto* child : XDisplayOrder::XgetChildrenInDisplayOrder (*this))
        if (dynamic_cast<XTaldorControlPanelContainer*> (child) != nullptr)
            if (auto* editor = XBaseObject::XcreateObject (C_pageEditorObjectID, owner, child))
                editors.add (editor);

    return true;
}

XBaseObject* XTaldorControlDevice::XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child)
{
    if (! XgetAllChildrenArray().contains (child) || dynamic_cast<XTaldorControlPanelContainer*> (child) == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorControlDevice->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }

    return XBaseObject::XcreateObject (C_pageEditorObjectID, owner, child);
}

//==============================================================================
bool XTaldorControlDevice::XisControllerUnit (const XPhysicalDevice* physicalDevice)
{
    return dynamic_cast<const XTaldorControlPhysicalDevice*> (physicalDevice) != nullptr
        || dynamic_cast<const XPalvetPhysicalDevice*> (physicalDevice) != nullptr;
}

bool XTaldorControlDevice::XgenericCompileTaldorControlDevice (XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDs,
                                                               XDeviceGenericParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes,
                                                               const Array<XBaseObject*>& pages, KorvelResultStatus& status,
                                                               String& message)
{
    for (auto* object : pages)
        if (auto* page = dynamic_cast<XControlPanelContainer*> (object))
            if (! page->XcompilePanel (deviceIDs, dspDeviceIDs, genericParameters, dspTypes, status, message))
                return false;

    return true;
}

bool XTaldorControlDevice::XgenericValidateDeviceForSave (KorvelResultStatus& status, String&)
{
    status = KorvelResultStatusOK;
    return true;
}

bool XTaldorControlDevice::XvalidateDeviceForSave (KorvelResultStatus& status, String& message)
{
    return XgenericValidateDeviceForSave (status, message);
}

void XTaldorControlDevice::XsaveDevicePreProcessing (XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDsMap,
                                                     XDeviceGenericParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes)
{
    KorvelResultStatus status = KorvelResultStatusOK;
    String message;
    XgenericCompileTaldorControlDevice (deviceIDs, dspDeviceIDsMap, genericParameters, dspTypes, XgetAllChildrenArray(), status, message);
}

bool XTaldorControlDevice::XcompileDevice (XDeviceIDMap& deviceIDs, XDeviceIDMap& dspDeviceIDsMap,
                                           XDeviceGenericParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes, bool& pushDevice,
                                           String& targetName, bool& targetOnline, KorvelDSPNetlistModifiedType& modifiedType,
                                           String& message, KorvelResultStatus& status)
{
    auto* unit = XisDeviceMappedAndConnected() ? xgetMappedPhysicalDevice() : nullptr;
    const bool mapped = XisControllerUnit (unit);

    pushDevice = mapped;
    if (mapped)
        targetName = unit->XgetDeviceName();
    else
        status = KorvelResultStatusWarning;

    modifiedType = KorvelDSPNetlistNotChecked;

    if (! XgenericCompileTaldorControlDevice (deviceIDs, dspDeviceIDsMap, genericParameters, dspTypes, XgetAllChildrenArray(), status,
                                              message))
        return false;

    xupdateLuaDriverInstalledList();
    targetOnline = mapped && unit->XisDeviceOnline();
    return true;
}

//==============================================================================
File XTaldorControlDevice::XgetWorkingFile (int64 deviceID, const String& fileName)
{
    return File (XSystemSetting::XgetInstance()->systemDataFolder.XgetCopy() + "/" + String (deviceID) + XXMLUtility::C_tempFilePrefix
                 + fileName);
}

bool XTaldorControlDevice::XloadPanelBuffer (XCabrelonPanelConfig& image, const File& file)
{
    if (! xreadControlFileInto (file, (unsigned int) jmin ((int64) C_settings.maxPanelFileBytes, (int64) XCabrelonPanelConfig::C_maxPanelConfigSize),
                                [&image] (unsigned int size) { return image.XcreatePanelConfigBuffer (size); },
                                "XTaldorControlDevice::XloadPanelBuffer"))
        return false;

    image.XgenerateHashOnDemand();
    return true;
}

bool XTaldorControlDevice::XsavePanelBuffer (XCabrelonPanelConfig& image, const File& panelFile,
                                             const std::function<bool (const File&)>& save, bool& saved)
{
    // The save makes the file anew, its owner's alone from its first byte, never over a file.
    if (panelFile.exists())
        panelFile.deleteFile();

    saved = save (panelFile);
    const bool read = saved && XloadPanelBuffer (image, panelFile);
    panelFile.deleteFile();
    return read;
}

bool XTaldorControlDevice::XexportGenericProtocolFile (const Array<unsigned int>& protocolIDs, const File& workingFile,
                                                       unsigned int maxBytes,
                                                       const std::function<unsigned char* (unsigned int)>& makeBuffer,
                                                       const String& logPrefix)
{
    bool attached = false;

    // A leftover of an earlier run is never taken for this one's.
    if (workingFile.exists())
        workingFile.deleteFile();

    // A working file, read back at once: made anew at its name through the one writer, its
    // owner's alone from its first byte and checked whole, never synced to the disk (which the
    // push would wait for) nor renamed over a file.
    XUtility::XFileWriteOptions options;
    options.ownerOnly = true;
    options.workingFile = true;
    const bool written = XUtility::XwriteFile (workingFile, [&protocolIDs, &logPrefix] (FileOutputStream& stream)
    {
        auto* library = XDefinitionLibraryManager::XgetInstance();
        if (! library->XexportGenericProtocolXMLHeader (&stream))
            return false;

        for (auto id : protocolIDs)
            if (! library->XexportGenericProtocolXML (&stream, id))
            {
                XLogger::Xlog (XLogLevelError, logPrefix + ": Cannot export generic protocol " + String ((uint64) id));
                return false;
            }

        return library->XexportGenericProtocolXMLFooter (&stream);
    }, options) == XUtility::XFileWriteResult::written;

    attached = written && xreadControlFileInto (workingFile, maxBytes, makeBuffer, logPrefix);

    if (! attached)
        XLogger::Xlog (XLogLevelError, logPrefix + ": Cannot write or read back " + workingFile.getFullPathName());
    return attached;
}

bool XTaldorControlDevice::XattachGenericProtocols (XCabrelonPanelConfig& image, const Array<unsigned int>& protocolIDs,
                                                    const File& workingFile, bool keepWorkingFile)
{
    image.XclearPanelGenericProtocol();
    if (protocolIDs.isEmpty())
        return true;

    const bool attached = XexportGenericProtocolFile (protocolIDs, workingFile, XCabrelonPanelConfig::C_maxPanelConfigSize,
                                                      [&image] (unsigned int size) { return image.XcreatePanelGenericProtocolBuffer (size); },
                                                      "XTaldorControlDevice::XattachGenericProtocols");
    if (! attached)
        image.XclearPanelGenericProtocol();

    if (! keepWorkingFile)
        workingFile.deleteFile();

    return attached;
}

bool XTaldorControlDevice::XpushProjectToPhysicalDevice (Array<XPhysicalDevice*>& physicalDevices, bool force, bool secondOption,
                                                         String& message)
{
    auto* unit = xgetMappedPhysicalDevice();
    const int64 deviceID = (int64) XgetMappedDeviceID();
    const String& name = XgetComponentName();

    if (deviceID == 0 || unit == nullptr)
    {
        message << xcontrolNotMappedLine (name);
        return false;
    }

    panelConfig = new XCabrelonPanelConfig();
    panelConfig->XsetDeviceID ((uint64) deviceID);

    const File panelFile = XgetWorkingFile (deviceID, C_pushPanelFileName);
    const File protocolFile = XgetWorkingFile (deviceID, C_pushGenericProtocolFileName);

    const auto fail = [this, &message, &name] (XLiteralID line)
    {
        panelConfig = nullptr;
        message << xcontrolMessageLine (line, name);
        return false;
    };

    bool saved = false;
    if (! XsavePanelBuffer (*panelConfig, panelFile, [this] (const File& file) { return XsaveTaldorControlDeviceXML (file); }, saved))
        return fail (saved ? C_controlNoCompiledDataMessage : C_controlCannotSaveMessage);

    // Without its generic-protocol buffer the unit would delete its generic protocols: a file
    // that cannot be written or read here stops the push before anything is sent.
    Array<unsigned int> protocolIDs;
    XdetermineGenericProtocol (protocolIDs);
    if (! XattachGenericProtocols (*panelConfig, protocolIDs, protocolFile, false))
        return fail (C_controlNoCompiledDataMessage);

    Array<unsigned int> drivers;
    XgetListOfLocallyInstalledLuaDriverID (drivers);

    const bool pushed = XgenericPushProjectToPhysicalDevice (name, unit, panelConfig.get(), physicalDevices, XformIDListText (drivers),
                                                             message);
    panelConfig = nullptr;

    if (! pushed)
        return false;

    return XTaldorBaseDevice::XpushProjectToPhysicalDevice (physicalDevices, force, secondOption, message);
}

bool XTaldorControlDevice::XgenericPushProjectToPhysicalDevice (const String& deviceName, XPhysicalDevice* physicalDevice,
                                                                XCabrelonPanelConfig* image, Array<XPhysicalDevice*>& pushedDevices,
                                                                const String& luaDriverList, String& message)
{
    if (! XisControllerUnit (physicalDevice))
    {
        message << xcontrolNotMappedLine (deviceName);
        return false;
    }

    if (image == nullptr)
    {
        message << xcontrolMessageLine (C_controlNoCompiledDataMessage, deviceName);
        return false;
    }

    pushedDevices.add (physicalDevice);
    image->XgenerateHash();

    bool accepted = false;
    if (auto* control = dynamic_cast<XTaldorControlPhysicalDevice*> (physicalDevice))
        accepted = control->XloadDevicePanelConfig (image, deviceName);
    else if (auto* palvet = dynamic_cast<XPalvetPhysicalDevice*> (physicalDevice))
        accepted = palvet->XloadDevicePanelConfig (image, luaDriverList, deviceName);

    if (! accepted)
        message << xcontrolMessageLine (C_controlLoadRefusedMessage, deviceName);
    return accepted;
}
