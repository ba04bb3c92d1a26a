// The promotion chooser: when a person's pawn reaches the last rank, a box
// over the board offers queen, rook, bishop and knight. Pad left/right moves
// the choice and X (or B) takes it; a tap takes the piece tapped; A or a tap
// outside the box takes the queen. The menu button closes the box without a
// move.
#pragma once

constexpr int PROMOTION_CHOICES = 4;
constexpr int PROMOTION_BOX_WIDTH = 4 * 30 + 2;
constexpr int PROMOTION_BOX_HEIGHT = 30 + 2;

// The engine's piece codes in the box's order, left to right.
extern const int promotionPieces[PROMOTION_CHOICES];
// The choice highlighted while the box is open.
extern int promotionChoice;

// The box's top-left corner for a pawn arriving on screen square (col, row):
// over that row, centred on the column, inside the board.
void PromotionBoxOrigin(int col, int row, int* x, int* y);
// The index of the choice under screen point (x, y) of the box at (boxX,
// boxY); -1 outside it.
int PromotionHit(int boxX, int boxY, int x, int y);
// Opens the chooser over the board for a pawn of `color` arriving at screen
// square (col, row); chosen gets the piece code, or 0 when it was closed
// without one.
void ChoosePromotion(int color, int col, int row, void (*chosen)(int piece));
