// Locale number texts and the rates file's number form, without the C locale's settings: the
// windowing toolkit sets the process locale, so nothing here uses strtod or printf.
#include "currency/NumberText.h"

#include <charconv>
#include <cmath>
#include <string>

namespace quorvel {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Parses [-+]digits[.digits][(e|E)[-+]digits] where '.' stands for `sep`, whole text only.
// At least one digit before or after the separator; the separator may end the mantissa.
std::optional<double> parseNumber(std::string_view text, std::string_view sep, bool allowPlus) {
    if (text.empty() || sep.empty()) return std::nullopt;
    std::string plain;  // the same number with '.' as separator, for from_chars
    plain.reserve(text.size());
    std::size_t i = 0;
    bool negative = false;
    if (text[i] == '-' || (allowPlus && text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) {
        plain.push_back(text[i++]);
        ++digits;
    }
    if (text.substr(i, sep.size()) == sep) {
        i += sep.size();
        plain.push_back('.');
        while (i < text.size() && isDigit(text[i])) {
            plain.push_back(text[i++]);
            ++digits;
        }
    }
    if (digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain.push_back('e');
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) plain.push_back(text[i++]);
        std::size_t exponentDigits = 0;
        while (i < text.size() && isDigit(text[i])) {
            plain.push_back(text[i++]);
            ++exponentDigits;
        }
        if (exponentDigits == 0) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    if (plain.front() == '.') plain.insert(plain.begin(), '0');
    if (plain.back() == '.') plain.pop_back();
    else if (auto dotE = plain.find(".e"); dotE != std::string::npos) plain.erase(dotE, 1);

    double value = 0.0;
    const char* first = plain.data();
    const char* last = plain.data() + plain.size();
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (end != last) return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        // Too small to hold is zero; too large to hold is no number at all.
        bool allZero = true;
        std::size_t mantissaEnd = plain.find('e');
        for (std::size_t k = 0; k < mantissaEnd && k < plain.size(); ++k)
            if (isDigit(plain[k]) && plain[k] != '0') allZero = false;
        const bool tiny = plain.find("e-") != std::string::npos;
        if (!tiny && !allZero) return std::nullopt;
        value = 0.0;
    } else if (error != std::errc()) {
        return std::nullopt;
    }
    if (!std::isfinite(value)) return std::nullopt;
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

std::optional<std::string> formatGeneral(double value, std::string_view sep) {
    if (!std::isfinite(value)) return std::nullopt;
    if (value == 0.0) return std::string("0");
    char buffer[64];
    // Scientific first: it gives the decimal exponent after rounding to 15 digits.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::scientific, 14);
    if (error != std::errc()) return std::nullopt;
    std::string sci(buffer, end);  // "-1.23450000000000e+02"
    const std::size_t ePos = sci.find('e');
    const int exponent = std::stoi(sci.substr(ePos + 1));
    std::string mantissa = sci.substr(0, ePos);
    const bool negative = mantissa.front() == '-';
    if (negative) mantissa.erase(0, 1);
    std::string digits;  // the 15 significant digits without the point
    for (char c : mantissa)
        if (isDigit(c)) digits.push_back(c);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string result = negative ? "-" : "";
    if (exponent >= 15 || exponent < -4) {
        result += digits.substr(0, 1);
        if (digits.size() > 1) result += std::string(sep) + digits.substr(1);
        result += 'E';
        result += exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) result += '0';
        result += std::to_string(magnitude);
    } else if (exponent < 0) {
        result += "0" + std::string(sep) + std::string(static_cast<std::size_t>(-exponent - 1), '0') +
                  digits;
    } else {
        const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            result += digits + std::string(intDigits - digits.size(), '0');
        } else {
            result += digits.substr(0, intDigits) + std::string(sep) + digits.substr(intDigits);
        }
    }
    return result;
}

std::string zeroText(std::string_view sep) { return "0" + std::string(sep); }

}  // namespace quorvel
