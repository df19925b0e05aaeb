/*
 * Implements the logic blocks that receive and send UDP datagrams: a shared receiving base, two
 * kinds built on it and a separate sender. Received data crosses threads: the server's threads put
 * datagrams in the receive queue and request a pass, and the pass takes out the oldest one for
 * output point 0. Sent data stays inside the pass, which takes the stream of input point 0,
 * reports it and hands it to the server's socket or to the client. Each initialisation first runs
 * the block's own clean-up, then reads the settings, opens the socket and calls the base
 * initialisation last, so a block whose ports are refused or whose server fails returns before
 * that base call. The queue's lock also guards the remote address and port that the receiving
 * threads compare senders with.
 */
#include "KorvelDataModel/KorvelCTL/XCTLBUDPComponents.h"
#include "KorvelDataModel/KorvelCTL/XCTLNetworkPort.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNameLookup.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPControllerServer.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

#include <arpa/inet.h>

namespace
{
    // The receive queue's drop line of the UDP blocks, after the handler's name.
    String xdatagramDropLine (int bound, size_t size)
    {
        // With a bound of 1024 and a 300 byte datagram this gives "Receive queue full (1024
        // datagrams). Datagram of 300 bytes dropped!". The cast gives String one definite integer
        // type to take for a size_t.
        return "Receive queue full (" + String (bound) + " datagrams). Datagram of " + String ((int64) size) + " bytes dropped!";
    }

    // The stream of input point 0 when it is valid and updated in this pass. A value that holds
    // no byte block cannot be sent: it is logged and the input skipped.
    bool xtakeTxStream (const char* caller, int buffer, var** valueTable, bool* validFlags, bool* updatedFlags,
                        MemoryBlock& stream)
    {
        // The negative test must come first, because the buffer number indexes both flag arrays. A
        // stream that is valid but was not updated in this pass is left alone, so an old value is
        // not sent again.
        if (buffer < 0 || ! validFlags[buffer] || ! updatedFlags[buffer])
            return false;

        const var* value = valueTable[buffer];
        const MemoryBlock* block = value != nullptr ? value->getBinaryData() : nullptr;

        // A missing value and a value of another type, such as a number or text, both end here
        // with a null block. An empty byte block is not null: it passes, and each caller decides
        // what an empty stream means.
        if (block == nullptr)
        {
            XLogger::Xlog (XLogLevelError, String (caller) + "::XprocessControlModule: Tx input holds no byte stream. Skipped!");
            return false;
        }

        // Copies the bytes, so the caller's stream no longer depends on the value table.
        stream = *block;
        return true;
    }

    // The per-pass label: developer's diagnostics of every pass, so on the log's debug level.
    void xlogPassLabel (const char* kind, uint16 dynamicID)
    {
        XLogger::Xlog (XLogLevelDebug, String ("Processing UDP ") + kind + " " + " module : " + String (dynamicID));
    }

    // The callers only log a failed send: the stream is not queued for another try, and the pass
    // goes on to its remaining steps.
    void xsendFailure (const char* caller, const String& address, int port)
    {
        XLogger::Xlog (XLogLevelError, String (caller) + "::XprocessControlModule: Error sending UDP message to remote "
                                       + address + ":" + String (port));
    }

    // Sender addresses compared as IPv4 addresses, the only form a datagram is sent to; a text
    // that is none matches nothing.
    bool xsameAddress (const String& first, const String& second)
    {
        // inet_pton gives 1 only for a valid dotted IPv4 text. An empty or IPv6 text gives 0, so
        // even two equal texts of that kind do not match. Comparing the parsed numbers, after
        // trimming, makes blanks around an address irrelevant.
        in_addr a {}, b {};
        return ::inet_pton (AF_INET, first.trim().toRawUTF8(), &a) == 1
            && ::inet_pton (AF_INET, second.trim().toRawUTF8(), &b) == 1
            && a.s_addr == b.s_addr;
    }

    // A remote address that is a setting is looked up when it is set, on the lookup's own thread:
    // the passes' sends find it kept.
    void xbeginLookUp (const char* caller, const String& address, int port)
    {
        XNameLookup::XbeginKeeping (address, port, String (caller) + "::XinitializeProcessControl");
    }
}

//==============================================================================
XCTLUDPServerBlock::XCTLUDPServerBlock (const char* className, int constructorLocalPort, uint8 rxParameterID)
    : blockClassName (className),
      localPort (constructorLocalPort),
      queue (String (className) + "::XudpMessageHandler", xdatagramDropLine),
      constructorPort (constructorLocalPort),
      rxParameter (rxParameterID)
{
}

// Closing here a second time is harmless, as xcloseServer skips a null server. The derived
// destructors must still close first: the server's threads call this object's virtual handlers,
// and by now the derived part and its members are gone.
XCTLUDPServerBlock::~XCTLUDPServerBlock()
{
    // The kinds close their server in their own clean-up; this only guards a half-made block.
    xcloseServer();
}

void XCTLUDPServerBlock::XudpMessageHandler (MemoryBlock& datagram, unsigned int length, unsigned char* result)
{
    // The result byte is set to 0 whether the datagram was queued, empty or dropped, so it tells
    // the caller nothing about delivery.
    xreceive (datagram, length);

    if (result != nullptr)
        *result = 0;
}

void XCTLUDPServerBlock::xreceive (MemoryBlock& datagram, unsigned int length)
{
    // The smaller of the two sizes counts, so a stated length beyond the block cannot read past
    // its end: length 1500 with a block of 512 bytes gives 512.
    const unsigned int size = jmin (length, (unsigned int) datagram.getSize());
    XUtility::XdumpBuffer ("Obtained UDP incoming message :", static_cast<const unsigned char*> (datagram.getData()), size);

    if (size > 0)
        queue.XappendCopy (datagram.getData(), size);

    // The pass is requested even when nothing was queued; a pass that finds the queue empty has no
    // datagram to deliver.
    XrequestProcessPass();
}

bool XCTLUDPServerBlock::xreadPort (uint8 parameterID, int& port, String& shown)
{
    // A refused setting leaves the port at 0 and not at its earlier value, so a caller must test
    // the result before using the port. The shown text is filled in both cases, for the error
    // line.
    const auto read = XCTLNetworkPort::XfromValue (XreadSetting (C_settingModuleType, 255, 0, parameterID));
    port = read.XisRefused() ? 0 : read.XgetPort();
    shown = read.shown;
    return ! read.XisRefused();
}

bool XCTLUDPServerBlock::xreadLocalPort (uint8 portParameterID)
{
    String text;

    if (xreadPort (portParameterID, localPort, text))
        return true;

    // xreadPort has just set localPort to 0, so the constructor's port is put back. The log line
    // uses the setting's text, since the refused value has no usable number.
    localPort = constructorPort;
    xlogSetUpFailure (text);
    return false;
}

void XCTLUDPServerBlock::xlogSetUpFailure (const String& portText) const
{
    XLogger::Xlog (XLogLevelError, String (blockClassName)
                                   + "::XinitializeProcessControl: Error creating UDP server on port : " + portText);
}

void XCTLUDPServerBlock::xprepareReceiving()
{
    // Both initialisers call this before they open the server, so the first datagram to arrive
    // already meets the configured bound.
    rxTarget = XgenerateTargetString (C_stateModuleType, 255, 0, rxParameter);
    queue.XsetBound (settings.maxQueuedDatagrams);
}

bool XCTLUDPServerBlock::xopenServer()
{
    // Having no server is a success here: with a port of 0 or with sockets switched off, the
    // caller completes its initialisation while server stays null and serverRunning false.
    if (localPort < 1 || ! settings.openSockets)
        return true;

    bool ok = false;
    // The constructor reports through ok whether the server could be set up on the port. On
    // failure the thread is not started and serverRunning stays false; the object remains in the
    // member until the next xcloseServer.
    server = std::make_unique<XUDPControllerServer> (localPort, ok, settings.server);

    if (! ok)
    {
        xlogSetUpFailure (String (localPort));
        return false;
    }

    // The listener is registered before the thread starts, so no datagram can arrive while nobody
    // is there to take it. serverRunning is set last, once the server can be used for sending.
    server->XaddServerListener (this);
    server->startThread();
    serverRunning = true;
    return true;
}

void XCTLUDPServerBlock::xcloseServer()
{
    if (server != nullptr)
    {
        // The order matters: first the block is taken off the listeners, then the server is told
        // to stop, and only after its thread has ended may the object be deleted. The wait holds
        // the calling thread for up to serverStopWaitMs, 120000 ms or two minutes by default.
        server->XremoveServerListener (this);
        server->XstopServer();

        if (! XNetworkIO::XstopThread (server.get(), settings.serverStopWaitMs))
        {
            // Never deleted under its running thread: kept for the rest of the process.
            XLogger::Xlog (XLogLevelError, String (blockClassName) + "::XcleanupProcessControl: UDP server thread on port "
                                           + String (localPort) + " did not end in time; it is kept");
            server.release();
        }

        // After the release above the pointer is null and this does nothing; otherwise it deletes
        // the stopped server.
        server.reset();
    }

    // The queue is emptied only after the server was stopped, so datagrams from the old run do not
    // reach the next one. localPort is reset after the wait because the error line above still
    // names the port that was in use.
    serverRunning = false;
    queue.Xclear();
    rxTarget.clear();
    lastRxStream.reset();
    localPort = constructorPort;
}

void XCTLUDPServerBlock::xdeliverDatagram (var** valueTable, bool* validFlags, bool* updatedFlags,
                                           Array<String*>& reportTargets, StringArray& reportValues)
{
    // Both receiving kinds deliver to output point 0; only the Rx target differs, through the
    // parameter number given to the constructor.
    queue.XdeliverOldest (*this, XgetOutputIOBuffer (0), valueTable, validFlags, updatedFlags, lastRxStream, rxTarget,
                          reportTargets, reportValues);
}

//==============================================================================
XCTLBUDPIN_CComponent::XCTLBUDPIN_CComponent()
    : XCTLUDPServerBlock ("XCTLBUDPIN_CComponent", 1024, 0)
{
}

XCTLBUDPIN_CComponent::~XCTLBUDPIN_CComponent()
{
    // The qualified name fixes which clean-up runs: virtual dispatch in a destructor would not go
    // to a further derived class anyway.
    XCTLBUDPIN_CComponent::XcleanupProcessControl();
}

void XCTLBUDPIN_CComponent::XinitializeProcessControl()
{
    // The old server has to go first, or it could still hold the port that the new one is about to
    // bind.
    XCTLBUDPIN_CComponent::XcleanupProcessControl();
    xprepareReceiving();

    // The port is read first, and a refused one keeps xopenServer from running on the
    // constructor's port 1024.
    if (! xreadLocalPort (1) || ! xopenServer())
        return;

    XCTLUDPServerBlock::XinitializeProcessControl();
}

void XCTLBUDPIN_CComponent::XcleanupProcessControl()
{
    xcloseServer();
    XCTLUDPServerBlock::XcleanupProcessControl();
}

bool XCTLBUDPIN_CComponent::XneedToProcessModule (bool*)
{
    // A pass requested for an empty or dropped datagram therefore finds nothing to do while the
    // queue is empty.
    return ! queue.XisEmpty();
}

void XCTLBUDPIN_CComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                   Array<String*>& reportTargets, StringArray& reportValues)
{
    // The module lock is held until the method returns, so it covers the delivery, the base
    // class's step and the log line.
    const ScopedLock pass (xgetModuleLock());

    // One datagram per pass: three waiting datagrams need three passes and come out in the order
    // they arrived.
    xdeliverDatagram (valueTable, validFlags, updatedFlags, reportTargets, reportValues);

    XCTLUDPServerBlock::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
    xlogPassLabel ("Input", XgetCompiledDynamicID());
}

//==============================================================================
XCTLBUDPIO_CComponent::XCTLBUDPIO_CComponent()
    : XCTLUDPServerBlock ("XCTLBUDPIO_CComponent", 0, 1)
{
}

XCTLBUDPIO_CComponent::~XCTLBUDPIO_CComponent()
{
    XCTLBUDPIO_CComponent::XcleanupProcessControl();
}

void XCTLBUDPIO_CComponent::XinitializeProcessControl()
{
    // Closes the earlier server before anything is read, which frees its port and leaves no thread
    // comparing senders with half-changed settings.
    XCTLBUDPIO_CComponent::XcleanupProcessControl();

    txTarget = XgenerateTargetString (C_stateModuleType, 255, 0, 0);
    xprepareReceiving();

    String text;
    int port = 1024;
    const bool portRead = xreadPort (3, port, text);
    {
        // Address and port change under one lock, the one XudpMessageFromHandler takes, so a
        // reader gets both from the same initialisation. A refused port is stored as 1024, not as
        // the 0 that xreadPort left behind.
        const ScopedLock guard (queue.XgetLock());
        remoteAddress = XreadTextSetting (C_settingModuleType, 2).trim();
        remotePort = portRead ? port : 1024;
    }

    // Returning here leaves the block without a server, so it neither receives nor sends, although
    // its remote address is already set.
    if (! portRead)
    {
        XLogger::Xlog (XLogLevelError, "XCTLBUDPIO_CComponent::XinitializeProcessControl: Invalid remote port. Port : " + text);
        return;
    }

    if (! xreadLocalPort (4) || ! xopenServer())
        return;

    xbeginLookUp ("XCTLBUDPIO_CComponent", remoteAddress, remotePort);
    XCTLUDPServerBlock::XinitializeProcessControl();
}

void XCTLBUDPIO_CComponent::XcleanupProcessControl()
{
    // The server goes first, as its threads read the remote address that is cleared below.
    xcloseServer();

    txTarget.clear();
    lastTxStream.reset();
    {
        const ScopedLock guard (queue.XgetLock());
        remoteAddress.clear();
        remotePort = 1024;
    }

    XCTLUDPServerBlock::XcleanupProcessControl();
}

bool XCTLBUDPIO_CComponent::XneedToProcessModule (bool* updatedFlags)
{
    // The base rule is asked only when the queue is empty, so a waiting datagram gets its pass
    // even without a new Tx value.
    return ! queue.XisEmpty() || XCTLUDPServerBlock::XneedToProcessModule (updatedFlags);
}

void XCTLBUDPIO_CComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                   Array<String*>& reportTargets, StringArray& reportValues)
{
    const ScopedLock pass (xgetModuleLock());

    MemoryBlock stream;

    if (xtakeTxStream ("XCTLBUDPIO_CComponent", XgetInputIOBuffer (0), valueTable, validFlags, updatedFlags, stream))
    {
        // The stream is kept and reported before the send and regardless of its outcome: an empty
        // stream, a block without a server and a failed send all show up in the report. Target and
        // value are added together because the two lists run in step, and the target is the
        // member's address, so txTarget must outlive the use of that list.
        lastTxStream = stream;
        reportTargets.add (&txTarget);
        reportValues.add (XbinaryValueText (lastTxStream));

        // An empty stream is no datagram for the peer; sent only through a listening server, so
        // the answers come back to the port it listens on.
        if (serverRunning && server != nullptr && stream.getSize() > 0
            && ! server->XsendMessage (remoteAddress, remotePort, localPort, stream.getData(), (unsigned int) stream.getSize()))
            xsendFailure ("XCTLBUDPIO_CComponent", remoteAddress, remotePort);
    }

    // Runs whether or not there was something to send, so one pass can both send a stream and
    // deliver a datagram, with the Tx report ahead of the Rx one.
    xdeliverDatagram (valueTable, validFlags, updatedFlags, reportTargets, reportValues);

    XCTLUDPServerBlock::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
    xlogPassLabel ("Input", XgetCompiledDynamicID());
}

void XCTLBUDPIO_CComponent::XudpMessageFromHandler (MemoryBlock& datagram, unsigned int length, const XDatagramSource& source,
                                                    unsigned char* result)
{
    // The address and its port as one pair: a re-initialisation sets both under the same lock.
    String remote;
    int port = 0;
    {
        // Only the copying is done under the lock; the name check, the dump and the logging below
        // run on the copies and do not hold up the other users of the queue.
        const ScopedLock guard (queue.XgetLock());
        remote = remoteAddress;
        port = remotePort;
    }

    // A name's address as kept; its lookup is begun again behind this, never waited for, when it
    // is due (the lookup when it was set failed, or its addresses are old), so that a block that
    // only receives follows its remote name as one that sends does.
    String found;
    const bool known = XNameLookup::XgetKeptAddress (remote, port, "XCTLBUDPIO_CComponent::XudpMessageFromHandler", found);

    // When no address is known yet, found is not looked at and the datagram is dropped. The
    // sender's port is not compared: a datagram from the right address is taken from whichever
    // port it was sent.
    if (known && xsameAddress (source.address, found))
        xreceive (datagram, length);
    else
        XLogger::Xlog (XLogLevelDebug, "XCTLBUDPIO_CComponent::XudpMessageFromHandler: Datagram of " + String (length)
                                       + " bytes from " + (source.XisEmpty() ? String ("an unknown sender") : source.address)
                                       + (known ? String (", not the remote address") : ", while the remote address " + remote.quoted() + " has no IPv4 address known")
                                       + ". Dropped!");

    if (result != nullptr)
        *result = 0;
}

void XCTLBUDPIO_CComponent::XudpMessageHandler (MemoryBlock& datagram, unsigned int length, unsigned char* result)
{
    // The empty source holds no IPv4 text, so xsameAddress refuses it and the datagram ends in the
    // debug line as coming from an unknown sender.
    XudpMessageFromHandler (datagram, length, {}, result);
}

//==============================================================================
XCTLBUDPOUTCComponent::XCTLBUDPOUTCComponent() = default;

XCTLBUDPOUTCComponent::~XCTLBUDPOUTCComponent()
{
    XCTLBUDPOUTCComponent::XcleanupProcessControl();
}

void XCTLBUDPOUTCComponent::XinitializeProcessControl()
{
    XCTLBUDPOUTCComponent::XcleanupProcessControl();

    txTarget = XgenerateTargetString (C_stateModuleType, 255, 0, 0);
    remoteAddress = XreadTextSetting (C_settingModuleType, 1).trim();

    // Each port from its own setting: one left unset is its default (0), never another's value.
    const auto remote = XCTLNetworkPort::XfromValue (XreadSetting (C_settingModuleType, 255, 0, 2));
    // Both results are kept whole, since the error line below needs the text of whichever port is
    // at fault.
    const auto local = XCTLNetworkPort::XfromValue (XreadSetting (C_settingModuleType, 255, 0, 3));
    remotePort = remote.XisRefused() ? 0 : remote.XgetPort();
    localPort = local.XisRefused() ? 0 : local.XgetPort();

    // The two ports have different lower limits: a remote port of 0 is unusable as a destination,
    // while a local port of 0 is accepted. Remote 9000 with local 0 passes, remote 0 with local
    // 9000 does not.
    const bool remoteUsable = remoteAddress.isNotEmpty() && ! remote.XisRefused() && remotePort >= 1;
    const bool localUsable = ! local.XisRefused() && localPort >= 0;

    if (! remoteUsable || ! localUsable)
    {
        // The port shown is the one at fault: the remote port unless only the local one is.
        const String shown = ! remoteUsable ? remote.shown : local.shown;
        XLogger::Xlog (XLogLevelError, "XCTLBUDPOUTCComponent::XinitializeProcessControl: Empty IP address or invalid port. Port : "
                                       + shown);
        return;
    }

    // With sockets switched off the client stays null, yet the initialisation completes and the
    // passes still report their Tx streams.
    if (settings.openSockets)
    {
        client = std::make_unique<XUDPClient> (settings.client);
        client->XstartClient();
        xbeginLookUp ("XCTLBUDPOUTCComponent", remoteAddress, remotePort);
    }

    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLBUDPOUTCComponent::XcleanupProcessControl()
{
    // The client is stopped before it is deleted. The null test lets this run repeatedly, as it
    // does at each initialisation and again in the destructor.
    if (client != nullptr)
    {
        client->XstopClient();
        client.reset();
    }

    txTarget.clear();
    lastTxStream.reset();
    remoteAddress.clear();
    remotePort = 1024;
    localPort = 0;

    XCTLCompilableComponent::XcleanupProcessControl();
}

void XCTLBUDPOUTCComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                   Array<String*>& reportTargets, StringArray& reportValues)
{
    const ScopedLock pass (xgetModuleLock());

    MemoryBlock stream;

    if (xtakeTxStream ("XCTLBUDPOUTCComponent", XgetInputIOBuffer (0), valueTable, validFlags, updatedFlags, stream))
    {
        // Kept and reported before the send, so the report shows what the input held even when
        // there is no client or the send fails.
        lastTxStream = stream;
        reportTargets.add (&txTarget);
        reportValues.add (XbinaryValueText (lastTxStream));

        // The debug text and the dump come ahead of the client test, so they also appear when
        // nothing is sent.
        XLogger::XdebugOutput ("Sending UDP to " + remoteAddress + ":" + String (remotePort) + " local port : " + String (localPort));
        XUtility::XdumpBuffer ("Sending UDP message : ", static_cast<const unsigned char*> (stream.getData()),
                               (unsigned int) stream.getSize());

        // Also an empty stream: the peer may take an empty datagram as a signal.
        if (client != nullptr
            && ! client->XsendMessage (remoteAddress, remotePort, localPort, stream.getData(), (unsigned int) stream.getSize()))
            xsendFailure ("XCTLBUDPOUTCComponent", remoteAddress, remotePort);
    }

    // Reached in every pass, also when the input had no new stream or the send failed.
    XCTLCompilableComponent::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
    xlogPassLabel ("Output", XgetCompiledDynamicID());
}
