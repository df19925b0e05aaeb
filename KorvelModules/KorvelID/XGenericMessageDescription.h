#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XGenericValueTable.h"
#include <memory>
#include <vector>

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

/*  The key parameters that a proxy field of a message fixes (element FIELD_PROXY): one
    hard-coded entry per HARDCODE_PARAM_ID child, the key attribute's index, its bytes, their
    number and their data type. The field carries the value of a second parameter of the same
    device whose address is the sending parameter's with these key attributes replaced. */
class XGenericProxyFieldDescription
{
public:
    struct XHardCodedEntry
    {
        int keyNumber = -1;
        MemoryBlock bytes;
        KorvelGenericFieldDataType dataType = KorvelGenericFieldUnset;
    };

    // Every HARDCODE_PARAM_ID child in document order; an entry without a key number or
    // without bytes is dropped. Text kinds take the first VALUE_WIDTH bytes of the text (no
    // more than it has); the others one byte per blank-separated hex token.
    void XloadXML (const XmlElement* element);

    const std::vector<XHardCodedEntry>& XgetEntries() const    { return entries; }

private:
    std::vector<XHardCodedEntry> entries;

    JUCE_LEAK_DETECTOR (XGenericProxyFieldDescription)
};

/*  One field of a generic message: as far as the value proxies need it, its number, data type,
    proxy flag (IS_PROXY: the field carries another parameter's value) and that parameter's
    hard-coded key entries. The message engine reads the rest of the FIELD element itself. */
class XGenericFieldDescription
{
public:
    void XloadXML (const XmlElement* element);

    int XgetFieldID() const                                         { return fieldID; }
    bool XisProxyField() const                                      { return proxyField; }
    KorvelGenericFieldDataType XgetDataType() const                 { return dataType; }
    const XGenericProxyFieldDescription* XgetProxyFieldDescription() const   { return proxyDescription.get(); }

private:
    int fieldID = 0;
    bool proxyField = false;
    KorvelGenericFieldDataType dataType = KorvelGenericFieldUnset;
    std::unique_ptr<XGenericProxyFieldDescription> proxyDescription;

    JUCE_LEAK_DETECTOR (XGenericFieldDescription)
};

/*  One message of a generic protocol (element MSG): its ID, name and description, its fields in
    wire order, and the proxy fields among them (those with the proxy flag, in field order), the
    dynamic values that a write of this message carries besides its own. */
class XGenericMessageDescription
{
public:
    // Returns the message ID.
    int XloadXML (const XmlElement* element);

    // A line feed, the MSG element with ID, NAME, DESC, LOOKUP_TABLE (when 0 or more) and
    // IN_OUT, its parts, a line feed and the closing tag. False at the first refused write.
    bool XupdateXML (FileOutputStream* stream) const;
    // The target becomes a copy of this message; nothing for a null target.
    void XcloneObject (XGenericMessageDescription* target) const;
    // Lets the fields resolve their string tables from the protocol's tables.
    void XupdateStringLookupTableReference (const XGenericStringTableMap& tables);
    // Deletes the fields and empties every list.
    void xcleanup();

    int XgetMessageID() const                           { return messageID; }
    int XgetLookupTableID() const                       { return lookupTable; }
    // IN_OUT: 0 outgoing, 1 incoming.
    int XgetMessageType() const                         { return messageType; }
    const String& XgetMessageName() const               { return name; }
    const String& XgetMessageDescription() const        { return description; }

    unsigned int XgetNumOfFields() const                { return (unsigned int) fields.size(); }
    const XGenericFieldDescription* XgetFieldDesc (unsigned int index) const;
    unsigned int XgetNumOfDynamicProxyData() const      { return (unsigned int) proxyFields.size(); }
    // The index-th proxy field; null past the end.
    const XGenericFieldDescription* XgetDynamicProxyField (unsigned int index) const;

private:
    int messageID = 0;
    String name;
    String description;
    int lookupTable = -1;
    int messageType = 0;
    // The FIELD and PROCESS_PROXY children as read, written back in that order.
    std::vector<std::unique_ptr<XmlElement>> parts;
    std::vector<std::unique_ptr<XGenericFieldDescription>> fields;
    std::vector<const XGenericFieldDescription*> proxyFields;

    JUCE_LEAK_DETECTOR (XGenericMessageDescription)
};
