#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelLuaDriver/XLuaDriverSettings.h"

#include <chrono>

struct lua_State;

/*  One Lua state for a driver script that came from outside (a driver file, the driver cache
    that the network fills), with only what a driver needs: the base, string, table, math and
    utf8 libraries and os.time, os.clock, os.date and os.difftime. No io, no other os functions,
    no package or require, no dofile or loadfile, and load takes text chunks only, so that
    precompiled code (string.dump) never reaches the interpreter.

    Its allocator counts the bytes the state holds and refuses an allocation past the memory
    bound, which the script sees as "not enough memory". A count hook ends a call that runs past
    its time: XbeginCall sets the deadline of one entry into the script, and once it passed the
    hook raises an error at every instruction, so that a pcall inside the script cannot keep it
    running. The hook also sees every call, so a loop of the library in C that calls a function
    per step (table.sort with rawequal as its comparator, or an __index that is a library
    function) ends at the deadline too.

    What the hook never sees is bounded otherwise. Finalizers (__gc) run with the hooks off and
    wherever a collection happens to run, so a script may not set a metatable that has a __gc
    field at all (setmetatable refuses it; the state offers no other way to set one on a table,
    and a script cannot make userdata of its own). The string library's pattern matching runs
    in C: its functions are bounded versions that check the deadline as they go
    (XLuaBoundedPatterns), and so are the library functions whose loops in C are as long as a
    number the script gives (XLuaBoundedLoops: string.rep, table.move, table.insert and
    table.remove).

    The state's owner is kept with it, so that a function the script calls finds its owner from
    the state alone. Not locked: its owner serialises every use. */
class XLuaSandbox;

/*  The work a library function does in C, where the count hook never looks, counted in steps:
    every few thousand steps it asks the sandbox of the state whether the call's deadline
    passed, and once it has, ends the call with the sandbox's time error. A state of no sandbox
    is not bounded. Plain data: the interpreter's errors unwind it with a long jump. */
struct XLuaWorkMeter
{
    static constexpr size_t C_stepsPerDeadlineCheck = 4096;

    static XLuaWorkMeter Xfor (lua_State* state);
    void Xspend (size_t count);

    lua_State* state;
    XLuaSandbox* sandbox;
    size_t steps;
    size_t nextCheck;
};

class XLuaSandbox
{
public:
    XLuaSandbox (const XLuaDriverSettings& settings, void* owner);
    ~XLuaSandbox();

    // Null when the state could not be made.
    lua_State* XgetState() const noexcept    { return state; }

    // The sandbox of a state made here, from any of its threads; null for any other state.
    static XLuaSandbox* XgetSandbox (lua_State* state);
    void* XgetOwner() const noexcept         { return owner; }

    // An entry into the script starts and ends; calls nest (a callback inside a callback keeps
    // the outer deadline).
    void XbeginCall();
    void XendCall();

    // What is left of the call's time, in ms (the whole bound outside a call): the waits of the
    // library functions (a sleep) end by then.
    int XgetRemainingCallMs() const;

    size_t XgetMemoryUsed() const noexcept   { return memoryUsed; }

    // The host's own work inside a call: a library function the script called, the pushing of
    // a callback's arguments, the reading of an error. No allocation is refused while it runs.
    // The interpreter reports a refusal with a long jump, which there would unwind C++ frames
    // without their destructors, or, outside a protected call, end the program. What the host
    // allocates there is bounded by its own input bounds, and the script's next allocation
    // meets the memory bound again. Nothing inside may raise a script error.
    // The collector is stopped meanwhile: a collection step there could run script code (a
    // finalizer) with no bound on its memory; it runs again when the host work ends.
    class XHostWork
    {
    public:
        explicit XHostWork (lua_State* state);
        ~XHostWork();

    private:
        XLuaSandbox* const sandbox;
        JUCE_DECLARE_NON_COPYABLE (XHostWork)
    };

    // Script code that the host enters from inside its own work is bounded again: the protected
    // entry takes the depth of host work away for the call and gives it back after it.
    int XsuspendHostWork() noexcept;
    void XresumeHostWork (int depth) noexcept;

    // For library functions that work long in C, where the count hook never looks: true once
    // the call's deadline passed (from then on the hook fails every instruction); the caller
    // then ends its work through XraiseTimeBound, which does not return.
    bool XcheckDeadline();
    [[noreturn]] static void XraiseTimeBound (lua_State* state);

    // The message of a bound that ended the last call, empty when none did.
    const String& XgetBoundError() const noexcept   { return boundError; }

private:
    static void* xallocate (void* userData, void* block, size_t oldSize, size_t newSize);
    static void xhook (lua_State* state, struct lua_Debug* debug);
    static int xloadText (lua_State* state);
    static int xsetMetatable (lua_State* state);
    void xsetHostWork (int depth) noexcept;
    static int xopenLibraries (lua_State* state);

    const XLuaDriverSettings settings;
    void* const owner;
    lua_State* state = nullptr;
    size_t memoryUsed = 0;
    int callDepth = 0;
    int hostWork = 0;
    bool pastDeadline = false;
    int callsSinceCheck = 0;      // calls the hook saw since it last looked at the clock
    bool collectorHeld = false;   // the host work stopped the collector, and restarts it
    std::chrono::steady_clock::time_point deadline;
    String boundError;

    JUCE_DECLARE_NON_COPYABLE (XLuaSandbox)
};
