#include "KorvelProxy/XDSPGenericProxy.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XGenericProtocolDefinition.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XGenericProtocolDescription.h"
#include "KorvelLuaDriver/XLuaDeviceDriverManager.h"
#include "KorvelNetwork/KorvelGenericProtocol/XGenericMessage.h"
#include "KorvelNetwork/KorvelNetworkService/XGenericDSPService.h"
#include "KorvelUtility/XLogger.h"

XDSPGenericProxy::XBinding::XBinding() = default;
XDSPGenericProxy::XBinding::~XBinding() = default;

XDSPGenericProxy::XDSPGenericProxy() = default;

XDSPGenericProxy::~XDSPGenericProxy() = default;

XDSPGenericParameterID* XDSPGenericProxy::XgetGenericParameter() const
{
    return dynamic_cast<XDSPGenericParameterID*> (XgetProxyDSPParameter());
}

std::shared_ptr<const XDSPGenericProxy::XBinding> XDSPGenericProxy::XgetBinding() const
{
    const SpinLock::ScopedLockType guard (bindingLock);
    return binding;
}

//==============================================================================
void XDSPGenericProxy::XinitializeDSPProxyObject (XDSPParameterID* address)
{
    XDSPProxy::XinitializeDSPProxyObject (address);

    auto* generic = dynamic_cast<XDSPGenericParameterID*> (address);

    if (generic == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDSPGenericProxy->XinitializeDSPProxyObject: Invalid DSP Generic Parameter.");
        ownAddress.reset();
        return;
    }

    auto copy = std::make_unique<XDSPGenericParameterID>();
    copy->XcopyFromIDObject (generic);
    // The keys are fixed here, once, before any worker reads the copy.
    copy->XgenerateProxyKey();
    protocolDefinitionID = (int) copy->XgetProtocolID();
    ownAddress = std::move (copy);

    XreInitializeGenericProtocolDescription();
}

std::shared_ptr<XDSPGenericProxy::XBinding> XDSPGenericProxy::xbuildBinding (const XDSPGenericParameterID& address,
                                                                              int protocolID) const
{
    auto fresh = std::make_shared<XBinding>();
    auto& library = *XDefinitionLibraryManager::XgetInstance();

    if (XisGenericProtocolID (protocolID))
    {
        fresh->protocolDefinition = library.XgetDefinition ((unsigned int) protocolID);
        const auto* protocol = dynamic_cast<const XGenericProtocolDefinition*> (fresh->protocolDefinition.get());

        if (protocol == nullptr)
        {
            fresh->protocolDefinition = nullptr;
            return fresh;
        }

        fresh->description = protocol->XgetProtocolDescription();

        // A message ID of 0 names no message. (The binding is new, so there is no earlier
        // message to keep: one of a replaced description would be gone.)
        auto message = [&] (unsigned int id) { return id > 0 ? fresh->description->XgetMessageDefinition (id) : nullptr; };
        fresh->writeMessage = message (address.XgetWriteMessageID());
        fresh->writeReplyMessage = message (address.XgetWriteReplyMessageID());
        fresh->readMessage = message (address.XgetReadMessageID());
        fresh->readReplyMessage = message (address.XgetReadReplyMessageID());

        if (fresh->writeMessage != nullptr)
        {
            for (unsigned int index = 0; index < fresh->writeMessage->XgetNumOfDynamicProxyData(); ++index)
            {
                auto sibling = std::make_unique<XDSPGenericParameterID>();
                sibling->XcopyFromIDObject (&address);

                if (const auto* field = fresh->writeMessage->XgetDynamicProxyField (index))
                    if (const auto* hardCoded = field->XgetProxyFieldDescription())
                        for (const auto& entry : hardCoded->XgetEntries())
                            XGenericMessage::XreplaceParamIDKeyAttribute (sibling.get(), entry.dataType, (unsigned int) entry.keyNumber,
                                                                          static_cast<const unsigned char*> (entry.bytes.getData()),
                                                                          (unsigned int) entry.bytes.getSize());

                sibling->XregenerateProxyKey();
                fresh->dynamicAddresses.push_back (std::move (sibling));
            }
        }
    }
    else if (XisLuaDriverID (protocolID))
    {
        fresh->luaDriverDefinition = library.XgetLuaDeviceDriverDefinition ((unsigned int) protocolID);
    }

    return fresh;
}

void XDSPGenericProxy::XreInitializeGenericProtocolDescription()
{
    const auto* address = XgetGenericParameter();

    if (address == nullptr)
        return;

    std::shared_ptr<const XBinding> fresh = xbuildBinding (*address, protocolDefinitionID.load());
    {
        const SpinLock::ScopedLockType guard (bindingLock);
        std::swap (binding, fresh);
        dynamicValues.assign (binding->dynamicAddresses.size(), var());
    }
    // The old binding is released here, outside the lock; a worker still using it keeps it.
    fresh.reset();

    // A generic proxy counts as confirmed from the start, without a first read.
    XsetProxyValueValidated();
}

void XDSPGenericProxy::xupdateDSPDynamicValues (const XBinding& current, std::vector<var>& values)
{
    const auto count = current.dynamicAddresses.size();
    {
        const SpinLock::ScopedLockType guard (bindingLock);
        values = dynamicValues;
    }
    values.resize (count);

    const auto deviceID = (long long) XgetGenericParameter()->XgetDevicePhysicalID();
    // After the program's end there are no sibling proxies: the values stay as they were.
    const auto manager = XDSPProxyManager::XgetInstance();

    for (size_t index = 0; index < count && manager != nullptr; ++index)
    {
        auto* sibling = current.dynamicAddresses[index].get();

        if (auto* proxy = manager->XgetDSPProxyObjectWithReference (deviceID, sibling))
        {
            values[index] = proxy->XgetProxyDSPValue();
            proxy->XremoveReference();
        }
        else
        {
            XLogger::Xlog (XLogLevelError, "Cannot obtain dynamic DSP Proxy for the following proxy object");
            sibling->XdumpParameter();
        }
    }

    const SpinLock::ScopedLockType guard (bindingLock);

    if (binding.get() == &current)
        dynamicValues = values;
}

//==============================================================================
bool XDSPGenericProxy::xDSPWrite()
{
    xpaceWrite();

    var pending;
    int serial = 0;

    if (! xtakePendingWrite (pending, serial))
        return true;

    // The write's own reference: a reload that replaces the binding meanwhile frees nothing
    // this write uses.
    const auto current = XgetBinding();
    auto* address = XgetGenericParameter();
    const int protocolID = protocolDefinitionID.load();

    if (address == nullptr || current == nullptr)
    {
        xabandonWrite ("XDSPGenericProxy->xDSPWrite: Null parameter ID.", pending, serial);
        return false;
    }

    const char* failure = nullptr;
    XLuaDeviceDriverProcessor::Ptr driver;

    if (XisGenericProtocolID (protocolID))
    {
        if (current->description == nullptr)
            failure = "XDSPGenericProxy->xDSPWrite: Invalid protocol.";
        else if (current->writeMessage == nullptr)
            failure = "XDSPGenericProxy->xDSPWrite: Protocol has no write message.";
        else if (current->description->XgetTransport() != XGenericProtocolDescription::C_transportTCP
                 && current->description->XgetTransport() != XGenericProtocolDescription::C_transportUDP)
            failure = "XDSPGenericProxy->xDSPWrite: Unsupported transport.";
    }
    else if (XisLuaDriverID (protocolID))
    {
        // Never makes a manager: after the controller's end cleared it there is no driver.
        if (const auto drivers = XLuaDeviceDriverManager::XgetExistingInstance())
            driver = drivers->XgetDeviceDriverProcessor (address->XgetDeviceIPString());

        if (driver == nullptr)
            failure = "XDSPGenericProxy->xDSPWrite: No Lua driver is running for the device.";
    }
    else
    {
        failure = "XDSPGenericProxy->xDSPWrite: Protocol definition ID is neither a generic protocol nor a Lua driver.";
    }

    if (failure != nullptr)
    {
        xabandonWrite (failure, pending, serial);
        return false;
    }

    std::vector<var> values;
    Array<var*> valuePointers;

    if (driver == nullptr)
    {
        xupdateDSPDynamicValues (*current, values);

        for (auto& slot : values)
            valuePointers.add (&slot);
    }

    {
        XSendGuard guard (*this, true);
        auto& service = *XGenericDSPService::XgetInstance();

        // The driver's script runs here and may set values of this very proxy through the proxy
        // manager: that road takes the manager's lock and the value lock, never the send lock
        // held here, and the driver manager's lock is not held while a script runs.
        if (driver != nullptr)
            driver->XUIChangedHandler (address, pending);
        else if (current->description->XgetTransport() == XGenericProtocolDescription::C_transportTCP)
        {
            if (! service.XsendDSPTCPCommand (current->description, current->writeMessage, current->writeReplyMessage,
                                              address, &valuePointers, pending))
                failure = "XDSPGenericProxy->xDSPWrite: Error sending Generic DSP TCP write command";
        }
        else if (! service.XsendDSPUDPCommand (current->description, current->writeMessage, address, &valuePointers,
                                               pending))
        {
            failure = "XDSPGenericProxy->xDSPWrite: Error sending Generic DSP UDP write command";
        }

        guard.XrequestEnded();
    }

    return xendWrite (failure, pending, serial);
}

bool XDSPGenericProxy::xDSPRead()
{
    if (XisLuaDriverID (protocolDefinitionID.load()))
    {
        XLogger::Xlog (XLogLevelError, "XDSPGenericProxy->xDSPRead: Does not support DSP read for Lua Driver parameters");
        return false;
    }

    const auto current = XgetBinding();

    if (current == nullptr || current->readMessage == nullptr)
        return true;

    auto* address = XgetGenericParameter();

    if (address == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDSPGenericProxy->xDSPRead: Null parameter ID.");
        return false;
    }

    if (current->description == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDSPGenericProxy->xDSPRead: Invalid protocol.");
        return false;
    }

    std::vector<var> values;
    {
        const SpinLock::ScopedLockType guard (bindingLock);
        values = dynamicValues;
    }

    Array<var*> valuePointers;

    for (auto& slot : values)
        valuePointers.add (&slot);

    const char* failure = nullptr;
    {
        XSendGuard guard (*this, false);
        auto& service = *XGenericDSPService::XgetInstance();
        const int transport = current->description->XgetTransport();

        if (transport == XGenericProtocolDescription::C_transportTCP)
        {
            if (! service.XsendDSPTCPCommand (current->description, current->readMessage, current->readReplyMessage,
                                              address, &valuePointers, var()))
                failure = "XDSPGenericProxy->xDSPRead: Error sending Generic DSP TCP read command";
        }
        else if (transport == XGenericProtocolDescription::C_transportUDP)
        {
            if (! service.XsendDSPUDPCommand (current->description, current->readMessage, address, &valuePointers, var()))
                failure = "XDSPGenericProxy->xDSPRead: Error sending Generic DSP UDP read command";
        }
    }

    if (failure != nullptr)
    {
        XLogger::Xlog (XLogLevelError, failure);
        return false;
    }

    // The value read comes back through the service's listeners, not from here.
    return true;
}
