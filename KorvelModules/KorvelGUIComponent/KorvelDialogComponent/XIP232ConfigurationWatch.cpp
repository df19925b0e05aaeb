#include "KorvelGUIComponent/KorvelDialogComponent/XIP232ConfigurationWatch.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XIP232PhysicalDevice.h"
#include "KorvelProxy/KorvelDeviceProxy/XIP232DeviceProxy.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XMessageBox.h"

namespace
{
    constexpr XLiteralID C_takenMessage = 54, C_failedMessage = 55;

    bool xsameAddress (const unsigned char* a, const unsigned char* b)
    {
        return memcmp (a, b, 4) == 0;
    }
}

const char* const XIP232ConfigurationWatch::C_sentText = "Device IP setup sent. Waiting for the device to report its new settings.";

XIP232ConfigurationWatch::~XIP232ConfigurationWatch()
{
    xunhook();
}

bool XIP232ConfigurationWatch::Xsend (XIP232PhysicalDevice& target, const XIP232DeviceID& configuration, XOutcome onOutcome)
{
    Xstop();
    // Taken before the configuration is handed over: only a report numbered above it can have
    // come after the send.
    const auto latestBeforeSend = XIP232DeviceProxy::XgetLatestReportNumber();
    if (! target.XconfigIP232Device (&configuration))
        return false;

    // The watch keeps what was sent: the caller's record may change with the next edit.
    sent = new XIP232DeviceID();
    sent->XcopyFromIDObject (&configuration, false);
    outcome = std::move (onOutcome);
    reportsBeforeSend = latestBeforeSend;
    adapter = &target;
    adapter->XaddOnlineStatusChangedListener (this);
    deadline = Time::getMillisecondCounter() + (uint32) jmax (0, C_replyWaitMs);
    startTimer (jmax (1, C_checkIntervalMs));

    XMessageBox::XshowInfoMessage (C_sentText);
    return true;
}

void XIP232ConfigurationWatch::Xstop()
{
    xunhook();
    sent = nullptr;
    outcome = nullptr;
}

void XIP232ConfigurationWatch::xunhook()
{
    stopTimer();
    if (auto* watched = std::exchange (adapter, nullptr))
        watched->XremoveOnlineStatusChangedListener (this);
}

bool XIP232ConfigurationWatch::XshowsConfiguration (const XDeviceID* record, const XIP232DeviceID& configuration)
{
    const auto* reported = dynamic_cast<const XIP232DeviceID*> (record);
    return reported != nullptr
           && xsameAddress (reported->XgetDeviceIP(), configuration.XgetDeviceIP())
           && xsameAddress (reported->XgetDeviceSubnetMask(), configuration.XgetDeviceSubnetMask())
           && xsameAddress (reported->XgetDeviceGateway(), configuration.XgetDeviceGateway())
           && reported->XgetDevicePort() == configuration.XgetDevicePort()
           && reported->XgetMode() == configuration.XgetMode()
           && reported->XgetBaudRate() == configuration.XgetBaudRate()
           && reported->XgetCommParam() == configuration.XgetCommParam()
           && xsameAddress (reported->XgetTargetIP(), configuration.XgetTargetIP())
           && reported->XgetTargetPort() == configuration.XgetTargetPort();
}

void XIP232ConfigurationWatch::XdeviceDestroyedHandler (XComponent* destroyed)
{
    // The entry is going: nothing more can be learnt of the adapter here.
    if (destroyed != nullptr && destroyed == adapter)
    {
        adapter = nullptr;
        Xstop();
    }
}

void XIP232ConfigurationWatch::timerCallback()
{
    if (adapter == nullptr || sent == nullptr)
        Xstop();
    else if (xreportedSinceSend() && XshowsConfiguration (adapter->XgetDeviceIDObj().get(), *sent))
        xend (true);
    else if ((int) (Time::getMillisecondCounter() - deadline) >= 0)
        xend (false);
}

bool XIP232ConfigurationWatch::xreportedSinceSend() const
{
    // The record read after this holds that report's settings or a later one's.
    return adapter != nullptr && adapter->XgetLastReportNumber() > reportsBeforeSend;
}

void XIP232ConfigurationWatch::xend (bool taken)
{
    auto told = std::move (outcome);
    Xstop();
    XMessageBox::XshowInfoMessage (XLiteral::XgetString (taken ? C_takenMessage : C_failedMessage));
    if (told)
        told (taken);
}
