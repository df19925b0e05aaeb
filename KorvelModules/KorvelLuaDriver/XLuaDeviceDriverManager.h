#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelLuaDriver/XLuaDeviceDriverListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"

class XDSPGenericParameterID;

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

/*  The Lua device drivers as the value proxies and the proxy manager see them: the running
    driver processor of each device, by the text of its IPv4 address, and the listeners told of
    the values the scripts produce.

    Processors are registered by the driver runtime; while none runs for a device, a look-up
    logs that no driver is running and gives null. One lock guards the processors; the listener
    list guards itself and is called outside its lock. */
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
    XNetworkListenerList<XLuaDeviceDriverListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XLuaDeviceDriverManager)
};
