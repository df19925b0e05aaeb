#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonMessage.h"

// The 16-bit command code that opens every CPU payload. A read moves data from the addressed
// device to the requester, a load the other way; begin, segment and end codes make up the
// segmented transfers. Replies carry the request's code with the reply bit set (see
// XCabrelonCPUMessage::XgetReplyCommand).
enum XCabrelonCPUCommand : unsigned short
{
    CPU_REMOTE_RESET                = 0x0001,
    CPU_PASSWORD_CHANGE             = 0x0003,
    CPU_DEVICE_NAME                 = 0x000B,
    CPU_ETHERNET_SETUP              = 0x000C,
    CPU_FRONT_PANEL_FLASH           = 0x000D,
    CPU_DEVICE_INFO                 = 0x000E,
    CPU_PRESET_INFO                 = 0x000F,
    CPU_PRESET_ENABLE_MASK          = 0x0010,
    CPU_NETLIST_INFO_READ           = 0x0011,
    CPU_NETLIST_INFO_LOAD           = 0x0012,
    CPU_NETLIST_READ_BEGIN          = 0x0013,
    CPU_NETLIST_LOAD_BEGIN          = 0x0014,
    CPU_NETLIST_READ                = 0x0015,
    CPU_NETLIST_LOAD                = 0x0016,
    CPU_NETLIST_READ_END            = 0x0017,
    CPU_NETLIST_LOAD_END            = 0x0018,
    CPU_SCHEMATIC_INFO_READ         = 0x0019,
    CPU_SCHEMATIC_INFO_LOAD         = 0x001A,
    CPU_SCHEMATIC_READ_BEGIN        = 0x001B,
    CPU_SCHEMATIC_LOAD_BEGIN        = 0x001C,
    CPU_SCHEMATIC_READ              = 0x001D,
    CPU_SCHEMATIC_LOAD              = 0x001E,
    CPU_SCHEMATIC_READ_END          = 0x001F,
    CPU_SCHEMATIC_LOAD_END          = 0x0020,
    CPU_FIRMWARE_READ_BEGIN         = 0x0021,
    CPU_FIRMWARE_LOAD_BEGIN         = 0x0022,
    CPU_FIRMWARE_READ               = 0x0023,
    CPU_FIRMWARE_LOAD               = 0x0024,
    CPU_FIRMWARE_READ_END           = 0x0025,  // the requester also closes firmware loads with it
    CPU_FIRMWARE_LOAD_END           = 0x0026,  // the end of a firmware load as a panel takes it
    CPU_NETLIST_RUN                 = 0x0027,
    CPU_DEVICE_INITIALIZED          = 0x0028,
    CPU_FIRMWARE_UPGRADE_RUN        = 0x0029,
    CPU_MUTE                        = 0x002A,
    CPU_PRESET_DATA_READ_BEGIN      = 0x002B,
    CPU_PRESET_DATA_LOAD_BEGIN      = 0x002C,
    CPU_PRESET_DATA_READ            = 0x002D,  // preset number 70 selects the current DSP values
    CPU_PRESET_DATA_LOAD            = 0x002E,
    CPU_PRESET_DATA_READ_END        = 0x002F,
    CPU_PRESET_DATA_LOAD_END        = 0x0030,
    CPU_PRESET_RECALL               = 0x0031,
    CPU_MINI_PANEL_LOAD             = 0x0033,
    CPU_MINI_PANEL_READ             = 0x0034,
    CPU_TCP_TEST                    = 0x0036,
    CPU_UDP_TEST                    = 0x0037,
    CPU_MINI_PANEL_LOAD_BEGIN       = 0x0039,
    CPU_MINI_PANEL_READ_BEGIN       = 0x003A,
    CPU_MINI_PANEL_LOAD_END         = 0x003B,
    CPU_MINI_PANEL_READ_END         = 0x003C,
    CPU_FILE_LOAD_BEGIN             = 0x003D,
    CPU_FILE_LOAD                   = 0x003F,
    CPU_FILE_LOAD_END               = 0x0041,
    CPU_FILE_INFO_READ              = 0x0043,
    CPU_RTC_LOAD                    = 0x0045,
    CPU_RTC_READ                    = 0x0046,
    CPU_SM_CONFIG_RELOAD            = 0x0047,
    CPU_SM_CLEAR_CONFIG             = 0x0048,
    CPU_CLEAR_USER_DATA             = 0x0049,
    CPU_DNS_SETUP                   = 0x004C,
    CPU_TIME_ZONE_SETUP             = 0x004D,
    CPU_EMAIL_SETUP                 = 0x004E,
    CPU_PIRLAC_INFO_READ            = 0x004F,
    CPU_CONSOLE_APP                 = 0x0050,
    CPU_3RD_PARTY_CONFIG_LOAD_BEGIN = 0x0051,
    CPU_3RD_PARTY_CONFIG_READ_BEGIN = 0x0052,
    CPU_3RD_PARTY_CONFIG_LOAD       = 0x0053,
    CPU_3RD_PARTY_CONFIG_READ       = 0x0054,
    CPU_3RD_PARTY_CONFIG_LOAD_END   = 0x0055,
    CPU_3RD_PARTY_CONFIG_READ_END   = 0x0056,
    CPU_HEARTBEAT                   = 0x8000,  // payload number: the sender's status word
    CPU_PRESET_RECALLED             = 0x8002,
    CPU_NETLIST_RENEWED             = 0x8035,
    CPU_PC_PANEL_CONFIG_LOAD        = 0x8200,  // answered with 0x8201
    CPU_PC_IMAGE_FILE_LOAD          = 0x8202,  // answered with 0x8203
    CPU_ANDROID_FIRMWARE_LOAD       = 0x8204   // answered with 0x8205
};

//==============================================================================
// The 6-byte CPU header at frame offsets 19-24: command, preset number, payload number. The
// payload number is a segment's index in a segmented transfer and the status word in a
// heartbeat. In the extended form offsets 21-24 hold the 32-bit length instead.
class XCabrelonCPUPayload : public XCabrelonPayload
{
public:
    bool XinitializeMessage (unsigned char* buffer, unsigned int size, unsigned short* offset) override;
    unsigned short XcalculateMessageLength() override        { return C_size; }
    unsigned short XcalculateMaxMessageLength() override     { return C_size; }
    unsigned int XcalculateExtendedMessageLength() override  { return C_size; }

    bool XisMapped() const   { return commandView != nullptr; }

    void XloadCommand (XCabrelonCPUCommand command, unsigned short presetNumber, unsigned short payloadNumber);
    void XloadCommand (XCabrelonCPUCommand command);
    void XloadPresetNumber (unsigned short presetNumber);
    void XloadPayloadNubmer (unsigned short payloadNumber);
    void XreadCommand (unsigned short* command, unsigned short* presetNumber, unsigned short* payloadNumber) const;
    void XreadCommand (unsigned short* command) const;
    void XreadPresetNumber (unsigned short* presetNumber) const;
    void XreadPayloadNubmer (unsigned short* payloadNumber) const;

    static constexpr unsigned short C_size = 6;

private:
    unsigned char* commandView = nullptr;
    unsigned char* presetNumberView = nullptr;
    unsigned char* payloadNumberView = nullptr;
};

// The CPU header and one action byte (on or off, a console-application code).
class XCabrelonCPUActionPayload : public XCabrelonCPUPayload
{
public:
    bool XinitializeMessage (unsigned char* buffer, unsigned int size, unsigned short* offset) override;
    unsigned short XcalculateMessageLength() override        { return C_size + 1; }
    unsigned short XcalculateMaxMessageLength() override     { return C_size + 1; }

    void XloadAction (unsigned char action);
    void XreadAction (unsigned char* action) const;

private:
    unsigned char* actionView = nullptr;
};

// The CPU header and a raw data area of n bytes. A new n counts for the lengths at once and
// for the mapping at the next initialisation; copies never leave the mapped area.
class XCabrelonSYSGenericPayload : public XCabrelonCPUPayload
{
public:
    explicit XCabrelonSYSGenericPayload (int length)   { XsetLength (length); }

    bool XinitializeMessage (unsigned char* buffer, unsigned int size, unsigned short* offset) override;
    unsigned short XcalculateMessageLength() override;
    unsigned short XcalculateMaxMessageLength() override     { return XcalculateMessageLength(); }

    void XsetLength (int length)   { dataLength = jmax (0, length); }
    int XgetLength() const         { return dataLength; }
    void XloadData (const unsigned char* source);
    void XreadData (unsigned char* destination) const;

private:
    int dataLength = 0;
    unsigned char* dataView = nullptr;
    int mappedLength = 0;
};

// The CPU header and a fixed block of a kind's fields behind it, at frame offset 25. The kinds
// address their fields by their offset in the block; texts follow the fixed-width field rule
// (zero-filled, cut at the width, read up to the first 0x00 or 0xFF and never past the width).
class XCabrelonCPUBlockPayload : public XCabrelonCPUPayload
{
public:
    explicit XCabrelonCPUBlockPayload (unsigned short size) : blockSize (size)   {}

    bool XinitializeMessage (unsigned char* buffer, unsigned int size, unsigned short* offset) override;
    unsigned short XcalculateMessageLength() override        { return (unsigned short) (C_size + blockSize); }
    unsigned short XcalculateMaxMessageLength() override     { return (unsigned short) (C_size + blockSize); }

    bool XisBlockMapped() const   { return blockView != nullptr; }
    unsigned short XgetBlockSize() const   { return blockSize; }
    const unsigned char* XgetSecretField (unsigned int& length) const override;

protected:
    // Marks `length` bytes at `offset` of the block as secret.
    void xsetSecretField (unsigned int offset, unsigned int length)   { secretOffset = offset; secretLength = length; }
    // The field at `offset` of the block; only called once the block is mapped.
    unsigned char* xfield (unsigned int offset) const   { return blockView + offset; }
    void xwriteText (unsigned int offset, unsigned int width, const String& text);
    String xreadText (unsigned int offset, unsigned int width) const;

private:
    unsigned short blockSize;
    unsigned char* blockView = nullptr;
    unsigned int secretOffset = 0;
    unsigned int secretLength = 0;
};

//==============================================================================
// Base of every CPU message kind: payload type 1 and the CPU header operations, which log and
// do nothing when the message has no CPU payload.
class XCabrelonCPUMessage : public XCabrelonMessage
{
public:
    bool XinitializeMessage (unsigned short* offset, void* buffer, unsigned int size) override;

    void XloadCommand (XCabrelonCPUCommand command, unsigned short presetNumber, unsigned short payloadNumber);
    void XloadCommand (XCabrelonCPUCommand command);
    void XloadPresetNumber (unsigned short presetNumber);
    void XloadPayloadNubmer (unsigned short payloadNumber);
    void XreadCommand (unsigned short* command, unsigned short* presetNumber, unsigned short* payloadNumber) const;
    void XreadCommand (unsigned short* command) const;
    void XreadPresetNumber (unsigned short* presetNumber) const;
    void XreadPayloadNubmer (unsigned short* payloadNumber) const;

    // The code of the reply to `command`: the reply bit set, except for the three panel data
    // loads, which are answered with the next code.
    static unsigned short XgetReplyCommand (unsigned short command);

    // CPU header fields of raw received bytes; `length` as for the frame's static readers.
    static unsigned short XgetCPUCommand (const void* frame, unsigned int length);          // 0xFFFF when short
    static unsigned short XgetCPUPresetNumber (const void* frame, unsigned int length);     // 0 when short
    static unsigned short XgetCPUPayloadSequence (const void* frame, unsigned int length);  // 0 when short

    static constexpr unsigned short C_replyBit = 0x8000;
    static constexpr unsigned short C_invalidCommand = 0xFFFF;
    static constexpr unsigned int C_commandOffset = 19;
    static constexpr unsigned int C_presetNumberOffset = 21;
    static constexpr unsigned int C_payloadNumberOffset = 23;

protected:
    XCabrelonCPUPayload* xgetCPUPayload (const char* operation) const;
    const char* xgetKindName() const override   { return "XCabrelonCPUMessage"; }
};

// Every command that needs nothing but the CPU header, and most replies: a 26-byte frame.
class XCabrelonCPUCommandMessage : public XCabrelonCPUMessage
{
public:
    XCabrelonCPUCommandMessage()   { xsetPayload (new XCabrelonCPUPayload()); }

protected:
    const char* xgetKindName() const override   { return "XCabrelonCPUCommandMessage"; }
};

// The CPU header and one action byte at frame offset 25: a 27-byte frame.
class XCabrelonCPUActionMessage : public XCabrelonCPUMessage
{
public:
    XCabrelonCPUActionMessage()   { xsetPayload (new XCabrelonCPUActionPayload()); }

    // Act only when the payload is an action payload.
    void XloadAction (unsigned char action);
    void XreadAction (unsigned char* action) const;

protected:
    const char* xgetKindName() const override   { return "XCabrelonCPUActionMessage"; }
};

// The CPU header and a raw data area of n bytes at frame offset 25.
class XCabrelonSYSMessageGeneric : public XCabrelonCPUMessage
{
public:
    explicit XCabrelonSYSMessageGeneric (int length)   { xsetPayload (new XCabrelonSYSGenericPayload (length)); }

    // Act only when the payload is the generic payload.
    void XloadData (const unsigned char* source);
    void XreadData (unsigned char* destination) const;

protected:
    const char* xgetKindName() const override   { return "XCabrelonSYSMessageGeneric"; }
};
