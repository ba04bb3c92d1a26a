// Pawn structure: passed, backward, isolated, doubled and blocked pawns.
//
// Most of the pawn score depends only on the pawns and the game phase, so it
// is cached per colour in a small table keyed by the pawn hash key and the
// phase. The terms that also look at kings, queens or pieces are added on
// every call. PawnTerms also leaves the passed and weak pawns of its colour
// in passedPawns and weakPawns (eval.h) for the piece terms.
#pragma once

#include <array>
#include <cstdint>

#include "search/eval.h"

struct PawnEntry {
    uint32_t check;  // high half of the pawn hash key
    Bitboard passed;
    Bitboard weak;
    int32_t score;  // the cached part of PawnTerms
    int32_t phase;  // gamePhase when written: an entry only matches its own phase
};

constexpr int PAWN_TABLE_SIZE = 512;

// Each thread's table is its SearchState's pawnTable (search_state.h),
// cleared by ClearPawnTables with the other hash tables (hashtable.h).

inline namespace KESTREL_LEVEL_NAMESPACE {

// Score of colour's pawn structure from colour's point of view.
int PawnTerms(int colour);

}  // namespace KESTREL_LEVEL_NAMESPACE

// ---- Constant tables ----

// [colour][square]: weights.pawnSquare, with the ranks turned round for Black.
inline constexpr std::array<std::array<int, 64>, 2> pawnSquareTable = [] {
    std::array<std::array<int, 64>, 2> both{};
    for (int s = 0; s < 64; s++) {
        both[WHITE][s] = weights.pawnSquare[s];
        both[BLACK][s ^ 56] = weights.pawnSquare[s];
    }
    return both;
}();

inline constexpr Bitboard pawnTriangle[2] = {SquaresOf({"d4", "e3", "f4"}),
                                             SquaresOf({"d5", "e6", "f5"})};
// Ranks where passed pawns count as advanced: 6-7 for White, 2-3 for Black.
inline constexpr Bitboard advancedRanks[2] = {BlockOf(0, 7, 5, 6), BlockOf(0, 7, 1, 2)};
