#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XURLClientConnection.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

namespace
{
    const String C_failureError ("error");
    const String C_failureSize ("size");
    const String C_failureRead ("read");

    // Parses the reply after taking off the quoting that some devices wrap their JSON in.
    bool xparseReply (const String& reply, var& parsed)
    {
        return JSON::parse (XUtility::XunescapeString (reply), parsed).wasOk();
    }
}

XURLClientConnection::XURLClientConnection (const XURLClientSettings& clientSettings)
    : Thread ("URL Connection Thread"),
      settings (clientSettings)
{
}

XURLClientConnection::~XURLClientConnection()
{
    XstopClient();

    // The thread ends after the request in hand, which its own time-out bounds.
    signalThreadShouldExit();
    notify();
    waitForThreadToExit (-1);
}

void XURLClientConnection::XaddURLListener (XURLConnectionListener* listener)
{
    jassert (listener != nullptr);
    const ScopedLock guard (listenerLock);

    if (listener != nullptr && ! listeners.contains (listener))
        listeners.insert (0, listener);
}

void XURLClientConnection::XremoveURLListener (XURLConnectionListener* listener)
{
    const ScopedLock guard (listenerLock);
    listeners.removeAllInstancesOf (listener);
}

void XURLClientConnection::XstopClient()
{
    {
        const ScopedLock guard (queueLock);
        running = false;
    }
    notify();
}

XURLClientConnection::XOutcome XURLClientConnection::xperform (const XRequest& request)
{
    XOutcome outcome;
    URL url (request.url);

    if (! request.isGet)
        url = url.withPOSTData (request.body);

    WebInputStream stream (url, ! request.isGet);

    if (! request.isGet && request.method.isNotEmpty())
        stream.withCustomRequestCommand (request.method);

    if (request.headers.isNotEmpty())
        stream.withExtraHeaders (request.headers);

    stream.withConnectionTimeout (settings.requestTimeoutMs);
    stream.connect (nullptr);
    outcome.statusCode = stream.getStatusCode();

    if (stream.isError())
    {
        outcome.failure = C_failureError;
        outcome.failureValue = outcome.statusCode;
        return outcome;
    }

    const int64 announced = stream.getTotalLength();

    if (announced == 0 || announced > settings.maxReplyBytes)
    {
        outcome.failure = C_failureSize;
        outcome.failureValue = announced;
        return outcome;
    }

    // A reply with a length is read up to it; one without is read to the end of the stream.
    MemoryBlock body;
    const int64 limit = announced > 0 ? announced : (int64) settings.maxReplyBytes + 1;
    int lastRead = 0;

    while ((int64) body.getSize() < limit)
    {
        const int chunk = (int) jmin ((int64) settings.readChunkBytes, limit - (int64) body.getSize());
        const auto offset = body.getSize();
        body.setSize (offset + (size_t) chunk);
        lastRead = stream.read (static_cast<char*> (body.getData()) + offset, chunk);
        body.setSize (offset + (size_t) jmax (0, lastRead));

        if (lastRead <= 0)
            break;
    }

    if ((int64) body.getSize() > settings.maxReplyBytes)
    {
        XLogger::Xlog (XLogLevelError, "XURLClientConnection: Reply of " + request.url + " longer than "
                                       + String (settings.maxReplyBytes) + " bytes. Dropped!");
        outcome.failure = C_failureSize;
        outcome.failureValue = (int64) body.getSize();
        return outcome;
    }

    if (body.getSize() == 0)
    {
        outcome.failure = C_failureRead;
        outcome.failureValue = lastRead;
        return outcome;
    }

    outcome.gotBody = true;
    outcome.reply = String::fromUTF8 (static_cast<const char*> (body.getData()), (int) body.getSize());
    return outcome;
}

String XURLClientConnection::xsynchronous (const XRequest& request, const String& operation, int& statusCode, bool& parsedOK)
{
    parsedOK = false;
    const auto outcome = xperform (request);
    statusCode = outcome.statusCode;

    if (! outcome.gotBody)
    {
        const String prefix ("XURLClientConnection::" + operation);

        if (outcome.failure == C_failureError)
            Logger::outputDebugString (prefix + " URL called error with status code : " + String (outcome.failureValue));
        else if (outcome.failure == C_failureSize)
            Logger::outputDebugString (prefix + " reply size error : " + String (outcome.failureValue));
        else
            Logger::outputDebugString (prefix + " read error actual size read : " + String (outcome.failureValue));

        return {};
    }

    var parsed;
    parsedOK = xparseReply (outcome.reply, parsed);
    {
        const ScopedLock guard (replyLock);
        foregroundReply = parsed;
    }
    return outcome.reply;
}

String XURLClientConnection::XsendURLGetRequest (const String& url, int& statusCode, bool& parsedOK)
{
    XRequest request;
    request.url = url;
    return xsynchronous (request, "XsendURLGetRequest", statusCode, parsedOK);
}

String XURLClientConnection::XsendURLRequest (const String& url, const String& method, const String& headers,
                                              const String& body, int& statusCode, bool& parsedOK)
{
    XRequest request;
    request.url = url;
    request.isGet = false;
    request.method = method;
    request.headers = headers;
    request.body = body;
    return xsynchronous (request, "XsendURLRequest", statusCode, parsedOK);
}

String XURLClientConnection::XcallURL (const String& url, bool isGet, int& statusCode, bool& parsedOK)
{
    XRequest request;
    request.url = url;
    request.isGet = isGet;
    return xsynchronous (request, "XcallURL", statusCode, parsedOK);
}

bool XURLClientConnection::xqueue (const XRequest& request)
{
    const int64 key = request.url.hashCode64();
    bool needStart = false;
    {
        const ScopedLock guard (queueLock);

        if (requestURLs.contains (key) || requestKinds.contains (key))
            return false;

        requestURLs.set (key, request.url);
        requestKinds.set (key, request.isGet);
        requestMethods.set (key, request.method);
        requestHeaders.set (key, request.headers);
        requestBodies.set (key, request.body);

        if (! threadActive)
        {
            threadActive = true;
            needStart = true;
        }
    }

    if (needStart)
    {
        // A thread that has just decided to end returns at once; wait for it before restarting.
        waitForThreadToExit (-1);
        startThread();
    }

    return true;
}

bool XURLClientConnection::XaddAsyncURLGetRequest (const String& url)
{
    XRequest request;
    request.url = url;
    return xqueue (request);
}

bool XURLClientConnection::XaddAsyncURLRequest (const String& url, const String& method, const String& headers,
                                                const String& body)
{
    XRequest request;
    request.url = url;
    request.isGet = false;
    request.method = method;
    request.headers = headers;
    request.body = body;
    return xqueue (request);
}

bool XURLClientConnection::XaddAsyncURLCall (const String& url, bool isGet)
{
    XRequest request;
    request.url = url;
    request.isGet = isGet;
    return xqueue (request);
}

void XURLClientConnection::run()
{
    {
        const ScopedLock guard (queueLock);
        running = true;
    }

    while (! threadShouldExit())
    {
        XRequest request;
        {
            const ScopedLock guard (queueLock);

            if (! running || requestURLs.size() == 0)
            {
                running = false;
                threadActive = false;
                return;
            }

            bool found = false;

            for (HashMap<int64, String>::Iterator it (requestURLs); it.next();)
            {
                const int64 key = it.getKey();

                if (requestKinds.contains (key))
                {
                    request.url = it.getValue();
                    request.isGet = requestKinds[key];
                    request.method = requestMethods[key];
                    request.headers = requestHeaders[key];
                    request.body = requestBodies[key];
                    requestURLs.remove (key);
                    requestKinds.remove (key);
                    requestMethods.remove (key);
                    requestHeaders.remove (key);
                    requestBodies.remove (key);
                    found = true;
                    break;
                }
            }

            if (! found)
            {
                running = false;
                threadActive = false;
                return;
            }
        }

        const auto outcome = xperform (request);
        bool parsedOK = false;

        if (outcome.gotBody)
        {
            var parsed;
            parsedOK = xparseReply (outcome.reply, parsed);
            const ScopedLock guard (replyLock);
            backgroundReply = parsed;
        }

        Array<XURLConnectionListener*> toCall;
        {
            const ScopedLock guard (listenerLock);
            toCall = listeners;
        }

        for (auto* listener : toCall)
            listener->XURLCompleted (clientID, request.url, request.isGet, outcome.statusCode, parsedOK, outcome.reply);

        wait (settings.backgroundPauseMs);
    }

    const ScopedLock guard (queueLock);
    running = false;
    threadActive = false;
}

bool XURLClientConnection::XgetJSONReply (bool background, var& reply)
{
    const ScopedLock guard (replyLock);
    reply = background ? backgroundReply : foregroundReply;
    return true;
}

bool XURLClientConnection::xtakeFirstValue (const String& name, bool background, var& first)
{
    if (name.isEmpty())
        return false;

    var reply;
    XgetJSONReply (background, reply);

    auto* object = reply.getDynamicObject();

    if (object == nullptr || ! object->hasProperty (name))
        return false;

    const var& property = object->getProperty (name);

    if (! property.isArray() || property.size() < 1)
        return false;

    first = property[0];
    return true;
}

bool XURLClientConnection::XgetJSONStringAttribute (const String& name, bool background, String& value)
{
    var first;
    const bool ok = xtakeFirstValue (name, background, first) && first.isString();
    value = ok ? first.toString() : String();
    return ok;
}

bool XURLClientConnection::XgetJSONIntegerAttribute (const String& name, bool background, int& value)
{
    var first;
    const bool ok = xtakeFirstValue (name, background, first) && first.isInt();
    value = ok ? (int) first : 0;
    return ok;
}

bool XURLClientConnection::XgetJSONDoubleAttribute (const String& name, bool background, double& value)
{
    var first;
    const bool ok = xtakeFirstValue (name, background, first) && first.isDouble();
    value = ok ? (double) first : 0.0;
    return ok;
}
