#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelProxy/XBaseProxy.h"
#include "support/FakePeers.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace korveltest
{
    // A proxy whose commands run a script of the test. Codes the script declines (returns
    // false from `handles`) go to the base, as a subclass hands on what it does not know. It
    // counts the hooks of queued commands and records them in order.
    class ScriptedProxy : public XBaseProxy
    {
    public:
        using Script = std::function<bool (XProxyCommandType, const XProxyCommandArguments&)>;

        explicit ScriptedProxy (Script scriptToRun = {}) : script (std::move (scriptToRun))   { XobjectInitialize(); }

        // Each counts last: a test that saw the count may delete the proxy.
        void XcommandQueued() override                            { record ("queued"); ++queued; }
        void XpreppareProxyObjectForAsyncProcessing() override    { record ("prepare"); ++prepared; }
        void XfinishProxyObjectForAsyncProcessing() override      { record ("finish"); ++finished; }

        bool XperformRemoteCommand (XProxyCommandType command, const XProxyCommandArguments& arguments) override
        {
            if (script == nullptr || (handledCode >= 0 && (int) command != handledCode))
                return XBaseProxy::XperformRemoteCommand (command, arguments);

            ++performed;
            record ("perform " + std::to_string ((int) command));
            return script (command, arguments);
        }

        std::vector<std::string> events() const
        {
            const std::lock_guard<std::mutex> guard (eventLock);
            return eventList;
        }

        // Only this code reaches the script; -1: every code.
        int handledCode = -1;

        std::atomic<int> queued { 0 }, prepared { 0 }, performed { 0 }, finished { 0 };

    private:
        void record (const std::string& event)
        {
            const std::lock_guard<std::mutex> guard (eventLock);
            eventList.push_back (event);
        }

        Script script;
        mutable std::mutex eventLock;
        std::vector<std::string> eventList;
    };

    // A gate that commands wait at, for at most timeoutMs.
    struct Gate
    {
        void open()                        { event.signal(); }
        bool pass (int timeoutMs = 10000)  { return event.wait (timeoutMs); }

        WaitableEvent event { true };
    };
}
