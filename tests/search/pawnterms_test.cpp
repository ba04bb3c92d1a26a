// Pawn structure terms and the pawn table.
#include <gtest/gtest.h>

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

struct PawnCase {
    const char* fen;
    int score;  // PawnTerms(WHITE), White not the root side
    Bitboard passed;
    Bitboard weak;
};

Bitboard FlipRanks(Bitboard b) { return __builtin_bswap64(b); }

TEST(PawnTerms, StructureAndKingTerms) {
    static const PawnCase cases[] = {
        // Passed and isolated on an open file, phase 8: 25 + 120 * 8 / 12 - 28.
        {"7k/8/8/8/4P3/8/8/K7 w - -", 77, SquaresOf({"e4"}), SquaresOf({"e4"})},
        {"7k/8/8/8/4P3/8/8/K7 b - -", 77, SquaresOf({"e4"}), SquaresOf({"e4"})},
        // Against a bare king outside the square: unstoppable when White is to
        // move (+2 * 144); Black to move reaches the square.
        {"8/8/8/k3P3/8/8/8/7K w - -", 84 + 288, SquaresOf({"e5"}), SquaresOf({"e5"})},
        {"8/8/8/k3P3/8/8/8/7K b - -", 84, SquaresOf({"e5"}), SquaresOf({"e5"})},
        // Doubled (-16) and isolated on a file the enemy also holds (-12 each).
        {"4k3/8/2p5/8/2P5/2P5/8/4K3 w - -", -2 + 0 - 16 - 24, 0, SquaresOf({"c3", "c4"})},
        // d3 backward: its next square is held by c5 and no pawn beside or
        // behind it can cover it.
        {"6k1/8/8/2p5/4P3/3P4/8/6K1 w - -", 6 - 16 + 25 + 80, SquaresOf({"e4"}), SquaresOf({"d3"})},
        // d2 backward by the two-square test: e5 covers d4.
        {"6k1/8/8/4p3/2P5/8/3P4/6K1 w - -", -10 - 16 + 0 + 80, SquaresOf({"c4"}),
         SquaresOf({"d2"})},
        // Pawn on f6 beside the king's hole on g7 with a queen behind: +40.
        {"6kr/8/5P2/8/8/8/8/1K1Q4 w - -", 12 + 112 - 26 + 40, SquaresOf({"f6"}), SquaresOf({"f6"})},
        // Connected passers on the sixth against a lone rook or knight: +50,
        // not with the king in front of them nor against a bishop.
        {"3r3k/8/1PP5/8/8/8/8/K7 w - -", 276 + 50, SquaresOf({"b6", "c6"}), 0},
        {"1k1r4/8/1PP5/8/8/8/8/K7 w - -", 276, SquaresOf({"b6", "c6"}), 0},
        {"3n3k/8/1PP5/8/8/8/8/K7 w - -", 276 + 50, SquaresOf({"b6", "c6"}), 0},
        {"3b3k/8/1PP5/8/8/8/8/K7 w - -", 276, SquaresOf({"b6", "c6"}), 0},
        // A piece in front of the d2 pawn: -48.
        {"6k1/8/8/8/8/3n4/3P4/6K1 w - -", -10 + 32 - 28 - 48, SquaresOf({"d2"}), SquaresOf({"d2"})},
        // Kings on opposite wings with material left: pawns near the enemy
        // king gain 10 * (5 - distance).
        {"3q2k1/3r4/8/8/6PP/8/3R4/1K1Q4 w - -", 50 + 50 + 10 + 10, SquaresOf({"g4", "h4"}), 0},
    };
    for (const PawnCase& c : cases) {
        SetUpPosition(c.fen);
        EXPECT_EQ(PawnScore(WHITE, BLACK), c.score) << c.fen;
        EXPECT_EQ(searchState.passedPawns[WHITE], c.passed) << c.fen;
        EXPECT_EQ(searchState.weakPawns[WHITE], c.weak) << c.fen;

        SetUpPosition(Mirror(c.fen));
        EXPECT_EQ(PawnScore(BLACK, WHITE), c.score) << Mirror(c.fen);
        EXPECT_EQ(searchState.passedPawns[BLACK], FlipRanks(c.passed)) << Mirror(c.fen);
        EXPECT_EQ(searchState.weakPawns[BLACK], FlipRanks(c.weak)) << Mirror(c.fen);
    }
}

// Terms that apply only to the side that was to move at the root: the
// difference between scoring a colour as root side and as the other side.
TEST(PawnTerms, RootSideTerms) {
    static const struct {
        const char* fen;
        int colour;
        int delta;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", WHITE, -10},  // eight pawns
        {"4k3/8/3p4/2pP4/2P5/8/8/4K3 w - -", WHITE, -20},                      // two rams
        {"4k3/8/8/2p5/2P5/8/8/4K3 w - -", WHITE, 0},                           // one is no chain
        {"4k3/8/8/p1p5/P1P5/8/8/4K3 w - -", WHITE, 0},                         // a-file is outside
        {"4k3/8/8/1pp5/1PP5/8/8/4K3 w - -", WHITE, -20},
        {"4k3/p7/8/8/3P1P2/4P3/8/4K3 b - -", BLACK, -10},  // enemy triangle d4 e3 f4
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

TEST(PawnTerms, BlackTableIsWhiteTurnedRound) {
    for (int s = 0; s < 64; s++)
        EXPECT_EQ(pawnSquareTable[BLACK][s], pawnSquareTable[WHITE][s ^ 56]);
    EXPECT_EQ(pawnSquareTable[WHITE][SquareAt("d4")], 25);
    EXPECT_EQ(pawnSquareTable[BLACK][SquareAt("d5")], 25);
}

}  // namespace
