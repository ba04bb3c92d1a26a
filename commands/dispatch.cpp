#include "commands/dispatch.h"

#include <cctype>
#include <cstring>

#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "position/tables.h"
#include "search/flags.h"
#include "search/hooks.h"

char inputstr[INPUT_SIZE] = "";
char* inputToken[3] = {inputstr, inputstr, inputstr};
FILE* engineOutput = stdout;
char playerName[50] = "";
int myRating = 0;
int opponentRating = 0;

// Placeholder until the command table lands: moves, new, go and undo only.
int MatchWord(const char* a, const char* b) {
    while (*a && !std::isspace(static_cast<unsigned char>(*a)) && *a == *b) ++a, ++b;
    bool endA = !*a || std::isspace(static_cast<unsigned char>(*a));
    bool endB = !*b || std::isspace(static_cast<unsigned char>(*b));
    return endA && endB;
}

int parse_input() {
    char* p = inputstr;
    for (auto& token : inputToken) {
        while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
        token = p;
        while (*p && !std::isspace(static_cast<unsigned char>(*p))) ++p;
    }
    size_t n = std::strlen(inputstr);
    while (n > 0 && std::isspace(static_cast<unsigned char>(inputstr[n - 1]))) inputstr[--n] = 0;
    if (MatchWord(inputToken[0], "new")) return CmdNew(), 0;
    if (MatchWord(inputToken[0], "go")) return CmdGo(), 0;
    if (MatchWord(inputToken[0], "undo")) return CmdUndo(), 0;
    MoveListEntry* entry = ParseMove(inputToken[0]);
    if (!entry || historyTop + 1 >= HISTORY_SIZE) {
        SetMessage("Illegal move %s", inputToken[0]);
        return 1;
    }
    char san[8];
    std::strncpy(san, MoveToSan(entry->move, 1), sizeof san - 1);
    san[7] = 0;
    Move move = entry->move;
    DoMove(board.sideToMove, &move);
    std::memcpy(gameHistory[historyTop].san, san, sizeof san);
    SetMessage("%3d. %s", historyTop + 1, inputToken[0]);
    SetEngineFlag(MOVE_REQUESTED);
    return 0;
}

void CmdNew() {
    NewGame();
    ClearGameState();
    if (!TestEngineFlag(ANALYZE)) ClearEngineFlag(MANUAL);
    ClearEngineFlag(MOVE_REQUESTED);
    myRating = opponentRating = 0;
}

void CmdGo() {
    SetEngineFlag(MOVE_REQUESTED);
    ClearEngineFlag(MANUAL);
    ClearEngineFlag(STOP_SEARCH);
    ClearEngineFlag(GAME_OVER);
    computerSide = board.sideToMove;
}

void CmdUndo() {
    if (historyTop == -1) {
        SetMessage("No moves to undo !");
        return;
    }
    HistoryEntry& e = gameHistory[historyTop];
    Move move = e.move;
    UndoMove(board.sideToMove, &move);
    int side = board.sideToMove;
    movesLeft[side] += 1;
    timeLeft[side] += e.elapsed;
}
