// Piece terms: development, king, knights, bishops, rooks, queens, hung
// pieces, trapped bishops and the seventh rank.
#include <gtest/gtest.h>

#include <functional>

#include "position/makemove.h"
#include "search/evalterms.h"
#include "eval_fixture.h"
#include "search/search_state.h"

namespace {

using evaltest::Mirror;
using evaltest::PrepareTerms;
using evaltest::SetUpPosition;

void Play(const char* from, const char* to, Move flags = 0) {
    const int f = SquareAt(from);
    Move m = MakeMove(f, SquareAt(to)) | flags;
    DoMove((board.occupiedBy[WHITE] & squareBit[f]) ? WHITE : BLACK, &m);
}

TEST(DevelopmentTerms, StartPositionAndLaterMoves) {
    SetUpPosition("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    // Four minor pieces at home and not castled.
    EXPECT_EQ(DevelopmentTerms(WHITE), -40);
    EXPECT_EQ(DevelopmentTerms(BLACK), -40);

    const char* moves[][2] = {{"e2", "e4"}, {"a7", "a6"}, {"g1", "f3"}, {"a6", "a5"}, {"f1", "c4"},
                              {"a5", "a4"}, {"d1", "e2"}, {"h7", "h6"}, {"h2", "h3"}, {"h6", "h5"}};
    for (const auto& m : moves) Play(m[0], m[1]);
    // Two minors at home (-16), not castled (-8), queen out (-40), a wing
    // pawn moved (-6); a centre pawn moved once costs nothing.
    EXPECT_EQ(DevelopmentTerms(WHITE), -70);
    // Black: four minors at home, not castled, two wing pawns moved.
    EXPECT_EQ(DevelopmentTerms(BLACK), -32 - 8 - 12);

    Play("f3", "g5");  // a minor piece moved twice
    Play("b7", "b6");
    EXPECT_EQ(DevelopmentTerms(WHITE), -77);

    // After the opening only the minors at home count.
    const int top = historyTop;
    historyTop = 38;
    EXPECT_EQ(DevelopmentTerms(WHITE), -16);
    historyTop = top;

    Play("e1", "g1", MOVE_CASTLE);
    EXPECT_EQ(DevelopmentTerms(WHITE), -16);
}

TEST(QueenTerms, MissingQueenCostsOnlyTheEnginesColour) {
    SetUpPosition("3qk3/8/8/8/8/8/8/4K3 w - -", WHITE);
    PrepareTerms();
    EXPECT_EQ(QueenTerms(WHITE), -25);
    computerSide = BLACK;
    EXPECT_EQ(QueenTerms(WHITE), 0);
    EXPECT_GT(QueenTerms(BLACK), 0);
}

int Terms(const std::function<int(int)>& term, const std::string& fen, int colour = WHITE) {
    SetUpPosition(fen);
    PrepareTerms();
    return term(colour);
}

TEST(BishopTerms, PairBonusOnceWhateverTheNumber) {
    // Bishops look through each other, so each one scores the same alone or
    // together; only the pair bonus is added.
    const int c1 = Terms(BishopTerms, "4k3/8/8/8/8/8/8/2B1K3 w - -");
    const int f1 = Terms(BishopTerms, "4k3/8/8/8/8/8/8/4KB2 w - -");
    const int c4 = Terms(BishopTerms, "4k3/8/8/8/2B5/8/8/4K3 w - -");
    EXPECT_EQ(Terms(BishopTerms, "4k3/8/8/8/8/8/8/2B1KB2 w - -"), c1 + f1 + 18);
    EXPECT_EQ(Terms(BishopTerms, "4k3/8/8/8/2B5/8/8/2B1KB2 w - -"), c1 + f1 + c4 + 18);
}

TEST(KnightTerms, EdgeOutpostAndWeakPawns) {
    static const struct {
        const char* fen;
        int score;
    } cases[] = {
        // a1 reaches b3 and c2 (near its own king): 1 + 4 * 2, less 13 on the edge.
        {"4k3/8/8/8/8/8/8/N3K3 w - -", 1 + 8 - 13},
        // d5 reaches eight squares (4 * 8), four of them in the centre block
        // (4 * 4), e3 near the own king and e7, f6 near the enemy's: 51. As
        // an outpost held by the e4 pawn +20, unsupported +10.
        {"6k1/8/8/3N4/4P3/8/8/6K1 w - -", 51 + 20},
        {"6k1/8/8/3N4/8/8/8/6K1 w - -", 51 + 10},
        // A black pawn on c7 can chase it (no outpost) and is weak itself (+2).
        {"6k1/2p5/8/3N4/4P3/8/8/6K1 w - -", 51 + 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Terms(KnightTerms, c.fen), c.score) << c.fen;
        EXPECT_EQ(Terms(KnightTerms, Mirror(c.fen), BLACK), c.score) << Mirror(c.fen);
    }
}

TEST(PieceTerms, PinnedPiecesPay) {
    static const struct {
        int (*term)(int);
        const char* pinned;
        const char* free;
        int delta;
    } cases[] = {
        {KnightTerms, "4k3/8/8/b7/8/8/3N4/4K3 w - -", "4k3/8/b7/8/8/8/3N4/4K3 w - -", -30},
        {BishopTerms, "4r2k/8/8/8/8/8/4B3/4K3 w - -", "3r3k/8/8/8/8/8/4B3/4K3 w - -", -30},
        {RookTerms, "4k3/8/8/b7/8/8/3R4/4K3 w - -", "4k3/8/b7/8/8/8/3R4/4K3 w - -", -50},
        {QueenTerms, "4r2k/8/8/8/8/8/4Q3/4K3 w - -", "3r3k/8/8/8/8/8/4Q3/4K3 w - -", -90},
    };
    for (const auto& c : cases) {
        const int pinned = Terms(c.term, c.pinned);
        EXPECT_NE(searchState.pinnedPieces, 0u) << c.pinned;
        EXPECT_EQ(pinned - Terms(c.term, c.free), c.delta) << c.pinned;
    }
}

TEST(CountHungPieces, AttackedByLesserOrUndefended) {
    static const struct {
        const char* fen;
        int hung;
    } cases[] = {
        {"4k3/8/4p3/3N4/4P3/8/8/4K3 w - -", 1},  // knight hit by a pawn, defended
        {"4k3/8/4p3/3N4/8/8/8/4K3 w - -", 1},    // ... and undefended: still one
        {"4k3/8/8/8/6b1/8/8/3RK3 w - -", 1},     // rook hit by a bishop
        {"3rk3/8/8/8/8/8/8/3QK3 w - -", 1},      // queen hit by a rook
        {"1r2k3/8/8/1B6/8/8/8/4K3 w - -", 1},    // bishop hit by a rook, undefended
        {"1r2k3/8/8/1B6/P7/8/8/4K3 w - -", 0},   // ... defended
        {"4k3/8/8/8/8/8/8/r3K3 w - -", 1},       // king in check
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Terms(CountHungPieces, c.fen), c.hung) << c.fen;
        EXPECT_EQ(searchState.hungCount[WHITE], c.hung) << c.fen;
        EXPECT_EQ(Terms(CountHungPieces, Mirror(c.fen), BLACK), c.hung) << Mirror(c.fen);
    }
}

TEST(TrappedBishopTerms, BishopThatCannotEscapeByTakingThePawn) {
    static const struct {
        const char* fen;
        int score;
    } cases[] = {
        {"4k3/B1p5/1p6/8/8/8/8/4K3 w - -", -250},
        {"4k3/B7/1p6/8/8/8/8/4K3 w - -", 0},  // the pawn can be taken safely
        {"4k3/B1p2p1B/1p4p1/8/8/8/8/4K3 w - -", -500},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Terms(TrappedBishopTerms, c.fen), c.score) << c.fen;
        EXPECT_EQ(Terms(TrappedBishopTerms, Mirror(c.fen), BLACK), c.score) << Mirror(c.fen);
    }
}

TEST(SeventhRankTerms, TwoHeavyPiecesAgainstKingOrPawns) {
    static const struct {
        const char* fen;
        int score;
    } cases[] = {
        {"4k3/RR6/8/8/8/8/8/4K3 w - -", 30},
        {"8/RQ2p3/8/8/8/5k2/8/4K3 w - -", 30},
        {"8/RR6/4k3/8/8/8/8/4K3 w - -", 0},
        {"4k3/R7/8/8/8/8/8/4K3 w - -", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Terms(SeventhRankTerms, c.fen), c.score) << c.fen;
        EXPECT_EQ(Terms(SeventhRankTerms, Mirror(c.fen), BLACK), c.score) << Mirror(c.fen);
    }
}

TEST(RookTerms, BehindPassedPawnsDiffersByColour) {
    // Phase 5: only a black passed pawn rewards the rook behind it.
    const char* middle = "3q2k1/5ppp/8/P7/8/8/5PPP/R2Q2K1 w - -";
    EXPECT_EQ(Terms(RookTerms, Mirror(middle), BLACK) - Terms(RookTerms, middle), 6);
    // Phase 7: both colours are rewarded alike.
    const char* late = "6k1/5ppp/8/P7/8/8/5PPP/R5K1 w - -";
    EXPECT_EQ(Terms(RookTerms, Mirror(late), BLACK), Terms(RookTerms, late));
}

TEST(KingTerms, ShieldCoverSafetyAndEndgame) {
    static const struct {
        const char* fen;
        bool castled;
        int engine;  // computerSide
        int score;
    } cases[] = {
        // Phase 1, castling still possible with the queen's-side pawns at home.
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", false, BLACK, 26},
        // Castled on g1 behind f2 g2 h2: 5 * 15 / 8, then -40 for the back rank.
        {"r2q2k1/5ppp/8/8/8/8/5PPP/R2Q2K1 w - -", true, BLACK, 9 - 40},
        // h2 pushed to h3: shield of two and the cover penalty of 20.
        {"r2q2k1/5ppp/8/8/8/7P/5PP1/R2Q2K1 w - -", true, BLACK, 5 * -10 / 8},
        // The engine's king with an enemy queen and rook and no h-pawns: -600.
        {"r2q2k1/5pp1/8/8/8/8/5PP1/R2Q2K1 w - -", false, WHITE, 5 * -606 / 8},
        {"r2q2k1/5pp1/8/8/8/8/5PP1/R2Q2K1 w - -", false, BLACK, 5 * -6 / 8},
        // ... also on the e-file, uncastled, with the short shield of e2 only
        // and castling prospects on the queen's side without pawns (-60); the
        // f-file is the open neighbour, not the d-file.
        {"r2qk3/4p3/3p4/8/8/8/4P3/R2QK3 w - -", false, WHITE, 5 * -689 / 8},
        {"r2qk3/4p3/3p4/8/8/8/4P3/R2QK3 w - -", false, BLACK, 5 * -89 / 8},
        // The engine's king on h1 shutting in its rook on h2: -10.
        {"r2q2k1/5ppp/8/8/8/8/5PPR/R2Q3K w - -", false, WHITE, 5 * -45 / 8},
        {"r2q2k1/5ppp/8/8/8/8/5PPR/R2Q3K w - -", false, BLACK, 5 * -35 / 8},
        // Endgame: centre, mobility and distance to the pawns.
        {"7k/p7/8/8/3KP3/8/8/8 w - -", false, BLACK, 117},
    };
    for (const auto& c : cases) {
        for (int mirrored = 0; mirrored < 2; mirrored++) {
            const std::string fen = mirrored ? Mirror(c.fen) : c.fen;
            const int us = mirrored ? BLACK : WHITE;
            SetUpPosition(fen, c.engine ^ mirrored);
            board.castled[us] = c.castled;
            PrepareTerms();
            // The endgame branch measures White's pawns from the square in
            // front, so only the middle-game cases mirror exactly.
            if (!mirrored || searchState.gamePhase <= 5) {
                EXPECT_EQ(KingTerms(us), c.score) << fen;
            }
        }
    }
    SetUpPosition("7k/p7/8/8/3KP3/8/8/8 w - -");
    PrepareTerms();
    EXPECT_EQ(KingTerms(BLACK), -12);
}

}  // namespace
