// Who moves and who plays: colours, force mode, analysis, quitting, hints.
#include <cstdio>

#include "commands/commands.h"
#include "commands/dispatch.h"
#include "position/attacks.h"
#include "position/board_edits.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "position/tables.h"
#include "search/flags.h"
#include "search/game_reset.h"

uint32_t savedFlags = 0;

void CmdIgnore() {}

void CmdActivate() {
    ClearEngineFlag(STOP_SEARCH);
    ReopenGame();
}

void CmdManual() { SetEngineFlag(MANUAL); }
void CmdEasy() { ClearEngineFlag(HARD); }
void CmdHard() { SetEngineFlag(HARD); }
void CmdPost() { SetEngineFlag(POST); }
void CmdNoPost() { ClearEngineFlag(POST); }
void CmdQuit() { SetEngineFlag(QUIT); }

void CmdAnalyze() {
    if (TestEngineFlag(ANALYZE)) return;
    savedFlags = EngineFlags;
    SetEngineFlag(ANALYZE);
    CmdPost();
    CmdManual();
    CmdHard();
}

void CmdExit() {
    if (!TestEngineFlag(ANALYZE)) {
        CmdQuit();
        return;
    }
    // Bit by bit, so that every change passes the flag trace.
    uint32_t now = EngineFlags;
    for (uint32_t bit = 1; bit; bit <<= 1) {
        if ((savedFlags & bit) && !(now & bit)) SetEngineFlag(bit);
        if (!(savedFlags & bit) && (now & bit)) ClearEngineFlag(bit);
    }
}

// Gives the move to the other side, or says why it stays.
static bool PassTheMoveOrSay() {
    if (PassTheMove()) return true;
    std::printf("%s is in check: the move stays with %s\n",
                board.sideToMove == WHITE ? "White" : "Black",
                board.sideToMove == WHITE ? "White" : "Black");
    return false;
}

// The engine takes the colour `engine`; the other colour is to move.
static void PlayColour(int engine) {
    if (board.sideToMove == engine) PassTheMoveOrSay();
    ClearGameState();
    ClearEngineFlag(MOVE_REQUESTED);
    ClearEngineFlag(MANUAL);
    ClearEngineFlag(STOP_SEARCH);
    computerSide = engine;
}

void CmdWhite() { PlayColour(BLACK); }
void CmdBlack() { PlayColour(WHITE); }

void CmdSwitch() {
    if (!PassTheMoveOrSay()) return;
    // Before the first move the first history entry holds the start key.
    if (historyTop < 0) gameHistory[0].hashKey = hashKey;
    std::printf("%s to move\n", board.sideToMove == WHITE ? "White" : "Black");
}

void CmdHint() {
    if (TestEngineFlag(GAME_OVER)) {
        std::printf("The game is over.\n");
    } else {
        Move move = moveListStart[1]->move;
        bool found = false;
        // The head of the root list may be stale: offer it only when it is
        // a legal move of the current position.
        if (IsMoveValid(move) && GenerateLegalMoves(1) > 0) {
            for (MoveListEntry* e = moveListStart[1]; e < moveListStart[2]; ++e)
                if (e->move == move) found = true;
        }
        if (found)
            std::printf("Hint: %s\n", MoveToSan(move, 1));
        else
            std::printf("No hint available at this time\n");
    }
    std::fflush(stdout);
}
