#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelIP232Protocol/XIP232ConfigPayload.h"

class XIP232DeviceID;

// The 40-byte configuration message that gives one adapter (picked by its MAC address) new
// settings: MAC, configuration password, payload, ID, ID type and subnet mask.
class XIP232ConfigMessage
{
public:
    void XinitializeMessage (unsigned short* offset, unsigned char* buffer, unsigned int length);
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
