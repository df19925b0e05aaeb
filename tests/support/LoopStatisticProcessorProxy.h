#pragma once

// A Taldor processor proxy whose UDP loop statistic a test or fuzz target sets itself: the
// counts a unit's answers would leave in the proxy, placed under the proxy's own test lock, so
// the screens read them through the registry entry as they read a running test's.

#include "KorvelProxy/KorvelDeviceProxy/XTaldorDSPDeviceProxy.h"

#include <algorithm>
#include <array>

namespace korveltest
{
    class LoopStatisticProcessorProxy : public XTaldorDSPDeviceProxy
    {
    public:
        using XTaldorDSPDeviceProxy::XTaldorDSPDeviceProxy;

        void setLoopStatistic (int sent, int lost, const std::array<int, C_udpBucketCount>& buckets)
        {
            const ScopedLock lock (udpTestLock);
            udpPacketsSent = sent;
            udpPacketsLost = lost;
            udpResponseBuckets = buckets;
        }

        bool isLoopTestRunning()
        {
            const ScopedLock lock (udpTestLock);
            return udpLoopTestRunning;
        }
    };
}
