// The board display, for the layers above the position to show it after an
// error (a bad move of a file, a refused position). The display belongs to
// the commands, so they install it.
#pragma once

// Shows the current board; null: nothing is shown.
extern void (*displayBoardHook)();

inline void ShowBoard() {
    if (displayBoardHook) displayBoardHook();
}
