// Time control.
//
// Three regimes decide how long the engine thinks: a fixed depth (no time
// limit at all), a fixed time per move, or so many moves in so many minutes
// with an optional increment. Under a time control each search gets a share
// of the clock (AllocateTime); the search stops at that time unless its
// current root move is in trouble, and never passes four times that share.
// Whatever the share, no search plans more than half of what its clock holds
// beyond a safety margin, so the engine never loses on time.
#pragma once

#include <chrono>

// A reading of the one clock behind all the engine's time: monotonic, so that
// setting the system's time never stretches or shortens a search.
using EngineClock = std::chrono::steady_clock;
using TimeStamp = EngineClock::time_point;

// Defined in timecontrol.cpp.
extern TimeStamp searchStartTime;  // taken when a search starts
extern double elapsedTime;         // seconds since then, refreshed by the time checks

// Seconds of a clock that no search plans to use: the delays of the
// interface, the pipe and the process. A clock holding less than twice this
// keeps half of what it holds instead.
constexpr float CLOCK_MARGIN = 2.0f;
// Allocation used when the clock holds nothing to plan with (no time left).
constexpr float FALLBACK_SEARCH_TIME = 0.05f;
// Moves assumed to the control when movesLeft is not positive.
constexpr int FALLBACK_MOVES_LEFT = 35;

void GetTime(TimeStamp* out);
double ElapsedSeconds(const TimeStamp& start);
// Seconds of a clock holding `left` that searches may plan with.
float ClockBudget(float left);
// Sets searchTime for side's next move from its clock. Under xboard the
// moves to the control are counted by the game's move numbers, as the
// interface counts them.
void AllocateTime(int side);
// Sets maxSearchTime for the search about to start (searchTime is set): four
// times the normal time; under a clock neither passes half of side's budget;
// in xboard mode a fixed time per move is a hard limit.
void SetSearchLimits(int side);
// Charges the search just finished (elapsedTime) to side's clock.
void UpdateClock(int side);
// Charges a move of `seconds` to side's clock: moves to the control, the
// time taken off and the increment given back.
void ChargeClock(int side, double seconds);
// The clock of the side to move starts: after every move, a take-back and
// a new game or position.
void StartTurnClock();
// Seconds since StartTurnClock (0 before its first call).
double TurnSeconds();
