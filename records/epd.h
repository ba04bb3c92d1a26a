// EPD and FEN positions: a set-up with its EPD operations, and snapshots of
// everything a set-up from text changes.
#pragma once

#include <cstdint>

#include "position/fen.h"
#include "position/snapshot.h"

// Defined in epd.cpp.
extern char epdBestMove[64];
extern char epdId[32];
// The operations of the last set-up as its text gave them (blanks at both
// ends dropped), and the position they belong to.
constexpr int EPD_OPERATIONS_SIZE = 1024;
extern char epdOperations[EPD_OPERATIONS_SIZE];
extern uint64_t epdOperationsKey;
// FEN's half-move clock and move number from the last set-up; 0 and 1 when
// the text had none (EPD).
extern int epdHalfMoveClock;
extern int epdMoveNumber;

// What a set-up from text changes besides the board: the search's phase and
// the EPD operations.
struct SetUpExtras {
    int gamePhase;
    char bestMove[sizeof epdBestMove];
    char id[sizeof epdId];
    char operations[EPD_OPERATIONS_SIZE];
    uint64_t operationsKey;
};

// Everything a set-up from text overwrites, so that a refused position can
// leave the game exactly as it was.
struct PositionSnapshot {
    BoardSnapshot board;
    SetUpExtras extras;
};

void SavePosition(PositionSnapshot& s);
void RestorePosition(const PositionSnapshot& s);

// The position with the game that led to it: what a refused position list or
// a file without a game puts back. Large: keep it out of the stack.
struct GameSnapshot {
    BoardHistorySnapshot game;
    SetUpExtras extras;
};

void SaveGameSnapshot(GameSnapshot& s);
void RestoreGameSnapshot(const GameSnapshot& s);

// Sets up the position from an EPD/FEN text (claims it cannot have are
// dropped, and said), with its best move and identifier operations. 0: done;
// 1: malformed (the board holds whatever was placed before the error; never
// search it).
int SetupFromEpd(const char* text);
