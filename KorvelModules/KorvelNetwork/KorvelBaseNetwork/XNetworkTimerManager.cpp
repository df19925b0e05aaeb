#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkTimerManager.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelUtility/XLogger.h"
#include <iostream>

XNetworkTimerSettings XNetworkTimerManager::C_settings;
XNetworkTimerManager* XNetworkTimerManager::C_Singleton = nullptr;
CriticalSection XNetworkTimerManager::C_createLock;
std::atomic<bool> XNetworkTimerManager::C_timerExited { false };

XNetworkTimerManager::XNetworkTimerManager()
    : Thread ("XNetworkTimerThrad")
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
        C_Singleton = new XNetworkTimerManager();
        Logger::outputDebugString ("******** Created new Time manager singletion");
        C_Singleton->countdown = C_settings.watchdogCountdownMs;
        // Live from here on, so that a tick that comes before the watchdog thread is up counts.
        C_Singleton->exiting = false;
        C_Singleton->startTimer (C_settings.tickIntervalMs);
        C_Singleton->startThread();
    }

    return C_Singleton;
}

void XNetworkTimerManager::XclearInstance()
{
    auto* instance = C_Singleton;

    if (instance == nullptr)
        return;

    instance->exiting = true;

    if (! XNetworkIO::XstopThread (instance, C_settings.watchdogStopWaitMs))
    {
        // Never delete the manager under its running watchdog; it stays for the process.
        XLogger::Xlog (XLogLevelError, "XNetworkTimerManager::XclearInstance: Watchdog thread did not end in time. Kept alive.");
        C_Singleton = nullptr;
        return;
    }

    delete instance;
    C_Singleton = nullptr;
    Logger::outputDebugString ("******** Deleted Time manager singletion");
}

void XNetworkTimerManager::XaddTimerListener (XNetworkTimerListener* listener)
{
    const ScopedLock guard (lock);

    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XNetworkTimerManager::XremoveTimerListener (XNetworkTimerListener* listener)
{
    const ScopedLock guard (lock);
    listeners.removeAllInstancesOf (listener);
}

void XNetworkTimerManager::XrestartTimer()
{
    XLogger::Xlog (XLogLevelError, "***** Detected failed timer, need to restart timer");
    std::cout << "\n***** Detected failed timer, need to restart timer\n" << std::flush;
    stopTimer();
    startTimer (C_settings.tickIntervalMs);
    countdown = C_settings.watchdogCountdownMs;
}

void XNetworkTimerManager::timerCallback()
{
    const ScopedLock guard (lock);
    countdown = C_settings.watchdogCountdownMs;

    if (exiting)
        return;

    // The most recently added first. A listener added during the tick is first called at the
    // next one; one removed during the tick (by itself or another) is not called any more.
    const auto snapshot = listeners;

    for (int index = snapshot.size(); --index >= 0;)
        if (listeners.contains (snapshot.getUnchecked (index)))
            snapshot.getUnchecked (index)->XtimerCallback();
}

void XNetworkTimerManager::run()
{
    exiting = false;

    while (! exiting && ! threadShouldExit())
    {
        wait (C_settings.watchdogStepMs);
        countdown -= C_settings.watchdogStepMs;

        if (countdown < 0 && ! exiting && ! threadShouldExit())
            XrestartTimer();
    }

    stopTimer();
    std::cout << "\n****  XNetworkTimerManager exited\n" << std::flush;
    exiting = true;
    C_timerExited = true;
}
