#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelLuaDriver/XLuaDeviceDriverListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include <memory>

class XDSPGenericParameterID;
class XDeviceGenericParameterID;
class XLuaDeviceDriverDefinition;

// The script processor of one Lua-driven device as the value proxies see it: it hands a
// parameter's new value to the driver script. Counted, so that a processor taken out of the
// manager stays alive for whoever still holds it.
class XLuaDeviceDriverProcessor : public ReferenceCountedObject
{
public:
    using Ptr = ReferenceCountedObjectPtr<XLuaDeviceDriverProcessor>;

    ~XLuaDeviceDriverProcessor() override = default;

    // The user changed the parameter's value; called on a value proxy's worker thread.
    virtual void XUIChangedHandler (XDSPGenericParameterID* address, var value) = 0;
};

// What creates and starts the script processor of a driver for the device at that IPv4 address
// with its device attributes: the driver runtime installs it. Null, with the reason appended to
// the message, when it cannot; called on the thread of the registration.
class XLuaDeviceDriverProcessorStarter
{
public:
    virtual ~XLuaDeviceDriverProcessorStarter() = default;

    virtual XLuaDeviceDriverProcessor::Ptr XstartDeviceDriverProcessor (const String& deviceIP, const XLuaDeviceDriverDefinition& driver,
                                                                       XDeviceGenericParameterID* deviceParameter, String& message) = 0;
};

/*  The Lua device drivers as the value proxies, the proxy manager and the devices see them: the
    running driver processor of each device, by the text of its IPv4 address, the registration
    of a device with its driver, and the listeners told of the values the scripts produce.

    A registration files the processor that the installed starter makes; while no starter is
    installed a registration logs that no driver runtime is running and fails, and while no
    processor runs for a device, a look-up logs that no driver is running and gives null. One
    lock guards the processors and the addresses being registered; the starter is called
    outside it (it may start a script that asks for processors), and the listener list guards
    itself and is called outside its lock. */
class XLuaDeviceDriverManager
{
public:
    static XLuaDeviceDriverManager* XgetInstance();

    // A removal also waits, up to C_listenerRemoveWaitMs, for a call of the listener in progress
    // on another thread, so that its owner may delete it once this returns true. False (logged)
    // when the call outlasted the wait: the listener is never called again, but must be kept
    // alive.
    void XaddDataUpdatedListener (XLuaDeviceDriverListener* listener);
    bool XremoveDataUpdatedListener (XLuaDeviceDriverListener* listener);

    // The processor running for the device at that IPv4 address; null (logged) when none runs
    // or the text is no IPv4 address.
    XLuaDeviceDriverProcessor::Ptr XgetDeviceDriverProcessor (const String& deviceIP);

    // For a valid non-zero IPv4 address that has no driver processor yet (nor one being
    // started): starts one for the driver and files it; true when the starter gave one.
    // Otherwise message := "Device Driver already registered for IP address : " and the
    // address, false. Without a starter, or without a driver, false with a line appended.
    bool XregisterLuaDeviceDriverProcessing (const String& deviceIP, const XLuaDeviceDriverDefinition* driver,
                                             XDeviceGenericParameterID* deviceParameter, String& message);

    // Installs what starts the driver processors (null: none).
    void XsetDriverProcessorStarter (std::shared_ptr<XLuaDeviceDriverProcessorStarter> starter);

    // Filing and dropping the processor of a device (null drops it).
    void XsetDeviceDriverProcessor (const String& deviceIP, XLuaDeviceDriverProcessor::Ptr processor);
    void XclearAllDeviceDriverProcessors();

    // Tells every listener of a value a script produced.
    void XnotifyDataUpdated (XDSPGenericParameterID* address, var& value, bool create);

    static int C_listenerRemoveWaitMs;   // 10000 ms; tests shorten it

private:
    XLuaDeviceDriverManager() = default;
    ~XLuaDeviceDriverManager() = default;

    CriticalSection lock;
    HashMap<unsigned int, XLuaDeviceDriverProcessor::Ptr> processors { 101 };
    Array<unsigned int> registering;
    std::shared_ptr<XLuaDeviceDriverProcessorStarter> processorStarter;
    XNetworkListenerList<XLuaDeviceDriverListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XLuaDeviceDriverManager)
};
