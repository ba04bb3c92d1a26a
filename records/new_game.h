// Starting a whole new game from the records.
//
// Loading a PGN game and building the book begin each game afresh: the
// board, the search's settings, the tags and whatever the layers above keep
// per game. Those layers sit above the records, so the engine's start-up
// installs its game reset here.
#pragma once

// Null until the engine's start-up installs it.
extern void (*newGameHook)();
// The installed game reset; without one, the start position and no tags.
void StartNewGame();
