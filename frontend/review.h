// Review on the game screen: stepping and jumping through the game line,
// playing on from an earlier position, turning the board, and keeping the
// clock, the scores and the game's end in step with every change.
//
// While the board shows an earlier position the computer does not move and
// the clock stands. Leaving the end of a decided game and coming back to it
// brings its result back (a resignation or a flag fall is not in the
// position).
#pragma once

// After anything that changed the engine's game: the line follows it, a
// new move takes its mover's clock (and the engine's score when the
// computer made it, with computerMoved set).
void AfterGameChange(bool computerMoved = false);
// A new or loaded game: a fresh line, clock and hint.
void GameStartsOver();
// One half-move back (-1) or forward (+1); the start or the end of the line.
void ReviewStep(int direction);
void ReviewJump(bool toEnd);
void ReviewToPly(int ply);
// Before a move played from an earlier position: true when it may be
// played (the same move as the line's next, or the player confirmed that
// the later moves go).
bool MayLeaveLine(const char* moveText);
// The board turns; the cursor stays on its squares.
void FlipBoard();
