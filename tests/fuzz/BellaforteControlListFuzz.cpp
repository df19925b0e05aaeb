#include "KorvelJuceHeader.h"
#include "KorvelProxy/KorvelDeviceProxy/XBellaforteDeviceProxy.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelID/XBellaforteDeviceID.h"
#include "KorvelID/XDSPBellaforteParameterID.h"
#include "KorvelUtility/XJSONReader.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include "FuzzCheck.h"
#include <cstdint>
#include <cstdlib>
#include <set>

// A Bellaforte processor's control list as the processor sends it (a reply body, decoded as the
// HTTP client decodes it), from arbitrary bytes: the proxy makes one value proxy per distinct
// value the list counts, never more than its bounds, whatever the text, and a list read twice
// makes nothing new.
namespace
{
    constexpr int C_perControl = 64;
    constexpr int C_perList = 256;
    constexpr unsigned long long C_deviceID = 0x1B2C3D4E5Full;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    XLogger::C_CurrentLogLevel = XLogLevelNone;
    XBellaforteDSPDeviceProxy::C_settings.maxValuesPerControl = C_perControl;
    XBellaforteDSPDeviceProxy::C_settings.maxValuesPerList = C_perList;

    var list;
    XJSONReader::XparseText (XUtility::XdecodeUTF8 (data, (int) jmin (size, (size_t) 1 << 24)), list);
    {
        XBellaforteDeviceID record;
        record.XsetDeviceID (C_deviceID);
        XBellaforteDSPDeviceProxy proxy (&record);

        xcheck (proxy.XinterpretDSPControlList (list));
        const int made = proxy.XgetNumberOfReferencedProxies();
        xcheck (made >= 0 && made <= C_perList);
        xcheck (made == 0 || list.isArray());

        xcheck (proxy.XinterpretDSPControlList (list));
        xcheck (proxy.XgetNumberOfReferencedProxies() == made);

        // Every value proxy the list made is one of this processor's.
        Array<XDSPParameterID*> addresses;
        XDSPProxyManager::XgetInstance()->XgetAllDSPProxyParametersForDevice ((long long) C_deviceID, addresses);
        xcheck (addresses.size() == made);

        for (auto* address : addresses)
        {
            const auto* bellaforte = dynamic_cast<const XDSPBellaforteParameterID*> (address);
            xcheck (bellaforte != nullptr && bellaforte->XgetAWOffset() >= 0 && bellaforte->XgetAWOffset() < C_perControl);
        }
    }

    XDSPProxyManager::XclearInstance();
    return 0;
}
