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
// still answers, the lines, the threads and whether thinking is shown.
SearchLimits GameLimits(int side);
// Counts a search of the game: the book's answer starts the count again.
void CountGameSearch(const SearchResult& result);
