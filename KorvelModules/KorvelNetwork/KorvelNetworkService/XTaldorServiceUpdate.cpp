#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPTaldorClient.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPTaldorProcessor.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XStopToken.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XNumberParser.h"

#include <chrono>

// Update connections: the one the service keeps to each device for its pushed values, and the
// ones that peers open to this program's update port.

namespace
{
    // The status bit of a device that is loading a netlist: it gets no new update connection.
    constexpr uint32 C_loadingNetlistStatus = 32;
    // A device ID that never gets an update connection from a keep-alive reply.
    constexpr uint64 C_noUpdateConnectionDevice = 99;

    // The targets that the device's update connection subscribes, as the listeners give them.
    StringArray startupSubscriptions (const XNetworkListenerList<XTaldorDSPServiceListener>& listeners,
                                      unsigned long long deviceID)
    {
        StringArray targets;
        listeners.Xcall ([&] (XTaldorDSPServiceListener& listener)
        {
            listener.XObtainStartupSubscriptionList ((long long) deviceID, targets);
        });
        return targets;
    }
}

//==============================================================================
std::vector<std::unique_ptr<XTaldorMessage>> XTaldorService::xbuildSubscriptionMessages (KorvelTaldorCommandID command,
                                                                                         const StringArray& targets)
{
    std::vector<std::unique_ptr<XTaldorMessage>> messages;

    for (const auto& target : targets)
    {
        if (messages.empty() || messages.back()->XgetNumberOfSegments() >= XTaldorMessage::C_maxSegmentCount)
        {
            messages.push_back (XTaldorMessage::XcreateMessageForCommand (command));
            messages.back()->XinitializeMessage (command);
        }

        const auto path = target.toRawUTF8();
        messages.back()->XaddSegment (command, reinterpret_cast<const unsigned char*> (path),
                                      (uint32) target.getNumBytesAsUTF8(), nullptr, 0);
    }

    return messages;
}

bool XTaldorService::xcheckAndCreateUpdateTCPConnection (unsigned long long deviceID, const String& ipAddress, int port)
{
    const auto client = xgetUpdateClient();

    if (client == nullptr || deviceID == 0)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorService::xcheckAndCreateUpdateTCPConnection: Error writing TCP async message to remote, null connection or ID");
        return false;
    }

    if (! xisKnownPort (port, deviceID, "XTaldorService::xcheckAndCreateUpdateTCPConnection"))
        return false;

    // A keep-alive reply and a device-information reply may ask at once; the first opens the
    // connection, the other finds it opening and leaves it. A sender waiting for the opening
    // (xawaitUpdateOpening) is woken at its end.
    struct XOpening
    {
        XOpening (XTaldorService& owner, const String& key) : service (owner), endpoint (key)
        {
            const std::lock_guard<std::mutex> scope (service.openingLock);
            first = service.openingUpdateEndpoints.insert (endpoint).second;
        }

        ~XOpening()
        {
            if (! first)
                return;

            {
                const std::lock_guard<std::mutex> scope (service.openingLock);
                service.openingUpdateEndpoints.erase (endpoint);
            }

            service.openingEnded.notify_all();
        }

        XTaldorService& service;
        const String endpoint;
        bool first = false;
    };

    const XOpening opening (*this, XTCPTaldorClient::XmakeEndpointKey (deviceID, ipAddress, port));

    if (! opening.first || client->XcheckTCPConnectionExists (deviceID, ipAddress, port))
        return false;

    const auto targets = startupSubscriptions (dspServiceListeners, deviceID);

    if (targets.isEmpty())
    {
        std::shared_ptr<const XTaldorMessage> keepAlive;
        {
            const ScopedLock scope (messageLock);
            keepAlive = keepAliveMessage;
        }

        uint32 length = 0;
        const auto* frame = keepAlive != nullptr ? keepAlive->XgetOutgoingMessageBuffer (length) : nullptr;

        if (frame == nullptr || ! client->XsendMessage (deviceID, ipAddress, port, false, frame, length))
        {
            XLogger::Xlog (XStopToken::XfailureLevel(), "XTaldorService::xcheckAndCreateUpdateTCPConnection: Error connectin update TCP connection");
            return false;
        }

        return true;
    }

    // A message holds at most 255 segments: a longer list goes out in several, the first one
    // opening the connection.
    const auto messages = xbuildSubscriptionMessages (KorvelTaldorCommandSubscribe, targets);
    bool first = true;

    for (const auto& message : messages)
    {
        uint32 length = 0;
        const auto* frame = message->XgetOutgoingMessageBuffer (length);
        const bool sent = first ? client->XsendStartupMessage (deviceID, ipAddress, port, false, frame, length)
                                : client->XsendMessage (deviceID, ipAddress, port, false, frame, length);
        first = false;

        // A connection without its subscriptions pushes nothing: the caller learns of it.
        if (! sent)
        {
            XLogger::Xlog (XStopToken::XfailureLevel(), "XTaldorService::xcheckAndCreateUpdateTCPConnection: Error sending initial startup subscription message");
            return false;
        }
    }

    return true;
}

bool XTaldorService::xawaitUpdateOpening (unsigned long long deviceID, const String& endpoint)
{
    // The stop of the work that waits has no signal of this wait's own: it is looked at this often.
    constexpr int C_stopLookMs = 20;

    const auto isOpening = [&] { return openingUpdateEndpoints.count (endpoint) != 0; };
    {
        const std::lock_guard<std::mutex> scope (openingLock);

        if (! isOpening())
            return ! XStopToken::XcurrentIsStopped();
    }

    XLogger::Xlog (XLogLevelDebug, "XTaldorService::xtcpSendAysncCommand: Waiting for the update connection to device "
                                   + String (deviceID) + " being opened");

    // The opening's connect and the write of its first message, each bounded by the client.
    const auto budgetMs = C_settings.updateClient.connectTimeoutMs + C_settings.updateClient.writeWaitMs;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (budgetMs);
    bool ended = false;

    for (;;)
    {
        if (XStopToken::XcurrentIsStopped())
        {
            XLogger::Xlog (XLogLevelInfo, "XTaldorService::xtcpSendAysncCommand: Stopped while waiting for the update connection "
                                          "to device " + String (deviceID) + " being opened");
            return false;
        }

        const auto now = std::chrono::steady_clock::now();

        if (now >= deadline)
            break;

        std::unique_lock<std::mutex> scope (openingLock);

        if (openingEnded.wait_for (scope, std::min<std::chrono::steady_clock::duration> (deadline - now, std::chrono::milliseconds (C_stopLookMs)),
                                   [&] { return ! isOpening(); }))
        {
            ended = true;
            break;
        }
    }

    if (! ended)
        XLogger::Xlog (XLogLevelError, "XTaldorService::xtcpSendAysncCommand: The update connection to device " + String (deviceID)
                                       + " is still being opened after " + String (budgetMs) + "ms, sending on its own");

    return true;
}

bool XTaldorService::xunscribeAllforUpdateTCPConnection (unsigned long long deviceID, const String& ipAddress, int port)
{
    const auto client = xgetUpdateClient();

    if (client == nullptr || deviceID == 0)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorService::xunscribeAllforUpdateTCPConnection: Error writing TCP async message to remote, null connection or ID");
        return false;
    }

    if (! client->XcheckTCPConnectionExists (deviceID, ipAddress, port))
        return true;

    const auto targets = startupSubscriptions (dspServiceListeners, deviceID);

    for (const auto& message : xbuildSubscriptionMessages (KorvelTaldorCommandUnsubscribe, targets))
    {
        uint32 length = 0;
        const auto* frame = message->XgetOutgoingMessageBuffer (length);

        if (! client->XsendMessage (deviceID, ipAddress, port, false, frame, length))
        {
            XLogger::Xlog (XLogLevelError, "XTaldorService::xunscribeAllforUpdateTCPConnection: Error sending unsubscribe all message");
            return false;
        }
    }

    return true;
}

bool XTaldorService::XreconnectRemoteDeviceUpdateConnection (XDeviceID* record)
{
    auto* taldor = dynamic_cast<XTaldorDeviceID*> (record);

    if (taldor == nullptr)
        return false;

    return xcheckAndCreateUpdateTCPConnection (taldor->XgetDeviceID(), taldor->XgetDeviceIPString(),
                                               (int) taldor->XgetUpdatePort());
}

bool XTaldorService::XdisconnectRemoteDevice (XDeviceID* record, bool releaseControlConnection, bool releaseUpdateConnection)
{
    auto* taldor = dynamic_cast<XTaldorDeviceID*> (record);

    if (taldor == nullptr)
        return false;

    const auto deviceID = taldor->XgetDeviceID();
    const auto ipText = taldor->XgetDeviceIPString();

    if (releaseControlConnection)
        if (const auto client = xgetControlClient())
            client->XreleaseConnection (deviceID, ipText, (int) taldor->XgetControlPort());

    if (releaseUpdateConnection)
    {
        if (const auto client = xgetUpdateClient())
        {
            xunscribeAllforUpdateTCPConnection (deviceID, ipText, (int) taldor->XgetUpdatePort());
            client->XreleaseConnection (deviceID, ipText, (int) taldor->XgetUpdatePort());
        }
    }

    return true;
}

//==============================================================================
void XTaldorService::XtaldorMessageHandler (uint64 deviceID, const String& ipAddress, int port, MemoryBlock& frame,
                                            uint32 length)
{
    xhandleClientMessage (false, deviceID, ipAddress, port, static_cast<const unsigned char*> (frame.getData()),
                          jmin (length, (uint32) frame.getSize()));
}

void XTaldorService::xhandleClientMessage (bool fromControlClient, unsigned long long deviceID, const String& ipAddress,
                                           int port, const unsigned char* frame, uint32 length)
{
    // The client lists that call this count the call in callsIn (XaddLastingListener).
    ignoreUnused (port);
    const auto command = XTaldorMessage::XobtainValidateCommandID (frame, length);

    if (command == KorvelTaldorCommandNone)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorService->XtaldorMessageHandler: Invalid command. Skipping message");
        return;
    }

    auto message = XTaldorMessage::XcreateMessageForCommand (command);

    const unsigned char* target = nullptr;
    const unsigned char* value = nullptr;
    uint32 targetLength = 0, valueLength = 0;

    switch (command)
    {
        case KorvelTaldorCommandKeepAlive:
        {
            // Only a keep-alive reply on a control connection tells of the device; the keep-alive
            // messages of update connections are not answered that way.
            if (! fromControlClient || ! message->XinterpretMessageBuffer (frame, length))
                return;

            int64 updatePort = 0;
            uint32 status = 0;
            bool statusSeen = false;
            const auto& updatePortPath = XTaldorMessage::XgetSystemTarget (KorvelSystemTargetSysUpdatePort);
            const auto& statusPath = XTaldorMessage::XgetSystemTarget (KorvelSystemTargetSysStatus);

            while (message->XinterpretNextSegment (target, targetLength, value, valueLength))
            {
                const auto path = XUtility::XdecodeUTF8 (target, (int) targetLength);
                const auto number = value != nullptr ? XNumberParser::XparseInteger (XUtility::XdecodeUTF8 (value, (int) valueLength)) : 0;

                if (path == updatePortPath)
                {
                    updatePort = number;
                }
                else if (path == statusPath)
                {
                    status = (uint32) number;
                    statusSeen = statusSeen || value != nullptr;

                    if ((status & C_loadingNetlistStatus) == 0 && deviceID != C_noUpdateConnectionDevice
                        && updatePort > 0 && updatePort <= 65535)
                        xcheckAndCreateUpdateTCPConnection (deviceID, ipAddress, (int) updatePort);
                }
            }

            if (statusSeen)
            {
                deviceServiceListeners.Xcall ([&] (XTaldorDeviceServiceListener& listener)
                {
                    listener.XupdateDeviceOnlineCount (deviceID, status);
                });
            }

            return;
        }

        case KorvelTaldorCommandUpdate:
        case KorvelTaldorCommandUpdateStr:
        {
            if (! message->XinterpretMessageBuffer (frame, length))
                return;

            deviceServiceListeners.Xcall ([&] (XTaldorDeviceServiceListener& listener)
            {
                listener.XDeviceCheckDSPAllowUpdate (deviceID);
            });

            while (message->XinterpretNextSegment (target, targetLength, value, valueLength))
            {
                const auto hash = XTaldorMessage::XcalculateTargetHash (target, targetLength);
                const auto text = value != nullptr ? XUtility::XdecodeUTF8 (value, (int) valueLength) : String();

                dspServiceListeners.Xcall ([&] (XTaldorDSPServiceListener& listener)
                {
                    listener.XDSPTaldorDataUpdated ((long long) deviceID, hash, text);
                });
            }

            return;
        }

        default:
        {
            XLogger::Xlog (XLogLevelError, "XTaldorService->XtaldorMessageHandler: Error Invalid message command detected. Command:"
                                           + String ((int) command));

            const bool internal = command <= KorvelTaldorCommandProjectGroup || command == KorvelTaldorCommandDeleteFile
                               || command >= KorvelTaldorCommandReset;
            XTaldorMessage::XdumpFrame (internal ? "Obtianed Invalid Internal Command:" : "Obtianed Invalid normal Command:",
                                        frame, length);
            return;
        }
    }
}

//==============================================================================
void XTaldorService::XtcpConnectionCreatedHandler (XTCPProcessor* processor, int localPort)
{
    auto* taldorProcessor = dynamic_cast<XTCPTaldorProcessor*> (processor);

    if (taldorProcessor == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorService::XtcpConnectionCreatedHandler: Invalid Protocol");
        return;
    }

    if (localPort != C_settings.updatePort)
    {
        XLogger::Xlog (XLogLevelDebug, "******* TCP other connection type setup -> At Port:" + String (localPort));
        return;
    }

    int connectionID = 0;
    {
        const ScopedLock scope (updateConnectionLock);

        for (const auto& entry : updateConnections)
        {
            if (entry.second == processor)
            {
                XLogger::Xlog (XLogLevelError, "XTaldorService::XtcpConnectionCreatedHandler: duplicate update TCP connection detected. ignore this new one!");
                return;
            }
        }

        // The update server admits no more connections than this (it refuses the rest with a
        // log line of its own); a server that admitted more still gets none registered.
        if ((int) updateConnections.size() >= C_settings.maxAcceptedUpdateConnections)
        {
            XLogger::Xlog (XLogLevelError, "XTaldorService::XtcpConnectionCreatedHandler: " + String (C_settings.maxAcceptedUpdateConnections)
                                           + " update TCP connections already. ignore this connection");
            return;
        }

        connectionID = (int) updateConnectionIDs.XnextID (processor);

        if (connectionID <= 0 || updateConnections.count (connectionID) > 0)
        {
            XLogger::Xlog (XLogLevelError, "XTaldorService::XtcpConnectionCreatedHandler: Cannot obtain next unique ID. ignore this connection");
            return;
        }

        processor->XsetConnectionID (connectionID);
        updateConnections[connectionID] = taldorProcessor;
    }

    XLogger::Xlog (XLogLevelDebug, "******* TCP Update connection setup ID " + String (connectionID) + " -> Port:" + String (localPort));

    controlCommandListeners.Xcall ([&] (XTaldorControlCommandListener& listener)
    {
        listener.XUpdateTCPConnectionDetected (connectionID);
    });
}

void XTaldorService::XtcpConnectionRemovedHandler (XTCPProcessor* processor, int localPort)
{
    XLogger::Xlog (XLogLevelDebug, "*** Detected TCP connection removed : Port: " + String (localPort));

    if (dynamic_cast<XTCPTaldorProcessor*> (processor) == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorService::XtcpConnectionRemovedHandler: Invalid Protocol");
        return;
    }

    if (localPort != C_settings.updatePort)
        return;

    const int connectionID = processor->XgetConnectionID();
    XLogger::Xlog (XLogLevelDebug, "****** TCP connection removed ID " + String (connectionID) + " -> Port:" + String (localPort));

    bool found = false;
    {
        const ScopedLock scope (updateConnectionLock);
        const auto entry = updateConnections.find (connectionID);

        if (entry != updateConnections.end() && entry->second == processor)
        {
            updateConnections.erase (entry);
            found = true;
        }

        // An ID that another connection holds now (after a stop cleared the registry) stays
        // with that one.
        if (connectionID > 0 && (found || entry == updateConnections.end()))
            updateConnectionIDs.XreleaseID ((uint32) connectionID);
    }

    if (! found)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorService::XtcpConnectionRemovedHandler: Cannot location connection to remote. Ignore!");
        return;
    }

    controlCommandListeners.Xcall ([&] (XTaldorControlCommandListener& listener)
    {
        listener.XUpdateTCPConnectionDisconnected (connectionID);
    });
}

void XTaldorService::xclearAcceptedUpdateConnections()
{
    std::vector<int> forgotten;
    {
        const ScopedLock scope (updateConnectionLock);

        for (const auto& entry : updateConnections)
            forgotten.push_back (entry.first);

        updateConnections.clear();
        updateConnectionIDs.Xcleanup();
    }

    for (const auto connectionID : forgotten)
    {
        controlCommandListeners.Xcall ([&] (XTaldorControlCommandListener& listener)
        {
            listener.XUpdateTCPConnectionDisconnected (connectionID);
        });
    }
}

int XTaldorService::XgetAcceptedUpdateConnectionCount() const
{
    const ScopedLock scope (updateConnectionLock);
    return (int) updateConnections.size();
}

bool XTaldorService::XsendDSPTCPUpdateMessage (int connectionID, const XTaldorMessage& message)
{
    {
        const ScopedLock scope (updateConnectionLock);

        if (updateConnections.count (connectionID) == 0)
        {
            XLogger::Xlog (XLogLevelError, "XTaldorService::XsendDSPTCPUpdateMessage: No update connection with ID " + String (connectionID));
            return false;
        }
    }

    uint32 length = 0;
    const auto* frame = message.XgetOutgoingMessageBuffer (length);

    if (frame == nullptr || length == 0)
        return false;

    // The connection is held as a sender, taken under the service's server lock (which keeps
    // the server) and written after that lock was let go: a designer tool that stops reading
    // holds up its own pushes only, never those to other connections or a stop. A held
    // connection is neither retired nor deleted under the write.
    XTCPHeldProcessor target;
    {
        const ScopedLock scope (serverLock);

        if (updateServer != nullptr)
            target = updateServer->XholdConnection (connectionID);
    }

    return target != nullptr && target->XsendMessage (const_cast<unsigned char*> (frame), length);
}
