// The limits a game's own search runs under.
//
// The engine's settings (the fixed depth or the depth cap, the time a move,
// the clocks, the book, the lines, the threads) are kept in flags.h as the
// console, the protocols and the front end set them; a game's search takes
// them as one SearchLimits value from here, and its result counts towards
// the book's asking.
#pragma once

#include "search/limits.h"

// The limits the settings give side's next search in a game: the fixed
// depth or the depth cap, the time a move or the clocks, the book while it
// still answers, the lines, the threads, whether thinking is shown, and the
// player's chosen strength (playingStrength, strength.h) with the game's seed.
SearchLimits GameLimits(int side);
// The same limits at full strength: a hint, like an analysis or a test
// suite, shows the best move whatever level the engine plays at.
SearchLimits FullStrengthLimits(int side);
// Counts a search of the game: the book's answer starts the count again.
void CountGameSearch(const SearchResult& result);
