#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelNetworkService/XGenericDSPService.h"
#include "KorvelUtility/XLogger.h"

int XGenericDSPService::C_listenerRemoveWaitMs = 10000;

XGenericDSPService* XGenericDSPService::XgetInstance()
{
    static XGenericDSPService instance;
    return &instance;
}

void XGenericDSPService::XaddDSPServiceListener (XGenericDSPServiceListener* listener)
{
    jassert (listener != nullptr);
    listeners.Xadd (listener);
}

bool XGenericDSPService::XremoveDSPServiceListener (XGenericDSPServiceListener* listener)
{
    return listeners.XremoveAndWait (listener, C_listenerRemoveWaitMs, "XGenericDSPService::XremoveDSPServiceListener");
}

void XGenericDSPService::XsetCommandSender (std::shared_ptr<XGenericDSPCommandSender> sender)
{
    const ScopedLock guard (lock);
    commandSender.swap (sender);
    // The old engine is released outside the lock, and lives on while a send still holds it.
}

void XGenericDSPService::XsetProtocolProcessing (std::shared_ptr<XGenericProtocolProcessing> processing)
{
    const ScopedLock guard (lock);
    protocolProcessing.swap (processing);
    // As with the engine: the old processing is released outside the lock.
}

bool XGenericDSPService::XregisterGenericProtocolProcessing (const String& deviceIP, const XGenericProtocolDescription* description,
                                                             XDeviceGenericParameterID* deviceParameter, String& message)
{
    if (description == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XGenericDSPService->XregisterGenericProtocolProcessing: No protocol description for device "
                                       + deviceIP + ". Registration Aborted!");
        message << "No generic protocol description for device " << deviceIP << ". Device not registered.\n";
        return false;
    }

    std::shared_ptr<XGenericProtocolProcessing> processing;
    {
        const ScopedLock guard (lock);
        processing = protocolProcessing;
    }

    if (processing == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XGenericDSPService->XregisterGenericProtocolProcessing: No generic-protocol processing is running. "
                                       "Device " + deviceIP + " not registered!");
        message << "Generic protocol processing is not running. Device " << deviceIP << " not registered.\n";
        return false;
    }

    // Outside the lock, as the sends: the processing opens connections and may take its time.
    return processing->XregisterGenericProtocolProcessing (deviceIP, *description, deviceParameter, message);
}

std::shared_ptr<XGenericDSPCommandSender> XGenericDSPService::xgetSender (const char* caller)
{
    std::shared_ptr<XGenericDSPCommandSender> sender;
    {
        const ScopedLock guard (lock);
        sender = commandSender;
    }

    if (sender == nullptr)
        XLogger::Xlog (XLogLevelError, String ("XGenericDSPService->") + caller
                                       + ": No generic-protocol engine is running. Send Aborted!");

    return sender;
}

bool XGenericDSPService::XsendDSPTCPCommand (const XGenericProtocolDescription* protocol,
                                             const XGenericMessageDescription* message,
                                             const XGenericMessageDescription* reply, XDSPGenericParameterID* address,
                                             Array<var*>* dynamicValues, var value)
{
    if (address == nullptr || protocol == nullptr || message == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XGenericDSPService->XsendDSPTCPCommand: Null parameter ID or message. Send Aborted!");
        return false;
    }

    const auto sender = xgetSender ("XsendDSPTCPCommand");
    return sender != nullptr && sender->XsendDSPTCPCommand (protocol, message, reply, address, dynamicValues, value);
}

bool XGenericDSPService::XsendDSPUDPCommand (const XGenericProtocolDescription* protocol,
                                             const XGenericMessageDescription* message,
                                             XDSPGenericParameterID* address, Array<var*>* dynamicValues, var value)
{
    if (address == nullptr || protocol == nullptr || message == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XGenericDSPService->XsendDSPUDPCommand: Null parameter ID or message. Send Aborted!");
        return false;
    }

    const auto sender = xgetSender ("XsendDSPUDPCommand");
    return sender != nullptr && sender->XsendDSPUDPCommand (protocol, message, address, dynamicValues, value);
}

void XGenericDSPService::XnotifyDSPDataUpdated (XDSPGenericParameterID* address, var& value, bool create)
{
    listeners.Xcall ([&] (XGenericDSPServiceListener& listener) { listener.XDSPGenericDataUpdated (address, value, create); });
}
