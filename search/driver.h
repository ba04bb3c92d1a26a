// Search driver: iterative deepening, the book hook, the thinking output and
// the interrupt handler.
#pragma once

// Defined in driver.cpp.
extern int searchesSinceBook;

// Searches the current position for the side to move and plays the move.
void Iterate();
// Installs the SIGINT handler that sets STOP_SEARCH (and re-installs itself).
void InstallInterruptHandler();
