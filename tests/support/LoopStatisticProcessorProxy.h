#pragma once

// Device proxies of the Cabrelon family whose UDP loop statistic a test or fuzz target sets
// itself: the counts a unit's answers would leave in the proxy, placed under the proxy's own
// test lock, so the screens read them through the registry entry as they read a running test's.

#include "KorvelProxy/KorvelDeviceProxy/XTaldorDSPDeviceProxy.h"

#include <array>

namespace korveltest
{
    template <typename ProxyClass>
    class LoopStatisticProxy : public ProxyClass
    {
    public:
        using ProxyClass::ProxyClass;

        void setLoopStatistic (int sent, int lost, const std::array<int, XCabrelonDeviceProxy::C_udpBucketCount>& buckets)
        {
            const ScopedLock lock (this->udpTestLock);
            this->udpPacketsSent = sent;
            this->udpPacketsLost = lost;
            this->udpResponseBuckets = buckets;
        }

        bool isLoopTestRunning()
        {
            const ScopedLock lock (this->udpTestLock);
            return this->udpLoopTestRunning;
        }

        int loopPacketsSent()
        {
            const ScopedLock lock (this->udpTestLock);
            return this->udpPacketsSent;
        }
    };

    using LoopStatisticProcessorProxy = LoopStatisticProxy<XTaldorDSPDeviceProxy>;
}
