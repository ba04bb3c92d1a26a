// Endings the general evaluation cannot judge: king and one pawn against a
// bare king, and a bare king against anything. The first is decided by the
// square of the pawn and the opposition; the second drives the lone king to
// the edge (to the right corner for bishop and knight) and the winning king
// towards it. Both return a score for the side to move.
#pragma once

#include "search/eval.h"

inline namespace KESTREL_LEVEL_NAMESPACE {

// Exactly one pawn on the board and nothing else but the kings.
int EvaluatePawnEnding(int side);
// loser has only its king.
int EvaluateLoneKing(int side, int loser);
// loser has only its king; the other side has exactly a bishop and a knight.
int EvaluateBishopKnightMate(int side, int loser);

}  // namespace KESTREL_LEVEL_NAMESPACE
