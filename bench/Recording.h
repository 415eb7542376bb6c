// What the two benchmark programs share: a console reporter that also keeps every repetition's
// time in nanoseconds by benchmark name, and the median with the extremes of such a series.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace quorvel::bench {

// Whether a run ended with SkipWithError. Google Benchmark 1.8 replaces the run's error_occurred
// flag with skipped, which also tells an error from a skip asked for with SkipWithMessage.
template <typename Run>
bool endedInError(const Run& run) {
    if constexpr (requires { run.error_occurred; }) {
        return run.error_occurred;
    } else {
        using Skipped = decltype(run.skipped);
        return run.skipped == Skipped::SkippedWithError;
    }
}

class RecordingReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (endedInError(run)) {
                ++m_errors;
                continue;
            }
            if (run.run_type != Run::RT_Iteration) continue;
            const double ns = run.GetAdjustedRealTime() * unitToNs(run.time_unit);
            m_times[run.run_name.function_name].push_back(ns);
        }
    }

    // The repetitions' times of one benchmark, or nothing when it did not run.
    const std::vector<double>* times(const std::string& name) const {
        const auto it = m_times.find(name);
        return it == m_times.end() || it->second.empty() ? nullptr : &it->second;
    }

    int errors() const { return m_errors; }

private:
    static double unitToNs(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kNanosecond:
                return 1.0;
            case benchmark::kMicrosecond:
                return 1e3;
            case benchmark::kMillisecond:
                return 1e6;
            case benchmark::kSecond:
                return 1e9;
        }
        return 1.0;
    }

    std::map<std::string, std::vector<double>> m_times;
    int m_errors = 0;
};

struct Spread {
    double median;
    double min;
    double max;
};

inline Spread spread(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    return {median, values.front(), values.back()};
}

// Runs the benchmarks given on the command line through `reporter`; 1 when an argument is not
// the library's.
inline int runBenchmarks(int& argc, char** argv, RecordingReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace quorvel::bench
