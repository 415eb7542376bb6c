// Guarded steps and the error report text.
#include "app/GuardedSteps.h"

#include <string>

namespace quorvel {

std::string errorReportText(int number) { return "Erreur numéro " + std::to_string(number) + " ."; }

// Reports in list order, one report per failure; an empty list shows nothing.
void GuardedSteps::reportAll(const std::vector<Failure>& failures) {
    for (Failure f : failures) m_dialogs.report(f);
}

// Returns true when there was nothing to report, false once the failure has been reported.
bool GuardedSteps::report(const std::optional<Failure>& failure) {
    if (!failure) return true;
    m_dialogs.report(*failure);
    return false;
}

}  // namespace quorvel
