#pragma once

#include "KorvelJuceCoreHeader.h"

class XIP232DeviceID;

// The 21-byte block of network and serial settings that the adapters' reply and configuration
// messages share. Holds pointers into a buffer that the caller owns. Numbers travel least
// significant byte first, addresses with their four bytes reversed.
class XIP232ConfigPayload
{
public:
    // Points the fields into buffer at *offset. False, and every field left unset, when the
    // buffer's length does not hold the whole block there; load and read then do nothing.
    bool XinitializeMessage (unsigned char* buffer, unsigned int length, unsigned short* offset);
    bool XisInitialized() const   { return targetIP != nullptr; }
    void XloadPayload (XIP232DeviceID* record);
    void XreadPayload (XIP232DeviceID* record);

    static constexpr unsigned int C_size = 21;

    // Little-endian numbers and reversed addresses of the adapters' messages.
    static void XwriteAddress (unsigned char* field, const unsigned char* address);
    static void XreadAddress (const unsigned char* field, unsigned char* address);
    static void XwriteNumber (unsigned char* field, uint32 value, int bytes);
    static uint32 XreadNumber (const unsigned char* field, int bytes);

private:
    unsigned char* targetIP = nullptr;
    unsigned char* targetPort = nullptr;
    unsigned char* adapterIP = nullptr;
    unsigned char* devicePort = nullptr;
    unsigned char* gateway = nullptr;
    unsigned char* mode = nullptr;
    unsigned char* baudAndParameter = nullptr;
};
