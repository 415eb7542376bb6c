// One refresh of a conversion panel (the nineteen rows of ComputeEquivalents) beside its floor:
// formatting nineteen doubles with std::to_chars, in the same binary, and the ratio of the two.
//
// The rates are the default ones (data/Change.txt); the amounts are what a user keys: "100,",
// "1234,56" and "0,5", with the decimal comma of a French system. After the benchmarks, one line
// per base gives the refresh time (the mean over the three amounts), the to_chars time for the
// same amounts and their ratio, as medians over the repetitions:
//   refresh <base> <median ns> <min ns> <max ns> <to_chars median ns> <min> <max> <ratio>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Recording.h"
#include "conversion/ComputeEquivalents.h"
#include "currency/CurrencyTable.h"
#include "currency/RateStore.h"

#ifndef QUORVEL_BENCH_DATA
#error "QUORVEL_BENCH_DATA must name the folder of the default Change.txt"
#endif

namespace {

using namespace quorvel;

struct Base {
    int position;
    const char* code;
};

constexpr std::array<Base, 4> Bases{{{EUR, "EUR"}, {FFR, "FFR"}, {USD, "USD"}, {DEM, "DEM"}}};

struct Amount {
    const char* text;  // as the keypad holds it
    double value;
};

constexpr std::array<Amount, 3> Amounts{{{"100,", 100.0}, {"1234,56", 1234.56}, {"0,5", 0.5}}};

constexpr const char* Separator = ",";

RateStore loadDefaultRates() {
    RateStore store;
    const std::vector<Failure> failures = LoadRates(store, QUORVEL_BENCH_DATA);
    if (!failures.empty()) {
        std::fprintf(stderr, "The default rates in %s/Change.txt did not load (failure %d)\n",
                     QUORVEL_BENCH_DATA, number(failures.front()));
        std::exit(1);
    }
    return store;
}

const RateStore& defaultRates() {
    static const RateStore store = loadDefaultRates();
    return store;
}

// The nineteen numbers the euro panel shows for an amount: A x r(X), in row order.
std::array<double, RateCount> euroRowValues(double amount) {
    std::array<double, RateCount> values{};
    const std::array<int, RateCount> rows = panelRowOrder(EUR);
    for (std::size_t k = 0; k < rows.size(); ++k)
        values[k] = amount * defaultRates().rate(rows[k]).value_or(0.0);
    return values;
}

void refresh(benchmark::State& state, Base base, Amount amount) {
    const RateStore& store = defaultRates();
    const std::array<std::string, RateCount> check =
        ComputeEquivalents(store, base.position, amount.text, Separator);
    if (std::any_of(check.begin(), check.end(), [](const std::string& t) { return t.empty(); })) {
        state.SkipWithError("a row gave no number with the default rates");
        return;
    }
    for (auto _ : state) {
        std::array<std::string, RateCount> rows =
            ComputeEquivalents(store, base.position, amount.text, Separator);
        benchmark::DoNotOptimize(rows);
    }
}

// The floor: the same count of doubles written into buffers, nothing allocated. `precision` 0
// asks for the shortest form that reads back; the panels need 15 significant digits.
void toChars(benchmark::State& state, Amount amount, int precision) {
    std::array<double, RateCount> values = euroRowValues(amount.value);
    benchmark::DoNotOptimize(values);
    std::array<std::array<char, 32>, RateCount> texts{};
    for (auto _ : state) {
        for (std::size_t k = 0; k < values.size(); ++k) {
            char* first = texts[k].data();
            char* last = first + texts[k].size();
            // Not const: Google Benchmark 1.8 deprecates DoNotOptimize on a const value.
            std::to_chars_result result =
                precision > 0
                    ? std::to_chars(first, last, values[k], std::chars_format::general, precision)
                    : std::to_chars(first, last, values[k]);
            benchmark::DoNotOptimize(result.ptr);
        }
        benchmark::ClobberMemory();
    }
}

std::string refreshName(const Base& base, const Amount& amount) {
    return std::string("Refresh/") + base.code + "/" + amount.text;
}

std::string toCharsName(const Amount& amount) {
    return std::string("ToChars19/general15/") + amount.text;
}

// Per repetition, the mean over the three amounts of the runs named by `name`; nothing when a
// benchmark did not run (filtered out or failed).
std::vector<double> meanOverAmounts(const bench::RecordingReporter& reporter,
                                    std::string (*name)(const Amount&, const Base&),
                                    const Base& base) {
    std::vector<const std::vector<double>*> series;
    for (const Amount& amount : Amounts) {
        const std::vector<double>* times = reporter.times(name(amount, base));
        if (!times || times->empty()) return {};
        series.push_back(times);
    }
    std::size_t repetitions = series.front()->size();
    for (const auto* times : series) repetitions = std::min(repetitions, times->size());
    std::vector<double> means;
    for (std::size_t r = 0; r < repetitions; ++r) {
        double sum = 0.0;
        for (const auto* times : series) sum += (*times)[r];
        means.push_back(sum / static_cast<double>(series.size()));
    }
    return means;
}

void printRatios(const bench::RecordingReporter& reporter) {
    const std::vector<double> floor = meanOverAmounts(
        reporter, [](const Amount& a, const Base&) { return toCharsName(a); }, Bases.front());
    if (floor.empty()) {
        std::printf("\nNo ratio: the to_chars benchmarks did not run.\n");
        return;
    }
    const bench::Spread floorSpread = bench::spread(floor);
    std::printf(
        "\nOne panel refresh (19 rows, mean over the amounts \"100,\" \"1234,56\" \"0,5\") against "
        "19 doubles\nformatted with std::to_chars (general, 15 digits), medians over %zu "
        "repetitions:\n",
        floor.size());
    for (const Base& base : Bases) {
        const std::vector<double> times = meanOverAmounts(
            reporter, [](const Amount& a, const Base& b) { return refreshName(b, a); }, base);
        if (times.empty()) continue;
        const bench::Spread s = bench::spread(times);
        const double ratio = s.median / floorSpread.median;
        std::printf("refresh %s %.1f %.1f %.1f %.1f %.1f %.1f %.2f\n", base.code, s.median, s.min,
                    s.max, floorSpread.median, floorSpread.min, floorSpread.max, ratio);
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (const Base& base : Bases)
        for (const Amount& amount : Amounts)
            benchmark::RegisterBenchmark(refreshName(base, amount).c_str(), refresh, base, amount);
    for (const Amount& amount : Amounts) {
        benchmark::RegisterBenchmark(toCharsName(amount).c_str(), toChars, amount, 15);
        benchmark::RegisterBenchmark((std::string("ToChars19/shortest/") + amount.text).c_str(),
                                     toChars, amount, 0);
    }

    bench::RecordingReporter reporter;
    if (bench::runBenchmarks(argc, argv, reporter) != 0) return 1;
    printRatios(reporter);
    // A benchmark that could not run is a failure, so the smoke test sees it.
    return reporter.errors() == 0 ? 0 : 1;
}
