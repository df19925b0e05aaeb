// The library operations of the script processor that open, use and close the script's
// endpoints and HTTP clients. They run while the script runs, inside the processor lock; the
// endpoint maps are read and changed under mapLock, and an endpoint found there is used after
// mapLock is let go: only the script (inside the processor lock) and a stop (which takes the
// processor lock first) take endpoints out of the maps.

#include "KorvelLuaDriver/XLuaDeviceDriverProcessor.h"

#include "KorvelLuaDriver/XLuaDriverEndpoints.h"
#include "KorvelLuaDriver/XLuaSandbox.h"

namespace
{
    // Takes the endpoint filed under the ID out of its map and gives its ID back.
    template <typename Endpoint>
    std::unique_ptr<Endpoint> xtakeOut (std::map<int, std::unique_ptr<Endpoint>>& map, XUnique32BitID& ids, int id)
    {
        const auto found = map.find (id);

        // An unknown ID gives null and leaves both the map and the ID store as they were.
        if (found == map.end())
            return nullptr;

        // The owner is moved out before the erase, since erasing the entry first would destroy the
        // endpoint with it.
        auto endpoint = std::move (found->second);
        map.erase (found);
        // The ID goes back only once the map holds nothing under it, so a new endpoint given the
        // same number cannot meet the old entry.
        ids.XreleaseID ((uint32) id);
        return endpoint;
    }

    // Gives a plain pointer and leaves ownership in the map, so the result is good only as long as
    // the endpoint stays filed. The caller holds mapLock for the lookup.
    template <typename Endpoint>
    Endpoint* xfind (const std::map<int, std::unique_ptr<Endpoint>>& map, int id)
    {
        const auto found = map.find (id);
        return found != map.end() ? found->second.get() : nullptr;
    }
}

// Tells whether one more endpoint may be opened, given the number open before it is added. With a
// bound of 4, 3 open ones pass and 4 are refused; a bound of 0 refuses the first.
bool XLuaDeviceDriverProcessor::xwithinBound (size_t open, int bound, const char* operation, const char* what)
{
    // Both sides are widened to a signed type, so a negative bound compares as less than zero open
    // endpoints and refuses, where an unsigned compare would turn it into a huge number.
    if ((int64) open < (int64) bound)
        return true;

    XConsoleLog (String (operation) + ": Error the script holds " + String (bound) + " " + what
                 + " already, the most it may open\n");
    return false;
}

// Ends the life of endpoints already out of the maps, either here or by handing them on through
// retired. It takes mapLock itself for the second way, and xcloseEndpoint has let that lock go
// before it calls.
void XLuaDeviceDriverProcessor::xcloseTaken (std::unique_ptr<XEndpoints> taken, bool ownReport)
{
    if (! ownReport)
    {
        xcloseEndpoints (std::move (taken));
        return;
    }

    // An endpoint closed from its own report is stopped by the idle thread, never by its own.
    const ScopedLock mapGuard (mapLock);

    // The store is made when the first endpoint is retired, so null simply means that none waits.
    if (retired == nullptr)
        retired = std::make_unique<XEndpoints>();

    // The key is a running serial and not the script's ID. That ID has been given back already,
    // and if it were handed out again and retired too, filing under it would overwrite the first
    // endpoint and destroy it right here.
    const int key = ++retiredSerial;

    // One key serves the four loops because each kind has a map of its own. It relies on taken
    // holding at most one endpoint of a kind, which is how xcloseEndpoint fills it.
    for (auto& server : taken->tcpServers)    retired->tcpServers[key] = std::move (server.second);
    for (auto& client : taken->tcpClients)    retired->tcpClients[key] = std::move (client.second);
    for (auto& server : taken->udpServers)    retired->udpServers[key] = std::move (server.second);
    for (auto& client : taken->urlClients)    retired->urlClients[key] = std::move (client.second);
}


// Files a new endpoint and returns its ID, taking ownership. The endpoint must not be null, and
// map and ids must belong to the same kind, because xcloseEndpoint later gives the ID back to the
// store it is told.
template <typename Endpoint>
int XLuaDeviceDriverProcessor::xfileEndpoint (XEndpointMap<Endpoint> map, XUnique32BitID XEndpoints::* ids,
                                              std::unique_ptr<Endpoint> endpoint, const std::function<void (Endpoint&, int)>& giveID)
{
    const ScopedLock mapGuard (mapLock);
    // Drawing the ID and filing under it happen in one hold of mapLock, so no other holder of the
    // lock sees an ID in use without its endpoint.
    const int id = (int) ((*endpoints).*ids).XnextID (endpoint.get());
    // The endpoint learns its ID before the move below, which leaves this pointer null.
    giveID (*endpoint, id);
    ((*endpoints).*map)[id] = std::move (endpoint);
    return id;
}

// Looks an endpoint up for one operation of the script and logs a miss under that operation's
// name. The caller gets no ownership and must not keep the pointer beyond the operation.
template <typename Endpoint>
Endpoint* XLuaDeviceDriverProcessor::xfindEndpoint (XEndpointMap<Endpoint> map, int id, const String& operation, const char* what)
{
    Endpoint* endpoint = nullptr;
    {
        const ScopedLock mapGuard (mapLock);
        endpoint = xfind ((*endpoints).*map, id);
    }

    // The line is logged after mapLock is let go, so writing it holds up nobody who waits for the
    // maps.
    if (endpoint == nullptr)
        XConsoleLog (operation + ": Error cannot find " + what + " ID : " + String (id) + "\n");

    return endpoint;
}

// Closes in two steps: the endpoint leaves its map under mapLock, then is stopped without that
// lock. Once it is out, its ID finds nothing, so closing the same ID twice logs an error and
// returns false the second time.
template <typename Endpoint>
bool XLuaDeviceDriverProcessor::xcloseEndpoint (XEndpointMap<Endpoint> map, XUnique32BitID XEndpoints::* ids, XEndpointKind kind,
                                                int id, const char* operation, const char* what)
{
    // The single endpoint travels in a bundle of the same type as the full set, so xcloseTaken can
    // deal with any kind without being a template.
    auto taken = std::make_unique<XEndpoints>();
    {
        const ScopedLock mapGuard (mapLock);
        auto endpoint = xtakeOut ((*endpoints).*map, (*endpoints).*ids, id);

        if (endpoint != nullptr)
            ((*taken).*map)[id] = std::move (endpoint);
    }

    // The bundle stays empty only if the ID was not found, so this test stands for the lookup's
    // result.
    if (((*taken).*map).empty())
    {
        XConsoleLog (String (operation) + ": Error cannot find " + what + " ID : " + String (id) + "\n");
        return false;
    }

    // The kind goes along with the ID because each kind draws from its own ID store: a TCP server
    // and a TCP client may both have ID 1, and only one of them may be the one reporting.
    xcloseTaken (std::move (taken), xisOwnReport (kind, id));
    return true;
}

//==============================================================================
// TCP servers

int XLuaDeviceDriverProcessor::XTCPServerSetup (int port, int idleTimeoutMs)
{
    // Each set-up operation here returns 0 for failure, so the script can test the ID it gets.
    if (port <= 0)
    {
        XConsoleLog ("XTCPServerSetup: Error setup TCP server at Port : " + String (port) + "\n");
        return 0;
    }

    {
        // mapLock covers just the count and is free again while the port is opened. The count
        // cannot grow in between, as the set-ups run inside the processor lock.
        const ScopedLock mapGuard (mapLock);

        if (! xwithinBound (endpoints->tcpServers.size(), C_settings.maxTCPServers, "XTCPServerSetup", "TCP servers"))
            return 0;
    }

    // One try at the port: the script waits for the set-up, and a busy port stays busy.
    XTCPServerSettings settings;
    settings.listenAttempts = 1;
    settings.processorStopWaitMs = C_settings.endpointStopWaitMs;

    bool ok = false;
    auto server = std::make_unique<XTCPLuaServer> (port, XNetworkProtocolController, ok, settings);

    // The constructor reports through ok. A server that failed was never filed and has no ID, so
    // leaving here destroys it with nothing to undo.
    if (! ok)
    {
        XConsoleLog ("XTCPServerSetup: Error creating TCP Server Port : " + String (port) + "\n");
        return 0;
    }

    server->XsetDeviceAddress (deviceIP);
    // A negative timeout from the script is raised to 0, so -5 is passed on as 0.
    server->XoverrideProcessorIdleTimeoutValue (jmax (0, idleTimeoutMs));
    server->XaddLuaServerListener (this);

    // The plain pointer is taken now because server is null once it has been moved into the map.
    auto* started = server.get();
    const int id = xfileEndpoint<XTCPLuaServer> (&XEndpoints::tcpServers, &XEndpoints::tcpServerIDs, std::move (server),
                                                 [] (XTCPLuaServer& filed, int given) { filed.XsetServerId (given); });
    // The thread starts last, when address, timeout, listener and ID are all set, so a report from
    // it can already name the server.
    started->startThread();
    return id;
}

bool XLuaDeviceDriverProcessor::XTCPServerClose (int serverID)
{
    return xcloseEndpoint (&XEndpoints::tcpServers, &XEndpoints::tcpServerIDs, XEndpointKind::tcpServer, serverID,
                           "XTCPServerClose", "server");
}

bool XLuaDeviceDriverProcessor::XTCPServerReplyMessage (int serverID, int connectionID, const MemoryBlock& data)
{
    auto* server = xfindEndpoint (&XEndpoints::tcpServers, serverID, "XTCPServerReplyMessage", "server");

    if (server == nullptr)
        return false;

    // The send works on a copy that lives until it returns, so whatever it does to the buffer
    // cannot reach the caller's const data.
    MemoryBlock bytes (data);
    return server->XsendMessageToConnection (connectionID, bytes.getData(), (unsigned int) bytes.getSize());
}

//==============================================================================
// TCP clients

int XLuaDeviceDriverProcessor::XTCPClientSetup (const String& address, int port, int idleTimeoutMs)
{
    if (address.isEmpty() || port < 1)
    {
        XConsoleLog ("XTCPClientSetup: Invalid TCP IP and Port : " + address + ":" + String (port) + "\n");
        return 0;
    }

    {
        const ScopedLock mapGuard (mapLock);

        if (! xwithinBound (endpoints->tcpClients.size(), C_settings.maxTCPClients, "XTCPClientSetup", "TCP clients"))
            return 0;
    }

    String target (address);
    auto client = std::make_unique<XTCPLuaClient> (target, port);
    client->XoverrideConnectionIdleTimeoutValue (jmax (0, idleTimeoutMs));
    client->XaddLuaServerListener (this);

    auto* started = client.get();
    const int id = xfileEndpoint<XTCPLuaClient> (&XEndpoints::tcpClients, &XEndpoints::tcpClientIDs, std::move (client),
                                                 [] (XTCPLuaClient& filed, int given) { filed.XsetClientId (given); });
    // Started only after filing, so the client has its ID and listener by then. The ID is returned
    // whatever comes of the connection; XTCPClientIsConnected tells the script about that.
    started->XstartClient();
    return id;
}

bool XLuaDeviceDriverProcessor::XTCPClientClose (int clientID)
{
    return xcloseEndpoint (&XEndpoints::tcpClients, &XEndpoints::tcpClientIDs, XEndpointKind::tcpClient, clientID,
                           "XTCPClientClose", "client");
}

// False stands for an unknown ID as well as for a client without a connection; only the unknown ID
// leaves a line in the log.
bool XLuaDeviceDriverProcessor::XTCPClientIsConnected (int clientID)
{
    auto* client = xfindEndpoint (&XEndpoints::tcpClients, clientID, "XTCPClientIsConnected", "client");
    return client != nullptr && client->XisTCPConnected();
}

bool XLuaDeviceDriverProcessor::XTCPClientSendMessage (int clientID, const MemoryBlock& data)
{
    auto* client = xfindEndpoint (&XEndpoints::tcpClients, clientID, "XTCPClientSendMessage", "client");

    if (client == nullptr)
        return false;

    MemoryBlock bytes (data);
    // The send needs somewhere to put this value, but it is not passed on: the script gets the
    // send's result alone.
    bool created = false;
    return client->XsendMessage (bytes.getData(), (unsigned int) bytes.getSize(), created);
}

//==============================================================================
// UDP

int XLuaDeviceDriverProcessor::XUDPServerSetup (int port)
{
    if (port <= 0)
    {
        XConsoleLog ("XUDPServerSetup: Invalid UDP Server Port : " + String (port) + "\n");
        return 0;
    }

    {
        const ScopedLock mapGuard (mapLock);

        if (! xwithinBound (endpoints->udpServers.size(), C_settings.maxUDPServers, "XUDPServerSetup", "UDP servers"))
            return 0;
    }

    bool ok = false;
    auto server = std::make_unique<XUDPLuaServer> (port, ok);

    // As with TCP, a server whose constructor failed is dropped before it gets an ID or a place in
    // the map.
    if (! ok)
    {
        XConsoleLog ("XUDPServerSetup: Error creating UDP Server Port : " + String (port) + "\n");
        return 0;
    }

    server->XsetDeviceAddress (deviceIP);
    server->XaddLuaServerListener (this);

    auto* started = server.get();
    const int id = xfileEndpoint<XUDPLuaServer> (&XEndpoints::udpServers, &XEndpoints::udpServerIDs, std::move (server),
                                                 [] (XUDPLuaServer& filed, int given) { filed.XsetServerId (given); });
    // Starting comes after filing and uses the plain pointer kept above, since the map now owns
    // the server.
    started->startThread();
    return id;
}

bool XLuaDeviceDriverProcessor::XUDPServerClose (int serverID)
{
    return xcloseEndpoint (&XEndpoints::udpServers, &XEndpoints::udpServerIDs, XEndpointKind::udpServer, serverID,
                           "XUDPServerClose", "server");
}

// Sends one datagram through a single sender shared by all the script's UDP sends. It has no ID,
// is not counted against a bound, and is made by the first send.
bool XLuaDeviceDriverProcessor::XUDPClientSendMessage (const String& address, int remotePort, int localPort,
                                                       const MemoryBlock& data)
{
    XUDPClient* sender = nullptr;
    bool made = false;
    {
        const ScopedLock mapGuard (mapLock);

        if (endpoints->udpSender == nullptr)
        {
            // The script sends inside the processor lock, which every control change and timer
            // tick of the driver waits for: a send to a name never waits for its lookup. Until the
            // name's first lookup has ended the send fails at once, with a line, and from then on
            // it goes to the address kept for the name (looked up again behind the sends now and
            // then), so one datagram is lost where a wait would hold the whole driver.
            XUDPClientSettings settings;
            settings.nameLookupWaitMs = 0;
            endpoints->udpSender = std::make_unique<XUDPClient> (settings);
            made = true;
        }

        sender = endpoints->udpSender.get();
    }

    // Only the send that made the sender starts it, and does so after mapLock is let go; later
    // sends find it in endpoints and skip this.
    if (made)
        sender->XstartClient();

    String target (address);
    MemoryBlock bytes (data);

    if (sender->XsendMessage (target, remotePort, localPort, bytes.getData(), (unsigned int) bytes.getSize()))
        return true;

    XConsoleLog ("XUDPClientSendMessage: Error sending UDP message to remote " + address + ":" + String (remotePort) + "\n");
    return false;
}

//==============================================================================
// HTTP

int XLuaDeviceDriverProcessor::XURLClientSetup()
{
    XURLClientSettings settings;
    settings.requestTimeoutMs = C_settings.urlRequestTimeoutMs;
    settings.maxQueuedRequests = C_settings.maxQueuedRequests;

    // Here the lock is held from the count to the filing, unlike in the TCP and UDP set-ups, so
    // this method does its own filing in place of xfileEndpoint.
    const ScopedLock mapGuard (mapLock);

    if (! xwithinBound (endpoints->urlClients.size(), C_settings.maxURLClients, "XURLClientSetup", "URL clients"))
        return 0;

    auto client = std::make_unique<XURLClientConnection> (settings);
    const int id = (int) endpoints->urlClientIDs.XnextID (client.get());
    // ID and listener are set before the client is filed, thus before the script can name it in a
    // request.
    client->XsetClientId (id);
    client->XaddURLListener (this);
    endpoints->urlClients[id] = std::move (client);
    return id;
}

bool XLuaDeviceDriverProcessor::XURLClientClose (int clientID)
{
    return xcloseEndpoint (&XEndpoints::urlClients, &XEndpoints::urlClientIDs, XEndpointKind::urlClient, clientID,
                           "XURLClientClose", "client");
}

XURLClientConnection* XLuaDeviceDriverProcessor::xfindURLClient (int clientID, const String& operation)
{
    return xfindEndpoint (&XEndpoints::urlClients, clientID, operation, "client");
}

bool XLuaDeviceDriverProcessor::xcheckURL (const String& url, const String& operation)
{
    // The HTTP stack would read a file:// URL from the host's disk (and speak other schemes):
    // a driver asks its device over the web, nothing else.
    const String scheme = url.trimStart().upToFirstOccurrenceOf (":", false, false).toLowerCase();

    if ((scheme == "http" || scheme == "https") && url.trimStart().substring (scheme.length()).startsWith ("://"))
        return true;

    XConsoleLog (operation + ": Error only http:// and https:// URLs are allowed : " + url + "\n");
    return false;
}

// Gives the time a waiting request may take: the configured timeout or what is left of the
// script's current call, whichever is less. With a timeout of 5000 ms and 1200 ms left, the result
// is 1200.
int XLuaDeviceDriverProcessor::xrequestBudgetMs (const String& operation)
{
    int budget = C_settings.urlRequestTimeoutMs;
    {
        // The running script holds this lock already; it is re-entrant, so taking it again on the
        // same thread does not block. Without a sandbox the configured timeout stands alone.
        const ScopedLock guard (lock);

        if (sandbox != nullptr)
            budget = jmin (budget, sandbox->XgetRemainingCallMs());
    }

    // A result of 0 or less is logged and returned as it is, so callers must test for more than 0
    // before they send.
    if (budget <= 0)
        XConsoleLog (operation + ": Error no time is left in this call of the script for a request\n");

    return budget;
}

String XLuaDeviceDriverProcessor::XURLSendGetRequest (int clientID, const String& url, int& statusCode, bool& jsonOk)
{
    const String operation ("XLuaDeviceDriverProcessor::XURLSendGetRequest");
    // These values stand for the exits that send nothing: unknown client, refused URL or no time
    // left. A 400 with an empty reply therefore need not have come from the device.
    statusCode = 400;
    jsonOk = false;
    auto* client = xfindURLClient (clientID, operation);

    if (client == nullptr || ! xcheckURL (url, operation))
        return {};

    // The budget is worked out last, just before the request, so it reflects the time left at that
    // moment.
    const int budget = xrequestBudgetMs (operation);
    return budget > 0 ? client->XsendURLGetRequest (url, statusCode, jsonOk, budget) : String();
}

String XLuaDeviceDriverProcessor::XURLSendRequest (int clientID, const String& url, const String& command,
                                                   const String& headers, const String& body, int& statusCode, bool& jsonOk)
{
    const String operation ("XLuaDeviceDriverProcessor::XURLSendRequest");
    // Set first for the same reason as in XURLSendGetRequest, as this method can leave by the same
    // three ways before sending.
    statusCode = 400;
    jsonOk = false;
    auto* client = xfindURLClient (clientID, operation);

    if (client == nullptr || ! xcheckURL (url, operation))
        return {};

    const int budget = xrequestBudgetMs (operation);
    return budget > 0 ? client->XsendURLRequest (url, command, headers, body, statusCode, jsonOk, budget) : String();
}

// Runs the given queueing step if the client has room. The step is called before this returns and
// is not kept, which is what lets callers capture their arguments by reference.
bool XLuaDeviceDriverProcessor::xqueueRequest (XURLClientConnection& client, const String& operation,
                                               const std::function<bool()>& queue)
{
    // The count is taken before the new request joins: with a limit of 10, a request is let in
    // while 9 wait and refused while 10 do. XURLClientSetup gives the client the same limit.
    if (client.XgetQueuedRequestCount() >= C_settings.maxQueuedRequests)
    {
        XConsoleLog (operation + ": Error " + String (C_settings.maxQueuedRequests)
                     + " requests wait already, the most a client may queue\n");
        return false;
    }

    return queue();
}

bool XLuaDeviceDriverProcessor::XURLSendBackgroundGetRequest (int clientID, const String& url)
{
    const String operation ("XLuaDeviceDriverProcessor::XURLSendBackgroundGetRequest");
    auto* client = xfindURLClient (clientID, operation);

    if (client == nullptr || ! xcheckURL (url, operation))
        return false;

    // The result tells of the queueing, not of how the request ends. No time budget is asked for,
    // as the script does not wait for the reply.
    return xqueueRequest (*client, operation, [client, &url] { return client->XaddAsyncURLGetRequest (url); });
}

bool XLuaDeviceDriverProcessor::XURLSendBackgroundRequest (int clientID, const String& url, const String& command,
                                                           const String& headers, const String& body)
{
    const String operation ("XLuaDeviceDriverProcessor::XURLSendBackgroundRequest");
    auto* client = xfindURLClient (clientID, operation);

    if (client == nullptr || ! xcheckURL (url, operation))
        return false;

    // The lambda captures the local client pointer and all arguments by reference, so it must not
    // outlive this call.
    return xqueueRequest (*client, operation, [&] { return client->XaddAsyncURLRequest (url, command, headers, body); });
}

bool XLuaDeviceDriverProcessor::XURLJsonGetString (int clientID, const String& name, String& value)
{
    // The processor lock is held over both the lookup and the read, so a stop, which needs it
    // first, cannot take the client away in between.
    const ScopedLock guard (lock);
    value.clear();
    auto* client = xfindURLClient (clientID, "XURLJsonGetString");

    // The value is emptied again on failure because the getter may have written to it; the caller
    // sees an empty string whenever the result is false.
    if (client == nullptr || ! client->XgetJSONStringAttribute (name, replyFlag.load(), value))
    {
        value.clear();
        return false;
    }

    return true;
}

bool XLuaDeviceDriverProcessor::XURLJsonGetInteger (int clientID, const String& name, int& value)
{
    const ScopedLock guard (lock);
    value = 0;
    auto* client = xfindURLClient (clientID, "XURLJsonGetInteger");

    // A failed read also leaves 0, so only the return value tells a missing attribute from one
    // that is really 0.
    if (client == nullptr || ! client->XgetJSONIntegerAttribute (name, replyFlag.load(), value))
    {
        value = 0;
        return false;
    }

    return true;
}

bool XLuaDeviceDriverProcessor::XURLJsonGetDouble (int clientID, const String& name, double& value)
{
    const ScopedLock guard (lock);
    value = 0.0;
    auto* client = xfindURLClient (clientID, "XURLJsonGetDouble");

    // As with integers, 0.0 is a valid reading only when true is returned.
    if (client == nullptr || ! client->XgetJSONDoubleAttribute (name, replyFlag.load(), value))
    {
        value = 0.0;
        return false;
    }

    return true;
}

//==============================================================================
// Counts

int XLuaDeviceDriverProcessor::XgetNumberOfTCPServers() const
{
    // The counts take mapLock alone, so asking does not wait for a running script to leave the
    // processor lock. With no endpoint set at all the answer is 0.
    const ScopedLock mapGuard (mapLock);
    return endpoints != nullptr ? (int) endpoints->tcpServers.size() : 0;
}

int XLuaDeviceDriverProcessor::XgetNumberOfTCPClients() const
{
    const ScopedLock mapGuard (mapLock);
    // A client closed from its own report has left this map for retired and is no longer counted,
    // even before it is stopped.
    return endpoints != nullptr ? (int) endpoints->tcpClients.size() : 0;
}

int XLuaDeviceDriverProcessor::XgetNumberOfUDPServers() const
{
    const ScopedLock mapGuard (mapLock);
    // The shared sender of XUDPClientSendMessage is kept outside this map and does not count as a
    // server.
    return endpoints != nullptr ? (int) endpoints->udpServers.size() : 0;
}

int XLuaDeviceDriverProcessor::XgetNumberOfURLClients() const
{
    const ScopedLock mapGuard (mapLock);
    // This is the same map size that XURLClientSetup holds against its bound.
    return endpoints != nullptr ? (int) endpoints->urlClients.size() : 0;
}
