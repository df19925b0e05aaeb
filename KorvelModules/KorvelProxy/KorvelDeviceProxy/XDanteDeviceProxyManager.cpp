/*
 * Keeps Dante device proxies filed under device ID and name, with the filing object holding both
 * the proxies and the lock. A new proxy goes through xaddDeviceProxy, which takes ownership, files
 * it under the lock and decides whether it is due for announcement; XaddDanteDeviceProxy then
 * tells the listeners. Work that reaches outside the filing, such as naming a proxy, attaching the
 * record index or discarding, waits until the lock is released. Pins bridge that gap where the
 * proxy is still needed.
 */
#include "KorvelProxy/KorvelDeviceProxy/XDanteDeviceProxyManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XDanteDeviceProxy.h"
#include "KorvelUtility/XLogger.h"

XDanteDeviceProxyManagerSettings XDanteDeviceProxyManager::C_settings;

namespace
{
    String xidAndName (int64 deviceID, const String& name)
    {
        return "\"" + String (deviceID) + "\" device Name \"" + name + "\"";
    }
}

XDanteDeviceProxyManager::XDanteDeviceProxyManager() : XDeviceRecordManager ("XDanteDeviceProxyManager")
{
}

XDanteDeviceProxyManager::~XDanteDeviceProxyManager() = default;

XDanteDeviceProxy* XDanteDeviceProxyManager::XgetDanteDeviceProxy (int64 deviceID) const
{
    // The downcast has no run-time check; it holds because xaddDeviceProxy accepts nothing but
    // XDanteDeviceProxy pointers.
    return static_cast<XDanteDeviceProxy*> (filing.XfindByID (deviceID));
}

XDanteDeviceProxy* XDanteDeviceProxyManager::XgetDanteDeviceProxy (const String& name) const
{
    return static_cast<XDanteDeviceProxy*> (filing.XfindByName (name));
}

XDeviceProxyPin XDanteDeviceProxyManager::XgetPinnedDanteDeviceProxy (int64 deviceID) const
{
    return filing.XpinByID (deviceID);
}

bool XDanteDeviceProxyManager::XrenameDanteDeviceProxy (XDanteDeviceProxy* proxy, const String& oldName, const String& newName)
{
    if (proxy == nullptr || oldName.isEmpty() || newName.isEmpty())
        return false;

    // Declared outside the locked block so that the pin outlives the lock: XsetDeviceName
    // publishes a record and sends an action, and the proxy must survive until that ends.
    XDeviceProxyPin pin;
    {
        const ScopedLock lock (filing.XgetLock());

        if (filing.xfindByName (oldName) != proxy || ! filing.xrename (proxy, newName))
            return false;

        pin = XDeviceProxyPin (proxy);
    }

    pin->XsetDeviceName (newName);
    return true;
}

void XDanteDeviceProxyManager::xaddDeviceProxy (int64 deviceID, const String& name, XDanteDeviceProxy* proxy, bool& announce)
{
    announce = false;

    if (proxy == nullptr)
        return;

    std::unique_ptr<XDeviceProxy> ownership;
    XDeviceProxyFiling::XOrphans orphans;
    bool made = false;
    {
        const ScopedLock lock (filing.XgetLock());

        // A proxy filed before already has its owner, so it is not wrapped a second time and skips
        // the limit. With 4096 filed, a new one is refused while a known one can still be filed
        // again.
        if (! filing.xowns (proxy))
        {
            ownership.reset (proxy);

            if (filing.xgetNumberOfProxies() >= C_settings.maxDeviceProxies)
            {
                XLogger::Xlog (XLogLevelError, "XDanteDeviceProxyManager->xaddDeviceProxy: " + String (C_settings.maxDeviceProxies)
                                               + " device proxies filed already, device " + xidAndName (deviceID, name) + " NOT filed!");
            }
            else
            {
                made = true;
            }
        }

        // True for an accepted new proxy or one already owned; a refused one still sits in
        // `ownership` and is discarded at the end.
        if (made || ownership == nullptr)
        {
            const bool byID = deviceID < C_firstNonMacDeviceID;
            // Both look-ups must come before xfile, which changes the answers. `sameProxy` lets a
            // proxy filed earlier without its counts or type be announced on a later call.
            const bool sameProxy = byID && filing.xfindByID (deviceID) == proxy;
            const bool hadNoName = name.isNotEmpty() && filing.xfindByName (name) == nullptr;
            const auto filed = filing.xfile (deviceID, byID, name, proxy, std::move (ownership), orphans);

            if (filed.duplicateID)
                XLogger::Xlog (XLogLevelWarning, "XDanteDeviceProxyManager->xaddDeviceProxy: try to add in duplicate device ID " + xidAndName (deviceID, name));

            if (filed.duplicateName)
                XLogger::Xlog (XLogLevelWarning, "XDanteDeviceProxyManager->xaddDeviceProxy: try to add in duplicate device Name " + xidAndName (deviceID, name));
            else if (hadNoName)
                XLogger::Xlog (XLogLevelDebug, "XDanteDeviceProxyManager->xaddDeviceProxy: Add in Name list device ID " + xidAndName (deviceID, name));

            // Announced once, at the first filing after both its counts and its type are known.
            if ((filed.newByID || sameProxy) && ! proxy->XisProxyAddedToManager() && proxy->XisNumIOReady()
                && proxy->XisProductTypeReady())
            {
                announce = true;
                proxy->XsetProxyAddedToManager();
            }
        }
    }

    if (made && ! orphans.empty() && orphans.back().get() == proxy)
    {
        // Filed under no key at all: never seen by anybody, deleted unannounced.
        filing.Xdiscard (std::move (orphans.back()));
        orphans.pop_back();
        made = false;
    }

    // Done for a newly filed proxy only, after the lock is released.
    if (made)
        filing.XattachRecordIndex (proxy);

    // Filings come from the Dante discovery's threads; the message thread holds the proxies of
    // its plain look-ups without a pin, so a proxy a key left goes under its lock.
    filing.XletGoUnderMessageLock (std::move (orphans), "xaddDeviceProxy");

    if (ownership != nullptr)
        filing.Xdiscard (std::move (ownership));
}

bool XDanteDeviceProxyManager::XaddDanteDeviceProxy (int64 deviceID, const String& name, XDanteDeviceProxy* proxy)
{
    bool announce = false;
    xaddDeviceProxy (deviceID, name, proxy, announce);

    if (announce)
    {
        // Pinned: a removal on another thread waits for it before deleting the proxy.
        XDeviceProxyPin pin;
        {
            // The lock was free since the filing, so another thread may have removed the proxy;
            // ownership is checked again before the pointer is used.
            const ScopedLock lock (filing.XgetLock());

            if (filing.xowns (proxy))
                pin = XDeviceProxyPin (proxy);
        }

        // An empty pin means the proxy went in the meantime: nobody is told, yet the result is
        // still true.
        if (pin)
            filing.XtellAddedOrUpdated (pin.get(), true);
    }

    return announce;
}

bool XDanteDeviceProxyManager::xremoveDeviceProxy (int64 deviceID)
{
    return filing.XremoveDeviceProxy (deviceID, "XDanteDeviceProxyManager::xremoveDeviceProxy: Cannot find Dante Device Proxy to delete");
}
