// Attack detection.
//
// The questions the engine asks about the current position: who attacks a
// square, whether a square is attacked, whether a piece is pinned to its
// king, what a piece attacks looking through friendly sliders, and the
// attack maps per piece kind. None of these changes the position.
#pragma once

#include "position/bitboard.h"

// [colour][piece code]: squares attacked by that kind; [colour][0] the union.
// Filled by ComputeAttackMaps; the maps are defined in position.cpp.
extern thread_local Bitboard attackMaps[2][7];
// [square]: the plain attack set of the knight, bishop, rook or queen standing
// there, as ComputeAttackMaps found it (defined in position.cpp); other
// squares hold stale sets.
extern thread_local Bitboard pieceAttacks[64];

inline namespace KESTREL_LEVEL_NAMESPACE {

Bitboard AttackersOf(int s, int c);
// The men of both colours that bear on s: one look-up per line kind serves
// both, where an exchange needs both sides' attackers.
Bitboard AttackersOfBoth(int s);
Bitboard XrayAttackersOf(int s, int c);
bool IsSquareAttacked(int s, int c);
bool IsPinned(int s, int c);
bool QueenContactThreat(int c);
Bitboard XrayPieceAttacks(int s, int c);
void ComputeAttackMaps();
void FindPinnedPieces(Bitboard* out);

inline bool InCheck(int side) { return IsSquareAttacked(board.kingSquare[side], side ^ 1); }

}  // namespace KESTREL_LEVEL_NAMESPACE
