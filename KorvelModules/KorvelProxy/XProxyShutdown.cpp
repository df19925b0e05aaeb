#include "KorvelProxy/XProxyShutdown.h"
#include "KorvelLuaDriver/XLuaDeviceDriverManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XBellaforteDeviceProxyManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxyManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XDanteDeviceProxyManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XIP232DeviceProxyManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxyManager.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelProxy/XProxyProcessorPool.h"

void XProxyShutdown::XshutdownProxies()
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
