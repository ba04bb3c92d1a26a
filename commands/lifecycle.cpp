#include "commands/lifecycle.h"

#include <cstdlib>
#include <ctime>

#include "commands/display.h"
#include "position/hooks.h"
#include "position/tables.h"
#include "records/book.h"
#include "records/new_game.h"
#include "records/pgn.h"
#include "search/flags.h"
#include "search/game_reset.h"
#include "search/hashtable.h"
#include "search/hooks.h"

namespace {

bool MachineProtocol() { return TestEngineFlag(XBOARD); }

void InstallEngineHooks() {
    displayBoardHook = DisplayBoard;
    lowerCasePromotionHook = MachineProtocol;
    bookProbeHook = BookProbe;
    newGameHook = NewGame;
}

}  // namespace

void InitializeEngine() {
    InstallEngineHooks();
    InitializePositionTables();
    NewGame();
    BuildHashKeyTables();
    AllocateTables();
    ComputeHashKeys();
}

void EngineStart() {
    std::srand(unsigned(std::time(nullptr)));
    engineOutput = stdout;
    EngineFlags = XBOARD;
    hashSize = 0;
    InitializeEngine();
}

void NewGame() {
    SetUpStartPosition();
    ResetPgnTags();
    ResetSearchForNewGame();
}

void EngineShutdown() { FreeTables(); }
