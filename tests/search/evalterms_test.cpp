// Piece terms: development, king, knights, bishops, rooks, queens, hung
// pieces, trapped bishops and the seventh rank.
//
// Scores are compared between positions that differ in one feature, so that
// the difference is the weight of that feature (named from the weight table)
// or at least has its sign; every comparison is repeated with the colours
// exchanged.
#include <gtest/gtest.h>

#include <functional>

#include "position/makemove.h"
#include "search/evalterms.h"
#include "search/evalweights.h"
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
    const EvalWeights& w = weights;
    SetUpPosition("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    EXPECT_EQ(DevelopmentTerms(WHITE), 4 * w.minorAtHome + w.notCastled);
    EXPECT_EQ(DevelopmentTerms(BLACK), 4 * w.minorAtHome + w.notCastled);

    const char* moves[][2] = {{"e2", "e4"}, {"a7", "a6"}, {"g1", "f3"}, {"a6", "a5"}, {"f1", "c4"},
                              {"a5", "a4"}, {"d1", "e2"}, {"h7", "h6"}, {"h2", "h3"}, {"h6", "h5"}};
    for (const auto& m : moves) Play(m[0], m[1]);
    // A centre pawn moved once costs nothing, a wing pawn does, however often
    // it moved.
    const int white = 2 * w.minorAtHome + w.notCastled + w.queenOut + w.pawnMovedEarly;
    EXPECT_EQ(DevelopmentTerms(WHITE), white);
    EXPECT_EQ(DevelopmentTerms(BLACK), 4 * w.minorAtHome + w.notCastled + 2 * w.pawnMovedEarly);

    Play("f3", "g5");
    Play("b7", "b6");
    EXPECT_EQ(DevelopmentTerms(WHITE), white + w.minorMovedTwice);

    // After the opening only the minors at home count.
    const int top = historyTop;
    historyTop = 38;
    EXPECT_EQ(DevelopmentTerms(WHITE), 2 * w.minorAtHome);
    historyTop = top;

    Play("e1", "g1", MOVE_CASTLE);
    EXPECT_EQ(DevelopmentTerms(WHITE), 2 * w.minorAtHome);
}

TEST(DevelopmentTerms, KingAndRooksMovedBeforeCastling) {
    const EvalWeights& w = weights;
    static const struct {
        const char* moves[2][2];
        int extra;  // besides four minors at home and not castled
    } cases[] = {
        {{{"e2", "e4"}, {"e1", "e2"}}, w.kingMoved},
        {{{"a2", "a4"}, {"a1", "a3"}}, w.pawnMovedEarly + w.rookMoved},
    };
    for (const auto& c : cases) {
        SetUpPosition("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
        Play(c.moves[0][0], c.moves[0][1]);
        Play("b8", "c6");
        Play(c.moves[1][0], c.moves[1][1]);
        EXPECT_EQ(DevelopmentTerms(WHITE), 4 * w.minorAtHome + w.notCastled + c.extra)
            << c.moves[1][0];
    }
}

TEST(QueenTerms, MissingQueenCostsOnlyTheEnginesColour) {
    SetUpPosition("3qk3/8/8/8/8/8/8/4K3 w - -", WHITE);
    PrepareTerms();
    EXPECT_EQ(QueenTerms(WHITE), weights.noQueenForEngine);
    computerSide = BLACK;
    EXPECT_EQ(QueenTerms(WHITE), 0);
    EXPECT_GT(QueenTerms(BLACK), 0);
}

int Terms(const std::function<int(int)>& term, const std::string& fen, int colour = WHITE) {
    SetUpPosition(fen);
    PrepareTerms();
    return term(colour);
}

// A term's score for White in fen less its score in other, and the same
// with the colours exchanged (for Black).
struct Difference {
    int white;
    int black;
};
Difference Compare(const std::function<int(int)>& term, const char* fen, const char* other) {
    const int white = Terms(term, fen) - Terms(term, other);
    const int black = Terms(term, Mirror(fen), BLACK) - Terms(term, Mirror(other), BLACK);
    return {white, black};
}

struct TermPair {
    const char* fen;
    const char* other;
    int difference;  // term(fen) - term(other)
};

void ExpectDifferences(const std::function<int(int)>& term, const TermPair* cases, size_t n) {
    for (size_t i = 0; i < n; i++) {
        const Difference d = Compare(term, cases[i].fen, cases[i].other);
        EXPECT_EQ(d.white, cases[i].difference) << cases[i].fen << " against " << cases[i].other;
        EXPECT_EQ(d.black, cases[i].difference) << "mirrored: " << cases[i].fen;
    }
}

TEST(BishopTerms, PairBonusOnceWhateverTheNumber) {
    // Bishops look through each other, so each one scores the same alone or
    // together; only the pair bonus is added.
    const int c1 = Terms(BishopTerms, "4k3/8/8/8/8/8/8/2B1K3 w - -");
    const int f1 = Terms(BishopTerms, "4k3/8/8/8/8/8/8/4KB2 w - -");
    const int c4 = Terms(BishopTerms, "4k3/8/8/8/2B5/8/8/4K3 w - -");
    EXPECT_EQ(Terms(BishopTerms, "4k3/8/8/8/8/8/8/2B1KB2 w - -"), c1 + f1 + weights.bishopPair);
    EXPECT_EQ(Terms(BishopTerms, "4k3/8/8/8/2B5/8/8/2B1KB2 w - -"),
              c1 + f1 + c4 + weights.bishopPair);
}

TEST(BishopTerms, FianchettoAndOutposts) {
    const EvalWeights& w = weights;
    static const TermPair cases[] = {
        // g2 in front of the king on g1, against the king on h3: the same
        // four of the bishop's squares lie near the king either way.
        {"4k3/8/8/8/8/8/6B1/6K1 w - -", "4k3/8/8/8/8/7K/6B1/8 w - -", w.fianchetto},
        // On d5 held by a pawn on e4, against a knight there that stops the
        // bishop at the same square.
        {"6k1/8/8/3B4/4P3/8/8/6K1 w - -", "6k1/8/8/3B4/4N3/8/8/6K1 w - -",
         w.bishopOutpostDefended - w.bishopOutpost},
    };
    ExpectDifferences(BishopTerms, cases, std::size(cases));
}

TEST(KnightTerms, EdgeOutpostAndWeakPawns) {
    const EvalWeights& w = weights;
    static const TermPair cases[] = {
        // a4 and b2 reach four squares each, two of them in the centre block,
        // none near a king: only a4 stands on the edge.
        {"7k/8/8/8/N7/8/8/7K w - -", "7k/8/8/8/8/8/1N6/7K w - -", w.knightOnEdge},
        // The same knight on d5 held by the e4 pawn, alone, and with a black
        // pawn on c7 that can chase it and is weak itself.
        {"6k1/8/8/3N4/4P3/8/8/6K1 w - -", "6k1/8/8/3N4/8/8/8/6K1 w - -",
         w.knightOutpostDefended - w.knightOutpost},
        {"6k1/8/8/3N4/4P3/8/8/6K1 w - -", "6k1/2p5/8/3N4/4P3/8/8/6K1 w - -",
         w.knightOutpostDefended - w.knightOnWeakPawn},
    };
    ExpectDifferences(KnightTerms, cases, std::size(cases));

    // More squares, more of them central: a centralised knight beats one in
    // the corner by more than the edge alone.
    const Difference d =
        Compare(KnightTerms, "6k1/8/8/3N4/8/8/8/6K1 w - -", "6k1/8/8/8/8/8/8/N5K1 w - -");
    EXPECT_GT(d.white, -w.knightOnEdge);
    EXPECT_GT(d.black, -w.knightOnEdge);
}

TEST(PieceTerms, PinnedPiecesPay) {
    const EvalWeights& w = weights;
    static const struct {
        int (*term)(int);
        const char* pinned;
        const char* free;
        int delta;
    } cases[] = {
        {KnightTerms, "4k3/8/8/b7/8/8/3N4/4K3 w - -", "4k3/8/b7/8/8/8/3N4/4K3 w - -",
         w.pinnedKnight},
        {BishopTerms, "4r2k/8/8/8/8/8/4B3/4K3 w - -", "3r3k/8/8/8/8/8/4B3/4K3 w - -",
         w.pinnedBishop},
        {RookTerms, "4k3/8/8/b7/8/8/3R4/4K3 w - -", "4k3/8/b7/8/8/8/3R4/4K3 w - -", w.pinnedRook},
        {QueenTerms, "4r2k/8/8/8/8/8/4Q3/4K3 w - -", "3r3k/8/8/8/8/8/4Q3/4K3 w - -", w.pinnedQueen},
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
        int trapped;
    } cases[] = {
        {"4k3/B1p5/1p6/8/8/8/8/4K3 w - -", 1},
        {"4k3/B7/1p6/8/8/8/8/4K3 w - -", 0},  // the pawn can be taken safely
        {"4k3/B1p2p1B/1p4p1/8/8/8/8/4K3 w - -", 2},
    };
    for (const auto& c : cases) {
        const int expected = c.trapped * weights.trappedBishop;
        EXPECT_EQ(Terms(TrappedBishopTerms, c.fen), expected) << c.fen;
        EXPECT_EQ(Terms(TrappedBishopTerms, Mirror(c.fen), BLACK), expected) << Mirror(c.fen);
    }
}

TEST(SeventhRankTerms, TwoHeavyPiecesAgainstKingOrPawns) {
    static const struct {
        const char* fen;
        bool scores;
    } cases[] = {
        {"4k3/RR6/8/8/8/8/8/4K3 w - -", true},
        {"8/RQ2p3/8/8/8/5k2/8/4K3 w - -", true},
        {"8/RR6/4k3/8/8/8/8/4K3 w - -", false},
        {"4k3/R7/8/8/8/8/8/4K3 w - -", false},
    };
    for (const auto& c : cases) {
        const int expected = c.scores ? weights.twoOnSeventh : 0;
        EXPECT_EQ(Terms(SeventhRankTerms, c.fen), expected) << c.fen;
        EXPECT_EQ(Terms(SeventhRankTerms, Mirror(c.fen), BLACK), expected) << Mirror(c.fen);
    }
}

TEST(RookTerms, OpenFiles) {
    const EvalWeights& w = weights;
    // Queens keep the phase where open files count. On the a-file the rook
    // reaches a6 in each case: an own pawn there (not passed, so no rook
    // behind it), a black pawn (not weak), a black knight; b7 sees to both.
    static const TermPair cases[] = {
        {"4k3/1p6/p6q/8/8/7Q/8/R1K5 w - -", "4k3/1p6/P6q/8/8/7Q/8/R1K5 w - -", w.rookHalfOpenFile},
        {"4k3/1p6/n6q/8/8/7Q/8/R1K5 w - -", "4k3/1p6/p6q/8/8/7Q/8/R1K5 w - -", w.rookOpenFile},
        // The open f-file with the enemy king on the e-file, the first of the
        // king's wing, against the king on the d-file; a knight on f3 keeps
        // the rook's reach the same.
        {"4k3/8/7q/8/8/5n1Q/7K/5R2 w - -", "3k4/8/7q/8/8/5n1Q/7K/5R2 w - -", w.rookOpenFFile},
    };
    ExpectDifferences(RookTerms, cases, std::size(cases));
}

TEST(RookTerms, BehindPassedPawnsDiffersByColour) {
    // Phase 5: only a black passed pawn rewards the rook behind it.
    const char* middle = "3q2k1/5ppp/8/P7/8/8/5PPP/R2Q2K1 w - -";
    EXPECT_EQ(Terms(RookTerms, Mirror(middle), BLACK) - Terms(RookTerms, middle),
              weights.rookBehindPasser);
    // Phase 7: both colours are rewarded alike.
    const char* late = "6k1/5ppp/8/P7/8/8/5PPP/R5K1 w - -";
    EXPECT_EQ(Terms(RookTerms, Mirror(late), BLACK), Terms(RookTerms, late));
}

// KingTerms for White in fen, with the engine's colour and White's castled
// flag as given, and the same with the colours exchanged.
Difference KingScores(const char* fen, int engine, bool castled) {
    Difference scores{};
    for (int us = WHITE; us <= BLACK; us++) {
        SetUpPosition(us == WHITE ? std::string(fen) : Mirror(fen), engine ^ us);
        board.castled[us] = castled;
        PrepareTerms();
        (us == WHITE ? scores.white : scores.black) = KingTerms(us);
    }
    return scores;
}

TEST(KingTerms, MiddleGameShieldCoverAndSafety) {
    const EvalWeights& w = weights;
    // Pairs of positions, engine colours or castled flags that differ in one
    // feature; KingTerms scales its middle-game score by kingSafetyScale
    // (eighths, by phase) and rounds each score toward zero.
    static const struct {
        const char* fen;
        int engine;
        bool castled;
        const char* otherFen;
        int otherEngine;
        bool otherCastled;
        int difference;  // before scaling
    } cases[] = {
        // Three pawns in front of the king against two.
        {"rnbq1rk1/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1RK1 w - -", BLACK, false,
         "rnbq1rk1/pppppppp/8/8/8/7P/PPPPPPP1/RNBQ1RK1 w - -", BLACK, false,
         w.pawnShield[3] - w.pawnShield[2]},
        // An uncastled king that can still castle long counts the shield it
        // would have there.
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", BLACK, false,
         "rnbqkbnr/pppppppp/8/8/8/8/P1PPPPPP/RNBQKBNR w KQkq -", BLACK, false,
         w.pawnShield[3] - w.pawnShield[2]},
        // The files of an e1 king are e and f: no own pawn on f, against none
        // on d; then no enemy pawn on f, against one.
        {"r2qk3/4pp2/8/8/8/8/3PP3/1R1QK3 w - -", BLACK, false,
         "r2qk3/4pp2/8/8/8/8/4PP2/1R1QK3 w - -", BLACK, false, w.kingFileNoOwnPawn},
        {"r2qk3/3pp3/8/8/8/8/3PPP2/1R1QK3 w - -", BLACK, false,
         "r2qk3/4pp2/8/8/8/8/3PPP2/1R1QK3 w - -", BLACK, false, w.kingFileNoEnemyPawn},
        // Castled with h2 pushed, against the same king uncastled.
        {"r2q2k1/5ppp/8/8/8/7P/5PP1/R2Q2K1 w - -", BLACK, true,
         "r2q2k1/5ppp/8/8/8/7P/5PP1/R2Q2K1 w - -", BLACK, false, w.brokenCastledCover},
        // The engine's own king: no h-pawns against an enemy queen and rook,
        // the rook shut in on h2, no g-pawn beside an f2 pawn.
        {"r2q2k1/5pp1/8/8/8/8/5PP1/R2Q2K1 w - -", WHITE, false,
         "r2q2k1/5pp1/8/8/8/8/5PP1/R2Q2K1 w - -", BLACK, false, w.openHFile},
        {"r2q2k1/5ppp/8/8/8/8/5PPR/R2Q3K w - -", WHITE, false,
         "r2q2k1/5ppp/8/8/8/8/5PPR/R2Q3K w - -", BLACK, false, w.rookShutInByKing},
        {"r2q2k1/5ppp/8/8/8/8/5P1P/R2Q2K1 w - -", WHITE, false,
         "r2q2k1/5ppp/8/8/8/8/5P1P/R2Q2K1 w - -", BLACK, false, w.engineKingNoGPawn},
        // A black knight on the king's wing of White's half, against one on
        // the other wing.
        {"r2q2k1/5ppp/8/8/6n1/8/5PPP/R2Q2K1 w - -", BLACK, false,
         "r2q2k1/5ppp/8/8/1n6/8/5PPP/R2Q2K1 w - -", BLACK, false, w.kingZoneAttacker},
        // g3 against an h-pawn on h5 with the enemy king on the other wing,
        // against the h-pawn on h6.
        {"2kr4/8/q7/7p/8/Q5P1/5P1P/3R2K1 w - -", BLACK, false,
         "2kr4/8/q6p/8/8/Q5P1/5P1P/3R2K1 w - -", BLACK, false, w.pawnStormOnHook},
    };
    for (const auto& c : cases) {
        const Difference a = KingScores(c.fen, c.engine, c.castled);
        ASSERT_LE(searchState.gamePhase, 5) << c.fen;
        const int scaled = w.kingSafetyScale[searchState.gamePhase] * c.difference / 8;
        const Difference b = KingScores(c.otherFen, c.otherEngine, c.otherCastled);
        EXPECT_NEAR(a.white - b.white, scaled, 1) << c.fen << " against " << c.otherFen;
        EXPECT_NEAR(a.black - b.black, scaled, 1) << "mirrored: " << c.fen;
    }
}

TEST(KingTerms, EndgameKing) {
    // f2 against e2: the square in front of either is two steps from g1, but
    // only f2 g2 h2 wall the king in. Black's pawns count by their own square,
    // where f7 is a step nearer g8 than e7.
    const Difference walled = KingScores("7k/8/8/8/8/8/5PPP/6K1 w - -", BLACK, false);
    const Difference free = KingScores("7k/8/8/8/8/8/4P1PP/6K1 w - -", BLACK, false);
    EXPECT_GT(searchState.gamePhase, 5);
    EXPECT_EQ(walled.white - free.white, weights.backRankWalled);
    EXPECT_EQ(walled.black - free.black, weights.backRankWalled - weights.kingToBlackPawn);

    // Late in the game the king belongs in the centre, near the pawns.
    static const struct {
        const char* better;
        const char* worse;
    } cases[] = {
        {"7k/p7/8/8/3KP3/8/8/8 w - -", "7k/p7/8/8/4P3/8/8/K7 w - -"},
        {"7k/p7/8/8/4P3/3K4/8/8 w - -", "7k/p7/8/8/4P3/8/8/3K4 w - -"},
        {"7k/8/8/8/4P3/4K3/8/8 w - -", "7k/8/8/8/4P3/8/8/K7 w - -"},
    };
    for (const auto& c : cases) {
        const Difference better = KingScores(c.better, BLACK, false);
        const Difference worse = KingScores(c.worse, BLACK, false);
        EXPECT_GT(better.white, worse.white) << c.better;
        EXPECT_GT(better.black, worse.black) << "mirrored: " << c.better;
    }
}

}  // namespace
