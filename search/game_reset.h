// The search's share of a game's life: what a new game puts back to its
// defaults, and what clearing the game state forgets (the game history
// below, the tables and counters here).
#pragma once

// The settings a new game restores (side, flags, time and depth), the phase
// of the position on the board, the table size chosen when none was set, the
// interrupt handler and the count of searches since the book answered.
void ResetSearchForNewGame();
// Empties the game history, clears the game-over bit, both transposition
// tables, both pawn tables and the searches-since-book count, and draws the
// new game's seed for a weakened level's choices.
void ClearGameState();
