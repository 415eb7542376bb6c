// Any bytes as one of the bank's rate files: every read ends, and an accepted file always gives a
// real day and eight positive rates whose texts in quotation units keep the file's digits.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "FuzzChecks.h"
#include "currency/CurrencyTable.h"
#include "currency/NumberText.h"
#include "currency/ReferenceRates.h"

namespace {

using namespace quorvel;

// The digits of a number text without its point and leading zeros: a shift must keep them all.
std::string significantDigits(std::string_view text) {
    std::string digits;
    for (char c : text)
        if (c != '.') digits += c;
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string() : digits.substr(first);
}

void checkPositive(std::string_view text, const char* what) {
    const std::optional<double> value = parseFileNumber(text);
    if (!value || !std::isfinite(*value) || !(*value > 0)) fuzz::fail(what, text);
}

bool isUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return false;
        i += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    constexpr CalendarDay today{2027, 1, 4};
    const ReferenceReading reading = readReferenceRates(bytes, today);

    if (const auto* refusal = std::get_if<ReferenceRefusal>(&reading)) {
        // The sentence goes into a message box as it is.
        if (refusal->reason.empty() || !isUtf8(refusal->reason))
            fuzz::fail("refusal without a readable reason", refusal->reason);
        return 0;
    }

    const ReferenceDay& day = std::get<ReferenceDay>(reading);
    if (day.date.year < 1000 || day.date.month < 1 || day.date.month > 12 || day.date.day < 1 ||
        day.date.day > 31 || day.date > CalendarDay{2027, 1, 5})
        fuzz::fail("accepted an impossible day", frenchDate(day.date));
    const std::array<std::string, FloatingCount> texts = inQuotationUnits(day);
    const std::array<int, FloatingCount> rows = floatingRows();
    for (std::size_t i = 0; i < FloatingCount; ++i) {
        checkPositive(day.perEuro[i], "rate per euro is not a positive number");
        checkPositive(texts[i], "rate in quotation units is not a positive number");
        if (significantDigits(texts[i]) != significantDigits(day.perEuro[i]))
            fuzz::fail("the shift changed the digits", texts[i]);
        const double perEuro = *parseFileNumber(day.perEuro[i]);
        const double shifted = *parseFileNumber(texts[i]) * currencyAt(rows[i]).unit;
        if (std::fabs(shifted - perEuro) > perEuro * 1e-12)
            fuzz::fail("the shift is not the quotation unit's", texts[i]);
    }
    std::array<std::optional<double>, FloatingCount> current{};
    current[0] = 1e-300;
    current[7] = 1.3373;
    const std::string message = importMessage(day, today, current, ",");
    if (!isUtf8(message)) fuzz::fail("message is not text", message);
    return 0;
}
