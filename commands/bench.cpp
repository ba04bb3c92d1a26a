#include "commands/bench.h"

#include <cstdio>

// Placeholder until the search lands.
int RunBench(int) {
    std::fprintf(stderr, "kestrel-engine: bench is not available yet\n");
    return 2;
}
