#include "DeviceProxyTestSupport.h"
#include "KorvelProxy/KorvelDeviceProxy/XDanteDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XDanteDeviceProxyManager.h"
#include "KorvelProxy/XProxyListener.h"
#include "KorvelID/XDanteDeviceID.h"

#include "support/TestWaits.h"

#include <gtest/gtest.h>
#include <atomic>
#include <mutex>
#include <thread>

using namespace korveltest;

namespace
{
    // A proxy of a Dante unit named `name` (also its record's name), its flags as given.
    XDanteDeviceProxy* danteProxy (const String& name, bool ready = true)
    {
        XDanteDeviceID record;
        record.XsetDeviceID (0x001DC1000000ull);
        record.XsetDeviceName (name);
        auto* proxy = new XDanteDeviceProxy (&record);

        if (ready)
        {
            proxy->XsetNumIOReady();
            proxy->XsetProductTypeReady();
        }

        return proxy;
    }

    // Records "added", "removed" and "updated" with the proxy's name; a removed proxy is still
    // alive when it is told (its name is read).
    class NamedEvents : public XProxyListener
    {
    public:
        void XproxyAddedHandler (XBaseProxy* proxy) override     { note ("added", proxy); }
        void XproxyRemovedHandler (XBaseProxy* proxy) override   { note ("removed", proxy); }
        void XproxyUpdatedHandler (XBaseProxy* proxy) override   { note ("updated", proxy); }

        std::vector<std::string> take()
        {
            std::lock_guard<std::mutex> guard (lock);
            auto result = std::move (events);
            events.clear();
            return result;
        }

    private:
        void note (const char* what, XBaseProxy* proxy)
        {
            const auto name = static_cast<XDeviceProxy*> (proxy)->XgetDeviceName().toStdString();
            std::lock_guard<std::mutex> guard (lock);
            events.push_back (std::string (what) + " " + name);
        }

        std::mutex lock;
        std::vector<std::string> events;
    };

    struct ManagerScope
    {
        ManagerScope() : saved (XDanteDeviceProxyManager::C_settings)
        {
            XDanteDeviceProxyManager::XclearInstance();
            manager = XDanteDeviceProxyManager::XgetInstance().get();
            manager->XaddDanteProxyAddedListener (&events);
            manager->XaddDanteProxyRemovedListener (&events);
        }

        ~ManagerScope()
        {
            XDanteDeviceProxyManager::XclearInstance();
            XDanteDeviceProxyManager::C_settings = saved;
        }

        XDanteDeviceProxyManagerSettings saved;
        XDanteDeviceProxyManager* manager = nullptr;
        NamedEvents events;
    };

    using Events = std::vector<std::string>;
}

TEST (XDanteDeviceProxyManager, AProxyIsAnnouncedOnceAtTheFirstFilingAfterItsCountsAndTypeAreKnown)
{
    ManagerScope scope;
    auto* proxy = danteProxy ("Box", false);

    EXPECT_FALSE (scope.manager->XaddDanteDeviceProxy (1, "Box", proxy));
    proxy->XsetNumIOReady();
    EXPECT_FALSE (scope.manager->XaddDanteDeviceProxy (1, "Box", proxy)) << "the type is not known yet";
    proxy->XsetProductTypeReady();
    EXPECT_TRUE (scope.manager->XaddDanteDeviceProxy (1, "Box", proxy));
    EXPECT_FALSE (scope.manager->XaddDanteDeviceProxy (1, "Box", proxy));
    EXPECT_EQ (scope.events.take(), (Events { "added Box" }));
    EXPECT_EQ (scope.manager->XgetNumberOfProxies(), 1);
}

TEST (XDanteDeviceProxyManager, KeysFiledTwiceKeepTheNewerAndRemoveOnlyAProxyLeftUnderNoKey)
{
    // Each case files proxies in order, as (device ID, name); then what the look-ups find and
    // what the removed-listeners were told.
    constexpr int64 C_byNameOnly = XDanteDeviceProxyManager::C_firstNonMacDeviceID;
    struct Filing { int64 id; const char* name; const char* proxyName; };
    struct Case
    {
        const char* what;
        std::vector<Filing> filings;
        std::vector<std::pair<int64, const char*>> byID;     // ID -> proxy name, or null
        std::vector<std::pair<const char*, const char*>> byName;
        Events removed;
        int proxies;
    };

    const Case cases[] = {
        { "same ID and name: the first is under no key and goes",
          { { 1, "Box", "first" }, { 1, "Box", "second" } }, { { 1, "second" } }, { { "Box", "second" } }, { "removed first" }, 1 },
        { "same name, other ID: the first stays filed by ID",
          { { 1, "Box", "first" }, { 2, "Box", "second" } }, { { 1, "first" }, { 2, "second" } }, { { "Box", "second" } }, {}, 2 },
        { "same ID, other name: the first stays filed by name",
          { { 1, "A", "first" }, { 1, "B", "second" } }, { { 1, "second" } }, { { "A", "first" }, { "B", "second" } }, {}, 2 },
        { "ID from 2^48 up: by name only",
          { { C_byNameOnly, "Far", "far" } }, { { C_byNameOnly, nullptr } }, { { "Far", "far" } }, {}, 1 },
        { "empty name: by ID only",
          { { 3, "", "anonymous" } }, { { 3, "anonymous" } }, { { "", nullptr } }, {}, 1 },
        { "names whose 64-bit hash codes are equal are two names",
          { { 4, "Ba", "first" }, { 5, "A\xc3\x86", "second" } }, { { 4, "first" }, { 5, "second" } },
          { { "Ba", "first" }, { "A\xc3\x86", "second" } }, {}, 2 },
        { "by name only, then the same name again: the first goes",
          { { C_byNameOnly, "Far", "first" }, { C_byNameOnly + 1, "Far", "second" } }, {}, { { "Far", "second" } }, { "removed first" }, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ManagerScope scope;

        for (const auto& filing : c.filings)
            scope.manager->XaddDanteDeviceProxy (filing.id, String::fromUTF8 (filing.name), danteProxy (filing.proxyName));

        const auto nameOf = [] (XDanteDeviceProxy* proxy) { return proxy != nullptr ? proxy->XgetDeviceName().toStdString() : std::string ("none"); };

        for (const auto& entry : c.byID)
            EXPECT_EQ (nameOf (scope.manager->XgetDanteDeviceProxy (entry.first)), entry.second != nullptr ? entry.second : "none") << entry.first;

        for (const auto& entry : c.byName)
            EXPECT_EQ (nameOf (scope.manager->XgetDanteDeviceProxy (String::fromUTF8 (entry.first))), entry.second != nullptr ? entry.second : "none")
                << entry.first;

        Events removed;
        for (const auto& event : scope.events.take())
            if (event.rfind ("removed", 0) == 0)
                removed.push_back (event);

        EXPECT_EQ (removed, c.removed);
        EXPECT_EQ (scope.manager->XgetNumberOfProxies(), c.proxies);
        EXPECT_EQ (scope.manager->XgetNumberOfRetiredProxies(), 0) << "nothing pinned them: deleted at once";
    }

    EXPECT_EQ (String ("Ba").hashCode64(), String::fromUTF8 ("A\xc3\x86").hashCode64()) << "the names above share a hash code";
}

// A filing on a discovery thread that leaves an older proxy under no key lets it go as the other
// managers let theirs go: the removed-listeners are told, and the proxy (pinned by nobody) is
// deleted, while that thread holds the message-thread lock, never while the message thread may
// be using the proxy from a plain look-up.
TEST (XDanteDeviceProxyManager, AProxyLeftUnderNoKeyByAFilingOnAnotherThreadGoesUnderTheMessageThreadLock)
{
    // Notes whether the thread that deletes it held the message thread.
    struct WatchedProxy : public XDanteDeviceProxy
    {
        WatchedProxy (const XDeviceID* record, std::atomic<int>& heldCount, std::atomic<int>& notHeldCount)
            : XDanteDeviceProxy (record), held (heldCount), notHeld (notHeldCount) {}
        ~WatchedProxy() override    { ++(MessageManager::existsAndIsLockedByCurrentThread() ? held : notHeld); }

        std::atomic<int>& held;
        std::atomic<int>& notHeld;
    };

    ManagerScope scope;
    RemovalLockWatch told;
    scope.manager->XaddDanteProxyRemovedListener (&told);
    std::atomic<int> deletedHeld { 0 }, deletedNotHeld { 0 };
    XDanteDeviceID record;
    record.XsetDeviceName ("first");
    auto* first = new WatchedProxy (&record, deletedHeld, deletedNotHeld);
    first->XsetNumIOReady();
    first->XsetProductTypeReady();
    scope.manager->XaddDanteDeviceProxy (1, "Box", first);

    runOnAnotherThreadPumping ([&] { scope.manager->XaddDanteDeviceProxy (1, "Box", danteProxy ("second")); });

    auto* filed = scope.manager->XgetDanteDeviceProxy (1);
    ASSERT_NE (filed, nullptr);
    EXPECT_EQ (filed->XgetDeviceName(), "second");
    EXPECT_EQ (told.held.load(), 1);
    EXPECT_EQ (told.notHeld.load(), 0) << "removed-listeners told without the message-thread lock";
    EXPECT_EQ (deletedHeld.load(), 1);
    EXPECT_EQ (deletedNotHeld.load(), 0) << "deleted on the discovery thread without the message-thread lock";
    scope.manager->XremoveDanteProxyRemovedListener (&told);
}

TEST (XDanteDeviceProxyManager, RenameNeedsTheOldNameAndAFreeNewOne)
{
    ManagerScope scope;
    auto* box = danteProxy ("Box");
    auto* desk = danteProxy ("Desk");
    scope.manager->XaddDanteDeviceProxy (1, "Box", box);
    scope.manager->XaddDanteDeviceProxy (2, "Desk", desk);
    ActionLetters letters (*box);

    EXPECT_FALSE (scope.manager->XrenameDanteDeviceProxy (box, "Box", "Desk"));
    EXPECT_FALSE (scope.manager->XrenameDanteDeviceProxy (box, "Box", ""));
    EXPECT_FALSE (scope.manager->XrenameDanteDeviceProxy (box, "Desk", "Stage"));
    EXPECT_FALSE (scope.manager->XrenameDanteDeviceProxy (nullptr, "Box", "Stage"));
    EXPECT_EQ (scope.manager->XgetDanteDeviceProxy ("Desk"), desk);

    EXPECT_TRUE (scope.manager->XrenameDanteDeviceProxy (box, "Box", "Stage"));
    EXPECT_EQ (scope.manager->XgetDanteDeviceProxy ("Stage"), box);
    EXPECT_EQ (scope.manager->XgetDanteDeviceProxy ("Box"), nullptr);
    EXPECT_EQ (box->XgetDeviceName(), "Stage");
    EXPECT_EQ (letters.collect (1), StringArray ("d"));
}

TEST (XDanteDeviceProxyManager, OnlyOfflineProxiesAreRemovedAndTheListenersSeeThemAlive)
{
    ManagerScope scope;
    LogCapture log;
    ScopedLogLevel warnings (XLogLevelWarning);
    auto* box = danteProxy ("Box");
    scope.manager->XaddDanteDeviceProxy (1, "Box", box);
    scope.events.take();
    box->XdeviceOnlineStatusUpdate ("Box", true);

    XDanteDeviceID stored;
    scope.manager->XcreateOfflineDeviceProxy (7, &stored);
    EXPECT_EQ (scope.manager->XgetNumberOfProxies(), 1);

    EXPECT_FALSE (scope.manager->XremoveOfflineProxy (1));
    EXPECT_TRUE (log.contains ("XDanteDeviceProxyManager::XremoveOfflineProxy: Device is ONLINE! Device ID:1"));
    EXPECT_FALSE (scope.manager->XremoveOfflineProxy (9));
    EXPECT_TRUE (log.contains ("XDanteDeviceProxyManager::XremoveOfflineProxy: Device Not found! Device ID:9"));

    scope.manager->XsetDeviceProxyOffline (1);
    EXPECT_FALSE (box->XgetProxyOnlineStatus());
    EXPECT_TRUE (scope.manager->XremoveOfflineProxy (1));
    EXPECT_EQ (scope.events.take(), (Events { "removed Box" }));
    EXPECT_EQ (scope.manager->XgetDanteDeviceProxy (1), nullptr);
    EXPECT_EQ (scope.manager->XgetDanteDeviceProxy ("Box"), nullptr);

    EXPECT_FALSE (scope.manager->xremoveDeviceProxy (1));
    EXPECT_TRUE (log.contains ("XDanteDeviceProxyManager::xremoveDeviceProxy: Cannot find Dante Device Proxy to delete"));
}

TEST (XDanteDeviceProxyManager, ProxiesPastTheBoundAreDeletedUnfiled)
{
    ManagerScope scope;
    LogCapture log;
    XDanteDeviceProxyManager::C_settings.maxDeviceProxies = 2;

    for (int index = 0; index < 4; ++index)
        scope.manager->XaddDanteDeviceProxy (index + 1, "Unit " + String (index), danteProxy ("Unit " + String (index)));

    EXPECT_EQ (scope.manager->XgetNumberOfProxies(), 2);
    EXPECT_EQ (scope.manager->XgetDanteDeviceProxy (3), nullptr);
    EXPECT_EQ (log.count ("device proxies filed already"), 2);
    EXPECT_EQ (scope.events.take(), (Events { "added Unit 0", "added Unit 1" }));
}

// The manager listens to no service, but its stop stops what every filed proxy's commands do, as
// every manager's does: a command waiting on another thread ends at once. Its start lets them run
// again, a proxy filed meanwhile included.
TEST (XDanteDeviceProxyManager, ItsStopStopsTheProxiesCommandsAndItsStartLetsThemRun)
{
    ManagerScope scope;
    scope.manager->XstartService();
    scope.manager->XaddDanteDeviceProxy (1, "Box", danteProxy ("Box", true));
    scope.manager->XaddDanteDeviceProxy (2, "Rack", danteProxy ("Rack", true));
    const auto stopped = [&scope] (int64 id) { return scope.manager->XgetPinnedDanteDeviceProxy (id)->XisStopRequested(); };
    EXPECT_FALSE (stopped (1));
    EXPECT_FALSE (stopped (2));

    auto pin = scope.manager->XgetPinnedDanteDeviceProxy (1);
    std::atomic<bool> waitedWhole { true };
    std::thread command ([&] { waitedWhole = pin->XwaitUnlessStopped (C_faultWaitMs); });
    const auto start = Time::getMillisecondCounterHiRes();
    EXPECT_TRUE (scope.manager->XstopService());
    command.join();
    EXPECT_LT (Time::getMillisecondCounterHiRes() - start, 2500.0);
    EXPECT_FALSE (waitedWhole.load());
    EXPECT_TRUE (stopped (1));
    EXPECT_TRUE (stopped (2));
    pin = {};

    scope.manager->XstartService();
    scope.manager->XaddDanteDeviceProxy (3, "Booth", danteProxy ("Booth", true));
    EXPECT_FALSE (stopped (1));
    EXPECT_FALSE (stopped (2));
    EXPECT_FALSE (stopped (3));
}
