// The move list of the status panel: the game line in standard notation
// with move numbers ("12. Nf3 Nc6"), scrolled to the move on the board,
// which is highlighted; above it four stylus buttons step and jump through
// the game, and a tap on a move shows the position after it.
#pragma once

constexpr int MOVE_LIST_TOP = 108;  // the button row; the moves follow
constexpr int MOVE_LIST_ROWS = 9;   // full moves shown at once
constexpr int MOVE_LIST_ROW_HEIGHT = 10;

void DrawMoveList();
// A stylus tap at (x, y) while the panel shows: true when it fell on the
// list (a move or a button), which then acts.
bool MoveListTap(int x, int y);
// Shows the position after the analysis's next marked move (the Select
// button and a tap on the list's label), or says why there is none.
void ShowNextMistake();
// The first full move shown (tests look at the scrolling).
int MoveListFirstRow();
