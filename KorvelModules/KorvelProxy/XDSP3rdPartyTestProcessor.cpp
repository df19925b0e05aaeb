#include "KorvelProxy/XDSP3rdPartyTestProcessor.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"
#include "KorvelNetwork/KorvelNetworkService/X3rdPartyService.h"

namespace
{
    // JUCE's MemoryBlock assignment copies an empty block from a null pointer; replaceAll
    // empties the target instead.
    void xcopyBlock (MemoryBlock& target, const MemoryBlock& source)
    {
        target.replaceAll (source.getData(), source.getSize());
    }
}

XDSP3rdPartyTestProcessor::XDSP3rdPartyTestProcessor (Korvel3rdPartyTestType type, const XDSP3rdPartyParameterID& address)
    : Thread ("3rdPartyTest_Processor"),
      testType (type),
      ownAddress (std::make_unique<XDSP3rdPartyParameterID>())
{
    ownAddress->XcopyFromIDObject (&address);

    if (testType != Korvel3rdPartyTestRead && testType != Korvel3rdPartyTestWrite)
        tcpState = Korvel3rdPartyTCPTestInProgress;
}

// The owner deletes a finished test only; the framework's thread waits for one that still runs
// (it is never killed).
XDSP3rdPartyTestProcessor::~XDSP3rdPartyTestProcessor() = default;

void XDSP3rdPartyTestProcessor::run()
{
    auto& service = *X3rdPartyService::XgetInstance();
    auto* address = ownAddress.get();
    Korvel3rdPartyTCPTestState state = Korvel3rdPartyTCPTestNone;

    address->XclearWriteTestBuffer();
    address->XclearReadTestBuffer();

    if (testType == Korvel3rdPartyTestRead)
    {
        MemoryBlock request;
        address->XprepareReadString (request);
        int value = 0;
        service.XsendDSPTestReadCommand (address, request, value);
    }
    else if (testType == Korvel3rdPartyTestWrite)
    {
        MemoryBlock message;
        address->XprepareWriteString (message);
        service.XsendDSPTestWriteCommand (address, message, 0);
    }
    else
    {
        state = service.XtestTCPConnection (address) ? Korvel3rdPartyTCPTestSucceeded : Korvel3rdPartyTCPTestFailed;
    }

    const ScopedLock guard (resultLock);
    xcopyBlock (writtenBytes, address->XgetWriteTestBuffer());
    xcopyBlock (readBytes, address->XgetReadTestBuffer());

    if (state != Korvel3rdPartyTCPTestNone)
        tcpState = state;

    finished = true;
}

bool XDSP3rdPartyTestProcessor::XisTestFinished() const
{
    const ScopedLock guard (resultLock);
    return finished;
}

Korvel3rdPartyTCPTestState XDSP3rdPartyTestProcessor::XgetTCPConnectionTestState() const
{
    const ScopedLock guard (resultLock);
    return tcpState;
}

void XDSP3rdPartyTestProcessor::XgetTestBuffers (MemoryBlock& written, MemoryBlock& read) const
{
    const ScopedLock guard (resultLock);
    xcopyBlock (written, writtenBytes);
    xcopyBlock (read, readBytes);
}

void XDSP3rdPartyTestProcessor::XcollectResult (XDSP3rdPartyParameterID& address) const
{
    const ScopedLock guard (resultLock);
    xcopyBlock (address.XgetWriteTestBuffer(), writtenBytes);
    xcopyBlock (address.XgetReadTestBuffer(), readBytes);

    if (tcpState != Korvel3rdPartyTCPTestNone)
        address.XsetTCPConnectinTestState (tcpState);
}
