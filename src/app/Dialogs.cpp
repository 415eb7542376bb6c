// The text of the error report.
#include "app/Dialogs.h"

#include <string>

namespace quorvel {

std::string errorReportText(int number) { return "Erreur numéro " + std::to_string(number) + " ."; }

}  // namespace quorvel
