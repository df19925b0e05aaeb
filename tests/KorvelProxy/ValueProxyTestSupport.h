#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/XBaseObject.h"
#include "KorvelProxy/XDSPProxy.h"
#include "support/FakePeers.h"
#include "support/MessageDispatch.h"

#include <gtest/gtest.h>
#include <atomic>
#include <functional>
#include <memory>

// What the tests of the value proxy families share: proxies made through the object factory,
// their change messages counted on the message thread, and the write timing shortened for a
// test and put back afterwards.
namespace korveltest
{
    // Counts the change messages a proxy delivers on the message thread.
    struct ChangeCounter : public ChangeListener
    {
        explicit ChangeCounter (ChangeBroadcaster& source) : broadcaster (source)   { broadcaster.addChangeListener (this); }
        ~ChangeCounter() override                                                   { broadcaster.removeChangeListener (this); }
        void changeListenerCallback (ChangeBroadcaster*) override                  { ++count; }

        ChangeBroadcaster& broadcaster;
        std::atomic<int> count { 0 };
    };

    // Runs the message loop until the condition holds or the time is up; gives its last value.
    inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMs)
    {
        const auto end = Time::getMillisecondCounter() + (uint32) timeoutMs;

        while (! condition() && Time::getMillisecondCounter() < end)
            korveltest::dispatchMessages (10);

        return condition();
    }

    // The settle after a write shortened to settleMs (the pacing gap stays as it is unless
    // given) for one test.
    struct ScopedProxyTiming
    {
        explicit ScopedProxyTiming (int settleMs, int gapMs = XDSPProxy::C_settings.defaultWriteGapMs)
            : saved (XDSPProxy::C_settings)
        {
            XDSPProxy::C_settings.settleMs = settleMs;
            XDSPProxy::C_settings.defaultWriteGapMs = gapMs;
        }

        ~ScopedProxyTiming()    { XDSPProxy::C_settings = saved; }

        XDSPProxySettings saved;
    };

    // A value proxy of the object ID made by the factory, set online (as the manager does for
    // the families that start online) and initialised with the address.
    template <typename Proxy>
    std::unique_ptr<Proxy> makeValueProxy (KorvelObjectID objectID, XDSPParameterID* address, bool online = true)
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (objectID, nullptr, nullptr));
        auto* proxy = dynamic_cast<Proxy*> (made.get());
        EXPECT_NE (proxy, nullptr) << "object ID " << (int) objectID;

        if (proxy == nullptr)
            return {};

        made.release();
        proxy->XsetProxyOnlineStatus (online);
        proxy->XinitializeDSPProxyObject (address);
        return std::unique_ptr<Proxy> (proxy);
    }

    // Waits until the proxy has no command queued or running and is idle again.
    inline bool waitUntilSettled (XDSPProxy& proxy, int timeoutMs)
    {
        return pumpUntil ([&] { return proxy.XgetProxyState() == XDSPProxy::XDSPProxyStateIdle
                                       && proxy.XgetReferenceCount() == 0; }, timeoutMs);
    }
}
