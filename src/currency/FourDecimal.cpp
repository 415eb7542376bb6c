// The four-decimal fixed-point number.
#include "currency/FourDecimal.h"

#include <cmath>
#include <string>

namespace quorvel {

std::optional<FourDecimal> FourDecimal::fromDouble(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double scaled = value * 10000.0;
    // The range of a signed 64-bit count; 2^63 itself is one beyond the largest count.
    constexpr double Limit = 9223372036854775808.0;
    const double floor = std::floor(scaled);
    const double fraction = scaled - floor;
    double rounded = floor;
    if (fraction > 0.5) {
        rounded = floor + 1.0;
    } else if (fraction == 0.5) {
        rounded = std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;  // ties to the even digit
    }
    if (rounded < -Limit || rounded >= Limit) return std::nullopt;
    return FourDecimal(static_cast<std::int64_t>(rounded));
}

double FourDecimal::toDouble() const { return static_cast<double>(m_ticks) / 10000.0; }

std::string FourDecimal::text(std::string_view sep) const {
    const bool negative = m_ticks < 0;
    // Work on the magnitude as unsigned, so the smallest count has a magnitude too.
    const std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(m_ticks + 1)) + 1U : static_cast<std::uint64_t>(m_ticks);
    std::string result = negative ? "-" : "";
    result += std::to_string(magnitude / 10000U);
    std::uint64_t fraction = magnitude % 10000U;
    if (fraction != 0) {
        std::string decimals = std::to_string(fraction);
        decimals.insert(0, 4 - decimals.size(), '0');
        while (decimals.back() == '0') decimals.pop_back();
        result += std::string(sep) + decimals;
    }
    return result;
}

}  // namespace quorvel
