// The search on several threads: the same answers as on one where the
// answer is forced, every stop obeyed, the helpers held to the depth asked
// and idle again after every search, the game untouched (ThinkChecked).
#include <string>
#include <vector>

#include "search/threads.h"
#include "search_fixture.h"
#include "search/search_state.h"

namespace {

class ThreadsTest : public SearchTest {
   protected:
    void TearDown() override {
        SetSearchThreads(1);
        SearchTest::TearDown();
    }

    // The pool set to threads and the search asked to use them all.
    static SearchLimits OnThreads(int threads, SearchLimits limits) {
        EXPECT_TRUE(SetSearchThreads(threads));
        limits.threads = threads;
        return limits;
    }
};

constexpr const char* MIDDLEGAME_FEN =
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 1";

struct ForcedCase {
    const char* fen;
    const char* move;  // the one move that wins, or nullptr
    int mateScore;     // 0: not a mate
};

const ForcedCase forcedCases[] = {
    {"7k/8/6K1/8/8/8/8/5Q2 w - - 0 1", "f1f8", MateIn(2)},
    {"k7/8/2K5/8/8/8/8/7R w - - 0 1", nullptr, MateIn(4)},
    {"7r/8/8/8/8/2k5/8/K7 b - - 0 1", nullptr, MateIn(4)},
    // White's queen takes the undefended rook: nothing else comes close.
    {"4k3/8/8/8/8/8/2r5/3QK3 w - - 0 1", "d1c2", 0},
};

}  // namespace

TEST_F(ThreadsTest, ForcedAnswersAreTheSameOnEveryThreadCount) {
    for (int threads : {2, 3, 4}) {
        for (const ForcedCase& c : forcedCases) {
            SCOPED_TRACE(std::string(c.fen) + " on " + std::to_string(threads) + " threads");
            Position(c.fen);
            const Move expected = c.move ? M(c.move) : 0;
            const SearchResult result = ThinkChecked(OnThreads(threads, AtDepth(7)));
            ASSERT_NE(result.best, 0);
            if (c.move) {
                EXPECT_EQ(result.best & MOVE_KEY_MASK, expected);
            }
            if (c.mateScore) {
                EXPECT_EQ(result.score, c.mateScore);
            }
            // The helpers searched too, and no deeper than asked.
            EXPECT_LE(DeepestHelperResult().depth, 7);
            EXPECT_GT(result.nodes, uint64_t(searchState.nodeCount) + searchState.quiesceNodeCount);
        }
    }
}

// A pool left behind by a search on three threads plays no part once one
// thread is asked for, whether the pool shrank or not: no helper result, no
// helper nodes. (That one thread is the search of old, node for node, is
// the bench signature's test.)
TEST_F(ThreadsTest, OnOneThreadTheHelpersTakeNoPart) {
    struct Case {
        int pool, asked;
        bool helped;
    };
    const Case cases[] = {{3, 3, true}, {3, 1, false}, {1, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("pool " + std::to_string(c.pool) + ", asked " + std::to_string(c.asked));
        ASSERT_TRUE(SetSearchThreads(c.pool));
        Position(MIDDLEGAME_FEN);
        SearchLimits limits = AtDepth(5);
        limits.threads = c.asked;
        const SearchResult result = ThinkChecked(limits);
        EXPECT_NE(result.best, 0);
        EXPECT_EQ(result.depth, 5);
        const uint64_t mainNodes = uint64_t(searchState.nodeCount) + searchState.quiesceNodeCount;
        EXPECT_EQ(result.nodes > mainNodes, c.helped);
        if (!c.helped) {
            EXPECT_EQ(DeepestHelperResult().depth, 0);
            EXPECT_EQ(result.nodes, mainNodes);
        }
    }
}

TEST_F(ThreadsTest, EveryStopIsObeyedAndTheGameIsLeftAsItWas) {
    // The host says stop: a legal move comes at once, whatever the helpers do.
    static int polls;
    polls = 0;
    pollHook = [] { return ++polls >= 3 ? 1 : 0; };
    Position(MIDDLEGAME_FEN);
    SearchResult result = ThinkChecked(OnThreads(4, SearchLimits{}));
    pollHook = nullptr;
    EXPECT_NE(result.best, 0);

    // The clock: a short time ends all of them.
    Position(MIDDLEGAME_FEN);
    result = ThinkChecked(OnThreads(4, ForSeconds(0.05f)));
    EXPECT_NE(result.best, 0);
    EXPECT_LT(result.seconds, 1.0);

    // A node budget counts every thread's nodes.
    Position(MIDDLEGAME_FEN);
    SearchLimits limits;
    limits.nodes = 200000;
    result = ThinkChecked(OnThreads(4, limits));
    EXPECT_GE(result.nodes, 200000u);
    EXPECT_LT(result.nodes, 200000u + 4 * 4096u);
}

// Many short searches one after the other, with the thread count changed
// between some: each start finds every helper idle and each ends with all
// of them idle again.
TEST_F(ThreadsTest, ManyShortSearchesAndChangesOfTheThreadCount) {
    const int counts[] = {2, 2, 5, 1, 3, 3, 2};
    int round = 0;
    for (int threads : counts) {
        for (int i = 0; i < 8; i++, round++) {
            NewGame();
            ClearGameState();
            const int depth = 1 + round % 4;
            const SearchResult result = ThinkChecked(OnThreads(threads, AtDepth(depth)));
            ASSERT_NE(result.best, 0) << round;
            ASSERT_LE(DeepestHelperResult().depth, depth) << round;
        }
    }
    EXPECT_FALSE(SetSearchThreads(0));
    EXPECT_FALSE(SetSearchThreads(MAX_SEARCH_THREADS + 1));
    EXPECT_EQ(searchThreads, 2);
}

// The analysis lines hold on several threads: the main search shows them all.
TEST_F(ThreadsTest, SeveralLinesOnSeveralThreads) {
    Position(MIDDLEGAME_FEN);
    SearchLimits limits = AtDepth(4);
    limits.multiPv = 3;
    limits.post = true;
    thinkingLines().clear();
    const SearchResult result = ThinkChecked(OnThreads(3, limits));
    int lastLines[4] = {};
    Move first = 0;
    for (const ThinkingLine& line : thinkingLines())
        if (line.kind == ThinkingKind::ITERATION && line.depth == 4) {
            lastLines[line.multiPv]++;
            if (line.multiPv == 1) first = line.pv[0];
        }
    EXPECT_EQ(lastLines[1], 1);
    EXPECT_EQ(lastLines[2], 1);
    EXPECT_EQ(lastLines[3], 1);
    EXPECT_EQ(result.best, first);
}
