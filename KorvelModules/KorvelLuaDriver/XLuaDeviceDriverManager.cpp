#include "KorvelJuceCoreHeader.h"
#include "KorvelLuaDriver/XLuaDeviceDriverManager.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

XLuaDeviceDriverManager* XLuaDeviceDriverManager::XgetInstance()
{
    static XLuaDeviceDriverManager instance;
    return &instance;
}

void XLuaDeviceDriverManager::XaddDataUpdatedListener (XLuaDeviceDriverListener* listener)
{
    jassert (listener != nullptr);
    const ScopedLock guard (lock);

    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XLuaDeviceDriverManager::XremoveDataUpdatedListener (XLuaDeviceDriverListener* listener)
{
    const ScopedLock guard (lock);
    listeners.removeAllInstancesOf (listener);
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
    Array<XLuaDeviceDriverListener*> toCall;
    {
        const ScopedLock guard (lock);
        toCall = listeners;
    }

    for (auto* listener : toCall)
        listener->XLuaDeviceDriverDataUpdated (address, value, create);
}
