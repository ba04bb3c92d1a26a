#include "search/timecontrol.h"

#include <cmath>

#include "position/position.h"
#include "search/driver.h"
#include "search/flags.h"

TimeStamp searchStartTime = {};
double elapsedTime = 0;

static TimeStamp turnStartTime = {};

// Moves to play until the clock is next refilled, counted as the interface
// counts them: by the number of the move about to be made, so that a game
// set up with Black to move ends its first control with move tcMoves too.
static int MovesToControlByNumber() {
    int number = MoveNumberAt(historyTop + 1);
    return tcMoves - (number - 1) % tcMoves;
}

void GetTime(TimeStamp* out) { *out = EngineClock::now(); }

double ElapsedSeconds(const TimeStamp& start) {
    return std::chrono::duration<double>(EngineClock::now() - start).count();
}

float ClockBudget(float left) {
    if (!(left > 0.0f) || !std::isfinite(left)) return 0.0f;
    float margin = left < 2 * CLOCK_MARGIN ? left / 2 : CLOCK_MARGIN;
    return left - margin;
}

// Single precision throughout, each step using the one before.
void AllocateTime(int side) {
    float available = ClockBudget(timeLeft[side]);
    if (!(available > 0.0f)) {
        searchTime = FALLBACK_SEARCH_TIME;
        return;
    }
    if (TestEngineFlag(XBOARD) && suddenDeath == 0 && tcMoves > 0)
        movesLeft[side] = MovesToControlByNumber();
    int moves = movesLeft[side] > 0 ? movesLeft[side] : FALLBACK_MOVES_LEFT;
    float t = available / float(moves) * 95.0f / 100.0f;
    if (suddenDeath == 1) t = t * 92.0f / 100.0f;
    // Just out of the book: the position is new to the engine, think longer.
    if (searchesSinceBook <= 3) t = t * 1.5f;
    if (tcIncrement != 0 && float(tcIncrement) > t && timeLeft[side] > 30.0f)
        t = float(tcIncrement);
    // One move never takes more than half of the budget, whatever the count
    // of moves says: a miscount then costs time, never the game.
    if (t > available / 2) t = available / 2;
    if (!(t > 0.0f) || !std::isfinite(t)) t = FALLBACK_SEARCH_TIME;
    searchTime = t;
}

void SetSearchLimits(int side) {
    maxSearchTime = 4 * searchTime;
    if (TestEngineFlag(TIME_CONTROL)) {
        float cap = ClockBudget(timeLeft[side]) / 2;
        if (!(cap > 0.0f)) cap = FALLBACK_SEARCH_TIME;
        if (maxSearchTime > cap) maxSearchTime = cap;
    } else if (TestEngineFlag(XBOARD)) {
        // The interface gives a fixed time per move and flags the engine
        // the moment it is used up.
        maxSearchTime = searchTime;
    }
}

void UpdateClock(int side) { ChargeClock(side, elapsedTime); }

void ChargeClock(int side, double seconds) {
    if (suddenDeath == 1)
        movesLeft[side] = (timeLeft[side] > 0.0f && timeLeft[side] <= 60.0f) ? 60 : 35;
    else
        movesLeft[side] -= 1;
    timeLeft[side] = float(double(timeLeft[side]) - seconds);
    if (tcIncrement != 0) timeLeft[side] += float(tcIncrement);
    if (movesLeft[side] == 0) movesLeft[side] = tcMoves;
}

void StartTurnClock() { GetTime(&turnStartTime); }

double TurnSeconds() {
    if (turnStartTime == TimeStamp{}) return 0;
    double seconds = ElapsedSeconds(turnStartTime);
    return seconds > 0 ? seconds : 0;
}
