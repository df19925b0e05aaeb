#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkShutdown.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkThreadCleanupManager.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkTimerManager.h"
#include "KorvelNetwork/KorvelNetworkService/XBellaforteService.h"
#include "KorvelNetwork/KorvelNetworkService/XIP232Service.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelUtility/XLogger.h"

#include <atomic>

namespace
{
    std::atomic<bool> C_shutDown { false };
    constexpr int C_serviceThreadWaitMs = 5000;
}

void XNetworkShutdown::XshutdownNetwork()
{
    if (C_shutDown.exchange (true))
        return;

    // The services first: their servers and clients hand threads to the clean-up manager and
    // leave the tick.
    auto* ip232 = XIP232Service::XgetInstance();
    ip232->XstopService();
    ip232->XstopClient();

    if (! XNetworkIO::XstopThread (ip232, C_serviceThreadWaitMs))
        XLogger::Xlog (XLogLevelError, "XNetworkShutdown: IP232 service thread did not end in time.");

    auto* bellaforte = XBellaforteService::XgetInstance();
    bellaforte->XstopService();

    if (! XNetworkIO::XstopThread (bellaforte, C_serviceThreadWaitMs))
        XLogger::Xlog (XLogLevelError, "XNetworkShutdown: Bellaforte service thread did not end in time.");

    auto* taldor = XTaldorService::XgetInstance();
    taldor->XstopService();

    if (! XNetworkIO::XstopThread (taldor, C_serviceThreadWaitMs))
        XLogger::Xlog (XLogLevelError, "XNetworkShutdown: Taldor service thread did not end in time.");

    taldor->XstopClient();

    // Then the tick, whose listeners may still hand threads over while it ends ...
    XNetworkTimerManager::XclearInstance();

    // ... and last the clean-up, which stops and deletes everything handed to it.
    XNetworkThreadCleanupManager::XclearInstance (true);
}

bool XNetworkShutdown::XisShutDown()
{
    return C_shutDown;
}
