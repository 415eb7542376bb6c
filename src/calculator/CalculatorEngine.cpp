// Placeholder until this part of the core is written.
#include "calculator/CalculatorEngine.h"

namespace quorvel {}  // namespace quorvel
