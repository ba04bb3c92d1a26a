// The transposition table: sizing, buckets and replacement, probe codes,
// mate-score storage and the principal-variation lookup.
#include "search/search_state.h"
#include "search_fixture.h"

using TranspositionTest = SearchTest;

namespace {

TranspositionEntry* Bucket(int side) {
    return &transpositionTable[side][uint32_t(hashKey) & uint32_t(hashMask) & ~1u];
}

}  // namespace

TEST_F(TranspositionTest, SizeIsAPowerOfTwoWithinLimits) {
    const int saved = hashSize;
    struct Case {
        long long requested;
        int entries;
    };
    const Case cases[] = {
        {1500, 1024},
        {5000, 4096},
        {0, 1024},
        {-7, 1024},
        {1024, 1024},
        {1073741823, 536870912},
        {1073741824, 67108864},
    };
    for (const Case& c : cases) {
        CalcHashSize(c.requested);
        EXPECT_EQ(hashSize, c.entries) << c.requested;
        EXPECT_EQ(hashMask, c.entries - 1);
        EXPECT_EQ(pawnHashMask, 511);
    }
    CalcHashSize(saved);
}

TEST_F(TranspositionTest, AllocationReportsBothTables) {
    const int saved = hashSize;
    CalcHashSize(1024);
    EngineFlags = EngineFlags & ~XBOARD;
    testing::internal::CaptureStdout();
    AllocateTables();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out,
              "Transposition table:  Entries=1K Size=32K\n"
              "Pawn hash table: Entries=0K Size=32K\n");
    EngineFlags = EngineFlags | XBOARD;
    CalcHashSize(saved);
    AllocateTables();
}

TEST_F(TranspositionTest, MateScoresAreStoredRelativeToTheNode) {
    // 32765 stored at ply 4 is written as 32769 and reads back at ply 2 as 32767.
    StoreTransposition(WHITE, 3, 4, -100, 100, 32765, M("e2e4"));
    EXPECT_EQ(ReadEntry(*Bucket(WHITE)).score, 32769);
    int score;
    Move move;
    EXPECT_EQ(ProbeTransposition(WHITE, 3, 2, &score, &move), TT_LOWER);
    EXPECT_EQ(score, 32767);
    EXPECT_EQ(move, M("e2e4"));

    // Being mated works the same way from the other side.
    StoreTransposition(BLACK, 3, 5, -100, 100, -32760, M("d2d4"));
    EXPECT_EQ(ReadEntry(*Bucket(BLACK)).score, -32765);
    EXPECT_EQ(ProbeTransposition(BLACK, 9, 3, &score, &move), TT_UPPER);
    EXPECT_EQ(score, -32762);

    // Ordinary scores are stored as they are.
    StoreTransposition(WHITE, 4, 7, -100, 100, 32512, M("e2e4"));
    EXPECT_EQ(ReadEntry(*Bucket(WHITE)).score, 32512);
}

// The score helpers name the same plies the search counts: a mated side
// scores MatedIn(its ply), and the mate's distance and moves read back from
// either side's score.
TEST_F(TranspositionTest, MateScoreHelpersMatchTheSearch) {
    struct Case {
        int score;
        int distance;  // ply of the mated side, the root at ply 1
        int moves;     // for the side to move at the root; negative when mated
    };
    const Case cases[] = {
        {MateIn(2), 2, 1},  {MateIn(6), 6, 3},   {MateIn(65), 65, 32},
        {MatedIn(1), 1, 0}, {MatedIn(3), 3, -1}, {MatedIn(6), 6, -3},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(IsMateScore(c.score)) << c.score;
        EXPECT_EQ(MateDistance(c.score), c.distance) << c.score;
        EXPECT_EQ(MateInMoves(c.score), c.moves) << c.score;
        EXPECT_EQ(-MatedIn(c.distance), MateIn(c.distance));
    }
    EXPECT_FALSE(IsMateScore(MATE_BOUND));
    EXPECT_FALSE(IsMateScore(-MATE_BOUND));
    EXPECT_LT(MateIn(MAX_PLY + 1), INFINITE_SCORE + 1);

    // Black to move is mated (back-rank mate): both searches say so at any ply.
    Position("R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1");
    for (MoveListEntry*& start : moveListStart) start = moveStack;
    searchState.rootBestScore = NO_ROOT_SCORE;
    for (int ply : {2, 5}) {
        EXPECT_EQ(AlphaBeta(ply, 3, -INFINITE_SCORE, INFINITE_SCORE, PV_NODE), MatedIn(ply));
        EXPECT_EQ(QuiescenceSearch(ply, -INFINITE_SCORE, INFINITE_SCORE), MatedIn(ply));
    }
}

TEST_F(TranspositionTest, ProbeCodes) {
    int score;
    Move move;
    EXPECT_EQ(ProbeTransposition(WHITE, 1, 1, &score, &move), TT_MISS);

    struct Case {
        int storedDepth, score, alpha, beta, probeDepth, code, what;
    };
    // what: only a label for the failure message.
    const Case cases[] = {
        {4, 50, 0, 100, 4, TT_EXACT, 1},      {4, 100, 0, 100, 3, TT_LOWER, 2},
        {4, 0, 0, 100, 4, TT_UPPER, 3},       {2, 50, 0, 100, 3, TT_SHALLOW, 4},
        {0, 50, 0, 100, 3, TT_QUIESCENCE, 5}, {2, 32700, 0, 100, 9, TT_LOWER, 6},
    };
    for (const Case& c : cases) {
        ClearTransposition();
        StoreTransposition(WHITE, c.storedDepth, 1, c.alpha, c.beta, c.score, M("g1f3"));
        EXPECT_EQ(ProbeTransposition(WHITE, c.probeDepth, 1, &score, &move), c.code) << c.what;
        EXPECT_EQ(move, M("g1f3"));
    }
    // The other side's table knows nothing of it.
    EXPECT_EQ(ProbeTransposition(BLACK, 1, 1, &score, &move), TT_MISS);
}

TEST_F(TranspositionTest, TheFirstEntryOfABucketKeepsTheDeeperResult) {
    TranspositionEntry* b = Bucket(WHITE);
    searchState.hashOverwrites = 0;
    StoreTransposition(WHITE, 5, 1, 0, 100, 50, M("e2e4"));
    EXPECT_EQ(searchState.hashOverwrites, 0u);
    // Shallower: goes to the second entry.
    StoreTransposition(WHITE, 3, 1, 0, 100, 40, M("d2d4"));
    EXPECT_EQ(ReadEntry(b[0]).depth, 5);
    EXPECT_EQ(ReadEntry(b[1]).depth, 3);
    EXPECT_EQ(searchState.hashOverwrites, 0u);
    // Deeper: takes the first entry and pushes the old one to the second.
    StoreTransposition(WHITE, 6, 1, 0, 100, 30, M("c2c4"));
    EXPECT_EQ(ReadEntry(b[0]).depth, 6);
    EXPECT_EQ(ReadEntry(b[0]).move, M("c2c4"));
    EXPECT_EQ(ReadEntry(b[1]).depth, 5);
    EXPECT_EQ(ReadEntry(b[1]).move, M("e2e4"));
    EXPECT_EQ(searchState.hashOverwrites, 1u);
    // A position whose key differs only in the high word shares the bucket
    // but matches neither entry.
    const uint64_t saved = hashKey;
    hashKey ^= uint64_t(1) << 40;
    int score;
    Move move;
    EXPECT_EQ(ProbeTransposition(WHITE, 1, 1, &score, &move), TT_MISS);
    hashKey = saved;
    EXPECT_EQ(ProbeTransposition(WHITE, 1, 1, &score, &move), TT_EXACT);
}

TEST_F(TranspositionTest, PrincipalVariationLookupMatchesScoreByParity) {
    // At odd plies the stored score equals the root score, at even plies its negation.
    StoreTransposition(WHITE, 4, 3, -100, 100, 20, M("e2e4"));
    Move move = 0;
    EXPECT_TRUE(TablePVMove(WHITE, 3, 20, &move));
    EXPECT_EQ(move, M("e2e4"));
    EXPECT_FALSE(TablePVMove(WHITE, 3, -20, &move));
    EXPECT_TRUE(TablePVMove(WHITE, 2, -20, &move));
    EXPECT_FALSE(TablePVMove(WHITE, 2, 20, &move));
    // Mate scores are compared as read back at that ply.
    ClearTransposition();
    StoreTransposition(WHITE, 4, 3, -100, 100, 32760, M("e2e4"));
    EXPECT_TRUE(TablePVMove(WHITE, 3, 32760, &move));
}

TEST_F(TranspositionTest, ClearingEmptiesBothTables) {
    StoreTransposition(WHITE, 2, 1, 0, 100, 50, M("e2e4"));
    StoreTransposition(BLACK, 2, 1, 0, 100, 50, M("e2e4"));
    ClearTransposition();
    int score;
    Move move;
    EXPECT_EQ(ProbeTransposition(WHITE, 1, 1, &score, &move), TT_MISS);
    EXPECT_EQ(ProbeTransposition(BLACK, 1, 1, &score, &move), TT_MISS);
    EXPECT_EQ(ReadEntry(*Bucket(WHITE)).flag, 0);
}

// Two threads writing one entry at once can leave it with one write's key
// check and the other's data: such an entry is a miss for both positions,
// never the other position's result.
TEST_F(TranspositionTest, AnEntryTornBetweenTwoWritesReadsAsAMiss) {
    const uint64_t first = hashKey;
    const uint64_t second = first ^ (uint64_t(0x5A5A) << 32);  // the same bucket
    int score;
    Move move;
    StoreTransposition(WHITE, 6, 1, -100, 100, 40, M("e2e4"));
    TranspositionEntry& entry = Bucket(WHITE)[0];
    const uint64_t firstCheck = entry.check.load();
    hashKey = second;
    ClearTransposition();
    StoreTransposition(WHITE, 6, 1, -100, 100, -250, M("d2d4"));
    ASSERT_EQ(&entry, &Bucket(WHITE)[0]);
    // The second write's data under the first write's check.
    entry.check.store(firstCheck);
    EXPECT_EQ(ProbeTransposition(WHITE, 1, 1, &score, &move), TT_MISS);
    Move pv = 0;
    EXPECT_FALSE(TablePVMove(WHITE, 1, -250, &pv));
    hashKey = first;
    EXPECT_EQ(ProbeTransposition(WHITE, 1, 1, &score, &move), TT_MISS);
    EXPECT_FALSE(TablePVMove(WHITE, 1, 40, &pv));

    // Whole entries keep every field, the extremes included.
    struct Case {
        int depth, ply, score;
        Move move;
    } cases[] = {
        {255, 1, 32760, MakeMove(63, 0) | MOVE_EN_PASSANT | MOVE_CASTLE | MOVE_NULL},
        {60, 60, -32709, MakeMove(12, 28) | MOVE_CAPTURED_MASK | MOVE_PROMOTION_MASK},
        {1, 1, -1, 1},
    };
    for (const Case& c : cases) {
        ClearTransposition();
        StoreTransposition(WHITE, c.depth, c.ply, -INFINITE_SCORE, INFINITE_SCORE, c.score, c.move);
        EXPECT_EQ(ProbeTransposition(WHITE, c.depth, c.ply, &score, &move), TT_EXACT) << c.depth;
        EXPECT_EQ(score, c.score);
        EXPECT_EQ(move, c.move);
        EXPECT_EQ(ReadEntry(*Bucket(WHITE)).depth, c.depth);
    }
}
