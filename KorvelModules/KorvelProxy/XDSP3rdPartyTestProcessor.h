#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelID/X3rdPartyMessageFormat.h"
#include <memory>

class XDSP3rdPartyParameterID;

// Which test of a 3rd-party address runs.
enum Korvel3rdPartyTestType : int
{
    Korvel3rdPartyTestRead = 0,            // send the read request, keep the reply
    Korvel3rdPartyTestWrite = 1,           // send the write message as typed, keep any reply
    Korvel3rdPartyTestTCPConnection = 2    // can a TCP connection to address and port be opened
};

/*  Runs one test of a 3rd-party address against the real device on a thread of its own, so the
    dialog that starts it never waits on the network.

    The test works on its own copy of the address, taken when it is made: the dialog may go on
    editing its address (text, port, messages) while the test runs, and the thread never touches
    it. The outcome (the bytes sent, the bytes received, the connection test's state) is kept
    under the processor's lock; the dialog collects it from its timer with XgetTestBuffers,
    XgetTCPConnectionTestState or XcollectResult, at any time, also while the thread runs (it then
    sees the state "in progress" and the buffers of the finished exchange only).

    The thread ends by itself; its owner deletes it after it has ended. */
class XDSP3rdPartyTestProcessor : public Thread
{
public:
    XDSP3rdPartyTestProcessor (Korvel3rdPartyTestType type, const XDSP3rdPartyParameterID& address);
    ~XDSP3rdPartyTestProcessor() override;

    void run() override;

    Korvel3rdPartyTestType XgetTestType() const noexcept    { return testType; }
    bool XisTestFinished() const;

    // 1 (in progress) until a connection test ends with 2 (succeeded) or 3 (failed); 0 for the
    // other tests.
    Korvel3rdPartyTCPTestState XgetTCPConnectionTestState() const;
    // Copies of the message sent and the reply received (empty until the exchange has ended).
    void XgetTestBuffers (MemoryBlock& written, MemoryBlock& read) const;
    // The outcome into the dialog's address: its test buffers and, for a connection test, its
    // connection test state. Called on the dialog's thread.
    void XcollectResult (XDSP3rdPartyParameterID& address) const;

private:
    const Korvel3rdPartyTestType testType;
    std::unique_ptr<XDSP3rdPartyParameterID> ownAddress;   // the thread's alone while it runs

    CriticalSection resultLock;                            // guards the four below
    bool finished = false;
    Korvel3rdPartyTCPTestState tcpState = Korvel3rdPartyTCPTestNone;
    MemoryBlock writtenBytes;
    MemoryBlock readBytes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDSP3rdPartyTestProcessor)
};
