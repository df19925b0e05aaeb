/*
 * Checks how XUtility classifies, converts, escapes and stores text, and how XNumberParser reads
 * numbers out of a bounded run of bytes. The larger tests walk a local table of inputs with their
 * expected results and stream the input into the failure message, so a new rule usually means a
 * new row. Typed values are tested in both directions and then as a round trip through their text
 * form. The tests for fixed-width fields put guard bytes behind the field, or allocate exactly its
 * width, so that an access past the end shows up. The tests keep no state between them and can run
 * in any order.
 */
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XNumberParser.h"
#include "BinaryData.h"
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
    // Each int contributes one byte, so 0xAB is stored as the single byte AB. Values are expected
    // to lie in 0 to 255, since higher bytes are dropped. An empty list gives an empty block.
    MemoryBlock bytesOf (std::initializer_list<int> values)
    {
        MemoryBlock block;

        for (int v : values)
            block.append (&v, 1);  // little-endian: the low byte

        return block;
    }

    // Copies exactly size bytes, zeros included, where a comparison as C text would stop at the
    // first zero. That lets the tests compare the padding and the guard bytes too. The source must
    // really hold size bytes, so the literals passed in spell out their padding zeros.
    std::vector<unsigned char> fieldBytes (const char* field, int size)
    {
        return std::vector<unsigned char> (field, field + size);
    }
}

TEST (XUtilityText, ConstantTexts)
{
    EXPECT_TRUE (XUtility::C_stringEmpty.isEmpty());
    EXPECT_EQ (XUtility::C_string0, "0");
    EXPECT_EQ (XUtility::C_string1, "1");
    // These two are compared by content with EXPECT_STREQ, because EXPECT_EQ on plain character
    // pointers would compare addresses.
    EXPECT_STREQ (XUtility::C_stringTrue, "True");
    EXPECT_STREQ (XUtility::C_stringFalse, "False");
    // The sizes count the letters without the terminating zero.
    EXPECT_EQ (XUtility::C_stringTrueSize, 4);
    EXPECT_EQ (XUtility::C_stringFalseSize, 5);
}

TEST (XUtilityText, CharacterClassChecks)
{
    struct Case { const char* text; bool decimal, dbl, hex, hexSpace; };
    // One text goes through all four checks, so a row shows where they differ. A lone "-" passes
    // as decimal and as double although it has no digit, and so does "." as double. "1e5" is hex
    // because e is a hex digit, but it is no double, as an exponent is not accepted. Blanks are
    // accepted by the last check alone, even when there is nothing else in the text.
    const Case cases[] = {
        { "", false, false, false, false },
        { "-", true, true, false, false },
        { "123", true, true, true, true },
        { "-12", true, true, false, false },
        { "--1", false, false, false, false },
        { "1-", false, false, false, false },
        { "+1", false, false, false, false },
        { "1.0", false, true, false, false },
        { " 1", false, false, false, true },
        { "-.5", false, true, false, false },
        { "1.", false, true, false, false },
        { ".", false, true, false, false },
        { "1.2.3", false, false, false, false },
        { "1e5", false, false, true, true },
        { "5-", false, false, false, false },
        { "0aF", false, false, true, true },
        { "0x1F", false, false, false, false },
        { "   ", false, false, false, true },
        { "01 ab", false, false, false, true },
    };

    for (const auto& c : cases)
    {
        // The quotes in the message make the empty and the blank rows visible when they fail.
        EXPECT_EQ (XUtility::XisDecimalString (c.text), c.decimal) << '"' << c.text << '"';
        EXPECT_EQ (XUtility::XisDoubleNumberString (c.text), c.dbl) << '"' << c.text << '"';
        EXPECT_EQ (XUtility::XisHexString (c.text), c.hex) << '"' << c.text << '"';
        EXPECT_EQ (XUtility::XisHexStringWithSpace (c.text), c.hexSpace) << '"' << c.text << '"';
    }
}

TEST (XUtilityText, AsciiHexChecks)
{
    struct Case { const char* text; bool ascii; };
    // The digits are read in pairs, and each pair must give an accepted byte: 48 65 6c 6c 6f
    // spells Hello. 7F is the highest value accepted and 80 the first one refused. 0A and 0D are
    // refused although they are below 80.
    const Case cases[] = {
        { "", true },
        { "414", true },    // the last digit without a partner is dropped
        { "48656c6c6f", true },
        { "0A", false },    // line feed
        { "0d", false },    // carriage return
        { "80", false },
        { "7F", true },
        { "GG", false },
        { "41 42", false }, // blanks are not hex digits here
    };

    for (const auto& c : cases)
        EXPECT_EQ (XUtility::XisASCIIHexString (c.text), c.ascii) << c.text;

    EXPECT_TRUE (XUtility::XisASCIIHexData (MemoryBlock()));
    // The check on raw bytes takes the zero byte and 7F as well. One byte outside the range, here
    // FF, is enough to refuse the whole block.
    EXPECT_TRUE (XUtility::XisASCIIHexData (bytesOf ({ 0x00, 0x41, 0x7F })));
    EXPECT_FALSE (XUtility::XisASCIIHexData (bytesOf ({ 0x41, 0xFF })));
}

TEST (XUtilityText, EmptyTextAndInternalResources)
{
    EXPECT_TRUE (XUtility::XisEmptyString (""));
    EXPECT_TRUE (XUtility::XisEmptyString (" \t\r\n"));
    EXPECT_FALSE (XUtility::XisEmptyString (" a "));

    // Without at least one resource the next line would have no first name to read, so the test
    // stops here if the list is empty.
    ASSERT_GT (BinaryData::namedResourceListSize, 0);
    EXPECT_TRUE (XUtility::XisInternalResource (BinaryData::namedResourceList[0]));
    // The lookup must fail for a name that is not in the list and for an empty one, not just
    // succeed for a known one.
    EXPECT_FALSE (XUtility::XisInternalResource ("no_such_resource_png"));
    EXPECT_FALSE (XUtility::XisInternalResource (""));
}

TEST (XUtilityText, HexDigits)
{
    struct Case { unsigned char high, low; int value; };
    // A character that is no hex digit counts as zero and does not spoil the other half: G and 1
    // give 0 * 16 + 1 = 1, while A and z give 10 * 16 + 0 = A0. Upper and lower case digits are
    // equal.
    const Case cases[] = {
        { 'G', '1', 1 }, { 'f', 'F', 255 }, { '0', '0', 0 }, { '7', 'a', 0x7A }, { 'A', 'z', 0xA0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ ((int) XUtility::XconvertHexToNum (c.high, c.low), c.value) << c.high << c.low;

    struct NumCase { unsigned int value; int position; char digit; };
    // The position counts hex digits from the lowest one. 256 is hex 100, so position 1 gives 0
    // and position 2 gives 1. The positions 7 and -1 give the same digit as position 3, the F of
    // F123. Letters come out in upper case.
    const NumCase numCases[] = {
        { 0xAB, 0, 'B' }, { 0xAB, 1, 'A' }, { 256, 1, '0' }, { 256, 2, '1' },
        { 0xF123, 3, 'F' }, { 0xF123, 7, 'F' }, { 0xF123, -1, 'F' }, { 0x5, 0, '5' },
    };

    for (const auto& c : numCases)
        EXPECT_EQ ((char) XUtility::XconvertNumToHex (c.value, c.position), c.digit) << c.value << "@" << c.position;
}

TEST (XUtilityText, TextToTypedValue)
{
    struct Case { KorvelValueDataType type; const char* text; var expected; };
    // Integers take the leading number after blanks and ignore what follows, so "12abc" gives 12
    // and a text without a number gives 0. A boolean is true for exactly "1": the words, "2" and
    // even " 1" with a blank are false.
    const Case cases[] = {
        { KorvelValueDataTypeInteger, "12abc", 12 },
        { KorvelValueDataTypeInteger, "abc", 0 },
        { KorvelValueDataTypeInteger, "-7", -7 },
        { KorvelValueDataTypeInteger, "  42", 42 },
        { KorvelValueDataTypeBoolean, "1", true },
        { KorvelValueDataTypeBoolean, "true", false },
        { KorvelValueDataTypeBoolean, "TRUE", false },
        { KorvelValueDataTypeBoolean, "2", false },
        { KorvelValueDataTypeBoolean, " 1", false },
        { KorvelValueDataTypeDouble, "x", 0.0 },
        { KorvelValueDataTypeDouble, "-2.5", -2.5 },
        { KorvelValueDataTypeString, "any text", "any text" },
    };

    for (const auto& c : cases)
    {
        var value;
        XUtility::XconvertStringToVarDataValue (value, c.type, c.text);
        // The type is checked apart from the value, because a var holding 12 also compares equal
        // to one holding 12.0. For the same reason the next line uses equalsWithSameType.
        EXPECT_EQ (XUtility::XdetermineVarDataType (value), c.type) << c.text;
        EXPECT_TRUE (value.equalsWithSameType (c.expected)) << c.text << " -> " << value.toString();
    }

    var block;
    XUtility::XconvertStringToVarDataValue (block, KorvelValueDataTypeBinary, "01ab");
    // A null pointer here means that the result holds no binary data. The test has to stop then,
    // since the next line dereferences it.
    ASSERT_NE (block.getBinaryData(), nullptr);
    EXPECT_EQ (*block.getBinaryData(), bytesOf ({ 0x01, 0xAB }));

    // With a type value that selects no conversion, the target keeps what it held, here 5, and is
    // not cleared.
    var untouched (5);
    XUtility::XconvertStringToVarDataValue (untouched, (KorvelValueDataType) 7, "9");
    EXPECT_TRUE (untouched.equalsWithSameType (5));
}

TEST (XUtilityText, TypedValueToText)
{
    struct Case { var value; KorvelValueDataType type; const char* text; };
    // Doubles are written with six significant digits: 1234567.0 becomes 1.23457e+06 and 0.1234567
    // becomes 0.123457, so digits beyond that are lost. Booleans are written as 1 and 0, the form
    // the reading direction understands. A type value that selects no conversion gives an empty
    // text.
    const Case cases[] = {
        { 12, KorvelValueDataTypeInteger, "12" },
        { -7, KorvelValueDataTypeInteger, "-7" },
        { true, KorvelValueDataTypeBoolean, "1" },
        { false, KorvelValueDataTypeBoolean, "0" },
        { 0.5, KorvelValueDataTypeDouble, "0.5" },
        { 100000.0, KorvelValueDataTypeDouble, "100000" },
        { 1234567.0, KorvelValueDataTypeDouble, "1.23457e+06" },
        { 0.1234567, KorvelValueDataTypeDouble, "0.123457" },
        { "hello", KorvelValueDataTypeString, "hello" },
        { var (bytesOf ({ 0x01, 0xAB })), KorvelValueDataTypeBinary, "01ab" },
        { "01ab", KorvelValueDataTypeBinary, "" },  // a text is no byte block
        { 12, (KorvelValueDataType) 7, "" },
        { "x", (KorvelValueDataType) -1, "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XUtility::XconvertVarDataValueToString (c.value, c.type), c.text) << c.text;

    struct TypeCase { var value; KorvelValueDataType type; };
    // A 64-bit value too large for an int still counts as an integer. A void var and an array have
    // no type of their own here and are reported as binary, so a binary result does not prove that
    // the var holds a memory block.
    const TypeCase typeCases[] = {
        { 3, KorvelValueDataTypeInteger }, { (int64) 1 << 40, KorvelValueDataTypeInteger },
        { true, KorvelValueDataTypeBoolean }, { 1.5, KorvelValueDataTypeDouble },
        { "t", KorvelValueDataTypeString }, { var (MemoryBlock()), KorvelValueDataTypeBinary },
        { var(), KorvelValueDataTypeBinary }, { var (Array<var>()), KorvelValueDataTypeBinary },
    };

    for (const auto& c : typeCases)
        EXPECT_EQ (XUtility::XdetermineVarDataType (c.value), c.type);
}

TEST (XUtilityText, TypedValuesSurviveTheirTextForm)
{
    // 0.25 fits into the six digits of the text form and so comes back exactly. A value such as
    // 0.1234567 would not, and does not belong in this list. The byte block includes zero and FF
    // to cover both ends of the byte range.
    const var values[] = { var (-123), var (true), var (false), var (0.25), var ("a b"), var (bytesOf ({ 0, 0x7F, 0xFF })) };

    for (const auto& original : values)
    {
        // The text does not carry its type: "1" may be the integer 1 or true. The type found here
        // must therefore be passed to both conversions.
        const auto type = XUtility::XdetermineVarDataType (original);
        var back;
        XUtility::XconvertStringToVarDataValue (back, type, XUtility::XconvertVarDataValueToString (original, type));
        EXPECT_TRUE (back.equalsWithSameType (original)) << original.toString();
    }
}

TEST (XUtilityText, DisplayTexts)
{
    EXPECT_EQ (XUtility::XconvertStringToHexDisplayStirng ("Hello"), "48 65 6c 6c 6f");
    // The display shows UTF-8 bytes, not characters, so this one letter gives two groups.
    EXPECT_EQ (XUtility::XconvertStringToHexDisplayStirng (String::fromUTF8 ("\xc3\xa9")), "c3 a9");
    EXPECT_EQ (XUtility::XconvertStringToHexDisplayStirng (""), "");
    EXPECT_EQ (XUtility::XconvertMemoryBlockToDisplayString (bytesOf ({ 0x00, 0x0A, 0xFF })), "00 0a ff");
    EXPECT_EQ (XUtility::XconvertMemoryBlockToDisplayString (MemoryBlock()), "");

    const unsigned char raw[] = { 0x01, 0xAB, 0x10 };
    // The size limits the output, so the third byte of the array is not shown. Zero, a negative
    // size and a null pointer all give an empty text in the lines below.
    EXPECT_EQ (XUtility::XconvertBinaryDataToDisplayString (raw, 2), "01 ab");
    EXPECT_EQ (XUtility::XconvertBinaryDataToDisplayString (raw, 0), "");
    EXPECT_EQ (XUtility::XconvertBinaryDataToDisplayString (raw, -3), "");
    EXPECT_EQ (XUtility::XconvertBinaryDataToDisplayString (nullptr, 3), "");

    // Six bytes give five characters: the line feed appears as a dot, and FF and 00 together leave
    // just one dot between B and C.
    EXPECT_EQ (XUtility::XconvertByteToASCII (bytesOf ({ 0x41, 0x0A, 0x42, 0xFF, 0x00, 0x43 })), "A.B.C");
    // Not every control character is replaced: the carriage return and 80 become dots, while 7F
    // and 01 pass through unchanged.
    EXPECT_EQ (XUtility::XconvertByteToASCII (bytesOf ({ 0x0D, 0x7F, 0x80, 0x01 })), String::fromUTF8 (".\x7f.\x01"));
    EXPECT_EQ (XUtility::XconvertByteToASCII (MemoryBlock()), "");
}

TEST (XUtilityText, LoadingBytesFromHexText)
{
    // The block starts with a byte of its own to show that loading replaces the content and does
    // not append to it. The last digit of the text, 2, has no partner and is dropped.
    MemoryBlock block = bytesOf ({ 0x55 });
    EXPECT_TRUE (XUtility::XloadMemoryBlockWithHexString ("01 ab 2", block));
    EXPECT_EQ (block, bytesOf ({ 0x01, 0xAB }));

    // One character that is neither a hex digit nor a blank refuses the whole text, even after
    // valid pairs such as 01. A failed load must leave the caller's block as it was, which the
    // byte 55 proves. Empty text counts as a failure too.
    for (const char* bad : { "", "01 xy", "0x01", "01,02" })
    {
        MemoryBlock kept = bytesOf ({ 0x55 });
        EXPECT_FALSE (XUtility::XloadMemoryBlockWithHexString (bad, kept)) << bad;
        EXPECT_EQ (kept, bytesOf ({ 0x55 })) << bad;
    }
}

TEST (XUtilityText, NameRewrites)
{
    EXPECT_EQ (XUtility::XconvertFileNameToResourceName ("my-logo.big.png"), "my_logo_big_png");
    EXPECT_EQ (XUtility::XconvertStringToWebString ("Main Page 2"), "Main_Page_2");
    // Nothing that could leave the web folder or end a link or a script literal survives.
    EXPECT_EQ (XUtility::XconvertStringToWebString ("../a/b\\c\"d'e<f>.html"), "___a_b_c_d_e_f__html");
    // The accented letter takes two bytes but is one character, so it becomes one underscore.
    // Hyphens stay here, while the resource name above loses them.
    EXPECT_EQ (XUtility::XconvertStringToWebString (CharPointer_UTF8 ("Caf\xc3\xa9-Bar_1")), "Caf_-Bar_1");
    // Text that has been converted already does not change again, so converting twice does no
    // harm.
    EXPECT_EQ (XUtility::XconvertStringToWebString ("Main_Page_2"), "Main_Page_2");
    EXPECT_EQ (XUtility::XconvertLabelStringToWebLabelString ("Line 1\nLine 2"), "Line 1 Line 2");

    struct Case { const char* text; const char* unescaped; };
    // The outer quotes go only as a pair: "abc with a single leading quote stays as it is, though
    // a text that is just one quote becomes empty. An escaped quote loses its backslash with or
    // without outer quotes. A backslash followed by n is not turned into a line break.
    const Case cases[] = {
        { "\"a\\\"b\"", "a\"b" },
        { "\"", "" },
        { "\"\"", "" },
        { "a\\\"b", "a\"b" },
        { "\"abc", "\"abc" },
        { "a\\nb", "a\\nb" },
        { "plain", "plain" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XUtility::XunescapeString (c.text), c.unescaped) << c.text;
}

TEST (XUtilityText, FixedWidthFieldsWriteAndRead)
{
    char field[8 + 2];
    std::memset (field, 'Z', sizeof (field));  // guard bytes behind the 8-byte field

    // Ten characters go into a field of eight. The text is cut and fills the field without a
    // terminating zero, so the field can be read back only together with its width.
    XUtility::XfillCharArrayWithString (field, 8, "ABCDEFGHIJ");
    EXPECT_EQ (fieldBytes (field, 10), fieldBytes ("ABCDEFGHZZ", 10));
    EXPECT_EQ (XUtility::XcreateStringFromCharArray (field, 8), "ABCDEFGH");

    // The shorter text must clear the rest of the field, or the letters CDEFGH of the previous
    // write would still be there.
    XUtility::XfillCharArrayWithString (field, 8, "AB");
    EXPECT_EQ (fieldBytes (field, 10), fieldBytes ("AB\0\0\0\0\0\0ZZ", 10));
    EXPECT_EQ (XUtility::XcreateStringFromCharArray (field, 8), "AB");

    // A byte of FF ends the text just as a zero does, so a field padded with FF reads as its
    // leading letters. In first place it gives an empty text.
    const char ffFilled[8] = { 'A', 'B', '\xff', '\xff', '\xff', '\xff', '\xff', '\xff' };
    EXPECT_EQ (XUtility::XcreateStringFromCharArray (ffFilled, 8), "AB");
    const char ffFirst[4] = { '\xff', 'A', 'B', 'C' };
    EXPECT_EQ (XUtility::XcreateStringFromCharArray (ffFirst, 4), "");
    EXPECT_EQ (XUtility::XcreateStringFromCharArray (nullptr, 4), "");

    // Multi-byte characters are taken whole; one cut at the field's end is not completed from
    // the bytes behind the field.
    XUtility::XfillCharArrayWithString (field, 8, String::fromUTF8 ("\xc3\xa9t\xc3\xa9"));
    EXPECT_EQ (XUtility::XcreateStringFromCharArray (field, 8), String::fromUTF8 ("\xc3\xa9t\xc3\xa9"));
    // With a width of 2 the field ends between the two bytes of a character. The byte behind it
    // would complete that character, so a read that looked past the width would return the whole
    // letter.
    const char cut[3] = { 'a', '\xc3', '\xa9' };
    EXPECT_NE (XUtility::XcreateStringFromCharArray (cut, 2), String::fromUTF8 ("a\xc3\xa9"));
    EXPECT_TRUE (XUtility::XcreateStringFromCharArray (cut, 2).startsWith ("a"));

    XUtility::XfillCharArrayWithString (nullptr, 8, "AB");  // no crash
}

TEST (XUtilityText, CopyingIntoAField)
{
    char field[6];
    std::memset (field, 'Z', sizeof (field));
    // The smaller of the two sizes limits the copy: four of the six source bytes fit, and the two
    // guard bytes stay Z.
    XUtility::XfillCharArrayWithCharArray (field, 4, "abcdef", 6);
    EXPECT_EQ (fieldBytes (field, 6), fieldBytes ("abcdZZ", 6));

    // A source shorter than the field is padded with zeros, so c and d of the first copy
    // disappear.
    XUtility::XfillCharArrayWithCharArray (field, 4, "xy", 2);
    EXPECT_EQ (fieldBytes (field, 6), fieldBytes ("xy\0\0ZZ", 6));

    // A null source changes nothing. The field keeps xy and is not filled with zeros, whatever
    // source size is given.
    XUtility::XfillCharArrayWithCharArray (field, 4, nullptr, 2);
    EXPECT_EQ (fieldBytes (field, 6), fieldBytes ("xy\0\0ZZ", 6));
    XUtility::XfillCharArrayWithCharArray (nullptr, 4, "ab", 2);  // no crash
}

TEST (XUtilityText, StringLengthStaysInsideTheField)
{
    // The byte after each field is a non-terminator: a length that ran past the field would show.
    struct Case { std::vector<char> bytes; int width; int length; };
    // Zero and FF both end the text, and the width ends it if neither is found. A width of zero or
    // below gives length 0.
    const Case cases[] = {
        { { 'a', 'b', 0, 'c' }, 4, 2 },
        { { 'a', 'b', '\xff', 'c' }, 4, 2 },
        { { 'a', 'b', 'c', 'd', 'e', 'f' }, 4, 4 },  // full field, no terminator
        { { 0, 'a' }, 2, 0 },
        { { 'a', 'b' }, 0, 0 },
        { { 'a', 'b' }, -1, 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XUtility::XkorvelStringLength (c.bytes.data(), c.width), c.length) << c.width;

    EXPECT_EQ (XUtility::XkorvelStringLength (nullptr, 8), 0);

    // A field of unterminated bytes reads as exactly its width.
    HeapBlock<char> exact (5);
    std::memcpy (exact.get(), "abcde", 5);
    EXPECT_EQ (XUtility::XcreateStringFromCharArray (exact.get(), 5), "abcde");
}

TEST (XUtilityText, FieldBytesDecodeAsUtf8WithInvalidSequencesReplaced)
{
    // Each field is a heap block of exactly its width, so that a read past it is an overread.
    // One U+FFFD (ef bf bd) stands for each maximal invalid part.
    struct Case { const char* what; const char* field; const char* decoded; };
    // The count of replacements follows from what could still have become a character. E2 82 is a
    // valid beginning, so cut off at the end it gives one replacement. 80 may not follow E0, so E0
    // 80 80 gives three, one for each byte, and F4 90 80 80 gives four for the same reason. C0
    // never starts a character, and the 80 after it stands alone, which makes two.
    const Case cases[] = {
        { "overlong NUL before a full field", "c080414141414141414141414141414141414141414141414141414141414141",
          "efbfbdefbfbd414141414141414141414141414141414141414141414141414141414141" },
        { "ASCII", "414243", "414243" },
        { "two-byte characters", "c3a974c3a9", "c3a974c3a9" },
        { "four-byte character", "f09f8e9b41", "f09f8e9b41" },
        { "two-byte character cut by the field's end", "61c3", "61efbfbd" },
        { "three-byte character cut by the field's end", "61e282", "61efbfbd" },
        { "lead byte followed by a non-continuation", "41c341", "41efbfbd41" },
        { "stray continuation bytes", "80bf41", "efbfbdefbfbd41" },
        { "overlong three-byte form", "e0808041", "efbfbdefbfbdefbfbd41" },
        { "surrogate", "eda080", "efbfbdefbfbdefbfbd" },
        { "above U+10FFFF", "f4908080", "efbfbdefbfbdefbfbdefbfbd" },
        { "bytes that never start a character", "fe41f841", "efbfbd41efbfbd41" },
        { "zero byte ends the text", "410042", "41" },
        { "0xFF byte ends the text", "41ff42", "41" },
        { "empty field", "", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        MemoryBlock bytes, expected;
        bytes.loadFromHexString (c.field);
        expected.loadFromHexString (c.decoded);

        // The empty field still gets one byte, so that its row tests a width of zero and not a
        // null pointer.
        HeapBlock<char> field (jmax ((size_t) 1, bytes.getSize()));
        bytes.copyTo (field.get(), 0, bytes.getSize());
        const String text = XUtility::XcreateStringFromCharArray (field.get(), (int) bytes.getSize());

        // Both sides are compared as hex without grouping, so a failure shows the bytes themselves
        // and not characters that may not print.
        EXPECT_EQ (String::toHexString (text.toRawUTF8(), (int) text.getNumBytesAsUTF8(), 0),
                   String::toHexString (expected.getData(), (int) expected.getSize(), 0));
        EXPECT_TRUE (CharPointer_UTF8::isValidString (text.toRawUTF8(), (int) text.getNumBytesAsUTF8()));
    }
}

TEST (XUtilityText, JavaScriptStringsEscapeEverythingThatCouldEndTheLiteral)
{
    struct Case { String text; const char* escaped; };
    // The left angle bracket is escaped, so neither a closing script tag nor a comment opening
    // remains, while the slash and the right bracket can stay. U+2028 and U+2029 are escaped
    // because JavaScript has treated them as line ends. Other text beyond ASCII passes through.
    const Case cases[] = {
        { "plain text", "plain text" },
        { "a\"b'c", "a\\\"b\\'c" },
        { "back\\slash", "back\\\\slash" },
        { "one\ntwo\rthree\tfour", "one\\ntwo\\rthree\\tfour" },
        { "</script><!--", "\\x3C/script>\\x3C!--" },
        { String::charToString (0x01) + String::charToString (0x7F) + String::charToString (0x1F), "\\x01\\x7F\\x1F" },
        { String::charToString (0x2028) + String::charToString (0x2029), "\\u2028\\u2029" },
        { String::fromUTF8 ("gr\xc3\xbc\xc3\x9f"), "gr\xc3\xbc\xc3\x9f" },
        { "", "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XUtility::XescapeJavaScriptString (c.text), String::fromUTF8 (c.escaped)) << c.text;
}

TEST (XNumberParser, LeadingNumbersReadWithinTheirBytes)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { std::string text; size_t count; double expected; };
    // Blanks are skipped and reading stops at the first character that does not fit: "
    // -12.5e1xyz" gives -12.5 * 10 = -125. A huge exponent ends in infinity or zero, and an e
    // without digits is ignored. With a count of 3, "1e29" is read as "1e2", which is 100.
    const Case cases[] = {
        { "  -12.5e1xyz", std::string::npos, -125.0 },
        { ".25", std::string::npos, 0.25 },
        { "+7E-2", std::string::npos, 0.07 },
        { "1e99999999999999999999", std::string::npos, inf },
        { "-1e99999999999999999999", std::string::npos, -inf },
        { "1e-99999999999999999999", std::string::npos, 0.0 },
        { "123456789012345678901234567890123456789012345678901234567890", std::string::npos,
          123456789012345678901234567890123456789012345678901234567890.0 },
        { "abc", std::string::npos, 0.0 },
        { "-", std::string::npos, 0.0 },
        { "1e", std::string::npos, 1.0 },
        { "INF", std::string::npos, inf },
        { "129", 2, 12.0 },          // the count is the bound, not the text's end
        { "1e29", 3, 100.0 },
        { std::string ("5\0" "7", 3), 3, 5.0 },
    };

    for (const auto& c : cases)
    {
        // npos marks the rows that are read in full. The size has to come from the std::string, as
        // one row holds a zero byte in the middle.
        const size_t count = c.count == std::string::npos ? c.text.size() : c.count;
        EXPECT_EQ (XNumberParser::XparseDouble (c.text.data(), count), c.expected) << c.text;
    }

    // These two need checks of their own: NaN is not equal to anything, itself included, and -0.0
    // compares equal to 0.0, so the tables could not show either result.
    EXPECT_TRUE (std::isnan (XNumberParser::XparseDouble (String ("-NaN"))));
    EXPECT_TRUE (std::signbit (XNumberParser::XparseDouble (String ("-0.0"))));
    EXPECT_EQ (XNumberParser::XparseDouble (nullptr, 4), 0.0);
}

TEST (XNumberParser, WholeNumbersStopAtTheEndsOfTheirRange)
{
    const int64 most = std::numeric_limits<int64>::max();
    const int64 least = std::numeric_limits<int64>::min();
    struct Case { std::string text; int64 expected; int asInt; };
    // Values beyond the range stop at its nearest end and do not wrap around. 9223372036854775807
    // fits into 64 bits but not into an int, so the int result is the largest int and not the low
    // 32 bits, which would be -1.
    const Case cases[] = {
        { " 42abc", 42, 42 },
        { "-17", -17, -17 },
        { "+5", 0, 0 },               // as the framework's reading: only "-" is a sign
        { "9223372036854775807", most, std::numeric_limits<int>::max() },
        { "9223372036854775808", most, std::numeric_limits<int>::max() },
        { "-9223372036854775808", least, std::numeric_limits<int>::min() },
        { "-99999999999999999999999999", least, std::numeric_limits<int>::min() },
        { "-2147483648", -2147483648LL, std::numeric_limits<int>::min() },
        { "none", 0, 0 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (XNumberParser::XparseInteger (String (c.text)), c.expected) << c.text;
        EXPECT_EQ (XNumberParser::XparseInt (String (c.text)), c.asInt) << c.text;
    }

    // The count bounds the digits here too: two of the four are read.
    EXPECT_EQ (XNumberParser::XparseInteger ("1234", 2), 12);
}
