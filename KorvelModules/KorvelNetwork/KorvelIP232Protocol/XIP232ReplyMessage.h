#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelIP232Protocol/XIP232ConfigPayload.h"

class XIP232DeviceID;

// The 35-byte reply with which every adapter answers a discovery: MAC, version byte, payload,
// ID, ID type and subnet mask.
class XIP232ReplyMessage
{
public:
    void XinitializeMessage (unsigned short* offset, unsigned char* buffer, unsigned int length);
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
