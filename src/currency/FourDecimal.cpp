// The four-decimal fixed-point number.
#include "currency/FourDecimal.h"

#include <bit>
#include <charconv>
#include <string>

namespace quorvel {

std::optional<FourDecimal> FourDecimal::fromDouble(double value) {
    // The double is exactly m / 2^s with an integer m below 2^53, and 10000 is 625 x 2^4, so
    // value x 10000 is m x 625 (below 2^63) over 2^(s - 4): it is rounded once, in integers, with
    // no floating-point step that could itself round (0.5 x 1.1789 is 0.58945000000000002949, a
    // hair above the tie, and gives 0.5895).
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int field = static_cast<int>((bits >> 52) & 0x7FF);
    if (field == 0x7FF) return std::nullopt;  // an infinity or a NaN
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    if (field != 0) mantissa |= std::uint64_t{1} << 52;     // subnormals have no hidden bit
    const int shift = 1075 - (field != 0 ? field : 1) - 4;  // s - 4
    const std::uint64_t product = mantissa * 625U;          // value x 10000 = product / 2^shift

    // The magnitude's limit: the smallest count is one further from zero than the largest.
    const std::uint64_t limit = static_cast<std::uint64_t>(MaxTicks) + (negative ? 1U : 0U);
    std::uint64_t count = 0;
    if (shift <= 0) {
        // No fraction left: from 2^48 up, the value is a whole number of ten-thousandths.
        if (shift < -3 || product > (limit >> -shift)) return std::nullopt;
        count = product << -shift;
    } else if (shift < 64) {
        const std::uint64_t rest = product & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        count = product >> shift;
        if (rest > half || (rest == half && (count & 1U) != 0)) ++count;  // ties to the even digit
        if (count > limit) return std::nullopt;
    }
    // From a shift of 64 on, the product (below 2^63) is under half a ten-thousandth: zero.

    if (!negative || count == 0) return FourDecimal(static_cast<std::int64_t>(count));
    // -(count - 1) - 1 reaches the smallest count without overflowing.
    return FourDecimal(-static_cast<std::int64_t>(count - 1U) - 1);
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
