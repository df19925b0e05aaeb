#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XGenericFieldDescription.h"
#include "KorvelID/XGenericParameterIDDescription.h"
#include <vector>

// One fixed key parameter (element HARDCODE_PARAM_ID): the key attribute's index, its bytes
// (their count is the entry's width) and how they are to be read.
struct XGenericHardCodedKeyEntry
{
    int keyNumber = -1;
    MemoryBlock bytes;
    KorvelGenericFieldDataType dataType = KorvelGenericFieldUnset;

    int XgetWidth() const noexcept      { return (int) bytes.getSize(); }
};

/*  The hard-coded key entries of a processing proxy or of a proxy field, in list order, with
    their element HARDCODE_PARAM_ID. Where a key number stands more than once (a file may hold
    that), the first entry wins. */
class XGenericHardCodedKeyList
{
public:
    // How an entry's HARDCODED_VALUE becomes bytes: a processing proxy takes the whole text
    // (xinterpretStringValueToDataField); a proxy field takes, for the text kinds, exactly
    // VALUE_WIDTH bytes of the text, and drops the entry with a log line when they do not fit it.
    enum class XReadForm { processingProxy, proxyField };

    // Appends every HARDCODE_PARAM_ID child of the element that has a key number of 0 or more
    // and bytes.
    void XloadXML (const XmlElement& parent, XReadForm form);
    // One element per entry, each after a line feed; false at the first refused write.
    bool XupdateXML (FileOutputStream* stream) const;

    const std::vector<XGenericHardCodedKeyEntry>& XgetEntries() const noexcept   { return entries; }
    // The first entry of the key number, or null.
    const XGenericHardCodedKeyEntry* XfindEntry (int keyNumber) const noexcept;
    XGenericHardCodedKeyEntry* XfindEntry (int keyNumber) noexcept;
    void XappendEntry (XGenericHardCodedKeyEntry entry)   { entries.push_back (std::move (entry)); }
    // Removes every entry of the key number.
    void XremoveEntries (int keyNumber);
    // Removes every entry whose key number is not below the count.
    void XkeepKeysBelow (int count);
    void XcopyFrom (const XGenericHardCodedKeyList& other)  { entries = other.entries; }
    void xcleanup() noexcept                                { entries.clear(); }

    static const String C_hardCodeParamIDTag;   // "HARDCODE_PARAM_ID"
    static const String C_paramKeyNumTag;       // "PARAM_KEY_NUM"
    static const String C_fieldDataTypeTag;     // "FIELD_D_TYPE"
    static const String C_hardCodedValueTag;    // "HARDCODED_VALUE"
    static const String C_valueWidthTag;        // "VALUE_WIDTH"

private:
    std::vector<XGenericHardCodedKeyEntry> entries;
};

/*  The key parameters that a proxy field of a message fixes (element FIELD_PROXY). The field
    carries the value of a second parameter of the same device whose address is the sending
    parameter's with these key attributes replaced. */
class XGenericProxyFieldDescription
{
public:
    using XHardCodedEntry = XGenericHardCodedKeyEntry;

    // Every HARDCODE_PARAM_ID child in document order; attributes and other children are ignored.
    bool XloadXML (const XmlElement* element);
    // A line feed, FIELD_PROXY, its entries, a line feed and the end tag.
    bool XupdateXML (FileOutputStream* stream) const;
    // The target's entries become copies of these; nothing for a null target.
    void XcloneObject (XGenericProxyFieldDescription* target) const;
    void xcleanup() noexcept                                    { entries.xcleanup(); }

    const std::vector<XHardCodedEntry>& XgetEntries() const noexcept   { return entries.XgetEntries(); }

private:
    XGenericHardCodedKeyList entries;

    JUCE_LEAK_DETECTOR (XGenericProxyFieldDescription)
};

/*  A processing proxy (element PROCESS_PROXY) of a message: how a received message of that kind
    names a parameter and its value. Key parameter i comes from the field at key field number i,
    or, when that number is negative, from the hard-coded entry of key number i; the value comes
    from the value field, masked and shifted when a mask is set; a missing proxy is created when
    the create flag is set. Built on the message thread, read by any thread after. */
class XGenericProxyParamDescription
{
public:
    using XHardCodedEntry = XGenericHardCodedKeyEntry;

    bool XloadXML (const XmlElement* element);
    bool XupdateXML (FileOutputStream* stream) const;
    void XcloneObject (XGenericProxyParamDescription* target) const;

    // Fits the key-field list and the entries to the protocol's key parameters.
    void XinitializeNewProxyParamDescription (const OwnedArray<XGenericParameterIDDescription>& keyParameters);
    void XinitializeNewProxyParamDescription (int keyParameterCount);
    // A value field number not listed becomes 0, each key field number not listed -1.
    void XvalidateMaxFieldNumber (const Array<int>& validFieldNumbers);

    int XgetFieldNumberForParam (int index) const noexcept;
    // False for an index not below the number of key fields; nothing changes then.
    bool XsetFieldNumberForParam (int index, int fieldNumber);
    bool XclearSettingForParam (int index);
    bool XsetHCInfoForParam (int index, const String& text, KorvelGenericFieldDataType type);
    bool XgetHCInfoForParam (int index, String& text, int& width, KorvelGenericFieldDataType& type) const;

    // Renumbering of the message's fields before a save: the value and key field numbers that are
    // keys of the map take the mapped numbers, all at once.
    void XrenumberFieldNumbers (const HashMap<int, int>& oldToNew);

    bool XsetFieldNumberForValue (int number)           { valueField = number; return true; }
    bool XsetValueBitMask (unsigned char mask)          { valueBitMask = mask; return true; }
    bool XsetValueBitShift (unsigned char shift)        { valueBitShift = shift; return true; }
    bool XsetCreateProxyIfNotFound (bool flag)          { createIfMissing = flag; return true; }
    void XsetID (unsigned char newID) noexcept          { id = newID; }

    unsigned char XgetID() const noexcept               { return id; }
    const Array<int>& XgetKeyFieldNumbers() const noexcept  { return keyFields; }
    int XgetNumOfKeyFields() const noexcept             { return keyFields.size(); }
    int XgetFieldNumberForValue() const noexcept        { return valueField; }
    unsigned char XgetValueBitMask() const noexcept     { return valueBitMask; }
    unsigned char XgetValueBitShift() const noexcept    { return valueBitShift; }
    bool XgetCreateProxyIfNotFound() const noexcept     { return createIfMissing; }
    const std::vector<XHardCodedEntry>& XgetEntries() const noexcept   { return entries.XgetEntries(); }
    // The hard-coded entry of the key number, or null.
    const XHardCodedEntry* XgetHardCodedEntry (int keyNumber) const noexcept   { return entries.XfindEntry (keyNumber); }

    static KorvelGenericFieldDataType XconvertParamDataTypeToFieldDataType (int paramType) noexcept;
    // Text to entry bytes: the text kinds 30 to 32 take the text's whole UTF-8 form; every other
    // kind one byte per white-space-separated hex token. An empty text gives no bytes.
    static void xinterpretStringValueToDataField (const String& text, KorvelGenericFieldDataType type,
                                                  MemoryBlock& bytes, int& width);
    // Entry bytes to text: the text kinds as UTF-8 (invalid sequences replaced); the others as
    // two lower-case hex digits a byte joined by single blanks. Empty without bytes.
    static String xconvertDataFieldValueToStringValue (KorvelGenericFieldDataType type, const void* bytes, int width);
    static bool xisTextKind (int type) noexcept;

    static const String C_processProxyTag;      // "PROCESS_PROXY"
    static const String C_idTag;                // "ID"
    static const String C_keyFieldsTag;         // "KEY_FIELDS"
    static const String C_valueFieldTag;        // "VALUE_FIELD"
    static const String C_valueBitMaskTag;      // "VALUE_BIT_MASK"
    static const String C_valueBitShiftTag;     // "VALUE_BIT_SHIFT"
    static const String C_createProxyTag;       // "CREATE_PROXY_IF_NEEDED"

private:
    bool xisKeyIndex (int index) const noexcept     { return index >= 0 && index < keyFields.size(); }

    unsigned char id = 0;
    Array<int> keyFields;
    int valueField = 0;
    bool createIfMissing = false;
    unsigned char valueBitMask = 0;
    unsigned char valueBitShift = 0;
    XGenericHardCodedKeyList entries;

    JUCE_LEAK_DETECTOR (XGenericProxyParamDescription)
};
