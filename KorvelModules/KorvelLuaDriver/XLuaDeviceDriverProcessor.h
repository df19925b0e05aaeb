#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XUniqueBitID.h"
#include "KorvelLuaDriver/XLuaDeviceDriverListener.h"
#include "KorvelLuaDriver/XLuaDriverSettings.h"
#include "KorvelNetwork/KorvelBaseNetwork/XLuaNetworkListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XURLClientConnection.h"

#include <atomic>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct lua_State;
struct luaL_Reg;
class XDSPGenericParameterID;
class XDeviceGenericParameterID;
class XLuaDeviceDriverDefinition;
class XLuaSandbox;
class XTCPLuaServer;
class XTCPLuaClient;
class XUDPLuaServer;
class XUDPClient;
class XTCPProcessor;

/*  The script processor of one Lua-driven device: one sandboxed Lua state in which the driver's
    script runs, the endpoints and HTTP clients the script opened, the script timer and the
    console text that the driver editor shows.

    The processor's own thread runs the start (the chunk and LuaDriverInitialization) and every
    tick of the script timer, so that a script waiting on its device (a connect, a send, an HTTP
    request) never holds the message thread, and a panel load starts its drivers side by side.
    The endpoints' reports and the panel controls' changes enter the script on the endpoints'
    threads and the value proxies' workers, as they arrive: none of them is the message thread,
    each waits only for the script in progress, and a report delivered there may close its own
    endpoint or answer on its own connection, which a queue to another thread would not allow.
    A control's change that comes before the start has handed over is not waited for: the
    processor keeps it, and its own thread hands what it keeps to the script after the start
    (see XUIChangedHandler), so that a proxy worker never waits for a start that may itself wait
    long for the device's earlier processors.
    Every entry holds the processor's recursive lock. A thread waiting for that lock gives up
    when the processor was stopped or the endpoint it reports for was closed meanwhile, so that a
    stop or a close never waits on a thread that waits on the script.

    Stopping marks the processor and, when it gets the lock within its bound, takes the endpoints
    out of their maps and stops them outside it; a script still running past the bound is left
    to end by itself, and the processor's thread closes its endpoints then. Every handler checks
    the mark and does nothing once it is set.

    Every console message of the library operations is one line ending in "\n". Past a bound of
    the settings (memory, time of one call, endpoints per kind, queued requests) the script gets
    a console error and the processor goes on. */
class XLuaDeviceDriverProcessor : public ReferenceCountedObject,
                                  public XLuaNetworkListener,
                                  public XURLConnectionListener,
                                  public Thread
{
public:
    using Ptr = ReferenceCountedObjectPtr<XLuaDeviceDriverProcessor>;
    // Set when the processor's thread has ended, its endpoints closed; reset when it starts.
    // Shared, so that a processor that starts after this one waits for it without holding it.
    using XThreadEnd = std::shared_ptr<WaitableEvent>;

    // The bounds and times of every processor; tests change them.
    static XLuaDriverSettings C_settings;

    // The global functions a start registers in place of the manager's table, when set; for
    // tests of the processor alone.
    static const luaL_Reg* C_scriptFunctionsOverride;

    // Starts the processor's thread in place of Thread::startThread, when set; for tests of a
    // thread that cannot be started, or that starts late.
    static bool (*C_threadStartOverride) (XLuaDeviceDriverProcessor& processor);

    // Called on the processor's thread as it ends, before it closes the endpoints a stop left to
    // it, when set; for tests that hold that closing.
    static void (*C_beforeClosingLeftEndpoints) (XLuaDeviceDriverProcessor& processor);

    XLuaDeviceDriverProcessor (const String& deviceIP, const XLuaDeviceDriverDefinition* definition,
                               XDeviceGenericParameterID* deviceParameters);
    ~XLuaDeviceDriverProcessor() override;

    // The processor whose script runs in that state; null for any other state.
    static XLuaDeviceDriverProcessor* XgetProcessorOfState (lua_State* state);

    void XaddDataUpdatedListener (XLuaDeviceDriverListener* listener);
    // Also waits up to waitMs (the settings' listener wait when below 0) for a call of the
    // listener in progress on another thread; false (logged) when that call outlasted the wait,
    // and the listener must be kept alive.
    bool XremoveDataUpdatedListener (XLuaDeviceDriverListener* listener, int waitMs = -1);

    // Runs the script on the calling thread (never the message thread): a fresh sandboxed state,
    // the library's globals, the chunk, then LuaDriverInitialization. False when any step failed
    // (the reason is on the console).
    bool XstartProcessor (int processorID);
    // Hands the same start to the processor's own thread (started here when it does not run) and
    // returns at once; whenDone, when given, is told on that thread whether the script started,
    // and whenDropped, when given, that the start was dropped unrun because the processor was
    // stopped first. False (logged) when the thread could not be started; neither is told then.
    bool XstartOnThread (int processorID, std::function<void (bool started)> whenDone = {},
                         std::function<void()> whenDropped = {});
    // True from XstartOnThread until the processor's thread has run that start (or dropped it
    // because the processor was stopped first). A panel control's change that comes meanwhile
    // is kept for the script (see XUIChangedHandler).
    bool XisStartPending() const noexcept                 { return startPending.load(); }
    // The controls whose changes are kept now, waiting for the start to hand them over.
    int XgetNumberOfKeptValues() const;
    // This one was replaced by a restart: the processor that the manager files under the device's
    // address now takes the changes this one keeps when it is stopped, and those that reach it
    // after its stop (from a worker that found it before), in front of what that one keeps
    // itself. A processor stopped without being replaced drops what it keeps, with an info line.
    void XsetReplaced();
    // Marks the processor stopped, ends the timer and its sleeps, and closes every endpoint; the
    // state stays. From the mark on, every library function the script calls fails at once with
    // its failure result.
    // Waits at most waitMs (the settings' time of one call when below 0) for a script in
    // progress: when it runs longer the stop returns false (logged when it waited at all) and
    // the endpoints are closed by the processor's thread once the script has ended.
    bool XstopProcessor (int waitMs = -1);
    // The first half of a stop, without the wait: marks the processor stopped, with its endpoints
    // left for the thread to close, and tells the thread to end. A caller that stops several
    // processors marks them all first, so that their threads end side by side; the thread must
    // see the mark before it sees that it should exit, or it ends without closing what a script
    // still inside a long call leaves open.
    void XbeginStop();
    // Whether a script of the processor runs now (on any thread); never waits.
    bool XisScriptInProgress();
    // Stops (see XstopProcessor), waits for the thread within the same bound, and hands the
    // start of the given text, in place of the script, to the thread. False (logged) when the
    // old script or thread outlived the bound; nothing is started then. It waits for a script in
    // progress, so the message thread never calls it: the driver editor restarts its driver
    // through the manager (XLuaDeviceDriverManager::XrestartLuaDeviceDriverProcessing). Like any
    // stop, it drops the controls' values kept for a start that has not run.
    bool XrestartProcessor (const String& scriptText);
    // A processor of the same device, driver and device parameters, not started and filed
    // nowhere, that runs the given text in place of the driver's script: what takes this one's
    // place when a restart must not wait for this one's script. Its start, on its own thread,
    // waits until this processor's thread has ended, which closes this one's endpoints once it
    // is stopped: the new script opens its ports only after the old one let go of them. The
    // processors stopped before this one whose threads still run are not known here: the
    // manager, which keeps them, adds them (XstartAfter).
    Ptr XmakeSuccessor (const String& scriptText);
    // The same wait for another processor of the device, stopped before this one is started
    // (a reload's new driver after the clearing of the old ones), given its thread's end: call
    // before XstartOnThread, once for each such processor; the start waits for them all.
    void XstartAfter (const XThreadEnd& previousEnd);
    const XThreadEnd& XgetThreadEnd() const noexcept      { return threadEnd; }

    int XgetProcessorID() const noexcept                 { return processorID.load(); }
    const String& XgetDeviceIP() const noexcept           { return deviceIP; }
    bool XisProcessorStopped() const noexcept             { return stopped.load(); }
    // True on a thread that runs this processor's script now (a listener the script called, say).
    bool XisScriptRunningOnThisThread() const noexcept;

    String XgetConsoleMessage() const;
    void XclearConsoleLog();
    void XConsoleLog (const String& text);
    void XKorvelDesignerLog (const String& text);

    // A panel control bound to the driver changed; on the value proxy's worker thread. From the
    // start being asked for (XstartOnThread, XstartProcessor) until the start has run and handed
    // over, the change is kept and this returns at once, whatever the start waits for (its
    // thread, the processors it follows): the processor keeps the latest value of each control
    // (by object name), in the order of those latest values' arrival, so that the values handed
    // keep the order they came in and each control ends at its last value. After the start's
    // LuaDriverInitialization (a failed one too, as every later event) the processor's thread
    // hands them to LuaUIUpdatedCallback one by one; a change that comes meanwhile is kept
    // behind them, and once none is left the changes go to the script on the caller's thread
    // again, waiting only for the script in progress. A stopped processor passes a change on to
    // its successor (XsetReplaced), or drops it. Virtual so that a test may stand in for
    // the script.
    virtual void XUIChangedHandler (XDSPGenericParameterID* address, var value);

    // What the endpoints report, on their threads.
    void XtcpLuaConnectionCreatedHandler (int serverID, int connectionID, XTCPProcessor* connection, int localPort) override;
    void XtcpLuaConnectionRemovedHandler (int serverID, int connectionID, XTCPProcessor* connection, int localPort) override;
    void XtcpLuaMessageHandler (int serverID, int connectionID, MemoryBlock& data, unsigned int size) override;
    void XtcpLuaClientMessageHandler (int clientID, void* data, int size) override;
    void XudpLuaMessageHandler (int serverID, MemoryBlock& data, unsigned int size) override;

    // A background request of one of the script's HTTP clients finished; on the client's thread.
    void XURLCompleted (int clientID, String url, bool isGet, int statusCode, bool& jsonOk, String replyText) override;

    void run() override;

    // One tick of the script timer (LuaTimerCallback) on the calling thread; the processor's own
    // thread calls it whenever the timer is due.
    void XrunTimerTick();
    // The script timer's interval, 0 while it is off.
    int XgetTimerInterval() const noexcept                { return timerInterval.load(); }

    // The library operations, one per global function of the script, called while the script
    // runs (inside the lock). Set-ups give the new endpoint's ID or 0.
    int XTCPServerSetup (int port, int idleTimeoutMs);
    bool XTCPServerClose (int serverID);
    bool XTCPServerReplyMessage (int serverID, int connectionID, const MemoryBlock& data);

    int XTCPClientSetup (const String& address, int port, int idleTimeoutMs);
    bool XTCPClientClose (int clientID);
    bool XTCPClientIsConnected (int clientID);
    bool XTCPClientSendMessage (int clientID, const MemoryBlock& data);

    int XUDPServerSetup (int port);
    bool XUDPServerClose (int serverID);
    bool XUDPClientSendMessage (const String& address, int remotePort, int localPort, const MemoryBlock& data);

    // Only http:// and https:// URLs are requested; any other fails with a console line.
    int XURLClientSetup();
    bool XURLClientClose (int clientID);
    String XURLSendGetRequest (int clientID, const String& url, int& statusCode, bool& jsonOk);
    bool XURLSendBackgroundGetRequest (int clientID, const String& url);
    String XURLSendRequest (int clientID, const String& url, const String& command, const String& headers,
                            const String& body, int& statusCode, bool& jsonOk);
    bool XURLSendBackgroundRequest (int clientID, const String& url, const String& command, const String& headers,
                                    const String& body);
    // True when the attribute was found; the value is empty or 0 otherwise. While
    // LuaURLReplyCallback runs they read the reply being delivered, else the client's last
    // synchronous reply.
    bool XURLJsonGetString (int clientID, const String& name, String& value);
    bool XURLJsonGetInteger (int clientID, const String& name, int& value);
    bool XURLJsonGetDouble (int clientID, const String& name, double& value);

    bool XUIUpdateRequest (const String& objectName, const String& valueText);
    String XUIGetStatus (const String& objectName);

    void XStartTimer (int intervalMs);
    void XStopTimer();
    // Sleeps the calling thread (holding the lock) up to the settings' longest sleep.
    void XSleep (int ms);

    // Endpoints of each kind open now.
    int XgetNumberOfTCPServers() const;
    int XgetNumberOfTCPClients() const;
    int XgetNumberOfUDPServers() const;
    int XgetNumberOfURLClients() const;

private:
    enum class XEndpointKind { none, tcpServer, tcpClient, udpServer, urlClient };

    // The endpoints of one run, taken out together by a stop.
    struct XEndpoints;
    class XScriptEntry;
    // What a start reads from the driver and the device, taken when the start is asked for.
    struct XStartInput;

    std::unique_ptr<XStartInput> xmakeStartInput (std::function<void (bool)> whenDone, std::function<void()> whenDropped) const;
    // Tells the start's whenDropped, if any, that it was dropped unrun.
    static void xdropStart (std::unique_ptr<XStartInput> input);
    void xsetScriptOverride (const String& scriptText);
    bool xrunStart (int id, const XStartInput& input);
    void xrunPendingStart();
    // On the processor's thread before its start: waits until every processor it follows has
    // ended its thread (and so closed its endpoints). False when this one was stopped meanwhile.
    bool xawaitPredecessor();
    // Marks a start pending or not, under startLock (held by the caller).
    void xsetStartPending (bool pending);
    // A control's change as the script gets it: the object name and the value as text.
    struct XKeptValue
    {
        std::string name;
        std::string text;
    };

    // Keeps the change, or passes it on when stopped (true), or says it goes to the script now
    // (false).
    bool xkeepOrPassOn (const XKeptValue& change);
    // Under keptLock: the change becomes its control's latest, at the end of the order.
    void xkeep (const XKeptValue& change);
    // Under keptLock: empties what is kept, oldest first.
    std::vector<XKeptValue> xtakeAllKept();
    // A start was asked for: not stopped, and the changes are kept until it has handed over.
    void xresumeKeeping();
    // The change to the script on the calling thread, waiting for the script in progress; with
    // unlessKeeping it is kept instead when a start was asked for meanwhile. False when the
    // processor was stopped.
    bool xdeliverChange (const XKeptValue& change, bool unlessKeeping);
    // LuaUIUpdatedCallback with the change; inside the script entry.
    void xcallChanged (const XKeptValue& change);
    // After the start, on the thread that ran it: hands over what is kept, oldest first, until
    // none is left; then the changes go to the script directly.
    void xhandOverKept();
    // What a stopped processor kept: to its successor, in front of that one's own, or dropped.
    void xpassOnKept (std::vector<XKeptValue> values);
    // Takes values a stopped predecessor kept, in front of its own kept values.
    void xinheritKept (std::vector<XKeptValue> values);
    // The processor filed under the device's address now, when this one was replaced.
    Ptr xsuccessor() const;
    bool xhasKeptToHand() const;
    void xrunDueTick();
    void xtick (bool onlyWhileRunning);
    int xmsUntilDue() const;
    // Takes the lock within waitMs, in steps that let a leaving script hand it over.
    bool xenterWithin (int waitMs);
    // Takes the endpoints out under the lock (held by the caller) and stops them outside it.
    void xcloseAllHeld();
    // On the processor's thread at its end: the endpoints a stop could not close in time.
    void xmarkStopped();
    void xcloseLeftEndpoints();

    bool xenterScript (XEndpointKind kind, int endpointID);
    bool xisEndpointFiled (XEndpointKind kind, int endpointID) const;
    void xleaveScript();
    // One protected call into the script (pushing its arguments included); false with the error
    // text (errorIsText: the error value was a string or a number, or a bound ended the call).
    bool xprotected (const std::function<int (lua_State*)>& push, const char* global, String& errorText, bool& errorIsText);
    void xcallScript (const char* callback, const std::function<int (lua_State*)>& pushArguments, bool timer);
    void xconsoleAppend (const String& text, bool tellListeners);
    void xreportConnection (const char* callback, int serverID, int connectionID);
    void xcloseEndpoints (std::unique_ptr<XEndpoints> endpoints);
    void xstopTCPClient (std::unique_ptr<XTCPLuaClient> client);
    void xstopURLClient (std::unique_ptr<XURLClientConnection> client);
    void xretireEndpoints();
    // Stops what a close took out, or files it for the idle thread when the close came from
    // that endpoint's own report.
    void xcloseTaken (std::unique_ptr<XEndpoints> taken, bool ownReport);
    // The four kinds of endpoints handled alike: filed under a new ID of their kind, found by ID
    // (a console line when none is filed), and closed (taken out, their ID given back, stopped).
    template <typename Endpoint>
    using XEndpointMap = std::map<int, std::unique_ptr<Endpoint>> XEndpoints::*;
    template <typename Endpoint>
    int xfileEndpoint (XEndpointMap<Endpoint> map, XUnique32BitID XEndpoints::* ids, std::unique_ptr<Endpoint> endpoint,
                       const std::function<void (Endpoint&, int)>& giveID);
    template <typename Endpoint>
    Endpoint* xfindEndpoint (XEndpointMap<Endpoint> map, int id, const String& operation, const char* what);
    template <typename Endpoint>
    bool xcloseEndpoint (XEndpointMap<Endpoint> map, XUnique32BitID XEndpoints::* ids, XEndpointKind kind, int id,
                         const char* operation, const char* what);
    bool xqueueRequest (XURLClientConnection& client, const String& operation, const std::function<bool()>& queue);
    // Whether the endpoint's own report is being delivered on this thread: it is then stopped
    // by the idle thread rather than by its own.
    bool xisOwnReport (XEndpointKind kind, int endpointID) const;
    // The set-up's bound of that kind: false (with a console line) when the script holds that
    // many already. Called with mapLock held.
    bool xwithinBound (size_t open, int bound, const char* operation, const char* what);
    XURLClientConnection* xfindURLClient (int clientID, const String& operation);
    bool xcheckURL (const String& url, const String& operation);
    // The whole time a synchronous request of the script may take: what is left of the call.
    int xrequestBudgetMs (const String& operation);
    String xobjectName (XDSPGenericParameterID* address) const;
    void xmakeAddress (XDSPGenericParameterID& address, const String& objectName, bool withProtocol) const;

    const String deviceIP;
    const XLuaDeviceDriverDefinition* const definition;
    XDeviceGenericParameterID* const deviceParameters;

    std::atomic<int> processorID { 0 };
    std::atomic<bool> stopped { false };
    std::atomic<bool> replyFlag { false };
    std::atomic<int> timerInterval { 0 };
    std::atomic<int64> nextTickMs { 0 };      // the steady clock's ms when the timer is due next
    std::atomic<bool> startPending { false };
    std::atomic<bool> closePending { false }; // a stop left the endpoints to the thread

    mutable CriticalSection startLock;        // guards the four below; never held across a script
    String scriptOverride;
    std::unique_ptr<XStartInput> pendingStart;
    std::vector<XThreadEnd> predecessorEnds;  // the ends of the processors this one follows
    const XThreadEnd threadEnd { std::make_shared<WaitableEvent> (true) };

    CriticalSection lock;                     // recursive: guards the script state
    int entryDepth = 0;                       // guarded by lock
    WaitableEvent lockReleased;               // signalled whenever an entry leaves the script
    WaitableEvent stopSignal { true };        // set by a stop, reset by a start: ends the script's sleeps
    std::unique_ptr<XLuaSandbox> sandbox;     // guarded by lock

    mutable CriticalSection mapLock;          // guards the endpoint maps; never held across a script or a stop
    std::unique_ptr<XEndpoints> endpoints;    // guarded by mapLock
    std::unique_ptr<XEndpoints> retired;      // closed from their own reports, stopped by the idle thread; guarded by mapLock
    int retiredSerial = 0;                    // guarded by mapLock

    // Guards the six below, and the changes of `stopped` by a start or a stop: a change is kept,
    // or passed on by a stopped processor, never both. Never held across a script.
    mutable CriticalSection keptLock;
    std::list<XKeptValue> kept;               // the latest change of each control, in their arrival's order
    std::unordered_map<std::string, std::list<XKeptValue>::iterator> keptByName;
    std::atomic<bool> keeping { true };       // changes are kept rather than handed to the script; read without the lock too
    bool keptBoundLogged = false;
    bool replaced = false;                    // by a restart: see XsetReplaced

    mutable CriticalSection consoleLock;
    String console;                           // guarded by consoleLock

    XNetworkListenerList<XLuaDeviceDriverListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XLuaDeviceDriverProcessor)
};
