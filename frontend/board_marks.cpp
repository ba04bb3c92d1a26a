#include "frontend/board_marks.h"

#include "position/attacks.h"
#include "position/movegen.h"
#include "position/position.h"

// The legal moves are listed at ply 1, as the book does between searches;
// the search lists its own root moves there again when it starts.
static constexpr int LIST_PLY = 1;

uint64_t LegalTargets(int from) {
    if (from < 0 || from > 63) return 0;
    uint64_t targets = 0;
    GenerateLegalMoves(LIST_PLY);
    for (const MoveListEntry* e = moveListStart[LIST_PLY]; e < moveListStart[LIST_PLY + 1]; ++e)
        if (MoveFrom(e->move) == from) targets |= uint64_t(1) << MoveTo(e->move);
    return targets;
}

int CheckedKingSquare() {
    int side = board.sideToMove;
    return InCheck(side) ? board.kingSquare[side] : -1;
}

bool LastMoveSquares(int* from, int* to) {
    if (historyTop < 0 || historyTop >= HISTORY_SIZE) return false;
    Move move = gameHistory[historyTop].move;
    *from = MoveFrom(move);
    *to = MoveTo(move);
    return true;
}
