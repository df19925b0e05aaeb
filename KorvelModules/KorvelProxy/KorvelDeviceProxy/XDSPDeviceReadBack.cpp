/*
 * Coordinates reading a processor's values back with loading a project into it, and supplies the
 * address list and the timing such reads need. One lock decides between a load and a read-back
 * over the shared progress counters; a flag with a second lock lets one read-back run at a time
 * and lets other threads wait for it. Value proxies made along the way are held by one reference
 * each until they are released together. References are given back only after the set's lock is
 * let go.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/KorvelDeviceProxy/XDSPDeviceReadBack.h"
#include "KorvelProxy/XDSPProxy.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelUtility/XUtility.h"

//==============================================================================
void XDSPProgressClaims::XclaimForLoad (int steps)
{
    const ScopedLock guard (lock);
    // A load takes the counters even from a running read-back; clearing this makes that
    // read-back's later release leave them alone, even if the load has ended by then.
    readBackHolds = false;
    progressStepCount = steps;
    progressStepsDone = 0;
    loadingInProgress = true;
}

void XDSPProgressClaims::XreleaseLoad()
{
    const ScopedLock guard (lock);
    loadingInProgress = false;
    progressStepCount = 0;
    progressStepsDone = 0;
}

bool XDSPProgressClaims::XclaimForReadBack()
{
    const ScopedLock guard (lock);

    if (loadingInProgress.load())
        return false;

    progressStepCount = 1;
    progressStepsDone = 0;
    readBackHolds = true;
    return true;
}

void XDSPProgressClaims::XreleaseReadBack()
{
    const ScopedLock guard (lock);

    if (readBackHolds && ! loadingInProgress.load())
    {
        progressStepCount = 0;
        progressStepsDone = 0;
    }

    readBackHolds = false;
}

//==============================================================================
XDSPValueReadGate::XScope::XScope (XDSPValueReadGate& gate)
    : owner (gate)
{
    bool idle = false;
    entered = owner.running.compare_exchange_strong (idle, true);

    if (entered)
        owner.lock.enter();
}

XDSPValueReadGate::XScope::~XScope()
{
    if (! entered)
        return;

    // Cleared before the lock is let go, so a thread that XwaitForReadBack lets through does not
    // find this read-back's flag still set.
    owner.running = false;
    owner.lock.exit();
}

void XDSPValueReadGate::XwaitForReadBack() const
{
    const ScopedLock wait (lock);
}

//==============================================================================
void XReferencedValueProxies::XholdReference (XDSPProxy* proxy)
{
    if (proxy == nullptr)
        return;

    bool held = false;
    {
        const ScopedLock guard (lock);
        // insert gives false in `second` for a duplicate; the surplus reference is dropped below,
        // outside the lock.
        held = ! proxies.insert (proxy).second;
    }

    if (held)
        proxy->XremoveReference();
}

void XReferencedValueProxies::XreleaseAll()
{
    std::unordered_set<XDSPProxy*> released;
    {
        const ScopedLock guard (lock);
        // The swap empties the set under the lock, so a second call finds nothing to release
        // twice.
        released.swap (proxies);
    }

    for (auto* proxy : released)
        proxy->XremoveReference();
}

int XReferencedValueProxies::XgetCount() const
{
    const ScopedLock guard (lock);
    return (int) proxies.size();
}

//==============================================================================
XDSPReadBackSupport::XAddressCopies XDSPReadBackSupport::XcopyProcessorAddresses (long long deviceID)
{
    XAddressCopies copies;

    if (auto manager = XDSPProxyManager::XgetInstance())
        manager->XvisitAllDSPProxyParametersForDevice (deviceID, [&copies] (const XDSPParameterID& address)
        {
            if (dynamic_cast<const XDSPKorvelParameterID*> (&address) != nullptr)
            {
                copies.push_back (std::make_unique<XDSPKorvelParameterID>());
                copies.back()->XcopyFromIDObject (&address);
            }
        });

    return copies;
}

Array<XDSPParameterID*> XDSPReadBackSupport::XpointersTo (const XAddressCopies& copies)
{
    Array<XDSPParameterID*> pointers;

    for (auto& copy : copies)
        pointers.add (copy.get());

    return pointers;
}

int XDSPReadBackSupport::XrandomCounterStart (int range)
{
    const auto low = (int32) (XUtility::XgenerateRandom64BitNumber() & 0xFFFFFFFF);
    // Widening to 64 bits lets the lowest int32 be negated without overflow. With range 60, low =
    // -125 gives 125 % 60 = 5 and a start of -5.
    const auto magnitude = low < 0 ? (uint32) (-(int64) low) : (uint32) low;
    return -(int) (magnitude % (uint32) jmax (1, range));
}

bool XDSPReadBackSupport::XstepPeriodicRead (std::atomic<int>& counter, int period, bool online)
{
    const int value = counter.load();

    if (period > 0 && online)
    {
        // The value before the step decides, so a read starts every period plus two ticks.
        if (value > period)
        {
            counter = 0;
            return true;
        }

        counter = value + 1;
        return false;
    }

    if (value > 0)
        counter = XrandomCounterStart (period > 0 ? period : 60);

    return false;
}
