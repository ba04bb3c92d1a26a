// The time a search plans under the limits it is given, the clock charged
// after a move, and the time check.
#include <cmath>
#include <string>

#include "search_fixture.h"
#include "search/game_limits.h"
#include "search/search_state.h"

using TimeControlTest = SearchTest;

namespace {

// A clock for side alone: the other side's is far larger and has an
// increment, so that a plan read from the wrong side shows.
SearchLimits ClockOf(int side, float left, float increment, int movesToGo, int sinceBook,
                     float overhead) {
    SearchLimits limits;
    limits.clock = true;
    limits.time[side] = left;
    limits.increment[side] = increment;
    limits.time[side ^ 1] = 7 * left + 50;
    limits.increment[side ^ 1] = increment + 5;
    limits.movesToGo = movesToGo;
    limits.searchesSinceBook = sinceBook;
    limits.moveOverhead = overhead;
    return limits;
}

}  // namespace

TEST_F(TimeControlTest, AllocationFigures) {
    struct Case {
        int moves;  // to the control; 0: sudden death
        float left;
        float increment;
        int sinceBook;
        float expected;
        const char* what;
    };
    // 300 s less the 1 s reserve and the 0.1 s overhead; every move pays
    // the overhead again.
    const float budget = 298.9f, lag = 0.1f;
    const Case cases[] = {
        {40, 300, 0, 4, budget / 40 - lag, "40 moves in 5 minutes"},
        {40, 300, 0, 3, (budget / 40 - lag) * 1.5f, "just out of the book"},
        {0, 300, 0, 4, budget / 30 - lag, "sudden death: a thirtieth of the budget"},
        {40, 100, 10, 4, 98.9f / 40 - lag + 9, "nine tenths of the increment are spent"},
        {0, 30, 0.5f, 4, 28.9f / 30 - lag + 0.45f, "a fractional increment"},
        {0, 3, 0, 4, 2.6f / 30 / 4, "the overhead leaves a quarter of the share at least"},
        // 2 s less a 0.2 s reserve and the overhead: 1.7 s, of which one
        // move may plan half.
        {0, 2, 1, 4, 0.85f, "a small clock with an increment: half the budget"},
        {1, 10, 0, 4, 8.9f * 0.8f, "the last move of a control: four fifths"},
    };
    for (const Case& c : cases)
        for (int side : {WHITE, BLACK}) {
            const SearchLimits limits =
                ClockOf(side, c.left, c.increment, c.moves, c.sinceBook, DEFAULT_MOVE_OVERHEAD);
            EXPECT_FLOAT_EQ(PlanSearchTime(limits, side).normal, c.expected)
                << c.what << (side == WHITE ? ", White" : ", Black");
        }
}

// Without a clock: a fixed depth has no time limit, a move time gives four
// times itself as the most (or itself alone when it is hard), and neither
// is endless.
TEST_F(TimeControlTest, PlansWithoutAClock) {
    struct Case {
        int depth;
        float moveTime;
        bool hard, clock;
        float normal, most;
        const char* what;
    };
    const Case cases[] = {
        {0, 2, false, false, 2, 8, "a move time"},
        {0, 2, true, false, 2, 2, "a move time the interface enforces"},
        {0, 0, false, false, ENDLESS_SECONDS, ENDLESS_SECONDS, "no limit at all"},
        {5, 2, false, false, ENDLESS_SECONDS, ENDLESS_SECONDS, "a fixed depth before the time"},
        {5, 0, false, true, ENDLESS_SECONDS, ENDLESS_SECONDS, "a fixed depth before the clock"},
    };
    for (const Case& c : cases) {
        SearchLimits limits = c.clock ? ClockOf(WHITE, 60, 0, 0, 4, 0.1f) : SearchLimits{};
        limits.depth = c.depth;
        limits.moveTime = c.moveTime;
        limits.moveTimeIsHard = c.hard;
        const TimePlan plan = PlanSearchTime(limits, WHITE);
        EXPECT_EQ(plan.normal, c.normal) << c.what;
        EXPECT_EQ(plan.hard, c.most) << c.what;
    }
    // A clock rules over a move time.
    SearchLimits limits = ClockOf(WHITE, 300, 0, 40, 4, 0.1f);
    limits.moveTime = 2;
    EXPECT_FLOAT_EQ(PlanSearchTime(limits, WHITE).normal, 298.9f / 40 - 0.1f);
}

// The same clock gives the same time whether its moves to go come from
// xboard's control, counted by the game's move numbers into the game's
// limits, or from UCI's movestogo, which its host puts in the limits itself.
TEST_F(TimeControlTest, OneAllocationForBothProtocols) {
    EngineFlags = XBOARD | TIME_CONTROL;
    searchesSinceBook = 10;
    suddenDeath = 0;
    tcMoves = 40;          // xboard: level 40 ...; the game is at move 1
    movesLeft[WHITE] = 3;  // a stale count the move numbers override
    timeLeft[WHITE] = 91.0f;
    tcIncrement = 2;
    const SearchLimits xboard = GameLimits(WHITE);
    EXPECT_TRUE(xboard.clock);
    EXPECT_EQ(xboard.movesToGo, 40);
    const TimePlan fromGame = PlanSearchTime(xboard, WHITE);

    SearchLimits uci;  // go wtime 91000 winc 2000 movestogo 40
    uci.clock = true;
    uci.time[WHITE] = 91.0f;
    uci.increment[WHITE] = 2;
    uci.movesToGo = 40;
    uci.moveOverhead = moveOverhead;
    uci.searchesSinceBook = searchesSinceBook;
    const TimePlan fromUci = PlanSearchTime(uci, WHITE);
    EXPECT_FLOAT_EQ(fromUci.normal, fromGame.normal);
    EXPECT_FLOAT_EQ(fromUci.hard, fromGame.hard);
    EXPECT_FLOAT_EQ(fromGame.normal, 89.9f / 40 - 0.1f + 1.8f);
}

// Over every kind of clock: the normal and the hard limit are finite and
// positive, and neither passes the move's share of the budget (half of it,
// four fifths for the last move of a control), whatever the moves to go,
// the increment, the overhead and the first-searches factor say.
TEST_F(TimeControlTest, AllocationStaysWithinTheClock) {
    const int moves[] = {-5, 0, 1, 2, 40};
    const float left[] = {-10.0f, 0.0f,  0.05f,  0.3f,   1.5f,  2.0f,     2.5f,
                          10.0f,  31.0f, 100.0f, 300.0f, 1e30f, INFINITY, NAN};
    const float increments[] = {0, 0.5f, 10, 60};
    const float overheads[] = {0, DEFAULT_MOVE_OVERHEAD, 2};
    for (int m : moves)
        for (float t : left)
            for (float inc : increments)
                for (float overhead : overheads)
                    for (int sinceBook : {0, 4}) {
                        const SearchLimits limits = ClockOf(BLACK, t, inc, m, sinceBook, overhead);
                        const TimePlan plan = PlanSearchTime(limits, BLACK);
                        std::string clock =
                            "moves " + std::to_string(m) + " left " + std::to_string(t) +
                            " increment " + std::to_string(inc) + " overhead " +
                            std::to_string(overhead) + " since book " + std::to_string(sinceBook);
                        ASSERT_TRUE(std::isfinite(plan.normal) && plan.normal > 0) << clock;
                        ASSERT_TRUE(plan.normal <= plan.hard) << clock;
                        float budget = ClockBudget(t, overhead);
                        if (budget > 0) {
                            float share = m == 1 ? 0.8f : 0.5f;
                            EXPECT_LE(plan.hard, budget * share * 1.0001f) << clock;
                        } else {
                            EXPECT_LE(plan.hard, FALLBACK_SEARCH_TIME) << clock;
                            if (t > 0) {
                                EXPECT_LE(plan.hard, t / 4) << clock;
                            }
                        }
                    }
}

// Whole games against the clock, each move taking its normal time and
// every eighth the longest its search may (the hard limit), plus a lag
// within the move overhead: the clock never runs out, and an increment is
// spent rather than saved. The limits are the game's, the clock charged as
// the game charges it.
TEST_F(TimeControlTest, GamesAtFastClocksNeverLoseOnTime) {
    struct Case {
        float start, increment;
        int control;  // moves to the control; 0: sudden death
        int moves;
        float lowest, highest;  // the clock stays between these
        const char* what;
    } cases[] = {
        {60, 0, 0, 120, 0, 60, "1+0"},
        {2, 1, 0, 120, 1.5f, 3.5f, "2 s + 1 s: near its start"},
        {120, 1, 0, 120, 2, 121, "2+1"},
        {10, 0, 40, 40, 0, 10, "40 moves in 10 s"},
        {300, 0, 40, 40, 0, 300, "40 moves in 5 min"},
        {1, 0.1f, 0, 200, 0.2f, 1.1f, "1 s + 0.1 s"},
    };
    const float lag = 0.02f;
    EngineFlags = TIME_CONTROL;
    for (const Case& c : cases) {
        tcMoves = c.control;
        suddenDeath = c.control ? 0 : 1;
        tcIncrement = c.increment;
        timeLeft[WHITE] = c.start;
        movesLeft[WHITE] = c.control;
        for (int move = 0; move < c.moves; move++) {
            searchesSinceBook = move;
            const TimePlan plan = PlanSearchTime(GameLimits(WHITE), WHITE);
            float spent = move % 8 == 7 ? plan.hard : plan.normal;
            ChargeClock(WHITE, double(spent + lag));
            ASSERT_GT(timeLeft[WHITE], 0.0f) << c.what << " move " << move;
            EXPECT_LE(timeLeft[WHITE], c.highest) << c.what << " move " << move;
            EXPECT_GE(timeLeft[WHITE], c.lowest) << c.what << " move " << move;
        }
    }
}

TEST_F(TimeControlTest, ChargingTheClock) {
    struct Case {
        int sudden, control;
        float increment;
        int movesBefore;
        float leftBefore;
        double seconds;
        int movesAfter;
        float leftAfter;
        const char* what;
    };
    const Case cases[] = {
        {0, 40, 0, 40, 300, 7.5, 39, 292.5f, "a control: one move fewer, the time taken off"},
        {0, 40, 0, 1, 292.5f, 7.5, 40, 285, "the last move of a control starts the count again"},
        {0, 40, 10, 39, 100, 4, 38, 106, "the increment comes back after the move"},
        // Sudden death: 35 moves assumed, 60 once a minute or less remains.
        {1, 35, 0, 0, 300, 1, 35, 299, "sudden death, minutes left"},
        {1, 35, 0, 0, 60.5f, 1, 35, 59.5f, "sudden death, just over a minute"},
        {1, 35, 0, 0, 60, 1, 60, 59, "sudden death, a minute"},
        {1, 35, 0, 0, 12, 1, 60, 11, "sudden death, seconds"},
        {1, 35, 0, 0, 0, 1, 35, -1, "sudden death, nothing left"},
    };
    for (const Case& c : cases)
        for (int side : {WHITE, BLACK}) {
            suddenDeath = c.sudden;
            tcMoves = c.control;
            tcIncrement = c.increment;
            movesLeft[side] = c.movesBefore;
            timeLeft[side] = c.leftBefore;
            movesLeft[side ^ 1] = 17;
            timeLeft[side ^ 1] = 42;
            ChargeClock(side, c.seconds);
            EXPECT_EQ(movesLeft[side], c.movesAfter) << c.what;
            EXPECT_FLOAT_EQ(timeLeft[side], c.leftAfter) << c.what;
            // The other side's clock stands.
            EXPECT_EQ(movesLeft[side ^ 1], 17) << c.what;
            EXPECT_EQ(timeLeft[side ^ 1], 42) << c.what;
        }
}

TEST_F(TimeControlTest, TimeCheck) {
    GetTime(&searchStartTime);
    searchStartTime -= std::chrono::seconds(10);  // the search began ten seconds ago
    struct Case {
        int depth;
        uint32_t nodes;
        float normal, hard;
        int rootBest, last, previous;
        bool solve;
        bool stops;
        const char* what;
    };
    const Case cases[] = {
        {0, 2048, 5, 20, 10, 10, 10, false, true, "past the normal time"},
        {3, 2048, 5, 20, 10, 10, 10, false, false, "a fixed depth is never timed"},
        {0, 2049, 5, 20, 10, 10, 10, false, false, "only every 1024 nodes"},
        {0, 2048, 50, 200, 10, 10, 10, false, false, "time in hand"},
        {0, 2048, 5, 20, NO_ROOT_SCORE, -90, 10, false, true, "no root move done yet"},
        {0, 2048, 5, 20, 10, -15, 10, false, false, "the root move is in trouble"},
        {0, 2048, 5, 20, 10, -14, 10, false, true, "a drop of less than 25"},
        {0, 2048, 5, 20, 10, -15, 10, true, true, "solving keeps strict time"},
        {0, 2048, 5, 8, 10, -15, 10, false, true, "trouble ends at the hard limit"},
        {0, 2048, 50, 8, 10, 10, 10, false, true, "the hard limit before the normal one"},
    };
    for (const Case& c : cases) {
        EngineFlags = XBOARD | USE_HASH | USE_NULL | (c.solve ? SOLVE : 0);
        searchRequest = {c.depth, c.normal, c.hard, 0};
        searchState.nodeCount = c.nodes;
        searchState.rootBestScore = c.rootBest;
        searchState.lastRootScore = c.last;
        searchState.previousScore = c.previous;
        searchState.iterationDepth = 2;
        TimeCheck();
        EXPECT_EQ(TestEngineFlag(STOP_SEARCH), c.stops) << c.what;
    }
    // The first iteration always finishes, past any time, and so does a
    // node budget.
    EngineFlags = XBOARD | USE_HASH | USE_NULL;
    searchRequest = {0, 0.001f, 0.001f, 100};
    searchState.nodeCount = 2048;
    searchState.rootBestScore = NO_ROOT_SCORE;
    searchState.iterationDepth = 1;
    TimeCheck();
    EXPECT_FALSE(TestEngineFlag(STOP_SEARCH));
    searchState.iterationDepth = 2;
    searchState.nodeCount = 2049;  // not a clock check: the budget alone stops it
    searchRequest.normalSeconds = searchRequest.hardSeconds = 100.0f;
    TimeCheck();
    EXPECT_TRUE(TestEngineFlag(STOP_SEARCH));
    searchRequest = {0, ENDLESS_SECONDS, ENDLESS_SECONDS, 0};
    searchState.nodeCount = 0;
}
