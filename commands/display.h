// Text displays of the board, the game and bitboards.
#pragma once

#include "position/position.h"

void DisplayBoard();
void PrintBitboard(Bitboard set);
