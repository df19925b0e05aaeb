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
