// Guarded steps: each failing step is reported with an error report, then the next step runs.
#pragma once

#include <optional>
#include <type_traits>
#include <vector>

#include "app/Dialogs.h"
#include "currency/Failure.h"

namespace quorvel {

class GuardedSteps {
public:
    explicit GuardedSteps(Dialogs& dialogs) : m_dialogs(dialogs) {}

    // Reports the failures of a step that has several of its own (LoadRates), in order.
    void reportAll(const std::vector<Failure>& failures);

    // Reports the failure of one step, if it failed. Returns true when the step succeeded.
    bool report(const std::optional<Failure>& failure);

    // Runs a step that returns std::optional<Failure>, std::vector<Failure> or void.
    template <typename Step>
    void step(Step&& run) {
        using Result = decltype(run());
        if constexpr (std::is_void_v<Result>) {
            run();
        } else if constexpr (std::is_same_v<Result, std::vector<Failure>>) {
            reportAll(run());
        } else {
            report(run());
        }
    }

private:
    Dialogs& m_dialogs;
};

}  // namespace quorvel
