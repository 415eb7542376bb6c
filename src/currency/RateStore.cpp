// Placeholder until this part of the core is written.
#include "currency/RateStore.h"

namespace quorvel {}  // namespace quorvel
