// Where the board lies on the screen and what the player points at on it:
// the squares' geometry (which way up the board is turned), the pad's two
// cursors and the piece picked up.
//
// The board is 8 x 8 squares of 30 pixels with its top-left corner at
// (40, 0). sideColor 0 shows white at the bottom (top-left a8), 1 shows black
// at the bottom (top-left h1); the top-left square is light either way.
#pragma once

#include <cstdint>

constexpr int BOARD_LEFT = 40;
constexpr int BOARD_TOP = 0;
constexpr int SQUARE_SIZE = 30;
// Right of the board: a tap there opens the menu.
constexpr int SIDE_COLUMN_LEFT = BOARD_LEFT + 8 * SQUARE_SIZE;

// The pad's cursor (0) and, while a piece is picked up, the target cursor (1).
struct BoardCursor {
    int32_t col[2];
    int32_t row[2];
    int32_t selected;  // 1 while a piece is picked up
};

// Defined in board_view.cpp.
extern BoardCursor cursor;

// Start state: the cursor on a1 (as White sees it), nothing picked.
void ResetCursor();
// The screen column and row showing an engine square.
void EngineSquareToScreen(int square, int* col, int* row);
// The engine square shown at screen column col and row row.
int ScreenSquare(int col, int row);
// True with the piece's colour and image index when the square shown at
// (col, row) holds one, false when it is empty.
bool SquarePiece(int col, int row, int* color, int* index);
// The screen square under a stylus point; false off the board.
bool BoardPoint(int x, int y, int* col, int* row);
// The board turns; the cursor stays on its squares.
void FlipBoard();
