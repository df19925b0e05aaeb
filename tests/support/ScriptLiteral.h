#pragma once

#include "KorvelJuceHeader.h"
#include <cctype>
#include <cstring>
#include <string>

/*  A checker for what the web export writes into a page's object list: an object literal of
    JavaScript as a browser's parser would take it. It knows the forms the export uses: keys that
    are identifiers or quoted texts; values that are numbers (decimal with sign, fraction and
    exponent, or hexadecimal), quoted texts, true, false, null, arrays and nested objects; a comma
    after the last member or item. A text may not hold a raw line end, and its escapes must be
    those of the language. `error` names the first fault and its place. */
namespace XScriptLiteral
{
    class XChecker
    {
    public:
        explicit XChecker (const String& text) : source (text.toStdString()) {}

        bool xcheckObject (String& error)
        {
            position = 0;
            xskipSpace();
            if (! xobject())
            {
                error = problem + " at offset " + String ((int) position) + " of: " + String (source);
                return false;
            }
            xskipSpace();
            if (position != source.size())
            {
                error = "text after the literal at offset " + String ((int) position) + " of: " + String (source);
                return false;
            }
            return true;
        }

    private:
        std::string source;
        size_t position = 0;
        String problem;
        int depth = 0;

        bool xfail (const char* what)
        {
            if (problem.isEmpty())
                problem = what;
            return false;
        }

        char xpeek() const  { return position < source.size() ? source[position] : '\0'; }

        void xskipSpace()
        {
            while (position < source.size() && (source[position] == ' ' || source[position] == '\t'
                                                || source[position] == '\n' || source[position] == '\r'))
                ++position;
        }

        bool xtake (char wanted)
        {
            xskipSpace();
            if (xpeek() != wanted)
                return false;
            ++position;
            return true;
        }

        static bool xisIdentifierStart (char c)  { return std::isalpha ((unsigned char) c) || c == '_' || c == '$'; }
        static bool xisIdentifierPart (char c)   { return xisIdentifierStart (c) || std::isdigit ((unsigned char) c); }

        bool xstring()
        {
            const char quote = xpeek();
            ++position;
            while (position < source.size())
            {
                const char c = source[position++];
                if (c == quote)
                    return true;
                if (c == '\n' || c == '\r')
                    return xfail ("a raw line end inside a text");
                if (c != '\\')
                    continue;
                if (position >= source.size())
                    break;
                const char escaped = source[position++];
                if (escaped == 'x' || escaped == 'u')
                {
                    const size_t digits = escaped == 'x' ? 2 : 4;
                    for (size_t i = 0; i < digits; ++i, ++position)
                        if (position >= source.size() || ! std::isxdigit ((unsigned char) source[position]))
                            return xfail ("a broken hexadecimal escape");
                }
                else if (escaped == '\n' || escaped == '\r')
                {
                    return xfail ("a line continuation inside a text");
                }
            }
            return xfail ("an unterminated text");
        }

        bool xnumber()
        {
            const size_t start = position;
            if (xpeek() == '-' || xpeek() == '+')
                ++position;
            if (xpeek() == '0' && position + 1 < source.size() && (source[position + 1] == 'x' || source[position + 1] == 'X'))
            {
                position += 2;
                const size_t digits = position;
                while (std::isxdigit ((unsigned char) xpeek()))
                    ++position;
                return position > digits || xfail ("a hexadecimal number without digits");
            }
            bool digits = false;
            while (std::isdigit ((unsigned char) xpeek())) { ++position; digits = true; }
            if (xpeek() == '.')
            {
                ++position;
                while (std::isdigit ((unsigned char) xpeek())) { ++position; digits = true; }
            }
            if (! digits)
            {
                position = start;
                return xfail ("a value that is no number, text, flag, array or object");
            }
            if (xpeek() == 'e' || xpeek() == 'E')
            {
                ++position;
                if (xpeek() == '-' || xpeek() == '+')
                    ++position;
                if (! std::isdigit ((unsigned char) xpeek()))
                    return xfail ("an exponent without digits");
                while (std::isdigit ((unsigned char) xpeek()))
                    ++position;
            }
            return ! xisIdentifierPart (xpeek()) || xfail ("a number run into a name");
        }

        bool xword (const char* word)
        {
            const size_t length = std::strlen (word);
            if (source.compare (position, length, word) != 0 || xisIdentifierPart (position + length < source.size() ? source[position + length] : '\0'))
                return false;
            position += length;
            return true;
        }

        bool xvalue()
        {
            xskipSpace();
            const char c = xpeek();
            if (c == '{')  return xobject();
            if (c == '[')  return xarray();
            if (c == '"' || c == '\'')  return xstring();
            if (xword ("true") || xword ("false") || xword ("null"))
                return true;
            return xnumber();
        }

        bool xarray()
        {
            if (++depth > 64)
                return xfail ("nesting too deep");
            ++position;
            for (;;)
            {
                if (xtake (']'))
                    break;
                if (! xvalue())
                    return false;
                if (xtake (']'))
                    break;
                if (! xtake (','))
                    return xfail ("a missing comma or bracket in an array");
            }
            --depth;
            return true;
        }

        bool xkey()
        {
            xskipSpace();
            if (xpeek() == '"' || xpeek() == '\'')
                return xstring();
            if (! xisIdentifierStart (xpeek()))
                return xfail ("a member without a name");
            while (xisIdentifierPart (xpeek()))
                ++position;
            return true;
        }

        bool xobject()
        {
            if (! xtake ('{'))
                return xfail ("no opening brace");
            if (++depth > 64)
                return xfail ("nesting too deep");
            for (;;)
            {
                if (xtake ('}'))
                    break;
                if (! xkey())
                    return false;
                if (! xtake (':'))
                    return xfail ("a member without a colon");
                if (! xvalue())
                    return false;
                if (xtake ('}'))
                    break;
                if (! xtake (','))
                    return xfail ("a missing comma or brace between members");
            }
            --depth;
            return true;
        }
    };

    // True when `text` is one object literal and nothing else.
    inline bool XisObjectLiteral (const String& text, String& error)
    {
        return XChecker (text).xcheckObject (error);
    }

    // The object-list entries of a page's script ("G_objectList[n] = { … };"), each from its
    // opening brace to its closing one.
    inline StringArray XobjectListEntries (const String& script)
    {
        StringArray entries;
        int from = 0;
        for (;;)
        {
            const int start = script.indexOf (from, "G_objectList[");
            if (start < 0)
                break;
            const int open = script.indexOf (start, "{");
            const int close = script.indexOf (open, "\n};");
            if (open < 0 || close < 0)
                break;
            entries.add (script.substring (open, close + 2));
            from = close + 3;
        }
        return entries;
    }
}
