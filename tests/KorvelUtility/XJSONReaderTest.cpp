// The one JSON reader: the tree it gives for the texts devices send (the same as JUCE's parser
// gave for them), the types of its numbers, its errors with their places, and its nesting bound.

#include "KorvelJuceHeader.h"
#include "KorvelUtility/XJSONReader.h"

#include <gtest/gtest.h>

namespace
{
    // Puts a tree on one line so that two trees compare as strings. An int and an int64 of the
    // same value print alike, so this comparison can't tell them apart; NumbersKeepTheirTypes
    // checks the types.
    String compact (const var& value)   { return JSON::toString (value, true); }

    TEST (XJSONReader, ReadsWhatTheDevicesSendAsJucesParserDid)
    {
        // In the raw literals the backslashes reach the parser, which has to resolve the escapes
        // itself. In the plain ones C++ resolves them first, so the parser sees real whitespace
        // and the UTF-8 bytes of ä and €.
        const char* texts[] = {
            R"({"name":["abc"],"n":[7],"x":[2.5],"y":3})",
            R"([1, -2, 3.25, -4e2, true, false, null, "s", {"a": {"b": []}}])",
            " \n\t[ ]  ",
            "{}",
            R"({"v": [1,], "w": {"k": 1,},})",                        // trailing commas
            R"(['single', "esc\"aped\\/\n\t\u00e4"])",
            R"({"dup": 1, "dup": 2})",
            "[1] anything after the value",
            "[2147483647, 2147483648, -2147483648, 9223372036854775807]",
            "[\"\xc3\xa4\xe2\x82\xac\"]",
        };

        for (const char* text : texts)
        {
            SCOPED_TRACE (text);
            var read, juces;
            // fromUTF8 is needed because JUCE's String constructor from a plain char pointer
            // expects ASCII, and one of the texts holds raw UTF-8 bytes.
            const auto result = XJSONReader::XparseText (String::fromUTF8 (text), read);
            ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
            ASSERT_TRUE (JSON::parse (String::fromUTF8 (text), juces).wasOk());
            // No expected trees are written out: JUCE's result for the same text is the reference,
            // also for trailing commas, duplicate names and text after the value.
            EXPECT_EQ (compact (read), compact (juces));
        }
    }

    TEST (XJSONReader, NumbersKeepTheirTypes)
    {
        var read;
        // The values sit just past the limits: 2147483648 and -2147483649 are one step outside 32
        // bits and become int64, while twenty nines exceed 64 bits and become a double. An
        // exponent makes a double even of a whole number, and a space may follow the minus.
        ASSERT_TRUE (XJSONReader::XparseText ("[7, -7, 2147483648, -2147483649, 2.5, 1e3, 99999999999999999999, - 4]", read).wasOk());
        ASSERT_EQ (read.size(), 8);
        // The type is checked apart from the value because the cast converts: a double 7.0 would
        // also give 7.
        EXPECT_TRUE (read[0].isInt());   EXPECT_EQ ((int) read[0], 7);
        EXPECT_TRUE (read[1].isInt());   EXPECT_EQ ((int) read[1], -7);
        EXPECT_TRUE (read[2].isInt64()); EXPECT_EQ ((int64) read[2], 2147483648LL);
        EXPECT_TRUE (read[3].isInt64()); EXPECT_EQ ((int64) read[3], -2147483649LL);
        EXPECT_TRUE (read[4].isDouble()); EXPECT_DOUBLE_EQ ((double) read[4], 2.5);
        EXPECT_TRUE (read[5].isDouble()); EXPECT_DOUBLE_EQ ((double) read[5], 1000.0);
        EXPECT_TRUE (read[6].isDouble()) << "an integer past 64 bits"; EXPECT_DOUBLE_EQ ((double) read[6], 1e20);
        EXPECT_TRUE (read[7].isInt());   EXPECT_EQ ((int) read[7], -4);
    }

    TEST (XJSONReader, EscapedUtf16PairsAreOneCharacterAndLoneHalvesAreReplaced)
    {
        // The pair d83d de00 joins to 0x10000 + (0x3d << 10) + 0x200 = U+1F600, four bytes in
        // UTF-8. A lone half becomes U+FFFD (ef bf bd), and the character or escape after it is
        // still read. The literal before "A" is split because A is a hex digit and would extend
        // the \xbd escape.
        const struct { const char* text; const char* expected; } cases[] = {
            { R"(["\ud83d\ude00"])", "\xf0\x9f\x98\x80" },
            { R"(["\ud83dx"])", "\xef\xbf\xbdx" },
            { R"(["\ude00"])", "\xef\xbf\xbd" },
            { R"(["\ud83d\u0041"])", "\xef\xbf\xbd" "A" },
            { R"(["\ud83d\n"])", "\xef\xbf\xbd\n" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.text);
            var read;
            ASSERT_TRUE (XJSONReader::XparseText (c.text, read).wasOk());
            EXPECT_EQ (read[0].toString(), String::fromUTF8 (c.expected));
        }
    }

    TEST (XJSONReader, RefusedTextsSayWhatAndWhereAndGiveNothing)
    {
        // Lines and columns count from 1. Unclosed strings, lists and objects are reported where
        // they open, not where the text ends; a bad escape is reported at its backslash.
        const struct { const char* text; const char* error; } cases[] = {
            { "3", "line 1, column 1: expected '{' or '['" },
            { "  \"text\"", "line 1, column 3: expected '{' or '['" },
            { "[1,\n  2 3]", "line 2, column 5: expected ',' or ']'" },
            { "{\"a\" 1}", "line 1, column 6: expected ':'" },
            { "{a: 1}", "line 1, column 2: expected a property name in double quotes" },
            { "{\"\": 1}", "line 1, column 2: empty property name" },
            { "{\"a\": 1 \"b\": 2}", "line 1, column 9: expected ',' or '}'" },
            { "[\"open", "line 1, column 2: unexpected end of text in a string" },
            { "[1, 2", "line 1, column 1: unexpected end of text in a list" },
            { "{\"a\": 1,", "line 1, column 1: unexpected end of text in an object" },
            { "[\"\\u12g4\"]", "line 1, column 3: a \\u escape needs four hexadecimal digits" },
            { "[\"\\u0000\"]", "line 1, column 3: a string may not hold the character 0" },
            { "[-x]", "line 1, column 2: syntax error in a number" },
            { "[12a]", "line 1, column 4: syntax error in a number" },
            { "[tru]", "line 1, column 2: syntax error" },
            { "[nothing]", "line 1, column 2: syntax error" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.text);
            // Starts with a value so that the isVoid check proves the reader cleared it on
            // failure.
            var read ("kept");
            const auto result = XJSONReader::XparseText (c.text, read);
            EXPECT_TRUE (result.failed());
            EXPECT_EQ (result.getErrorMessage(), c.error);
            EXPECT_TRUE (read.isVoid());
        }

        var read;
        EXPECT_TRUE (XJSONReader::XparseText ("  ", read).wasOk()) << "an empty text is no value";
        EXPECT_TRUE (read.isVoid());
    }

    TEST (XJSONReader, NestingPastTheBoundIsRefusedWhereverItStands)
    {
        // Depth 2 with brackets gives [[]]. With the object opening the innermost property has no
        // value, so the cases below replace that one {"a":} with {"a":1}.
        const auto nested = [] (int depth, const char* opening, const char* closing)
        {
            return String::repeatedString (opening, depth) + String::repeatedString (closing, depth);
        };

        // The bound is inclusive, and lists and objects count alike: the last case opens five
        // levels in turn against a bound of 4.
        const struct { String text; int bound; bool ok; } cases[] = {
            { nested (16, "[", "]"), 16, true },
            { nested (17, "[", "]"), 16, false },
            { nested (16, "{\"a\":", "}").replace ("{\"a\":}", "{\"a\":1}"), 16, true },
            { nested (17, "{\"a\":", "}").replace ("{\"a\":}", "{\"a\":1}"), 16, false },
            { nested (XJSONReader::C_defaultMaxDepth, "[", "]"), XJSONReader::C_defaultMaxDepth, true },
            { "[\"[[[[[[[[[[[[[[[[[[[[\", " + nested (3, "[", "]") + "]", 4, true },     // brackets in a string do not nest
            { "[{\"a\":[{\"b\":[1]}]}]", 4, false },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.text);
            var read;
            const auto result = XJSONReader::XparseText (c.text, read, c.bound);
            EXPECT_EQ (result.wasOk(), c.ok) << result.getErrorMessage();

            // Only the ending is compared, as the line and column before it differ from case to
            // case.
            if (! c.ok)
                EXPECT_TRUE (result.getErrorMessage().endsWith ("nested deeper than " + String (c.bound))) << result.getErrorMessage();
        }
    }

    // A megabyte of '[' ran JUCE's recursive parser off the stack.
    TEST (XJSONReader, AMegabyteOfOpeningBracketsIsAnErrorNotACrash)
    {
        var read;
        const auto result = XJSONReader::XparseText (String::repeatedString ("[", 1 << 20), read);
        // No bound was passed, so the default of 64 applies and the 65th bracket is refused.
        EXPECT_EQ (result.getErrorMessage(), "line 1, column 65: nested deeper than 64");
        EXPECT_TRUE (read.isVoid());
    }
}
