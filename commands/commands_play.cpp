// Who moves and who plays: colours, force mode, analysis, quitting, hints.
#include <cstdio>

#include "commands/commands.h"
#include "commands/dispatch.h"
#include "position/attacks.h"
#include "position/board_edits.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "position/tables.h"
#include "commands/thinking.h"
#include "records/book.h"
#include "search/driver.h"
#include "search/flags.h"
#include "search/game_reset.h"
#include "search/hooks.h"
#include "search/search.h"
#include "search/threads.h"
#include "search/search_state.h"

// Plies of the search behind a hint when neither a line nor the book has one.
static constexpr int HINT_DEPTH = 5;

uint32_t savedFlags = 0;
bool analyserSession = false;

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
    analyserSession = true;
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

// The reply a short, silent search finds; 0 if none.
static Move SearchedHint() {
    SearchLimits limits;
    limits.depth = HINT_DEPTH;
    limits.threads = searchThreads;
    return Think(limits).best;
}

// The move the engine expects: the reply its last line foresaw, else the
// book's, else a short search's.
void CmdHint() {
    if (TestEngineFlag(GAME_OVER) || GenerateLegalMoves(1) == 0) {
        std::printf("The game is over.\n");
        std::fflush(stdout);
        return;
    }
    Move move = ExpectedReply();
    if (!move && bookMode != 0 && BookProbe(0) == 0) move = searchState.rootBestMove;
    if (!move) move = SearchedHint();
    if (move)
        std::printf("Hint: %s\n", MoveToSan(move, 1));
    else
        std::printf("No hint available at this time\n");
    std::fflush(stdout);
}
