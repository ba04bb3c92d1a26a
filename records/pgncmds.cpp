#include <cstdio>
#include <cstring>

#include "position/hooks.h"
#include "position/makemove.h"
#include "records/filename.h"
#include "records/pgn.h"
#include "search/flags.h"

// Both answer an empty operand the same way.
void PgnLoadCommand(const char* operand) {
    char name[FILE_NAME_SIZE];
    int status = FileNameOperand(operand, name, sizeof name);
    if (status == 1) LoadPgn(name);
    if (status == 0) std::printf("Invalid filename.\n");
}

void PgnSaveCommand(const char* operand) {
    char name[FILE_NAME_SIZE];
    int status = FileNameOperand(operand, name, sizeof name);
    if (status == 1) WritePgn(name, "", 1);
    if (status == 0) std::printf("Invalid filename.\n");
}

static void TakeBack() {
    Move move = gameHistory[historyTop].move;
    UndoMove(board.sideToMove, &move);
}

void RemoveCommand() {
    if (historyTop == -1) {
        std::printf("No moves to undo! \n");
        return;
    }
    ClearEngineFlag(GAME_OVER);
    ClearEngineFlag(STOP_SEARCH);
    TakeBack();
    if (historyTop >= 0) {
        TakeBack();
        if (!TestEngineFlag(XBOARD)) ShowBoard();
    }
    WritePgn("game.log", "", 1);
}
