// The four-decimal fixed-point number.
#include "currency/FourDecimal.h"

#include <charconv>
#include <cmath>
#include <string>

namespace quorvel {

std::optional<FourDecimal> FourDecimal::fromDouble(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    // The whole units and the fraction apart: scaling the whole value by 10000 in double would
    // lose the last digits from about 900 000 000 000 up (922337203685477 would show as
    // 922337203685476.9664). Both parts are exact; only the fraction is scaled.
    constexpr double MaxUnits = 922337203685477.0;  // MaxTicks / 10000
    const double units = std::trunc(value);
    if (units > MaxUnits || units < -MaxUnits) return std::nullopt;
    // The fraction is rounded once scaled: a tie is a scaled fraction of exactly .5.
    const double scaled = (value - units) * 10000.0;
    const double floor = std::floor(scaled);
    const double fraction = scaled - floor;
    double rounded = floor;
    if (fraction > 0.5) {
        rounded = floor + 1.0;
    } else if (fraction == 0.5) {
        rounded = std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;  // ties to the even digit
    }
    // units x 10000 is even, so the parity of the count is the parity of `rounded`.
    const std::int64_t whole = static_cast<std::int64_t>(units) * 10000;
    const std::int64_t part = static_cast<std::int64_t>(rounded);  // -10000 .. 10000
    if (part > 0 && whole > MaxTicks - part) return std::nullopt;
    if (part < 0 && whole < MinTicks - part) return std::nullopt;
    return FourDecimal(whole + part);
}

double FourDecimal::toDouble() const { return static_cast<double>(m_ticks) / 10000.0; }

std::string FourDecimal::text(std::string_view sep) const {
    std::string result;
    appendText(result, sep);
    return result;
}

void FourDecimal::appendText(std::string& out, std::string_view sep) const {
    const bool negative = m_ticks < 0;
    // Work on the magnitude as unsigned, so the smallest count has a magnitude too.
    const std::uint64_t magnitude = negative ? static_cast<std::uint64_t>(-(m_ticks + 1)) + 1U
                                             : static_cast<std::uint64_t>(m_ticks);
    if (negative) out += '-';
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, magnitude / 10000U).ptr;
    out.append(digits, static_cast<std::size_t>(end - digits));
    std::uint64_t fraction = magnitude % 10000U;
    if (fraction != 0) {
        char decimals[4];
        for (int k = 3; k >= 0; --k) {
            decimals[k] = static_cast<char>('0' + fraction % 10U);
            fraction /= 10U;
        }
        std::size_t count = 4;
        while (decimals[count - 1] == '0') --count;
        out += sep;
        out.append(decimals, count);
    }
}

}  // namespace quorvel
