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
void Iterate();
// One thinking line, as a ThinkingKind's character: '.' iteration done, '&'
// new best root move, '+' fail high, '-' fail low.
void ShowLine(Move move, int score, char marker);
// The statistics block of the search just finished, to engineOutput.
void PrintSearchStatistics();
// Installs the SIGINT handler, which only raises interruptPending.
void InstallInterruptHandler();
