// kestrel-engine: the engine without the handheld front end.
//   kestrel-engine                      the console (text and xboard protocol)
//   kestrel-engine perft DEPTH [FEN] [--divide]
//   kestrel-engine bench [DEPTH]
//   kestrel-engine solve FILE [SECONDS]   an EPD test suite, SECONDS per position
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "commands/bench.h"
#include "commands/console.h"
#include "commands/perft.h"
#include "commands/program_folder.h"
#include "commands/testutil.h"

static int Usage() {
    std::fprintf(stderr, "usage: kestrel-engine [perft DEPTH [FEN] [--divide] | bench [DEPTH]]\n");
    return 2;
}

int main(int argc, char** argv) {
    UseInstalledBook();
    if (argc < 2) return RunConsole();
    if (std::strcmp(argv[1], "perft") == 0) return RunPerft(argc - 2, argv + 2);
    if (std::strcmp(argv[1], "bench") == 0) {
        int depth = 0;
        if (argc > 2) {
            char* end = nullptr;
            long d = std::strtol(argv[2], &end, 10);
            if (*end || d < 1 || d > 60) {
                std::fprintf(stderr, "kestrel-engine: bench depth must be 1 to 60\n");
                return 2;
            }
            depth = int(d);
        }
        return RunBench(depth);
    }
    if (std::strcmp(argv[1], "solve") == 0 && (argc == 3 || argc == 4)) {
        double seconds = SOLVE_DEFAULT_SECONDS;
        if (argc == 4) {
            char* end = nullptr;
            seconds = std::strtod(argv[3], &end);
            if (end == argv[3] || *end) return Usage();
        }
        return RunSolve(argv[2], seconds);
    }
    return Usage();
}
