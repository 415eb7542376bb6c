// Tests that run twice: with a comma and with a point as the locale's decimal separator.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/Separator.h"

namespace quorvel::test {

// A fixture whose parameter is the separator, "," or ".". Its expected texts are written with
// `marker` for the separator: a comma, unless the fixture's own texts hold commas and points of
// their own and it sets another mark in its constructor.
class BySeparator : public ::testing::TestWithParam<std::string> {
protected:
    const std::string& sep() const { return GetParam(); }
    // The separator of the other usual locale, which is no separator in this run.
    std::string otherSep() const { return sep() == "," ? "." : ","; }
    // `text` with each marker written as this run's separator.
    std::string loc(std::string_view text) const { return withSeparator(text, sep(), marker); }

    char marker = SeparatorMark;
};

// The two runs: INSTANTIATE_TEST_SUITE_P(Separators, Fixture, separators(), separatorName).
inline ::testing::internal::ParamGenerator<std::string> separators() {
    return ::testing::Values(std::string(","), std::string("."));
}

// "Comma" or "Point": the run's name in the test's full name.
inline std::string separatorName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param == "," ? "Comma" : "Point";
}

}  // namespace quorvel::test
