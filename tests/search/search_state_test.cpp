// A thread's search state: what a new search resets and what it keeps, as
// search/search_state.h groups it.
#include <algorithm>
#include <cstring>
#include <memory>

#include "search/search_state.h"
#include "search_fixture.h"

namespace {

// A byte no reset leaves in any member.
constexpr unsigned char LEFTOVER = 0x5A;

class SearchStateTest : public SearchTest {
   protected:
    void SetUp() override {
        SearchTest::SetUp();
        saved = std::make_unique<SearchState>(searchState);
    }
    void TearDown() override {
        searchState = *saved;
        SearchTest::TearDown();
    }

    // Every member as no search would leave it.
    static void FillWithLeftovers() {
        std::memset(static_cast<void*>(&searchState), LEFTOVER, sizeof searchState);
    }

    template <class T>
    static bool AllLeftovers(const T& member) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&member);
        return std::all_of(bytes, bytes + sizeof member,
                           [](unsigned char b) { return b == LEFTOVER; });
    }

    template <class T>
    static bool AllZero(const T& member) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&member);
        return std::all_of(bytes, bytes + sizeof member, [](unsigned char b) { return b == 0; });
    }

    std::unique_ptr<SearchState> saved;
};

// White is a queen and two pawns up, Black to move: the root's counts, side
// and material lead all differ from what a search of the start would set.
constexpr const char* UNEVEN = "4k3/pp4pp/8/8/8/8/PPPP2PP/3QK3 b - - 0 1";

TEST_F(SearchStateTest, PrepareSearchStateResetsItsPartAndKeepsTheRest) {
    Position(UNEVEN);
    FillWithLeftovers();
    PrepareSearchState(BLACK);
    const SearchState& st = searchState;

    struct Expected {
        const char* member;
        long long value;
        long long reset;
    };
    const Expected scalars[] = {
        // ResetEvaluationState.
        {"rootPawnCount", st.rootPawnCount, 10},
        {"rootPieceCount", st.rootPieceCount, 3},
        {"rootSide", st.rootSide, BLACK},
        {"maxPositionalScore[WHITE]", st.maxPositionalScore[WHITE], INITIAL_LAZY_MARGIN},
        {"maxPositionalScore[BLACK]", st.maxPositionalScore[BLACK], INITIAL_LAZY_MARGIN},
        {"maxPieceScore[WHITE]", st.maxPieceScore[WHITE], INITIAL_LAZY_MARGIN},
        {"maxPieceScore[BLACK]", st.maxPieceScore[BLACK], INITIAL_LAZY_MARGIN},
        {"evalCount", st.evalCount, 0},
        {"fullEvalCount", st.fullEvalCount, 0},
        {"pawnProbes", st.pawnProbes, 0},
        {"pawnHits", st.pawnHits, 0},
        // ClearSearchStatistics.
        {"nodeCount", st.nodeCount, 0},
        {"quiesceNodeCount", st.quiesceNodeCount, 0},
        {"repetitionsFound", st.repetitionsFound, 0},
        {"nullCutoffs", st.nullCutoffs, 0},
        {"futilityPrunes", st.futilityPrunes, 0},
        {"checkExtensions", st.checkExtensions, 0},
        {"recaptureExtensions", st.recaptureExtensions, 0},
        {"pawnExtensions", st.pawnExtensions, 0},
        {"oneReplyExtensions", st.oneReplyExtensions, 0},
        {"horizonExtensions", st.horizonExtensions, 0},
        {"mateThreatExtensions", st.mateThreatExtensions, 0},
        {"kingThreatExtensions", st.kingThreatExtensions, 0},
        {"selectiveDepth", st.selectiveDepth, 0},
        {"rootMoveIndex", st.rootMoveIndex, 0},
        {"lastInputCheck", st.lastInputCheck, 0},
        // PrepareSearchState itself.
        {"rootMaterialBalance", st.rootMaterialBalance,
         -(pieceValue[QUEEN] + 2 * pieceValue[PAWN])},
        {"hashProbes", st.hashProbes, 0},
        {"hashHits", st.hashHits, 0},
        {"hashStores", st.hashStores, 0},
        {"hashOverwrites", st.hashOverwrites, 0},
    };
    for (const Expected& e : scalars) EXPECT_EQ(e.value, e.reset) << e.member;
    EXPECT_TRUE(AllZero(st.killer1));
    EXPECT_TRUE(AllZero(st.killer2));
    EXPECT_TRUE(AllZero(st.historyScore));

    // Kept: the pawn table and the thread's place.
    EXPECT_TRUE(AllLeftovers(st.pawnTable));
    EXPECT_TRUE(AllLeftovers(st.searchThreadIndex));
}

// Whatever an earlier search or a test left in the parts a search resets or
// writes before reading, the next search walks the same tree to the same
// move; only the kept part (emptied here with the game) may change it.
TEST_F(SearchStateTest, ASearchDoesNotDependOnWhatItResetsOrWritesFirst) {
    const char* fen = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 1";
    struct Run {
        uint64_t nodes;
        Move move;
        int score;
    };
    auto search = [&](bool leftovers) {
        Position(fen);
        if (leftovers) {
            FillWithLeftovers();
            ClearPawnTables();
            searchState.searchThreadIndex = 0;
        }
        SearchLimits limits;
        limits.depth = 5;
        const SearchResult result = Think(limits);
        return Run{uint64_t(searchState.nodeCount) + searchState.quiesceNodeCount, result.best,
                   result.score};
    };
    const Run clean = search(false);
    const Run leftover = search(true);
    EXPECT_EQ(leftover.nodes, clean.nodes);
    EXPECT_EQ(leftover.move, clean.move);
    EXPECT_EQ(leftover.score, clean.score);
    EXPECT_EQ(searchState.iterationDepth, 5);
}

}  // namespace
