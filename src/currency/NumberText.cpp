// Locale number texts and the rates file's number form, without the C locale's settings: the
// windowing toolkit sets the process locale, so nothing here uses strtod or printf.
#include "currency/NumberText.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace quorvel {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The parts of a number text: [-+]digits[.digits][(e|E)[-+]digits], where '.' stands for the
// separator.
struct NumberParts {
    bool negative = false;
    bool hasSeparator = false;
    std::string_view intDigits;
    std::string_view fracDigits;
    std::string_view exponent;  // the exponent's sign and digits after the 'e'; empty without one
};

std::string_view digitsFrom(std::string_view text, std::size_t& i) {
    const std::size_t begin = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    return text.substr(begin, i - begin);
}

// Scan: the parts of the whole text, or nothing when it is not of that form. At least one digit
// before or after the separator; the separator may end the mantissa; an exponent has digits.
std::optional<NumberParts> scanNumber(std::string_view text, std::string_view sep, bool allowPlus) {
    if (text.empty() || sep.empty()) return std::nullopt;
    NumberParts parts;
    std::size_t i = 0;
    if (text[i] == '-' || (allowPlus && text[i] == '+')) {
        parts.negative = text[i] == '-';
        ++i;
    }
    parts.intDigits = digitsFrom(text, i);
    parts.hasSeparator = text.substr(i, sep.size()) == sep;
    if (parts.hasSeparator) {
        i += sep.size();
        parts.fracDigits = digitsFrom(text, i);
    }
    if (parts.intDigits.empty() && parts.fracDigits.empty()) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        const std::size_t expBegin = ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        if (digitsFrom(text, i).empty()) return std::nullopt;
        parts.exponent = text.substr(expBegin, i - expBegin);
    }
    if (i != text.size()) return std::nullopt;
    return parts;
}

// Normalise: the same number, unsigned, with '.' as separator, for from_chars (which accepts
// '53.' and '.5'). Keypad amounts are short and stay on the stack; a long field of the rates file
// takes the heap.
class PlainNumber {
public:
    explicit PlainNumber(const NumberParts& parts) {
        const std::size_t length = parts.intDigits.size() + 1 + parts.fracDigits.size() +
                                   (parts.exponent.empty() ? 0 : 1 + parts.exponent.size());
        char* plain = m_local;
        if (length > sizeof m_local) {
            m_heap.resize(length);
            plain = m_heap.data();
        }
        std::size_t n = 0;
        const auto append = [&](std::string_view part) {
            for (const char c : part) plain[n++] = c;
        };
        append(parts.intDigits);
        if (parts.hasSeparator) plain[n++] = '.';
        append(parts.fracDigits);
        if (!parts.exponent.empty()) {
            plain[n++] = 'e';
            append(parts.exponent);
        }
        m_text = std::string_view(plain, n);
    }
    PlainNumber(const PlainNumber&) = delete;
    PlainNumber& operator=(const PlainNumber&) = delete;

    std::string_view text() const { return m_text; }

private:
    char m_local[128];
    std::string m_heap;
    std::string_view m_text;
};

// The decimal magnitude of a number's leading digit (0 for 1 to 9.99, -1 for 0.1 to 0.999),
// exponent included; nothing when every digit is zero.
std::optional<long long> leadingMagnitude(const NumberParts& parts) {
    long long magnitude = 0;
    const std::size_t intZeros = parts.intDigits.find_first_not_of('0');
    if (intZeros != std::string_view::npos) {
        magnitude = static_cast<long long>(parts.intDigits.size() - intZeros) - 1;
    } else {
        const std::size_t fracZeros = parts.fracDigits.find_first_not_of('0');
        if (fracZeros == std::string_view::npos) return std::nullopt;
        magnitude = -static_cast<long long>(fracZeros) - 1;
    }
    if (!parts.exponent.empty()) {
        std::string_view digits = parts.exponent;
        const bool expNegative = digits.front() == '-';
        if (digits.front() == '-' || digits.front() == '+') digits.remove_prefix(1);
        long long exponent = 0;
        for (std::size_t e = 0; e < digits.size() && exponent < 1'000'000'000LL; ++e)
            exponent = exponent * 10 + (digits[e] - '0');
        magnitude += expNegative ? -exponent : exponent;
    }
    return magnitude;
}

// Classify: the value of the plain form with the number's sign. Too small to hold is zero, too
// large to hold is no number at all, and so is a result that is not finite.
std::optional<double> classifyNumber(const NumberParts& parts, std::string_view plain) {
    const double zero = parts.negative ? -0.0 : 0.0;
    double value = 0.0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value,
                                              std::chars_format::general);
    if (end != plain.data() + plain.size()) return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        // The decimal magnitude of the leading digit tells them apart: it is far below or far
        // above zero.
        const std::optional<long long> magnitude = leadingMagnitude(parts);
        if (!magnitude) return zero;  // all zeros: never out of range
        if (*magnitude >= 0) return std::nullopt;
        return zero;
    }
    if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
    return parts.negative ? -value : value;
}

// Parses [-+]digits[.digits][(e|E)[-+]digits] where '.' stands for `sep`, whole text only.
std::optional<double> parseNumber(std::string_view text, std::string_view sep, bool allowPlus) {
    const std::optional<NumberParts> parts = scanNumber(text, sep, allowPlus);
    if (!parts) return std::nullopt;
    const PlainNumber plain(*parts);
    return classifyNumber(*parts, plain.text());
}

}  // namespace

std::optional<double> parseLocaleNumber(std::string_view text, std::string_view sep) {
    return parseNumber(text, sep, false);
}

std::optional<double> parseFileNumber(std::string_view field) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!field.empty() && blank(field.front())) field.remove_prefix(1);
    while (!field.empty() && blank(field.back())) field.remove_suffix(1);
    return parseNumber(field, ".", true);
}

bool appendGeneral(std::string& out, double value, std::string_view sep) {
    if (!std::isfinite(value)) return false;
    if (value == 0.0) {
        out += '0';
        return true;
    }
    // Scientific first: it gives the decimal exponent after rounding to 15 digits,
    // "-1.23450000000000e+02".
    char sci[40];
    const auto [sciEnd, error] =
        std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, 14);
    if (error != std::errc()) return false;
    const bool negative = sci[0] == '-';
    const char* p = sci + (negative ? 1 : 0);
    char digits[16];  // the 15 significant digits without the point
    std::size_t count = 0;
    for (; p < sciEnd && *p != 'e'; ++p)
        if (isDigit(*p)) digits[count++] = *p;
    while (count > 1 && digits[count - 1] == '0') --count;
    int exponent = 0;
    const char* expText = p + 1;
    if (*expText == '+') ++expText;
    std::from_chars(expText, sciEnd, exponent);

    const std::string_view significant(digits, count);
    if (negative) out += '-';
    if (exponent >= 15 || exponent < -4) {
        out += significant.front();
        if (count > 1) {
            out += sep;
            out += significant.substr(1);
        }
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) out += '0';
        char expDigits[8];
        const auto expEnd = std::to_chars(expDigits, expDigits + sizeof expDigits, magnitude).ptr;
        out.append(expDigits, static_cast<std::size_t>(expEnd - expDigits));
    } else if (exponent < 0) {
        out += '0';
        out += sep;
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += significant;
    } else {
        const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
        if (count <= intDigits) {
            out += significant;
            out.append(intDigits - count, '0');
        } else {
            out += significant.substr(0, intDigits);
            out += sep;
            out += significant.substr(intDigits);
        }
    }
    return true;
}

std::optional<std::string> formatGeneral(double value, std::string_view sep) {
    std::string text;
    if (!appendGeneral(text, value, sep)) return std::nullopt;
    return text;
}

std::string zeroText(std::string_view sep) { return "0" + std::string(sep); }

}  // namespace quorvel
