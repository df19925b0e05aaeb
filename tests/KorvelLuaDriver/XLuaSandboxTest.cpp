// The script sandbox on its own, through the interpreter's C interface: the collector during
// the host's work, and the bounded pattern and loop functions against Lua's own.

#include "KorvelJuceHeader.h"
#include "KorvelLuaDriver/XLuaBoundedLoops.h"
#include "KorvelLuaDriver/XLuaBoundedPatterns.h"
#include "KorvelLuaDriver/XLuaSandbox.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>

namespace
{
    // A finalizer (set through the C interface, which a script cannot reach) that keeps about
    // four megabytes and says so in a global. Called during host work, where no allocation is
    // refused, it would grow the state past any bound.
    void addHungryFinalizer (lua_State* state)
    {
        // The first table is the object to be finalized and the second becomes its metatable. With
        // the loaded chunk on top, index -2 is the metatable; once lua_setfield has popped the
        // chunk, index -2 is the object.
        lua_newtable (state);
        lua_newtable (state);
        // The global is assigned before the loop starts, so a finalizer that is stopped halfway
        // has still left a trace. 4000 strings of a little over 1000 bytes come to about 4,000,000
        // bytes, and the global table keeps every one of them reachable.
        ASSERT_EQ (luaL_loadstring (state, "kept = {} for i = 1, 4000 do kept[i] = string.rep ('x', 1000) .. i end"), LUA_OK);
        lua_setfield (state, -2, "__gc");
        // Lua marks an object for finalization when its metatable is set, and only if __gc is
        // already in it. Setting the field after this call would leave the table without a
        // finalizer, and the test would have nothing to observe.
        lua_setmetatable (state, -2);
        // Popping the only reference turns the table into garbage, so the next complete collection
        // cycle will call its __gc.
        lua_pop (state, 1);
    }

    TEST (XLuaSandbox, NoFinalizerRunsWhileTheHostWorksAndTheStateStaysNearItsBound)
    {
        XLuaDriverSettings settings;
        // 1,048,576 bytes is about a quarter of what the finalizer tries to keep, so it cannot
        // finish while the bound is enforced.
        settings.maxMemoryBytes = 1024 * 1024;
        XLuaSandbox sandbox (settings, nullptr);
        auto* state = sandbox.XgetState();
        // ASSERT leaves the test here, before a null state can reach the interface calls below.
        ASSERT_NE (state, nullptr);

        // The garbage has to exist before the host work begins, so that a collector running during
        // that work would find it and call the finalizer.
        addHungryFinalizer (state);

        constexpr int hostStrings = 1000, hostStringBytes = 512;
        // The peak is compared with 1,048,576 + 1000 * (2 * 512 + 200) = 2,272,576 bytes. The
        // rounds' own garbage fits below that, while the finalizer's four megabytes would not, so
        // the peak reveals a finalizer run as well as the global does.
        size_t largest = 0;
        bool finalized = false;
        {
            // The guard lasts until the end of this block. The explicit collection further down
            // depends on it being gone by then.
            const XLuaSandbox::XHostWork work (state);
            const std::string piece (hostStringBytes, 'h');

            // Enough allocation for the collector to go round several times, were it running.
            for (int i = 0; i < hostStrings; ++i)
            {
                // Strings of this length are not interned by Lua, so pushing the same 512 bytes
                // again allocates a new string in each round.
                lua_pushlstring (state, piece.data(), piece.size());
                lua_pushinteger (state, i);
                // Concatenation first turns the integer into a string, then replaces both operands
                // with one result. Round 999 makes 512 + 3 + 515 bytes of text, not counting the
                // object headers.
                lua_concat (state, 2);
                lua_pop (state, 1);
                // Read in every round, after the pop, because popped strings still count until
                // they are collected. A reading after the loop alone could miss a higher value in
                // between.
                largest = jmax (largest, sandbox.XgetMemoryUsed());
            }

            // Looked up while the guard is still alive: once it is destroyed the collector may run
            // and set the global legitimately. lua_getglobal returns the type of the value, which
            // is nil as long as the finalizer has not started.
            finalized = lua_getglobal (state, "kept") != LUA_TNIL;
            lua_pop (state, 1);
        }

        EXPECT_FALSE (finalized) << "the finalizer ran inside the host's work";
        // Each round leaves its piece, the number's text and their concatenation behind.
        EXPECT_LT (largest, settings.maxMemoryBytes + (size_t) hostStrings * (2 * hostStringBytes + 200)) << largest;

        // The collector runs again after the host work: the garbage goes, and the finalizer runs
        // under the memory bound (which fails it, inside a protected call).
        lua_pushcfunction (state, [] (lua_State* collected) { lua_gc (collected, LUA_GCCOLLECT, 0); return 0; });
        // The full collection reaches the table dropped by addHungryFinalizer. Its __gc needs
        // about four times the bound, so an allocation is refused, and the test expects that error
        // to come out of the collection and be caught by this call.
        EXPECT_NE (lua_pcall (state, 0, 0, 0), LUA_OK);
        // A failed lua_pcall leaves its error value on the stack; this removes it.
        lua_settop (state, 0);
        // The global may still hold the strings made before the refusal, so usage need not be
        // small, only within the bound.
        EXPECT_LE (sandbox.XgetMemoryUsed(), settings.maxMemoryBytes);
    }

    TEST (XLuaSandbox, HostWorkLeavesACollectorTheScriptStoppedStopped)
    {
        XLuaSandbox sandbox (XLuaDriverSettings(), nullptr);
        auto* state = sandbox.XgetState();
        ASSERT_NE (state, nullptr);

        {
            // Two guards overlap on one state. They are destroyed in reverse order, so the inner
            // one ends while the outer still holds the collector stopped; it may run again only
            // when both are gone.
            const XLuaSandbox::XHostWork outer (state);
            const XLuaSandbox::XHostWork inner (state);
            EXPECT_EQ (lua_gc (state, LUA_GCISRUNNING, 0), 0);
        }
        // LUA_GCISRUNNING gives non-zero for a running collector, so this shows that leaving the
        // nested guards undid the stop completely.
        EXPECT_NE (lua_gc (state, LUA_GCISRUNNING, 0), 0);

        // Script code entered from host work runs with the collector, as any script code.
        {
            const XLuaSandbox::XHostWork work (state);
            // The returned depth must be handed back to XresumeHostWork, which puts the host work
            // back in force while the guard is still alive. The two calls belong together as a
            // pair.
            const int depth = sandbox.XsuspendHostWork();
            EXPECT_NE (lua_gc (state, LUA_GCISRUNNING, 0), 0);
            sandbox.XresumeHostWork (depth);
            EXPECT_EQ (lua_gc (state, LUA_GCISRUNNING, 0), 0);
        }

        // Stopped before any guard exists, as a script might have done. The guard has to restore
        // the state it found; restarting the collector unconditionally would fail the check below.
        lua_gc (state, LUA_GCSTOP, 0);
        {
            // The block is otherwise empty because only the guard's construction and destruction
            // are being tested.
            const XLuaSandbox::XHostWork work (state);
        }
        EXPECT_EQ (lua_gc (state, LUA_GCISRUNNING, 0), 0);
    }

    //==========================================================================
    // The bounded pattern functions give what Lua's own give: the same results, the same errors.

    struct StateCloser
    {
        // unique_ptr calls its deleter only for a non-null pointer, so lua_close is not reached
        // with null.
        void operator() (lua_State* state) const   { lua_close (state); }
    };
    using StatePtr = std::unique_ptr<lua_State, StateCloser>;

    // A state with the full standard library; with the bounded functions when asked.
    StatePtr makeState (bool bounded)
    {
        // This state uses the standard allocator and not the sandbox, so no memory bound of the
        // sandbox influences the comparison.
        StatePtr state (luaL_newstate());
        luaL_openlibs (state.get());

        if (bounded)
        {
            // The libraries must be open by now, since their tables are changed in place. The
            // metatable of strings looks methods up in this same string table, so calls such as
            // ('hello'):find ('l') meet the replacements too.
            lua_getglobal (state.get(), "string");
            XLuaBoundedPatterns::XreplaceIn (state.get(), -1);
            XLuaBoundedLoops::XreplaceInString (state.get(), -1);
            // Popping a single value relies on both calls above leaving the stack as they found
            // it.
            lua_pop (state.get(), 1);
            lua_getglobal (state.get(), "table");
            XLuaBoundedLoops::XreplaceInTable (state.get(), -1);
            lua_pop (state.get(), 1);
        }

        // show writes a type before each value, so 3, 3.0 and '3' stay distinct as integer|3,
        // float|3.0 and string|3, and select ('#') keeps trailing nils. list reads with rawget, so
        // metamethods cannot hide what was really stored, and prints nil for a gap. Tables should
        // go through list, because tostring would give an address that differs between the states.
        const char* helpers =
            "function show (...)\n"
            "  local parts = {}\n"
            "  for i = 1, select ('#', ...) do local v = select (i, ...); parts[#parts + 1] = math.type (v) or type (v); parts[#parts + 1] = tostring (v) end\n"
            "  return table.concat (parts, '|')\n"
            "end\n"
            "function list (t, n)\n"
            "  local parts = {}\n"
            "  for i = 1, n do parts[#parts + 1] = tostring (rawget (t, i)) end\n"
            "  return table.concat (parts, ',')\n"
            "end\n"
            "function all (iterator)\n"
            "  local parts = {}\n"
            "  for a, b, c in iterator do parts[#parts + 1] = show (a, b, c) end\n"
            "  return table.concat (parts, ';')\n"
            "end\n";
        EXPECT_EQ (luaL_dostring (state.get(), helpers), LUA_OK);
        return state;
    }

    // The expression's outcome as text: "ok" and its values, or the error message.
    std::string outcome (lua_State* state, const std::string& expression)
    {
        // The inner function delays evaluation until pcall is active, so an error becomes part of
        // the text. string.find ('hello world', 'o w') gives boolean|true|integer|5|integer|7; a
        // failing expression gives boolean|false|string| and the message.
        const std::string chunk = "return show (pcall (function () return " + expression + " end))";

        // Errors in the expression itself are caught by the pcall in the chunk. This branch is for
        // a chunk that does not compile or an error in show.
        if (luaL_dostring (state, chunk.c_str()) != LUA_OK)
            return std::string ("chunk failed: ") + lua_tostring (state, -1);

        // Copied before the stack is cleared, because the pointer belongs to a Lua string that may
        // be collected once it is popped.
        std::string text = lua_tostring (state, -1);
        lua_settop (state, 0);
        return text;
    }

    // Each expression gives the same outcome in a state with the bounded functions as in one
    // with Lua's own.
    template <size_t count>
    void expectWhatLuaGives (const char* const (&expressions)[count])
    {
        // Each state serves the whole list, so a global set by one expression would be visible to
        // the later ones, in both states alike.
        auto real = makeState (false);
        auto bounded = makeState (true);

        for (const char* expression : expressions)
        {
            // Adds the expression to the failure message; without it a mismatch would show only
            // the two texts.
            SCOPED_TRACE (expression);
            const auto expected = outcome (real.get(), expression);
            // EXPECT lets the loop continue, so one run reports every expression that differs.
            EXPECT_EQ (outcome (bounded.get(), expression), expected);
        }
    }

    TEST (XLuaBoundedPatterns, GiveWhatLuasOwnFunctionsGive)
    {
        // Each entry is placed after a return, so it must be a single expression. A doubled
        // backslash reaches Lua as one: '\\0' here is the escape \0 there. Some entries mark
        // limits: an empty pattern in 'hello' matches at 6, just past the end, but not at 10, and
        // gsub with '^h' changes only the first letter of 'hhh'.
        const char* expressions[] = {
            // find: plain, patterns, anchors, init, captures
            "string.find ('hello world', 'o w')",
            "string.find ('hello world', 'o', 6)",
            "string.find ('hello world', 'l', -3)",
            "string.find ('hello', 'l', -100)",
            "string.find ('hello', '', 10)",
            "string.find ('hello', '', 6)",
            "string.find ('hello', '')",
            "string.find ('a.b', '.', 1, true)",
            "string.find ('a+b', '+', 1, true)",
            "string.find ('abc', 'abcd', 1, true)",
            "string.find ('hello', 'l+')",
            "string.find ('hello', '^h(.)(l+)')",
            "string.find ('hello', '^e')",
            "string.find ('hello', 'o$')",
            "string.find ('hel$lo', 'l$l')",
            "string.find ('  key = value ', '(%w+)%s*=%s*(%w+)')",
            "string.find ('abc', '()b()')",
            "string.find ('a\\0b', '%z')",
            "string.find ('a\\0b\\0', 'b\\0')",
            // match: classes, sets, quantifiers
            "string.match ('2024-05-06', '(%d+)-(%d+)-(%d+)')",
            "string.match ('Hello World', '%u%l+$')",
            "string.match ('x=1, y=22', '%a=(%d%d)')",
            "string.match ('tab\\there', '%s(%S+)')",
            "string.match ('[tag]', '%[(.-)%]')",
            "string.match ('a-b_c', '[%w_]+', 3)",
            "string.match ('a]b', '[]]')",
            "string.match ('a^b', '[b^]+')",
            "string.match ('abc-def', '[^%-]+$')",
            "string.match ('0x1F', '0x(%x+)')",
            "string.match ('a-z', '[a%-z]+')",
            "string.match ('m-o', '[a-z-]+')",
            "string.match ('color colour', 'colou?r', 2)",
            "string.match ('<<a>>', '<(.-)>')",
            "string.match ('<<a>>', '<(.*)>')",
            "string.match ('f(a(b)c)d', '%b()')",
            "string.match ('f(a(b)c', '%b()')",
            "string.match ('THE (quick) fox', '%f[%a]%a+%f[%A]', 5)",
            "string.match ('hello hello', '(h%a+) %1')",
            "string.match ('ab ab', '(a)(b) %1%2')",
            "string.match ('abc', '()')",
            "string.match ('key=', '(%w+)=(%w*)')",
            "string.match ('.,;!', '%p+')",
            "string.match ('\\1\\2ab', '%c+')",
            "string.match ('aAbB', '%L+')",
            "string.match ('abc', '.-b')",
            "string.match ('', '.*')",
            "string.match ('x', 'x*$')",
            // gmatch: iteration, empty matches, captures, a '^' that is a character there
            "all (string.gmatch ('one two  three', '%a+'))",
            "all (string.gmatch ('k1=v1, k2=v2', '(%w+)=(%w+)'))",
            "all (string.gmatch ('abc', '%a*'))",
            "all (string.gmatch ('abc', ''))",
            "all (string.gmatch ('a^b^', '^.'))",
            "all (string.gmatch ('a1b22', '()%d+()'))",
            // gsub: texts with captures, functions, tables, the count, anchors
            "string.gsub ('hello world', 'o', '0')",
            "string.gsub ('hello world', '(%w+)', '<%1>')",
            "string.gsub ('hello world', '%w+', '%0 %0', 1)",
            "string.gsub ('abc', '', '-')",
            "string.gsub ('abc', '%w*', '-')",
            "string.gsub ('hello', '^h', 'J')",
            "string.gsub ('hhh', '^h', 'J')",
            "string.gsub ('50%', '%%', ' percent')",
            "string.gsub ('a b', '(%w)', '%%%1')",
            "string.gsub ('$name is $age', '%$(%w+)', { name = 'Ann', age = 7 })",
            "string.gsub ('$name is $unknown', '%$(%w+)', { name = 'Ann' })",
            "string.gsub ('1 2 3', '%d', function (d) return d * 2 end)",
            "string.gsub ('a b c', '%a', function (c) if c == 'b' then return false end return c:upper () end)",
            "string.gsub ('abc', '()', '%1')",
            "string.gsub ('abc', 'b', 5)",
            "string.gsub ('abc', 'x', 'y')",
            "string.gsub ('abcabc', 'b', 'X', 0)",
            "string.gsub ('abcabc', 'b', 'X', -1)",
            "('hello'):find ('l')",
            "('x1y2'):gsub ('%d', '#')",
            // errors
            "string.find ('abc', '%')",
            "string.find ('abc', '[a')",
            "string.find ('abc', '[a%')",
            "string.find ('abc', '(a')",
            "string.match ('abc', 'a)')",
            "string.find ('abc', '%1')",
            "string.find ('abc', '%0')",
            "string.find ('abc', '(a)%2')",
            "string.find ('abc', '%b')",
            "string.find ('abc', '%bx')",
            "string.find ('abc', '%f')",
            "string.find ('abc', '%fa')",
            "string.gsub ('abc', 'a', '%2')",
            "string.gsub ('abc', 'a', '%x')",
            "string.gsub ('abc', 'a', '%')",
            "string.gsub ('abc', '(a)', function () return {} end)",
            "string.gsub ('abc', 'a', true)",
            "string.gsub ('abc', 'a')",
            "string.find ('abc')",
            "string.find ({}, 'a')",
            "string.match ('abc', string.rep ('(a)', 33))",
            "string.match (string.rep ('a', 300), string.rep ('a?', 300))",
        };

        // The array is passed by reference and its length deduced, so adding an expression needs
        // no other change.
        expectWhatLuaGives (expressions);
    }

    TEST (XLuaBoundedLoops, GiveWhatLuasOwnFunctionsGive)
    {
        // Statements are wrapped in a function called on the spot, so they still form one
        // expression. Moving 1..3 to 3 in { 1, 2, 3, 4, 5 } must copy from the end, giving
        // 1,2,1,2,3; copying forwards would give 1,2,1,2,1. With __len answering 2 for { 1, 2, 3
        // }, removing place 1 leaves 2,nil,3, which shows that the metamethod's length is used.
        const char* expressions[] = {
            // rep: counts, separators, nothing to repeat, the size bound, argument errors
            "string.rep ('ab', 3)",
            "string.rep ('ab', 3, ', ')",
            "string.rep ('ab', 1, ', ')",
            "string.rep ('ab', 0, ', ')",
            "string.rep ('ab', -5)",
            "string.rep ('', 5, '-')",
            "string.rep ('', 1000)",
            "string.rep ('', 1000, '')",
            "string.rep ('x', 1 << 40)",
            "string.rep ('xy', math.maxinteger, 'z')",
            "string.rep ('a\\0b', 2, '\\0')",
            "string.rep (12, 2, 3)",
            "('ab'):rep (2)",
            "string.rep ('a', 2.5)",
            "string.rep ('a')",
            "string.rep ({}, 2)",
            // move: forwards, backwards over an overlap, into another table, ranges
            "list (table.move ({ 1, 2, 3, 4, 5 }, 2, 4, 1), 5)",
            "list (table.move ({ 1, 2, 3, 4, 5 }, 1, 3, 3), 5)",
            "list (table.move ({ 1, 2, 3 }, 1, 3, 2, {}), 4)",
            "list (table.move ({ 1, 2, 3 }, 3, 1, 1), 3)",
            "list (table.move ({ 1, 2, 3 }, 1, 0, 5), 5)",
            "table.move ({}, math.mininteger, -1, 1)",
            "table.move ({}, 1, math.maxinteger, 2)",
            "table.move ({}, 1, 2, math.maxinteger)",
            "table.move ({}, -1, 2)",
            "table.move (1, 1, 2, 3)",
            "table.move ({}, 1, 2, 3, 4)",
            "table.move ('abc', 1, 2, 3)",
            "list (table.move ('abc', 1, 2, 1, {}), 2)",
            "list (table.move (setmetatable ({}, { __index = function (t, k) return k * 10 end }), 1, 3, 1, {}), 3)",
            "list (table.move ({ 7, 8 }, 1, 2, 1, setmetatable ({}, { __newindex = function (t, k, v) rawset (t, k, v + 1) end })), 2)",
            // insert: at the end, at a place, out of bounds, through __len, argument counts
            "list ((function () local t = { 1, 2 } table.insert (t, 3) return t end) (), 3)",
            "list ((function () local t = { 1, 2, 3 } table.insert (t, 1, 0) return t end) (), 4)",
            "list ((function () local t = { 1, 2 } table.insert (t, 3, 9) return t end) (), 3)",
            "table.insert ({ 1, 2 }, 4, 9)",
            "table.insert ({ 1, 2 }, 0, 9)",
            "table.insert ({ 1 }, 1, 2, 3)",
            "table.insert ({})",
            "table.insert (nil, 1)",
            "table.insert ({}, 'x', 1)",
            "list ((function () local t = setmetatable ({ 1, 2 }, { __len = function () return 3 end }) table.insert (t, 1, 0) return t end) (), 4)",
            "table.insert (setmetatable ({}, { __len = function () return 'x' end }), 1)",
            "table.insert (setmetatable ({}, { __len = function () return math.maxinteger end }), 1)",
            "table.insert (setmetatable ({}, { __len = function () return math.maxinteger end }), math.mininteger, 1)",
            // remove: the last, a place, an empty table, out of bounds, through __len
            "(function () local t = { 1, 2, 3 } local v = table.remove (t) return v, list (t, 3) end) ()",
            "(function () local t = { 1, 2, 3 } local v = table.remove (t, 1) return v, list (t, 3) end) ()",
            "(function () local t = { 1, 2, 3 } local v = table.remove (t, 4) return v, list (t, 4) end) ()",
            "(function () local t = {} local v = table.remove (t) return v, list (t, 1) end) ()",
            "(function () local t = {} local v = table.remove (t, 0) return v, list (t, 1) end) ()",
            "table.remove ({ 1, 2 }, 5)",
            "table.remove ({ 1, 2 }, -1)",
            "table.remove ({}, 2)",
            "table.remove (5)",
            "(function () local t = setmetatable ({ 1, 2, 3 }, { __len = function () return 2 end }) local v = table.remove (t, 1) return v, list (t, 3) end) ()",
        };

        expectWhatLuaGives (expressions);
    }
}
