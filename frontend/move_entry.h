// Move entry on the board: the pad's cursors, picking up and putting down
// pieces with a button or a tap, carrying a piece with the stylus, and the
// questions a move may need first (the promotion piece, leaving the line
// in review). Moves go to the game model, which judges them.
#pragma once

#include <cstdint>

#include "frontend/input.h"
#include "position/position.h"

// A piece carried with the stylus: pressed on a piece of the side to move,
// it becomes a drag once the stylus leaves that square; the piece is then
// drawn at (x, y) until the stylus is lifted.
struct PieceDrag {
    int32_t pressed;  // the stylus is down and the press was seen
    int32_t grabbed;  // the press was on a piece a person may move now
    int32_t pressCol, pressRow;
    int32_t active;  // dragging: the piece is picked and follows (x, y)
    int32_t x, y;
    uint64_t positionKey;  // the position the piece was grabbed in
    uint32_t lastTime;     // event time of the last stylus event seen
};

// Defined in move_entry.cpp.
extern PieceDrag pieceDrag;

void CursorUp();
void CursorDown();
void CursorLeft();
void CursorRight();
// True when (x, y) lies on the board; the active cursor then moves there.
bool StylusToSquare(int x, int y);
// The button on the active cursor's square: picks a piece up, puts it back,
// or moves it there.
void SelectSquare();
// The stylus on the game screen, before taps are looked at: true when the
// event belonged to a drag (started, moved, or ended with a move or with the
// piece put back), false when taps and cursor moves should see it.
bool StylusDrag(const InputEvent* event);
// Forgets a picked piece and a drag (a new game, the position changed).
void ClearBoardState();
// The move between two screen squares, with the queen for a pawn reaching
// the last rank; 0 when from is empty.
Move ScreenMove(int fromCol, int fromRow, int toCol, int toRow);
