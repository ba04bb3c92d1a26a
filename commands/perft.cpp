/*
 * Parses the perft arguments, starts the engine, sets up an optional FEN and counts leaf nodes
 * with the chosen hot-path perft, timing the run. With --divide it generates the root's legal
 * moves at ply 1, plays each one, counts depth - 1 below it at ply 2, and prints every move's
 * count before the total. The total goes to standard output; the time and rate go to standard
 * error.
 */
#include "commands/lifecycle.h"
#include "commands/perft.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "position/tables.h"
#include "records/epd.h"
#include "search/hot_paths.h"

constexpr int MAX_PERFT_DEPTH = 20;

static int PerftError(const char* what, const std::string& detail) {
    std::fprintf(stderr, "kestrel-engine: %s%s\n", what, detail.c_str());
    return 2;
}

int RunPerft(int argc, char** argv) {
    bool divide = false;
    std::string fen;
    int depth = -1;
    // "--divide" may come anywhere; the first other argument is the depth, and every later one is
    // joined to the FEN with a blank, so a FEN passed as separate shell words still arrives whole.
    for (int i = 0; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--divide")) {
            divide = true;
        } else if (depth < 0) {
            char* end = nullptr;
            long d = std::strtol(argv[i], &end, 10);
            // This rejects text with no digits, trailing text such as "5x", and any depth outside
            // 1 to 20.
            if (end == argv[i] || *end || d < 1 || d > MAX_PERFT_DEPTH)
                return PerftError("perft depth must be a number from 1 to 20, not ", argv[i]);
            depth = int(d);
        } else {
            if (!fen.empty()) fen += ' ';
            fen += argv[i];
        }
    }
    if (depth < 0) return PerftError("usage: kestrel-engine perft DEPTH [FEN] [--divide]", "");

    EngineStart();
    if (!fen.empty()) {
        // The board, side, castling and en-passant fields; move counters are ignored.
        if (SetupFromEpd((fen + " ").c_str()) != 0) return PerftError("malformed FEN: ", fen);
        if (!CheckPosition()) return PerftError("illegal position in FEN: ", fen);
    }

    // The instruction level the search runs at too.
    const HotPaths& hot = ChosenHotPaths();
    auto start = std::chrono::steady_clock::now();
    uint64_t total = 0;
    if (divide) {
        GenerateLegalMoves(1);
        int side = board.sideToMove;
        for (MoveListEntry* e = moveListStart[1]; e < moveListStart[2]; ++e) {
            char text[8];
            std::snprintf(text, sizeof text, "%s", MoveToCoordinates(e->move));
            DoMove(side, &e->move);
            // Ply 2 is used for the reply moves so that they do not overwrite the root list at ply
            // 1 that this loop is still walking.
            uint64_t leaves = hot.perft(depth - 1, 2);
            UndoMove(side ^ 1, &e->move);
            std::printf("%s: %llu\n", text, static_cast<unsigned long long>(leaves));
            total += leaves;
        }
        std::printf("\n");
    } else {
        total = hot.perft(depth, 1);
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%llu\n", static_cast<unsigned long long>(total));
    std::fprintf(stderr, "perft %d: %.3f s, %.1f million leaves per second (%s)\n", depth, seconds,
                 seconds > 0 ? double(total) / seconds / 1e6 : 0.0, hot.name);
    return 0;
}
