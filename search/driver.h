// Search driver: Think, the one call through which the engine searches.
// It prepares a search from the limits it is given, asks the opening book,
// runs iterative deepening with aspiration windows over SearchRootMoves
// until time, depth, a mate or the host ends it, and hands back what it
// found. It plays nothing into the game, declares nothing over and posts no
// message: its only output is the thinking lines, which ShowLine hands to
// thinkingHook (and the log file's header, when a log is installed).
#pragma once

#include "position/position.h"
#include "search/limits.h"

// Searches the current position for the side to move under limits. With
// limits.ponder the search has no time limit (and the book is not asked)
// until PonderHit; with limits.multiPv above 1 every iteration searches that
// many best root moves, each shown with its own line. The position, the
// game and the settings are as they were when it returns.
SearchResult Think(const SearchLimits& limits);
// The move pondered on was played: the running search takes on the time
// limits would give it, counting its time from now and keeping what it has
// searched. Called from the poll hook; nothing when not pondering.
void PonderHit(const SearchLimits& limits);
// One thinking line, as a ThinkingKind's character: '.' iteration done, '&'
// new best root move, '+' fail high, '-' fail low.
void ShowLine(Move move, int score, char marker);
// The statistics block of the search just finished, to engineOutput.
void PrintSearchStatistics();
// Installs the SIGINT handler, which only raises interruptPending.
void InstallInterruptHandler();
