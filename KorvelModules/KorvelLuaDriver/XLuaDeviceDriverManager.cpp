#include "KorvelJuceCoreHeader.h"
#include "KorvelLuaDriver/XLuaDeviceDriverManager.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

int XLuaDeviceDriverManager::C_listenerRemoveWaitMs = 10000;

XLuaDeviceDriverManager* XLuaDeviceDriverManager::XgetInstance()
{
    static XLuaDeviceDriverManager instance;
    return &instance;
}

void XLuaDeviceDriverManager::XaddDataUpdatedListener (XLuaDeviceDriverListener* listener)
{
    jassert (listener != nullptr);
    listeners.Xadd (listener);
}

bool XLuaDeviceDriverManager::XremoveDataUpdatedListener (XLuaDeviceDriverListener* listener)
{
    return listeners.XremoveAndWait (listener, C_listenerRemoveWaitMs, "XLuaDeviceDriverManager::XremoveDataUpdatedListener");
}

XLuaDeviceDriverProcessor::Ptr XLuaDeviceDriverManager::XgetDeviceDriverProcessor (const String& deviceIP)
{
    const unsigned int address = XUtility::XconvertStringToIPAddress (deviceIP);
    XLuaDeviceDriverProcessor::Ptr processor;

    if (address != 0)
    {
        const ScopedLock guard (lock);
        processor = processors[address];
    }

    if (processor == nullptr)
        XLogger::Xlog (XLogLevelWarning, "XLuaDeviceDriverManager->XgetDeviceDriverProcessor: No Lua driver is running for device "
                                         + deviceIP);

    return processor;
}

void XLuaDeviceDriverManager::XsetDriverProcessorStarter (std::shared_ptr<XLuaDeviceDriverProcessorStarter> starter)
{
    const ScopedLock guard (lock);
    processorStarter.swap (starter);
    // The old starter is released outside the lock, and lives on while a registration holds it.
}

bool XLuaDeviceDriverManager::XregisterLuaDeviceDriverProcessing (const String& deviceIP, const XLuaDeviceDriverDefinition* driver,
                                                                  XDeviceGenericParameterID* deviceParameter, String& message)
{
    const unsigned int address = XUtility::XconvertStringToIPAddress (deviceIP);
    std::shared_ptr<XLuaDeviceDriverProcessorStarter> starter;
    {
        const ScopedLock guard (lock);
        if (address == 0 || processors.contains (address) || registering.contains (address))
        {
            message = "Device Driver already registered for IP address : " + deviceIP;
            return false;
        }

        starter = processorStarter;
        if (starter != nullptr && driver != nullptr)
            registering.add (address);   // no second registration of the address while this one runs
    }

    if (driver == nullptr || starter == nullptr)
    {
        XLogger::Xlog (XLogLevelError, String ("XLuaDeviceDriverManager->XregisterLuaDeviceDriverProcessing: ")
                                       + (driver == nullptr ? "No Lua driver given" : "No Lua driver runtime is running")
                                       + ". Device " + deviceIP + " not registered!");
        message << (driver == nullptr ? "No Lua device driver" : "Lua device driver runtime is not running")
                << " for device " << deviceIP << ". Device not registered.\n";
        return false;
    }

    auto processor = starter->XstartDeviceDriverProcessor (deviceIP, *driver, deviceParameter, message);

    const ScopedLock guard (lock);
    registering.removeFirstMatchingValue (address);
    if (processor == nullptr)
        return false;

    processors.set (address, processor);
    return true;
}

void XLuaDeviceDriverManager::XsetDeviceDriverProcessor (const String& deviceIP, XLuaDeviceDriverProcessor::Ptr processor)
{
    const unsigned int address = XUtility::XconvertStringToIPAddress (deviceIP);

    if (address == 0)
        return;

    XLuaDeviceDriverProcessor::Ptr old;
    const ScopedLock guard (lock);
    old = processors[address];

    if (processor != nullptr)
        processors.set (address, processor);
    else
        processors.remove (address);
}

void XLuaDeviceDriverManager::XclearAllDeviceDriverProcessors()
{
    const ScopedLock guard (lock);
    processors.clear();
}

void XLuaDeviceDriverManager::XnotifyDataUpdated (XDSPGenericParameterID* address, var& value, bool create)
{
    listeners.Xcall ([&] (XLuaDeviceDriverListener& listener) { listener.XLuaDeviceDriverDataUpdated (address, value, create); });
}
