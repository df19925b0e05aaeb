#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XLuaDeviceDriverDefinition.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUserAccount.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"

XUniqueName XLuaDeviceDriverDefinition::C_nameChecker;
XUniqueName XLuaDeviceDriverDefinition::C_descriptionChecker;
std::atomic<unsigned int> XLuaDeviceDriverDefinition::C_maxCustomDriverID { C_initialMaxCustomDriverID };

namespace
{
    // Before each callback of the template: its comment between two rules of 82 hyphens.
    const char* const C_newDriverTemplate =
R"--(----------------------------------------------------------------------------------
-- LuaDriverInitialization
-- Called once each time the driver starts for a device, after the script has run.
-- id: the processor ID that every X function takes first; ip: the device's address;
-- deviceParamTable: the device parameters of the driver, one field per parameter name.
----------------------------------------------------------------------------------
function LuaDriverInitialization (id, ip, deviceParamTable)
    G_driverID = id
    G_deviceIP = ip
    -- Device parameters are read by their names, for example:
    -- local port = deviceParamTable["Port"]
    -- local userName = deviceParamTable["User Name"]
    XConsoleLog(G_driverID, "Starting Lua Script initialization for processor ID : " .. string.format("%d", id) .. " Device IP : " .. tostring(ip) .. "\n")
    -- Start the network servers here, for example:
    -- local serverID = XTCPServerSetup(G_driverID, 5000, 0)
    -- local udpServerID = XUDPServerSetup(G_driverID, 5001)
    -- Start the timer here, for example:
    -- XStartTimer(G_driverID, 1000)
end

----------------------------------------------------------------------------------
-- LuaTCPServerConnectionCreatedCallback
-- Called when one of the driver's TCP servers has accepted a connection.
----------------------------------------------------------------------------------
function LuaTCPServerConnectionCreatedCallback(serverId, connectionId)
    G_connectionID = connectionId
    XConsoleLog(G_driverID, "In LuaTCPServerConnectionCreatedCallback" .. " server ID : " .. string.format("%d", serverId) .. " Connection ID : " .. string.format("%d", connectionId) .. "\n")
end

----------------------------------------------------------------------------------
-- LuaTCPServerConnectionClosedCallback
-- Called when a connection of one of the driver's TCP servers was closed.
-- A closed connection is only detected when the server has an idle time-out.
----------------------------------------------------------------------------------
function LuaTCPServerConnectionClosedCallback(serverId, connectionId)
    G_connectionID = 0
    XConsoleLog(G_driverID, "In LuaTCPServerConnectionClosedCallback" .. " server ID : " .. string.format("%d", serverId) .. " connection ID : " .. string.format("%d", connectionId) .. "\n")
end

----------------------------------------------------------------------------------
-- LuaTCPServerMessageReceivedCallback
-- Called when bytes arrived on a connection of one of the driver's TCP servers.
----------------------------------------------------------------------------------
function LuaTCPServerMessageReceivedCallback(serverId, connectionId, receivedData)
    XConsoleLog(G_driverID, "In LuaTCPServerMessageReceivedCallback" .. " server ID : " .. string.format("%d", serverId) .. " connection ID : " .. string.format("%d", connectionId) .. "\n")
    XConsoleLog(G_driverID, receivedData .. "\n")
end

----------------------------------------------------------------------------------
-- LuaTCPClientMessageReceivedCallback
-- Called when bytes arrived on one of the driver's TCP clients.
----------------------------------------------------------------------------------
function LuaTCPClientMessageReceivedCallback(clientId, receivedData)
    XConsoleLog(G_driverID, "In LuaTCPClientMessageReceivedCallback" .. " client ID : " .. string.format("%d", clientId) .. "\n")
    XConsoleLog(G_driverID, receivedData .. "\n")
end

----------------------------------------------------------------------------------
-- LuaUDPServerMessageReceivedCallback
-- Called when a datagram arrived on one of the driver's UDP servers.
----------------------------------------------------------------------------------
function LuaUDPServerMessageReceivedCallback(serverId, receivedData)
    XConsoleLog(G_driverID, "In LuaUDPServerMessageReceivedCallback" .. " server ID : " .. string.format("%d", serverId) .. "\n")
    XConsoleLog(G_driverID, receivedData .. "\n")
end

----------------------------------------------------------------------------------
-- LuaUIUpdatedCallback
-- Called when the user changed a panel control bound to this driver.
-- objectName: the control's name; strData: its new value as text.
----------------------------------------------------------------------------------
function LuaUIUpdatedCallback(objectName, strData)
    XConsoleLog(G_driverID, "In LuaUIUpdatedCallback" .. " processor ID : " .. string.format("%d", G_driverID) .. "\n")
    XConsoleLog(G_driverID, "In LuaUIUpdatedCallback" .. " ObjectName : " .. objectName .. "\n")
    XConsoleLog(G_driverID, "In LuaUIUpdatedCallback" .. " Data : " .. strData .. "\n")
end

----------------------------------------------------------------------------------
-- LuaTimerCallback
-- Called at each tick of the timer started with XStartTimer.
----------------------------------------------------------------------------------
function LuaTimerCallback()
    XConsoleLog(G_driverID, "In LuaTimerCallback" .. "\n")
end
)--";

    const String C_newDriverName ("NewDriver");
    const String C_newDriverDescription ("Custom Lua Driver");
    const String C_newDriverVersion ("1.0.0");
    const String C_newParameterName ("New Parameter");
    const String C_newParameterDefault ("Default");
    const String C_cacheFilePrefix ("Lua_");
    const String C_cacheFileSuffix (".xml");

    // The text itself while the registry knows none like it, else the first generated one it
    // does not know.
    String xuniqueIn (XUniqueName& registry, const String& text)
    {
        String candidate = text;
        while (registry.XisNameUsed (candidate))
            candidate = registry.XgenerateName (candidate);
        return candidate;
    }
}

XLuaDeviceDriverDefinition::XLuaDeviceDriverDefinition()
{
    XLuaDeviceDriverDefinition::XinitDefinitionForLuaDriver();
}

const String& XLuaDeviceDriverDefinition::XgetNewDriverTemplate()
{
    static const String text (C_newDriverTemplate);
    return text;
}

unsigned int XLuaDeviceDriverDefinition::XloadXML (XmlElement* element)
{
    const unsigned int id = XCardBasedDeviceDefinition::XloadXML (element);
    if (id == 0)
        return 0;

    signature = element->getStringAttribute ("SIGN");
    version = element->getStringAttribute ("VERSION");
    script = element->getStringAttribute ("LUA_SCRIPT");
    author = element->getStringAttribute ("AUTHOR");
    createDate = element->getStringAttribute ("C_DATE");
    modifyDate = element->getStringAttribute ("M_DATE");
    customDriver = xreadFlag (*element, "CUSTOM");

    const String url = element->getStringAttribute ("DL_URL");
    if (url.isNotEmpty())
        downloadURL = url;

    numIn = static_cast<uint16> (element->getIntAttribute ("NUM_IN", 0));
    numOut = static_cast<uint16> (element->getIntAttribute ("NUM_OUT", 0));
    numNetworkIn = static_cast<uint16> (element->getIntAttribute ("NUM_NET_IN", 0));
    numNetworkOut = static_cast<uint16> (element->getIntAttribute ("NUM_NET_OUT", 0));
    XGenericParameterIDDescription::XloadDescriptionList (*element, XGenericParameterIDDescription::C_deviceParameterTag,
                                                          deviceParameters);

    XupdateDriverDefinitionStatus();
    return id;
}

void XLuaDeviceDriverDefinition::XinitializeDeviceParameterIDData (XDeviceGenericParameterID* attributes) const
{
    XGenericParameterIDDescription::XinitializeDeviceAttributes (deviceParameters, attributes,
                                                                 XGenericParameterIDDescription::XEmptyPieces::skipped);
}

void XLuaDeviceDriverDefinition::XupdateDriverDefinitionStatus()
{
    const File file (XgetLuaDriverCachedFileFullName (XgetDefinitionID()));

    String fileVersion;
    cached = File::isAbsolutePath (file.getFullPathName()) && file.existsAsFile()
             && XXMLUtility::XretrieverKorvelXMLLuaDriverType (file, fileVersion) == KorvelXMLTypeLuaDriver;
    loading = false;
    outdated = cached && fileVersion != version;
}

String XLuaDeviceDriverDefinition::XgetLuaDriverCachedDirectory()
{
    return XSystemSetting::XgetInstance()->systemDataFolder + "/" + XSystemSetting::C_luaDriverCacheFolderName + "/";
}

String XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileName (unsigned int id)
{
    return "Lua_" + String (id) + ".xml";
}

String XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (unsigned int id)
{
    return XgetLuaDriverCachedDirectory() + XgetLuaDriverCachedFileName (id);
}

unsigned int XLuaDeviceDriverDefinition::XupdateMaxCustomDriverID (unsigned int id) noexcept
{
    unsigned int current = C_maxCustomDriverID.load();
    while (id > current && ! C_maxCustomDriverID.compare_exchange_weak (current, id)) {}
    return id;
}

bool XLuaDeviceDriverDefinition::XupdateXML (FileOutputStream* stream)
{
    auto number = [stream] (const char* name, uint16 count)
    {
        return count == 0 || xappendAttribute (stream, name, String ((int) count));
    };
    auto text = [stream] (const char* name, const String& value)
    {
        return value.isEmpty() || xappendTextAttribute (stream, name, value);
    };

    if (! XXMLUtility::XappendText (stream, "\n<DEFINITION") || ! XCardBasedDeviceDefinition::XupdateXML (stream))
        return false;

    // The signature is escaped like every other text: one read from a foreign file may hold anything.
    if (! xappendTextAttribute (stream, "SIGN", signature)
        || ! number ("NUM_IN", numIn) || ! number ("NUM_OUT", numOut)
        || ! number ("NUM_NET_IN", numNetworkIn) || ! number ("NUM_NET_OUT", numNetworkOut)
        || ! text ("VERSION", version) || ! text ("AUTHOR", author)
        || ! text ("C_DATE", createDate) || ! text ("M_DATE", modifyDate))
        return false;

    if (customDriver && ! xappendAttribute (stream, "CUSTOM", C_trueText))
        return false;

    // The script starts a line of its own so that the file shows it as its author wrote it.
    if (script.isNotEmpty()
        && ! XXMLUtility::XappendText (stream, " \nLUA_SCRIPT=\"" + XXMLUtility::XconvertTextForXML (script) + "\""))
        return false;

    if (! XXMLUtility::XappendText (stream, "\n>"))
        return false;

    for (const auto* description : deviceParameters)
        if (! description->XupdateXML (stream, XGenericParameterIDDescription::C_deviceParameterTag))
            return false;

    return XXMLUtility::XappendText (stream, "\n</DEFINITION>");
}

void XLuaDeviceDriverDefinition::XcloneObject (XObjectDefinition* target)
{
    XCardBasedDeviceDefinition::XcloneObject (target);

    auto* other = dynamic_cast<XLuaDeviceDriverDefinition*> (target);
    if (other == nullptr || other == this)
        return;

    other->script = script;
    other->customDriver = customDriver;
    other->deviceParameters.clear();
    for (const auto* description : deviceParameters)
    {
        auto* copy = new XGenericParameterIDDescription();
        description->XcloneObject (copy);
        other->deviceParameters.add (copy);
    }
}

void XLuaDeviceDriverDefinition::XinitDefinitionForLuaDriver()
{
    XCardBasedDeviceDefinition::XinitDefinitionForLuaDriver();

    XsetDefinitionName (C_newDriverName);
    XsetDefinitionDescription (C_newDriverDescription);
    XupdateDefinitionUniqueNameAndDescription();

    script = XgetNewDriverTemplate();
    version = C_newDriverVersion;
    XupdateAuthorAndDate();
    customDriver = true;
    deviceParameters.clear();
}

const String& XLuaDeviceDriverDefinition::XgenerateDriverSignature()
{
    const String joined = XgetDefinitionDescription() + XgetManufacturer() + author + createDate;
    signature = XUtility::XgenerateArrayHashCode (joined.toRawUTF8(), (int) joined.getNumBytesAsUTF8());
    return signature;
}

void XLuaDeviceDriverDefinition::XupdateDefinitionUniqueNameAndDescription()
{
    XsetDefinitionName (xuniqueIn (C_nameChecker, XgetDefinitionName()));
    XsetDefinitionDescription (xuniqueIn (C_descriptionChecker, XgetDefinitionDescription()));
}

void XLuaDeviceDriverDefinition::XupdateAuthorAndDate()
{
    author = XUserAccount::XgetFullUserName();
    createDate = XUtility::XgetCurrentTimeStampUpToSecond();
    modifyDate = createDate;
}

void XLuaDeviceDriverDefinition::XsetNumNetworkIn (uint16 count) noexcept
{
    numNetworkIn = count;
    XsetSupportConfigMapping (numNetworkIn != 0 || numNetworkOut != 0);
}

void XLuaDeviceDriverDefinition::XsetNumNetworkOut (uint16 count) noexcept
{
    numNetworkOut = count;
    XsetSupportConfigMapping (numNetworkIn != 0 || numNetworkOut != 0);
}

//==============================================================================
const String& XLuaDeviceDriverDefinition::XgetDeviceParameterKey (int index) const noexcept
{
    const auto* description = XgetDeviceIDParameterDescription (index);
    return description != nullptr ? description->XgetName() : XUtility::C_stringEmpty;
}

XGenericParameterIDDescription* XLuaDeviceDriverDefinition::XgetDeviceIDParameterDescription (int index) const noexcept
{
    return isPositiveAndBelow (index, deviceParameters.size()) ? deviceParameters.getUnchecked (index) : nullptr;
}

XGenericParameterIDDescription* XLuaDeviceDriverDefinition::XnewDeviceIDParameterDescription (int& index)
{
    auto* description = new XGenericParameterIDDescription();
    index = deviceParameters.size();
    description->XsetID (index);
    description->XsetName (C_newParameterName);
    description->XsetDataType (KorvelGenericParamTypeString);
    description->XsetDefaultValue (C_newParameterDefault);
    return deviceParameters.add (description);
}

bool XLuaDeviceDriverDefinition::XdeleteDeviceIDParameterDescription (int index)
{
    if (! isPositiveAndBelow (index, deviceParameters.size()))
        return false;

    deviceParameters.remove (index);
    for (int position = index; position < deviceParameters.size(); ++position)
        deviceParameters.getUnchecked (position)->XsetID (position);
    return true;
}

//==============================================================================
int XLuaDeviceDriverDefinition::XgetLuaDriverIDFromFileName (const String& name)
{
    const int start = name.lastIndexOf (C_cacheFilePrefix);
    const int end = name.lastIndexOf (C_cacheFileSuffix);
    if (start < 0 || end < start + C_cacheFilePrefix.length())
        return 0;

    // Only digits between the two: "Lua_x.xml" or "Lua_-3.xml" name no driver.
    const String number = name.substring (start + C_cacheFilePrefix.length(), end);
    if (number.isEmpty() || ! number.containsOnly ("0123456789") || number.length() > 10)
        return 0;

    const int64 value = number.getLargeIntValue();
    return value <= std::numeric_limits<int>::max() ? (int) value : 0;
}

void XLuaDeviceDriverDefinition::XinitializeLuaDriverParameterIDData (XDSPGenericParameterID* address)
{
    if (address == nullptr)
        return;

    address->XclearData();
    address->XaddKeyAttr (C_newParameterDefault);
}
