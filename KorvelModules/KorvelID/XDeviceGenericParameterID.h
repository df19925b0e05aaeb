#pragma once

#include "KorvelJuceCoreHeader.h"
#include <utility>

// The type of one value of a typed attribute set. The codes are written to files, and a file
// may carry any number: 14 and every other value name no type (such an attribute has no bytes
// and no typed read or replace accepts it), so the enumeration takes every 32-bit value.
enum KorvelGenericParamType : int
{
    KorvelGenericParamTypeUnknown = 0,
    KorvelGenericParamTypeBinary = 1,    // byte string, "%02x" per byte in XML
    KorvelGenericParamTypeUInt8 = 2,
    KorvelGenericParamTypeUInt16 = 3,
    KorvelGenericParamTypeUInt32 = 4,
    KorvelGenericParamTypeUInt64 = 5,
    KorvelGenericParamTypeInt8 = 6,
    KorvelGenericParamTypeInt16 = 7,
    KorvelGenericParamTypeInt32 = 8,
    KorvelGenericParamTypeInt64 = 9,
    KorvelGenericParamTypeDouble = 10,
    KorvelGenericParamTypeBoolean = 11,  // one byte, 0 or 1
    KorvelGenericParamTypeString = 12,   // UTF-8 without terminator
    KorvelGenericParamTypeFloat = 13,
    KorvelGenericParamTypeCount = 14
};

/*  An ordered list of typed values packed into one byte buffer, so that the identity of a
    parameter can be hashed in one pass over the used bytes and copied in one block copy.

    Attribute i lies at the sum of the slot lengths of attributes 0 to i-1. Its slot is its
    stored length rounded up to a multiple of 4; the value's bytes stand at the start of the
    slot in little-endian order and the rest of the slot is zero. The buffer grows in steps of
    128 bytes, never shrinks, and clearing keeps it.

    The add, replace and read operations have one overload per value type; the overload picks
    the type code. A replace or read succeeds only for an existing index whose code is the
    overload's: a replace never changes an attribute's type.

    A set never holds more than C_maximumCapacity bytes: its values come from files and from
    devices. A value that would take it past that is dropped with a log line (an add still
    appends the attribute, without bytes; a replace is refused).

    The device attributes (XDeviceGenericParameterID) and the key attributes of a generic
    parameter address are both sets of this kind; they differ only in the element name and the
    blanks of their XML elements. A set takes no locks: it belongs to its holder's thread. */
class XGenericAttributeSet
{
public:
    XGenericAttributeSet();
    ~XGenericAttributeSet() = default;

    //==============================================================================
    // Appends an attribute; returns its index.
    unsigned int XaddAttr (const unsigned char* bytes, unsigned int length);
    unsigned int XaddAttr (unsigned char value);
    unsigned int XaddAttr (unsigned short value);
    unsigned int XaddAttr (unsigned int value);
    unsigned int XaddAttr (unsigned long long value);
    unsigned int XaddAttr (signed char value);
    unsigned int XaddAttr (short value);
    unsigned int XaddAttr (int value);
    unsigned int XaddAttr (long long value);
    unsigned int XaddAttr (double value);
    unsigned int XaddAttr (bool value);
    unsigned int XaddAttr (const String& text);
    unsigned int XaddAttr (float value);
    // A character literal would otherwise pick the bool form; pass a String instead.
    unsigned int XaddAttr (const char*) = delete;

    bool XreplaceAttr (unsigned int index, const unsigned char* bytes, unsigned int length);
    bool XreplaceAttr (unsigned int index, unsigned char value);
    bool XreplaceAttr (unsigned int index, unsigned short value);
    bool XreplaceAttr (unsigned int index, unsigned int value);
    bool XreplaceAttr (unsigned int index, unsigned long long value);
    bool XreplaceAttr (unsigned int index, signed char value);
    bool XreplaceAttr (unsigned int index, short value);
    bool XreplaceAttr (unsigned int index, int value);
    bool XreplaceAttr (unsigned int index, long long value);
    bool XreplaceAttr (unsigned int index, double value);
    bool XreplaceAttr (unsigned int index, bool value);
    bool XreplaceAttr (unsigned int index, const String& text);
    bool XreplaceAttr (unsigned int index, float value);
    bool XreplaceAttr (unsigned int, const char*) = delete;

    // The binary read hands out where the bytes lie in the buffer (valid until the set is next
    // changed) and their stored length, without copying. The text read decodes exactly the
    // stored bytes as UTF-8.
    bool XreadAttr (unsigned int index, unsigned char** bytes, unsigned int& length);
    bool XreadAttr (unsigned int index, unsigned char& value) const;
    bool XreadAttr (unsigned int index, unsigned short& value) const;
    bool XreadAttr (unsigned int index, unsigned int& value) const;
    bool XreadAttr (unsigned int index, unsigned long long& value) const;
    bool XreadAttr (unsigned int index, signed char& value) const;
    bool XreadAttr (unsigned int index, short& value) const;
    bool XreadAttr (unsigned int index, int& value) const;
    bool XreadAttr (unsigned int index, long long& value) const;
    bool XreadAttr (unsigned int index, double& value) const;
    bool XreadAttr (unsigned int index, bool& value) const;
    bool XreadAttr (unsigned int index, String& text) const;
    bool XreadAttr (unsigned int index, float& value) const;

    //==============================================================================
    // Empties the list; buffer and capacity stay.
    void XclearData();

    // This set becomes an exact copy of the other: its capacity, every byte of its buffer and
    // its lists.
    void XcopyFrom (const XGenericAttributeSet& other);

    // One element per attribute, tag with T (the code) and V (the text form, escaped for XML).
    // The device layout is <TAG  T="c" V="v"> </TAG>, the key layout <TAG T="c" V="v" > </TAG>,
    // each after a line feed. False at the first piece the stream refuses.
    enum class XMLLayout { device, key };
    bool XupdateXML (FileOutputStream* stream, const String& tag, XMLLayout layout) const;

    // Clears the set and appends one attribute per child element of that tag, in document
    // order. Never fails: a code without a type, or an empty value text of binary data or
    // text, gives an attribute without bytes.
    void XloadXML (const XmlElement* element, const String& tag);

    // Writes the label and every used byte as "%02x " to the debug output.
    void XdumpBuffer (const String& label) const;

    //==============================================================================
    unsigned int XgetNumberOfAttributes() const         { return (unsigned int) types.size(); }
    unsigned int XgetCapacity() const                   { return capacity; }
    unsigned int XgetUsedLength() const                 { return usedLength; }
    const unsigned char* XgetBuffer() const             { return buffer.get(); }
    // Per attribute; past the end: code 0 and lengths 0, position the used length.
    KorvelGenericParamType XgetAttrType (unsigned int index) const;
    unsigned int XgetAttrPosition (unsigned int index) const;
    unsigned int XgetAttrLength (unsigned int index) const;
    unsigned int XgetAttrSlotLength (unsigned int index) const;
    // The text form of the attribute as written to XML (unescaped); empty past the end.
    String XgetAttrText (unsigned int index) const;

    // Stored length of a fixed-width type; 0 for binary data, text and codes without a type.
    static unsigned int XgetTypeWidth (KorvelGenericParamType type);
    static unsigned int XgetSlotLength (unsigned int length) { return (length + 3u) & ~3u; }

    static constexpr unsigned int C_initialCapacity = 128;
    static constexpr unsigned int C_capacityStep = 128;
    static constexpr unsigned int C_maximumCapacity = 1024 * 1024;

private:
    template <typename Value>
    unsigned int xaddValue (KorvelGenericParamType type, Value value);
    template <typename Value>
    bool xreplaceValue (unsigned int index, KorvelGenericParamType type, Value value);
    template <typename Value>
    bool xreadValue (unsigned int index, KorvelGenericParamType type, Value& value) const;

    unsigned int xappend (KorvelGenericParamType type, const void* bytes, unsigned int length);
    bool xreplaceVariable (unsigned int index, KorvelGenericParamType type, const void* bytes, unsigned int length);
    bool xhasType (unsigned int index, KorvelGenericParamType type) const;

    // Makes room for `extra` more bytes behind the used ones, growing the buffer in steps of
    // C_capacityStep; false (nothing changed) past C_maximumCapacity.
    bool xcheckBufferSize (unsigned int extra);
    // Resizes the slot of attribute `index` from its current slot length to `newSlot`, moving
    // the bytes behind it and the positions of the later attributes.
    bool xshiftBuffer (unsigned int index, unsigned int newSlot);

    HeapBlock<unsigned char> buffer;
    unsigned int capacity = 0;
    unsigned int usedLength = 0;
    // Parallel lists, one entry per attribute; positions are offsets into the buffer, so that
    // growing the buffer never leaves one dangling.
    Array<KorvelGenericParamType> types;
    Array<unsigned int> positions;
    Array<unsigned int> lengths;
    Array<unsigned int> slotLengths;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGenericAttributeSet)
};

//==============================================================================
/*  The device attributes of a generic-protocol or Lua-driven device: the values its protocol
    or driver defines per device, with their defaults from the protocol description and edited
    per device. It serves on its own and as the second base of the generic parameter address,
    which keeps its key attributes in a set of the same kind. A plain class: nothing of it is
    virtual.

    XaddDeviceAttr, XreplaceDeviceAttr and XreadDeviceAttr take the arguments of the overloads
    of XGenericAttributeSet::XaddAttr, XreplaceAttr and XreadAttr. */
class XDeviceGenericParameterID
{
public:
    XDeviceGenericParameterID() = default;
    ~XDeviceGenericParameterID() = default;

    template <typename... Args>
    unsigned int XaddDeviceAttr (Args&&... args)                        { return deviceAttributes.XaddAttr (std::forward<Args> (args)...); }
    template <typename... Args>
    bool XreplaceDeviceAttr (unsigned int index, Args&&... args)        { return deviceAttributes.XreplaceAttr (index, std::forward<Args> (args)...); }
    template <typename... Args>
    bool XreadDeviceAttr (unsigned int index, Args&&... args)           { return deviceAttributes.XreadAttr (index, std::forward<Args> (args)...); }
    template <typename... Args>
    bool XreadDeviceAttr (unsigned int index, Args&&... args) const     { return deviceAttributes.XreadAttr (index, std::forward<Args> (args)...); }

    unsigned int XgetNumberOfDeviceAttributers() const                  { return deviceAttributes.XgetNumberOfAttributes(); }
    const XGenericAttributeSet& XgetDeviceAttributes() const            { return deviceAttributes; }

    void XclearData()                                                   { deviceAttributes.XclearData(); }
    // A null other changes nothing; otherwise this set becomes an exact copy of the other's.
    void XcopyFromDeviceIDObject (const XDeviceGenericParameterID* other);
    void XrestoreParameterKeyToDefault()                                {}
    // "Parameter Other Value:" and the used bytes, to the debug output.
    void XdumpParameter() const;

    // The DEV_ATTR children of the element; never fails.
    bool XloadDeviceParamXMLAttribute (const XmlElement* element);
    // One DEV_ATTR element per attribute; an empty set writes nothing and gives true.
    bool XupdateDeviceParamXML (FileOutputStream* stream) const;

    // The labels of the type codes in the protocol builder and the dialogs.
    static const char* const C_paramTypeName[KorvelGenericParamTypeCount];
    static const String C_deviceAttrTag;  // "DEV_ATTR"
    static const String C_attrTypeTag;    // " T=\""
    static const String C_attrValueTag;   // " V=\""

private:
    XGenericAttributeSet deviceAttributes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDeviceGenericParameterID)
};
