#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkTimerManager.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelUtility/XLogger.h"
#include <cstdlib>
#include <iostream>

XNetworkTimerSettings XNetworkTimerManager::C_settings;
std::atomic<bool> XNetworkTimerManager::C_timerExited { false };
std::atomic<uint64> XNetworkTimerManager::C_ticks { 0 };

XNetworkTimerManager::XNetworkTimerManager()
    : Thread ("XNetworkTimerThrad"),
      settings (C_settings)
{
}

XNetworkTimerManager::~XNetworkTimerManager()
{
    stopTimer();
}

XSharedInstance<XNetworkTimerManager>& XNetworkTimerManager::xinstance()
{
    static auto* slot = new XSharedInstance<XNetworkTimerManager>();
    return *slot;
}

XNetworkTimerManager::Ptr XNetworkTimerManager::XgetInstance()
{
    if (C_timerExited)
        return nullptr;

    return xinstance().XgetOrMake ([]
    {
        // A program that ends without the network shut-down (std::exit on some path) must not
        // leave the watchdog running while the static destructors run; handlers registered
        // after a static was built run before its destructor.
        static const bool clearedAtExit = std::atexit ([] { XclearInstance(); }) == 0;
        ignoreUnused (clearedAtExit);

        auto* made = new XNetworkTimerManager();
        XLogger::XdebugOutput ("******** Created new Time manager singletion");
        made->countdown = made->settings.watchdogCountdownMs;
        // Live from here on, so that a tick that comes before the watchdog thread is up counts.
        made->exiting = false;
        made->startTimer (made->settings.tickIntervalMs);
        made->startThread();
        return made;
    });
}

XNetworkTimerManager::Ptr XNetworkTimerManager::XgetExistingInstance()
{
    return xinstance().Xget();
}

void XNetworkTimerManager::XclearInstance()
{
    // No instance is handed out from here on, also when the watchdog outlives its wait: once
    // cleared, never made again, the tick ends with the program.
    C_timerExited = true;

    xinstance().Xclear ([] (XNetworkTimerManager& instance)
    {
        instance.exiting = true;
        instance.stopTimer();

        if (! XNetworkIO::XstopThread (&instance, instance.settings.watchdogStopWaitMs))
        {
            // Never delete the manager under its running watchdog; it stays for the process.
            XLogger::Xlog (XLogLevelError, "XNetworkTimerManager::XclearInstance: Watchdog thread did not end in time. Kept alive.");
            return false;
        }

        // A tick that is in a listener call now ends it before the manager goes.
        if (! instance.listeners.XremoveAllAndWait (instance.settings.removeWaitMs))
        {
            XLogger::Xlog (XLogLevelError, "XNetworkTimerManager::XclearInstance: A tick is still in a listener call. Kept alive.");
            return false;
        }

        XLogger::XdebugOutput ("******** Deleted Time manager singletion");
        return true;
    }, XAfterClear::noneEver);
}

void XNetworkTimerManager::XaddTimerListener (XNetworkTimerListener* listener)
{
    listeners.Xadd (listener);
}

bool XNetworkTimerManager::XremoveTimerListener (XNetworkTimerListener* listener)
{
    if (listeners.XremoveAndWait (listener, settings.removeWaitMs))
        return true;

    XLogger::Xlog (XLogLevelError, "XNetworkTimerManager::XremoveTimerListener: Listener still in its tick after "
                                   + String (settings.removeWaitMs) + "ms. Removed without waiting longer.");
    return false;
}

void XNetworkTimerManager::XrestartTimer()
{
    XLogger::Xlog (XLogLevelError, "***** Detected failed timer, need to restart timer");
    std::cout << "\n***** Detected failed timer, need to restart timer\n" << std::flush;
    stopTimer();
    startTimer (settings.tickIntervalMs);
    countdown = settings.watchdogCountdownMs;
}

void XNetworkTimerManager::timerCallback()
{
    // The framework calls through no counted reference: the tick takes one for its length, so
    // that a clearing during it (by one of its listeners, or on another thread once the
    // listener call in progress ended) deletes the manager only when the tick is done. None is
    // left only while the manager is being deleted.
    const auto self = weak_from_this().lock();

    if (self == nullptr)
        return;

    countdown = settings.watchdogCountdownMs;

    if (exiting)
        return;

    // Counted before the listeners run, so that what they stamp in this tick bears its number.
    ++C_ticks;

    // On a snapshot, outside any lock of the manager: a listener may add and remove listeners
    // (itself too) and wait for threads that do.
    listeners.Xcall ([] (XNetworkTimerListener& listener) { listener.XtimerCallback(); });
}

void XNetworkTimerManager::run()
{
    exiting = false;

    while (! exiting && ! threadShouldExit())
    {
        wait (settings.watchdogStepMs);
        countdown -= settings.watchdogStepMs;

        if (countdown < 0 && ! exiting && ! threadShouldExit())
            XrestartTimer();
    }

    stopTimer();
    std::cout << "\n****  XNetworkTimerManager exited\n" << std::flush;
    exiting = true;
    C_timerExited = true;
}
