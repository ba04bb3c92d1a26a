/*
 * Checks passing the move, which must keep the hash key exact and be refused in check, and
 * dropping the history before the last irreversible move.
 */
#include <gtest/gtest.h>

#include "position/board_edits.h"
#include "position/makemove.h"
#include "position/notation.h"
#include "position/tables.h"
#include "tests/support/engine_setup.h"

namespace {

TEST(BoardEdits, PassingTheMoveIsRefusedOnlyInCheck) {
    // Black is to move with an en-passant square; after the pass white is to move and the square
    // is gone.
    ASSERT_TRUE(LoadFen("4k3/8/8/8/3pP3/8/8/4K3 b - e3"));
    EXPECT_TRUE(PassTheMove());
    EXPECT_EQ(board.sideToMove, WHITE);
    EXPECT_EQ(board.epSquare, -1);
    uint64_t key = hashKey;
    ComputeHashKeys();
    EXPECT_EQ(hashKey, key);

    ASSERT_TRUE(LoadFen("4k3/8/8/8/8/8/8/r3K3 w - -"));
    const BoardHistorySnapshot& before = TakeSnapshot();
    // The rook on a1 checks the king on e1 along the first rank, so the pass is refused and the
    // snapshot still matches.
    EXPECT_FALSE(PassTheMove());
    EXPECT_TRUE(SameAsCurrent(before));
}

TEST(BoardEdits, ForgettingHistoryKeepsTheGameFromItsLastIrreversibleMove) {
    StartEngine();
    ASSERT_TRUE(PlayMoves({"Nf3", "Nf6", "e4", "Nc6", "Ng1", "Ng8", "Nf3"}));
    ASSERT_EQ(lastIrreversible, 2);
    int top = historyTop;
    uint64_t keyAfterPawn = gameHistory[2].hashKey;
    // e4 is history entry 2, so the two entries before it go and it becomes entry 0.
    EXPECT_TRUE(ForgetHistoryBeforeLastIrreversible());
    EXPECT_EQ(historyTop, top - 2);
    EXPECT_EQ(lastIrreversible, 0);
    EXPECT_EQ(gameHistory[0].hashKey, keyAfterPawn);
    for (int i = 0; i <= historyTop; ++i) EXPECT_GE(gameHistory[i].lastIrreversible, 0) << i;
    // Nothing before the pawn move is left to forget.
    EXPECT_FALSE(ForgetHistoryBeforeLastIrreversible());
    EXPECT_EQ(historyTop, top - 2);
}

}  // namespace
