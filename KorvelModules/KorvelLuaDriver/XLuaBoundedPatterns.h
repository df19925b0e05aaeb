#pragma once

struct lua_State;

/*  The pattern functions of the string library (find, match, gmatch, gsub) for the script
    sandbox, with the behaviour of Lua 5.3's own but bounded in time.

    Lua's matcher backtracks in C, where the count hook that bounds a script call never looks:
    string.find (string.rep ('a', 32), '.-.-.-.-.-.-.-.-b') runs for minutes, and a plain find of
    a long needle in a long text costs their product. No check of the pattern before the match
    can tell such a bomb from an ordinary pattern (a pattern of four captures of '%d+' on a long
    reply has a large worst case too), so the matcher here is the library's matcher, written
    again with a step counter: every step of the match (each attempt at a pattern position,
    each character a repetition, a balance or a back reference looks at, each byte a plain
    search compares) counts, and every few thousand steps it asks the sandbox whether the
    call's deadline passed. Once it has, the function fails with the sandbox's time error, and
    the sandbox fails every later instruction as well, so that a pcall cannot swallow it.

    Nothing in the matcher's frames has a destructor: the interpreter's errors (a refused
    allocation, a malformed pattern, the deadline) unwind them with a long jump. */
class XLuaBoundedPatterns
{
public:
    XLuaBoundedPatterns() = delete;

    // Replaces find, match, gmatch and gsub in the string library's table at that index (the
    // table the strings' metatable indexes too, so that s:find () takes the bounded one).
    static void XreplaceIn (lua_State* state, int stringTable);
};
