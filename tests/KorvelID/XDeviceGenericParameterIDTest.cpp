#include "KorvelJuceHeader.h"
#include "KorvelID/XDeviceGenericParameterID.h"
#include "XGenericParameterTestSupport.h"
#include "XLogCapture.h"
#include <cmath>
#include <limits>

using namespace korvelgenerictest;

namespace
{
    using Adder = std::function<unsigned int (XDeviceGenericParameterID&)>;

    // One value of each type: its code, its slot as the buffer must hold it (little-endian,
    // zero padding) and its text form in XML.
    struct TypedCase
    {
        const char* name;
        Adder add;
        KorvelGenericParamType code;
        unsigned int length;
        const char* slot;
        const char* text;
    };

    const unsigned char threeBytes[] = { 0x0a, 0xff, 0x03 };

    const std::vector<TypedCase>& typedCases()
    {
        static const std::vector<TypedCase> cases {
            { "binary", [] (auto& s) { return s.XaddDeviceAttr (threeBytes, 3u); },
              KorvelGenericParamTypeBinary, 3, "0a ff 03 00", "0a ff 03" },
            { "uint8", [] (auto& s) { return s.XaddDeviceAttr ((unsigned char) 17); },
              KorvelGenericParamTypeUInt8, 1, "11 00 00 00", "17" },
            { "uint16", [] (auto& s) { return s.XaddDeviceAttr ((unsigned short) 0xfedc); },
              KorvelGenericParamTypeUInt16, 2, "dc fe 00 00", "65244" },
            { "uint32", [] (auto& s) { return s.XaddDeviceAttr (0xa1b2c3d4u); },
              KorvelGenericParamTypeUInt32, 4, "d4 c3 b2 a1", "2712847316" },
            { "uint64", [] (auto& s) { return s.XaddDeviceAttr (0xffffffffffffffffull); },
              KorvelGenericParamTypeUInt64, 8, "ff ff ff ff ff ff ff ff", "18446744073709551615" },
            { "int8", [] (auto& s) { return s.XaddDeviceAttr ((signed char) -2); },
              KorvelGenericParamTypeInt8, 1, "fe 00 00 00", "-2" },
            { "int16", [] (auto& s) { return s.XaddDeviceAttr ((short) -300); },
              KorvelGenericParamTypeInt16, 2, "d4 fe 00 00", "-300" },
            { "int32", [] (auto& s) { return s.XaddDeviceAttr (std::numeric_limits<int>::min()); },
              KorvelGenericParamTypeInt32, 4, "00 00 00 80", "-2147483648" },
            { "int64", [] (auto& s) { return s.XaddDeviceAttr (std::numeric_limits<long long>::min()); },
              KorvelGenericParamTypeInt64, 8, "00 00 00 00 00 00 00 80", "-9223372036854775808" },
            { "double", [] (auto& s) { return s.XaddDeviceAttr (-1.5); },
              KorvelGenericParamTypeDouble, 8, "00 00 00 00 00 00 f8 bf", "-1.5" },
            { "bool", [] (auto& s) { return s.XaddDeviceAttr (true); },
              KorvelGenericParamTypeBoolean, 1, "01 00 00 00", "TRUE" },
            { "text", [] (auto& s) { return s.XaddDeviceAttr (String ("abcde")); },
              KorvelGenericParamTypeString, 5, "61 62 63 64 65 00 00 00", "abcde" },
            { "float", [] (auto& s) { return s.XaddDeviceAttr (0.25f); },
              KorvelGenericParamTypeFloat, 4, "00 00 80 3e", "0.25" },
        };
        return cases;
    }

    String deviceXML (const XDeviceGenericParameterID& set)
    {
        return writeText ([&] (FileOutputStream& s) { return set.XupdateDeviceParamXML (&s); });
    }

    // The set's DEV_ATTR elements inside a wrapper, read into `target`.
    void readBack (const String& elements, XDeviceGenericParameterID& target)
    {
        const auto element = parse ("<GENERIC>" + elements + "</GENERIC>");
        ASSERT_NE (element, nullptr);
        EXPECT_TRUE (target.XloadDeviceParamXMLAttribute (element.get()));
    }
}

// Each type alone: code, stored length, slot bytes, text form and element.
TEST (XDeviceGenericParameterIDTest, EachTypeHasItsBytesSlotAndElement)
{
    for (const auto& c : typedCases())
    {
        SCOPED_TRACE (c.name);
        XDeviceGenericParameterID set;
        EXPECT_EQ (c.add (set), 0u);

        const auto& attributes = set.XgetDeviceAttributes();
        EXPECT_EQ (attributes.XgetAttrType (0), c.code);
        EXPECT_EQ (attributes.XgetAttrLength (0), c.length);
        EXPECT_EQ (usedBytes (attributes), c.slot);
        EXPECT_EQ (attributes.XgetUsedLength(), attributes.XgetAttrSlotLength (0));
        EXPECT_EQ (deviceXML (set), "\n<DEV_ATTR  T=\"" + String ((int) c.code) + "\" V=\"" + c.text + "\"> </DEV_ATTR>");
    }
}

// All types in one set: each lies right behind its predecessor's slot, the buffer is their
// slots in order, and the elements read into a new set give the very same bytes and text.
TEST (XDeviceGenericParameterIDTest, SetPacksSlotsInOrderAndRoundTrips)
{
    XDeviceGenericParameterID set;
    String expectedBytes;
    unsigned int position = 0;

    for (const auto& c : typedCases())
    {
        const unsigned int index = c.add (set);
        const auto& attributes = set.XgetDeviceAttributes();
        EXPECT_EQ (attributes.XgetAttrPosition (index), position) << c.name;
        position += attributes.XgetAttrSlotLength (index);
        expectedBytes << (expectedBytes.isEmpty() ? "" : " ") << c.slot;
    }

    EXPECT_EQ (set.XgetNumberOfDeviceAttributers(), (unsigned int) typedCases().size());
    EXPECT_EQ (usedBytes (set.XgetDeviceAttributes()), expectedBytes);

    const String written = deviceXML (set);
    XDeviceGenericParameterID copy;
    readBack (written, copy);
    EXPECT_EQ (usedBytes (copy.XgetDeviceAttributes()), expectedBytes);
    EXPECT_EQ (deviceXML (copy), written);
}

// The buffer grows in steps of 128 bytes and keeps every value; clearing keeps the buffer.
TEST (XDeviceGenericParameterIDTest, BufferGrowsInStepsAndKeepsValues)
{
    XDeviceGenericParameterID set;
    EXPECT_EQ (set.XgetNumberOfDeviceAttributers(), 0u);
    EXPECT_EQ (set.XgetDeviceAttributes().XgetUsedLength(), 0u);
    EXPECT_EQ (set.XgetDeviceAttributes().XgetCapacity(), 128u);

    for (unsigned int n = 0; n < 33; ++n)
        EXPECT_EQ (set.XaddDeviceAttr (n * 1000u + 7u), n);

    EXPECT_EQ (set.XgetDeviceAttributes().XgetCapacity(), 256u);
    EXPECT_EQ (set.XgetDeviceAttributes().XgetUsedLength(), 132u);

    for (unsigned int n = 0; n < 33; ++n)
    {
        unsigned int value = 0;
        EXPECT_TRUE (set.XreadDeviceAttr (n, value));
        EXPECT_EQ (value, n * 1000u + 7u);
    }

    set.XclearData();
    EXPECT_EQ (set.XgetNumberOfDeviceAttributers(), 0u);
    EXPECT_EQ (set.XgetDeviceAttributes().XgetUsedLength(), 0u);
    EXPECT_EQ (set.XgetDeviceAttributes().XgetCapacity(), 256u);

    XDeviceGenericParameterID text;
    const String long300 = String::repeatedString ("x", 300);
    text.XaddDeviceAttr (long300);
    EXPECT_EQ (text.XgetDeviceAttributes().XgetAttrSlotLength (0), 300u);
    EXPECT_EQ (text.XgetDeviceAttributes().XgetCapacity(), 384u);
    String read;
    EXPECT_TRUE (text.XreadDeviceAttr (0, read));
    EXPECT_EQ (read, long300);
}

// Replacing text or binary data of another slot size moves what lies behind it.
TEST (XDeviceGenericParameterIDTest, ReplaceOfVariableLengthResizesTheSlot)
{
    struct Case
    {
        const char* name;
        const char* before;
        const char* after;
        int usedChange;
    };

    const Case cases[] = {
        { "grows", "ab", "abcdef", 4 },
        { "shrinks", "abcdefghi", "a", -8 },
        { "same slot", "abc", "wxyz", 0 },
        { "to empty", "abcde", "", -8 },
        { "from empty", "", "abcdefghijklmnopq", 20 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XDeviceGenericParameterID set;
        set.XaddDeviceAttr ((short) -7);
        set.XaddDeviceAttr (String (c.before));
        set.XaddDeviceAttr (0x01020304u);
        const auto& attributes = set.XgetDeviceAttributes();
        const unsigned int usedBefore = attributes.XgetUsedLength();
        const unsigned int lastBefore = attributes.XgetAttrPosition (2);

        EXPECT_TRUE (set.XreplaceDeviceAttr (1, String (c.after)));

        EXPECT_EQ ((int) attributes.XgetUsedLength() - (int) usedBefore, c.usedChange);
        EXPECT_EQ ((int) attributes.XgetAttrPosition (2) - (int) lastBefore, c.usedChange);
        EXPECT_EQ (attributes.XgetAttrSlotLength (1), XGenericAttributeSet::XgetSlotLength ((unsigned int) strlen (c.after)));

        String text;
        short first = 0;
        unsigned int last = 0;
        EXPECT_TRUE (set.XreadDeviceAttr (1, text));
        EXPECT_EQ (text, c.after);
        EXPECT_TRUE (set.XreadDeviceAttr (0, first));
        EXPECT_EQ (first, -7);
        EXPECT_TRUE (set.XreadDeviceAttr (2, last));
        EXPECT_EQ (last, 0x01020304u);
        // The padding of the resized slot is zero.
        const auto length = (unsigned int) strlen (c.after);
        const String padding = XUtility::XformatHexStringData (attributes.XgetBuffer() + attributes.XgetAttrPosition (1) + length,
                                                               attributes.XgetAttrSlotLength (1) - length);
        EXPECT_TRUE (padding.removeCharacters ("0 ").isEmpty()) << padding;
    }
}

// The last attribute grows past the capacity: there is nothing behind it to move, but the
// used length and the buffer still grow; binary data replaced the same way.
TEST (XDeviceGenericParameterIDTest, ReplaceOfLastAttributeGrowsTheBuffer)
{
    XDeviceGenericParameterID set;
    set.XaddDeviceAttr (0.5);
    set.XaddDeviceAttr (threeBytes, 3u);

    std::vector<unsigned char> large (200);
    for (size_t n = 0; n < large.size(); ++n)
        large[n] = (unsigned char) (n * 7);

    EXPECT_TRUE (set.XreplaceDeviceAttr (1, large.data(), (unsigned int) large.size()));
    const auto& attributes = set.XgetDeviceAttributes();
    EXPECT_EQ (attributes.XgetUsedLength(), 208u);
    EXPECT_EQ (attributes.XgetCapacity(), 256u);

    unsigned char* bytes = nullptr;
    unsigned int length = 0;
    ASSERT_TRUE (set.XreadDeviceAttr (1, &bytes, length));
    ASSERT_EQ (length, 200u);
    EXPECT_EQ (std::memcmp (bytes, large.data(), 200), 0);
    double first = 0;
    EXPECT_TRUE (set.XreadDeviceAttr (0, first));
    EXPECT_EQ (first, 0.5);
}

// A value handed out by the binary read may be added or replaced from where it lies, also
// when that makes the buffer grow (the old buffer is freed then).
TEST (XDeviceGenericParameterIDTest, ValueFromTheSetsOwnBufferSurvivesGrowth)
{
    std::vector<unsigned char> pattern (100);
    for (size_t n = 0; n < pattern.size(); ++n)
        pattern[n] = (unsigned char) (255 - n);

    XDeviceGenericParameterID set;
    set.XaddDeviceAttr (pattern.data(), (unsigned int) pattern.size());

    unsigned char* own = nullptr;
    unsigned int length = 0;
    ASSERT_TRUE (set.XreadDeviceAttr (0, &own, length));
    EXPECT_EQ (set.XaddDeviceAttr (own, length), 1u);
    EXPECT_EQ (set.XgetDeviceAttributes().XgetCapacity(), 256u);

    ASSERT_TRUE (set.XreadDeviceAttr (1, &own, length));
    set.XaddDeviceAttr (threeBytes, 3u);
    ASSERT_TRUE (set.XreadDeviceAttr (0, &own, length));
    // Attribute 2 grows from 4 to 100 bytes out of attribute 0's bytes: past the capacity.
    EXPECT_TRUE (set.XreplaceDeviceAttr (2, own, length));

    for (unsigned int index = 0; index < 3; ++index)
    {
        ASSERT_TRUE (set.XreadDeviceAttr (index, &own, length));
        ASSERT_EQ (length, 100u);
        EXPECT_EQ (std::memcmp (own, pattern.data(), 100), 0) << index;
    }
}

// A read or replace of a wrong index or another type than the stored one fails and changes
// nothing; so does every typed access to a code without a type.
TEST (XDeviceGenericParameterIDTest, WrongTypeOrIndexIsRefused)
{
    XDeviceGenericParameterID set;
    set.XaddDeviceAttr ((unsigned char) 9);
    set.XaddDeviceAttr (String ("ab"));
    const String before = usedBytes (set.XgetDeviceAttributes());

    short s = 0;
    int i = 0;
    unsigned char* bytes = nullptr;
    unsigned int length = 0;
    String text;
    EXPECT_FALSE (set.XreplaceDeviceAttr (0, (short) 1));
    EXPECT_FALSE (set.XreplaceDeviceAttr (0, true));
    EXPECT_FALSE (set.XreplaceDeviceAttr (1, threeBytes, 3u));
    EXPECT_FALSE (set.XreplaceDeviceAttr (2, (unsigned char) 1));
    EXPECT_FALSE (set.XreadDeviceAttr (0, s));
    EXPECT_FALSE (set.XreadDeviceAttr (1, &bytes, length));
    EXPECT_FALSE (set.XreadDeviceAttr (2, text));
    EXPECT_FALSE (set.XreadDeviceAttr (2, i));
    EXPECT_EQ (usedBytes (set.XgetDeviceAttributes()), before);

    XDeviceGenericParameterID odd;
    readBack ("<DEV_ATTR T=\"99\" V=\"17\"/>", odd);
    ASSERT_EQ (odd.XgetNumberOfDeviceAttributers(), 1u);
    EXPECT_EQ (odd.XgetDeviceAttributes().XgetAttrType (0), (KorvelGenericParamType) 99);
    EXPECT_EQ (odd.XgetDeviceAttributes().XgetUsedLength(), 0u);
    unsigned char u8 = 0;
    unsigned long long u64 = 0;
    double d = 0;
    bool b = false;
    float f = 0;
    EXPECT_FALSE (odd.XreadDeviceAttr (0, u8));
    EXPECT_FALSE (odd.XreadDeviceAttr (0, u64));
    EXPECT_FALSE (odd.XreadDeviceAttr (0, d));
    EXPECT_FALSE (odd.XreadDeviceAttr (0, b));
    EXPECT_FALSE (odd.XreadDeviceAttr (0, f));
    EXPECT_FALSE (odd.XreadDeviceAttr (0, text));
    EXPECT_FALSE (odd.XreadDeviceAttr (0, &bytes, length));
    EXPECT_FALSE (odd.XreplaceDeviceAttr (0, (unsigned char) 1));
    EXPECT_EQ (deviceXML (odd), "\n<DEV_ATTR  T=\"99\" V=\"\"> </DEV_ATTR>");
}

// How the value texts of DEV_ATTR elements are read: per code, the bytes of the slot and the
// text written back.
TEST (XDeviceGenericParameterIDTest, ElementsReadByTheirCode)
{
    struct Case
    {
        const char* element;
        int code;
        const char* slot;
        const char* writtenBack;
    };

    const Case cases[] = {
        { "T=\"1\" V=\"0a ff 3\"", 1, "0a ff 03 00", "0a ff 03" },
        { "T=\"1\" V=\"  1  2\"", 1, "01 02 00 00", "01 02" },
        { "T=\"1\" V=\"123\"", 1, "23 00 00 00", "23" },
        { "T=\"1\" V=\"\"", 1, "", "" },
        { "T=\"2\" V=\"300\"", 2, "2c 00 00 00", "44" },
        { "T=\"3\" V=\"-1\"", 3, "ff ff 00 00", "65535" },
        { "T=\"4\" V=\"4000000000\"", 4, "00 28 6b ee", "4000000000" },
        { "T=\"5\" V=\"18446744073709551615\"", 5, "ff ff ff ff ff ff ff ff", "18446744073709551615" },
        { "T=\"6\" V=\"-128\"", 6, "80 00 00 00", "-128" },
        { "T=\"7\" V=\" 12x\"", 7, "0c 00 00 00", "12" },
        { "T=\"8\" V=\"-2147483648\"", 8, "00 00 00 80", "-2147483648" },
        { "T=\"8\"", 8, "00 00 00 00", "0" },
        { "T=\"9\" V=\"-9223372036854775808\"", 9, "00 00 00 00 00 00 00 80", "-9223372036854775808" },
        { "T=\"10\" V=\"0.1\"", 10, "9a 99 99 99 99 99 b9 3f", "0.1" },
        { "T=\"11\" V=\"TRUE\"", 11, "01 00 00 00", "TRUE" },
        { "T=\"11\" V=\"true\"", 11, "00 00 00 00", "FALSE" },
        { "T=\"11\" V=\"1\"", 11, "00 00 00 00", "FALSE" },
        { "T=\"12\" V=\"\"", 12, "", "" },
        { "T=\"12\" V=\"\xc3\xa9\xc3\xa9\"", 12, "c3 a9 c3 a9", "\xc3\xa9\xc3\xa9" },
        { "T=\"13\" V=\"1e300\"", 13, "00 00 80 7f", "inf" },
        { "T=\"13\" V=\"0.1\"", 13, "cd cc cc 3d", "0.1" },
        { "V=\"5\"", 0, "", "" },
        { "T=\"14\" V=\"5\"", 14, "", "" },
        { "T=\"-3\" V=\"5\"", -3, "", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.element);
        XDeviceGenericParameterID set;
        readBack (String ("<DEV_ATTR ") + String::fromUTF8 (c.element) + "/><OTHER T=\"2\" V=\"1\"/>", set);
        ASSERT_EQ (set.XgetNumberOfDeviceAttributers(), 1u);
        const auto& attributes = set.XgetDeviceAttributes();
        EXPECT_EQ ((int) attributes.XgetAttrType (0), c.code);
        EXPECT_EQ (usedBytes (attributes), c.slot);
        EXPECT_EQ (attributes.XgetAttrText (0), String::fromUTF8 (c.writtenBack));
    }
}

// A text of two two-byte characters fills its slot exactly; the value behind it does not run
// into the text when it is read.
TEST (XDeviceGenericParameterIDTest, FullTextSlotReadsExactlyItsCharacters)
{
    XDeviceGenericParameterID set;
    const String two = String::fromUTF8 ("\xc3\xa4\xc3\xb6");
    set.XaddDeviceAttr (two);
    set.XaddDeviceAttr (0x41414141u);
    EXPECT_EQ (set.XgetDeviceAttributes().XgetAttrSlotLength (0), 4u);

    String text;
    EXPECT_TRUE (set.XreadDeviceAttr (0, text));
    EXPECT_EQ (text, two);
}

// Texts of string attributes are escaped, so that any text reads back unchanged; numbers that
// need more than six digits are written with as many as they need, so that a save and a load
// change no byte of a parameter's identity.
TEST (XDeviceGenericParameterIDTest, EveryValueSurvivesWriteAndRead)
{
    const String awkward = String::fromUTF8 ("a\"b&c<d>e'f\tg\nh\r\xe2\x82\xac");

    XDeviceGenericParameterID set;
    set.XaddDeviceAttr (awkward);
    set.XaddDeviceAttr (String ("&amp;"));
    set.XaddDeviceAttr (0.1);
    set.XaddDeviceAttr (1.0 / 3.0);
    set.XaddDeviceAttr (123456789.0);
    set.XaddDeviceAttr (-0.0);
    set.XaddDeviceAttr (std::numeric_limits<double>::infinity());
    set.XaddDeviceAttr (1.2345678f);
    set.XaddDeviceAttr (16777215.0f);
    set.XaddDeviceAttr (std::numeric_limits<float>::denorm_min());

    const String written = deviceXML (set);
    XDeviceGenericParameterID copy;
    readBack (written, copy);

    EXPECT_EQ (usedBytes (copy.XgetDeviceAttributes()), usedBytes (set.XgetDeviceAttributes()));
    String text;
    EXPECT_TRUE (copy.XreadDeviceAttr (0, text));
    EXPECT_EQ (text, awkward);
    EXPECT_TRUE (copy.XreadDeviceAttr (1, text));
    EXPECT_EQ (text, "&amp;");
    // Values that six digits hold keep the plain text.
    EXPECT_TRUE (written.contains ("V=\"0.1\"")) << written;
    EXPECT_TRUE (written.contains ("V=\"-0\"")) << written;
}

// A copy takes the other's capacity and bytes, and its positions point into its own buffer.
TEST (XDeviceGenericParameterIDTest, CopyIsExactAndIndependent)
{
    XDeviceGenericParameterID source;
    for (const auto& c : typedCases())
        c.add (source);
    source.XaddDeviceAttr (String::repeatedString ("y", 150));

    XDeviceGenericParameterID target;
    target.XaddDeviceAttr (5);
    target.XcopyFromDeviceIDObject (&source);

    const auto& copied = target.XgetDeviceAttributes();
    const auto& original = source.XgetDeviceAttributes();
    EXPECT_EQ (copied.XgetCapacity(), original.XgetCapacity());
    EXPECT_EQ (std::memcmp (copied.XgetBuffer(), original.XgetBuffer(), original.XgetCapacity()), 0);
    EXPECT_EQ (deviceXML (target), deviceXML (source));

    unsigned char* bytes = nullptr;
    unsigned int length = 0;
    ASSERT_TRUE (target.XreadDeviceAttr (0, &bytes, length));
    EXPECT_EQ (bytes, copied.XgetBuffer());

    // Changing the copy leaves the source alone; a null source changes nothing.
    EXPECT_TRUE (target.XreplaceDeviceAttr (11, String ("changed")));
    String text;
    EXPECT_TRUE (source.XreadDeviceAttr (11, text));
    EXPECT_EQ (text, "abcde");
    const String before = usedBytes (copied);
    target.XcopyFromDeviceIDObject (nullptr);
    EXPECT_EQ (usedBytes (copied), before);
}

// The writer stops at the first piece the stream refuses; an empty set writes nothing.
TEST (XDeviceGenericParameterIDTest, WriterStopsAtTheFirstRefusedPiece)
{
    XDeviceGenericParameterID set;
    EXPECT_EQ (deviceXML (set), "");

    set.XaddDeviceAttr (1);
    set.XaddDeviceAttr (2);

    for (int refuse = 1; refuse <= 8; ++refuse)
    {
        TemporaryFile temp;
        XRefusingStream stream (temp.getFile(), refuse);
        EXPECT_FALSE (set.XupdateDeviceParamXML (&stream)) << refuse;
        EXPECT_EQ (stream.attempts, refuse);
    }
}

// Values past the size bound of a set are dropped with a log line: an add keeps the attribute
// without bytes, a replace is refused, and the buffer stays as it was.
TEST (XDeviceGenericParameterIDTest, ValuesPastTheBoundAreDropped)
{
    const String huge = String::repeatedString ("z", (int) XGenericAttributeSet::C_maximumCapacity + 1);

    XLogCapture log;
    XDeviceGenericParameterID set;
    set.XaddDeviceAttr (String ("small"));
    EXPECT_EQ (set.XaddDeviceAttr (huge), 1u);
    EXPECT_FALSE (set.XreplaceDeviceAttr (0, huge));

    const auto& attributes = set.XgetDeviceAttributes();
    EXPECT_EQ (attributes.XgetCapacity(), 128u);
    EXPECT_EQ (attributes.XgetAttrLength (1), 0u);
    String text;
    EXPECT_TRUE (set.XreadDeviceAttr (0, text));
    EXPECT_EQ (text, "small");
    EXPECT_TRUE (set.XreadDeviceAttr (1, text));
    EXPECT_EQ (text, "");
    EXPECT_TRUE (log.XgetText().contains ("a value of 1048577 bytes does not fit in the attribute set; kept without bytes"));
    EXPECT_TRUE (log.XgetText().contains ("a value of 1048577 bytes does not fit in the attribute set; not replaced"));
}

// The debug dump: the label, then every used byte.
TEST (XDeviceGenericParameterIDTest, DumpShowsTheUsedBytes)
{
    XDeviceGenericParameterID set;
    set.XaddDeviceAttr ((unsigned char) 0xab);
    set.XaddDeviceAttr ((short) 1);

    XLogCapture output;
    set.XdumpParameter();
    EXPECT_TRUE (output.XgetText().contains ("Parameter Other Value:ab 00 00 00 01 00 00 00 \n")) << output.XgetText();
}
