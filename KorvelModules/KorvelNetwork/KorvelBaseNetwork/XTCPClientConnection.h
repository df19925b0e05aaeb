#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPPooledConnection.h"
#include <atomic>
#include <functional>

// The times and counts of a pooled TCP client.
struct XTCPClientSettings
{
    int idleTimeoutMs = 2000;          // a close-on-idle connection unused for longer is closed
    int connectTimeoutMs = 3000;       // one connect or reconnect
    int writeWaitMs = 3000;            // one wait for the socket to take more bytes
    int sendAttempts = 3;              // tries of one send
    int failedConnectBlockTicks = 30;  // ticks during which a target that refused is not tried
    int replyWaitStepMs = 20;          // one wait for reply bytes
    int replyBudgetMs = 55000;         // the reply budget, counted in steps of replyWaitStepMs
    int stopRetryPauseMs = 50;         // the stop's pause while requests still hold connections: a
                                       // stopped request lets go within a reply wait step, so a long
                                       // pause would hold the stop up long after it
    int stopBudgetMs = 5000;           // the stop's whole wait for requests that hold connections
    int maxClearedBytes = 65536;       // at most this much stale input is discarded before a request
};

// The bytes of a message that are secret (a password): every dump and log line of the message
// shows them masked. Empty by default; Xall() covers the whole message.
struct XSecretRange
{
    unsigned int start = 0;
    unsigned int length = 0;

    static XSecretRange Xall()   { return { 0, 0xffffffffu }; }
    bool XisEmpty() const        { return length == 0; }
    bool Xcovers (unsigned int index) const   { return index >= start && index - start < length; }

    // Writes the label and the bytes as hex, the secret ones as "**", to the debug output.
    void XdumpMasked (const String& label, const unsigned char* data, unsigned int size) const;
};

// A reply that states its own size: its first headerSize bytes tell the whole reply's byte
// count (frameSize), or -1 when they cannot begin a reply. Read so, a reply never waits for
// bytes that are not coming, and never takes bytes of what follows it.
struct XSizedReply
{
    unsigned int headerSize = 0;
    std::function<int64 (const unsigned char* header)> frameSize;
};

// One pooled connection of XTCPClient to one remote address and port, counted by reference;
// a send or an exchange holds its lock throughout, so requests to one target run one after the
// other. Reply bytes that follow a reply's terminator stay for the next exchange. It runs no
// thread: each exchange reads its own reply, and ends its wait for it (-1, the connection
// closed) once the work of the thread that waits is stopped (XStopToken).
class XTCPClientConnection : public XTCPPooledConnection
{
public:
    XTCPClientConnection (String& address, int port, const XTCPClientSettings& settings = {});
    ~XTCPClientConnection() override = default;

    bool XrunsThread() const override           { return false; }

    bool XsendMessage (const void* data, unsigned int length, XSecretRange secret = {});
    int XsendMessageAndGetReply (const void* request, unsigned int requestLength, void* reply, unsigned int replyCapacity,
                                 bool clearPendingInput, bool stopAtTerminator, unsigned char terminator,
                                 XSecretRange secret = {});
    // Reads the header, then exactly the size it announces. A header that begins no reply, or
    // announces more than replyCapacity, closes the connection (the rest of the stream cannot
    // be framed); the bytes read are given back then, as after a time-out. replySecret is the
    // secret range of the reply's kind: a dump of the reply masks it.
    int XsendMessageAndGetSizedReply (const void* request, unsigned int requestLength, void* reply,
                                      unsigned int replyCapacity, const XSizedReply& sizing, XSecretRange secret = {},
                                      XSecretRange replySecret = {});

private:
    // The send of an exchange: 1 when it went out, 0 on an inactive connection or for stopped
    // work (XStopToken), -1 when the send failed (the connection is closed then). Logged as
    // `caller`.
    int xsendRequest (const void* request, unsigned int requestLength, bool clearPendingInput, XSecretRange secret,
                      const char* caller);
    // The end of an exchange that got fewer bytes than it waited for: logged, dumped (each with
    // its secret range masked), closed.
    int xfailReply (const void* request, unsigned int requestLength, const unsigned char* reply, unsigned int received,
                    XSecretRange secret, XSecretRange replySecret, const char* caller);
    // The end of an exchange whose work was stopped (XStopToken) while it waited for the reply:
    // the connection is closed; -1.
    int xstopReply (const char* caller);
    void xclearPendingInput();
    // Moves bytes into the reply; with stopAtTerminator the reply ends at the first terminator
    // and what follows is kept for the next exchange. True when the reply is complete by it.
    bool xtakeReplyBytes (const unsigned char* bytes, unsigned int count, unsigned char* reply, unsigned int& received,
                          bool stopAtTerminator, unsigned char terminator);

    MemoryBlock surplus;  // guarded by sendLock
    const XTCPClientSettings settings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTCPClientConnection)
};
