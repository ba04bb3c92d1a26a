// Shared set-up for tests that need the engine's tables and a position.
#pragma once

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "commands/lifecycle.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "position/tables.h"
#include "position/snapshot.h"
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

// Makes the moves, each read as the console reads it; false at the first
// one that is not a legal move of its position.
inline bool PlayMoves(std::initializer_list<const char*> moves) {
    for (const char* text : moves) {
        MoveListEntry* e = ParseMove(text);
        if (!e) return false;
        Move m = e->move;
        DoMove(board.sideToMove, &m);
    }
    return true;
}

// A snapshot of everything a move may change, to compare with SameAsCurrent.
inline const BoardHistorySnapshot& TakeSnapshot() {
    static BoardHistorySnapshot s;
    SaveBoardHistory(s);
    return s;
}

inline int Sq(const char* name) { return (name[1] - '1') * 8 + (name[0] - 'a'); }
