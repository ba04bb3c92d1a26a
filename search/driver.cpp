#include "search/driver.h"

#include <csignal>
#include <cstring>

#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "search/flags.h"
#include "search/hooks.h"

int searchesSinceBook = 0;

static void InterruptHandler(int) {
    EngineFlags = EngineFlags | STOP_SEARCH;
    std::signal(SIGINT, InterruptHandler);
}

void InstallInterruptHandler() { std::signal(SIGINT, InterruptHandler); }

// Placeholder until the search lands: plays the first legal move.
void Iterate() {
    ClearEngineFlag(STOP_SEARCH);
    if (GenerateLegalMoves(1) == 0) {
        SetEngineFlag(GAME_OVER);
        return;
    }
    Move move = moveListStart[1]->move;
    char san[8];
    std::strncpy(san, MoveToSan(move, 1), sizeof san - 1);
    san[7] = 0;
    DoMove(board.sideToMove, &move);
    std::memcpy(gameHistory[historyTop].san, san, sizeof san);
    SetMessage("My move is %s", san);
}
