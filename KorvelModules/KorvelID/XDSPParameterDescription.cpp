#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XDSPParameterDescription.h"
#include "KorvelID/XDSPParameterID.h"
#include "KorvelUtility/XXMLUtility.h"
#include <cstring>
#include <iterator>
#include <string>

const String XDSPParameterDescription::C_moduleTypeTag ("MT");
const String XDSPParameterDescription::C_channelTag ("C");
const String XDSPParameterDescription::C_auxTag ("A");
const String XDSPParameterDescription::C_parameterTag ("P");

//==============================================================================
bool XDSPParameterDescription::XloadDSPParamDescriptionXMLAttribute (const XmlElement* element, bool olderForm)
{
    const auto readByte = [element] (const char* name)
    {
        return (unsigned char) (XDSPParameterID::xreadUnsignedAttribute (element, name) & 0xffu);
    };

    moduleType = readByte (olderForm ? "MOD_TYPE" : "MT");
    channel = readByte (olderForm ? "CHNL_ID" : "C");
    aux = readByte (olderForm ? "AUX_ID" : "A");
    parameter = readByte (olderForm ? "PARAM_ID" : "P");
    return true;
}

bool XDSPParameterDescription::XupdateDSPParamDescriptionXMLAttribute (FileOutputStream* stream) const
{
    XXMLPieces pieces;
    return XappendDSPParamDescriptionXMLAttribute (pieces) && pieces.writeTo (stream);
}

namespace
{
    // The attribute's opener: a blank, the name and '="'.
    std::string xopener (const String& name)
    {
        return " " + name.toStdString() + "=\"";
    }

    // The decimal digits of a byte, as String (value) gives them.
    char* xputByte (char* out, unsigned int value)
    {
        if (value >= 100)
            *out++ = (char) ('0' + value / 100);
        if (value >= 10)
            *out++ = (char) ('0' + value / 10 % 10);
        *out++ = (char) ('0' + value % 10);
        return out;
    }
}

bool XDSPParameterDescription::XappendDSPParamDescriptionXMLAttribute (XXMLPieces& pieces) const
{
    // Every value of every preset carries these four: they are put together here, each number
    // at most three digits, and handed over in one piece.
    static const std::string openers[] = { xopener (C_moduleTypeTag), xopener (C_channelTag), xopener (C_auxTag),
                                           xopener (C_parameterTag) };
    const unsigned char values[] = { moduleType, channel, aux, parameter };

    char text[128];
    static const bool fits = openers[0].size() + openers[1].size() + openers[2].size() + openers[3].size() + 4 * 4 <= sizeof (text);
    if (! fits)
        return pieces.appendNumberAttribute (C_moduleTypeTag, moduleType) && pieces.appendNumberAttribute (C_channelTag, channel)
            && pieces.appendNumberAttribute (C_auxTag, aux) && pieces.appendNumberAttribute (C_parameterTag, parameter);

    char* out = text;
    for (size_t i = 0; i < std::size (values); ++i)
    {
        std::memcpy (out, openers[i].data(), openers[i].size());
        out = xputByte (out + openers[i].size(), values[i]);
        *out++ = '"';
    }
    return pieces.append (text, (size_t) (out - text));
}

//==============================================================================
bool XDSPParameterDescription::XisSimilarModuleParamType (const XDSPParameterDescription* other) const
{
    return other != nullptr && moduleType == other->moduleType && parameter == other->parameter;
}

bool XDSPParameterDescription::XisTheSameChannel (const XDSPParameterDescription* other) const
{
    return other != nullptr && channel == other->channel;
}

bool XDSPParameterDescription::XisTheSameAux (const XDSPParameterDescription* other) const
{
    return other != nullptr && aux == other->aux;
}

bool XDSPParameterDescription::XisTheSameParamID (const XDSPParameterDescription* other) const
{
    return other != nullptr && parameter == other->parameter;
}

bool XDSPParameterDescription::XisTheSame (const XDSPParameterDescription* other) const
{
    return XisSimilarModuleParamType (other) && XisTheSameChannel (other) && XisTheSameAux (other);
}

bool XDSPParameterDescription::XisPeriodicBroadcastFromNetwork() const
{
    return moduleType == 1 || moduleType == 9;
}

void XDSPParameterDescription::XcopyFromIDObject (const XDSPParameterDescription* other)
{
    if (other == nullptr)
        return;

    moduleType = other->moduleType;
    channel = other->channel;
    aux = other->aux;
    parameter = other->parameter;
}

//==============================================================================
int XDSPParameterDescription::xcomputeParamKey() const
{
    return (int) (((unsigned int) moduleType << 24) | ((unsigned int) channel << 16)
                  | ((unsigned int) aux << 8) | (unsigned int) parameter);
}

int XDSPParameterDescription::XgenerateParamKey()
{
    if (parameterKey == -1)
        parameterKey = xcomputeParamKey();
    return parameterKey;
}

int XDSPParameterDescription::XregenerateParamKey()
{
    parameterKey = xcomputeParamKey();
    return parameterKey;
}

void XDSPParameterDescription::XdecodeKeyValueToObject (int key)
{
    const auto bits = (unsigned int) key;
    parameter = (unsigned char) (bits & 0xffu);
    aux = (unsigned char) ((bits >> 8) & 0xffu);
    channel = (unsigned char) ((bits >> 16) & 0xffu);
    moduleType = (unsigned char) ((bits >> 24) & 0xffu);
}
