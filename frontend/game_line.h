// The game as played, kept apart from the position on the board so that a
// player can step back and forth through it without losing a move.
//
// The engine's history always holds the moves up to the position shown;
// the line holds them and every later move, with what the screen shows of
// each (the clock after it, the engine's score). Whatever changes the
// engine's game (a move, a take-back, a load) is followed by
// SyncGameLine: while the engine's moves are the start of the line the
// line stays whole (stepping back, a take-back, a redo); a move that leaves
// the line ends it there; a game from another start replaces it.
#pragma once

#include <cstdint>

#include "position/position.h"

constexpr int LINE_SAN_SIZE = 17;  // a history SAN of 16 bytes and its end
constexpr int32_t NO_CLOCK = -1;
constexpr int32_t NO_SCORE = INT32_MIN;

struct LineMove {
    Move move;
    char san[LINE_SAN_SIZE];
    float elapsed;    // the engine's record of the move's time, given back on redo
    int32_t clockMs;  // the mover's clock after the move; NO_CLOCK without one
    int32_t score;    // the engine's score after its move, White's view; NO_SCORE
    char* comment;    // a loaded game's comment, in the PGN reader's store
};

// Defined in game_line.cpp.
extern LineMove gameLine[HISTORY_SIZE];
extern int32_t lineLength;

// Half-moves from the line's start to the position on the board.
inline int ShownPly() { return historyTop + 1; }
// True while the board shows a position before the line's last move.
inline bool Reviewing() { return ShownPly() < lineLength; }
// Brings the line in step with the engine's game (see above). Returns the
// half-move that was new at the line's end, or -1 when none was added.
int SyncGameLine();
// Forgets the line: the engine's game becomes the whole line.
void ResetGameLine();
// One half-move back or forward along the line; false at either end.
bool StepBack();
bool StepForward();
// Steps until the board shows the position after `ply` half-moves
// (0: the start), within the line.
void JumpToPly(int ply);
// The SAN of the line's move i with its number ("12. Nf3", "12... Nc6");
// out holds at least LINE_SAN_SIZE + 8 bytes.
void NumberedSan(int i, char* out, int size);
