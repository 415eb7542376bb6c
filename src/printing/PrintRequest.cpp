// Placeholder until this part of the core is written.
#include "printing/PrintRequest.h"

namespace quorvel {}  // namespace quorvel
