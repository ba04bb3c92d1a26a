#include "records/new_game.h"

#include "position/tables.h"
#include "records/pgn.h"
#include "search/game_reset.h"

void StartNewGame() {
    SetUpStartPosition();
    ResetPgnTags();
    ResetSearchForNewGame();
}
