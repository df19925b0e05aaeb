#pragma once

// A Taldor DSP processor for the end-to-end stories and the demo: the fake Taldor device
// (FakeTaldorPeers.h) in the peer namespace on the fixed ports, announcing itself with a
// heartbeat every period, keeping the project a designer loads into it (FakeTaldorProjectStore.h)
// and holding parameter values: "Set" stores a value, "Get" answers the stored one, and a value
// the processor changes by itself (push) is stored and sent as "Update" to its update
// connections. Every wait is bounded; the destructor stops the heartbeat and the
// device.

#include "support/FakeTaldorPeers.h"
#include "support/FakeTaldorProjectStore.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korveltest
{
    class FakeTaldorProcessor
    {
    public:
        explicit FakeTaldorProcessor (const FakeTaldorDeviceSettings& settings = processorSettings(), int heartbeatPeriodMs = 1000);
        ~FakeTaldorProcessor();

        // The fake device's defaults, announced as a processor model of the embedded definitions.
        static FakeTaldorDeviceSettings processorSettings();
        // The status bit of a unit that is taking a netlist.
        static constexpr unsigned C_statusLoadingNetlist = 0x20;

        bool isListening() const            { return device.isListening(); }
        FakeTaldorDevice& taldorDevice()    { return device; }
        FakeTaldorProjectStore& project()   { return projectStore; }

        // The stored value of a target, empty when none was set or pushed.
        std::string value (const std::string& target) const;
        // The values written with "Set" to the target, in order.
        std::vector<std::string> written (const std::string& target) const;
        // Waits until a "Set" of the target arrived that satisfies the check.
        bool waitForWrite (const std::string& target, const std::function<bool (const std::string&)>& check, int timeoutMs) const;

        // Changes a value as the processor itself would: stored, answered to later reads and
        // pushed to every update connection (as many as took it are returned).
        int push (const std::string& target, const std::string& value);

        // Asked first for every request, before the processor's own answer: true when it took the
        // request (an empty reply sends none). Empty: the processor answers everything itself.
        void setIntercept (FakeTaldorDevice::Responder intercept);
        // The processor's own answer, for an intercept that answers late.
        bool answerItself (const TaldorFrame& request, std::string& reply)     { return ownAnswer (request, reply); }

    private:
        bool answer (const TaldorFrame& request, std::string& reply);
        bool ownAnswer (const TaldorFrame& request, std::string& reply);
        void heartbeatLoop (int periodMs);

        FakeTaldorProjectStore projectStore;
        FakeTaldorDevice device;
        mutable std::mutex lock;
        mutable std::condition_variable changed;
        std::map<std::string, std::string> values;
        std::vector<std::pair<std::string, std::string>> writes;
        bool stopping = false;
        std::thread heartbeat;
        FakeTaldorDevice::Responder interceptor;    // under lock
    };
}
