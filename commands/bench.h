// Fixed-depth searches over a fixed list of positions: the engine's
// node-count signature.
//
// Every position is searched from a clean slate (game history, hash tables
// and search counters cleared, the book off, no clock), so a position's count
// never depends on the ones searched before it and the total is the same on
// every run and every machine. A changed total means the search or the
// evaluation changed; the nodes per second measure the speed.
#pragma once

#include <cstdint>

constexpr int BENCH_POSITION_COUNT = 20;
constexpr int BENCH_DEFAULT_DEPTH = 6;

// FEN texts: openings, middlegames, tactics and endgames.
extern const char* const benchPositions[BENCH_POSITION_COUNT];

// Searches position index to depth; returns the nodes searched (main search
// and quiescence, every thread's), or 0 if the position does not set up.
uint64_t BenchPosition(int index, int depth);
// The bench mode of kestrel-engine; depth 0 means BENCH_DEFAULT_DEPTH.
// Prints the nodes per position, the total, the time and the nodes per
// second. With one thread the node counts are the same on every run (the
// signature); with more they vary from run to run. megabytes above 0 sizes
// the transposition table as "memory" does; 0 keeps the engine's own
// (the signature's) size.
int RunBench(int depth, int threads = 1, int megabytes = 0);
