// Time control.
//
// Three regimes decide how long the engine thinks: a fixed depth (no time
// limit at all), a fixed time per move, or so many moves in so many minutes
// with an optional increment. Under a time control each search gets a share
// of the clock (AllocateTime); the search stops at that time unless its
// current root move is in trouble, and never passes four times that share.
// Whatever the share, no search plans more than half of what its clock holds
// beyond the move overhead and a reserve, so the engine never loses on time.
#pragma once

#include <chrono>

#include "search/limits.h"

// A reading of the one clock behind all the engine's time: monotonic, so that
// setting the system's time never stretches or shortens a search.
using EngineClock = std::chrono::steady_clock;
using TimeStamp = EngineClock::time_point;

// Defined in timecontrol.cpp.
extern TimeStamp searchStartTime;  // taken when a search starts
extern double elapsedTime;         // seconds since then, refreshed by the time checks

// The part of a clock kept back as a reserve, and the most it keeps.
constexpr float CLOCK_RESERVE_SHARE = 0.1f;
constexpr float CLOCK_RESERVE_LIMIT = 1.0f;
// Allocation used when the clock holds nothing to plan with (no time left).
constexpr float FALLBACK_SEARCH_TIME = 0.05f;
// Moves a clock without a control (sudden death) is spread over: each move
// takes this share of what is left, so the clock never runs dry.
constexpr int SUDDEN_DEATH_MOVES = 30;
// Of the increment, the share each move spends on top of its part of the
// clock: the rest keeps the clock where it started.
constexpr float INCREMENT_SPENT = 0.9f;
// The most of its budget one move may plan: half, or most of it for the
// last move before the clock is refilled.
constexpr float MOVE_BUDGET_SHARE = 0.5f;
constexpr float LAST_MOVE_BUDGET_SHARE = 0.8f;

void GetTime(TimeStamp* out);
double ElapsedSeconds(const TimeStamp& start);
// Seconds of a clock holding `left` that searches may plan with: the clock
// less the move overhead and the reserve.
float ClockBudget(float left, float overhead);
// Moves side has to play until its clock is refilled; 0 for sudden death.
// Under xboard with a control the moves are counted by the game's move
// numbers, as the interface counts them; UCI's "movestogo" arrives in
// movesLeft with no control set.
int MovesToGo(int side);

// Longer than any search: only the host, a depth or a node budget ends it.
constexpr float ENDLESS_SECONDS = 1.0e9f;

// The time a search plans (normal) and the most it may take (hard).
struct TimePlan {
    float normal;
    float hard;
};
// The time side's search under limits plans. With a clock: its share of
// the budget over the moves to go less the move overhead (every move pays
// the lag), longer just out of the book, plus most of the increment, and at
// most four times that, never past the move's share of the budget; the
// same clock gives the same time in either protocol. Without a clock: the
// move time and four times it (or it alone when hard). With a fixed depth,
// or neither: endless.
TimePlan PlanSearchTime(const SearchLimits& limits, int side);
// Charges a move of `seconds` to side's clock: moves to the control, the
// time taken off and the increment given back.
void ChargeClock(int side, double seconds);
// The clock of the side to move starts: after every move, a take-back and
// a new game or position.
void StartTurnClock();
// Seconds since StartTurnClock (0 before its first call).
double TurnSeconds();
