// Reading a move the user or a file gave, with the messages it deserves.
#pragma once

#include "position/position.h"

// Reads text like ParseMove, then says what the reading went through: each
// pair a piece-takes-piece text (QxN) tried, and, shown with the board, a
// text that fits several legal moves. The matching entry of ply 1's legal
// list, or null.
MoveListEntry* ParseMoveReporting(const char* text);
