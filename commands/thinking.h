// The console's side of a search: the engine's move played and reported,
// the reply it expects, an analysis, and the thinking lines as text.
#pragma once

#include <cstdint>
#include <cstdio>

#include "position/position.h"
#include "records/game.h"
#include "search/hooks.h"
#include "search/limits.h"

// Plays the move a search found for the side to move (PlayMove, charged
// the search's time) and reports it as the console does for a person: the
// search's statistics (not after a book move), the board (not while
// solving) and the move in the log file; under xboard nothing. Keeps the
// reply the search's line expects for ExpectedReply.
PlayedMove PlayEngineMove(const SearchResult& result);
// The reply the line of the engine's last move expected, when the position
// is still the one that move left and the reply is legal in it; 0 otherwise.
// Fills ply 1's move list.
Move ExpectedReply();
// Searches the current position with no clock, no depth limit and no book:
// only the poll hook, a mate found or the deepest iteration ends it.
// Returns the best move (0 when there is no legal move).
Move AnalysePosition();

// Moves to the mate a mate score promises, for either side.
int MateMoves(int score);
// The start of a thinking line as a person reads it: depth, kind, seconds,
// score or mate count, nodes and a tab.
void WriteThinkingHeader(FILE* out, const ThinkingLine& line);
// The rest of it: the variation in SAN, or in coordinates (e2e4) when
// coordinates, wrapped every few moves when wrap, and the newline.
void WriteThinkingVariation(FILE* out, const ThinkingLine& line, bool wrap,
                            bool coordinates = false);
