// Shared set-up for tests that need the engine's tables and a position.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "commands/lifecycle.h"
#include "position/movegen.h"
#include "position/tables.h"
#include "records/epd.h"
#include "search/flags.h"
#include "search/game_reset.h"
#include "tests/support/engine_reset.h"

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
    PositionSnapshot position;
    int32_t historyTop, lastIrreversible;
};

inline EngineSnapshot TakeSnapshot() {
    EngineSnapshot s;
    SavePosition(s.position);
    s.historyTop = historyTop;
    s.lastIrreversible = lastIrreversible;
    return s;
}

inline bool SameSnapshot(const EngineSnapshot& a, const EngineSnapshot& b) {
    const PositionSnapshot& p = a.position;
    const PositionSnapshot& q = b.position;
    // The position's fields end before its tail padding.
    constexpr size_t positionBytes = offsetof(Position, kingSquare) + sizeof p.board.kingSquare;
    return std::memcmp(&p.board, &q.board, positionBytes) == 0 &&
           std::memcmp(p.pieceOn, q.pieceOn, sizeof p.pieceOn) == 0 &&
           std::memcmp(p.timesMoved, q.timesMoved, sizeof p.timesMoved) == 0 &&
           std::memcmp(p.captureCount, q.captureCount, sizeof p.captureCount) == 0 &&
           p.hashKey == q.hashKey && p.pawnHashKey == q.pawnHashKey &&
           a.historyTop == b.historyTop && a.lastIrreversible == b.lastIrreversible;
}

inline int Sq(const char* name) { return (name[1] - '1') * 8 + (name[0] - 'a'); }
