#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkTimerManager.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelUtility/XLogger.h"
#include <cstdlib>
#include <iostream>

XNetworkTimerSettings XNetworkTimerManager::C_settings;
XNetworkTimerManager* XNetworkTimerManager::C_Singleton = nullptr;
CriticalSection XNetworkTimerManager::C_createLock;
std::atomic<bool> XNetworkTimerManager::C_timerExited { false };

XNetworkTimerManager::XNetworkTimerManager()
    : Thread ("XNetworkTimerThrad"),
      settings (C_settings)
{
}

XNetworkTimerManager::~XNetworkTimerManager()
{
    stopTimer();
}

XNetworkTimerManager* XNetworkTimerManager::XgetInstance()
{
    const ScopedLock createGuard (C_createLock);

    if (C_timerExited)
        return nullptr;

    if (C_Singleton == nullptr)
    {
        // A program that ends without the network shut-down (std::exit on some path) must not
        // leave the watchdog running while the static destructors run; handlers registered
        // after a static was built run before its destructor.
        static const bool clearedAtExit = std::atexit ([] { XclearInstance(); }) == 0;
        ignoreUnused (clearedAtExit);

        C_Singleton = new XNetworkTimerManager();
        XLogger::XdebugOutput ("******** Created new Time manager singletion");
        C_Singleton->countdown = C_Singleton->settings.watchdogCountdownMs;
        // Live from here on, so that a tick that comes before the watchdog thread is up counts.
        C_Singleton->exiting = false;
        C_Singleton->startTimer (C_Singleton->settings.tickIntervalMs);
        C_Singleton->startThread();
    }

    return C_Singleton;
}

XNetworkTimerManager* XNetworkTimerManager::XgetExistingInstance()
{
    const ScopedLock createGuard (C_createLock);
    return C_Singleton;
}

void XNetworkTimerManager::XclearInstance()
{
    XNetworkTimerManager* instance = nullptr;
    {
        const ScopedLock createGuard (C_createLock);
        instance = C_Singleton;
        C_Singleton = nullptr;
        // No instance is handed out from here on, also when the watchdog outlives its wait.
        C_timerExited = true;
    }

    if (instance == nullptr)
        return;

    instance->exiting = true;
    instance->stopTimer();

    if (! XNetworkIO::XstopThread (instance, instance->settings.watchdogStopWaitMs))
    {
        // Never delete the manager under its running watchdog; it stays for the process.
        XLogger::Xlog (XLogLevelError, "XNetworkTimerManager::XclearInstance: Watchdog thread did not end in time. Kept alive.");
        return;
    }

    // A tick that is in a listener call now ends it before the manager goes.
    if (! instance->listeners.XremoveAllAndWait (instance->settings.removeWaitMs))
    {
        XLogger::Xlog (XLogLevelError, "XNetworkTimerManager::XclearInstance: A tick is still in a listener call. Kept alive.");
        return;
    }

    delete instance;
    XLogger::XdebugOutput ("******** Deleted Time manager singletion");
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
    countdown = settings.watchdogCountdownMs;

    if (exiting)
        return;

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
