#include <cstdio>
#include <cstring>

#include "commands/display.h"
#include "position/makemove.h"
#include "records/pgn.h"
#include "search/flags.h"

// The first word of an operand as a file name (at most 127 characters).
static bool FileNameOperand(const char* operand, char* name, size_t size) {
    while (*operand == ' ' || *operand == '\t') ++operand;
    size_t n = std::strcspn(operand, " \t\r\n");
    if (n == 0) {
        std::printf("Invalid filename.\n");
        return false;
    }
    if (n >= size) {
        std::printf("File name too long: %.*s...\n", int(size - 1), operand);
        return false;
    }
    std::memcpy(name, operand, n);
    name[n] = 0;
    return true;
}

void PgnLoadCommand(const char* operand) {
    char name[128];
    if (FileNameOperand(operand, name, sizeof name)) LoadPgn(name);
}

void PgnSaveCommand(const char* operand) {
    char name[128];
    if (FileNameOperand(operand, name, sizeof name)) WritePgn(name, "", 1);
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
        if (!TestEngineFlag(XBOARD)) DisplayBoard();
    }
    WritePgn("game.log", "", 1);
}
