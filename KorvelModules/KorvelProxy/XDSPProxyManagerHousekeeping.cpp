#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkThreadCleanupManager.h"
#include "KorvelID/XDeviceID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"

#include <deque>

/*  The network tick: the sweep of the proxies that nobody uses, and the periodic re-read of the
    values of other makers' devices.

    The sweep collects under the manager lock and does everything else after releasing it: the
    Cabrelon broadcast filter, the hand-over of the Taldor unsubscriptions and the deletions. The
    clean-up flag is cleared under the lock before the collection, so a user count that drops to
    0 while the sweep runs sets it again and the next tick sweeps that proxy.

    The unsubscriptions are network I/O and the tick runs on the message thread: they go to a
    thread of their own, which sends them one after the other in the order the sweeps gave them.
    The Taldor service writes them only on an update connection that exists, so a unit that does
    not answer costs nothing. */

//==============================================================================
class XDSPProxyManager::XWithdrawalSender : public Thread
{
public:
    struct XBatch
    {
        unsigned long long deviceID = 0;
        std::shared_ptr<XDeviceID> record;    // held until the message went out
        StringArray targets;
    };

    XWithdrawalSender() : Thread ("DSPProxyWithdrawals") {}

    // Queues the batches in order, as far as the bound allows (the rest is logged and dropped),
    // and wakes the thread, started on first use. Never waits on the thread.
    void Xqueue (std::vector<XBatch>& batches, int bound)
    {
        int dropped = 0;
        {
            const ScopedLock guard (lock);

            for (auto& batch : batches)
            {
                if ((int) queue.size() >= bound)
                {
                    XLogger::Xlog (XLogLevelError, "XDSPProxyManager->xwithdrawSubscriptions: " + String (bound)
                                                   + " unsubscriptions waiting already, dropped the unsubscription of device "
                                                   + String (batch.deviceID) + " (" + String (batch.targets.size()) + " targets)");
                    ++dropped;
                    continue;
                }

                queue.push_back (std::move (batch));
            }

            if ((int) batches.size() == dropped)
                return;

            if (! isThreadRunning() && ! threadShouldExit() && ! startThread())
            {
                XLogger::Xlog (XLogLevelError, "XDSPProxyManager->xwithdrawSubscriptions: Cannot start the unsubscription "
                                               "thread, " + String ((int) queue.size()) + " unsubscriptions dropped");
                queue.clear();
                return;
            }
        }

        notify();
    }

    // A target subscribed again before its withdrawal went out stays subscribed.
    void XkeepSubscribed (unsigned long long deviceID, const String& target)
    {
        const ScopedLock guard (lock);

        for (auto& batch : queue)
            if (batch.deviceID == deviceID)
                batch.targets.removeString (target);
    }

    void run() override
    {
        while (! threadShouldExit())
        {
            XBatch next;
            bool taken = false;
            {
                const ScopedLock guard (lock);

                if (! queue.empty())
                {
                    next = std::move (queue.front());
                    queue.pop_front();
                    taken = true;
                }
            }

            if (! taken)
            {
                wait (-1);
                continue;
            }

            if (! next.targets.isEmpty())
                XTaldorService::XgetInstance()->XsendDSPUnsubscriptionMessage (next.record.get(), next.targets);
        }
    }

private:
    CriticalSection lock;
    std::deque<XBatch> queue;

    JUCE_DECLARE_NON_COPYABLE (XWithdrawalSender)
};

void XDSPProxyManager::XWithdrawalSenderRetirer::operator() (XWithdrawalSender* sender) const
{
    // Unsent withdrawals go with the manager; one being written ends within its write budget.
    if (XNetworkIO::XstopThread (sender, C_settings.withdrawalStopWaitMs))
    {
        delete sender;
        return;
    }

    XLogger::Xlog (XLogLevelError, "XDSPProxyManager: the unsubscription thread did not end within "
                                   + String (C_settings.withdrawalStopWaitMs) + "ms, left to the thread clean-up");
    XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (sender);
}

XDSPProxyManager::XWithdrawalSender* XDSPProxyManager::xmakeWithdrawalSender()
{
    return new XWithdrawalSender();
}

void XDSPProxyManager::xkeepSubscribed (unsigned long long deviceID, const String& target)
{
    withdrawals->XkeepSubscribed (deviceID, target);
}

//==============================================================================

void XDSPProxyManager::XtimerCallback()
{
    xsweepUnusedProxies();
    xcountDown3rdPartyRead();
}

void XDSPProxyManager::xsweepUnusedProxies()
{
    std::vector<XOwnedProxy> doomed;
    std::vector<std::unique_ptr<XDeviceEntry>> doomedDevices;
    std::vector<long long> filterChanges;
    {
        const ScopedLock guard (managerLock);

        if (! XDSPProxy::C_needDSPProxyCleanup.exchange (false))
            return;

        for (auto device = devices.begin(); device != devices.end();)
        {
            auto& entry = *device->second;

            for (auto proxy = entry.proxies.begin(); proxy != entry.proxies.end();)
            {
                if (proxy->second.proxy->XisProxyHasReference())
                {
                    ++proxy;
                    continue;
                }

                if (auto* korvel = dynamic_cast<XDSPKorvelProxy*> (proxy->second.proxy.get()))
                {
                    entry.subscriptions.removeAllInstancesOf (&korvel->XgetProtocolControlString());
                    korvel->XremoteSubscriptionListener (this);
                }

                if (proxy->second.unrequested)
                    --entry.unrequestedCount;

                doomed.push_back (std::move (proxy->second.proxy));
                proxy = entry.proxies.erase (proxy);
            }

            filterChanges.push_back (device->first);

            if (entry.proxies.empty())
            {
                doomedDevices.push_back (std::move (device->second));
                device = devices.erase (device);
            }
            else
            {
                ++device;
            }
        }
    }

    // Every device the sweep looked at: wanted while it still has an entry, no longer wanted
    // once its last proxy went.
    for (auto deviceID : filterChanges)
        xsyncBroadcastInterest (deviceID);

    xwithdrawSubscriptions (doomed);
}

void XDSPProxyManager::xwithdrawSubscriptions (const std::vector<XOwnedProxy>& doomed)
{
    std::vector<XWithdrawalSender::XBatch> batches;

    // Withdrawn whether or not the proxy was still subscribed; proxies without a device record
    // are skipped. The batches hold the records and copies of the targets, so the proxies can
    // go at once.
    for (const auto& proxy : doomed)
    {
        auto* korvel = dynamic_cast<XDSPKorvelProxy*> (proxy.get());

        if (korvel == nullptr || ! korvel->XsupportUpdateSubscription())
            continue;

        auto record = korvel->XgetDeviceIDRecord();

        if (record == nullptr)
            continue;

        if (batches.empty() || record != batches.back().record)
        {
            batches.emplace_back();
            batches.back().deviceID = record->XgetDeviceID();
            batches.back().record = std::move (record);
        }

        batches.back().targets.add (korvel->XgetProtocolControlString());
    }

    if (! batches.empty())
        withdrawals->Xqueue (batches, C_settings.maxQueuedWithdrawals);
}

//==============================================================================
// The periodic re-read of other makers' devices.

void XDSPProxyManager::Xenable3rdPartyProxyPeriodicSync (bool on)
{
    periodicSync = on;
    readCountdownMs = xgetReadPeriodMs();
}

void XDSPProxyManager::xcountDown3rdPartyRead()
{
    if (! periodicSync || XSystemSetting::XgetInstance()->DSP_3RD_PARTY_PERIODIC_READ <= 0)
        return;

    if ((readCountdownMs -= 1000) < 1)
    {
        XupdateAll3rdParyDSPProxyValueFromNetwork();
        readCountdownMs = xgetReadPeriodMs();
    }
}

void XDSPProxyManager::XupdateAll3rdParyDSPProxyValueFromNetwork()
{
    // Bits 48 to 55 of the ID of another maker's device are all ones.
    constexpr unsigned long long thirdPartyMark = 0x00FF000000000000ull;

    const ScopedLock guard (managerLock);

    for (const auto& device : devices)
    {
        if (((unsigned long long) device.first & thirdPartyMark) == 0)
            continue;

        // A device that does not answer keeps its reads waiting; one waiting read per proxy is
        // enough, and more would pile up workers for nothing.
        for (const auto& entry : device.second->proxies)
            if (! entry.second.proxy->XisProxyReadQueued())
                entry.second.proxy->XreadProxyDSPValueFromNetwork();
    }
}

void XDSPProxyManager::xdumpProxySubscriptionTable()
{
    const ScopedLock guard (managerLock);
    XLogger::XdebugOutput ("************ dump proxy subscription tables **********");

    for (const auto& device : devices)
    {
        if (device.second->subscriptions.isEmpty())
            continue;

        XLogger::XdebugOutput ("  >>>>>> Device ID :" + String (device.first));

        for (const auto* target : device.second->subscriptions)
            XLogger::XdebugOutput ("     " + *target);
    }
}
