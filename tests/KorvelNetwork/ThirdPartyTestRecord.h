#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelID/X3rdPartyTestSupport.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"
#include "support/FakeThirdPartyPeers.h"

#include <atomic>
#include <cstdlib>

// The text device the tests of the 3rd-party service and proxies talk to: "SET nnnn" and "GET"
// ended by CR, answered by "VAL nnnn" and CR.
namespace thirdpartytest
{
    // An address of that device at the fake's address and port (transport 0 TCP, 1 UDP), with
    // reading on and the connection kept.
    inline void fillTextRecord (XDSP3rdPartyParameterID& record, const korveltest::FakeThirdPartyDevice& device,
                                int transport = 0)
    {
        Settings { record }
            .end (Korvel3rdPartyStringEndCR)
            .valueFormat (Korvel3rdPartyValueFormatDecimalString)
            .write ("SET 0000")
            .read ("GET")
            .reply ("VAL 0000")
            .writeValue (5, 4)
            .replyValue (5, 4);
        bool changed = false;
        record.XsetReadEnable (true, changed);
        record.ipAddress = device.address();
        record.port = (unsigned int) device.port();
        record.transport = transport;
        record.keepTCPConnection = true;
        record.XregenerateProxyKey();
    }

    // The device's script: "GET" is answered with the value it holds, "SET nnnn" stores one.
    inline korveltest::FakeThirdPartyDevice::Script storingDevice (std::atomic<int>& stored)
    {
        return [&stored] (const std::string& chunk) -> korveltest::FakeThirdPartyDevice::Answer
        {
            std::string reply;

            for (size_t at = chunk.find ("SET "); at != std::string::npos; at = chunk.find ("SET ", at + 1))
                stored = std::atoi (chunk.substr (at + 4, 4).c_str());

            if (chunk.find ("GET\r") != std::string::npos)
                reply = String::formatted ("VAL %04d\r", stored.load()).toStdString();

            return { reply, false };
        };
    }

    inline std::string bytesOf (const MemoryBlock& block)
    {
        return std::string (static_cast<const char*> (block.getData()), block.getSize());
    }
}
