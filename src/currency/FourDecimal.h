// The four-decimal fixed-point number: a signed 64-bit count of ten-thousandths.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

class FourDecimal {
public:
    // Range: -922 337 203 685 477.5808 to 922 337 203 685 477.5807.
    static constexpr std::int64_t MinTicks = INT64_MIN;
    static constexpr std::int64_t MaxTicks = INT64_MAX;

    // The exact value of a double rounded to the nearest 0.0001, a value exactly halfway going to
    // the even last digit. Gives nothing for a NaN, an infinity or a value outside the range (an
    // overflow).
    static std::optional<FourDecimal> fromDouble(double value);

    static constexpr FourDecimal fromTicks(std::int64_t ticks) { return FourDecimal(ticks); }

    constexpr std::int64_t ticks() const { return m_ticks; }
    double toDouble() const;

    // "-" for a negative value, no grouping, the separator only when there is a fraction, no
    // trailing zeros, "0" for zero: 65, 15,3846, 0,1538, -0,5.
    std::string text(std::string_view sep) const;

    // text() appended to `out`, for callers that reuse their strings.
    void appendText(std::string& out, std::string_view sep) const;

    friend constexpr bool operator==(FourDecimal, FourDecimal) = default;

private:
    constexpr explicit FourDecimal(std::int64_t ticks) : m_ticks(ticks) {}
    std::int64_t m_ticks = 0;
};

}  // namespace quorvel
