#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLBlockSupport.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace
{
    constexpr double C_nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double C_inf = std::numeric_limits<double>::infinity();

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
        EXPECT_TRUE (XCTLNumbers::XthousandthsOf (1.0004, k));
        EXPECT_EQ (k, 1000);
        EXPECT_TRUE (XCTLNumbers::XthousandthsOf (-0.0019, k));
        EXPECT_EQ (k, -1);
        EXPECT_FALSE (XCTLNumbers::XthousandthsOf (1.0e17, k));
        EXPECT_FALSE (XCTLNumbers::XthousandthsOf (C_nan, k));

        uint32 s = 9;
        EXPECT_TRUE (XCTLNumbers::XselectionOf (2.9, s));
        EXPECT_EQ (s, 2u);
        EXPECT_TRUE (XCTLNumbers::XselectionOf (-1.0, s));
        EXPECT_EQ (s, 4294967295u);
        EXPECT_TRUE (XCTLNumbers::XselectionOf (4294967297.0, s));
        EXPECT_EQ (s, 1u);
        EXPECT_FALSE (XCTLNumbers::XselectionOf (C_nan, s));
        EXPECT_EQ (s, 0u);
    }
}
