// Pawn structure terms and the pawn table.
#include <gtest/gtest.h>

#include "search/evalweights.h"
#include "search/hashtable.h"
#include "search/pawnterms.h"
#include "eval_fixture.h"
#include "search/search_state.h"

namespace {

using evaltest::Mirror;
using evaltest::SetUpPosition;

// Phase and piece sets as the evaluation sets them before the pawn terms.
int PawnScore(int colour, int root) {
    searchState.rootSide = root;
    evaltest::SetPhaseAndPieceSets();
    return PawnTerms(colour);
}

Bitboard FlipRanks(Bitboard b) { return __builtin_bswap64(b); }

// Each position is also checked with the colours exchanged.
TEST(PawnTerms, PassedAndWeakPawns) {
    static const struct {
        const char* fen;
        Bitboard passed;
        Bitboard weak;  // backward or isolated
    } cases[] = {
        {"7k/8/8/8/4P3/8/8/K7 w - -", SquaresOf({"e4"}), SquaresOf({"e4"})},
        {"4k3/8/2p5/8/2P5/2P5/8/4K3 w - -", 0, SquaresOf({"c3", "c4"})},
        // d3 backward: its next square is held by c5 and no pawn beside or
        // behind it can cover it.
        {"6k1/8/8/2p5/4P3/3P4/8/6K1 w - -", SquaresOf({"e4"}), SquaresOf({"d3"})},
        // d2 backward by the two-square test: e5 covers d4.
        {"6k1/8/8/4p3/2P5/8/3P4/6K1 w - -", SquaresOf({"c4"}), SquaresOf({"d2"})},
        {"3r3k/8/1PP5/8/8/8/8/K7 w - -", SquaresOf({"b6", "c6"}), 0},
        {"3q2k1/3r4/8/8/6PP/8/3R4/1K1Q4 w - -", SquaresOf({"g4", "h4"}), 0},
    };
    for (const auto& c : cases) {
        SetUpPosition(c.fen);
        PawnScore(WHITE, BLACK);
        EXPECT_EQ(searchState.passedPawns[WHITE], c.passed) << c.fen;
        EXPECT_EQ(searchState.weakPawns[WHITE], c.weak) << c.fen;

        SetUpPosition(Mirror(c.fen));
        PawnScore(BLACK, WHITE);
        EXPECT_EQ(searchState.passedPawns[BLACK], FlipRanks(c.passed)) << Mirror(c.fen);
        EXPECT_EQ(searchState.weakPawns[BLACK], FlipRanks(c.weak)) << Mirror(c.fen);
    }
}

// PawnTerms(WHITE) in fen less that in other, White not the root side, and
// the same for Black with the colours exchanged.
struct PawnDifference {
    int white;
    int black;
};
PawnDifference Compare(const char* fen, const char* other) {
    SetUpPosition(fen);
    const int white = PawnScore(WHITE, BLACK);
    SetUpPosition(other);
    const int whiteOther = PawnScore(WHITE, BLACK);
    SetUpPosition(Mirror(fen));
    const int black = PawnScore(BLACK, WHITE);
    SetUpPosition(Mirror(other));
    const int blackOther = PawnScore(BLACK, WHITE);
    return {white - whiteOther, black - blackOther};
}

TEST(PawnTerms, BetterStructuresScoreHigher) {
    static const struct {
        const char* better;
        const char* worse;
    } cases[] = {
        // Side by side against doubled and isolated.
        {"4k3/1ppp4/8/8/8/3P4/2P5/4K3 w - -", "4k3/1ppp4/8/8/8/2P5/2P5/4K3 w - -"},
        // Connected against isolated.
        {"4k3/1pppp3/8/8/8/2PP4/8/4K3 w - -", "4k3/1pppp3/8/8/8/1P1P4/8/4K3 w - -"},
        // e4 covered by f3 against e4 with a backward d3.
        {"6k1/8/8/2p5/4P3/5P2/8/6K1 w - -", "6k1/8/8/2p5/4P3/3P4/8/6K1 w - -"},
        // Passed against held back by a pawn on the next file.
        {"4k3/8/8/8/4P3/8/8/4K3 w - -", "4k3/3p4/8/8/4P3/8/8/4K3 w - -"},
    };
    for (const auto& c : cases) {
        const PawnDifference d = Compare(c.better, c.worse);
        EXPECT_GT(d.white, 0) << c.better << " against " << c.worse;
        EXPECT_GT(d.black, 0) << "mirrored: " << c.better;
    }

    // Late in the game a passed pawn gains at every step.
    const char* passer[] = {
        "3r2k1/8/8/8/8/8/4P3/R5K1 w - -", "3r2k1/8/8/8/8/4P3/8/R5K1 w - -",
        "3r2k1/8/8/8/4P3/8/8/R5K1 w - -", "3r2k1/8/8/4P3/8/8/8/R5K1 w - -",
        "3r2k1/8/4P3/8/8/8/8/R5K1 w - -", "3r2k1/4P3/8/8/8/8/8/R5K1 w - -",
    };
    for (size_t i = 1; i < std::size(passer); i++) {
        const PawnDifference d = Compare(passer[i], passer[i - 1]);
        EXPECT_GT(d.white, 0) << passer[i];
        EXPECT_GT(d.black, 0) << "mirrored: " << passer[i];
    }
}

// Positions that differ in one feature: the difference is its weight.
TEST(PawnTerms, OneFeatureAtATime) {
    const EvalWeights& w = weights;
    // g4 and h4 are both four steps from g8.
    const int distantKings = 2 * w.distantKingsPawn * (w.distantKingsReach - 4);
    static const struct {
        const char* fen;
        const char* other;
        int difference;
    } cases[] = {
        // d3 backward, its next square held by c5, against c6 that cannot
        // hold it (phase 8).
        {"6k1/8/8/2p5/4P3/3P4/8/6K1 w - -", "6k1/8/2p5/8/4P3/3P4/8/6K1 w - -",
         w.backwardPawn + 8 * w.backwardPawnPerPhase},
        // Isolated d3 with an enemy pawn in front, against one on the next
        // file that keeps it from being passed all the same.
        {"6k1/8/3p4/8/8/3P4/8/6K1 w - -", "6k1/8/2p5/8/8/3P4/8/6K1 w - -",
         w.isolatedOnClosedFile[3] - w.isolatedOnOpenFile[3]},
        // Pawn on f6 beside the king's hole on g7 with a queen behind, against
        // the king on a8.
        {"6kr/8/5P2/8/8/8/8/1K1Q4 w - -", "k6r/8/5P2/8/8/8/8/1K1Q4 w - -", w.queenSupportedPawn},
        // Connected passers on the sixth against a lone rook or knight, not
        // against a bishop nor with the king in front of them.
        {"3r3k/8/1PP5/8/8/8/8/K7 w - -", "3b3k/8/1PP5/8/8/8/8/K7 w - -", w.connectedPassers},
        {"3n3k/8/1PP5/8/8/8/8/K7 w - -", "3b3k/8/1PP5/8/8/8/8/K7 w - -", w.connectedPassers},
        {"1k1r4/8/1PP5/8/8/8/8/K7 w - -", "3b3k/8/1PP5/8/8/8/8/K7 w - -", 0},
        // A man in front of the d2 pawn, against the same man on a8.
        {"6k1/8/8/8/8/3n4/3P4/6K1 w - -", "n5k1/8/8/8/8/8/3P4/6K1 w - -", w.blockedCentrePawn},
        // Against a bare king outside the square: unstoppable when White is
        // to move; Black to move reaches the square.
        {"8/8/8/k3P3/8/8/8/7K w - -", "8/8/8/k3P3/8/8/8/7K b - -",
         w.unstoppablePasser * passedPawnBonus[WHITE][RankOf(SquareAt("e5"))]},
        // Kings on opposite wings with material left, against both on the
        // king's wing: pawns near the enemy king count.
        {"3q2k1/3r4/8/8/6PP/8/3R4/1K1Q4 w - -", "3q2k1/3r4/8/8/6PP/8/3R4/3Q1K2 w - -",
         distantKings},
    };
    for (const auto& c : cases) {
        const PawnDifference d = Compare(c.fen, c.other);
        EXPECT_EQ(d.white, c.difference) << c.fen << " against " << c.other;
        EXPECT_EQ(d.black, c.difference) << "mirrored: " << c.fen;
    }
    EXPECT_GT(distantKings, 0);
}

// Terms that apply only to the side that was to move at the root: the
// difference between scoring a colour as root side and as the other side.
TEST(PawnTerms, RootSideTerms) {
    const EvalWeights& w = weights;
    static const struct {
        const char* fen;
        int colour;
        int delta;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", WHITE, w.eightPawns},
        {"4k3/8/3p4/2pP4/2P5/8/8/4K3 w - -", WHITE, 2 * w.pawnRam},  // two rams
        {"4k3/8/8/2p5/2P5/8/8/4K3 w - -", WHITE, 0},                 // one is no chain
        {"4k3/8/8/p1p5/P1P5/8/8/4K3 w - -", WHITE, 0},               // a-file is outside
        {"4k3/8/8/1pp5/1PP5/8/8/4K3 w - -", WHITE, 2 * w.pawnRam},
        {"4k3/p7/8/8/3P1P2/4P3/8/4K3 b - -", BLACK, w.enemyTriangle},  // d4 e3 f4
    };
    for (const auto& c : cases) {
        for (int mirrored = 0; mirrored < 2; mirrored++) {
            const std::string fen = mirrored ? Mirror(c.fen) : c.fen;
            const int us = c.colour ^ mirrored;
            SetUpPosition(fen);
            const int asRoot = PawnScore(us, us);
            ClearPawnTables();
            const int asOther = PawnScore(us, us ^ 1);
            EXPECT_EQ(asRoot - asOther, c.delta) << fen;
        }
    }
}

TEST(PawnTerms, NoPawnsLeavesEmptySets) {
    SetUpPosition("4k3/8/8/8/8/8/pp6/4K3 w - -");
    searchState.passedPawns[WHITE] = searchState.weakPawns[WHITE] = ~Bitboard(0);
    EXPECT_EQ(PawnScore(WHITE, WHITE), 0);
    EXPECT_EQ(searchState.passedPawns[WHITE], 0u);
    EXPECT_EQ(searchState.weakPawns[WHITE], 0u);
    EXPECT_EQ(searchState.pawnProbes, 0);
}

TEST(PawnTable, HitsOnlyForTheSamePawnsAndPhase) {
    SetUpPosition("6k1/8/8/2p5/4P3/3P4/8/6K1 w - -");
    searchState.rootSide = BLACK;
    searchState.gamePhase = 3;
    const int first = PawnTerms(WHITE);
    EXPECT_EQ(searchState.pawnProbes, 1);
    EXPECT_EQ(searchState.pawnHits, 0);
    const PawnEntry& entry = searchState.pawnTable[WHITE][uint32_t(pawnHashKey) & 511];
    EXPECT_EQ(entry.check, uint32_t(pawnHashKey >> 32));
    EXPECT_EQ(entry.phase, 3);

    // A hit restores the sets the piece terms read.
    searchState.passedPawns[WHITE] = searchState.weakPawns[WHITE] = 0;
    EXPECT_EQ(PawnTerms(WHITE), first);
    EXPECT_EQ(searchState.pawnHits, 1);
    EXPECT_EQ(searchState.passedPawns[WHITE], SquaresOf({"e4"}));
    EXPECT_EQ(searchState.weakPawns[WHITE], SquaresOf({"d3"}));

    // Another phase misses and overwrites; the old phase then misses too.
    searchState.gamePhase = 4;
    PawnTerms(WHITE);
    EXPECT_EQ(searchState.pawnHits, 1);
    EXPECT_EQ(entry.phase, 4);
    searchState.gamePhase = 3;
    EXPECT_EQ(PawnTerms(WHITE), first);
    EXPECT_EQ(searchState.pawnHits, 1);
    EXPECT_EQ(searchState.pawnProbes, 4);

    // The other colour's pawns live in the other table.
    PawnTerms(BLACK);
    EXPECT_EQ(searchState.pawnHits, 1);
    EXPECT_EQ(searchState.pawnTable[BLACK][uint32_t(pawnHashKey) & 511].check,
              uint32_t(pawnHashKey >> 32));

    ClearPawnTables();
    EXPECT_EQ(entry.check, 0u);
    EXPECT_EQ(entry.phase, 0);
}

TEST(PawnTerms, BlackTablesAreWhitesTurnedRound) {
    for (int s = 0; s < 64; s++) {
        EXPECT_EQ(pawnSquareTable[WHITE][s], weights.pawnSquare[s]);
        EXPECT_EQ(pawnSquareTable[BLACK][s], pawnSquareTable[WHITE][s ^ 56]);
    }
    for (int rank = 0; rank < 8; rank++) {
        EXPECT_EQ(passedPawnBonus[WHITE][rank], weights.passedPawn[rank]);
        EXPECT_EQ(passedPawnBonus[BLACK][rank], passedPawnBonus[WHITE][7 - rank]);
    }
}

}  // namespace
