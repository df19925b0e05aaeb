#include "KorvelProxy/XDSPKorvelProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxyManager.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelProxy/XProxyProcessorPool.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxyManager.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelID/XDeviceID.h"
#include "KorvelNetwork/KorvelNetworkService/XCabrelonService.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

XDSPKorvelProxy::XDSPKorvelProxy() = default;

XDSPKorvelProxy::~XDSPKorvelProxy() = default;

//==============================================================================
void XDSPKorvelProxy::XinitializeDSPProxyObject (XDSPParameterID* address)
{
    XDSPProxy::XinitializeDSPProxyObject (address);

    if (auto* korvel = dynamic_cast<XDSPKorvelParameterID*> (address))
    {
        auto copy = std::make_unique<XDSPKorvelParameterID>();
        copy->XcopyFromIDObject (korvel);
        // The key (and with it the target string) is fixed here, once: workers read both later,
        // and the manager's subscription lists keep the target string's address.
        copy->XgenerateProxyKey();
        ownAddress = std::move (copy);
        XclearDeviceIDCache();
        XgetDeviceIDRecord();
    }
    else
    {
        XLogger::Xlog (XLogLevelError, "XDSPKorvelProxy->XinitializeDSPProxyObject: Invalid DSP Parameter.");
        ownAddress.reset();
    }

    const auto dspValues = XDSPProxyManager::XgetInstance();
    valueType = address != nullptr && dspValues != nullptr
                    ? dspValues->XgetCTLModuleParamDataType (address->XgetModuleDefinitionName(), address->XgetDSPParamID())
                    : KorvelValueDataTypeInteger;
}

std::shared_ptr<XDeviceID> XDSPKorvelProxy::xlookUpDeviceRecord()
{
    const auto* address = XgetKorvelParameter();

    if (address == nullptr)
        return {};

    const auto deviceID = (int64) address->XgetDevicePhysicalID();

    // After the program's end neither family has a manager, nor a record.
    if (const auto cabrelonDevices = XCabrelonDeviceProxyManager::XgetInstance())
        if (auto record = cabrelonDevices->XgetCabrelonDeviceIDObj (deviceID))
            return record;

    const auto taldorDevices = XTaldorDeviceProxyManager::XgetInstance();
    return taldorDevices != nullptr ? taldorDevices->XgetTaldorDeviceIDObj (deviceID) : nullptr;
}

XDSPKorvelParameterID* XDSPKorvelProxy::XgetKorvelParameter() const
{
    return static_cast<XDSPKorvelParameterID*> (XgetProxyDSPParameter());
}

const String& XDSPKorvelProxy::XgetProtocolControlString() const
{
    const auto* address = XgetKorvelParameter();
    return address != nullptr ? address->XgetProtocolTargetString() : XDSPKorvelParameterID::C_emptyProtocolString;
}

bool XDSPKorvelProxy::XsupportUpdateSubscription() const
{
    const auto* address = XgetKorvelParameter();
    return address != nullptr && address->XsupportUpdateSubscription();
}

//==============================================================================
std::shared_ptr<XDeviceID> XDSPKorvelProxy::xrecordForCommandString (const char* failure, String& text)
{
    auto record = XgetKorvelParameter() != nullptr ? XgetDeviceIDRecord() : nullptr;

    if (record == nullptr)
    {
        XLogger::Xlog (XLogLevelError, failure);
        text = {};
    }

    return record;
}

void XDSPKorvelProxy::XobtainDSPWriteCommandString (var value, String& text)
{
    const auto record = xrecordForCommandString (
        "XDSPKorvelProxy->XobtainDSPWriteCommandString: Null device ID object or Null parameter ID.", text);
    auto* address = XgetKorvelParameter();

    if (record == nullptr)
        return;

    if (address->XgetDSPDeviceType() == KorvelDSPTypeCabrelon)
        XCabrelonService::XgetInstance()->XobtainDSPWriteCommandString (record.get(), address, (int) value, text);
    else if (address->XgetDSPDeviceType() == KorvelDSPTypeTaldor)
        XTaldorService::XgetInstance()->XobtainDSPWriteCommandString (record.get(), address->XgetProtocolTargetString(),
                                                                      (int) value, text);
}

void XDSPKorvelProxy::XobtainDSPReadCommandString (String& text)
{
    const auto record = xrecordForCommandString (
        "XDSPKorvelProxy->XobtainDSPReadCommandString: Null device ID object or Null parameter ID.", text);

    if (record == nullptr)
        return;

    auto* address = XgetKorvelParameter();

    if (address->XgetDSPDeviceType() == KorvelDSPTypeCabrelon)
        XCabrelonService::XgetInstance()->XobtainDSPReadCommandString (record.get(), address, text);
    else if (address->XgetDSPDeviceType() == KorvelDSPTypeTaldor)
        XTaldorService::XgetInstance()->XobtainDSPReadCommandString (record.get(), address->XgetProtocolTargetString(), text);
}

//==============================================================================
bool XDSPKorvelProxy::xDSPWrite()
{
    xpaceWrite();

    var pending;
    int serial = 0;

    if (! xtakePendingWrite (pending, serial))
        return true;

    auto* address = XgetKorvelParameter();
    // Held to the end of the send: a device removed meanwhile keeps its record until then.
    const auto record = XgetDeviceIDRecord();

    if (address == nullptr || record == nullptr)
    {
        xabandonWrite ("XDSPKorvelProxy->xDSPWrite: Null device ID object or Null parameter ID.", pending, serial);
        return false;
    }

    const char* failure = nullptr;
    {
        XSendGuard guard (*this, true);

        if (address->XgetDSPDeviceType() == KorvelDSPTypeCabrelon)
        {
            if (! XCabrelonService::XgetInstance()->XsendDSPWriteCommand (record.get(), address, (int) pending))
                failure = "XDSPKorvelProxy->xDSPWrite: Error sending Cabrelon DSP write command";
        }
        else if (address->XgetDSPDeviceType() == KorvelDSPTypeTaldor)
        {
            auto& taldor = *XTaldorService::XgetInstance();
            const auto& target = address->XgetProtocolTargetString();

            switch (address->XgetTaldorProcessorType())
            {
                case XTaldorProcessTypeDSP:
                    if (! taldor.XsendDSPWrite (record.get(), target, (int) pending))
                        failure = "XDSPKorvelProxy->xDSPWrite: Error sending Taldor DSP write command";
                    break;

                case XTaldorProcessTypeControl:
                    if (! taldor.XsendCTLWrite (record.get(), target, XUtility::XconvertVarDataValueToString (pending, valueType)))
                        failure = "XDSPKorvelProxy->xDSPWrite: Error sending Taldor CLT write command";
                    break;

                case XTaldorProcessTypeBinary:
                    if (! taldor.XsendCTLWrite (record.get(), target, XUtility::XconvertVarDataValueToString (pending, valueType)))
                        failure = "XDSPKorvelProxy->xDSPWrite: Error sending Taldor DSP_BIN write command";
                    break;

                default:
                    failure = "XDSPKorvelProxy->xDSPWrite: Invalid processor type. Operation aborted!";
                    break;
            }
        }
        // Any other DSP type sends nothing; the write counts as sent.

        guard.XrequestEnded();
    }

    return xendWrite (failure, pending, serial);
}

bool XDSPKorvelProxy::xDSPRead()
{
    auto* address = XgetKorvelParameter();
    const auto record = XgetDeviceIDRecord();

    if (address == nullptr || record == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDSPKorvelProxy->xDSPRead: Null device ID object or Null parameter ID.");
        return false;
    }

    var readValue;
    const char* failure = nullptr;
    {
        XSendGuard guard (*this, false);

        if (address->XgetDSPDeviceType() == KorvelDSPTypeCabrelon)
        {
            int number = 0;

            if (XCabrelonService::XgetInstance()->XsendDSPReadCommand (record.get(), address, &number))
                readValue = number;
            else
                failure = "XDSPKorvelProxy->xDSPRead: Error sending Cabrelon DSP read command";
        }
        else if (address->XgetDSPDeviceType() == KorvelDSPTypeTaldor)
        {
            auto& taldor = *XTaldorService::XgetInstance();
            const auto& target = address->XgetProtocolTargetString();
            const auto key = address->XgenerateProxyKey();
            const auto processorType = address->XgetTaldorProcessorType();

            if (processorType == XTaldorProcessTypeDSP)
            {
                int number = 0;

                if (taldor.XsendDSPRead (record.get(), target, key, number))
                    readValue = number;
                else
                    failure = "XDSPKorvelProxy->xDSPRead: Error sending Taldor DSP read command";
            }
            else if (processorType == XTaldorProcessTypeControl || processorType == XTaldorProcessTypeBinary)
            {
                String text;

                if (taldor.XsendCTLRead (record.get(), target, key, text))
                    XUtility::XconvertStringToVarDataValue (readValue, valueType, text);
                else
                    failure = processorType == XTaldorProcessTypeControl
                                  ? "XDSPKorvelProxy->xDSPRead: Error sending Taldor CLT read command"
                                  : "XDSPKorvelProxy->xDSPRead: Error sending Taldor DSP_BIN read command";
            }
            else
            {
                failure = "XDSPKorvelProxy->xDSPRead: Invalid processor type. Operation aborted!";
            }
        }
        // Any other DSP type reads nothing: a successful read of an empty value.
    }

    if (failure != nullptr)
    {
        XLogger::Xlog (XLogLevelError, failure);
        return false;
    }

    xdeliverReadValue (readValue);
    return true;
}

//==============================================================================
void XDSPKorvelProxy::XaddSubscriptionListener (XDSPKorvelProxyListener* listener)
{
    const ScopedLock lock (subscriptionLock);
    subscriptionListeners.addIfNotAlreadyThere (listener);
}

void XDSPKorvelProxy::XremoteSubscriptionListener (XDSPKorvelProxyListener* listener)
{
    const ScopedLock lock (subscriptionLock);
    subscriptionListeners.removeAllInstancesOf (listener);
}

int XDSPKorvelProxy::XgetSubscriptionCount() const
{
    const ScopedLock lock (subscriptionLock);
    return subscriptionCount;
}

void XDSPKorvelProxy::XsubscribeDSPNetworkUpdate (bool subscribe)
{
    if (! XsupportUpdateSubscription())
        return;

    {
        const ScopedLock lock (subscriptionLock);

        if (subscribe)
        {
            if (subscriptionCount > 0)
            {
                ++subscriptionCount;
                return;
            }

            subscriptionCount = 1;
        }
        else
        {
            // More withdrawals than subscriptions take the count below 0; the next subscription
            // starts again at 1.
            if (subscriptionCount != 1)
            {
                --subscriptionCount;
                return;
            }

            subscriptionCount = 0;
        }
    }

    // The send may open the update connection to a unit that does not answer: never on the
    // caller's (the message) thread. The queued command holds a reference of the proxy.
    if (! XProxyProcessorPool::XqueueProxyCommand (this, XProxyCommandDSPSubscription, {}))
        XLogger::Xlog (XLogLevelError, "XDSPKorvelProxy->XsubscribeDSPNetworkUpdate: Cannot get processor.");
}

bool XDSPKorvelProxy::XperformRemoteCommand (XProxyCommandType command, const XProxyCommandArguments& arguments)
{
    if (command != XProxyCommandDSPSubscription || arguments.XgetCount() != 0)
        return XDSPProxy::XperformRemoteCommand (command, arguments);

    xannounceSubscription();
    return true;
}

void XDSPKorvelProxy::xannounceSubscription()
{
    // Announcements of one proxy one after the other, each of the count as it stands now: a
    // later change queued its own command, which comes here after this one.
    const ScopedLock announcing (announceLock);
    bool subscribed = false;
    {
        const ScopedLock lock (subscriptionLock);
        subscribed = subscriptionCount > 0;

        if (subscribed == announced)
            return;

        announced = subscribed;
    }

    const auto* address = XgetKorvelParameter();
    const auto deviceID = address->XgetDevicePhysicalID();
    const auto& target = address->XgetProtocolTargetString();

    if (const auto record = XgetDeviceIDRecord())
    {
        auto& taldor = *XTaldorService::XgetInstance();
        const StringArray targets (target);

        if (subscribed)
            taldor.XsendDSPSubscriptionMessage (record.get(), targets);
        else
            taldor.XsendDSPUnsubscriptionMessage (record.get(), targets);
    }

    Array<XDSPKorvelProxyListener*> listeners;
    {
        const ScopedLock lock (subscriptionLock);
        listeners = subscriptionListeners;
    }

    for (auto* listener : listeners)
        listener->XDSPSubscriptionStateChangedHandler (deviceID, target, subscribed);
}
