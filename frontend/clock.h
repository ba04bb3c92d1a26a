// The game clock: a few standard time controls, both sides' clocks shown
// beside the board, the running side's clock charged by the game's screen
// clock, the engine playing under the same control, and the flag fall.
//
// Each move of the line keeps its mover's clock after it, so a side's clock
// is the one after its last move up to the position shown (or the full
// time) less what the current turn has used. The clock runs only while the
// game screen is up with the side to move to play: not in the menu, not
// while paused, not while the player reviews an earlier position, not after
// the end.
#pragma once

#include <cstdint>

struct TimeControlChoice {
    const char* name;  // as the menu shows it
    int32_t minutes;
    int32_t incrementSeconds;
};
constexpr int TIME_CONTROL_OFF = 0;
constexpr int TIME_CONTROL_COUNT = 7;
// Defined in clock.cpp.
extern const TimeControlChoice timeControls[TIME_CONTROL_COUNT];

struct GameClock {
    int32_t control;      // the running game's control (index of timeControls)
    int32_t turnPly;      // the position the current turn is played from
    int32_t turnUsedMs;   // what the current turn has used so far
    uint32_t lastTick;    // screen clock at the last charge
    int32_t shownSecond;  // the figure last drawn for the running clock
    // The turn at the line's end while the player reviews: its time so far.
    int32_t tipPly;
    int32_t tipUsedMs;
};
extern GameClock gameClock;

// A new or loaded game takes the control of the settings.
void ClockNewGame();
bool ClockOn();
// Milliseconds left on side's clock (may be below 0 once the flag fell).
int32_t ClockRemaining(int side);
// Charges the time since the last tick to the side to move when the clock
// runs, and ends the game when its flag falls (true then).
bool ClockTick();
// After the computer's search played its move: the search's time goes to
// the mover's turn, before the move takes its clock.
void ClockChargeSearch();
// Time spent away from the game screen (the menu) is not charged.
void ClockSkip();
// After a change to the game: a move made at the line's end (ply, or -1)
// takes its mover's clock with the increment; a position changed by review
// or take-back starts its turn afresh.
void ClockAfterChange(int newPly);
// True when the running clock shows another second than drawn last: a
// running clock redraws once a second, no more.
bool ClockNeedsRedraw();
// Before a computer search: the engine's own clock and control follow ours.
void ClockToEngine();
// "4:58": whole seconds, rounded up.
void ClockText(int32_t ms, char* out, int size);
// "[%clk 0:04:58]" for the clock after line move i; empty without one.
void ClockComment(int i, char* out, int size);
// The TimeControl tag's value ("180+2"); null with the clock off.
const char* TimeControlTag();
// Both clocks in the column right of the board, the side to move's lit.
void DrawClocks();
