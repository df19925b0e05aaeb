/*
 * Supplies replacements for string.rep, table.insert, table.remove and table.move that report the
 * work of their loops to an XLuaWorkMeter. Such a loop runs in C and can go on for long without
 * executing a Lua instruction, so a count of instructions alone would not show it. Each function
 * checks its arguments, fetches the meter of its Lua state and spends on it before each copy in
 * the loop. The two public methods write these functions over the entries of the same name in a
 * library table that the caller has on the stack.
 */
#include "KorvelLuaDriver/XLuaBoundedLoops.h"

#include "KorvelLuaDriver/XLuaSandbox.h"

#include <lua.hpp>

#include <climits>
#include <cstring>

namespace
{
    // The longest string string.rep makes, as Lua's own: the size must fit an int.
    constexpr size_t C_maxRepeatSize = (size_t) INT_MAX;

    // string.rep (s, n [, sep])
    int xrepeat (lua_State* state)
    {
        size_t length = 0, separatorLength = 0;
        const char* text = luaL_checklstring (state, 1, &length);
        const lua_Integer count = luaL_checkinteger (state, 2);
        const char* separator = luaL_optlstring (state, 3, "", &separatorLength);

        // This exit also guarantees count >= 1 below, where the size check divides by it and the
        // total uses count - 1.
        if (count <= 0 || length + separatorLength == 0)
        {
            // n copies of nothing are nothing, whatever n is.
            lua_pushliteral (state, "");
            return 1;
        }

        // The first test catches a sum that wraps around size_t. The second divides instead of
        // multiplying, so it cannot overflow itself: 4 bytes a billion times is refused because
        // INT_MAX / 1000000000 is 2.
        if (length + separatorLength < length || length + separatorLength > C_maxRepeatSize / (size_t) count)
            return luaL_error (state, "resulting string too large");

        // The last repetition has no separator: "ab" three times with "-" is 3 * 2 + 2 * 1 = 8
        // bytes.
        const size_t total = (size_t) count * length + (size_t) (count - 1) * separatorLength;
        auto meter = XLuaWorkMeter::Xfor (state);
        luaL_Buffer buffer;
        char* const start = luaL_buffinitsize (state, &buffer, total);

        // The text and its separator once, then what is written so far copied after itself
        // until the whole is there: a whole number of repetitions each time, the last one cut
        // before its separator. Every byte copied counts.
        std::memcpy (start, text, length);
        size_t filled = length;

        // For a count of 1 the buffer has room for the text alone, so writing the separator would
        // run past its end.
        if (count > 1)
        {
            std::memcpy (start + filled, separator, separatorLength);
            filled += separatorLength;
        }

        while (filled < total)
        {
            // The chunk is never longer than what is already written, so source and destination do
            // not overlap, as memcpy requires. For "ab-ab-ab" filled goes 3, 6, 8, the last chunk
            // being cut to 2 bytes.
            const size_t chunk = jmin (filled, total - filled);
            meter.Xspend (chunk);
            std::memcpy (start + filled, start, chunk);
            filled += chunk;
        }

        luaL_pushresultsize (&buffer, total);
        return 1;
    }

    //==========================================================================
    // The table functions take a table, or a value whose metatable gives what they use.
    constexpr int C_read = 1;
    constexpr int C_write = 2;
    constexpr int C_length = 4;

    // Looks the key up raw in the metatable and leaves the value on the stack. depth is the
    // metatable's distance from the top once the key has been pushed.
    bool xhasField (lua_State* state, const char* key, int depth)
    {
        lua_pushstring (state, key);
        return lua_rawget (state, -depth) != LUA_TNIL;
    }

    // needs combines the C_ bits; insert and remove ask for all three, since xlengthOf adds
    // C_length. The argument must be a positive stack index, because the pushes here would shift a
    // negative one.
    void xcheckTable (lua_State* state, int argument, int needs)
    {
        if (lua_type (state, argument) == LUA_TTABLE)
            return;

        // Counts the metatable and each field value pushed after it, so it serves both as the next
        // depth and as the number to pop: with all three bits set it ends at 4.
        int pushed = 1;

        if (lua_getmetatable (state, argument)
            && ((needs & C_read) == 0 || xhasField (state, "__index", ++pushed))
            && ((needs & C_write) == 0 || xhasField (state, "__newindex", ++pushed))
            && ((needs & C_length) == 0 || xhasField (state, "__len", ++pushed)))
        {
            lua_pop (state, pushed);
            return;
        }

        // Reached only for a value that is not a table, so this raises the error; what is left on
        // the stack does not matter then.
        luaL_checktype (state, argument, LUA_TTABLE);
    }

    lua_Integer xlengthOf (lua_State* state, int argument, int needs)
    {
        xcheckTable (state, argument, needs | C_length);
        // luaL_len respects __len, also on a real table, and raises an error when the result is
        // not an integer.
        return luaL_len (state, argument);
    }

    // The integers wrap as Lua's own do (its C arithmetic): a __len of the largest integer
    // makes the place after it the smallest.
    lua_Integer xnext (lua_Integer value)   { return (lua_Integer) ((lua_Unsigned) value + 1u); }

    // table.insert (t, [pos,] value)
    int xinsert (lua_State* state)
    {
        const lua_Integer firstEmpty = xnext (xlengthOf (state, 1, C_read | C_write));
        lua_Integer position = firstEmpty;

        // Counts the arguments of the call, which works only because the length check above leaves
        // the stack as it found it. An explicit nil value counts as an argument.
        switch (lua_gettop (state))
        {
            case 2:
                break;

            case 3:
            {
                position = luaL_checkinteger (state, 2);
                // When the length is the largest integer, firstEmpty has wrapped to the smallest
                // and no position passes.
                luaL_argcheck (state, 1 <= position && position <= firstEmpty, 2, "position out of bounds");
                auto meter = XLuaWorkMeter::Xfor (state);

                // Goes from the top down so that each value is read before its place is
                // overwritten. Inserting at 2 with length 4 moves 4 to 5, 3 to 4 and 2 to 3, and
                // spends 3.
                for (lua_Integer i = firstEmpty; i > position; --i)
                {
                    meter.Xspend (1);
                    lua_geti (state, 1, i - 1);
                    lua_seti (state, 1, i);
                }
                break;
            }

            default:
                return luaL_error (state, "wrong number of arguments to 'insert'");
        }

        // In both forms the value is the last argument and thus on top of the stack, where
        // lua_seti takes it from.
        lua_seti (state, 1, position);
        return 0;
    }

    // table.remove (t [, pos])
    int xremove (lua_State* state)
    {
        const lua_Integer size = xlengthOf (state, 1, C_read | C_write);
        lua_Integer position = luaL_optinteger (state, 2, size);

        // A position equal to the size skips the check, so removing from an empty table, where
        // both are 0, is no error. The place just after the end is accepted too.
        if (position != size)
            luaL_argcheck (state, 1 <= position && position <= xnext (size), 1, "position out of bounds");

        // The removed value stays on the stack beneath the loop's balanced pushes and pops and
        // becomes the result.
        lua_geti (state, 1, position);
        auto meter = XLuaWorkMeter::Xfor (state);

        for (; position < size; ++position)
        {
            meter.Xspend (1);
            lua_geti (state, 1, position + 1);
            lua_seti (state, 1, position);
        }

        // Clears the place that the shift left over. Removing 2 from {10, 20, 30, 40} moves 30 and
        // 40 down, ends at position 4, clears it and returns 20; for size + 1 the loop does not
        // run and that place is cleared.
        lua_pushnil (state);
        lua_seti (state, 1, position);
        return 1;
    }

    // table.move (a1, f, e, t [, a2])
    int xmove (lua_State* state)
    {
        const lua_Integer first = luaL_checkinteger (state, 2);
        const lua_Integer last = luaL_checkinteger (state, 3);
        const lua_Integer target = luaL_checkinteger (state, 4);
        const int destination = ! lua_isnoneornil (state, 5) ? 5 : 1;
        xcheckTable (state, 1, C_read);
        xcheckTable (state, destination, C_write);

        if (last >= first)
        {
            // Must come before the subtraction, since last - first + 1 could overflow when first
            // is 0 or negative. The check after it does the same for target + count - 1, the last
            // place written.
            luaL_argcheck (state, first > 0 || last < LUA_MAXINTEGER + first, 3, "too many elements to move");
            const lua_Integer count = last - first + 1;
            luaL_argcheck (state, target <= LUA_MAXINTEGER - count + 1, 4, "destination wrap around");
            auto meter = XLuaWorkMeter::Xfor (state);

            // Copying upward is right unless the target starts inside the source range of the same
            // table. Moving 1-3 to 2 upward would spread the first value over 2, 3 and 4, so that
            // case goes downward: 3 to 4, 2 to 3, 1 to 2.
            if (target > last || target <= first || (destination != 1 && ! lua_compare (state, 1, destination, LUA_OPEQ)))
            {
                for (lua_Integer i = 0; i < count; ++i)
                {
                    meter.Xspend (1);
                    lua_geti (state, 1, first + i);
                    lua_seti (state, destination, target + i);
                }
            }
            else
            {
                for (lua_Integer i = count - 1; i >= 0; --i)
                {
                    meter.Xspend (1);
                    lua_geti (state, 1, first + i);
                    lua_seti (state, destination, target + i);
                }
            }
        }

        lua_pushvalue (state, destination);
        return 1;
    }

    void xreplace (lua_State* state, int libraryTable, const luaL_Reg* functions, size_t count)
    {
        // The index is made absolute because each pushed function would shift a negative one.
        const int table = lua_absindex (state, libraryTable);

        for (size_t i = 0; i < count; ++i)
        {
            lua_pushcfunction (state, functions[i].func);
            lua_setfield (state, table, functions[i].name);
        }
    }
}

void XLuaBoundedLoops::XreplaceInString (lua_State* state, int stringTable)
{
    // The array may be local: Lua keeps its own copy of the name and the function pointer, not the
    // array.
    const luaL_Reg functions[] = { { "rep", xrepeat } };
    xreplace (state, stringTable, functions, sizeof (functions) / sizeof (functions[0]));
}

// Other entries of the table stay as they are; the stack is left at the height it had.
void XLuaBoundedLoops::XreplaceInTable (lua_State* state, int tableTable)
{
    const luaL_Reg functions[] = { { "move", xmove }, { "insert", xinsert }, { "remove", xremove } };
    xreplace (state, tableTable, functions, sizeof (functions) / sizeof (functions[0]));
}
