#pragma once

// What the tests of the registry entries share: real proxies whose commands are recorded
// instead of carried out, the recorded values described as text, and a recorder of what an
// entry's status listeners hear.

#include "KorvelProxy/ValueProxyTestSupport.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceListener.h"
#include "KorvelProxy/KorvelDeviceProxy/XDeviceProxy.h"
#include "support/MessageQueue.h"
#include "support/TestWaits.h"

#include <gtest/gtest.h>
#include <atomic>
#include <memory>
#include <vector>

namespace korveltest
{
    constexpr int C_recordingWaitMs = korveltest::C_faultWaitMs;

    // A command value as text: objects by identity, numbers as their unsigned 32-bit value, so
    // that the expected values of a row describe themselves the same way.
    inline String describe (const var& value)
    {
        if (value.isObject())
            return "object@" + String::toHexString ((pointer_sized_int) value.getObject());
        if (value.isBool())
            return (bool) value ? "true" : "false";
        if (value.isString())
            return "'" + value.toString() + "'";
        if (value.isInt() || value.isInt64())
            return String ((uint32) (int64) value);
        return value.isVoid() ? "void" : "other";
    }

    inline String describe (int command, const std::vector<var>& values)
    {
        String text (command);
        for (const auto& value : values)
            text << " " << describe (value);
        return text;
    }

    // A real proxy of the family whose commands are recorded instead of carried out, so a test
    // sees exactly the code and values a worker was handed.
    template <typename ProxyClass>
    class Recording : public ProxyClass
    {
    public:
        explicit Recording (const XDeviceID* record) : ProxyClass (record) {}

        bool XperformRemoteCommand (XProxyCommandType command, const XProxyCommandArguments& arguments) override
        {
            std::vector<var> values;
            for (int i = 0; i < arguments.XgetCount(); ++i)
                values.push_back (arguments[i]);

            const ScopedLock guard (lock);
            commands.add (describe ((int) command, values));
            return true;
        }

        // Counted last: after it the pool no longer touches the proxy.
        void XfinishProxyObjectForAsyncProcessing() override
        {
            ProxyClass::XfinishProxyObjectForAsyncProcessing();
            ++finished;
        }

        // The commands run since the last take, once `count` queued ones have finished.
        StringArray take (int count)
        {
            EXPECT_TRUE (pumpUntil ([&] { return finished.load() >= count; }, C_recordingWaitMs));
            finished -= count;
            const ScopedLock guard (lock);
            auto result = commands;
            commands.clear();
            return result;
        }

    private:
        CriticalSection lock;
        StringArray commands;
        std::atomic<int> finished { 0 };
    };

    // What an entry's online-status listeners hear.
    struct StatusCalls : public XPhysicalDeviceStatusListener
    {
        void XdeviceOnlineStatusChangedHandler (XComponent*, bool online) override   { calls.add ("online " + String ((int) online)); }
        void XdeviceReadyStatusChangedHandler (XComponent*, KorvelDeviceReadyStatus s) override { calls.add ("ready " + String ((int) s)); }
        void XdeviceNameChangedHandler (XComponent*, const String&) override         {}
        void XdeviceDanteComponentAddedHandler (XComponent*) override                {}
        void XdeviceStatusFlagChangedHandler (XComponent*) override                  {}
        void XdeviceLocalStatusFlagChangedHandler (XComponent*) override             {}
        void XdeviceNetworkTestResultChangedHandler (XComponent*) override           {}
        void XdeviceDestroyedHandler (XComponent*) override                          {}
        void XdeviceUSBStatusChangedHandler (XComponent* d, bool completed, bool failed) override
        {
            calls.add (String (d == device ? "usb " : "usb of another ") + String ((int) completed) + " " + String ((int) failed));
        }

        const XComponent* device = nullptr;
        StringArray calls;
    };

    // Delivers what the message queue holds up to now.
    inline void drainMessages()    { drainMessageQueue(); }
}
