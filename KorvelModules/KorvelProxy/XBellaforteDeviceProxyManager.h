#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/XDeviceRecordRegistry.h"

/*  The owner of the Bellaforte family's device proxies, filed by device ID. Until the device
    proxies exist it is the part the value proxies need: the records of the known processors (see
    XDeviceRecordRegistry), registered and removed as the processors come and go. */
class XBellaforteDeviceProxyManager : public XDeviceRecordManager<XBellaforteDeviceProxyManager>
{
public:
    // The record of the processor filed under the ID, pinned for as long as the caller keeps it
    // (null when none is), and its online state.
    std::shared_ptr<XDeviceID> XgetBellaforteDeviceIDObj (int64 deviceID) const  { return XgetDeviceIDObj (deviceID); }
    bool XgetBellaforteDeviceOnlineStatus (int64 deviceID) const  { return XgetDeviceOnlineStatus (deviceID); }

private:
    friend class XDeviceRecordManager<XBellaforteDeviceProxyManager>;
    XBellaforteDeviceProxyManager() : XDeviceRecordManager ("XBellaforteDeviceProxyManager") {}
};
