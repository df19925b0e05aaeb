#pragma once

struct lua_State;

/*  The library functions for the script sandbox whose loops in C run as long as a number the
    script gives, with the behaviour of Lua 5.3's own but bounded in time: string.rep, and
    table.move, table.insert and table.remove.

    None of these loops runs an instruction the count hook would see: string.rep ('', n) copies
    nothing n times, table.move copies nils over a range as long as the script names, and
    table.insert and table.remove shift as many elements as a table's __len says it has. With
    n near 2^52 each would hold the driver's thread for months. Here every step of such a loop
    counts (XLuaWorkMeter), so the call ends at its deadline with the sandbox's time error; a
    repetition of nothing is made at once.

    Nothing in these functions' frames has a destructor: the interpreter's errors (a refused
    allocation, a bad argument, the deadline) unwind them with a long jump. */
class XLuaBoundedLoops
{
public:
    XLuaBoundedLoops() = delete;

    // Replaces rep in the string library's table at that index.
    static void XreplaceInString (lua_State* state, int stringTable);
    // Replaces move, insert and remove in the table library's table at that index.
    static void XreplaceInTable (lua_State* state, int tableTable);
};
