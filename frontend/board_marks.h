// What the board shows beyond the pieces: the squares a picked piece can
// legally reach, the king standing in check, and both squares of the last
// move. Squares are engine squares (a1 = 0 ... h8 = 63).
#pragma once

#include <cstdint>

// Bit s is set for every square the piece on `from` can legally move to; 0
// when no piece of the side to move stands there.
uint64_t LegalTargets(int from);
// The square of the side to move's king when it is in check, else -1.
int CheckedKingSquare();
// True with the origin and destination of the last move of the game; false before
// the first move.
bool LastMoveSquares(int* from, int* to);
