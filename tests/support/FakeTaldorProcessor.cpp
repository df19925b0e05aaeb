#include "support/FakeTaldorProcessor.h"

#include <chrono>

namespace korveltest
{
    FakeTaldorDeviceSettings FakeTaldorProcessor::processorSettings()
    {
        FakeTaldorDeviceSettings settings;
        settings.model = "TALDOR-X8";
        settings.name = "Demo Processor";
        return settings;
    }

    FakeTaldorProcessor::FakeTaldorProcessor (const FakeTaldorDeviceSettings& settings, int heartbeatPeriodMs)
        : device (settings)
    {
        device.setResponder ([this] (const TaldorFrame& request, std::string& reply) { return answer (request, reply); });
        if (device.isListening() && heartbeatPeriodMs > 0)
            heartbeat = std::thread ([this, heartbeatPeriodMs] { heartbeatLoop (heartbeatPeriodMs); });
    }

    FakeTaldorProcessor::~FakeTaldorProcessor()
    {
        {
            std::lock_guard<std::mutex> guard (lock);
            stopping = true;
        }
        changed.notify_all();
        if (heartbeat.joinable())
            heartbeat.join();
        // The responder uses this object's members: the device stops before they go.
        device.stop();
    }

    void FakeTaldorProcessor::heartbeatLoop (int periodMs)
    {
        std::unique_lock<std::mutex> guard (lock);
        while (! stopping)
        {
            guard.unlock();
            device.sendHeartbeat();
            guard.lock();
            changed.wait_for (guard, std::chrono::milliseconds (periodMs), [this] { return stopping; });
        }
    }

    void FakeTaldorProcessor::setIntercept (FakeTaldorDevice::Responder intercept)
    {
        std::lock_guard<std::mutex> guard (lock);
        interceptor = std::move (intercept);
    }

    bool FakeTaldorProcessor::answer (const TaldorFrame& request, std::string& reply)
    {
        FakeTaldorDevice::Responder intercept;
        {
            std::lock_guard<std::mutex> guard (lock);
            intercept = interceptor;
        }
        if (intercept && intercept (request, reply))
            return true;
        return ownAnswer (request, reply);
    }

    bool FakeTaldorProcessor::ownAnswer (const TaldorFrame& request, std::string& reply)
    {
        // A unit that takes a netlist says so in its status word from the netlist's start to its
        // run, and tells the network at once each time the word changes.
        if (request.command == "Run")
            for (const auto& segment : TaldorWire::segmentsOf (request.bytes, FakeTaldorProjectStore::kindOf (request.command)))
                if (segment.target == "/Dev/NetlistInit" || segment.target == "/Dev/NetlistRun")
                {
                    const unsigned word = device.statusWord();
                    device.setStatus (segment.target == "/Dev/NetlistInit" ? (word | C_statusLoadingNetlist) : (word & ~C_statusLoadingNetlist));
                    device.sendHeartbeat();
                }

        if (projectStore.answer (request, reply))
            return true;

        const bool write = request.command == "Set" || request.command == "SetStr";
        const bool read = request.command == "Get" || request.command == "GetStr";
        if (! write && ! read)
            return false;

        const auto kind = (request.command == "Set" || request.command == "Get") ? TaldorWire::Kind::numeric : TaldorWire::Kind::string;
        const auto segments = TaldorWire::segmentsOf (request.bytes, kind);
        if (segments.empty())
            return false;

        std::vector<TaldorWire::Segment> answered;
        {
            std::lock_guard<std::mutex> guard (lock);
            for (const auto& segment : segments)
            {
                if (write)
                {
                    values[segment.target] = segment.value;
                    writes.emplace_back (segment.target, segment.value);
                }
                else
                {
                    const auto found = values.find (segment.target);
                    answered.push_back ({ segment.target, found != values.end() ? found->second : "0" });
                }
            }
        }
        changed.notify_all();

        reply = write ? TaldorWire::frame ("Ok") : TaldorWire::frame ("Ok", answered, kind);
        return true;
    }

    std::string FakeTaldorProcessor::value (const std::string& target) const
    {
        std::lock_guard<std::mutex> guard (lock);
        const auto found = values.find (target);
        return found != values.end() ? found->second : std::string();
    }

    std::vector<std::string> FakeTaldorProcessor::written (const std::string& target) const
    {
        std::lock_guard<std::mutex> guard (lock);
        std::vector<std::string> result;
        for (const auto& one : writes)
            if (one.first == target)
                result.push_back (one.second);
        return result;
    }

    bool FakeTaldorProcessor::waitForWrite (const std::string& target, const std::function<bool (const std::string&)>& check,
                                            int timeoutMs) const
    {
        std::unique_lock<std::mutex> guard (lock);
        return changed.wait_for (guard, std::chrono::milliseconds (timeoutMs), [&]
        {
            for (const auto& one : writes)
                if (one.first == target && check (one.second))
                    return true;
            return stopping;
        }) && ! stopping;
    }

    int FakeTaldorProcessor::push (const std::string& target, const std::string& value)
    {
        {
            std::lock_guard<std::mutex> guard (lock);
            values[target] = value;
        }
        return device.pushToUpdateConnections (TaldorWire::frame ("Update", { { target, value } }));
    }
}
