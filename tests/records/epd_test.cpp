#include <gtest/gtest.h>

#include <random>
#include <string>

#include "position/attacks.h"
#include "position/makemove.h"
#include "tests/support/engine_setup.h"

namespace {

int SetupText(const char* text) {
    StartEngine();
    return SetupFromEpd(text);
}

TEST(EpdSetup, InitialPositionWithCounters) {
    StartEngine();
    uint64_t startKey = hashKey;
    ASSERT_EQ(SetupText("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"), 0);
    EXPECT_EQ(hashKey, startKey);
    EXPECT_EQ(board.material[WHITE], 4400);
    EXPECT_EQ(board.pieceMaterial[BLACK], 3600);
    EXPECT_EQ(board.kingSquare[BLACK], 60);
    EXPECT_EQ(board.castleRights, 15);
    EXPECT_EQ(timesMoved[Sq("e2")], 0);
    EXPECT_EQ(CheckPosition(), 1);
}

TEST(EpdSetup, FieldsAndOperations) {
    ASSERT_EQ(SetupText("4k3/8/8/3pP3/8/8/8/4K3 w - d6 id \"ep.1\"; bm exd6;"), 0);
    EXPECT_EQ(board.epSquare, Sq("d6"));
    EXPECT_STREQ(epdBestMove, "exd6");
    EXPECT_STREQ(epdId, "\"ep.1\"");
    EXPECT_EQ(timesMoved[Sq("e5")], 1);  // not a pawn's start square
    uint64_t key = hashKey;
    ComputeHashKeys();
    EXPECT_EQ(key, hashKey);
    ASSERT_EQ(SetupText("4k3/8/8/8/8/8/8/4K3 b - - bm Kd7;"), 0);
    EXPECT_EQ(board.sideToMove, BLACK);
    EXPECT_STREQ(epdBestMove, "Kd7");
    EXPECT_STREQ(epdId, "");
}

TEST(EpdSetup, MalformedTexts) {
    const char* bad[] = {
        "",
        "rnbqkbnr",
        "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",    // nine squares
        "rnbqkbnrr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",   // nine in a rank
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/8 w KQkq -",  // nine ranks
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq -",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQxq -",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e4",  // rank 4
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w -x -",
    };
    for (const char* text : bad) EXPECT_EQ(SetupText(text), 1) << '"' << text << '"';
    // A short rank, seven ranks, a letter no piece has.
    for (const char* text :
         {"4k/8/8/8/8/8/8/4K3 w - -", "4k3/8/8/8/8/8/4K3 w - -", "4k3/8/8/8/8/8/8/4K2Z w - -"})
        EXPECT_EQ(SetupText(text), 1) << text;
    // A trailing "/" after the last rank is fine when a blank follows.
    EXPECT_EQ(SetupText("4k3/8/8/8/8/8/8/4K3/ w - -"), 0);
}

TEST(EpdSetup, CheckPosition) {
    struct Case {
        const char* fen;
        int legal;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - -", 1},
        {"4k3/8/8/8/8/8/8/3KK3 w - -", 0},  // two white kings
        {"8/8/8/8/8/8/8/4K3 w - -", 0},     // no black king
        {"4k3/8/8/8/8/8/8/4K2R w - -", 1},
        {"4k3/8/8/8/8/8/8/4R2K w - -", 0},       // black in check, white to move
        {"r3k2r/8/8/8/8/8/8/R3K3 w KQkq -", 1},  // the set-up drops K: no rook on h1
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", 1},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", 1},
        {"4k3/8/8/4P3/8/8/8/4K3 w - d6", 1},           // d6 dropped: no pawn behind it
        {"4k3/8/8/8/3pP3/8/8/4K3 w - e3", 1},          // e3 dropped: wrong rank for the side
        {"QQQQkQQQ/QQQQQQQQ/8/8/8/8/8/4K3 w - -", 0},  // unreachable material
        {"4k3/8/8/8/8/8/8/P3K3 w - -", 0},             // pawn on the first rank
        {"Q3k3/Q7/Q7/Q7/Q7/Q7/Q7/Q3K3 b - -", 1},      // the side to move may be in check
        {"4k3/8/8/8/8/8/8/QQQQKQQQ w - -", 1},         // nine queens is a game
    };
    for (const Case& c : cases) {
        ASSERT_EQ(SetupText((std::string(c.fen) + " ").c_str()), 0) << c.fen;
        EXPECT_EQ(CheckPosition(), c.legal) << c.fen;
    }
}

// Any bytes at all: no crash, and the derived state always matches the pieces.
TEST(EpdSetup, ArbitraryBytes) {
    std::mt19937 random(51);
    std::string text;
    for (int i = 0; i < 20000; ++i) {
        text.clear();
        int length = random() % 90;
        for (int j = 0; j < length; ++j) {
            static const char alphabet[] = "KQRBNPkqrbnp12345678/ w-abcdefgh36;id bm\xff";
            text += (random() % 10 == 0) ? char(random() % 256)
                                         : alphabet[random() % (sizeof alphabet - 1)];
        }
        StartEngine();
        SetupFromEpd(text.c_str());
        for (int s = 0; s < 64; ++s) {
            bool occupied = (board.occupied >> (63 - s)) & 1;
            ASSERT_EQ(occupied, pieceOn[s] != EMPTY) << text;
        }
        if (CheckPosition()) {
            // A position that passes the check can be played from.
            std::vector<Move> legal = LegalMoves();
            for (Move m : legal) {
                DoMove(board.sideToMove, &m);
                UndoMove(board.sideToMove, &m);
            }
        }
    }
}

}  // namespace
