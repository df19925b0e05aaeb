#pragma once

#include "KorvelJuceCoreHeader.h"

// The times and bounds of an HTTP client connection.
struct XURLClientSettings
{
    // The whole time of one request, from the connect to the reply's last byte: past it the
    // request is cut off. The HTTP stack's own time-outs see only a stall (a connect, or under
    // 100 bytes/s for a while), which a device that trickles its reply never makes. A
    // synchronous request may bring a shorter time of its own.
    int requestTimeoutMs = 60000;
    int maxReplyBytes = 4 * 1024 * 1024;  // a longer reply is refused
    int backgroundPauseMs = 50;           // the pause between two background requests
    int readChunkBytes = 8192;            // one read of a reply without a length
    int stopBudgetMs = 2000;              // the end's wait for the request thread; past it the thread
                                          // is handed to the clean-up manager and left to finish
    int maxQueuedRequests = 64;           // background requests waiting at once; more are refused
};

// Receiver of the completions of background requests.
class XURLConnectionListener
{
public:
    virtual ~XURLConnectionListener() = default;
    virtual void XURLCompleted (int clientID, String url, bool isGet, int statusCode, bool& parsedOK, String reply) = 0;
};

// Performs HTTP requests: synchronous ones on the caller's thread, and queued background ones
// on a request thread of the connection's own, reported to the listeners. Keeps the JSON of the
// last reply of each kind and reads single named values from it. The queue holds one request
// per URL text. What the request thread uses is shared with it, so a connection whose thread
// is still inside a request when it ends hands the thread to the clean-up manager and is gone
// at once; the thread finishes its request on the shared state and calls no listener after.
class XURLClientConnection
{
public:
    explicit XURLClientConnection (const XURLClientSettings& settings = {});
    ~XURLClientConnection();

    void XaddURLListener (XURLConnectionListener* listener);
    void XremoveURLListener (XURLConnectionListener* listener);

    void XsetClientId (int id);
    int XgetClientId() const;

    // Ends the background requests after the one in hand; the queue stays for the next start.
    void XstopClient();
    // True while a request thread works through the queue.
    bool XisRequestThreadRunning() const;

    // timeoutMs: the request's whole time, when shorter than the settings' (0: the settings').
    String XsendURLGetRequest (const String& url, int& statusCode, bool& parsedOK, int timeoutMs = 0);
    String XsendURLRequest (const String& url, const String& method, const String& headers, const String& body,
                            int& statusCode, bool& parsedOK, int timeoutMs = 0);
    String XcallURL (const String& url, bool isGet, int& statusCode, bool& parsedOK);

    // Queue a background request: false when one for the same URL waits already, or when the
    // queue holds settings.maxQueuedRequests (logged).
    bool XaddAsyncURLGetRequest (const String& url);
    bool XaddAsyncURLRequest (const String& url, const String& method, const String& headers, const String& body);
    bool XaddAsyncURLCall (const String& url, bool isGet);
    int XgetQueuedRequestCount() const;

    bool XgetJSONReply (bool background, var& reply);
    bool XgetJSONStringAttribute (const String& name, bool background, String& value);
    bool XgetJSONIntegerAttribute (const String& name, bool background, int& value);
    bool XgetJSONDoubleAttribute (const String& name, bool background, double& value);

    // How one request is made; the synchronous and background forms differ only in these.
    struct XRequest
    {
        String url;
        bool isGet = true;       // a plain GET, not posting
        String method;           // the request command when posting; empty for the default
        String headers;          // extra header lines; empty for none
        String body;             // posted data
        int timeoutMs = 0;       // the whole time, when shorter than the settings'; 0 for theirs
    };

    struct XShared;

private:
    class XRequestThread;

    String xsynchronous (const XRequest& request, const String& operation, int& statusCode, bool& parsedOK);
    bool xqueue (const XRequest& request);
    bool xtakeFirstValue (const String& name, bool background, var& first);

    std::shared_ptr<XShared> shared;
    mutable CriticalSection threadLock;
    std::unique_ptr<Thread> requestThread;  // guarded by threadLock

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XURLClientConnection)
};
