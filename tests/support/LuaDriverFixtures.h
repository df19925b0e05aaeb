#pragma once

// What the tests of Lua-driven devices share: driver definitions with a script of the test's
// own, read as the library reads a driver, a listener that records what the scripts tell the
// driver manager, and a scope after which no driver processor is left running.

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XLuaDeviceDriverDefinition.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelLuaDriver/XLuaDeviceDriverManager.h"
#include "support/MessageDispatch.h"

#include <atomic>

#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <vector>

namespace korveltest
{
    using LuaDriverPtr = ReferenceCountedObjectPtr<XLuaDeviceDriverDefinition>;

    // A driver definition of the ID running the script.
    inline LuaDriverPtr makeLuaDriver (unsigned int id, const String& script)
    {
        XmlElement element ("DEFINITION");
        element.setAttribute ("ID", (int) id);
        element.setAttribute ("NAME", "TestDriver" + String (id));
        element.setAttribute ("LUA_SCRIPT", script);
        LuaDriverPtr driver (new XLuaDeviceDriverDefinition());
        EXPECT_EQ (driver->XloadXML (&element), id);
        return driver;
    }

    // The object name a driver's parameter address carries: its text key attribute.
    inline String luaObjectName (const XDSPGenericParameterID& address)
    {
        String name;
        if (address.XgetNumberOfKeyAttributes() > 0)
            address.XreadKeyAttr (0, name);
        return name;
    }

    // A driver script that opens a TCP client to the port on the loopback and sends on it at its
    // first timer tick; to a unit that never answers (UnacceptingTcpUnit) that send waits in its
    // connect for the connect's whole time-out. Its LuaDriverInitialization (id) runs the given
    // lines first.
    inline String luaScriptSendingOnItsFirstTick (int port, const String& initialization = {})
    {
        return "G_id = 0\n"
               "function LuaDriverInitialization (id)\n"
               "  G_id = id\n" + initialization +
               "  G_client = XTCPClientSetup (id, '127.0.0.1', " + String (port) + ", 0)\n"
               "  XStartTimer (id, 50)\n"
               "end\n"
               "function LuaTimerCallback ()\n"
               "  XStopTimer (G_id)\n"
               "  XTCPClientSendMessage (G_id, G_client, 'status?')\n"
               "end\n";
    }

    // A driver script that reports, as values of its object "order", its initialization ("init")
    // and each change of a control handed to it ("name=value"), in the order they reach it; its
    // initialization fails after the report when asked.
    inline String luaScriptReportingOrder (bool initializationFails = false)
    {
        return String ("G_id = 0\n"
                       "function LuaDriverInitialization (id)\n"
                       "  G_id = id\n"
                       "  XUIUpdateRequest (id, 'order', 'init')\n")
               + (initializationFails ? "  error ('initialization failed')\n" : "")
               + "end\n"
                 "function LuaUIUpdatedCallback (name, value)\n"
                 "  XUIUpdateRequest (G_id, 'order', name .. '=' .. value)\n"
                 "end\n";
    }

    // A parameter address as a panel control bound to a driver's object has it.
    inline void fillLuaAddress (XDSPGenericParameterID& address, const String& deviceIP, unsigned int driverID, const String& name)
    {
        bool changed = false;
        address.XsetDeviceIPString (deviceIP);
        address.XsetProtocolID (driverID, changed);
        address.XaddKeyAttr (name);
        address.XregenerateProxyKey();
    }

    // Records the updates the scripts send and answers their queries from what they sent.
    struct RecordingLuaListener : public XLuaDeviceDriverListener
    {
        struct Update
        {
            String name;
            String value;
            unsigned long long physicalID;
            unsigned int protocolID;
            int keyCount;
            bool create;
        };

        void XLuaDeviceDriverDataUpdated (XDSPGenericParameterID* address, var& value, bool create) override
        {
            const std::lock_guard<std::mutex> guard (lock);
            const String name = luaObjectName (*address);
            updates.push_back ({ name, value.toString(), address->XgetDevicePhysicalID(), address->XgetProtocolID(),
                                 (int) address->XgetNumberOfKeyAttributes(), create });
            values[name] = value.toString();
        }

        void XLuaDeviceDriverDataGetState (XDSPGenericParameterID* address, var& value) override
        {
            const std::lock_guard<std::mutex> guard (lock);
            const auto found = values.find (luaObjectName (*address));
            if (found != values.end())
                value = found->second;
        }

        void XLuaDeviceDriverConsoleLogUpdated (String& text) override
        {
            const std::lock_guard<std::mutex> guard (lock);
            consoleTexts.push_back (text);
        }

        // The values sent for the name, in order.
        StringArray valuesOf (const String& name) const
        {
            const std::lock_guard<std::mutex> guard (lock);
            StringArray sent;
            for (const auto& update : updates)
                if (update.name == name)
                    sent.add (update.value);
            return sent;
        }

        std::vector<Update> allUpdates() const
        {
            const std::lock_guard<std::mutex> guard (lock);
            return updates;
        }

        std::vector<String> consoles() const
        {
            const std::lock_guard<std::mutex> guard (lock);
            return consoleTexts;
        }

        void clear()
        {
            const std::lock_guard<std::mutex> guard (lock);
            updates.clear();
            consoleTexts.clear();
        }

        mutable std::mutex lock;
        std::vector<Update> updates;
        std::map<String, String> values;
        std::vector<String> consoleTexts;
    };

    // Waits until the processor's start, which runs on the processor's own thread, has ended:
    // pumps the message loop meanwhile when called on the message thread. False when there is no
    // processor or the bound passed.
    inline bool waitForLuaStart (const XLuaDeviceDriverProcessor* processor, int timeoutMs = 20000)
    {
        const auto end = Time::getMillisecondCounter() + (uint32) timeoutMs;

        while (processor != nullptr && processor->XisStartPending())
        {
            if (Time::getMillisecondCounter() > end)
                return false;

            if (MessageManager::getInstanceWithoutCreating() != nullptr && MessageManager::getInstance()->isThisTheMessageThread())
                korveltest::dispatchMessages (2);
            else
                Thread::sleep (2);
        }

        return processor != nullptr;
    }

    // The same for the processor filed under the address.
    inline bool waitForLuaStart (const String& deviceIP, int timeoutMs = 20000)
    {
        const auto processor = XLuaDeviceDriverManager::XgetInstance()->XgetDeviceDriverProcessor (deviceIP);
        return waitForLuaStart (processor.get(), timeoutMs);
    }

    // Holds the closing of one processor's endpoints, on its thread as it ends, until released:
    // the closing of many endpoints that takes a while.
    struct LuaHeldClosing
    {
        explicit LuaHeldClosing (const XLuaDeviceDriverProcessor* processor)
        {
            released().reset();
            held() = processor;
            XLuaDeviceDriverProcessor::C_beforeClosingLeftEndpoints = &hold;
        }

        ~LuaHeldClosing()
        {
            release();
            XLuaDeviceDriverProcessor::C_beforeClosingLeftEndpoints = nullptr;
        }

        // The longest a closing is held, however long the test takes to release it.
        static constexpr int holdBoundMs = 20000;

        static void release()       { released().signal(); }
        static bool isHolding()     { return holding().load(); }

    private:
        static void hold (XLuaDeviceDriverProcessor& processor)
        {
            if (&processor != held().load())
                return;

            holding() = true;
            released().wait (holdBoundMs);
            holding() = false;
        }

        static WaitableEvent& released()                             { static WaitableEvent event (true); return event; }
        static std::atomic<const XLuaDeviceDriverProcessor*>& held() { static std::atomic<const XLuaDeviceDriverProcessor*> processor { nullptr }; return processor; }
        static std::atomic<bool>& holding()                          { static std::atomic<bool> flag { false }; return flag; }
    };

    // No processor runs before or after; the two modes of the manager are put back after.
    struct ScopedLuaDrivers
    {
        ScopedLuaDrivers()      { manager().XclearAllLuaDeviceDriverProcessing(); }

        ~ScopedLuaDrivers()
        {
            manager().XclearAllLuaDeviceDriverProcessing();
            XLuaDeviceDriverManager::XsetDebugMode (false);
            XLuaDeviceDriverManager::XsetKorvelDesignerLogMode (designerLog);
        }

        static XLuaDeviceDriverManager& manager()   { return *XLuaDeviceDriverManager::XgetInstance(); }

        const bool designerLog = XLuaDeviceDriverManager::XgetKorvelDesignerLogMode();

        JUCE_DECLARE_NON_COPYABLE (ScopedLuaDrivers)
    };
}
