#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XLuaServerEndpoint.h"
#include "KorvelUtility/XLogger.h"

XLuaServerEndpoint::XLuaServerEndpoint (const char* name, int waitMs)
    : className (name),
      removeWaitMs (waitMs)
{
}

XLuaServerEndpoint::~XLuaServerEndpoint()
{
    if (! luaListeners.XremoveAllAndWait (removeWaitMs))
        XLogger::Xlog (XLogLevelError, String (className) + "->~" + className + ": A receiver call did not end in time.");
}

void XLuaServerEndpoint::XsetDeviceAddress (const String& dottedIPv4)
{
    const std::lock_guard<std::mutex> guard (addressLock);
    deviceAddress = dottedIPv4;
}

String XLuaServerEndpoint::XgetDeviceAddress() const
{
    const std::lock_guard<std::mutex> guard (addressLock);
    return deviceAddress;
}

void XLuaServerEndpoint::XremoveLuaServerListener (XLuaNetworkListener* listener)
{
    luaListeners.XremoveAndWait (listener, removeWaitMs, (String (className) + "->XremoveLuaServerListener").toRawUTF8());
}

bool XLuaServerEndpoint::xisFromDevice (const String& peerAddress, const String& what, int port, const char* outcome) const
{
    const auto device = XgetDeviceAddress();

    if (device.isNotEmpty() && peerAddress == device)
        return true;

    XLogger::Xlog (XLogLevelDebug, String (className) + "->run: " + what + " on port " + String (port)
                                   + " is not from the device " + (device.isEmpty() ? String ("(none set)") : device)
                                   + ". " + outcome);
    return false;
}
