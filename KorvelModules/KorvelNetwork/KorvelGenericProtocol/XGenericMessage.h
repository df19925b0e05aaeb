#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XGenericMessageDescription.h"
#include "KorvelID/XGenericFieldDescription.h"

class XDSPGenericParameterID;
class XGenericAttributeSet;
class XGenericProxyParamDescription;
class XGenericStringToValueTable;

/*  One message of a user-described protocol: given its message description it builds the bytes
    of an outgoing message from a parameter address and values, and matches received bytes
    against the description, reading keys and values out of them. Every byte that goes out or is
    accepted is decided here, field by field; the engine adds nothing the description does not
    list (framing belongs to the transport).

    The value and message areas are fixed arrays inside the message and are never overrun: a
    build or load that would need more fails (length 0, a log line). No locks: one thread uses a
    message at a time; messages shared in a processing list are guarded by its in-use mark. */
class XGenericMessage
{
public:
    static constexpr int C_maxBufferSize = 1024;

    explicit XGenericMessage (const XGenericMessageDescription* description);
    ~XGenericMessage();

    const XGenericMessageDescription* XgetMessageDescription() const noexcept   { return description; }

    // Fills the value area from the address's key and device attributes, the proxy values, the
    // value, the dynamic UDP port and the sequence counter (read, and advanced by each sequence
    // field). False, logged, without a description or an address.
    bool XloadMessageParamID (const XDSPGenericParameterID* address, const Array<var*>* proxyValues, const var& value,
                              const var& dynamicUDPPort, int& sequenceCounter);

    // Builds the message from the loaded values and the constants; the message area and its
    // length, or null with the length 0.
    const unsigned char* XgenerateMessageBuffer (int& length);
    // The message last built, without building again (length 0 before the first build).
    const unsigned char* XgetExistingMessageBuffer (int& length) const;

    // Whether the received bytes match the description; stores the values of the fields reached.
    bool XinterpretMessageBuffer (const unsigned char* data, int size);

    // After a successful interpretation: writes the keys the processing proxy names into the
    // address and sets the value. False, logged, without a description, address or proxy.
    bool XreadMessageProxyParam (const XGenericProxyParamDescription* proxy, XDSPGenericParameterID* address, var& value) const;

    // Write field bytes (host byte order, as the value area holds them) into the key attribute,
    // or into the device attribute, at `index`, with the attribute type the field type gives.
    // Nothing changes when the attribute holds another type, the field type writes no
    // attribute, or there are fewer bytes than the type needs.
    static void XreplaceParamIDKeyAttribute (XDSPGenericParameterID* address, KorvelGenericFieldDataType type,
                                             unsigned int index, const unsigned char* bytes, unsigned int count);
    static void XreplaceParamIDDeviceAttribute (XDSPGenericParameterID* address, KorvelGenericFieldDataType type,
                                                unsigned int index, const unsigned char* bytes, unsigned int count);

    // The bytes each field took in the message last built or interpreted, in field order.
    const Array<int>& XgetFieldDataWidth() const noexcept   { return fieldWidths; }

private:
    // One entry per field of the description, remade when the description's field count changed.
    void xsyncFieldEntries();
    void xclearFieldValues() noexcept;
    // False when a field from `firstField` on has no defined layout; whether one is a checksum.
    bool xscanLayout (int firstField, bool& hasCheckSum) const;

    // Field bytes into `target` (at most `room`): their count, 0 for none, -1 when they do not fit.
    static int xloadMessageValue (const XGenericAttributeSet& attributes, int number, KorvelGenericFieldDataType type,
                                  unsigned char* target, int room);
    static int xloadDataValue (const var& value, KorvelGenericFieldDataType type, const XDSPGenericParameterID* address,
                               const XGenericStringToValueTable* table, unsigned char* target, int room);
    // The field bytes as a value; void for the types that give none.
    static var xreadDataValue (const unsigned char* bytes, int length, KorvelGenericFieldDataType type, int decimals,
                               const XGenericStringToValueTable* table);

    const XGenericMessageDescription* description;

    unsigned char valueArea[C_maxBufferSize];
    int valueCount = 0;
    Array<int> valueOffsets;   // per field: place in the value area, -1 for no value
    Array<int> valueLengths;   // per field: 0 for no value
    Array<int> fieldWidths;

    // False after a load that did not fit: the build then fails rather than send part of it.
    bool valuesComplete = true;

    unsigned char messageArea[C_maxBufferSize];
    int messageLength = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGenericMessage)
};
