#pragma once

#include "KorvelNetwork/KorvelBaseNetwork/XTCPProcessor.h"

// The processor of raw-byte TCP connections: every read of up to 1024 bytes is one request,
// and the listeners' reply, if any, goes back on the same connection.
class XTCPControllerProcessor : public XTCPProcessor
{
public:
    XTCPControllerProcessor (StreamingSocket* socket, XServerProcessListener* listener);

    void run() override;

    static constexpr int C_blockSize = 1024;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTCPControllerProcessor)
};
