#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/XBaseObject.h"

/*  A control-panel page as a Lua-driven device sees it: a page whose controls may be bound to
    the device through its driver. When the device moves to another driver ID (a custom driver
    installed here under another ID than where the project was made), it tells each such page,
    so that the controls bound to it use the new ID. The page base implements it. */
class XLuaDriverBoundPage
{
public:
    virtual ~XLuaDriverBoundPage() = default;

    // Each control whose first parameter is a generic-protocol address becomes a Lua-driver
    // control and takes `driverID` as its protocol ID.
    virtual void XupdateUIObjectLuaDriverID (KorvelObjectID driverID) = 0;
};
