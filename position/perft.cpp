#include "position/perft.h"

#include "position/makemove.h"
#include "position/movegen.h"

inline namespace KESTREL_LEVEL_NAMESPACE {

uint64_t Perft(int depth, int ply) {
    if (depth == 0) return 1;
    int count = GenerateLegalMoves(ply);
    // The filtered list at the last ply already counts its leaves.
    if (depth == 1) return uint64_t(count);
    uint64_t leaves = 0;
    int side = board.sideToMove;
    for (MoveListEntry* e = moveListStart[ply]; e < moveListStart[ply + 1]; ++e) {
        DoMove(side, &e->move);
        leaves += Perft(depth - 1, ply + 1);
        UndoMove(side ^ 1, &e->move);
    }
    return leaves;
}

}  // namespace KESTREL_LEVEL_NAMESPACE
