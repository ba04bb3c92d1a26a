#include "search/timecontrol.h"

#include <sys/time.h>

#include <cmath>

#include "search/driver.h"
#include "search/flags.h"

TimeStamp searchStartTime = {0, 0};
double elapsedTime = 0;

void GetTime(TimeStamp* out) {
    timeval now;
    gettimeofday(&now, nullptr);
    out->seconds = long(now.tv_sec);
    out->microseconds = long(now.tv_usec);
}

double ElapsedSeconds(const TimeStamp& start) {
    TimeStamp now;
    GetTime(&now);
    return double(now.seconds - start.seconds) +
           double(now.microseconds - start.microseconds) / 1000000.0;
}

// Single precision throughout, each step using the one before.
void AllocateTime(int side) {
    float available = timeLeft[side] - 2.0f;
    if (!(available > 0.0f) || !std::isfinite(available)) {
        searchTime = FALLBACK_SEARCH_TIME;
        return;
    }
    int moves = movesLeft[side] > 0 ? movesLeft[side] : FALLBACK_MOVES_LEFT;
    float t = available / float(moves) * 95.0f / 100.0f;
    if (suddenDeath == 1) t = t * 92.0f / 100.0f;
    // Just out of the book: the position is new to the engine, think longer.
    if (searchesSinceBook <= 3) t = t * 1.5f;
    if (tcIncrement != 0 && float(tcIncrement) > t && timeLeft[side] > 30.0f)
        t = float(tcIncrement);
    if (!(t > 0.0f) || !std::isfinite(t)) t = FALLBACK_SEARCH_TIME;
    searchTime = t;
}

void UpdateClock(int side) {
    if (suddenDeath == 1)
        movesLeft[side] = (timeLeft[side] > 0.0f && timeLeft[side] <= 60.0f) ? 60 : 35;
    else
        movesLeft[side] -= 1;
    timeLeft[side] = float(double(timeLeft[side]) - elapsedTime);
    if (tcIncrement != 0) timeLeft[side] += float(tcIncrement);
    if (movesLeft[side] == 0) movesLeft[side] = tcMoves;
}
