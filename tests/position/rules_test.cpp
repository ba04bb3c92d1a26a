// The rules' verdict: mate, stalemate, too little material, the third
// occurrence and the fifty-move rule.
#include "position/rules.h"

#include <gtest/gtest.h>

#include <set>

#include "position/makemove.h"
#include "position/notation.h"
#include "tests/support/engine_setup.h"

namespace {

// Parses and plays a move for the side to move; the ASSERT inside this void helper returns only
// from the helper, so the calling test goes on after a failed parse.
void Play(const char* text) {
    MoveListEntry* e = ParseMove(text);
    ASSERT_NE(e, nullptr) << text;
    Move m = e->move;
    DoMove(board.sideToMove, &m);
}

// Each FEN alone must give its verdict: mate for either side, stalemate, and which small sets of
// material count as too little to mate.
TEST(ChessRulesEnd, MatesStalemateAndMaterial) {
    struct Case {
        const char* fen;
        GameEnd end;
    } cases[] = {
        {"7k/6Q1/6K1/8/8/8/8/8 b - -", END_WHITE_MATES},
        {"6k1/8/8/8/8/8/5PPP/3r2K1 w - -", END_BLACK_MATES},
        {"k7/8/1Q6/8/8/8/8/7K b - -", END_STALEMATE},
        {"4k3/8/8/8/8/8/8/4K3 w - -", END_MATERIAL},
        {"4k3/8/8/8/8/8/8/3NK3 w - -", END_MATERIAL},
        {"4kb2/8/8/8/8/8/8/4K3 b - -", END_MATERIAL},
        {"4k3/8/8/8/8/4B3/8/2B1K3 w - -", END_MATERIAL},  // bishops on one colour
        {"2b1k3/8/8/8/8/8/8/2B1K3 w - -", END_NONE},      // opposite bishops
        {"4k3/8/8/8/8/8/8/1N2K1N1 w - -", END_NONE},      // two knights can mate
        {"4k3/8/8/8/8/8/8/3NKB2 w - -", END_NONE},
        {"4k3/8/8/8/8/8/4P3/4K3 w - -", END_NONE},
        {"k7/1R6/1K6/8/8/8/8/8 b - -", END_STALEMATE},  // the rook is guarded
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", END_NONE},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(LoadFen(c.fen)) << c.fen;
        EXPECT_EQ(ChessRulesEnd(), c.end) << c.fen;
    }
}

// The knights go out and back twice, so the start position occurs after plies 0, 4 and 8; the
// check before each move shows that a second occurrence ends nothing.
TEST(ChessRulesEnd, ThirdOccurrenceIsARepetition) {
    ASSERT_TRUE(LoadFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -"));
    const char* moves[] = {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(ChessRulesEnd(), END_NONE) << i;
        Play(moves[i]);
    }
    EXPECT_EQ(ChessRulesEnd(), END_REPETITION);
}

TEST(ChessRulesEnd, HundredQuietHalfMovesAreTheFiftyMoveRule) {
    ASSERT_TRUE(LoadFen("n3k3/8/8/8/8/8/8/N3K3 w - -"));
    // Walk the pieces without captures, never to a position seen before.
    std::set<uint64_t> seen = {hashKey};
    for (int halfMove = 0; halfMove < 100; ++halfMove) {
        ASSERT_EQ(ChessRulesEnd(), END_NONE) << halfMove;
        if (halfMove > 0) {
            EXPECT_EQ(ReversibleHalfMoves(), halfMove);
        }
        GenerateLegalMoves(1);
        bool moved = false;
        for (MoveListEntry* e = moveListStart[1]; e < moveListStart[2] && !moved; ++e) {
            // Captures are skipped, and the position has no pawns, so nothing resets the count of
            // quiet half-moves.
            if (pieceOn[MoveTo(e->move)] != EMPTY) continue;
            Move move = e->move;
            DoMove(board.sideToMove, &move);
            if (seen.insert(hashKey).second) {
                moved = true;
            } else {
                UndoMove(board.sideToMove, &move);
            }
        }
        ASSERT_TRUE(moved) << halfMove;
    }
    // After 100 quiet half-moves the verdict changes to the fifty-move rule.
    EXPECT_EQ(ChessRulesEnd(), END_FIFTY_MOVES);
}

TEST(ReversibleHalfMoves, AnIrreversibleFirstMoveStartsTheCountAgain) {
    // A pawn move as the game's first move, then two quiet ones.
    ASSERT_TRUE(LoadFen("4k3/8/8/8/8/8/4P3/4K3 w - -"));
    // A pawn move sets the count to 0; the two quiet moves after it raise it to 2.
    Play("e2e3");
    EXPECT_EQ(ReversibleHalfMoves(), 0);
    Play("e8d7");
    Play("e1d2");
    EXPECT_EQ(ReversibleHalfMoves(), 2);
    // A quiet first move counts.
    ASSERT_TRUE(LoadFen("4k3/8/8/8/8/8/4P3/4K3 w - -"));
    Play("e1d1");
    EXPECT_EQ(ReversibleHalfMoves(), 1);
}

}  // namespace
