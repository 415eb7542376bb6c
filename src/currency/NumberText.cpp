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

// Parses [-+]digits[.digits][(e|E)[-+]digits] where '.' stands for `sep`, whole text only.
// At least one digit before or after the separator; the separator may end the mantissa.
std::optional<double> parseNumber(std::string_view text, std::string_view sep, bool allowPlus) {
    if (text.empty() || sep.empty()) return std::nullopt;
    std::size_t i = 0;
    bool negative = false;
    if (text[i] == '-' || (allowPlus && text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t intBegin = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    const std::size_t intEnd = i;
    std::size_t fracBegin = i;
    std::size_t fracEnd = i;
    const bool hasSeparator = text.substr(i, sep.size()) == sep;
    if (hasSeparator) {
        i += sep.size();
        fracBegin = i;
        while (i < text.size() && isDigit(text[i])) ++i;
        fracEnd = i;
    }
    if (intEnd == intBegin && fracEnd == fracBegin) return std::nullopt;
    std::size_t expBegin = i;  // the exponent's sign and digits, after the 'e'
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        expBegin = ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        const std::size_t digitsBegin = i;
        while (i < text.size() && isDigit(text[i])) ++i;
        if (i == digitsBegin) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;

    // The same number, unsigned, with '.' as separator, for from_chars (which accepts '53.' and
    // '.5'). Keypad amounts are short; a long field of the rates file takes the heap.
    const std::size_t length = (intEnd - intBegin) + 1 + (fracEnd - fracBegin) +
                               (expBegin < text.size() ? 1 + text.size() - expBegin : 0);
    char local[128];
    std::string heap;
    char* plain = local;
    if (length > sizeof local) {
        heap.resize(length);
        plain = heap.data();
    }
    std::size_t n = 0;
    for (std::size_t k = intBegin; k < intEnd; ++k) plain[n++] = text[k];
    if (hasSeparator) plain[n++] = '.';
    for (std::size_t k = fracBegin; k < fracEnd; ++k) plain[n++] = text[k];
    if (expBegin < text.size()) {
        plain[n++] = 'e';
        for (std::size_t k = expBegin; k < text.size(); ++k) plain[n++] = text[k];
    }

    double value = 0.0;
    const auto [end, error] = std::from_chars(plain, plain + n, value, std::chars_format::general);
    if (end != plain + n) return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        // Too small to hold is zero, too large to hold is no number at all. The decimal
        // magnitude of the leading digit tells them apart: it is far below or far above zero.
        long long magnitude = 0;
        std::size_t k = intBegin;
        while (k < intEnd && text[k] == '0') ++k;
        if (k < intEnd) {
            magnitude = static_cast<long long>(intEnd - k) - 1;
        } else {
            k = fracBegin;
            while (k < fracEnd && text[k] == '0') ++k;
            if (k == fracEnd) return negative ? -0.0 : 0.0;  // all zeros: never out of range
            magnitude = -static_cast<long long>(k - fracBegin) - 1;
        }
        if (expBegin < text.size()) {
            std::size_t e = expBegin;
            const bool expNegative = text[e] == '-';
            if (text[e] == '-' || text[e] == '+') ++e;
            long long exponent = 0;
            for (; e < text.size() && exponent < 1'000'000'000LL; ++e)
                exponent = exponent * 10 + (text[e] - '0');
            magnitude += expNegative ? -exponent : exponent;
        }
        if (magnitude >= 0) return std::nullopt;
        return negative ? -0.0 : 0.0;
    }
    if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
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
