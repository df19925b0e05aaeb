#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"

#include <cstring>

// The device side: this program answers the requests of a designer tool (or another device) on
// its TCP ports and acts on the device commands sent to it by datagram.

namespace
{
    using XCommandListeners = XNetworkListenerList<XTaldorControlCommandListener>;

    // The error codes this side answers with itself; any other code comes from the
    // control-command listener.
    constexpr int C_errorDeviceInfoRequest = 0;   // a "DevInfo" request that does not parse
    constexpr int C_errorMalformedRequest = 1;    // a request that does not parse, a file target without a range
    constexpr int C_errorNotARequest = 2;         // "Ok", "Error", "HeartBeat", "SetEthernet" by TCP
    constexpr int C_errorNoSuchFile = 8;          // a path outside the data folder
    constexpr int C_errorFileSize = 9;            // an upload larger than this program takes

    void xlog (const String& text)
    {
        XLogger::Xlog (XLogLevelError, text);
    }

    // The system target of a path, compared byte for byte (the table is keyed by hash, and a path
    // from the network may share the hash of a real one); unknown for every other path.
    KorvelSystemTargetID systemTargetOf (const unsigned char* path, uint32 length)
    {
        if (path == nullptr || length == 0 || length > (uint32) XTaldorMessage::C_systemTargetMaxSize)
            return KorvelSystemTargetUnknown;

        const auto id = XTaldorMessage::XdetermineTargetID (path, length);

        if (id == KorvelSystemTargetUnknown)
            return id;

        const auto& known = XTaldorMessage::XgetSystemTarget (id);
        return (size_t) length == known.getNumBytesAsUTF8() && std::memcmp (path, known.toRawUTF8(), length) == 0
                   ? id : KorvelSystemTargetUnknown;
    }

    // The command word of the message at the start of the block (its first `length` bytes, never
    // past the block), with the message's bytes; none, with the handler's log line, when it has
    // no valid word.
    KorvelTaldorCommandID commandOf (const MemoryBlock& block, unsigned int length, const unsigned char*& message,
                                     uint32& size, const char* handler)
    {
        message = static_cast<const unsigned char*> (block.getData());
        size = jmin ((uint32) length, (uint32) block.getSize());
        const auto command = XTaldorMessage::XobtainValidateCommandID (message, size);

        if (command == KorvelTaldorCommandNone)
            xlog ("XTaldorService->" + String (handler) + ": Invalid command. Skipping message");

        return command;
    }

    bool sameBytes (const unsigned char* value, uint32 length, const char* text)
    {
        return value != nullptr && (size_t) length == std::strlen (text) && std::memcmp (value, text, length) == 0;
    }

    std::unique_ptr<XTaldorMessage> makeReply (KorvelTaldorCommandID requestCommand)
    {
        auto reply = XTaldorMessage::XcreateMessageForCommand (requestCommand);
        reply->XinitializeMessage (KorvelTaldorCommandOk);
        return reply;
    }

    // "Error" with "/Int/Error" set to the code; without the segment when the code is negative.
    std::unique_ptr<XTaldorMessage> makeErrorReply (int code)
    {
        auto reply = std::make_unique<XTaldorNumericMessage>();
        reply->XinitializeMessage (KorvelTaldorCommandError);

        if (code >= 0)
            reply->XaddNumericSystemSegment (KorvelTaldorCommandError, KorvelSystemTargetIntError, code);

        return reply;
    }

    void copyReply (const XTaldorMessage* message, MemoryBlock& reply, unsigned int* replyLength)
    {
        uint32 length = 0;
        const auto* frame = message != nullptr ? message->XgetOutgoingMessageBuffer (length) : nullptr;

        if (frame == nullptr || length == 0)
        {
            *replyLength = 0;
            return;
        }

        if (reply.getSize() < length)
            reply.setSize (length);

        reply.copyFrom (frame, 0, length);
        *replyLength = length;
    }

    // The local file that a request names, or the empty text when it may not name it. "/./"
    // followed by a relative path and a bare relative path name a file inside the data folder
    // (subfolders included); an absolute path is taken only when it already lies inside the data
    // folder. So a listener is only ever handed a full path inside the data folder.
    String resolveRequestedFile (const unsigned char* path, uint32 length)
    {
        return XUtility::XresolveDataFolderFile (path, length, XSystemSetting::XgetInstance()->systemDataFolder);
    }

    // The addressing of a device command datagram ("Run", "Reset", "SetEthernet"), read like a
    // heartbeat's: segments without a value are passed over, the first "/Int/SrcMac" runs the
    // source check and the first "/Int/DestMac" the destination check, and a failed check ends
    // the reading. Every other segment goes to `other`, which ends the reading by returning false.
    struct XCommandAddressing
    {
        bool checkFailed = false;
        bool sourceAccepted = false;
        bool destinationAccepted = false;
        bool toEveryDevice = false;       // the destination was "00-00-00-00-00-00"
        unsigned long long sourceID = 0;
        String sourceMac;                 // the accepted source's text, as sent

        // Addressed to this program, by its own MAC or to every device, and from another one.
        bool isForThisProgram() const       { return ! checkFailed && sourceAccepted && destinationAccepted; }
        // The same, and named by this program's own MAC: commands that change this program act
        // only then, never on a message to every device.
        bool isForThisProgramOnly() const   { return isForThisProgram() && ! toEveryDevice; }
    };

    template <typename OtherSegment>
    XCommandAddressing readAddressedSegments (const XTaldorService& service, XTaldorMessage& message, OtherSegment&& other)
    {
        XCommandAddressing addressing;
        bool sourceSeen = false, destinationSeen = false;
        const unsigned char* target = nullptr;
        const unsigned char* value = nullptr;
        uint32 targetLength = 0, valueLength = 0;

        while (message.XinterpretNextSegment (target, targetLength, value, valueLength))
        {
            if (value == nullptr || valueLength == 0)
                continue;

            const auto id = systemTargetOf (target, targetLength);

            if (id == KorvelSystemTargetIntSrcMac || id == KorvelSystemTargetIntDestMac)
            {
                auto& seen = id == KorvelSystemTargetIntSrcMac ? sourceSeen : destinationSeen;

                if (seen)
                    continue;  // a repeated address is passed over

                seen = true;

                if (id == KorvelSystemTargetIntSrcMac)
                {
                    addressing.sourceAccepted = service.xcheckUDPSourceMac (value, valueLength, addressing.sourceID);

                    if (addressing.sourceAccepted)
                        addressing.sourceMac = XUtility::XdecodeUTF8 (value, (int) valueLength);
                }
                else
                {
                    addressing.destinationAccepted = service.xcheckUDPDestMac (value, valueLength);
                    addressing.toEveryDevice = sameBytes (value, valueLength, XTaldorMessage::C_systemBroadcastMac);
                }

                if (! (id == KorvelSystemTargetIntSrcMac ? addressing.sourceAccepted : addressing.destinationAccepted))
                {
                    addressing.checkFailed = true;
                    break;
                }

                continue;
            }

            if (! other (id, value, valueLength))
                break;
        }

        return addressing;
    }

    // The requests answered segment by segment: the internal targets here, the others by the
    // control-command listeners.
    std::unique_ptr<XTaldorMessage> handleGeneralRequest (XTaldorService& service, XCommandListeners& listeners,
                                                          int connectionID, KorvelTaldorCommandID command,
                                                          const unsigned char* frame, uint32 length)
    {
        const bool updateConnection = connectionID >= 0;
        auto parsed = XTaldorMessage::XcreateMessageForCommand (command);

        if (! parsed->XinterpretMessageBuffer (frame, length))
            return updateConnection ? nullptr : makeErrorReply (C_errorMalformedRequest);

        // The listeners set the result code: 0 when the segment was handled. The code left after the
        // last segment decides the answer.
        auto reply = makeReply (command);
        const unsigned char* target = nullptr;
        const unsigned char* value = nullptr;
        uint32 targetLength = 0, valueLength = 0;

        while (parsed->XinterpretNextSegment (target, targetLength, value, valueLength))
        {
            XLogger::XdebugOutput ("Processing target for command :" + String ((int) command) + " target:"
                                       + XUtility::XdecodeUTF8 (target, (int) targetLength));

            if (XTaldorMessage::XisInternalTarget (target, targetLength))
                service.xhandleTCPInternalTarget (command, target, targetLength, value, valueLength, *reply);
            else if (! updateConnection)
                listeners.XcallUnlessStopped ([&] (XTaldorControlCommandListener& listener)
                {
                    listener.XProcessTCPCommandTarget (command, target, targetLength, value, valueLength, *reply);
                });
            else
                listeners.XcallUnlessStopped ([&] (XTaldorControlCommandListener& listener)
                {
                    listener.XProcessUpdateTCPCommandTarget (connectionID, command, target, targetLength, value, valueLength);
                });
        }

        // Requests on an update connection are never answered.
        if (updateConnection)
            return nullptr;

        const auto code = (int) reply->XgetMessageResultCode();

        if (code == KorvelMessageResultSuccess)
            return reply;

        xlog ("XTaldorService->XtcpMessageHandler: Error processing request message");
        return makeErrorReply (code);
    }

    // The four file requests: the path checked and resolved, then handed to the listeners.
    std::unique_ptr<XTaldorMessage> handleFileRequest (XCommandListeners& listeners, KorvelTaldorCommandID command,
                                                       const unsigned char* frame, uint32 length)
    {
        auto parsed = XTaldorMessage::XcreateMessageForCommand (command);
        const unsigned char* target = nullptr;
        const unsigned char* value = nullptr;
        uint32 targetLength = 0, valueLength = 0;

        if (! parsed->XinterpretMessageBuffer (frame, length)
            || ! parsed->XinterpretNextSegment (target, targetLength, value, valueLength))
            return makeErrorReply (C_errorMalformedRequest);

        const bool ranged = command == KorvelTaldorCommandUploadFile || command == KorvelTaldorCommandDownloadFile;
        uint32 range[3] = {};
        uint32 pathLength = targetLength;

        if (ranged && ! XTaldorMessage::XinterpretFileTargetInfo (target, targetLength, pathLength, range))
            return makeErrorReply (C_errorMalformedRequest);

        if (command == KorvelTaldorCommandUploadFile && (int64) range[2] > XTaldorService::C_settings.maxUploadFileBytes)
        {
            xlog ("XTaldorService->XtcpMessageHandler: Refused an upload of " + String (range[2]) + " bytes; at most "
                  + String (XTaldorService::C_settings.maxUploadFileBytes) + " are taken");
            return makeErrorReply (C_errorFileSize);
        }

        // Every listener gets a full path inside the data folder, or no call at all.
        const auto path = resolveRequestedFile (target, pathLength);

        if (path.isEmpty())
        {
            xlog ("XTaldorService->XtcpMessageHandler: Refused a file request for a path outside the data folder");
            return makeErrorReply (C_errorNoSuchFile);
        }

        const auto* pathBytes = reinterpret_cast<const unsigned char*> (path.toRawUTF8());
        const auto pathBytesLength = (uint32) path.getNumBytesAsUTF8();
        auto reply = makeReply (command);

        listeners.XcallUnlessStopped ([&] (XTaldorControlCommandListener& listener)
        {
            switch (command)
            {
                case KorvelTaldorCommandGetFileInfo:
                    listener.XProcessFileInfoRequest (pathBytes, pathBytesLength, *reply);
                    break;
                case KorvelTaldorCommandUploadFile:
                    listener.XProcessFileUploadRequest (pathBytes, pathBytesLength, value, valueLength, range, *reply);
                    break;
                case KorvelTaldorCommandDownloadFile:
                    listener.XProcessFileDownloadRequest (pathBytes, pathBytesLength, value, valueLength, range, *reply);
                    break;
                default:
                    listener.XProcessFileDeleteRequest (pathBytes, pathBytesLength, *reply);
                    break;
            }
        });

        // The listener's verdict reaches the requester: "Ok" only when it reported success.
        const auto code = (int) reply->XgetMessageResultCode();

        if (code == KorvelMessageResultSuccess)
            return reply;

        // A designer asks about a file, or deletes one, to learn whether it is there: "not
        // found" is then an answer like any other, and a healthy push leaves no error line.
        const bool askedWhetherThere = command == KorvelTaldorCommandGetFileInfo || command == KorvelTaldorCommandDeleteFile;

        if (askedWhetherThere && code == C_errorNoSuchFile)
            XLogger::XdebugOutput ("XTaldorService->XtcpMessageHandler: The requested file is not there");
        else
            xlog ("XTaldorService->XtcpMessageHandler: Error processing file request message");

        return makeErrorReply (code);
    }
}

//==============================================================================
XTaldorResetProcessor::XTaldorResetProcessor()
    : Thread ("Taldor Device Reset Thread")
{
}

XTaldorResetProcessor::~XTaldorResetProcessor()
{
    // Woken from its delay, the thread ends without resetting; never killed.
    while (! XNetworkIO::XstopThread (this, 10000))
        XLogger::Xlog (XLogLevelError, "XTaldorResetProcessor::~XTaldorResetProcessor: reset thread still running; waiting");
}

void XTaldorResetProcessor::XsetListener (XNetworkListenerList<XTaldorControlCommandListener>* list)
{
    listeners = list;
}

void XTaldorResetProcessor::XsetDelay (int milliseconds)
{
    delayMs = jmax (0, milliseconds);
}

void XTaldorResetProcessor::run()
{
    // The delay lets the "Ok" reach the requester before this program resets itself. A stop
    // during the delay ends the thread without the reset.
    const auto end = Time::getMillisecondCounterHiRes() + delayMs.load();

    while (! threadShouldExit())
    {
        const auto left = end - Time::getMillisecondCounterHiRes();

        if (left <= 0)
            break;

        wait ((int) jmax (1.0, left));
    }

    auto* list = listeners.exchange (nullptr);

    if (threadShouldExit() || list == nullptr)
        return;

    list->Xcall ([] (XTaldorControlCommandListener& listener) { listener.XProcessDeviceReset(); });
}

//==============================================================================
void XTaldorService::XtcpMessageHandler (int connectionID, MemoryBlock& request, unsigned int requestLength,
                                         MemoryBlock& reply, unsigned int* replyLength, unsigned char* result)
{
    ignoreUnused (result);

    if (replyLength == nullptr)
        return;

    *replyLength = 0;
    const unsigned char* frame = nullptr;
    uint32 length = 0;
    const auto command = commandOf (request, requestLength, frame, length, "XtcpMessageHandler");

    if (command == KorvelTaldorCommandNone)
        return;

    // The reply to send: one built here, or one of the messages that describe this program.
    std::unique_ptr<XTaldorMessage> built;
    std::shared_ptr<const XTaldorMessage> shared;

    switch (command)
    {
        case KorvelTaldorCommandKeepAlive:
            xupdateSystemHeartBeatAndKeepAliveMessage();
            shared = xgetKeepAliveReply();

            if (shared == nullptr)
                xlog ("XTaldorService->XtcpMessageHandler: No keep-alive reply without an own identity");
            break;

        case KorvelTaldorCommandDevInfo:
        {
            XTaldorStringMessage parsed;

            if (parsed.XinterpretMessageBuffer (frame, length))
            {
                XupdateSystemDeviceInfoMessage();
                shared = xgetOwnDeviceInfo();
            }

            if (shared == nullptr)
            {
                xlog ("XTaldorService->XtcpMessageHandler: Error processing device info request message");
                built = makeErrorReply (C_errorDeviceInfoRequest);
            }
            break;
        }

        case KorvelTaldorCommandProjectGroup:
            xhandleProjectGroupRequest (frame, length, built);
            break;

        case KorvelTaldorCommandGetFileInfo:
        case KorvelTaldorCommandUploadFile:
        case KorvelTaldorCommandDownloadFile:
        case KorvelTaldorCommandDeleteFile:
            built = handleFileRequest (controlCommandListeners, command, frame, length);
            break;

        case KorvelTaldorCommandReset:
            xhandleTCPDeviceReset();
            built = makeReply (command);
            built->XsetMessageResultCode (KorvelMessageResultSuccess);
            break;

        case KorvelTaldorCommandGet:
        case KorvelTaldorCommandGetStr:
        case KorvelTaldorCommandSet:
        case KorvelTaldorCommandSetStr:
        case KorvelTaldorCommandSubscribe:
        case KorvelTaldorCommandUnsubscribe:
        case KorvelTaldorCommandUpdate:
        case KorvelTaldorCommandUpdateStr:
        case KorvelTaldorCommandUpload:
        case KorvelTaldorCommandDownload:
        case KorvelTaldorCommandLock:
        case KorvelTaldorCommandUnlock:
        case KorvelTaldorCommandRun:
            built = handleGeneralRequest (*this, controlCommandListeners, connectionID, command, frame, length);
            break;

        case KorvelTaldorCommandNone:
        case KorvelTaldorCommandOk:
        case KorvelTaldorCommandError:
        case KorvelTaldorCommandHeartBeat:
        case KorvelTaldorCommandSetEthernet:
        case KorvelTaldorCommandCount:
        default:
            xlog ("XTaldorService->XtcpMessageHandler: Unexpected Message Command for TCP:" + String ((int) command));
            built = makeErrorReply (C_errorNotARequest);
            break;
    }

    copyReply (built != nullptr ? built.get() : shared.get(), reply, replyLength);
}

bool XTaldorService::xhandleTCPInternalTarget (KorvelTaldorCommandID command, const unsigned char* target,
                                               uint32 targetLength, const unsigned char* value, uint32 valueLength,
                                               XTaldorMessage& reply)
{
    ignoreUnused (command, value, valueLength);

    // The family's connection test; every other internal target is passed over.
    if (systemTargetOf (target, targetLength) == KorvelSystemTargetIntTcpTest)
        reply.XsetMessageResultCode (KorvelMessageResultSuccess);

    return true;
}

bool XTaldorService::xhandleTCPDeviceReset()
{
    // Only the first reset of a run is acted on.
    if (! resetting.exchange (true))
    {
        resetThread.XsetDelay (C_settings.resetDelayMs);
        resetThread.XsetListener (&controlCommandListeners);

        if (! resetThread.startThread())
            xlog ("XTaldorService::xhandleTCPDeviceReset: Cannot start the reset thread");
    }

    return true;
}

//==============================================================================
void XTaldorService::XudpMessageHandler (MemoryBlock& datagram, unsigned int length, unsigned char* result)
{
    // Without the datagram's source no sender can be checked: heartbeats are then dropped.
    XudpMessageFromHandler (datagram, length, {}, result);
}

void XTaldorService::XudpMessageFromHandler (MemoryBlock& datagram, unsigned int length, const XDatagramSource& source,
                                             unsigned char* result)
{
    ignoreUnused (result);
    const unsigned char* bytes = nullptr;
    uint32 size = 0;
    const auto command = commandOf (datagram, length, bytes, size, "XudpMessageHandler");

    if (command == KorvelTaldorCommandNone)
        return;

    auto message = XTaldorMessage::XcreateMessageForCommand (command);
    const bool parsed = message->XinterpretMessageBuffer (bytes, size);

    switch (command)
    {
        case KorvelTaldorCommandHeartBeat:
            if (! parsed || ! xhandleHeartBeatMessage (*message, source))
                xlog ("XTaldorService->XudpMessageHandler: Error processing heartbeat message");
            break;

        case KorvelTaldorCommandRun:
            if (! parsed || ! xhandleUDPRunCommand (*message))
                xlog ("XTaldorService->XudpMessageHandler: Error processing UDP Run message");
            break;

        case KorvelTaldorCommandReset:
            if (! parsed || ! xhandleUDPDeviceReset (*message))
                xlog ("XTaldorService->XudpMessageHandler: Error processing UDP device reset message");
            break;

        case KorvelTaldorCommandSetEthernet:
            if (! parsed || ! xhandleUDPDeviceEthernetSetup (*message))
                xlog ("XTaldorService->XudpMessageHandler: Error processing UDP device ethernet setup message");
            break;

        default:
            xlog ("XTaldorService->XudpMessageHandler: Unexpected Message Command for UDP:" + String ((int) command));
            break;
    }
}

bool XTaldorService::xhandleUDPRunCommand (XTaldorMessage& message)
{
    bool testSeen = false, responseSeen = false;

    const auto addressing = readAddressedSegments (*this, message, [&] (KorvelSystemTargetID id, const unsigned char*, uint32)
    {
        testSeen = testSeen || id == KorvelSystemTargetIntUdpTest;
        responseSeen = responseSeen || id == KorvelSystemTargetIntUdpTestResp;
        return true;
    });

    // Only a test meant for this program is answered or reported.
    if (addressing.isForThisProgram())
    {
        if (testSeen)
            xhandleUDPTestMessage (addressing.sourceMac);
        else if (responseSeen)
            xhandleUDPTestResponseMessage (addressing.sourceID);
    }

    return true;
}

bool XTaldorService::xhandleUDPTestMessage (const String& senderMac)
{
    if (senderMac.isEmpty())
        return true;

    XTaldorStringMessage answer;
    answer.XinitializeMessage (KorvelTaldorCommandRun);
    answer.XaddStringSystemSegment (KorvelTaldorCommandRun, KorvelSystemTargetIntSrcMac, xgetOwnMacText());
    answer.XaddStringSystemSegment (KorvelTaldorCommandRun, KorvelSystemTargetIntDestMac, senderMac);
    answer.XaddStringSystemSegment (KorvelTaldorCommandRun, KorvelSystemTargetIntUdpTestResp, XUtility::C_string1);

    if (! xudpSendBroadcastCommandToAllInterfaces (answer))
        xlog ("XTaldorService::xhandleUDPTestMessage: Error writing UDP test answer");

    return true;
}

bool XTaldorService::xhandleUDPTestResponseMessage (unsigned long long deviceID)
{
    // The test exists to find devices whose address may be wrong, so the answer is not held
    // against a known address: it changes no record, it only tells that the device answered.
    if (deviceID != 0)
        deviceServiceListeners.XcallUnlessStopped ([&] (XTaldorDeviceServiceListener& listener)
        {
            listener.XDeviceUDPTestResultReceived (deviceID);
        });

    return true;
}

bool XTaldorService::xhandleUDPDeviceReset (XTaldorMessage& message)
{
    const auto addressing = readAddressedSegments (*this, message, [] (KorvelSystemTargetID, const unsigned char*, uint32)
    {
        return true;
    });

    // This system never sends a reset to every device, so one addressed that way is refused.
    if (addressing.isForThisProgramOnly() && ! resetting.exchange (true))
        controlCommandListeners.XcallUnlessStopped ([] (XTaldorControlCommandListener& listener) { listener.XProcessDeviceReset(); });

    return resetting;
}

bool XTaldorService::xhandleUDPDeviceEthernetSetup (XTaldorMessage& message)
{
    struct XAddress
    {
        KorvelSystemTargetID target;
        unsigned char bytes[4];
        bool seen;
    };

    XAddress addresses[] = { { KorvelSystemTargetSysIp, {}, false },
                             { KorvelSystemTargetSysGateway, {}, false },
                             { KorvelSystemTargetSysSubnet, {}, false },
                             { KorvelSystemTargetSysDNSIp, {}, false } };
    bool dhcp = true, malformed = false;

    const auto addressing = readAddressedSegments (*this, message, [&] (KorvelSystemTargetID id, const unsigned char* value,
                                                                        uint32 valueLength)
    {
        if (id == KorvelSystemTargetSysDhcp)
            dhcp = sameBytes (value, valueLength, "1");

        for (auto& address : addresses)
        {
            if (address.target != id)
                continue;

            // An address that is not dotted IPv4 text invalidates the whole datagram.
            address.seen = XUtility::XconvertStringToIPAddress (XUtility::XdecodeUTF8 (value, (int) valueLength),
                                                                address.bytes);
            malformed = ! address.seen;
        }

        return ! malformed;
    });

    // Every address must be given: a missing one would hand on an address nobody chose. Like a
    // reset, a setup for every device at once is refused.
    const bool complete = std::all_of (std::begin (addresses), std::end (addresses),
                                       [] (const XAddress& address) { return address.seen; });

    if (malformed || ! complete || ! addressing.isForThisProgramOnly())
        return false;

    controlCommandListeners.XcallUnlessStopped ([&] (XTaldorControlCommandListener& listener)
    {
        listener.XProcessDeviceEthernetSetup (addresses[0].bytes, addresses[1].bytes, addresses[2].bytes, dhcp,
                                              addresses[3].bytes);
    });

    return true;
}
