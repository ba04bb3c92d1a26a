// The game's clocks, time keeping only (kept with the game in game.cpp): each move of the line
// keeps its mover's clock after it, so a side's clock is the one after its last move up to the
// position shown (or the full time) less what the current turn has used. The clock runs while the
// game goes on at the line's end and nothing pauses it; the caller stops it (ClockSkip) while the
// game screen is away.
#pragma once

#include <cstdint>

struct GameClock {
    int32_t control;     // the running game's control (index of timeControls)
    int32_t turnPly;     // the position the current turn is played from
    int32_t turnUsedMs;  // what the current turn has used so far
    uint32_t lastTickMs;
    // The turn at the line's end while the player reviews: its time so far.
    int32_t tipPly;
    int32_t tipUsedMs;
};

bool ClockOn();
int32_t ControlMs();
int32_t IncrementMs();
// Milliseconds left on side's clock (below 0 once the flag fell).
int32_t ClockRemaining(int side);
bool ClockRunning();
// Time that passes while the clock should not run (the menu) is not charged.
void ClockSkip(uint32_t nowMs);
// "4:58": whole seconds, rounded up ("0:00" only once the flag fell).
void ClockText(int32_t ms, char* out, int size);
// "[%clk 0:04:57.6]" for the clock after line move i; empty without one.
void ClockComment(int i, char* out, int size);
// The TimeControl tag's value ("180+2"); null with the clock off.
const char* TimeControlTag();
