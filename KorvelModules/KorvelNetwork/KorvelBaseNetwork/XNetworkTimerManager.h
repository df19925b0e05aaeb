#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelUtility/XSharedInstance.h"
#include <atomic>
#include <memory>

// The times of the network tick and its watchdog.
struct XNetworkTimerSettings
{
    int tickIntervalMs = 1000;       // period of the tick
    int watchdogStepMs = 1000;       // the watchdog's wait between two looks at the countdown
    int watchdogCountdownMs = 4000;  // what every tick and every restart sets the countdown to
    int watchdogStopWaitMs = 2000;   // how long the shut-down waits for the watchdog to end
    int removeWaitMs = 5000;         // how long a removal on another thread waits for the
                                     // listener's call in progress to end
};

// The process-wide network tick: a timer on the message thread that calls every registered
// listener, and a watchdog thread that restarts the timer when ticks stop coming.
//
// The listeners are called outside the manager's lock, the most recently added first, each at
// most once per tick. A listener added during a tick is first called at the next one; one
// removed during a tick is not called after its removal. A removal on another thread than the
// tick's waits (up to removeWaitMs) for that listener's call in progress to end, so that its
// owner may delete it afterwards; past the wait it logs and returns. A tick holds the manager
// for its length as every caller does, so a clearing during a tick leaves it to the tick's end.
class XNetworkTimerManager : public Timer,
                             public Thread,
                             public std::enable_shared_from_this<XNetworkTimerManager>
{
public:
    ~XNetworkTimerManager() override;

    using Ptr = std::shared_ptr<XNetworkTimerManager>;

    // The instance, created and started on first use, counted for the caller: keep it for the
    // length of the call (XSharedInstance). Null once the watchdog has ended at shut-down, for
    // the rest of the process.
    static Ptr XgetInstance();
    // The instance when one was made and is not cleared; never makes one.
    static Ptr XgetExistingInstance();
    // Stops the tick and the watchdog and waits for a tick's listener call in progress, on the
    // clearing thread; the last caller still inside the manager deletes it.
    static void XclearInstance();

    void XaddTimerListener (XNetworkTimerListener* listener);
    // See the class comment for the wait; false (logged) when the listener's tick outlasted it,
    // and the listener must then be kept alive.
    bool XremoveTimerListener (XNetworkTimerListener* listener);

    // Stops the timer and starts it again with a fresh countdown.
    void XrestartTimer();

    void timerCallback() override;
    void run() override;

    // The ticks given so far in this process (each timerCallback that called its listeners): a
    // clock of the network tick that runs on whoever is online, from any thread.
    static uint64 XgetTickCount() noexcept          { return C_ticks.load(); }

    // Read once, when the instance is made.
    static XNetworkTimerSettings C_settings;

private:
    XNetworkTimerManager();

    const XNetworkTimerSettings settings;
    XNetworkListenerList<XNetworkTimerListener> listeners;
    std::atomic<bool> exiting { true };
    std::atomic<int> countdown { 0 };

    static XSharedInstance<XNetworkTimerManager>& xinstance();

    static std::atomic<bool> C_timerExited;
    static std::atomic<uint64> C_ticks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XNetworkTimerManager)
};
