// Guarded steps: a step that can fail has each of its failures reported, then the next step runs.
#pragma once

#include <optional>
#include <type_traits>
#include <vector>

#include "app/Dialogs.h"
#include "currency/Failure.h"

namespace quorvel {

// Guards the steps of a handler that can fail on outside conditions (the rates file, the
// printer); the handler's other steps cannot fail and are plain calls.
class GuardedSteps {
public:
    explicit GuardedSteps(Dialogs& dialogs) : m_dialogs(dialogs) {}

    // Runs a step that returns its failures: one at most (std::optional<Failure>), reported if
    // there is one, or several of its own (std::vector<Failure>, LoadRates), reported in order.
    template <typename Step>
    void step(Step&& run) {
        using Result = decltype(run());
        static_assert(std::is_same_v<Result, std::optional<Failure>> ||
                          std::is_same_v<Result, std::vector<Failure>>,
                      "a step that cannot fail needs no guard");
        if constexpr (std::is_same_v<Result, std::vector<Failure>>) {
            for (Failure failure : run()) m_dialogs.report(failure);
        } else if (const std::optional<Failure> failure = run()) {
            m_dialogs.report(*failure);
        }
    }

private:
    Dialogs& m_dialogs;
};

}  // namespace quorvel
