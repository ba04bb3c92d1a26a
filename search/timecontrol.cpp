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

float ClockBudget(float left, float overhead) {
    if (!(left > 0.0f) || !std::isfinite(left)) return 0.0f;
    float reserve = left * CLOCK_RESERVE_SHARE;
    if (reserve > CLOCK_RESERVE_LIMIT) reserve = CLOCK_RESERVE_LIMIT;
    if (!(overhead > 0.0f)) overhead = 0.0f;
    float budget = left - reserve - overhead;
    return budget > 0.0f ? budget : 0.0f;
}

int MovesToGo(int side) {
    if (suddenDeath != 0) return 0;
    if (TestEngineFlag(XBOARD) && tcMoves > 0) return MovesToControlByNumber();
    return movesLeft[side] > 0 ? movesLeft[side] : 0;
}

// The most one search of side's may plan, whatever the count of moves says:
// a miscount then costs time, never the game.
static float MoveCap(const SearchLimits& limits, int side) {
    const float left = limits.time[side];
    float budget = ClockBudget(left, limits.moveOverhead);
    float share = limits.movesToGo == 1 ? LAST_MOVE_BUDGET_SHARE : MOVE_BUDGET_SHARE;
    float cap = budget * share;
    if (cap > 0.0f) return cap;
    // Nothing to plan with: a token search, never more than a quarter of
    // what is left.
    if (left > 0.0f && std::isfinite(left) && left / 4 < FALLBACK_SEARCH_TIME) return left / 4;
    return FALLBACK_SEARCH_TIME;
}

static float ClockShare(const SearchLimits& limits, int side) {
    float available = ClockBudget(limits.time[side], limits.moveOverhead);
    float cap = MoveCap(limits, side);
    if (!(available > 0.0f)) return cap;
    int moves = limits.movesToGo;
    if (moves <= 0) moves = SUDDEN_DEATH_MOVES;
    // Every move also pays the interface's lag: a share of the budget less
    // the overhead, yet never less than a quarter of the share.
    float share = available / float(moves);
    float overhead = limits.moveOverhead > 0.0f ? limits.moveOverhead : 0.0f;
    float t = share - overhead;
    if (t < share / 4) t = share / 4;
    // Just out of the book: the position is new to the engine, think longer.
    if (limits.searchesSinceBook <= 3) t = t * 1.5f;
    // The increment is spent, not saved.
    const float increment = limits.increment[side];
    if (increment > 0.0f && std::isfinite(increment)) t += increment * INCREMENT_SPENT;
    if (t > cap) t = cap;
    if (!(t > 0.0f) || !std::isfinite(t)) t = cap;
    return t;
}

TimePlan PlanSearchTime(const SearchLimits& limits, int side) {
    if (limits.depth > 0) return {ENDLESS_SECONDS, ENDLESS_SECONDS};
    if (limits.clock) {
        const float normal = ClockShare(limits, side);
        const float cap = MoveCap(limits, side);
        return {normal, 4 * normal > cap ? cap : 4 * normal};
    }
    if (limits.moveTime > 0) {
        const float normal = limits.moveTime;
        return {normal, limits.moveTimeIsHard ? normal : 4 * normal};
    }
    return {ENDLESS_SECONDS, ENDLESS_SECONDS};
}

void ChargeClock(int side, double seconds) {
    if (suddenDeath == 1)
        movesLeft[side] = (timeLeft[side] > 0.0f && timeLeft[side] <= 60.0f) ? 60 : 35;
    else
        movesLeft[side] -= 1;
    timeLeft[side] = float(double(timeLeft[side]) - seconds);
    if (tcIncrement > 0.0f) timeLeft[side] += tcIncrement;
    if (movesLeft[side] == 0) movesLeft[side] = tcMoves;
}

void StartTurnClock() { GetTime(&turnStartTime); }

double TurnSeconds() {
    if (turnStartTime == TimeStamp{}) return 0;
    double seconds = ElapsedSeconds(turnStartTime);
    return seconds > 0 ? seconds : 0;
}
