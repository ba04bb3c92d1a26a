/*
 * Command handlers: pgnload loads the chosen game of a file and says how many games the file
 * holds, pgnsave appends the game in memory to a file, and remove takes back up to two half-moves,
 * then appends the game to game.log.
 */
#include <cstdio>
#include <cstring>

#include "position/hooks.h"
#include "position/makemove.h"
#include "records/filename.h"
#include "records/pgn.h"
#include "search/flags.h"

// Counting stops here: a count must stay cheap on a whole database.
constexpr int GAME_COUNT_LIMIT = 10000;

// Both answer an empty operand the same way.
void PgnLoadCommand(const char* operand) {
    char name[FILE_NAME_SIZE];
    int number = 1;
    int status = FileNameAndNumber(operand, name, sizeof name, &number);
    if (status == 0) std::printf("Invalid filename.\n");
    if (status != 1 || LoadPgn(name, number) != 0) return;
    // Counting to one past the limit tells a file of exactly the limit from a larger one: 10001
    // found prints "more than 10000", while 0 or -1 prints nothing.
    int count = CountPgnGames(name, GAME_COUNT_LIMIT + 1);
    if (count > GAME_COUNT_LIMIT)
        std::printf("Loaded game %d of more than %d in %s\n", number, GAME_COUNT_LIMIT, name);
    else if (count > 0)
        std::printf("Loaded game %d of %d in %s\n", number, count, name);
}

void PgnSaveCommand(const char* operand) {
    char name[FILE_NAME_SIZE];
    int status = FileNameOperand(operand, name, sizeof name);
    if (status == 1) WritePgn(name, nullptr, 1);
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
    ReopenGame();
    ClearEngineFlag(STOP_SEARCH);
    TakeBack();
    // With only one half-move played, just that one is undone and the board is not shown.
    if (historyTop >= 0) {
        TakeBack();
        if (!TestEngineFlag(XBOARD)) ShowBoard();
    }
    WritePgn("game.log", nullptr, 1);
}
