// The board from FEN text: what the set-up hands back besides the board,
// which the layers above report and use.
#include <gtest/gtest.h>

#include <string>

#include "position/fen.h"
#include "position/tables.h"
#include "tests/support/engine_setup.h"

namespace {

// In the first text only the h1 rook exists, so Q is dropped; in the second only a8 has a rook, so
// K, Q and k go and black keeps the queen-side right, the counters default to 0 and 1, and the
// text after the fields comes back with its leading space.
TEST(FenSetup, HandsBackDroppedClaimsCountersAndTheRestSilently) {
    struct Case {
        const char* text;
        const char* dropped;
        int droppedEp;
        int castleRights;
        int clock, number;
        const char* rest;
    } const cases[] = {
        {"4k3/8/8/8/8/8/8/4K2R w KQ - 3 40", "Q", -1, CASTLE_WK, 3, 40, ""},
        {"r3k3/8/8/8/8/8/8/4K3 b KQkq e3 bm Ke7;", "KQk", Sq("e3"), CASTLE_BQ, 0, 1, " bm Ke7;"},
        {"4k3/8/8/8/4P3/8/8/4K3 b - e3", "", -1, 0, 0, 1, ""},
        {"4k3/8/8/8/4P3/8/8/4K3 b - e6 0 9", "", Sq("e6"), 0, 0, 9, ""},
    };
    StartEngine();
    for (const Case& c : cases) {
        FenExtras extras;
        // The set-up must print nothing, even when it drops claims.
        testing::internal::CaptureStdout();
        bool done = SetUpFromFen(c.text, extras);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.text;
        ASSERT_TRUE(done) << c.text;
        EXPECT_STREQ(extras.droppedCastling, c.dropped) << c.text;
        EXPECT_EQ(extras.droppedEpSquare, c.droppedEp) << c.text;
        EXPECT_EQ(board.castleRights, c.castleRights) << c.text;
        // When a square is dropped, the board must hold no en-passant square.
        EXPECT_EQ(board.epSquare, c.droppedEp >= 0 ? -1 : board.epSquare) << c.text;
        EXPECT_EQ(extras.halfMoveClock, c.clock) << c.text;
        EXPECT_EQ(extras.moveNumber, c.number) << c.text;
        EXPECT_EQ(std::string(extras.rest), c.rest) << c.text;
        uint64_t key = hashKey;
        ComputeHashKeys();
        EXPECT_EQ(hashKey, key) << c.text;
    }
}

TEST(FenSetup, RefusesMalformedTextsLeavingADisplayableBoard) {
    StartEngine();
    for (const char* text :
         {"", "8/8/8", "4k3/8/8/8/8/8/8/4K3 x - -", "4k3/8/8/8/8/8/8/4K3 w KX -",
          "4k3/8/8/8/8/8/8/4K3 w - e5", "4k3/9/8/8/8/8/8/4K3 w - -",
          // seven ranks, a short rank, a letter no piece has
          "4k3/8/8/8/8/8/4K3 w - -", "4k2/8/8/8/8/8/8/4K3 w - -", "4k3/8/8/8/8/8/8/4X3 w - -"}) {
        FenExtras extras;
        // Each text must be refused; unlike e6 above, which is only dropped, e5 makes the whole
        // text fail. After a refusal every square must still hold a value no lower than EMPTY.
        EXPECT_FALSE(SetUpFromFen(text, extras)) << '"' << text << '"';
        for (int s = 0; s < 64; ++s) ASSERT_GE(pieceOn[s], EMPTY) << text;
    }
}

}  // namespace
