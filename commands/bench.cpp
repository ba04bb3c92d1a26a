/*
 * Runs the bench: each of twenty fixed FEN positions is searched to one depth, and the node counts
 * are reported. BenchPosition sets up a position, resets the game state and the engine flags the
 * search reads, and runs Think to a fixed depth with the current thread count. RunBench starts the
 * engine, applies the thread and table size, and calls BenchPosition for each position in order.
 * It prints each count as it comes, then the total, the time and the nodes per second, and shuts
 * the engine down.
 */
#include "commands/bench.h"

#include <chrono>
#include <cstdio>

#include "commands/commands.h"
#include "commands/lifecycle.h"
#include "position/tables.h"
#include "records/epd.h"
#include "search/driver.h"
#include "search/flags.h"
#include "search/game_reset.h"
#include "search/hooks.h"
#include "search/hot_paths.h"
#include "search/search.h"
#include "search/threads.h"

const char* const benchPositions[BENCH_POSITION_COUNT] = {
    // Openings.
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3",
    "rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6 0 2",
    "rnbqkb1r/ppp2ppp/4pn2/3p4/2PP4/2N5/PP2PPPP/R1BQKBNR w KQkq - 2 4",
    // Middlegames.
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r1bq1rk1/pppp1ppp/2n2n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQ1RK1 w - - 0 6",
    "r2q1rk1/pp2bppp/2n1pn2/3p4/3P4/2NBPN2/PP3PPP/R2Q1RK1 w - - 0 10",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "2rq1rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1PN1PN2/PB1QBPPP/2R2RK1 w - - 0 11",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    // Tactics.
    "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1",
    "5rk1/1ppb3p/p1pb4/6q1/3P1p1r/2P1R2P/PP1BQ1P1/5RKN w - - 0 1",
    "r1bq2rk/pp3pbp/2p1p1pQ/7P/3P4/2PB1N2/PP3PP1/R3KR2 w Q - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    // Endgames.
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "8/k7/3p4/p2P1p2/P2P1P2/8/8/K7 w - - 0 1",
    "8/7p/5k2/5p2/p1p2P2/Pr1pPK2/1P1R3P/8 b - - 0 1",
    "1K1k4/1P6/8/8/8/8/r7/2R5 w - - 0 1",
    "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1",
    "8/pp3k2/2p5/8/8/2P5/PP3K2/8 w - - 0 1",
};

uint64_t BenchPosition(int index, int depth) {
    // An index out of range, or a FEN that fails to set up or to pass CheckPosition, returns 0.
    if (index < 0 || index >= BENCH_POSITION_COUNT) return 0;
    if (SetupFromEpd(benchPositions[index]) != 0 || !CheckPosition()) return 0;
    ClearGameState();
    // SOLVE and STOP_SEARCH are cleared and USE_HASH and USE_NULL set for every position, so flags
    // left from earlier cannot change a count.
    for (uint32_t bit : {SOLVE, STOP_SEARCH}) ClearEngineFlag(bit);
    for (uint32_t bit : {USE_HASH, USE_NULL}) SetEngineFlag(bit);
    // The evaluation leans towards the engine's own colour: the side to move.
    computerSide = board.sideToMove;
    // No host poll hook runs during a bench search.
    pollHook = nullptr;
    SearchLimits limits;
    limits.depth = depth;
    limits.threads = searchThreads;
    return Think(limits).nodes;
}

int RunBench(int depth, int threads, int megabytes) {
    if (depth <= 0) depth = BENCH_DEFAULT_DEPTH;
    EngineStart();
    // A thread count that SetSearchThreads refuses ends the bench with status 2 before anything is
    // printed.
    if (!SetSearchThreads(threads)) return 2;
    if (megabytes > 0) SetHashMegabytes(megabytes);
    std::printf("Bench: %d positions, depth %d", BENCH_POSITION_COUNT, depth);
    if (threads > 1) std::printf(", %d threads", threads);
    if (megabytes > 0) std::printf(", %d MB table", megabytes);
    std::printf(", %s instructions\n", ChosenHotPaths().name);
    uint64_t total = 0;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < BENCH_POSITION_COUNT; ++i) {
        uint64_t nodes = BenchPosition(i, depth);
        // Node counts are right-aligned in 12 columns so the positions line up.
        std::printf("%2d %12llu  %s\n", i + 1, static_cast<unsigned long long>(nodes),
                    benchPositions[i]);
        std::fflush(stdout);
        total += nodes;
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("Total nodes: %llu\n", static_cast<unsigned long long>(total));
    std::printf("Time: %.2f s\n", seconds);
    // A run too short to measure prints 0 nodes per second instead of dividing by zero.
    std::printf("Nodes per second: %.0f\n", seconds > 0 ? double(total) / seconds : 0.0);
    EngineShutdown();
    return 0;
}
