#include "KorvelJuceHeader.h"
#include "KorvelUtility/XUtility.h"

#include <gtest/gtest.h>
#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
const unsigned char* bytesOf (const char* text)
{
    return reinterpret_cast<const unsigned char*> (text);
}

unsigned int lengthOf (const char* text)
{
    return (unsigned int) std::strlen (text);
}

std::string textOf (const unsigned char* bytes, unsigned int length)
{
    return bytes == nullptr ? std::string() : std::string (reinterpret_cast<const char*> (bytes), length);
}

// A segment buffer filled with a sentinel, so that a refused append shows any stray byte.
struct SegmentBuffer
{
    explicit SegmentBuffer (unsigned int capacity) : bytes (capacity, 0xAA) {}

    bool addNumeric (const char* target, const char* value)
    {
        return XUtility::XaddNextNumericSegmentToBuffer (bytes.data(), (unsigned int) bytes.size(), length,
                                                         bytesOf (target), lengthOf (target),
                                                         bytesOf (value), lengthOf (value));
    }

    bool addString (const char* target, const std::string& value)
    {
        return XUtility::XaddNextStringSegmentToBuffer (bytes.data(), (unsigned int) bytes.size(), length,
                                                        bytesOf (target), lengthOf (target),
                                                        bytesOf (value.c_str()), (unsigned int) value.size());
    }

    std::string used() const { return std::string (bytes.begin(), bytes.begin() + length); }

    std::vector<unsigned char> bytes;
    unsigned int length = 0;
};

struct Segment
{
    bool ok;
    std::string target, value;
    bool valueIsNull;
};

Segment readSegment (const std::vector<unsigned char>& buffer, unsigned int& position)
{
    const unsigned char* target = reinterpret_cast<const unsigned char*> (1);
    const unsigned char* value = reinterpret_cast<const unsigned char*> (1);
    unsigned int targetLength = 99, valueLength = 99;
    const bool ok = XUtility::XobtainNextTargetDataPairFromBuffer (buffer.data(), (unsigned int) buffer.size(), position,
                                                                   target, targetLength, value, valueLength);
    return { ok, textOf (target, targetLength), textOf (value, valueLength), value == nullptr };
}

std::vector<unsigned char> bufferOf (const std::string& text)
{
    return std::vector<unsigned char> (text.begin(), text.end());
}
} // namespace

TEST (XUtilitySegments, NumericSegmentsJoinWithSemicolonAndEndWithCarriageReturn)
{
    std::vector<unsigned char> buffer (64, 0);
    unsigned int length = 0;

    ASSERT_TRUE (XUtility::XaddNextTargetNumericDataToBuffer (buffer.data(), 64, length, "/DSP/A", 5));
    ASSERT_TRUE (XUtility::XaddNextTargetNumericDataToBuffer (buffer.data(), 64, length, "/DSP/B", -2));

    EXPECT_EQ (length, 19u);
    EXPECT_EQ (std::string (buffer.begin(), buffer.begin() + length), "/DSP/A:5;/DSP/B:-2\r");
}

TEST (XUtilitySegments, StringSegmentsCarryTheirNul)
{
    SegmentBuffer list (64);
    ASSERT_TRUE (list.addString ("/CTL/1", "ab"));
    ASSERT_TRUE (list.addString ("/D_B/2", "c"));
    EXPECT_EQ (list.used(), std::string ("/CTL/1:ab\0;/D_B/2:c\0\r", 21));
}

TEST (XUtilitySegments, TypedValuesAreWrittenAsText)
{
    struct Case { std::function<bool (unsigned char*, unsigned int&)> add; const char* expected; };
    const String target ("/DSP/X");
    const Case cases[] = {
        { [&] (unsigned char* b, unsigned int& l) { return XUtility::XaddNextTargetNumericDataToBuffer (b, 64, l, target, true); }, "/DSP/X:True\r" },
        { [&] (unsigned char* b, unsigned int& l) { return XUtility::XaddNextTargetNumericDataToBuffer (b, 64, l, target, false); }, "/DSP/X:False\r" },
        { [&] (unsigned char* b, unsigned int& l) { return XUtility::XaddNextTargetNumericDataToBuffer (b, 64, l, target, -7); }, "/DSP/X:-7\r" },
        { [&] (unsigned char* b, unsigned int& l) { return XUtility::XaddNextTargetNumericDataToBuffer (b, 64, l, target, 0.1234567); }, "/DSP/X:0.123457\r" },
        { [&] (unsigned char* b, unsigned int& l) { return XUtility::XaddNextTargetNumericDataToBuffer (b, 64, l, target, 1234567.0); }, "/DSP/X:1.23457e+06\r" },
        { [&] (unsigned char* b, unsigned int& l) { return XUtility::XaddNextTargetNumericDataToBuffer (b, 64, l, target, String ("-0.5dB")); }, "/DSP/X:-0.5dB\r" },
    };

    for (const auto& c : cases)
    {
        std::vector<unsigned char> buffer (64, 0);
        unsigned int length = 0;
        ASSERT_TRUE (c.add (buffer.data(), length)) << c.expected;
        EXPECT_EQ (std::string (buffer.begin(), buffer.begin() + length), c.expected);
    }
}

TEST (XUtilitySegments, AppendNeedsExactlyItsBytesAndTouchesNothingWhenShort)
{
    // First segment "/DSP/A:1\r" takes 9 bytes; the second needs target + value + 2 (numeric)
    // or + 3 (string) more.
    struct Case { bool stringSegment; unsigned int needed; };
    for (const Case c : { Case { false, 9 + 6 + 2 + 2 }, Case { true, 9 + 6 + 2 + 3 } })
    {
        for (unsigned int capacity : { c.needed - 1, c.needed })
        {
            SegmentBuffer list (capacity);
            ASSERT_TRUE (list.addNumeric ("/DSP/A", "1"));
            const auto before = list.bytes;

            const bool added = c.stringSegment ? list.addString ("/CTL/B", "xy") : list.addNumeric ("/DSP/B", "xy");

            SCOPED_TRACE (testing::Message() << "string " << c.stringSegment << " capacity " << capacity);
            if (capacity < c.needed)
            {
                EXPECT_FALSE (added);
                EXPECT_EQ (list.length, 9u);
                EXPECT_EQ (list.bytes, before);
            }
            else
            {
                EXPECT_TRUE (added);
                EXPECT_EQ (list.length, capacity);
                EXPECT_EQ (list.bytes[8], ';');
                EXPECT_EQ (list.bytes[capacity - 1], '\r');
            }
        }
    }
}

TEST (XUtilitySegments, AppendRefusesNullBufferAndLengthsThatWouldWrapAround)
{
    unsigned int length = 0;
    EXPECT_FALSE (XUtility::XaddNextNumericSegmentToBuffer (nullptr, 100, length, bytesOf ("/DSP/A"), 6, bytesOf ("1"), 1));
    EXPECT_EQ (length, 0u);

    // Lengths whose sum wraps past 32 bits must not pass the space test.
    SegmentBuffer list (32);
    list.length = 4;
    EXPECT_FALSE (XUtility::XaddNextNumericSegmentToBuffer (list.bytes.data(), 32, list.length,
                                                            bytesOf ("/DSP/A"), UINT_MAX - 2, bytesOf ("1"), 1));
    EXPECT_FALSE (XUtility::XaddNextStringSegmentToBuffer (list.bytes.data(), 32, list.length,
                                                           bytesOf ("/CTL/A"), 6, bytesOf ("1"), UINT_MAX - 6));
    EXPECT_EQ (list.length, 4u);
    EXPECT_EQ (list.bytes, std::vector<unsigned char> (32, 0xAA));
}

TEST (XUtilitySegments, WalkReadsEachSegmentAndStopsAtTheFinalCarriageReturn)
{
    SegmentBuffer list (128);
    ASSERT_TRUE (list.addNumeric ("/DSP/Gain", "-3.5"));
    ASSERT_TRUE (list.addString ("/CTL/Text", "a;b:c\rd"));
    ASSERT_TRUE (list.addNumeric ("/DSP/Mute", "1"));
    const auto buffer = std::vector<unsigned char> (list.bytes.begin(), list.bytes.begin() + list.length);

    const Segment expected[] = {
        { true, "/DSP/Gain", "-3.5", false },
        { true, "/CTL/Text", "a;b:c\rd", false },
        { true, "/DSP/Mute", "1", false },
    };

    unsigned int position = 0;
    for (const auto& e : expected)
    {
        const auto s = readSegment (buffer, position);
        EXPECT_TRUE (s.ok) << e.target;
        EXPECT_EQ (s.target, e.target);
        EXPECT_EQ (s.value, e.value);
    }

    EXPECT_EQ (position, list.length - 1);
    EXPECT_EQ (buffer[position], '\r');
    const auto end = readSegment (buffer, position);
    EXPECT_FALSE (end.ok);
    EXPECT_EQ (position, list.length - 1);
}

TEST (XUtilitySegments, EmptyValueReadsAsNullWithLengthZero)
{
    SegmentBuffer list (32);
    ASSERT_TRUE (list.addNumeric ("/DSP/A", ""));
    ASSERT_TRUE (list.addNumeric ("/DSP/B", "2"));
    EXPECT_EQ (list.used(), "/DSP/A:;/DSP/B:2\r");

    const auto buffer = bufferOf (list.used());
    unsigned int position = 0;
    const auto first = readSegment (buffer, position);
    EXPECT_TRUE (first.ok);
    EXPECT_EQ (first.target, "/DSP/A");
    EXPECT_TRUE (first.valueIsNull);
    EXPECT_EQ (position, 8u);

    const auto second = readSegment (buffer, position);
    EXPECT_TRUE (second.ok);
    EXPECT_EQ (second.value, "2");
}

TEST (XUtilitySegments, NumericDataUnderControlTargetReadsBackAsStringData)
{
    // Written with the warning; the reader then looks for a NUL, which here is the zero byte
    // after the list, or stops before the buffer's last byte.
    std::vector<unsigned char> zeroed (32, 0);
    unsigned int length = 0;
    ASSERT_TRUE (XUtility::XaddNextNumericSegmentToBuffer (zeroed.data(), 32, length, bytesOf ("/CTL/A"), 6, bytesOf ("5"), 1));

    unsigned int position = 0;
    auto s = readSegment (zeroed, position);
    EXPECT_TRUE (s.ok);
    EXPECT_EQ (s.value, "5\r");
    EXPECT_EQ (position, length + 1);

    const auto exact = bufferOf ("/CTL/A:5\r");
    position = 0;
    s = readSegment (exact, position);
    EXPECT_TRUE (s.ok);
    EXPECT_EQ (s.value, "5");
    EXPECT_EQ (position, 8u);
}

TEST (XUtilitySegments, MalformedSegmentsGiveFalseAndKeepThePosition)
{
    struct Case { const char* name; std::string bytes; unsigned int position; bool targetSet; };
    const Case cases[] = {
        { "not at a slash", "x/DSP/A:1\r", 0, false },
        { "position at the end", "/DSP/A:1\r", 9, false },
        { "semicolon before colon", "/DSP/A;1\r", 0, false },
        { "carriage return before colon", "/DSP/A\r:1\r", 0, false },
        { "no colon at all", "/DSP/A", 0, false },
        { "numeric value without end", "/DSP/A:123", 0, true },
        { "string target ending at its colon", "/CTL/A:", 0, true },
    };

    for (const auto& c : cases)
    {
        const auto buffer = bufferOf (c.bytes);
        unsigned int position = c.position;
        const unsigned char* target = nullptr;
        const unsigned char* value = nullptr;
        unsigned int targetLength = 0, valueLength = 0;

        EXPECT_FALSE (XUtility::XobtainNextTargetDataPairFromBuffer (buffer.data(), (unsigned int) buffer.size(), position,
                                                                     target, targetLength, value, valueLength)) << c.name;
        EXPECT_EQ (position, c.position) << c.name;
        EXPECT_EQ (target != nullptr, c.targetSet) << c.name;
        EXPECT_EQ (value, nullptr) << c.name;
    }

    unsigned int position = 0;
    const unsigned char* target = nullptr;
    const unsigned char* value = nullptr;
    unsigned int targetLength = 0, valueLength = 0;
    EXPECT_FALSE (XUtility::XobtainNextTargetDataPairFromBuffer (nullptr, 10, position, target, targetLength, value, valueLength));
}

TEST (XUtilitySegments, CarriageReturnEscapeRoundTrips)
{
    struct Case { String plain, escaped; };
    const Case cases[] = {
        { "a\rb", "a\\rb" },
        { "\r\r", "\\r\\r" },
        { "no return", "no return" },
        { "", "" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (XUtility::XreplaceStringCRToEscapedCR (c.plain), c.escaped);
        EXPECT_EQ (XUtility::XreplaceEscapedCRtoStringCR (c.escaped), c.plain);
    }

    // A backslash-r the user typed comes back as a carriage return; case matters.
    EXPECT_EQ (XUtility::XreplaceEscapedCRtoStringCR (XUtility::XreplaceStringCRToEscapedCR ("x\\ry")), "x\ry");
    EXPECT_EQ (XUtility::XreplaceEscapedCRtoStringCR ("x\\Ry"), "x\\Ry");
}

//==============================================================================
namespace
{
uint32 isoCrc (const std::string& text)
{
    XUtility::XinitializeCRC32Table (0xEDB88320u);
    return ~XUtility::XcalculateCRC32 (0xFFFFFFFFu, bytesOf (text.c_str()), (int) text.size());
}

// The byte-at-a-time definition, straight from the table.
uint32 tableCrc (uint32 crc, const unsigned char* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        crc = (crc >> 8) ^ XUtility::C_crcLookupTable[(crc ^ bytes[i]) & 0xFFu];
    return crc;
}
} // namespace

TEST (XUtilityCrc32, KnownVectors)
{
    struct Case { std::string text; uint32 crc; };
    const Case cases[] = {
        { "", 0x00000000u },
        { "a", 0xE8B7BE43u },
        { "abc", 0x352441C2u },
        { "123456789", 0xCBF43926u },
        { "The quick brown fox jumps over the lazy dog", 0x414FA339u },
        { std::string (1000, '\0'), 0x060B1780u },
    };

    for (const auto& c : cases)
        EXPECT_EQ (isoCrc (c.text), c.crc) << c.text.size() << " bytes";
}

TEST (XUtilityCrc32, TableIsTheStandardOneAndTheFirstPolynomialHolds)
{
    XUtility::XinitializeCRC32Table (0xEDB88320u);
    XUtility::XinitializeCRC32Table (0x82F63B78u);  // Castagnoli: must change nothing now

    EXPECT_TRUE (XUtility::C_crc32Initialized);
    EXPECT_EQ (XUtility::C_crcLookupTable[0], 0u);
    EXPECT_EQ (XUtility::C_crcLookupTable[1], 0x77073096u);
    EXPECT_EQ (XUtility::C_crcLookupTable[255], 0x2D02EF8Du);
    EXPECT_EQ (isoCrc ("123456789"), 0xCBF43926u);
}

TEST (XUtilityCrc32, EmptyOrMissingInputGivesTheStartValueBack)
{
    XUtility::XinitializeCRC32Table (0xEDB88320u);
    const unsigned char byte = 0x31;

    for (uint32 start : { 0u, 0xFFFFFFFFu, 0x12345678u })
    {
        EXPECT_EQ (XUtility::XcalculateCRC32 (start, &byte, 0), start);
        EXPECT_EQ (XUtility::XcalculateCRC32 (start, &byte, -5), start);
        EXPECT_EQ (XUtility::XcalculateCRC32 (start, nullptr, 10), start);
    }
}

TEST (XUtilityCrc32, IncrementalAndWholeAgreeWithTheTableDefinition)
{
    XUtility::XinitializeCRC32Table (0xEDB88320u);

    std::vector<unsigned char> data (4099);
    Random random (42);
    for (auto& b : data)
        b = (unsigned char) random.nextInt (256);

    const uint32 whole = XUtility::XcalculateCRC32 (0xFFFFFFFFu, data.data(), (int) data.size());
    EXPECT_EQ (whole, tableCrc (0xFFFFFFFFu, data.data(), data.size()));

    // A firmware image may be checked in several steps, split anywhere.
    for (size_t split : { (size_t) 0, (size_t) 1, (size_t) 7, (size_t) 8, (size_t) 13, (size_t) 4096, data.size() })
    {
        uint32 crc = XUtility::XcalculateCRC32 (0xFFFFFFFFu, data.data(), (int) split);
        crc = XUtility::XcalculateCRC32 (crc, data.data() + split, (int) (data.size() - split));
        EXPECT_EQ (crc, whole) << split;
    }

    for (int length = 1; length <= 17; ++length)
        EXPECT_EQ (XUtility::XcalculateCRC32 (0x5A5A5A5Au, data.data() + 3, length),
                   tableCrc (0x5A5A5A5Au, data.data() + 3, (size_t) length)) << length;
}
