// Time allocation, the clock update and the time check.
#include <cmath>
#include <string>

#include "search_fixture.h"

using TimeControlTest = SearchTest;

TEST_F(TimeControlTest, AllocationFigures) {
    struct Case {
        int moves;
        float left;
        int increment;
        int sudden;
        int sinceBook;
        float expected;
        const char* what;
    };
    const float base = (300.0f - 2.0f) / 40.0f * 95.0f / 100.0f;  // that is 7.0775 s
    const Case cases[] = {
        {40, 300, 0, 0, 4, base, "40 moves in 5 minutes"},
        {40, 300, 0, 0, 3, base * 1.5f, "just out of the book"},
        {35, 300, 0, 1, 4, (298.0f / 35 * 95 / 100) * 92 / 100, "sudden death"},
        {40, 100, 10, 0, 4, 10.0f, "the increment when the share is smaller"},
        {40, 30, 10, 0, 4, (28.0f / 40 * 95 / 100), "no increment with 30 s or less left"},
    };
    for (const Case& c : cases) {
        movesLeft[WHITE] = c.moves;
        timeLeft[WHITE] = c.left;
        tcIncrement = c.increment;
        suddenDeath = c.sudden;
        searchesSinceBook = c.sinceBook;
        AllocateTime(WHITE);
        EXPECT_FLOAT_EQ(searchTime, c.expected) << c.what;
    }
    EXPECT_NEAR(base, 7.0775f, 1e-4);
}

// Over every kind of clock: the normal and the hard limit are finite and
// positive, and neither passes half of what the clock holds beyond the
// safety margin (half of the clock is the margin when less than twice it is
// left), whatever the moves to go, the increment and the first-searches
// factor say.
TEST_F(TimeControlTest, AllocationStaysWithinTheClock) {
    const int moves[] = {-5, 0, 1, 2, 40};
    const float left[] = {-10.0f, 0.0f,  0.3f,   1.5f,   2.0f,  2.5f,     3.9f,
                          10.0f,  31.0f, 100.0f, 300.0f, 1e30f, INFINITY, NAN};
    const int increments[] = {0, 10, 60};
    EngineFlags = EngineFlags | TIME_CONTROL;
    for (int m : moves)
        for (float t : left)
            for (int inc : increments)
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
                        if (t > 0 && std::isfinite(t)) {
                            float spare = t >= 4 ? (t - 2) / 2 : t / 4;
                            EXPECT_LE(maxSearchTime, spare * 1.0001f) << clock;
                        } else {
                            EXPECT_LE(maxSearchTime, FALLBACK_SEARCH_TIME) << clock;
                        }
                    }
    // One move left in ten seconds, just out of the book: the share would
    // be 11.4 s; four seconds is all a search may plan.
    movesLeft[WHITE] = 1;
    timeLeft[WHITE] = 10.0f;
    tcIncrement = suddenDeath = 0;
    searchesSinceBook = 0;
    AllocateTime(WHITE);
    SetSearchLimits(WHITE);
    EXPECT_FLOAT_EQ(searchTime, 4.0f);
    EXPECT_FLOAT_EQ(maxSearchTime, 4.0f);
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
        nodeCount = c.nodes;
        searchTime = c.normal;
        maxSearchTime = c.hard;
        rootBestScore = c.rootBest;
        lastRootScore = c.last;
        previousScore = c.previous;
        TimeCheck();
        EXPECT_EQ(TestEngineFlag(STOP_SEARCH), c.stops) << c.what;
    }
    nodeCount = 0;
}
