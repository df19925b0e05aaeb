#pragma once

#include "KorvelID/XIP232DeviceID.h"
#include "KorvelNetwork/KorvelIP232Protocol/XIP232ReplyMessage.h"

#include <vector>

// The adapter's side of the IP232 protocol, for the fakes of the tests.
namespace korveltest
{
    // The 35 bytes with which an adapter holding the record's settings answers a discovery.
    inline std::vector<unsigned char> ip232ReplyOf (XIP232DeviceID& record)
    {
        std::vector<unsigned char> bytes (XIP232ReplyMessage::C_size);
        unsigned short offset = 0;
        XIP232ReplyMessage message;
        message.XinitializeMessage (&offset, bytes.data(), (unsigned int) bytes.size());
        message.XloadMessage (&record);
        return bytes;
    }
}
