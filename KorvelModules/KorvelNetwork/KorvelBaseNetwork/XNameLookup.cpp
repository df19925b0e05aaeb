#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNameLookup.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XStopToken.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <netdb.h>
#include <netinet/in.h>

namespace
{
    using XAddresses = XNameLookup::XAddresses;

    XAddresses xaddressesOf (const addrinfo* list)
    {
        XAddresses addresses;

        for (auto* entry = list; entry != nullptr; entry = entry->ai_next)
        {
            if (entry->ai_addr == nullptr || entry->ai_addrlen > sizeof (sockaddr_storage))
                continue;

            XNameLookup::XAddress address;
            address.family = entry->ai_family;
            address.type = entry->ai_socktype;
            address.protocol = entry->ai_protocol;
            address.length = entry->ai_addrlen;
            std::memcpy (&address.address, entry->ai_addr, entry->ai_addrlen);
            addresses.push_back (address);
        }

        return addresses;
    }

    // The addresses of a host and port; numericOnly looks at the text alone (no lookup). The
    // error of getaddrinfo, 0 when it found some.
    int xresolve (const std::string& host, const std::string& port, bool numericOnly, XAddresses& addresses)
    {
        addrinfo hints {};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_NUMERICSERV | (numericOnly ? AI_NUMERICHOST : 0);
        addrinfo* list = nullptr;
        const int error = ::getaddrinfo (host.c_str(), port.c_str(), &hints, &list);

        if (error == 0)
        {
            addresses = xaddressesOf (list);
            ::freeaddrinfo (list);
        }

        return error != 0 ? error : (addresses.empty() ? EAI_NONAME : 0);
    }

    // One lookup of a name and port, shared by every caller that waits for it.
    struct XLookup
    {
        std::mutex lock;
        std::condition_variable ended;
        bool done = false;          // under lock
        double doneAt = 0.0;        // under lock, once done: when it ended
        XAddresses addresses;       // under lock, once done
        int error = 0;              // under lock, once done: getaddrinfo's, 0 when it found some
    };

    using XLookupPtr = std::shared_ptr<XLookup>;

    // The lookups still running, by name and port. Never destroyed: a helper thread may end
    // after the program's statics are gone.
    struct XLookups
    {
        std::mutex lock;
        std::condition_variable ended;  // a lookup ended: there is room for another
        std::map<std::string, XLookupPtr> running;  // under lock
    };

    XLookups& xlookups()
    {
        static auto* const lookups = new XLookups();
        return *lookups;
    }

    std::chrono::steady_clock::duration xtimeLeft (double deadline)
    {
        const std::chrono::duration<double, std::milli> left (deadline - Time::getMillisecondCounterHiRes());
        return std::chrono::duration_cast<std::chrono::steady_clock::duration> (left);
    }

    std::string xkeyOf (const String& name, int port)
    {
        return name.toStdString() + ":" + std::to_string (port);
    }

    // The lookup of the name and port under way, or a new one on a helper thread. Past the bound
    // it waits for room until the deadline or the stop of the calling work. None when there was
    // no room in time (logged unless `quietWhenFull`), no thread could be started (logged) or the
    // work was stopped.
    XLookupPtr xstart (const String& name, int port, double deadline, const String& caller, const String& budget,
                       bool quietWhenFull = false)
    {
        const std::string host = name.toStdString();
        const std::string service = std::to_string (port);
        const std::string key = xkeyOf (name, port);
        auto& registry = xlookups();

        // The stop wakes a wait for room among the lookups, and stays seen when its token is
        // cleared again before the wait looks (a client stopped and started at once). It is
        // registered and let go without the registry's lock held, as the stop runs it.
        std::atomic<bool> stopCame { false };
        const XStopToken::XAbortOnStop wakeForRoom ([&registry, &stopCame]
        {
            const std::lock_guard<std::mutex> guard (registry.lock);
            stopCame = true;
            registry.ended.notify_all();
        });

        std::unique_lock<std::mutex> guard (registry.lock);
        registry.ended.wait_for (guard, xtimeLeft (deadline), [&registry, &key, &stopCame]
        {
            return registry.running.size() < XNameLookup::C_maxLookups || registry.running.count (key) != 0
                     || stopCame.load();
        });

        if (stopCame.load())
            return nullptr;

        const auto running = registry.running.find (key);

        if (running != registry.running.end())
            return running->second;

        if (registry.running.size() >= XNameLookup::C_maxLookups)
        {
            if (quietWhenFull)
                return nullptr;

            XLogger::Xlog (XLogLevelError, caller + ": " + String ((int) XNameLookup::C_maxLookups) + " name lookups are "
                                           + "still running; no lookup of " + name + " within " + budget + ".");
            return nullptr;
        }

        auto lookup = std::make_shared<XLookup>();
        registry.running[key] = lookup;

        try
        {
            std::thread ([lookup, host, service, key, &registry]
            {
                XAddresses found;
                const int error = xresolve (host, service, false, found);
                {
                    const std::lock_guard<std::mutex> registryGuard (registry.lock);
                    registry.running.erase (key);
                }
                registry.ended.notify_all();
                {
                    const std::lock_guard<std::mutex> lookupGuard (lookup->lock);
                    lookup->addresses = std::move (found);
                    lookup->error = error;
                    lookup->doneAt = Time::getMillisecondCounterHiRes();
                    lookup->done = true;
                }
                lookup->ended.notify_all();
            }).detach();
        }
        catch (...)
        {
            // No thread to look the name up (none could be made, or no memory for its state):
            // nobody would ever end this lookup, so it leaves the registry at once and fails.
            registry.running.erase (key);
            registry.ended.notify_all();
            XLogger::Xlog (XLogLevelError, caller + ": no thread could be started to look up " + name + ".");
            return nullptr;
        }

        return lookup;
    }

    // Waits until the lookup ended, the deadline passed or the calling work was stopped. True when
    // it ended; `stopped` tells a stop that came before or meanwhile, also one cleared again since.
    bool xwait (const XLookupPtr& lookup, double deadline, bool& stopped)
    {
        // The stop wakes this wait alone (the others of the lookup wait on), and stays seen when
        // its token is cleared again before the wait looks. It is registered and let go without
        // the lookup's lock held, as the stop runs it.
        std::atomic<bool> stopCame { false };
        const XStopToken::XAbortOnStop wake ([&lookup, &stopCame]
        {
            const std::lock_guard<std::mutex> guard (lookup->lock);
            stopCame = true;
            lookup->ended.notify_all();
        });

        std::unique_lock<std::mutex> guard (lookup->lock);
        lookup->ended.wait_for (guard, xtimeLeft (deadline), [&lookup, &stopCame] { return lookup->done || stopCame.load(); });
        stopped = stopCame.load();
        return lookup->done && ! stopped;
    }

    XAddresses xaddressesOf (const XLookupPtr& lookup)
    {
        const std::lock_guard<std::mutex> guard (lookup->lock);
        return lookup->addresses;
    }

    bool xisDone (const XLookupPtr& lookup)
    {
        const std::lock_guard<std::mutex> guard (lookup->lock);
        return lookup->done;
    }

    double xdoneAt (const XLookupPtr& lookup)
    {
        const std::lock_guard<std::mutex> guard (lookup->lock);
        return lookup->doneAt;
    }

    // True when getaddrinfo's error says the lookup could not be had (the resolver silent, its
    // time-out over, or failing), not that the resolver said the name has no address.
    bool xisUnanswered (int error)
    {
       #ifdef EAI_NODATA
        if (error == EAI_NODATA)
            return false;
       #endif

        return error != 0 && error != EAI_NONAME;
    }

    // True when the lookup found nothing because it could not be had.
    bool xcouldNotBeHad (const XLookupPtr& lookup)
    {
        const std::lock_guard<std::mutex> guard (lookup->lock);
        return lookup->addresses.empty() && xisUnanswered (lookup->error);
    }

    int xerrorOf (const XLookupPtr& lookup)
    {
        const std::lock_guard<std::mutex> guard (lookup->lock);
        return lookup->error;
    }

    std::atomic<int> keptMs { XNameLookup::C_keptMs };
    std::atomic<int> failureKeptMs { XNameLookup::C_failureKeptMs };

    // The IPv4 address of a datagram's host that needs no lookup: a number as it stands, and the
    // loopback for "localhost" and the names under it, which are the loopback wherever they are
    // asked (no resolver is asked for them, so a sender that never waits reaches them at once).
    bool xreadDatagramNumber (const String& host, String& number)
    {
        in_addr ipv4 {};

        if (XNameLookup::XreadIPv4 (host, ipv4))
            number = host;
        else if (host.equalsIgnoreCase ("localhost") || host.endsWithIgnoreCase (".localhost"))
            number = "127.0.0.1";
        else
            return false;

        return true;
    }

    //==========================================================================
    // The kept names of the datagrams.
    struct XKeptName
    {
        XLookupPtr lookup;          // the lookup under way, if any
        bool settled = false;       // a lookup ended: `addresses` is what it found
        XAddresses addresses;
        int error = 0;              // getaddrinfo's of the lookup that gave `addresses`
        double settledAt = 0.0;     // when the lookup that gave `addresses` ended
        uint64 lastAsked = 0;
        bool keptThroughFailure = false;   // a lookup again could not be had: `addresses` are the earlier ones
    };

    struct XKeptNames
    {
        std::mutex lock;
        std::map<std::string, XKeptName> names;   // under lock
        uint64 asks = 0;                          // under lock
    };

    // Never destroyed, as the lookups' registry.
    XKeptNames& xkeptNames()
    {
        static auto* const kept = new XKeptNames();
        return *kept;
    }

    bool xhasIPv4 (const XAddresses& addresses)
    {
        return std::any_of (addresses.begin(), addresses.end(), [] (const XNameLookup::XAddress& address)
        {
            return address.family == AF_INET;
        });
    }

    // The name's entry, made when there is none, marked as asked for, with a lookup that has ended
    // taken in. Under the kept names' lock. Past the bound the least asked for of the names that
    // hold no address goes (a failure kept, or a name whose first lookup has not ended), and only
    // when every name holds one the least asked for of all: names that fail, however many, never
    // push a name that was found out of the kept names, whose sends would then fail, or wait,
    // while it is looked up again.
    XKeptName& xentry (XKeptNames& kept, const std::string& key)
    {
        auto found = kept.names.find (key);

        if (found == kept.names.end())
        {
            if (kept.names.size() >= XNameLookup::C_maxKeptNames)
            {
                auto least = kept.names.end(), leastWithout = kept.names.end();

                for (auto it = kept.names.begin(); it != kept.names.end(); ++it)
                {
                    const auto asked = it->second.lastAsked;

                    if (least == kept.names.end() || asked < least->second.lastAsked)
                        least = it;

                    if (! (it->second.settled && xhasIPv4 (it->second.addresses))
                        && (leastWithout == kept.names.end() || asked < leastWithout->second.lastAsked))
                        leastWithout = it;
                }

                kept.names.erase (leastWithout != kept.names.end() ? leastWithout : least);
            }

            found = kept.names.emplace (key, XKeptName()).first;
        }

        auto& entry = found->second;
        entry.lastAsked = ++kept.asks;

        if (entry.lookup != nullptr && xisDone (entry.lookup))
        {
            // A lookup again that could not be had leaves the addresses found before in use (a
            // resolver down for a while cuts no datagrams), until the next lookup after C_keptMs;
            // a name the resolver says has no address loses them.
            const bool keepEarlier = entry.settled && ! entry.addresses.empty() && xcouldNotBeHad (entry.lookup);

            if (! keepEarlier)
            {
                entry.addresses = xaddressesOf (entry.lookup);
                entry.error = xerrorOf (entry.lookup);
            }

            entry.keptThroughFailure = keepEarlier;
            entry.settled = true;
            // The kept time of what it found, and the while of a failure, count from the answer,
            // not from the first ask after it (which may come long after, from a block that receives
            // seldom or a driver that sends seldom).
            entry.settledAt = xdoneAt (entry.lookup);
            entry.lookup = nullptr;
        }

        return entry;
    }

    // Gives the lookup to the name's entry, unless another is under way for it already.
    void xinstall (XKeptNames& kept, const std::string& key, const XLookupPtr& lookup)
    {
        const std::lock_guard<std::mutex> guard (kept.lock);
        auto& entry = xentry (kept, key);

        if (entry.lookup == nullptr)
            entry.lookup = lookup;
    }

    bool xfirstIPv4 (const XAddresses& addresses, String& number)
    {
        for (const auto& address : addresses)
        {
            if (address.family != AF_INET)
                continue;

            char text[INET_ADDRSTRLEN] = {};
            const auto* ipv4 = reinterpret_cast<const sockaddr_in*> (&address.address);

            if (::inet_ntop (AF_INET, &ipv4->sin_addr, text, sizeof (text)) != nullptr)
            {
                number = text;
                return true;
            }
        }

        return false;
    }

    // What the kept names know of the name now: its address; that it has none (the resolver
    // said so, or gave no IPv4 address); that its lookup could not be had; or nothing yet.
    enum class XKnown { address, noAddress, unanswered, pending };

    // Under the kept names' lock: the entry's address, or what stands in its way. A stale
    // address is still given; `refresh` is set when a new lookup should be begun behind it. A
    // failure is what the name is known as for failureKeptMs; after it, when `lookAgainWhenDue`,
    // the name is forgotten (pending, no lookup under way: the caller begins one), and otherwise
    // (the result of a lookup just waited for) it still stands.
    XKnown xknown (XKeptName& entry, String& number, bool& refresh, bool lookAgainWhenDue = true)
    {
        refresh = false;

        if (! entry.settled)
            return XKnown::pending;

        const double age = Time::getMillisecondCounterHiRes() - entry.settledAt;

        if (xfirstIPv4 (entry.addresses, number))
        {
            refresh = entry.lookup == nullptr && age >= keptMs.load();
            return XKnown::address;
        }

        if (lookAgainWhenDue && entry.lookup == nullptr && age >= failureKeptMs.load())
        {
            entry.settled = false;
            return XKnown::pending;
        }

        return xisUnanswered (entry.error) ? XKnown::unanswered : XKnown::noAddress;
    }

    // The kept address of a name for a setting or a receiver, beginning its lookup without a wait
    // when one is due: none was made, or the kept time of its addresses or the while of its
    // failure is over. `quietWhenFull`: no line when the lookups are full.
    bool xkeep (const String& host, int port, const String& caller, bool quietWhenFull, String& number)
    {
        number.clear();

        if (xreadDatagramNumber (host, number))
            return true;

        XNameLookup::XAddresses numeric;

        if (host.isEmpty() || XNameLookup::XreadNumber (host, port, numeric))
            return false;

        const std::string key = xkeyOf (host, port);
        auto& kept = xkeptNames();
        bool known = false, due = false;
        {
            const std::lock_guard<std::mutex> guard (kept.lock);
            auto& entry = xentry (kept, key);
            bool refresh = false;
            const auto state = xknown (entry, number, refresh);
            known = state == XKnown::address;
            due = refresh || (state == XKnown::pending && entry.lookup == nullptr);
        }

        if (due)
            if (const auto lookup = xstart (host, port, Time::getMillisecondCounterHiRes(), caller, "its setting", quietWhenFull))
                xinstall (kept, key, lookup);

        if (! known)
            number.clear();

        return known;
    }
}

//==============================================================================
bool XNameLookup::XreadNumber (const String& host, int port, XAddresses& addresses)
{
    addresses.clear();
    return xresolve (host.toStdString(), std::to_string (port), true, addresses) == 0;
}

int XNameLookup::XsetKeptMs (int milliseconds)
{
    return keptMs.exchange (jmax (0, milliseconds));
}

int XNameLookup::XsetFailureKeptMs (int milliseconds)
{
    return failureKeptMs.exchange (jmax (0, milliseconds));
}

bool XNameLookup::XreadIPv4 (const String& host, in_addr& address)
{
    return ::inet_pton (AF_INET, host.toRawUTF8(), &address) == 1;
}

XNameLookup::XAddresses XNameLookup::XlookUp (const String& host, int port, int timeoutMs, const String& caller,
                                              const String& budget)
{
    XAddresses addresses;

    if (XreadNumber (host, port, addresses))
        return addresses;

    const double deadline = Time::getMillisecondCounterHiRes() + jmax (0, timeoutMs);
    const auto lookup = xstart (host, port, deadline, caller, budget);

    if (lookup == nullptr)
        return {};

    bool stopped = false;

    if (xwait (lookup, deadline, stopped))
        return xaddressesOf (lookup);

    if (! stopped)
        XLogger::Xlog (XLogLevelWarning, caller + ": The lookup of " + host + " did not end within " + budget + ".");

    return {};
}

bool XNameLookup::XfindDatagramAddress (const String& host, int port, int waitMs, const String& caller, String& number)
{
    number.clear();

    if (xreadDatagramNumber (host, number))
        return true;

    const String target = host + ":" + String (port);
    XAddresses numeric;

    if (XreadNumber (host, port, numeric))
    {
        XLogger::Xlog (XLogLevelError, caller + ": " + host + " is no IPv4 address. Datagram to " + target + " not sent.");
        return false;
    }

    if (XStopToken::XcurrentIsStopped())
        return false;

    const double deadline = Time::getMillisecondCounterHiRes() + jmax (0, waitMs);
    const String budget ("the send's time-out");
    const std::string key = xkeyOf (host, port);
    auto& kept = xkeptNames();

    // The name's address as kept, or the lookup to wait for: its own, begun here when none runs.
    // `waited`: what a lookup just waited for found stands, even past a failure's while.
    const auto known = [&] (XLookupPtr& pending, bool waited)
    {
        bool refresh = false, keptThroughFailure = false;
        XKnown state = XKnown::pending;
        {
            const std::lock_guard<std::mutex> guard (kept.lock);
            auto& entry = xentry (kept, key);
            state = xknown (entry, number, refresh, ! waited);
            pending = entry.lookup;
            keptThroughFailure = std::exchange (entry.keptThroughFailure, false);
        }

        if (keptThroughFailure && state == XKnown::address)
            XLogger::Xlog (XLogLevelWarning, caller + ": The lookup of " + host + " again could not be had. Datagrams to "
                                             + target + " go on to " + number + ", found before.");

        // A stale address serves while its lookup is made again; that lookup waits for nothing,
        // and while the lookups are full the send goes on to the stale address without a line
        // (it is sent), a later send beginning the lookup again.
        if (refresh)
            if (const auto again = xstart (host, port, Time::getMillisecondCounterHiRes(), caller, budget, true))
                xinstall (kept, key, again);

        return state;
    };

    XLookupPtr pending;
    auto state = known (pending, false);

    if (state == XKnown::pending)
    {
        if (pending == nullptr)
        {
            pending = xstart (host, port, deadline, caller, budget);

            if (pending == nullptr)
                return false;

            xinstall (kept, key, pending);
        }

        bool stopped = false;

        if (xwait (pending, deadline, stopped))
        {
            // The name may have left the kept names meanwhile (more were asked for): what it waited
            // for is taken in by the entry made again, which knows nothing yet.
            {
                const std::lock_guard<std::mutex> guard (kept.lock);
                auto& entry = xentry (kept, key);

                if (! entry.settled && entry.lookup == nullptr)
                    entry.lookup = pending;
            }

            state = known (pending, true);
        }
        else if (stopped)
            return false;
    }

    switch (state)
    {
        case XKnown::address:
            return true;

        case XKnown::noAddress:
            XLogger::Xlog (XStopToken::XfailureLevel(), caller + ": The lookup of " + host + " found no IPv4 address. Datagram to "
                                                        + target + " not sent.");
            return false;

        case XKnown::unanswered:
            XLogger::Xlog (XStopToken::XfailureLevel(), caller + ": The lookup of " + host + " could not be had: the resolver did "
                                                        + "not answer, or failed. Datagram to " + target + " not sent.");
            return false;

        case XKnown::pending:
            break;
    }

    if (! XStopToken::XcurrentIsStopped())
        XLogger::Xlog (XLogLevelError, caller + ": No address of " + host + " yet: its lookup is under way. Datagram to "
                                       + target + " not sent.");

    return false;
}

void XNameLookup::XbeginKeeping (const String& host, int port, const String& caller)
{
    String number;
    xkeep (host, port, caller, false, number);
}

bool XNameLookup::XgetKeptAddress (const String& host, int port, const String& caller, String& number)
{
    // Asked for each datagram received: a lookup that finds the lookups full is begun by a later one.
    return xkeep (host, port, caller, true, number);
}
