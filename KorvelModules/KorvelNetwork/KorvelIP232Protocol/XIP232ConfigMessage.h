#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelIP232Protocol/XIP232ConfigPayload.h"

class XIP232DeviceID;

// The 40-byte configuration message that gives one adapter (picked by its MAC address) new
// settings: MAC, configuration password, payload, ID, ID type and subnet mask.
class XIP232ConfigMessage
{
public:
    // Points the fields into buffer at *offset. False, and every field left unset, when the
    // buffer's length does not hold the whole message there; load and read then do nothing.
    bool XinitializeMessage (unsigned short* offset, unsigned char* buffer, unsigned int length);
    bool XisInitialized() const   { return mac != nullptr; }
    // The password is the adapters' configuration password, six ASCII digits.
    void XloadMessage (XIP232DeviceID* record, const String& password);
    void XreadMessage (XIP232DeviceID* record);

    static constexpr unsigned int C_size = 40;
    static constexpr unsigned int C_passwordSize = 6;

private:
    unsigned char* mac = nullptr;
    unsigned char* password = nullptr;
    unsigned char* id = nullptr;
    unsigned char* idType = nullptr;
    unsigned char* subnetMask = nullptr;
    XIP232ConfigPayload payload;
};
