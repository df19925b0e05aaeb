#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonMessage.h"

// The fields of one parameter entry as a parameter address holds them. The message operations
// take any address type with these accessors (the processor parameter address, or this class
// itself), and copy through them: the device and proxy keys of an address are never touched.
class XCabrelonParameterAddress
{
public:
    const String& XgetModuleDefinitionName() const           { return moduleName; }
    void XsetModuleDefinitionName (const String& name)       { moduleName = name; }
    unsigned char XgetDSPModType() const                     { return moduleType; }
    void XsetDSPModType (unsigned char type)                 { moduleType = type; }
    unsigned short XgetModulePermID() const                  { return permanentID; }
    void XsetModulePermID (unsigned short id)                { permanentID = id; }
    unsigned char XgetDSPChannelID() const                   { return channel; }
    void XsetDSPChannelID (unsigned char id)                 { channel = id; }
    unsigned char XgetDSPAuxID() const                       { return aux; }
    void XsetDSPAuxID (unsigned char id)                     { aux = id; }
    unsigned char XgetDSPParamID() const                     { return parameter; }
    void XsetDSPParamID (unsigned char id)                   { parameter = id; }

    template <typename Address>
    static XCabrelonParameterAddress XfromAddress (Address& address)
    {
        XCabrelonParameterAddress fields;
        fields.moduleName = address.XgetModuleDefinitionName();
        fields.moduleType = (unsigned char) address.XgetDSPModType();
        fields.permanentID = (unsigned short) address.XgetModulePermID();
        fields.channel = (unsigned char) address.XgetDSPChannelID();
        fields.aux = (unsigned char) address.XgetDSPAuxID();
        fields.parameter = (unsigned char) address.XgetDSPParamID();
        return fields;
    }

    template <typename Address>
    void XtoAddress (Address& address) const
    {
        address.XsetModuleDefinitionName (moduleName);
        address.XsetDSPModType (moduleType);
        address.XsetModulePermID (permanentID);
        address.XsetDSPChannelID (channel);
        address.XsetDSPAuxID (aux);
        address.XsetDSPParamID (parameter);
    }

    bool operator== (const XCabrelonParameterAddress& other) const
    {
        return moduleName == other.moduleName && moduleType == other.moduleType && permanentID == other.permanentID
            && channel == other.channel && aux == other.aux && parameter == other.parameter;
    }

private:
    String moduleName;
    unsigned char moduleType = 0;
    unsigned short permanentID = 0;
    unsigned char channel = 0;
    unsigned char aux = 0;
    unsigned char parameter = 0;
};

//==============================================================================
// One parameter entry: name (8-byte text), module type, module word (bits 0-14 the permanent
// ID, bit 15 the write flag), channel, auxiliary index, parameter number; a write entry adds a
// 32-bit signed value. The entry operations write and read at a position the caller keeps
// inside the frame.
struct XCabrelonParameterEntry
{
    static constexpr unsigned int C_nameSize = 8;
    static constexpr unsigned int C_readSize = 14;
    static constexpr unsigned int C_writeSize = 18;
    static constexpr unsigned short C_writeFlag = 0x8000;
    static constexpr unsigned int C_wordOffset = 9;

    static void Xwrite (unsigned char* position, const XCabrelonParameterAddress& address, bool write);
    static void XwriteValue (unsigned char* position, int value);
    // nameEndsAtFF: the DSP kinds end the name at 0x00 or 0xFF, the control kinds at 0x00 only.
    static void Xread (const unsigned char* position, XCabrelonParameterAddress& address, bool nameEndsAtFF = true);
    static int XreadValue (const unsigned char* position);
    static bool XreadWriteFlag (const unsigned char* position);
};

// One read entry at frame offset 19.
class XCabrelonDSPReadPayload : public XCabrelonPayload
{
public:
    bool XinitializeMessage (unsigned char* buffer, unsigned int size, unsigned short* offset) override;
    unsigned short XcalculateMessageLength() override        { return (unsigned short) xentrySize(); }
    unsigned short XcalculateMaxMessageLength() override     { return (unsigned short) xentrySize(); }

    void XloadDSPParameter (const XCabrelonParameterAddress& address);
    bool XreadDSPParameter (XCabrelonParameterAddress& address) const;

    // One 14-byte entry at *position, which then moves past it; nothing for a null address.
    void XloadOffsetDSPParameter (unsigned char** position, const XCabrelonParameterAddress* address, bool write);
    void XreadOffsetDSPParameter (unsigned char** position, XCabrelonParameterAddress* address);

protected:
    virtual unsigned int xentrySize() const   { return XCabrelonParameterEntry::C_readSize; }
    unsigned char* entryView = nullptr;
    bool writeFlag = false;
};

// One write entry (with its value) at frame offset 19.
class XCabrelonDSPWritePayload : public XCabrelonDSPReadPayload
{
public:
    XCabrelonDSPWritePayload()   { writeFlag = true; }

    void XloadDSPParameter (const XCabrelonParameterAddress& address, int value);
    bool XreadDSPParameter (XCabrelonParameterAddress& address, int* value) const;

    // One 18-byte entry with write flag and value at *position, which then moves past it.
    void XloadOffsetDSPParameter (unsigned char** position, const XCabrelonParameterAddress* address, int value);
    void XreadOffsetDSPParameter (unsigned char** position, XCabrelonParameterAddress* address, int* value);

protected:
    unsigned int xentrySize() const override   { return XCabrelonParameterEntry::C_writeSize; }
};

// A count (at most 70) and that many entries from frame offset 21, of a fixed entry size.
class XCabrelonDSPMultiPayloadBase : public XCabrelonPayload
{
public:
    bool XinitializeMessage (unsigned char* buffer, unsigned int size, unsigned short* offset) override;
    unsigned short XcalculateMessageLength() override;
    unsigned short XcalculateMaxMessageLength() override;

    // Stores the smaller of n and 70.
    void XloadNumberOfParameters (unsigned short count);
    // The count as the frame gives it, which may name more entries than the frame holds.
    unsigned short XreadNumberOfParameters() const;
    // The entries that the frame really holds: the count, cut at 70 and at the mapped bytes.
    unsigned short XreadNumberOfParametersHeld() const;

    static constexpr unsigned short C_maxParameters = 70;

protected:
    virtual unsigned int xentrySize() const = 0;
    // The entry at index, or null when the index is 70 or more or the entry leaves the frame.
    unsigned char* xentry (unsigned short index) const;

    unsigned char* countView = nullptr;
    unsigned int entriesAvailable = 0;  // bytes mapped from the first entry on
};

class XCabrelonDSPMultiReadPayload : public XCabrelonDSPMultiPayloadBase
{
public:
    void XloadDSPParameter (unsigned short index, const XCabrelonParameterAddress& address);
    bool XreadDSPParameter (unsigned short index, XCabrelonParameterAddress& address) const;

protected:
    unsigned int xentrySize() const override   { return XCabrelonParameterEntry::C_readSize; }
};

class XCabrelonDSPMultiWritePayload : public XCabrelonDSPMultiPayloadBase
{
public:
    void XloadDSPParameter (unsigned short index, const XCabrelonParameterAddress& address, int value);
    bool XreadDSPParameter (unsigned short index, XCabrelonParameterAddress& address, int* value) const;

protected:
    unsigned int xentrySize() const override   { return XCabrelonParameterEntry::C_writeSize; }
};

// One control-value entry of 14 bytes, or 18 with a value. Built with its two flags, or (the
// default) in parse mode, where the received module word's bit 15 gives both.
class XCabrelonCTRLPayload : public XCabrelonPayload
{
public:
    XCabrelonCTRLPayload() = default;
    XCabrelonCTRLPayload (bool withValue, bool write);

    bool XinitializeMessage (unsigned char* buffer, unsigned int size, unsigned short* offset) override;
    unsigned short XcalculateMessageLength() override        { return (unsigned short) XgetEntrySize(); }
    unsigned short XcalculateMaxMessageLength() override     { return (unsigned short) XgetEntrySize(); }

    bool XreadDSPRW() const           { return writeFlag; }
    bool XhasValue() const            { return withValue; }
    unsigned int XgetEntrySize() const;

    void XloadDSPParameter (const XCabrelonParameterAddress& address, int value);
    bool XreadDSPParameter (XCabrelonParameterAddress& address, int* value) const;

    // One entry at *position, which does not move.
    static void XloadOffsetDSPParameter (unsigned char** position, const XCabrelonParameterAddress* address, int value,
                                         bool write, bool withValue);
    static void XreadOffsetDSPParameter (unsigned char** position, XCabrelonParameterAddress* address, int* value,
                                         bool readValue);

protected:
    bool parseMode = true;
    bool withValue = false;
    bool writeFlag = false;
    unsigned char* entryView = nullptr;
};

// A count and up to 70 control-value entries, their flags taken from the first entry when parsed.
class XCabrelonCTRLMultiPayload : public XCabrelonDSPMultiPayloadBase
{
public:
    XCabrelonCTRLMultiPayload() = default;
    XCabrelonCTRLMultiPayload (bool withValue, bool write);

    bool XinitializeMessage (unsigned char* buffer, unsigned int size, unsigned short* offset) override;

    bool XreadDSPRW() const   { return writeFlag; }

    void XloadDSPParameter (unsigned short index, const XCabrelonParameterAddress& address, int value);
    bool XreadDSPParameter (unsigned short index, XCabrelonParameterAddress& address, int* value) const;

protected:
    unsigned int xentrySize() const override;

    bool parseMode = true;
    bool withValue = false;
    bool writeFlag = false;
};

//==============================================================================
// Base of the DSP value messages: payload type 0 (2 for the multi kinds).
class XCabrelonDSPMessage : public XCabrelonMessage
{
public:
    bool XinitializeMessage (unsigned short* offset, void* buffer, unsigned int size) override;

protected:
    virtual unsigned char xpayloadType() const   { return XCabrelonPayloadDSP; }
    const char* xgetKindName() const override    { return "XCabrelonDSPMessage"; }
};

// Reads one value: a 34-byte frame.
class XCabrelonDSPReadMessage : public XCabrelonDSPMessage
{
public:
    XCabrelonDSPReadMessage()   { xsetPayload (new XCabrelonDSPReadPayload()); }

    template <typename Address>
    void XloadDSPParameter (Address* address)
    {
        if (auto* read = xreadPayload(); read != nullptr && address != nullptr)
            read->XloadDSPParameter (XCabrelonParameterAddress::XfromAddress (*address));
    }

    template <typename Address>
    bool XreadDSPParameter (Address* address) const
    {
        XCabrelonParameterAddress fields;
        auto* read = xreadPayload();

        if (read == nullptr || address == nullptr || ! read->XreadDSPParameter (fields))
            return false;

        fields.XtoAddress (*address);
        return true;
    }

protected:
    const char* xgetKindName() const override   { return "XCabrelonDSPReadMessage"; }

private:
    XCabrelonDSPReadPayload* xreadPayload() const;
};

// Writes one value (and carries a device's reply to a read): a 38-byte frame.
class XCabrelonDSPWriteMessage : public XCabrelonDSPMessage
{
public:
    XCabrelonDSPWriteMessage()   { xsetPayload (new XCabrelonDSPWritePayload()); }

    template <typename Address>
    void XloadDSPParameter (Address* address, int value)
    {
        if (auto* write = xwritePayload(); write != nullptr && address != nullptr)
            write->XloadDSPParameter (XCabrelonParameterAddress::XfromAddress (*address), value);
    }

    template <typename Address>
    bool XreadDSPParameter (Address* address, int* value) const
    {
        XCabrelonParameterAddress fields;
        auto* write = xwritePayload();

        if (write == nullptr || address == nullptr || ! write->XreadDSPParameter (fields, value))
            return false;

        fields.XtoAddress (*address);
        return true;
    }

protected:
    const char* xgetKindName() const override   { return "XCabrelonDSPWriteMessage"; }

private:
    XCabrelonDSPWritePayload* xwritePayload() const;
};

// The count operations of the multi kinds and of the control multi kind.
#define KORVEL_CABRELON_COUNT_OPERATIONS(PayloadClass)                                                  \
    void XloadNumberOfParameters (unsigned short count)                                                 \
    {                                                                                                   \
        if (auto* multi = dynamic_cast<PayloadClass*> (XgetPayload()))                                  \
            multi->XloadNumberOfParameters (count);                                                     \
    }                                                                                                   \
    unsigned short XreadNumberOfParameters() const                                                      \
    {                                                                                                   \
        auto* multi = dynamic_cast<PayloadClass*> (XgetPayload());                                      \
        return multi != nullptr ? multi->XreadNumberOfParameters() : (unsigned short) 0;                \
    }                                                                                                   \
    unsigned short XreadNumberOfParametersHeld() const                                                  \
    {                                                                                                   \
        auto* multi = dynamic_cast<PayloadClass*> (XgetPayload());                                      \
        return multi != nullptr ? multi->XreadNumberOfParametersHeld() : (unsigned short) 0;            \
    }

// Reads up to 70 values: 20 + 14 per entry, at most a 1002-byte frame.
class XCabrelonDSPMultiReadMessage : public XCabrelonDSPMessage
{
public:
    XCabrelonDSPMultiReadMessage()   { xsetPayload (new XCabrelonDSPMultiReadPayload()); }

    KORVEL_CABRELON_COUNT_OPERATIONS (XCabrelonDSPMultiReadPayload)

    template <typename Address>
    void XloadDSPParameter (unsigned short index, Address* address)
    {
        if (auto* multi = dynamic_cast<XCabrelonDSPMultiReadPayload*> (XgetPayload()); multi != nullptr && address != nullptr)
            multi->XloadDSPParameter (index, XCabrelonParameterAddress::XfromAddress (*address));
    }

    template <typename Address>
    bool XreadDSPParameter (unsigned short index, Address* address) const
    {
        XCabrelonParameterAddress fields;
        auto* multi = dynamic_cast<XCabrelonDSPMultiReadPayload*> (XgetPayload());

        if (multi == nullptr || address == nullptr || ! multi->XreadDSPParameter (index, fields))
            return false;

        fields.XtoAddress (*address);
        return true;
    }

protected:
    unsigned char xpayloadType() const override   { return XCabrelonPayloadMultiDSP; }
    const char* xgetKindName() const override     { return "XCabrelonDSPMultiReadMessage"; }
};

// Writes (and carries replies and broadcasts of) up to 70 values: at most a 1282-byte frame.
class XCabrelonDSPMultiWriteMessage : public XCabrelonDSPMessage
{
public:
    XCabrelonDSPMultiWriteMessage()   { xsetPayload (new XCabrelonDSPMultiWritePayload()); }

    KORVEL_CABRELON_COUNT_OPERATIONS (XCabrelonDSPMultiWritePayload)

    template <typename Address>
    void XloadDSPParameter (unsigned short index, Address* address, int value)
    {
        if (auto* multi = dynamic_cast<XCabrelonDSPMultiWritePayload*> (XgetPayload()); multi != nullptr && address != nullptr)
            multi->XloadDSPParameter (index, XCabrelonParameterAddress::XfromAddress (*address), value);
    }

    template <typename Address>
    bool XreadDSPParameter (unsigned short index, Address* address, int* value) const
    {
        XCabrelonParameterAddress fields;
        auto* multi = dynamic_cast<XCabrelonDSPMultiWritePayload*> (XgetPayload());

        if (multi == nullptr || address == nullptr || ! multi->XreadDSPParameter (index, fields, value))
            return false;

        fields.XtoAddress (*address);
        return true;
    }

protected:
    unsigned char xpayloadType() const override   { return XCabrelonPayloadMultiDSP; }
    const char* xgetKindName() const override     { return "XCabrelonDSPMultiWriteMessage"; }
};

//==============================================================================
// A control value, read or written; the payload-type byte stays as the buffer holds it.
class XCabrelonCTRLMessage : public XCabrelonMessage
{
public:
    XCabrelonCTRLMessage()   { xsetPayload (new XCabrelonCTRLPayload()); }
    XCabrelonCTRLMessage (bool withValue, bool write)   { xsetPayload (new XCabrelonCTRLPayload (withValue, write)); }

    bool XreadDSPRW() const;

    template <typename Address>
    void XloadDSPParameter (Address* address, int value)
    {
        if (auto* control = dynamic_cast<XCabrelonCTRLPayload*> (XgetPayload()); control != nullptr && address != nullptr)
            control->XloadDSPParameter (XCabrelonParameterAddress::XfromAddress (*address), value);
    }

    template <typename Address>
    bool XreadDSPParameter (Address* address, int* value) const
    {
        XCabrelonParameterAddress fields;
        auto* control = dynamic_cast<XCabrelonCTRLPayload*> (XgetPayload());

        if (control == nullptr || address == nullptr || ! control->XreadDSPParameter (fields, value))
            return false;

        fields.XtoAddress (*address);
        return true;
    }

protected:
    explicit XCabrelonCTRLMessage (XCabrelonPayload* multiPayload)   { xsetPayload (multiPayload); }
    const char* xgetKindName() const override   { return "XCabrelonCTRLMessage"; }
};

// Up to 70 control values of one kind.
class XCabrelonCTRLMultiMessage : public XCabrelonCTRLMessage
{
public:
    XCabrelonCTRLMultiMessage() : XCabrelonCTRLMessage (new XCabrelonCTRLMultiPayload())   {}
    XCabrelonCTRLMultiMessage (bool withValue, bool write)
        : XCabrelonCTRLMessage (new XCabrelonCTRLMultiPayload (withValue, write))   {}

    KORVEL_CABRELON_COUNT_OPERATIONS (XCabrelonCTRLMultiPayload)

    bool XreadDSPRW() const;

    template <typename Address>
    void XloadDSPParameter (unsigned short index, Address* address, int value)
    {
        if (auto* multi = dynamic_cast<XCabrelonCTRLMultiPayload*> (XgetPayload()); multi != nullptr && address != nullptr)
            multi->XloadDSPParameter (index, XCabrelonParameterAddress::XfromAddress (*address), value);
    }

    template <typename Address>
    bool XreadDSPParameter (unsigned short index, Address* address, int* value) const
    {
        XCabrelonParameterAddress fields;
        auto* multi = dynamic_cast<XCabrelonCTRLMultiPayload*> (XgetPayload());

        if (multi == nullptr || address == nullptr || ! multi->XreadDSPParameter (index, fields, value))
            return false;

        fields.XtoAddress (*address);
        return true;
    }

    // Records a smaller buffer size (the bytes really received) and maps the frame again over
    // it; a larger size than the buffer the message has is refused with a log line.
    bool XadjustBufSize (unsigned int size);

protected:
    const char* xgetKindName() const override   { return "XCabrelonCTRLMultiMessage"; }
};

#undef KORVEL_CABRELON_COUNT_OPERATIONS
