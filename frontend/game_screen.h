// The game screen: board, pieces, coordinates, the marks of the last move
// (a frame on its destination, a tint on its origin), of a king in check and
// of the squares a picked piece can reach, the cursor, and the status panel
// drawn over the left of the board.
//
// The board is 8 x 8 squares of 30 pixels with its top-left corner at
// (40, 0). sideColor 0 shows white at the bottom (top-left a8), 1 shows black
// at the bottom (top-left h1); the top-left square is light either way.
#pragma once

constexpr int BOARD_LEFT = 40;
constexpr int BOARD_TOP = 0;
constexpr int SQUARE_SIZE = 30;
constexpr int HINT_DOT_RADIUS = 4;
constexpr int HINT_CORNER = 7;  // legs of the corner triangles of a capture
// The thinking indicator sits right of the board, over the whole of the
// side column's top knight (half of it would look like a fault).
constexpr int THINKING_LEFT = 284, THINKING_TOP = 4, THINKING_WIDTH = 31, THINKING_HEIGHT = 33;
// The file letters sit in the bottom-right corner of the first rank's
// squares, beside the pieces' bases rather than over their heads.
constexpr int FILE_LETTER_X = 63, FILE_LETTER_Y = 228;

// The status panel, over the left of the board.
// Right of the board: a tap there opens the menu.
constexpr int SIDE_COLUMN_LEFT = BOARD_LEFT + 8 * SQUARE_SIZE;
constexpr int PANEL_LEFT = 0, PANEL_TOP = 20, PANEL_WIDTH = 120, PANEL_HEIGHT = 200;

void DrawGameScreen();
void DrawBoard();
void DrawStatusPanel();
// Over a drawn game screen: the computer is searching, for `seconds` so far
// (shown instead of the dots when not 0).
void DrawThinkingIndicator(int seconds);
// The screen column and row showing an engine square.
void EngineSquareToScreen(int square, int* col, int* row);
// The engine square shown at screen column col and row row.
int ScreenSquare(int col, int row);
// True with the piece's colour and image index when the square shown at
// (col, row) holds one, false when it is empty.
bool SquarePiece(int col, int row, int* color, int* index);
// True with the screen square of the last move's destination; false before the
// first move.
bool LastMoveSquare(int* col, int* row);
