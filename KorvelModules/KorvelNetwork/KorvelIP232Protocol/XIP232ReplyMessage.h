#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelIP232Protocol/XIP232ConfigPayload.h"

class XIP232DeviceID;

// The 35-byte reply with which every adapter answers a discovery: MAC, version byte, payload,
// ID, ID type and subnet mask.
class XIP232ReplyMessage
{
public:
    // Points the fields into buffer at *offset. False, and every field left unset, when the
    // buffer's length does not hold the whole message there; load and read then do nothing.
    bool XinitializeMessage (unsigned short* offset, unsigned char* buffer, unsigned int length);
    bool XisInitialized() const   { return mac != nullptr; }
    void XloadMessage (XIP232DeviceID* record);
    void XreadMessage (XIP232DeviceID* record);

    static constexpr unsigned int C_size = 35;

private:
    unsigned char* mac = nullptr;
    unsigned char* version = nullptr;
    unsigned char* id = nullptr;
    unsigned char* idType = nullptr;
    unsigned char* subnetMask = nullptr;
    XIP232ConfigPayload payload;
};
