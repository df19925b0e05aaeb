#pragma once

#include "KorvelNetwork/KorvelBaseNetwork/XTCPProcessor.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTaldorStreamFramer.h"

// The bound of the Taldor connection processors.
struct XTCPTaldorProcessorSettings
{
    // One message at most this long; past it the message is dropped and the connection closed.
    uint32 maxFrameBytes = 4 * 1024 * 1024;
};

// The serving loop of the Taldor connection processors: cuts the stream into messages (a
// partial one waits for its rest as long as the connection stays open), hands each to the
// server's listeners with a reply block, and writes the reply they produced back, whole and
// under the connection's write lock, like every pushed message. The next message is read only
// after the reply to the one before was written.
class XTCPTaldorFramedProcessor : public XTCPProcessor
{
public:
    void run() override;

    // Read when a processor is made.
    static XTCPTaldorProcessorSettings C_settings;

    static constexpr uint32 C_blockSize = 1024;
    static constexpr int C_shrinkAfterFrames = 10;

protected:
    // className begins the log lines.
    XTCPTaldorFramedProcessor (StreamingSocket* socket, XServerProcessListener* listener,
                               KorvelTaldorFrameStart frameStart, const char* className);

private:
    const KorvelTaldorFrameStart frameStart;
    const String className;
    const XTCPTaldorProcessorSettings settings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTCPTaldorFramedProcessor)
};

// Serves one accepted connection on a Taldor port (control, update or group): messages from
// ESC to CR. The service also pushes messages to the peer through it.
class XTCPTaldorProcessor : public XTCPTaldorFramedProcessor
{
public:
    XTCPTaldorProcessor (StreamingSocket* socket, XServerProcessListener* listener);

    // Writes one message whole, never between the bytes of a reply; false when the connection
    // is closing or the write failed.
    bool XsendSimpleTCPMessage (const void* frame, uint32 length);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTCPTaldorProcessor)
};
