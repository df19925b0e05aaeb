#pragma once

#include "KorvelJuceGraphicsHeader.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class XDeviceProxy;

/*  The device proxies that a device proxy manager removed but that a worker may still be using:
    a proxy runs its commands on pooled workers, and each queued command pins it (XDeviceProxy
    counts the pins) from queuing to the end of the command. A removed proxy is handed here; it
    is deleted as soon as no pin is held, at once when none is, else by a later sweep. Handing it
    over requests its stop (XBaseProxy::XrequestStop): a command of it in flight ends at its next
    step, so its pin goes within a moment.

    The caller never holds a manager lock while handing a proxy over or sweeping: deleting a
    proxy unregisters it from the network tick and may wait for a tick in progress.

    Before its first pin check a proxy is taken off the network tick, whatever its online
    status, and the removal waits for a tick in progress in it, so no tick can queue a new
    command (and take a new pin) once the check found none, and none is still running in it
    when it is deleted: a proxy that left its manager's tables can gain no pin that it does not
    already hold. A sweep takes each released proxy off the tick again before deleting it (a
    command that held a pin may have brought it online meanwhile); one whose tick outlasted the
    timer's wait stays for a later sweep. The destructor waits a bounded time for
    the pins still held and then leaves the proxies that remain pinned alive, logged: deleting
    one under its running command is worse than keeping it. */
class XRetiredDeviceProxies
{
public:
    // The owner's class name, for the log lines.
    explicit XRetiredDeviceProxies (const char* ownerName);
    ~XRetiredDeviceProxies();

    // Takes the proxy; deletes it now when no pin is held. Null is ignored.
    void Xretire (std::unique_ptr<XDeviceProxy> proxy);
    // Deletes every proxy kept here whose pins are all released; gives the number still kept.
    int Xsweep();
    // Sweeps until none is kept or the time is up; true when none is kept.
    bool XwaitUntilReleased (int timeoutMs);

    int XgetNumberOfRetired() const;

    // The destructor's wait for proxies still pinned.
    static constexpr int C_releaseWaitMs = 5000;

private:
    // False (logged by the timer) when a tick in the proxy outlasted the timer's wait.
    static bool xunhookFromTick (XDeviceProxy* proxy);

    const char* owner;
    mutable std::mutex retiredLock;
    std::vector<std::unique_ptr<XDeviceProxy>> retired;
    std::atomic<int> retiredCount { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XRetiredDeviceProxies)
};
