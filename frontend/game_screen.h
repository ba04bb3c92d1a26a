// The game screen: board, pieces, coordinates, last-move frame, cursor, and
// the status panel drawn over the left of the board.
//
// The board is 8 x 8 squares of 30 pixels with its top-left corner at
// (40, 0). sideColor 0 shows white at the bottom (top-left a8), 1 shows black
// at the bottom (top-left h1); the top-left square is light either way.
#pragma once

constexpr int BOARD_LEFT = 40;
constexpr int BOARD_TOP = 0;
constexpr int SQUARE_SIZE = 30;

void DrawGameScreen();
void DrawBoard();
void DrawStatusPanel();
// The engine square shown at screen column col and row row.
int ScreenSquare(int col, int row);
// 1 with the piece's colour and image index when the square shown at
// (col, row) holds one, 0 when it is empty.
int SquarePiece(int col, int row, int* color, int* index);
// 1 with the screen square of the last move's destination; 0 before the
// second half-move.
int LastMoveSquare(int* col, int* row);
