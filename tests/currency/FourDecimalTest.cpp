// Tests of the four-decimal fixed-point number: rounding, range and texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "currency/FourDecimal.h"

namespace quorvel {
namespace {

TEST(FourDecimalTest, RoundsToTheNearestTenThousandthTiesToEven) {
    struct Case {
        double value;
        std::int64_t ticks;
    };
    const Case cases[] = {
        {0.03125, 312},          // exactly halfway: the even 2 wins
        {0.09375, 938},          // exactly halfway: the even 8 wins
        {0.15625, 1562},         //
        {0.21875, 2188},         //
        {-0.03125, -312},        // negative ties go to the even digit too
        {-0.09375, -938},        //
        {2.03125, 20312},        // with whole units before the fraction
        {-3.09375, -30938},      //
        {100.0 / 6.5, 153846},   // 15.384615...
        {1.0 / 6.5, 1538},       // 0.153846...
        {1.0 / 0.0195, 512821},  // 51.282051...
        {0.03126, 313},          //
        {0.03124, 312},          //
        {-0.00004, 0},           // no negative zero
        {65.0, 650000},          //
        {0.0, 0},                //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const std::optional<FourDecimal> rounded = FourDecimal::fromDouble(c.value);
        ASSERT_TRUE(rounded.has_value());
        EXPECT_EQ(rounded->ticks(), c.ticks);
    }
}

TEST(FourDecimalTest, RangeEndsAtTheSigned64BitCount) {
    struct Case {
        double value;
        std::optional<std::int64_t> ticks;
    };
    const Case cases[] = {
        // 922337203685477.5 is exact and within; the next double, 922337203685477.625, is beyond
        // the largest count (.5807), and its negative beyond the smallest (-.5808).
        {922337203685477.5, 9223372036854775000},
        {922337203685477.625, std::nullopt},
        {-922337203685477.5, -9223372036854775000},
        {-922337203685477.625, std::nullopt},
        {-922337203685477.5808, std::nullopt},  // its nearest double is -922337203685477.625
        // Large whole amounts keep every digit.
        {922337203685477.0, 9223372036854770000},
        {500000000000001.0, 5000000000000010000},
        {-922337203685477.0, -9223372036854770000},
        {922337203685478.0, std::nullopt},
        {1e15, std::nullopt},
        {-1e15, std::nullopt},
        {1e300, std::nullopt},
        {std::numeric_limits<double>::max(), std::nullopt},
        {std::numeric_limits<double>::lowest(), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {-std::numeric_limits<double>::infinity(), std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const std::optional<FourDecimal> rounded = FourDecimal::fromDouble(c.value);
        ASSERT_EQ(rounded.has_value(), c.ticks.has_value());
        if (rounded) {
            EXPECT_EQ(rounded->ticks(), *c.ticks);
        }
    }
}

TEST(FourDecimalTest, TextHasTheSeparatorOnlyWithAFraction) {
    struct Case {
        std::int64_t ticks;
        std::string_view expected;  // '#' is the separator
    };
    const Case cases[] = {
        {0, "0"},
        {650000, "65"},
        {153846, "15#3846"},
        {1538, "0#1538"},
        {3000, "0#3"},
        {10, "0#001"},
        {1, "0#0001"},
        {-5000, "-0#5"},
        {-1, "-0#0001"},
        {-650000, "-65"},
        {FourDecimal::MaxTicks, "922337203685477#5807"},
        {FourDecimal::MinTicks, "-922337203685477#5808"},
    };
    for (const std::string sep : {",", "."}) {
        for (const Case& c : cases) {
            std::string expected(c.expected);
            if (const auto at = expected.find('#'); at != std::string::npos)
                expected.replace(at, 1, sep);
            SCOPED_TRACE(expected);
            EXPECT_EQ(FourDecimal::fromTicks(c.ticks).text(sep), expected);
            std::string appended = "x";
            FourDecimal::fromTicks(c.ticks).appendText(appended, sep);
            EXPECT_EQ(appended, "x" + expected);
        }
    }
}

}  // namespace
}  // namespace quorvel
