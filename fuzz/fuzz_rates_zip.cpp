// Any bytes as one of the bank's zips: libzip opens and inflates them under the module's own
// bounds, every read ends, and a CSV entry that comes out is read as the bank's file, an accepted
// one always giving eight positive rates.
#include <QByteArray>
#include <QString>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "FuzzChecks.h"
#include "currency/NumberText.h"
#include "currency/ReferenceRates.h"
#include "ui/RatesFileReading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    // Not a copy: the zip is read in place, as the module reads the file it was given.
    const QByteArray zip =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const FetchedFile entry = csvEntryOf(zip);
    if (!entry.ok()) {
        if (entry.refusal.isEmpty()) fuzz::fail("a refused zip says nothing", "");
        return 0;
    }
    if (entry.bytes.size() > MaxReferenceFileBytes)
        fuzz::fail("an entry inflated past the bound", std::to_string(entry.bytes.size()));

    const std::string_view bytes(entry.bytes.constData(), std::size_t(entry.bytes.size()));
    const ReferenceReading reading = readReferenceRates(bytes, CalendarDay{2027, 1, 4});
    if (const auto* day = std::get_if<ReferenceDay>(&reading)) {
        for (const std::string& rate : day->perEuro) {
            const std::optional<double> value = parseFileNumber(rate);
            if (!value || !std::isfinite(*value) || !(*value > 0))
                fuzz::fail("accepted a rate that is not a positive number", rate);
        }
    }
    return 0;
}
