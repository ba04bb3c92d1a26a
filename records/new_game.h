// Starting a whole new game.
//
// Loading a PGN game, building the book and the engine's own new-game
// command all begin each game afresh the same way: the start position, the
// tags and the search's per-game settings.
#pragma once

// The start position, no tags and the search's per-game defaults.
void StartNewGame();
