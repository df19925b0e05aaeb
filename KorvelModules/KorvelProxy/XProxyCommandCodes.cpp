#include "KorvelProxy/XProxyCommandCodes.h"

#include "KorvelProxy/XBaseProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDSPDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonPanelDeviceProxies.h"
#include "KorvelProxy/KorvelDeviceProxy/XIP232DeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDSPDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorPanelDeviceProxies.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorQvdIODeviceProxy.h"

namespace
{
    template <size_t count>
    XProxyCommandKind xkind (const char* kind, const XProxyCommandCode (&codes)[count])
    {
        return { kind, codes, (int) count };
    }
}

std::vector<XProxyCommandKind> XProxyCommandCodes::XgetAllKinds()
{
    // The value proxies, the Bellaforte, Dante and Merla proxies handle shared codes only.
    return {
        xkind ("shared (XBaseProxy.h)", C_sharedProxyCommandCodes),
        xkind ("XCabrelonDeviceProxy", C_cabrelonDeviceCommandCodes),
        xkind ("XCabrelonDSPDeviceProxy", C_cabrelonDSPDeviceCommandCodes),
        xkind ("Cabrelon panels and site manager", C_cabrelonPanelCommandCodes),
        xkind ("XIP232DeviceProxy", C_ip232DeviceCommandCodes),
        xkind ("XTaldorDeviceProxy", C_taldorDeviceCommandCodes),
        xkind ("XTaldorDSPDeviceProxy", C_taldorDSPDeviceCommandCodes),
        xkind ("Taldor control devices", C_taldorPanelCommandCodes),
        xkind ("XTaldorQvdIODeviceProxy", C_taldorQvdIODeviceCommandCodes),
    };
}
