#pragma once

#include "KorvelJuceCoreHeader.h"

#include <memory>
#include <vector>
#include <netinet/in.h>
#include <sys/socket.h>

/*  The lookup of a host name, which a resolver may leave unanswered for many seconds, bounded for
    every caller of the transport: a TCP connect, a datagram to a name.

    A name is looked up on a helper thread of its own that owns its copies of the name and the
    result: a caller waits for it up to its own time-out or the stop of its work (XStopToken) and
    leaves it behind then. Callers that ask for the same name and port while it runs share that
    one lookup, and at most C_maxLookups run at once, so that callers facing a silent resolver
    cannot pile up threads: a caller past the bound waits, within its time-out and until its stop,
    for one of them to end. A text that is an address given as a number is never looked up.

    Sends that go to the same name again and again (a driver's datagrams, a control-logic block's
    remote address) take its addresses from the kept names: looked up once, kept for C_keptMs and
    then looked up again behind the sends, which use the old addresses meanwhile. A lookup again
    that cannot be had (the resolver silent or failing) leaves the old addresses in use until the
    next one; one that finds the name has no address ends them. A lookup that finds no address
    (the resolver says the name has none, or cannot be had) is kept too, for C_failureKeptMs: the
    sends meanwhile fail at once with its line, and the first after it looks the name up again, so
    that a sender at any rate runs one lookup of a bad name per C_failureKeptMs, not one per
    datagram. Kept failures are entries of the kept names and count against their bound, but go
    before every name that holds an address: a flood of names that fail leaves the found ones kept. */
class XNameLookup
{
public:
    XNameLookup() = delete;

    // One address a host text gave.
    struct XAddress
    {
        int family = 0, type = 0, protocol = 0;
        sockaddr_storage address {};
        socklen_t length = 0;
    };

    using XAddresses = std::vector<XAddress>;

    static constexpr size_t C_maxLookups = 16;     // lookups running at once at most
    static constexpr int C_keptMs = 60000;         // how long a kept name's addresses are used, by default
    // How long a lookup that found no address is kept, by default: long enough that a sender at a
    // high rate (a script's datagrams every few milliseconds) costs the resolver one lookup per
    // name in that while, short enough that a unit whose name appears (a device that comes up and
    // registers it, a resolver back from a failure) is reached within a few seconds, as a unit
    // coming back is reached within a few of the network's ticks.
    static constexpr int C_failureKeptMs = 5000;
    static constexpr size_t C_maxKeptNames = 64;   // names kept at most; past it the least asked for without an address goes

    // The addresses of a text that is an address given as a number (IPv4 or IPv6), for a stream
    // socket on that port; false, asking nobody, for a name.
    static bool XreadNumber (const String& host, int port, XAddresses& addresses);

    // The addresses of a host for a stream socket: a number at once; a name within timeoutMs and
    // until the stop of the calling work. None when the lookup found none, did not end in time,
    // could not be had (each logged with `caller`; "within " + `budget` names the wait) or the
    // work was stopped.
    static XAddresses XlookUp (const String& host, int port, int timeoutMs, const String& caller, const String& budget);

    // The IPv4 address, as a number, that a datagram to the host and port goes to: a number as it
    // stands; "localhost" and the names under it the loopback, asking nobody; a name from the kept
    // names, waiting up to waitMs (0: not at all) and until the stop of the calling work for a
    // lookup under way. False, with a line (`caller` first), while the name has no address known
    // yet within that wait, when its lookup found no IPv4 address, or when its lookup could not
    // be had (the resolver silent or failing; each told apart in the line, also while the
    // failure is kept); false without a line when the work was stopped (also by a stop cleared
    // again since).
    static bool XfindDatagramAddress (const String& host, int port, int waitMs, const String& caller, String& number);

    // Begins the lookup of a name that datagrams will go to, without waiting for it, so that the
    // sends find its addresses kept (for a setting, when it is set). A number asks nobody.
    static void XbeginKeeping (const String& host, int port, const String& caller);

    // The IPv4 address, as a number, that the kept names hold for the host and port now, or the
    // number itself (the loopback for "localhost"); false, without a wait or a line, when none is
    // known. For a receiver that compares senders with the name's address: it never waits, and
    // begins the name's lookup behind it, as XbeginKeeping, when one is due (none was made, the
    // kept time of its addresses or the while of its failure is over), so that a receiver that
    // never sends follows its name too.
    static bool XgetKeptAddress (const String& host, int port, const String& caller, String& number);

    // How long a kept name's addresses are used before the name is looked up again (C_keptMs
    // unless a test makes it shorter); the time it replaces.
    static int XsetKeptMs (int milliseconds);
    // How long a lookup that found no address is kept (C_failureKeptMs unless a test changes it);
    // the time it replaces.
    static int XsetFailureKeptMs (int milliseconds);

    // The IPv4 address of a text that is one given as a number; false for anything else.
    static bool XreadIPv4 (const String& host, in_addr& address);
};
