#pragma once

#include "KorvelJuceGraphicsHeader.h"

#include <atomic>
#include <memory>
#include <unordered_set>
#include <vector>

class XDSPProxy;
class XDSPParameterID;
class XDSPKorvelParameterID;

/*  What the DSP device proxies of every family share when they read a processor's values back
    into the value proxies and load projects into it. */

//==============================================================================
// The loading flag and progress counters of a device proxy. A load claims them for its whole run;
// a read-back claims them only when no load holds them. Each gives back only its own claim, so a
// read-back never clears a running load's progress, and a load's claim is given back on every way
// out of it.
class XDSPProgressClaims
{
public:
    XDSPProgressClaims (std::atomic<bool>& loading, std::atomic<int>& stepCount, std::atomic<int>& stepsDone) noexcept
        : loadingInProgress (loading), progressStepCount (stepCount), progressStepsDone (stepsDone) {}

    void XclaimForLoad (int steps);
    void XreleaseLoad();
    // False, nothing changed, while a load holds the counters.
    bool XclaimForReadBack();
    void XreleaseReadBack();

    // A load's claim for as long as it lives (taken by XtakeLoad).
    class XLoadClaim
    {
    public:
        explicit XLoadClaim (XDSPProgressClaims& owner) noexcept : claims (owner) {}
        ~XLoadClaim()                           { if (held) claims.XreleaseLoad(); }
        void XtakeLoad (int steps)              { claims.XclaimForLoad (steps); held = true; }
        bool XisHeld() const noexcept           { return held; }

    private:
        XDSPProgressClaims& claims;
        bool held = false;

        JUCE_DECLARE_NON_COPYABLE (XLoadClaim)
    };

private:
    std::atomic<bool>& loadingInProgress;
    std::atomic<int>& progressStepCount;
    std::atomic<int>& progressStepsDone;
    CriticalSection lock;                   // orders the claims
    bool readBackHolds = false;             // under lock

    JUCE_DECLARE_NON_COPYABLE (XDSPProgressClaims)
};

//==============================================================================
// One value read-back at a time: a read-back enters by an atomic test-and-set of the flag, so a
// second one started meanwhile returns at once without work. The lock is held for the whole
// read-back; a caller that must not run during one waits on it (XwaitForReadBack).
class XDSPValueReadGate
{
public:
    XDSPValueReadGate() = default;

    class XScope
    {
    public:
        explicit XScope (XDSPValueReadGate& gate);
        ~XScope();
        // False when another read-back was running: this one does nothing.
        bool XisEntered() const noexcept        { return entered; }

    private:
        XDSPValueReadGate& owner;
        bool entered = false;

        JUCE_DECLARE_NON_COPYABLE (XScope)
    };

    bool XisReadBackRunning() const noexcept    { return running.load(); }
    // Returns once a read-back under way has finished (at once when none runs).
    void XwaitForReadBack() const;

private:
    std::atomic<bool> running { false };
    CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE (XDSPValueReadGate)
};

//==============================================================================
// The value proxies a full read-back had to make: each kept alive by one reference of the device
// proxy until it is destroyed. Guarded by its own lock (a leaf).
class XReferencedValueProxies
{
public:
    XReferencedValueProxies() = default;
    ~XReferencedValueProxies()                  { XreleaseAll(); }

    // Takes over the reference that `proxy` comes with; a proxy held already gives it back.
    void XholdReference (XDSPProxy* proxy);
    // Every held reference given back (the manager then deletes the proxies nobody uses).
    void XreleaseAll();
    int XgetCount() const;

private:
    mutable CriticalSection lock;
    std::unordered_set<XDSPProxy*> proxies;

    JUCE_DECLARE_NON_COPYABLE (XReferencedValueProxies)
};

//==============================================================================
struct XDSPReadBackSupport
{
    using XAddressCopies = std::vector<std::unique_ptr<XDSPKorvelParameterID>>;

    // Copies of the processor addresses of the device's value proxies, taken while the DSP proxy
    // manager holds them: the proxies may go as soon as it lets them go.
    static XAddressCopies XcopyProcessorAddresses (long long deviceID);
    static Array<XDSPParameterID*> XpointersTo (const XAddressCopies& copies);

    // A fresh start for a periodic-read counter: minus a random number below `range`, so that
    // processors do not all read at the same tick.
    static int XrandomCounterStart (int range);
    // One network tick of a periodic-read counter (period in ticks, 0 or less: off): true when a
    // read-back is due. While the device is not online, or the period is off, a counter found
    // above 0 starts again from a random negative value.
    static bool XstepPeriodicRead (std::atomic<int>& counter, int period, bool online);
};
