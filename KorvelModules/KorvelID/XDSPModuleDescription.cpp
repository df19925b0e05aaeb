#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XDSPModuleDescription.h"
#include "KorvelID/XDSPParameterID.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"
#include <cstring>

namespace
{
    // A module's name comes back in every address of every control bound to it: the names read
    // share their texts, so that the model keeps one copy of each and the panel writer, which
    // writes them all, finds the text in the cache. The pool lets go of names no longer used.
    String xsharedModuleName (const String& name)
    {
        static StringPool pool;
        return pool.getPooledString (name);
    }
}

//==============================================================================
bool XDSPModuleDescription::XisOlderForm (const XmlElement* element)
{
    return element->getStringAttribute ("MOD_DEF_NAME").isNotEmpty();
}

bool XDSPModuleDescription::XloadDSPModuleDescriptionXML (const XmlElement* element)
{
    if (XisOlderForm (element))
    {
        moduleDefinitionName = xsharedModuleName (element->getStringAttribute ("MOD_DEF_NAME"));
        modulePermID = (unsigned short) (XDSPParameterID::xreadUnsignedAttribute (element, "MOD_ID") & 0xffffu);
        devicePhysicalID = 0;
        deviceProjectPermID = (unsigned short) (XDSPParameterID::xreadUnsignedAttribute (element, "DEV_ID") & 0xffffu);
        return true;
    }

    moduleDefinitionName = xsharedModuleName (element->getStringAttribute ("MN", XUtility::C_stringEmpty));
    modulePermID = (unsigned short) (XDSPParameterID::xreadUnsignedAttribute (element, "MID") & 0xffffu);
    devicePhysicalID = XDSPParameterID::xreadUnsignedAttribute (element, "DEVICE_PHYSICAL_ID");
    deviceProjectPermID = (unsigned short) (XDSPParameterID::xreadUnsignedAttribute (element, "DEVICE_PERM_ID") & 0xffffu);
    return true;
}

bool XDSPModuleDescription::XupdateDSPModuleDescriptionXMLAttribute (FileOutputStream* stream) const
{
    XXMLPieces pieces;
    return XappendDSPModuleDescriptionXMLAttribute (pieces) && pieces.writeTo (stream);
}

bool XDSPModuleDescription::XappendDSPModuleDescriptionXMLAttribute (XXMLPieces& pieces) const
{
    // Every control of a panel file carries one: the openers are kept ready-made.
    static const XXMLOpener nameOpener (" MN=\""), permOpener (" MID=\""), deviceOpener (" DEVICE_PHYSICAL_ID=\""),
        projectPermOpener (" DEVICE_PERM_ID=\"");
    if (! pieces.appendTaggedEscaped (nameOpener, moduleDefinitionName))
        return false;
    if (modulePermID != 0 && ! pieces.appendTaggedNumber (permOpener, modulePermID))
        return false;
    if (devicePhysicalID != 0
        && ! pieces.appendTaggedDigits (deviceOpener, devicePhysicalID, false))
        return false;
    return deviceProjectPermID == 0 || pieces.appendTaggedNumber (projectPermOpener, deviceProjectPermID);
}

bool XDSPModuleDescription::XupdateDSPModuleDescriptionXML (FileOutputStream* stream) const
{
    return XupdateDSPModuleDescriptionXMLAttribute (stream) && XXMLUtility::XappendText (stream, XXMLUtility::C_sgt);
}

//==============================================================================
bool XDSPModuleDescription::XisSimilarModuleType (const XDSPModuleDescription* other) const
{
    return other != nullptr && moduleDefinitionName.isNotEmpty() && other->moduleDefinitionName.isNotEmpty()
        && moduleDefinitionName == other->moduleDefinitionName;
}

bool XDSPModuleDescription::XisTheSameDevice (const XDSPModuleDescription* other) const
{
    return other != nullptr && devicePhysicalID == other->devicePhysicalID
        && deviceProjectPermID == other->deviceProjectPermID;
}

bool XDSPModuleDescription::XisTheSameModulePermID (const XDSPModuleDescription* other) const
{
    return other != nullptr && modulePermID == other->modulePermID;
}

bool XDSPModuleDescription::XisTheSame (const XDSPModuleDescription* other) const
{
    return XisSimilarModuleType (other) && XisTheSameDevice (other) && XisTheSameModulePermID (other);
}

void XDSPModuleDescription::XcopyFromIDObject (const XDSPModuleDescription* other)
{
    if (other == nullptr)
        return;

    devicePhysicalID = other->devicePhysicalID;
    deviceProjectPermID = other->deviceProjectPermID;
    modulePermID = other->modulePermID;
    moduleDefinitionName = other->moduleDefinitionName;
}

void XDSPModuleDescription::XsetModuleDefinitionName (const char* name)
{
    if (name == nullptr)
    {
        moduleDefinitionName = XUtility::C_stringEmpty;
        return;
    }

    // Decoded with invalid sequences replaced, then cut by characters (not bytes), so that a
    // name never ends inside a character.
    moduleDefinitionName = XUtility::XdecodeUTF8 (name, (int) std::strlen (name)).substring (0, C_moduleNameLimit);
}
