#pragma once

#include "KorvelDataModel/KorvelCTL/XCTLULUA___CComponent.h"

// The Lua script block in a fuzz run: tight bounds, so that a script that never ends costs a
// tenth of a second, and a fresh shared state for every input, so that a run depends on its
// input alone (a script may leave globals behind for the next).
inline void xstartCTLLuaFuzzInput()
{
    static const bool bounded = []
    {
        auto settings = XCTLULUA___CComponent::XgetDefaultLuaSettings();
        settings.maxCallMs = 100;
        settings.maxMemoryBytes = 8 * 1024 * 1024;
        XCTLULUA___CComponent::XsetLuaSettings (settings);
        return true;
    }();

    if (bounded)
        XCTLULUA___CComponent::XcleanupLua();
}
