// Tests of the four-decimal fixed-point number: rounding, range and texts. The rounding is also
// checked against exact rationals (GMP): the double taken at its exact value, times 10000, rounded
// half to even.
#include <gmp.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "currency/FourDecimal.h"
#include "currency/NumberText.h"

namespace quorvel {
namespace {

// The count of ten-thousandths of a double's exact value, rounded half to even, or nothing
// beyond the signed 64-bit count, worked out in GMP's rationals.
class ExactTicks {
public:
    ExactTicks() {
        mpq_init(m_value);
        mpq_init(m_scale);
        mpq_set_ui(m_scale, 10000, 1);
        mpz_init(m_floor);
        mpz_init(m_rest);
    }
    ~ExactTicks() {
        mpq_clear(m_value);
        mpq_clear(m_scale);
        mpz_clear(m_floor);
        mpz_clear(m_rest);
    }
    ExactTicks(const ExactTicks&) = delete;
    ExactTicks& operator=(const ExactTicks&) = delete;

    std::optional<std::int64_t> operator()(double value) {
        static_assert(sizeof(long) == sizeof(std::int64_t), "mpz_get_si must hold the count");
        if (!std::isfinite(value)) return std::nullopt;
        mpq_set_d(m_value, value);  // exact: every finite double is a rational
        mpq_mul(m_value, m_value, m_scale);
        // value x 10000 = floor + rest / denominator, with 0 <= rest < denominator.
        mpz_fdiv_qr(m_floor, m_rest, mpq_numref(m_value), mpq_denref(m_value));
        mpz_mul_2exp(m_rest, m_rest, 1);
        const int versusHalf = mpz_cmp(m_rest, mpq_denref(m_value));
        if (versusHalf > 0 || (versusHalf == 0 && mpz_odd_p(m_floor)))
            mpz_add_ui(m_floor, m_floor, 1);
        if (!mpz_fits_slong_p(m_floor)) return std::nullopt;
        return mpz_get_si(m_floor);
    }

private:
    mpq_t m_value;
    mpq_t m_scale;
    mpz_t m_floor;
    mpz_t m_rest;
};

std::optional<std::int64_t> ticksOf(double value) {
    const std::optional<FourDecimal> rounded = FourDecimal::fromDouble(value);
    if (!rounded) return std::nullopt;
    return rounded->ticks();
}

std::string describe(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.25g (%a)", value, value);
    return text;
}

// Compares a run of doubles with the exact reference; reports the first few that differ and how
// many did.
class AgainstExact {
public:
    void check(double value) {
        ++m_checked;
        const std::optional<std::int64_t> expected = m_exact(value);
        const std::optional<std::int64_t> actual = ticksOf(value);
        if (actual == expected) return;
        if (++m_differing <= 10) {
            ADD_FAILURE() << describe(value) << ": " << (actual ? std::to_string(*actual) : "none")
                          << " ten-thousandths, exactly "
                          << (expected ? std::to_string(*expected) : "none");
        }
    }
    void expectNoneDiffered() const {
        EXPECT_EQ(m_differing, 0) << m_differing << " of " << m_checked << " doubles differ";
    }
    long checked() const { return m_checked; }

private:
    ExactTicks m_exact;
    long m_checked = 0;
    long m_differing = 0;
};

TEST(FourDecimalTest, NearTiesOfRealConversionsRoundTheDoublesExactValue) {
    // The doubles as the calculator and the franc panel make them: the keyed amount in the
    // locale's form, the rate as the rates file holds it, one product or quotient.
    struct Case {
        const char* amount;
        const char* rate;
        bool divide;
        const char* shown;
    };
    const Case cases[] = {
        {"0,5", "1.1789", false, "0,5895"},  // 0.58945000000000002949: above the tie
        {"3,5", "1.1789", false, "4,1261"},  // 4.12614999999999998437: below the tie
        {"0,0001", "2", true, "0,0001"},     // 0.00005000000000000000240: above half of 0.0001
        {"0,8683", "2", true, "0,4341"},     // 0.43414999999999998037: below the tie
    };
    ExactTicks exact;
    for (const Case& c : cases) {
        for (const bool negative : {false, true}) {
            const double amount = *parseLocaleNumber(c.amount, ",") * (negative ? -1.0 : 1.0);
            const double rate = *parseFileNumber(c.rate);
            const double value = c.divide ? amount / rate : amount * rate;
            SCOPED_TRACE(describe(value));
            const std::optional<FourDecimal> rounded = FourDecimal::fromDouble(value);
            ASSERT_TRUE(rounded.has_value());
            EXPECT_EQ(rounded->text(","), (negative ? "-" : "") + std::string(c.shown));
            EXPECT_EQ(rounded->ticks(), exact(value));
        }
    }
}

TEST(FourDecimalTest, HalvesOfTheLastDigitAndTheirNeighboursMatchTheExactReference) {
    // The doubles nearest to k/2 x 0.0001 (the ties and the near-ties a scaling in floating point
    // gets wrong), each with the doubles one ulp above and below, both signs; near zero, then
    // around larger amounts while such doubles still fall within a ulp of the half.
    AgainstExact against;
    const auto checkAround = [&against](double value) {
        for (const double v : {value, -value}) {
            against.check(v);
            against.check(std::nextafter(v, std::numeric_limits<double>::infinity()));
            against.check(std::nextafter(v, -std::numeric_limits<double>::infinity()));
        }
    };
    for (std::int64_t k = 0; k <= 400000; ++k) checkAround(static_cast<double>(k) / 20000.0);
    for (const std::int64_t units :
         {INT64_C(2000), INT64_C(123456789), INT64_C(98765432109), INT64_C(400000000000)}) {
        for (std::int64_t k = units * 20000 - 20000; k <= units * 20000 + 20000; ++k)
            checkAround(static_cast<double>(k) / 20000.0);
    }
    // Exact halves of the last digit that a double holds: odd multiples of 1/20000 whose
    // denominator is a power of two (1/32 = 312.5 ten-thousandths), up to the range's end.
    for (double half = 0.03125; half < 1e15; half = half * 2.0 + 0.03125) checkAround(half);
    against.expectNoneDiffered();
}

TEST(FourDecimalTest, ASweepOfRandomDoublesMatchesTheExactReference) {
    // A fixed seed, so a failure can be replayed. Four kinds of doubles in turn: any bit pattern
    // (every exponent, subnormals, infinities, NaNs); a random mantissa with a binary exponent from
    // tiny to beyond the range; a tick and a half at a random scale, nudged by a few ulps; the
    // product or quotient of a keyed amount and a rate, as the panels make them.
    std::mt19937_64 random(20261220);
    std::uniform_int_distribution<int> exponent(-40, 52);
    std::uniform_int_distribution<int> digits(0, 19);
    std::uniform_int_distribution<int> ulps(-3, 3);
    std::uniform_int_distribution<int> decimals(0, 4);
    std::uniform_int_distribution<std::int64_t> keyed(0, 99999999);
    std::uniform_int_distribution<std::int64_t> rateDigits(1, 9999999);
    constexpr long Count = 4'000'000;
    AgainstExact against;
    for (long n = 0; n < Count; ++n) {
        double value = 0.0;
        switch (n % 4) {
            case 0:
                value = std::bit_cast<double>(random());
                break;
            case 1: {
                const double mantissa =
                    static_cast<double>(random() >> 11) / 9007199254740992.0;  // [0, 1)
                value = std::ldexp(random() % 2 ? mantissa : -mantissa, exponent(random));
                break;
            }
            case 2: {
                // Up to 10^19 ten-thousandths, so past the range's end too.
                const double ticks =
                    std::floor(std::ldexp(static_cast<double>(random() >> 11), -53) *
                               std::pow(10.0, digits(random)));
                value = (ticks + 0.5) / 10000.0;
                for (int step = ulps(random); step != 0; step += step > 0 ? -1 : 1)
                    value = std::nextafter(value, step > 0 ? 1e300 : -1e300);
                if (random() % 2) value = -value;
                break;
            }
            default: {
                const double amount =
                    static_cast<double>(keyed(random)) / std::pow(10.0, decimals(random));
                const double rate = static_cast<double>(rateDigits(random)) / 1e6;
                value = random() % 2 ? amount * rate : amount / rate;
                break;
            }
        }
        against.check(value);
    }
    EXPECT_EQ(against.checked(), Count);
    against.expectNoneDiffered();
}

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
