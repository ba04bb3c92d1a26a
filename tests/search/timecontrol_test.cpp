// Time allocation, the clock update and the time check.
#include <cmath>
#include <string>

#include "search/search_state.h"
#include "search_fixture.h"

using TimeControlTest = SearchTest;

TEST_F(TimeControlTest, AllocationFigures) {
    struct Case {
        int moves;  // to the control; 0 with sudden death
        float left;
        float increment;
        int sudden;
        int sinceBook;
        float expected;
        const char* what;
    };
    // 300 s less the 1 s reserve and the 0.1 s overhead; every move pays
    // the overhead again.
    const float budget = 298.9f, lag = 0.1f;
    const Case cases[] = {
        {40, 300, 0, 0, 4, budget / 40 - lag, "40 moves in 5 minutes"},
        {40, 300, 0, 0, 3, (budget / 40 - lag) * 1.5f, "just out of the book"},
        {0, 300, 0, 1, 4, budget / 30 - lag, "sudden death: a thirtieth of the budget"},
        {40, 100, 10, 0, 4, 98.9f / 40 - lag + 9, "nine tenths of the increment are spent"},
        {0, 30, 0.5f, 1, 4, 28.9f / 30 - lag + 0.45f, "a fractional increment"},
        {0, 3, 0, 1, 4, 2.6f / 30 / 4, "the overhead leaves a quarter of the share at least"},
        // 2 s less a 0.2 s reserve and the overhead: 1.7 s, of which one
        // move may plan half.
        {0, 2, 1, 1, 4, 0.85f, "a small clock with an increment: half the budget"},
        {1, 10, 0, 0, 4, 8.9f * 0.8f, "the last move of a control: four fifths"},
    };
    EngineFlags = USE_HASH;
    tcMoves = 0;
    for (const Case& c : cases) {
        movesLeft[WHITE] = c.moves;
        timeLeft[WHITE] = c.left;
        tcIncrement = c.increment;
        suddenDeath = c.sudden;
        searchesSinceBook = c.sinceBook;
        AllocateTime(WHITE);
        EXPECT_FLOAT_EQ(searchTime, c.expected) << c.what;
    }
}

// The same clock gives the same time whether its moves to go come from
// xboard's control, counted by the game's move numbers, or from UCI's
// movestogo.
TEST_F(TimeControlTest, OneAllocationForBothProtocols) {
    EngineFlags = XBOARD | TIME_CONTROL;
    searchesSinceBook = 10;
    suddenDeath = 0;
    tcMoves = 40;          // xboard: level 40 ...; the game is at move 1
    movesLeft[WHITE] = 3;  // a stale count the move numbers override
    timeLeft[WHITE] = 91.0f;
    tcIncrement = 2;
    AllocateTime(WHITE);
    SetSearchLimits(WHITE);
    const float xboardTime = searchTime, xboardMax = maxSearchTime;
    tcMoves = 0;  // UCI: movestogo 40, no control of its own
    movesLeft[WHITE] = 40;
    AllocateTime(WHITE);
    SetSearchLimits(WHITE);
    EXPECT_FLOAT_EQ(searchTime, xboardTime);
    EXPECT_FLOAT_EQ(maxSearchTime, xboardMax);
    EXPECT_FLOAT_EQ(searchTime, 89.9f / 40 - 0.1f + 1.8f);
}

// Over every kind of clock: the normal and the hard limit are finite and
// positive, and neither passes the move's share of the budget (half of it,
// four fifths for the last move of a control), whatever the moves to go,
// the increment and the first-searches factor say.
TEST_F(TimeControlTest, AllocationStaysWithinTheClock) {
    const int moves[] = {-5, 0, 1, 2, 40};
    const float left[] = {-10.0f, 0.0f,  0.05f,  0.3f,   1.5f,  2.0f,     2.5f,
                          10.0f,  31.0f, 100.0f, 300.0f, 1e30f, INFINITY, NAN};
    const float increments[] = {0, 0.5f, 10, 60};
    EngineFlags = TIME_CONTROL;
    tcMoves = 0;
    for (int m : moves)
        for (float t : left)
            for (float inc : increments)
                for (int sudden = 0; sudden <= 1; sudden++)
                    for (int sinceBook : {0, 4}) {
                        movesLeft[BLACK] = m;
                        timeLeft[BLACK] = t;
                        tcIncrement = inc;
                        suddenDeath = sudden;
                        searchesSinceBook = sinceBook;
                        searchTime = NAN;
                        AllocateTime(BLACK);
                        SetSearchLimits(BLACK);
                        std::string clock =
                            "moves " + std::to_string(m) + " left " + std::to_string(t) +
                            " increment " + std::to_string(inc) + " sudden " +
                            std::to_string(sudden) + " since book " + std::to_string(sinceBook);
                        ASSERT_TRUE(std::isfinite(searchTime) && searchTime > 0) << clock;
                        ASSERT_TRUE(searchTime <= maxSearchTime) << clock;
                        float budget = ClockBudget(t);
                        if (budget > 0) {
                            float share = m == 1 && !sudden ? 0.8f : 0.5f;
                            EXPECT_LE(maxSearchTime, budget * share * 1.0001f) << clock;
                        } else {
                            EXPECT_LE(maxSearchTime, FALLBACK_SEARCH_TIME) << clock;
                            if (t > 0) {
                                EXPECT_LE(maxSearchTime, t / 4) << clock;
                            }
                        }
                    }
}

// Whole games against the clock, each move taking its normal time and
// every eighth the longest its search may (the hard limit), plus a lag
// within the move overhead: the clock never runs out, and an increment is
// spent rather than saved.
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
            AllocateTime(WHITE);
            SetSearchLimits(WHITE);
            float spent = move % 8 == 7 ? maxSearchTime : searchTime;
            ChargeClock(WHITE, double(spent + lag));
            ASSERT_GT(timeLeft[WHITE], 0.0f) << c.what << " move " << move;
            EXPECT_LE(timeLeft[WHITE], c.highest) << c.what << " move " << move;
            EXPECT_GE(timeLeft[WHITE], c.lowest) << c.what << " move " << move;
        }
    }
}

TEST_F(TimeControlTest, ClockUpdate) {
    // A control of 40 moves: one move fewer, time spent taken off.
    tcMoves = 40;
    movesLeft[WHITE] = 40;
    timeLeft[WHITE] = 300.0f;
    elapsedTime = 7.5;
    UpdateClock(WHITE);
    EXPECT_EQ(movesLeft[WHITE], 39);
    EXPECT_FLOAT_EQ(timeLeft[WHITE], 292.5f);

    // The last move of a control starts the count again (the clock is not refilled).
    movesLeft[WHITE] = 1;
    UpdateClock(WHITE);
    EXPECT_EQ(movesLeft[WHITE], 40);
    EXPECT_FLOAT_EQ(timeLeft[WHITE], 285.0f);

    // The increment comes back after the move.
    tcIncrement = 10;
    timeLeft[WHITE] = 100.0f;
    elapsedTime = 4.0;
    UpdateClock(WHITE);
    EXPECT_FLOAT_EQ(timeLeft[WHITE], 106.0f);

    // Sudden death: 35 moves assumed, 60 once a minute or less remains.
    tcIncrement = 0;
    suddenDeath = 1;
    tcMoves = 35;
    elapsedTime = 1.0;
    const struct {
        float left;
        int moves;
    } sudden[] = {{300.0f, 35}, {60.5f, 35}, {60.0f, 60}, {12.0f, 60}, {0.0f, 35}};
    for (const auto& c : sudden) {
        timeLeft[BLACK] = c.left;
        UpdateClock(BLACK);
        EXPECT_EQ(movesLeft[BLACK], c.moves) << c.left;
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
        searchDepth = c.depth;
        searchState.nodeCount = c.nodes;
        searchTime = c.normal;
        maxSearchTime = c.hard;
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
    searchDepth = 0;
    searchState.nodeCount = 2048;
    searchTime = maxSearchTime = 0.001f;
    searchState.rootBestScore = NO_ROOT_SCORE;
    searchRequest.nodes = 100;
    searchState.iterationDepth = 1;
    TimeCheck();
    EXPECT_FALSE(TestEngineFlag(STOP_SEARCH));
    searchState.iterationDepth = 2;
    searchState.nodeCount = 2049;  // not a clock check: the budget alone stops it
    searchTime = maxSearchTime = 100.0f;
    TimeCheck();
    EXPECT_TRUE(TestEngineFlag(STOP_SEARCH));
    ClearSearchRequest();
    searchState.nodeCount = 0;
}
