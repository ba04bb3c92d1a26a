/*
 * Puts the search's game-wide state back: ResetSearchForNewGame restores the settings a new game
 * starts from, and ClearGameState forgets what earlier searches left in the tables and counters.
 */
#include "search/game_reset.h"

#include "position/position.h"
#include "search/driver.h"
#include "search/eval.h"
#include "search/flags.h"
#include "search/hashtable.h"
#include "search/search_state.h"
#include "search/strength.h"

void ResetSearchForNewGame() {
    computerSide = BLACK;
    SetEngineFlag(USE_HASH);
    SetEngineFlag(USE_NULL);
    searchState.gamePhase = GamePhaseOf(board.material[WHITE] + board.material[BLACK]);
    searchTime = 5.0f;
    searchDepth = 0;
    depthLimit = 0;
    // Only a size of zero is replaced, with CalcHashSize's minimum of 1024 entries; a size chosen
    // earlier stays.
    if (hashSize == 0) CalcHashSize(MIN_HASH_SIZE);
    InstallInterruptHandler();
    searchesSinceBook = 0;
}

void ClearGameState() {
    ReopenGame();
    ClearGameHistory();
    ClearTransposition();
    ClearPawnTables();
    searchesSinceBook = 0;
    DrawGameStrengthSeed();
}
