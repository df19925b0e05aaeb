#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/KorvelDeviceProxy/XDeviceProxy.h"

#include <atomic>

class XIP232DeviceID;

#define XIP232_DEVICE_COMMANDS(X) \
    X (XIP232DeviceCommandConfigure, 22)    /* an XIP232DeviceID (object): the new configuration */
XPROXY_COMMAND_CODES (XIP232DeviceCommand, C_ip232DeviceCommandCodes, XIP232_DEVICE_COMMANDS)

/*  The controller's view of one IP-to-RS232 adapter: the settings of its XIP232DeviceID record
    (version, forwarding target, own port, mode and serial line) and remote command 22, which
    sends an adapter a new configuration through the IP232 service on a pooled worker. Each
    report of the adapter restarts its online countdown, which runs ten ticks longer than the
    offline tolerance: the service asks the adapters only every 10 s. */
class XIP232DeviceProxy : public XDeviceProxy
{
public:
    explicit XIP232DeviceProxy (const XDeviceID* record);
    ~XIP232DeviceProxy() override;

    // Command 22: the first argument holds an XIP232DeviceID (the whole new configuration);
    // false without one. Every other command goes to the base.
    bool XperformRemoteCommand (XProxyCommandType command, const XProxyCommandArguments& arguments) override;
    // Sends action 40 when the flag changes (true then).
    bool XsetProxyOnlineStatus (bool online) override;
    String XgetDeviceImageName() const override             { return C_defaultIP232DeviceImageName; }

    //==============================================================================
    // The record's settings; the defaults of an adapter without a record.
    XDeviceIPv4Address XgetDeviceTargetIP() const;
    String XgetDeviceTargetIPString() const;
    unsigned char XgetIP232VersionStatus() const;
    unsigned short XgetDevicePort() const;
    unsigned short XgetDeviceTargetPort() const;
    unsigned char XgetDeviceOperatingMode() const;
    unsigned int XgetDeviceBaudRate() const;
    unsigned char XgetDeviceCommParam() const;

    // Sends `configuration` (not the proxy's own record) to the adapter it names; true when the
    // message went out.
    bool XconfigIP232Device (XIP232DeviceID* configuration);

    // The adapters' reports are numbered in the order they arrive, over all adapters: a report
    // numbered above a number taken earlier came after that moment, even when its settings are
    // the ones the record held already.
    // The number of the last report taken in by any adapter's proxy (0 before the first).
    static uint64 XgetLatestReportNumber() noexcept         { return C_reportsTaken.load(); }
    // The number of this adapter's last report; 0 while none came.
    uint64 XgetLastReportNumber() const noexcept            { return lastReport.load (std::memory_order_acquire); }
    // Numbers a report whose settings the record now holds (its manager calls it).
    void XreportTaken() noexcept;

    static const String C_defaultIP232DeviceImageName;      // "device_ip232_png"
    static constexpr int C_extraOnlineTicks = 10;
    // What an adapter without a record answers.
    static constexpr unsigned char C_noRecordMode = 1;
    static constexpr unsigned int C_noRecordBaudRate = 600;
    static constexpr unsigned char C_noRecordCommParam = 3;

private:
    static inline std::atomic<uint64> C_reportsTaken { 0 };
    std::atomic<uint64> lastReport { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XIP232DeviceProxy)
};
