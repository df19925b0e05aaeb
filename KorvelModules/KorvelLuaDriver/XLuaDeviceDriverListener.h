#pragma once

#include "KorvelJuceCoreHeader.h"

class XDSPGenericParameterID;

// Told by the Lua driver manager when a driver script produces a value (create: make a value
// proxy for a parameter nobody has asked for yet), asks for a parameter's current value, or writes
// to its console. Called while the script runs, on the thread that runs it.
class XLuaDeviceDriverListener
{
public:
    virtual ~XLuaDeviceDriverListener() = default;
    virtual void XLuaDeviceDriverDataUpdated (XDSPGenericParameterID* address, var& value, bool create) = 0;
    virtual void XLuaDeviceDriverDataGetState (XDSPGenericParameterID* address, var& value) = 0;
    virtual void XLuaDeviceDriverConsoleLogUpdated (String& text) = 0;
};
