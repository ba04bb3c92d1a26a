// Leaf counts of the move generator: the position engine's regression signature.
#pragma once

#include <cstdint>

// Leaves below the current position at depth (generate, filter, make).
uint64_t Perft(int depth, int ply);
// The perft mode of kestrel-engine: argv after "perft". Returns the exit status.
int RunPerft(int argc, char** argv);
