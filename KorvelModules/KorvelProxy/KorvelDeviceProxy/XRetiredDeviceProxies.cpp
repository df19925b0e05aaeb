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

    xunhookFromTick (proxy.get());

    if (proxy->XgetPinCount() == 0)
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
    int left = 0;
    {
        const std::lock_guard<std::mutex> guard (retiredLock);
        const auto firstReleased = std::stable_partition (retired.begin(), retired.end(),
                                                          [] (const std::unique_ptr<XDeviceProxy>& proxy)
                                                          { return proxy->XgetPinCount() != 0; });
        std::move (firstReleased, retired.end(), std::back_inserter (released));
        retired.erase (firstReleased, retired.end());
        left = (int) retired.size();
        retiredCount = left;
    }

    // Deleted outside the lock: a proxy's destructor waits for a tick in progress.
    released.clear();
    return left;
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

void XRetiredDeviceProxies::xunhookFromTick (XDeviceProxy* proxy)
{
    // Only an online proxy is on the tick, and only an online one made the timer exist.
    if (! proxy->XgetProxyOnlineStatus())
        return;

    if (auto* timer = XNetworkTimerManager::XgetInstance())
        timer->XremoveTimerListener (proxy);
}
