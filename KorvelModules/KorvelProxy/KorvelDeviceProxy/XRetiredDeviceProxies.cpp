#include "KorvelProxy/KorvelDeviceProxy/XRetiredDeviceProxies.h"
#include "KorvelProxy/KorvelDeviceProxy/XDeviceProxy.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkTimerManager.h"
#include "KorvelUtility/XLogger.h"

#include <algorithm>

XRetiredDeviceProxies::XRetiredDeviceProxies (const char* ownerName) : owner (ownerName)
{
}

XRetiredDeviceProxies::~XRetiredDeviceProxies()
{
    if (XwaitUntilReleased (C_releaseWaitMs))
        return;

    // Still pinned: a worker runs a command of each. Leave them alive rather than delete them
    // under the command.
    const std::lock_guard<std::mutex> guard (retiredLock);

    for (auto& proxy : retired)
    {
        XLogger::Xlog (XLogLevelError, String (owner) + "::~XRetiredDeviceProxies: device proxy " + String ((int64) proxy->XgetDeviceID())
                                       + " still in use by a worker after " + String (C_releaseWaitMs) + "ms. Left alive.");
        proxy.release();
    }
}

void XRetiredDeviceProxies::Xretire (std::unique_ptr<XDeviceProxy> proxy)
{
    if (proxy == nullptr)
        return;

    // Its commands in flight end at their next step, so that their pins go soon.
    proxy->XrequestStop();

    // A proxy whose tick outlasted the timer's wait stays here, and the next sweep unhooks it
    // again before it is deleted.
    if (xunhookFromTick (proxy.get()) && proxy->XgetPinCount() == 0)
        return;   // nobody uses it: deleted here

    const std::lock_guard<std::mutex> guard (retiredLock);
    retired.push_back (std::move (proxy));
    retiredCount = (int) retired.size();
}

int XRetiredDeviceProxies::Xsweep()
{
    if (retiredCount.load() == 0)
        return 0;

    std::vector<std::unique_ptr<XDeviceProxy>> released;
    {
        const std::lock_guard<std::mutex> guard (retiredLock);
        const auto firstReleased = std::stable_partition (retired.begin(), retired.end(),
                                                          [] (const std::unique_ptr<XDeviceProxy>& proxy)
                                                          { return proxy->XgetPinCount() != 0; });
        std::move (firstReleased, retired.end(), std::back_inserter (released));
        retired.erase (firstReleased, retired.end());
    }

    // Outside the lock: the unhook waits for a tick in progress. A command that held a pin
    // until now may have put the proxy back on the tick (a heartbeat brings it online); with no
    // pin left nothing can again, so once unhooked it is deleted. One whose tick outlasted the
    // wait is kept for a later sweep.
    std::vector<std::unique_ptr<XDeviceProxy>> stillTicking;

    for (auto& proxy : released)
        if (! xunhookFromTick (proxy.get()))
            stillTicking.push_back (std::move (proxy));

    released.clear();

    const std::lock_guard<std::mutex> guard (retiredLock);

    for (auto& proxy : stillTicking)
        retired.push_back (std::move (proxy));

    retiredCount = (int) retired.size();
    return (int) retired.size();
}

bool XRetiredDeviceProxies::XwaitUntilReleased (int timeoutMs)
{
    const auto end = Time::getMillisecondCounterHiRes() + timeoutMs;

    while (Xsweep() != 0)
    {
        if (Time::getMillisecondCounterHiRes() >= end)
            return false;

        Thread::sleep (5);
    }

    return true;
}

int XRetiredDeviceProxies::XgetNumberOfRetired() const
{
    return retiredCount.load();
}

bool XRetiredDeviceProxies::xunhookFromTick (XDeviceProxy* proxy)
{
    // Whatever the proxy's status: a tick that takes it offline goes on into the rest of its
    // tick (a Cabrelon proxy's UDP test) after it left the timer's list, and only the timer's
    // removal waits for that call to end. Removing a listener that is not listed is harmless;
    // without a timer there is no tick.
    auto timer = XNetworkTimerManager::XgetExistingInstance();
    return timer == nullptr || timer->XremoveTimerListener (proxy);
}
