#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XParameterValueScale.h"
#include "KorvelID/XGenericValueTable.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"
#include <cmath>
#include <limits>

const String XDSPGenericParameterID::C_elementName ("GENERIC_CONTROL");
const String XDSPGenericParameterID::C_keyAttrTag ("KEY_ATTR");
const String XDSPGenericParameterID::C_paramIPTag (" IP=\"");
const String XDSPGenericParameterID::C_paramPeriodicReadTag (" PERIODIC_READ=\"");
const String XDSPGenericParameterID::C_paramProjectDeviceIDTag (" DEVICE_PERM_ID=\"");
const String XDSPGenericParameterID::C_paramProtocolIDTag (" PROTOCOL=\"");
const String XDSPGenericParameterID::C_paramWriteMsgIDTag (" WRITE_MSG_ID=\"");
const String XDSPGenericParameterID::C_paramWriteReplyMsgIDTag (" WRITE_REPLY_ID=\"");
const String XDSPGenericParameterID::C_paramReadMsgIDTag (" READ_MSG_ID=\"");
const String XDSPGenericParameterID::C_paramReadReplyMsgIDTag (" READ_REPLY_ID=\"");
const String XDSPGenericParameterID::C_paramDSPMaxTag (" DSP_MAX=\"");
const String XDSPGenericParameterID::C_paramDSPMinTag (" DSP_MIN=\"");
const String XDSPGenericParameterID::C_paramDSPNumOfDecTag (" DSP_DECIMAL=\"");
const String XDSPGenericParameterID::C_paramDSPUnitTag (" DSP_UNIT=\"");

namespace
{
    constexpr int C_defaultDSPMax = 1;

    // The attribute name inside one of the openers above (blank, name, "=", double quote).
    String xnameOf (const String& opener)
    {
        return opener.substring (1, opener.length() - 2);
    }

    // A value table's text, or the empty text where it lists none.
    String xtextOrEmpty (const String* text)
    {
        return text != nullptr ? *text : String();
    }

    template <typename Value>
    bool xsetReporting (Value& field, const Value& value, bool& changed)
    {
        if (field != value)
        {
            field = value;
            changed = true;
        }

        return true;
    }
}

XDSPGenericParameterID::XDSPGenericParameterID() = default;

//==============================================================================
bool XDSPGenericParameterID::XloadDSPParamXMLAttribute (const XmlElement* element)
{
    if (! XDSPParameterID::XloadDSPParamXMLAttribute (element))
        return false;

    deviceIP = element->getStringAttribute (xnameOf (C_paramIPTag));
    periodicRead = element->getStringAttribute (xnameOf (C_paramPeriodicReadTag)) != XXMLUtility::C_sfalse;
    deviceProjectPermID = (unsigned short) xreadUnsignedAttribute (element, xnameOf (C_paramProjectDeviceIDTag));
    protocolID = (unsigned int) xreadUnsignedAttribute (element, xnameOf (C_paramProtocolIDTag));
    writeMessageID = (unsigned int) xreadUnsignedAttribute (element, xnameOf (C_paramWriteMsgIDTag));
    writeReplyMessageID = (unsigned int) xreadUnsignedAttribute (element, xnameOf (C_paramWriteReplyMsgIDTag));
    readMessageID = (unsigned int) xreadUnsignedAttribute (element, xnameOf (C_paramReadMsgIDTag));
    readReplyMessageID = (unsigned int) xreadUnsignedAttribute (element, xnameOf (C_paramReadReplyMsgIDTag));

    const String maxName = xnameOf (C_paramDSPMaxTag);
    dspMax = element->hasAttribute (maxName) ? (int) xreadNumberAttribute (element, maxName) : C_defaultDSPMax;
    dspMin = (int) xreadNumberAttribute (element, xnameOf (C_paramDSPMinTag));
    numOfDecimal = (int) xreadNumberAttribute (element, xnameOf (C_paramDSPNumOfDecTag));
    displayUnit = element->getStringAttribute (xnameOf (C_paramDSPUnitTag));

    keyAttributes.XloadXML (element, C_keyAttrTag);
    return XloadDeviceParamXMLAttribute (element);
}

bool XDSPGenericParameterID::XupdateDSPParamXML (FileOutputStream* stream)
{
    return xopenDSPParamXMLElement (stream, C_elementName)
        && keyAttributes.XupdateXML (stream, C_keyAttrTag, XGenericAttributeSet::XMLLayout::key)
        && XupdateDeviceParamXML (stream)
        && xcloseDSPParamXMLElement (stream, C_elementName);
}

bool XDSPGenericParameterID::XupdateDSPParamXMLAttribute (FileOutputStream* stream)
{
    // Every text is escaped, so that an address or unit with a quote, an ampersand or a
    // less-than sign reads back as it was.
    if (! xappendTaggedAttribute (stream, C_paramIPTag, XXMLUtility::XconvertTextForXML (deviceIP)))
        return false;

    if (! periodicRead && ! xappendTaggedAttribute (stream, C_paramPeriodicReadTag, XXMLUtility::C_sfalse))
        return false;

    const std::pair<const String*, uint64> unsignedFields[] = {
        { &C_paramProjectDeviceIDTag, deviceProjectPermID },
        { &C_paramProtocolIDTag, protocolID },
        { &C_paramWriteMsgIDTag, writeMessageID },
        { &C_paramWriteReplyMsgIDTag, writeReplyMessageID },
        { &C_paramReadMsgIDTag, readMessageID },
        { &C_paramReadReplyMsgIDTag, readReplyMessageID },
    };

    for (const auto& [opener, value] : unsignedFields)
        if (value != 0 && ! xappendTaggedAttribute (stream, *opener, String (value)))
            return false;

    if (dspMax != C_defaultDSPMax && ! xappendTaggedAttribute (stream, C_paramDSPMaxTag, String (dspMax)))
        return false;
    if (dspMin != 0 && ! xappendTaggedAttribute (stream, C_paramDSPMinTag, String (dspMin)))
        return false;
    if (numOfDecimal != 0 && ! xappendTaggedAttribute (stream, C_paramDSPNumOfDecTag, String (numOfDecimal)))
        return false;

    return displayUnit.isEmpty()
        || xappendTaggedAttribute (stream, C_paramDSPUnitTag, XXMLUtility::XconvertTextForXML (displayUnit));
}

//==============================================================================
bool XDSPGenericParameterID::XisTheSame (const XDSPParameterID* other) const
{
    const auto* generic = dynamic_cast<const XDSPGenericParameterID*> (other);

    // Two addresses whose keys were never generated say nothing about their identity yet.
    if (generic == nullptr || proxyKey == -1 || generic->proxyKey == -1)
        return false;

    const auto& mine = keyAttributes;
    const auto& theirs = generic->keyAttributes;

    return protocolID == generic->protocolID
        && deviceIP == generic->deviceIP
        && mine.XgetUsedLength() == theirs.XgetUsedLength()
        && std::memcmp (mine.XgetBuffer(), theirs.XgetBuffer(), mine.XgetUsedLength()) == 0;
}

bool XDSPGenericParameterID::XisTheSameDevice (const XDSPParameterID* other) const
{
    const auto* generic = dynamic_cast<const XDSPGenericParameterID*> (other);
    return generic != nullptr && deviceIP == generic->deviceIP;
}

bool XDSPGenericParameterID::XisSimilarModuleParamType (const XDSPParameterID* other) const
{
    const auto* generic = dynamic_cast<const XDSPGenericParameterID*> (other);

    return generic != nullptr
        && protocolID == generic->protocolID
        && writeMessageID == generic->writeMessageID
        && writeReplyMessageID == generic->writeReplyMessageID
        && readMessageID == generic->readMessageID
        && readReplyMessageID == generic->readReplyMessageID
        && dspMax == generic->dspMax
        && dspMin == generic->dspMin
        && numOfDecimal == generic->numOfDecimal;
}

void XDSPGenericParameterID::XcopyFromIDObject (const XDSPParameterID* other)
{
    XDSPParameterID::XcopyFromIDObject (other);

    const auto* generic = dynamic_cast<const XDSPGenericParameterID*> (other);

    if (generic == nullptr || generic == this)
        return;

    deviceIP = generic->deviceIP;
    periodicRead = generic->periodicRead;
    deviceProjectPermID = generic->deviceProjectPermID;
    paramKey = generic->paramKey;
    devicePhysicalID = generic->devicePhysicalID;
    valueTable = generic->valueTable;
    protocolID = generic->protocolID;
    writeMessageID = generic->writeMessageID;
    writeReplyMessageID = generic->writeReplyMessageID;
    readMessageID = generic->readMessageID;
    readReplyMessageID = generic->readReplyMessageID;
    dspMax = generic->dspMax;
    dspMin = generic->dspMin;
    numOfDecimal = generic->numOfDecimal;
    displayUnit = generic->displayUnit;
    keyAttributes.XcopyFrom (generic->keyAttributes);
    XcopyFromDeviceIDObject (generic);
}

void XDSPGenericParameterID::XsetDevicePhysicalID (unsigned long long id)
{
    const auto address = (unsigned int) (id & 0xffffffffu);
    deviceIP = XUtility::XconvertIpAddressToString (address);
    devicePhysicalID = C_genericDeviceIDTag + address;
}

void XDSPGenericParameterID::xupdatePhysicalIDFromIP()
{
    devicePhysicalID = C_genericDeviceIDTag + XUtility::XconvertStringToIPAddress (deviceIP);
}

//==============================================================================
int64 XDSPGenericParameterID::XgenerateProxyKey()
{
    return proxyKey == -1 ? XregenerateProxyKey() : proxyKey;
}

int64 XDSPGenericParameterID::XregenerateProxyKey()
{
    xupdatePhysicalIDFromIP();
    proxyKey = XUtility::Xgenerate64BitHashForMemoryBlock (keyAttributes.XgetBuffer(), (int) keyAttributes.XgetUsedLength());
    return proxyKey;
}

int XDSPGenericParameterID::XgenerateParamKey()
{
    return paramKey == -1 ? XregenerateParamKey() : paramKey;
}

int XDSPGenericParameterID::XregenerateParamKey()
{
    paramKey = XUtility::Xgenerate32BitHashForMemoryBlock (keyAttributes.XgetBuffer(), (int) keyAttributes.XgetUsedLength());
    return paramKey;
}

//==============================================================================
bool XDSPGenericParameterID::XsetProtocolID (unsigned int id, bool& changed)             { return xsetReporting (protocolID, id, changed); }
bool XDSPGenericParameterID::XsetWriteMessageID (unsigned int id, bool& changed)         { return xsetReporting (writeMessageID, id, changed); }
bool XDSPGenericParameterID::XsetWriteReplyMessageID (unsigned int id, bool& changed)    { return xsetReporting (writeReplyMessageID, id, changed); }
bool XDSPGenericParameterID::XsetReadMessageID (unsigned int id, bool& changed)          { return xsetReporting (readMessageID, id, changed); }
bool XDSPGenericParameterID::XsetReadReplyMessageID (unsigned int id, bool& changed)     { return xsetReporting (readReplyMessageID, id, changed); }
bool XDSPGenericParameterID::XsetDisplayUnit (const String& unit, bool& changed)         { return xsetReporting (displayUnit, unit, changed); }

bool XDSPGenericParameterID::XsetDSPMax (int value, bool& changed)
{
    return (value == dspMax || value >= dspMin) && xsetReporting (dspMax, value, changed);
}

bool XDSPGenericParameterID::XsetDSPMin (int value, bool& changed)
{
    return (value == dspMin || value <= dspMax) && xsetReporting (dspMin, value, changed);
}

bool XDSPGenericParameterID::XsetNumOfDecimal (int value, bool& changed)
{
    return (value == numOfDecimal || value <= XParameterValueScale::C_maximumDecimals) && xsetReporting (numOfDecimal, value, changed);
}

//==============================================================================
void XDSPGenericParameterID::XclearData()
{
    keyAttributes.XclearData();
    XDeviceGenericParameterID::XclearData();
}

void XDSPGenericParameterID::XdumpParameter() const
{
    keyAttributes.XdumpBuffer ("Parameter Key:");
    XDeviceGenericParameterID::XdumpParameter();
}

//==============================================================================
double XDSPGenericParameterID::xscale (int value) const
{
    return XParameterValueScale::XscaleByDecimals (value, numOfDecimal);
}

int XDSPGenericParameterID::xround (double x) const
{
    return XParameterValueScale::XroundByDecimals (x, numOfDecimal);
}

int XDSPGenericParameterID::XconvertUIRawToDSPRaw (int uiMax, int uiMin, int ui) const
{
    int dsp = 0;

    if (valueTable != nullptr && valueTable->XgetDSPValueFromUIValue (ui, dsp))
        return dsp;

    return XParameterValueScale::XclampToInt (XParameterValueScale::XmapRange (ui, uiMin, uiMax, dspMin, dspMax));
}

int XDSPGenericParameterID::XconvertUIDoubleToDSPRaw (int uiMax, int uiMin, double x) const
{
    return XconvertUIRawToDSPRaw (uiMax, uiMin, xround (x));
}

double XDSPGenericParameterID::XconvertUIRawToUIDouble (int ui) const
{
    return xscale (ui);
}

String XDSPGenericParameterID::XconvertUIRawToUIString (int ui) const
{
    if (valueTable != nullptr)
        return xtextOrEmpty (valueTable->XgetUIStringFromUIValue (ui));

    // The text formats stop at three decimals: with four the plain integer is shown.
    if (numOfDecimal >= 1 && numOfDecimal <= 3)
        return String (xscale (ui), numOfDecimal);

    return String (ui);
}

int XDSPGenericParameterID::XconvertUIDoubleToUIRaw (double x) const
{
    int ui = 0;

    if (valueTable != nullptr && valueTable->XgetUIValueFromUIDouble (x, ui))
        return ui;

    return xround (x);
}

int XDSPGenericParameterID::XconvertDSPRawToUIRaw (int uiMax, int uiMin, int dsp) const
{
    int ui = 0;

    if (valueTable != nullptr && valueTable->XgetUIValueFromDSPValue (dsp, ui))
        return ui;

    return XParameterValueScale::XclampToInt (XParameterValueScale::XmapRange (dsp, dspMin, dspMax, uiMin, uiMax));
}

double XDSPGenericParameterID::XconvertDSPRawToUIDouble (int uiMax, int uiMin, int dsp) const
{
    return xscale (XconvertDSPRawToUIRaw (uiMax, uiMin, dsp));
}

String XDSPGenericParameterID::XconvertDSPRawToUIString (int uiMax, int uiMin, int dsp) const
{
    if (valueTable != nullptr)
        return xtextOrEmpty (valueTable->XgetUIStringFromDSPValue (dsp));

    return String (XParameterValueScale::XclampToInt (XParameterValueScale::XmapRange (dsp, dspMin, dspMax, uiMin, uiMax)));
}

String XDSPGenericParameterID::XconvertDSPRawToDSPString (int dsp) const
{
    return String (dsp);
}

int XDSPGenericParameterID::XconvertDSPDoubleToDSPRaw (double x) const
{
    return XParameterValueScale::XroundByDecimals (x, 0);
}

int XDSPGenericParameterID::XsnapDSPtoStepPosition (int v, int max, int min, int step) const
{
    return XParameterValueScale::XsnapToStep (v, max, min, step);
}
