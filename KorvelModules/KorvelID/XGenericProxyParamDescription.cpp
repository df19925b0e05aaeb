#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XGenericProxyParamDescription.h"
#include "KorvelID/XGenericDescriptionSupport.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

using namespace XGenericDescriptionSupport;

const String XGenericHardCodedKeyList::C_hardCodeParamIDTag ("HARDCODE_PARAM_ID");
const String XGenericHardCodedKeyList::C_paramKeyNumTag ("PARAM_KEY_NUM");
const String XGenericHardCodedKeyList::C_fieldDataTypeTag ("FIELD_D_TYPE");
const String XGenericHardCodedKeyList::C_hardCodedValueTag ("HARDCODED_VALUE");
const String XGenericHardCodedKeyList::C_valueWidthTag ("VALUE_WIDTH");

const String XGenericProxyParamDescription::C_processProxyTag ("PROCESS_PROXY");
const String XGenericProxyParamDescription::C_idTag ("ID");
const String XGenericProxyParamDescription::C_keyFieldsTag ("KEY_FIELDS");
const String XGenericProxyParamDescription::C_valueFieldTag ("VALUE_FIELD");
const String XGenericProxyParamDescription::C_valueBitMaskTag ("VALUE_BIT_MASK");
const String XGenericProxyParamDescription::C_valueBitShiftTag ("VALUE_BIT_SHIFT");
const String XGenericProxyParamDescription::C_createProxyTag ("CREATE_PROXY_IF_NEEDED");

//==============================================================================
void XGenericHardCodedKeyList::XloadXML (const XmlElement& parent, XReadForm form)
{
    for (auto* child : parent.getChildWithTagNameIterator (C_hardCodeParamIDTag))
    {
        XGenericHardCodedKeyEntry entry;
        entry.keyNumber = xreadInt (*child, C_paramKeyNumTag, -1);
        entry.dataType = (KorvelGenericFieldDataType) xreadInt (*child, C_fieldDataTypeTag, KorvelGenericFieldUnset);
        const int width = xreadInt (*child, C_valueWidthTag, -1);
        const String text = child->getStringAttribute (C_hardCodedValueTag);

        if (form == XReadForm::proxyField && XGenericProxyParamDescription::xisTextKind (entry.dataType))
        {
            // The stated width of the text's bytes; a width the text cannot fill names bytes that
            // are not there, so the entry is not kept.
            const auto available = (int) text.getNumBytesAsUTF8();
            if (width > available)
            {
                XLogger::Xlog (XLogLevelError, "XGenericProxyFieldDescription->XloadXML: Hard coded value of key "
                                                   + String (entry.keyNumber) + " is shorter than its width "
                                                   + String (width) + ", entry dropped");
                continue;
            }
            if (width > 0)
                entry.bytes.append (text.toRawUTF8(), (size_t) width);
        }
        else
        {
            int ignored = 0;
            XGenericProxyParamDescription::xinterpretStringValueToDataField (text, entry.dataType, entry.bytes, ignored);
        }

        if (entry.keyNumber >= 0 && entry.bytes.getSize() > 0)
            entries.push_back (std::move (entry));
    }
}

bool XGenericHardCodedKeyList::XupdateXML (FileOutputStream* stream) const
{
    for (const auto& entry : entries)
    {
        const String value = XGenericProxyParamDescription::xconvertDataFieldValueToStringValue (entry.dataType, entry.bytes.getData(),
                                                                                                 entry.XgetWidth());
        if (! (XXMLUtility::XappendText (stream, "\n<" + C_hardCodeParamIDTag)
               && xwriteAttribute (stream, C_paramKeyNumTag, String (entry.keyNumber))
               && xwriteAttribute (stream, C_fieldDataTypeTag, String ((int) entry.dataType))
               && xwriteAttribute (stream, C_hardCodedValueTag, XXMLUtility::XconvertTextForXML (value))
               && xwriteAttribute (stream, C_valueWidthTag, String (entry.XgetWidth()))
               && XXMLUtility::XappendText (stream, "></" + C_hardCodeParamIDTag + ">")))
            return false;
    }
    return true;
}

const XGenericHardCodedKeyEntry* XGenericHardCodedKeyList::XfindEntry (int keyNumber) const noexcept
{
    for (const auto& entry : entries)
        if (entry.keyNumber == keyNumber)
            return &entry;
    return nullptr;
}

XGenericHardCodedKeyEntry* XGenericHardCodedKeyList::XfindEntry (int keyNumber) noexcept
{
    for (auto& entry : entries)
        if (entry.keyNumber == keyNumber)
            return &entry;
    return nullptr;
}

void XGenericHardCodedKeyList::XremoveEntries (int keyNumber)
{
    entries.erase (std::remove_if (entries.begin(), entries.end(),
                                   [keyNumber] (const auto& entry) { return entry.keyNumber == keyNumber; }),
                   entries.end());
}

void XGenericHardCodedKeyList::XkeepKeysBelow (int count)
{
    entries.erase (std::remove_if (entries.begin(), entries.end(),
                                   [count] (const auto& entry) { return entry.keyNumber >= count; }),
                   entries.end());
}

//==============================================================================
bool XGenericProxyFieldDescription::XloadXML (const XmlElement* element)
{
    if (element != nullptr)
        entries.XloadXML (*element, XGenericHardCodedKeyList::XReadForm::proxyField);
    return true;
}

bool XGenericProxyFieldDescription::XupdateXML (FileOutputStream* stream) const
{
    return XXMLUtility::XappendText (stream, "\n<FIELD_PROXY>")
        && entries.XupdateXML (stream)
        && XXMLUtility::XappendText (stream, "\n</FIELD_PROXY>");
}

void XGenericProxyFieldDescription::XcloneObject (XGenericProxyFieldDescription* target) const
{
    if (target != nullptr)
        target->entries.XcopyFrom (entries);
}

//==============================================================================
bool XGenericProxyParamDescription::XloadXML (const XmlElement* element)
{
    if (element == nullptr)
        return true;

    id = (unsigned char) (xreadInt (*element, C_idTag, -1) & 0xFF);

    const String keyFieldText = element->getStringAttribute (C_keyFieldsTag);
    for (const auto& token : StringArray::fromTokens (keyFieldText, false))
        if (token.isNotEmpty())
            keyFields.add (XNumberParser::XparseInt (token));

    valueField = xreadInt (*element, C_valueFieldTag, -1);
    createIfMissing = xreadFlag (*element, C_createProxyTag);
    valueBitMask = (unsigned char) (element->getStringAttribute (C_valueBitMaskTag).getHexValue32() & 0xFF);
    valueBitShift = (unsigned char) (xreadInt (*element, C_valueBitShiftTag, 0) & 0xFF);

    entries.XloadXML (*element, XGenericHardCodedKeyList::XReadForm::processingProxy);
    return true;
}

bool XGenericProxyParamDescription::XupdateXML (FileOutputStream* stream) const
{
    StringArray keyFieldTexts;
    for (const int number : keyFields)
        keyFieldTexts.add (String (number));

    return XXMLUtility::XappendText (stream, "\n<" + C_processProxyTag)
        && xwriteAttribute (stream, C_idTag, String ((int) id))
        && xwriteAttribute (stream, C_keyFieldsTag, keyFieldTexts.joinIntoString (" "))
        && xwriteAttribute (stream, C_valueFieldTag, String (valueField))
        && xwriteAttributeIf (stream, valueBitMask != 0, C_valueBitMaskTag,
                              "0x" + String::toHexString ((int) valueBitMask).paddedLeft ('0', 2))
        && xwriteAttributeIf (stream, valueBitShift != 0, C_valueBitShiftTag, String ((int) valueBitShift))
        && xwriteFlag (stream, createIfMissing, C_createProxyTag)
        && XXMLUtility::XappendText (stream, ">")
        && entries.XupdateXML (stream)
        && (entries.XgetEntries().empty() || XXMLUtility::XappendText (stream, "\n"))
        && XXMLUtility::XappendText (stream, "</" + C_processProxyTag + ">");
}

void XGenericProxyParamDescription::XcloneObject (XGenericProxyParamDescription* target) const
{
    if (target == nullptr)
        return;

    target->id = id;
    target->keyFields = keyFields;
    target->valueField = valueField;
    target->createIfMissing = createIfMissing;
    target->valueBitMask = valueBitMask;
    target->valueBitShift = valueBitShift;
    target->entries.XcopyFrom (entries);
}

void XGenericProxyParamDescription::XinitializeNewProxyParamDescription (const OwnedArray<XGenericParameterIDDescription>& keyParameters)
{
    XinitializeNewProxyParamDescription (keyParameters.size());
}

void XGenericProxyParamDescription::XinitializeNewProxyParamDescription (int keyParameterCount)
{
    const int count = jmax (0, keyParameterCount);
    while (keyFields.size() < count)
        keyFields.add (-1);
    keyFields.removeRange (count, keyFields.size() - count);
    entries.XkeepKeysBelow (count);
}

void XGenericProxyParamDescription::XvalidateMaxFieldNumber (const Array<int>& validFieldNumbers)
{
    if (! validFieldNumbers.contains (valueField))
        valueField = 0;

    for (auto& number : keyFields)
        if (! validFieldNumbers.contains (number))
            number = -1;
}

void XGenericProxyParamDescription::XrenumberFieldNumbers (const HashMap<int, int>& oldToNew)
{
    if (oldToNew.contains (valueField))
        valueField = oldToNew[valueField];

    for (auto& number : keyFields)
        if (oldToNew.contains (number))
            number = oldToNew[number];
}

int XGenericProxyParamDescription::XgetFieldNumberForParam (int index) const noexcept
{
    return xisKeyIndex (index) ? keyFields.getUnchecked (index) : -1;
}

bool XGenericProxyParamDescription::XsetFieldNumberForParam (int index, int fieldNumber)
{
    if (! xisKeyIndex (index))
        return false;

    keyFields.set (index, fieldNumber);
    entries.XremoveEntries (index);
    return true;
}

bool XGenericProxyParamDescription::XclearSettingForParam (int index)
{
    return XsetFieldNumberForParam (index, -1);
}

bool XGenericProxyParamDescription::XsetHCInfoForParam (int index, const String& text, KorvelGenericFieldDataType type)
{
    if (! xisKeyIndex (index))
        return false;

    keyFields.set (index, -1);

    XGenericHardCodedKeyEntry fresh;
    fresh.keyNumber = index;
    fresh.dataType = type;
    int width = 0;
    xinterpretStringValueToDataField (text, type, fresh.bytes, width);

    if (auto* entry = entries.XfindEntry (index))
        *entry = std::move (fresh);
    else
        entries.XappendEntry (std::move (fresh));
    return true;
}

bool XGenericProxyParamDescription::XgetHCInfoForParam (int index, String& text, int& width, KorvelGenericFieldDataType& type) const
{
    if (! xisKeyIndex (index) || keyFields.getUnchecked (index) >= 0)
        return false;

    const auto* entry = entries.XfindEntry (index);
    if (entry == nullptr)
        return false;

    type = entry->dataType;
    width = entry->XgetWidth();
    text = xconvertDataFieldValueToStringValue (entry->dataType, entry->bytes.getData(), width);
    return true;
}

KorvelGenericFieldDataType XGenericProxyParamDescription::XconvertParamDataTypeToFieldDataType (int paramType) noexcept
{
    switch (paramType)
    {
        case 1:  return KorvelGenericFieldBinary;
        case 2:  return KorvelGenericFieldUInt8;
        case 3:  return KorvelGenericFieldUInt16;
        case 4:  return KorvelGenericFieldUInt32;
        case 5:  return KorvelGenericFieldUInt64;
        case 6:  return KorvelGenericFieldInt8;
        case 7:  return KorvelGenericFieldInt16;
        case 8:  return KorvelGenericFieldInt32;
        case 9:  return KorvelGenericFieldInt64;
        case 10: return KorvelGenericFieldDouble;
        case 11: return KorvelGenericFieldBinary;
        case 12: return KorvelGenericFieldASCII;
        case 13: return KorvelGenericFieldFloat;
        default: return KorvelGenericFieldUnset;
    }
}

bool XGenericProxyParamDescription::xisTextKind (int type) noexcept
{
    return type == KorvelGenericFieldASCII || type == KorvelGenericFieldQuotedASCII || type == KorvelGenericFieldDoubleQuotedASCII;
}

void XGenericProxyParamDescription::xinterpretStringValueToDataField (const String& text, KorvelGenericFieldDataType type,
                                                                      MemoryBlock& bytes, int& width)
{
    bytes.reset();

    if (xisTextKind (type))
    {
        // Every byte of the text: a key text with characters outside ASCII keeps them whole.
        bytes.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }
    else
    {
        for (const auto& token : StringArray::fromTokens (text, false))
        {
            if (token.isEmpty())
                continue;
            const auto byte = (unsigned char) (token.getHexValue32() & 0xFF);
            bytes.append (&byte, 1);
        }
    }

    width = (int) bytes.getSize();
}

String XGenericProxyParamDescription::xconvertDataFieldValueToStringValue (KorvelGenericFieldDataType type, const void* bytes, int width)
{
    if (bytes == nullptr || width <= 0)
        return {};

    if (xisTextKind (type))
        return XUtility::XdecodeUTF8 (bytes, width);

    return XUtility::XformatHexStringData (static_cast<const unsigned char*> (bytes), (unsigned int) width);
}
