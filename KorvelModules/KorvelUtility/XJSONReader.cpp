#include "KorvelJuceCoreHeader.h"
#include "KorvelUtility/XJSONReader.h"

#include <limits>

namespace
{
    // Thrown to the top with the place the text went wrong.
    struct XJSONError
    {
        String message;
        String::CharPointerType where;
    };

    // One reading of one text. Lists and objects nest through value(); the depth counts them
    // and ends the reading before the recursion can go further than the bound.
    class XJSONParser
    {
    public:
        XJSONParser (String::CharPointerType text, int depthBound) : current (text), maxDepth (depthBound) {}

        var top()
        {
            skipWhitespace();
            const auto start = current;
            const juce_wchar first = current.getAndAdvance();

            if (first == '{' || first == '[')
                return nested (first, start);

            if (first != 0)
                fail ("expected '{' or '['", start);

            return {};
        }

    private:
        [[noreturn]] void fail (const String& message, String::CharPointerType where)
        {
            throw XJSONError { message, where };
        }

        void skipWhitespace()   { current = current.findEndOfWhitespace(); }

        bool take (juce_wchar wanted)
        {
            if (*current != wanted)
                return false;

            ++current;
            return true;
        }

        var value()
        {
            skipWhitespace();
            const auto start = current;
            const juce_wchar first = current.getAndAdvance();

            switch (first)
            {
                case '{':
                case '[':  return nested (first, start);
                case '"':
                case '\'': return text (first, start);
                case '-':  skipWhitespace(); return number (true, start);
                case 't':  if (word ("rue"))  return var (true);  break;
                case 'f':  if (word ("alse")) return var (false); break;
                case 'n':  if (word ("ull"))  return {};          break;
                default:
                    if (first >= '0' && first <= '9')
                    {
                        current = start;
                        return number (false, start);
                    }
                    break;
            }

            fail ("syntax error", start);
        }

        bool word (const char* rest)
        {
            for (; *rest != 0; ++rest)
                if (! take ((juce_wchar) *rest))
                    return false;

            return true;
        }

        var nested (juce_wchar opening, String::CharPointerType start)
        {
            if (++depth > maxDepth)
                fail ("nested deeper than " + String (maxDepth), start);

            var made = opening == '{' ? object (start) : list (start);
            --depth;
            return made;
        }

        // The items of a list or the members of an object up to the closing character, each
        // read by readOne; a comma may follow the last.
        template <typename ReadOne>
        void items (juce_wchar closing, const String& what, String::CharPointerType start, ReadOne readOne)
        {
            for (;;)
            {
                skipWhitespace();

                if (take (closing))
                    return;

                if (current.isEmpty())
                    fail ("unexpected end of text in " + what, start);

                readOne();
                skipWhitespace();

                if (take (','))
                    continue;

                if (take (closing))
                    return;

                if (current.isEmpty())
                    fail ("unexpected end of text in " + what, start);

                fail ("expected ',' or '" + String::charToString (closing) + "'", current);
            }
        }

        var list (String::CharPointerType start)
        {
            var made = var (Array<var>());
            auto* elements = made.getArray();
            items (']', "a list", start, [&] { elements->add (value()); });
            return made;
        }

        var object (String::CharPointerType start)
        {
            auto* properties = new DynamicObject();
            var made (properties);

            items ('}', "an object", start, [&]
            {
                const auto nameStart = current;

                if (! take ('"'))
                    fail ("expected a property name in double quotes", nameStart);

                const String name = text ('"', nameStart).toString();

                if (name.isEmpty())
                    fail ("empty property name", nameStart);

                skipWhitespace();

                if (! take (':'))
                    fail ("expected ':'", current);

                properties->setProperty (Identifier (name), value());
            });

            return made;
        }

        // Four hexadecimal digits of a \u escape.
        juce_wchar hexUnit (String::CharPointerType escape)
        {
            juce_wchar unit = 0;

            for (int i = 0; i < 4; ++i)
            {
                const int digit = CharacterFunctions::getHexDigitValue (current.getAndAdvance());

                if (digit < 0)
                    fail ("a \\u escape needs four hexadecimal digits", escape);

                unit = (juce_wchar) ((unit << 4) + (juce_wchar) digit);
            }

            return unit;
        }

        var text (juce_wchar quote, String::CharPointerType start)
        {
            MemoryOutputStream bytes (64);

            for (;;)
            {
                const auto here = current;
                juce_wchar c = current.getAndAdvance();

                if (c == quote)
                    break;

                if (c == 0)
                    fail ("unexpected end of text in a string", start);

                if (c == '\\')
                {
                    c = current.getAndAdvance();

                    switch (c)
                    {
                        case 'a': c = '\a'; break;
                        case 'b': c = '\b'; break;
                        case 'f': c = '\f'; break;
                        case 'n': c = '\n'; break;
                        case 'r': c = '\r'; break;
                        case 't': c = '\t'; break;
                        case 'u':
                        {
                            c = hexUnit (here);

                            // A UTF-16 pair names one character; half of one names none.
                            if (c >= 0xd800 && c <= 0xdbff)
                            {
                                const auto next = current;

                                if (current.getAndAdvance() == '\\' && current.getAndAdvance() == 'u')
                                {
                                    const juce_wchar low = hexUnit (next);

                                    if (low >= 0xdc00 && low <= 0xdfff)
                                        c = 0x10000 + ((c - 0xd800) << 10) + (low - 0xdc00);
                                    else
                                        c = 0xfffd, current = next;
                                }
                                else
                                {
                                    c = 0xfffd;
                                    current = next;
                                }
                            }
                            else if (c >= 0xdc00 && c <= 0xdfff)
                            {
                                c = 0xfffd;
                            }

                            if (c == 0)
                                fail ("a string may not hold the character 0", here);

                            break;
                        }
                        case 0:
                            fail ("unexpected end of text in a string", start);
                        default:
                            break;   // \" \' \\ \/ and any other: the character itself
                    }
                }

                bytes.appendUTF8Char (c);
            }

            return bytes.toUTF8();
        }

        var number (bool negative, String::CharPointerType start)
        {
            const auto digits = current;

            if (! CharacterFunctions::isDigit (*current))
                fail ("syntax error in a number", start);

            uint64 magnitude = 0;
            bool tooLong = false;

            for (;;)
            {
                const auto here = current;
                const juce_wchar c = current.getAndAdvance();

                if (c >= '0' && c <= '9')
                {
                    const auto digit = (uint64) (c - '0');

                    if (magnitude > ((uint64) std::numeric_limits<int64>::max() - digit) / 10)
                        tooLong = true;
                    else
                        magnitude = magnitude * 10 + digit;

                    continue;
                }

                if (c == 'e' || c == 'E' || c == '.' || tooLong)
                {
                    current = digits;
                    const double read = CharacterFunctions::readDoubleValue (current);
                    return var (negative ? -read : read);
                }

                if (c == 0 || c == ',' || c == '}' || c == ']' || CharacterFunctions::isWhitespace (c))
                {
                    current = here;
                    break;
                }

                fail ("syntax error in a number", here);
            }

            const auto signedValue = negative ? -(int64) magnitude : (int64) magnitude;
            return (magnitude >> 31) != 0 ? var (signedValue) : var ((int) signedValue);
        }

        String::CharPointerType current;
        const int maxDepth;
        int depth = 0;
    };
}

Result XJSONReader::XparseText (const String& text, var& result, int maxDepth)
{
    result = var();
    const auto start = text.getCharPointer();

    try
    {
        result = XJSONParser (start, jmax (1, maxDepth)).top();
        return Result::ok();
    }
    catch (const XJSONError& error)
    {
        int line = 1, column = 1;

        for (auto c = start; c < error.where && ! c.isEmpty(); ++c)
        {
            ++column;

            if (*c == '\n')
            {
                ++line;
                column = 1;
            }
        }

        return Result::fail ("line " + String (line) + ", column " + String (column) + ": " + error.message);
    }
}
