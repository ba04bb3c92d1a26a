// Text displays of the board, the game, move lists and bitboards.
//
// None of them changes any state. The board goes to engineOutput (so that it
// follows the log file); the others go to standard output.
#pragma once

#include "position/position.h"

void DisplayBoard();
// The game so far as numbered White/Black columns of SAN texts.
void PrintGameListing();
// The moves of ply's list with their SAN texts and exchange values.
void PrintMoveList(int ply);
void PrintBitboard(Bitboard set);
// The time-settings display: it prints nothing.
void PrintTimeSettings();
