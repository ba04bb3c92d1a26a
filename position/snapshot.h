// Snapshots of the position's global state: what a refused set-up or a
// load that found no game puts back, and what tests compare before and after
// a move is made and taken back.
#pragma once

#include "position/position.h"

// The board and everything derived from it.
struct BoardSnapshot {
    Position board;
    int32_t pieceOn[64];
    int32_t timesMoved[64];
    int32_t captureCount[2];
    uint64_t hashKey;
    uint64_t pawnHashKey;
};

// The board with the game that led to it. Large: keep it out of the stack.
struct BoardHistorySnapshot {
    BoardSnapshot board;
    int32_t historyTop;
    int32_t lastIrreversible;
    int32_t gameStartPly;
    HistoryEntry history[HISTORY_SIZE];
};

void SaveBoard(BoardSnapshot& s);
void RestoreBoard(const BoardSnapshot& s);
// The game's entries and the one after them (the position to move) are kept.
void SaveBoardHistory(BoardHistorySnapshot& s);
void RestoreBoardHistory(const BoardHistorySnapshot& s);
// True when the board, its derived state and the game's counters are as s
// holds them (the history entries themselves are not compared).
bool SameAsCurrent(const BoardHistorySnapshot& s);
