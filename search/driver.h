// Search driver: the one entry point through which the engine thinks and
// plays. Iterate prepares a search, asks the opening book, runs iterative
// deepening with aspiration windows over SearchRootMoves until time, depth, a
// mate or an interrupt ends it, plays the move, reports it and detects the
// end of the game, which it tells the host through gameEndHook. ShowLine
// hands the thinking lines to thinkingHook; the statistics block follows
// every searched move.
#pragma once

#include "position/position.h"

// Defined in driver.cpp.
extern int searchesSinceBook;  // searches since the book last answered; 0 after a game reset
extern bool bookMoveFound;     // the current move came from the book

// Searches the current position for the side to move and plays the move.
// With PONDERING set the search has no time limit (the book is not asked)
// until PonderHit; with multiPv above 1 every iteration searches that many
// best root moves, each shown with its own line.
void Iterate();
// The reply the line of the engine's last move expected, when the position
// is still the one that move left and the reply is legal in it; 0 otherwise.
// Fills ply 1's move list.
Move ExpectedReply();
// The move pondered on was played: the running search takes on the limits
// it planned at its start, counting its time from now and keeping what it
// has searched. Called from the poll hook; nothing when not pondering.
void PonderHit();
// One thinking line, as a ThinkingKind's character: '.' iteration done, '&'
// new best root move, '+' fail high, '-' fail low.
void ShowLine(Move move, int score, char marker);
// The statistics block of the search just finished, to engineOutput.
void PrintSearchStatistics();
// Installs the SIGINT handler, which only raises interruptPending.
void InstallInterruptHandler();
