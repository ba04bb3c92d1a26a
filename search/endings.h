// Endings the general evaluation cannot judge: king and one pawn against a
// bare king, and a bare king against anything. The first is decided by the
// square of the pawn and the opposition; the second drives the lone king to
// the edge (to the right corner for bishop and knight) and the winning king
// towards it. Both return a score for the side to move.
#pragma once

#include "search/eval.h"

// 10 * (7 - |file + rank - 7|): 0 in the corners a1 and h8, 70 in h1 and a8.
inline constexpr int bishopKnightCorner[64] = {
    0,  10, 20, 30, 40, 50, 60, 70,  //
    10, 20, 30, 40, 50, 60, 70, 60,  //
    20, 30, 40, 50, 60, 70, 60, 50,  //
    30, 40, 50, 60, 70, 60, 50, 40,  //
    40, 50, 60, 70, 60, 50, 40, 30,  //
    50, 60, 70, 60, 50, 40, 30, 20,  //
    60, 70, 60, 50, 40, 30, 20, 10,  //
    70, 60, 50, 40, 30, 20, 10, 0,
};

// Exactly one pawn on the board and nothing else but the kings.
int EvaluatePawnEnding(int side);
// loser has only its king.
int EvaluateLoneKing(int side, int loser);
// loser has only its king; the other side has exactly a bishop and a knight.
int EvaluateBishopKnightMate(int side, int loser);
