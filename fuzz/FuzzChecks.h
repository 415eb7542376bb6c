// Checks shared by the fuzz targets: a failed check aborts, which the fuzzer reports as a crash.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "currency/NumberText.h"
#include "currency/RateStore.h"

namespace quorvel::fuzz {

[[noreturn]] inline void fail(const char* what, std::string_view detail) {
    std::fprintf(stderr, "check failed: %s: '%.*s'\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

// A text shown in a row or a display: empty (no number) or a number in the locale's form.
inline void checkShownNumber(std::string_view text, std::string_view sep) {
    if (text.empty()) return;
    if (!parseLocaleNumber(text, sep)) fail("shown text is not a number", text);
}

// The keypad's readout: a number the locale conversion accepts, a lone "-" waiting for the next
// key, or an amount keyed with more digits than a double holds (the keypad sets no limit): an
// optional "-", digits and one separator.
inline void checkReadout(std::string_view text, std::string_view sep) {
    if (text == "-" || parseLocaleNumber(text, sep)) return;
    std::string_view rest = text;
    if (!rest.empty() && rest.front() == '-') rest.remove_prefix(1);
    const std::size_t at = rest.find(sep);
    if (at == std::string_view::npos) fail("readout without separator", text);
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (i >= at && i < at + sep.size()) continue;
        if (rest[i] < '0' || rest[i] > '9') fail("readout is not a number", text);
    }
}

// An entry of the store is empty, a finite number, a saved text or unusable.
inline void checkEntry(const RateEntry& entry) {
    if (const double* value = std::get_if<double>(&entry); value && !std::isfinite(*value))
        fail("entry is not finite", std::to_string(*value));
}

}  // namespace quorvel::fuzz
