// Placeholder until this part of the core is written.
#include "conversion/AmountKeypad.h"

namespace quorvel {}  // namespace quorvel
