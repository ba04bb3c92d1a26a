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
void TakeBack();
void ResignGame();
// The coordinate text of a move between two screen squares (with "q" for a
// pawn reaching the last rank when `pawn` is set); out holds 6 bytes.
void MoveText(int fromCol, int fromRow, int toCol, int toRow, int pawn, char* out);
