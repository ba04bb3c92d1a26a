/*
 * Edits the game outside move play: PassTheMove flips the side to move and recomputes the keys,
 * and ForgetHistoryBeforeLastIrreversible shifts the history down.
 */
#include "position/board_edits.h"

#include <cstddef>
#include <cstring>

#include "position/attacks.h"
#include "position/position.h"
#include "position/tables.h"

bool PassTheMove() {
    if (InCheck(board.sideToMove)) return false;
    board.epSquare = -1;
    board.sideToMove = int16_t(board.sideToMove ^ 1);
    ComputeHashKeys();
    return true;
}

bool ForgetHistoryBeforeLastIrreversible() {
    int k = lastIrreversible;
    if (k <= 0) return false;
    // Entries k through historyTop move to the front, and each saved lastIrreversible index drops
    // by k, floored at 0.
    int kept = historyTop - k + 1;
    std::memmove(gameHistory, gameHistory + k, sizeof(HistoryEntry) * size_t(kept));
    for (int i = 0; i < kept; ++i) {
        int earlier = gameHistory[i].lastIrreversible - k;
        gameHistory[i].lastIrreversible = int16_t(earlier > 0 ? earlier : 0);
    }
    historyTop -= k;
    lastIrreversible = 0;
    return true;
}
