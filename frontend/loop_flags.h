// What the game's screens tell the main loop: set by whoever changes the
// game, read by the loop at its next turn. Kept apart from the loop itself so
// that the screens it calls never call back into it.
#pragma once

#include <cstdint>

// Defined in loop_flags.cpp.
extern int32_t redrawPending;
extern int32_t computerEnabled;
extern int32_t showPanel;
// The menu's Hint line: the loop searches once it is back on the game screen.
extern int32_t hintRequested;
