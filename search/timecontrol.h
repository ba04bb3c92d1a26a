// Time control.
//
// Three regimes decide how long the engine thinks: a fixed depth (no time
// limit at all), a fixed time per move, or so many moves in so many minutes
// with an optional increment. Under a time control each search gets a share
// of the clock (AllocateTime); the search stops at that time unless its
// current root move is in trouble, and never passes four times that share.
#pragma once

// Wall-clock time stamp: whole seconds and microseconds.
struct TimeStamp {
    long seconds;
    long microseconds;
};

// Defined in timecontrol.cpp.
extern TimeStamp searchStartTime;  // taken when a search starts
extern double elapsedTime;         // seconds since then, refreshed by the time checks

// Allocation used when the clock fields give no meaningful figure (no moves
// left to the control, or no time beyond the safety margin).
constexpr float FALLBACK_SEARCH_TIME = 0.1f;
// Moves assumed to the control when movesLeft is not positive.
constexpr int FALLBACK_MOVES_LEFT = 35;

void GetTime(TimeStamp* out);
double ElapsedSeconds(const TimeStamp& start);
// Sets searchTime for side's next move from its clock.
void AllocateTime(int side);
// Charges the search just finished to side's clock.
void UpdateClock(int side);
