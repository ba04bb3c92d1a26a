#include "records/new_game.h"

#include "position/position.h"
#include "position/tables.h"
#include "records/pgn.h"
#include "search/game_reset.h"

void StartNewGame() {
    SetUpStartPosition();
    // Move numbers and the fifty-move count start afresh too.
    ClearGameHistory();
    ResetPgnTags();
    ResetSearchForNewGame();
}
