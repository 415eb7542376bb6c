// Placeholder until this part of the core is written.
#include "conversion/ComputeEquivalents.h"

namespace quorvel {}  // namespace quorvel
