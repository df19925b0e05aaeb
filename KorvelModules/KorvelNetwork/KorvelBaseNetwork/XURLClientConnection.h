#pragma once

#include "KorvelJuceHeader.h"

// The times and bounds of an HTTP client connection.
struct XURLClientSettings
{
    // Connect and stall time-out of one request. The framework's own default here means no
    // time-out at all, so the default is the 60 s that the system's HTTP stack elsewhere uses.
    int requestTimeoutMs = 60000;
    int maxReplyBytes = 4 * 1024 * 1024;  // a longer reply is refused
    int backgroundPauseMs = 50;           // the pause between two background requests
    int readChunkBytes = 8192;            // one read of a reply without a length
};

// Receiver of the completions of background requests.
class XURLConnectionListener
{
public:
    virtual ~XURLConnectionListener() = default;
    virtual void XURLCompleted (int clientID, String url, bool isGet, int statusCode, bool& parsedOK, String reply) = 0;
};

// Performs HTTP requests: synchronous ones on the caller's thread, and queued background ones
// on the connection's own thread, reported to the listeners. Keeps the JSON of the last reply
// of each kind and reads single named values from it.
class XURLClientConnection : public Thread
{
public:
    explicit XURLClientConnection (const XURLClientSettings& settings = {});
    ~XURLClientConnection() override;

    void XaddURLListener (XURLConnectionListener* listener);
    void XremoveURLListener (XURLConnectionListener* listener);

    void XsetClientId (int id)   { clientID = id; }
    int XgetClientId() const     { return clientID; }

    void XstopClient();

    String XsendURLGetRequest (const String& url, int& statusCode, bool& parsedOK);
    String XsendURLRequest (const String& url, const String& method, const String& headers, const String& body,
                            int& statusCode, bool& parsedOK);
    String XcallURL (const String& url, bool isGet, int& statusCode, bool& parsedOK);

    bool XaddAsyncURLGetRequest (const String& url);
    bool XaddAsyncURLRequest (const String& url, const String& method, const String& headers, const String& body);
    bool XaddAsyncURLCall (const String& url, bool isGet);

    bool XgetJSONReply (bool background, var& reply);
    bool XgetJSONStringAttribute (const String& name, bool background, String& value);
    bool XgetJSONIntegerAttribute (const String& name, bool background, int& value);
    bool XgetJSONDoubleAttribute (const String& name, bool background, double& value);

    void run() override;

private:
    // How one request is made; the synchronous and background forms differ only in these.
    struct XRequest
    {
        String url;
        bool isGet = true;       // a plain GET, not posting
        String method;           // the request command when posting; empty for the default
        String headers;          // extra header lines; empty for none
        String body;             // posted data
    };

    struct XOutcome
    {
        int statusCode = 0;
        bool gotBody = false;
        String reply;
        String failure;          // which step failed, for the synchronous debugger lines
        int64 failureValue = 0;
    };

    XOutcome xperform (const XRequest& request);
    String xsynchronous (const XRequest& request, const String& operation, int& statusCode, bool& parsedOK);
    bool xqueue (const XRequest& request);
    bool xtakeFirstValue (const String& name, bool background, var& first);

    CriticalSection queueLock;
    HashMap<int64, String> requestURLs { 101 };
    HashMap<int64, bool> requestKinds { 101 };
    HashMap<int64, String> requestMethods { 101 };
    HashMap<int64, String> requestHeaders { 101 };
    HashMap<int64, String> requestBodies { 101 };
    bool running = false;
    bool threadActive = false;   // a request thread has been started and has not decided to end

    CriticalSection listenerLock;
    Array<XURLConnectionListener*> listeners;

    CriticalSection replyLock;
    var foregroundReply;
    var backgroundReply;

    std::atomic<int> clientID { 0 };
    XURLClientSettings settings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XURLClientConnection)
};
