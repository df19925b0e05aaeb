#include "support/FakeThirdPartyPeers.h"

namespace korveltest
{
    FakeThirdPartyDevice::FakeThirdPartyDevice (Script scriptToUse, const std::string& address)
        : script (std::move (scriptToUse)),
          tcp ([this] (const std::string& chunk) { return answer (chunk); }, address)
    {
        // The datagram side on the same port number as the stream side.
        udp = std::make_unique<FakeUdpReceiver> (tcp.port(), address);
    }

    FakeTcpServer::Reply FakeThirdPartyDevice::answer (const std::string& chunk)
    {
        {
            std::lock_guard<std::mutex> guard (lock);
            received.push_back ({ chunk, juce::Time::currentTimeMillis() });
        }

        if (! script)
            return {};

        const auto scripted = script (chunk);
        return { scripted.bytes, scripted.close };
    }

    std::vector<FakeThirdPartyDevice::Chunk> FakeThirdPartyDevice::chunks() const
    {
        std::lock_guard<std::mutex> guard (lock);
        return received;
    }

    bool FakeThirdPartyDevice::waitForTcpBytes (size_t count, int timeoutMs) const
    {
        return waitUntil ([&] { return tcp.received().size() >= count; }, timeoutMs);
    }
}
