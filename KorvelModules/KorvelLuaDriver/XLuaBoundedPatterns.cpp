/*
 * These functions match Lua patterns against a subject by recursive backtracking, counting each
 * step so that a long match can be ended by an error. The four script functions read their
 * arguments from the Lua stack, prepare one XMatcher per call, and run xmatch at successive
 * subject positions with xrestart before each attempt. xmatch guards the recursion depth and hands
 * over to xmatchHere, whose helpers for captures and repetitions call xmatch again for the rest of
 * the pattern. Captures gathered on the way stay in the matcher after a success, where the result
 * functions turn them into Lua values. Matching itself pushes nothing on the Lua stack; only the
 * results and replacements do.
 */
#include "KorvelLuaDriver/XLuaBoundedPatterns.h"

#include "KorvelLuaDriver/XLuaSandbox.h"

#include <lua.hpp>

#include <cctype>
#include <cstddef>
#include <cstring>

namespace
{
    constexpr int C_maxCaptures = 32;              // the captures Lua's own matcher allows
    constexpr int C_maxMatchDepth = 200;           // the recursion Lua's own matcher allows
    // Both marks are negative, so neither can be mistaken for the length of a closed capture,
    // which is zero or more.
    constexpr ptrdiff_t C_captureOpen = -1;        // a capture whose ')' is not reached yet
    constexpr ptrdiff_t C_capturePosition = -2;    // a "()" capture: the position only

    // While length holds one of the two marks above, it must not be used as a byte count; start is
    // valid in each state.
    struct XCapture
    {
        const char* start;
        ptrdiff_t length;
    };

    // One match of one pattern against one subject. Plain data only (see the header).
    struct XMatcher
    {
        lua_State* state;
        XLuaWorkMeter meter;
        const char* subject;
        const char* subjectEnd;
        // The pattern ends by this pointer and not at a zero byte, so a pattern may contain zero
        // bytes. The pattern's start isn't kept, since the position in it travels as an argument.
        const char* patternEnd;
        int depthLeft;
        // The number of captures opened so far on the current path, closed or not. Only the
        // entries of captures below it hold meaningful data; the array is never cleared.
        int level;
        XCapture captures[C_maxCaptures];
    };

    // Must run before any other use of the matcher, as the struct has no initial values of its
    // own. The pattern and its length must describe the same range: a caller that skips a leading
    // '^' before this call has to shorten the length too, or patternEnd would lie one byte too
    // far.
    void xprepare (XMatcher& m, lua_State* state, const char* subject, size_t subjectLength, const char* pattern, size_t patternLength)
    {
        m.state = state;
        m.meter = XLuaWorkMeter::Xfor (state);
        m.subject = subject;
        m.subjectEnd = subject + subjectLength;
        m.patternEnd = pattern + patternLength;
        m.depthLeft = C_maxMatchDepth;
        m.level = 0;
    }

    // A new attempt at another place of the subject: no captures, the full depth again.
    void xrestart (XMatcher& m)
    {
        // A failed attempt has already taken its captures back, but a successful one leaves them
        // standing for the results. Without this reset, the next match of a gsub would number its
        // captures after those of the match before.
        m.level = 0;
        m.depthLeft = C_maxMatchDepth;
    }

    // Counts work done and ends the call once its deadline passed.
    void xspend (XMatcher& m, size_t steps)
    {
        // This may not return: past the deadline the error leaves through every matcher frame at
        // once, so no caller can rely on code after it to tidy up.
        m.meter.Xspend (steps);
    }

    // Plain char may be signed, and the <cctype> functions are undefined for negative values other
    // than EOF. Going through unsigned char keeps byte 0xE9 at 233, which also makes ranges in
    // sets compare in byte order.
    int xbyte (const char* at)   { return (unsigned char) *at; }

    // %a, %d, ... and their complements in upper case; any other letter stands for itself.
    bool xclassMatches (int c, int classLetter)
    {
        bool matches = false;

        switch (std::tolower (classLetter))
        {
            case 'a': matches = std::isalpha (c) != 0; break;
            case 'c': matches = std::iscntrl (c) != 0; break;
            case 'd': matches = std::isdigit (c) != 0; break;
            case 'g': matches = std::isgraph (c) != 0; break;
            case 'l': matches = std::islower (c) != 0; break;
            case 'p': matches = std::ispunct (c) != 0; break;
            case 's': matches = std::isspace (c) != 0; break;
            case 'u': matches = std::isupper (c) != 0; break;
            case 'w': matches = std::isalnum (c) != 0; break;
            case 'x': matches = std::isxdigit (c) != 0; break;
            case 'z': matches = c == 0; break;
            // The letter is compared as written, not in lower case, and returns before the
            // complement below: '%Q' matches only 'Q', and '%.' only a dot.
            default: return classLetter == c;
        }

        return std::isupper (classLetter) ? ! matches : matches;
    }

    // A set "[...]" from its '[' to its closing ']' (last): classes, ranges and characters,
    // the whole complemented by a '^' after the '['.
    bool xsetMatches (int c, const char* open, const char* last)
    {
        const char* p = open + 1;
        bool inSet = true;

        if (*p == '^')
        {
            inSet = false;
            ++p;
        }

        // last points at the closing ']', which is never tested as a member. A ']' standing first
        // in the set lies before last and so counts as an ordinary character.
        for (; p < last; ++p)
        {
            if (*p == '%')
            {
                // The escaped character is consumed together with its '%', so in '[%]x]' the first
                // ']' is a member, just as xitemEnd steps over it when looking for the end.
                ++p;

                if (xclassMatches (c, xbyte (p)))
                    return inSet;
            }
            else if (p + 2 < last && p[1] == '-')
            {
                if (xbyte (p) <= c && c <= xbyte (p + 2))
                    return inSet;

                // Together with the loop's own step this passes all three characters of the range:
                // for 'a-z' from 'a' to whatever follows 'z'.
                p += 2;
            }
            else if (xbyte (p) == c)
            {
                return inSet;
            }
        }

        return ! inSet;
    }

    // Where the single-character item at p ends: after the character, after "%x", or after
    // the ']' of a set (whose first character, even a ']', belongs to it).
    const char* xitemEnd (XMatcher& m, const char* p)
    {
        const char first = *p++;

        if (first == '%')
        {
            if (p >= m.patternEnd)
                luaL_error (m.state, "malformed pattern (ends with '%%')");

            return p + 1;
        }

        if (first == '[')
        {
            if (p < m.patternEnd && *p == '^')
                ++p;

            // The test comes after the first character is consumed, which is what lets a ']' right
            // after '[' or '[^' belong to the set: '[]]' ends after its second ']'.
            do
            {
                if (p >= m.patternEnd)
                    luaL_error (m.state, "malformed pattern (missing ']')");

                if (*p++ == '%' && p < m.patternEnd)
                    ++p;
            }
            while (p >= m.patternEnd || *p != ']');

            return p + 1;
        }

        return p;
    }

    bool xsingleMatches (const XMatcher& m, const char* s, const char* p, const char* itemEnd)
    {
        // The end of the subject matches no item, not even '.', so the repetition loops stop there
        // without a check of their own.
        if (s >= m.subjectEnd)
            return false;

        const int c = xbyte (s);

        switch (*p)
        {
            case '.': return true;
            case '%': return xclassMatches (c, xbyte (p + 1));
            // itemEnd lies one past the ']', and xsetMatches wants the ']' itself.
            case '[': return xsetMatches (c, p, itemEnd - 1);
            default:  return xbyte (p) == c;
        }
    }

    // Declared ahead because the capture and repetition helpers below call it for the rest of the
    // pattern, while it reaches them through xmatchHere.
    const char* xmatch (XMatcher& m, const char* s, const char* p);

    // "%bxy": from an x to the y that balances it.
    const char* xbalanced (XMatcher& m, const char* s, const char* p)
    {
        if (p + 1 >= m.patternEnd)
            luaL_error (m.state, "malformed pattern (missing arguments to '%%b')");

        if (s >= m.subjectEnd || *s != p[0])
            return nullptr;

        const char open = p[0], close = p[1];
        int depth = 1;
        const char* start = s;

        while (++s < m.subjectEnd)
        {
            // The closing character is tested first, so that equal delimiters work: '%b""' on
            // '"ab"c' ends at the second quote instead of nesting deeper.
            if (*s == close)
            {
                if (--depth == 0)
                {
                    xspend (m, (size_t) (s - start));
                    return s + 1;
                }
            }
            else if (*s == open)
            {
                ++depth;
            }
        }

        xspend (m, (size_t) (s - start));
        return nullptr;
    }

    // "%1" .. "%9": the text of a closed capture again.
    const char* xbackReference (XMatcher& m, const char* s, int digit)
    {
        // '%1' gives index 0. '%0' gives -1 and is refused here, as is a capture that isn't open
        // yet or whose ')' has not been reached.
        const int index = digit - '1';

        if (index < 0 || index >= m.level || m.captures[index].length == C_captureOpen)
            luaL_error (m.state, "invalid capture index %%%d", index + 1);

        const auto length = m.captures[index].length;

        // A position capture has a negative length and no text to repeat, so a reference to it
        // simply fails to match. The second test keeps the comparison inside the subject.
        if (length < 0 || m.subjectEnd - s < length)
            return nullptr;

        xspend (m, (size_t) length);
        return std::memcmp (m.captures[index].start, s, (size_t) length) == 0 ? s + length : nullptr;
    }

    // Everything after the '(' is matched from inside this call, so its result already tells
    // whether the whole remaining pattern fits. On failure the capture is withdrawn, and an
    // earlier choice can be tried again with the level it had.
    const char* xopenCapture (XMatcher& m, const char* s, const char* p, ptrdiff_t kind)
    {
        if (m.level >= C_maxCaptures)
            luaL_error (m.state, "too many captures");

        m.captures[m.level].start = s;
        m.captures[m.level].length = kind;
        ++m.level;

        const char* end = xmatch (m, s, p);

        if (end == nullptr)
            --m.level;

        return end;
    }

    // The ')' closes the innermost capture still open, found by going down from the newest: in
    // '((a)b)' the first ')' closes the second capture and the next one the first. If the rest
    // then fails, the capture is marked open again, because backtracking may reach the same ')' at
    // another subject position.
    const char* xcloseCapture (XMatcher& m, const char* s, const char* p)
    {
        int open = m.level - 1;

        while (open >= 0 && m.captures[open].length != C_captureOpen)
            --open;

        if (open < 0)
            luaL_error (m.state, "invalid pattern capture");

        m.captures[open].length = s - m.captures[open].start;
        const char* end = xmatch (m, s, p);

        if (end == nullptr)
            m.captures[open].length = C_captureOpen;

        return end;
    }

    // "x*" and "x+" (from s on): as many as match, then fewer until the rest matches.
    const char* xlongest (XMatcher& m, const char* s, const char* p, const char* itemEnd)
    {
        ptrdiff_t count = 0;

        while (xsingleMatches (m, s + count, p, itemEnd))
            ++count;

        // The scan is charged in one sum after it ends; the retries below pay for themselves
        // through xmatch.
        xspend (m, (size_t) count);

        // Zero repetitions are tried as well. For '+' the caller has already taken the one
        // required character, so 'a+b' on 'aaab' starts here at the second 'a', counts 2, and
        // finds 'b' at the first try.
        for (; count >= 0; --count)
            if (const char* end = xmatch (m, s + count, itemEnd + 1))
                return end;

        return nullptr;
    }

    // "x-": as few as let the rest match.
    const char* xshortest (XMatcher& m, const char* s, const char* p, const char* itemEnd)
    {
        for (;;)
        {
            // The rest is tried before another character is taken. Each round pays at least one
            // step inside xmatch, so the loop needs no count of its own.
            if (const char* end = xmatch (m, s, itemEnd + 1))
                return end;

            if (! xsingleMatches (m, s, p, itemEnd))
                return nullptr;

            ++s;
        }
    }

    // The pattern from p against the subject from s: the end of the match, or null.
    const char* xmatchHere (XMatcher& m, const char* s, const char* p)
    {
        // Items with no choice to come back to are handled by going round this loop, not by
        // recursion. The depth limit is thus used up by captures and quantifiers, while a long
        // literal pattern costs no depth at all.
        for (;;)
        {
            xspend (m, 1);

            if (p == m.patternEnd)
                return s;

            switch (*p)
            {
                case '(':
                    if (p + 1 < m.patternEnd && p[1] == ')')
                        return xopenCapture (m, s, p + 2, C_capturePosition);

                    return xopenCapture (m, s, p + 1, C_captureOpen);

                case ')':
                    return xcloseCapture (m, s, p + 1);

                case '$':
                    // Only a '$' at the very end of the pattern anchors the match; anywhere else
                    // it falls through to be matched as a character.
                    if (p + 1 == m.patternEnd)
                        return s == m.subjectEnd ? s : nullptr;
                    break;

                case '%':
                    // A lone '%' at the end is left to xitemEnd below, which raises the error for
                    // it.
                    if (p + 1 >= m.patternEnd)
                        break;

                    if (p[1] == 'b')
                    {
                        s = xbalanced (m, s, p + 2);

                        if (s == nullptr)
                            return nullptr;

                        // Passes '%b' and its two delimiters; xbalanced has already checked that
                        // both exist.
                        p += 4;
                        continue;
                    }

                    if (p[1] == 'f')
                    {
                        p += 2;

                        if (p >= m.patternEnd || *p != '[')
                            luaL_error (m.state, "missing '[' after '%%f' in pattern");

                        const char* setEnd = xitemEnd (m, p);
                        // Both ends of the subject count as a zero byte, so a frontier can lie
                        // there: '%f[%w]' matches before the first letter of 'cat', and '%f[%W]'
                        // after its last, since zero is not alphanumeric.
                        const int before = s == m.subject ? 0 : xbyte (s - 1);
                        const int here = s < m.subjectEnd ? xbyte (s) : 0;

                        if (xsetMatches (before, p, setEnd - 1) || ! xsetMatches (here, p, setEnd - 1))
                            return nullptr;

                        p = setEnd;
                        continue;
                    }

                    if (std::isdigit (xbyte (p + 1)))
                    {
                        s = xbackReference (m, s, xbyte (p + 1));

                        if (s == nullptr)
                            return nullptr;

                        p += 2;
                        continue;
                    }
                    break;

                default:
                    break;
            }

            // One single-character item and what may follow it: ? * + -
            const char* itemEnd = xitemEnd (m, p);
            const char quantifier = itemEnd < m.patternEnd ? *itemEnd : '\0';

            if (! xsingleMatches (m, s, p, itemEnd))
            {
                // These three accept no occurrence at all, so the item and its quantifier are
                // skipped. '+' is missing here because it needs at least one.
                if (quantifier == '*' || quantifier == '?' || quantifier == '-')
                {
                    p = itemEnd + 1;
                    continue;
                }

                return nullptr;
            }

            switch (quantifier)
            {
                case '?':
                    // Taking the character is tried first, by recursion, since it may have to be
                    // undone. Going without it is the last choice left and can continue in the
                    // loop.
                    if (const char* end = xmatch (m, s + 1, itemEnd + 1))
                        return end;

                    p = itemEnd + 1;
                    continue;

                case '+': return xlongest (m, s + 1, p, itemEnd);
                case '*': return xlongest (m, s, p, itemEnd);
                case '-': return xshortest (m, s, p, itemEnd);

                default:
                    ++s;
                    p = itemEnd;
                    continue;
            }
        }
    }

    const char* xmatch (XMatcher& m, const char* s, const char* p)
    {
        // With 200 to begin with, 200 nested calls pass and the next one raises the error. Each
        // ordinary return gives its level back, so the limit is on nesting and not on the number
        // of calls.
        if (m.depthLeft-- == 0)
            luaL_error (m.state, "pattern too complex");

        const char* end = xmatchHere (m, s, p);
        ++m.depthLeft;
        return end;
    }

    //==========================================================================
    // Results

    void xpushCapture (XMatcher& m, int index, const char* s, const char* e)
    {
        // Index 0 without any capture stands for the whole match, so '%1' in a gsub replacement
        // works with a pattern that has no parentheses. Any higher index is an error.
        if (index >= m.level)
        {
            if (index != 0)
                luaL_error (m.state, "invalid capture index %%%d", index + 1);

            lua_pushlstring (m.state, s, (size_t) (e - s));
            return;
        }

        const auto& capture = m.captures[index];

        if (capture.length == C_captureOpen)
            luaL_error (m.state, "unfinished capture");

        // Scripts count positions from 1, so a '()' at the subject's start gives 1.
        if (capture.length == C_capturePosition)
            lua_pushinteger (m.state, (lua_Integer) (capture.start - m.subject) + 1);
        else
            lua_pushlstring (m.state, capture.start, (size_t) capture.length);
    }

    // Every capture, or the whole match (s to e) when the pattern has none and s is given.
    int xpushCaptures (XMatcher& m, const char* s, const char* e)
    {
        // A find passes null here, since it has already pushed its two positions: a pattern
        // without captures then adds nothing to them.
        const int count = (m.level == 0 && s != nullptr) ? 1 : m.level;
        luaL_checkstack (m.state, count, "too many captures");

        for (int i = 0; i < count; ++i)
            xpushCapture (m, i, s, e);

        return count;
    }

    // A position argument of the library: negative counts from the end.
    lua_Integer xposition (lua_Integer position, size_t length)
    {
        if (position >= 0)
            return position;

        // The subtraction in size_t negates even the smallest integer without overflow. With
        // length 5, -3 becomes 5 - 3 + 1 = 3, and -6 reaches before the start and gives 0, which
        // the caller raises to 1.
        if ((size_t) 0 - (size_t) position > length)
            return 0;

        return (lua_Integer) length + position + 1;
    }

    bool xhasSpecials (const char* p, size_t length)
    {
        // strchr also finds the terminating zero of its list, so a zero byte in the pattern would
        // pass for a special character without the second test.
        for (size_t i = 0; i < length; ++i)
            if (std::strchr ("^$*+?.([%-", p[i]) != nullptr && p[i] != '\0')
                return true;

        return false;
    }

    // The needle as it stands, counting the bytes compared.
    const char* xfindPlain (XMatcher& m, const char* s, size_t length, const char* needle, size_t needleLength)
    {
        if (needleLength == 0)
            return s;

        if (needleLength > length)
            return nullptr;

        // The last place where the needle still fits: with 10 bytes of text and a needle of 3 it
        // is s + 7. The length check above keeps this subtraction from wrapping.
        const char* last = s + (length - needleLength);

        for (const char* at = s; at <= last; ++at)
        {
            at = static_cast<const char*> (std::memchr (at, needle[0], (size_t) (last - at) + 1));

            if (at == nullptr)
                return nullptr;

            // Charged for each candidate with the right first byte, before the comparison. The
            // memchr passes together go over the text only once, so it is these comparisons that
            // can grow to a product of both lengths.
            xspend (m, needleLength);

            if (std::memcmp (at + 1, needle + 1, needleLength - 1) == 0)
                return at;
        }

        return nullptr;
    }

    int xfindOrMatch (lua_State* state, bool find)
    {
        size_t length = 0, patternLength = 0;
        const char* s = luaL_checklstring (state, 1, &length);
        const char* p = luaL_checklstring (state, 2, &patternLength);
        lua_Integer init = xposition (luaL_optinteger (state, 3, 1), length);

        if (init < 1)
            init = 1;

        // A start just past the last character is still allowed, because an empty pattern or a
        // lone '$' matches there. Further out there is nothing to try, and the pointer arithmetic
        // below would leave the string.
        if (init > (lua_Integer) length + 1)
        {
            lua_pushnil (state);
            return 1;
        }

        XMatcher m;
        xprepare (m, state, s, length, p, patternLength);

        if (find && (lua_toboolean (state, 4) || ! xhasSpecials (p, patternLength)))
        {
            if (const char* at = xfindPlain (m, s + init - 1, length - (size_t) init + 1, p, patternLength))
            {
                lua_pushinteger (state, (lua_Integer) (at - s) + 1);
                // The end is inclusive and counted from 1: 'll' in 'hello' lies at offset 2,
                // giving 3 and 4.
                lua_pushinteger (state, (lua_Integer) (at - s) + (lua_Integer) patternLength);
                return 2;
            }

            lua_pushnil (state);
            return 1;
        }

        const bool anchored = patternLength > 0 && *p == '^';

        if (anchored)
            ++p;

        const char* at = s + init - 1;

        do
        {
            xrestart (m);

            if (const char* end = xmatch (m, at, p))
            {
                if (! find)
                    return xpushCaptures (m, at, end);

                lua_pushinteger (state, (lua_Integer) (at - s) + 1);
                lua_pushinteger (state, (lua_Integer) (end - s));
                return xpushCaptures (m, nullptr, nullptr) + 2;
            }
        }
        while (at++ < m.subjectEnd && ! anchored);

        lua_pushnil (state);
        return 1;
    }

    int xfind (lua_State* state)    { return xfindOrMatch (state, true); }
    int xmatchFunction (lua_State* state)   { return xfindOrMatch (state, false); }

    // The iterator of gmatch: the subject and the pattern are its first two upvalues (which keep
    // them alive), the place to go on from and the end of the last match the third.
    struct XIteration
    {
        size_t next;
        ptrdiff_t lastEnd;   // -1 before the first match
    };

    // Each call searches on from the stored offset with a fresh matcher. An offset is stored, not
    // a pointer, and the strings are fetched from the upvalues again every time.
    int xgmatchStep (lua_State* state)
    {
        size_t length = 0, patternLength = 0;
        const char* s = lua_tolstring (state, lua_upvalueindex (1), &length);
        const char* p = lua_tolstring (state, lua_upvalueindex (2), &patternLength);
        auto* iteration = static_cast<XIteration*> (lua_touserdata (state, lua_upvalueindex (3)));

        XMatcher m;
        xprepare (m, state, s, length, p, patternLength);

        for (const char* at = s + iteration->next; at <= m.subjectEnd; ++at)
        {
            xrestart (m);
            const char* end = xmatch (m, at, p);

            // An empty match right where the last one ended is passed over. '%a*' on 'abc' first
            // yields 'abc' with end 3; the next call finds an empty match at 3, rejects it and
            // finishes.
            if (end != nullptr && end - s != iteration->lastEnd)
            {
                iteration->next = (size_t) (end - s);
                iteration->lastEnd = end - s;
                return xpushCaptures (m, at, end);
            }
        }

        // One past the last valid start, so that further calls of a finished iterator skip the
        // loop and return nothing.
        iteration->next = length + 1;
        return 0;
    }

    int xgmatch (lua_State* state)
    {
        luaL_checkstring (state, 1);
        luaL_checkstring (state, 2);
        // Drops extra arguments, so that the closure takes exactly the subject, the pattern and
        // the userdata as upvalues 1 to 3, the order xgmatchStep reads them in. A leading '^' is
        // not treated as an anchor on this path and matches itself.
        lua_settop (state, 2);
        auto* iteration = static_cast<XIteration*> (lua_newuserdata (state, sizeof (XIteration)));
        iteration->next = 0;
        iteration->lastEnd = -1;
        lua_pushcclosure (state, xgmatchStep, 3);
        return 1;
    }

    // The replacement of one match (s to e) into the buffer, by the third argument's kind. Every
    // character of a replacement text and every byte a match or a capture adds counts as a step:
    // a long text of "%0" over many empty matches adds nothing to the buffer, yet works long.
    void xaddReplacement (XMatcher& m, luaL_Buffer& buffer, const char* s, const char* e, int kind)
    {
        lua_State* state = m.state;

        if (kind == LUA_TSTRING || kind == LUA_TNUMBER)
        {
            size_t length = 0;
            const char* text = lua_tolstring (state, 3, &length);

            for (size_t i = 0; i < length; ++i)
            {
                xspend (m, 1);

                if (text[i] != '%')
                {
                    luaL_addchar (&buffer, text[i]);
                    continue;
                }

                ++i;
                // A '%' at the very end gives 0 here, which is neither '%' nor a digit and ends in
                // the error below.
                const int next = i < length ? xbyte (text + i) : 0;

                if (next == '%')
                    luaL_addchar (&buffer, '%');
                else if (next == '0')
                {
                    xspend (m, (size_t) (e - s));
                    luaL_addlstring (&buffer, s, (size_t) (e - s));
                }
                else if (std::isdigit (next))
                {
                    xpushCapture (m, next - '1', s, e);
                    size_t captured = 0;
                    luaL_tolstring (state, -1, &captured);
                    // luaL_tolstring pushes a text copy above the capture, which may be a position
                    // number. The original is removed from under it, because luaL_addvalue takes
                    // just the top value and the buffer needs the stack level otherwise unchanged.
                    lua_remove (state, -2);
                    xspend (m, captured);
                    luaL_addvalue (&buffer);
                }
                else
                    luaL_error (state, "invalid use of '%c' in replacement string", '%');
            }

            return;
        }

        if (kind == LUA_TFUNCTION)
        {
            lua_pushvalue (state, 3);
            const int count = xpushCaptures (m, s, e);
            lua_call (state, count, 1);
        }
        else
        {
            // A table is indexed by the first capture, or by the whole match if there is none.
            // lua_gettable replaces the key with the value found, so one value is left on top, as
            // after the function call.
            xpushCapture (m, 0, s, e);
            lua_gettable (state, 3);
        }

        // A false or nil result keeps the matched text as it was.
        if (! lua_toboolean (state, -1))
        {
            lua_pop (state, 1);
            lua_pushlstring (state, s, (size_t) (e - s));
        }
        else if (! lua_isstring (state, -1))
        {
            luaL_error (state, "invalid replacement value (a %s)", luaL_typename (state, -1));
        }

        size_t valueLength = 0;
        // Turns a number into text in place, so that its length can be charged before it is added.
        lua_tolstring (state, -1, &valueLength);
        xspend (m, valueLength);
        luaL_addvalue (&buffer);
    }

    int xgsub (lua_State* state)
    {
        size_t length = 0, patternLength = 0;
        const char* s = luaL_checklstring (state, 1, &length);
        const char* p = luaL_checklstring (state, 2, &patternLength);
        const int kind = lua_type (state, 3);
        // The default can't cut anything short: a subject of n characters has at most n + 1
        // matches, one before each character and one at the end. A limit of zero or less skips the
        // loop and returns the subject unchanged.
        const lua_Integer most = luaL_optinteger (state, 4, (lua_Integer) length + 1);

        luaL_argcheck (state, kind == LUA_TNUMBER || kind == LUA_TSTRING || kind == LUA_TFUNCTION || kind == LUA_TTABLE, 3,
                       "string/function/table expected");

        luaL_Buffer buffer;
        luaL_buffinit (state, &buffer);

        const bool anchored = patternLength > 0 && *p == '^';

        if (anchored)
        {
            ++p;
            --patternLength;
        }

        XMatcher m;
        xprepare (m, state, s, length, p, patternLength);
        const char* at = s;
        const char* lastEnd = nullptr;
        lua_Integer count = 0;

        while (count < most)
        {
            xrestart (m);
            const char* end = xmatch (m, at, p);

            // A match ending where the last one ended is refused, and one character is copied
            // instead, so each round makes progress. 'x*' replaced by '-' in 'abc' gives '-a-b-c-'
            // and a count of 4.
            if (end != nullptr && end != lastEnd)
            {
                ++count;
                xaddReplacement (m, buffer, at, end, kind);
                at = lastEnd = end;
            }
            else if (at < m.subjectEnd)
            {
                luaL_addchar (&buffer, *at++);
            }
            else
            {
                break;
            }

            if (anchored)
                break;
        }

        // Copies what the loop didn't reach, be it after the limit, after an anchored attempt, or
        // nothing at the subject's end.
        luaL_addlstring (&buffer, at, (size_t) (m.subjectEnd - at));
        luaL_pushresult (&buffer);
        lua_pushinteger (state, count);
        return 2;
    }
}

void XLuaBoundedPatterns::XreplaceIn (lua_State* state, int stringTable)
{
    // The index is made absolute before anything is pushed: a relative -1 would name the pushed
    // function instead of the table. lua_setfield pops that function, so the stack ends as it
    // began.
    const int table = lua_absindex (state, stringTable);
    const luaL_Reg functions[] = {
        { "find", xfind },
        { "match", xmatchFunction },
        { "gmatch", xgmatch },
        { "gsub", xgsub },
    };

    for (const auto& function : functions)
    {
        lua_pushcfunction (state, function.func);
        lua_setfield (state, table, function.name);
    }
}
