// EPD and FEN positions.
#pragma once

#include "position/position.h"

// Defined in epd.cpp.
extern char epdBestMove[64];
extern char epdId[32];
// FEN's half-move clock and move number from the last set-up; 0 and 1 when
// the text had none (EPD).
extern int epdHalfMoveClock;
extern int epdMoveNumber;

// Everything a set-up from text overwrites, so that a refused position can
// leave the game exactly as it was.
struct PositionSnapshot {
    Position board;
    int32_t pieceOn[64];
    int32_t timesMoved[64];
    int32_t captureCount[2];
    uint64_t hashKey;
    uint64_t pawnHashKey;
    int gamePhase;
    char bestMove[sizeof epdBestMove];
    char id[sizeof epdId];
};

void SavePosition(PositionSnapshot& s);
void RestorePosition(const PositionSnapshot& s);

// The position with the game that led to it: what a refused position list or
// a file without a game puts back. Large: keep it out of the stack.
struct GameSnapshot {
    PositionSnapshot position;
    int32_t historyTop;
    int32_t lastIrreversible;
    int32_t gameStartPly;
    HistoryEntry history[HISTORY_SIZE];
};

void SaveGameSnapshot(GameSnapshot& s);
void RestoreGameSnapshot(const GameSnapshot& s);

// Sets up the position from an EPD/FEN text. 0: done; 1: malformed (the board
// holds whatever was placed before the error; never search it).
int SetupFromEpd(const char* text);
// 1 when the current position is legal enough to play from.
int CheckPosition();
