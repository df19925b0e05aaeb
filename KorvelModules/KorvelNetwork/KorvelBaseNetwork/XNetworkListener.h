#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelUtility/XCallsInProgress.h"
#include "KorvelUtility/XHandOns.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XStopToken.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class XTCPProcessor;

// The protocol an endpoint speaks; it selects the connection processor of a TCP server and is
// passed along by the receive loops of the UDP servers.
enum XNetworkProtocol : int
{
    XNetworkProtocolCabrelon = 0,
    XNetworkProtocolTaldor = 1,
    XNetworkProtocolIP232 = 2,
    XNetworkProtocolNone = 3,
    XNetworkProtocolController = 4,
    XNetworkProtocolTaldor3rdPartyControl = 5
};

// Where a datagram came from: the sender's IPv4 address as dotted text and its port. Empty
// (port 0) when the receive loop did not record it.
//
// arrival: the message's place in the order in which the UDP servers' receive loops read their
// messages, numbered as each is handed to a processor (XUDPServer::xassignProcessor); it only
// grows, across every server of the process and their restarts. The pooled processors hand
// messages on in no fixed order: a listener that keeps a sender's state in the order the sender
// sent it compares these. 0: not numbered (a path without a pool, a test's own call), which such
// a listener takes as it comes.
struct XDatagramSource
{
    String address;
    int port = 0;
    uint64 arrival = 0;

    bool XisEmpty() const   { return address.isEmpty(); }
};

// Receiver of the 1000 ms network tick. Called on the message thread.
class XNetworkTimerListener
{
public:
    virtual ~XNetworkTimerListener() = default;
    virtual void XtimerCallback() = 0;
};

// Told of a server's events, never while the server holds its lock. Listeners may be added and
// removed at any time (see XNetworkListenerList); once the server's stop has returned, none is
// in a call or called again, unless the stop's budget ran out (logged).
class XServerListener
{
public:
    virtual ~XServerListener() = default;

    // On the TCP server's accept thread, before the processor's thread starts; the processor
    // joins the server's list once started.
    virtual void XtcpConnectionCreatedHandler (XTCPProcessor* processor, int localPort) = 0;

    // On the message thread during the network tick, just before the processor is retired;
    // the pointer must not be kept.
    virtual void XtcpConnectionRemovedHandler (XTCPProcessor* processor, int localPort) = 0;

    // One complete request, the first requestLength bytes of request, on the connection's
    // processor thread. On entry *replyLength holds what the caller set (see the processor);
    // the listener writes its reply at the start of reply (it may enlarge the block) and sets
    // *replyLength to the bytes to send back, 0 for none.
    virtual void XtcpMessageHandler (int connectionID, MemoryBlock& request, unsigned int requestLength,
                                     MemoryBlock& reply, unsigned int* replyLength, unsigned char* result) = 0;

    // One datagram, the first length bytes of the block, on a pooled processor thread.
    virtual void XudpMessageHandler (MemoryBlock& datagram, unsigned int length, unsigned char* result) = 0;

    // The same with the address the message's datagram came from, for listeners that check
    // their senders; by default the source is dropped and the call above made.
    virtual void XudpMessageFromHandler (MemoryBlock& datagram, unsigned int length, const XDatagramSource& source,
                                         unsigned char* result)
    {
        ignoreUnused (source);
        XudpMessageHandler (datagram, length, result);
    }
};

// The channel from a connection processor back to its server.
class XServerProcessListener
{
public:
    virtual ~XServerProcessListener() = default;

    virtual void XincomingTCPMessageHandler (int connectionID, MemoryBlock& request, unsigned int requestLength,
                                             MemoryBlock& reply, unsigned int* replyLength, unsigned char* result) = 0;
    virtual void XincomingUDPMessageHandler (MemoryBlock& datagram, unsigned int length, unsigned char* result) = 0;

    // The same with the datagram's source; by default the source is dropped.
    virtual void XincomingUDPMessageFromHandler (MemoryBlock& datagram, unsigned int length, const XDatagramSource& source,
                                                 unsigned char* result)
    {
        ignoreUnused (source);
        XincomingUDPMessageHandler (datagram, length, result);
    }
};

// Asked by a filtering UDP receive loop, on the server's thread, for every message while the
// server's filter switch is on; setting *drop discards the message.
class XMessageFilterListener
{
public:
    virtual ~XMessageFilterListener() = default;
    virtual void XcheckMessageFilter (XNetworkProtocol protocol, void* data, unsigned int length, bool* drop) = 0;
};

// The listener list of every server, processor, tick and service of the transport: most
// recently added first, no duplicates, never a null entry.
//
// Xadd and Xremove may come from any thread at any time, also from inside a call of the list.
// Xcall takes a snapshot under the list's own lock and calls it outside that lock, so that a
// listener may add, remove or call back into its owner; a listener removed while a call runs
// is not called by it any more, and one added is first called by the next call.
//
// The rule for deleting a listener: Xremove waits for nothing, so a call of that listener on
// another thread may still be in progress when it returns. Whoever deletes a listener (or the
// object a listener points into) first detaches it with XremoveAndWait, which also waits, within
// its budget, for the calls in progress on other threads; when that budget runs out, the
// listener must be kept alive. A call in progress on the removing thread itself (a listener
// that removes itself) is not waited for.
//
// A listener that outlives the list's owner (a service that outlives its clients) is added with
// XaddLasting instead, naming the count of calls (XCallsInProgress) that its own end waits for:
// the list counts each call of it there as it chooses the listener, before it lets go of its
// lock, so that a call the list has begun is counted before it can reach the listener. Such a
// listener leaves with Xremove, which waits for nothing; its end, once it has left every list,
// waits for that count and frees nothing a begun call will touch.
template <typename ListenerType>
class XNetworkListenerList
{
public:
    XNetworkListenerList() = default;

    void Xadd (ListenerType* listener)
    {
        xadd (listener, nullptr);
    }

    // Adds a listener whose every call is counted in `calls` from the moment the list chooses
    // it (under the list's lock) until the call has returned. Added again, it keeps its place
    // and takes the new count; added again with Xadd, it keeps its place and its count.
    void XaddLasting (ListenerType* listener, XCallsInProgress& calls)
    {
        xadd (listener, &calls);
    }

    void Xremove (ListenerType* listener)
    {
        const std::lock_guard<std::mutex> guard (lock);
        xerase (listener);
    }

    // Removes the listener and waits up to waitMs until no call of it on another thread is in
    // progress. True when none is; from then on the list never calls it again.
    bool XremoveAndWait (ListenerType* listener, int waitMs)
    {
        std::unique_lock<std::mutex> guard (lock);
        xerase (listener);
        return xwaitForCalls (guard, std::vector<ListenerType*> { listener }, waitMs);
    }

    // The same, for the remove operation of an owner that names itself in `remover`: when the
    // wait runs out, the error line "<remover>: A call of the listener did not end in time." is
    // logged, and the caller must keep the listener alive.
    bool XremoveAndWait (ListenerType* listener, int waitMs, const char* remover)
    {
        if (XremoveAndWait (listener, waitMs))
            return true;

        XLogger::Xlog (XLogLevelError, String (remover) + ": A call of the listener did not end in time.");
        return false;
    }

    // Removes every listener and waits up to waitMs for the calls in progress on other threads,
    // also those of listeners removed before: once it returned true the list may be deleted.
    bool XremoveAllAndWait (int waitMs)
    {
        std::unique_lock<std::mutex> guard (lock);
        listeners.clear();
        return xwaitForCalls (guard, nullptr, waitMs);
    }

    // The same for a list that its callers keep alive (a server's hub, which its processors
    // hold): waits only for the calls of the plain listeners it removed now, not for those of a
    // lasting one (XaddLasting) nor of a listener removed before: those outlive the list's owner
    // and guard their own end (XCallsInProgress).
    // A second such removal while the first still waits waits for the same calls: both callers
    // may delete what the first detached once they return.
    bool XremoveAllAndWaitForTheirCalls (int waitMs)
    {
        std::unique_lock<std::mutex> guard (lock);
        std::vector<ListenerType*> removed;

        for (const auto& entry : listeners)
            if (entry.counted == nullptr)
                removed.push_back (entry.listener);

        listeners.clear();

        auto waitedFor = removed;
        waitedFor.insert (waitedFor.end(), detaching.begin(), detaching.end());

        if (waitedFor.empty())
            return true;

        detaching.insert (detaching.end(), removed.begin(), removed.end());
        const bool ended = xwaitForCalls (guard, waitedFor, waitMs);

        for (auto* listener : removed)
            detaching.erase (std::find (detaching.begin(), detaching.end(), listener));

        return ended;
    }

    bool XisEmpty() const
    {
        const std::lock_guard<std::mutex> guard (lock);
        return listeners.empty();
    }

    template <typename Callback>
    void Xcall (Callback&& callback) const
    {
        xcall (callback, false);
    }

    // The same for what stopped work would hand on: a listener is called only while the calling
    // thread's work (XStopToken) is not stopped, so a stop that comes during one listener's call
    // leaves the listeners after it uncalled.
    template <typename Callback>
    void XcallUnlessStopped (Callback&& callback) const
    {
        xcall (callback, true);
    }

private:
    // A listener and the count its calls are held in (none for a plain listener).
    struct XEntry
    {
        ListenerType* listener;
        XCallsInProgress* counted;
    };

    static auto xis (const ListenerType* listener)
    {
        return [listener] (const XEntry& entry) { return entry.listener == listener; };
    }

    void xadd (ListenerType* listener, XCallsInProgress* counted)
    {
        if (listener == nullptr)
            return;

        const std::lock_guard<std::mutex> guard (lock);
        const auto found = std::find_if (listeners.begin(), listeners.end(), xis (listener));

        // A plain Xadd of a listener added lasting keeps its count: an owner that knows nothing
        // of the count must not let the listener's end free it under a call.
        if (found == listeners.end())
            listeners.insert (listeners.begin(), { listener, counted });
        else if (counted != nullptr)
            found->counted = counted;
    }

    // With the lock held.
    void xerase (const ListenerType* listener)
    {
        listeners.erase (std::remove_if (listeners.begin(), listeners.end(), xis (listener)), listeners.end());
    }

    template <typename Callback>
    void xcall (Callback& callback, bool unlessStopped) const
    {
        std::vector<ListenerType*> snapshot;
        {
            const std::lock_guard<std::mutex> guard (lock);

            if (listeners.empty())
                return;

            for (const auto& entry : listeners)
                snapshot.push_back (entry.listener);
        }

        const auto thread = std::this_thread::get_id();

        for (auto* listener : snapshot)
        {
            if (unlessStopped && XStopToken::XcurrentIsStopped())
                return;

            // Ends after the record (declared before it): the last this call touches of a
            // lasting listener is its count.
            std::optional<XCallsInProgress::XCall> counted;
            {
                const std::lock_guard<std::mutex> guard (lock);
                const auto found = std::find_if (listeners.begin(), listeners.end(), xis (listener));

                if (found == listeners.end())
                    continue;  // removed since the snapshot

                calls.push_back ({ listener, thread });

                // Still listed, so still alive: counted before the lock goes, the call holds its
                // listener's end until it has returned.
                if (found->counted != nullptr)
                    counted.emplace (*found->counted);
            }

            const XCallRecord record (*this, listener, thread);
            callback (*listener);
        }
    }

    struct XCall
    {
        ListenerType* listener;
        std::thread::id thread;
    };

    // Takes the call off the list of calls in progress when the call ends, also by an exception.
    struct XCallRecord
    {
        XCallRecord (const XNetworkListenerList& owningList, ListenerType* calledListener, std::thread::id callingThread)
            : list (owningList), listener (calledListener), thread (callingThread) {}

        ~XCallRecord()
        {
            {
                const std::lock_guard<std::mutex> guard (list.lock);

                for (auto call = list.calls.begin(); call != list.calls.end(); ++call)
                {
                    if (call->listener == listener && call->thread == thread)
                    {
                        list.calls.erase (call);
                        break;
                    }
                }
            }

            list.callEnded.notify_all();
        }

        const XNetworkListenerList& list;
        ListenerType* listener;
        std::thread::id thread;
    };

    // With the lock held: waits for the calls on other threads of the listeners named, of every
    // one when null.
    bool xwaitForCalls (std::unique_lock<std::mutex>& guard, std::nullptr_t, int waitMs)
    {
        return xwaitUntilNone (guard, waitMs, [] (ListenerType*) { return true; });
    }

    bool xwaitForCalls (std::unique_lock<std::mutex>& guard, const std::vector<ListenerType*>& waitedFor, int waitMs)
    {
        return xwaitUntilNone (guard, waitMs, [&] (ListenerType* listener)
        {
            return std::find (waitedFor.begin(), waitedFor.end(), listener) != waitedFor.end();
        });
    }

    template <typename Waited>
    bool xwaitUntilNone (std::unique_lock<std::mutex>& guard, int waitMs, Waited&& isWaitedFor)
    {
        const auto self = std::this_thread::get_id();

        return callEnded.wait_for (guard, std::chrono::milliseconds (jmax (0, waitMs)), [&]
        {
            for (const auto& call : calls)
                if (call.thread != self && isWaitedFor (call.listener))
                    return false;

            return true;
        });
    }

    mutable std::mutex lock;
    mutable std::condition_variable callEnded;
    std::vector<XEntry> listeners;
    mutable std::vector<XCall> calls;
    // The listeners that a removal of all (XremoveAllAndWaitForTheirCalls) detached and still
    // waits for; under lock.
    std::vector<ListenerType*> detaching;

    JUCE_DECLARE_NON_COPYABLE (XNetworkListenerList)
};

// The server side of a server's processors: hands their requests and datagrams to the server's
// listeners. A server and each of its processors share it, so that a processor that outlives its
// server (one still inside a listener call when the server stopped, handed to the clean-up
// manager) never calls into a deleted server. Its hand-ons are those of the server's run: once
// the server's stop has requested it, a processor hands nothing on any more, and the stop waits for
// no call of the server's own thread (handOns).
class XServerListenerHub : public XServerProcessListener
{
public:
    void XincomingTCPMessageHandler (int connectionID, MemoryBlock& request, unsigned int requestLength,
                                     MemoryBlock& reply, unsigned int* replyLength, unsigned char* result) override
    {
        const XCallsInProgress::XCall counted (handingOn);
        const XHandOns::XCall call (handOns);
        bool taken = false;

        if (call.hasBegun() && xpredecessorHasEnded())
            serverListeners.XcallUnlessStopped ([&] (XServerListener& listener)
            {
                taken = true;
                listener.XtcpMessageHandler (connectionID, request, requestLength, reply, replyLength, result);
            });

        // A request that no listener took (none attached, or the server stopped) is not answered:
        // the length on entry is the block's size, which would send the block back.
        if (! taken && replyLength != nullptr)
            *replyLength = 0;
    }

    void XincomingUDPMessageHandler (MemoryBlock& datagram, unsigned int length, unsigned char* result) override
    {
        XincomingUDPMessageFromHandler (datagram, length, {}, result);
    }

    void XincomingUDPMessageFromHandler (MemoryBlock& datagram, unsigned int length, const XDatagramSource& source,
                                         unsigned char* result) override
    {
        const XCallsInProgress::XCall counted (handingOn);
        const XHandOns::XCall call (handOns);

        if (! call.hasBegun() || ! xpredecessorHasEnded())
            return;

        serverListeners.XcallUnlessStopped ([&] (XServerListener& listener)
        {
            listener.XudpMessageFromHandler (datagram, length, source, result);
        });
    }

    // The server's stop: from now on nothing is handed on, the listeners are detached, and the
    // calls in progress of those still attached (their owners may delete them right after the
    // stop) are waited for, within waitMs; a lasting listener's call (XaddLasting, counted for
    // its own end) is not.
    // True when none of those calls outlived the wait.
    bool XstopHandingOn (int waitMs)
    {
        handOns.XstopRun();
        return serverListeners.XremoveAllAndWaitForTheirCalls (waitMs);
    }

    // For a listener added lasting (XaddLasting), which outlives the server's stop and whose end
    // waits for its counted call in progress: detached without waiting for that call.
    void XremoveLasting (XServerListener* listener)     { serverListeners.Xremove (listener); }

    // Called by a server once it holds its port, before its threads start: the hub follows the
    // hub of the server that held the same port before (an owner's start right after its stop),
    // so that its hand-ons call the listeners only once the old one's hand-ons in progress have
    // ended, or their own run stops. Keeps neither the old hub nor its listeners alive.
    enum class XPortKind { tcp, udp };

    static void XtakePort (const std::shared_ptr<XServerListenerHub>& hub, XPortKind kind, int port)
    {
        static std::mutex portLock;
        static std::map<std::pair<XPortKind, int>, std::weak_ptr<XServerListenerHub>> lastOfPort;
        const std::lock_guard<std::mutex> guard (portLock);

        // Bounded by the ports in use: the hubs that are gone have no call to wait for.
        for (auto entry = lastOfPort.begin(); entry != lastOfPort.end();)
            entry = entry->second.expired() ? lastOfPort.erase (entry) : std::next (entry);

        auto& last = lastOfPort[{ kind, port }];
        hub->predecessor = last;
        last = hub;
    }

    XNetworkListenerList<XServerListener> serverListeners;
    XHandOns handOns;

private:
    // Within a hand-on: true once no hand-on of the previous hub of the port runs, false when
    // this hand-on's run stopped first (it then hands nothing on).
    bool xpredecessorHasEnded()
    {
        const auto previous = predecessor.lock();
        return previous == nullptr || previous->handingOn.XwaitForNoneUnlessStopped();
    }

    // Every hand-on, counted from before it looks at the stop, so that a hub that follows this
    // one sees each hand-on that may still call a listener.
    XCallsInProgress handingOn;
    std::weak_ptr<XServerListenerHub> predecessor;   // set before the server's threads start
};

// The stop of a server by an owner that is its lasting listener (XaddLastingServerListener), whose
// end waits for the calls counted for it: the listener leaves without waiting for its
// call, the stop waits for none, and a thread still in a call is left to end on its own, logged
// as "<stopper>: The thread of the <what> is still in a listener call. Left to end on its own.".
// True when a thread of the server is in such a call (the server's own thread then must not be
// waited for either, XisHandingOn).
template <typename Server, typename Listener>
bool XstopServerOfLastingListener (Server& server, Listener* listener, const String& stopper, const String& what)
{
    server.XremoveLastingListener (listener);
    server.XstopServer();

    if (! server.XisHandingOn())
        return false;

    XLogger::Xlog (XLogLevelError, stopper + ": The thread of the " + what + " is still in a listener call. Left to end on its own.");
    return true;
}
