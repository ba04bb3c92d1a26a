// Shared set-up for the evaluation tests: positions from FEN text, the search
// state the evaluation reads, and the colour-mirror of a position.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "position/attacks.h"
#include "position/bitboard.h"
#include "position/tables.h"
#include "search/eval.h"
#include "search/flags.h"
#include "search/pawnterms.h"
#include "tests/support/engine_setup.h"
#include "search/search_state.h"

namespace evaltest {

// Sets up fen as a fresh game with the per-search state the driver would set:
// rootSide is the side to move, both margins at their starting value, root
// counts as on the board, the counters zeroed.
inline void SetUpPosition(const std::string& fen, int engineColour = BLACK) {
    ASSERT_TRUE(LoadFen(fen)) << fen;
    computerSide = engineColour;
    ResetEvaluationState(board.sideToMove);
}

inline int FullScore() { return EvaluatePosition(-32767, 32767); }

// The same position with colours exchanged: ranks reversed, cases swapped,
// the other side to move.
inline std::string Mirror(const std::string& fen) {
    const size_t space = fen.find(' ');
    std::string placement = fen.substr(0, space);
    std::string rest = space == std::string::npos ? "" : fen.substr(space + 1);

    std::string ranks[8];
    int r = 0;
    for (char c : placement) {
        if (c == '/') {
            r++;
            continue;
        }
        ranks[r] += char(std::isupper(c) ? std::tolower(c) : std::toupper(c));
    }
    std::string out;
    for (int i = r; i >= 0; i--) out += ranks[i] + (i ? "/" : "");

    char side = rest.empty() ? 'w' : rest[0];
    out += side == 'w' ? " b " : " w ";
    std::string castling = rest.size() > 2 ? rest.substr(2, rest.find(' ', 2) - 2) : "-";
    std::string swapped;
    for (char want : std::string("KQkq")) {
        char from = char(std::isupper(want) ? std::tolower(want) : std::toupper(want));
        if (castling.find(from) != std::string::npos) swapped += want;
    }
    out += swapped.empty() ? "-" : swapped;
    out += " -";
    return out;
}

// Phase and piece sets, as the evaluation sets them before any term.
inline void SetPhaseAndPieceSets() {
    searchState.gamePhase = GamePhaseOf(board.material[WHITE] + board.material[BLACK]);
    for (int c = WHITE; c <= BLACK; c++)
        searchState.pieceSet[c] = board.pieces[c][KNIGHT] | board.pieces[c][BISHOP] |
                                  board.pieces[c][ROOK] | board.pieces[c][QUEEN];
}

// Everything the piece terms read, the way the evaluation sets it up before
// its second stage: also the pawn structure of both colours, the attack maps
// and the pinned pieces.
inline void PrepareTerms() {
    SetPhaseAndPieceSets();
    PawnTerms(WHITE);
    PawnTerms(BLACK);
    ComputeAttackMaps();
    FindPinnedPieces(&searchState.pinnedPieces);
}

}  // namespace evaltest
