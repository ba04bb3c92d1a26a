/*
 * Start-up wiring: EngineStart sets the host defaults (XBOARD reports on standard output,
 * lower-case promotions, hash size 0) and then calls InitializeEngine, which installs the display
 * and book hooks and builds the tables and the position in one fixed order.
 */
#include "commands/lifecycle.h"

#include <cstdlib>
#include <ctime>

#include "commands/display.h"
#include "position/hooks.h"
#include "position/notation.h"
#include "position/tables.h"
#include "records/book.h"
#include "records/new_game.h"
#include "search/flags.h"
#include "search/hashtable.h"
#include "search/hooks.h"

static void InstallEngineHooks() {
    displayBoardHook = DisplayBoard;
    bookProbeHook = BookProbe;
}

void InitializeEngine() {
    InstallEngineHooks();
    InitializePositionTables();
    NewGame();
    BuildHashKeyTables();
    AllocateTables();
    ComputeHashKeys();
}

void EngineStart() {
    // Seeds rand with the current time, so each run draws a different sequence.
    std::srand(unsigned(std::time(nullptr)));
    engineOutput = stdout;
    EngineFlags = XBOARD;
    lowerCasePromotion = true;
    hashSize = 0;
    InitializeEngine();
}

void NewGame() { StartNewGame(); }

void EngineShutdown() { FreeTables(); }
