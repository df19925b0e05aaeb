#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/KorvelDeviceProxy/XDeviceRecordRegistry.h"

/*  The owner of the Taldor family's device proxies, filed by device ID. Until the device proxies
    exist it is the part the value proxies need: the records of the known devices (see
    XDeviceRecordRegistry), registered and removed by the device proxies as they come and go. */
class XTaldorDeviceProxyManager : public XDeviceRecordManager<XTaldorDeviceProxyManager>
{
public:
    // The record of the device filed under the ID, pinned for as long as the caller keeps it
    // (null when none is); whether a device is filed under the ID, and its online state.
    std::shared_ptr<XDeviceID> XgetTaldorDeviceIDObj (int64 deviceID) const  { return XgetDeviceIDObj (deviceID); }
    bool XhasTaldorDevice (int64 deviceID) const  { return XhasDevice (deviceID); }
    bool XgetTaldorDeviceOnlineStatus (int64 deviceID) const  { return XgetDeviceOnlineStatus (deviceID); }

private:
    friend class XDeviceRecordManager<XTaldorDeviceProxyManager>;
    XTaldorDeviceProxyManager() : XDeviceRecordManager ("XTaldorDeviceProxyManager") {}
};
