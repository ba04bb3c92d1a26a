// Leaf counts of the move generator: the position engine's regression signature.
#pragma once

#include <cstdint>

#include "position/level_namespace.h"

inline namespace KESTREL_LEVEL_NAMESPACE {

// Leaves below the current position at depth (generate, filter, make), the
// move lists from ply on.
uint64_t Perft(int depth, int ply);

}  // namespace KESTREL_LEVEL_NAMESPACE
