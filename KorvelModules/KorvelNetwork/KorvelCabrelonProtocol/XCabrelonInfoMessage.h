#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonSettingMessage.h"
#include <array>

// Size (4 bytes) and hash text (32) of a device image, the size first.
class XCabrelonCPUImageInfoPayload : public XCabrelonCPUBlockPayload
{
public:
    XCabrelonCPUImageInfoPayload() : XCabrelonCPUBlockPayload (36)   {}

    void XloadImageInfo (unsigned int size, const String& hash);
    void XreadImageInfo (unsigned int* size, String& hash) const;

    static constexpr unsigned int C_hashSize = 32;
};

class XCabrelonCPUNetlistInfoPayload : public XCabrelonCPUImageInfoPayload {};
class XCabrelonCPUSchematicInfoPayload : public XCabrelonCPUImageInfoPayload {};

// Hash text (32 bytes) and size (4) of a file in the device's store, the hash first.
class XCabrelonCPUFileInfoPayload : public XCabrelonCPUBlockPayload
{
public:
    XCabrelonCPUFileInfoPayload() : XCabrelonCPUBlockPayload (36)   {}

    void XloadFileInfo (unsigned int size, const String& hash);
    void XreadFileInfo (unsigned int* size, String& hash) const;
};

// A file's path on the device, 120-byte text.
class XCabrelonCPUFileInfoReadPayload : public XCabrelonCPUTextPayload
{
public:
    XCabrelonCPUFileInfoReadPayload() : XCabrelonCPUTextPayload (120)   {}
};

class XCabrelonCPUFileDeletePayload : public XCabrelonCPUTextPayload
{
public:
    XCabrelonCPUFileDeletePayload() : XCabrelonCPUTextPayload (120)   {}
};

// One preset record of 71 bytes: the CPU header, the presence byte (0xFF: the device holds no
// such preset), a 32-byte text and the preset's hash text.
class XCabrelonCPUPresetInfoPayload : public XCabrelonCPUBlockPayload
{
public:
    XCabrelonCPUPresetInfoPayload() : XCabrelonCPUBlockPayload (65)   {}

    void XloadPresetInfo (unsigned char presence, const String& text, const String& hash);
    void XreadPresetInfo (unsigned char* presence, String& text, String& hash) const;

    static constexpr unsigned char C_presetAbsent = 0xFF;
};

//==============================================================================
#define KORVEL_CABRELON_INFO_MESSAGE(MessageClass, PayloadClass, Load, Read, LoadOp, ReadOp)  \
    class MessageClass : public XCabrelonCPUMessage                                           \
    {                                                                                         \
    public:                                                                                   \
        MessageClass()   { xsetPayload (new PayloadClass()); }                                \
        void Load (unsigned int size, const String& hash)                                     \
        {                                                                                     \
            if (auto* info = xpayloadAs<PayloadClass>())                                      \
                info->LoadOp (size, hash);                                                    \
        }                                                                                     \
        void Read (unsigned int* size, String& hash) const                                    \
        {                                                                                     \
            if (auto* info = xpayloadAs<PayloadClass>())                                      \
                info->ReadOp (size, hash);                                                    \
        }                                                                                     \
    protected:                                                                                \
        const char* xgetKindName() const override   { return #MessageClass; }                  \
    };

// Netlist size and hash (0x8011 reply, 0x0012 load): a 62-byte frame.
KORVEL_CABRELON_INFO_MESSAGE (XCabrelonCPUNetlistInfoMessage, XCabrelonCPUNetlistInfoPayload,
                              XloadNetlistInfo, XreadNetlistInfo, XloadImageInfo, XreadImageInfo)
// Schematic size and hash (0x8019 reply, 0x001A load): a 62-byte frame.
KORVEL_CABRELON_INFO_MESSAGE (XCabrelonCPUSchematicInfoMessage, XCabrelonCPUSchematicInfoPayload,
                              XloadSchematicInfo, XreadSchematicInfo, XloadImageInfo, XreadImageInfo)
// A file's hash and size (0x8043 reply): a 62-byte frame.
KORVEL_CABRELON_INFO_MESSAGE (XCabrelonCPUFileInfoMessage, XCabrelonCPUFileInfoPayload,
                              XloadFileInfo, XreadFileInfo, XloadFileInfo, XreadFileInfo)

#undef KORVEL_CABRELON_INFO_MESSAGE

#define KORVEL_CABRELON_PATH_MESSAGE(MessageClass, PayloadClass)                              \
    class MessageClass : public XCabrelonCPUMessage                                           \
    {                                                                                         \
    public:                                                                                   \
        MessageClass()   { xsetPayload (new PayloadClass()); }                                \
        void XloadFilename (const String& path)                                               \
        {                                                                                     \
            if (auto* file = xpayloadAs<PayloadClass>())                                      \
                file->XloadText (path);                                                       \
        }                                                                                     \
        void XreadFilename (String& path) const                                               \
        {                                                                                     \
            if (auto* file = xpayloadAs<PayloadClass>())                                      \
                file->XreadText (path);                                                       \
        }                                                                                     \
    protected:                                                                                \
        const char* xgetKindName() const override   { return #MessageClass; }                  \
    };

// The request for a file's information (0x0043): a 146-byte frame.
KORVEL_CABRELON_PATH_MESSAGE (XCabrelonCPUFileInfoReadMessage, XCabrelonCPUFileInfoReadPayload)
// A file to delete: a 146-byte frame; nothing in the system sends or reads it.
KORVEL_CABRELON_PATH_MESSAGE (XCabrelonCPUFileDeleteMessage, XCabrelonCPUFileDeletePayload)

#undef KORVEL_CABRELON_PATH_MESSAGE

//==============================================================================
// Ten payloads of one kind in a row: the owned first one and nine further ones, each mapped
// behind the one before. Presets are numbered 0 to 69 and read ten at a time.
template <typename RecordPayload>
class XCabrelonCPUPresetInfoMultiMessage : public XCabrelonCPUMessage
{
public:
    unsigned short XcalculateMessageLength() override
    {
        return (unsigned short) (XCabrelonCPUMessage::XcalculateMessageLength() + C_further * further[0].XcalculateMessageLength());
    }

    unsigned short XcalculateMaxMessageLength() override
    {
        return (unsigned short) (XCabrelonCPUMessage::XcalculateMaxMessageLength()
                                 + C_further * further[0].XcalculateMaxMessageLength());
    }

    unsigned int XcalculateExtendedMessageLength() override
    {
        return XCabrelonCPUMessage::XcalculateExtendedMessageLength() + C_further * further[0].XcalculateExtendedMessageLength();
    }

    static constexpr int C_records = 10;
    static constexpr unsigned short C_presetCount = 70;

protected:
    XCabrelonCPUPresetInfoMultiMessage()   { xsetPayload (new RecordPayload()); }

    // Record k (0 to 9), or null when the message holds no such record.
    RecordPayload* xrecord (int k) const
    {
        if (k == 0)
            return xpayloadAs<RecordPayload>();

        return k > 0 && k < C_records ? const_cast<RecordPayload*> (&further[(size_t) k - 1]) : nullptr;
    }

    bool xmapFurtherPayloads (unsigned char* buffer, unsigned int size, unsigned short* offset) override
    {
        bool mapped = true;

        for (auto& record : further)
            mapped = record.XinitializeMessage (mapped ? buffer : nullptr, size, offset) && mapped;

        return mapped;
    }

    static constexpr unsigned int C_further = C_records - 1;

private:
    std::array<RecordPayload, C_further> further;
};

// Asks for ten presets from a first one: ten CPU headers, an 80-byte frame.
class XCabrelonCPUPresetInfoMultiRequestMessage : public XCabrelonCPUPresetInfoMultiMessage<XCabrelonCPUPayload>
{
public:
    XCabrelonCPUPresetInfoMultiRequestMessage() = default;

    // Header k asks for preset first + k; headers past preset 69 are left as they are. A first
    // preset of 70 or more is refused with a log line and nothing loaded.
    void XloadMultiCommand (XCabrelonCPUCommand command, unsigned short firstPreset);

protected:
    const char* xgetKindName() const override   { return "XCabrelonCPUPresetInfoMultiRequestMessage"; }
};

// Answers for ten presets: ten preset records, a 730-byte frame.
class XCabrelonCPUPresetInfoMultiResponseMessage : public XCabrelonCPUPresetInfoMultiMessage<XCabrelonCPUPresetInfoPayload>
{
public:
    XCabrelonCPUPresetInfoMultiResponseMessage() = default;

    // Record k goes to or comes from entry first + k of the caller's arrays of 70. A first
    // preset above 60 is refused (false, logged, nothing touched), so no access leaves them.
    bool XloadPresetInfo (unsigned short firstPreset, const unsigned char* presence, const String* texts, const String* hashes);
    bool XreadPresetInfo (unsigned short firstPreset, unsigned char* presence, String* texts, String* hashes) const;

    static constexpr unsigned short C_maxFirstPreset = C_presetCount - C_records;

protected:
    const char* xgetKindName() const override   { return "XCabrelonCPUPresetInfoMultiResponseMessage"; }

private:
    bool xcheckFirstPreset (const char* operation, unsigned short firstPreset, const void* presence,
                            const void* texts, const void* hashes) const;
};
