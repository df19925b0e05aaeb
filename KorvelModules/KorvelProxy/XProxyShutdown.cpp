#include "KorvelProxy/XProxyShutdown.h"
#include "KorvelLuaDriver/XLuaDeviceDriverManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XBellaforteDeviceProxyManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxyManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XDanteDeviceProxyManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XIP232DeviceProxyManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxyManager.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelProxy/XProxyProcessorPool.h"

#include <mutex>

namespace
{
    void xendProxyLayer()
    {
        XProxyProcessorPool::XclearInstance (XAfterClear::noneEver);
        XDanteDeviceProxyManager::XclearInstance (XAfterClear::noneEver);
        XIP232DeviceProxyManager::XclearInstance (XAfterClear::noneEver);
        XBellaforteDeviceProxyManager::XclearInstance (XAfterClear::noneEver);
        XCabrelonDeviceProxyManager::XclearInstance (XAfterClear::noneEver);
        XTaldorDeviceProxyManager::XclearInstance (XAfterClear::noneEver);
        XDSPProxyManager::XclearInstance (XAfterClear::noneEver);
        XLuaDeviceDriverManager::XclearInstance (XAfterClear::noneEver);
    }
}

void XProxyShutdown::XshutdownProxies()
{
    // Once: a second call waits for the first one's end, so that every caller returns with the
    // layer ended (each clearing alone returns at once to a second caller while the first still
    // runs, and the pool's end may wait seconds for its workers).
    static std::once_flag ended;
    std::call_once (ended, xendProxyLayer);
}
