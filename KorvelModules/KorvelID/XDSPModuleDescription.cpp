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
    char text[C_longestAttributes];
    char* end = XputDSPModuleDescriptionXMLAttribute (pieces, text, text);
    return end != nullptr && pieces.append (text, (size_t) (end - text));
}

char* XDSPModuleDescription::XputDSPModuleDescriptionXMLAttribute (XXMLPieces& pieces, char* text, char* into) const
{
    // Every control of a panel file carries one: its name is short and plain, and with the
    // numbers it goes into the writer's buffer without a check of room per attribute.
    char* next = XXMLUtility::XputPlainText (XXMLUtility::XputLiteral (into, " MN=\""),
                                             moduleDefinitionName.getCharPointer().getAddress(), C_plainNameRoom);
    if (next == nullptr)
    {
        static const XXMLOpener nameOpener (" MN=\"");
        if (! (pieces.append (text, (size_t) (into - text)) && pieces.appendTaggedEscaped (nameOpener, moduleDefinitionName)))
            return nullptr;
        next = text;
    }
    else
        *next++ = '"';

    if (modulePermID != 0)
    {
        next = XXMLUtility::XputNumber (XXMLUtility::XputLiteral (next, " MID=\""), modulePermID);
        *next++ = '"';
    }
    if (devicePhysicalID != 0)
    {
        next = XXMLUtility::XputLiteral (next, " DEVICE_PHYSICAL_ID=\"");
        next = XXMLUtility::XputLongDigits (next, devicePhysicalID);
        *next++ = '"';
    }
    if (deviceProjectPermID != 0)
    {
        next = XXMLUtility::XputNumber (XXMLUtility::XputLiteral (next, " DEVICE_PERM_ID=\""), deviceProjectPermID);
        *next++ = '"';
    }
    return next;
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
