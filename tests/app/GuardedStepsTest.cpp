// Guarded steps: every failure reported in order, the steps after it still run.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/GuardedSteps.h"
#include "support/RecordingDialogs.h"

namespace quorvel {
namespace {

// Runs three steps through one GuardedSteps and checks that their failures, returned singly or as
// a list, reach the recording dialogs in order while the later steps still run.
TEST(GuardedSteps, ReportsEachFailureInOrderAndRunsTheNextSteps) {
    test::RecordingDialogs dialogs;
    GuardedSteps steps(dialogs);
    std::vector<int> ran;
    steps.step([&]() -> std::optional<Failure> {
        ran.push_back(2);
        return Failure::FileNotFound;
    });
    steps.step([&]() -> std::vector<Failure> {
        ran.push_back(3);
        return {Failure::BadFileNumber, Failure::InputPastEnd};
    });
    steps.step([&]() -> std::optional<Failure> {
        ran.push_back(4);
        return std::nullopt;
    });

    EXPECT_EQ(ran, (std::vector<int>{2, 3, 4}));
    // The first step gives 53, the second one number per list entry (52, then 62), and the third's
    // nullopt none.
    EXPECT_EQ(dialogs.errorNumbers(), (std::vector<int>{53, 52, 62}));
    // Fatal on a mismatch, so boxes[0] below is never read from an empty list.
    ASSERT_EQ(dialogs.boxes.size(), 3U);
    EXPECT_EQ(dialogs.boxes[0].text, "Erreur numéro 53 .");
    EXPECT_EQ(dialogs.boxes[0].title, "Erreur");
}

}  // namespace
}  // namespace quorvel
