#include "records/new_game.h"

#include "position/tables.h"
#include "records/pgn.h"

void (*newGameHook)() = nullptr;

void StartNewGame() {
    if (newGameHook) {
        newGameHook();
        return;
    }
    SetUpStartPosition();
    ResetPgnTags();
}
