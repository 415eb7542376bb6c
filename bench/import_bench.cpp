// One import of the bank's full history as it ships it, eurofxref-hist.zip (about 7,000 days of
// some forty currencies), beside its floor: inflating the same entry with libzip alone. The import
// is what the program does with a chosen file: the rates module reads it (the zip's CSV entry,
// inflated and checked) and the core's reader finds the newest day quoting all eight.
//
// The zip is made here with libzip, in the published form: a header "Date,USD,JPY,...," with a
// comma after the last code, ISO days newest first, working days only, "N/A" where a currency was
// not quoted (the currencies that left or joined over the years). After the benchmarks one line
// gives the import and the floor, as medians over the repetitions, and their ratio:
//   import <median ns> <min ns> <max ns> <floor median ns> <min> <max> <ratio>
#include <benchmark/benchmark.h>
#include <zip.h>

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "Recording.h"
#include "currency/ReferenceRates.h"
#include "ui/ReferenceFiles.h"

#ifndef QUORVEL_BENCH_RATES_MODULE
#error "QUORVEL_BENCH_RATES_MODULE must name the built rates module"
#endif

namespace {

using namespace quorvel;

constexpr int Days = 7000;

// The history's columns, as the bank orders them, each with a rate of its order of size and the
// newest days on which it is "N/A" (counted back from the newest day, 0): a currency that left
// the list, as the lev did in 2026; -1 for one quoted to the end.
struct Column {
    const char* code;
    double rate;
    int quotedUntil;
};

constexpr std::array<Column, 41> Columns{{
    {"USD", 1.1617, -1},   {"JPY", 185.24, -1},   {"BGN", 1.9558, 300},   {"CYP", 0.5853, 4800},
    {"CZK", 24.335, -1},   {"DKK", 7.4672, -1},   {"EEK", 15.6466, 3900}, {"GBP", 0.8712, -1},
    {"HUF", 384.20, -1},   {"LTL", 3.4528, 3000}, {"LVL", 0.7028, 3200},  {"MTL", 0.4293, 4800},
    {"PLN", 4.2210, -1},   {"ROL", 36000, 5100},  {"RON", 5.0830, -1},    {"SEK", 10.7940, -1},
    {"SIT", 239.64, 5000}, {"SKK", 30.126, 4500}, {"CHF", 0.9317, -1},    {"ISK", 145.30, -1},
    {"NOK", 11.7050, -1},  {"HRK", 7.5345, 1000}, {"RUB", 90.123, 1200},  {"TRL", 1700000, 5200},
    {"TRY", 49.123, -1},   {"AUD", 1.7302, -1},   {"BRL", 6.3210, -1},    {"CAD", 1.6010, -1},
    {"CNY", 8.1234, -1},   {"HKD", 9.0330, -1},   {"IDR", 19000.12, -1},  {"ILS", 3.9876, -1},
    {"INR", 99.123, -1},   {"KRW", 1600.45, -1},  {"MXN", 21.345, -1},    {"MYR", 4.8765, -1},
    {"NZD", 1.9012, -1},   {"PHP", 65.432, -1},   {"SGD", 1.5123, -1},    {"THB", 37.123, -1},
    {"ZAR", 20.456, -1},
}};

// The newest day of the file, and the machine's "today" the reader is given: the day after.
constexpr CalendarDay Newest{2027, 1, 4};
constexpr CalendarDay Today{2027, 1, 5};

std::string historyCsv() {
    std::string csv = "Date,";
    for (const Column& column : Columns) csv += std::string(column.code) + ",";
    csv += "\n";
    std::tm day{};
    day.tm_year = Newest.year - 1900;
    day.tm_mon = Newest.month - 1;
    day.tm_mday = Newest.day;
    day.tm_hour = 12;
    std::mktime(&day);
    char text[32];
    for (int back = 0; back < Days;) {
        if (day.tm_wday != 0 && day.tm_wday != 6) {
            std::strftime(text, sizeof text, "%Y-%m-%d", &day);
            csv += text;
            csv += ",";
            for (const Column& column : Columns) {
                if (column.quotedUntil >= 0 && back < column.quotedUntil) {
                    csv += "N/A,";
                    continue;
                }
                // A rate that moves a little from day to day, written with four decimals.
                const double rate = column.rate * (1.0 + 0.0001 * ((back * 7 + 3) % 200 - 100));
                std::snprintf(text, sizeof text, "%.4f,", rate);
                csv += text;
            }
            csv += "\n";
            ++back;
        }
        --day.tm_mday;
        std::mktime(&day);
    }
    return csv;
}

void writeZip(const std::string& path, const std::string& csv) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    zip_source_t* source =
        archive ? zip_source_buffer(archive, csv.data(), csv.size(), 0) : nullptr;
    if (!source || zip_file_add(archive, "eurofxref-hist.csv", source, 0) < 0 ||
        zip_close(archive) != 0) {
        std::fprintf(stderr, "cannot write %s with libzip\n", path.c_str());
        std::exit(1);
    }
}

struct History {
    std::string csv;
    std::string zip;
    ~History() { std::filesystem::remove_all(std::filesystem::path(zip).parent_path()); }
};

const History& history() {
    static const History made = [] {
        History history;
        history.csv = historyCsv();
        char folder[] = "/tmp/quorvel-import-bench.XXXXXX";
        if (!mkdtemp(folder)) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        history.zip = std::string(folder) + "/eurofxref-hist.zip";
        writeZip(history.zip, history.csv);
        return history;
    }();
    return made;
}

const QString Module = QStringLiteral(QUORVEL_BENCH_RATES_MODULE);

void Import(benchmark::State& state) {
    const QString path = QString::fromStdString(history().zip);
    for (auto _ : state) {
        const FetchedFile file = readReferenceFile(path, Module);
        if (!file.ok()) {
            state.SkipWithError(file.refusal.toStdString().c_str());
            return;
        }
        const ReferenceReading reading = readReferenceRates(
            std::string_view(file.bytes.constData(), std::size_t(file.bytes.size())), Today);
        const auto* day = std::get_if<ReferenceDay>(&reading);
        if (!day || day->date != Newest) {
            state.SkipWithError("the history gave no rates for its newest day");
            return;
        }
        benchmark::DoNotOptimize(day);
    }
    state.counters["csv_bytes"] = double(history().csv.size());
}

void InflateOnly(benchmark::State& state) {
    const std::string& path = history().zip;
    std::string bytes(history().csv.size(), '\0');
    for (auto _ : state) {
        int error = 0;
        zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
        zip_file_t* entry = archive ? zip_fopen_index(archive, 0, 0) : nullptr;
        const zip_int64_t read = entry ? zip_fread(entry, bytes.data(), bytes.size()) : -1;
        if (entry) zip_fclose(entry);
        if (archive) zip_discard(archive);
        if (read != zip_int64_t(bytes.size())) {
            state.SkipWithError("libzip did not inflate the entry");
            return;
        }
        benchmark::DoNotOptimize(bytes.data());
    }
}

BENCHMARK(Import)->Unit(benchmark::kMillisecond);
BENCHMARK(InflateOnly)->Unit(benchmark::kMillisecond);

void printSummary(const bench::RecordingReporter& reporter) {
    const std::vector<double>* import = reporter.times("Import");
    const std::vector<double>* floor = reporter.times("InflateOnly");
    if (!import || !floor) {
        std::printf("\nNo summary: a benchmark did not run.\n");
        return;
    }
    const auto [i, il, ih] = bench::spread(*import);
    const auto [f, fl, fh] = bench::spread(*floor);
    std::printf(
        "\nAn import of eurofxref-hist.zip (%d days, %zu currencies, %zu bytes of CSV) against "
        "inflating\nits entry with libzip alone, medians over %zu repetitions:\n",
        Days, Columns.size(), history().csv.size(), import->size());
    std::printf("import %.0f %.0f %.0f %.0f %.0f %.0f %.2f\n", i, il, ih, f, fl, fh, i / f);
}

}  // namespace

int main(int argc, char** argv) {
    bench::RecordingReporter reporter;
    if (bench::runBenchmarks(argc, argv, reporter) != 0) return 1;
    printSummary(reporter);
    // A benchmark that could not run is a failure, so the smoke test sees it.
    return reporter.errors() == 0 ? 0 : 1;
}
