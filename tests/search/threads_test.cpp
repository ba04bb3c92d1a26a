// The search on several threads: the same answers as on one where the
// answer is forced, every stop obeyed, the helpers held to the depth asked
// and idle again after every search, the position of the game untouched.
#include <vector>

#include "position/snapshot.h"
#include "search/search_state.h"
#include "search/threads.h"
#include "search_fixture.h"

namespace {

class ThreadsTest : public SearchTest {
   protected:
    void TearDown() override {
        SetSearchThreads(1);
        SearchTest::TearDown();
    }
};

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
        ASSERT_TRUE(SetSearchThreads(threads));
        for (const ForcedCase& c : forcedCases) {
            SCOPED_TRACE(std::string(c.fen) + " on " + std::to_string(threads) + " threads");
            Position(c.fen);
            const Move expected = c.move ? M(c.move) : 0;
            searchDepth = 7;
            Iterate();
            ASSERT_EQ(historyTop, 0);
            if (c.move) {
                EXPECT_EQ(gameHistory[0].move & MOVE_KEY_MASK, expected);
            }
            if (c.mateScore) {
                EXPECT_EQ(searchState.previousScore, c.mateScore);
            }
            // The helpers searched too, and no deeper than asked.
            EXPECT_LE(DeepestHelperResult().depth, 7);
            EXPECT_GT(SearchedNodes(),
                      uint64_t(searchState.nodeCount) + searchState.quiesceNodeCount);
        }
    }
}

// Back on one thread after a search on three, the pool left behind plays no
// part: no helper result, no helper nodes. (That one thread is the search
// of old, node for node, is the bench signature's test.)
TEST_F(ThreadsTest, BackOnOneThreadTheHelpersTakeNoPart) {
    const char* fen = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 1";
    for (int threads : {3, 1}) {
        SetSearchThreads(threads);
        Position(fen);
        searchDepth = 5;
        Iterate();
        EXPECT_EQ(historyTop, 0);
    }
    EXPECT_EQ(DeepestHelperResult().depth, 0);
    EXPECT_EQ(SearchedNodes(), uint64_t(searchState.nodeCount) + searchState.quiesceNodeCount);
    EXPECT_EQ(searchState.iterationDepth, 5);
}

TEST_F(ThreadsTest, EveryStopIsObeyedAndTheGameIsLeftAsItWas) {
    const char* fen = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 1";
    SetSearchThreads(4);
    // The host says stop: a legal move comes at once, whatever the helpers do.
    static int polls;
    polls = 0;
    pollHook = [] { return ++polls >= 3 ? 1 : 0; };
    Position(fen);
    auto before = std::make_unique<BoardHistorySnapshot>();
    SaveBoardHistory(*before);
    searchTime = maxSearchTime = 1.0e6f;
    Iterate();
    pollHook = nullptr;
    ASSERT_EQ(historyTop, 0);
    Move played = gameHistory[0].move;
    UndoMove(board.sideToMove, &played);
    EXPECT_TRUE(IsLegalHere(played));
    EXPECT_TRUE(SameAsCurrent(*before));

    // The clock: a short time ends all of them.
    Position(fen);
    searchTime = maxSearchTime = 0.05f;
    Iterate();
    EXPECT_EQ(historyTop, 0);
    EXPECT_LT(gameHistory[0].elapsed, 1.0f);

    // A node budget counts every thread's nodes.
    Position(fen);
    searchTime = maxSearchTime = 1.0e6f;
    searchRequest.nodes = 200000;
    Iterate();
    EXPECT_GE(SearchedNodes(), 200000u);
    EXPECT_LT(SearchedNodes(), 200000u + 4 * 4096u);
    ClearSearchRequest();
}

// Many short searches one after the other, with the thread count changed
// between some: each start finds every helper idle and each ends with all
// of them idle again.
TEST_F(ThreadsTest, ManyShortSearchesAndChangesOfTheThreadCount) {
    const int counts[] = {2, 2, 5, 1, 3, 3, 2};
    int round = 0;
    for (int threads : counts) {
        ASSERT_TRUE(SetSearchThreads(threads));
        for (int i = 0; i < 8; i++, round++) {
            NewGame();
            ClearGameState();
            searchDepth = 1 + round % 4;
            Iterate();
            ASSERT_EQ(historyTop, 0) << round;
            ASSERT_LE(DeepestHelperResult().depth, searchDepth) << round;
        }
    }
    EXPECT_FALSE(SetSearchThreads(0));
    EXPECT_FALSE(SetSearchThreads(MAX_SEARCH_THREADS + 1));
    EXPECT_EQ(searchThreads, 2);
}

// The analysis lines hold on several threads: the main search shows them all.
TEST_F(ThreadsTest, SeveralLinesOnSeveralThreads) {
    SetSearchThreads(3);
    Position("r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 1");
    multiPv = 3;
    SetEngineFlag(POST);
    thinkingLines().clear();
    searchDepth = 4;
    Iterate();
    int lastLines[4] = {};
    for (const ThinkingLine& line : thinkingLines())
        if (line.kind == ThinkingKind::ITERATION && line.depth == 4) lastLines[line.multiPv]++;
    EXPECT_EQ(lastLines[1], 1);
    EXPECT_EQ(lastLines[2], 1);
    EXPECT_EQ(lastLines[3], 1);
    multiPv = 1;
}
