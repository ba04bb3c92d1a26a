// Static evaluation.
//
// EvaluatePosition scores the current position for the side to move in
// hundredths of a pawn. Bare-king and single-pawn endings go to exact
// evaluators (endings.h). Everything else is material plus two stages of
// positional terms: the cheap first stage (development, pawn structure, king,
// trapped bishops, seventh rank) and the second stage, which needs the attack
// maps (hung pieces, knights, bishops, rooks, queens). Each stage is skipped
// when the material alone lies further outside the caller's window than the
// largest positional score met so far in the search: the lazy margins below
// only ever grow during one search.
//
// The terms run in a fixed order because later ones read what earlier ones
// leave in the thread's SearchState (search_state.h: pieceSet, gamePhase,
// passedPawns, weakPawns, pinnedPieces) and in the attack maps of
// position/attacks.h.
//
// A few terms are deliberately not colour-symmetric: some apply only to the
// engine's own colour (computerSide) or to the side that was to move when the
// search began (rootSide).
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "position/position.h"
#include "search/evalweights.h"
#include "search/score.h"

// Both lazy margins at the start of every search: they only grow from there.
constexpr int INITIAL_LAZY_MARGIN = 150;
inline namespace KESTREL_LEVEL_NAMESPACE {

// The evaluation's state at the start of a search for side: the root's
// material counts, the side and the lazy margins; the counters zeroed.
void ResetEvaluationState(int side);

// Material above which the phase would run below 0 (many promotions) is held
// at phase 0: every phase-indexed table has entries 0..8 only.
constexpr int GamePhaseOf(int totalMaterial) {
    int phase = 8 - totalMaterial / 1150;
    return phase < 0 ? 0 : phase;
}

int EvaluatePosition(int alpha, int beta);
// The engine's own judgement, wider than the rules: a position it scores
// as a draw without searching it (more than fifty quiet moves, or material
// it deems too little to win, such as a minor piece each). Chess plays on
// from most of them; only the rules' verdict ends a game.
bool ScoredAsDraw();

}  // namespace KESTREL_LEVEL_NAMESPACE

// ---- Square helpers for the constant tables ----

constexpr Bitboard BitAt(int square) { return Bitboard(1) << (63 - square); }
// "e4" -> 28.
constexpr int SquareAt(const char* name) { return (name[1] - '1') * 8 + (name[0] - 'a'); }
constexpr Bitboard SquaresOf(std::initializer_list<const char*> names) {
    Bitboard set = 0;
    for (const char* n : names) set |= BitAt(SquareAt(n));
    return set;
}
constexpr Bitboard BlockOf(int firstFile, int lastFile, int firstRank, int lastRank) {
    Bitboard set = 0;
    for (int r = firstRank; r <= lastRank; r++)
        for (int f = firstFile; f <= lastFile; f++) set |= BitAt(r * 8 + f);
    return set;
}

// ---- Constant tables shared by the evaluation files ----

// [colour][rank 0..7]: the passed-pawn weights seen from either side.
inline constexpr auto passedPawnBonus = [] {
    std::array<std::array<int, 8>, 2> byColour{};
    for (int rank = 0; rank < 8; rank++) {
        byColour[WHITE][rank] = weights.passedPawn[rank];
        byColour[BLACK][7 - rank] = weights.passedPawn[rank];
    }
    return byColour;
}();

inline constexpr Bitboard LIGHT_SQUARES = 0x55AA55AA55AA55AAULL;
inline constexpr Bitboard DARK_SQUARES = 0xAA55AA55AA55AA55ULL;
inline constexpr Bitboard centreBlock = BlockOf(2, 5, 2, 5);  // c3-f6
inline constexpr Bitboard innerBlock = BlockOf(1, 6, 1, 6);   // b2-g7
