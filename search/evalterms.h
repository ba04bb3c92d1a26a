// Per-colour piece terms of the evaluation: development, king placement and
// safety, knights, bishops, rooks, queens, hung pieces, trapped bishops and
// heavy pieces on the seventh rank.
//
// Every term returns a score for the colour passed (a count for
// CountHungPieces); EvaluatePosition subtracts the opponent's value. They read
// what the evaluation set up before calling them: gamePhase, pieceSet,
// passedPawns and weakPawns of both colours, and for the knight, bishop, rook,
// queen and hung-piece terms the attack maps and pinnedPieces as well.
#pragma once

#include "search/eval.h"

inline namespace KESTREL_LEVEL_NAMESPACE {

int DevelopmentTerms(int us);
int KingTerms(int us);
int KnightTerms(int us);
int BishopTerms(int us);
int RookTerms(int us);
int QueenTerms(int us);
int TrappedBishopTerms(int us);
int SeventhRankTerms(int us);
// Also stores the count in hungCount[us].
int CountHungPieces(int us);

}  // namespace KESTREL_LEVEL_NAMESPACE

// ---- Constant tables ----

inline constexpr Bitboard outpostSquares[2] = {
    SquaresOf({"c4", "d4", "e4", "f4", "b5", "c5", "d5", "e5", "f5", "g5", "c6", "d6", "e6", "f6",
               "d7", "e7"}),
    SquaresOf({"d2", "e2", "c3", "d3", "e3", "f3", "b4", "c4", "d4", "e4", "f4", "g4", "c5", "d5",
               "e5", "f5"}),
};

inline constexpr Bitboard knightStartSquares[2] = {SquaresOf({"b1", "g1"}),
                                                   SquaresOf({"b8", "g8"})};
inline constexpr Bitboard bishopStartSquares[2] = {SquaresOf({"c1", "f1"}),
                                                   SquaresOf({"c8", "f8"})};
inline constexpr Bitboard seventhRank[2] = {BlockOf(0, 7, 6, 6), BlockOf(0, 7, 1, 1)};
inline constexpr Bitboard eighthRank[2] = {BlockOf(0, 7, 7, 7), BlockOf(0, 7, 0, 0)};
inline constexpr Bitboard boardEdge =
    BlockOf(0, 7, 0, 0) | BlockOf(0, 7, 7, 7) | BlockOf(0, 0, 0, 7) | BlockOf(7, 7, 0, 7);
// [0] files e-h, [1] files a-d.
inline constexpr Bitboard kingWing[2] = {BlockOf(4, 7, 0, 7), BlockOf(0, 3, 0, 7)};
inline constexpr Bitboard ownHalf[2] = {BlockOf(0, 7, 0, 3), BlockOf(0, 7, 4, 7)};
