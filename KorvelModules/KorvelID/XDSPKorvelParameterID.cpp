/*
 * Converts one address between its forms: numeric fields, the DSP_CONTROL element, the Taldor
 * target string and the proxy key that stands for the whole address. The module and the parameter
 * description own the fields; this class adds the DSP type and processor type and caches the
 * target string. Plain setters pass straight to the two parts, so a change reaches the string at
 * the next refresh and the key when that is regenerated. Loading, parsing and key generation go
 * through XupdateKorvelControlString, which compares the fields with those of the last build.
 * Writers put the attributes in a stack buffer and hand them to an XXMLPieces gathering.
 */
#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XNumberAttributes.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"
#include <charconv>
#include <cstring>

// The three start tags must stay equally long, five characters each: the parser skips whichever
// tag it found by the length of C_dspStringStartTag.
const String XDSPKorvelParameterID::C_dspStringStartTag ("/DSP/");
const String XDSPKorvelParameterID::C_dspBinaryStringStartTag ("/D_B/");
const String XDSPKorvelParameterID::C_ctlStringStartTag ("/CTL/");
const String XDSPKorvelParameterID::C_stringSepTag ("/");
const String XDSPKorvelParameterID::C_emptyProtocolString;
// The attribute writer below spells this text and the VKR_PROC_T one out as literals of its own,
// because it needs their length at compile time. A change here alone does not alter the element
// written; the literals and the sizes in C_longestKorvelAttributes have to follow.
const String XDSPKorvelParameterID::C_dspPrototypTypeTag (" DSP_TYPE=\"");
const String XDSPKorvelParameterID::C_taldorProcessTypeTag (" VKR_PROC_T=\"");
const String XDSPKorvelParameterID::C_elementName ("DSP_CONTROL");

namespace
{
    // The most bytes the attributes take in a writer's buffer: VKR_PROC_T and DSP_TYPE (a blank,
    // the name, '="', an int's digits and the quote), the module's and the parameter's.
    constexpr size_t C_longestKorvelAttributes = (13 + 11 + 1) + (11 + 11 + 1) + XDSPModuleDescription::C_longestAttributes
                                           + XDSPParameterDescription::C_longestAttributes;
}

//==============================================================================
bool XDSPKorvelParameterID::XloadDSPParamXMLAttribute (const XmlElement* element)
{
    // The DSP type has to be read before the refresh at the end, which does nothing unless that
    // type is Taldor, and the module and parameter fields before it too, as the string is built
    // from them.
    XDSPParameterID::XloadDSPParamXMLAttribute (element);

    dspType = (KorvelDSPType) (int) xreadNumberAttribute (element, "DSP_TYPE");
    processorType = (XTaldorProcessType) (int) xreadNumberAttribute (element, "VKR_PROC_T");
    module.XloadDSPModuleDescriptionXML (element);
    // The module description tells from the same element whether it has the older form, and the
    // parameter description reads its attributes accordingly.
    parameter.XloadDSPParamDescriptionXMLAttribute (element, XDSPModuleDescription::XisOlderForm (element));

    XupdateKorvelControlString();
    return true;
}

bool XDSPKorvelParameterID::XupdateDSPParamXML (FileOutputStream* stream)
{
    // The whole element in one piece: every control of a panel file carries one, and a write
    // per attribute cost more than making the attributes.
    XXMLPieces pieces;
    // The stream is touched only after the gathering has succeeded, so a refused element leaves no
    // half-written tag in the file.
    return XgatherDSPParamXML (pieces, stream) && pieces.writeTo (stream);
}

bool XDSPKorvelParameterID::XgatherDSPParamXML (XXMLPieces& pieces, FileOutputStream*)
{
    // Every control of a panel file carries one: the element is put together in a buffer of its
    // own, the end tag with it, and joins the gathering in one copy.
    char text[C_longestKorvelAttributes + 32];
    char* next = xputDSPParamXMLAttribute (pieces, text, XXMLUtility::XputLiteral (text, "\n<DSP_CONTROL"));
    if (next == nullptr)
        return false;
    // Without a parameter description name there is nothing to put between the tags, so attributes
    // and end tag leave in a single append. The element name stands in the literals and in
    // C_elementName; they must agree, or start and end tag would differ.
    if (XgetParameterDescriptionName().isEmpty())
        return pieces.append (text, (size_t) (XXMLUtility::XputLiteral (next, ">\n</DSP_CONTROL>") - text));

    // Built once and shared by later calls. If the end is refused after the first append, the
    // gathering already holds the start of the element, so a caller that gets false must not write
    // it out.
    static const std::string closing = (">\n</" + C_elementName + ">").toStdString();
    return pieces.append (text, (size_t) (next - text)) && xappendDSPParamXMLEnd (pieces, closing);
}

bool XDSPKorvelParameterID::XupdateDSPParamXMLAttribute (FileOutputStream* stream)
{
    XXMLPieces pieces;
    return xappendDSPParamXMLAttribute (pieces) && pieces.writeTo (stream);
}

bool XDSPKorvelParameterID::xappendDSPParamXMLAttribute (XXMLPieces& pieces) const
{
    char text[C_longestKorvelAttributes];
    // The buffer start is also the write position here, as no start tag comes first; the size
    // therefore has no reserve beyond the longest attributes.
    char* next = xputDSPParamXMLAttribute (pieces, text, text);
    return next != nullptr && pieces.append (text, (size_t) (next - text));
}

char* XDSPKorvelParameterID::xputDSPParamXMLAttribute (XXMLPieces& pieces, char* text, char* into) const
{
    // The DSP processor type is expressed by leaving the attribute out, so VKR_PROC_T appears just
    // for control and binary addresses.
    if (processorType != XTaldorProcessTypeDSP)
    {
        into = XXMLUtility::XputNumber (XXMLUtility::XputLiteral (into, " VKR_PROC_T=\""), (int) processorType);
        *into++ = '"';
    }
    into = XXMLUtility::XputNumber (XXMLUtility::XputLiteral (into, " DSP_TYPE=\""), (int) dspType);
    *into++ = '"';

    // The module part gets the gathering and the buffer start besides the write position. Continue
    // from the pointer it returns, not from a position worked out beforehand, and test it for
    // nullptr before the parameter part writes through it.
    into = module.XputDSPModuleDescriptionXMLAttribute (pieces, text, into);
    return into != nullptr ? parameter.XputDSPParamDescriptionXMLAttribute (into) : nullptr;
}

//==============================================================================
bool XDSPKorvelParameterID::XisPeriodicBroadcastFromNetwork() const
{
    return parameter.XgetDSPModType() == 1;
}

bool XDSPKorvelParameterID::XneedPeriodicQueryFromNetwork() const
{
    // The exact opposite of XisPeriodicBroadcastFromNetwork: an address is either pushed or
    // queried. Change the two together, or a value could be fetched twice or not at all.
    return parameter.XgetDSPModType() != 1;
}

bool XDSPKorvelParameterID::XisTheSame (const XDSPParameterID* other) const
{
    return xcompareSameKind<XDSPKorvelParameterID> (other, [this] (const XDSPKorvelParameterID& korvel)
    {
        // The target string and its built-from fields are left out, since they are derived from
        // what is compared here: an address with a stale string equals the same address after a
        // refresh.
        return dspType == korvel.dspType && processorType == korvel.processorType
            && module.XisTheSame (&korvel.module) && parameter.XisTheSame (&korvel.parameter);
    });
}

bool XDSPKorvelParameterID::XisSimilarModuleParamType (const XDSPParameterID* other) const
{
    return xcompareSameKind<XDSPKorvelParameterID> (other, [this] (const XDSPKorvelParameterID& korvel)
    {
        // Neither the DSP type nor the processor type is looked at, so addresses of different
        // families can count as similar.
        return parameter.XisSimilarModuleParamType (&korvel.parameter) && module.XisSimilarModuleType (&korvel.module);
    });
}

// The comparisons of one part of the address: the module or the parameter description.
#define KORVEL_COMPARE_PART(operation, part) \
    bool XDSPKorvelParameterID::operation (const XDSPParameterID* other) const \
    { \
        return xcompareSameKind<XDSPKorvelParameterID> (other, [this] (const XDSPKorvelParameterID& korvel) \
                                                       { return part.operation (&korvel.part); }); \
    }

// The first three look at the module part alone and the last three at the parameter part alone.
// Two addresses on different devices can thus pass XisTheSameChannel; combine the tests where both
// parts matter.
KORVEL_COMPARE_PART (XisSimilarModuleType, module)
KORVEL_COMPARE_PART (XisTheSameDevice, module)
KORVEL_COMPARE_PART (XisTheSameModulePermID, module)
KORVEL_COMPARE_PART (XisTheSameChannel, parameter)
KORVEL_COMPARE_PART (XisTheSameAux, parameter)
KORVEL_COMPARE_PART (XisTheSameParamID, parameter)
#undef KORVEL_COMPARE_PART

void XDSPKorvelParameterID::XcopyFromIDObject (const XDSPParameterID* other)
{
    XDSPParameterID::XcopyFromIDObject (other);

    // The cast gives nullptr for a null pointer and for an address of another kind; then the base
    // class copy above is all that happens. Copying from itself stops here too.
    const auto* korvel = dynamic_cast<const XDSPKorvelParameterID*> (other);
    if (korvel == nullptr || korvel == this)
        return;

    dspType = korvel->dspType;
    processorType = korvel->processorType;
    // The string must travel with its stale mark and built-from fields. With the string alone, the
    // next refresh would compare against the fields of this object's former string and could keep
    // or rebuild it wrongly.
    targetString = korvel->targetString;
    targetStale = korvel->targetStale;
    builtModulePermID = korvel->builtModulePermID;
    builtModuleName = korvel->builtModuleName;
    builtModuleType = korvel->builtModuleType;
    builtChannel = korvel->builtChannel;
    builtAux = korvel->builtAux;
    builtParam = korvel->builtParam;
    module.XcopyFromIDObject (&korvel->module);
    parameter.XcopyFromIDObject (&korvel->parameter);
}

//==============================================================================
unsigned long long XDSPKorvelParameterID::XgetDevicePhysicalID() const   { return module.XgetDevicePhysicalID(); }
unsigned short XDSPKorvelParameterID::XgetDeviceProjectPermID() const    { return module.XgetDeviceProjectPermID(); }
unsigned short XDSPKorvelParameterID::XgetModulePermID() const           { return module.XgetModulePermID(); }
String XDSPKorvelParameterID::XgetModuleDefinitionName() const           { return module.XgetModuleDefinitionName(); }
unsigned char XDSPKorvelParameterID::XgetDSPModType() const              { return parameter.XgetDSPModType(); }
unsigned char XDSPKorvelParameterID::XgetDSPChannelID() const            { return parameter.XgetDSPChannelID(); }
unsigned char XDSPKorvelParameterID::XgetDSPAuxID() const                { return parameter.XgetDSPAuxID(); }
unsigned char XDSPKorvelParameterID::XgetDSPParamID() const              { return parameter.XgetDSPParamID(); }

// Setting a field leaves a proxy key that was already made as it is: XgenerateProxyKey keeps
// returning it until XregenerateProxyKey is called. The physical and project IDs of the device
// enter neither the target string nor the key.
void XDSPKorvelParameterID::XsetDevicePhysicalID (unsigned long long id)      { module.XsetDevicePhysicalID (id); }
void XDSPKorvelParameterID::XsetDeviceProjectPermID (unsigned short id)       { module.XsetDeviceProjectPermID (id); }
void XDSPKorvelParameterID::XsetModulePermID (unsigned short id)              { module.XsetModulePermID (id); }
void XDSPKorvelParameterID::XsetModuleDefinitionName (const String& name)     { module.XsetModuleDefinitionName (name); }
void XDSPKorvelParameterID::XsetModuleDefinitionName (const char* name)       { module.XsetModuleDefinitionName (name); }
void XDSPKorvelParameterID::XsetDSPModType (unsigned char type)               { parameter.XsetDSPModType (type); }
void XDSPKorvelParameterID::XsetDSPChannelID (unsigned char channel)          { parameter.XsetDSPChannelID (channel); }
void XDSPKorvelParameterID::XsetDSPAuxID (unsigned char aux)                  { parameter.XsetDSPAuxID (aux); }
void XDSPKorvelParameterID::XsetDSPParamID (unsigned char param)              { parameter.XsetDSPParamID (param); }

//==============================================================================
int64 XDSPKorvelParameterID::xcomputeProxyKey (bool recomputeParamKey)
{
    // The refresh comes first so that the hash covers the current fields. It builds a string for
    // the Taldor type only; for another type the hash is that of the string as stored.
    if (dspType != KorvelDSPTypeCabrelon)
    {
        XupdateKorvelControlString();
        return targetString.hashCode64();
    }

    // Only the low 32 bits of the module hash survive the shift; the sum wraps as unsigned.
    const String moduleText = module.XgetModuleDefinitionName() + String (module.XgetModulePermID());
    const auto moduleHash = (uint64) moduleText.hashCode64();
    // The flag decides whether the parameter description makes its key anew or may answer with the
    // one from XgenerateParamKey; regeneration needs the former to pick up changed fields.
    const int paramKey = recomputeParamKey ? parameter.XregenerateParamKey() : parameter.XgenerateParamKey();
    // With the low module hash bits 0x0000AAAA, parameter key 5 gives 0x0000AAAA00000005. A
    // negative key borrows from the upper half: -1 gives 0x0000AAA9FFFFFFFF. Keys must be compared
    // whole, not split back into halves.
    return (int64) ((moduleHash << 32) + (uint64) (int64) paramKey);
}

int64 XDSPKorvelParameterID::XgenerateProxyKey()
{
    // The value -1 stands for a key not made yet. Should a computed key happen to be -1, it is
    // merely computed again at the next call.
    if (proxyKey == -1)
        proxyKey = xcomputeProxyKey (false);
    return proxyKey;
}

int64 XDSPKorvelParameterID::XregenerateProxyKey()
{
    proxyKey = xcomputeProxyKey (true);
    return proxyKey;
}

int XDSPKorvelParameterID::XgenerateParamKey()     { return parameter.XgenerateParamKey(); }
// This renews the parameter key alone. For a Cabrelon address the proxy key contains it, so a
// proxy key already made stays behind until XregenerateProxyKey.
int XDSPKorvelParameterID::XregenerateParamKey()   { return parameter.XregenerateParamKey(); }

//==============================================================================
void XDSPKorvelParameterID::XsetDSPDeviceType (KorvelDSPType type)
{
    if (type != dspType)
    {
        dspType = type;
        // Under a type other than Taldor the mark simply stays set, because the refresh returns
        // early; the string is then rebuilt when the address becomes Taldor again.
        targetStale = true;
    }
    // Done even when the type is the same, which also brings fields changed through the plain
    // setters into the key.
    XregenerateProxyKey();
}

void XDSPKorvelParameterID::XsetTaldorProcessorType (XTaldorProcessType type)
{
    if (type != processorType)
    {
        processorType = type;
        // The processor type is not among the built-from fields, so this mark is what makes the
        // refresh notice it. Without it, a switch from DSP to control would keep a string starting
        // with "/DSP/". It must be set before the key is regenerated.
        targetStale = true;
    }
    XregenerateProxyKey();
}

String XDSPKorvelParameterID::XgenerateProtocolTargetString (XTaldorProcessType type, const String& moduleName,
                                                             unsigned short modulePermID, unsigned char moduleType,
                                                             unsigned char channel, unsigned char aux, unsigned char param)
{
    return XTargetStrings (type, moduleName, modulePermID).Xmake (moduleType, channel, aux, param);
}

XDSPKorvelParameterID::XTargetStrings::XTargetStrings (XTaldorProcessType type, const String& moduleName,
                                                        unsigned short modulePermID)
{
    // A value outside the three known types falls back to the DSP tag.
    const String& tag = type == XTaldorProcessTypeControl ? C_ctlStringStartTag
                      : type == XTaldorProcessTypeBinary  ? C_dspBinaryStringStartTag
                                                          : C_dspStringStartTag;
    prefix.append (tag.toRawUTF8()).append (moduleName.toRawUTF8());
    // Room for the separator and the five digits of 65535. The appended length counts from the
    // start of the array, separator included: for MixA with ID 12 the prefix becomes
    // "/DSP/MixA/12", without a trailing separator.
    char digits[8];
    digits[0] = '/';
    prefix.append (digits, (size_t) (std::to_chars (digits + 1, digits + sizeof (digits), (int) modulePermID).ptr - digits));
}

namespace
{
    // Four fields of at most three digits, each after its separator.
    constexpr size_t C_targetNumbersLength = 4 * 4;

    // The prefix and the four fields from `text` on; the end of what was written.
    char* xwriteTarget (char* text, const std::string& prefix, unsigned char moduleType, unsigned char channel, unsigned char aux,
                        unsigned char param)
    {
        // The caller must provide prefix.size() + C_targetNumbersLength bytes. A field takes at
        // most "/255", four bytes, so to_chars cannot run out of room and its error code needs no
        // test.
        char* const end = text + prefix.size() + C_targetNumbersLength;
        char* out = text;
        std::memcpy (out, prefix.data(), prefix.size());
        out += prefix.size();
        // The order is part of the format and must match the parser: 1, 2, 0 and 5 become
        // "/1/2/0/5". No terminating zero is written; callers work with the returned end.
        for (const int field : { (int) moduleType, (int) channel, (int) aux, (int) param })
        {
            *out++ = '/';
            out = std::to_chars (out, end, field).ptr;
        }
        return out;
    }
}

String XDSPKorvelParameterID::XTargetStrings::Xmake (unsigned char moduleType, unsigned char channel, unsigned char aux,
                                                     unsigned char param) const
{
    // The text is put together in one buffer and becomes a String in one allocation.
    const size_t capacity = prefix.size() + C_targetNumbersLength;
    // Prefixes up to 144 bytes (160 less 16) fit the stack buffer; a longer module name moves the
    // text to the heap.
    char local[160];
    HeapBlock<char> heap;
    if (capacity > sizeof (local))
        heap.malloc (capacity);
    char* const text = capacity <= sizeof (local) ? local : heap.get();
    char* const out = xwriteTarget (text, prefix, moduleType, channel, aux, param);
    // The String takes its own copy of the characters, so both buffers may go out of scope on
    // return.
    return String (CharPointer_UTF8 (text), CharPointer_UTF8 (out));
}

void XDSPKorvelParameterID::XTargetStrings::Xmake (std::string& text, unsigned char moduleType, unsigned char channel,
                                                   unsigned char aux, unsigned char param) const
{
    // Grows to the longest possible result first, then cuts to the length really written. The data
    // pointer is taken after the growth, which may move the storage; shrinking afterwards does not
    // give the storage back.
    text.resize (prefix.size() + C_targetNumbersLength);
    text.resize ((size_t) (xwriteTarget (text.data(), prefix, moduleType, channel, aux, param) - text.data()));
}

void XDSPKorvelParameterID::XupdateKorvelControlString()
{
    if (dspType != KorvelDSPTypeTaldor)
        return;

    // The device IDs are not compared, as they do not appear in the string. A new field in the
    // string needs a built-from twin, set below and compared here, or its changes would go
    // unnoticed.
    const bool unchanged = ! targetStale
        && builtModulePermID == module.XgetModulePermID()
        && builtModuleName == module.XgetModuleDefinitionName()
        && builtModuleType == parameter.XgetDSPModType()
        && builtChannel == parameter.XgetDSPChannelID()
        && builtAux == parameter.XgetDSPAuxID()
        && builtParam == parameter.XgetDSPParamID();
    if (unchanged)
        return;

    targetStale = false;
    builtModulePermID = module.XgetModulePermID();
    builtModuleName = module.XgetModuleDefinitionName();
    builtModuleType = parameter.XgetDSPModType();
    builtChannel = parameter.XgetDSPChannelID();
    builtAux = parameter.XgetDSPAuxID();
    builtParam = parameter.XgetDSPParamID();
    // Made from the values just remembered, so that the string and its built-from fields always
    // describe the same address.
    targetString = XgenerateProtocolTargetString (processorType, builtModuleName, builtModulePermID, builtModuleType,
                                                  builtChannel, builtAux, builtParam);
}

bool XDSPKorvelParameterID::XdecodeParameterFromControlString (const String& text)
{
    if (dspType != KorvelDSPTypeTaldor)
        return false;

    if (text.startsWith (C_dspStringStartTag))
        processorType = XTaldorProcessTypeDSP;
    else if (text.startsWith (C_dspBinaryStringStartTag))
        processorType = XTaldorProcessTypeBinary;
    else if (text.startsWith (C_ctlStringStartTag))
        processorType = XTaldorProcessTypeControl;
    else
        return false;

    const int length = text.length();
    // For "/DSP/MixA/12/1/2/0/5" the reading starts at index 5, the "M" of MixA.
    int position = C_dspStringStartTag.length();

    // The fields between the tag and the parameter number, each ended by "/". Every field read
    // is stored at once: a text cut short keeps the fields before the cut.
    const auto nextField = [&text, &position] (String& field)
    {
        // An empty field is accepted: with two separators in a row the end equals the position and
        // the field is an empty text. Only a missing separator counts as a failure.
        const int end = text.indexOfChar (position, '/');
        if (end < 0)
            return false;
        field = text.substring (position, end);
        position = end + 1;
        return true;
    };

    String field;
    if (! nextField (field))
        return false;
    module.XsetModuleDefinitionName (field);

    if (! nextField (field))
        return false;
    // Numbers too large for the field wrap instead of failing: 65537 becomes module ID 1, and
    // below, a channel of 300 becomes 44.
    module.XsetModulePermID ((unsigned short) (xparseDecimal (field) & 0xffffu));

    const auto byteOf = [] (const String& value) { return (unsigned char) (xparseDecimal (value) & 0xffu); };

    if (! nextField (field))
        return false;
    parameter.XsetDSPModType (byteOf (field));

    if (! nextField (field))
        return false;
    parameter.XsetDSPChannelID (byteOf (field));

    if (! nextField (field))
        return false;
    parameter.XsetDSPAuxID (byteOf (field));

    // A text that ends right after the fifth separator has no parameter number and is refused,
    // with the five fields before it already stored.
    if (position >= length)
        return false;
    parameter.XsetDSPParamID (byteOf (text.substring (position)));

    // Forced because the tag may have changed the processor type while the numbers stayed the
    // same, a difference the field comparison cannot see. The string is then built anew from the
    // parsed values, so it can differ from the text given, for example where a number wrapped.
    targetStale = true;
    XupdateKorvelControlString();
    return true;
}

bool XDSPKorvelParameterID::XsupportUpdateSubscription() const
{
    const auto type = parameter.XgetDSPModType();
    return dspType == KorvelDSPTypeTaldor && (type == 1 || type == 9);
}

String XDSPKorvelParameterID::XdescribeParameterID() const
{
    // The target string is printed as stored. After a plain setter it can lag behind the fields
    // printed after it, which helps to spot a missing refresh.
    return "Cabrelon DSP Parameter:"
           " Protocol Type: " + String ((int) dspType)
         + " Taldor processor type: " + String ((int) processorType)
         + " Protocol Target String: " + targetString
         + " Physical Device: " + String ((uint64) module.XgetDevicePhysicalID())
         + " mod ID:" + String ((int) module.XgetModulePermID())
         + " ->" + module.XgetModuleDefinitionName()
         + " ModType:" + String ((int) parameter.XgetDSPModType())
         + " Ch:" + String ((int) parameter.XgetDSPChannelID())
         + " Aux:" + String ((int) parameter.XgetDSPAuxID())
         + " Param:" + String ((int) parameter.XgetDSPParamID());
}

void XDSPKorvelParameterID::XdumpParameterID() const
{
    XLogger::Xlog (XLogLevelError, XdescribeParameterID());
}
