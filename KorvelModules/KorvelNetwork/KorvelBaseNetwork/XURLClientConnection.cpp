#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XURLClientConnection.h"
#include "KorvelNetwork/KorvelBaseNetwork/XMessageThreadCheck.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkThreadCleanupManager.h"
#include "KorvelUtility/XJSONReader.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XStopToken.h"
#include "KorvelUtility/XUtility.h"

#include <condition_variable>
#include <csignal>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace
{
    const String C_failureError ("error");
    const String C_failureSize ("size");
    const String C_failureRead ("read");
    const String C_failureTime ("time");
    const String C_failureStop ("stop");

    // The framework's HTTP stack waits for its sockets in select and looks again only when the
    // transfer's next timer is due, up to a second later (its speed check); its cancel closes the
    // sockets without waking that wait. A signal whose handler does nothing ends it: select is
    // never restarted after a handler, while the calls that are (SA_RESTART: reads, writes) go on
    // as if nothing came. SIGURG is ignored by default, and no socket here asks for it.
    constexpr int C_wakeSignal = SIGURG;
    constexpr int C_wakeRepeatMs = 5;

    void xignoreWake (int) {}

    bool xinstallWakeHandler()
    {
        static const bool installed = []
        {
            struct sigaction action {};
            action.sa_handler = &xignoreWake;
            sigemptyset (&action.sa_mask);
            action.sa_flags = SA_RESTART;
            return sigaction (C_wakeSignal, &action, nullptr) == 0;
        }();
        return installed;
    }

    // Cancels a stream once its request's time is over, or at once when the work of the thread
    // that makes the request is stopped (XStopToken: a proxy's command whose manager left its
    // service, a worker whose pool shuts down): the stream's own time-outs see only a stall, and
    // its connect and reads block inside the HTTP stack, so the deadline is kept by a watcher of
    // its own. The watcher only waits for the end of the request, the deadline or the stop, so
    // the end's wait for it is as long as one cancel at most. After a stop, the request's thread
    // is woken from the stack's wait until it has left the stream, so that it ends at once.
    class XStreamDeadline
    {
    public:
        XStreamDeadline (WebInputStream& streamToWatch, int budgetMs)
            : stream (streamToWatch),
              requestThread (pthread_self()),
              watcher ([this, budgetMs] { xwatch (budgetMs); })
        {
        }

        ~XStreamDeadline()
        {
            {
                const std::lock_guard<std::mutex> guard (lock);
                finished = true;
            }

            woken.notify_all();
            watcher.join();
        }

        bool XhasExpired() const
        {
            const std::lock_guard<std::mutex> guard (lock);
            return expired;
        }

        // True when the stream was cancelled for a stop rather than its deadline.
        bool XwasStopped() const
        {
            const std::lock_guard<std::mutex> guard (lock);
            return expired && stopped;
        }

        // Runs a query of the stream's state (its status, error or length) that the cancel must
        // not overlap: the framework's cancel clears the stream's handle under a lock of its own
        // that these queries do not take. The cancel happens under this lock; after it the query
        // is not made and the answer is false.
        template <typename Query>
        bool XqueryUnlessExpired (Query&& query) const
        {
            const std::lock_guard<std::mutex> guard (lock);

            if (expired)
                return false;

            query();
            return true;
        }

    private:
        void xwatch (int budgetMs)
        {
            std::unique_lock<std::mutex> guard (lock);

            woken.wait_for (guard, std::chrono::milliseconds (jmax (0, budgetMs)), [this] { return finished || stopped; });

            if (finished)
                return;

            expired = true;
            stream.cancel();

            // The request's thread cannot end before this watcher: it joins it first.
            if (stopped && xinstallWakeHandler())
                do
                    pthread_kill (requestThread, C_wakeSignal);
                while (! woken.wait_for (guard, std::chrono::milliseconds (C_wakeRepeatMs), [this] { return finished; }));
        }

        // Runs on the stopping thread: only signals the watcher.
        void xstop()
        {
            {
                const std::lock_guard<std::mutex> guard (lock);
                stopped = true;
            }

            woken.notify_all();
        }

        WebInputStream& stream;
        mutable std::mutex lock;
        std::condition_variable woken;
        bool finished = false;
        bool expired = false;
        bool stopped = false;
        const XStopToken::XAbortOnStop onStop { [this] { xstop(); } };
        const pthread_t requestThread;
        std::thread watcher;   // last: it starts once the rest is made
    };

    // Parses the reply after taking off the quoting that some devices wrap their JSON in. A reply
    // that is no JSON is common (a device's plain text) and not logged; one nested past the
    // reader's bound is a device misbehaving, and says so.
    bool xparseReply (const String& url, const String& reply, var& parsed)
    {
        const auto result = XJSONReader::XparseText (XUtility::XunescapeString (reply), parsed);

        if (result.failed() && result.getErrorMessage().contains ("nested deeper"))
            XLogger::Xlog (XLogLevelError, "XURLClientConnection: Reply of " + url + " refused: " + result.getErrorMessage());

        return result.wasOk();
    }

    struct XOutcome
    {
        int statusCode = 0;
        bool gotBody = false;
        String reply;
        String failure;          // which step failed, for the synchronous debugger lines
        int64 failureValue = 0;
    };
}

// What the connection shares with its request threads.
struct XURLClientConnection::XShared
{
    explicit XShared (const XURLClientSettings& settingsToUse) : settings (settingsToUse) {}

    XOutcome xperform (const XRequest& request) const;

    const XURLClientSettings settings;

    // The queue, one request per URL text.
    CriticalSection queueLock;
    HashMap<String, XRequest> queue { 101 };
    bool running = false;
    bool threadActive = false;   // a request thread has been started and has not decided to end

    CriticalSection listenerLock;
    Array<XURLConnectionListener*> listeners;

    CriticalSection replyLock;
    var foregroundReply;
    var backgroundReply;

    std::atomic<int> clientID { 0 };
};

// Works through the queue and ends when it is empty or the connection stops it.
class XURLClientConnection::XRequestThread : public Thread
{
public:
    explicit XRequestThread (std::shared_ptr<XShared> sharedState)
        : Thread ("URL Connection Thread"), shared (std::move (sharedState)) {}

    void run() override;

private:
    bool xtakeNext (XRequest& request);

    std::shared_ptr<XShared> shared;
};

XURLClientConnection::XURLClientConnection (const XURLClientSettings& clientSettings)
    : shared (std::make_shared<XShared> (clientSettings))
{
}

XURLClientConnection::~XURLClientConnection()
{
    XstopClient();

    // No listener hears of a request that ends after this.
    {
        const ScopedLock guard (shared->listenerLock);
        shared->listeners.clear();
    }

    std::unique_ptr<Thread> thread;
    {
        const ScopedLock guard (threadLock);
        thread = std::move (requestThread);
    }

    if (thread == nullptr)
        return;

    // The request in hand ends by its own time-out; the end waits only the stop budget for it.
    if (! XNetworkIO::XstopThread (thread.get(), shared->settings.stopBudgetMs))
    {
        XLogger::Xlog (XLogLevelError, "XURLClientConnection: Request thread still in a request after "
                                       + String (shared->settings.stopBudgetMs) + "ms. Handed to clean-up.");
        XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (thread.release());
    }
}

void XURLClientConnection::XsetClientId (int id)   { shared->clientID = id; }
int XURLClientConnection::XgetClientId() const     { return shared->clientID; }

void XURLClientConnection::XaddURLListener (XURLConnectionListener* listener)
{
    jassert (listener != nullptr);
    const ScopedLock guard (shared->listenerLock);

    if (listener != nullptr && ! shared->listeners.contains (listener))
        shared->listeners.insert (0, listener);
}

void XURLClientConnection::XremoveURLListener (XURLConnectionListener* listener)
{
    const ScopedLock guard (shared->listenerLock);
    shared->listeners.removeAllInstancesOf (listener);
}

void XURLClientConnection::XstopClient()
{
    {
        const ScopedLock guard (shared->queueLock);
        shared->running = false;
    }

    const ScopedLock guard (threadLock);

    if (requestThread != nullptr)
        requestThread->notify();
}

bool XURLClientConnection::XisRequestThreadRunning() const
{
    const ScopedLock guard (threadLock);
    return requestThread != nullptr && requestThread->isThreadRunning();
}

XOutcome XURLClientConnection::XShared::xperform (const XRequest& request) const
{
    XOutcome outcome;

    // Stopped work asks nothing more.
    if (XStopToken::XcurrentIsStopped())
    {
        outcome.failure = C_failureStop;
        return outcome;
    }

    URL url (request.url);

    // A post without a body is sent as its bare command: the framework's body upload would copy
    // from the empty block's null pointer.
    const bool postsBody = ! request.isGet && request.body.isNotEmpty();

    if (postsBody)
        url = url.withPOSTData (request.body);

    PALVET_ASSERT_NOT_MESSAGE_THREAD ("HTTP request");
    WebInputStream stream (url, postsBody);

    if (! request.isGet && ! postsBody)
        stream.withCustomRequestCommand (request.method.isNotEmpty() ? request.method : String ("POST"));
    else if (postsBody && request.method.isNotEmpty())
        stream.withCustomRequestCommand (request.method);

    if (request.headers.isNotEmpty())
        stream.withExtraHeaders (request.headers);

    const int budgetMs = request.timeoutMs > 0 ? jmin (request.timeoutMs, settings.requestTimeoutMs) : settings.requestTimeoutMs;
    stream.withConnectionTimeout (budgetMs);
    const XStreamDeadline deadline (stream, budgetMs);
    const auto cutOff = [&]
    {
        if (deadline.XwasStopped())
        {
            XLogger::Xlog (XLogLevelInfo, "XURLClientConnection: Request of " + request.url + " cut off: its work was stopped");
            outcome.failure = C_failureStop;
            return outcome;
        }

        XLogger::Xlog (XLogLevelError, "XURLClientConnection: Request of " + request.url + " cut off at its deadline of "
                                       + String (budgetMs) + " ms");
        outcome.failure = C_failureTime;
        outcome.failureValue = budgetMs;
        return outcome;
    };

    stream.connect (nullptr);
    bool failed = false;
    int64 announced = 0;

    if (! deadline.XqueryUnlessExpired ([&]
                                        {
                                            outcome.statusCode = stream.getStatusCode();
                                            failed = stream.isError();
                                            announced = stream.getTotalLength();
                                        }))
        return cutOff();

    if (failed)
    {
        outcome.failure = C_failureError;
        outcome.failureValue = outcome.statusCode;
        return outcome;
    }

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

    if (deadline.XhasExpired())
        return cutOff();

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
    outcome.reply = XUtility::XdecodeUTF8 (body.getData(), (int) body.getSize());
    return outcome;
}

String XURLClientConnection::xsynchronous (const XRequest& request, const String& operation, int& statusCode, bool& parsedOK)
{
    parsedOK = false;
    const auto outcome = shared->xperform (request);
    statusCode = outcome.statusCode;

    if (! outcome.gotBody)
    {
        const String prefix ("XURLClientConnection::" + operation);

        if (outcome.failure == C_failureError)
            XLogger::XdebugOutput (prefix + " URL called error with status code : " + String (outcome.failureValue));
        else if (outcome.failure == C_failureTime)
            XLogger::XdebugOutput (prefix + " reply not complete within " + String (outcome.failureValue) + " ms");
        else if (outcome.failure == C_failureStop)
            XLogger::XdebugOutput (prefix + " stopped before its reply was complete");
        else if (outcome.failure == C_failureSize)
            XLogger::XdebugOutput (prefix + " reply size error : " + String (outcome.failureValue));
        else
            XLogger::XdebugOutput (prefix + " read error actual size read : " + String (outcome.failureValue));

        return {};
    }

    var parsed;
    parsedOK = xparseReply (request.url, outcome.reply, parsed);
    {
        const ScopedLock guard (shared->replyLock);
        shared->foregroundReply = parsed;
    }
    return outcome.reply;
}

String XURLClientConnection::XsendURLGetRequest (const String& url, int& statusCode, bool& parsedOK, int timeoutMs)
{
    XRequest request;
    request.url = url;
    request.timeoutMs = timeoutMs;
    return xsynchronous (request, "XsendURLGetRequest", statusCode, parsedOK);
}

String XURLClientConnection::XsendURLRequest (const String& url, const String& method, const String& headers,
                                              const String& body, int& statusCode, bool& parsedOK, int timeoutMs)
{
    XRequest request;
    request.url = url;
    request.isGet = false;
    request.method = method;
    request.headers = headers;
    request.body = body;
    request.timeoutMs = timeoutMs;
    return xsynchronous (request, "XsendURLRequest", statusCode, parsedOK);
}

String XURLClientConnection::XcallURL (const String& url, bool isGet, int& statusCode, bool& parsedOK)
{
    XRequest request;
    request.url = url;
    request.isGet = isGet;
    return xsynchronous (request, "XcallURL", statusCode, parsedOK);
}

int XURLClientConnection::XgetQueuedRequestCount() const
{
    const ScopedLock guard (shared->queueLock);
    return shared->queue.size();
}

bool XURLClientConnection::xqueue (const XRequest& request)
{
    bool needStart = false;
    {
        const ScopedLock guard (shared->queueLock);

        if (shared->queue.contains (request.url))
            return false;

        if (shared->queue.size() >= shared->settings.maxQueuedRequests)
        {
            XLogger::Xlog (XLogLevelWarning, "XURLClientConnection: Request queue full ("
                                             + String (shared->settings.maxQueuedRequests) + "). Request refused.");
            return false;
        }

        shared->queue.set (request.url, request);

        if (! shared->threadActive)
        {
            shared->threadActive = true;
            shared->running = true;
            needStart = true;
        }
    }

    if (needStart)
    {
        // A fresh thread each time: the one before has decided to end and may still be on its
        // way out, so it goes to the clean-up rather than being waited for here.
        auto fresh = std::make_unique<XRequestThread> (shared);
        std::unique_ptr<Thread> previous;
        {
            const ScopedLock guard (threadLock);
            previous = std::move (requestThread);
            requestThread = std::move (fresh);
            requestThread->startThread();
        }

        if (previous != nullptr)
            XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (previous.release());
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

bool XURLClientConnection::XRequestThread::xtakeNext (XRequest& request)
{
    const ScopedLock guard (shared->queueLock);

    if (shared->running && ! threadShouldExit())
    {
        HashMap<String, XRequest>::Iterator it (shared->queue);

        if (it.next())
        {
            request = it.getValue();
            shared->queue.remove (it.getKey());
            return true;
        }
    }

    shared->running = false;
    shared->threadActive = false;
    return false;
}

void XURLClientConnection::XRequestThread::run()
{
    XRequest request;

    while (xtakeNext (request))
    {
        const auto outcome = shared->xperform (request);
        bool parsedOK = false;

        if (outcome.gotBody)
        {
            var parsed;
            parsedOK = xparseReply (request.url, outcome.reply, parsed);
            const ScopedLock guard (shared->replyLock);
            shared->backgroundReply = parsed;
        }

        Array<XURLConnectionListener*> toCall;
        {
            const ScopedLock guard (shared->listenerLock);
            toCall = shared->listeners;
        }

        for (auto* listener : toCall)
            listener->XURLCompleted (shared->clientID, request.url, request.isGet, outcome.statusCode, parsedOK, outcome.reply);

        wait (shared->settings.backgroundPauseMs);
    }
}

bool XURLClientConnection::XgetJSONReply (bool background, var& reply)
{
    const ScopedLock guard (shared->replyLock);
    reply = background ? shared->backgroundReply : shared->foregroundReply;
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
