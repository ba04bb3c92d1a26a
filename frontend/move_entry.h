// Move entry and game flow: cursors, picking up and putting down pieces,
// handing moves to the engine as coordinate text, and deciding when the
// computer thinks, per game mode.
//
// The front end never checks legality: the engine's dispatcher does, and
// reports illegal moves on the message line.
#pragma once

void CursorUp();
void CursorDown();
void CursorLeft();
void CursorRight();
// 1 when (x, y) lies on the board; the active cursor then moves there.
int StylusToSquare(int x, int y);
void SelectSquare();
int ComputerToMove();
void ComputerMove();
// The computer's move as the main loop plays it: the engine is asked to
// move whenever it is the computer's turn (also after a load or a change of
// mode or colour), the end of the game is looked for afterwards, and in CPU
// vs CPU the other side is requested next.
void PlayComputerMove();
// 1 while the computer would move but is held back (button 3, take-back).
int ComputerPaused();
// Button 3: pauses the computer after its current move, or resumes it.
void TogglePause();
void TakeBack();
void ResignGame();
// A new or loaded game: the computer may play again, the message line is
// cleared, the settings are pushed into the engine again (a load resets
// them) and a game that is already over says so.
void GameReplaced();
// After the menu: a change of mode or colour lets the computer play again,
// and a decided game stays over.
void AfterMenu(int previousMode, int previousColor);
// The coordinate text of a move between two screen squares (with "q" for a
// pawn reaching the last rank when `pawn` is set); out holds 6 bytes.
void MoveText(int fromCol, int fromRow, int toCol, int toRow, int pawn, char* out);
