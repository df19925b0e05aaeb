#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XGenericFieldDescription.h"
#include "KorvelID/XGenericDescriptionSupport.h"
#include "KorvelID/XGenericProxyParamDescription.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

#include <cfloat>
#include <cstring>
#include <cmath>
#include <limits>

using namespace XGenericDescriptionSupport;

const String XGenericFieldDescription::C_idTag ("ID");
const String XGenericFieldDescription::C_isKeyTag ("IS_KEY");
const String XGenericFieldDescription::C_isDeviceKeyTag ("IS_DEVICE_KEY");
const String XGenericFieldDescription::C_isValueTag ("IS_VALUE");
const String XGenericFieldDescription::C_isProxyTag ("IS_PROXY");
const String XGenericFieldDescription::C_isDynamicUDPPortTag ("IS_DYNAMIC_UDP_PORT");
const String XGenericFieldDescription::C_isSequenceNumberTag ("IS_SEQUENCE_NUMBER");
const String XGenericFieldDescription::C_paramNumTag ("PARAM_NUM");
const String XGenericFieldDescription::C_widthTag ("WIDTH");
const String XGenericFieldDescription::C_byteOrderLETag ("BYTE_ORDER_LE");
const String XGenericFieldDescription::C_writeTermTag ("WRITE_TERM");
const String XGenericFieldDescription::C_readTermTag ("READ_TERM");
const String XGenericFieldDescription::C_termByteTag ("TERM_BYTE");
const String XGenericFieldDescription::C_strFormatTag ("STR_FORMAT");
const String XGenericFieldDescription::C_fieldDataTypeTag ("FIELD_D_TYPE");
const String XGenericFieldDescription::C_csReqTag ("CS_REQ");
const String XGenericFieldDescription::C_csTypeTag ("CS_TYPE");
const String XGenericFieldDescription::C_valueNumDecTag ("VALUE_NUM_DEC");
const String XGenericFieldDescription::C_validateTag ("VALIDATE");
const String XGenericFieldDescription::C_stringLookupTableTag ("STRING_LOOKUP_TABLE");
const String XGenericFieldDescription::C_definedValueTag ("DEFINED_V");
const String XGenericFieldDescription::C_fieldTag ("FIELD");
const String XGenericFieldDescription::C_fieldProxyTag ("FIELD_PROXY");

namespace
{
    // The native bytes of a number, host byte order, cut to the type's width.
    template <typename T>
    void xappendNumber (MemoryBlock& bytes, T value)
    {
        bytes.append (&value, sizeof (T));
    }

    // A double as a float; a finite value beyond the float range becomes an infinity, as the
    // conversion does on the hardware, without the undefined conversion.
    float xtoFloat (double value) noexcept
    {
        if (value > (double) FLT_MAX)
            return std::numeric_limits<float>::infinity();
        if (value < -(double) FLT_MAX)
            return -std::numeric_limits<float>::infinity();
        return (float) value;
    }

    // The range test of an integer constant; the message of the first limit it breaks.
    bool xcheckRange (int64 value, int64 lowest, int64 highest, const String& lowText, const String& highText, String& message)
    {
        if (value < lowest)
        {
            message = "Value cannot be less than " + lowText + ".";
            return false;
        }
        if (value > highest)
        {
            message = "Value cannot be greater than " + highText + ".";
            return false;
        }
        return true;
    }

    const char* const C_nonDecimalMessage = "Value contain non-decimal characters.";
}

XGenericFieldDescription::XGenericFieldDescription() = default;
XGenericFieldDescription::~XGenericFieldDescription() = default;

//==============================================================================
bool XGenericFieldDescription::XloadXML (const XmlElement* element)
{
    if (element == nullptr)
        return true;

    const XmlElement& e = *element;
    fieldID = (unsigned char) (xreadInt (e, C_idTag, 0) & 0xFF);
    keySource = xreadFlag (e, C_isKeyTag);
    deviceKeySource = xreadFlag (e, C_isDeviceKeyTag);
    valueSource = xreadFlag (e, C_isValueTag);
    proxySource = xreadFlag (e, C_isProxyTag);
    dynamicPortSource = xreadFlag (e, C_isDynamicUDPPortTag);
    sequenceSource = xreadFlag (e, C_isSequenceNumberTag);
    parameterNumber = (signed char) (xreadInt (e, C_paramNumTag, -1) & 0xFF);
    width = xreadInt (e, C_widthTag, -1);
    littleEndian = xreadFlag (e, C_byteOrderLETag);
    fixedWidth = width > 0;
    writeTerm = xreadFlag (e, C_writeTermTag);
    readTerm = xreadFlag (e, C_readTermTag);
    termByte = (unsigned char) (e.getStringAttribute (C_termByteTag).getHexValue32() & 0xFF);
    stringFormat = e.getStringAttribute (C_strFormatTag);
    dataType = (KorvelGenericFieldDataType) xreadInt (e, C_fieldDataTypeTag, KorvelGenericFieldUnset);
    decimals = xreadInt (e, C_valueNumDecTag, 0);
    checkSumType = (KorvelGenericFieldCheckSumType) xreadInt (e, C_csTypeTag, 0);
    inCheckSum = xreadFlag (e, C_csReqTag);
    validate = xreadFlag (e, C_validateTag);
    stringTableID = xreadInt (e, C_stringLookupTableTag, -1);
    stringTable = nullptr;

    valueText = e.getStringAttribute (C_definedValueTag);
    valueBytes.reset();
    if (valueText.isNotEmpty())
        XsetupDataValue (valueText);

    hardCoded = valueBytes.getSize() > 0;
    proxyDescription.reset();

    if (proxySource)
        if (auto* child = e.getChildByName (C_fieldProxyTag))
            xcreateProxyData()->XloadXML (child);

    xupdateUsableStringFormat();
    if (stringFormat.isNotEmpty() && (dataType == KorvelGenericFieldASCIIDouble || dataType == KorvelGenericFieldASCIIInt32)
        && ! formatUsable)
        XLogger::Xlog (XLogLevelError, "XGenericFieldDescription->XloadXML: String format of field " + String ((int) fieldID)
                                           + " does not fit its data type " + String ((int) dataType)
                                           + ", the plain number is written: " + stringFormat.quoted());
    return true;
}

bool XGenericFieldDescription::XupdateXML (FileOutputStream* stream) const
{
    const bool isText = dataType >= KorvelGenericFieldASCII && dataType <= KorvelGenericFieldASCIIInt32;
    const bool terminators = isText && ! fixedWidth;

    return XXMLUtility::XappendText (stream, "\n<" + C_fieldTag)
        && xwriteAttribute (stream, C_idTag, String ((int) fieldID))
        && xwriteFlag (stream, keySource, C_isKeyTag)
        && xwriteFlag (stream, deviceKeySource, C_isDeviceKeyTag)
        && xwriteFlag (stream, valueSource, C_isValueTag)
        && xwriteFlag (stream, proxySource, C_isProxyTag)
        && xwriteFlag (stream, dynamicPortSource, C_isDynamicUDPPortTag)
        && xwriteFlag (stream, sequenceSource, C_isSequenceNumberTag)
        && xwriteAttributeIf (stream, (keySource || deviceKeySource) && parameterNumber >= 0, C_paramNumTag, String ((int) parameterNumber))
        && xwriteAttributeIf (stream, width != -1, C_widthTag, String (width))
        && xwriteFlag (stream, littleEndian, C_byteOrderLETag)
        && xwriteFlag (stream, terminators && writeTerm, C_writeTermTag)
        && xwriteFlag (stream, terminators && readTerm, C_readTermTag)
        && xwriteAttributeIf (stream, terminators, C_termByteTag, String::toHexString ((int) termByte).paddedLeft ('0', 2))
        && xwriteAttributeIf (stream, stringFormat.isNotEmpty(), C_strFormatTag, XXMLUtility::XconvertTextForXML (stringFormat))
        && xwriteAttribute (stream, C_fieldDataTypeTag, String ((int) dataType))
        && xwriteFlag (stream, inCheckSum, C_csReqTag)
        && xwriteAttributeIf (stream, dataType == KorvelGenericFieldCheckSum, C_csTypeTag, String ((int) checkSumType))
        && xwriteAttributeIf (stream, decimals != 0, C_valueNumDecTag, String (decimals))
        && xwriteFlag (stream, validate, C_validateTag)
        && xwriteAttributeIf (stream, stringTableID >= 0, C_stringLookupTableTag, String (stringTableID))
        && xwriteAttributeIf (stream, valueText.isNotEmpty(), C_definedValueTag, XXMLUtility::XconvertTextForXML (valueText))
        && XXMLUtility::XappendText (stream, ">")
        && (! proxySource || proxyDescription == nullptr || proxyDescription->XupdateXML (stream))
        && XXMLUtility::XappendText (stream, "</" + C_fieldTag + ">");
}

void XGenericFieldDescription::XcloneObject (XGenericFieldDescription* target) const
{
    if (target == nullptr || target == this)
        return;

    target->fieldID = fieldID;
    target->keySource = keySource;
    target->deviceKeySource = deviceKeySource;
    target->valueSource = valueSource;
    target->proxySource = proxySource;
    target->dynamicPortSource = dynamicPortSource;
    target->sequenceSource = sequenceSource;
    target->parameterNumber = parameterNumber;
    target->fixedWidth = fixedWidth;
    target->width = width;
    target->littleEndian = littleEndian;
    target->writeTerm = writeTerm;
    target->readTerm = readTerm;
    target->termByte = termByte;
    target->stringFormat = stringFormat;
    target->dataType = dataType;
    target->decimals = decimals;
    target->inCheckSum = inCheckSum;
    target->checkSumType = checkSumType;
    target->validate = validate;
    target->stringTableID = stringTableID;
    target->stringTable = nullptr;

    target->proxyDescription.reset();
    if (proxyDescription != nullptr)
        proxyDescription->XcloneObject (target->xcreateProxyData());

    target->XclearDataValue();
    if (valueText.isNotEmpty())
        target->XsetupDataValue (valueText);
    target->hardCoded = hardCoded;
    target->xupdateUsableStringFormat();
}

void XGenericFieldDescription::XupdateStringLookupTableReference (const XGenericStringTableMap& tables)
{
    stringTable = (stringTableID >= 0 && tables.contains (stringTableID)) ? tables[stringTableID] : nullptr;
}

XGenericProxyFieldDescription* XGenericFieldDescription::xcreateProxyData()
{
    proxyDescription = std::make_unique<XGenericProxyFieldDescription>();
    return proxyDescription.get();
}

//==============================================================================
void XGenericFieldDescription::XsetupDataValue (const String& text)
{
    valueBytes.reset();

    // An empty text is no constant, whatever the type: the value text and the bytes go together.
    switch (text.isEmpty() ? KorvelGenericFieldUnset : dataType)
    {
        case KorvelGenericFieldBinary:
        {
            int count = 0;
            XGenericProxyParamDescription::xinterpretStringValueToDataField (text, dataType, valueBytes, count);
            break;
        }
        case KorvelGenericFieldUInt8:
        case KorvelGenericFieldInt8:
        case KorvelGenericFieldASCIIHexByte:
            xappendNumber (valueBytes, (uint8) xreadWrappedInteger (text));
            break;
        case KorvelGenericFieldUInt16:
        case KorvelGenericFieldInt16:
            xappendNumber (valueBytes, (uint16) xreadWrappedInteger (text));
            break;
        case KorvelGenericFieldUInt32:
        case KorvelGenericFieldInt32:
        case KorvelGenericFieldASCIIInt32:
            xappendNumber (valueBytes, (uint32) xreadWrappedInteger (text));
            break;
        case KorvelGenericFieldUInt64:
        case KorvelGenericFieldInt64:
            xappendNumber (valueBytes, xreadWrappedInteger (text));
            break;
        case KorvelGenericFieldDouble:
        case KorvelGenericFieldASCIIDouble:
            xappendNumber (valueBytes, XNumberParser::XparseDouble (text));
            break;
        case KorvelGenericFieldFloat:
            xappendNumber (valueBytes, xtoFloat (XNumberParser::XparseDouble (text)));
            break;
        case KorvelGenericFieldBoolTrueFalse:
            xappendNumber (valueBytes, (int32) (text.equalsIgnoreCase ("TRUE") ? 1 : 0));
            break;
        case KorvelGenericFieldBoolYesNo:
            xappendNumber (valueBytes, (int32) (text.equalsIgnoreCase ("YES") ? 1 : 0));
            break;
        case KorvelGenericFieldBoolOnOff:
            xappendNumber (valueBytes, (int32) (text.equalsIgnoreCase ("ON") ? 1 : 0));
            break;
        case KorvelGenericFieldASCII:
        case KorvelGenericFieldQuotedASCII:
        case KorvelGenericFieldDoubleQuotedASCII:
            valueBytes.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
            break;
        case KorvelGenericFieldBase96:
        case KorvelGenericFieldPlus32:
        case KorvelGenericFieldMinusOnePlus32:
        case KorvelGenericFieldCheckSum:
        case KorvelGenericFieldUnset:
        default:
            break;
    }

    hardCoded = valueBytes.getSize() > 0;
    valueText = hardCoded ? text : String();
}

bool XGenericFieldDescription::XvalidateDataValue (const String& text, String& message) const
{
    const auto asInt32 = [&text] { return (int64) (int32) (uint32) xreadWrappedInteger (text); };
    const auto asInt64 = [&text] { return (int64) xreadWrappedInteger (text); };

    const auto decimalInRange = [&] (int64 value, int64 lowest, int64 highest, const char* lowText, const char* highText)
    {
        return xcheckRange (value, lowest, highest, lowText, highText, message);
    };

    // A flag type takes one of its two words, in any letter case.
    const auto eitherWord = [&] (const char* yes, const char* no)
    {
        if (text.equalsIgnoreCase (yes) || text.equalsIgnoreCase (no))
            return true;
        message = "Value can only be \"" + String (yes) + "\" or \"" + String (no) + "\".";
        return false;
    };

    const bool decimal = XUtility::XisDecimalString (text);

    switch (dataType)
    {
        case KorvelGenericFieldBinary:
            if (XUtility::XisHexStringWithSpace (text))
                return true;
            message = "Value contains non hex data. Proper format should be space separated Hex value \"FF FF FF\"";
            return false;

        case KorvelGenericFieldUInt8:
        case KorvelGenericFieldUInt16:
        case KorvelGenericFieldUInt32:
        case KorvelGenericFieldUInt64:
        case KorvelGenericFieldInt8:
        case KorvelGenericFieldInt16:
        case KorvelGenericFieldInt32:
        case KorvelGenericFieldInt64:
        case KorvelGenericFieldASCIIHexByte:
        case KorvelGenericFieldASCIIInt32:
            if (! decimal)
            {
                message = C_nonDecimalMessage;
                return false;
            }
            switch (dataType)
            {
                case KorvelGenericFieldUInt8:
                case KorvelGenericFieldASCIIHexByte:
                    return decimalInRange (asInt32(), 0, 255, "0", "255");
                case KorvelGenericFieldUInt16:
                    return decimalInRange (asInt32(), 0, 65535, "0", "65536");
                case KorvelGenericFieldUInt32:
                    return decimalInRange (asInt64(), 0, 4294967295LL, "0", "4294967296");
                case KorvelGenericFieldInt8:
                    return decimalInRange (asInt32(), -128, 127, "-128", "127");
                case KorvelGenericFieldInt16:
                    return decimalInRange (asInt32(), -32768, 32767, "-32768", "32768");
                case KorvelGenericFieldInt32:
                case KorvelGenericFieldASCIIInt32:
                    return decimalInRange (asInt64(), -2147483648LL, 2147483647LL, "-2147483648", "2147483648");
                default:
                    return true;
            }

        case KorvelGenericFieldDouble:
        case KorvelGenericFieldFloat:
        case KorvelGenericFieldASCIIDouble:
            if (XUtility::XisDoubleNumberString (text))
                return true;
            message = "Value contain non-double value characters.";
            return false;

        case KorvelGenericFieldBoolTrueFalse:  return eitherWord ("True", "False");
        case KorvelGenericFieldBoolYesNo:      return eitherWord ("Yes", "No");
        case KorvelGenericFieldBoolOnOff:      return eitherWord ("On", "Off");

        case KorvelGenericFieldASCII:
        case KorvelGenericFieldQuotedASCII:
        case KorvelGenericFieldDoubleQuotedASCII:
            if (text.isNotEmpty())
                return true;
            message = "Value cannot be empty string.";
            return false;

        case KorvelGenericFieldBase96:
        case KorvelGenericFieldPlus32:
        case KorvelGenericFieldMinusOnePlus32:
        case KorvelGenericFieldCheckSum:
        case KorvelGenericFieldUnset:
        default:
            message = "Unknown data type.";
            return false;
    }
}

void XGenericFieldDescription::XclearDataValue()
{
    valueBytes.reset();
    hardCoded = false;
    valueText = String();
}

void XGenericFieldDescription::XsetDataSizeToFieldWidth()
{
    fixedWidth = true;
    width = (int) valueBytes.getSize();
}

//==============================================================================
void XGenericFieldDescription::xclearSources() noexcept
{
    keySource = deviceKeySource = valueSource = hardCoded = false;
    proxySource = dynamicPortSource = sequenceSource = false;
    validate = false;
}

void XGenericFieldDescription::xsetOnlySource (bool XGenericFieldDescription::* source)
{
    xclearSources();
    this->*source = true;
    if (dataType == KorvelGenericFieldCheckSum)
        dataType = KorvelGenericFieldUnset;
    XsetupDataValue ({});
    xupdateUsableStringFormat();
}

void XGenericFieldDescription::XsetFieldSourceAsUIKey()             { xsetOnlySource (&XGenericFieldDescription::keySource); }
void XGenericFieldDescription::XsetFieldSourceAsDeviceKey()         { xsetOnlySource (&XGenericFieldDescription::deviceKeySource); }
void XGenericFieldDescription::XsetFieldSourceAsDSPValue()          { xsetOnlySource (&XGenericFieldDescription::valueSource); }
void XGenericFieldDescription::XsetFieldSourceAsProxy()             { xsetOnlySource (&XGenericFieldDescription::proxySource); }
void XGenericFieldDescription::XsetFieldSourceAsDynamicUDPPort()    { xsetOnlySource (&XGenericFieldDescription::dynamicPortSource); }
void XGenericFieldDescription::XsetFieldSourceAsSequenceNumber()    { xsetOnlySource (&XGenericFieldDescription::sequenceSource); }

void XGenericFieldDescription::XsetFieldSourceAsHardcodeValue()
{
    xclearSources();
    hardCoded = true;
    if (dataType == KorvelGenericFieldCheckSum)
        XsetFieldDataType (KorvelGenericFieldBinary);
}

void XGenericFieldDescription::XsetFieldSourceAsCheckSum()
{
    xclearSources();
    if (dataType != KorvelGenericFieldCheckSum)
        XsetFieldDataType (KorvelGenericFieldCheckSum);
    XsetupDataValue ({});
}

void XGenericFieldDescription::XsetFieldSourceAsIncomingValidate()
{
    xclearSources();
    hardCoded = sequenceSource = validate = true;
}

void XGenericFieldDescription::XsetFieldSourceAsIncomingUnspecified()
{
    xclearSources();
    sequenceSource = true;
    XsetupDataValue ({});
}

//==============================================================================
void XGenericFieldDescription::XsetFieldDataType (KorvelGenericFieldDataType type)
{
    dataType = type;

    int newWidth = 0;
    switch (type)
    {
        case KorvelGenericFieldBinary:
        case KorvelGenericFieldUInt8:
        case KorvelGenericFieldInt8:
        case KorvelGenericFieldASCII:
        case KorvelGenericFieldQuotedASCII:
        case KorvelGenericFieldDoubleQuotedASCII:
        case KorvelGenericFieldASCIIHexByte:
        case KorvelGenericFieldASCIIDouble:
        case KorvelGenericFieldASCIIInt32:
        case KorvelGenericFieldPlus32:
        case KorvelGenericFieldMinusOnePlus32:  newWidth = 1; break;
        case KorvelGenericFieldUInt16:
        case KorvelGenericFieldInt16:           newWidth = 2; break;
        case KorvelGenericFieldUInt32:
        case KorvelGenericFieldInt32:
        case KorvelGenericFieldFloat:
        case KorvelGenericFieldBase96:          newWidth = 4; break;
        case KorvelGenericFieldUInt64:
        case KorvelGenericFieldInt64:
        case KorvelGenericFieldDouble:          newWidth = 8; break;
        case KorvelGenericFieldBoolTrueFalse:
        case KorvelGenericFieldBoolYesNo:
        case KorvelGenericFieldBoolOnOff:       newWidth = -1; break;
        case KorvelGenericFieldCheckSum:
        case KorvelGenericFieldUnset:
        default:                                break;
    }

    if (newWidth != 0)
    {
        fixedWidth = newWidth > 0;
        width = newWidth;
    }

    if (type == KorvelGenericFieldCheckSum)
    {
        xclearSources();
        XclearDataValue();
        xapplyCheckSumWidth();
    }

    xupdateUsableStringFormat();

    String ignored;
    if (hardCoded && ! XvalidateDataValue (valueText, ignored))
        XsetupDataValue ("0");
    else
        XsetupDataValue (valueText);
}

void XGenericFieldDescription::XsetFieldLength (bool fixed, int newWidth)
{
    fixedWidth = fixed;
    width = fixed ? newWidth : -1;
}

void XGenericFieldDescription::XsetFieldTermByte (unsigned char byte, bool read, bool write)
{
    termByte = byte;
    readTerm = read;
    writeTerm = read ? false : write;
}

void XGenericFieldDescription::XsetStringFormat (const String& text)
{
    stringFormat = text;
    xupdateUsableStringFormat();
}

void XGenericFieldDescription::XsetCheckSumType (KorvelGenericFieldCheckSumType type)
{
    checkSumType = type;
    xapplyCheckSumWidth();
}

void XGenericFieldDescription::xapplyCheckSumWidth() noexcept
{
    switch (checkSumType)
    {
        case KorvelGenericCheckSumByteSum:
        case KorvelGenericCheckSumPrintableSum:
        case KorvelGenericCheckSumXOR:      fixedWidth = true; width = 1; break;
        case KorvelGenericCheckSumCRC16:    fixedWidth = true; width = 2; break;
        default:                            break;
    }
}

bool XGenericFieldDescription::XsetParameterNumber (int number)
{
    if (! (keySource || deviceKeySource) || ! XisStorableParameterNumber (number))
        return false;

    parameterNumber = (signed char) number;
    return true;
}

//==============================================================================
bool XGenericFieldDescription::XhasDefinedLayout() const noexcept
{
    switch (dataType)
    {
        case KorvelGenericFieldBinary:
        case KorvelGenericFieldCheckSum:
            return width > 0;
        case KorvelGenericFieldQuotedASCII:
        case KorvelGenericFieldDoubleQuotedASCII:
            return width <= 0 || width >= 2;
        default:
            return true;
    }
}

const String& XGenericFieldDescription::XgetUsableStringFormat() const noexcept
{
    static const String none;
    return formatUsable ? stringFormat : none;
}

void XGenericFieldDescription::xupdateUsableStringFormat()
{
    formatUsable = XisUsableStringFormat (stringFormat, dataType);
}

bool XGenericFieldDescription::XisUsableStringFormat (const String& format, int type)
{
    const char* conversions = nullptr;
    if (type == KorvelGenericFieldASCIIDouble)
        conversions = "fFeEgGaA";
    else if (type == KorvelGenericFieldASCIIInt32)
        conversions = "diouxX";
    else
        return false;

    // A number of at most 64 written in digits; false past that.
    const auto readBound = [] (const char*& p)
    {
        int value = 0;
        while (*p >= '0' && *p <= '9')
        {
            value = value * 10 + (*p++ - '0');
            if (value > C_maximumFormatWidth)
                return false;
        }
        return true;
    };

    int found = 0;
    for (const char* p = format.toRawUTF8(); *p != 0; ++p)
    {
        if (*p != '%')
            continue;

        ++p;
        if (*p == '%')
            continue;

        while (*p != 0 && std::strchr ("-+ #0", *p) != nullptr)
            ++p;
        if (! readBound (p))
            return false;
        if (*p == '.')
        {
            ++p;
            if (! readBound (p))
                return false;
        }
        if (*p == 0 || std::strchr (conversions, *p) == nullptr)
            return false;
        ++found;
    }
    return found == 1;
}
