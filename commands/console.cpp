#include "commands/console.h"

#include <cstdio>

// Placeholder until the console lands.
int RunConsole() {
    std::fprintf(stderr, "kestrel-engine: the console is not available yet\n");
    return 2;
}
