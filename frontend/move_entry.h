// Move entry and game flow: cursors, picking up and putting down pieces,
// handing moves to the engine as coordinate text, and deciding when the
// computer thinks, per game mode.
//
// The front end never checks legality: the engine's dispatcher does, and
// reports illegal moves on the message line.
#pragma once

#include <cstdint>

#include "frontend/input.h"

// In CPU vs CPU each move stays on screen at least this long before the
// next search starts, so that a person can follow the game.
constexpr uint32_t CPU_MOVE_SHOWN_MS = 1000;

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
// When the computer's last move was put on screen (PlatformTicks), and
// whether there was one.
extern uint32_t computerMoveShownAt;
extern int32_t computerMoveShown;

void CursorUp();
void CursorDown();
void CursorLeft();
void CursorRight();
// True when (x, y) lies on the board; the active cursor then moves there.
bool StylusToSquare(int x, int y);
void SelectSquare();
// The stylus on the game screen, before taps are looked at: true when the
// event belonged to a drag (started, moved, or ended with a move or with the
// piece put back), false when taps and cursor moves should see it.
bool StylusDrag(const InputEvent* event);
// True while a person may move a piece: not the computer's turn, not CPU vs
// CPU, the game not over.
bool PersonToMove();
bool ComputerToMove();
void ComputerMove();
// The search's poll in the game: the buttons, and the thinking box's seconds
// once a search has taken THINKING_SECONDS_SHOWN.
constexpr uint32_t THINKING_SECONDS_SHOWN = 3;
int ThinkingPollHook();
// The computer's move as the main loop plays it: the engine is asked to
// move whenever it is the computer's turn (also after a load or a change of
// mode or colour), the end of the game is looked for afterwards, and in CPU
// vs CPU the other side is requested next.
void PlayComputerMove();
// True while the computer would move but is held back (button 3, take-back).
bool ComputerPaused();
// Button 3: pauses the computer after its current move, or resumes it.
void TogglePause();
void TakeBack();
// Forgets what the board screen holds for the game that was on it: a
// picked piece and a drag.
void ClearBoardState();
void ResignGame();
// A new or loaded game: nothing stays picked, the computer may play again, the message line is
// cleared, the settings are pushed into the engine again (a load resets
// them) and a game that is already over says so.
void GameReplaced();
// After the menu: a change of mode or colour lets the computer play again,
// and a decided game stays over.
void AfterMenu(int previousMode, int previousColor);
// The coordinate text of a move between two screen squares (with "q" for a
// pawn reaching the last rank when `pawn` is set); out holds 6 bytes.
// SelectSquare lets the player choose another piece for a legal promotion.
void MoveText(int fromCol, int fromRow, int toCol, int toRow, int pawn, char* out);
