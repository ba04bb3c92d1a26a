/*
 * Maps engine squares to screen squares and stylus pixels for either board orientation, and keeps
 * the pad cursors. EngineSquareToScreen and ScreenSquare invert each other under both settings of
 * sideColor. The piece lookup and the flip go through that same mapping.
 */
#include "frontend/board_view.h"

#include "frontend/model/settings.h"
#include "frontend/skin_images.h"
#include "position/position.h"

BoardCursor cursor = {};

// Image index of each engine piece code.
static constexpr int imageOfPiece[7] = {-1,         IMAGE_PAWN,  IMAGE_KNIGHT, IMAGE_BISHOP,
                                        IMAGE_ROOK, IMAGE_QUEEN, IMAGE_KING};

void ResetCursor() {
    cursor.col[0] = cursor.col[1] = 0;
    cursor.row[0] = 7;
    cursor.row[1] = 0;
    cursor.selected = 0;
}

void EngineSquareToScreen(int square, int* col, int* row) {
    // With sideColor 0, square 0 (a1) gives v 63, column 0 and row 7, and ScreenSquare(0, 7) gives
    // 0 back.
    int v = settings.sideColor == 1 ? square : 63 - square;
    *col = 7 - v % 8;
    *row = v / 8;
}

int ScreenSquare(int col, int row) {
    return settings.sideColor == 0 ? 8 * (7 - row) + col : 8 * row + (7 - col);
}

bool SquarePiece(int col, int row, int* color, int* index) {
    if (col < 0 || col > 7 || row < 0 || row > 7) return false;
    // Each piece bitboard is tested at bit 63 minus the engine square; the first match wins, white
    // before black and pawn before king.
    Bitboard bit = Bitboard(1) << (63 - ScreenSquare(col, row));
    for (int side = WHITE; side <= BLACK; ++side) {
        for (int piece = PAWN; piece <= KING; ++piece) {
            if (board.pieces[side][piece] & bit) {
                *color = side;
                *index = imageOfPiece[piece];
                return true;
            }
        }
    }
    return false;
}

bool BoardPoint(int x, int y, int* col, int* row) {
    if (x < BOARD_LEFT || x >= BOARD_LEFT + 8 * SQUARE_SIZE || y < BOARD_TOP ||
        y >= BOARD_TOP + 8 * SQUARE_SIZE)
        return false;
    *col = (x - BOARD_LEFT) / SQUARE_SIZE;
    *row = (y - BOARD_TOP) / SQUARE_SIZE;
    return true;
}

void FlipBoard() {
    settings.sideColor = !settings.sideColor;
    for (int i = 0; i < 2; ++i) {
        // Mirroring through the centre keeps each cursor on the same engine square once sideColor
        // has changed.
        cursor.col[i] = 7 - cursor.col[i];
        cursor.row[i] = 7 - cursor.row[i];
    }
}
