#include "KorvelLuaDriver/XLuaSandbox.h"

#include "KorvelLuaDriver/XLuaBoundedLoops.h"
#include "KorvelLuaDriver/XLuaBoundedPatterns.h"

#include <lua.hpp>

#include <cstdlib>

namespace
{
    // The hook counts instructions and sees every call, also of a library function that a loop
    // of the library calls from C (a comparator of table.sort, an __index that is one), where no
    // instruction runs. A call looks at the clock every few calls; past the deadline every hook
    // fails.
    constexpr int C_hookMask = LUA_MASKCOUNT | LUA_MASKCALL;
    constexpr int C_callsPerDeadlineCheck = 64;
}

XLuaSandbox::XLuaSandbox (const XLuaDriverSettings& sandboxSettings, void* sandboxOwner)
    : settings (sandboxSettings), owner (sandboxOwner)
{
    state = lua_newstate (&XLuaSandbox::xallocate, this);

    if (state == nullptr)
        return;

    *static_cast<XLuaSandbox**> (lua_getextraspace (state)) = this;

    // Opened in protected mode: an allocation refused there must not end the program.
    lua_pushcfunction (state, &XLuaSandbox::xopenLibraries);

    if (lua_pcall (state, 0, 0, 0) != LUA_OK)
    {
        lua_close (state);
        state = nullptr;
        return;
    }

    lua_sethook (state, &XLuaSandbox::xhook, C_hookMask, jmax (1, settings.hookInstructionCount));
}

XLuaSandbox::~XLuaSandbox()
{
    if (state != nullptr)
        lua_close (state);
}

XLuaSandbox* XLuaSandbox::XgetSandbox (lua_State* luaState)
{
    if (luaState == nullptr)
        return nullptr;

    // The allocator tells a state made here from any other: the extra space of a foreign state
    // need not be set at all.
    void* userData = nullptr;

    if (lua_getallocf (luaState, &userData) != &XLuaSandbox::xallocate)
        return nullptr;

    return *static_cast<XLuaSandbox**> (lua_getextraspace (luaState));
}

XLuaSandbox::XHostWork::XHostWork (lua_State* luaState) : sandbox (XgetSandbox (luaState))
{
    if (sandbox != nullptr)
        sandbox->xsetHostWork (sandbox->hostWork + 1);
}

XLuaSandbox::XHostWork::~XHostWork()
{
    if (sandbox != nullptr && sandbox->hostWork > 0)
        sandbox->xsetHostWork (sandbox->hostWork - 1);
}

int XLuaSandbox::XsuspendHostWork() noexcept
{
    const int depth = hostWork;
    xsetHostWork (0);
    return depth;
}

void XLuaSandbox::XresumeHostWork (int depth) noexcept
{
    xsetHostWork (depth);
}

void XLuaSandbox::xsetHostWork (int depth) noexcept
{
    // Stopped when the host work begins, restarted when it ends, and only when it ran: a script
    // that stopped the collector itself keeps it stopped.
    if (state != nullptr && hostWork == 0 && depth > 0 && lua_gc (state, LUA_GCISRUNNING, 0) != 0)
    {
        lua_gc (state, LUA_GCSTOP, 0);
        collectorHeld = true;
    }
    else if (state != nullptr && hostWork > 0 && depth == 0 && collectorHeld)
    {
        collectorHeld = false;
        lua_gc (state, LUA_GCRESTART, 0);
    }

    hostWork = depth;
}

void XLuaSandbox::XbeginCall()
{
    if (callDepth++ > 0)
        return;

    boundError.clear();
    pastDeadline = false;
    deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (jmax (0, settings.maxCallMs));
}

void XLuaSandbox::XendCall()
{
    if (callDepth == 0 || --callDepth > 0)
        return;

    if (pastDeadline && state != nullptr)
        lua_sethook (state, &XLuaSandbox::xhook, C_hookMask, jmax (1, settings.hookInstructionCount));

    pastDeadline = false;
}

int XLuaSandbox::XgetRemainingCallMs() const
{
    if (callDepth == 0)
        return settings.maxCallMs;

    const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - std::chrono::steady_clock::now()).count();
    return (int) jlimit<long long> (0, settings.maxCallMs, (long long) left);
}

void* XLuaSandbox::xallocate (void* userData, void* block, size_t oldSize, size_t newSize)
{
    auto& sandbox = *static_cast<XLuaSandbox*> (userData);

    // Without a block, oldSize names the kind of object to make, not a size held.
    const size_t held = block != nullptr ? oldSize : 0;

    if (newSize == 0)
    {
        std::free (block);
        sandbox.memoryUsed -= held;
        return nullptr;
    }

    if (sandbox.hostWork == 0 && newSize > held && sandbox.memoryUsed - held + newSize > sandbox.settings.maxMemoryBytes)
    {
        if (sandbox.boundError.isEmpty())
            sandbox.boundError = "*** Error *** the script reached its memory bound of "
                                 + String ((int64) sandbox.settings.maxMemoryBytes) + " bytes\n";
        return nullptr;
    }

    void* grown = std::realloc (block, newSize);

    if (grown != nullptr)
        sandbox.memoryUsed = sandbox.memoryUsed - held + newSize;

    return grown;
}

bool XLuaSandbox::XcheckDeadline()
{
    if (callDepth == 0 || state == nullptr)
        return false;

    if (pastDeadline)
        return true;

    if (std::chrono::steady_clock::now() < deadline)
        return false;

    // From now on every instruction fails, so that a pcall in the script cannot swallow the
    // error and go on running.
    pastDeadline = true;
    boundError = "*** Error *** the script ran longer than its bound of " + String (settings.maxCallMs) + " ms in one call\n";
    lua_sethook (state, &XLuaSandbox::xhook, C_hookMask, 1);
    return true;
}

void XLuaSandbox::XraiseTimeBound (lua_State* luaState)
{
    auto* sandbox = XgetSandbox (luaState);
    luaL_error (luaState, "script call stopped: it ran longer than %d ms", sandbox != nullptr ? sandbox->settings.maxCallMs : 0);
    std::abort();   // luaL_error does not return
}

XLuaWorkMeter XLuaWorkMeter::Xfor (lua_State* luaState)
{
    return { luaState, XLuaSandbox::XgetSandbox (luaState), 0, C_stepsPerDeadlineCheck };
}

void XLuaWorkMeter::Xspend (size_t count)
{
    steps += count;

    if (steps < nextCheck)
        return;

    nextCheck = steps + C_stepsPerDeadlineCheck;

    if (sandbox != nullptr && sandbox->XcheckDeadline())
        XLuaSandbox::XraiseTimeBound (state);
}

void XLuaSandbox::xhook (lua_State* luaState, lua_Debug* debug)
{
    auto* sandbox = XgetSandbox (luaState);

    if (sandbox == nullptr)
        return;

    if (debug->event != LUA_HOOKCOUNT && ! sandbox->pastDeadline && ++sandbox->callsSinceCheck < C_callsPerDeadlineCheck)
        return;

    sandbox->callsSinceCheck = 0;

    if (sandbox->XcheckDeadline())
        XraiseTimeBound (luaState);
}

// setmetatable (table, metatable) of the base library, refusing a metatable with a __gc field:
// its finalizer would run with the hooks off, whenever a collection reaches the table. A field
// of any value counts, since one set to false marks the table for finalization and a function
// put in its place later is called.
int XLuaSandbox::xsetMetatable (lua_State* luaState)
{
    if (lua_type (luaState, 2) == LUA_TTABLE)
    {
        lua_pushliteral (luaState, "__gc");
        const bool finalizer = lua_rawget (luaState, 2) != LUA_TNIL;
        lua_pop (luaState, 1);

        if (finalizer)
            luaL_error (luaState, "setmetatable: a metatable with __gc is not allowed in a driver script");
    }

    lua_pushvalue (luaState, lua_upvalueindex (1));
    lua_insert (luaState, 1);
    lua_call (luaState, lua_gettop (luaState) - 1, LUA_MULTRET);
    return lua_gettop (luaState);
}

// load (chunk [, chunkname [, mode [, env]]]) of the base library with the mode fixed to text.
int XLuaSandbox::xloadText (lua_State* luaState)
{
    const int arguments = lua_gettop (luaState);

    if (arguments < 3)
        lua_settop (luaState, 3);

    lua_pushliteral (luaState, "t");
    lua_replace (luaState, 3);

    lua_pushvalue (luaState, lua_upvalueindex (1));
    lua_insert (luaState, 1);
    lua_call (luaState, jmax (3, arguments), LUA_MULTRET);
    return lua_gettop (luaState);
}

int XLuaSandbox::xopenLibraries (lua_State* state)
{
    static const luaL_Reg libraries[] = {
        { "_G", luaopen_base },
        { LUA_STRLIBNAME, luaopen_string },
        { LUA_TABLIBNAME, luaopen_table },
        { LUA_MATHLIBNAME, luaopen_math },
        { LUA_UTF8LIBNAME, luaopen_utf8 },
    };

    for (const auto& library : libraries)
    {
        luaL_requiref (state, library.name, library.func, 1);
        lua_pop (state, 1);
    }

    // Files of the host: not for a script from outside.
    lua_pushnil (state);
    lua_setglobal (state, "dofile");
    lua_pushnil (state);
    lua_setglobal (state, "loadfile");

    lua_getglobal (state, "load");
    lua_pushcclosure (state, &XLuaSandbox::xloadText, 1);
    lua_setglobal (state, "load");

    lua_getglobal (state, "setmetatable");
    lua_pushcclosure (state, &XLuaSandbox::xsetMetatable, 1);
    lua_setglobal (state, "setmetatable");

    lua_getglobal (state, LUA_STRLIBNAME);
    XLuaBoundedPatterns::XreplaceIn (state, -1);
    XLuaBoundedLoops::XreplaceInString (state, -1);
    lua_pop (state, 1);

    lua_getglobal (state, LUA_TABLIBNAME);
    XLuaBoundedLoops::XreplaceInTable (state, -1);
    lua_pop (state, 1);

    // The clock functions of os, in a table of their own; the full library is made, read and
    // dropped without being filed anywhere the script can reach.
    lua_pushcfunction (state, luaopen_os);
    lua_call (state, 0, 1);
    lua_createtable (state, 0, 4);

    for (const char* name : { "time", "clock", "date", "difftime" })
    {
        lua_getfield (state, -2, name);
        lua_setfield (state, -2, name);
    }

    lua_setglobal (state, LUA_OSLIBNAME);
    lua_pop (state, 1);
    return 0;
}
