/*
 * Checks making and unmaking moves: DoMove must fill in the captured field of a move word,
 * incrementally kept hash and pawn-hash keys must match a fresh ComputeHashKeys, and UndoMove and
 * UndoNullMove must restore the snapshot. Short fixed lines then check en passant, castling
 * rights, castling, promotion material and repetition counts.
 */
#include <gtest/gtest.h>

#include <random>

#include "position/attacks.h"
#include "position/makemove.h"
#include "position/notation.h"
#include "tests/support/engine_setup.h"

namespace {

// Random games from several starts: every move of every position is made and
// taken back, the keys kept move by move equal the keys computed afresh.
TEST(MakeMove, UndoRestoresEverythingAndKeysStayExact) {
    const char* starts[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
    };
    // One generator serves every game, so the six games from each start differ yet repeat on each
    // run.
    std::mt19937 random(21);
    for (const char* fen : starts)
        for (int game = 0; game < 6; ++game) {
            ASSERT_TRUE(LoadFen(fen));
            for (int ply = 0; ply < 160; ++ply) {
                std::vector<Move> legal = LegalMoves();
                if (legal.empty()) break;
                const BoardHistorySnapshot& before = TakeSnapshot();
                for (Move m : legal) {
                    // The captured field is cleared so the test sees DoMove write back the
                    // generated value.
                    Move word = m & ~MOVE_CAPTURED_MASK;
                    DoMove(board.sideToMove, &word);
                    ASSERT_EQ(word, m) << "captured field " << MoveToCoordinates(m);
                    uint64_t key = hashKey, pawnKey = pawnHashKey;
                    ComputeHashKeys();
                    ASSERT_EQ(key, hashKey) << fen << " " << MoveToCoordinates(m);
                    ASSERT_EQ(pawnKey, pawnHashKey) << fen << " " << MoveToCoordinates(m);
                    // DoMove has flipped the side, so UndoMove gets the side now to move, not the
                    // mover.
                    UndoMove(board.sideToMove, &word);
                    ASSERT_TRUE(SameAsCurrent(before)) << MoveToCoordinates(m);
                }
                DoNullMove(board.sideToMove);
                UndoNullMove(board.sideToMove);
                ASSERT_TRUE(SameAsCurrent(before));
                Move m = legal[random() % legal.size()];
                DoMove(board.sideToMove, &m);
            }
        }
}

TEST(MakeMove, EnPassantSquareAndKeys) {
    StartEngine();
    ASSERT_TRUE(PlayMoves({"e2e4"}));
    EXPECT_EQ(board.epSquare, Sq("e3"));
    uint64_t key = hashKey;
    ComputeHashKeys();
    EXPECT_EQ(key, hashKey);
    DoNullMove(board.sideToMove);
    EXPECT_EQ(board.epSquare, -1);
    UndoNullMove(board.sideToMove);
    EXPECT_EQ(board.epSquare, Sq("e3"));
    EXPECT_EQ(hashKey, key);
}

TEST(MakeMove, CastlingRightsAndTheirKeys) {
    // Capturing the rook on h8 takes black's king-side right away.
    ASSERT_TRUE(LoadFen("r3k2r/8/8/8/8/8/8/4K2R w Kkq -"));
    // Taking on h8 also moves white's rook off h1, so white's king-side right goes too, leaving
    // only black's queen-side one.
    ASSERT_TRUE(PlayMoves({"h1h8"}));
    EXPECT_EQ(board.castleRights, CASTLE_BQ);
    uint64_t key = hashKey;
    ComputeHashKeys();
    EXPECT_EQ(key, hashKey);
    // A king move with only the queen-side right left.
    ASSERT_TRUE(LoadFen("4k3/8/8/8/8/8/8/R3K3 w Q -"));
    ASSERT_TRUE(PlayMoves({"e1e2"}));
    EXPECT_EQ(board.castleRights, 0);
    key = hashKey;
    ComputeHashKeys();
    EXPECT_EQ(key, hashKey);
}

TEST(MakeMove, CastlingMovesTheRook) {
    ASSERT_TRUE(LoadFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -"));
    ASSERT_TRUE(PlayMoves({"e1g1"}));
    EXPECT_EQ(pieceOn[Sq("f1")], ROOK);
    EXPECT_EQ(pieceOn[Sq("h1")], EMPTY);
    EXPECT_EQ(board.castled[WHITE], 1);
    // The rook's move count is found on f1, and castling counts as irreversible.
    EXPECT_EQ(timesMoved[Sq("f1")], 1);
    EXPECT_EQ(lastIrreversible, historyTop);
    ASSERT_TRUE(PlayMoves({"e8c8"}));
    EXPECT_EQ(pieceOn[Sq("d8")], ROOK);
    EXPECT_EQ(pieceOn[Sq("a8")], EMPTY);
}

TEST(MakeMove, PromotionCaptureMaterial) {
    ASSERT_TRUE(LoadFen("3rk3/4P3/8/8/8/8/8/4K3 w - -"));
    int material[2] = {board.material[WHITE], board.material[BLACK]};
    int pieceMaterial[2] = {board.pieceMaterial[WHITE], board.pieceMaterial[BLACK]};
    MoveListEntry* e = ParseMove("exd8=Q");
    ASSERT_NE(e, nullptr);
    Move m = e->move;
    // The from square sits at bit 6 and up, the to square in the low six bits: with a1 as 0, e7 is
    // 52 (0xD00 once shifted) and d8 is 59 (0x3B), giving 0x5D3B.
    EXPECT_EQ(m & ~MOVE_CAPTURED_MASK, 0x5000 | (Sq("e7") << 6) | Sq("d8"));
    DoMove(WHITE, &m);
    EXPECT_EQ(MoveCaptured(m), ROOK);
    // Black loses the same amount from both totals, while white's two totals are expected to grow
    // by different amounts.
    EXPECT_EQ(board.material[BLACK], material[BLACK] - 550);
    EXPECT_EQ(board.pieceMaterial[BLACK], pieceMaterial[BLACK] - 550);
    EXPECT_EQ(board.material[WHITE], material[WHITE] + 1000);
    EXPECT_EQ(board.pieceMaterial[WHITE], pieceMaterial[WHITE] + 1100);
    // The plain promotion word of the model: e7e8=Q is 0x5D3C.
    EXPECT_EQ(0x5000 | (Sq("e7") << 6) | Sq("e8"), 0x5D3C);
}

TEST(MakeMove, RepetitionCount) {
    StartEngine();
    ASSERT_TRUE(PlayMoves({"g1f3", "g8f6", "f3g1", "f6g8"}));
    // Four knight moves bring back the start position; the count rises with each round, and a pawn
    // move resets it to 0.
    EXPECT_EQ(RepetitionCount(), 1);
    ASSERT_TRUE(PlayMoves({"g1f3", "g8f6", "f3g1", "f6g8"}));
    EXPECT_EQ(RepetitionCount(), 2);
    ASSERT_TRUE(PlayMoves({"e2e4"}));
    EXPECT_EQ(RepetitionCount(), 0);
}

}  // namespace
