#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XLuaDeviceDriverDefinition.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XXMLUtility.h"

XUniqueName XLuaDeviceDriverDefinition::C_nameChecker;
XUniqueName XLuaDeviceDriverDefinition::C_descriptionChecker;
std::atomic<unsigned int> XLuaDeviceDriverDefinition::C_maxCustomDriverID { C_initialMaxCustomDriverID };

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
