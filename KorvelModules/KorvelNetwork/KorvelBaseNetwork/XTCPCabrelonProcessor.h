#pragma once

#include "KorvelNetwork/KorvelBaseNetwork/XTCPProcessor.h"
#include "KorvelNetwork/KorvelBaseNetwork/XFrameByteBudget.h"
#include <cstdint>

// The bounds of the frames that a peer may announce on a Cabrelon connection. A frame past its
// bound is never read: the connection is closed, since the rest of the stream cannot be framed
// without reading the frame.
struct XTCPCabrelonProcessorSettings
{
    // Every frame: a normal frame (length field below 0xFFFF) is at most 65536 bytes.
    uint32_t maxFrameSize = 65536;
    // The extended form carries whole files only as panel-configuration data (payload type 3);
    // such a frame may be this large. Extended frames of other payload types keep maxFrameSize.
    uint32_t maxExtendedFrameSize = 256u * 1024u * 1024u;
};

// Keeps a frame buffer that grew for one large frame no larger than needed for long: ten handled
// frames after its last growth it is cut back to 1024 bytes (never below the bytes in use).
class XCabrelonBufferTrimmer
{
public:
    void XnoteGrown()   { framesLeft = C_framesBeforeTrim; }
    void XframeHandled (MemoryBlock& block, size_t bytesInUse);

    static constexpr int C_framesBeforeTrim = 10;
    static constexpr size_t C_trimmedSize = 1024;

private:
    int framesLeft = -1;  // inactive
};

// Cuts Cabrelon frames out of the byte stream of one connection. A frame is the start byte
// 0x04, the 16-bit length L (or 0xFFFF and the 32-bit length E at offsets 21 to 24), and the
// end byte 0x05 at L + 1 (E + 1). No socket is involved: the owner reads into the space the
// framer gives and then asks it what it holds.
//
// Held bytes that do not begin with the start byte, and a frame whose end byte is wrong, are
// dropped whole (with whatever followed them in the same reads); reading goes on. Bytes that
// arrived behind a whole frame stay for the next one. The buffer grows only while the bytes of
// a frame that it cannot hold arrive, so a peer that announces a large frame and sends nothing
// costs nothing; what it grows by is taken from the process-wide frame byte budget
// (XFrameByteBudget) and given back when it shrinks or the framer ends.
class XCabrelonStreamFramer
{
public:
    enum KorvelCabrelonStreamStep
    {
        KorvelCabrelonStreamNeedBytes,  // read more into XgetReadSpace
        KorvelCabrelonStreamFrame,      // a whole frame is held at the start of the buffer
        KorvelCabrelonStreamJunk,       // the held bytes hold no frame: drop them
        KorvelCabrelonStreamOverBound   // the announced frame is past its bound
    };

    explicit XCabrelonStreamFramer (const XTCPCabrelonProcessorSettings& bounds);

    // What the held bytes are. After KorvelCabrelonStreamFrame (and OverBound) the frame's size
    // and length value below describe the frame announced.
    KorvelCabrelonStreamStep XexamineHeldBytes();

    // Where the next read puts its bytes and how many it may bring (at least 1): the free space
    // while the frame's length is not known yet, else no more than the frame still misses.
    // Null, with capacity 0, when the buffer is full and the frame byte budget refuses its
    // growth: the connection cannot go on.
    unsigned char* XgetReadSpace (int& capacity);
    void XcommitRead (int count);

    void XdropHeldBytes();
    // After a frame was handled: moves the bytes that followed it to the start of the buffer
    // and gives their count.
    size_t XframeHandled();

    MemoryBlock& XgetBuffer()                 { return buffer; }
    size_t XgetHeldBytes() const              { return held; }
    uint64_t XgetFrameSize() const            { return frameSize; }
    uint32_t XgetLengthValue() const          { return lengthValue; }
    uint64_t XgetFrameBound() const           { return frameBound; }

    static constexpr size_t C_initialBufferSize = 2048;

private:
    XTCPCabrelonProcessorSettings bounds;
    MemoryBlock buffer { C_initialBufferSize, true };
    XCabrelonBufferTrimmer trimmer;
    XFrameByteReservation reservation { C_initialBufferSize };
    size_t held = 0;
    bool lengthKnown = false;
    uint32_t lengthValue = 0;
    uint64_t frameSize = 0;
    uint64_t frameBound = 0;
};

// The thread that serves one accepted TCP connection of the Cabrelon protocol: each whole frame
// goes to the process listeners (the server) with its length value, and the reply they leave,
// if any, is written back on the same connection.
class XTCPCabrelonProcessor : public XTCPProcessor
{
public:
    XTCPCabrelonProcessor (StreamingSocket* socket, XServerProcessListener* listener);

    void run() override;

    // Copied by each processor when it is made.
    static XTCPCabrelonProcessorSettings C_settings;

private:
    void xhandleFrame (XCabrelonStreamFramer& framer, MemoryBlock& reply, XCabrelonBufferTrimmer& replyTrimmer);
    void xcloseConnection();

    XTCPCabrelonProcessorSettings processorSettings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTCPCabrelonProcessor)
};
