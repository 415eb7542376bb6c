// Tests of the locale number texts (for a comma and a point separator) and the rates file's form.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "currency/NumberText.h"
#include "support/BySeparator.h"

namespace quorvel {
namespace {

// The texts below write the locale's separator as '#'.
class LocaleNumberTest : public test::BySeparator {
protected:
    // Set in the constructor, so the marker is in place before a test body calls loc().
    LocaleNumberTest() { marker = '#'; }
};

// Runs each TEST_P of the suite once per value of test::separators(); the FileNumberTest cases
// further down are plain TESTs and run once.
INSTANTIATE_TEST_SUITE_P(Separators, LocaleNumberTest, test::separators(), test::separatorName);

// Digits may be missing before the separator ("#5") or after it ("12#"), and leading zeros are
// dropped. A value too small for a double still parses, as 0.0, whereas one too large is refused
// in the next test.
TEST_P(LocaleNumberTest, ParsesKeypadTextsAndTheGeneralForm) {
    struct Case {
        std::string_view text;
        double expected;
    };
    // The 1 stands in the 401st decimal place, so the value is 1e-401, below the smallest
    // subnormal of about 4.9e-324.
    const std::string tinyWithoutExponent = "0#" + std::string(400, '0') + "1";
    const Case cases[] = {
        {"12#", 12.0},
        {"12#5", 12.5},
        {"0#", 0.0},
        {"00#", 0.0},
        {"007#", 7.0},
        {"007#50", 7.5},
        {"12", 12.0},
        {"#5", 0.5},
        {"-5#", -5.0},
        {"-0#25", -0.25},
        {"1#5E+20", 1.5e20},
        {"1E-05", 1e-5},
        {"2#5e3", 2500.0},
        {"1#E2", 100.0},
        {"1E-400", 0.0},
        {tinyWithoutExponent, 0.0},  // too small for a double without any exponent
    };
    for (const Case& c : cases) {
        const std::string text = loc(c.text);
        SCOPED_TRACE(text);
        const std::optional<double> value = parseLocaleNumber(text, sep());
        // Must stay an ASSERT: it leaves the test before an empty optional is dereferenced, at the
        // price of skipping the remaining cases.
        ASSERT_TRUE(value.has_value());
        EXPECT_DOUBLE_EQ(*value, c.expected);
    }
}

TEST_P(LocaleNumberTest, RejectsWhatIsNoNumber) {
    const std::string huge = std::string(400, '9') + "E-50";  // 1E+349 despite the minus
    // Held as std::string so that the last entry keeps its NUL: with the explicit length 2 it is
    // '1' plus a NUL, while the bare literal would end at the NUL and read as the valid "1".
    const std::string rejected[] = {
        "",      "-",
        "#",     "-#",
        "+5#",   "abc",
        "1#2#3", "12#5-",
        " 12#",  "12# ",
        "1 000", "1E",
        "1E+",   "1E400",
        huge,    "inf",
        "nan",   "-inf",
        "--1",   "1e5#",
        "0x10",  std::string("1\0", 2),
    };
    for (const std::string& pattern : rejected) {
        const std::string text = loc(pattern);
        SCOPED_TRACE(text);
        EXPECT_FALSE(parseLocaleNumber(text, sep()).has_value());
    }
    // The other locale's separator is no separator here, so '1,5' is no number on an English
    // system and '1.5' none on a French one.
    EXPECT_FALSE(parseLocaleNumber("1" + otherSep() + "5", sep()).has_value());
    EXPECT_FALSE(parseLocaleNumber("12" + otherSep(), sep()).has_value());
}

TEST_P(LocaleNumberTest, FormatsTheGeneralFormWithFifteenSignificantDigits) {
    struct Case {
        double value;
        std::string_view expected;
    };
    // Exponents from -4 to 14 give plain digits, the others the E form with a sign and at least
    // two exponent digits: 0.0001 stays "0#0001", 0.00001 becomes "1E-05". The choice follows the
    // rounding to fifteen digits, and trailing zeros are dropped. Negative zero loses its sign.
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {100.0, "100"},
        {16.25, "16#25"},
        {-2.5, "-2#5"},
        {0.135795, "0#135795"},
        {0.1 + 0.2, "0#3"},  // 0.30000000000000004 has 17 digits
        {1.0 / 3.0, "0#333333333333333"},
        {2.0 / 3.0, "0#666666666666667"},
        {999999999999999.0, "999999999999999"},
        {999999999999999.5, "1E+15"},  // rounds up to sixteen digits, then switches
        {1e15, "1E+15"},
        {123456789012345678.0, "1#23456789012346E+17"},
        {1e100, "1E+100"},
        {0.0001, "0#0001"},
        {0.00012345, "0#00012345"},
        {0.00001, "1E-05"},
        {-1.5e-7, "-1#5E-07"},
        {std::numeric_limits<double>::denorm_min(), "4#94065645841247E-324"},
        {std::numeric_limits<double>::max(), "1#79769313486232E+308"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const std::optional<std::string> text = formatGeneral(c.value, sep());
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, loc(c.expected));
    }
}

TEST_P(LocaleNumberTest, FormatsNoInfinityOrNan) {
    for (double value :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_FALSE(formatGeneral(value, sep()).has_value());
        // Starts non-empty so that a partial write or a clearing before the failure would show up
        // below.
        std::string out = "kept";
        EXPECT_FALSE(appendGeneral(out, value, sep()));
        EXPECT_EQ(out, "kept");
    }
}

TEST_P(LocaleNumberTest, GeneralTextReadsBackToTheSameFifteenDigits) {
    for (double value : {6.55957, 0.0195583, 1936.27, 1e-7, 1.5e20, 123456.789012345}) {
        SCOPED_TRACE(value);
        // Dereferencing the formatted text directly relies on the listed values being finite,
        // since formatGeneral returns nothing for infinity or NaN.
        const std::optional<double> back = parseLocaleNumber(*formatGeneral(value, sep()), sep());
        ASSERT_TRUE(back.has_value());
        // Fifteen digits need not restore the last bits of a double, so the bound is relative: for
        // 123456.789012345 it is about 1.2e-9, just over one unit of the fifteenth digit (1e-9).
        EXPECT_NEAR(*back, value, std::abs(value) * 1e-14);
    }
}

TEST_P(LocaleNumberTest, ZeroTextEndsWithTheSeparator) {
    EXPECT_EQ(zeroText(sep()), "0" + sep());
    // Compares the optional itself with 0.0; an empty one is unequal, so a failed parse fails here
    // too.
    EXPECT_EQ(parseLocaleNumber(zeroText(sep()), sep()), 0.0);
}

// Looser than parseLocaleNumber at the edges: a leading plus and surrounding blanks or tabs are
// accepted here, while "+5#" and " 12#" are refused there.
TEST(FileNumberTest, ReadsWithAPointWhateverTheLocale) {
    struct Case {
        std::string_view field;
        double expected;
    };
    const Case cases[] = {
        {"53.", 53.0},     {"007.", 7.0},      {"1.5", 1.5},    {"0.0195583", 0.0195583},
        {"+1.5", 1.5},     {"-1.5", -1.5},     {" 1.5\t", 1.5}, {".5", 0.5},
        {"1.5e3", 1500.0}, {"1.5E-3", 0.0015}, {"1e-400", 0.0}, {"-1e-400", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const std::optional<double> value = parseFileNumber(c.field);
        ASSERT_TRUE(value.has_value());
        EXPECT_DOUBLE_EQ(*value, c.expected);
    }
}

TEST(FileNumberTest, RejectsFieldsThatAreNoNumber) {
    for (std::string_view field : {"", " ", "1,5", "1e400", "-1e400", "nan", "inf", "-", "+", ".",
                                   "1.5.3", "53..", "1 5", "abc", "0x1A", "1e", "++1"}) {
        SCOPED_TRACE(field);
        EXPECT_FALSE(parseFileNumber(field).has_value());
    }
    // The length 4 takes the NUL into the view; without it the view would stop at "1.5", which is
    // a valid field.
    EXPECT_FALSE(parseFileNumber(std::string_view("1.5\0", 4)).has_value());
}

}  // namespace
}  // namespace quorvel
