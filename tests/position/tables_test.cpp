/*
 * Checks the engine's precomputed tables against hand-picked values and against slower
 * computations: rotated-board index maps and masks, the 16-bit scan and count tables next to
 * FirstSquare, LastSquare and CountBits, reach, ray, line and distance tables, slider look-ups
 * against a square-by-square walk, the hash keys, and the new-game state and flags. Most tests
 * call StartEngine first so that the global board and tables are in their start state, and the
 * slider test calls it again at its end because it overwrites board.occupied.
 */
#include <gtest/gtest.h>

#include <random>

#include "commands/lifecycle.h"
#include "position/bitboard.h"
#include "tests/support/engine_setup.h"

namespace {

// ORs in the bit of each named square; an empty list gives 0.
Bitboard Set(std::initializer_list<const char*> names) {
    Bitboard b = 0;
    for (const char* n : names) b |= squareBit[Sq(n)];
    return b;
}

TEST(Tables, RotationMapsLayLinesEndToEnd) {
    EXPECT_EQ(rot45[Sq("h1")], 0);
    EXPECT_EQ(rot45[Sq("g1")], 1);
    EXPECT_EQ(rot45[Sq("h2")], 2);
    EXPECT_EQ(rot45[Sq("f1")], 3);
    // The diagonals are laid end to end from h1: the seven shorter ones, of lengths 1 to 7, take 1
    // + 2 + ... + 7 = 28 slots, so a1 opens the long diagonal at 28 and h8 closes it at 35.
    EXPECT_EQ(rot45[Sq("a1")], 28);
    EXPECT_EQ(rot45[Sq("b2")], 29);
    EXPECT_EQ(rot45[Sq("h8")], 35);
    EXPECT_EQ(rot45[Sq("a8")], 63);
    EXPECT_EQ(rot315[Sq("a1")], 0);
    EXPECT_EQ(rot315[Sq("a2")], 1);
    EXPECT_EQ(rot315[Sq("b1")], 2);
    EXPECT_EQ(rot315[Sq("a3")], 3);
    EXPECT_EQ(rot315[Sq("h1")], 35);
    EXPECT_EQ(rot315[Sq("h8")], 63);
    EXPECT_EQ(rot90[Sq("a1")], 56);
    EXPECT_EQ(rot90[Sq("h8")], 7);
    // The mask covers the length of the square's diagonal: 1 for the single-square diagonal of h1,
    // 255 for the eight squares through d4.
    EXPECT_EQ(maskR45[Sq("h1")], 1);
    EXPECT_EQ(maskR45[Sq("d4")], 255);
    EXPECT_EQ(maskR315[Sq("a1")], 1);
    EXPECT_EQ(maskR315[Sq("a8")], 255);
}

TEST(Tables, BitTablesAndTheirHardwareForms) {
    StartEngine();
    EXPECT_EQ(leadingZeros16[1], 15);
    EXPECT_EQ(leadingZeros16[0x8000], 0);
    EXPECT_EQ(bitCount16[0xFFFF], 16);
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        // Shifting by a random 0 to 63 varies the highest set bit, and ANDing every third board
        // makes sparser ones.
        Bitboard b = random() >> (random() % 64);
        if (i % 3 == 0) b &= random();
        // Zero is skipped, so only non-empty boards are compared.
        if (!b) continue;
        ASSERT_EQ(FirstSquare(b), FirstSquareByTable(b)) << std::hex << b;
        // b & (0 - b) keeps only the lowest set bit, so LastSquare must equal the table form's
        // square for that single bit.
        ASSERT_EQ(LastSquare(b), FirstSquareByTable(b & (0 - b))) << std::hex << b;
        ASSERT_EQ(CountBits(b), CountBitsByTable(b)) << std::hex << b;
    }
    // Loops visit ascending squares: a1 comes before h8.
    EXPECT_EQ(FirstSquare(squareBit[Sq("h8")] | squareBit[Sq("a1")]), 0);
}

TEST(Tables, ReachRaysAndMasks) {
    StartEngine();
    // Indexes 1 and 7 hold the forward diagonal steps toward rank 8 and toward rank 1, as the e2
    // and e7 cases show, with nothing from the far rank.
    EXPECT_EQ(pieceReach[1][Sq("e2")], Set({"d3", "f3"}));
    EXPECT_EQ(pieceReach[7][Sq("e7")], Set({"d6", "f6"}));
    EXPECT_EQ(pieceReach[1][Sq("a2")], Set({"b3"}));
    EXPECT_EQ(pieceReach[1][Sq("e8")], 0u);
    EXPECT_EQ(pieceReach[7][Sq("e1")], 0u);
    EXPECT_EQ(CountBits(pieceReach[KNIGHT][Sq("a1")]), 2);
    EXPECT_EQ(CountBits(pieceReach[QUEEN][Sq("d4")]), 27);
    EXPECT_EQ(rayTo[Sq("e1")][Sq("g1")], Set({"f1", "g1"}));
    EXPECT_EQ(rayTo[Sq("e1")][Sq("b1")], Set({"d1", "c1", "b1"}));
    EXPECT_EQ(rayTo[Sq("a1")][Sq("b3")], 0u);
    EXPECT_EQ(lineDirection[Sq("a1")][Sq("h8")], 3);
    EXPECT_EQ(lineDirection[Sq("e4")][Sq("e1")], 4);
    EXPECT_EQ(lineDirection[Sq("a1")][Sq("b3")], -1);
    // A pawn on its second rank shares the mask of one on its third.
    EXPECT_EQ(pawnSquareMask[WHITE][Sq("a2")], pawnSquareMask[WHITE][Sq("a3")]);
    EXPECT_EQ(pawnSquareMask[BLACK][Sq("h7")], pawnSquareMask[BLACK][Sq("h6")]);
    // The squares within distance 1 of a1 include a1 itself.
    EXPECT_EQ(withinDistance[Sq("a1")][1], Set({"a1", "b1", "a2", "b2"}));
    EXPECT_EQ(passedPawnMask[WHITE][Sq("a6")], Set({"a7", "a8", "b7", "b8"}));
    EXPECT_EQ(kingDistance[Sq("a1")][Sq("h8")], 7);
    EXPECT_EQ(manhattanDistance[Sq("a1")][Sq("h8")], 14);
}

// Slider look-ups through the rotated boards equal a plain walk on random boards.
TEST(Tables, SliderAttacksMatchAWalk) {
    StartEngine();
    std::mt19937_64 random(11);
    static const int steps[8][2] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                    {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (int trial = 0; trial < 300; ++trial) {
        // The AND of two random words sets about a quarter of the squares.
        board.occupied = random() & random();
        // The rotated boards are rebuilt after occupied is set directly, because the look-ups read
        // them.
        RebuildRotatedBoards();
        for (int s = 0; s < 64; ++s) {
            Bitboard expected[2] = {0, 0};
            for (int d = 0; d < 8; ++d) {
                int f = FileOf(s), r = RankOf(s);
                for (;;) {
                    f += steps[d][0], r += steps[d][1];
                    if (f < 0 || f > 7 || r < 0 || r > 7) break;
                    // Steps 0 to 3 are the rook directions and 4 to 7 the bishop ones, so d >= 4
                    // picks which expected board the square joins.
                    expected[d >= 4] |= squareBit[r * 8 + f];
                    // The first occupied square is added before the walk stops, so attacks include
                    // the blocker.
                    if (board.occupied & squareBit[r * 8 + f]) break;
                }
            }
            ASSERT_EQ(RookAttacks(s), expected[0]) << "square " << s;
            ASSERT_EQ(BishopAttacks(s), expected[1]) << "square " << s;
        }
    }
    board.occupied = squareBit[Sq("b1")] | squareBit[Sq("f1")] | squareBit[Sq("d1")];
    RebuildRotatedBoards();
    // The first rank's occupancy, shifted down and cut to 8 bits, indexes rankAttacks; from d1 the
    // attacks stop at the blockers on b1 and f1 and include them.
    EXPECT_EQ(rankAttacks[Sq("d1")][(board.occupied >> shiftR0[Sq("d1")]) & 255],
              Set({"b1", "c1", "e1", "f1"}));
    // Restores the start state after board.occupied was overwritten.
    StartEngine();
}

TEST(Tables, KeysComeFromTheFixedGenerator) {
    StartEngine();
    // Exact values, so any change in how the keys are made shows up here; index 0 keys are zero.
    EXPECT_EQ(pieceKeys[WHITE][PAWN][Sq("a1")], 0x039B11BF4890D6A4ULL);
    EXPECT_EQ(pieceKeys[WHITE][PAWN][Sq("b1")], 0x37539B8AA7E3A104ULL);
    EXPECT_EQ(pieceKeys[BLACK][0][Sq("e4")], 0u);
    EXPECT_EQ(sideKey, 0x02768135F09E5EFDULL);
    EXPECT_EQ(hashKey, 0xBFDD5E261E38F507ULL);
    EXPECT_EQ(pawnHashKey, 0x7C357CC240D79163ULL);
}

TEST(Tables, NewGameState) {
    StartEngine();
    // Material less piece material, 4400 - 3600 = 800, is the pawns' share: 100 for each of eight.
    EXPECT_EQ(board.material[WHITE], 4400);
    EXPECT_EQ(board.material[BLACK], 4400);
    EXPECT_EQ(board.pieceMaterial[WHITE], 3600);
    // Squares are rank * 8 + file, so e1 is 4 and e8 is 60.
    EXPECT_EQ(board.kingSquare[WHITE], 4);
    EXPECT_EQ(board.kingSquare[BLACK], 60);
    EXPECT_EQ(board.castleRights, 15);
    EXPECT_EQ(board.epSquare, -1);
    EXPECT_EQ(board.sideToMove, WHITE);
    // A top of -1 means no moves in the history, while its first slot already holds the start
    // position's key.
    EXPECT_EQ(historyTop, -1);
    EXPECT_EQ(gameHistory[0].hashKey, hashKey);
    EXPECT_EQ(timesMoved[Sq("e2")], 0);
}

TEST(Tables, FreshEngineFlags) {
    // EngineStart, unlike StartEngine in the tests above, sets the engine flags checked here.
    EngineStart();
    // The machine protocol, hash tables and null moves on; nothing asked of
    // the engine, nothing stopped, no game over.
    EXPECT_EQ(EngineFlags, XBOARD | USE_HASH | USE_NULL);
    EXPECT_FALSE(TestEngineFlag(PONDERING));
}

}  // namespace
