#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"

/*  The network tick: the sweep of the proxies that nobody uses, and the periodic re-read of the
    values of other makers' devices.

    The sweep collects under the manager lock and does everything else after releasing it: the
    Cabrelon broadcast filter, the Taldor unsubscriptions (network I/O) and the deletions. The
    clean-up flag is cleared under the lock before the collection, so a user count that drops to
    0 while the sweep runs sets it again and the next tick sweeps that proxy. */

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
    std::shared_ptr<XDeviceID> batchDevice;
    StringArray batch;

    const auto send = [&]
    {
        if (batchDevice != nullptr && ! batch.isEmpty())
            XTaldorService::XgetInstance()->XsendDSPUnsubscriptionMessage (batchDevice.get(), batch);

        batch.clear();
    };

    // Withdrawn whether or not the proxy was still subscribed; proxies without a device record
    // are skipped. The records are held for the length of the sends.
    for (const auto& proxy : doomed)
    {
        auto* korvel = dynamic_cast<XDSPKorvelProxy*> (proxy.get());

        if (korvel == nullptr || ! korvel->XsupportUpdateSubscription())
            continue;

        auto record = korvel->XgetDeviceIDRecord();

        if (record == nullptr)
            continue;

        if (record != batchDevice)
        {
            send();
            batchDevice = std::move (record);
        }

        batch.add (korvel->XgetProtocolControlString());
    }

    send();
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
    Logger::outputDebugString ("************ dump proxy subscription tables **********");

    for (const auto& device : devices)
    {
        if (device.second->subscriptions.isEmpty())
            continue;

        Logger::outputDebugString ("  >>>>>> Device ID :" + String (device.first));

        for (const auto* target : device.second->subscriptions)
            Logger::outputDebugString ("     " + *target);
    }
}
