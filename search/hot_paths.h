// The engine's hot code at the processor's best instruction level.
//
// Generation, attacks, make/unmake, evaluation and the search are compiled
// once per instruction level the build offers (on x86-64: the baseline every
// such processor runs, x86-64-v2 with the population count, x86-64-v3 with
// BMI2 and AVX2; elsewhere the one level the build targets), each copy in a
// namespace of its own (position/level_namespace.h). The program chooses
// one level when it starts and enters the hot code only through that level's
// entry points, once per iteration or per perft, so no node pays for the
// choice. Every level computes the same: the same source, the same node
// counts.
#pragma once

#include <cstdint>

#include "position/position.h"

enum class CodeLevel { BASELINE, V2, V3 };
constexpr int CODE_LEVEL_COUNT = 3;

// One level's entry points into its copy of the hot code.
struct HotPaths {
    const char* name;  // "x86-64-v3", or the baseline's: "x86-64", "native" ...
    int (*searchRootMoves)(int depth, int alpha, int beta);
    int (*searchIteration)(int depth, int lastScore, void (*showFail)(Move, int, char));
    uint64_t (*perft)(int depth, int ply);
};

inline namespace KESTREL_LEVEL_NAMESPACE {
// This copy's own entry points (hot_paths_entries.cpp, compiled per level).
extern const HotPaths hotPaths;
}  // namespace KESTREL_LEVEL_NAMESPACE

// The level chosen at start-up: the best one the build holds and the
// processor runs, or a lower one named by the environment variable
// KESTREL_CPU (baseline, v2 or v3); a level the processor cannot run or an
// unknown name is refused with a message on standard error.
const HotPaths& ChosenHotPaths();
// A level's entry points; nullptr when the build does not hold that level
// or this processor cannot run it.
const HotPaths* HotPathsOf(CodeLevel level);
// The level KESTREL_CPU's value names, or false for an unknown name.
bool ParseCodeLevel(const char* text, CodeLevel* level);
