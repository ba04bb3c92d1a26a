// The hint: the move the engine would play for the side to move, from a
// search like the computer's own (no longer than its level's time, stopped
// by any press). Both squares are marked on the board while that position
// stays on it, its SAN goes to the message line, and its score to the
// evaluation beside the board. In review it tells what the engine thinks of
// the position shown.
#pragma once

#include "position/position.h"

// Searches the position on the board; false when there is nothing to
// search (the game is over, no room for a move).
bool ShowHint();
// True with the hint's engine squares while its position is on the board.
bool HintSquares(int* from, int* to);
void ClearHint();
