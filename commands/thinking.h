// Searches whose move the game does not keep.
//
// Iterate searches and plays its move into the game, with its clock and book
// bookkeeping. Analysis, the UCI mode and a search that the interface
// abandons need the move without the game changing: the record taken before
// the search lets the move be taken back whole, clocks and all, so that a
// move is either played completely or not at all.
#pragma once

#include <cstdint>
#include <cstdio>

#include "position/position.h"
#include "search/hooks.h"

struct SearchRecord {
    int historyTop;
    float timeLeft[2];
    int movesLeft[2];
    bool gameOver;
    int searchesSinceBook;
};

void SaveBeforeSearch(SearchRecord& record);
// Takes back the move the search played, if it played one, and puts the
// clocks, the book counter and the game-over state back as they were.
// Returns the move taken back; 0 when the search played none.
Move TakeBackSearch(const SearchRecord& record);
// Searches the current position with no clock, no depth limit and no book:
// only the poll hook, a mate found or the deepest iteration ends it. The game
// and the settings stay as they were. Returns the best move (0 when there is
// no legal move).
Move AnalysePosition();

// Moves to the mate a mate score promises, for either side.
int MateMoves(int score);
// The start of a thinking line as a person reads it: depth, kind, seconds,
// score or mate count, nodes and a tab.
void WriteThinkingHeader(FILE* out, const ThinkingLine& line);
// The rest of it: the variation in SAN (wrapped every few moves when wrap)
// and the newline.
void WriteThinkingVariation(FILE* out, const ThinkingLine& line, bool wrap);
