#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelNetwork/KorvelNetworkService/XGenericDSPServiceListener.h"
#include <memory>

class XDSPGenericParameterID;
class XDeviceGenericParameterID;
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

// What sets a device up for its generic protocol: the servers, the connection and the start-up
// messages that the protocol describes, for the device at that IPv4 address with its device
// attributes. True when the device is registered; otherwise false with the reason appended to
// the message. The protocol engine installs it; called on the thread of the registration.
class XGenericProtocolProcessing
{
public:
    virtual ~XGenericProtocolProcessing() = default;

    virtual bool XregisterGenericProtocolProcessing (const String& deviceIP, const XGenericProtocolDescription& description,
                                                     XDeviceGenericParameterID* deviceParameter, String& message) = 0;
};

/*  The service of generic-protocol devices as the value proxies and the devices see it: it
    sends a parameter's message over TCP or UDP, registers a device with its protocol, and hands
    every value a device sends to its listeners.

    The sending is done by the protocol engine installed with XsetCommandSender, and the
    registration by the processing installed with XsetProtocolProcessing; while none is
    installed every send and every registration logs that nothing is running and fails. A call
    holds the engine or processing it started with, so replacing one never deletes it under a
    call. The listener list guards itself and is called outside its lock. */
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

    // Registers the device at that IPv4 address with the protocol through the installed
    // processing; false, with a line appended to the message, when none is installed or no
    // description is given.
    bool XregisterGenericProtocolProcessing (const String& deviceIP, const XGenericProtocolDescription* description,
                                             XDeviceGenericParameterID* deviceParameter, String& message);

    // Installs the registration of devices (null: none).
    void XsetProtocolProcessing (std::shared_ptr<XGenericProtocolProcessing> processing);

    static int C_listenerRemoveWaitMs;   // 10000 ms; tests shorten it

private:
    XGenericDSPService() = default;
    ~XGenericDSPService() = default;

    std::shared_ptr<XGenericDSPCommandSender> xgetSender (const char* caller);

    CriticalSection lock;   // guards the engine and processing pointers
    std::shared_ptr<XGenericDSPCommandSender> commandSender;
    std::shared_ptr<XGenericProtocolProcessing> protocolProcessing;
    XNetworkListenerList<XGenericDSPServiceListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGenericDSPService)
};
