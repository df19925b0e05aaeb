#pragma once

#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDevice.h"
#include "KorvelProxy/KorvelDeviceProxy/XIP232DeviceProxy.h"

class XIP232DeviceID;

/*  The registry entry of an IP-to-RS232 serial gateway. Its setup screens read the gateway's
    serial and network settings here and apply a new configuration through XconfigIP232Device.
    Every query asks the bound proxy when it is a gateway proxy; an entry without one (or bound
    to another kind) answers the defaults of a gateway without a record and sends nothing. */
class XIP232PhysicalDevice : public XPhysicalDevice
{
public:
    // Binds to `proxy` (see XPhysicalDevice); size 250 x 120.
    explicit XIP232PhysicalDevice (XDeviceProxy* proxy);
    ~XIP232PhysicalDevice() override;

    int XgetNetworkViewGUIObjectID() const override;            // 410010, whatever the proxy says
    String XgetDeviceVendor() const override;                   // "Korvel", whatever the proxy says

    XDeviceIPv4Address XgetDeviceTargetIP() const;              // four zero bytes
    String XgetDeviceTargetIPString() const;                    // "0.0.0.0"
    unsigned char XgetIP232VersionStatus() const;               // 0
    unsigned short XgetDevicePort() const;                      // 0
    unsigned short XgetDeviceTargetPort() const;                // 0
    unsigned char XgetDeviceOperatingMode() const;              // 1
    unsigned int XgetDeviceBaudRate() const;                    // 600
    unsigned char XgetDeviceCommParam() const;                  // 3
    // The number of the gateway's last report (see XIP232DeviceProxy), 0 while none came.
    uint64 XgetLastReportNumber() const;                        // 0

    // Queues the configuration for the gateway on a pooled worker (remote command 22). The
    // command carries its own copy of `configuration`, so the caller's record may live on the
    // stack or change afterwards. True when a worker took the command (the sending's own outcome
    // does not come back here); false without a gateway proxy, without a configuration, or when
    // no worker could be had.
    bool XconfigIP232Device (const XIP232DeviceID* configuration);

    static constexpr int C_networkViewGUIObjectID = 410010;

private:
    XIP232DeviceProxy* xgetGateway() const;

    template <typename Answer, typename Ask>
    Answer xask (Answer none, Ask&& ask) const
    {
        auto* gateway = xgetGateway();
        return gateway != nullptr ? Answer (std::invoke (ask, *gateway)) : none;
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XIP232PhysicalDevice)
};
