/*
 * Converts a four-byte parameter address between XML attributes and a packed integer key, and
 * compares addresses byte by byte. The writing methods form one chain: the stream form builds a
 * run, the run form fills a local buffer, and the pointer form puts the characters. Reading,
 * copying and decoding change the bytes without touching the cached key.
 */
#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XDSPParameterDescription.h"
#include "KorvelID/XDSPParameterID.h"
#include "KorvelUtility/XNumberAttributes.h"
#include "KorvelUtility/XXMLUtility.h"

// The reader and writer below spell these names as literals, so a renamed attribute has to be
// changed there as well.
const String XDSPParameterDescription::C_moduleTypeTag ("MT");
const String XDSPParameterDescription::C_channelTag ("C");
const String XDSPParameterDescription::C_auxTag ("A");
const String XDSPParameterDescription::C_parameterTag ("P");

//==============================================================================
bool XDSPParameterDescription::XloadDSPParamDescriptionXMLAttribute (const XmlElement* element, bool olderForm)
{
    const auto readByte = [element] (const char* name)
    {
        // The mask keeps the low 8 bits, so 300 reads as 44 and 256 as 0.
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
    XNumberAttributes run (pieces);
    // The order matters: the run is flushed into the pieces before they go to the stream, and a
    // failure in either earlier step means writeTo is not called.
    return XappendDSPParamDescriptionXMLAttribute (run) && run.Xflush() && pieces.writeTo (stream);
}

bool XDSPParameterDescription::XappendDSPParamDescriptionXMLAttribute (XNumberAttributes& run) const
{
    // Every value of every preset carries these four: they join the run of its element.
    char text[C_longestAttributes];
    // The text has no terminating zero, so its length is the distance between the pointers. Values
    // 1, 2, 0 and 15 take 7 + 6 + 6 + 7 = 26 of the 33 bytes reserved.
    return run.XaddBytes (text, (size_t) (XputDSPParamDescriptionXMLAttribute (text) - text));
}

char* XDSPParameterDescription::XputDSPParamDescriptionXMLAttribute (char* into) const noexcept
{
    // Four bytes, each of at most three digits.
    const auto putByte = [] (char* next, unsigned char value)
    {
        // XputDigits returns a count, which is added to the pointer, whereas XputLiteral returns
        // the advanced pointer itself.
        next += XXMLPieces::XputDigits (value, next);
        *next++ = '"';
        return next;
    };
    into = putByte (XXMLUtility::XputLiteral (into, " MT=\""), moduleType);
    into = putByte (XXMLUtility::XputLiteral (into, " C=\""), channel);
    into = putByte (XXMLUtility::XputLiteral (into, " A=\""), aux);
    return putByte (XXMLUtility::XputLiteral (into, " P=\""), parameter);
}

//==============================================================================
bool XDSPParameterDescription::XisSimilarModuleParamType (const XDSPParameterDescription* other) const
{
    // Channel and aux are left out, so the same parameter on two channels counts as similar.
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
    // Widening to unsigned first keeps a type of 128 or more from overflowing a signed shift; such
    // keys come out negative. Type 1, channel 2, aux 0, parameter 15 give 0x0102000F.
    return (int) (((unsigned int) moduleType << 24) | ((unsigned int) channel << 16)
                  | ((unsigned int) aux << 8) | (unsigned int) parameter);
}

int XDSPParameterDescription::XgenerateParamKey()
{
    // Four bytes of 255 also pack to -1, so that key is computed on each call, with the same
    // result.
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
    // Unsigned bits make the right shifts fill with zeros even for a negative key. 0x0102000F
    // gives back parameter 15, aux 0, channel 2, type 1.
    const auto bits = (unsigned int) key;
    parameter = (unsigned char) (bits & 0xffu);
    aux = (unsigned char) ((bits >> 8) & 0xffu);
    channel = (unsigned char) ((bits >> 16) & 0xffu);
    moduleType = (unsigned char) ((bits >> 24) & 0xffu);
}
