/*
 * Checks the helpers that control blocks use to convert numbers, read and write buffer values,
 * append reports, check addresses, cut byte streams and pick due entries. Nearly every test runs a
 * table of cases through one helper or a few related ones, so a row shows where their answers
 * differ for the same input. Many rows sit on a limit or just past it, where a plain cast or sum
 * would overflow. The tests share constants and small structs but no state, so their order does
 * not matter.
 */
#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLBlockSupport.h"
#include <gtest/gtest.h>
#include <cmath>
#include <deque>
#include <vector>
#include <limits>

namespace XCTLBlockSupportTest
{
    constexpr double C_nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double C_inf = std::numeric_limits<double>::infinity();

    // One input with the expected answers of three conversions. Where a has flag is false, the
    // matching value is 0, because a refused conversion still writes its output.
    struct XIntegerCase
    {
        double v;
        bool has64;
        int64 as64;
        bool has32;
        int as32;
        int saturated;
    };

    TEST (XCTLNumbersTest, ConversionsTruncateTowardZeroAndRefuseWhatHasNoInteger)
    {
        // The range check applies to the truncated value: 2147483647.9 still fits 32 bits as
        // 2147483647, while 2147483648.0 does not. The 64-bit limits are not symmetric either:
        // 2^63 is refused, but -2^63 is the smallest int64 and is accepted. Saturation always has
        // an answer, with 0 for NaN.
        const XIntegerCase cases[] = {
            { 2.9, true, 2, true, 2, 2 },
            { -2.9, true, -2, true, -2, -2 },
            { 2147483647.9, true, 2147483647, true, 2147483647, 2147483647 },
            { 2147483648.0, true, 2147483648LL, false, 0, 2147483647 },
            { -2147483648.5, true, -2147483648LL, true, std::numeric_limits<int>::min(), std::numeric_limits<int>::min() },
            { -2147483649.0, true, -2147483649LL, false, 0, std::numeric_limits<int>::min() },
            { 9223372036854775808.0, false, 0, false, 0, 2147483647 },
            { -9223372036854775808.0, true, std::numeric_limits<int64>::min(), false, 0, std::numeric_limits<int>::min() },
            { -1.0e19, false, 0, false, 0, std::numeric_limits<int>::min() },
            { C_inf, false, 0, false, 0, 2147483647 },
            { C_nan, false, 0, false, 0, 0 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (String (c.v, 3).toStdString());
            // 77 is no expected result, so an output that was left alone would show up.
            int64 wide = 77;
            int narrow = 77;
            EXPECT_EQ (XCTLNumbers::XtruncateToInt64 (c.v, wide), c.has64);
            EXPECT_EQ (wide, c.as64);
            EXPECT_EQ (XCTLNumbers::XtruncateToInt32 (c.v, narrow), c.has32);
            EXPECT_EQ (narrow, c.as32);
            EXPECT_EQ (XCTLNumbers::XsaturateToInt32 (c.v), c.saturated);
        }
    }

    TEST (XCTLNumbersTest, ThousandthsAndSelectionsAsTheComparingAndSelectingBlocksUseThem)
    {
        int64 k = 0;
        // The value is multiplied by 1000 and cut toward zero: 1.0004 gives 1000.4 and so 1000,
        // -0.0019 gives -1.9 and so -1. 1.0e17 would give 1.0e20, which is past the int64 range,
        // and is refused.
        EXPECT_TRUE (XCTLNumbers::XthousandthsOf (1.0004, k));
        EXPECT_EQ (k, 1000);
        EXPECT_TRUE (XCTLNumbers::XthousandthsOf (-0.0019, k));
        EXPECT_EQ (k, -1);
        EXPECT_FALSE (XCTLNumbers::XthousandthsOf (1.0e17, k));
        EXPECT_FALSE (XCTLNumbers::XthousandthsOf (C_nan, k));

        uint32 s = 9;
        // A selection keeps the low 32 bits of the truncated number, so -1 becomes 4294967295 and
        // 4294967297, which is 2^32 + 1, becomes 1. NaN is refused and sets the output to 0.
        EXPECT_TRUE (XCTLNumbers::XselectionOf (2.9, s));
        EXPECT_EQ (s, 2u);
        EXPECT_TRUE (XCTLNumbers::XselectionOf (-1.0, s));
        EXPECT_EQ (s, 4294967295u);
        EXPECT_TRUE (XCTLNumbers::XselectionOf (4294967297.0, s));
        EXPECT_EQ (s, 1u);
        EXPECT_FALSE (XCTLNumbers::XselectionOf (C_nan, s));
        EXPECT_EQ (s, 0u);
    }

    constexpr int C_intMin = std::numeric_limits<int>::min();
    constexpr int C_intMax = std::numeric_limits<int>::max();

    TEST (XCTLBlockValuesTest, TheIntegerAtTheStartOfANetworkTextIsReadAsTheFrameworkReadsItButSaturated)
    {
        struct Case { const char* text; int value; };
        // Leading white space, one optional sign and then digits are read, up to the first other
        // character: "12.9" gives 12 and "1e3" gives 1. Without a digit right after the sign the
        // result is 0, as for "+-7" and "- 5". Numbers too large for an int stop at the nearer
        // limit, however many digits they have.
        const Case cases[] = {
            { "1500", 1500 }, { "  42abc", 42 }, { "12abc", 12 }, { "  -7x", -7 }, { "12.9", 12 }, { "1e3", 1 },
            { "\t\n 8", 8 }, { "+7", 7 }, { "+-7", 0 }, { "", 0 }, { "abc", 0 }, { "-", 0 }, { "- 5", 0 }, { "x12", 0 },
            { "2147483647", C_intMax }, { "2147483648", C_intMax }, { "4294967296", C_intMax },
            { "99999999999999999999999", C_intMax },
            { "-2147483648", C_intMin }, { "-2147483649", C_intMin }, { "-99999999999999999999999", C_intMin },
        };

        for (const auto& c : cases)
        {
            EXPECT_EQ (XCTLBlockValues::XintegerFromText (c.text), c.value) << "\"" << c.text << "\"";
            // Inside the int range the framework's own reading agrees.
            if (c.value != C_intMax && c.value != C_intMin)
                EXPECT_EQ (XCTLBlockValues::XintegerFromText (c.text), String (c.text).getIntValue()) << "\"" << c.text << "\"";
        }
    }

    TEST (XCTLBlockValuesTest, TheNumberAtTheStartOfANetworkText)
    {
        struct Case { const char* text; double value; };
        // Unlike the integer reading, this one takes a fraction and an exponent, so "-3.5e2x" is
        // -350. Text that does not start with a number gives 0.
        const Case cases[] = {
            { "12.7xyz", 12.7 }, { "  -3.5e2x", -350.0 }, { "+2.5", 2.5 }, { "7", 7.0 }, { ".5", 0.5 },
            { "abc", 0.0 }, { "", 0.0 }, { "-", 0.0 },
        };

        for (const auto& c : cases)
            EXPECT_DOUBLE_EQ (XCTLBlockValues::XnumberFromText (c.text), c.value) << "\"" << c.text << "\"";
    }

    TEST (XCTLBlockValuesTest, VariantsAsLogicIntegerAndNumberValues)
    {
        struct Case { var value; bool logic; int integer; double number; };
        // The logic value is not derived from the integer: -0.5 is on although its integer is 0,
        // and "true" and " Yes " are on although they read as 0. A void value is off and 0.
        // Integers saturate, so 1 << 40 gives the int maximum while the number keeps
        // 1099511627776.
        const Case cases[] = {
            { var(), false, 0, 0.0 },
            { var (0), false, 0, 0.0 },
            { var (2), true, 2, 2.0 },
            { var (true), true, 1, 1.0 },
            { var (-0.5), true, 0, -0.5 },
            { var (3.9), true, 3, 3.9 },
            { var (-3.9), true, -3, -3.9 },
            { var (1.0e12), true, C_intMax, 1.0e12 },
            { var (-1.0e12), true, C_intMin, -1.0e12 },
            { var ((int64) 1 << 40), true, C_intMax, 1099511627776.0 },
            { var ("12abc"), true, 12, 12.0 },
            { var (" 0 "), false, 0, 0.0 },
            { var ("true"), true, 0, 0.0 },
            { var (" Yes "), true, 0, 0.0 },
            { var ("no"), false, 0, 0.0 },
            // Past the int range the framework's own reading wraps or overflows; these are on.
            { var ("4294967296"), true, C_intMax, 4294967296.0 },
            { var ("-2147483649"), true, C_intMin, -2147483649.0 },
            { var ("99999999999999999999"), true, C_intMax, 1.0e20 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.value.toString().toStdString());
            EXPECT_EQ (XCTLBlockValues::XlogicOf (c.value), c.logic);
            EXPECT_EQ (XCTLBlockValues::XintegerOf (c.value), c.integer);
            EXPECT_DOUBLE_EQ (XCTLBlockValues::XnumberOf (c.value), c.number);
        }

        // Only the integer reading of NaN is pinned down here, so it stands outside the table.
        EXPECT_EQ (XCTLBlockValues::XintegerOf (var (std::numeric_limits<double>::quiet_NaN())), 0);
    }

    // A value table of four buffers as the driver lays one out: buffer 0 is the one unconnected
    // inputs share, buffer 3 has no value object.
    struct XTable
    {
        var values[3] { var (5.0), var (0.0), var (0.0) };
        // The pointers lead into this same object, so a copied XTable would still reach the values
        // of the original. The tests construct a new one instead.
        var* table[4] { &values[0], &values[1], &values[2], nullptr };
        // The flags differ between buffers so that changes show: buffer 1 starts with both off,
        // and buffer 2 is valid but not updated.
        bool valid[4] { true, false, true, true };
        bool updated[4] { true, false, false, true };
    };

    TEST (XCTLBlockValuesTest, WritesReachOnlyBuffersABlockOwnsAndSetBothFlags)
    {
        struct Case { int buffer; bool written; };
        // A write is dropped without effect for no buffer (-1), for the shared buffer 0, where it
        // would reach every unconnected input, and for buffer 3, whose pointer is null.
        const Case cases[] = { { -1, false }, { 0, false }, { 1, true }, { 2, true }, { 3, false } };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.buffer);
            XTable t;
            XCTLBlockValues::Xwrite (t.table, t.valid, t.updated, c.buffer, var ("out"));

            for (int b = 0; b < 4; ++b)
            {
                const bool target = c.written && b == c.buffer;
                // A fresh table gives the expected state of all that the write must leave alone.
                const XTable untouched;
                EXPECT_EQ (t.valid[b], target || untouched.valid[b]) << b;
                EXPECT_EQ (t.updated[b], target || untouched.updated[b]) << b;
                // Buffer 3 has flags but no value to compare.
                if (b < 3)
                    EXPECT_EQ (t.values[b].toString(), target ? String ("out") : untouched.values[b].toString()) << b;
            }
        }
    }

    TEST (XCTLBlockValuesTest, ReadsOfNoBufferOrNoValueAreEmpty)
    {
        XTable t;
        t.values[1] = var ("7x");
        // Binary data is returned as a stream but reads as number 0 and logic off.
        t.values[2] = var (MemoryBlock ("ab", 2));

        struct Case { int buffer; bool valid; bool updated; double number; bool logic; bool stream; };
        // Flags and values are looked up separately: buffer 3 reports valid and updated, yet reads
        // as 0, off and no stream. A buffer of -1 gives false or 0 throughout.
        const Case cases[] = {
            { -1, false, false, 0.0, false, false },
            { 0, true, true, 5.0, true, false },
            { 1, false, false, 7.0, true, false },    // read although not valid: the caller checks validity
            { 2, true, false, 0.0, false, true },
            { 3, true, true, 0.0, false, false },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.buffer);
            EXPECT_EQ (XCTLBlockValues::XisValid (t.valid, c.buffer), c.valid);
            EXPECT_EQ (XCTLBlockValues::XisUpdated (t.updated, c.buffer), c.updated);
            EXPECT_EQ (XCTLBlockValues::XnumberAt (t.table, c.buffer), c.number);
            EXPECT_EQ (XCTLBlockValues::XlogicAt (t.table, c.buffer), c.logic);
            EXPECT_EQ (XCTLBlockValues::XstreamAt (t.table, t.valid, c.buffer) != nullptr, c.stream);
        }
    }

    TEST (XCTLBlockValuesTest, ReportPairsAreAppendedInOrderWithTheBlocksOwnTargets)
    {
        String first ("/a"), second ("/b");
        Array<String*> targets;
        StringArray texts;
        XCTLBlockValues::Xreport (targets, texts, first, "1");
        XCTLBlockValues::Xreport (targets, texts, second, "2");
        // A target used again gets a new pair; the earlier one is neither replaced nor merged.
        XCTLBlockValues::Xreport (targets, texts, first, "3");

        ASSERT_EQ (targets.size(), 3);
        // Addresses are compared because the list holds pointers to the block's own strings, not
        // copies. Those strings must therefore live as long as the list is read.
        EXPECT_EQ (targets[0], &first);
        EXPECT_EQ (targets[1], &second);
        EXPECT_EQ (targets[2], &first);
        EXPECT_EQ (texts, StringArray ("1", "2", "3"));
    }

    TEST (XCTLBlockValuesTest, NetworkWritesAddressOnlyPresentChannelsOrTheModule)
    {
        struct Case { int channel; int count; bool perChannel; bool moduleWide; };
        // A channel is present when it is below the count, so 2 of 3 is accepted and 3 of 3 is
        // not. 255 means the whole module, even with a count of 0. 254 is an ordinary channel and
        // needs a count of 255.
        const Case cases[] = {
            { 0, 3, true, true }, { 2, 3, true, true }, { 3, 3, false, false }, { 254, 3, false, false },
            { 255, 3, false, true }, { 0, 0, false, false }, { 255, 0, false, true }, { 254, 255, true, true },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (String (c.channel) + " of " + String (c.count));
            EXPECT_EQ (XCTLBlockValues::XisChannelAddress ((uint8) c.channel, (size_t) c.count), c.perChannel);
            EXPECT_EQ (XCTLBlockValues::XisModuleAddress ((uint8) c.channel, c.count), c.moduleWide);
        }
    }

    TEST (XCTLBlockValuesTest, ByteCutsStayInsideTheStream)
    {
        const MemoryBlock ten ("0123456789", 10);
        struct Case { int64 from; int64 length; const char* bytes; };
        // The length is limited to what remains after the start: from 3, a length of 1024 gives 7
        // bytes. A negative start gives nothing rather than a shorter cut. In the last row start
        // plus length would overflow int64, yet the 9 remaining bytes are expected.
        const Case cases[] = {
            { 2, 3, "234" }, { 3, 1024, "3456789" }, { 0, 10, "0123456789" }, { 9, 1, "9" },
            { 10, 1, "" }, { 12, 3, "" }, { -1, 3, "" }, { 4, 0, "" }, { 4, -2, "" },
            { std::numeric_limits<int64>::max(), 1, "" }, { 1, std::numeric_limits<int64>::max(), "123456789" },
        };

        for (const auto& c : cases)
            EXPECT_EQ (XCTLBlockValues::XcutBytes (ten, c.from, c.length).toString(), String (c.bytes))
                << c.from << " " << c.length;
    }

    TEST (XCTLNumbersTest, NearestFloatRoundsPastTheRangeToInfinity)
    {
        const double largest = (double) std::numeric_limits<float>::max();
        // The midpoint between the largest float, (2 - 2^-23) * 2^127, and the next step, 2^128. A
        // tie here rounds to infinity, while the double just below it still rounds to the largest
        // float.
        const double halfway = std::ldexp (2.0 - std::ldexp (1.0, -24), 127);
        constexpr float C_finf = std::numeric_limits<float>::infinity();

        struct Case { double v; float f; };
        const Case cases[] = {
            { 1.5, 1.5f }, { -2.25, -2.25f }, { largest, std::numeric_limits<float>::max() },
            { std::nextafter (halfway, 0.0), std::numeric_limits<float>::max() }, { halfway, C_finf },
            { -halfway, -C_finf }, { 1.0e300, C_finf }, { -1.0e300, -C_finf }, { C_inf, C_finf },
        };

        for (const auto& c : cases)
            EXPECT_EQ (XCTLNumbers::XnearestFloat (c.v), c.f) << c.v;
        // NaN compares unequal even to itself, so it cannot be a row of the table.
        EXPECT_TRUE (std::isnan (XCTLNumbers::XnearestFloat (C_nan)));
    }

    TEST (XCTLNumbersTest, LaterTimesStayInsideTheRange)
    {
        constexpr int64 C_max = std::numeric_limits<int64>::max();
        constexpr int64 C_min = std::numeric_limits<int64>::min();
        struct Case { int64 time; int64 delay; int64 later; };
        // A sum past either end stays at that end: C_max - 10 plus 10 lands exactly on C_max, and
        // plus 11 stays there. Negative delays give earlier times and stop at C_min in the same
        // way.
        const Case cases[] = {
            { 1000, 200, 1200 }, { 1000, 0, 1000 }, { 1000, -300, 700 }, { C_max - 10, 10, C_max },
            { C_max - 10, 11, C_max }, { C_max, 2147483647, C_max }, { C_min + 5, -5, C_min },
            { C_min + 5, -6, C_min }, { C_min, -2147483648LL, C_min }, { C_max, -1, C_max - 1 },
        };

        for (const auto& c : cases)
            EXPECT_EQ (XCTLNumbers::XlaterBy (c.time, c.delay), c.later) << c.time << " + " << c.delay;
    }

    // The tag records an entry's original position, so the test can tell which one left and in
    // what order the others remain.
    struct XDueEntry
    {
        int64 due = 0;
        int tag = 0;
    };

    TEST (XCTLBlockValuesTest, TheFirstDueEntryInListOrderLeavesOnePerCall)
    {
        struct Case { std::vector<int64> dues; int64 now; int taken; std::vector<int> left; };
        // An entry is due when its time is at or before now. List position decides, not the
        // earliest time: with 300, 50, 20 at 100, entry 1 leaves and entry 2 stays, although it is
        // due as well.
        const Case cases[] = {
            { {}, 100, -1, {} },
            { { 200, 300 }, 100, -1, { 0, 1 } },
            { { 100, 50 }, 100, 0, { 1 } },
            { { 300, 50, 20 }, 100, 1, { 0, 2 } },
            { { 300, 400, 100 }, 100, 2, { 0, 1 } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.now);
            std::deque<XDueEntry> waiting;
            for (size_t i = 0; i < c.dues.size(); ++i)
                waiting.push_back ({ c.dues[i], (int) i });

            // With nothing due, the output has to keep this tag of -1, which is also what the
            // table gives as taken.
            XDueEntry taken { -1, -1 };
            EXPECT_EQ (XCTLtakeFirstDue (waiting, c.now, taken), c.taken >= 0);
            EXPECT_EQ (taken.tag, c.taken);

            std::vector<int> left;
            for (const auto& e : waiting)
                left.push_back (e.tag);
            EXPECT_EQ (left, c.left);
        }
    }
}
