// kestrel-engine: the engine without the handheld front end.
//   kestrel-engine                      the console (text and xboard protocol)
//   kestrel-engine perft DEPTH [FEN] [--divide]
//   kestrel-engine bench [DEPTH [THREADS [MEGABYTES]]]
//   kestrel-engine solve FILE [SECONDS]   an EPD test suite, SECONDS per position
//   kestrel-engine annotate IN OUT [SECONDS]   every game of IN reviewed into OUT
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "commands/annotate.h"
#include "commands/bench.h"
#include "commands/commands.h"
#include "commands/console.h"
#include "commands/perft.h"
#include "commands/program_folder.h"
#include "commands/testutil.h"
#include "search/threads.h"

// argv's number in [low, high], else -1.
static long ReadArgument(const char* text, long low, long high) {
    char* end = nullptr;
    long n = std::strtol(text, &end, 10);
    return (end == text || *end || n < low || n > high) ? -1 : n;
}

static int Usage() {
    std::fprintf(stderr,
                 "usage: kestrel-engine [perft DEPTH [FEN] [--divide] | bench [DEPTH [THREADS "
                 "[MEGABYTES]]] | solve FILE [SECONDS] | annotate IN OUT [SECONDS]]\n");
    return 2;
}

int main(int argc, char** argv) {
    UseInstalledBook();
    if (argc < 2) return RunConsole();
    if (std::strcmp(argv[1], "perft") == 0) return RunPerft(argc - 2, argv + 2);
    if (std::strcmp(argv[1], "bench") == 0) {
        if (argc > 5) return Usage();
        long depth = argc > 2 ? ReadArgument(argv[2], 1, 60) : 0;
        if (depth < 0) {
            std::fprintf(stderr, "kestrel-engine: bench depth must be 1 to 60\n");
            return 2;
        }
        long threads = argc > 3 ? ReadArgument(argv[3], 1, MAX_SEARCH_THREADS) : 1;
        if (threads < 0) {
            std::fprintf(stderr, "kestrel-engine: bench threads must be 1 to %d\n",
                         MAX_SEARCH_THREADS);
            return 2;
        }
        long megabytes = argc > 4 ? ReadArgument(argv[4], 1, MAX_HASH_MEGABYTES) : 0;
        if (megabytes < 0) {
            std::fprintf(stderr, "kestrel-engine: bench table size must be 1 to %d megabytes\n",
                         MAX_HASH_MEGABYTES);
            return 2;
        }
        return RunBench(int(depth), int(threads), int(megabytes));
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
    if (std::strcmp(argv[1], "annotate") == 0) return RunAnnotate(argc - 2, argv + 2);
    return Usage();
}
