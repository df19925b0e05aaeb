#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XGenericValueTable.h"
#include <memory>

class XGenericProxyFieldDescription;

// The data type of a message field of a generic protocol: how its bytes stand on the wire and
// in the value area. The codes are stored in protocol files.
enum KorvelGenericFieldDataType : int
{
    KorvelGenericFieldBinary = 0,
    KorvelGenericFieldUInt8 = 10,
    KorvelGenericFieldUInt16 = 11,
    KorvelGenericFieldUInt32 = 12,
    KorvelGenericFieldUInt64 = 13,
    KorvelGenericFieldInt8 = 14,
    KorvelGenericFieldInt16 = 15,
    KorvelGenericFieldInt32 = 16,
    KorvelGenericFieldInt64 = 17,
    KorvelGenericFieldDouble = 18,
    KorvelGenericFieldFloat = 19,
    KorvelGenericFieldBoolTrueFalse = 20,
    KorvelGenericFieldBoolYesNo = 21,
    KorvelGenericFieldBoolOnOff = 22,
    KorvelGenericFieldASCII = 30,
    KorvelGenericFieldQuotedASCII = 31,
    KorvelGenericFieldDoubleQuotedASCII = 32,
    KorvelGenericFieldASCIIHexByte = 33,
    KorvelGenericFieldASCIIDouble = 34,
    KorvelGenericFieldASCIIInt32 = 35,
    KorvelGenericFieldBase96 = 40,
    KorvelGenericFieldPlus32 = 41,
    KorvelGenericFieldMinusOnePlus32 = 42,
    KorvelGenericFieldCheckSum = 100,
    KorvelGenericFieldUnset = 1000
};

// The checksum that a checksum field carries, over the bytes of the fields marked for it.
enum KorvelGenericFieldCheckSumType : int
{
    KorvelGenericCheckSumByteSum = 0,
    KorvelGenericCheckSumPrintableSum = 1,
    KorvelGenericCheckSumCRC16 = 2,
    KorvelGenericCheckSumXOR = 3
};

/*  One field of a message of a generic protocol (element FIELD): where its bytes come from when a
    message is built (a key or device parameter, the value, a constant, another parameter's value,
    the local UDP port or the sequence number), its data type and width, byte order, terminator,
    part in the checksum, an optional constant with its validation and, for a proxy field, the key
    parameters of the second parameter that are fixed.

    The constant is kept twice: the text the user typed and its bytes in the data type's native
    form (numbers in host byte order); both are set together. Built on the message thread and read
    by any thread after that; the getters change nothing. */
class XGenericFieldDescription
{
public:
    XGenericFieldDescription();
    ~XGenericFieldDescription();

    // Reads a FIELD element; absent attributes take their defaults, numbers that are no numbers
    // read as 0. Never fails. A STR_FORMAT that cannot be used for the field's kind is logged.
    bool XloadXML (const XmlElement* element);
    // A line feed and the FIELD element; false at the first write the stream refuses.
    bool XupdateXML (FileOutputStream* stream) const;
    // The target becomes a copy of this field, without a string table until its owner resolves
    // it; nothing for a null target.
    void XcloneObject (XGenericFieldDescription* target) const;
    // The string table of the field's ID from the protocol's tables, none when the ID is negative
    // or not filed.
    void XupdateStringLookupTableReference (const XGenericStringTableMap& tables);
    // Replaces the proxy field description with a new empty one and returns it.
    XGenericProxyFieldDescription* xcreateProxyData();

    // The constant from its text, by the current data type.
    void XsetupDataValue (const String& text);
    // Whether the text is a valid constant of the current data type; when not, `message` gets
    // the reason and otherwise is left alone.
    bool XvalidateDataValue (const String& text, String& message) const;
    void XclearDataValue();
    void XsetDataSizeToFieldWidth();

    // Source setters: each clears every source flag and the validate flag first.
    void XsetFieldSourceAsUIKey();
    void XsetFieldSourceAsDeviceKey();
    void XsetFieldSourceAsDSPValue();
    void XsetFieldSourceAsProxy();
    void XsetFieldSourceAsDynamicUDPPort();
    void XsetFieldSourceAsSequenceNumber();
    void XsetFieldSourceAsHardcodeValue();
    void XsetFieldSourceAsCheckSum();
    void XsetFieldSourceAsIncomingValidate();
    void XsetFieldSourceAsIncomingUnspecified();

    void XsetFieldDataType (KorvelGenericFieldDataType type);
    void XsetFieldLength (bool fixed, int width);
    void XsetFieldTermByte (unsigned char byte, bool readTerm, bool writeTerm);
    void XsetFieldNeedValidate (bool flag)              { validate = flag; }
    void XsetNeedCheckSum (bool flag)                   { inCheckSum = flag; }
    void XsetLittleEndianOrder (bool flag)              { littleEndian = flag; }
    void XsetStringFormat (const String& text);
    void XsetCheckSumType (KorvelGenericFieldCheckSumType type);
    void XsetStringLookUpTableID (int id)               { stringTableID = id; }
    void XsetFieldID (unsigned char id) noexcept        { fieldID = id; }
    // Only for a key or device-key field and a number that PARAM_NUM holds (-1 to 127);
    // otherwise nothing changes and the result is false. A larger number would wrap round to
    // another parameter, or to none, in the stored protocol.
    bool XsetParameterNumber (int number);
    static bool XisStorableParameterNumber (int number) noexcept   { return number >= -1 && number <= C_maximumParameterNumber; }
    static constexpr int C_maximumParameterNumber = 127;

    unsigned char XgetFieldID() const noexcept          { return fieldID; }
    bool XisKey() const noexcept                        { return keySource; }
    bool XisDeviceKey() const noexcept                  { return deviceKeySource; }
    bool XisValue() const noexcept                      { return valueSource; }
    bool XisHardCoded() const noexcept                  { return hardCoded; }
    bool XisProxyField() const noexcept                 { return proxySource; }
    bool XisDynamicUDPPort() const noexcept             { return dynamicPortSource; }
    bool XisSequenceNumber() const noexcept             { return sequenceSource; }
    int XgetParameterNumber() const noexcept            { return parameterNumber; }
    bool XisFixedWidth() const noexcept                 { return fixedWidth; }
    int XgetFieldWidth() const noexcept                 { return width; }
    bool XisLittleEndian() const noexcept               { return littleEndian; }
    bool XisWriteTerm() const noexcept                  { return writeTerm; }
    bool XisReadTerm() const noexcept                   { return readTerm; }
    unsigned char XgetTermByte() const noexcept         { return termByte; }
    const String& XgetStringFormat() const noexcept     { return stringFormat; }
    KorvelGenericFieldDataType XgetDataType() const noexcept        { return dataType; }
    int XgetNumOfDecimal() const noexcept               { return decimals; }
    bool XisCheckSumRequired() const noexcept           { return inCheckSum; }
    KorvelGenericFieldCheckSumType XgetCheckSumType() const noexcept { return checkSumType; }
    bool XneedValidate() const noexcept                 { return validate; }
    int XgetStringLookupTableID() const noexcept        { return stringTableID; }
    const XGenericStringToValueTable* XgetStringLookupTable() const noexcept      { return stringTable; }
    const XGenericProxyFieldDescription* XgetProxyFieldDescription() const noexcept { return proxyDescription.get(); }
    const String& XgetValueString() const noexcept      { return valueText; }
    const MemoryBlock& XgetValueData() const noexcept   { return valueBytes; }
    unsigned int XgetValueDataLength() const noexcept   { return (unsigned int) valueBytes.getSize(); }

    // False for a field whose bytes have no defined place in a message: binary data or a
    // checksum without a positive WIDTH, or a quoted text of a fixed WIDTH below 2 (no room for
    // its quotes). A message holding one builds and matches nothing.
    bool XhasDefinedLayout() const noexcept;

    // The STR_FORMAT to apply printf-style to this field's number: the format when it is safe
    // for the field's kind (see XisUsableStringFormat), else empty, and the plain decimal form
    // is to be written instead.
    const String& XgetUsableStringFormat() const noexcept;
    // Whether a format may be handed to printf with one argument of the data type's kind: a
    // double for "ASCII (Double)", an int for "ASCII (int32)". It must hold exactly one
    // conversion of that kind ("f F e E g G a A", or "d i u o x X"), with any of the flags
    // "-+ #0", a width and a precision each of at most 64 written in digits, and no length
    // modifier; "%%" may stand anywhere. Every other data type: false.
    static bool XisUsableStringFormat (const String& format, int dataType);

    static constexpr int C_maximumFormatWidth = 64;

    static const String C_idTag;                // "ID"
    static const String C_isKeyTag;             // "IS_KEY"
    static const String C_isDeviceKeyTag;       // "IS_DEVICE_KEY"
    static const String C_isValueTag;           // "IS_VALUE"
    static const String C_isProxyTag;           // "IS_PROXY"
    static const String C_isDynamicUDPPortTag;  // "IS_DYNAMIC_UDP_PORT"
    static const String C_isSequenceNumberTag;  // "IS_SEQUENCE_NUMBER"
    static const String C_paramNumTag;          // "PARAM_NUM"
    static const String C_widthTag;             // "WIDTH"
    static const String C_byteOrderLETag;       // "BYTE_ORDER_LE"
    static const String C_writeTermTag;         // "WRITE_TERM"
    static const String C_readTermTag;          // "READ_TERM"
    static const String C_termByteTag;          // "TERM_BYTE"
    static const String C_strFormatTag;         // "STR_FORMAT"
    static const String C_fieldDataTypeTag;     // "FIELD_D_TYPE"
    static const String C_csReqTag;             // "CS_REQ"
    static const String C_csTypeTag;            // "CS_TYPE"
    static const String C_valueNumDecTag;       // "VALUE_NUM_DEC"
    static const String C_validateTag;          // "VALIDATE"
    static const String C_stringLookupTableTag; // "STRING_LOOKUP_TABLE"
    static const String C_definedValueTag;      // "DEFINED_V"
    static const String C_fieldTag;             // "FIELD"
    static const String C_fieldProxyTag;        // "FIELD_PROXY"

private:
    void xclearSources() noexcept;
    // Clears every source and sets the one given; a checksum becomes unset, the constant goes.
    void xsetOnlySource (bool XGenericFieldDescription::* source);
    void xapplyCheckSumWidth() noexcept;
    void xupdateUsableStringFormat();

    unsigned char fieldID = 0;
    bool keySource = false;
    bool deviceKeySource = false;
    bool valueSource = false;
    bool hardCoded = false;
    bool proxySource = false;
    bool dynamicPortSource = false;
    bool sequenceSource = false;
    signed char parameterNumber = -1;
    bool fixedWidth = true;
    int width = 1;
    bool littleEndian = false;
    bool writeTerm = false;
    bool readTerm = false;
    unsigned char termByte = 0;
    String stringFormat;
    KorvelGenericFieldDataType dataType = KorvelGenericFieldUnset;
    int decimals = 0;
    bool inCheckSum = false;
    KorvelGenericFieldCheckSumType checkSumType = KorvelGenericCheckSumByteSum;
    bool validate = false;
    int stringTableID = -1;
    const XGenericStringToValueTable* stringTable = nullptr;
    std::unique_ptr<XGenericProxyFieldDescription> proxyDescription;
    String valueText;
    MemoryBlock valueBytes;
    // Whether the string format may reach printf, kept with every change of format or type.
    bool formatUsable = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGenericFieldDescription)
};
