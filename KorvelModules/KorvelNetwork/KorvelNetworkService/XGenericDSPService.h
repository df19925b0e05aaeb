#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelNetwork/KorvelNetworkService/XGenericDSPServiceListener.h"
#include <memory>

class XDSPGenericParameterID;
class XGenericProtocolDescription;
class XGenericMessageDescription;

// What builds a generic-protocol message from its description, the parameter's key and device
// attributes, the dynamic values and the value, and sends it to the device: the protocol
// engine. Called on the value proxies' worker threads.
class XGenericDSPCommandSender
{
public:
    virtual ~XGenericDSPCommandSender() = default;

    virtual bool XsendDSPTCPCommand (const XGenericProtocolDescription* protocol, const XGenericMessageDescription* message,
                                     const XGenericMessageDescription* reply, XDSPGenericParameterID* address,
                                     Array<var*>* dynamicValues, var value) = 0;
    virtual bool XsendDSPUDPCommand (const XGenericProtocolDescription* protocol, const XGenericMessageDescription* message,
                                     XDSPGenericParameterID* address, Array<var*>* dynamicValues, var value) = 0;
};

/*  The service of generic-protocol devices as the value proxies see it: it sends a parameter's
    message over TCP or UDP and hands every value a device sends to its listeners.

    The sending is done by the protocol engine installed with XsetCommandSender; while none is
    installed every send logs that no generic-protocol engine is running and fails. A send holds
    the engine it started with, so replacing the engine never deletes one under a send. The
    listener list guards itself and is called outside its lock. */
class XGenericDSPService
{
public:
    static XGenericDSPService* XgetInstance();

    // A removal also waits, up to C_listenerRemoveWaitMs, for a call of the listener in
    // progress on another thread, so that its owner may delete it once this returns true. False
    // (logged) when the call outlasted the wait: the listener is never called again, but must
    // be kept alive.
    void XaddDSPServiceListener (XGenericDSPServiceListener* listener);
    bool XremoveDSPServiceListener (XGenericDSPServiceListener* listener);

    bool XsendDSPTCPCommand (const XGenericProtocolDescription* protocol, const XGenericMessageDescription* message,
                             const XGenericMessageDescription* reply, XDSPGenericParameterID* address,
                             Array<var*>* dynamicValues, var value);
    bool XsendDSPUDPCommand (const XGenericProtocolDescription* protocol, const XGenericMessageDescription* message,
                             XDSPGenericParameterID* address, Array<var*>* dynamicValues, var value);

    // Tells every listener of a value received from a device (create: make a value proxy for a
    // parameter nobody has asked for yet).
    void XnotifyDSPDataUpdated (XDSPGenericParameterID* address, var& value, bool create);

    // Installs the protocol engine (null: none).
    void XsetCommandSender (std::shared_ptr<XGenericDSPCommandSender> sender);

    static int C_listenerRemoveWaitMs;   // 10000 ms; tests shorten it

private:
    XGenericDSPService() = default;
    ~XGenericDSPService() = default;

    std::shared_ptr<XGenericDSPCommandSender> xgetSender (const char* caller);

    CriticalSection lock;   // guards the engine pointer
    std::shared_ptr<XGenericDSPCommandSender> commandSender;
    XNetworkListenerList<XGenericDSPServiceListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGenericDSPService)
};
