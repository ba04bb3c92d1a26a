// Shared set-up for tests that need the engine's tables and a position.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "position/movegen.h"
#include "position/tables.h"
#include "records/epd.h"
#include "search/flags.h"

// Builds the tables once per test program and starts a fresh game.
inline void StartEngine() {
    static bool initialised = false;
    if (!initialised) {
        InitializeEngine();
        initialised = true;
    }
    NewGame();
    ClearGameState();
}

// Sets up a FEN/EPD text; the text needs its four position fields.
inline bool LoadFen(const std::string& fen) {
    StartEngine();
    bool ok = SetupFromEpd((fen + " ").c_str()) == 0;
    ClearGameState();
    moveListStart[0] = moveListStart[1] = moveStack;
    return ok;
}

// The legal moves of the current position, in list order.
inline std::vector<Move> LegalMoves() {
    GenerateLegalMoves(1);
    std::vector<Move> moves;
    for (MoveListEntry* e = moveListStart[1]; e < moveListStart[2]; ++e) moves.push_back(e->move);
    return moves;
}

// A snapshot of everything a move may change.
struct EngineSnapshot {
    Position position;
    int32_t pieceOn[64];
    int32_t timesMoved[64];
    int32_t captureCount[2];
    uint64_t hashKey, pawnHashKey;
    int32_t historyTop, lastIrreversible;
};

inline EngineSnapshot TakeSnapshot() {
    EngineSnapshot s;
    std::memcpy(&s.position, &board, sizeof board);
    std::memcpy(s.pieceOn, pieceOn, sizeof pieceOn);
    std::memcpy(s.timesMoved, timesMoved, sizeof timesMoved);
    std::memcpy(s.captureCount, captureCount, sizeof captureCount);
    s.hashKey = hashKey;
    s.pawnHashKey = pawnHashKey;
    s.historyTop = historyTop;
    s.lastIrreversible = lastIrreversible;
    return s;
}

inline bool SameSnapshot(const EngineSnapshot& a, const EngineSnapshot& b) {
    return std::memcmp(&a.position, &b.position, sizeof a.position) == 0 &&
           std::memcmp(a.pieceOn, b.pieceOn, sizeof a.pieceOn) == 0 &&
           std::memcmp(a.timesMoved, b.timesMoved, sizeof a.timesMoved) == 0 &&
           std::memcmp(a.captureCount, b.captureCount, sizeof a.captureCount) == 0 &&
           a.hashKey == b.hashKey && a.pawnHashKey == b.pawnHashKey &&
           a.historyTop == b.historyTop && a.lastIrreversible == b.lastIrreversible;
}

inline int Sq(const char* name) { return (name[1] - '1') * 8 + (name[0] - 'a'); }
