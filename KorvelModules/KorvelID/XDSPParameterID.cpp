#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XDSPParameterID.h"
#include "KorvelID/XDSPParameterDescription.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"

const String XDSPParameterID::C_paramDescNameTag (" DESC_NAME=\"");
const String XDSPParameterID::C_endQuote ("\"");

XDSPParameterID::XDSPParameterID() = default;

//==============================================================================
bool XDSPParameterID::XloadDSPParamXML (const XmlElement* element)
{
    return XloadDSPParamXMLAttribute (element);
}

bool XDSPParameterID::XloadDSPParamXMLAttribute (const XmlElement* element)
{
    descriptionName = element->getStringAttribute ("DESC_NAME", XUtility::C_stringEmpty);
    return true;
}

bool XDSPParameterID::XupdateDSPParamXML (FileOutputStream* stream)
{
    if (! XupdateDSPParamXMLAttribute (stream))
        return false;

    if (descriptionName.isNotEmpty()
        && ! XXMLUtility::XappendTaggedEscaped (stream, C_paramDescNameTag, descriptionName))
        return false;

    return XXMLUtility::XappendText (stream, XXMLUtility::C_sgt);
}

bool XDSPParameterID::XupdateDSPParamXMLAttribute (FileOutputStream*)
{
    return true;
}

bool XDSPParameterID::XgatherDSPParamXML (XXMLPieces& pieces, FileOutputStream* stream)
{
    if (! pieces.writeTo (stream))
        return false;
    pieces.clear();
    return XupdateDSPParamXML (stream);
}

bool XDSPParameterID::xopenDSPParamXMLElement (FileOutputStream* stream, const String& tag)
{
    return XXMLUtility::XappendJoined (stream, { "\n<", tag }) && XDSPParameterID::XupdateDSPParamXML (stream);
}

bool XDSPParameterID::xcloseDSPParamXMLElement (FileOutputStream* stream, const String& tag)
{
    return XXMLUtility::XappendJoined (stream, { "\n</", tag, ">" });
}

bool XDSPParameterID::xupdateDSPParamXMLElement (FileOutputStream* stream, const String& tag)
{
    return xopenDSPParamXMLElement (stream, tag) && xcloseDSPParamXMLElement (stream, tag);
}

bool XDSPParameterID::xappendDSPParamXMLEnd (XXMLPieces& pieces, const std::string& closing) const
{
    return (descriptionName.isEmpty() || pieces.appendTaggedEscaped (C_paramDescNameTag, descriptionName))
        && pieces.append (closing.data(), closing.size());
}

//==============================================================================
bool XDSPParameterID::xappendAttribute (FileOutputStream* stream, StringRef name, const String& value)
{
    return XXMLUtility::XappendAttribute (stream, name, value);
}

bool XDSPParameterID::xappendTextAttribute (FileOutputStream* stream, StringRef name, const String& value)
{
    return XXMLUtility::XappendEscapedAttribute (stream, name, value);
}

bool XDSPParameterID::xappendNumberAttribute (FileOutputStream* stream, StringRef name, int64 value)
{
    return XXMLUtility::XappendNumberAttribute (stream, name, value);
}

bool XDSPParameterID::xappendUnsignedAttribute (FileOutputStream* stream, StringRef name, unsigned long long value)
{
    return XXMLUtility::XappendUnsignedAttribute (stream, name, (uint64) value);
}

bool XDSPParameterID::xappendTaggedAttribute (FileOutputStream* stream, const String& opener, const String& value)
{
    return XXMLUtility::XappendTagged (stream, opener, value);
}

unsigned long long XDSPParameterID::xreadUnsignedAttribute (const XmlElement* element, const String& name)
{
    return xparseDecimal (element->getStringAttribute (name));
}

unsigned long long XDSPParameterID::xparseDecimal (const String& text)
{
    auto character = text.getCharPointer();

    while (character.isWhitespace())
        ++character;

    const bool negative = *character == '-';
    if (negative)
        ++character;

    // Unsigned arithmetic, so that a number past 64 bits wraps instead of overflowing.
    unsigned long long value = 0;
    while (character.isDigit())
    {
        value = value * 10u + (unsigned long long) (*character - '0');
        ++character;
    }

    return negative ? 0u - value : value;
}

int64 XDSPParameterID::xreadNumberAttribute (const XmlElement* element, const String& name)
{
    return (int64) xreadUnsignedAttribute (element, name);
}

//==============================================================================
bool XDSPParameterID::XisPeriodicBroadcastFromNetwork() const   { return false; }
bool XDSPParameterID::XneedPeriodicQueryFromNetwork() const     { return true; }

bool XDSPParameterID::XisTheSame (const XDSPParameterID*) const                  { return false; }
bool XDSPParameterID::XisSimilarModuleType (const XDSPParameterID*) const        { return false; }
bool XDSPParameterID::XisTheSameDevice (const XDSPParameterID*) const            { return false; }
bool XDSPParameterID::XisTheSameModulePermID (const XDSPParameterID*) const      { return false; }
bool XDSPParameterID::XisSimilarModuleParamType (const XDSPParameterID*) const   { return false; }
bool XDSPParameterID::XisTheSameChannel (const XDSPParameterID*) const           { return false; }
bool XDSPParameterID::XisTheSameAux (const XDSPParameterID*) const               { return false; }
bool XDSPParameterID::XisTheSameParamID (const XDSPParameterID*) const           { return false; }

void XDSPParameterID::XcopyFromIDObject (const XDSPParameterID* other)
{
    if (other != nullptr)
        descriptionName = other->descriptionName;
}

//==============================================================================
unsigned long long XDSPParameterID::XgetDevicePhysicalID() const    { return 0; }
unsigned short XDSPParameterID::XgetDeviceProjectPermID() const     { return 0; }
unsigned short XDSPParameterID::XgetModulePermID() const            { return 0; }
String XDSPParameterID::XgetModuleDefinitionName() const            { return XUtility::C_stringEmpty; }
unsigned char XDSPParameterID::XgetDSPModType() const               { return 0; }
unsigned char XDSPParameterID::XgetDSPChannelID() const             { return 0; }
unsigned char XDSPParameterID::XgetDSPAuxID() const                 { return 0; }
unsigned char XDSPParameterID::XgetDSPParamID() const               { return 0; }

void XDSPParameterID::XsetDevicePhysicalID (unsigned long long)     {}
void XDSPParameterID::XsetDeviceProjectPermID (unsigned short)      {}
void XDSPParameterID::XsetModulePermID (unsigned short)             {}
void XDSPParameterID::XsetModuleDefinitionName (const String&)      {}
void XDSPParameterID::XsetModuleDefinitionName (const char*)        {}
void XDSPParameterID::XsetDSPModType (unsigned char)                {}
void XDSPParameterID::XsetDSPChannelID (unsigned char)              {}
void XDSPParameterID::XsetDSPAuxID (unsigned char)                  {}
void XDSPParameterID::XsetDSPParamID (unsigned char)                {}

//==============================================================================
int64 XDSPParameterID::XgenerateProxyKey()      { return proxyKey; }
int XDSPParameterID::XgenerateParamKey()        { return 0; }
int64 XDSPParameterID::XregenerateProxyKey()    { return proxyKey; }
int XDSPParameterID::XregenerateParamKey()      { return 0; }

static int64 xcombineProxyKey (unsigned short number, int parameterKey)
{
    // Unsigned arithmetic: the shift of the number and the sign-extended key wrap as 64-bit
    // two's complement without overflowing a signed value.
    return (int64) (((uint64) number << 32) + (uint64) (int64) parameterKey);
}

int64 XDSPParameterID::XgenerateProxyKey (unsigned short number, XDSPParameterDescription* description)
{
    return xcombineProxyKey (number, description != nullptr ? description->XgenerateParamKey() : 0);
}

int64 XDSPParameterID::XregenerateProxyKey (unsigned short number, XDSPParameterDescription* description)
{
    return xcombineProxyKey (number, description != nullptr ? description->XregenerateParamKey() : 0);
}
